// The feed-mix calculator as the user meets it: one window per mix list, the pages that
// show with the mix, choosing feeds in the donor tree and the mix's list, amounts in the
// grid and the total, the spinner, the type question, the analysis view, the save page's
// panels, the close rule through the window, and the new-feed page's feed-mix button.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/FeedWindowTestSupport.h"
#include "nutrition/feedlists/FeedListChanges.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/ui/FeedWindowAreaTest.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/ShotSupport.h"
#include "feedwindows/calculator/frmFeedCalculator.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/ui/uFeedTreeWidgets.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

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
    EXPECT_EQ(w->cbDonorFeedList->count(), 2);
    EXPECT_EQ(w->cbDonorFeedList->currentText(), QStringLiteral("Guaranty"));

    QTreeWidgetItem* hay = FindFeedNode(w->tvFeeds, TimothyHay);
    QTreeWidgetItem* oats = FindFeedNode(w->tvFeeds, Oats);
    ASSERT_NE(hay, nullptr);
    ASSERT_NE(oats, nullptr);
    w->tvFeedsDblClick(hay);
    EXPECT_TRUE(MixList->HasFeedID(TimothyHay));
    EXPECT_EQ(MixList->GetKilo(TimothyHay), 0.0);
    EXPECT_EQ(MixList->GetPrice(TimothyHay), 1.5); // the donor's price
    EXPECT_EQ(NodeStateIndex(hay), 1);
    EXPECT_EQ(VisibleTabs(*w), QStringList({QStringLiteral("tsFeedselection")}));
    EXPECT_FALSE(w->btnFeedMixlistOK->isVisibleTo(w));

    w->tvFeedsDblClick(oats);
    EXPECT_EQ(VisibleTabs(*w), QStringList({QStringLiteral("tsFeedselection"), QStringLiteral("tsFeedMixing")}));
    EXPECT_TRUE(w->btnFeedMixlistOK->isVisibleTo(w));
    ASSERT_EQ(w->lbMixFeeds->count(), 2);
    EXPECT_EQ(w->lbMixFeeds->item(0)->text(), QStringLiteral("Timothy hay"));
    QCoreApplication::processEvents();
    SaveShot(*w->SubWindow(), QStringLiteral("feed-calculator-selection"));

    // Again on a feed of the mix: asked, and Yes takes it out.
    Notifier.Answers = {TDialogAnswer::Yes};
    w->tvFeedsDblClick(oats);
    EXPECT_FALSE(MixList->HasFeedID(Oats));
    EXPECT_EQ(NodeStateIndex(oats), -1);
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Caption, QStringLiteral("Mix"));
    EXPECT_TRUE(Notifier.Questions[0].Text.startsWith(QStringLiteral("Oats ")));
    w->tvFeedsDblClick(oats);

    // Ticks follow the mix after a donor change.
    w->cbDonorFeedList->setCurrentText(QStringLiteral("Winter"));
    ASSERT_NE(FindFeedNode(w->tvFeeds, Oats), nullptr);
    EXPECT_EQ(NodeStateIndex(FindFeedNode(w->tvFeeds, Oats)), 1);
    EXPECT_EQ(NodeStateIndex(FindFeedNode(w->tvFeeds, BeetPulp)), -1);
    EXPECT_TRUE(w->paDonorFeedSelectionHeader->text().endsWith(QStringLiteral(": Winter")));

    // A double-click in the mix's list asks and removes; No keeps the feed.
    Notifier.Answers = {TDialogAnswer::No, TDialogAnswer::Yes};
    w->lbMixFeedsDblClick(w->lbMixFeeds->item(1));
    EXPECT_TRUE(MixList->HasFeedID(Oats));
    w->lbMixFeedsDblClick(w->lbMixFeeds->item(1));
    EXPECT_FALSE(MixList->HasFeedID(Oats));
    EXPECT_EQ(Notifier.Questions.last().Caption, T("ConfirmDeletionTxt"));
    EXPECT_EQ(w->lbMixFeeds->count(), 1);
    EXPECT_EQ(NodeStateIndex(FindFeedNode(w->tvFeeds, Oats)), -1);
    EXPECT_EQ(VisibleTabs(*w), QStringList({QStringLiteral("tsFeedselection")}));

    // A group node is no feed: nothing happens.
    const int questions = Notifier.Questions.size();
    w->tvFeedsDblClick(w->tvFeeds->topLevelItem(0));
    EXPECT_EQ(MixList->Count(), 1);
    EXPECT_EQ(Notifier.Questions.size(), questions);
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
    QAbstractItemModel* grid = w->otFeedMix->model();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->index(0, 2).data().toString(), QStringLiteral("25.00%"));
    EXPECT_EQ(grid->index(1, 2).data().toString(), QStringLiteral("75.00%"));
    EXPECT_EQ(w->otFeedMix->currentIndex().column(), 3);

    // The analysis is shown from its file.
    auto* view = Views.Named(QStringLiteral("wbAnalysis"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentUrl(), QUrl::fromLocalFile(FeedMixFileName()));

    // A typed total keeps the proportions.
    w->nfTotalMengde->setValue(50.0);
    w->nfTotalMengdeAfterExit();
    EXPECT_DOUBLE_EQ(MixList->GetKilo(TimothyHay), 12.5);
    EXPECT_DOUBLE_EQ(MixList->GetKilo(Oats), 37.5);
    EXPECT_TRUE(w->lblFeedPrice->text().contains(QStringLiteral("50.0 kg")));

    // Enter moves down and from the last row to the first.
    w->otFeedMix->setFocus();
    w->otFeedMix->setCurrentIndex(grid->index(1, 3));
    QTest::keyClick(w->otFeedMix, Qt::Key_Return);
    EXPECT_EQ(w->otFeedMix->currentIndex().row(), 0);
    QTest::keyClick(w->otFeedMix, Qt::Key_Return);
    EXPECT_EQ(w->otFeedMix->currentIndex().row(), 1);

    // An edit through the grid's editor updates the total, cost and analysis.
    const int loads = view->Loads;
    w->otFeedMix->setCurrentIndex(grid->index(0, 3));
    w->otFeedMix->edit(grid->index(0, 3));
    auto* editor = w->otFeedMix->findChild<QDoubleSpinBox*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->minimum(), 0.0);
    editor->setValue(2.5);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(MixList->GetKilo(TimothyHay), 2.5);
    EXPECT_DOUBLE_EQ(w->nfTotalMengde->value(), 40.0);
    EXPECT_EQ(view->Loads, loads + 1); // one edit reloads the analysis once
    EXPECT_EQ(w->otFeedMix->currentIndex().row(), 1);

    QCoreApplication::processEvents();
    SaveShot(*w->SubWindow(), QStringLiteral("feed-calculator-mixing"));

    // The spinner with step 0.1 from 0.05 kg stops at 0.
    MixList->GetInfo(TimothyHay)->SetKilo(0.05);
    w->rgrDeltaClick(1);
    EXPECT_DOUBLE_EQ(w->AmountStep(), 0.1);
    w->otFeedMix->setCurrentIndex(grid->index(0, 1));
    w->OvcSpinner1Click(false);
    EXPECT_EQ(MixList->GetKilo(TimothyHay), 0.0);
    w->OvcSpinner1Click(true);
    EXPECT_NEAR(MixList->GetKilo(TimothyHay), 0.1, 1e-12);

    // Every amount 0: the save page goes and the analysis is blank.
    MixList->ClearKilos();
    MixList->SetPrice(TimothyHay, 2.0);
    w->otFeedMix->setCurrentIndex(grid->index(0, 3));
    ASSERT_TRUE(grid->setData(grid->index(0, 3), 0.0));
    EXPECT_EQ(view->CurrentUrl(), QUrl(QStringLiteral("about:blank")));
    EXPECT_EQ(VisibleTabs(*w), QStringList({QStringLiteral("tsFeedselection"), QStringLiteral("tsFeedMixing")}));
    EXPECT_FALSE(w->btnSaveList->isEnabled());
    // A total typed while every amount is 0 changes nothing.
    w->nfTotalMengde->setValue(50.0);
    w->nfTotalMengdeAfterExit();
    EXPECT_EQ(MixList->TotalKiloFeed(), 0.0);
}

