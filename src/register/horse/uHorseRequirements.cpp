// The daily requirement of one nutrient under the user's requirement system: energy and
// protein from the built-in formulas, amino acids from protein, minerals and vitamins
// from the system's equations; the NRC 2007 and NORDIC energy and protein formulas.
#include "register/horse/uHorse.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "nutrition/requirements/uEnergyProtein.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/settings/uLogs.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "register/requirements/uttryksobj.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

bool& NoSystemMessageShown()
{
    // The flag lives for the program's run. The lambda registered on the first call sets it back
    // to false whenever program state is reset, so the box can appear again after a reset.
    static bool shown = false;
    static const bool registered = RegisterProgramStateReset([] { shown = false; });
    (void)registered;
    return shown;
}

// Once per run a message box; later calls only leave a line in the log.
void TellNoRequirementSystem()
{
    const QString text = TranslateText(QStringLiteral("RequirementSystemTxt")) + QLatin1Char(' ')
                         + TranslateText(QStringLiteral("NotSelectedTxt")) + QLatin1Char('\n')
                         + TranslateText(QStringLiteral("RequirementsCannotBeCalculatedTxt")) + QLatin1Char('\n')
                         + TranslateText(QStringLiteral("RequirementsCannotBeCalculatedTxt")) + QStringLiteral(" / ")
                         + TranslateText(QStringLiteral("ContactLynvaleForHelpTxt"));
    // After the first box, each later call without a system only writes a log line.
    if (NoSystemMessageShown()) {
        ProgramLog(QStringLiteral("No requirement system: requirements not calculated"));
        return;
    }
    NoSystemMessageShown() = true;
    UserNotifier().ShowMessage(text);
}

// The equation's value; Ok false when there is none, it fails or its value is not finite.
double Evaluate(const THorse& Horse, const TEquationProgram* Equation, const QString& Nutrient, bool& Ok)
{
    // Ok starts false, so a null equation reports failure without running anything.
    Ok = false;
    if (!Equation)
        return 0.0;
    const double value = RunRequirementEquation(*Equation, &Horse, Nutrient, Ok);
    // A value that is not finite counts as failure even when the equation itself reported success;
    // on any failure the result is 0.
    if (!std::isfinite(value))
        Ok = false;
    return Ok ? value : 0.0;
}

// Looks up the requirement's program for the nutrient and the horse's category. A missing program,
// a failed run and a genuine result of 0 all return 0 alike.
double EvaluateOrZero(const THorse& Horse, const T3Requirement& Requirement, const QString& Nutrient)
{
    bool ok = false;
    const double v = Evaluate(Horse, Requirement.GetNutrientProgram(Nutrient, Horse.Data.AnimalCategory), Nutrient, ok);
    return ok ? v : 0.0;
}

// A factor from a damaged compliance file (0, negative, not a number) counts 1.
double RequirementSaneFactor(double Factor) { return std::isfinite(Factor) && Factor > 0 ? Factor : 1.0; }

// The factor is 1 without a compliance system, without an active set, or under strict compliance.
// Otherwise it is the set's opt factor for the nutrient, made sane; for example, 1.2 raises the
// requirement by a fifth.
double ComplianceOptFactor(const QString& Nutrient)
{
    const auto& system = GRequirementComplianceSystem();
    if (!system)
        return 1.0;
    const T3RequirementComplianceSet* set = system->ActiveComplianceSet();
    if (!set || set->ComplianceType() == rcStrict)
        return 1.0;
    return RequirementSaneFactor(set->OptFactor(Nutrient));
}

const TEquationProgram& NrcMaintenanceEquation()
{
    // Built once and reused; the body-weight coefficient depends on the horse's maintenance level.
    static const TEquationProgram program(QStringLiteral(
        "if maintlevel = min then bw*0.0303 else if maintlevel=average then bw*0.0333 else bw*0.0363"));
    return program;
}

// Share of the training term added for a young horse's work intensity: 0.25, 0.5 or 0.75, and 0
// for no training.
double WorkShare(TYoungHorseWorkIntensity Work)
{
    switch (Work) {
    case wiYoungLightTraining: return 0.25;
    case wiYoungModerateTraining: return 0.5;
    case wiYoungMaxTraining: return 0.75;
    case wiYoungZeroTraining: break;
    }
    return 0.0;
}

