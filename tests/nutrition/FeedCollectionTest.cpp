// The feed collection's membership, lookups, naming, lists and copies, without a server.
#include "nutrition/feeds/FeedCollObj.h"
#include "FeedTestFeeds.h"
#include "foundation/settings/DeploymentSettings.h"
#include "common/DevServer.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedHttpPeer.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/server/uServerBase.h"
#include "nutrition/feeds/uServerFeeds.h"

#include <gtest/gtest.h>

namespace {

// Every test starts with no global collections and offline, so no lookup reaches a
// server; tests that need the online path set it themselves.
class FeedCollectionTest : public ::testing::Test {
protected:
    // Both globals are cleared so that lookups cannot fall through to another test's working or
    // offline collection.
    void SetUp() override
    {
        ResetFeedCollections();
        SetServerOnline(false);
    }
    void TearDown() override
    {
        ResetFeedCollections();
        // The server is set back online, so the next test file starts in the online state.
        SetServerOnline(true);
    }
    // Messages reported during a test are read from here, and several tests assert an exact count.
    TRecordingNotifier notifier;
};

} // namespace

// AddFeed never replaces a held ID, and it keeps any properties already there. AddOrSetFeed
// replaces both the feed and its properties. Both calls ignore null, so the counts stay at 2.
TEST_F(FeedCollectionTest, AddFeedKeepsTheFirstFeedAndAddOrSetReplacesFeedAndProperties)
{
    TFeedCollection c;
    TFeedPtr first = MakeTestFeed(7, "Oats", OatsValues());
    TFeedPtr second = MakeTestFeed(7, "Barley", OatsValues());

    c.AddFeed(7, first);
    c.AddFeed(7, second);
    EXPECT_EQ(c.GetFeed(7), first);
    EXPECT_EQ(c.GetFeedProperties(7)->FeedName, "Oats");

    // Properties present before the feed stay when AddFeed adds the feed.
    c.SetFeedProperties(8, std::make_shared<TFeedProperties>(8, 1044, "Catalogue name", hay,
                                                             guaranty, QDateTime(QDate(2024, 1, 1), QTime(0, 0))));
    c.AddFeed(8, MakeTestFeed(8, "Feed name", OatsValues()));
    EXPECT_EQ(c.GetFeedProperties(8)->FeedName, "Catalogue name");

    c.AddOrSetFeed(7, second);
    EXPECT_EQ(c.GetFeed(7), second);
    EXPECT_EQ(c.GetFeedProperties(7)->FeedName, "Barley");

    c.AddFeed(9, nullptr);
    c.AddOrSetFeed(9, nullptr);
    EXPECT_FALSE(c.HasFeed(9));
    EXPECT_FALSE(c.HasFeedProperty(9));
    EXPECT_EQ(c.FeedCount(), 2);
    EXPECT_EQ(c.FeedPropertyCount(), 2);
}

// Feeds are shared pointers, so RemoveFeed, Clear and destroying the collection never invalidate a
// feed already handed out. RemoveFeed also drops the feed's properties.
TEST_F(FeedCollectionTest, FeedsHandedOutOutliveTheirCollection)
{
    TFeedPtr kept;
    {
        auto c = std::make_shared<TFeedCollection>();
        c->AddFeed(3, MakeTestFeed(3, "Meadow hay", HayValues()));
        kept = c->GetFeed(3);
        c->RemoveFeed(3);
        EXPECT_FALSE(c->HasFeed(3));
        EXPECT_FALSE(c->HasFeedProperty(3));
        c->AddFeed(3, kept);
        c->Clear();
        EXPECT_EQ(c->FeedCount(), 0);
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->FeedName(), "Meadow hay");
}

