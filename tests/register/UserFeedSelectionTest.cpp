// The user-feed page without a window: years, selection by use, texts, the spreadsheet
// file, removal against the stand-in server and the new list.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/DevServer.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/feeds/uServerFeeds.h"
#include "register/feedpages/uUserFeedSelection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {


// Every test here starts with three user feeds whose update years are 2025, 2021 and 2019, in a
// user-kind list, on a clock fixed at 1 June 2025.
class UserFeedSelectionTest : public FeedWindowTest {
protected:
    void SetUp() override
    {
        FeedWindowTest::SetUp();
        // The fixed date makes 2025 the current year, so the year items run from 2025 down to 2021
        // plus one item for 2020 and earlier. It also fixes the date part of the spreadsheet file
        // name.
        SetFixedClock(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
        // The feed list folder must exist so that CreateUserFeedList can write the new list's
        // file, which NewListNamesAndEntries checks for.
        QDir().mkpath(FeedListFilePath());
        // One feed falls in the current year, one in the oldest single year and one in the
        // catch-all item, which leaves 2024 to 2022 empty.
        SetUpdated(MyHaylage, 2025);
        SetUpdated(MyOats, 2021);
        SetUpdated(MyMix, 2019);
        UserList = MakeList(QStringLiteral("My feeds"), {MyHaylage, MyOats, MyMix}, lkUser);
    }
    static void SetUpdated(int id, int year)
    {
        // Only the year of this stamp matters to the tests; the month and hour are arbitrary.
        GFeedCollection()->GetFeedProperties(id)->Updated = QDateTime(QDate(year, 3, 1), QTime(8, 0));
    }

    // The notifier is built with the Yes answer for any question the code under test asks.
    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    TRecordingMainWindowServices Main;
    TRecordingFeedListLookup Lookup;
    std::unique_ptr<TFeedList> UserList;
};

} // namespace

TEST_F(UserFeedSelectionTest, YearItemsCountFeedsAndTheLastCoversEarlierYears)
{
    const auto items = UserFeedYearItems(*UserList);
    // There are seven items: all years, the five single years 2025 to 2021, and one item for 2020
    // and earlier.
    ASSERT_EQ(items.size(), 7);
    // A year text is the year, three spaces and the count in brackets; the all-years text has one
    // space. Traced: haylage (2025) gives "2025   [1]", oats (2021) gives "2021   [1]", and mix
    // (2019) falls into "=< 2020   [1]".
    const QStringList texts{T("AllYearsTxt") + " [3]", "2025   [1]", "2024   [0]", "2023   [0]",
                            "2022   [0]", "2021   [1]", "=< 2020   [1]"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(items[i].Text, texts[i]) << i;
    EXPECT_EQ(items[6].FeedIDs, QList<int>{MyMix});
    EXPECT_EQ(items[0].FeedIDs.size(), 3);
    EXPECT_EQ(NoYearSelectedMessage(), T("SelectTxt") + " " + TranslateNoun("YearsTxt"));
}

TEST_F(UserFeedSelectionTest, SelectionByUseAsTheMainWindowDecides)
{
    // The recording main window reports only oats as in use, which sets the split for the base
    // filters.
    Main.FeedsInUse = {MyOats};
    const auto items = UserFeedYearItems(*UserList);
    // Each case ticks item indexes (0 all years, 1 is 2025, 6 is 2020 and earlier) and expects the
    // IDs that pass the base filter. In the last case the result follows the order of the ticked
    // items: haylage from 2025, then mix from the catch-all.
    const struct {
        TUserFeedBase Base;
        QList<int> Ticked;
        QList<int> Expected;
    } cases[] = {
        {ubAllFeeds, {0}, {MyMix, MyOats, MyHaylage}},
        {ubAllFeeds, {0, 1}, {MyMix, MyOats, MyHaylage}}, // each feed once
        {ubFeedsInUse, {0}, {MyOats}},
        {ubFeedsNotInUse, {0}, {MyMix, MyHaylage}},
        {ubFeedsNotInUse, {1, 6}, {MyHaylage, MyMix}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Base));
        EXPECT_EQ(SelectUserFeeds(items, c.Ticked, c.Base), c.Expected);
    }
    // The output order (haylage, mix, oats) differs from the input order. Each text is the ID in
    // brackets, two spaces, then the feed name.
    const auto result = UserFeedResultItems({MyOats, MyHaylage, MyMix});
    ASSERT_EQ(result.size(), 3);
    EXPECT_EQ(result[0].Text, QStringLiteral("[-1]  My haylage"));
    EXPECT_EQ(result[1].FeedID, MyMix);
    EXPECT_EQ(result[2].FeedID, MyOats);

    // The base text is followed by ",  " and then the ticked items' texts joined by ", ".
    const QString summary = UserFeedSelectionSummary(2, ubFeedsInUse, items, {1, 6});
    EXPECT_TRUE(summary.endsWith(T("FeedsInUseTxt") + ",  2025   [1], =< 2020   [1]")) << summary.toStdString();
    // With all feeds as base and items 0 and 1 ticked, the summary still ends with the all-years
    // text.
    EXPECT_TRUE(UserFeedSelectionSummary(2, ubAllFeeds, items, {0, 1}).endsWith(items[0].Text));
}