// g DCP per MJ ME of a young horse by months of age.
double NordicYoungProteinPerMJ(int n)
{
    static constexpr double table[] = {13.3, 13.3, 13.3, 13.3, 11.8, 10.7, 9.5, 9.2, 8.9, 8.4, 8.1, 7.7,
                                       7.1,  7.0,  6.9,  6.7,  6.6,  6.4,  6.3, 6.2, 6.2, 6.1, 6.1};
    // Months of 0 or fewer read the first entry, months above 22 get 6.0, and months 1 to 22 index
    // the table directly. Example: 5 months gives 10.7.
    if (n <= 0)
        return table[0];
    if (n > 22)
        return 6.0;
    return table[n];
}

// What the requirement asks of a nutrient's name, found once per name: its place in the
// global nutrient table and whether it is a mineral or vitamin.
struct TRequirementNutrientKey {
    // Index into the global nutrient table; it is used only when MineralVitamin is true.
    int GlobalIndex = 0;
    // Selects the equation path for minerals and vitamins in GetT3Requirement.
    bool MineralVitamin = false;
};

TRequirementNutrientKey RequirementNutrientKey(const QString& Name)
{
    // The names asked are the nutrient catalogue's: a small set, kept for the program's life
    // (a name beyond the first thousand is looked up each time).
    static QHash<QString, TRequirementNutrientKey> keys;
    // Names already seen are answered from the cache. Once 1000 names are stored, new ones are
    // computed on every call but not added.
    const auto found = keys.constFind(Name);
    if (found != keys.cend())
        return *found;
    const TRequirementNutrientKey key{GlobalNutrientIndex(Name), IsMineralVitaminName(Name)};
    if (keys.size() < 1000)
        keys.insert(Name, key);
    return key;
}

} // namespace

double THorse::GetRequirement(const QString& Nutrient) { return GetT3Requirement(Nutrient); }

// Intake minus requirement, so a negative balance means the ration falls short.
double THorse::GetBalance(const QString& Nutrient) { return GetIntake(Nutrient) - GetRequirement(Nutrient); }

// Dispatches by nutrient: energy, protein and three amino acids use built-in formulas, and
// minerals and vitamins use equations. Every result goes through the compliance factor at the end.
// A failure becomes -1 before that factor is applied, so a factor of 1.2 turns it into -1.2.
double THorse::GetT3Requirement(const QString& Nutrient)
{
    T3RequirementSystem* system = GRequirementSystem().get();
    if (!system) {
        TellNoRequirementSystem();
        return 0.0;
    }
    // When a user setup exists, its requirement type becomes the active requirement before
    // anything is looked up, so the setup decides which formulas apply.
    if (const auto& setup = GUserRequirementSetup()) {
        T3Requirement selected(setup->RequirementType());
        system->SetActiveRequirement(&selected);
    }
    double value = 0.0;
    // The factor is looked up by the nutrient name exactly as it was passed in.
    QString factorName = Nutrient;
    if (const T3Requirement* active = system->ActiveRequirement()) {
        if (Nutrient == QLatin1String("Energy")) {
            value = GetT3EnergyRequirement(*active);
        } else if (Nutrient == QLatin1String("Protein")) {
            value = GetT3ProteinRequirement(*active);
        } else if (Nutrient == QLatin1String("Lysine") || Nutrient == QLatin1String("MetCys")
                   || Nutrient == QLatin1String("Threonine")) {
            value = GetT3AminoAcidRequirement(*active, Nutrient);
        } else if (const TRequirementNutrientKey key = RequirementNutrientKey(Nutrient); key.MineralVitamin) {
            // The list is read without regard to case; the equations and factors are
            // looked up by the name as given.
            const QString& name = Nutrient;
            // GfE 2014 has its own mineral and vitamin function. This branch returns early, so the
            // light-work override below never applies to it.
            if (active->RequirementType() == rtgfe2014) {
                value = Gfe2014VitMinRequirements(name);
                return (std::isfinite(value) ? value : -1.0) * ComplianceOptFactor(factorName);
            }
            const TEquationProgram* equation = active->GetNutrientProgram(name, Data.AnimalCategory);
            if (!equation)
                equation = system->GetNrcFallbackProgram(name, Data.AnimalCategory);
            bool ok = false;
            value = Evaluate(*this, equation, name, ok);
            if (!ok)
                value = -1.0;
            const int index = key.GlobalIndex;
            // For global indexes 5 and 6, a trained horse in light work gets a fixed formula that
            // replaces the equation's value, including a -1 failure. Example: with both weights at
            // 500 and a work factor of 0.25, index 5 gives 20 + 10 = 30 and index 6 gives 14 + 4 =
            // 18.
            if ((index == 5 || index == 6) && IsTrained() && Data.WorkIntensity == wiLigth) {
                const double now = BodyWeightNow();
                const double last = GetLastBW();
                const double w = Data.UserDefWorkFactor;
                value = index == 5 ? 0.04 * now + (w / 0.25) * last * 0.02 : 0.028 * now + (w / 0.25) * last * 0.008;
            }
        }
    }
    // Any non-finite value left by the branches above becomes -1 before the factor is applied.
    if (!std::isfinite(value))
        value = -1.0;
    return value * ComplianceOptFactor(factorName);
}

