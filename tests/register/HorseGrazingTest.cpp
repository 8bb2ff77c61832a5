// Grazing without a window: the hours and quality items, the pasture intake line, the
// pasture intake adjustment and quitting grazing.
#include "common/HorseReportTestSupport.h"

#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horsepages/uHorseGrazing.h"

#include <cmath>

namespace {

class HorseGrazingTest : public HorseReportTest {
protected:
    // A feed of Type with DryMatter % dry matter, fed at Kilo.
    static int GrazingFeed(THorse& Horse, const QString& Name, TFeedType Type, double Kilo, double DryMatter)
    {
        const int id = GiveFeed(Horse, Name, Type, Kilo, {});
        auto feed = GFeedCollection()->GetFeed(id);
        feed->SetDryMatter(DryMatter);
        GFeedCollection()->AddOrSetFeed(id, feed);
        return id;
    }
};

TEST_F(HorseGrazingTest, AdjustmentArithmetic)
{
    struct TCase {
        const char* What;
        double MaxDM, TargetDM, PastureKilo, DryMatter, RoughageDM, ConcentrateDM;
        double Expected;
    };
    const TCase cases[] = {
        {"over the rest capacity: cut to it", 12.5, 0, 40, 25, 4, 2.5, 27.0},
        {"below the target with room: the target", 12.5, 5, 10, 25, 4, 2.5, 20.0},
        {"cut, not rounded", 12.5, 0, 40, 25, 12.5 - 8.895 - 1.75, 2.5, 35.5},
        {"between target and capacity: unchanged", 12.5, 2, 20, 25, 4, 2.5, 20},
        {"below the target without room: unchanged", 12.5, 8, 10, 25, 4, 2.5, 10},
        {"no capacity left: 0", 5, 5, 10, 25, 6, 2, 0},
        {"no dry matter: unchanged", 12.5, 5, 10, 0, 4, 2.5, 10},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_NEAR(AdjustedPastureAmount(c.MaxDM, c.TargetDM, c.PastureKilo, c.DryMatter, c.RoughageDM,
                                          c.ConcentrateDM),
                    c.Expected, 1e-9);
    }
}

// On pasture: 1 to 24 hours, and a pasture feed in the ration or a quality factor other
// than 0.
TEST_F(HorseGrazingTest, OnPastureByHoursAndPasture)
{
    struct TCase {
        int Hours;
        bool PastureFeed;
        double Quality;
        bool Expected;
    };
    const TCase cases[] = {
        {0, true, 1.0, false}, {1, true, 0, true},    {24, true, 0, true},  {25, true, 1.0, false},
        {-3, true, 1.0, false}, {8, false, 0.8, true}, {8, false, 0, false}, {12, true, 0, true},
    };
    for (const TCase& c : cases) {
        auto horse = MakeHorse(QStringLiteral("Grazer"), acMaintenance, 500);
        GrazingFeed(*horse, QStringLiteral("Hay"), hay, 5, 80);
        if (c.PastureFeed)
            GrazingFeed(*horse, QStringLiteral("Pasture"), pasture, 20, 25);
        horse->Data.HoursOnPasture = c.Hours;
        horse->Data.UserDefPastureQualityFactor = c.Quality;
        EXPECT_EQ(horse->IsOnPasture(), c.Expected)
            << c.Hours << " h, pasture " << c.PastureFeed << ", quality " << c.Quality;
    }

    // The first pasture feed in the ration's order, with its ID.
    auto horse = MakeHorse(QStringLiteral("Grazer"), acMaintenance, 500);
    GrazingFeed(*horse, QStringLiteral("Hay"), hay, 5, 80);
    const int first = GrazingFeed(*horse, QStringLiteral("Spring pasture"), pasture, 20, 25);
    GrazingFeed(*horse, QStringLiteral("Autumn pasture"), pasture, 10, 30);
    int id = -1;
    const std::shared_ptr<TFeed> feed = horse->GetFirstPastureFeed(&id);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->FeedName(), QStringLiteral("Spring pasture"));
    EXPECT_EQ(id, first);
}

