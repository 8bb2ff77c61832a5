// The requirement dispatch, the NRC 2007 and NORDIC built-in formulas and the
// compliance flags, on the hand-written catalogue of tests/fixtures/register.
#include "RequirementSupport.h"

#include "nutrition/nutrients/NutrientOrganizer.h"
#include "common/RecordingNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <cmath>
#include <functional>

namespace {

// Tests THorse's requirement dispatch, built-in NRC 2007 and NORDIC formulas, balances and
// compliance flags on the register fixture catalogue. Each test picks a requirement type, and
// optionally a country code, with UseRequirements, then a compliance preference and set file with
// UseCompliance. That state sits in GRequirementSystem, GRequirementComplianceSystem and
// GUserRequirementSetup. A horse reads it at each query, so one horse can be checked under several
// settings. Feeds go in through TRationFeeds, and flags compare the resulting intake with bands
// around the requirement. A final sweep under the served sample files checks that every
// requirement is finite and every flag valid.
class HorseRequirementsTest : public THorseFixture {};

// The horse is made unweighed, and a weighing is added today only for a positive Weight. Weight 0
// keeps the breed's 520 kg mare weight.
std::unique_ptr<THorse> Mare(TAnimalCategory Category = acMaintenance, double Weight = 500)
{
    auto h = THorseFixture::MakeHorse(Category, seFemale, sbWarmBlood, 0);
    if (Weight > 0)
        h->BodyWeights.Add(DateToDelphiSerial(THorseFixture::Today()), Weight, 1);
    return h;
}

// Days is the age given to MakeHorse's young variant: 80 days is month 3, 140 is month 5 and 741
// is month 25. The weighing today sets the body weight.
std::unique_ptr<THorse> Young(int Days, double Weight)
{
    auto h = THorseFixture::MakeYoungHorse(Days);
    h->BodyWeights.Add(DateToDelphiSerial(THorseFixture::Today()), Weight, 1);
    return h;
}

// Converts an NE amount in Mcal to MJ ME. The NORDIC protein expectations below scale
// NordicEnergyRequirement through it.
double ToMJME(double NEMcal)
{
    T3EnergyObject source(NE, MCal, 1.0, NEMcal);
    T3EnergyObject me(ME, MJ, 1.0, 0.0);
    return ConvertEnergyRequirement(source, me);
}

TEST_F(HorseRequirementsTest, DispatchTable)
{
    struct TCase {
        const char* Name;
        T3RequirementType Type;
        TRequirementCompliance Compliance;
        std::function<std::unique_ptr<THorse>()> Horse;
        const char* Nutrient;
        double Expected;
    };
    // The plain case is an NRC 2007 maintenance mare of 500 kg, whose protein equation gives 630
    // g. The amino acid cases are shares of that: 0.041, 0.03 and 0.051.
    const auto mare = [] { return Mare(); };
    // Light work with work factor 0.25 gives calcium 0.04 x 500 + 500 x 0.02 = 30 g.
    const auto lightWork = [] {
        auto h = Mare(acTraining);
        h->Data.WorkIntensity = wiLigth;
        h->Data.UserDefWorkFactor = 0.25;
        return h;
    };
    // Starch and Sugar read 0 under both types. A nutrient without an equation reads -1, and under
    // safety it reads -1.1. A failing equation also reads -1. NORDIC uses its own calcium equation
    // (25) and takes magnesium from NRC (7.5).
    const TCase cases[] = {
        {"starch nrc", rtnrc2007, rcStrict, mare, "Starch", 0},
        {"sugar nrc", rtnrc2007, rcStrict, mare, "Sugar", 0},
        {"starch nordic", rtnordic, rcStrict, mare, "Starch", 0},
        {"sugar nordic", rtnordic, rcStrict, mare, "Sugar", 0},
        {"energy lower case", rtnrc2007, rcStrict, mare, "energy", 0},
        {"no equation anywhere", rtnrc2007, rcStrict, mare, "Biotin", -1},
        {"no equation anywhere, safety", rtnrc2007, rcSafety, mare, "Biotin", -1.1},
        {"failing equation", rtnrc2007, rcStrict, mare, "Copper", -1},
        // The list takes a name in any case, the equation and the factor only its own spelling.
        {"mineral in another case has no equation", rtnrc2007, rcStrict, mare, "calcium", -1},
        {"mineral in another case, safety", rtnrc2007, rcSafety, mare, "CALCIUM", -1},
        {"mineral as spelled, safety", rtnrc2007, rcSafety, mare, "Calcium", 33},
        {"nordic own equation", rtnordic, rcStrict, mare, "Calcium", 25},
        {"nordic falls back to nrc", rtnordic, rcStrict, mare, "Magnesium", 7.5},
        {"light work calcium", rtnrc2007, rcStrict, lightWork, "Calcium", 30},
        {"light work phosphorus", rtnrc2007, rcStrict, lightWork, "Phosphorus", 18},
        {"nrc lysine", rtnrc2007, rcStrict, mare, "Lysine", 630 * 0.041},
        {"nrc metcys", rtnrc2007, rcStrict, mare, "MetCys", 630 * 0.03},
        {"nrc threonine", rtnrc2007, rcStrict, mare, "Threonine", 630 * 0.051},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Type and compliance are reset for every case. Only safety cases load the set file; the
        // others pass an empty path.
        UseRequirements(c.Type);
        // The fixture file holds only a Safety set.
        UseCompliance(c.Compliance, c.Compliance == rcSafety ? RegisterFixture("RequirementCompliances.xml") : QString());
        auto horse = c.Horse();
        EXPECT_NEAR(horse->GetRequirement(QString::fromLatin1(c.Nutrient)), c.Expected, 1e-9);
    }

    // NORDIC young horses: lysine 6 % of protein up to 4 months, 5.4 % after; the other
    // two amino acids follow lysine.
    UseRequirements(rtnordic);
    UseCompliance(rcStrict);
    // Ages 80 and 140 days fall in months 3 and 5, on either side of the 4-month lysine limit.
    auto three = Young(80, 150);
    auto five = Young(140, 150);
    ASSERT_EQ(three->YoungHorseAgeInMonths(), 3);
    ASSERT_EQ(five->YoungHorseAgeInMonths(), 5);
    const double protein3 = three->GetRequirement(QStringLiteral("Protein"));
    const double protein5 = five->GetRequirement(QStringLiteral("Protein"));
    ASSERT_GT(protein3, 0);
    // NORDIC protein at month 3 is 13.3 times the MJ ME of the NE energy.
    EXPECT_NEAR(protein3, ToMJME(three->NordicEnergyRequirement()) * 13.3, 1e-9);
    EXPECT_NEAR(three->GetRequirement(QStringLiteral("Lysine")), protein3 * 0.06, 1e-9);
    EXPECT_NEAR(five->GetRequirement(QStringLiteral("Lysine")), protein5 * 0.054, 1e-9);
    // MetCys and threonine scale NORDIC lysine by the NRC ratios 0.03/0.041 and 0.051/0.041.
    EXPECT_NEAR(five->GetRequirement(QStringLiteral("MetCys")), protein5 * 0.054 * 0.03 / 0.041, 1e-9);
    EXPECT_NEAR(five->GetRequirement(QStringLiteral("Threonine")), protein5 * 0.054 * 0.051 / 0.041, 1e-9);

    // Every call makes the user's selected type the active one again.
    GRequirementSystem()->SetActiveRequirement(GRequirementSystem()->FindRequirement(rtnrc2007));
    // Even a Starch query, which reads 0, puts NORDIC back as active, because NORDIC was the type
    // last passed to UseRequirements.
    five->GetRequirement(QStringLiteral("Starch"));
    EXPECT_EQ(GRequirementSystem()->ActiveRequirement(), GRequirementSystem()->FindRequirement(rtnordic));
}

TEST_F(HorseRequirementsTest, BuiltInFormulas)
{
    UseRequirements(rtnrc2007);
    // The reference is kept for direct formula calls; GetRequirement looks the type up again
    // itself.
    const T3Requirement& nrc = *GRequirementSystem()->FindRequirement(rtnrc2007);

    // Training: maintenance part plus work, whatever the training equation (bw*1000) says.
    auto training = Mare(acTraining);
    // Work factor 0.4 on the 500 kg mare gives 23.31 Mcal. The formula ignores the training
    // equation bw*1000, and GetRequirement agrees while the energy output still matches the type's
    // expression.
    training->Data.UserDefWorkFactor = 0.4;
    EXPECT_NEAR(training->Nrc2007EnergyRequirement(nrc), 23.31, 1e-3);
    EXPECT_NEAR(training->GetRequirement(QStringLiteral("Energy")), 23.31, 1e-3);

    for (TSampleBreed breed : {sbColdBlood, sbWarmBlood, sbFullBlood}) {
        auto stallion = MakeHorse(acTraining, seMale, breed, 500);
        // Breed does not matter for stallions in training: each reads 500 x 0.0363 = 18.15.
        EXPECT_NEAR(stallion->Nrc2007EnergyRequirement(nrc), 500 * 0.0363, 1e-9) << breed;
    }

    // Young: equation bw*0.02, raised by a quarter for fast gain before the work addition.
    auto normal = Young(300, 200);
    auto fast = Young(300, 200);
    fast->Data.YoungHorseWeightGainRate = wgFast;
    fast->Data.YoungHorseWorkIntensity = wiYoungLightTraining;
    // 200 x 0.02 = 4.0. The fast gainer gets 4.0 x 1.25 = 5.0 plus the light-training addition 200
    // x 0.0565 x n^-0.145 x 0.25, where n is the age in months.
    EXPECT_NEAR(normal->Nrc2007EnergyRequirement(nrc), 4.0, 1e-9);
    const int n = fast->YoungHorseAgeInMonths();
    EXPECT_NEAR(fast->Nrc2007EnergyRequirement(nrc), 5.0 + 200 * 0.0565 * std::pow(n, -0.145) * 0.25, 1e-9);

    // NORDIC.
    auto gelding = MakeHorse(acMaintenance, seCastrate, sbWarmBlood, 500);
    EXPECT_NEAR(gelding->NordicEnergyRequirement(), 9.326, 1e-3);
    auto lactating = Mare(acLactating);
    lactating->Data.PartusDate = Today().addDays(-40);
    lactating->Data.UserDefMaintenanceEnergyFactor = 0.1;
    // 40 days after foaling is lactation month 2, which adds 1.07 to the factor, next to the
    // maintenance factor 0.1.
    ASSERT_EQ(lactating->LactationMonth(), 2);
    const double base = 84 * std::pow(500, 0.75) * 1.05;
    // The base is 84 x 500^0.75 x 1.05 and is divided by 1000. The multiplier is 1 + 0.1 + 1.07.
    EXPECT_NEAR(lactating->NordicEnergyRequirement(), (1 + 0.1 + 1.07) * base / 1000, 1e-9);

    UseRequirements(rtnordic);
    const T3Requirement& nordicNow = *GRequirementSystem()->FindRequirement(rtnordic);
    auto older = Young(741, 420);
    // At month 25 the protein factor is 6.0 MJ ME-based, against 13.3 at month 3.
    ASSERT_EQ(older->YoungHorseAgeInMonths(), 25);
    EXPECT_NEAR(older->NordicProteinRequirement(nordicNow), 6.0 * ToMJME(older->NordicEnergyRequirement()), 1e-9);
    EXPECT_NEAR(older->GetRequirement(QStringLiteral("Protein")), 6.0 * ToMJME(older->NordicEnergyRequirement()), 1e-9);
    // Without weights, the protein of the breed's mare weight, as of a mare weighed so.
    auto empty = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 0);
    auto weighed = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 520);
    EXPECT_GT(empty->NordicProteinRequirement(nordicNow), 0.0);
    // The two values are equal, which shows the unweighed mare's protein uses the 520 kg breed
    // weight.
    EXPECT_DOUBLE_EQ(empty->NordicProteinRequirement(nordicNow), weighed->NordicProteinRequirement(nordicNow));

    auto milk = Mare(acLactating, 600);
    milk->Data.PartusDate = Today().addDays(-200);
    // 600 x 0.0218 = 13.08, as in the word test.
    EXPECT_NEAR(milk->MilkProduction(), 13.08, 1e-9);

    // Energy in the user's output when it differs from the type's own expression.
    UseRequirements(rtnrc2007);
    // With the output set to MJ ME, GetRequirement converts the 23.31 Mcal DE of the training
    // mare. It also leaves the converted value in EnergyOutput().EValue.
    GUserRequirementSetup()->EnergyOutput() = T3EnergyObject(ME, MJ, 1.0, 0.0);
    T3EnergyObject de(DE, MCal, 1.0, 23.31);
    T3EnergyObject me(ME, MJ, 1.0, 0.0);
    const double expected = ConvertEnergyRequirement(de, me);
    // The conversion must move the number by more than 1, so the next checks cannot pass on the
    // unconverted value.
    ASSERT_GT(std::abs(expected - 23.31), 1);
    EXPECT_NEAR(training->GetRequirement(QStringLiteral("Energy")), expected, 1e-2);
    EXPECT_NEAR(GUserRequirementSetup()->EnergyOutput().EValue, expected, 1e-2);
}

