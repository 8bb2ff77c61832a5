// The feed-mix calculator as the user meets it: one window per mix list, the pages that
// show with the mix, choosing feeds in the donor tree and the mix's list, amounts in the
// grid and the total, the spinner, the type question, the analysis view, the save page's
// panels, the close rule through the window, and the new-feed page's feed-mix button.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/FeedTypeNames.h"
#include "common/FeedWindowTestSupport.h"
#include "nutrition/feedlists/FeedListChanges.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedTextInput.h"
#include "common/ui/FeedTreeChecks.h"
#include "common/ui/FeedWindowAreaTest.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/ShotSupport.h"
#include "common/ui/UntypedCellVisits.h"
#include "feedwindows/calculator/frmFeedCalculator.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "feedwindows/feedlist/FeedListNewFeedPage.h"
#include "foundation/ui/uGridView.h"
#include "shell/commands/uMainCommands.h"
#include "shell/commands/uTreeCommands.h"
#include "shell/tree/uMainTree.h"
#include "shell/ui/main/TextInputDialog.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "register/feedpages/uFeedPriceSharing.h"
#include "nutrition/ui/uFeedTreeWidgets.h"

#include <QAccessible>
#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {


class FeedCalculatorWindowTest : public TFeedWindowAreaTest {
protected:
    void SetUp() override
    {
        TFeedWindowAreaTest::SetUp();
        Lookup.TreeFeedLists = {{QStringLiteral("Guaranty"), Guaranty.get()},
                                {QStringLiteral("Winter"), Winter.get()},
                                {QStringLiteral("Mix"), MixList.get()}};
        Lookup.GuarantyFeedList = Guaranty.get();
        MixList->IsMixFeedList = true;
    }

    TfrmFeedCalculator* Open()
    {
        MixList->OpenFeedCalculator();
        return AsFeedCalculator(InstalledFeedWindows()->FeedCalculatorOf(MixList.get()));
    }

    // The calculator open on its mixing page; nullptr when it did not get there.
    TfrmFeedCalculator* OpenOnMixingPage()
    {
        TfrmFeedCalculator* w = Open();
        if (!w)
            return nullptr;
        w->btnFeedMixlistOKClick();
        return w->ActivePage() == TfrmFeedCalculator::tsFeedMixingPage ? w : nullptr;
    }

    static QStringList VisibleTabs(const TfrmFeedCalculator& w)
    {
        QStringList names;
        for (int i = 0; i < w.pcForm->count(); ++i)
            if (w.pcForm->isTabVisible(i))
                names << w.pcForm->widget(i)->objectName();
        return names;
    }

    void AddMixFeed(int id, double kilo, double price = 0.0)
    {
        MixList->Add(id, std::make_unique<TFeedInfo>(kilo, price));
    }

    TRecordingHtmlViews Views;
    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    TRecordingFeedListLookup Lookup;
    std::unique_ptr<TFeedList> Guaranty =
        MakeList(QStringLiteral("Guaranty"), {TimothyHay, MeadowHaylage, Oats, MineralPellets}, lkGuaranty);
    std::unique_ptr<TFeedList> Winter = MakeList(QStringLiteral("Winter"), {Oats, BeetPulp});
    std::unique_ptr<TFeedList> MixList = std::make_unique<TFeedList>(QStringLiteral("Mix"));
};

} // namespace

TEST_F(FeedCalculatorWindowTest, OneCalculatorPerMixListIsBroughtForward)
{
    TfrmFeedCalculator* first = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->SubWindow(), nullptr);
    EXPECT_EQ(first->SubWindow()->windowTitle(), QStringLiteral("Mix"));
    EXPECT_TRUE(FeedListInnerWindows()->IsFeedCalculator(first));
    EXPECT_EQ(FeedListInnerWindows()->WindowFeedList(first->SubWindow()), MixList.get());

    Winter->ShowfrmFeedListInfo();
    ASSERT_NE(Area->activeSubWindow(), first->SubWindow());
    AddMixFeed(Oats, 2.0);
    const int start = MixList->StartChecksum;
    EXPECT_EQ(Open(), first);
    EXPECT_EQ(Area->activeSubWindow(), first->SubWindow());
    EXPECT_EQ(Area->subWindowList().size(), 2);
    // Bringing it forward leaves the list and its saved state alone.
    EXPECT_EQ(MixList->StartChecksum, start);
    EXPECT_TRUE(MixList->HasFeedID(Oats));

    MixList->FeedListName = QStringLiteral("Evening mix");
    FeedListChanged(MixList.get());
    EXPECT_EQ(first->SubWindow()->windowTitle(), QStringLiteral("Evening mix"));
    EXPECT_EQ(first->lblFeedListName->text(), QStringLiteral("Evening mix"));
}

