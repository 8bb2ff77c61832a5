// The cached nutrient totals of a ration against the same totals read feed by feed
// from the working collection, after each kind of change that could leave the cache
// stale: amounts, entries, the collection replaced or changed, a lazy download and the
// user's energy and protein setup.

#include "nutrition/feedlists/uFeedList.h"

#include "common/DevServer.h"
#include "common/RecordingNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <gtest/gtest.h>

namespace {

// A feed holding every global nutrient but one, each value told apart by Seed.
std::shared_ptr<TFeed> CacheTestFeed(int ID, TFeedType Type, int Origin, double Seed)
{
    auto feed = std::make_shared<TFeed>();
    feed->SetVarnholdID(ID);
    feed->SetFeedName(QStringLiteral("Feed %1").arg(ID));
    feed->SetFeedType(Type);
    feed->SetDryMatter(85.0);
    feed->SetOrigin(Origin);
    const QStringList& names = GlobalNutrientNameTable();
    // The nutrient whose table index equals ID modulo the table size is skipped. Each feed
    // therefore lacks a different nutrient, which checks that a missing value counts as nothing in
    // the totals.
    for (int n = 0; n < names.size(); ++n)
        if (n != ID % names.size())
            feed->AddNutrient(names[n], std::make_unique<TNutrient>(names[n], Seed + 0.37 * n, nsAnalysed));
    return feed;
}

// Five feeds of different types are built, each with its own seed offset. A collection made with
// another seed therefore differs in every stored value.
std::shared_ptr<TFeedCollection> CacheTestCollection(double Seed)
{
    auto collection = std::make_shared<TFeedCollection>();
    // The per-kg-DM flag starts off; the main test turns it on later and re-expresses the values.
    collection->SetFeedsExpressedPerKgDM(false);
    collection->AddFeed(201, CacheTestFeed(201, hay, 44, Seed));
    collection->AddFeed(202, CacheTestFeed(202, grain, 47, Seed + 1));
    collection->AddFeed(203, CacheTestFeed(203, vitminmix, 49, Seed + 2));
    collection->AddFeed(204, CacheTestFeed(204, pasture, 44, Seed + 3));
    collection->AddFeed(205, CacheTestFeed(205, concentrate, 46, Seed + 4));
    return collection;
}

std::unique_ptr<TFeedInfo> CacheTestInfo(double Kilo, QStringList Meals = {})
{
    // Every entry gets price 1.0. SetTempMealAllocation runs after the meals are set, so
    // MealAllocation reflects them.
    auto info = std::make_unique<TFeedInfo>(Kilo, 1.0);
    info->Meals = Meals;
    info->SetTempMealAllocation();
    return info;
}

// Every total of every global nutrient equals the sum read feed by feed (the path
// without the cache), and so does each entry's own amount.
void ExpectCacheAgrees(const TFeedList& Ration, const char* Step)
{
    // The reference sums are rebuilt for each nutrient straight from the entries and feeds.
    // Entries without a feed still count toward the total and the selected sum, but are skipped
    // for the feed-class and meal sums.
    for (const QString& name : GlobalNutrientNameTable()) {
        double total = 0, selected = 0, roughage = 0, meal0 = 0, meal2 = 0, bucket0 = 0;
        for (int id : Ration.FeedIDs()) {
            const TFeedInfo* info = Ration.GetInfo(id);
            const double amount = info->GetFeedNutrientAmount(id, name);
            total += amount;
            if (info->Selected())
                selected += amount;
            EXPECT_NEAR(Ration.FeedNutrientAmount(id, name), amount, 1e-12) << Step << " " << id;
            const auto feed = Ration.GetFeed(id);
            if (!feed)
                continue;
            if (RoughageFeedClass.Contains(feed->FeedType()))
                roughage += amount;
            const double perKg = feed->GetNutrientValue(name);
            // The meal sums multiply each entry's allocation for that meal by the feed's per-kg
            // value. Meal 0 and meal 2 are checked, and also the bucket-class part of meal 0.
            meal0 += info->MealAllocation(0) * perKg;
            meal2 += info->MealAllocation(2) * perKg;
            if (BucketFeedClass.Contains(feed->FeedType()))
                bucket0 += info->MealAllocation(0) * perKg;
        }
        const std::string at = std::string(Step) + " " + name.toStdString();
        // The tolerance is 1e-12, so the cached totals must match the direct sums almost exactly,
        // not just roughly.
        EXPECT_NEAR(Ration.TotalAmountOfNutrientGiven(name), total, 1e-12) << at;
        EXPECT_NEAR(Ration.NutrientGivenInSelectedFeeds(name), selected, 1e-12) << at;
        EXPECT_NEAR(Ration.TotalAmountOfNutrientGivenFromFeedClass(name, RoughageFeedClass), roughage, 1e-12) << at;
        EXPECT_NEAR(Ration.MealAmountOfNutrientGiven(name, 0), meal0, 1e-12) << at;
        EXPECT_NEAR(Ration.MealAmountOfNutrientGiven(name, 2), meal2, 1e-12) << at;
        EXPECT_NEAR(Ration.MealAmountOfBucketFeedNutrientGiven(name, 0), bucket0, 1e-12) << at;
    }
}

class FeedListTotalsCacheTest : public ::testing::Test {
protected:
    // The global collection and requirement setup are saved and replaced with test values.
    // TearDown puts them back so other tests see the globals as they were.
    void SetUp() override
    {
        FSavedCollection = GFeedCollection();
        // Moving the saved setup out leaves the global empty until it is assigned on the next
        // lines.
        FSavedSetup = std::move(GUserRequirementSetup());
        GFeedCollection() = CacheTestCollection(1.0);
        GUserRequirementSetup() = CreateUserRequirementSetup(49);
    }
    void TearDown() override
    {
        GFeedCollection() = FSavedCollection;
        GUserRequirementSetup() = std::move(FSavedSetup);
    }
    std::shared_ptr<TFeedCollection> FSavedCollection;
    std::unique_ptr<T3UserRequirementSetup> FSavedSetup;
};

} // namespace