// Starts from a copy of the default energy object for the requirement type, so the shared defaults
// are never changed. It fills in the value and converts it to the setup's output unit. With no
// default for the type it returns 0; with no setup it returns the raw value, or -1 if that value
// was not finite.
double THorse::GetT3EnergyRequirement(const T3Requirement& Requirement)
{
    const auto& defaults = GRequirementTypeEnergyObjects();
    const auto it = defaults.find(Requirement.RequirementType());
    if (it == defaults.end())
        return 0.0;
    T3EnergyObject energy = it->second;
    T3EnergyRequirement(Requirement, energy);
    if (!std::isfinite(energy.EValue))
        energy.EValue = -1.0;
    const auto& setup = GUserRequirementSetup();
    if (!setup)
        return energy.EValue;
    return ConvertEnergyRequirement(energy, setup->EnergyOutput());
}

double THorse::GetT3ProteinRequirement(const T3Requirement& Requirement)
{
    T3ProteinObject protein;
    T3ProteinRequirement(Requirement, protein);
    return protein.ProteinValue();
}

// For NRC 2007, the protein equation's value is read directly, so the safety factor of 1.1 in
// Nrc2007ProteinRequirement is not included. GfE 2014 has its own function. NORDIC, INRA and Dutch
// take lysine from the full protein requirement and scale MetCys and Threonine from it. Example:
// 600 of protein for an adult gives lysine 32.4, MetCys about 23.7 and Threonine about 40.3.
double THorse::GetT3AminoAcidRequirement(const T3Requirement& Requirement, const QString& Nutrient)
{
    double lysine = 0.0;
    switch (Requirement.RequirementType()) {
    case rtnrc2007: {
        const double p = EvaluateOrZero(*this, Requirement, QStringLiteral("Protein"));
        if (Nutrient == QLatin1String("Lysine"))
            return p * 0.041;
        if (Nutrient == QLatin1String("MetCys"))
            return p * 0.03;
        if (Nutrient == QLatin1String("Threonine"))
            return p * 0.051;
        return 0.0;
    }
    case rtgfe2014: return Gfe2014AminoAcidRequirement(Nutrient);
    case rtnordic:
    case rtinra:
    case rtdutch: {
        const double p = GetT3ProteinRequirement(Requirement);
        // A young horse up to 4 months old counts as a foal and gets 6% lysine instead of 5.4%.
        const bool foal = Data.AnimalCategory == acYoung && YoungHorseAgeInMonths() <= 4;
        lysine = p * (foal ? 0.06 : 0.054);
        break;
    }
    }
    if (Nutrient == QLatin1String("Lysine"))
        return lysine;
    if (Nutrient == QLatin1String("MetCys"))
        return lysine * 0.03 / 0.041;
    if (Nutrient == QLatin1String("Threonine"))
        return lysine * 0.051 / 0.041;
    return 0.0;
}

void THorse::T3EnergyRequirement(const T3Requirement& Requirement, T3EnergyObject& EO)
{
    double value = 0.0;
    switch (Requirement.RequirementType()) {
    case rtnrc2007: value = Nrc2007EnergyRequirement(Requirement); break;
    case rtnordic: value = NordicEnergyRequirement(); break;
    case rtinra: value = INRAEnergyProteinLysineRequirement(QStringLiteral("Energy")); break;
    case rtdutch: value = DutchEnergyProteinLysineRequirement(QStringLiteral("Energy")); break;
    case rtgfe2014: value = Gfe2014DispatchEnergyRequirement(); break;
    }
    // A non-finite result is stored as -1, which GetT3EnergyRequirement then passes on to
    // conversion.
    EO.EValue = std::isfinite(value) ? value : -1.0;
}

