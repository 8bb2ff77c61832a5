// The object tree view in a main window of the test: what a double-click opens, the
// server check before a horse window, removals with open windows, and the view's setup.
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/ui/feedlists/uFeedListWindowBook.h"
#include "register/ui/horse/uHorseStableWindowBook.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingServerMirror.h"
#include "common/ui/ShotSupport.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "shell/ui/tree/tvAll.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "shell/tree/uMainTree.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An object's window as the tree opens it: an inner window captioned with the object's
// name, its label naming the kind; closing tells the book that made it.
class TTreeObjectWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    TTreeObjectWindow(QMdiArea& Area, const QString& KindKey, const QString& Name) : KindKey(KindKey)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWidget(new QLabel(TranslateText(KindKey) + QStringLiteral(": ") + Name));
        setWindowTitle(Name);
        Area.addSubWindow(this);
    }
    QString KindKey;
    bool Calculator = false;
    std::function<void(QObject*)> Closed;

protected:
    void closeEvent(QCloseEvent* Event) override
    {
        if (auto closed = std::exchange(Closed, nullptr))
            closed(this);
        QMdiSubWindow::closeEvent(Event);
    }
};

class TTreeHorseStableWindows final : public THorseStableWindowBook {
public:
    explicit TTreeHorseStableWindows(QMdiArea& Area) : FArea(Area) { SetHorseStableWindows(this); }
    ~TTreeHorseStableWindows() override { SetHorseStableWindows(nullptr); }

protected:
    QObject* CreateHorseWindow(THorse* Horse) override { return Make(QStringLiteral("HorseTxt"), Horse->Name()); }
    QObject* CreateStableWindow(TStable* Stable) override { return Make(QStringLiteral("StableTxt"), Stable->Name()); }
    void SetHorseWindowCaption(QObject*, const THorse*) override {}
    void GenerateWindowWeightGraph(QObject*) override {}
    bool SaveWindowWeightGraphToPNG(QObject*, const QString&) override { return false; }
    QStringList WindowDiaryLines(QObject*) override { return {}; }
    void LetGoOf(QObject* Window) override { qobject_cast<QWidget*>(Window)->close(); }

private:
    QObject* Make(const QString& KindKey, const QString& Name)
    {
        auto* w = new TTreeObjectWindow(FArea, KindKey, Name);
        w->Closed = [this](QObject* Window) { WindowClosed(Window); };
        return w;
    }
    QMdiArea& FArea;
};

class TTreeFeedListWindows final : public TFeedListWindowBook {
public:
    explicit TTreeFeedListWindows(QMdiArea& Area) : FArea(Area), FPrevious(SetFeedListWindows(this)) {}
    ~TTreeFeedListWindows() override { SetFeedListWindows(FPrevious); }
    void pcFormChange(TFeedList*, TFeedListPage) override {}
    void cbDonorFeedListChange(TFeedList*, const QStringList&, int) override {}
    bool ShowQuickFeedListWindow(TFeedList* List, const TQuickListWindowOptions&, std::function<void()>) override
    {
        return ShowFeedListInfo(List);
    }

protected:
    QObject* CreateFeedListInfo(TFeedList* List) override { return Make(QStringLiteral("FeedListTxt"), *List, false); }
    QObject* CreateFeedCalculator(TFeedList* List) override { return Make(QStringLiteral("FeedMixTxt"), *List, true); }
    void BringToFront(QObject* Window) override { FArea.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Window)); }
    void PlaceWindow(QObject*, int, int) override {}
    void SetWindowCaption(QObject* Window, const QString& Caption) override { qobject_cast<QWidget*>(Window)->setWindowTitle(Caption); }
    void LetGoOfList(QObject* Window, TFeedList*) override { qobject_cast<QWidget*>(Window)->close(); }