TEST_F(FeedListTotalsCacheTest, CachedTotalsFollowEveryChange)
{
    TFeedList ration(QStringLiteral("Ration"));
    ration.Add(201, CacheTestInfo(8.0, {"3", "2", "3"}));
    ration.Add(202, CacheTestInfo(2.0, {"1", "0", "1"}));
    ration.Add(203, CacheTestInfo(0.1, {"0,05", "0", "0,05"}));
    // Entry 999 has no feed yet. Feed 999 is added to the collection later, and the cache must
    // then start counting it.
    ration.Add(999, CacheTestInfo(1.0)); // a feed the collection does not know
    ration.SelectFeed(202);
    ExpectCacheAgrees(ration, "first");

    // Amounts and meals are read as they stand: no new read of the feeds.
    const int reads = ration.TotalsCacheRebuildCount();
    ration.GetInfo(201)->SetKilo(6.5);
    ration.GetInfo(202)->Meals = QStringList{"0,5", "1", "0,5"};
    ration.GetInfo(202)->SetTempMealAllocation();
    ExpectCacheAgrees(ration, "amount edit");
    EXPECT_EQ(ration.TotalsCacheRebuildCount(), reads);

    ration.Add(204, CacheTestInfo(5.0));
    ExpectCacheAgrees(ration, "entry added");
    ration.RemoveInfo(202);
    ExpectCacheAgrees(ration, "entry removed");

    // A new collection with seed 10 changes every value, so stale cached totals would fail at
    // once.
    GFeedCollection() = CacheTestCollection(10.0);
    ExpectCacheAgrees(ration, "collection replaced");

    // Feed 201 is replaced by one of another type and origin, which moves it between feed classes.
    GFeedCollection()->AddOrSetFeed(201, CacheTestFeed(201, haylage, 47, 50.0));
    ExpectCacheAgrees(ration, "feed set");
    GFeedCollection()->RemoveFeed(204);
    ExpectCacheAgrees(ration, "feed removed");
    GFeedCollection()->AddFeed(999, CacheTestFeed(999, concentrate, 44, 7.0));
    ExpectCacheAgrees(ration, "unknown feed added");
    GFeedCollection()->GetFeed(201)->SetNutrient(
        QStringLiteral("Calcium"), std::make_unique<TNutrient>(QStringLiteral("Calcium"), 99.0, nsAnalysed));
    ExpectCacheAgrees(ration, "value set in place");
    // Values changed directly on the stored nutrient objects must still reach the totals.
    GFeedCollection()->GetFeed(201)->GetNutrient(QStringLiteral("Calcium"))->SetValue(12.5);
    GFeedCollection()->GetFeed(203)->GetNutrient(QStringLiteral("Energy"))->SetValue(3.5);
    ExpectCacheAgrees(ration, "stored nutrient changed directly");
    GFeedCollection()->GetFeed(201)->SetFeedType(concentrate);
    ExpectCacheAgrees(ration, "feed type changed");
    GFeedCollection()->GetFeed(203)->SetOrigin(46);
    ExpectCacheAgrees(ration, "origin changed");
    GFeedCollection()->GetFeed(203)->SetDryMatter(45.0);
    ExpectCacheAgrees(ration, "dry matter changed");

    // Both a replaced requirement setup and an energy output changed in place must be seen.
    GUserRequirementSetup() = CreateUserRequirementSetup(47);
    ExpectCacheAgrees(ration, "setup 47");
    GUserRequirementSetup()->EnergyOutput() = CreateUserRequirementSetup(1)->EnergyOutput();
    ExpectCacheAgrees(ration, "energy expression changed in place");

    GFeedCollection()->SetFeedsExpressedPerKgDM(true);
    // Re-expressing every value per kg feed after turning on the per-kg-DM flag changes all per-kg
    // values at once.
    GFeedCollection()->ExpressAllFeedValuesPerKGFeed();
    ExpectCacheAgrees(ration, "values per kg feed");

    // After Clear no entries remain, so every total must be zero.
    ration.Clear();
    ExpectCacheAgrees(ration, "empty");
    EXPECT_DOUBLE_EQ(ration.TotalAmountOfNutrientGiven(QStringLiteral("Energy")), 0.0);
}

