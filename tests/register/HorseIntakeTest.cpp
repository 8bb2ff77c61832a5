// Intake capacity of a horse and the verdict on the ration's starch, sugar and fibre.
#include "HorseTestSupport.h"
#include "RequirementSupport.h"

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/requirements/uttryksobj.h"

namespace {

// Adds nothing to THorseFixture, so every test below builds its horses through the shared fixture
// and support helpers.
class HorseIntakeTest : public THorseFixture {};

TEST_F(HorseIntakeTest, MaxDMIntakeByAgeCategoryAndGrazing)
{
    struct TCase {
        int AgeDays;
        bool Grazing;
        double Percent;
    };
    // The percentages change at fixed ages: 3.5 up to 304 days, 3.0 from 305 to 548, and 2.5 from
    // 549 on. A grazing young horse gets 2.5 even at 100 days. For example, a 200 kg horse at 304
    // days expects 7 kg.
    const TCase young[] = {{304, false, 3.5}, {305, false, 3.0}, {548, false, 3.0}, {549, false, 2.5},
                           {100, true, 2.5}};
    for (const TCase& c : young) {
        SCOPED_TRACE(c.AgeDays);
        auto horse = MakeYoungHorse(c.AgeDays);
        horse->IsGrazing = c.Grazing;
        const double bw = horse->BodyWeightNow();
        // A zero weight would make the expected value 0, so this assert keeps a broken weight from
        // passing unnoticed.
        ASSERT_GT(bw, 0);
        EXPECT_NEAR(horse->MaxDMIntake(), bw * c.Percent / 100, 1e-9);
    }

    // Lactating mares get 3.5% when grazing, whatever their age, and 3.0% off pasture. Intense
    // training gets 3.0% off pasture and 2.5% on it. Hard training and the other categories get
    // 2.5%.
    const struct {
        TAnimalCategory Category;
        TWorkIntensity Work;
        bool Grazing;
        int AgeYears;
        double Percent;
    } adults[] = {
        {acLactating, wiLigth, true, 4, 3.5},    {acLactating, wiLigth, true, 20, 3.5},
        {acLactating, wiLigth, false, 8, 3.0},   {acTraining, wiIntense, false, 8, 3.0},
        {acTraining, wiIntense, true, 8, 2.5},   {acTraining, wiHard, false, 8, 2.5},
        {acMaintenance, wiLigth, false, 8, 2.5}, {acPregnant, wiLigth, false, 8, 2.5},
        {acBreedingMale, wiLigth, false, 8, 2.5},
    };
    for (const auto& c : adults) {
        SCOPED_TRACE(testing::Message() << c.Category << " " << c.Work << " " << c.Grazing);
        auto horse = MakeHorse(c.Category, seFemale, sbWarmBlood, 480);
        // The birth date is counted back from today, so the horse is exactly AgeYears old whenever
        // the test runs.
        horse->Data.BirthDate = Today().addYears(-c.AgeYears);
        horse->Data.WorkIntensity = c.Work;
        horse->IsGrazing = c.Grazing;
        // For example, 480 kg at 3.5% gives 16.8 kg of dry matter.
        EXPECT_NEAR(horse->MaxDMIntake(), 480 * c.Percent / 100, 1e-9);
    }
}

TEST_F(HorseIntakeTest, AdultWithoutWeightsGetsItsBreedWeightRegistered)
{
    auto horse = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 0);
    ASSERT_EQ(horse->BodyWeights.Count(), 0);
    // With no weight registered, the intake uses 520 kg for this warm blood: 520 × 2.5% = 13 kg.
    EXPECT_NEAR(horse->MaxDMIntake(), 520 * 0.025, 1e-9);
    // Asking for the intake has a side effect: it stores that fallback weight as the horse's one
    // registered weight.
    EXPECT_EQ(horse->BodyWeights.Count(), 1);
    EXPECT_EQ(horse->GetLastBW(), 520.0);
}

TEST_F(HorseIntakeTest, MinimumRoughageAndNrcIntake)
{
    auto adult = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 520);
    // The minimum roughage is 1% of 520 kg.
    EXPECT_NEAR(adult->MinRoughageDMIntake(), 5.2, 1e-9);

    // Age 365 days is the last day at 1.46% for zero training; from 366 days it is 1.2%. Light and
    // maximum training both use 1.06%, at any age shown.
    const struct {
        int AgeDays;
        TYoungHorseWorkIntensity Work;
        double Rate;
    } young[] = {{365, wiYoungZeroTraining, 0.0146}, {366, wiYoungZeroTraining, 0.012},
                 {200, wiYoungLightTraining, 0.0106}, {700, wiYoungMaxTraining, 0.0106}};
    for (const auto& c : young) {
        SCOPED_TRACE(c.AgeDays);
        auto horse = MakeYoungHorse(c.AgeDays);
        horse->Data.YoungHorseWorkIntensity = c.Work;
        EXPECT_NEAR(horse->MinRoughageDMIntake(), horse->BodyWeightNow() * c.Rate, 1e-9);
    }

    const struct {
        TAnimalCategory Category;
        TWorkIntensity Work;
        double Rate;
    } nrc[] = {{acTraining, wiLigth, 0.02},      {acTraining, wiModerate, 0.0225}, {acTraining, wiHard, 0.025},
               {acTraining, wiIntense, 0.025},   {acYoung, wiLigth, 0.025},        {acLactating, wiLigth, 0.025},
               {acMaintenance, wiIntense, 0.02}, {acPregnant, wiLigth, 0.02},      {acBreedingMale, wiLigth, 0.02}};
    for (const auto& c : nrc) {
        SCOPED_TRACE(testing::Message() << c.Category << " " << c.Work);
        auto horse = MakeHorse(c.Category, seFemale, sbWarmBlood, 400);
        horse->Data.WorkIntensity = c.Work;
        EXPECT_NEAR(horse->DMIntake_NRC2007(), 400 * c.Rate, 1e-9);
        // Evaluating the "dmintake" expression must give the same figure as the direct call and
        // set ok to true.
        TUttrykk evaluator(QStringLiteral("dmintake"), QString());
        bool ok = false;
        EXPECT_EQ(evaluator.CalculateHorseRequirements(horse.get(), ok, true), horse->DMIntake_NRC2007());
        EXPECT_TRUE(ok);
    }
}

