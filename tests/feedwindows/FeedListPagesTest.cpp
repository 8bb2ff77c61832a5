// The feed list window's new-feed and copy pages and the accept of the open feed, as the
// user works them.

#include "common/FeedWindowTestSupport.h"
#include "common/ui/FeedWindowAreaTest.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingNotifier.h"
#include "feedwindows/FeedWindows.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "feedwindows/feedlist/FeedListCopyPage.h"
#include "feedwindows/feedlist/FeedListFeedPage.h"
#include "feedwindows/feedlist/FeedListNewFeedPage.h"
#include "feedwindows/feedlist/FeedListSummaryPage.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/ui/EditCommit.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "output/ui/web/uWebViewHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class FeedListPagesTest : public TFeedWindowAreaTest {
protected:
    void SetUp() override
    {
        TFeedWindowAreaTest::SetUp();
        Lookup.TreeFeedLists = {{QStringLiteral("Yard"), Yard.get()}};
        Lookup.MyFeedsFeedlist = MyFeeds.get();
    }

    static QToolButton* Button(TfrmFeedListInfo* w, const char* name)
    {
        return w->findChild<QToolButton*>(QString::fromLatin1(name));
    }

    static QTreeWidgetItem* FeedItem(QTreeWidget* tree, int id)
    {
        QList<QTreeWidgetItem*> pending;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            pending << tree->topLevelItem(i);
        while (!pending.isEmpty()) {
            QTreeWidgetItem* item = pending.takeFirst();
            if (NodeKind(item) == ftnFeed && NodeID(item) == id)
                return item;
            for (int i = 0; i < item->childCount(); ++i)
                pending << item->child(i);
        }
        return nullptr;
    }

    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    TRecordingFeedListLookup Lookup;
    TRecordingDesktop Desktop;
    std::unique_ptr<TFeedList> Yard = MakeList(QStringLiteral("Yard"), {TimothyHay, Oats}, lkStable);
    std::unique_ptr<TFeedList> MyFeeds = MakeList(QStringLiteral("My feeds"), {}, lkUser);
};

} // namespace

TEST_F(FeedListPagesTest, ANewFeedWithoutTemplateOpensOnTheFeedPagePerKgDryMatter)
{
    TfrmFeedListInfo* w = OpenOn(*Yard, IFeedListWindows::pgNewFeed);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->NewFeedPage->paNewFeedContainer->currentIndex(), 0);
    EXPECT_TRUE(w->NewFeedPage->btnCreateFeedWithMissingAnalysis->isEnabled());
    w->NewFeedPage->btnCreateFeedWithMissingAnalysis->click();
    EXPECT_EQ(w->NewFeedPage->edNewFeedFeedName->text(), QStringLiteral("Yard-"));
    EXPECT_EQ(w->NewFeedPage->paNewFeedContainer->currentWidget(), w->NewFeedPage->paNoFeedAnalysis);
    EXPECT_FALSE(w->NewFeedPage->btnOwnAnalysedFeed->isEnabled());
    EXPECT_TRUE(w->NewFeedPage->paNewFeedFeedType->isHidden());

    // A taken name is refused at the name step.
    w->NewFeedPage->edNewFeedFeedName->setText(QStringLiteral("OATS"));
    Button(w, "btnNewFeedFeedNameOK")->click();
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_TRUE(w->NewFeedPage->paNewFeedFeedType->isHidden());
    w->NewFeedPage->edNewFeedFeedName->setText(QStringLiteral("Yard-hay"));
    Button(w, "btnNewFeedFeedNameOK")->click();
    EXPECT_FALSE(w->NewFeedPage->paNewFeedFeedType->isHidden());

    Button(w, "btnNoFeedTemplate")->click();
    EXPECT_EQ(w->ActivePage(), IFeedListWindows::pgFeed);
    ASSERT_NE(w->Model().EdFeed(), nullptr);
    EXPECT_EQ(w->Model().EdFeed()->FeedName(), QStringLiteral("Yard-hay"));
    EXPECT_EQ(w->Model().EdFeed()->FeedType(), hay);
    EXPECT_TRUE(w->FeedPage->rbPerKgDM->isChecked());
    EXPECT_TRUE(w->FeedPage->nfNewEditFeedDMpct->isEnabled());
    EXPECT_EQ(w->focusWidget(), w->FeedPage->nfNewEditFeedDMpct);
    ASSERT_FALSE(Notifier.Messages.isEmpty());
    EXPECT_TRUE(Notifier.Messages.last().startsWith(QStringLiteral("Yard-hay\n")));
}