// The feed-mix calculator combines the mix after every amount edit: the combined feed is
// built from the totals read once, its own nutrients leave the stamp of the collection's
// feeds alone, and a real change of a feed is still seen.
TEST_F(FeedListTotalsCacheTest, CombiningAMixReadsTheFeedsOnceAndAnAmountEditNotAgain)
{
    // The nutrient organizer is loaded from the server data directory for this test and reset at
    // the end. The reset uses EXPECT checks only, so it still runs if they fail.
    GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
    GNutrientOrganizer()->LoadfromXMLFile(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/NutrientOrganizer.xml"));
    GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));
    TFeedList mix(QStringLiteral("Mix"));
    mix.IsMixFeedList = true;
    mix.Add(201, CacheTestInfo(2.0));
    mix.Add(202, CacheTestInfo(1.0));
    mix.Add(205, CacheTestInfo(0.5));

    const auto combined = [&] {
        auto feed = mix.CombineFeedListFeedsToOneFeed();
        EXPECT_TRUE(feed);
        // A null combined feed fails the check and yields 0.0 rather than being dereferenced.
        return feed ? feed->GetNutrientValue(QStringLiteral("Calcium")) : 0.0;
    };
    const auto expected = [&] {
        // The expected value is the selected Calcium total divided by total kg DM, scaled by the
        // mix's dry matter percentage.
        return mix.NutrientGivenInSelectedFeeds(QStringLiteral("Calcium")) / mix.TotalKiloDM() * mix.FeedMixDryMatter() / 100.0;
    };
    const int before = mix.TotalsCacheRebuildCount();
    const double first = combined();
    // The first combine may rebuild the cache at most once.
    EXPECT_LE(mix.TotalsCacheRebuildCount(), before + 1);

    const int reads = mix.TotalsCacheRebuildCount();
    mix.GetInfo(202)->SetKilo(1.5);
    const double edited = combined();
    // A kilo edit must change the combined value without any new read of the feeds.
    EXPECT_EQ(mix.TotalsCacheRebuildCount(), reads);
    EXPECT_NE(edited, first);
    EXPECT_NEAR(edited, expected(), 1e-12);

    // An in-place nutrient change in the collection must cause exactly one rebuild.
    GFeedCollection()->GetFeed(202)->GetNutrient(QStringLiteral("Calcium"))->SetValue(40.0);
    const double changed = combined();
    EXPECT_EQ(mix.TotalsCacheRebuildCount(), reads + 1);
    EXPECT_NEAR(changed, expected(), 1e-12);
    EXPECT_NE(changed, edited);
    GNutrientOrganizer().reset();
}

