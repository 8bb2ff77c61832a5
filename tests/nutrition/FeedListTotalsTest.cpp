// A ration over sample feeds: totals per day, per feed class and per meal, dry matter,
// DCAB and true iron; energy and protein in the user's requirement setup; the feed
// lookups, selections and orders that go through the working collection; and keeping
// a list consistent with the collection.

#include "nutrition/feedlists/uFeedList.h"
#include "common/ShippedTexts.h"

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "common/RecordingFeedListWindows.h"
#include "common/DevServer.h"
#include "common/RecordingNotifier.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/server/uServerBase.h"
#include "common/TempDataRoot.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <gtest/gtest.h>

namespace {

// One row of the sample table, which TSampleCollection turns into a TFeed; ID is the key under
// which the feed enters the collection, and the IDs that no row has (999, -77, 500) are the tests'
// unknown feeds.
struct TSampleFeed {
    int ID;
    const char* Name;
    TFeedType Type;
    double DryMatter;
    int BrandID;
    TFeedSource Source;
    // Nutrient names must match those the tests ask for, such as "Chlor"; a name held by no feed
    // totals 0, as the Magnesium case shows.
    QList<QPair<const char*, double>> Values; // per kg feed
};

// Values per kg feed as fed, energy in MJ DE and protein in g CP (origin 44).
const TSampleFeed SampleFeeds[] = {
    {101, "Timothy hay", hay, 85, 1, guaranty,
     {{"Energy", 8.5}, {"Protein", 100}, {"Sodium", 0.5}, {"Potassium", 18}, {"Chlor", 6},
      {"Sulphur", 1.5}, {"Iron", 100}, {"Calcium", 3}}},
    {102, "Oats", grain, 88, 1, guaranty,
     {{"Energy", 13.0}, {"Protein", 110}, {"Sodium", 0.2}, {"Potassium", 4.5}, {"Chlor", 1},
      {"Sulphur", 2}, {"Iron", 60}, {"Calcium", 0.8}}},
    {103, "Mineral mix", vitminmix, 95, 2, guaranty,
     {{"Sodium", 100}, {"Calcium", 150}, {"Iron", 2000}}},
    {104, "Spring pasture", pasture, 20, 1, publicsource, {{"Potassium", 7}, {"Iron", 40}}},
    {-5, "My haylage", haylage, 55, 6, ownersource, {{"Calcium", 4}}},
};

// The working collection with the sample feeds, the requirement setup of a country,
// a fixed clock; all restored afterwards.
class TSampleCollection {
public:
    // The saved collection and setup are taken in the initializer list, before the body replaces
    // both globals, so the destructor can put back exactly what was there. The default setup 44
    // equals the feeds' origin, so energy and protein read as stored.
    explicit TSampleCollection(int setupCountry = 44)
        : FSavedCollection(GFeedCollection()), FSavedSetup(std::move(GUserRequirementSetup()))
    {
        auto collection = std::make_shared<TFeedCollection>();
        // Sample values are per kg as fed, so totals are kilos times table values: 8 kg hay at 0.5
        // g sodium gives 4 g.
        collection->SetFeedsExpressedPerKgDM(false);
        for (const TSampleFeed& s : SampleFeeds) {
            auto feed = std::make_shared<TFeed>();
            feed->SetVarnholdID(s.ID);
            feed->SetFeedName(QString::fromUtf8(s.Name));
            feed->SetFeedType(s.Type);
            feed->SetDryMatter(s.DryMatter);
            feed->SetBrandID(s.BrandID);
            feed->SetFeedSource(s.Source);
            // Every sample feed shares this origin; a setup other than 44 makes the list convert
            // energy and protein, as EnergyAndProteinInTheUsersSetup checks.
            feed->SetOrigin(44);
            // Each nutrient is marked analysed; the combined feed later carries nsUserdefined
            // instead, which is how the two are told apart.
            for (const auto& [name, value] : s.Values)
                feed->AddNutrient(QString::fromLatin1(name),
                                  std::make_unique<TNutrient>(QString::fromLatin1(name), value,
                                                              nsAnalysed));
            // The feed is keyed by its own ID, so GetFeed(ID) and the list's entries line up with
            // the table.
            collection->AddFeed(s.ID, feed);
        }
        // Any test that later reassigns or resets GFeedCollection inside this scope is undone by
        // the destructor.
        GFeedCollection() = collection;
        GUserRequirementSetup() = CreateUserRequirementSetup(setupCountry);
    }
    ~TSampleCollection()
    {
        // The saved shared pointer keeps the original collection alive for the whole scope, so
        // putting it back cannot leave a dangling collection.
        GFeedCollection() = FSavedCollection;
        GUserRequirementSetup() = std::move(FSavedSetup);
    }

private:
    std::shared_ptr<TFeedCollection> FSavedCollection;
    // Owns the moved-out setup until the destructor moves it back; in
    // EnergyAndProteinInTheUsersSetup each loop instance is destroyed before the next is made.
    std::unique_ptr<T3UserRequirementSetup> FSavedSetup;
};

// Builds a list entry of kilo per day and price per kg. The meal strings use a decimal comma, as
// "0,05" reads as 0.05 in the expected totals, and SetTempMealAllocation runs after Meals is set
// so the split comes from those strings.
std::unique_ptr<TFeedInfo> TotalsInfo(double kilo, double price = 0.0, QStringList meals = {})
{
    auto info = std::make_unique<TFeedInfo>(kilo, price);
    info->Meals = meals;
    info->SetTempMealAllocation();
    return info;
}

// 8 kg hay, 2 kg oats, 100 g minerals in three meals; 5 kg pasture unsplit; 1 kg of a
// feed the collection does not know.
void FillRation(TFeedList& ration)
{
    // Hay split 3 + 2 + 3 = 8 kg, a complete allocation.
    ration.Add(101, TotalsInfo(8.0, 0.2, {"3", "2", "3"}));
    ration.Add(102, TotalsInfo(2.0, 0.5, {"1", "0", "1"}));
    // Minerals 0.05 + 0 + 0.05 = 0.1 kg over the three meals.
    ration.Add(103, TotalsInfo(0.1, 4.0, {"0,05", "0", "0,05"}));
    // Pasture with no meals still counts in the daily totals but in no meal total.
    ration.Add(104, TotalsInfo(5.0));
    // Feed 999 is not in the collection: its 1 kg counts in TotalKiloFeed and its price in
    // RationPrice, but it adds no dry matter and no nutrient.
    ration.Add(999, TotalsInfo(1.0, 1.0));
}

} // namespace