TEST_F(FeedCalculatorWindowTest, PagesFollowTheMixAndFeedsAreChosenByDoubleClick)
{
    TfrmFeedCalculator* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(VisibleTabs(*w), QStringList({QStringLiteral("tsFeedselection")}));
    EXPECT_FALSE(w->btnPrint->isEnabled());
    // The donor box lists the other lists with the guaranty list chosen.
    EXPECT_EQ(w->Selection->cbDonorFeedList->count(), 2);
    EXPECT_EQ(w->Selection->cbDonorFeedList->currentText(), QStringLiteral("Guaranty"));

    QTreeWidgetItem* hay = FindFeedNode(w->Selection->tvFeeds, TimothyHay);
    QTreeWidgetItem* oats = FindFeedNode(w->Selection->tvFeeds, Oats);
    ASSERT_NE(hay, nullptr);
    ASSERT_NE(oats, nullptr);
    w->Selection->tvFeedsDblClick(hay);
    EXPECT_TRUE(MixList->HasFeedID(TimothyHay));
    EXPECT_EQ(MixList->GetKilo(TimothyHay), 0.0);
    EXPECT_EQ(MixList->GetPrice(TimothyHay), 1.5); // the donor's price
    EXPECT_EQ(NodeStateIndex(hay), 1);
    EXPECT_EQ(VisibleTabs(*w), QStringList({QStringLiteral("tsFeedselection")}));
    EXPECT_FALSE(w->Selection->btnFeedMixlistOK->isVisibleTo(w));

    w->Selection->tvFeedsDblClick(oats);
    EXPECT_EQ(VisibleTabs(*w), QStringList({QStringLiteral("tsFeedselection"), QStringLiteral("tsFeedMixing")}));
    EXPECT_TRUE(w->Selection->btnFeedMixlistOK->isVisibleTo(w));
    ASSERT_EQ(w->Selection->lbMixFeeds->count(), 2);
    EXPECT_EQ(w->Selection->lbMixFeeds->item(0)->text(), QStringLiteral("Timothy hay"));
    QCoreApplication::processEvents();
    SaveShot(*w->SubWindow(), QStringLiteral("feed-calculator-selection"));

    // Again on a feed of the mix: asked, and Yes takes it out.
    Notifier.Answers = {TDialogAnswer::Yes};
    w->Selection->tvFeedsDblClick(oats);
    EXPECT_FALSE(MixList->HasFeedID(Oats));
    EXPECT_EQ(NodeStateIndex(oats), -1);
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Caption, QStringLiteral("Mix"));
    EXPECT_TRUE(Notifier.Questions[0].Text.startsWith(QStringLiteral("Oats ")));
    w->Selection->tvFeedsDblClick(oats);

    // Ticks follow the mix after a donor change.
    w->Selection->cbDonorFeedList->setCurrentText(QStringLiteral("Winter"));
    ASSERT_NE(FindFeedNode(w->Selection->tvFeeds, Oats), nullptr);
    EXPECT_EQ(NodeStateIndex(FindFeedNode(w->Selection->tvFeeds, Oats)), 1);
    EXPECT_EQ(NodeStateIndex(FindFeedNode(w->Selection->tvFeeds, BeetPulp)), -1);
    EXPECT_TRUE(w->Selection->paDonorFeedSelectionHeader->text().endsWith(QStringLiteral(": Winter")));

    // A double-click in the mix's list asks and removes; No keeps the feed.
    Notifier.Answers = {TDialogAnswer::No, TDialogAnswer::Yes};
    w->Selection->lbMixFeedsDblClick(w->Selection->lbMixFeeds->item(1));
    EXPECT_TRUE(MixList->HasFeedID(Oats));
    w->Selection->lbMixFeedsDblClick(w->Selection->lbMixFeeds->item(1));
    EXPECT_FALSE(MixList->HasFeedID(Oats));
    EXPECT_EQ(Notifier.Questions.last().Caption, T("ConfirmDeletionTxt"));
    EXPECT_EQ(w->Selection->lbMixFeeds->count(), 1);
    EXPECT_EQ(NodeStateIndex(FindFeedNode(w->Selection->tvFeeds, Oats)), -1);
    EXPECT_EQ(VisibleTabs(*w), QStringList({QStringLiteral("tsFeedselection")}));

    // A group node is no feed: nothing happens.
    const int questions = Notifier.Questions.size();
    w->Selection->tvFeedsDblClick(w->Selection->tvFeeds->topLevelItem(0));
    EXPECT_EQ(MixList->Count(), 1);
    EXPECT_EQ(Notifier.Questions.size(), questions);
}

// A feed's box in the donor tree ticks and unticks as in the horse window: a click on the
// box or Space on the feed does what a double-click does; brand items carry no box.
TEST_F(FeedCalculatorWindowTest, AFeedsCheckBoxTogglesByClickAndSpace)
{
    TfrmFeedCalculator* w = Open();
    ASSERT_NE(w, nullptr);
    QTreeWidget* tree = w->Selection->tvFeeds;
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    QTreeWidgetItem* hay = FindFeedNode(tree, TimothyHay);
    ASSERT_NE(hay, nullptr);
    ASSERT_TRUE(IsBrandNode(hay->parent()));
    EXPECT_FALSE(hay->parent()->data(0, Qt::CheckStateRole).isValid());
    const QRect box = FeedCheckRect(tree, hay);
    ASSERT_FALSE(box.isEmpty());

    // A click on the box: the feed comes into the mix at the donor's price.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
    settle();
    EXPECT_TRUE(MixList->HasFeedID(TimothyHay));
    EXPECT_EQ(MixList->GetPrice(TimothyHay), 1.5);
    EXPECT_EQ(FindFeedNode(tree, TimothyHay)->checkState(0), Qt::Checked);
    ASSERT_EQ(w->Selection->lbMixFeeds->count(), 1);

    // A click on the name only selects it; Space then takes it in.
    QTreeWidgetItem* oats = FindFeedNode(tree, Oats);
    const QRect oatsBox = FeedCheckRect(tree, oats);
    ASSERT_FALSE(oatsBox.isEmpty());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, oatsBox.center() + QPoint(oatsBox.width() * 3, 0));
    settle();
    EXPECT_FALSE(MixList->HasFeedID(Oats));
    EXPECT_EQ(tree->currentItem(), oats);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Space);
    settle();
    EXPECT_TRUE(MixList->HasFeedID(Oats));
    EXPECT_EQ(FindFeedNode(tree, Oats)->checkState(0), Qt::Checked);
    EXPECT_TRUE(Notifier.Questions.isEmpty());

    // Space on a feed of the mix asks after the key: No keeps it ticked, Yes takes it out.
    Notifier.Answers = {TDialogAnswer::No};
    QTest::keyClick(tree, Qt::Key_Space);
    settle();
    EXPECT_EQ(Notifier.Questions.size(), 1);
    EXPECT_TRUE(MixList->HasFeedID(Oats));
    EXPECT_EQ(FindFeedNode(tree, Oats)->checkState(0), Qt::Checked);
    Notifier.Answers = {TDialogAnswer::Yes};
    QTest::keyClick(tree, Qt::Key_Space);
    settle();
    EXPECT_FALSE(MixList->HasFeedID(Oats));
    EXPECT_EQ(FindFeedNode(tree, Oats)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(MixList->Count(), 1);
}