private:
    QObject* Make(const QString& KindKey, const TFeedList& List, bool Calculator)
    {
        auto* w = new TTreeObjectWindow(FArea, KindKey, List.FeedListName);
        w->Calculator = Calculator;
        w->Closed = [this](QObject* Window) { WindowClosed(Window); };
        w->show();
        FArea.setActiveSubWindow(w);
        return w;
    }
    QMdiArea& FArea;
    IFeedListWindows* FPrevious;
};

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetStartCountry(44);
        UserAccount().UserID = 1001;
        GFeedCollection() = std::make_shared<TFeedCollection>();
        for (int id : {1, 11, 12})
            GFeedCollection()->SetFeedProperties(
                id, std::make_shared<TFeedProperties>(id, 1, QStringLiteral("Feed %1").arg(id), hay,
                                                      id == 1 ? guaranty : publicsource, QDateTime()));
        QDir().mkpath(TPreferences::FeedsFolder());
        QDir().mkpath(TPreferences::UserDataFolder());
        QDir().mkpath(TPreferences::TempFolder());

        Main.resize(900, 560);
        Main.setCentralWidget(Area);
        View = new TtvAll(Tree);
        PlacetvAllInDock(Main, *View);
        View->CascadeChildWindows = [this] { Area->cascadeSubWindows(); };
        HorseStableWindows = std::make_unique<TTreeHorseStableWindows>(*Area);
        FeedListWindows = std::make_unique<TTreeFeedListWindows>(*Area);

        Tree.InitializeFeedListNodes();
        auto mix = std::make_unique<TFeedList>(QStringLiteral("Mix A"));
        mix->IsMixFeedList = true;
        Tree.AddGlobalFeedlist(std::move(mix));
        auto* yard = new TStable(QStringLiteral("Yard"));
        auto horse = std::make_unique<THorse>(QStringLiteral("Star"));
        horse->FeedList->Add(0, std::make_unique<TFeedInfo>(1.0, 0.0));
        horse->FeedList->Add(11, std::make_unique<TFeedInfo>(2.0, 0.0));
        horse->FeedList->Add(12, std::make_unique<TFeedInfo>(3.0, 0.0));
        horse->SetServerID(42);
        yard->AddHorse(std::move(horse));
        yard->SetServerID(7);
        Tree.AddStableToRunningLynvale(yard);
        Tree.AddStableToRunningLynvale(new TStable(QStringLiteral("alpha")));
        Main.show();
        View->expandAll();
        QApplication::processEvents();
    }
    void TearDown() override { ResetFeedCollections(); }

    void DoubleClick(const TTreeNode* Node)
    {
        const QModelIndex i = Tree.Tree().IndexOf(Node);
        View->scrollTo(i);
        const QPoint at = View->visualRect(i).center();
        QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(View->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    QList<TTreeObjectWindow*> Windows() const
    {
        QList<TTreeObjectWindow*> list;
        for (QMdiSubWindow* s : Area->subWindowList())
            if (auto* w = qobject_cast<TTreeObjectWindow*>(s))
                list << w;
        return list;
    }
    TStable* Yard() { return Tree.GetStable(QStringLiteral("Yard")); }
    static THorseStableWindowBook& Book()
    {
        THorseStableWindowBook* book = RegisteredHorseStableWindowBook();
        EXPECT_NE(book, nullptr);
        return *book;
    }
    THorse* Star() { return Yard()->GetHorse(QStringLiteral("Star")); }

    TTempDataRoot Root;
    TRecordingServerMirror Mirror;
    TMainTreeServices Tree;
    QMainWindow Main;
    QMdiArea* Area = new QMdiArea;
    TtvAll* View = nullptr;
    std::unique_ptr<TTreeHorseStableWindows> HorseStableWindows;
    std::unique_ptr<TTreeFeedListWindows> FeedListWindows;
};

TEST_F(TreeViewTest, ViewIsReadOnlyWithTwentyPixelPicturesAndKeepsItsHighlight)
{
    EXPECT_EQ(View->indentation(), 23);
    EXPECT_EQ(View->iconSize(), QSize(20, 20));
    EXPECT_FALSE(View->expandsOnDoubleClick());
    EXPECT_EQ(View->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(View->palette().color(QPalette::Inactive, QPalette::Highlight),
              View->palette().color(QPalette::Active, QPalette::Highlight));

    // A right click selects the node under the mouse; a selected stable expands.
    View->collapseAll();
    const QModelIndex alpha = Tree.Tree().IndexOf(Tree.FindStableNode(QStringLiteral("alpha")));
    QTest::mouseClick(View->viewport(), Qt::RightButton, {}, View->visualRect(alpha).center());
    EXPECT_EQ(Tree.Tree().Selected(), Tree.FindStableNode(QStringLiteral("alpha")));
    EXPECT_TRUE(View->isExpanded(alpha));
    EXPECT_TRUE(Tree.SelectedIsStable());
    EXPECT_EQ(Tree.GetSelectedFeedList(), &Tree.GetStable(QStringLiteral("alpha"))->StableFeedList());
}

TEST_F(TreeViewTest, DoubleClickOpensTheNodesWindowOnce)
{
    // A stable: its window, brought forward by a second double-click.
    TTreeNode* yard = Tree.FindStableNode(QStringLiteral("Yard"));
    DoubleClick(yard);
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_EQ(Windows()[0]->windowTitle(), QStringLiteral("Yard"));
    EXPECT_EQ(Windows()[0]->findChild<QLabel*>()->text(), QStringLiteral("StableTxt: Yard"));
    EXPECT_EQ(Mirror.Calls, QStringList({QStringLiteral("ServerHasStable 7")}));
    DoubleClick(Tree.FindStableNode(QStringLiteral("alpha")));
    EXPECT_EQ(Windows().size(), 2);
    DoubleClick(yard);
    EXPECT_EQ(Windows().size(), 2);
    EXPECT_EQ(Area->activeSubWindow(), Book().StableWindowOf(Yard()));

    // A mix: the calculator, never the feed list window.
    DoubleClick(Tree.FindFeedListTreeNode(QStringLiteral("Mix A")));
    ASSERT_EQ(Windows().size(), 3);
    EXPECT_TRUE(Windows().last()->Calculator);
    EXPECT_EQ(Windows().last()->KindKey, QStringLiteral("FeedMixTxt"));
    // Again: the same calculator comes forward.
    DoubleClick(yard);
    DoubleClick(Tree.FindFeedListTreeNode(QStringLiteral("Mix A")));
    ASSERT_EQ(Windows().size(), 3);
    EXPECT_EQ(Area->activeSubWindow(), Windows().last());

    // A horse: zero IDs dropped, every feed selected, the window open.
    Mirror.Calls.clear();
    DoubleClick(Tree.FindHorseNode(yard, QStringLiteral("Star")));
    EXPECT_FALSE(Star()->FeedList->HasFeedID(0));
    EXPECT_EQ(Star()->FeedList->SelectedCount(), 2);
    ASSERT_TRUE(Book().HasHorseWindow(Star()));
    EXPECT_TRUE(qobject_cast<QWidget*>(Book().HorseWindowOf(Star()))->isVisible());
    EXPECT_EQ(Mirror.Calls, QStringList({QStringLiteral("ServerHasHorse 42"),
                                         QStringLiteral("ServerUpdateOfRationDictionary Star")}));
    SaveShot(Main, QStringLiteral("tvAll_opened"));
}

// From the keyboard: the tree has a name a screen reader reads, Return opens the current
// node as a double-click does.
TEST_F(TreeViewTest, ReturnOnANodeOpensItAsADoubleClickDoes)
{
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(View);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->text(QAccessible::Name), QStringLiteral("Stables, horses and feed lists"));

    View->setFocus();
    View->setCurrentIndex(Tree.Tree().IndexOf(Tree.FindStableNode(QStringLiteral("Yard"))));
    QTest::keyClick(View, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(Windows().size(), 1);
    EXPECT_EQ(Windows()[0]->windowTitle(), QStringLiteral("Yard"));
    View->setCurrentIndex(Tree.Tree().IndexOf(Tree.FindStableNode(QStringLiteral("alpha"))));
    QTest::keyClick(View, Qt::Key_Enter);
    QApplication::processEvents();
    EXPECT_EQ(Windows().size(), 2);
}

TEST_F(TreeViewTest, HorseTheServerForgotIsToldOnceRegisteredAndOpened)
{
    TRecordingNotifier notifier;
    Mirror.HasStatuses = {404};
    DoubleClick(Tree.FindHorseNode(Tree.FindStableNode(QStringLiteral("Yard")), QStringLiteral("Star")));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages[0].startsWith(QStringLiteral("Star ")));
    EXPECT_EQ(Mirror.Count(QStringLiteral("RegisterHorseOnServer")), 1);
    EXPECT_NE(Star()->ServerID(), 42);
    EXPECT_TRUE(Book().HasHorseWindow(Star()));

    // Offline: the window of another double-click opens without any request.
    Mirror.Calls.clear();
    SetServerOnline(false);
    DoubleClick(Tree.FindStableNode(QStringLiteral("alpha")));
    EXPECT_TRUE(Mirror.Calls.isEmpty());
    EXPECT_TRUE(Book().HasStableWindow(Tree.GetStable(QStringLiteral("alpha"))));
}

TEST_F(TreeViewTest, RemovalsCloseTheirWindowsAndLeaveNoneBehind)
{
    TTreeNode* yard = Tree.FindStableNode(QStringLiteral("Yard"));
    DoubleClick(Tree.FindHorseNode(yard, QStringLiteral("Star")));
    DoubleClick(yard);
    DoubleClick(yard->Child(0)); // the stable's feed list
    ASSERT_EQ(Windows().size(), 3);

    Tree.DeleteHorseByNode(Star(), Yard());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Windows().size(), 2);

    Tree.DeleteStableByNode(Yard());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(Windows().isEmpty());
    EXPECT_EQ(Tree.GetStable(QStringLiteral("Yard")), nullptr);
    // The view lets go of the removed nodes: a click and a double-click elsewhere work.
    DoubleClick(Tree.FindStableNode(QStringLiteral("alpha")));
    EXPECT_EQ(Windows().size(), 1);
}