// The result is the lowest held feed ID minus one, but never above -1. For example, {-1, -4, 3}
// gives -5, while {5, 42} and {0} give -1.
TEST_F(FeedCollectionTest, FirstFreeUserFeedIDIsOneBelowTheLowestHeldID)
{
    const struct {
        QList<int> ids;
        int expected;
    } cases[] = {
        {{}, -1},
        {{5, 42}, -1},
        {{-1, -4, 3}, -5},
        {{0}, -1},
        {{-7}, -8},
    };
    for (const auto& tc : cases) {
        TFeedCollection c;
        for (int id : tc.ids)
            c.AddFeed(id, MakeTestFeed(id, QString::number(id), HayValues()));
        // Catalogue entries alone do not count.
        c.SetFeedProperties(-100, std::make_shared<TFeedProperties>(-100, 0, "x", hay, ownersource, QDateTime()));
        EXPECT_EQ(c.GetFirstFreeUserFeedID(), tc.expected) << tc.ids.size();
    }
}

// The taken names are the property names of the global working collection, whichever collection is
// asked.
TEST_F(FeedCollectionTest, FirstFreeFeedNameLooksAtTheWorkingCollection)
{
    GFeedCollection() = std::make_shared<TFeedCollection>();
    // The keys are 1 to 6 (count + 1), so each name gets its own entry even though every
    // properties ID is 0.
    for (const char* name : {"Hay", "Hay 2", "Oats", "Oats1", "123", "My feed"})
        GFeedCollection()->SetFeedProperties(GFeedCollection()->FeedPropertyCount() + 1,
                                           std::make_shared<TFeedProperties>(0, 0, name, hay,
                                                                             ownersource, QDateTime()));
    TFeedCollection other;  // asked on another collection: the working one decides
    const struct {
        const char* asked;
        const char* expected;
    } cases[] = {
        {"Barley", "Barley"},
        {"Hay 2", "Hay1"},
        {"hay 2", "hay1"},
        {"Oats", "Oats2"},
        {"Oats1", "Oats2"},
        {"Hay 2 ", "Hay 2 "},  // not taken: names compare whole
    };
    // The cases show that trailing digits and a blank are cut off and the number is tried again
    // from 1. "Hay 2" gives "Hay1", while Oats and Oats1 being taken gives "Oats2". The taken
    // check ignores case but keeps the caller's case.
    for (const auto& tc : cases)
        EXPECT_EQ(other.GetFirstFreeFeedName(tc.asked), tc.expected) << tc.asked;
    // Nothing left of the name: the translated "my feed" text, numbered while taken.
    const QString myFeed = TranslateText("MyFeedTxt");
    EXPECT_EQ(other.GetFirstFreeFeedName("123"), myFeed);
    GFeedCollection()->SetFeedProperties(99, std::make_shared<TFeedProperties>(99, 0, myFeed, hay, ownersource, QDateTime()));
    EXPECT_EQ(other.GetFirstFreeFeedName("123"), myFeed + "1");

    // Without a working collection every name is free.
    GFeedCollection().reset();
    EXPECT_EQ(other.GetFirstFreeFeedName("Hay"), "Hay");
}

// IDs become fixed-width keys: 42 gives "0000042", and for a negative ID the minus sign comes
// first, so -3 gives "-000003".
TEST_F(FeedCollectionTest, IDKeysAndIDLists)
{
    EXPECT_EQ(TFeedCollection::FeedIDKey(42), "0000042");
    EXPECT_EQ(TFeedCollection::FeedIDKey(-3), "-000003");
    EXPECT_EQ(TFeedCollection::FeedIDKey(1234567), "01234567");

    TFeedCollection c;
    for (int id : {42, -1, -3})
        c.AddFeed(id, MakeTestFeed(id, QString("Feed %1").arg(id), HayValues()));
    c.SetFeedProperties(-5, std::make_shared<TFeedProperties>(-5, 0, "Catalogue only", hay, ownersource, QDateTime()));

    QStringList keys{"stale"};
    // The string list is cleared first and holds only IDs with a feed, so the stale entry and
    // catalogue-only -5 are gone.
    c.GetFeedIDList(keys);
    EXPECT_EQ(keys.size(), 3);
    for (const char* key : {"0000042", "-000001", "-000003"})
        EXPECT_TRUE(keys.contains(key)) << key;

    QStringList padded;
    // The properties list pads differently, with zeros before the minus sign, and it includes
    // catalogue-only entries.
    c.GetFeedIDListFromPropertiesDictionary(padded);
    EXPECT_TRUE(padded.contains("0000-5"));
    EXPECT_TRUE(padded.contains("000042"));

    QStringList hosted{"stale"};
    c.GetUserFeedIDListForVarnholdhostedFeeds(hosted);
    EXPECT_EQ(hosted.size(), 3);
    EXPECT_FALSE(hosted.contains("0000042"));

    QList<int> ids;
    c.GetFeedIDPropertyList(ids);
    // This int list takes IDs from the properties, sorted ascending.
    EXPECT_EQ(ids, (QList<int>{-5, -3, -1, 42}));

    QStringList named{"stale"};
    c.GetUserFeedNamesIDList(named);
    EXPECT_EQ(named.size(), 4);
    // Name lists are built from the properties, so catalogue-only -5 appears with its name.
    EXPECT_TRUE(named.contains("-000005 Catalogue only"));
    QStringList bracketed{"kept"};
    c.Get_ID_FeedNameList(bracketed);
    EXPECT_EQ(bracketed.size(), 5);
    EXPECT_TRUE(bracketed.contains("[0000042] Feed 42"));
}