void THorse::T3ProteinRequirement(const T3Requirement& Requirement, T3ProteinObject& PO)
{
    // Reset first, so a requirement type the switch does not list leaves the value at 0 and the
    // basis as it was.
    PO.SetProteinValue(0.0);
    double value = 0.0;
    switch (Requirement.RequirementType()) {
    case rtnrc2007:
        PO.SetProteinBasis(CP);
        value = Nrc2007ProteinRequirement(Requirement);
        break;
    case rtnordic:
        PO.SetProteinBasis(DCP);
        value = NordicProteinRequirement(Requirement);
        break;
    case rtinra:
        PO.SetProteinBasis(DCP);
        value = INRAEnergyProteinLysineRequirement(QStringLiteral("Protein"));
        break;
    case rtdutch:
        PO.SetProteinBasis(DCP);
        value = DutchEnergyProteinLysineRequirement(QStringLiteral("Protein"));
        break;
    case rtgfe2014:
        PO.SetProteinBasis(DCP);
        value = Gfe2014ProteinRequirement();
        break;
    }
    PO.SetProteinValue(std::isfinite(value) ? value : -1.0);
}

// Begins with the requirement's energy equation for the category, or 0 if it is missing or fails.
// Lactating horses keep that value unchanged. Maintenance and breeding males scale it by 1 plus
// the maintenance factor.
double THorse::Nrc2007EnergyRequirement(const T3Requirement& Requirement)
{
    double q = EvaluateOrZero(*this, Requirement, QStringLiteral("Energy"));
    const double mf = Data.UserDefMaintenanceEnergyFactor;
    const double wf = Data.UserDefWorkFactor;
    switch (Data.AnimalCategory) {
    case acMaintenance:
    case acBreedingMale: q *= 1 + mf; break;
    case acTraining:
    case acPregnant: {
        bool ok = false;
        // Maintenance energy comes from the fixed NRC equation, falling back to 0.0333 * weight if
        // it fails. Example: 500 kg at average level with a maintenance factor of 0 and a work
        // factor of 0.5 gives m = 16.65 and q = 16.65 + 8.325 = 24.975.
        double m = Evaluate(*this, &NrcMaintenanceEquation(), QStringLiteral("Energy"), ok);
        if (!ok)
            m = GetLastBW() * 0.0333;
        const double a = m * (1 + mf);
        const double b = m * wf;
        // Training, and pregnancy up to month 6, replace the equation value with a + b. Later
        // pregnancy adds only the work part b to the equation value.
        if (Data.AnimalCategory == acTraining || PregnancyMonth() <= 6)
            q = a + b;
        else
            q += b;
        break;
    }
    case acLactating: break;
    case acYoung: {
        if (Data.YoungHorseWeightGainRate == wgFast)
            q *= 1.25;
        if (Data.YoungHorseWorkIntensity != wiYoungZeroTraining) {
            const int n = std::max(1, YoungHorseAgeInMonths());
            // The age in months is at least 1, so the power stays finite. Example: 300 kg at 1
            // month gives c = 16.95, and moderate training adds half of that, 8.475.
            const double c = GetLastBW() * 0.0565 * std::pow(double(n), -0.145);
            q += c * WorkShare(Data.YoungHorseWorkIntensity);
        }
        break;
    }
    }
    return q;
}

double THorse::Nrc2007ProteinRequirement(const T3Requirement& Requirement)
{
    bool ok = false;
    const QString name = QStringLiteral("Protein");
    const double p = Evaluate(*this, Requirement.GetNutrientProgram(name, Data.AnimalCategory), name, ok);
    // A missing or failed protein equation gives 0 here, not the -1 used elsewhere. Safety
    // compliance then adds 10%, and GetT3Requirement still applies the opt factor afterwards.
    if (!ok)
        return 0.0;
    const TUserPreferences* preferences = GUserPreferences();
    return preferences && preferences->RequirementCompliance() == rcSafety ? p * 1.1 : p;
}

