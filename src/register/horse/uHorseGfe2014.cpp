// GfE 2014 requirements: energy (MJ ME), protein (g DCP), amino acids, minerals and
// vitamins from built-in formulas and tables; five vitamins fall back to NRC 2007.
#include "register/horse/uHorse.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "register/requirements/uttryksobj.h"

#include <algorithm>
#include <cmath>

namespace {

// A power of a base that is not positive (a weight of 0, an age or a lactation day in
// the future) counts 0.
double Pow(double Base, double Exponent) { return Base > 0 ? std::pow(Base, Exponent) : 0.0; }

double Finite(double Value) { return std::isfinite(Value) ? Value : -1.0; }

int AgeDays(const THorse& Horse)
{
    return Horse.Data.BirthDate.isValid() ? int(Horse.Data.BirthDate.daysTo(ClockToday())) : 0;
}

// Maintenance energy, MJ ME per W^0.75.
struct TMaintenanceRow {
    TBloodType BloodType;
    double VariantA;
    double VariantBUpTo300;
    double VariantBAbove300;
};
constexpr TMaintenanceRow kMaintenanceEnergy[] = {
    {btColdBlood, 0.4, 0.4, 0.45},
    {btWarmBlood, 0.52, 0.52, 0.52},
    {btFullBlood, 0.64, 0.64, 0.64},
};
constexpr double kStallionVariantA = 1.05;
constexpr double kStallionVariantBBreeding = 1.2;
constexpr double kStallionVariantBOther = 1.05;

double MaintenanceEnergy(TBloodType Blood, TSex Sex, TAnimalCategory Category, double W, bool VariantB)
{
    double k = 0.4;
    for (const TMaintenanceRow& row : kMaintenanceEnergy)
        if (row.BloodType == Blood)
            k = VariantB ? (W > 300 ? row.VariantBAbove300 : row.VariantBUpTo300) : row.VariantA;
    double em = k * Pow(W, 0.75);
    if (Sex == seMale)
        em *= VariantB ? (Category == acBreedingMale ? kStallionVariantBBreeding : kStallionVariantBOther)
                       : kStallionVariantA;
    return em;
}

// Young horses: growth energy per kg gain and the maintenance multiplier by months.
struct TYoungEnergyRow {
    int FromMonth;
    int ToMonth;
    double PerKgGain;
    double Multiplier;
};
constexpr TYoungEnergyRow kYoungEnergy[] = {
    {1, 2, 5.7 / 0.7, 1.15},  {3, 4, 6.0 / 0.65, 1.1}, {5, 6, 5.6 / 0.6, 1.1},  {7, 12, 6.2 / 0.6, 1.1},
    {13, 18, 6.9 / 0.6, 1.1}, {19, 24, 7.9 / 0.6, 1.1}, {25, 37, 13.8 / 0.6, 1.05},
};

// Amino-acid fractions of protein by months.
struct TAminoAcidRow {
    const char* Nutrient;
    double N1to3, N4, N5, N6to11, Otherwise;
};
constexpr TAminoAcidRow kAminoAcids[] = {
    {"Lysine", 0.057, 0.056, 0.054, 0.05, 0.0451},
    {"MetCys", 0.034, 0.034, 0.034, 0.031, 0.03},
    {"Threonine", 0.04, 0.04, 0.04, 0.04, 0.051},
};

// How a cell of the mineral and vitamin table is worked out.
enum TCellRule {
    crMaint,          // the maintenance value
    crPerW75,         // the cell's number x W^0.75
    crMaintY,         // maintenance + growth addition
    crMaintT,         // maintenance + work addition
    crMaintP,         // maintenance + pregnancy addition
    crMaintL,         // maintenance + milk addition
    crIronYoung,      // 8, 6.5 or 5 x W^0.75 by months
    crIronPregnant,   // 5 x W^0.75 + pregnancy addition
    crSelenium,       // maintenance x s
    crVitaminDYoung,  // 110, 90, 80, 70 or 50 x W^0.75 by months
    crVitaminDPregnant, // 50 x W^0.75 from day 210, else maintenance
    crVitaminETraining, // maintenance x v
    crVitaminEPregnant, // 10 x W^0.75 from day 210, else 6
    crVitaminB1Training, // 0.3, 0.45 or 0.6 x W^0.75 by pn
};
struct TCell {
    TCellRule Rule;
    double PerW75;
};
struct TVitMinRow {
    const char* Nutrient;
    double Maintenance; // per W^0.75
    TCell Young, Training, Pregnant, Lactating, BreedingMale;
};
constexpr TCell CM{crMaint, 0};
constexpr TCell CY{crMaintY, 0};
constexpr TCell CT{crMaintT, 0};
constexpr TCell CP{crMaintP, 0};
constexpr TCell CL{crMaintL, 0};
constexpr TCell CV(double PerW75) { return {crPerW75, PerW75}; }
constexpr TVitMinRow kVitMin[] = {
    {"Calcium", 0.1645, CY, CT, CP, CL, CM},
    {"Phosphorus", 0.113, CY, CT, CP, CM, CM},
    {"Magnesium", 0.0531, CY, CT, CP, CM, CM},
    {"Sodium", 0.0389 + 0.04 * 4 * 0.94, CY, CT, CP, CM, CM},
    {"Potassium", 0.1394 + 0.04 * 2 * 0.94, CY, CT, CP, CM, CM},
    {"Chlor", 0.0152 + 0.04 * 6 * 0.94, CY, CT, CP, CM, CM},
    {"Iron", 4, {crIronYoung, 0}, CV(5), {crIronPregnant, 0}, CV(5), CM},
    {"Copper", 1, CV(1.1), CM, CM, CM, CM},
    {"Zinc", 4, CV(4.5), CV(4.5), CV(4.5), CV(4.5), CM},
    {"Manganese", 4, CV(4.5), CV(4.5), CV(4.5), CV(4.5), CM},
    {"Selenium", 0.01, CV(0.015), {crSelenium, 0}, CV(0.015), CV(0.015), CM},
    {"Iodine", 0.015, CV(0.015), CV(0.015), CV(0.015), CV(0.015), CV(0.015)},
    {"Vitamin_A", 150, CV(300), CV(225), CV(300), CV(300), CM},
    {"Vitamin_D", 30, {crVitaminDYoung, 0}, CM, {crVitaminDPregnant, 0}, CV(50), CM},
    {"Vitamin_E", 5, CV(10), {crVitaminETraining, 0}, {crVitaminEPregnant, 0}, CV(6), CV(6)},
    {"Vitamin_B1", 0.3, CM, {crVitaminB1Training, 0}, CM, CM, CM},
    {"Vitamin_B2", 0.2, CV(0.2), CV(0.2), CV(0.2), CV(0.2), CV(0.2)},
};

// Selenium factor s and vitamin E factor v by pn.
struct TWorkFactorBand {
    int FromPn, ToPn;
    double Selenium, VitaminE;
};
constexpr TWorkFactorBand kSeleniumVitaminE[] = {
    {1, 10, 1.1, 1.1}, {11, 30, 1.15, 1.15}, {31, 60, 1.25, 1.5}, {61, 80, 1.4, 1.75},
};
constexpr double kSeleniumOtherwise = 1.5;
constexpr double kVitaminEOtherwise = 2;

// Growth addition Y per kg gain.
struct TGrowthRow {
    const char* Nutrient;
    double UpTo2Months, Later;
};
constexpr TGrowthRow kGrowthAddition[] = {
    {"Calcium", 15, 16}, {"Phosphorus", 7, 8}, {"Magnesium", 0.4, 0.4},
    {"Sodium", 1.7, 1.7}, {"Potassium", 2, 2}, {"Chlor", 2.6, 2.6},
};

// Work addition T for calcium, phosphorus, magnesium per kg W by work intensity.
struct TWorkMineralRow {
    TWorkIntensity Work;
    double Calcium, Phosphorus, Magnesium;
};
constexpr TWorkMineralRow kWorkMinerals[] = {
    {wiLigth, 0.02, 0.008, 0.004},
    {wiModerate, 0.03, 0.012, 0.008},
    {wiHard, 0.04, 0.03, 0.015},
    {wiIntense, 0.04, 0.03, 0.015},
};
// Work addition T for sodium, potassium, chlorine by pd, times W / 600.
struct TWorkElectrolyteBand {
    int FromPd, ToPd;
    double Sodium, Potassium, Chlor;
};
constexpr TWorkElectrolyteBand kWorkElectrolytes[] = {
    {1, 10, 4, 2, 6}, {11, 30, 11, 5, 17}, {31, 50, 22, 10, 33}, {51, 90, 45, 20, 67},
};
constexpr TWorkElectrolyteBand kWorkElectrolytesOtherwise = {0, 0, 82, 36, 123};

// Pregnancy addition P per kg fetal weight.
struct TPregnancyRow {
    const char* Nutrient;
    double PerKgFetus;
};
constexpr TPregnancyRow kPregnancyAddition[] = {
    {"Calcium", 0.369}, {"Phosphorus", 0.191}, {"Magnesium", 0.007}, {"Sodium", 0.026},
    {"Potassium", 0.024}, {"Chlor", 0.016}, {"Iron", 1.484},
};

const QStringList& NrcFallbackNames()
{
    static const QStringList names = {QStringLiteral("Vitamin_B12"), QStringLiteral("Vitamin_B6"),
                                      QStringLiteral("Niacin"), QStringLiteral("Folic_acid"), QStringLiteral("Cobalt")};
    return names;
}

bool Is(const QString& Name, const char* Key) { return Name == QLatin1String(Key); }

// pn: WF x 100 to the nearest integer, a half to the even one; pd: the fraction dropped.
int Pn(double WF) { return std::isfinite(WF) ? int(std::nearbyint(WF * 100)) : 0; }
int Pd(double WF) { return std::isfinite(WF) ? int(std::trunc(WF * 100)) : 0; }

double YoungWorkShare(const THorse& Horse, bool Active)
{
    switch (Horse.Data.YoungHorseWorkIntensity) {
    case wiYoungLightTraining: return 0.25;
    case wiYoungModerateTraining: return 0.5;
    case wiYoungMaxTraining: return 0.75;
    case wiYoungZeroTraining: break;
    }
    return Active ? 0.1 : 0.0;
}

// The fetal weight of the pregnancy addition: from day 200 on.
double FetalWeight(const THorse& Horse)
{
    const int days = Horse.DaysPregnant();
    if (days < 200)
        return 0.0;
    return Horse.BirthWeight() * std::min(1.0, std::exp(0.0123 * days) * 0.0171);
}

// Restores the catalogue's active requirement when it goes.
class TActiveRequirementGuard {
public:
    explicit TActiveRequirementGuard(T3RequirementSystem& System)
        : FSystem(System), FSaved(System.ActiveRequirement())
    {
    }
    ~TActiveRequirementGuard() { FSystem.SetActiveRequirement(FSaved); }
    TActiveRequirementGuard(const TActiveRequirementGuard&) = delete;
    TActiveRequirementGuard& operator=(const TActiveRequirementGuard&) = delete;

private:
    T3RequirementSystem& FSystem;
    const T3Requirement* FSaved;
};

} // namespace

