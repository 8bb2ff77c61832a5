// The stable's feed lists and meal hours: the cumulated list and its cost, the last
// selected diet, the quick feed list, removal of feeds this installation cannot use,
// and the meal texts.
#include "StableTestSupport.h"

#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/holder/uLNVClasses.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class StableFeedListsTest : public StableFixture {
protected:
    void TearDown() override
    {
        ResetLnvClasses();
        ResetFeedCollections();
        StableFixture::TearDown();
    }

    // A working catalogue holding the given feeds (guaranty feeds when Guaranty).
    static void Catalogue(std::initializer_list<int> Ids, TFeedSource Source = publicsource)
    {
        if (!GFeedCollection())
            GFeedCollection() = std::make_shared<TFeedCollection>();
        for (int id : Ids)
            GFeedCollection()->SetFeedProperties(
                id, std::make_shared<TFeedProperties>(id, 1, QStringLiteral("Feed %1").arg(id), hay, Source, QDateTime()));
    }
};

TEST_F(StableFeedListsTest, CumulatedListSumsActiveHorsesAtTheStablesPrices)
{
    TStable stable(QStringLiteral("Yard"));
    stable.AddHorse(Eating(QStringLiteral("A"), 101, 2.0, 9.0));
    stable.AddHorse(Eating(QStringLiteral("B"), 101, 3.0, 9.0));
    stable.AddHorse(Eating(QStringLiteral("Archived"), 102, 6.0, 1.0, true));
    stable.AddHorse(Eating(QStringLiteral("C"), 103, 1.0, 4.0)); // no stable price
    stable.StableFeedList().Add(101, std::make_unique<TFeedInfo>(0.0, 1.5));
    stable.StableFeedList().Add(102, std::make_unique<TFeedInfo>(0.0, 1.0));

    TFeedList& cumulated = stable.StableFeedRequirementsList();
    EXPECT_EQ(cumulated.FeedIDs(), QList<int>({101, 103}));
    EXPECT_DOUBLE_EQ(cumulated.GetKilo(101), 5.0);
    EXPECT_DOUBLE_EQ(cumulated.GetPrice(101), 1.5);
    EXPECT_DOUBLE_EQ(cumulated.GetKilo(103), 1.0);
    EXPECT_DOUBLE_EQ(cumulated.GetPrice(103), 0.0);
    EXPECT_DOUBLE_EQ(stable.StableFeedCostPerDay(), 7.5);
    // Rebuilt, not added to, on every read.
    EXPECT_DOUBLE_EQ(stable.StableFeedRequirementsList().GetKilo(101), 5.0);

    EXPECT_TRUE(stable.IsFeedInUseByHorses(102));
    EXPECT_TRUE(stable.IsFeedInUseByHorses(101));
    EXPECT_FALSE(stable.IsFeedInUseByHorses(104));
    EXPECT_FALSE(TStable(QStringLiteral("Empty")).IsFeedInUseByHorses(101));
}

TEST_F(StableFeedListsTest, BroadcastPriceReachesActiveRationsOnlyAndSavesTheStableFile)
{
    TTempDataRoot root;
    TRecordingNotifier notifier;
    QDir().mkpath(TPreferences::ExportImportFolder());
    TStable stable(QStringLiteral("Yard"));
    stable.AddHorse(Eating(QStringLiteral("A"), 101, 2.0, 1.0));
    stable.AddHorse(Eating(QStringLiteral("Archived"), 101, 2.0, 1.0, true));
    stable.AddHorse(Eating(QStringLiteral("B"), 102, 2.0, 1.0));
    stable.BroadcastFeedprice(101, 3.25);
    EXPECT_DOUBLE_EQ(stable.GetHorse(QStringLiteral("A"))->FeedList->GetPrice(101), 3.25);
    EXPECT_DOUBLE_EQ(stable.GetHorse(QStringLiteral("Archived"))->FeedList->GetPrice(101), 1.0);
    EXPECT_FALSE(stable.GetHorse(QStringLiteral("B"))->FeedList->HasFeedID(101));
    EXPECT_TRUE(QFile::exists(stable.StableFileName()));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().endsWith(stable.StableFileName()));

    // A stable file that cannot be replaced: told, nothing raised.
    QFile::remove(stable.StableFileName());
    QDir().mkpath(stable.StableFileName());
    stable.BroadcastFeedprice(101, 4.0);
    EXPECT_EQ(notifier.Messages.size(), 2);
    EXPECT_TRUE(QFileInfo(stable.StableFileName()).isDir());
}