// Intake minus requirement: a trained horse of 500 kg in light work needs 0.04 x 500 +
// 500 x 0.02 = 30 g calcium whatever the equations say; starch has no requirement; a
// nutrient without any equation has the requirement -1.
TEST_F(HorseRequirementsTest, BalanceIsIntakeLessRequirement)
{
    UseRequirements(rtnrc2007);
    UseCompliance(rcStrict);
    struct TCase {
        const char* Nutrient;
        double Fed;
        double Expected;
    };
    // Biotin's requirement is -1, so feeding 2 gives 2 - (-1) = 3. Starch has requirement 0, so
    // the balance equals the amount fed.
    const TCase cases[] = {
        {"Calcium", 40, 10},
        {"Calcium", 12.5, -17.5},
        {"Calcium", 0, -30},
        {"Starch", 250, 250},
        {"Biotin", 2, 3},
    };
    for (const TCase& c : cases) {
        // Fresh feeds and a fresh horse per case keep intakes from adding up. A zero amount skips
        // feeding, which gives the bare -30 for calcium.
        TRationFeeds feeds;
        auto horse = Mare(acTraining);
        horse->Data.WorkIntensity = wiLigth;
        horse->Data.UserDefWorkFactor = 0.25;
        if (c.Fed > 0)
            feeds.Feed(*horse, QString::fromLatin1(c.Nutrient), c.Fed);
        EXPECT_NEAR(horse->GetBalance(QString::fromLatin1(c.Nutrient)), c.Expected, 1e-9) << c.Nutrient << " " << c.Fed;
    }
}