double THorse::Gfe2014Requirement(const QString& Nutrient)
{
    if (Is(Nutrient, "Energy"))
        return Gfe2014EnergyRequirement();
    if (Is(Nutrient, "Protein"))
        return Gfe2014ProteinRequirement();
    if (Is(Nutrient, "Lysine") || Is(Nutrient, "Threonine") || Is(Nutrient, "MetCys"))
        return Gfe2014AminoAcidRequirement(Nutrient);
    if (IsMineralVitaminName(Nutrient))
        return Gfe2014VitMinRequirements(Nutrient);
    return 0.0;
}

namespace {

double GfeEnergy(THorse& Horse, bool VariantB)
{
    const double w = Horse.GetLastBW();
    const double em = MaintenanceEnergy(Horse.BloodType(), Horse.Data.Sex, Horse.Data.AnimalCategory, w, VariantB);
    const double wf = Horse.Data.UserDefWorkFactor;
    switch (Horse.Data.AnimalCategory) {
    case acMaintenance: return Horse.IsActiveHorse() ? em * 1.1 : em;
    case acBreedingMale: return em * 1.1;
    case acTraining: return (1 + wf) * em;
    case acPregnant: {
        const double f = std::min(1.0, std::exp(0.01364 * Horse.DaysPregnant()) * 0.01);
        const double fetal = Horse.BirthWeight() * f * 0.485;
        return em + fetal + (wf > 0.1 ? wf * em : 0.0);
    }
    case acLactating: return em + Horse.Gfe2014MilkNutrientRequirement(QStringLiteral("Energy"));
    case acYoung: {
        double bw = 0.0;
        double gain = 0.0;
        Horse.Gfe2014YounghorseBWandGain(bw, gain);
        const int n = Horse.YoungHorseAgeInMonths();
        double growth = 0.0;
        double m = 1.05;
        for (const TYoungEnergyRow& row : kYoungEnergy)
            if (n >= row.FromMonth && n <= row.ToMonth) {
                growth = gain * row.PerKgGain;
                m = row.Multiplier;
            }
        return growth + em * m;
    }
    }
    return 0.0;
}

} // namespace