TEST_F(FeedListPagesTest, ATemplateThenNoTemplateLeavesAPlainHay)
{
    TfrmFeedListInfo* w = OpenOn(*Yard, IFeedListWindows::pgNewFeed);
    ASSERT_NE(w, nullptr);
    w->NewFeedPage->btnCreateFeedWithMissingAnalysis->click();
    w->NewFeedPage->edNewFeedFeedName->setText(QStringLiteral("Yard-haylage"));
    Button(w, "btnNewFeedFeedNameOK")->click();
    Button(w, "btnFeedTemplate")->click();
    EXPECT_EQ(w->NewFeedPage->paNewFeedContainer->currentWidget(), w->NewFeedPage->paSelectTemplate);
    EXPECT_EQ(w->NewFeedPage->cbTemplateFeedLists->currentText(), QStringLiteral("Yard"));
    QTreeWidgetItem* timothy = FeedItem(w->NewFeedPage->tvSelectTemplateFeed, TimothyHay);
    ASSERT_NE(timothy, nullptr);
    EXPECT_EQ(FeedItem(w->NewFeedPage->tvSelectTemplateFeed, Oats), nullptr); // a roughage template for hay
    w->NewFeedPage->tvSelectTemplateFeedDblClick(timothy);
    EXPECT_EQ(w->NewFeedPage->paNewFeedContainer->currentWidget(), w->NewFeedPage->paNoFeedAnalysis);
    EXPECT_TRUE(w->NewFeedPage->btnNewFeedInfoReady->isEnabled());
    EXPECT_TRUE(w->NewFeedPage->lblTemplateFeedSelected->text().endsWith(QStringLiteral("Timothy hay")));
    ASSERT_NE(w->Model().EdFeed(), nullptr);
    EXPECT_EQ(w->Model().EdFeed()->GetNutrient(QStringLiteral("Calcium"))->NutrientSource(), nsTemplated);

    Button(w, "btnNoFeedTemplate")->click();
    ASSERT_NE(w->Model().EdFeed(), nullptr);
    EXPECT_EQ(w->Model().EdFeed()->FeedType(), hay);
    EXPECT_EQ(w->Model().EdFeed()->GetNutrient(QStringLiteral("Calcium")), nullptr);
    EXPECT_TRUE(w->Model().EdFeed()->UserText().isEmpty());
    EXPECT_EQ(w->ActivePage(), IFeedListWindows::pgFeed);
}

TEST_F(FeedListPagesTest, AChosenPdfOpensAndStartsAFeedWithoutAnalysis)
{
    QStringList asked;
    SetOpenFileNameFunc([&asked](QWidget*, const QString& title, const QString& filter, const QString& folder,
                                 bool multiple) {
        asked << title << filter << folder << (multiple ? QStringLiteral("many") : QStringLiteral("one"));
        return QStringList{folder + QStringLiteral("analysis.pdf")};
    });
    TfrmFeedListInfo* w = OpenOn(*Yard, IFeedListWindows::pgNewFeed);
    ASSERT_NE(w, nullptr);
    w->NewFeedPage->btnOwnAnalysedFeed->click();
    ASSERT_EQ(asked.size(), 4);
    EXPECT_TRUE(asked[1].endsWith(QStringLiteral("(*.xml *.txt *.pdf)")));
    EXPECT_EQ(asked[2], TPreferences::MyFeedAnalysesFolder());
    EXPECT_EQ(asked[3], QStringLiteral("one"));
    ASSERT_EQ(Desktop.Opened.size(), 1);
    EXPECT_TRUE(Desktop.Opened[0].toLocalFile().endsWith(QStringLiteral("analysis.pdf")));
    EXPECT_EQ(w->NewFeedPage->paNewFeedContainer->currentWidget(), w->NewFeedPage->paNoFeedAnalysis);
    EXPECT_FALSE(w->NewFeedPage->paNewFeedName->isHidden());

    // No: nothing opens, the entry buttons come back.
    asked.clear();
    Notifier.Answers = {TDialogAnswer::No};
    w->pcFormChange(IFeedListWindows::pgFeedList);
    w->Model().DropEdFeed();
    w->pcFormChange(IFeedListWindows::pgNewFeed);
    w->NewFeedPage->btnOwnAnalysedFeed->click();
    EXPECT_EQ(Desktop.Opened.size(), 1);
    EXPECT_TRUE(w->NewFeedPage->btnOwnAnalysedFeed->isEnabled());
    EXPECT_EQ(w->NewFeedPage->paNewFeedContainer->currentIndex(), 0);
}