TEST_F(HorseRequirementsTest, NrcProteinUnderSafetyIsRaisedTwice)
{
    UseRequirements(rtnrc2007);
    UseCompliance(rcSafety, RegisterFixture("RequirementCompliances.xml"));
    // Equation 630 g, x 1.1 for the safety preference, x 1.2 for the set's optimum factor.
    EXPECT_NEAR(Mare()->GetRequirement(QStringLiteral("Protein")), 630 * 1.1 * 1.2, 1e-9);
    UseCompliance(rcStrict);
    // Strict compliance gives the plain equation value.
    EXPECT_NEAR(Mare()->GetRequirement(QStringLiteral("Protein")), 630, 1e-9);
}

TEST_F(HorseRequirementsTest, WithoutSystemOrSelectedTypeEverythingIsZero)
{
    TRecordingNotifier notifier;
    auto horse = Mare();
    // No requirement type has been selected here, so every nutrient reads 0 and calcium flags
    // green.
    for (const char* nutrient : {"Energy", "Protein", "Calcium", "Lysine", "Biotin"})
        EXPECT_EQ(horse->GetRequirement(QString::fromLatin1(nutrient)), 0.0) << nutrient;
    EXPECT_EQ(horse->GetFlag(QStringLiteral("Calcium")), fcGreen);
    // The first failing query raises exactly one message, carrying the translated contact text.
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages[0].contains(TranslateText(QStringLiteral("ContactLynvaleForHelpTxt"))));

    UseRequirements(rtinra);
    // INRA is selected but the new system holds only NRC 2007. Requirements still read 0, and no
    // second message is raised.
    GRequirementSystem() = std::make_unique<T3RequirementSystem>(); // without INRA
    GRequirementSystem()->AddRequirement(rtnrc2007, std::make_unique<T3Requirement>(rtnrc2007));
    for (const char* nutrient : {"Energy", "Protein", "Calcium", "Lysine", "Biotin"})
        EXPECT_EQ(horse->GetRequirement(QString::fromLatin1(nutrient)), 0.0) << nutrient;
    EXPECT_EQ(notifier.Messages.size(), 1);
}