TEST_F(UserFeedSelectionTest, StatisticsAndTheTimeWarning)
{
    Main.FeedsInUse = {MyOats};
    // With the base list of three, the text gives the total, then in use and not in use: "3 …. 1
    // …, 2 …".
    const QString full = UserFeedStatistics(*UserList);
    EXPECT_TRUE(full.startsWith("3 " + T("UserDefinedFeedsTxt") + ". 1 " + T("FeedsInUseTxt") +
                                ", 2 " + T("FeedsNotInUseTxt")))
        << full.toStdString();
    // One hundred extra entries with empty info enlarge the list. After that the statistics drop
    // the split by use and never ask the main window for it, and the total stays 3.
    for (int id = 1000; id < 1100; ++id)
        UserList->Add(id, std::make_unique<TFeedInfo>());
    // Clearing the recorded calls makes the count below cover only the second statistics call.
    Main.Calls.clear();
    EXPECT_EQ(UserFeedStatistics(*UserList), "3 " + T("UserDefinedFeedsTxt"));
    EXPECT_EQ(Main.Count("FeedCountBasedOnUse"), 0);

    // The time warning starts at 26 feeds. In each case the question ends with the deletion
    // prompt.
    EXPECT_FALSE(RemovalQuestion(25).Text.contains(T("OperationIsTimeConsumingTxt")));
    EXPECT_TRUE(RemovalQuestion(26).Text.contains(T("OperationIsTimeConsumingTxt")));
    EXPECT_TRUE(RemovalQuestion(26).Text.endsWith(T("ConfirmDeletionTxt")));
}

