// The horse window's page flow and reproduction rules without a window: dates, category
// decisions, the tab table and the ready images (fixed clock).
#include "HorseTestSupport.h"

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horsepages/uHorsePageFlow.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/stable/uStable.h"

namespace {

class HorsePageFlowTest : public THorseFixture {};

// Today() is fixed at 15 June 2025, so each date below is exact. Worked example: step 2 goes back
// 30 (June) + 2 = 32 days to 14 May, and step 3 goes back 31 (May) + 2 = 33 more days to 11 April.
TEST_F(HorsePageFlowTest, ReproductionDates)
{
    const QDate today = Today(); // 15 June 2025
    // Month 1 is today; every further month goes back by the days of the month the date
    // is in plus 2.
    EXPECT_EQ(MonthStepDate(today, 1), today);
    // The month counted is the one the date is in, so the first step back from a June date uses
    // June's 30 days.
    EXPECT_EQ(MonthStepDate(today, 2), today.addDays(-(30 + 2)));
    const QDate two = today.addDays(-32); // 14 May
    // The second step starts from 14 May, so it uses May's 31 days, not June's.
    EXPECT_EQ(MonthStepDate(today, 3), two.addDays(-(31 + 2)));

    // Whole months of 30.4375 days, in either order, truncated.
    EXPECT_EQ(WholeMonthsBetween(today.addDays(-30), today), 0);
    // 31 / 30.4375 is about 1.02, so the result is 1. With 30 days the result stays 0.
    EXPECT_EQ(WholeMonthsBetween(today.addDays(-31), today), 1);
    // The later date comes first here: 61 / 30.4375 is about 2.004, and the order of the arguments
    // does not change the result.
    EXPECT_EQ(WholeMonthsBetween(today, today.addDays(-61)), 2);
    // 60 / 30.4375 is about 1.97, which truncates to 1, not 2. This shows the division is cut off
    // rather than rounded.
    EXPECT_EQ(WholeMonthsBetween(today.addDays(-60), today), 1);

    // Each row holds the call's result, computed when the array is built, next to the expected
    // value, so a failure is reported under the row's name.
    struct TCase {
        const char* Name;
        bool Actual;
        bool Expected;
    } cases[] = {
        {"mating 375 days back", IsPlausibleMatingDate(today.addDays(-375)), true},
        {"mating 376 days back", IsPlausibleMatingDate(today.addDays(-376)), false},
        {"mating tomorrow", IsPlausibleMatingDate(today.addDays(1)), true},
        {"mating in two days", IsPlausibleMatingDate(today.addDays(2)), false},
        {"no mating date", IsPlausibleMatingDate(QDate()), false},
        {"partus 500 days back", IsPlausibleParturitionDate(today.addDays(-500)), true},
        {"partus 501 days back", IsPlausibleParturitionDate(today.addDays(-501)), false},
        {"new mating at partus + 7", IsNewMatingDateAccepted(today.addDays(-33), today.addDays(-40)), false},
        {"new mating at partus + 8", IsNewMatingDateAccepted(today.addDays(-32), today.addDays(-40)), true},
        {"new mating before partus", IsNewMatingDateAccepted(today.addDays(-50), today.addDays(-40)), false},
    };
    // The rows bracket each window from both sides: a mating date from 375 days back up to
    // tomorrow, a partus date up to 500 days back, and a new mating date from 8 days after the
    // partus onward.
    for (const TCase& c : cases)
        EXPECT_EQ(c.Actual, c.Expected) << c.Name;
}

// DecideCategoryChange takes the previous and chosen category, the birth date and the mating date,
// and returns either ccApply or the question the window must ask first.
TEST_F(HorsePageFlowTest, CategoryChangeDecisions)
{
    const QDate today = Today();
    // An 8-year-old counts as adult in every row, while a 2-year-old is below the age that the
    // "just three years" row lets pass without a question.
    const QDate adult = today.addYears(-8);
    const QDate twoYears = today.addYears(-2);
    // The rows with a pregnant mare differ only in target and mating date: training asks to end
    // the pregnancy only while the date is still plausible (100 days back), and 400 days back is
    // past the 375-day window, so the change applies.
    struct TCase {
        const char* Name;
        TAnimalCategory Previous;
        TAnimalCategory Chosen;
        QDate Birth;
        QDate Mating;
        TCategoryChangeStep Expected;
    } cases[] = {
        {"adult to young", acMaintenance, acYoung, adult, QDate(), ccRefuseYoung},
        {"young stays young", acYoung, acYoung, twoYears, QDate(), ccApply},
        {"two-year-old to maintenance", acYoung, acMaintenance, twoYears, QDate(), ccAskAdultAge},
        {"just three years", acYoung, acMaintenance, today.addYears(-3), QDate(), ccApply},
        {"pregnant to training, plausible", acPregnant, acTraining, adult, today.addDays(-100), ccAskEndPregnancy},
        {"pregnant to training, date gone", acPregnant, acTraining, adult, today.addDays(-400), ccApply},
        {"pregnant to maintenance", acPregnant, acMaintenance, adult, today.addDays(-100), ccApply},
        {"adult to lactating", acMaintenance, acLactating, adult, QDate(), ccApply},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DecideCategoryChange(c.Previous, c.Chosen, c.Birth, c.Mating), c.Expected) << c.Name;
}

// The two weights added below are observed (registration 1). Applying the adult age must replace
// them with a single unobserved weight at the breed's adult weight.
TEST_F(HorsePageFlowTest, AdultAgeLeavesOneUnobservedBreedWeight)
{
    auto horse = MakeYoungHorse(700);
    horse->BodyWeights.Add(DateToDelphiSerial(Today().addDays(-30)), 310, 1);
    horse->BodyWeights.Add(DateToDelphiSerial(Today()), 330, 1);
    // The returned birth date must be 60 months back and must also be written to the horse.
    const QDate birth = ApplyAdultAge(*horse);
    EXPECT_EQ(birth, Today().addMonths(-60));
    EXPECT_EQ(horse->Data.BirthDate, birth);
    ASSERT_EQ(horse->BodyWeights.Count(), 1);
    const TWeight* w = horse->BodyWeights.GetWeight(0);
    EXPECT_DOUBLE_EQ(w->Weight, horse->HorseBreedAdultBodyWeight());
    EXPECT_DOUBLE_EQ(w->Date, DateToDelphiSerial(Today()));
    // Registration 0 marks the one weight left as not observed, unlike the two added with 1.
    EXPECT_EQ(w->WeightRegistration, 0);
}

// A ration of the given feed types at the given kilos, in a collection of its own.
class HorseTabRationFeeds {
public:
    // Saves the global feed collection and installs an empty one. The destructor puts the saved
    // one back, so feeds added here never reach tests that run afterwards.
    HorseTabRationFeeds() : FSaved(GFeedCollection()) { GFeedCollection() = std::make_shared<TFeedCollection>(); }
    ~HorseTabRationFeeds() { GFeedCollection() = FSaved; }
    // Each call makes a feed with the next ID (901, 902, …), registers it in the temporary
    // collection and puts it on the horse's feed list at the given kilos.
    void Give(THorse& Horse, TFeedType Type, double Kilo)
    {
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(++FNext);
        feed->SetFeedName(QStringLiteral("Feed %1").arg(FNext));
        feed->SetFeedType(Type);
        feed->SetDryMatter(88);
        GFeedCollection()->AddFeed(FNext, feed);
        Horse.FeedList->Add(FNext, std::make_unique<TFeedInfo>(Kilo, 0.0));
    }

private:
    std::shared_ptr<TFeedCollection> FSaved;
    int FNext = 900;
};

// HorseTabRule takes the page shown, whether the horse was just created, and the ration state. It
// returns a map from tab to visibility, and a tab left out of the map is not touched.
TEST_F(HorsePageFlowTest, TabTable)
{
    HorseTabRationFeeds feeds;
    auto none = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 500);
    auto pasture = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 500);
    feeds.Give(*pasture, TFeedType::pasture, 8);
    auto zero = MakeHorse(acMaintenance, seMale, sbWarmBlood, 500);
    feeds.Give(*zero, hay, 0);
    auto fed = MakeHorse(acMaintenance, seMale, sbWarmBlood, 500);
    feeds.Give(*fed, TFeedType::pasture, 8);
    feeds.Give(*fed, hay, 4);

    using TTabs = QMap<THorsePage, bool>;
    using TPages = QList<THorsePage>;
    // QMap iterates in ascending key order, so the expected lists below must follow the order of
    // the THorsePage values.
    auto shown = [](const TTabs& Tabs) {
        TPages pages;
        for (auto it = Tabs.begin(); it != Tabs.end(); ++it)
            if (it.value())
                pages << it.key();
        return pages;
    };

    // Just created: only the overview, then only the feeding tab.
    const TTabs overview = HorseTabRule(tpOverview, true, HorseRationState(*none));
    EXPECT_EQ(shown(overview), TPages{hpOverview});
    // The default of true makes a tab missing from the map fail too: each of these tabs must be
    // present and hidden.
    for (THorsePage hidden : {hpFeeding, hpProperties, hpBodyWeight, hpDiary, hpTreatments, hpReports})
        EXPECT_EQ(overview.value(hidden, true), false) << hidden;
    // For a just-created horse on the feed selection page, only the feeding tab is shown and the
    // ration tab is hidden, even though the horse has feeds.
    const TTabs selection = HorseTabRule(tpFeedSelection, true, HorseRationState(*fed));
    EXPECT_EQ(shown(selection), TPages{hpFeeding});
    EXPECT_EQ(selection.value(hpRation, true), false);

    // The reports tab is the other horse's own business.
    EXPECT_FALSE(HorseTabRule(tpOverview, false, HorseRationState(*fed)).contains(hpReports));

    // Rows cover a horse with no feeds, one on pasture only, one with 0 kg of hay, and one with
    // pasture plus 4 kg of hay. Pasture alone never shows the meal sheet, and 0 kg never shows the
    // ration tab.
    struct TCase {
        const char* Name;
        THorseTabPage Page;
        const THorse* Horse;
        TPages Shown;
    } cases[] = {
        {"pasture only: never the meal sheet", tpAllocation, pasture.get(), {hpAllocateFeed, hpRation}},
        {"pasture only, ration page", tpRation, pasture.get(), {hpRation}},
        {"0 kg: no ration tab", tpAllocation, zero.get(), {hpAllocateFeed}},
        {"0 kg, selection", tpFeedSelection, zero.get(), {hpAllocateFeed}},
        {"fed", tpFeedSelection, fed.get(), {hpAllocateFeed, hpRation, hpMealSheet}},
        {"no feeds, selection", tpFeedSelection, none.get(), {}},
        {"properties of a mare without feeds", tpProperties, none.get(), {hpPregnant, hpLactating}},
        {"properties of a fed stallion", tpProperties, fed.get(),
         {hpFeeding, hpRequirements, hpSelectFeeds, hpAllocateFeed, hpRation, hpMealSheet, hpStallion}},
        {"meal sheet", tpMealSheet, none.get(), {hpMealSheet}},
    };
    // These rows pass false for "just created", so only the ration state and the page decide.
    for (const TCase& c : cases)
        EXPECT_EQ(shown(HorseTabRule(c.Page, false, HorseRationState(*c.Horse))), c.Shown) << c.Name;

    // Just created, properties: the feeding and overview tabs go.
    const TTabs properties = HorseTabRule(tpProperties, true, HorseRationState(*fed));
    // On the properties page of a just-created horse, the feeding and overview tabs are in the map
    // and hidden.
    EXPECT_EQ(properties.value(hpFeeding, true), false);
    EXPECT_EQ(properties.value(hpOverview, true), false);
}

