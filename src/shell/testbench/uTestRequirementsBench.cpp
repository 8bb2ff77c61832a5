/*
 * Computes nutrient requirements of a synthetic horse for the requirement test bench and turns
 * them into text lines with units. MakeTestHorse builds the horse and a user-defined breed from
 * the window's choices and adds the breed to a TTestBreedScope that the caller must declare first.
 * TestOneNutrient then varies age, work factor, days since mating or foaling, or body weight for
 * each of the three blood types. TestOneHorse evaluates the same horse under every requirement
 * type. Every value passes through TestRequirementValue, which points the shared requirement
 * settings at FSystem inside a TRequirementStateScope before it asks the horse.
 */
#include "uTestRequirementsBench.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/core/UserNotifier.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "register/horse/uHorse.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <cmath>

namespace {


// Foal ages in days for the young-horse test. Each age gives its own birth date and its own
// growth-curve weight.
const QList<int> kYoungAgesDays = {60, 90, 120, 151, 182, 365, 550, 720, 1090};
// Work levels as a percent of maintenance. 101 becomes work factor 0.01 and 200 becomes 1.0, shown
// as 1.01 and 2.00 times maintenance.
const QList<int> kTrainingPercent = {101, 110, 111, 125, 150, 175, 200};
// Days before today at which the pregnancy test sets the mating date, one result line each.
const QList<int> kDaysSinceMating = {180, 215, 245, 275, 305, 320, 335};
// Days before today at which the lactation test sets the foaling date, one result line each.
const QList<int> kDaysSinceFoaling = {15, 30, 61, 92, 122, 153, 183};
// Gives the order of the three result memos: Memos[0] is cold blood, Memos[1] warm blood and
// Memos[2] full blood.
constexpr TBloodType kBloodTypes[] = {btColdBlood, btWarmBlood, btFullBlood};

QString NoDecimals(double Value) { return FloatToTextNoExponent(Value, 15, 0); }

// These three nutrients take the amino-acid path of TestRequirementValue under every system, and
// that path needs the system's requirement definition.
bool IsAminoAcid(const QString& Nutrient)
{
    return Nutrient == QLatin1String("Lysine") || Nutrient == QLatin1String("MetCys")
           || Nutrient == QLatin1String("Threonine");
}

// Percent of the adult weight a foal has reached after Days.
double GrowthPercent(double Days, bool HeavyColdBlood)
{
    // At day 0 the curves give 9.0 percent (heavy cold blood) and 10.6 percent (all others). At
    // 365 days the second curve gives about 66.8 percent, so a 500 kg breed weight yields about
    // 334 kg.
    return HeavyColdBlood ? 96.5 - 87.5 * std::exp(-0.007185 * std::pow(Days, 0.8026))
                          : 109.8 - 99.2 * std::exp(-0.00396 * std::pow(Days, 0.907));
}

// Puts the category back after a value computed under another.
class TCategoryScope {
public:
    // Saves the current category before overwriting it. The destructor writes the saved value
    // back, even when the computation in between throws.
    TCategoryScope(THorse& Horse, TAnimalCategory Category) : FHorse(Horse), FSaved(Horse.Data.AnimalCategory)
    {
        FHorse.Data.AnimalCategory = Category;
    }
    ~TCategoryScope() { FHorse.Data.AnimalCategory = FSaved; }
    // Copying is deleted so that exactly one scope restores the saved category.
    TCategoryScope(const TCategoryScope&) = delete;
    TCategoryScope& operator=(const TCategoryScope&) = delete;

private:
    THorse& FHorse;
    TAnimalCategory FSaved;
};

} // namespace

// Eight weights in kg. BodyWeightIndex in the choices indexes this list, and MakeTestHorse clamps
// that index to 0..7.
const QList<int>& TestBenchBodyWeights()
{
    static const QList<int> weights = {100, 200, 300, 400, 500, 600, 700, 800};
    return weights;
}

// The category key names offered as choices. MakeTestHorse turns Choices.Category into a category
// with AnimalCategoryFromKeyName.
const QStringList& TestBenchCategories()
{
    static const QStringList names = {QStringLiteral("Young"),    QStringLiteral("Maintenance"),
                                      QStringLiteral("Training"), QStringLiteral("Pregnant"),
                                      QStringLiteral("Lactating"), QStringLiteral("Stallion")};
    return names;
}