// The report always describes the global working collection, never the collection it is called on.
TEST_F(FeedCollectionTest, ReportsDescribeTheWorkingCollection)
{
    TFeedCollection other;
    EXPECT_TRUE(other.FeedCollectionReportText().contains("Feeds downloaded: 0\r\n"));
    GFeedCollection() = std::make_shared<TFeedCollection>();
    GFeedCollection()->AddFeed(-1, MakeTestFeed(-1, "Own", HayValues()));
    GFeedCollection()->AddFeed(5, MakeTestFeed(5, "Bought", HayValues()));
    other.ReportFeedCollection();
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_EQ(notifier.Messages[0], "FeedCollection booted\r\nFeeds downloaded: 2\r\nFeedProperties: 2\r\n\r\n"
                                    "-  GuarantyFeeds: 1\r\n-  UserFeeds: 1\r\n");
}

TEST_F(FeedCollectionTest, QueriesBySourceBrandAndName)
{
    TFeedCollection c;
    auto props = [](int id, int brand, const char* name, TFeedSource source, QDate updated) {
        return std::make_shared<TFeedProperties>(id, brand, name, concentrate, source, QDateTime(updated, QTime(0, 0)));
    };
    c.SetFeedProperties(10, props(10, 2001, "Cool Mix", guaranty, QDate(2024, 5, 1)));
    c.SetFeedProperties(11, props(11, 2001, "Balancer", guaranty, QDate(2023, 5, 1)));
    c.SetFeedProperties(-2, props(-2, 7, "My mix", ownersource, QDate(2024, 2, 2)));
    c.SetFeedProperties(-3, props(-3, 7, "Old mix", ownersource, QDate(2022, 2, 2)));
    c.SetFeedProperties(12, props(12, 1044, "Oats", publicsource, QDate(2024, 1, 1)));

    // The counts go by source: guaranty and owner source. Public-source feed 12 is in neither
    // count.
    EXPECT_EQ(c.GuarantyFeedCount(), 2);
    EXPECT_EQ(c.UserFeedCount(), 2);
    EXPECT_EQ(c.GetBrandFeedCount(2001), 2);
    EXPECT_EQ(c.GetBrandFeedCount(99), 0);

    QList<int> ids;
    c.GetFeedIDList(ids, ownersource);
    EXPECT_EQ(ids, (QList<int>{-3, -2}));
    QList<int> year;
    // Only owner-source entries updated in the given year are added, so -3 from 2022 is skipped.
    c.AddUserFeedPropertiesIDsToIDList(2024, year);
    EXPECT_EQ(year, (QList<int>{-2}));

    // Name lookups ignore case but need the whole name: "Oat" finds nothing, and GetFeedID then
    // returns 0.
    EXPECT_TRUE(c.HasFeed(QString("cool MIX")));
    EXPECT_EQ(c.GetFeedID("OATS"), 12);
    EXPECT_EQ(c.GetFeedID("Oat"), 0);
    // Known only by its properties: no feed by name.
    EXPECT_EQ(c.GetFeed(QString("Oats")), nullptr);

    QStringList brandNames;
    c.GetBrandIDFeedNameList(brandNames);
    // Brand IDs are zero-padded to three digits (7 gives "007"), and wider IDs are kept whole.
    EXPECT_TRUE(brandNames.contains("007 My mix"));
    EXPECT_TRUE(brandNames.contains("1044 Oats"));

    QStringList userLines;
    c.GetUserFeedPropertiesIDList(userLines);
    ASSERT_EQ(userLines.size(), 2);
    EXPECT_TRUE(userLines.contains("0000-2 My mix  Brand 7 Concentrate"));
}