// Each help topic must map to its site path and have a caption of its own.
TEST_F(HorsePageFlowTest, HelpPages)
{
    struct TCase {
        THelpTopicId Topic;
        const char* Path;
    } cases[] = {
        {htMissingFeeds, "/3rations/3feedmissing"},    {htWeightCalculator, "/3horses/3weight-calculator"},
        {htTraining, "/3horses/3training"},            {htRationSheet, "/3rations/3rationsheet"},
        {htWeightGain, "/3horses/3breedingintensity"}, {htGrazing, "/3rations/3grazing"},
        {htFeedSelection, "/3rations"},                {htContacts, "/3other/3contactbook"},
    };
    // Collects the captions seen so far, so that a repeated caption fails on the topic that
    // repeats it.
    QStringList captions;
    for (const TCase& c : cases) {
        const THelpTopic topic = HelpTopicOf(c.Topic);
        EXPECT_EQ(topic.PagePath, QString::fromLatin1(c.Path)) << c.Path;
        EXPECT_FALSE(topic.Caption.isEmpty()) << c.Path;
        EXPECT_FALSE(captions.contains(topic.Caption)) << c.Path;
        captions << topic.Caption;
    }
}

TEST_F(HorsePageFlowTest, CurrentDataPanelNeedsNameBreedAndPastBirthDate)
{
    const QDate today = Today();
    struct TCase {
        const char* Name;
        QString HorseName;
        QString Breed;
        QDate Birth;
        bool Shown;
    } cases[] = {
        {"all given", QStringLiteral("Star"), QStringLiteral("Sample breed 1"), today.addYears(-3), true},
        {"born today", QStringLiteral("Star"), QStringLiteral("Sample breed 1"), today, true},
        {"born tomorrow", QStringLiteral("Star"), QStringLiteral("Sample breed 1"), today.addDays(1), false},
        {"no name", QString(), QStringLiteral("Sample breed 1"), today.addYears(-3), false},
        {"no breed", QStringLiteral("Star"), QString(), today.addYears(-3), false},
        {"no birth date", QStringLiteral("Star"), QStringLiteral("Sample breed 1"), QDate(), false},
    };
    // A birth date of today still shows the panel; only a future date, an invalid date, or an
    // empty name or breed hides it.
    for (const TCase& c : cases)
        EXPECT_EQ(IsCurrentHorseDataShown(c.HorseName, c.Breed, c.Birth, today), c.Shown) << c.Name;
}