TEST_F(StableFeedListsTest, LastSelectedDietKeepsPricesWithoutAmounts)
{
    TStable stable(QStringLiteral("Yard"));
    stable.LastSelectedDiet().Add(999, std::make_unique<TFeedInfo>(1.0, 1.0));
    TFeedList ration;
    ration.Add(101, std::make_unique<TFeedInfo>(4.0, 2.0));
    stable.SetLastSelectedDiet(ration);
    EXPECT_EQ(stable.LastSelectedDiet().FeedIDs(), QList<int>({101}));
    EXPECT_DOUBLE_EQ(stable.LastSelectedDiet().GetKilo(101), 0.0);
    EXPECT_DOUBLE_EQ(stable.LastSelectedDiet().GetPrice(101), 2.0);
    EXPECT_DOUBLE_EQ(ration.GetKilo(101), 4.0);
}

TEST_F(StableFeedListsTest, QuickFeedListFollowsTheUsersListAndForgetsADeletedOne)
{
    TTempDataRoot root;
    TStable stable(QStringLiteral("Yard"));
    stable.QuickFeedListName = QStringLiteral("Winter");
    // Before the user's lists are loaded the link stays.
    EXPECT_EQ(stable.QuickFeedList().Count(), 0);
    EXPECT_EQ(stable.QuickFeedListName, QStringLiteral("Winter"));

    GLnvClasses() = std::make_unique<TLnvClasses>();
    auto winter = std::make_shared<TFeedList>(QStringLiteral("Winter"));
    winter->IsQuickFeedList = true;
    winter->Add(101, std::make_unique<TFeedInfo>(2.0, 1.5));
    GLnvClasses()->UserFeedListCollection->AddFeedList(winter);

    stable.SetActiveQuickFeedList(QStringLiteral("Missing"));
    EXPECT_EQ(stable.QuickFeedListName, QStringLiteral("Winter"));
    stable.SetActiveQuickFeedList(QStringLiteral("Winter"));
    EXPECT_EQ(stable.QuickFeedListName, QStringLiteral("Winter"));

    TFeedList& quick = stable.QuickFeedList();
    EXPECT_EQ(quick.FeedIDs(), QList<int>({101}));
    EXPECT_DOUBLE_EQ(quick.GetPrice(101), 1.5);
    EXPECT_FALSE(quick.IsQuickFeedList);

    GLnvClasses()->UserFeedListCollection->RemoveFeedList(QStringLiteral("Winter"));
    EXPECT_EQ(stable.QuickFeedList().Count(), 0);
    EXPECT_TRUE(stable.QuickFeedListName.isEmpty());
}

TEST_F(StableFeedListsTest, ImportedStablesLoseTheirOwnFeeds)
{
    Catalogue({101, 102});
    TStable stable(QStringLiteral("Imported"));
    stable.StableFeedList().Add(101, std::make_unique<TFeedInfo>(0.0, 1.0));
    stable.StableFeedList().Add(555, std::make_unique<TFeedInfo>(0.0, 1.0));
    stable.LastSelectedDiet().Add(-3, std::make_unique<TFeedInfo>());
    stable.LastSelectedDiet().Add(102, std::make_unique<TFeedInfo>());
    auto horse = Eating(QStringLiteral("A"), -3, 1.0, 1.0);
    horse->FeedList->Add(101, std::make_unique<TFeedInfo>(2.0, 1.0));
    horse->FeedList->Add(777, std::make_unique<TFeedInfo>(2.0, 1.0));
    stable.AddHorse(std::move(horse));
    stable.AddHorse(Eating(QStringLiteral("Archived"), -4, 1.0, 1.0, true));

    stable.RemoveIllegalFeeds(ifImportedStable);
    EXPECT_EQ(stable.StableFeedList().FeedIDs(), QList<int>({101}));
    EXPECT_EQ(stable.LastSelectedDiet().FeedIDs(), QList<int>({102}));
    const TFeedList& ration = *stable.GetHorse(QStringLiteral("A"))->FeedList;
    EXPECT_EQ(ration.FeedIDs(), QList<int>({101, 777}));
    EXPECT_EQ(ration.MissingFeedCount(), 1);
    EXPECT_EQ(stable.GetHorse(QStringLiteral("Archived"))->FeedList->Count(), 0);
}