// Amount is fed as FeedType. An amount of 0 means nothing is fed, which CheckFlags confirms
// through GetIntake.
struct TFlagCase {
    const char* Name;
    std::function<std::unique_ptr<THorse>()> Horse;
    const char* Nutrient;
    double Amount;
    TFeedType FeedType;
    TFlag Expected;
};

// Each case gets fresh feeds and a fresh horse. Intake is checked before the flag, so a wrong flag
// cannot come from feeding. A failed ASSERT returns from the helper and skips the remaining cases.
void CheckFlags(const TFlagCase* Begin, const TFlagCase* End)
{
    for (const TFlagCase* c = Begin; c != End; ++c) {
        SCOPED_TRACE(testing::Message() << c->Name << " " << c->Amount);
        TRationFeeds feeds;
        auto horse = c->Horse();
        const QString nutrient = QString::fromLatin1(c->Nutrient);
        if (c->Amount > 0)
            feeds.Feed(*horse, nutrient, c->Amount, c->FeedType);
        ASSERT_NEAR(horse->GetIntake(nutrient), c->Amount, 1e-12);
        EXPECT_EQ(horse->GetFlag(nutrient), c->Expected);
    }
}

TEST_F(HorseRequirementsTest, FlagsWithoutLoadedSet)
{
    UseRequirements(rtnrc2007);
    UseCompliance(rcSafety); // no file: the stand-in set counts as none
    const auto mare = [] { return Mare(); };
    const auto grazing = [] {
        auto h = Mare();
        h->IsGrazing = true;
        return h;
    };
    const auto lactating = [] {
        auto h = Mare(acLactating, 400); // energy equation bw*0.05: 20 Mcal
        h->Data.PartusDate = THorseFixture::Today().addDays(-10);
        return h;
    };
    // The work factor moves the upper sodium bound: 30 g is still green at 0.3, but 20.1 g is
    // already yellow at 0.25.
    const auto sodiumWork = [](double wf) {
        return [=] {
            auto h = Mare(acTraining);
            h->Data.WorkIntensity = wiModerate;
            h->Data.UserDefWorkFactor = wf;
            return h;
        };
    };
    // The case names give the requirement. With sodium R 10, amounts from 9.5 to 20 stay green, so
    // the band runs from 95 % to twice the requirement; below it the flag is red, above it yellow.
    // For energy P 20 the band is 19 to 23, or 95 % to 115 %. Biotin has no requirement and is
    // yellow at any amount.
    const TFlagCase cases[] = {
        {"R 10", mare, "Sodium", 9.5, grain, fcGreen},
        {"R 10", mare, "Sodium", 9.4, grain, fcRed},
        {"R 10", mare, "Sodium", 20, grain, fcGreen},
        {"R 10", mare, "Sodium", 20.1, grain, fcYellow},
        {"energy P 20", lactating, "Energy", 19, grain, fcGreen},
        {"energy P 20", lactating, "Energy", 18.9, grain, fcRed},
        {"energy P 20", lactating, "Energy", 23, grain, fcGreen},
        {"energy P 20", lactating, "Energy", 23.1, grain, fcYellow},
        {"sodium WF 0.3", sodiumWork(0.3), "Sodium", 30, grain, fcGreen},
        {"sodium WF 0.3", sodiumWork(0.3), "Sodium", 30.1, grain, fcYellow},
        {"sodium WF 0.25", sodiumWork(0.25), "Sodium", 20.1, grain, fcYellow},
        {"selenium", mare, "Selenium", 35, grain, fcGreen},
        {"selenium", mare, "Selenium", 35.1, grain, fcYellow},
        {"b12", mare, "Vitamin_B12", 5, grain, fcGreen},
        {"b12", mare, "Vitamin_B12", 4.9, grain, fcRed},
        {"b6", mare, "Vitamin_B6", 0, grain, fcGreen},
        {"niacin", mare, "Niacin", 0, grain, fcGreen},
        {"folic acid", mare, "Folic_acid", 0, grain, fcGreen},
        {"vitamin D in the stable", mare, "Vitamin_D", 0, grain, fcRed},
        {"vitamin D on pasture", grazing, "Vitamin_D", 0, grain, fcGreen},
        {"vitamin A from hay", mare, "Vitamin_A", 1000, hay, fcGreen},
        {"vitamin A from concentrate", mare, "Vitamin_A", 20.1, concentrate, fcYellow},
        {"vitamin A from a mineral mix", mare, "Vitamin_A", 20.1, vitminmix, fcYellow},
        {"vitamin A too little", mare, "Vitamin_A", 9, hay, fcRed},
        {"iron from hay at H", mare, "Iron", 20, hay, fcGreen},
        {"iron true iron above H", mare, "Iron", 50, hay, fcYellow},
        {"iron in grain", mare, "Iron", 20, grain, fcGreen},
        {"no requirement", mare, "Biotin", 0, grain, fcYellow},
        {"no requirement", mare, "Biotin", 1000, grain, fcYellow},
    };
    CheckFlags(std::begin(cases), std::end(cases));
}