TEST_F(HorseIntakeTest, PastureIntakeByEffectiveHours)
{
    auto horse = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 500);
    horse->Data.HoursOnPasture = 24;
    horse->Data.UserDefPastureQualityFactor = 1;
    EXPECT_NEAR(EffectivePastureHours(24), 15.8, 1e-9);
    // The 11.9 kg fits 8 full effective hours at 1 kg each plus the other 7.8 hours at half
    // weight.
    EXPECT_NEAR(horse->PastureDMIntake(), 11.9, 1e-9);

    horse->Data.UserDefPastureQualityFactor = 0.5;
    horse->Data.HoursOnPasture = 3; // 3 effective hours, within the first 8
    // 500 × 0.002 × 0.5 × 3 = 1.5 kg.
    EXPECT_NEAR(horse->PastureDMIntake(), 500 * 0.002 * 0.5 * 3, 1e-9);

    horse->Data.AnimalCategory = acLactating; // every effective hour counts fully
    horse->Data.HoursOnPasture = 24;
    // 500 × 0.002 × 0.5 × 15.8 = 7.9 kg, with no reduction after the eighth hour.
    EXPECT_NEAR(horse->PastureDMIntake(), 500 * 0.002 * 0.5 * 15.8, 1e-9);
}


TEST_F(HorseIntakeTest, IntakeVerdictsPerKgBodyWeight)
{
    const QColor black(Qt::black), green(0, 128, 0), red(255, 0, 0);
    const QString low = TranslateText(QStringLiteral("IntakeOKLowTxt"));
    const QString high = TranslateText(QStringLiteral("IntakeOKHighTxt"));
    const QString tooHigh = TranslateText(QStringLiteral("IntakeTooHighTxt")) + QStringLiteral(". ")
                            + TranslateText(QStringLiteral("IncreasedDiseaseRiskTxt"));
    const QString fibreOk = TranslateText(QStringLiteral("IntakeTxt")) + QStringLiteral(" OK");
    const struct {
        const char* Nutrient;
        double GramsPerKgBW;
        QString Text;
        QColor Color;
    } cases[] = {
        {"Starch", 1.4, low, black},   {"Starch", 1.5, high, green}, {"Starch", 1.99, high, green},
        {"Starch", 2.0, tooHigh, red}, {"Sugar", 2.0, high, green},  {"Sugar", 2.5, tooHigh, red},
        {"Sugar", 0.5, low, black},    {"Fibre", 0.1, fibreOk, black}, {"Fibre", 9.0, fibreOk, black},
        {"Protein", 3.0, QString(), black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Nutrient << " " << c.GramsPerKgBW);
        TRationFeeds feeds;
        auto horse = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 500);
        // For example, 1.4 g/kg × 500 kg = 700 is fed.
        feeds.Feed(*horse, QString::fromLatin1(c.Nutrient), c.GramsPerKgBW * 500);
        // The text and colour start from markers, so the test can tell whether the call overwrote
        // them.
        QString text = QStringLiteral("previous");
        QColor color(1, 2, 3);
        horse->SetIntakeEvaluationText(QString::fromLatin1(c.Nutrient), text, color);
        EXPECT_EQ(text.toStdString(), c.Text.toStdString());
        EXPECT_EQ(color, c.Color);
    }
    // Guards against empty or equal translations, which would let the text comparisons pass
    // trivially.
    EXPECT_FALSE(low.isEmpty());
    EXPECT_NE(low, high);

    // a ration without starch keeps what was there
    TRationFeeds feeds;
    auto horse = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 500);
    feeds.Feed(*horse, QStringLiteral("Sugar"), 800);
    QString text = QStringLiteral("previous");
    QColor color(1, 2, 3);
    horse->SetIntakeEvaluationText(QStringLiteral("Starch"), text, color);
    EXPECT_EQ(text, QStringLiteral("previous"));
    EXPECT_EQ(color, QColor(1, 2, 3));

    // a horse whose weight was stored as 0 kg: nothing to judge by
    auto unweighed = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 0);
    // A stored weight of 0 gives no figure per kg, so the starch fed below must leave the markers
    // unchanged.
    unweighed->BodyWeights.Add(DateToDelphiSerial(Today()), 0, 1);
    ASSERT_EQ(unweighed->BodyWeightNow(), 0.0);
    feeds.Feed(*unweighed, QStringLiteral("Starch"), 800);
    unweighed->SetIntakeEvaluationText(QStringLiteral("Starch"), text, color);
    EXPECT_EQ(text, QStringLiteral("previous"));
    EXPECT_EQ(color, QColor(1, 2, 3));
}

} // namespace