// A click on the box of a feed already in the mix asks first, over the box as it was: No
// keeps the tick, Yes takes the feed out and only then the box is cleared.
TEST_F(FeedCalculatorWindowTest, UntickingAFeedAsksOverItsTickAndThenClearsIt)
{
    AddMixFeed(TimothyHay, 0.0);
    AddMixFeed(Oats, 0.0);
    TfrmFeedCalculator* w = Open();
    ASSERT_NE(w, nullptr);
    QTreeWidget* tree = w->Selection->tvFeeds;
    struct TLookingNotifier : TRecordingNotifier {
        std::function<void()> OnAsk;
        TDialogAnswer Ask(TDialogKind Kind, const QString& Caption, const QString& Text) override
        {
            if (OnAsk)
                OnAsk();
            return TRecordingNotifier::Ask(Kind, Caption, Text);
        }
    } notifier;
    QList<Qt::CheckState> shownWhileAsked;
    notifier.OnAsk = [&] { shownWhileAsked << FindFeedNode(tree, Oats)->checkState(0); };
    for (const TDialogAnswer answer : {TDialogAnswer::No, TDialogAnswer::Yes}) {
        notifier.Answers = {answer};
        QTreeWidgetItem* oats = FindFeedNode(tree, Oats);
        ASSERT_NE(oats, nullptr);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, FeedCheckRect(tree, oats).center());
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(MixList->HasFeedID(Oats), answer == TDialogAnswer::No);
        EXPECT_EQ(FindFeedNode(tree, Oats)->checkState(0), answer == TDialogAnswer::No ? Qt::Checked : Qt::Unchecked);
    }
    EXPECT_EQ(notifier.Questions.size(), 2);
    EXPECT_EQ(shownWhileAsked, (QList<Qt::CheckState>{Qt::Checked, Qt::Checked}));
}

// A change of language reaches the mixing page: the feed types in the new language with the
// choice kept, and a total typed while the mix has no amounts stays as typed. The total
// field comes with its text selected, so what is typed replaces it.
TEST_F(FeedCalculatorWindowTest, ALanguageSwitchKeepsTheTypedTotalAndTranslatesTheFeedTypes)
{
    InstallFeedTypeNames(QStringLiteral("<Country CountryCode=\"44\"><Name Global=\"Grain\" Value=\"Cereal\"/></Country>"
                                        "<Country CountryCode=\"47\"><Name Global=\"Grain\" Value=\"Korn\"/></Country>"),
                         47);
    AddMixFeed(TimothyHay, 0.0);
    AddMixFeed(Oats, 0.0);
    MixList->FeedMixFeedType = grain;
    TfrmFeedCalculator* w = Open();
    ASSERT_NE(w, nullptr);
    w->btnFeedMixlistOKClick();
    ASSERT_EQ(w->ActivePage(), TfrmFeedCalculator::tsFeedMixingPage);
    QDoubleSpinBox* total = w->Mixing->nfTotalMengde;
    EXPECT_EQ(w->Mixing->cbFeedType->currentText(), QStringLiteral("Korn"));

    total->setValue(60.0);
    w->Mixing->nfTotalMengdeAfterExit();
    for (const int country : {44, 47}) {
        GFeedTypeNameOrganizer()->SetActiveCountry(country);
        FeedListInnerWindows()->RetranslateWindow(w->SubWindow()); // as the main window does
        EXPECT_EQ(w->Mixing->cbFeedType->currentText(), country == 44 ? QStringLiteral("Cereal") : QStringLiteral("Korn"));
        EXPECT_EQ(w->Mixing->cbFeedType->currentIndex(), static_cast<int>(grain));
        EXPECT_DOUBLE_EQ(total->value(), 60.0) << country;
    }
    EXPECT_EQ(MixList->TotalKiloFeed(), 0.0);

    // Into the field, however it gets the focus: a digit typed is the total.
    QApplication::setActiveWindow(w->window());
    for (const Qt::FocusReason reason : {Qt::MouseFocusReason, Qt::OtherFocusReason, Qt::TabFocusReason}) {
        w->Mixing->otFeedMix->setFocus();
        total->setFocus(reason);
        QCoreApplication::processEvents();
        QTest::keyClicks(total, QStringLiteral("6"));
        EXPECT_DOUBLE_EQ(total->value(), 6.0) << reason;
        total->setValue(60.0);
    }
    GFeedTypeNameOrganizer().reset();
}