double THorse::Gfe2014EnergyRequirement() { return Finite(GfeEnergy(*this, true)); }

double THorse::Gfe2014DispatchEnergyRequirement() { return Finite(GfeEnergy(*this, false)); }

double THorse::Gfe2014MaintenanceCopyEnergy() const
{
    // The copy: same breed and sex, maintenance, the last weight, work factor 0.
    return MaintenanceEnergy(BloodType(), Data.Sex, acMaintenance, GetLastBW(), true);
}

double THorse::Gfe2014ProteinRequirement()
{
    MetabolisableMaintenanceEnergy = Gfe2014MaintenanceCopyEnergy();
    const double mme = MetabolisableMaintenanceEnergy;
    const double w = GetLastBW();
    const double w75 = Pow(w, 0.75);
    const double wf = Data.UserDefWorkFactor;
    double protein = 0.0;
    switch (Data.AnimalCategory) {
    case acMaintenance:
    case acBreedingMale: protein = 3 * w75; break;
    case acTraining: protein = 3 * w75 + wf * mme * 5.76; break;
    case acPregnant: {
        const int days = DaysPregnant();
        protein = 3 * w75 + wf * mme * 5.76 + (days > 200 ? std::exp(0.0166 * days) * 0.6611 / 0.5 : 0.0);
        break;
    }
    case acLactating: {
        const double d = DaysInlactation();
        protein = 3 * w75 + Pow(d, 0.0385) * 2.436 * std::exp(-0.00568 * d) * Pow(w, 0.82) / 0.7;
        break;
    }
    case acYoung: {
        double bw = 0.0;
        double gain = 0.0;
        Gfe2014YounghorseBWandGain(bw, gain);
        double m = 3 * Pow(bw, 0.75);
        double g = gain * 170 / 0.6;
        const double work = m * YoungWorkShare(*this, IsActiveHorse());
        if (BloodType() != btFullBlood && Data.YoungHorseWeightGainRate == wgFast) {
            m *= 1.25;
            g *= 1.25;
        }
        protein = m + g + work;
        break;
    }
    }
    return Finite(protein);
}