// Nutrients outside the global table are still totalled: 2.0 kg times 3.0 gives 6.0.
TEST_F(FeedListTotalsCacheTest, NamesOutsideTheTableAndEntriesOutsideTheList)
{
    TFeedList ration;
    ration.Add(201, CacheTestInfo(2.0));
    GFeedCollection()->GetFeed(201)->AddNutrient(QStringLiteral("Private"),
                                                 std::make_unique<TNutrient>(QStringLiteral("Private"), 3.0, nsUserdefined));
    EXPECT_NEAR(ration.TotalAmountOfNutrientGiven(QStringLiteral("Private")), 6.0, 1e-12);
    // Letter case counts, as in the feed's own look-up.
    EXPECT_DOUBLE_EQ(ration.TotalAmountOfNutrientGiven(QStringLiteral("calcium")), 0.0);
    // Feed 202 is in the collection but not in this ration, so its amount is zero.
    EXPECT_DOUBLE_EQ(ration.FeedNutrientAmount(202, QStringLiteral("Calcium")), 0.0);
}

// The ration's feeds are known from the stand-in's catalogue and downloaded by the first
// total; the totals after the download equal those read feed by feed.
TEST(FeedListTotalsCacheStandInTest, LazyDownloadedFeeds)
{
    constexpr int CacheTestUser = 1002;
    // The collections are reset, the server is marked online and the user ID is set before the
    // server starts. Each of these is undone after the inner block.
    ResetFeedCollections();
    SetServerOnline(true);
    UserAccount().UserID = CacheTestUser;
    auto savedSetup = std::move(GUserRequirementSetup());
    GUserRequirementSetup() = CreateUserRequirementSetup(44);
    // The notifier must stay empty, so the download may raise no user messages.
    TRecordingNotifier notifier;
    {
        // The block scope stops the server before the globals are reset below.
        TDevServerProcess server;
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        server.UseForClient();
        auto collection = std::make_shared<TFeedCollection>();
        // Only the user's feed properties are loaded, so feeds 3001 and 3011 are known by ID but
        // not yet downloaded.
        ASSERT_TRUE(collection->PopulateUserFeedPropertiesDictionary(CacheTestUser));
        GFeedCollection() = collection;

        TFeedList ration;
        ration.Add(3001, CacheTestInfo(8.0));
        TFeedList other;
        other.Add(3011, CacheTestInfo(2.0));
        // This first total fetches feed 3001 and computes from the downloaded values.
        EXPECT_NEAR(ration.TotalAmountOfNutrientGiven(QStringLiteral("Calcium")), 8 * 4 * 0.86, 1e-6);
        // The other list's first total downloads oats; then the ration takes them on.
        EXPECT_GT(other.TotalAmountOfNutrientGiven(QStringLiteral("Calcium")), 0.0);
        ration.Add(3011, CacheTestInfo(2.0));
        // Exactly two feeds are present, so adding 3011 to the ration reused the copy the other
        // list downloaded.
        EXPECT_EQ(collection->FeedCount(), 2);
        ExpectCacheAgrees(ration, "downloaded");
        EXPECT_NEAR(ration.TotalAmountOfNutrientGiven(QStringLiteral("Calcium")), 29.26, 1e-6);
        EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join("|").toStdString();
    }
    // The shared globals are restored so later tests start from a reset collection, account and
    // setup.
    ResetFeedCollections();
    ResetUserAccount();
    GUserRequirementSetup() = std::move(savedSetup);
    SetServerOnline(true);
}