TEST_F(HorseRequirementsTest, FlagsUnderSafetyAndByCountry)
{
    UseRequirements(rtnrc2007);
    UseCompliance(rcSafety, RegisterFixture("RequirementCompliances.xml"));
    const auto mare = [] { return Mare(); };
    const TFlagCase safety[] = {
        {"Ca R 33", mare, "Calcium", 28.5, grain, fcGreen},
        {"Ca R 33", mare, "Calcium", 28.4, grain, fcRed},
        {"Ca R 33", mare, "Calcium", 60, grain, fcGreen},
        {"Ca R 33", mare, "Calcium", 60.1, grain, fcYellow},
    };
    // Under the loaded safety set calcium is R 33; 28.5 to 60 stays green.
    CheckFlags(std::begin(safety), std::end(safety));

    UseCompliance(rcStrict);
    // Country 46 makes 1 % below the phosphorus requirement (17.82 = 18 x 0.99) red, and sets the
    // iodine band from 5 to 14.3.
    UseRequirements(rtnrc2007, 46);
    const TFlagCase sweden[] = {
        {"P 1 % below, 46", mare, "Phosphorus", 17.82, grain, fcRed},
        {"P at plain, 46", mare, "Phosphorus", 18, grain, fcGreen},
        {"I, 46", mare, "Iodine", 5, grain, fcGreen},
        {"I, 46", mare, "Iodine", 4.9, grain, fcRed},
        {"I, 46", mare, "Iodine", 14.3, grain, fcGreen},
        {"I, 46", mare, "Iodine", 14.4, grain, fcYellow},
    };
    CheckFlags(std::begin(sweden), std::end(sweden));

    // Under country 44 the same 17.82 phosphorus is green, and iodine is red at 9.4 and green at
    // 20.
    UseRequirements(rtnrc2007, 44);
    const TFlagCase britain[] = {
        {"P 1 % below, 44", mare, "Phosphorus", 17.82, grain, fcGreen},
        {"I, 44", mare, "Iodine", 9.4, grain, fcRed},
        {"I, 44", mare, "Iodine", 20, grain, fcGreen},
    };
    CheckFlags(std::begin(britain), std::end(britain));
}