TEST(FeedListTotalsTest, RationTotalsPerDay)
{
    TSampleCollection sample;
    TFeedList ration(QStringLiteral("Ration"));
    FillRation(ration);

    struct TCase {
        const char* Nutrient;
        double Total;
    };
    // Chlor 8*6 + 2*1 = 50, Sulphur 8*1.5 + 2*2 = 16, Calcium 8*3 + 2*0.8 + 0.1*150 = 40.6;
    // pasture's 5 kg adds 200 mg iron and 35 g potassium.
    const TCase cases[] = {
        {"Sodium", 14.4},     // 8*0.5 + 2*0.2 + 0.1*100
        {"Potassium", 188.0}, // 8*18 + 2*4.5 + 5*7
        {"Chlor", 50.0},
        {"Sulphur", 16.0},
        {"Iron", 1320.0}, // 800 + 120 + 200 + 200
        {"Calcium", 40.6},
        {"Magnesium", 0.0}, // held by no feed
    };
    // The nutrient name is streamed into a failure so a wrong case is named.
    for (const TCase& c : cases)
        EXPECT_NEAR(ration.TotalAmountOfNutrientGiven(c.Nutrient), c.Total, 1e-9) << c.Nutrient;

    // 8 + 2 + 0.1 + 5 + 1: the unknown feed's kilo is counted here even though it adds no dry
    // matter.
    EXPECT_NEAR(ration.TotalKiloFeed(), 16.1, 1e-12);
    EXPECT_NEAR(ration.TotalKiloDM(), 9.655, 1e-12); // 6.8 + 1.76 + 0.095 + 1
    // Mix dry matter is kg DM over kg as fed in percent: 9.655 * 100 / 16.1 is about 59.97 %.
    EXPECT_NEAR(ration.FeedMixDryMatter(), 9.655 * 100 / 16.1, 1e-9);
    // ((14.4/23 + 188/39.1) - (50/35.5 + 16/16)) * 1000
    EXPECT_NEAR(ration.DCABBalance(), 3025.8203955188937, 1e-6);
    // Roughage iron at half: 400 + 120 + 200 + 100.
    EXPECT_NEAR(ration.GetTrueIron(), 820.0, 1e-9);
    // 1.6 + 1.0 + 0.4 + 1.0 = 4.0; pasture carries no price and the unknown feed's price still
    // counts.
    EXPECT_NEAR(ration.RationPrice(), 8 * 0.2 + 2 * 0.5 + 0.1 * 4 + 1.0, 1e-12);
}

TEST(FeedListTotalsTest, TotalsPerFeedClassSelectionAndMeal)
{
    TSampleCollection sample;
    TFeedList ration;
    FillRation(ration);

    // Roughage calcium is hay alone, 8 * 3 = 24, since pasture holds no calcium; concentrate is
    // oats alone, 2 * 0.8 = 1.6, so the mineral mix falls in neither class.
    EXPECT_NEAR(ration.TotalAmountOfNutrientGivenFromFeedClass("Calcium", RoughageFeedClass), 24.0, 1e-9);
    EXPECT_NEAR(ration.TotalAmountOfNutrientGivenFromFeedClass("Calcium", ConcentrateFeedClass), 1.6, 1e-9);
    // Pasture counts as roughage: 8 * 100 + 5 * 40 = 1000 mg iron.
    EXPECT_NEAR(ration.TotalAmountOfNutrientGivenFromFeedClass("Iron", RoughageFeedClass), 1000.0, 1e-9);

    ration.SelectFeed(102);
    ration.SelectFeed(103);
    // Oats and minerals only: 2 * 0.8 + 0.1 * 150 = 1.6 + 15 = 16.6.
    EXPECT_NEAR(ration.NutrientGivenInSelectedFeeds("Calcium"), 16.6, 1e-9);

    struct TMealCase {
        int Meal;
        double Calcium;
        double BucketCalcium;
    };
    // Meals are indexed from 0; meal 0 holds 3 kg hay, 1 kg oats and 0.05 kg minerals, 9 + 0.8 +
    // 7.5 = 17.3 g, of which 8.3 g is bucket feed. Meal 3 lies past the three meals and gives 0.
    const TMealCase meals[] = {
        {0, 3 * 3 + 1 * 0.8 + 0.05 * 150, 1 * 0.8 + 0.05 * 150},
        {1, 2 * 3, 0.0}, // hay alone: not a bucket feed
        {2, 3 * 3 + 1 * 0.8 + 0.05 * 150, 1 * 0.8 + 0.05 * 150},
        {3, 0.0, 0.0},
    };
    for (const TMealCase& m : meals) {
        EXPECT_NEAR(ration.MealAmountOfNutrientGiven("Calcium", m.Meal), m.Calcium, 1e-9) << m.Meal;
        EXPECT_NEAR(ration.MealAmountOfBucketFeedNutrientGiven("Calcium", m.Meal), m.BucketCalcium, 1e-9)
            << m.Meal;
    }

    // Hay 8 * 0.85 = 6.8 kg DM plus pasture 5 * 0.2 = 1.0; the haylage is not in the ration.
    EXPECT_NEAR(ration.TotalKiloDMFromFeedClass(RoughageFeedClass), 6.8 + 1.0, 1e-12);
}

TEST(FeedListTotalsTest, EnergyAndProteinInTheUsersSetup)
{
    struct TCase {
        int SetupCountry;
        const char* Nutrient;
        double Total;
    };
    const TCase cases[] = {
        // Same expressions as the feeds' origin: the stored values.
        {44, "Energy", 8 * 8.5 + 2 * 13.0},
        {44, "Protein", 8 * 100 + 2 * 110},
        // DE MJ to DE Mcal: hay through ME by regression, oats by unit.
        {1, "Energy", 22.461140138590203},
        // CP to DCP: roughage 0.955 v - 36.69, others 0.95 v - 25.67.
        {46, "Protein", 8 * (0.955 * 100 - 36.69) + 2 * (0.95 * 110 - 25.67)},
        // DE MJ to ME MJ for the hay: (0.8569 * 10 - 0.1757) * 0.85 per kg.
    };
    // Each case builds its own sample collection with that setup; it restores the globals at the
    // end of the iteration before the next case builds another.
    for (const TCase& c : cases) {
        TSampleCollection sample(c.SetupCountry);
        TFeedList ration;
        ration.Add(101, TotalsInfo(8.0));
        ration.Add(102, TotalsInfo(2.0));
        EXPECT_NEAR(ration.TotalAmountOfNutrientGiven(c.Nutrient), c.Total, 1e-6)
            << c.SetupCountry << " " << c.Nutrient;
    }
    // The hay-only check needs setup 46 for energy. Hay's 8.5 MJ as fed at 85 % DM is 10 MJ per kg
    // DM, so (8.569 - 0.1757) * 0.85 = 7.134305 per kg as fed, times 8 kg gives 57.07444.
    TSampleCollection sample(46);
    TFeedList hayOnly;
    hayOnly.Add(101, TotalsInfo(8.0));
    EXPECT_NEAR(hayOnly.TotalAmountOfNutrientGiven("Energy"), 57.07444, 1e-6);
}