const QStringList& TestBenchNutrients()
{
    // 26 nutrient keys. The three amino acids are the ones IsAminoAcid recognises, and Energy and
    // Protein get system-specific units in TestBenchUnit.
    static const QStringList names = {
        QStringLiteral("Energy"),     QStringLiteral("Protein"),     QStringLiteral("Lysine"),
        QStringLiteral("MetCys"),     QStringLiteral("Threonine"),   QStringLiteral("Calcium"),
        QStringLiteral("Phosphorus"), QStringLiteral("Magnesium"),   QStringLiteral("Sodium"),
        QStringLiteral("Potassium"),  QStringLiteral("Chlor"),       QStringLiteral("Iron"),
        QStringLiteral("Copper"),     QStringLiteral("Zinc"),        QStringLiteral("Manganese"),
        QStringLiteral("Selenium"),   QStringLiteral("Iodine"),      QStringLiteral("Vitamin_A"),
        QStringLiteral("Vitamin_D"),  QStringLiteral("Vitamin_E"),   QStringLiteral("Vitamin_B1"),
        QStringLiteral("Vitamin_B2"), QStringLiteral("Vitamin_B6"),  QStringLiteral("Vitamin_B12"),
        QStringLiteral("Niacin"),     QStringLiteral("Folic_acid")};
    return names;
}

// Energy and Protein units depend on the system. Every other nutrient falls through to the
// nutrient organizer's unit, as does a system that none of the cases names. With no organizer the
// unit is empty.
QString TestBenchUnit(const QString& Nutrient, T3RequirementType System)
{
    if (Nutrient == QLatin1String("Energy")) {
        switch (System) {
        case rtnrc2007: return QStringLiteral("MCal DE");
        case rtnordic: return QStringLiteral("FU");
        case rtinra: return QStringLiteral("UFC");
        case rtdutch: return QStringLiteral("EWpa");
        case rtgfe2014: return QStringLiteral("MJ ME");
        }
    }
    if (Nutrient == QLatin1String("Protein")) {
        switch (System) {
        case rtnrc2007: return QStringLiteral("g CP");
        case rtnordic: return QStringLiteral("g DCP");
        case rtinra: return QStringLiteral("g MADC");
        case rtdutch: return QStringLiteral("g DCP");
        case rtgfe2014: return QStringLiteral("g pcvRp");
        }
    }
    return GNutrientOrganizer() ? GNutrientOrganizer()->GetUnit(Nutrient) : QString();
}

TRequirementTestBench::TRequirementTestBench() = default;

TRequirementTestBench::~TRequirementTestBench() = default;

void TRequirementTestBench::DiscardTestHorse()
{
    // The horse is reset before its breed. Both become null, so TestHorse and TestBreed return
    // nullptr until the next command.
    FHorse.reset();
    FBreed.reset();
}

double TRequirementTestBench::TestRequirementValue(const QString& Nutrient)
{
    // Without a test horse, before the first command or after discarding, every value is 0.
    if (!FHorse)
        return 0.0;
    // Declared before any shared setting is changed below, so the scope already exists for every
    // change made in this call.
    const TRequirementStateScope guard;
    // Each value is computed with the strict compliance set active, whatever set was active
    // before.
    if (const auto& compliance = GRequirementComplianceSystem())
        compliance->SetActiveComplianceSet(rcStrict);
    T3RequirementSystem* system = GRequirementSystem().get();
    // If there is no system, or no definition for FSystem, definition stays null. The amino-acid
    // path and the Dutch path then return 0.
    const T3Requirement* definition = system ? system->FindRequirement(FSystem) : nullptr;
    // Everything below reads the system under test: the selected type, and the active
    // requirement for the formulas that consult it.
    if (const auto& setup = GUserRequirementSetup())
        setup->SetRequirementType(FSystem);
    if (system)
        system->SetActiveRequirement(definition);

    // Amino acids are checked before the switch, so they use the definition-based routine under
    // every system.
    if (IsAminoAcid(Nutrient))
        return definition ? FHorse->GetT3AminoAcidRequirement(*definition, Nutrient) : 0.0;
    switch (FSystem) {
    // NRC 2007 values come from the horse's GfE 2014 NRC fallback routine for every nutrient.
    case rtnrc2007: return FHorse->Gfe2014NRCRequirementFallback(Nutrient);
    case rtnordic:
    case rtinra: return FHorse->GetT3Requirement(Nutrient);
    // Under the Dutch type every nutrient yields the energy requirement taken from the definition.
    case rtdutch: return definition ? FHorse->GetT3EnergyRequirement(*definition) : 0.0;
    case rtgfe2014: return FHorse->Gfe2014Requirement(Nutrient);
    }
    // Reached only for a type value that none of the cases names.
    return 0.0;
}

