// The tree's pop-up menu and the dragging of horses in the view: the entries per node,
// an entry run from the menu, the drag's own start distance and which nodes take a drop.
#include "common/RecordingFeedListWindows.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/ui/ShotSupport.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "shell/tree/uMainTree.h"
#include "shell/ui/tree/tvAll.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TreePopupDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetStartCountry(44);
        UserAccount().UserID = 1001;
        GFeedCollection() = std::make_shared<TFeedCollection>();
        QDir().mkpath(TPreferences::FeedsFolder());
        QDir().mkpath(TPreferences::UserDataFolder());
        Main.resize(700, 520);
        Main.setCentralWidget(new QMdiArea);
        View = new TtvAll(Tree);
        PlacetvAllInDock(Main, *View);
        Tree.InitializeFeedListNodes();
        TFeedList hay(QStringLiteral("Hay"));
        ASSERT_TRUE(SaveFeedListToFile(hay, FeedListFileName(hay)));
        Tree.AddGlobalFeedlist(std::make_unique<TFeedList>(QStringLiteral("Hay")));
        for (const char* name : {"Home", "Yard"}) {
            auto* stable = new TStable(QString::fromLatin1(name));
            stable->AddHorse(std::make_unique<THorse>(QString::fromLatin1(name) + QStringLiteral(" horse")));
            Tree.AddStableToRunningLynvale(stable);
        }
        Main.show();
        View->expandAll();
        QApplication::processEvents();
    }
    void TearDown() override { ResetFeedCollections(); }

    QPoint At(const TTreeNode* Node)
    {
        const QModelIndex i = Tree.Tree().IndexOf(Node);
        View->scrollTo(i);
        return View->visualRect(i).center();
    }
    TTreeNode* HorseOf(const char* Stable)
    {
        TTreeNode* s = Tree.FindStableNode(QString::fromLatin1(Stable));
        return Tree.FindHorseNode(s, QString::fromLatin1(Stable) + QStringLiteral(" horse"));
    }
    QStringList VisibleEntries()
    {
        QStringList names;
        for (QAction* a : View->pop_tvAll->actions())
            if (a->isVisible())
                names << a->objectName();
        return names;
    }
    void MoveWithButton(const QPoint& To)
    {
        QMouseEvent move(QEvent::MouseMove, To, View->viewport()->mapToGlobal(To), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(View->viewport(), &move);
    }

    TTempDataRoot Root;
    TRecordingNotifier Notifier;
    TRecordingFeedListWindows Windows;
    TMainTreeServices Tree;
    QMainWindow Main;
    TtvAll* View = nullptr;
};

TEST_F(TreePopupDragTest, RightClickSelectsTheNodeAndTheMenuShowsItsEntries)
{
    TTreeNode* horse = HorseOf("Home");
    QTest::mouseClick(View->viewport(), Qt::RightButton, {}, At(horse));
    EXPECT_EQ(Tree.Tree().Selected(), horse);
    ASSERT_TRUE(View->pop_tvAllPopup());
    EXPECT_EQ(VisibleEntries(), QStringList({"popShowItem", "popDeleteItem", "popRenameItem", "popEmailItem",
                                             "popCopyObject", "popMakeExportFile", "popMoveObject"}));
    View->pop_tvAll->popup(View->viewport()->mapToGlobal(At(horse)));
    QApplication::processEvents();
    EXPECT_TRUE(View->pop_tvAll->isVisible());
    SaveShot(*View->pop_tvAll, QStringLiteral("tree-popup-horse"));
    View->pop_tvAll->close();

    // A list's delete from the menu: question, then file and node go.
    TTreeNode* hay = Tree.FindFeedListTreeNode(QStringLiteral("Hay"));
    QTest::mouseClick(View->viewport(), Qt::RightButton, {}, At(hay));
    ASSERT_TRUE(View->pop_tvAllPopup());
    EXPECT_TRUE(View->popDeleteItem->isVisible());
    EXPECT_FALSE(View->popMoveObject->isVisible());
    View->popDeleteItem->trigger();
    EXPECT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Tree.FindFeedListTreeNode(QStringLiteral("Hay")), nullptr);
    TFeedList probe(QStringLiteral("Hay"));
    EXPECT_FALSE(QFile::exists(FeedListFileName(probe)));

    // No node, no menu.
    Tree.Tree().SetSelected(nullptr);
    EXPECT_FALSE(View->pop_tvAllPopup());
}

TEST_F(TreePopupDragTest, AHorseDragStartsAtFiftyPixelsAndOnlyStablesTakeIt)
{
    QList<THorse*> started;
    View->StartDrag = [&](THorse* Horse) { started << Horse; };
    TTreeNode* horse = HorseOf("Home");
    const QPoint from = At(horse);
    QTest::mousePress(View->viewport(), Qt::LeftButton, {}, from);
    EXPECT_EQ(View->DragHorse(), horse->Horse);
    MoveWithButton(from + QPoint(0, 49));
    EXPECT_TRUE(started.isEmpty());
    MoveWithButton(from + QPoint(0, 50));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], horse->Horse);
    QTest::mouseRelease(View->viewport(), Qt::LeftButton, {}, from + QPoint(0, 50));

    QMimeData mime;
    mime.setData(TtvAll::HorseDragMimeType(), QByteArray("1"));
    const struct {
        TTreeNode* Over;
        bool Accepted;
    } cases[] = {
        {Tree.FindStableNode(QStringLiteral("Yard")), true},
        {HorseOf("Yard"), false},
        {Tree.FindFeedListTreeNode(QStringLiteral("Hay")), false},
        {Tree.FindStableNode(QStringLiteral("Yard"))->Child(0), false},
    };
    // The drag enters the view first (which makes it the drag's target).
    QDragEnterEvent enter(At(horse), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    for (const auto& c : cases) {
        QDragMoveEvent move(At(c.Over), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View->viewport(), &move);
        EXPECT_EQ(move.isAccepted(), c.Accepted) << c.Over->Text.toStdString();
    }

    // A press on any other node lets go of the horse.
    QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, At(Tree.FindStableNode(QStringLiteral("Yard"))));
    EXPECT_EQ(View->DragHorse(), nullptr);
}

} // namespace
