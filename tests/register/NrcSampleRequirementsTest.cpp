// The stand-in's sample NRC 2007 equations, evaluated for a 500 kg warm-blooded mare (a
// stallion for the breeding class) in each class, against the published daily figures
// for 500 kg mature weight (NRC 2007, Table 16-3), to the table's rounding.
#include "HorseTestSupport.h"

#include "nutrition/requirements/uRequirementSystems.h"
#include "register/requirements/uttryksobj.h"

#include <cmath>
#include <functional>

namespace {

class NrcSampleRequirementsTest : public THorseFixture {};

constexpr double kNotChecked = -1;

struct TClassCase {
    const char* Name;
    std::function<std::unique_ptr<THorse>()> Horse;
    // Energy (Mcal DE), crude protein (g), Ca (g), P (g), thiamin (mg), vitamin A (IU),
    // vitamin E (IU), iron (mg)
    double Figures[8];
};

const char* const kNutrients[8] = {"Energy",     "Protein",   "Calcium",   "Phosphorus",
                                   "Vitamin_B1", "Vitamin_A", "Vitamin_E", "Iron"};

std::function<std::unique_ptr<THorse>()> Working(TWorkIntensity work)
{
    return [=] {
        auto h = THorseFixture::MakeHorse(acTraining, seFemale, sbWarmBlood, 500);
        h->Data.WorkIntensity = work;
        return h;
    };
}

std::function<std::unique_ptr<THorse>()> Pregnant(int daysSinceMating)
{
    return [=] {
        auto h = THorseFixture::MakeHorse(acPregnant, seFemale, sbWarmBlood, 500);
        h->Data.MatingDate = THorseFixture::Today().addDays(-daysSinceMating);
        return h;
    };
}

std::function<std::unique_ptr<THorse>()> Lactating(int daysSinceFoaling)
{
    return [=] {
        auto h = THorseFixture::MakeHorse(acLactating, seFemale, sbWarmBlood, 500);
        h->Data.PartusDate = THorseFixture::Today().addDays(-daysSinceFoaling);
        return h;
    };
}

TEST_F(NrcSampleRequirementsTest, SampleFileMatchesThePublishedTable)
{
    T3RequirementSystem system;
    system.LoadFromXMLFile(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/LynvaleT3Requirements.xml"));
    ASSERT_NE(system.FindRequirement(rtnrc2007), nullptr);

    // Energy of pregnancy up to month 6 is the built-in maintenance formula, not the file's;
    // lactation energy and phosphorus are left out (see the file's header).
    const TClassCase cases[] = {
        {"maintenance", [] { return MakeHorse(acMaintenance, seFemale, sbWarmBlood, 500); },
         {16.7, 630, 20, 14, 30, 15000, 500, 400}},
        {"light work", Working(wiLigth), {20.0, 699, 30, 18, 30, 22500, 800, 400}},
        {"moderate work", Working(wiModerate), {23.3, 768, 35, 21, 56.5, 22500, 900, 450}},
        {"heavy work", Working(wiHard), {26.6, 862, 40, 29, 62.5, 22500, 1000, 500}},
        {"very heavy work", Working(wiIntense), {34.5, 1004, 40, 29, 62.5, 22500, 1000, 500}},
        {"pregnant, month 3", Pregnant(70), {kNotChecked, 630, 20, 14, 30, 15000, 500, 400}},
        {"pregnant, month 5", Pregnant(130), {kNotChecked, 685, 20, 14, 30, 30000, 800, 500}},
        {"pregnant, month 9", Pregnant(250), {19.2, 797, 36, 26.3, 30, 30000, 800, 500}},
        {"pregnant, month 11", Pregnant(310), {21.4, 893, 36, 26.3, 30, 30000, 800, 500}},
        {"lactating, month 1", Lactating(10), {kNotChecked, 1535, 59.1, kNotChecked, 37.5, 30000, 1000, 625}},
        {"lactating, month 4", Lactating(100), {kNotChecked, 1398, 41.7, kNotChecked, 37.5, 30000, 1000, 625}},
        {"breeding stallion", [] { return MakeHorse(acBreedingMale, seMale, sbWarmBlood, 500); },
         {21.8, 800, 30, 18, 30, 22500, 800, 400}},
    };
    for (const TClassCase& c : cases) {
        const auto horse = c.Horse();
        for (int n = 0; n < 8; ++n) {
            if (c.Figures[n] == kNotChecked)
                continue;
            SCOPED_TRACE(testing::Message() << c.Name << ", " << kNutrients[n]);
            const QString nutrient = QString::fromLatin1(kNutrients[n]);
            const QString equation = system.GetNrcFallback(nutrient, horse->Data.AnimalCategory);
            ASSERT_FALSE(equation.isEmpty());
            TUttrykk evaluator(equation, nutrient);
            bool ok = false;
            const double value = evaluator.CalculateHorseRequirements(horse.get(), ok, true);
            EXPECT_TRUE(ok) << evaluator.FirstErrorText().toStdString();
            // the table's figures are rounded to three or four significant digits
            EXPECT_NEAR(value, c.Figures[n], c.Figures[n] * 0.005);
        }
    }
}

double SampleRequirement(const THorse& horse, const char* nutrient)
{
    T3RequirementSystem system;
    system.LoadFromXMLFile(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/LynvaleT3Requirements.xml"));
    const QString name = QString::fromLatin1(nutrient);
    const QString equation = system.GetNrcFallback(name, horse.Data.AnimalCategory);
    EXPECT_FALSE(equation.isEmpty());
    TUttrykk evaluator(equation, name);
    bool ok = false;
    const double value = evaluator.CalculateHorseRequirements(&horse, ok, true);
    EXPECT_TRUE(ok) << evaluator.FirstErrorText().toStdString();
    return value;
}

// Growth: 1.44 g CP/kg BW plus the protein of gain, ADG x 1000 x 0.20 / efficiency / 0.79,
// where the efficiency follows completed months of age: 50 % up to 6, 45 % at 7-8, 40 % at
// 9-10, 30 % from 11, so that a foal of one year (365 days: 11.99 completed months) is fed
// as NRC (2007) Table 16-3's 12-month row (321 kg, about 845 g/d). Body weight and gain are
// the growth curve of a 500 kg mature weight at that age; the figures are worked out by
// hand from those rules.
TEST_F(NrcSampleRequirementsTest, GrowingHorseProteinFollowsCompletedMonthsOfAge)
{
    struct TGrowthCase {
        double Months;
        int Days;         // age in days: the first whole day at or after that age, and 365 for one year
        double Weight;    // kg, growth curve at Days
        double Gain;      // kg/d, growth curve at Days
        double Efficiency;
        double Protein;   // g CP/d
    };
    const TGrowthCase cases[] = {
        {4, 122, 168.79, 0.8411, 0.50, 668.9},   {6, 183, 216.32, 0.7204, 0.50, 676.3},
        {6.5, 198, 226.92, 0.6935, 0.50, 677.9}, {8, 244, 257.03, 0.6170, 0.45, 717.2},
        {11, 335, 307.16, 0.4897, 0.30, 855.6},  {12, 365, 321.31, 0.4538, 0.30, 845.6},
        {12, 366, 321.76, 0.4526, 0.30, 845.3},
        {18, 548, 387.73, 0.2851, 0.30, 798.9},  {24, 731, 429.46, 0.1791, 0.30, 769.6},
    };
    for (const TGrowthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Months << " months");
        // the hand figures hang together
        ASSERT_NEAR(c.Weight * 1.44 + c.Gain * 1000 * 0.2 / c.Efficiency / 0.79, c.Protein, 0.1);
        auto horse = MakeYoungHorse(c.Days);
        horse->BodyWeights.Add(DateToDelphiSerial(Today()), c.Weight, 0);
        EXPECT_NEAR(horse->HorseWordValue(THorseWord::Adg, QStringLiteral("Protein")), c.Gain, 0.0001);
        EXPECT_NEAR(SampleRequirement(*horse, "Protein"), c.Protein, 0.2);
    }
}

// Lactation phosphorus: endogenous loss 10 mg/kg BW and milk P of 0.75 g/kg in months 1 to 3,
// 0.5 g/kg later, both absorbed at 45 %. Milk yield is 3.26 % of BW in the first month and
// 2.71 % in the fourth.
TEST_F(NrcSampleRequirementsTest, LactationPhosphorusFromEndogenousLossAndMilk)
{
    struct TLactationCase {
        double Weight;
        int DaysSinceFoaling;
        double Phosphorus; // g/d
    };
    const TLactationCase cases[] = {
        {500, 10, 38.28},  // 500 x 0.01 / 0.45 + 16.30 x 0.75 / 0.45
        {500, 100, 26.17}, // 500 x 0.01 / 0.45 + 13.55 x 0.50 / 0.45
        {400, 10, 30.62},  // 400 x 0.01 / 0.45 + 13.04 x 0.75 / 0.45
    };
    for (const TLactationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Weight << " kg, day " << c.DaysSinceFoaling);
        auto horse = MakeHorse(acLactating, seFemale, sbWarmBlood, c.Weight);
        horse->Data.PartusDate = Today().addDays(-c.DaysSinceFoaling);
        EXPECT_NEAR(SampleRequirement(*horse, "Phosphorus"), c.Phosphorus, 0.01);
    }
}

} // namespace