QString TRequirementTestBench::ValueWithUnit(double Value) const
{
    // The organizer formats the number for FNutrient. Without an organizer, FloatToTextNoExponent
    // with 4 and 2 is used instead. The unit always follows after one space.
    const QString number = GNutrientOrganizer() ? GNutrientOrganizer()->NutrientValueString(FNutrient, Value)
                                                : FloatToTextNoExponent(Value, 4, 2);
    return number + QLatin1Char(' ') + TestBenchUnit(FNutrient, FSystem);
}

double TRequirementTestBench::MaintenanceValue()
{
    // Needs a test horse. The scope switches the horse to maintenance for this one value and
    // restores the tested category afterwards.
    const TCategoryScope maintenance(*FHorse, acMaintenance);
    return TestRequirementValue(FNutrient);
}

void TRequirementTestBench::MakeTestHorse(TTestBenchChoices& Choices, bool OneHorse, TTestBreedScope& Scope)
{
    // The choices are recorded first, because ValueWithUnit and TestRequirementValue read
    // FNutrient and FSystem later.
    FNutrient = Choices.Nutrient;
    FSystem = Choices.System;
    const TAnimalCategory category = AnimalCategoryFromKeyName(Choices.Category);
    FCategory = category;
    // The previous horse and breed are dropped before the new ones are made, so the bench holds
    // only one test horse at a time.
    DiscardTestHorse();

    FHorse = std::make_unique<THorse>();
    FHorse->Data.AnimalCategory = category;
    // Choosing the breeding-male category writes Stallion back into the caller's Choices; that is
    // why Choices is passed by reference.
    if (category == acBreedingMale)
        Choices.Stallion = true;
    if (Choices.Stallion) {
        FHorse->Data.Sex = seMale;
        // A stallion is tested under the breeding-male category whatever category was chosen,
        // while the horse's own Data.AnimalCategory keeps the chosen one.
        FCategory = acBreedingMale;
    } else {
        FHorse->Data.Sex = seFemale;
    }
    // Clamped to the list: index -1 gives 100 kg and index 9 gives 800 kg.
    const int index = qBound(0, Choices.BodyWeightIndex, int(TestBenchBodyWeights().size()) - 1);
    const double weight = TestBenchBodyWeights().at(index);
    const QDate today = ClockToday();
    // A single entry dated today. The body-weight loop of TestOneNutrient overwrites this entry
    // through GetLast.
    FHorse->BodyWeights.Add(DateToDelphiSerial(today), weight, 0);

    // Only the one-horse test gets a name, a fixed blood type and dates. The nutrient test sets
    // dates and blood types itself, line by line.
    if (OneHorse) {
        FHorse->SetName(QStringLiteral("TestHorse"));
        FTestBloodType = btWarmBlood;
        // Birth is set 183 days back for a young horse and 1825 days (5 × 365) back for any other.
        FHorse->Data.BirthDate = today.addDays(category == acYoung ? -183 : -1825);
        if (category == acPregnant)
            FHorse->Data.MatingDate = today.addDays(-30);
        if (category == acLactating)
            FHorse->Data.PartusDate = today.addDays(-10);
        if (category == acBreedingMale)
            FHorse->Data.Sex = seMale;
    }

    // Both sexes get the chosen weight, so the sex chosen above does not change the breed weight.
    // The breed is added to Scope before the horse takes its ID.
    FBreed = TBreed::CreateUserDefined(QStringLiteral("TestBreed"), 0);
    FBreed->MaleWeight = weight;
    FBreed->FemaleWeight = weight;
    FBreed->BloodType = FTestBloodType;
    Scope.Add(FBreed);
    FHorse->BreedID = FBreed->BreedID;
    // A young horse grows towards its breed's weight.
    FHorse->Data.ExpectedAdultWeight = weight;
}