TEST_F(FeedListPagesTest, AcceptingANewFeedOfflineStoresItAndReturnsToTheSummary)
{
    for (int id : {MyHaylage, MyOats, MyMix})
        GFeedCollection()->RemoveFeed(id);
    TfrmFeedListInfo* w = OpenOn(*Yard, IFeedListWindows::pgNewFeed);
    ASSERT_NE(w, nullptr);
    w->NewFeedPage->btnCreateFeedWithMissingAnalysis->click();
    w->NewFeedPage->edNewFeedFeedName->setText(QStringLiteral("Yard-straw"));
    Button(w, "btnNewFeedFeedNameOK")->click();
    Button(w, "btnNoFeedTemplate")->click();
    ASSERT_EQ(w->ActivePage(), IFeedListWindows::pgFeed);
    w->FeedPage->nfNewEditFeedDMpct->setText(QStringLiteral("88.0"));
    w->FeedPage->DryMatterEntered();
    w->FeedPage->nfEditFeedPrice->setText(QStringLiteral("3.50"));
    w->FeedPage->imgEdFeedEditOK->click();
    EXPECT_EQ(w->ActivePage(), IFeedListWindows::pgFeedList);
    EXPECT_EQ(w->Model().EdFeed(), nullptr);
    ASSERT_TRUE(Yard->HasFeedID(-1));
    EXPECT_EQ(Yard->GetPrice(-1), 3.5);
    EXPECT_TRUE(MyFeeds->HasFeedID(-1));
    EXPECT_EQ(GFeedCollection()->GetFeed(-1)->FeedName(), QStringLiteral("Yard-straw"));
    EXPECT_TRUE(QFile::exists(OfflineUserFeedFileName()));
    EXPECT_FALSE(w->pcForm->isTabVisible(IFeedListWindows::pgFeed));
}

TEST_F(FeedListPagesTest, WithOneListTheCopyPageOffersNoDonor)
{
    SetServerOnline(true);
    TfrmFeedListInfo* w = OpenOn(*Yard, IFeedListWindows::pgCopyFeeds);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CopyPage->cbDonorFeedList->count(), 0);
    EXPECT_EQ(w->CopyPage->tvDonorFeedList->topLevelItemCount(), 0);
    for (QToolButton* b : {w->CopyPage->btnCopyFullList, w->CopyPage->btnCopyFeedtype, w->CopyPage->btnCopyFullBrand, w->CopyPage->btnCopySelectedFeeds})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(w->CopyPage->cbIncludeFeedPricesWhenCopyingFeeds->isHidden());
    SetServerOnline(false);
}