// The view follows the tree: a horse added through the model shows under its unfolded
// stable, a renamed stable shows its new name; nothing redraws the tree by hand.
TEST_F(TreeViewTest, AHorseAddedThroughTheModelShowsUnderItsUnfoldedStable)
{
    View->collapseAll();
    TStable* alpha = Tree.GetStable(QStringLiteral("alpha"));
    const QModelIndex stable = Tree.Tree().IndexOf(Tree.FindStableNode(QStringLiteral("alpha")));
    ASSERT_FALSE(View->isExpanded(stable));
    alpha->AddHorse(std::make_unique<THorse>(QStringLiteral("Comet")));
    QApplication::processEvents();
    EXPECT_TRUE(View->isExpanded(stable));
    TTreeNode* comet = Tree.FindHorseNode(Tree.FindStableNode(QStringLiteral("alpha")), QStringLiteral("Comet"));
    ASSERT_NE(comet, nullptr);
    EXPECT_TRUE(View->visualRect(Tree.Tree().IndexOf(comet)).isValid());

    alpha->SetName(QStringLiteral("Alpine"));
    EXPECT_EQ(Tree.Tree().data(stable).toString(), QStringLiteral("Alpine"));
    SaveShot(Main, QStringLiteral("tvAll_followed"));
}

TEST_F(TreeViewTest, RenderTheTreeWithNumberedPictures)
{
    // Pictures drawn from their numbers, so that a look at the shot shows the table.
    SetTreeImageProvider([](int Index) {
        QPixmap p(20, 20);
        p.fill(QColor::fromHsv((Index * 37) % 360, 160, 220));
        QPainter painter(&p);
        QFont f = painter.font();
        f.setPixelSize(10);
        painter.setFont(f);
        painter.drawText(p.rect(), Qt::AlignCenter, QString::number(Index));
        return QIcon(p);
    });
    View->viewport()->update();
    QApplication::processEvents();
    const QImage shot = Main.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    SaveShot(Main, QStringLiteral("tvAll_tree"));
}

}

#include "TreeViewTest.moc"