TNutrientTestResult TRequirementTestBench::TestOneNutrient(TTestBenchChoices& Choices)
{
    // The scope is declared before MakeTestHorse, so the test breed stays registered until this
    // function returns.
    TNutrientTestResult result;
    TTestBreedScope scope;
    MakeTestHorse(Choices, false, scope);
    THorse& horse = *FHorse;
    TBreed& breed = *FBreed;

    // The maintenance reference of a cold-blooded horse.
    breed.BloodType = btColdBlood;
    // Computed while the breed is cold blood. This single value becomes the floor of every
    // training line below, for all three blood types.
    const double maintenance = MaintenanceValue();
    // INRA and Dutch stop here. Shown stays false and the memos stay empty; only the message
    // reaches the user.
    if (FSystem == rtinra || FSystem == rtdutch) {
        UserNotifier().ShowMessage(RequirementTypeName(FSystem) + QLatin1Char(' ') + T("NotImplementedTxt"));
        return result;
    }
    result.Shown = true;
    result.Header = QStringLiteral("Requirement ") + RequirementTypeName(FSystem);

    const QString nutrientName = GNutrientOrganizer() ? GNutrientOrganizer()->GetName(FNutrient) : FNutrient;
    // Each memo opens with the nutrient's display name and FCategory's name, so a stallion's memos
    // name the breeding-male category.
    for (QStringList& memo : result.Memos)
        memo << nutrientName + QLatin1Char(' ') + AnimalCategoryName(FCategory);

    // Reads the chosen category, not FCategory, so a stallion tested as training, pregnant or
    // lactating still gets this header.
    const TAnimalCategory ownCategory = horse.Data.AnimalCategory;
    // These lines run while breed.BloodType is still cold blood. The blood-type name changes per
    // memo, but the maintenance value is computed the same way for all three.
    if (ownCategory == acTraining || ownCategory == acPregnant || ownCategory == acLactating) {
        for (int i = 0; i < 3; ++i) {
            QStringList& memo = result.Memos[i];
            memo << NoDecimals(horse.GetLastBW()) + QStringLiteral("kg, ") + BloodTypeName(kBloodTypes[i]);
            memo << T("MaintenanceTxt") + QLatin1Char(' ') + ValueWithUnit(MaintenanceValue()) + QStringLiteral("  ");
            memo << QString();
        }
    }

    // From here on the horse carries FCategory, which is the category the switch below also uses.
    horse.Data.AnimalCategory = FCategory;
    const QDate today = ClockToday();
    for (int i = 0; i < 3; ++i) {
        breed.BloodType = kBloodTypes[i];
        QStringList& memo = result.Memos[i];
        switch (FCategory) {
        case acYoung: {
            memo << QString();
            // Cold blood with a female weight above 600 kg (the 700 and 800 kg choices) selects
            // the first growth curve.
            const bool heavyCold = breed.BloodType == btColdBlood && breed.FemaleWeight > 600;
            for (const int age : kYoungAgesDays) {
                const QDate birth = today.addDays(-age);
                horse.Data.BirthDate = birth;
                // Two weights for each age: 10 percent of the breed weight on the birth date, and
                // the growth-curve percent today, which GetLastBW returns. For example, 500 kg
                // warm blood at 365 days gives 50 kg at birth and about 334 kg today.
                horse.BodyWeights.Clear();
                horse.BodyWeights.Add(DateToDelphiSerial(birth), breed.FemaleWeight * 0.1, 0);
                // Equals age, because birth was computed from today.
                const double days = birth.daysTo(today);
                horse.BodyWeights.Add(DateToDelphiSerial(today),
                                      GrowthPercent(days, heavyCold) * breed.FemaleWeight / 100, 0);
                memo << T("YoungHorseTxt") + QLatin1Char(' ') + QString::number(age) + QStringLiteral("d,  ")
                            + QStringLiteral("BW ") + NoDecimals(horse.GetLastBW()) + QStringLiteral("  ")
                            + ValueWithUnit(TestRequirementValue(FNutrient));
            }
            memo << QString();
            // The maintenance line is computed with the weights of the last age, 1090 days, still
            // in place.
            memo << T("MaintenanceTxt") + QLatin1Char(' ') + ValueWithUnit(MaintenanceValue()) + QStringLiteral("  ");
            break;
        }
        case acTraining:
            for (const int percent : kTrainingPercent) {
                const double factor = (percent - 100) / 100.0;
                horse.Data.UserDefWorkFactor = factor;
                horse.Data.WorkIntensity = WorkIntensityFromWorkFactor(acTraining, factor);
                // Never below the cold-blood maintenance computed at the start; for example, a
                // 1.01 level that computes lower shows the maintenance value.
                const double value = std::max(TestRequirementValue(FNutrient), maintenance);
                memo << T("TrainingTxt") + QLatin1Char(' ') + FloatToTextNoExponent(factor + 1, 15, 2)
                            + QStringLiteral(" * Maint,  ") + ValueWithUnit(value);
            }
            // Once all levels are done, the horse is left at light work intensity.
            horse.Data.WorkIntensity = wiLigth;
            break;
        case acPregnant:
            for (const int d : kDaysSinceMating) {
                // Only the mating date moves; the birth date and weights from MakeTestHorse stay
                // as they are.
                horse.Data.MatingDate = today.addDays(-d);
                memo << T("PregnantTxt") + QLatin1Char(' ') + QString::number(d) + QStringLiteral("d  ")
                            + ValueWithUnit(TestRequirementValue(FNutrient));
            }
            break;
        case acLactating:
            for (const int d : kDaysSinceFoaling) {
                // Only the foaling date moves between lines.
                horse.Data.PartusDate = today.addDays(-d);
                memo << T("LactatingTxt") + QLatin1Char(' ') + QString::number(d) + QStringLiteral("d  ")
                            + ValueWithUnit(TestRequirementValue(FNutrient));
            }
            break;
        case acMaintenance:
        case acBreedingMale:
            memo << QString();
            // The loop rewrites the one entry made by MakeTestHorse instead of adding new ones, so
            // each line sees exactly one weight.
            for (const int weight : TestBenchBodyWeights()) {
                if (TWeight* last = horse.BodyWeights.GetLast())
                    last->Weight = weight;
                memo << T("BodyWeightTxt") + QLatin1Char(' ') + QString::number(weight) + QStringLiteral("kg,  ")
                            + ValueWithUnit(TestRequirementValue(FNutrient));
            }
            break;
        }
    }
    return result;
}

TOneHorseResult TRequirementTestBench::TestOneHorse(TTestBenchChoices& Choices)
{
    TOneHorseResult result;
    TTestBreedScope scope;
    // The one-horse path sets the name, warm blood and dates that match the chosen category.
    MakeTestHorse(Choices, true, scope);
    THorse& horse = *FHorse;

    // The horse data opens with the name plus " data" and an empty line; the horse then appends
    // its static and dynamic information.
    result.HorseData << horse.GetName() + QStringLiteral(" data") << QString();
    horse.GetStaticInformation(result.HorseData);
    horse.GetDynamicInformation(result.HorseData);

    result.Columns << QStringLiteral("System") << T("UnitTxt") << T("ValueTxt");
    // FSystem is overwritten for each type, so after the loop SystemUnderTest reports the last
    // type. The Value column already carries the unit that the Unit column also shows.
    for (const T3RequirementType type : AllRequirementTypes) {
        FSystem = type;
        TOneHorseRow row;
        row.System = RequirementTypeName(type);
        row.Unit = TestBenchUnit(FNutrient, type);
        row.Value = ValueWithUnit(TestRequirementValue(FNutrient));
        result.Rows << row;
    }
    return result;
}
