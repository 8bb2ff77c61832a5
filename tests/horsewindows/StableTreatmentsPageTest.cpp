// The stable window's treatments page, offscreen: the overview tree by treatment type and
// by horse, the horse window opened from it on the right node, and the treatment list.
#include "HorsePagesTestSupport.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "common/ui/ShotSupport.h"
#include "foundation/core/LynvaleClock.h"
#include "horsewindows/stable/frmStable.h"
#include "horsewindows/stable/StableTreatmentsPage.h"
#include "register/horse/uHorse.h"
#include "register/reports/uStableReports.h"
#include "register/treatments/uTreatments.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the stable window's treatments page in its two display modes, per treatment type and per
// horse, over a yard from StYard whose treatments are all planned two days before today with the
// initial done date. SetUp makes the pages area the active window after the base setup, so key
// clicks on the tree and sub-window activation act as they do for a user. Tests choose tree nodes,
// open them with Return or StOpenNode, then look up horse windows through the window book and
// check which page and node they show. StFind searches only the direct children of a node by their
// text, so nested calls walk the tree one level at a time.
class StableTreatmentsPageTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        // The area is activated both through the widget and through the application, so key events
        // sent to the tree are delivered.
        PagesArea.activateWindow();
        QApplication::setActiveWindow(&PagesArea);
    }
    // Yard with Ann (a wormer and a vet visit, both overdue) and Bo (shoeing overdue).
    static TStable& StYard()
    {
        auto owned = std::make_unique<TStable>(QStringLiteral("Vet Yard"));
        TStable& s = *owned;
        GStableCollection().AddStable(std::move(owned));
        // Ann gets wormer and vet treatments and Bo shoeing, and each treatment is named by its
        // type code.
        const std::pair<const char*, std::vector<TTreatmentType>> horses[] = {{"Ann", {ttWorm, ttVet}},
                                                                              {"Bo", {ttShoe}}};
        for (const auto& [name, types] : horses) {
            auto horse = std::make_unique<THorse>(QString::fromLatin1(name));
            for (TTreatmentType type : types) {
                auto t = std::make_unique<TTreatment>();
                t->SetTreatmentType(type);
                t->SetTreatmentName(TreatmentTypeCode(type));
                t->SetPlannedDate(ClockToday().addDays(-2));
                t->SetDoneDate(TTreatment::InitialDonedate());
                horse->TreatmentList.AddTreatment(std::move(t));
            }
            s.AddHorse(std::move(horse));
        }
        return s;
    }
    static TfrmStableInfo* StOpen(TStable& Stable)
    {
        Stable.ShowfrmStableInfo();
        auto* book = RegisteredHorseStableWindowBook();
        return book ? qobject_cast<TfrmStableInfo*>(book->StableWindowOf(&Stable)) : nullptr;
    }
    template <typename W>
    static W* St(TfrmStableInfo* Window, const char* Name)
    {
        W* w = PagesChild<W>(Window, Name);
        EXPECT_NE(w, nullptr) << Name;
        return w;
    }
    // A double-click (Return) on the overview's current node.
    static void StOpenNode(TfrmStableInfo* Window)
    {
        auto* tree = St<QTreeWidget>(Window, "tvStabletreatments");
        // Emits the activation signal for the current node, column 0, without any key or mouse
        // event.
        emit tree->itemActivated(tree->currentItem(), 0);
    }
    static QTreeWidgetItem* StFind(QTreeWidgetItem* Under, const QString& Text)
    {
        // A null Under or no match gives nullptr, so calls can be nested and a missing level
        // simply yields nullptr.
        for (int i = 0; Under && i < Under->childCount(); ++i)
            if (Under->child(i)->text(0) == Text)
                return Under->child(i);
        return nullptr;
    }
};