TEST_F(FeedCalculatorWindowTest, AmountsTotalsAndTheSpinnerOnTheMixingPage)
{
    AddMixFeed(TimothyHay, 10.0, 2.0);
    AddMixFeed(Oats, 30.0, 1.0);
    TfrmFeedCalculator* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(VisibleTabs(*w), QStringList({QStringLiteral("tsFeedselection"), QStringLiteral("tsFeedMixing"),
                                            QStringLiteral("tsSaveMix")}));
    w->btnFeedMixlistOKClick();
    ASSERT_EQ(w->ActivePage(), TfrmFeedCalculator::tsFeedMixingPage);
    EXPECT_TRUE(Notifier.Questions.isEmpty()); // a total above 0 asks no type
    EXPECT_TRUE(w->btnPrint->isEnabled());
    QAbstractItemModel* grid = w->Mixing->otFeedMix->model();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->index(0, 2).data().toString(), QStringLiteral("25.00%"));
    EXPECT_EQ(grid->index(1, 2).data().toString(), QStringLiteral("75.00%"));
    EXPECT_EQ(w->Mixing->otFeedMix->currentIndex().column(), 3);

    // The analysis is shown from its file.
    auto* view = Views.Named(QStringLiteral("wbAnalysis"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentUrl(), QUrl::fromLocalFile(FeedMixFileName()));

    // A typed total keeps the proportions.
    w->Mixing->nfTotalMengde->setValue(50.0);
    w->Mixing->nfTotalMengdeAfterExit();
    EXPECT_DOUBLE_EQ(MixList->GetKilo(TimothyHay), 12.5);
    EXPECT_DOUBLE_EQ(MixList->GetKilo(Oats), 37.5);
    EXPECT_TRUE(w->Mixing->lblFeedPrice->text().contains(QStringLiteral("50.0 kg")));

    // Enter moves down and from the last row to the first.
    w->Mixing->otFeedMix->setFocus();
    w->Mixing->otFeedMix->setCurrentIndex(grid->index(1, 3));
    QTest::keyClick(w->Mixing->otFeedMix, Qt::Key_Return);
    EXPECT_EQ(w->Mixing->otFeedMix->currentIndex().row(), 0);
    QTest::keyClick(w->Mixing->otFeedMix, Qt::Key_Return);
    EXPECT_EQ(w->Mixing->otFeedMix->currentIndex().row(), 1);

    // An edit through the grid's editor updates the total, cost and analysis.
    const int loads = view->Loads;
    w->Mixing->otFeedMix->setCurrentIndex(grid->index(0, 3));
    w->Mixing->otFeedMix->edit(grid->index(0, 3));
    auto* editor = w->Mixing->otFeedMix->viewport()->findChild<QLineEdit*>(QStringLiteral("nfFeedMix"));
    ASSERT_NE(editor, nullptr);
    // No amount below 0: the minus is not taken.
    QTest::keyClicks(editor, QStringLiteral("-2.5"));
    EXPECT_EQ(editor->text(), QStringLiteral("2.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(MixList->GetKilo(TimothyHay), 2.5);
    EXPECT_DOUBLE_EQ(w->Mixing->nfTotalMengde->value(), 40.0);
    EXPECT_EQ(view->Loads, loads + 1); // one edit reloads the analysis once
    EXPECT_EQ(w->Mixing->otFeedMix->currentIndex().row(), 1);

    // A price and an amount opened and left without typing change nothing: no reload.
    for (const int column : {int(TFeedMixTableModel::colPrice), int(TFeedMixTableModel::colKilo)}) {
        const int reloads = view->Loads;
        const double kilo = MixList->GetKilo(TimothyHay);
        const double price = MixList->GetPrice(TimothyHay);
        w->Mixing->otFeedMix->setCurrentIndex(grid->index(0, column));
        w->Mixing->otFeedMix->edit(grid->index(0, column));
        QWidget* opened = w->Mixing->otFeedMix->indexWidget(grid->index(0, column));
        ASSERT_NE(opened, nullptr);
        QTest::keyClick(opened, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(view->Loads, reloads);
        EXPECT_EQ(MixList->GetKilo(TimothyHay), kilo);
        EXPECT_EQ(MixList->GetPrice(TimothyHay), price);
    }

    QCoreApplication::processEvents();
    SaveShot(*w->SubWindow(), QStringLiteral("feed-calculator-mixing"));

    // The spinner with step 0.1 from 0.05 kg stops at 0.
    MixList->GetInfo(TimothyHay)->SetKilo(0.05);
    w->Mixing->rgrDeltaClick(1);
    EXPECT_DOUBLE_EQ(w->Mixing->AmountStep(), 0.1);
    w->Mixing->otFeedMix->setCurrentIndex(grid->index(0, 1));
    w->Mixing->OvcSpinner1Click(false);
    EXPECT_EQ(MixList->GetKilo(TimothyHay), 0.0);
    w->Mixing->OvcSpinner1Click(true);
    EXPECT_NEAR(MixList->GetKilo(TimothyHay), 0.1, 1e-12);

    // Every amount 0: the save page goes and the analysis is blank.
    MixList->ClearKilos();
    MixList->SetPrice(TimothyHay, 2.0);
    w->Mixing->otFeedMix->setCurrentIndex(grid->index(0, 3));
    ASSERT_TRUE(grid->setData(grid->index(0, 3), 0.0));
    EXPECT_EQ(view->CurrentUrl(), QUrl(QStringLiteral("about:blank")));
    EXPECT_EQ(VisibleTabs(*w), QStringList({QStringLiteral("tsFeedselection"), QStringLiteral("tsFeedMixing")}));
    EXPECT_FALSE(w->btnSaveList->isEnabled());
    // A total typed while every amount is 0 changes nothing.
    w->Mixing->nfTotalMengde->setValue(50.0);
    w->Mixing->nfTotalMengdeAfterExit();
    EXPECT_EQ(MixList->TotalKiloFeed(), 0.0);
}

// Each price and amount of the mix opened (F2, a double-click) and left without typing
// (Return, Tab, a click away): the mix keeps its prices and amounts, no change of the list
// is announced and the analysis is not reloaded.
TEST_F(FeedCalculatorWindowTest, AMixCellOpenedAndLeftWithoutTypingChangesNothing)
{
    // Values the editor shows rounded.
    AddMixFeed(TimothyHay, 10.004, 2.254);
    AddMixFeed(Oats, 30.0, 1.5);
    TfrmFeedCalculator* w = OpenOnMixingPage();
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w->window());
    auto* view = Views.Named(QStringLiteral("wbAnalysis"));
    ASSERT_NE(view, nullptr);
    int announced = 0;
    SetFeedListChangeHook([&announced](TFeedList*) { ++announced; });
    const int loads = view->Loads;
    const int checksum = MixList->CheckSumNow();
    TGridView* grid = w->Mixing->otFeedMix;
    for (const int column : {int(TFeedMixTableModel::colPrice), int(TFeedMixTableModel::colKilo)})
        for (const int row : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
            VisitCellUntyped(grid, grid->model()->index(row, column), w->Mixing->cbFeedType, [&] {
                EXPECT_DOUBLE_EQ(MixList->GetKilo(TimothyHay), 10.004);
                EXPECT_DOUBLE_EQ(MixList->GetKilo(Oats), 30.0);
                EXPECT_DOUBLE_EQ(MixList->GetPrice(TimothyHay), 2.254);
                EXPECT_DOUBLE_EQ(MixList->GetPrice(Oats), 1.5);
                EXPECT_EQ(MixList->CheckSumNow(), checksum);
                EXPECT_EQ(announced, 0);
                EXPECT_EQ(view->Loads, loads);
            });
        }
    SetFeedListChangeHook(nullptr);
    EXPECT_TRUE(Notifier.Questions.isEmpty());
}

TEST_F(FeedCalculatorWindowTest, TheTypeIsSuggestedOnlyWhenTheMixingPageOpensEmptyOnTheFirstType)
{
    AddMixFeed(TimothyHay, 0.0);
    AddMixFeed(MeadowHaylage, 0.0);
    AddMixFeed(Oats, 0.0);
    TfrmFeedCalculator* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Mixing->cbFeedType->currentIndex(), static_cast<int>(hay)); // the list's type

    // Not the first type: nothing asked.
    w->btnFeedMixlistOKClick();
    EXPECT_TRUE(Notifier.Questions.isEmpty());

    w->ShowPage(TfrmFeedCalculator::tsFeedselectionPage);
    w->Mixing->cbFeedType->setCurrentIndex(0);
    Notifier.Answers = {TDialogAnswer::Yes};
    w->btnFeedMixlistOKClick();
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Caption, T("FeedTypeTxt"));
    EXPECT_EQ(w->Mixing->cbFeedType->currentIndex(), static_cast<int>(hay));
    EXPECT_TRUE(Notifier.Questions[0].Text.contains(QStringLiteral("\"") + w->Mixing->cbFeedType->currentText() +
                                                    QStringLiteral("\"")));

    // The save page without a type goes back with the message and the suggestion.
    MixList->GetInfo(Oats)->SetKilo(1.0);
    w->Mixing->otFeedMixDoneEdit();
    w->Mixing->cbFeedType->setCurrentIndex(-1);
    w->ShowPage(TfrmFeedCalculator::tsSaveMixPage);
    EXPECT_EQ(w->ActivePage(), TfrmFeedCalculator::tsFeedMixingPage);
    EXPECT_EQ(w->Mixing->cbFeedType->currentIndex(), static_cast<int>(concentrate));
    ASSERT_FALSE(Notifier.Messages.isEmpty());
    EXPECT_TRUE(Notifier.Messages.last().startsWith(T("SelectMatcingFeedTypeTxt")));
}