TEST(FeedListTotalsTest, EntryAmountsAndEmptyLists)
{
    TSampleCollection sample;
    TFeedInfo info(2.0, 0.0);
    // 2 kg at 0.5 g sodium per kg gives 1 g; a nutrient the feed lacks and a feed the collection
    // lacks both read 0.
    EXPECT_NEAR(info.GetFeedNutrientAmount(101, "Sodium"), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(info.GetFeedNutrientAmount(101, "Selenium"), 0.0);
    EXPECT_DOUBLE_EQ(info.GetFeedNutrientAmount(999, "Sodium"), 0.0);

    TFeedList empty;
    // An empty list reports 100 % dry matter rather than dividing by zero kilos.
    EXPECT_DOUBLE_EQ(empty.FeedMixDryMatter(), 100.0);
    EXPECT_DOUBLE_EQ(empty.DCABBalance(), 0.0);
    // The empty list answers -2147483647 when asked for its first roughage feed.
    EXPECT_EQ(empty.GetFirstRoughageFeedID(), -2147483647);
    EXPECT_EQ(empty.CombineFeedListFeedsToOneFeed(), nullptr);
}

TEST(FeedListTotalsTest, DcabAndIronEdgeCases)
{
    TSampleCollection sample;
    // 46 g sodium alone: 2000 mEq.
    TFeedList minerals;
    // 0.46 kg of the mix at 100 g sodium per kg is 46 g, and 46 / 23 * 1000 = 2000 mEq with
    // nothing to subtract.
    minerals.Add(103, TotalsInfo(0.46));
    EXPECT_NEAR(minerals.DCABBalance(), 2000.0, 1e-9);
    // 10 mg iron from hay and 10 mg from oats: 5 + 10.
    TFeedList iron;
    iron.Add(101, TotalsInfo(0.1));
    // 10/60 kg of oats at 60 mg per kg is 10 mg, counted in full; 0.1 kg hay at 100 mg is 10 mg,
    // halved as roughage to 5.
    iron.Add(102, TotalsInfo(10.0 / 60.0));
    EXPECT_NEAR(iron.GetTrueIron(), 15.0, 1e-9);
}

TEST(FeedListTotalsTest, FeedClassesInTheList)
{
    TSampleCollection sample;
    TFeedList ration;
    FillRation(ration);
    // Hay and pasture are the two roughages; the unknown feed has no type, so only four of the
    // five entries count in the all-types class.
    EXPECT_EQ(ration.GetFeedCount(RoughageFeedClass), 2);
    EXPECT_EQ(ration.GetFeedCount(AllFeedTypesClass), 4); // 999 is unknown
    EXPECT_TRUE(ration.ContainsFeedType(VitMinFeedClass));
    EXPECT_FALSE(ration.ContainsFeedType(DigestiveMedicalFeedClass));
    EXPECT_TRUE(ration.HasPastureFeed());
    ASSERT_NE(ration.GetPastureFeed(), nullptr);
    EXPECT_EQ(ration.GetPastureFeed()->FeedName(), "Spring pasture");
    // Hay is the roughage returned first here, before pasture 104.
    EXPECT_EQ(ration.GetFirstRoughageFeedID(), 101);
    // FillRation makes no selection call, yet one pasture entry is counted here.
    EXPECT_EQ(ration.SelectedCount(pasture), 1);

    TFeedList concentrates;
    concentrates.Add(102, TotalsInfo(1.0));
    // Oats alone: no roughage, so the list answers with its NoRoughageFeedID constant.
    EXPECT_EQ(concentrates.GetFirstRoughageFeedID(), TFeedList::NoRoughageFeedID);
    EXPECT_FALSE(concentrates.HasPastureFeed());
    EXPECT_EQ(concentrates.GetPastureFeed(), nullptr);
}

// A nutrient organizer whose active schema holds Names.
void InstallOrganizer(const QStringList& names)
{
    // One schema named Active with one group holding each name in the given order; a combined feed
    // takes its nutrient list from this sequence.
    QString xml = QStringLiteral("<NutrientOrganizer><NutrientInfo/><NutrientNames/><NutrientSchemas>"
                                 "<NutrientSchema Name=\"Active\"><NutrientGroup Name=\"G\">");
    for (const QString& name : names)
        xml += QStringLiteral("<Nutrient Value=\"%1\"/>").arg(name);
    xml += QStringLiteral("</NutrientGroup></NutrientSchema></NutrientSchemas></NutrientOrganizer>");
    QDomDocument document;
    // ASSERT_TRUE in a void helper returns from the helper on a parse failure, and the test then
    // goes on without an organizer.
    ASSERT_TRUE(document.setContent(xml));
    // Replaces the global organizer; the caller must reset it, as CombinedFeedIsTheMixPerKgAsFed
    // does once its checks are done.
    GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
    GNutrientOrganizer()->LoadfromXMLNode(document.documentElement());
    // The schema is made active for origin 44, the sample feeds' origin.
    GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("Active"));
}