TEST_F(FeedCollectionTest, MatchingUserFeedNeedsTheExactNameAndDryMatter)
{
    TFeedCollection c;
    TFeedPtr feed = MakeTestFeed(-1, "Haylage A", HayValues(), 62.456);
    c.AddFeed(-1, feed);
    // The name must match exactly, including case. Dry matter may differ by 0.003 but not by
    // 0.016.
    EXPECT_EQ(c.FindMatchingUserFeed("Haylage A", 62.459), feed);
    EXPECT_EQ(c.FindMatchingUserFeed("haylage a", 62.456), nullptr);
    EXPECT_EQ(c.FindMatchingUserFeed("Haylage A", 62.44), nullptr);
}

TEST_F(FeedCollectionTest, OfflineLookupAsksTheOwnFeedsFirstThenTheOfflineCollection)
{
    TFeedCollection import;
    TFeedPtr own = MakeTestFeed(5, "Imported oats", OatsValues());
    import.AddFeed(5, own);

    // No offline collection: only the own feeds answer.
    EXPECT_EQ(import.GetFeed(5), own);
    EXPECT_EQ(import.GetFeed(6), nullptr);

    GOfflineFeedCollection() = std::make_shared<TFeedCollection>();
    TFeedPtr offline5 = MakeTestFeed(5, "Offline oats", OatsValues());
    TFeedPtr offline6 = MakeTestFeed(6, "Offline barley", OatsValues());
    GOfflineFeedCollection()->AddFeed(5, offline5);
    GOfflineFeedCollection()->AddFeed(6, offline6);

    // A held feed always wins over the offline one with the same ID. Only missing IDs fall through
    // to the offline collection.
    EXPECT_EQ(import.GetFeed(5), own);
    EXPECT_EQ(import.GetFeed(6), offline6);
    EXPECT_EQ(import.GetFeed(7), nullptr);
    EXPECT_EQ(GOfflineFeedCollection()->GetFeed(6), offline6);
    EXPECT_TRUE(notifier.Messages.isEmpty());
}

TEST_F(FeedCollectionTest, CopyUniqueFeedsConvertsToTheReceiversBasis)
{
    TFeedCollection donor;  // per kg DM
    donor.AddFeed(0, MakeTestFeed(0, "No feed", HayValues()));
    donor.AddFeed(1, MakeTestFeed(1, "Hay", HayValues(), 80));
    donor.AddFeed(2, MakeTestFeed(2, "Already there", HayValues(), 80));

    TFeedCollection receiver;
    receiver.AddFeed(2, MakeTestFeed(2, "Receiver's own", HayValues(), 80));
    receiver.ExpressAllFeedValuesPerKGFeed();
    ASSERT_FALSE(receiver.FeedsExpressedPerKgDM());

    // ID 0 is never copied, and an ID the receiver already holds keeps the receiver's feed. Every
    // other feed is copied as a new object.
    receiver.CopyUniqueFeedsFromDonorFeedCollection(donor);
    EXPECT_FALSE(receiver.HasFeed(0));
    EXPECT_EQ(receiver.GetFeed(2)->FeedName(), "Receiver's own");
    ASSERT_TRUE(receiver.HasFeed(1));
    TFeedPtr copy = receiver.GetFeed(1);
    EXPECT_NE(copy, donor.GetFeed(1));
    // 10 per kg DM at 80 % dry matter is 8 per kg feed; the donor's feed is untouched.
    EXPECT_NEAR(copy->GetNutrient("Calcium")->Value(), 8.0, 1e-9);
    EXPECT_NEAR(donor.GetFeed(1)->GetNutrient("Calcium")->Value(), 10.0, 1e-9);

    // Back the other way: a per-kg-DM receiver converts a per-kg-feed donor's copies.
    TFeedCollection dmReceiver;
    dmReceiver.CopyUniqueFeedsFromDonorFeedCollection(receiver);
    // Going back, 8 per kg feed at 80 % dry matter divides by 0.8, which gives 10 per kg DM again.
    EXPECT_NEAR(dmReceiver.GetFeed(1)->GetNutrient("Calcium")->Value(), 10.0, 1e-9);
}