TEST_F(FeedCalculatorWindowTest, TheSavePageShowsItsPanelsByTheSavedStateAndPrices)
{
    TRecordingMainWindowServices services;
    auto yard = std::make_unique<TStable>(QStringLiteral("Yard"));
    services.Tree = {yard.get()};
    AddMixFeed(TimothyHay, 3.0);
    AddMixFeed(Oats, 1.0);
    TfrmFeedCalculator* w = Open();
    ASSERT_NE(w, nullptr);
    w->ShowPage(TfrmFeedCalculator::tsSaveMixPage);
    ASSERT_EQ(w->ActivePage(), TfrmFeedCalculator::tsSaveMixPage);
    EXPECT_EQ(w->Save->edFeedName->text(), T("HorseFeedTxt"));
    EXPECT_TRUE(w->Save->btnSaveFeedToServer->isEnabled());
    EXPECT_FALSE(w->Save->btnShowFeed->isEnabled());
    EXPECT_FALSE(w->Save->paAddFeedInFeedLists->isVisibleTo(w));
    EXPECT_FALSE(w->Save->paTestOnHorse->isVisibleTo(w));
    // No component has a price: the price controls are hidden (their panel shows once the
    // mix is saved).
    EXPECT_TRUE(w->Save->nfOutPriceMixFeed->isHidden());
    EXPECT_TRUE(w->Save->cbIncludeFeedPriceForFeedMix->isHidden());
    ASSERT_EQ(w->Save->lbFindStable->count(), 1);
    EXPECT_FALSE(w->Save->btnOK->isEnabled());
    // The target lists: neither the guaranty list nor the mix.
    ASSERT_EQ(w->Save->OvcCheckFeedlists->count(), 1);
    EXPECT_EQ(w->Save->OvcCheckFeedlists->item(0)->text(), QStringLiteral("Winter"));
    w->Save->btnSelectAllClick(true);
    EXPECT_EQ(w->Save->OvcCheckFeedlists->item(0)->checkState(), Qt::Checked);
    w->Save->btnSelectAllClick(false);
    EXPECT_EQ(w->Save->OvcCheckFeedlists->item(0)->checkState(), Qt::Unchecked);

    // With prices, the price controls show the mix's price per kg.
    MixList->SetPrice(TimothyHay, 2.0);
    MixList->SetPrice(Oats, 6.0);
    w->ShowPage(TfrmFeedCalculator::tsSaveMixPage);
    EXPECT_FALSE(w->Save->nfOutPriceMixFeed->isHidden());
    EXPECT_FALSE(w->Save->cbIncludeFeedPriceForFeedMix->isHidden());
    EXPECT_DOUBLE_EQ(w->Save->nfOutPriceMixFeed->value(), 3.0);
    EXPECT_FALSE(w->Save->nfOutPriceMixFeed->isEnabled());
    w->Save->cbIncludeFeedPriceForFeedMix->setChecked(true);
    EXPECT_TRUE(w->Save->nfOutPriceMixFeed->isEnabled());
    QCoreApplication::processEvents();
    SaveShot(*w->SubWindow(), QStringLiteral("feed-calculator-save"));

    // A stable without horses: the message, no horse list.
    w->Save->lbFindStableDblClick(w->Save->lbFindStable->item(0));
    EXPECT_EQ(Notifier.Messages.last(), QStringLiteral("Yard: ") + T("NoHorsesAvailableTxt"));
    EXPECT_FALSE(w->Save->lbFindHorse->isVisibleTo(w));
    EXPECT_FALSE(w->Save->btnOK->isEnabled());

    // Saving the list writes its file and resets its saved state; the selection page follows.
    QDir().mkpath(FeedListFilePath());
    MixList->StartChecksum = 0;
    w->btnSaveList->click();
    EXPECT_TRUE(QFile::exists(FeedListFileName(*MixList)));
    EXPECT_EQ(MixList->StartChecksum, MixList->CheckSumNow());
    EXPECT_EQ(w->ActivePage(), TfrmFeedCalculator::tsFeedselectionPage);
    w->btnCopyList->click();
    EXPECT_NE(Lookup.FindFeedListNode(QStringLiteral("Mix_copy")), nullptr);
}