double THorse::Gfe2014AminoAcidRequirement(const QString& Nutrient)
{
    for (const TAminoAcidRow& row : kAminoAcids) {
        if (!Is(Nutrient, row.Nutrient))
            continue;
        const int n = YoungHorseAgeInMonths();
        double fraction = row.Otherwise;
        if (n >= 1 && n <= 3)
            fraction = row.N1to3;
        else if (n == 4)
            fraction = row.N4;
        else if (n == 5)
            fraction = row.N5;
        else if (n >= 6 && n <= 11)
            fraction = row.N6to11;
        return Finite(Gfe2014ProteinRequirement() * fraction);
    }
    return 0.0;
}

double THorse::Gfe2014VitMinRequirements(const QString& Nutrient)
{
    if (NrcFallbackNames().contains(Nutrient))
        return Gfe2014NRCRequirementFallback(Nutrient);
    const TVitMinRow* row = nullptr;
    for (const TVitMinRow& r : kVitMin)
        if (Is(Nutrient, r.Nutrient))
            row = &r;
    if (!row)
        return 0.0;

    const double w = GetLastBW();
    const double w75 = Pow(w, 0.75);
    const double maint = row->Maintenance * w75;
    const int n = YoungHorseAgeInMonths();
    const double wf = Data.UserDefWorkFactor;

    const auto growth = [&] {
        double bw = 0.0;
        double gain = 0.0;
        Gfe2014YounghorseBWandGain(bw, gain);
        for (const TGrowthRow& g : kGrowthAddition)
            if (Is(Nutrient, g.Nutrient))
                return gain * (n <= 2 ? g.UpTo2Months : g.Later);
        return 0.0;
    };
    const auto work = [&] {
        for (const TWorkMineralRow& r : kWorkMinerals)
            if (r.Work == Data.WorkIntensity) {
                if (Is(Nutrient, "Calcium"))
                    return r.Calcium * w;
                if (Is(Nutrient, "Phosphorus"))
                    return r.Phosphorus * w;
                if (Is(Nutrient, "Magnesium"))
                    return r.Magnesium * w;
            }
        TWorkElectrolyteBand band = kWorkElectrolytesOtherwise;
        const int pd = Pd(wf);
        for (const TWorkElectrolyteBand& b : kWorkElectrolytes)
            if (pd >= b.FromPd && pd <= b.ToPd)
                band = b;
        if (Is(Nutrient, "Sodium"))
            return band.Sodium * w / 600;
        if (Is(Nutrient, "Potassium"))
            return band.Potassium * w / 600;
        if (Is(Nutrient, "Chlor"))
            return band.Chlor * w / 600;
        return 0.0;
    };
    const auto pregnancy = [&] {
        const double fetus = FetalWeight(*this);
        for (const TPregnancyRow& p : kPregnancyAddition)
            if (Is(Nutrient, p.Nutrient))
                return fetus * p.PerKgFetus;
        return 0.0;
    };
    const auto band = [&](bool Selenium) {
        const int pn = Pn(wf);
        for (const TWorkFactorBand& b : kSeleniumVitaminE)
            if (pn >= b.FromPn && pn <= b.ToPn)
                return Selenium ? b.Selenium : b.VitaminE;
        return Selenium ? kSeleniumOtherwise : kVitaminEOtherwise;
    };

    TCell cell = CM;
    switch (Data.AnimalCategory) {
    case acYoung: cell = row->Young; break;
    case acTraining: cell = row->Training; break;
    case acPregnant: cell = row->Pregnant; break;
    case acLactating: cell = row->Lactating; break;
    case acBreedingMale: cell = row->BreedingMale; break;
    case acMaintenance: cell = CM; break;
    }
    double value = 0.0;
    switch (cell.Rule) {
    case crMaint: value = maint; break;
    case crPerW75: value = cell.PerW75 * w75; break;
    case crMaintY: value = maint + growth(); break;
    case crMaintT: value = maint + work(); break;
    case crMaintP: value = maint + pregnancy(); break;
    case crMaintL: value = maint + Gfe2014MilkNutrientRequirement(QStringLiteral("Calcium")); break;
    case crIronYoung: value = (n >= 1 && n <= 12 ? 8 : (n >= 13 && n <= 24 ? 6.5 : 5)) * w75; break;
    case crIronPregnant: value = 5 * w75 + pregnancy(); break;
    case crSelenium: value = maint * band(true); break;
    case crVitaminDYoung: {
        const double perW75 = n >= 1 && n <= 6     ? 110
                              : n >= 7 && n <= 12  ? 90
                              : n >= 13 && n <= 18 ? 80
                              : n >= 19 && n <= 24 ? 70
                                                   : 50;
        value = perW75 * w75;
        break;
    }
    case crVitaminDPregnant: value = DaysPregnant() >= 210 ? 50 * w75 : maint; break;
    case crVitaminETraining: value = maint * band(false); break;
    case crVitaminEPregnant: value = (DaysPregnant() >= 210 ? 10 : 6) * w75; break;
    case crVitaminB1Training: {
        const int pn = Pn(wf);
        value = (pn >= 1 && pn <= 30 ? 0.3 : (pn >= 31 && pn <= 74 ? 0.45 : 0.6)) * w75;
        break;
    }
    }
    return Finite(value);
}