TEST(FeedListTotalsTest, CombinedFeedIsTheMixPerKgAsFed)
{
    TSampleCollection sample;
    InstallOrganizer({"Sodium", "Calcium", "Selenium"});
    SetFixedClock(QDateTime(QDate(2025, 2, 3), QTime(10, 30)));
    TFeedList mix;
    mix.Add(101, TotalsInfo(1.0));
    mix.Add(102, TotalsInfo(1.0));
    // Combining reads the fixed clock for the feed's date, so the clock is reset only afterwards.
    auto feed = mix.CombineFeedListFeedsToOneFeed();
    ResetClock();
    ASSERT_NE(feed, nullptr);
    // Combining leaves both combined feeds selected.
    EXPECT_EQ(mix.SelectedCount(), 2);
    // DM (0.85 + 0.88) / 2 kg = 86.5 %.
    EXPECT_NEAR(feed->DryMatter(), 86.5, 1e-9);
    // Sodium 0.7 g in 1.73 kg DM, brought back to a kg of the mix as fed: 0.35.
    ASSERT_TRUE(feed->HasNutrient("Sodium"));
    // Sodium 1 * 0.5 + 1 * 0.2 = 0.7 g in 1.73 kg DM is about 0.4046 g per kg DM; times 0.865 it
    // is about 0.35 per kg as fed.
    EXPECT_NEAR(feed->GetNutrient("Sodium")->Value(), 0.7 / 1.73 * 86.5 / 100, 1e-12);
    EXPECT_EQ(feed->FeedSource(), ownersource);
    EXPECT_EQ(feed->FeedType(), pasture);
    EXPECT_EQ(feed->BrandID(), 6);
    EXPECT_EQ(feed->Origin(), 44);
    // The date keeps only the clock's day: the 10:30 is dropped to midnight.
    EXPECT_EQ(feed->LastUpDated(), QDateTime(QDate(2025, 2, 3), QTime(0, 0)));
    // Every nutrient of the organizer's sequence, user-defined; none held gives 0.
    EXPECT_EQ(feed->NutrientCount(), 3);
    // Calcium 3 + 0.8 = 3.8 g in 1.73 kg DM, brought to a kg as fed the same way as sodium.
    EXPECT_NEAR(feed->GetNutrient("Calcium")->Value(), 3.8 / 1.73 * 86.5 / 100, 1e-12);
    EXPECT_DOUBLE_EQ(feed->GetNutrient("Selenium")->Value(), 0.0);
    EXPECT_EQ(feed->GetNutrient("Sodium")->NutrientSource(), nsUserdefined);
    GNutrientOrganizer().reset();

    // A list without amounts gives nothing and keeps its selection.
    TFeedList none;
    // A zero-kilo entry gives no dry matter to divide by, so combining returns null.
    none.Add(101, TotalsInfo(0.0));
    EXPECT_EQ(none.CombineFeedListFeedsToOneFeed(), nullptr);
    EXPECT_EQ(none.SelectedCount(), 0);
}

TEST(FeedListTotalsTest, NewEditFeed)
{
    TSampleCollection sample(47);
    // The new feed takes its origin from the active requirement setup, 47 here, and starts with no
    // nutrients and zero dry matter.
    auto feed = TFeedList::GetInitializedNewEditFeed();
    EXPECT_EQ(feed->Origin(), 47);
    EXPECT_EQ(feed->FeedTemplate(), TemplateFeed_NotTemplate);
    EXPECT_EQ(feed->NutrientCount(), 0);
    EXPECT_DOUBLE_EQ(feed->DryMatter(), 0.0);
}

// ---- lookups, selections and orders through the collection ------------------------------

TEST(FeedListFeedsTest, LookupsByName)
{
    TSampleCollection sample;
    TFeedList list;
    FillRation(list);
    // Name lookups ignore case: "OATS", "timothy HAY" and "oats" all find their feeds.
    EXPECT_EQ(list.GetInfoByName("OATS"), list.GetInfo(102));
    EXPECT_TRUE(list.IsFeedNameDuplicated("timothy HAY"));
    EXPECT_FALSE(list.IsFeedNameDuplicated("Barley"));
    ASSERT_NE(list.GetFeed("oats"), nullptr);
    EXPECT_EQ(list.GetFeed("oats")->VarnholdID(), 102);
    EXPECT_EQ(list.GetFeed(999), nullptr);
    ASSERT_NE(list.FeedCollectionProperty(104), nullptr);
    EXPECT_EQ(list.FeedCollectionProperty(104)->FeedName, "Spring pasture");
    // With no collection given, the property lookup yields null.
    EXPECT_EQ(TFeedList::GetFeedProperty(nullptr, 104), nullptr);

    list.RemoveInfo(QStringLiteral("oats")); // the name is compared with case
    EXPECT_TRUE(list.HasFeedID(102));
    list.RemoveInfo(QStringLiteral("Oats"));
    EXPECT_FALSE(list.HasFeedID(102));
    // Removes the brand-1 entries still held, hay and pasture; minerals are brand 2 and the
    // unknown feed has no brand, so both stay.
    list.RemoveBrandInfos(1);
    EXPECT_EQ(list.FeedIDs(), (QList<int>{103, 999}));
}

TEST(FeedListFeedsTest, SelectionsByClassTypeAndBrand)
{
    TSampleCollection sample;
    TBrands savedBrands;
    TFeedList list;
    FillRation(list);
    list.Add(-5, TotalsInfo(1.0));
    // Selects every entry, the unknown 999 included; the class selections below show what each one
    // keeps.
    list.SelectAllFeeds();

    // Reads the selection as strings through the list's own out-parameter call.
    const auto selected = [&list] {
        QStringList ids;
        list.GetIDsOfSelectedFeedsAsStringList(ids);
        return ids;
    };
    // Class 7 holds none of these feeds, so every known entry is deselected while 999, having no
    // class, stays selected.
    list.SelectAllFeedClassIdenticalFeeds(7); // the empty class: known entries deselected
    EXPECT_EQ(selected(), QStringList{"999"});
    // Class 0 takes hay, haylage and pasture; class 1 then adds oats; the mineral mix is in
    // neither.
    list.SelectAllFeedClassIdenticalFeeds(0);
    EXPECT_EQ(selected(), (QStringList{"-5", "101", "104", "999"}));
    list.AddSelectionOfFeedClassIdenticalFeeds(1);
    EXPECT_EQ(selected(), (QStringList{"-5", "101", "102", "104", "999"}));
    // A type selection leaves only the hay; unlike the class calls, it also drops the unknown 999.
    list.SelectAllFeedTypeIdenticalFeeds(hay);
    EXPECT_EQ(selected(), QStringList{"101"});
    list.SelectBrandedFeeds(2);
    EXPECT_EQ(selected(), QStringList{"103"});
    list.ClearFeedSelections();
    list.SelectFeed(QStringLiteral("Oats"));
    // Selecting oats under two spellings still leaves a single selected ID.
    list.SelectFeed(QStringLiteral("oats"));
    EXPECT_EQ(selected(), QStringList{"102"});
    EXPECT_EQ(list.SelectedCount(vitminmix), 1);

    // The brand registry is cleared and filled so brand names can be matched; it is cleared again
    // at the end so later tests do not see these brands.
    GBrands().Clear();
    GBrands().AddBrand(1, std::make_unique<TBrand>(1, QStringLiteral("GENERIC44")));
    GBrands().AddBrand(2, std::make_unique<TBrand>(2, QStringLiteral("Mineralco")));
    // The brand name is matched without case: "MINERALCO" finds brand 2 and so the mineral mix.
    list.SelectBrandedFeeds(QStringLiteral("MINERALCO"));
    EXPECT_EQ(selected(), QStringList{"103"});
    // Oats is the grain of brand 1, registered above as "GENERIC44", and is the one selected.
    list.SelectAllFeedTypeIdenticalGenericFeeds(grain);
    EXPECT_EQ(selected(), QStringList{"102"});
    GBrands().Clear();
}