TEST_F(FeedCalculatorWindowTest, TheTypeIsSuggestedOnlyWhenTheMixingPageOpensEmptyOnTheFirstType)
{
    AddMixFeed(TimothyHay, 0.0);
    AddMixFeed(MeadowHaylage, 0.0);
    AddMixFeed(Oats, 0.0);
    TfrmFeedCalculator* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cbFeedType->currentIndex(), static_cast<int>(hay)); // the list's type

    // Not the first type: nothing asked.
    w->btnFeedMixlistOKClick();
    EXPECT_TRUE(Notifier.Questions.isEmpty());

    w->ShowPage(TfrmFeedCalculator::tsFeedselectionPage);
    w->cbFeedType->setCurrentIndex(0);
    Notifier.Answers = {TDialogAnswer::Yes};
    w->btnFeedMixlistOKClick();
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Caption, T("FeedTypeTxt"));
    EXPECT_EQ(w->cbFeedType->currentIndex(), static_cast<int>(hay));
    EXPECT_TRUE(Notifier.Questions[0].Text.contains(QStringLiteral("\"") + w->cbFeedType->currentText() +
                                                    QStringLiteral("\"")));

    // The save page without a type goes back with the message and the suggestion.
    MixList->GetInfo(Oats)->SetKilo(1.0);
    w->otFeedMixDoneEdit();
    w->cbFeedType->setCurrentIndex(-1);
    w->ShowPage(TfrmFeedCalculator::tsSaveMixPage);
    EXPECT_EQ(w->ActivePage(), TfrmFeedCalculator::tsFeedMixingPage);
    EXPECT_EQ(w->cbFeedType->currentIndex(), static_cast<int>(concentrate));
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
    EXPECT_EQ(w->edFeedName->text(), T("HorseFeedTxt"));
    EXPECT_TRUE(w->btnSaveFeedToServer->isEnabled());
    EXPECT_FALSE(w->btnShowFeed->isEnabled());
    EXPECT_FALSE(w->paAddFeedInFeedLists->isVisibleTo(w));
    EXPECT_FALSE(w->paTestOnHorse->isVisibleTo(w));
    // No component has a price: the price controls are hidden (their panel shows once the
    // mix is saved).
    EXPECT_TRUE(w->nfOutPriceMixFeed->isHidden());
    EXPECT_TRUE(w->cbIncludeFeedPriceForFeedMix->isHidden());
    ASSERT_EQ(w->lbFindStable->count(), 1);
    EXPECT_FALSE(w->btnOK->isEnabled());
    // The target lists: neither the guaranty list nor the mix.
    ASSERT_EQ(w->OvcCheckFeedlists->count(), 1);
    EXPECT_EQ(w->OvcCheckFeedlists->item(0)->text(), QStringLiteral("Winter"));
    w->btnSelectAllClick(true);
    EXPECT_EQ(w->OvcCheckFeedlists->item(0)->checkState(), Qt::Checked);
    w->btnSelectAllClick(false);
    EXPECT_EQ(w->OvcCheckFeedlists->item(0)->checkState(), Qt::Unchecked);

    // With prices, the price controls show the mix's price per kg.
    MixList->SetPrice(TimothyHay, 2.0);
    MixList->SetPrice(Oats, 6.0);
    w->ShowPage(TfrmFeedCalculator::tsSaveMixPage);
    EXPECT_FALSE(w->nfOutPriceMixFeed->isHidden());
    EXPECT_FALSE(w->cbIncludeFeedPriceForFeedMix->isHidden());
    EXPECT_DOUBLE_EQ(w->nfOutPriceMixFeed->value(), 3.0);
    EXPECT_FALSE(w->nfOutPriceMixFeed->isEnabled());
    w->cbIncludeFeedPriceForFeedMix->setChecked(true);
    EXPECT_TRUE(w->nfOutPriceMixFeed->isEnabled());
    QCoreApplication::processEvents();
    SaveShot(*w->SubWindow(), QStringLiteral("feed-calculator-save"));

    // A stable without horses: the message, no horse list.
    w->lbFindStableDblClick(w->lbFindStable->item(0));
    EXPECT_EQ(Notifier.Messages.last(), QStringLiteral("Yard: ") + T("NoHorsesAvailableTxt"));
    EXPECT_FALSE(w->lbFindHorse->isVisibleTo(w));
    EXPECT_FALSE(w->btnOK->isEnabled());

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
    for (QWidget* control : std::initializer_list<QWidget*>{w->otFeedMix, w->tvFeeds, w->lbMixFeeds,
                                                             w->OvcCheckFeedlists, w->lbFindStable}) {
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
    ASSERT_TRUE(form->btnFeedMix->isVisibleTo(form));
    ASSERT_TRUE(form->btnFeedMix->isEnabled());
    form->btnFeedMix->click();
    EXPECT_EQ(services.Calls.filter(QStringLiteral("NewFeedMix")).size(), 1);
}