TEST_F(StableTreatmentsPageTest, PerTypeDoubleClickOpensTheHorseOnThatTypeNode)
{
    TStable& yard = StYard();
    TfrmStableInfo* w = StOpen(yard);
    ASSERT_NE(w, nullptr);
    TStableTreatmentsPage* page = w->Page<TStableTreatmentsPage>();
    w->ShowPage(page);
    // The page opens per treatment, shown as row 1 of the option list, with today as the future
    // reporting date and the root as the current node.
    EXPECT_EQ(page->TreatmentsDisplayMode(), TVisningstype::PerTreatment);
    EXPECT_EQ(St<QListWidget>(w, "lbTreatmentDisplayOption")->currentRow(), 1);
    EXPECT_EQ(St<QDateEdit>(w, "dtpFutureReportingDate")->date(), ClockToday());
    QTreeWidgetItem* root = St<QTreeWidget>(w, "tvStabletreatments")->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(St<QTreeWidget>(w, "tvStabletreatments")->currentItem(), root);
    const QString worm = TreatmentTypeName(ttWorm);
    // Under the wormer node only Ann is listed, because Bo has no wormer treatment.
    QTreeWidgetItem* ann = StFind(StFind(root, worm), QStringLiteral("Ann"));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(StFind(StFind(root, worm), QStringLiteral("Bo")), nullptr);
    SaveShot(*w, QStringLiteral("stable-treatments"));

    St<QTreeWidget>(w, "tvStabletreatments")->setCurrentItem(ann);
    // Return on Ann's node opens Ann's window on the treatments page, with the wormer node current
    // and expanded and the vet node left closed.
    QTest::keyClick(St<QTreeWidget>(w, "tvStabletreatments"), Qt::Key_Return);
    THorse* annHorse = yard.GetHorse(QStringLiteral("Ann"));
    auto* horseWindow = qobject_cast<TfrmHorse*>(RegisteredHorseStableWindowBook()->HorseWindowOf(annHorse));
    ASSERT_NE(horseWindow, nullptr);
    EXPECT_TRUE(horseWindow->IsPageShown(hpTreatments));
    QTreeWidget* horseTree = horseWindow->findChild<QTreeWidget*>(QStringLiteral("tvTreatments"));
    ASSERT_NE(horseTree, nullptr);
    ASSERT_NE(horseTree->currentItem(), nullptr);
    EXPECT_EQ(horseTree->currentItem()->text(0), worm);
    EXPECT_TRUE(horseTree->currentItem()->isExpanded());
    QTreeWidgetItem* vet = StFind(horseTree->topLevelItem(0), TreatmentTypeName(ttVet));
    ASSERT_NE(vet, nullptr);
    EXPECT_FALSE(vet->isExpanded());
    SaveShot(*horseWindow, QStringLiteral("stable-treatments-horse"));

    // Back in the stable window, the treatments page is shown again.
    PagesArea.setActiveSubWindow(w);
    EXPECT_EQ(w->CurrentPage(), page);
}

TEST_F(StableTreatmentsPageTest, PerHorseModeAndTheTreatmentList)
{
    TStable& yard = StYard();
    TfrmStableInfo* w = StOpen(yard);
    ASSERT_NE(w, nullptr);
    TStableTreatmentsPage* page = w->Page<TStableTreatmentsPage>();
    w->ShowPage(page);
    TRecordingHtmlView* view = PagesViews.Named(QStringLiteral("wbStabletreatments"));
    ASSERT_NE(view, nullptr);
    // The page's view shows report 4.
    EXPECT_EQ(view->CurrentUrl(), QUrl::fromLocalFile(PathStableInfoFileName(yard, 4)));

    St<QListWidget>(w, "lbTreatmentDisplayOption")->setCurrentRow(0);
    // Choosing row 0 and activating it switches to per horse; the tree then has one node per
    // horse, the first one expanded and Ann holding her two treatments.
    emit St<QListWidget>(w, "lbTreatmentDisplayOption")->itemActivated(St<QListWidget>(w, "lbTreatmentDisplayOption")->item(0));
    EXPECT_EQ(page->TreatmentsDisplayMode(), TVisningstype::PerHorse);
    QTreeWidgetItem* root = St<QTreeWidget>(w, "tvStabletreatments")->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Ann"));
    EXPECT_EQ(root->child(0)->childCount(), 2);
    EXPECT_TRUE(root->child(0)->isExpanded());

    // A treatment node opens nothing; a horse node opens its window.
    St<QTreeWidget>(w, "tvStabletreatments")->setCurrentItem(root->child(1)->child(0));
    StOpenNode(w);
    EXPECT_EQ(RegisteredHorseStableWindowBook()->HorseWindowOf(yard.GetHorse(QStringLiteral("Bo"))), nullptr);
    St<QTreeWidget>(w, "tvStabletreatments")->setCurrentItem(root->child(1));
    StOpenNode(w);
    EXPECT_NE(RegisteredHorseStableWindowBook()->HorseWindowOf(yard.GetHorse(QStringLiteral("Bo"))), nullptr);

    PagesNotifier.Messages.clear();
    // Saving reports the path of report 4, and email only says it is not available yet, in that
    // order.
    St<QPushButton>(w, "btnSave_tsTreatmentReport")->click();
    St<QPushButton>(w, "btnEmail_tsTreatmentReport")->click();
    EXPECT_EQ(PagesNotifier.Messages,
              QStringList({PagesText("FileTxt") + u' ' + PagesText("SavedTxt") + QStringLiteral("\r\n") +
                               PathStableInfoFileName(yard, 4),
                           T("NotAvailableYetTxt")}));
}

} // namespace