TEST_F(HorseRequirementsTest, CobaltAndB12StandInForEachOther)
{
    UseRequirements(rtnrc2007);
    UseCompliance(rcStrict);
    TRationFeeds feeds;
    auto horse = Mare();
    // Only B12 is fed, so cobalt's own flag is red, while the combined check reports that the B12
    // covers cobalt.
    feeds.Feed(*horse, QStringLiteral("Vitamin_B12"), 10);
    EXPECT_EQ(horse->GetFlag(QStringLiteral("Cobalt")), fcRed);
    EXPECT_TRUE(horse->GetFlagCobaltB12Combined(QStringLiteral("Cobalt")));
    EXPECT_FALSE(horse->GetFlagCobaltB12Combined(QStringLiteral("Vitamin_B12")));
    // The combined check is true only when asked for Cobalt; for Vitamin_B12 itself, for other
    // nutrients and for an unfed horse it is false.
    EXPECT_FALSE(horse->GetFlagCobaltB12Combined(QStringLiteral("Iron")));

    auto unfed = Mare();
    EXPECT_FALSE(unfed->GetFlagCobaltB12Combined(QStringLiteral("Cobalt")));
    EXPECT_FALSE(unfed->GetFlagCobaltB12Combined(QStringLiteral("Vitamin_B12")));
}