TEST_F(StableFeedListsTest, OwnStablesKeepFeedsTheUserKnows)
{
    const auto makeStable = [](TStable& stable) {
        auto horse = Eating(QStringLiteral("A"), -3, 1.0, 1.0); // the user's own feed
        horse->FeedList->Add(-9, std::make_unique<TFeedInfo>(1.0, 1.0)); // known nowhere
        horse->FeedList->Add(101, std::make_unique<TFeedInfo>(2.0, 1.0));
        stable.AddHorse(std::move(horse));
        stable.StableFeedList().Add(-3, std::make_unique<TFeedInfo>(0.0, 2.0));
    };

    // No catalogue (failed or empty): nothing is removed.
    {
        TStable stable(QStringLiteral("Own"));
        makeStable(stable);
        stable.RemoveIllegalFeeds(ifOwnStable);
        EXPECT_EQ(stable.GetHorse(QStringLiteral("A"))->FeedList->Count(), 3);
        GFeedCollection() = std::make_shared<TFeedCollection>();
        stable.RemoveIllegalFeeds(ifOwnStable);
        EXPECT_EQ(stable.GetHorse(QStringLiteral("A"))->FeedList->Count(), 3);
    }

    Catalogue({101, -3});
    TStable stable(QStringLiteral("Own"));
    makeStable(stable);
    stable.RemoveIllegalFeeds(ifOwnStable);
    EXPECT_EQ(stable.GetHorse(QStringLiteral("A"))->FeedList->FeedIDs(), QList<int>({-3, 101}));
    EXPECT_EQ(stable.StableFeedList().FeedIDs(), QList<int>({-3}));
}

TEST_F(StableFeedListsTest, GuarantyFillNeedsTheWorkingCollection)
{
    TStable stable(QStringLiteral("Yard"));
    stable.StableFeedList().Add(5, std::make_unique<TFeedInfo>(0.0, 1.0));
    stable.InitializeFeedListWithGuarantyFeeds();
    EXPECT_EQ(stable.StableFeedList().FeedIDs(), QList<int>({5}));

    Catalogue({101}, guaranty);
    Catalogue({102}, publicsource);
    stable.InitializeFeedListWithGuarantyFeeds();
    EXPECT_EQ(stable.StableFeedList().FeedIDs(), QList<int>({101}));
}

TEST_F(StableFeedListsTest, MealHoursAndTheirText)
{
    TStable stable(QStringLiteral("Yard"));
    stable.MealHours = {QStringLiteral("25200"), QStringLiteral("64800")};
    stable.InitializeMealhours();
    EXPECT_EQ(stable.MealHours.size(), 6);
    EXPECT_EQ(stable.NumberOfMeals, 6);
    EXPECT_EQ(stable.MealHours.at(2), QStringLiteral("28800"));

    stable.MealHours = {QStringLiteral("28800"), QStringLiteral("0")};
    stable.NumberOfMeals = 2;
    const QString meal = TranslateText(QStringLiteral("MealTxt"));
    EXPECT_EQ(stable.MealsReportText(), QStringLiteral("2 ") + TranslateText(QStringLiteral("MealsTxt")) +
                                            QStringLiteral("\r\n") + meal + QStringLiteral("1: 08:00   "));

    stable.MealHours = {QStringLiteral("45900")};
    EXPECT_TRUE(stable.MealsReportText().endsWith(meal + QStringLiteral("1: 12:45   ")));
}

TEST_F(StableFeedListsTest, StableHasHorseWithMealsAsksActiveRations)
{
    TStable stable(QStringLiteral("Yard"));
    EXPECT_FALSE(stable.StableHasHorseWithMeals());
    stable.AddHorse(Eating(QStringLiteral("A"), 101, 2.0, 1.0));
    EXPECT_FALSE(stable.StableHasHorseWithMeals());
    // Meals entered but not yet refreshed into the slots: the split is read first.
    auto archived = Eating(QStringLiteral("Archived"), 101, 2.0, 1.0, true);
    archived->FeedList->GetInfo(101)->Meals = {QStringLiteral("1,0"), QStringLiteral("1")};
    stable.AddHorse(std::move(archived));
    EXPECT_FALSE(stable.StableHasHorseWithMeals());
    stable.GetHorse(QStringLiteral("A"))->FeedList->GetInfo(101)->Meals = {QStringLiteral("1,0"), QStringLiteral("1")};
    EXPECT_TRUE(stable.StableHasHorseWithMeals());
}

} // namespace