double THorse::Gfe2014NRCRequirementFallback(const QString& Nutrient)
{
    T3RequirementSystem* system = GRequirementSystem().get();
    const T3Requirement* nrc = system ? system->FindRequirement(rtnrc2007) : nullptr;
    if (!nrc)
        return 1.0;
    const TActiveRequirementGuard guard(*system);
    system->SetActiveRequirement(nrc);
    const TEquationProgram* equation = nrc->GetNutrientProgram(Nutrient, Data.AnimalCategory);
    if (!equation)
        return 1.0;
    bool ok = false;
    const double value = RunRequirementEquation(*equation, this, Nutrient, ok);
    return ok && std::isfinite(value) ? value : -1.0;
}

double THorse::Gfe2014MilkNutrientRequirement(const QString& Nutrient) const
{
    const double d = DaysInlactation();
    const double y = Pow(d, 0.1727) * std::exp(-0.00539 * d);
    double perW082 = 0.0;
    if (Is(Nutrient, "Energy"))
        perW082 = Pow(d, 0.1727) * 141 * std::exp(-0.00539 * d) / 1000 / 0.65;
    else if (Is(Nutrient, "Protein"))
        perW082 = Pow(d, 0.0385) * 2.436 * std::exp(-0.00568 * d);
    else if (Is(Nutrient, "Calcium"))
        perW082 = Pow(d, 0.00757) * 0.1161 * std::exp(-0.00599 * d) / 0.45;
    else if (Is(Nutrient, "Phosphorus"))
        perW082 = Pow(d, 0.002276) * 0.07 * std::exp(-0.00649 * d) / 0.38;
    else if (Is(Nutrient, "Magnesium"))
        perW082 = Pow(d, 0.0385) * 0.0092 * std::exp(-0.00627 * d) / 0.45;
    else if (Is(Nutrient, "Sodium"))
        perW082 = 0.012 * y / 0.9;
    else if (Is(Nutrient, "Potassium"))
        perW082 = 0.044 * y / 0.85;
    else if (Is(Nutrient, "Chlor"))
        perW082 = 0.0183 * y / 0.95;
    else if (Is(Nutrient, "Sulphur"))
        perW082 = 0.0159 * y / 0.7;
    else
        return -1.0;
    return Finite(perW082 * Pow(GetLastBW(), 0.82));
}

double THorse::Gfe2014MilkProduction() const
{
    const double d = DaysInlactation();
    if (d < 1)
        return 0.0;
    return Finite(Pow(GetLastBW(), 0.82) * 66 * Pow(d, 0.1727) * std::exp(-0.00539 * d) / 1000);
}

void THorse::Gfe2014YounghorseBWandGain(double& BW, double& Gain) const
{
    const double wm = MotherAdultWeight();
    const bool heavyCold = BloodType() == btColdBlood && wm > 600;
    const auto g = [heavyCold](double d) {
        return heavyCold ? 96.5 - 87.5 * std::exp(-0.007185 * Pow(d, 0.8026))
                         : 109.8 - 99.2 * std::exp(-0.00396 * Pow(d, 0.907));
    };
    const double t = AgeDays(*this);
    BW = g(t) * wm / 100;
    Gain = g(t + 1) * wm / 100 - BW;
    if (!std::isfinite(BW) || !std::isfinite(Gain)) {
        BW = 0.0;
        Gain = 0.0;
    }
}