TEST(FeedListFeedsTest, FeedTypeOrder)
{
    TSampleCollection sample;
    TFeedList list;
    FillRation(list);
    list.Add(-5, TotalsInfo(1.0));
    QList<int> ids;
    list.GetFeedIDsTypeSortedAsIDList(ids);
    // pasture, haylage, hay, grain, vitminmix; the unknown feed is left out.
    EXPECT_EQ(ids, (QList<int>{104, -5, 101, 102, 103}));
    // The call adds to ids without clearing it, so a second call doubles the five IDs to ten;
    // callers must clear the list first.
    list.GetFeedIDsTypeSortedAsIDList(ids); // appends
    EXPECT_EQ(ids.size(), 10);
}

TEST(FeedListFeedsTest, MealAllocationCompleteness)
{
    TSampleCollection sample;
    const TFormatSettings saved = GFormatSettings();
    // The separator is set to a point so the expected lines read "5.00" and "0.10"; the
    // comma-decimal meal strings still read as 1 and 0.9 kg.
    GFormatSettings().DecimalSeparator = u'.';
    TFeedList list;
    list.Add(101, TotalsInfo(8.0, 0.0, {"3", "2", "3"}));   // complete
    list.Add(102, TotalsInfo(2.0, 0.0, {"1", "0,9"}));      // 95 %: 0.10 kg left
    list.Add(103, TotalsInfo(0.1, 0.0, {"0,05"}));          // 50 g left
    list.Add(104, TotalsInfo(5.0));                         // not split
    list.Add(999, TotalsInfo(3.0));                         // unknown: not listed
    // The call appends to the lines it is given: "kept" stays first.
    QStringList lines{"kept"};
    EXPECT_FALSE(list.IsMealAllocationComplete(lines));
    // The settings are restored once the lines are built and before they are compared.
    GFormatSettings() = saved;
    // The amount left is shown in kg for pasture and oats and in grams for the 0.05 kg of
    // minerals; the unknown feed is not listed.
    EXPECT_EQ(lines, (QStringList{"kept", "Spring pasture:  5.00 Kg", "Oats:  0.10 Kg",
                                  "Mineral mix:  50 g"}));

    TFeedList zero;
    zero.Add(101, TotalsInfo(0.0));
    QStringList none;
    // A zero-kilo entry has nothing to split, so the allocation counts as complete.
    EXPECT_TRUE(zero.IsMealAllocationComplete(none));
}

TEST(FeedListFeedsTest, StableListElementAndCopy)
{
    TSampleCollection sample;
    TFeedList stable(QStringLiteral("Stable"));
    stable.IsStableFeedList = true;
    stable.Add(101, TotalsInfo(0.0, 0.0)); // guaranty feed without amount or price: not written
    stable.Add(102, TotalsInfo(0.0, 2.0)); // priced: written
    stable.Add(-5, TotalsInfo(0.0, 0.0));  // the user's own feed: written
    stable.Add(999, TotalsInfo(1.0, 1.0)); // unknown: not written
    TFeedList copy;
    copy.CreateCopyFeedList(stable);
    // The copy holds only what the stable list writes: the user's own feed and the priced oats.
    EXPECT_EQ(copy.FeedIDs(), (QList<int>{-5, 102}));
    EXPECT_FALSE(copy.IsStableFeedList); // a new list: only the mix flag comes from the element
    EXPECT_FALSE(copy.IsQuickFeedList);
}

TEST(FeedListFeedsTest, CreateTestList)
{
    TSampleCollection sample;
    auto list = TFeedList::CreateTest();
    EXPECT_EQ(list->FeedListName, "FeedListTest");
    // The test list takes 101 and 102 from the collection; the haylage, with its negative ID, is
    // not among them.
    EXPECT_EQ(list->FeedIDs(), (QList<int>{101, 102}));
    // CreateTest gives oats 102 kg at a price of 255, as these checks expect.
    EXPECT_DOUBLE_EQ(list->GetKilo(102), 102.0);
    EXPECT_DOUBLE_EQ(list->GetPrice(102), 255.0);

    // Fewer feeds give fewer entries; no collection gives an empty list.
    GFeedCollection() = std::make_shared<TFeedCollection>();
    GFeedCollection()->AddFeed(2147483000, std::make_shared<TFeed>());
    GFeedCollection()->AddFeed(-4, std::make_shared<TFeed>());
    // Only the positive ID enters the list: -4 is skipped like the haylage above.
    EXPECT_EQ(TFeedList::CreateTest()->FeedIDs(), QList<int>{2147483000});
    // The collection is reset here and the sample collection's destructor brings it back.
    GFeedCollection().reset();
    EXPECT_EQ(TFeedList::CreateTest()->Count(), 0);
}

// ---- the list and the collection ---------------------------------------------------------