TEST_F(FeedCollectionTest, TemplateFeedsByBrandAndCountry)
{
    TFeedCollection c;
    c.AddFeed(5001, MakeTestFeed(5001, "Hay, early cut", HayValues(), 86, 1044, 44, TemplateFeed_HayEarlyCut));
    c.AddFeed(5101, MakeTestFeed(5101, "Hay, early cut", HayValues(), 86, 1047, 47, TemplateFeed_HayEarlyCut));
    c.AddFeed(1001, MakeTestFeed(1001, "Meadow hay", HayValues(), 86, 1044, 44));

    // Template feeds are looked up by brand, or by template and the seventh MakeTestFeed argument.
    // Feed 1001 has no template, so it is missing from the text.
    EXPECT_TRUE(c.HasTemplateFeed(1047, TemplateFeed_HayEarlyCut));
    EXPECT_FALSE(c.HasTemplateFeed(1047, TemplateFeed_Straw));
    EXPECT_EQ(c.GetTemplateFeed(TemplateFeed_HayEarlyCut, 47), c.GetFeed(5101));
    EXPECT_EQ(c.GetTemplateFeed(TemplateFeed_HayEarlyCut, 46), nullptr);
    EXPECT_TRUE(c.TemplatedFeedsText().contains("TemplateFeed_HayEarlyCut"));
    EXPECT_FALSE(c.TemplatedFeedsText().contains("Meadow hay"));
}

TEST_F(FeedCollectionTest, AnUnreadableCatalogueLeavesTheOldOneInPlace)
{
    // Offline: nothing is asked and the catalogue stays.
    TFeedCollection c;
    c.SetFeedProperties(3, std::make_shared<TFeedProperties>(3, 0, "Kept", hay, guaranty, QDateTime()));
    // While offline, no request is made. The call returns false, and the properties held before
    // are kept.
    EXPECT_FALSE(c.PopulateUserFeedPropertiesDictionary(1002));
    EXPECT_EQ(c.GetFeedProperties(3)->FeedName, "Kept");
}

TEST_F(FeedCollectionTest, ARecordWithoutContentIsDroppedAndNotStored)
{
    TScriptedHttpPeer peer;
    peer.Answer = TScriptedHttpPeer::HttpAnswer(
        200, R"(<?xml version="1.0"?><feed name="Hollow" description="" url="" brand_id="1"><content></content></feed>)",
        "text/xml");
    TDeploymentSettings settings = LoadDeploymentSettingsFile(TDevServerProcess::SettingsFile());
    settings.ProductionBaseURL = peer.BaseUrl();
    SetDeploymentSettings(settings);
    SetServerOnline(true);

    TFeedCollection c;
    c.SetFeedProperties(77, std::make_shared<TFeedProperties>(77, 1, "Hollow", hay, guaranty, QDateTime()));
    // The served record has empty content. No feed is stored, and a later HasFeed does not ask the
    // server again: exactly one request is made.
    EXPECT_EQ(c.GetFeed(77), nullptr);
    EXPECT_FALSE(c.HasFeed(77));
    EXPECT_EQ(c.LastResponse().Status, 200);
    EXPECT_EQ(notifier.Messages.size(), 1);  // the reader's own message
    EXPECT_EQ(peer.Requests.size(), 1);
    // This restores the settings changed above. An EXPECT failure does not end the test early, so
    // it still runs.
    ResetDeploymentSettings();
}