TEST_F(FeedCalculatorWindowTest, ClosingAsksAfterChangesAndCancelKeepsTheWindow)
{
    AddMixFeed(TimothyHay, 3.0);
    TfrmFeedCalculator* w = Open();
    ASSERT_NE(w, nullptr);
    QPointer<QMdiSubWindow> sub = w->SubWindow();
    MixList->GetInfo(TimothyHay)->SetKilo(4.0);
    Notifier.Answers = {TDialogAnswer::Cancel};
    sub->close();
    EXPECT_TRUE(sub && sub->isVisible());
    EXPECT_EQ(Notifier.Questions.size(), 1);

    Notifier.Answers = {TDialogAnswer::No};
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    EXPECT_EQ(InstalledFeedWindows()->FeedCalculatorOf(MixList.get()), nullptr);
    EXPECT_EQ(MixList->GetKilo(TimothyHay), 4.0); // no file: the list stays

    // A list freed while its calculator is open: the window goes without asking.
    auto gone = std::make_unique<TFeedList>(QStringLiteral("Gone"));
    gone->IsMixFeedList = true;
    gone->Add(Oats, std::make_unique<TFeedInfo>(1.0, 0.0));
    gone->OpenFeedCalculator();
    QPointer<QObject> window = InstalledFeedWindows()->FeedCalculatorOf(gone.get());
    ASSERT_FALSE(window.isNull());
    gone->GetInfo(Oats)->SetKilo(2.0);
    const int questions = Notifier.Questions.size();
    gone.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Notifier.Questions.size(), questions);
}

TEST_F(FeedCalculatorWindowTest, ControlsCarryAccessibleNamesAndTheActiveWindowSelectsItsNode)
{
    TRecordingMainWindowServices services;
    TfrmFeedCalculator* w = Open();
    ASSERT_NE(w, nullptr);
    for (QWidget* control : std::initializer_list<QWidget*>{w->Mixing->otFeedMix, w->Selection->tvFeeds, w->Selection->lbMixFeeds,
                                                             w->Save->OvcCheckFeedlists, w->Save->lbFindStable}) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_FALSE(control->accessibleName().isEmpty());
    }
    // Opening made it active.
    EXPECT_EQ(services.SelectedFeedLists, QList<TFeedList*>({MixList.get()}));
    Winter->ShowfrmFeedListInfo();
    services.SelectedFeedLists.clear();
    Area->setActiveSubWindow(w->SubWindow());
    EXPECT_EQ(services.SelectedFeedLists, QList<TFeedList*>({MixList.get()}));
}