TEST(FeedListCompletenessTest, ReportingAndRemovingUnknownFeeds)
{
    TSampleCollection sample;
    TFeedList list;
    FillRation(list);
    list.Add(-5, TotalsInfo(1.0));
    list.Add(-77, TotalsInfo(1.0));
    QStringList report{"x"};
    // Reporting removes nothing: the list still holds seven entries, and the two unknown IDs come
    // ahead of the line already in the report.
    list.ReportFeedsNotInFeedCollection(report);
    EXPECT_EQ(report, (QStringList{"-77", "999", "x"}));
    EXPECT_EQ(list.Count(), 7);
    list.InitMissingFeedCount();
    // Two entries, 999 and -77, are not in the collection.
    EXPECT_EQ(list.MissingFeedCount(), 2);

    QStringList users;
    // Only -5 is listed as a user feed; -77 is negative but not in the collection.
    list.GetUserFeedIDsAsStringList(users);
    EXPECT_EQ(users, QStringList{"-5"});

    TFeedList cleaned;
    FillRation(cleaned);
    cleaned.Add(-5, TotalsInfo(1.0));
    // Only the unknown 999 goes; the user's haylage stays.
    cleaned.RemoveFeedsNotInFeedCollection();
    EXPECT_EQ(cleaned.FeedIDs(), (QList<int>{-5, 101, 102, 103, 104}));
    // RemoveIllegalFeeds also drops the user's own feed -5.
    cleaned.RemoveIllegalFeeds();
    EXPECT_EQ(cleaned.FeedIDs(), (QList<int>{101, 102, 103, 104}));

    // Unlike RemoveIllegalFeeds, this keeps the known user feed -5, drops the unknown -77 and 999,
    // and leaves all five remaining entries selected.
    list.RemoveIllegalFeedInfos();
    EXPECT_EQ(list.FeedIDs(), (QList<int>{-5, 101, 102, 103, 104}));
    EXPECT_EQ(list.SelectedCount(), 5);
}

TEST(FeedListCompletenessTest, AllKnownListIsLeftAlone)
{
    TSampleCollection sample;
    TRecordingNotifier notifier;
    // The log is read before, so a list with every feed known can be shown to add no line.
    const QStringList logBefore = ProgramLogLines();
    TFeedList list;
    list.Add(101, TotalsInfo(1.0));
    list.Add(-5, TotalsInfo(1.0));
    const QDateTime updated = list.LastUpdated();
    list.ManageFeedListCompleteness(true, QStringLiteral("Bella"));
    list.RemoveIllegalFeedInfos();
    EXPECT_EQ(list.Count(), 2);
    list.ClearFeedSelections();
    list.ManageFeedListCompleteness(true, QStringLiteral("Bella"));
    EXPECT_EQ(list.SelectedCount(), 0);
    // With nothing to remove, neither the date nor the selection changes, and no question is
    // asked.
    EXPECT_EQ(list.LastUpdated(), updated);
    EXPECT_TRUE(notifier.Questions.isEmpty());
    EXPECT_EQ(ProgramLogLines(), logBefore);
}

TEST(FeedListCompletenessTest, HorseListIsCleanedAndTheUserTold)
{
    TSampleCollection sample;
    TRecordingNotifier notifier;
    SetFixedClock(QDateTime(QDate(2025, 4, 9), QTime(16, 45)));
    TFeedList list;
    for (int id : {-12, -3, 45, 101, 102})
        list.Add(id, TotalsInfo(1.0));
    // The first argument true makes the list ask the user a Continue question; the three unknown
    // feeds are removed and the two left are selected.
    list.ManageFeedListCompleteness(true, QStringLiteral("Bella"));
    ResetClock();

    EXPECT_EQ(list.FeedIDs(), (QList<int>{101, 102}));
    EXPECT_EQ(list.SelectedCount(), 2);
    // The update date is the clock's day at midnight; the 16:45 is dropped.
    EXPECT_EQ(list.LastUpdated(), QDateTime(QDate(2025, 4, 9), QTime(0, 0)));
    ASSERT_EQ(notifier.Questions.size(), 1);
    const auto& q = notifier.Questions[0];
    EXPECT_EQ(q.Kind, TDialogKind::Continue);
    // The caption starts with the count of removed feeds, 3.
    EXPECT_EQ(q.Caption, "3 " + TranslateTextLowerFirst("OutDatedFeedsAreDeletedTxt"));
    EXPECT_TRUE(q.Text.contains("Bella")) << q.Text.toStdString();
    // User feeds and guaranty feeds are listed in separate blocks, each with its own count: -3 and
    // -12, then 45.
    EXPECT_TRUE(q.Text.contains("2 " + TranslateText("UserDefinedFeedsTxt") + ": \r\n-3, -12"))
        << q.Text.toStdString();
    EXPECT_TRUE(q.Text.contains("\r\n1 " + TranslateText("GuarantyFeedsTxt") + ": \r\n45"))
        << q.Text.toStdString();
    const QString log = ProgramLogLines().join("\n");
    EXPECT_TRUE(log.contains("ManageFeedListCompleteness: .....Deleted outdated IDs Bella"));
    EXPECT_TRUE(log.contains(".....Deleted outdated IDs 2 UserFeedIDs=-3, -12"));
    EXPECT_TRUE(log.contains(".....Deleted outdated IDs 1 GuarantyFeedIDs=45"));
}

TEST(FeedListCompletenessTest, OtherListsAreCleanedWithoutAQuestion)
{
    TSampleCollection sample;
    TRecordingNotifier notifier;
    TFeedList list;
    list.Add(-3, TotalsInfo(1.0));
    list.Add(101, TotalsInfo(1.0));
    // With false the unknown -3 is removed without a question and nothing is selected.
    list.ManageFeedListCompleteness(false, QStringLiteral("Stable list"));
    EXPECT_EQ(list.FeedIDs(), QList<int>{101});
    EXPECT_EQ(list.SelectedCount(), 0);
    EXPECT_TRUE(notifier.Questions.isEmpty());
}