double THorse::NordicEnergyRequirement()
{
    const double w75 = MetVekt();
    const double mf = Data.UserDefMaintenanceEnergyFactor;
    const double wf = Data.UserDefWorkFactor;
    // For a young horse, the maintenance part, scaled by an age factor, and the growth part from
    // the theoretical gain are both worked in thousandths before the final division. Fast gain
    // raises both by 25%, and an untrained but active young horse still gets a share of 0.1.
    if (Data.AnimalCategory == acYoung) {
        const int n = YoungHorseAgeInMonths();
        const double f = n <= 6 ? 0.047 : (n <= 12 ? 0.044 : 0.042);
        double mm = w75 * f * 2250;
        double g = TheoreticalGain(DateToDelphiSerial(ClockToday())) * (1350 + 67.94 * n - 1.093 * n * n) * 2250 / 1000;
        if (Data.YoungHorseWeightGainRate == wgFast) {
            mm *= 1.25;
            g *= 1.25;
        }
        double w = WorkShare(Data.YoungHorseWorkIntensity);
        if (Data.YoungHorseWorkIntensity == wiYoungZeroTraining)
            w = IsActiveHorse() ? 0.1 : 0.0;
        return ((1 + w) * mm + g) / 1000;
    }
    // An adult's base is 84 * W^0.75 * (1 + t); a breeding male uses t = 0.2 regardless of blood
    // type and sex. Example: 500 kg inactive maintenance with t and the maintenance factor both 0
    // gives 84 * 105.7 / 1000, about 8.88.
    double t = BloodTypeSexMaintenanceFactor();
    if (Data.AnimalCategory == acBreedingMale)
        t = 0.2;
    const double base = 84 * w75 * (1 + t);
    double c = 0.0;
    switch (Data.AnimalCategory) {
    case acMaintenance:
    case acBreedingMale: c = IsActiveHorse() ? 0.101 : 0.0; break;
    case acTraining: c = wf; break;
    case acPregnant: {
        const int m = PregnancyMonth();
        // Pregnancy months 1 to 7 add nothing, 8 and 9 add 0.15, and 10 adds 0.25. Any other
        // month, including 0, adds 0.3.
        c = m >= 1 && m <= 7 ? 0.0 : (m == 8 || m == 9 ? 0.15 : (m == 10 ? 0.25 : 0.3));
        break;
    }
    case acLactating: {
        const int m = LactationMonth();
        // Lactation month 1 or earlier adds 1.0, up to 3 adds 1.07, up to 6 adds 0.85, and later
        // months add 0.5.
        c = m <= 1 ? 1.0 : (m <= 3 ? 1.07 : (m <= 6 ? 0.85 : 0.5));
        break;
    }
    case acYoung: break;
    }
    double e = 0.0;
    switch (Data.AnimalCategory) {
    // Only pregnancy adds the work factor on top of the maintenance factor.
    case acPregnant: e = (1 + c + mf + wf) * base; break;
    case acLactating: e = (1 + mf) * base + c * base; break;
    default: e = (1 + c + mf) * base; break;
    }
    return e / 1000;
}

double THorse::NordicProteinRequirement(const T3Requirement& Requirement)
{
    // Without weights the made-up weight (GetLastBW), as every other formula.
    const double w = GetLastBW();
    // Maintenance protein term from metabolic weight and the blood-type and sex factor; every
    // category below builds on 6 * a.
    const double a = MetVekt() * 120 * 0.004185 * (1 + BloodTypeSexMaintenanceFactor());
    const double wf = Data.UserDefWorkFactor;
    // E: the active requirement's energy, as ME in MJ.
    auto energyInMJ = [&] {
        // Uses the system's active requirement when there is one, otherwise the requirement passed
        // in. It returns 0 when the type has no default energy object, and converts the result to
        // ME in MJ.
        const T3Requirement* active = GRequirementSystem() ? GRequirementSystem()->ActiveRequirement() : nullptr;
        const T3Requirement& source = active ? *active : Requirement;
        const auto& defaults = GRequirementTypeEnergyObjects();
        const auto it = defaults.find(source.RequirementType());
        if (it == defaults.end())
            return 0.0;
        T3EnergyObject energy = it->second;
        T3EnergyRequirement(source, energy);
        T3EnergyObject me(ME, MJ, 1.0, 0.0);
        return ConvertEnergyRequirement(energy, me);
    };
    switch (Data.AnimalCategory) {
    case acMaintenance:
    case acTraining: return 6 * a * (1 + wf);
    case acBreedingMale: return 6 * a * 1.05;
    // Pregnancy adds 12 per MJ of energy above the maintenance term a, so energy below a lowers
    // the result.
    case acPregnant: return 6 * a + 12 * (energyInMJ() - a) + 6 * a * wf;
    case acLactating: {
        const int m = LactationMonth();
        // Mares of 200 kg or less get the higher milk rate, and each lactation band sets its own
        // multiplier k. Example: 500 kg in month 2 gives 500 * 0.03 * 44 = 660 on top of 6a.
        const bool light = w <= 200;
        double r = 0.015;
        double k = 40;
        if (m <= 1) {
            r = light ? 0.03 : 0.025;
            k = 50;
        } else if (m <= 3) {
            r = light ? 0.035 : 0.03;
            k = 44;
        } else if (m <= 6) {
            r = light ? 0.03 : 0.025;
            k = 42;
        }
        return 6 * a + w * r * k;
    }
    // A young horse's protein is its energy in MJ ME times the protein per MJ for its age in
    // months.
    case acYoung: return energyInMJ() * NordicYoungProteinPerMJ(YoungHorseAgeInMonths());
    }
    return 0.0;
}
