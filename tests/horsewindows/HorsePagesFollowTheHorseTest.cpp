// The horse window's pages follow their horse through the register's notifier: the page
// shown takes a change at once, a page out of sight waits and takes it when it is shown,
// and what a page does not show, or another horse's change, leaves it as it is.
#include "HorsePagesTestSupport.h"

#include "common/RecordingRegisterChanges.h"
#include "horsewindows/frames/uReadyImage.h"
#include "register/horsepages/uHorseGrazing.h"
#include "register/stable/uStable.h"

#include "horsewindows/horse/HorseAllocationPage.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horsepages/uHorseRationCommands.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "foundation/text/FormatSettings.h"
#include "register/notify/uRegisterNotifier.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

class HorsePagesFollowTheHorseTest : public THorsePagesTest {
protected:
    static int FollowFeed(const THorse& Horse, const QString& Name)
    {
        for (int id : Horse.FeedList->FeedIDs())
            if (const auto feed = Horse.FeedList->GetFeed(id); feed && feed->FeedName() == Name)
                return id;
        return 0;
    }
};

TEST_F(HorsePagesFollowTheHorseTest, AHiddenPageRefreshesWhenShownAfterAChange)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Follow")));
    const int hay = FollowFeed(h, QStringLiteral("Meadow hay"));
    ASSERT_GT(hay, 0);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpAllocateFeed);
    THorseWindowPage* page = w->Page(hpAllocateFeed);
    auto* profile = PagesChild<QLabel>(w, "lblRationProfile");
    ASSERT_TRUE(page && profile);
    EXPECT_FALSE(page->IsDirty());

    // Shown: the change is on the page at once.
    const QString nine = profile->text();
    ASSERT_TRUE(SetRationAmount(h, hay, 4));
    EXPECT_FALSE(page->IsDirty());
    EXPECT_NE(profile->text(), nine);

    // Out of sight: the page only notes the change; shown again, it shows it.
    w->ShowPage(hpOverview);
    const QString four = profile->text();
    ASSERT_TRUE(SetRationAmount(h, hay, 12));
    EXPECT_TRUE(page->IsDirty());
    EXPECT_EQ(profile->text(), four);
    w->ShowPage(hpAllocateFeed);
    EXPECT_FALSE(page->IsDirty());
    EXPECT_NE(profile->text(), four);
    const QString twelve = profile->text();
    w->ShowPage(hpOverview);
    w->ShowPage(hpAllocateFeed);
    EXPECT_EQ(profile->text(), twelve);

    // A change the page does not show, and another horse's ration, leave it clean.
    w->ShowPage(hpOverview);
    RegisterNotifier().NotifyHorseChanged(&h, THorseChange::Diary | THorseChange::Treatments);
    EXPECT_FALSE(page->IsDirty());
    THorse& other = PagesAdd(MakeMare(QStringLiteral("Other")), QStringLiteral("Other yard"));
    ASSERT_TRUE(SetRationAmount(other, FollowFeed(other, QStringLiteral("Meadow hay")), 2));
    EXPECT_FALSE(page->IsDirty());
}

// Pages refresh without telling anything: showing the feed selection page (also of a
// grazing horse with her pasture set) and finishing it with its ready image tell no
// change of a horse that did not change, so the pages that follow the ration stay as
// they are; activating the window shows nothing anew.
TEST_F(HorsePagesFollowTheHorseTest, ShowingAndActivatingTellNothingAndRefreshNothing)
{
    auto grazer = MakeHorse(QStringLiteral("Grazer"), acMaintenance, 500);
    const int pasture = GiveFeed(*grazer, QStringLiteral("Summer pasture"), ::pasture, 0, {{"Energy", 0.9}}, {});
    grazer->IsGrazing = true;
    grazer->Data.HoursOnPasture = 8;
    THorse& h = PagesAdd(std::move(grazer));
    TakePastureIntake(h); // the pasture amount as the hours give it
    ASSERT_GT(h.FeedList->GetKilo(pasture), 0);
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    THorseWindowPage* allocation = w->Page(hpAllocateFeed);
    w->ShowPage(hpAllocateFeed);
    ASSERT_FALSE(allocation->IsDirty());

    TRecordingRegisterChanges told;
    for (int round = 0; round < 2; ++round) {
        // The feeding tab entered anew refreshes the selection page.
        w->ShowPage(hpOverview);
        w->ShowPage(hpSelectFeeds);
        ASSERT_TRUE(w->IsPageShown(hpSelectFeeds));
    }
    EXPECT_EQ(told.Of(QStringLiteral("Horse ")), QStringList());
    EXPECT_FALSE(allocation->IsDirty());

    // Ready: on to the allocation page, nothing changed, nothing told.
    QTest::mouseClick(PagesChild<TReadyImage>(w, "imgFeedSelectionReady"), Qt::LeftButton);
    EXPECT_TRUE(w->IsPageShown(hpAllocateFeed));
    EXPECT_EQ(told.Of(QStringLiteral("Horse ")), QStringList());

    // Another window in front and back: the hidden pages stay clean.
    w->ShowPage(hpRequirements);
    THorse& other = PagesAdd(MakeMare(QStringLiteral("Neighbour")), QStringLiteral("Other yard"));
    TfrmHorse* w2 = PagesOpen(other);
    ASSERT_NE(w2, nullptr);
    PagesArea.setActiveSubWindow(w2);
    PagesArea.setActiveSubWindow(w);
    EXPECT_FALSE(allocation->IsDirty());
    EXPECT_EQ(told.Of(QStringLiteral("Horse ")), QStringList());
}