TEST(FeedListCompletenessTest, AnEmptyOrMissingCatalogueRemovesNothing)
{
    // Gives the error log a place of its own, so the file read at the end holds only this test's
    // lines.
    TTempDataRoot root;
    TSampleCollection sample;
    TRecordingNotifier notifier;
    for (bool missing : {false, true}) {
        // Both an empty collection and none at all make every removal step keep the list as it is.
        GFeedCollection() = missing ? nullptr : std::make_shared<TFeedCollection>();
        TFeedList list;
        list.Add(-3, TotalsInfo(1.0));
        list.Add(101, TotalsInfo(2.0));
        list.ManageFeedListCompleteness(true, QStringLiteral("Bella"));
        list.RemoveFeedsNotInFeedCollection();
        list.RemoveIllegalFeedInfos();
        EXPECT_EQ(list.FeedIDs(), (QList<int>{-3, 101})) << missing;
        // User feeds still go; the unknown test is not trusted.
        list.Add(999, TotalsInfo(1.0));
        // RemoveIllegalFeeds still drops the user feed -3 but keeps 999, since an empty catalogue
        // cannot tell which feeds are unknown.
        list.RemoveIllegalFeeds();
        EXPECT_EQ(list.FeedIDs(), (QList<int>{101, 999})) << missing;
        EXPECT_TRUE(notifier.Questions.isEmpty());
    }
    // Both the completeness check and RemoveIllegalFeeds write to the error log what they did not
    // do.
    QFile log(ErrorLogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("ManageFeedListCompleteness: the feed catalogue is empty or not loaded; "
                              "no feed was removed from Bella"));
    EXPECT_TRUE(text.contains("RemoveIllegalFeeds: the feed catalogue is empty"));
}

TEST(FeedListCompletenessTest, RepresentingCollections)
{
    TSampleCollection sample;
    const TFeedCollection* collection = GFeedCollection().get();
    TFeedList list;
    list.Add(500, TotalsInfo(1.0));
    // The list is replaced by one empty entry per collection feed; 500, not in the collection, is
    // gone.
    list.RepresentFeedsInFeedCollection(collection);
    EXPECT_EQ(list.FeedIDs(), (QList<int>{-5, 101, 102, 103, 104}));
    EXPECT_TRUE(list.GetInfo(101)->IsEmpty());
    // With a brand only brand-1 feeds are kept: hay, oats and pasture.
    list.RepresentFeedsInFeedCollection(collection, 1);
    EXPECT_EQ(list.FeedIDs(), (QList<int>{101, 102, 104}));
    // An empty brand list changes nothing; brands 2 and 6 then give all five IDs.
    list.RepresentMultipleFeedsInFeedCollection(collection, {});
    EXPECT_EQ(list.FeedIDs(), (QList<int>{101, 102, 104}));
    list.RepresentMultipleFeedsInFeedCollection(collection, {2, 6});
    EXPECT_EQ(list.FeedIDs(), (QList<int>{-5, 101, 102, 103, 104}));
    // Guaranty feeds only: pasture is a public source and -5 the owner's.
    list.RepresentGuarantyFeedsInFeedCollection(collection);
    EXPECT_EQ(list.FeedIDs(), (QList<int>{101, 102, 103}));
    list.RepresentUserFeedsInFeedCollection(collection);
    EXPECT_EQ(list.FeedIDs(), QList<int>{-5});
    // A null collection leaves the list as it was.
    list.RepresentFeedsInFeedCollection(nullptr);
    EXPECT_EQ(list.FeedIDs(), QList<int>{-5});

    TFeedList stable;
    stable.Add(102, TotalsInfo(3.0, 1.5));
    // Adds the missing guaranty feeds 101 and 103 while oats keeps its 3 kg and price 1.5.
    stable.ExpandWithGuarantyFeeds();
    EXPECT_EQ(stable.FeedIDs(), (QList<int>{101, 102, 103}));
    EXPECT_DOUBLE_EQ(stable.GetKilo(102), 3.0);
    EXPECT_DOUBLE_EQ(stable.GetPrice(102), 1.5);
}

// A stable list's guaranty entries are made at their first use: until then the list must
// read, write and change as the list with the entries made at once.
TEST(FeedListCompletenessTest, GuarantyEntriesMadeLateAreTheEntriesMadeAtOnce)
{
    TSampleCollection sample;
    TFeedList atOnce(QStringLiteral("Stable"));
    TFeedList late(QStringLiteral("Stable"));
    for (TFeedList* list : {&atOnce, &late}) {
        list->IsStableFeedList = true;
        list->Add(102, TotalsInfo(0.0, 1.5));
        list->Add(-5, TotalsInfo(0.0));
    }
    // Adding 102 again does not replace the priced entry, so atOnce keeps oats at 1.5, as late
    // does.
    for (int id : {101, 102, 103})
        atOnce.Add(id, std::make_unique<TFeedInfo>());
    late.ExpandWithGuarantyFeeds();
    // A second expansion must not add entries twice or change what is written.
    late.ExpandWithGuarantyFeeds(); // the tree expands it again

    const auto written = [](const TFeedList& list) {
        QStringList lines;
        list.FeedListAsXML(lines, 0);
        return lines;
    };
    const auto writtenIDs = [&](const TFeedList& list) {
        QList<int> ids;
        // Only the <FeedID> lines are picked out, so the IDs can be compared apart from the rest
        // of the XML.
        for (const QString& line : written(list))
            if (line.trimmed().startsWith(QStringLiteral("<FeedID>")))
                ids << line.trimmed().remove(QStringLiteral("<FeedID>")).remove(QStringLiteral("</FeedID>")).toInt();
        return ids;
    };
    // Written before any entry is made: the priced and the own feed only.
    EXPECT_EQ(written(late), written(atOnce));
    EXPECT_EQ(writtenIDs(late), (QList<int>{-5, 102}));
    EXPECT_TRUE(late.HasFeedID(101));
    // Add reports false for 101 because the list already counts it as held, even before the entry
    // is made.
    EXPECT_FALSE(late.Add(101, TotalsInfo(4.0))); // the empty entry is held already

    // A waiting entry the writer must write (its feed became the user's own) comes in ID
    // order among the held ones.
    std::shared_ptr<TFeed> hay = GFeedCollection()->GetFeed(101);
    // The feed is removed and added again so the collection holds hay as an owner feed; the shared
    // pointer keeps the object alive between the two calls. Both lists see the change, since they
    // read the collection when writing.
    GFeedCollection()->RemoveFeed(101);
    hay->SetFeedSource(ownersource);
    GFeedCollection()->AddFeed(101, hay);
    EXPECT_EQ(writtenIDs(late), (QList<int>{-5, 101, 102}));
    EXPECT_EQ(written(late), written(atOnce));

    // The checksums must match, so a late list cannot look changed just because its entries are
    // not yet made.
    EXPECT_EQ(late.CheckSumNow(), atOnce.CheckSumNow());
    // Pasture 104 is not a guaranty feed, so it never joins.
    EXPECT_EQ(late.FeedIDs(), (QList<int>{-5, 101, 102, 103}));
    EXPECT_TRUE(late.GetInfo(103)->IsEmpty());
    late.GetInfo(103)->SetPrice(2.0);
    atOnce.GetInfo(103)->SetPrice(2.0);
    late.RemoveInfo(101);
    atOnce.RemoveInfo(101);
    EXPECT_EQ(written(late), written(atOnce));
    EXPECT_EQ(late.FeedIDs(), atOnce.FeedIDs());

    TFeedList cleared;
    cleared.ExpandWithGuarantyFeeds();
    // Clearing must also drop the entries that were still waiting to be made.
    cleared.Clear();
    EXPECT_FALSE(cleared.HasFeedID(101));
    EXPECT_EQ(cleared.Count(), 0);
}

