// The horse window's pages follow their horse through the register's notifier: the page
// shown takes a change at once, a page out of sight waits and takes it when it is shown,
// and what a page does not show, or another horse's change, leaves it as it is.
#include "HorsePagesTestSupport.h"

#include "horsewindows/horse/HorseAllocationPage.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horsepages/uHorseRationCommands.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "foundation/text/FormatSettings.h"
#include "register/notify/uRegisterNotifier.h"

#include <QAbstractButton>
#include <QLabel>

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