TEST_F(FeedListPagesTest, CopyingFromADonorAndDeletingTickedFeeds)
{
    SetServerOnline(true);
    auto donor = MakeList(QStringLiteral("Shop"), {TimothyHay, MeadowHaylage, SportMuesli});
    donor->SetPrice(MeadowHaylage, 4.25);
    Lookup.TreeFeedLists << qMakePair(QStringLiteral("Shop"), donor.get());
    TfrmFeedListInfo* w = OpenOn(*Yard, IFeedListWindows::pgCopyFeeds);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CopyPage->cbDonorFeedList->count(), 1); // the own list is no donor
    EXPECT_EQ(w->CopyPage->cbDonorFeedList->currentText(), QStringLiteral("Shop"));
    EXPECT_NE(FeedItem(w->CopyPage->tvDonorFeedList, MeadowHaylage), nullptr);
    EXPECT_EQ(FeedItem(w->CopyPage->tvDonorFeedList, SportMuesli), nullptr); // roughage only
    EXPECT_FALSE(w->CopyPage->btnCopySelectedFeeds->isEnabled());

    // Tick Meadow haylage in the donor tree: the summary and the button follow.
    QTreeWidgetItem* meadow = FeedItem(w->CopyPage->tvDonorFeedList, MeadowHaylage);
    ToggleNodeCheck(meadow);
    UpdateParentCheckState(meadow->parent());
    EXPECT_TRUE(w->CopyPage->btnCopySelectedFeeds->isEnabled());
    EXPECT_EQ(w->CopyPage->lvSelectedForCopy->topLevelItemCount(), 1);
    EXPECT_FALSE(w->CopyPage->paSelectedForCopy->isHidden());
    w->CopyPage->cbIncludeFeedPricesWhenCopyingFeeds->setChecked(true);
    w->CopyPage->btnCopySelectedFeeds->click();
    ASSERT_TRUE(Yard->HasFeedID(MeadowHaylage));
    EXPECT_EQ(Yard->GetPrice(MeadowHaylage), 4.25);
    EXPECT_EQ(Yard->GetKilo(MeadowHaylage), 0.0);
    EXPECT_NE(FeedItem(w->CopyPage->tvFeedList, MeadowHaylage), nullptr);
    EXPECT_EQ(w->CopyPage->lvSelectedForCopy->topLevelItemCount(), 0);

    // Delete the ticked Oats from the own list.
    QTreeWidgetItem* oats = FeedItem(w->CopyPage->tvFeedList, Oats);
    ASSERT_NE(oats, nullptr);
    ToggleNodeCheck(oats);
    UpdateParentCheckState(oats->parent());
    EXPECT_TRUE(w->CopyPage->btnDeleteSelectedFeeds->isEnabled());
    w->CopyPage->btnDeleteSelectedFeeds->click();
    EXPECT_FALSE(Yard->HasFeedID(Oats));
    EXPECT_EQ(FeedItem(w->CopyPage->tvFeedList, Oats), nullptr);
    SetServerOnline(false);
}

TEST_F(FeedListPagesTest, ThePriceOptionIsHiddenForTheUserFeedList)
{
    SetServerOnline(true);
    TfrmFeedListInfo* w = OpenOn(*MyFeeds, IFeedListWindows::pgCopyFeeds);
    ASSERT_NE(w, nullptr);
    w->pcFormChange(IFeedListWindows::pgCopyFeeds);
    EXPECT_TRUE(w->CopyPage->cbIncludeFeedPricesWhenCopyingFeeds->isHidden());
    SetServerOnline(false);
}

// A price typed into the open feed's price field and left there is the list's at a way out of
// the window (its commit), as Return makes it; the field left untouched changes nothing.
TEST_F(FeedListPagesTest, APriceLeftInTheFeedPagesFieldIsCommittedAtAWayOut)
{
    Yard->SetPrice(TimothyHay, 2.0);
    TfrmFeedListInfo* w = OpenOn(*Yard, IFeedListWindows::pgFeedList);
    ASSERT_NE(w, nullptr);
    w->SubWindow()->activateWindow();
    QApplication::setActiveWindow(w->SubWindow());
    ASSERT_TRUE(w->Model().OpenFeed(TimothyHay));
    w->pcFormChange(IFeedListWindows::pgFeed);
    QLineEdit* price = w->FeedPage->nfEditFeedPrice;
    ASSERT_TRUE(price->isVisible());
    const int untouched = Yard->CheckSumNow();
    price->setFocus();
    QCoreApplication::processEvents();
    CommitOpenEdits(w);
    EXPECT_EQ(Yard->CheckSumNow(), untouched);
    price->setFocus();
    QCoreApplication::processEvents();
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("7.25"));
    CommitOpenEdits(w);
    EXPECT_DOUBLE_EQ(Yard->GetPrice(TimothyHay), 7.25);
}