TEST_F(HorseRequirementsTest, DamagedFactorsAndEquationsStayFinite)
{
    UseRequirements(rtnrc2007);
    UseCompliance(rcSafety, RegisterFixture("RequirementCompliances.xml"));
    // An optimum factor of 0 and a maximum factor of -3 leave the sodium requirement at the plain
    // 10, and feeding 10 still flags green.
    GRequirementComplianceSystem()->ActiveComplianceSet()->SetOptfactor(QStringLiteral("Sodium"), 0);
    GRequirementComplianceSystem()->ActiveComplianceSet()->SetMaxfactor(QStringLiteral("Sodium"), -3);
    auto horse = Mare();
    EXPECT_EQ(horse->GetRequirement(QStringLiteral("Sodium")), 10.0);
    TRationFeeds feeds;
    feeds.Feed(*horse, QStringLiteral("Sodium"), 10);
    EXPECT_EQ(horse->GetFlag(QStringLiteral("Sodium")), fcGreen);

    // A power of a negative weight from a hand-edited file.
    GRequirementSystem()->FindRequirement(rtnrc2007)->FindRequirement(QStringLiteral("Magnesium"))
        ->AddEquation(acMaintenance, T3NutrientEquation(QStringLiteral("(0-bw)^0.5")));
    // Powering the negative weight yields -1, as a failing equation does, rather than a non-finite
    // value.
    EXPECT_EQ(horse->GetRequirement(QStringLiteral("Magnesium")), -1.0);
}

// Every category, blood type and sex at extreme weights, under the served sample files.
TEST_F(HorseRequirementsTest, RobustnessSweep)
{
    TNutrientOrganizer organizer;
    // The nutrient list comes from the served file; at least 20 names keep the sweep from passing
    // on almost nothing.
    organizer.LoadfromXMLFile(ServedGeneral("NutrientOrganizer.xml"));
    QStringList nutrients;
    organizer.GetAllNutrientsSequence(nutrients);
    ASSERT_GT(nutrients.size(), 20);
    const TSampleBreed breeds[] = {sbColdBlood, sbWarmBlood, sbFullBlood};
    const TSex sexes[] = {seMale, seFemale, seCastrate};
    for (T3RequirementType type : {rtnrc2007, rtnordic}) {
        // Both types run under country 44 with the served requirement and compliance files.
        UseRequirements(type, 44, ServedGeneral("LynvaleT3Requirements.xml"));
        UseCompliance(rcSafety, ServedGeneral("RequirementCompliances.xml"));
        for (TAnimalCategory category : {acYoung, acMaintenance, acTraining, acPregnant, acLactating, acBreedingMale})
            for (TSampleBreed breed : breeds)
                for (TSex sex : sexes)
                    for (double weight : {0.0, 1.0, 500.0, 1200.0}) {
                        SCOPED_TRACE(testing::Message() << type << " " << category << " " << breed << " " << sex << " "
                                                        << weight);
                        auto horse = MakeHorse(category, sex, breed, weight);
                        // Every horse gets mating and foaling dates and a work factor, so the
                        // pregnancy, lactation and work branches are reached whatever the
                        // category.
                        horse->Data.MatingDate = Today().addDays(-250);
                        horse->Data.PartusDate = Today().addDays(-20);
                        horse->Data.UserDefWorkFactor = 0.5;
                        if (category == acYoung) {
                            horse->Data.BirthDate = Today().addDays(-200);
                            horse->Data.ExpectedAdultWeight = weight;
                        }
                        for (const QString& nutrient : nutrients) {
                            const double r = horse->GetRequirement(nutrient);
                            EXPECT_TRUE(std::isfinite(r)) << nutrient.toStdString();
                            const TFlag flag = horse->GetFlag(nutrient);
                            EXPECT_TRUE(flag == fcRed || flag == fcGreen || flag == fcYellow);
                        }
                    }
    }
}

} // namespace
