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

} // namespace