TEST_F(FeedCalculatorWindowTest, TheNewFeedPagesFeedMixButtonRunsTheMainWindowsCommand)
{
    TRecordingMainWindowServices services;
    Winter->ShowfrmFeedListInfo();
    TfrmFeedListInfo* form = AsFeedListWindow(InstalledFeedWindows()->FeedListInfoOf(Winter.get()));
    ASSERT_NE(form, nullptr);
    form->pcFormChange(IFeedListWindows::pgNewFeed);
    ASSERT_TRUE(form->NewFeedPage->btnFeedMix->isVisibleTo(form));
    ASSERT_TRUE(form->NewFeedPage->btnFeedMix->isEnabled());
    form->NewFeedPage->btnFeedMix->click();
    EXPECT_EQ(services.Calls.filter(QStringLiteral("NewFeedMix")).size(), 1);
}

// Print needs amounts: the mixing page opened at 0 kg keeps it off until a kilo is typed.
TEST_F(FeedCalculatorWindowTest, PrintWaitsForAmounts)
{
    AddMixFeed(TimothyHay, 0.0);
    AddMixFeed(Oats, 0.0);
    TfrmFeedCalculator* w = Open();
    ASSERT_NE(w, nullptr);
    Notifier.Answers = {TDialogAnswer::Yes}; // the suggested type
    w->btnFeedMixlistOKClick();
    ASSERT_EQ(w->ActivePage(), TfrmFeedCalculator::tsFeedMixingPage);
    EXPECT_FALSE(w->btnPrint->isEnabled());
    QAbstractItemModel* grid = w->Mixing->otFeedMix->model();
    ASSERT_TRUE(grid->setData(grid->index(0, TFeedMixTableModel::colKilo), 2.0, Qt::EditRole));
    EXPECT_TRUE(w->btnPrint->isEnabled());
}

// A new mix (stored empty when it was made) that the user chose not to save leaves the
// main tree and its file; a mix saved with feeds stays.
TEST_F(FeedCalculatorWindowTest, ANewMixNotSavedLeavesTheTreeAndItsFile)
{
    TMainTreeServices tree;
    IFeedListLookup* before = SetFeedListLookup(&tree);
    QDir().mkpath(FeedListFilePath());
    auto made = std::make_unique<TFeedList>(QStringLiteral("Mix 2"));
    made->IsMixFeedList = true;
    const QString file = FeedListFileName(*made);
    ASSERT_TRUE(SaveFeedListToFile(*made, file));
    TFeedList* mix = tree.AddGlobalFeedlist(std::move(made));
    ASSERT_EQ(tree.FindFeedListNode(QStringLiteral("Mix 2")), mix);
    mix->StartChecksum = mix->CheckSumNow();

    mix->OpenFeedCalculator();
    TfrmFeedCalculator* w = AsFeedCalculator(InstalledFeedWindows()->FeedCalculatorOf(mix));
    ASSERT_NE(w, nullptr);
    QPointer<QMdiSubWindow> sub = w->SubWindow();
    mix->Add(Oats, std::make_unique<TFeedInfo>(2.0, 0.0));
    Notifier.Answers = {TDialogAnswer::No};
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    EXPECT_EQ(tree.FindFeedListNode(QStringLiteral("Mix 2")), nullptr);
    EXPECT_FALSE(QFile::exists(file));
    SetFeedListLookup(before);
}

// A new mix made by the main window's command and closed as it was made goes without a
// question and leaves neither a node in the tree nor its file.
TEST_F(FeedCalculatorWindowTest, AnEmptyNewMixClosedLeavesNeitherNodeNorFile)
{
    TMainTreeServices tree;
    IFeedListLookup* before = SetFeedListLookup(&tree);
    QDir().mkpath(FeedListFilePath());
    TScriptedTextInput names({QStringLiteral("Fôrblanding1")});
    TFeedList* mix = NewFeedListCommand(tree, true);
    ASSERT_NE(mix, nullptr);
    const QString file = FeedListFileName(*mix);
    ASSERT_TRUE(QFile::exists(file));
    TfrmFeedCalculator* w = AsFeedCalculator(InstalledFeedWindows()->FeedCalculatorOf(mix));
    ASSERT_NE(w, nullptr);
    QPointer<QMdiSubWindow> sub = w->SubWindow();
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    EXPECT_EQ(tree.FindFeedListNode(QStringLiteral("Fôrblanding1")), nullptr);
    EXPECT_FALSE(QFile::exists(file));
    SetFeedListLookup(before);
}