TEST_F(UserFeedSelectionTest, SpreadsheetLinesMatchGoldenBytes)
{
    // A fixture feed with ID -4 and zero dry matter is added next to haylage to show how such a
    // feed is written in both layouts.
    auto dry = AddFixture(-4, QStringLiteral("Dry-less"), hay, MyFeedsBrand, ownersource, 0.0);
    const struct {
        bool PerKgDM;
        bool Analysed;
        const char* Golden;
    } cases[] = {
        {false, true, "userfeeds/analysed-per-kg-feed.csv"},
        {true, false, "userfeeds/all-per-kg-dm.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Golden);
        int lines = 0;
        // The two cases pair per kg of feed with analysed feeds only, and per kg of dry matter
        // with all feeds.
        const QByteArray bytes = UserFeedsCSV({MyHaylage, -4, 4242}, c.PerKgDM, c.Analysed, &lines);
        EXPECT_EQ(lines, 2); // 4242 is unknown
        // The output starts with the three-byte UTF-8 byte order mark, and the golden file is
        // compared with what follows it.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        ExpectMatchesGolden(QString::fromUtf8(bytes.mid(3)), QString::fromLatin1(c.Golden));
    }

    // A user name with slashes and ".." must not move the file out of the user CSV folder.
    UserAccount().Name = QStringLiteral("Ann/../Lee");
    const QString name = UserFeedsCSVFileName(true);
    EXPECT_EQ(QFileInfo(name).absolutePath() + "/", QFileInfo(TPreferences::UserCSVFilesFolder()).absoluteFilePath());
    // The name either ends with the fixed clock's date as day-month-year or contains "~", and the
    // test accepts both forms.
    EXPECT_TRUE(name.endsWith("_01-06-2025.csv") || name.contains("~")) << name.toStdString();
    QStringList report;
    // The report has two lines: the saved count, built without spaces between the parts, and the
    // file's path.
    ASSERT_TRUE(SaveUserFeedsCSV(name, {MyHaylage}, true, true, report));
    EXPECT_EQ(report, (QStringList{T("SavedTxt") + "1" + T("FeedsTxt"),
                                   T("FileTxt") + " " + name}));
    // A directory in the way of the target path makes the save return false.
    QDir().mkpath(name + "x");
    EXPECT_FALSE(SaveUserFeedsCSV(name + "x", {MyHaylage}, true, true, report));
}

TEST_F(UserFeedSelectionTest, NewListNamesAndEntries)
{
    // The recording lookup hands back its preset name and records the base text it was asked for.
    Lookup.FirstFreeName = QStringLiteral("Feed list3");
    EXPECT_EQ(ProposedNewFeedListName(), QStringLiteral("Feed list3"));
    EXPECT_EQ(Lookup.FirstFreeRequests, QStringList{T("FeedListTxt")});

    // A list already in the tree under "Taken" makes that name clash, and a blank name is refused.
    // Neither attempt may add a list.
    Lookup.TreeFeedLists = {{QStringLiteral("Taken"), UserList.get()}};
    EXPECT_EQ(CreateUserFeedList(QStringLiteral("Taken"), {MyOats}).Message,
              T("FeedListTxt") + " Taken " + T("ExistsTxt"));
    EXPECT_EQ(CreateUserFeedList(QStringLiteral("  "), {MyOats}).Message, T("NameMissingTxt"));
    EXPECT_TRUE(Lookup.AddedFeedLists.empty());

    // The new list holds the chosen feeds in the order mix, oats, and its file is written where
    // FeedListFileName points. The message names the list and its feed count.
    const auto made = CreateUserFeedList(QStringLiteral("Chosen"), {MyOats, MyMix});
    ASSERT_TRUE(made.Created);
    ASSERT_EQ(Lookup.AddedFeedLists.size(), 1u);
    TFeedList* added = Lookup.AddedFeedLists.front().get();
    EXPECT_EQ(added->FeedIDs(), (QList<int>{MyMix, MyOats}));
    EXPECT_DOUBLE_EQ(added->GetKilo(MyOats) + added->GetPrice(MyOats), 0.0);
    EXPECT_TRUE(QFile::exists(FeedListFileName(*added)));
    EXPECT_TRUE(made.Message.contains("Chosen, 2 "));
}

namespace {

class UserFeedRemovalTest : public UserFeedSelectionTest {
protected:
    void SetUp() override
    {
        UserFeedSelectionTest::SetUp();
        ASSERT_TRUE(Server.Start()) << Server.Error().toStdString();
        Server.UseForClient();
        SetServerOnline(true);
        UserAccount().UserID = RemovalUser;
    }
    void TearDown() override
    {
        // The timer scale is restored here as well, so a test that stops early cannot leave
        // shortened timers for the next one.
        SetHttpTimeScale(1);
        TDevServerProcess::RestoreClient();
        UserFeedSelectionTest::TearDown();
    }
    // A feed the server holds for the user, in the list and the collection.
    int Uploaded(const QString& name)
    {
        // The feed is made with a placeholder ID and then takes the ID the server returns. Under
        // that ID it joins the global collection and the user list.
        auto feed = MakeFeed(-9, name, hay, MyFeedsBrand, ownersource, 85.0);
        const int id = UploadFeedToServer(RemovalUser, *feed);
        // An ID of zero is taken as a failed upload.
        EXPECT_NE(id, 0);
        feed->SetVarnholdID(id);
        GFeedCollection()->AddOrSetFeed(id, feed);
        UserList->Add(id, std::make_unique<TFeedInfo>());
        return id;
    }
    static constexpr int RemovalUser = 1002;
    TDevServerProcess Server;
};

} // namespace

TEST_F(UserFeedRemovalTest, OnlyDeletedOrUnknownFeedsLeaveTheLists)
{
    // Success (204) and an unknown feed (404) both remove the feed locally; a server error, a
    // refusal or a timeout keeps it.
    const struct {
        const char* Fault; // scripted for the next delete, or none
        bool Known;        // the server holds the feed
        bool Removed;
    } cases[] = {
        {nullptr, true, true},
        {nullptr, false, true},
        {"status=500", true, false},
        {"status=403", true, false},
        {"delay=10000", true, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fault ? c.Fault : (c.Known ? "204" : "404"));
        // Each uploaded feed gets its own name from the counter. The unknown feed uses an ID that
        // was never uploaded and exists only locally.
        const int id = c.Known ? Uploaded(QStringLiteral("Own %1").arg(++n)) : 987654;
        if (!c.Known) {
            GFeedCollection()->AddOrSetFeed(id, MakeFeed(id, QStringLiteral("Gone"), hay, MyFeedsBrand, ownersource));
            UserList->Add(id, std::make_unique<TFeedInfo>());
        }
        if (c.Fault) {
            ASSERT_TRUE(Server.AddFault(QStringLiteral("feed/delete_feed/:1:") + QString::fromLatin1(c.Fault)));
        }
        // Only the slow answer runs on shortened timers; a loaded machine must not time out the others.
        const bool slow = c.Fault && QByteArray(c.Fault).startsWith("delay");
        SetHttpTimeScale(slow ? 0.05 : 1.0);
        const auto result = RemoveUserFeedsFromServer(*UserList, {id});
        SetHttpTimeScale(1.0);
        // A feed leaves the user list and the global collection together, or stays in both.
        EXPECT_EQ(UserList->HasFeedID(id), !c.Removed);
        EXPECT_EQ(GFeedCollection()->HasFeedProperty(id), !c.Removed);
        EXPECT_EQ(result.Removed.size(), c.Removed ? 1 : 0);
        EXPECT_EQ(result.Kept.size(), c.Removed ? 0 : 1);
        // The message counts only the removed feeds.
        EXPECT_EQ(result.Message, QString::number(c.Removed ? 1 : 0) + " " + T("FeedsDeletedTxt"));
        // Faults are cleared after each case so that an unused fault cannot hit the next delete.
        ASSERT_TRUE(Server.ClearFaults());
    }
}