// What other windows change reaches the pages through the notifier: another feed list or
// the settings mark the ration's pages out of sight and refresh the page shown in the
// window in front; a window behind waits until it comes to the front.
TEST_F(HorsePagesFollowTheHorseTest, OtherWindowsChangesReachThePagesThroughTheNotifier)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Listed")));
    const int hay = FollowFeed(h, QStringLiteral("Meadow hay"));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpAllocateFeed);
    THorseWindowPage* allocation = w->Page(hpAllocateFeed);
    THorseWindowPage* ration = w->Page(hpRation);
    auto* profile = PagesChild<QLabel>(w, "lblRationProfile");
    TFeedList& stableList = h.OwnerStablePtr->StableFeedList();
    w->ShowPage(hpRation);
    w->ShowPage(hpAllocateFeed);
    ASSERT_FALSE(ration->IsDirty());

    // A price set behind the notifier's back shows only once another list is told changed.
    const QString before = profile->text();
    h.FeedList->SetPrice(hay, h.FeedList->GetPrice(hay) + 10);
    EXPECT_EQ(profile->text(), before);
    RegisterNotifier().NotifyFeedListChanged(&stableList);
    EXPECT_NE(profile->text(), before);
    EXPECT_FALSE(allocation->IsDirty());
    EXPECT_TRUE(ration->IsDirty());

    // The settings: the same.
    w->ShowPage(hpRation);
    EXPECT_FALSE(ration->IsDirty());
    RegisterNotifier().NotifySettingsChanged();
    EXPECT_FALSE(ration->IsDirty());
    EXPECT_TRUE(allocation->IsDirty());

    // Behind another window the shown page waits; in front again it is shown anew.
    w->ShowPage(hpAllocateFeed);
    THorse& other = PagesAdd(MakeMare(QStringLiteral("Front")), QStringLiteral("Front yard"));
    TfrmHorse* w2 = PagesOpen(other);
    ASSERT_NE(w2, nullptr);
    PagesArea.setActiveSubWindow(w2);
    const QString behind = profile->text();
    h.FeedList->SetPrice(hay, h.FeedList->GetPrice(hay) + 10);
    RegisterNotifier().NotifyFeedListChanged(&stableList);
    EXPECT_TRUE(allocation->IsDirty());
    EXPECT_EQ(profile->text(), behind);
    PagesArea.setActiveSubWindow(w);
    EXPECT_FALSE(allocation->IsDirty());
    EXPECT_NE(profile->text(), behind);
}

// A new horse's ration carries the generic name "Ration": the captions that name the
// ration show the horse's name. The overview's latest ration shows the ration's own date.
TEST_F(HorsePagesFollowTheHorseTest, RationCaptionsNameTheHorseAndTheRationsDate)
{
    auto owned = MakeMare(QStringLiteral("Tindra"));
    owned->FeedList->FeedListName = PagesText("RationTxt");
    owned->SetLastUpdated(QDate(2026, 3, 1));
    owned->FeedList->SetLastUpdated(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    THorse& h = PagesAdd(std::move(owned));
    TfrmHorse* w = PagesOpen(h);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpOverview);
    const QString quoted = QStringLiteral("\"Tindra\"");
    auto* mobile = PagesChild<QAbstractButton>(w, "btnLastMobileRation");
    ASSERT_NE(mobile, nullptr);
    EXPECT_TRUE(mobile->text().contains(quoted)) << mobile->text().toStdString();
    auto* header = PagesChild<QLabel>(w, "paDailyRationHeader");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->text().endsWith(QDate(2026, 12, 14).toString(GFormatSettings().ShortDateFormat)))
        << header->text().toStdString();
    w->ShowPage(hpSelectFeeds);
    auto* selection = PagesChild<QLabel>(w, "paSelectFeedsHeader");
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->text().contains(quoted)) << selection->text().toStdString();
    const QString tab = PagesFeeding(w)->tabText(PagesFeeding(w)->indexOf(PagesChild<QWidget>(w, "tsRation")));
    EXPECT_TRUE(tab.contains(quoted)) << tab.toStdString();
    w->ShowPage(hpRation);
    auto* sheet = PagesChild<QLabel>(w, "paHorseRationHeader");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->text().contains(quoted)) << sheet->text().toStdString();
    // A ration with a name of its own keeps it.
    h.FeedList->FeedListName = QStringLiteral("Winter");
    EXPECT_EQ(RationNameDisplayText(h), QStringLiteral("\"Winter\""));
}

} // namespace