TEST_F(HorseGrazingTest, JusterBeiteInntakOnAHorse)
{
    // 500 kg maintenance: at most 12.5 kg DM; hay 4 kg DM, oats 2.5 kg DM, a mineral mix.
    auto horse = MakeHorse(QStringLiteral("Grazer"), acMaintenance, 500);
    horse->IsGrazing = true;
    ASSERT_NEAR(horse->MaxDMIntake(), 12.5, 1e-9);
    const int pastureID = GrazingFeed(*horse, QStringLiteral("Pasture"), pasture, 40, 25);
    const int hayID = GrazingFeed(*horse, QStringLiteral("Hay"), hay, 5, 80);
    GrazingFeed(*horse, QStringLiteral("Oats"), grain, 2.5, 100);
    const int mineralID = GrazingFeed(*horse, QStringLiteral("Mineral"), vitminmix, 1, 100);
    horse->FeedList->SelectAllFeeds();

    EXPECT_EQ(JusterBeiteInntak(*horse), TPastureAdjustment::Adjusted);
    EXPECT_NEAR(horse->FeedList->GetKilo(pastureID), 27.0, 1e-9);
    EXPECT_TRUE(horse->FeedList->GetInfo(pastureID)->Selected());
    EXPECT_FALSE(horse->FeedList->GetInfo(hayID)->Selected());
    // A heavy mineral mix never reduces the rest.
    horse->FeedList->GetInfo(mineralID)->SetKilo(50);
    horse->FeedList->GetInfo(pastureID)->SetKilo(40);
    JusterBeiteInntak(*horse);
    EXPECT_NEAR(horse->FeedList->GetKilo(pastureID), 27.0, 1e-9);
    // A second pasture feed counts as roughage.
    GrazingFeed(*horse, QStringLiteral("Second pasture"), pasture, 4, 25);
    horse->FeedList->GetInfo(pastureID)->SetKilo(40);
    JusterBeiteInntak(*horse);
    EXPECT_NEAR(horse->FeedList->GetKilo(pastureID), 23.0, 1e-9);

    // Not grazing: nothing done.
    horse->IsGrazing = false;
    horse->FeedList->GetInfo(pastureID)->SetKilo(40);
    EXPECT_EQ(JusterBeiteInntak(*horse), TPastureAdjustment::NotGrazing);
    EXPECT_DOUBLE_EQ(horse->FeedList->GetKilo(pastureID), 40);
}

TEST_F(HorseGrazingTest, PastureMissingOrWithoutDryMatterChangesNothing)
{
    auto horse = MakeHorse(QStringLiteral("Grazer"), acMaintenance, 500);
    horse->IsGrazing = true;
    const int hayID = GrazingFeed(*horse, QStringLiteral("Hay"), hay, 5, 80);
    EXPECT_EQ(JusterBeiteInntak(*horse), TPastureAdjustment::PastureMissing);
    EXPECT_DOUBLE_EQ(horse->FeedList->GetKilo(hayID), 5);
    EXPECT_EQ(PastureMissingText(),
              TranslateText(QStringLiteral("PastureTxt")) + u' ' + TranslateTextLowerFirst(QStringLiteral("NotSelectedTxt")) +
                  u'\n' + TranslateText(QStringLiteral("SelectTxt")) + u' ' + TranslateNoun(QStringLiteral("PastureTxt")) +
                  u' ' + TranslateTextLowerFirst(QStringLiteral("NowTxt")));

    const int damaged = GrazingFeed(*horse, QStringLiteral("Damaged pasture"), pasture, 12, 0);
    horse->Data.HoursOnPasture = 6;
    EXPECT_EQ(JusterBeiteInntak(*horse), TPastureAdjustment::Adjusted);
    EXPECT_DOUBLE_EQ(horse->FeedList->GetKilo(damaged), 12);
    EXPECT_EQ(ShowPastureIntake(*horse), QString());
    EXPECT_DOUBLE_EQ(horse->FeedList->GetKilo(damaged), 12);
    for (double kilo : {horse->FeedList->GetKilo(damaged), horse->FeedList->GetKilo(hayID)})
        EXPECT_TRUE(std::isfinite(kilo));
}