TEST(FeedListCompletenessTest, CalculatorWindows)
{
    // Shipped texts are loaded so TranslateText gives the words the message is built from.
    UseShippedTexts(44);
    TSampleCollection sample;
    TRecordingNotifier notifier;
    TRecordingFeedListWindows windows;
    auto list = std::make_unique<TFeedList>(QStringLiteral("Mix"));
    list->Add(101, TotalsInfo(1.0));
    list->Add(999, TotalsInfo(1.0));
    // Opening the calculator first removes the unknown 999 and sends one message that starts with
    // the list's name and the count, and lists the removed IDs.
    list->ShowfrmFeedCalculator();
    QObject* first = windows.FeedCalculatorOf(list.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list->FeedIDs(), QList<int>{101});
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages[0].startsWith("Mix\r\n1 " + TranslateText("FeedsTxt")));
    EXPECT_TRUE(notifier.Messages[0].contains("\r\n999\r\n"));
    EXPECT_TRUE(notifier.Messages[0].endsWith("These feeds were removed from the list."));

    // Every call opens a new calculator; nothing is missing the second time.
    list->ShowfrmFeedCalculator();
    EXPECT_NE(windows.FeedCalculatorOf(list.get()), first);
    EXPECT_EQ(windows.Created(TRecordingFeedListWindows::CalculatorWindow), 2);
    EXPECT_EQ(notifier.Messages.size(), 1);
    // After opening, the start checksum equals the current one, so the removal does not count as
    // an unsaved change.
    EXPECT_EQ(list->StartChecksum, list->CheckSumNow());

    // Destroying the list calls ListDestroyed once, and both windows are marked as told.
    list.reset(); // the windows are told the list is gone
    EXPECT_EQ(windows.Calls, (QStringList{"ShowFeedCalculator", "ShowFeedCalculator", "ListDestroyed"}));
    EXPECT_TRUE(windows.Windows[0].ToldListDestroyed);
    EXPECT_TRUE(windows.Windows[1].ToldListDestroyed);
}

TEST(FeedListCompletenessTest, CalculatorWithoutWindowsStillRemovesMissingFeeds)
{
    TSampleCollection sample;
    TRecordingNotifier notifier;
    TFeedList list(QStringLiteral("Mix"));
    list.Add(101, TotalsInfo(1.0));
    list.Add(999, TotalsInfo(1.0));
    // Without a window recorder the missing feed is still removed and the user still told.
    list.ShowfrmFeedCalculator();
    EXPECT_EQ(list.FeedIDs(), QList<int>{101});
    EXPECT_EQ(notifier.Messages.size(), 1);
}

TEST(FeedListCompletenessTest, CalculatorWithAnEmptyCatalogueRemovesNothing)
{
    UseShippedTexts(44);
    TTempDataRoot root;
    TSampleCollection sample;
    TRecordingNotifier notifier;
    TRecordingFeedListWindows windows;
    // The empty collection replaces the sample one, so 101 cannot be checked and is kept, and the
    // message says nothing was removed.
    GFeedCollection() = std::make_shared<TFeedCollection>();
    TFeedList list(QStringLiteral("Mix"));
    list.Add(101, TotalsInfo(1.0));
    list.ShowfrmFeedCalculator();
    EXPECT_EQ(list.FeedIDs(), QList<int>{101});
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages[0].contains("No feeds were removed"));
}

// The typical road against the stand-in server: the ration's feeds are known from the
// catalogue and downloaded the first time a total needs them.
TEST(FeedListStandInTest, RationFeedsAreDownloadedOnFirstUse)
{
    // The user ID the server is queried with for the user's feed properties.
    constexpr int TestUser = 1002;
    // Clears any feeds left in the collections and puts the server online, so downloads start from
    // an empty collection.
    ResetFeedCollections();
    SetServerOnline(true);
    UserAccount().UserID = TestUser;
    TRecordingNotifier notifier;
    {
        TDevServerProcess server;
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        server.UseForClient();
        auto collection = std::make_shared<TFeedCollection>();
        // Only the property dictionary is filled; FeedCount stays 0 until a total loads a feed.
        ASSERT_TRUE(collection->PopulateUserFeedPropertiesDictionary(TestUser));
        GFeedCollection() = collection;

        TFeedList ration;
        ration.Add(3001, TotalsInfo(8.0)); // meadow hay, 86 % DM, 4 g calcium per kg DM
        ration.Add(3011, TotalsInfo(2.0)); // oats, 87 % DM, 1 g calcium per kg DM
        ration.Add(424242, TotalsInfo(1.0)); // not in the catalogue
        // Nothing is loaded by the in-memory total.
        EXPECT_DOUBLE_EQ(ration.TotalKiloDMFromFeedClass(AllFeedTypesClass), 0.0);
        EXPECT_EQ(collection->FeedCount(), 0);
        // 8 * 0.86 + 2 * 0.87, loading both feeds.
        EXPECT_NEAR(ration.TotalKiloDM(), 8.62, 1e-9);
        EXPECT_EQ(collection->FeedCount(), 2);
        // Hay alone is roughage: 8 * 0.86 = 6.88 kg DM.
        EXPECT_NEAR(ration.TotalKiloDMFromFeedClass(RoughageFeedClass), 6.88, 1e-9);
        // 8 * 4 * 0.86 + 2 * 1 * 0.87
        EXPECT_NEAR(ration.TotalAmountOfNutrientGiven("Calcium"), 29.26, 1e-6);
        EXPECT_EQ(ration.GetFirstRoughageFeedID(), 3001);
        EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join("|").toStdString();
    }
    // Runs after the scope has ended and the server object is gone, leaving the collections,
    // account and online flag as the next test expects.
    ResetFeedCollections();
    ResetUserAccount();
    SetServerOnline(true);
}