// The name asked for a new mix comes in one language: the buttons speak the user's
// language as the prompt does; the dialog is wide enough for its title beside the title
// bar's icon and buttons.
TEST_F(FeedCalculatorWindowTest, TheNameInputOfANewMixSpeaksOneLanguageUnderItsWholeTitle)
{
    const QString cancel = T("CancelTxt");
    GLanguageOrganizer()->SetTranslation(QStringLiteral("CancelTxt"), QStringLiteral("Avbryt"));
    InstallTextInputDialog();
    QStringList buttons;
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            buttons << button->text().remove(u'&');
        QFont bold = dialog->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int bar = std::max(dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight), metrics.height() + 4);
        needed = metrics.horizontalAdvance(dialog->windowTitle()) + 4 * bar;
        width = dialog->width();
        dialog->reject();
    });
    EXPECT_FALSE(AskTextInput(QStringLiteral("Ny fôrblanding for stallen"), QStringLiteral("Navn:"), QStringLiteral("Mix")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Avbryt"))) << buttons.join(u',').toStdString();
    EXPECT_FALSE(buttons.contains(QStringLiteral("Cancel")));
    EXPECT_GE(width, needed);
    GLanguageOrganizer()->SetTranslation(QStringLiteral("CancelTxt"), cancel);
}

// However small the window is made, the compose grid shows every component name in full.
TEST_F(FeedCalculatorWindowTest, TheComposeGridShowsTheComponentNamesInFull)
{
    AddMixFeed(TimothyHay, 6.0, 2.0);
    AddMixFeed(MineralPellets, 1.0, 9.0);
    TfrmFeedCalculator* w = OpenOnMixingPage();
    ASSERT_NE(w, nullptr);
    w->SubWindow()->resize(420, 600);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    TGridView* grid = w->Mixing->otFeedMix;
    EXPECT_GE(grid->columnWidth(TFeedMixTableModel::colName), grid->ContentWidth(TFeedMixTableModel::colName));
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
}

// An amount typed and left in its cell is the mix's when the user goes to another page
// (the focus leaves through the window's frame, which keeps an editor open) and is shown on
// coming back.
TEST_F(FeedCalculatorWindowTest, AnAmountLeftInItsCellIsKeptAcrossAPageChange)
{
    AddMixFeed(TimothyHay, 0.0);
    AddMixFeed(Oats, 0.0);
    TfrmFeedCalculator* w = OpenOnMixingPage();
    ASSERT_NE(w, nullptr);
    w->SubWindow()->show();
    QApplication::setActiveWindow(w->window());
    TGridView* grid = w->Mixing->otFeedMix;
    const QModelIndex cell = grid->model()->index(0, TFeedMixTableModel::colKilo);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->IsEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    QTabBar* tabs = w->pcForm->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TfrmFeedCalculator::tsFeedselectionPage).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(w->ActivePage(), TfrmFeedCalculator::tsFeedselectionPage);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_DOUBLE_EQ(MixList->GetKilo(TimothyHay), 4.0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TfrmFeedCalculator::tsFeedMixingPage).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->model()->index(0, TFeedMixTableModel::colKilo).data().toDouble(), 4.0);
}

// A price passed to a mix whose calculator holds an unsaved change (shared, or typed in
// another list) reaches the mix's file without that change: the calculator's No then goes
// back to the mix as saved with the price, its Yes stores the change as well.
TEST_F(FeedCalculatorWindowTest, APricePassedToAnOpenMixReachesItsFileWithoutTheWindowsChange)
{
    const struct {
        const char* Name;
        bool Typed; // typed in Winter's price grid, else shared from it
        TDialogAnswer Answer;
        double Hay; // the hay's kilo in the file and the list after the close
    } cases[] = {
        {"shared, no", false, TDialogAnswer::No, 3.0},
        {"shared, yes", false, TDialogAnswer::Yes, 4.0},
        {"typed, no", true, TDialogAnswer::No, 3.0},
        {"typed, yes", true, TDialogAnswer::Yes, 4.0},
    };
    QDir().mkpath(FeedListFilePath());
    const QString file = FeedListFileName(*MixList);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        MixList->Clear();
        AddMixFeed(TimothyHay, 3.0, 2.0);
        AddMixFeed(Oats, 1.0, 5.0);
        ASSERT_TRUE(SaveFeedListToFile(*MixList, file));
        TfrmFeedCalculator* w = Open();
        ASSERT_NE(w, nullptr);
        QPointer<QMdiSubWindow> sub = w->SubWindow();
        MixList->GetInfo(TimothyHay)->SetKilo(4.0);

        Winter->SetPrice(Oats, 7.5);
        if (c.Typed)
            EditFeedPrice(*Winter, Oats, 7.5, false, {MixList->FeedListName});
        else
            EXPECT_TRUE(SharePrices(*Winter, {Oats}, {MixList->FeedListName}, false, false).isEmpty());
        EXPECT_DOUBLE_EQ(MixList->GetPrice(Oats), 7.5);
        TFeedList stored;
        LoadFeedListFromFile(stored, file);
        EXPECT_DOUBLE_EQ(stored.GetKilo(TimothyHay), 3.0);
        EXPECT_DOUBLE_EQ(stored.GetPrice(Oats), 7.5);

        Notifier.Questions.clear();
        Notifier.Answers = {c.Answer};
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(sub.isNull());
        EXPECT_EQ(Notifier.Questions.size(), 1);
        EXPECT_DOUBLE_EQ(MixList->GetKilo(TimothyHay), c.Hay);
        EXPECT_DOUBLE_EQ(MixList->GetPrice(Oats), 7.5);
        TFeedList after;
        LoadFeedListFromFile(after, file);
        EXPECT_DOUBLE_EQ(after.GetKilo(TimothyHay), c.Hay);
        EXPECT_DOUBLE_EQ(after.GetPrice(Oats), 7.5);
    }
}