TEST_F(HorsePageFlowTest, LeavingTheSelectionDropsOnlyFeedsNoCollectionKnows)
{
    // Builds the same three-feed ration each time: one ID known to the catalogue, one kept in the
    // user's offline collection, and one no collection knows.
    const auto lostFeedsRation = [](TStable& Stable) -> THorse& {
        auto horse = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 500);
        horse->FeedList->Add(101, std::make_unique<TFeedInfo>(8.0, 1.0));    // in the catalogue
        horse->FeedList->Add(-7, std::make_unique<TFeedInfo>(1.0, 1.0));     // made offline by the user
        horse->FeedList->Add(987654, std::make_unique<TFeedInfo>(2.0, 1.0)); // the catalogue lost it
        THorse& h = *horse;
        // The stable takes ownership of the horse. The returned reference stays valid only while
        // the stable lives, which is why each stable outlives the reference taken from it.
        Stable.AddHorse(std::move(horse));
        return h;
    };

    // No catalogue, or an empty one: nothing goes.
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty catalogue" : "no catalogue");
        // Both a null catalogue and an empty one must leave the ration as it is, so that feeds are
        // never dropped while no catalogue is loaded.
        GFeedCollection() = empty ? std::make_shared<TFeedCollection>() : nullptr;
        TStable stable(QStringLiteral("Flow yard"));
        THorse& h = lostFeedsRation(stable);
        EXPECT_EQ(RemoveUnavailableRationFeeds(h), 0);
        EXPECT_EQ(h.FeedList->Count(), 3);
    }

    // Now the catalogue knows 101 and the offline collection knows -7, so only 987654 counts as
    // unavailable and one feed is removed.
    GFeedCollection() = std::make_shared<TFeedCollection>();
    GFeedCollection()->SetFeedProperties(
        101, std::make_shared<TFeedProperties>(101, 1, QStringLiteral("Hay"), hay, publicsource, QDateTime()));
    GOfflineUserFeedCollection() = std::make_shared<TFeedCollection>();
    GOfflineUserFeedCollection()->SetFeedProperties(
        -7, std::make_shared<TFeedProperties>(-7, 1, QStringLiteral("Own hay"), hay, publicsource, QDateTime()));
    TStable stable(QStringLiteral("Flow yard"));
    THorse& h = lostFeedsRation(stable);
    EXPECT_EQ(RemoveUnavailableRationFeeds(h), 1);
    // The IDs come back in ascending order: -7 before 101.
    EXPECT_EQ(h.FeedList->FeedIDs(), QList<int>({-7, 101}));
    // The count is taken again: the user's own feed kept for offline work is not missing.
    EXPECT_EQ(h.FeedList->MissingFeedCount(), 0);

    // A horse without a stable keeps its ration.
    auto loose = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 500);
    // This horse is not in any stable, so nothing is removed even though no collection knows the
    // feed, and it still counts as missing.
    loose->FeedList->Add(987654, std::make_unique<TFeedInfo>(2.0, 1.0));
    EXPECT_EQ(RemoveUnavailableRationFeeds(*loose), 0);
    EXPECT_EQ(loose->FeedList->FeedIDs(), QList<int>({987654}));
    EXPECT_EQ(loose->FeedList->MissingFeedCount(), 1);
}

} // namespace