TEST_F(HorseGrazingTest, PastureIntakeLineSetsTheFreshAmount)
{
    auto horse = MakeHorse(QStringLiteral("Grazer"), acMaintenance, 500);
    const int pastureID = GrazingFeed(*horse, QStringLiteral("Spring pasture"), pasture, 1, 20);
    horse->Data.HoursOnPasture = 3; // 3 effective hours: 500 x 0.002 x 3 = 3 kg DM
    horse->Data.UserDefPastureQualityFactor = 1.0;
    EXPECT_EQ(ShowPastureIntake(*horse), QString()); // not grazing
    EXPECT_DOUBLE_EQ(horse->FeedList->GetKilo(pastureID), 1);
    horse->IsGrazing = true;
    EXPECT_EQ(ShowPastureIntake(*horse), QStringLiteral("Spring pasture:  15.0 kg (") +
                                             TranslateText(QStringLiteral("DryMatterTxt")) + QStringLiteral(":3.00 kg)"));
    EXPECT_NEAR(horse->FeedList->GetKilo(pastureID), 15.0, 1e-9);
}

TEST_F(HorseGrazingTest, HoursAndQualityItems)
{
    const QStringList items = GrazingHoursItems();
    ASSERT_EQ(items.size(), 24);
    EXPECT_EQ(items.first(), QStringLiteral("24"));
    EXPECT_EQ(items.at(14), QStringLiteral("10"));
    EXPECT_EQ(items.last(), QStringLiteral(" 1"));
    struct THours {
        int Hours;
        int Item;
    };
    for (const THours& c : {THours{24, 0}, THours{6, 18}, THours{1, 23}, THours{25, 0}, THours{0, 0}, THours{-3, 0}})
        EXPECT_EQ(GrazingHoursItemIndex(c.Hours), c.Item) << c.Hours;
    EXPECT_EQ(GrazingHoursItemIndex(QStringLiteral("x")), 0);
    EXPECT_EQ(GrazingHoursOfItem(QStringLiteral(" 6")), 6);
    EXPECT_EQ(GrazingHoursOfItem(QStringLiteral("x")), 0);

    struct TQuality {
        double Factor;
        int Item;
    };
    for (const TQuality& c : {TQuality{1.0, 0}, TQuality{0.7, 1}, TQuality{0.6, 1}, TQuality{0.5, 2}, TQuality{0, 1}})
        EXPECT_EQ(PastureQualityItem(c.Factor), c.Item) << c.Factor;
    EXPECT_DOUBLE_EQ(PastureQualityItemFactor(0), 1.0);
    EXPECT_DOUBLE_EQ(PastureQualityItemFactor(1), 0.7);
    EXPECT_DOUBLE_EQ(PastureQualityItemFactor(2), 0.5);
}

TEST_F(HorseGrazingTest, QuittingKeepsFeedsAtZeroOrEmptiesTheRation)
{
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        auto horse = MakeHorse(QStringLiteral("Grazer"), acMaintenance, 500);
        horse->IsGrazing = true;
        horse->Data.HoursOnPasture = 8;
        horse->Data.UserDefPastureQualityFactor = 0.5;
        GrazingFeed(*horse, QStringLiteral("Pasture"), pasture, 30, 20);
        GrazingFeed(*horse, QStringLiteral("Hay"), hay, 4, 85);
        QuitGrazing(*horse, keep);
        EXPECT_FALSE(horse->IsGrazing);
        EXPECT_EQ(horse->Data.HoursOnPasture, 0);
        EXPECT_DOUBLE_EQ(horse->Data.UserDefPastureQualityFactor, 1.0);
        EXPECT_EQ(horse->FeedList->Count(), keep ? 2 : 0);
        EXPECT_DOUBLE_EQ(horse->FeedList->TotalKiloFeed(), 0);
    }
}

} // namespace
