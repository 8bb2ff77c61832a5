// INRA and CBV requirements: energy in feed units (NE), protein in g DCP and lysine.
#include "register/horse/uHorse.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "register/breeds/uBreed.h"
#include "nutrition/requirements/uEnergyProtein.h"

#include <algorithm>
#include <cmath>

namespace {

double InraPow(double Base, double Exponent) { return Base > 0 ? std::pow(Base, Exponent) : 0.0; }

double InraFinite(double Value) { return std::isfinite(Value) ? Value : -1.0; }

double Today() { return DateToDelphiSerial(ClockToday()); }

double InraYoungWorkShare(const THorse& Horse, bool Active)
{
    switch (Horse.Data.YoungHorseWorkIntensity) {
    case wiYoungLightTraining: return 0.25;
    case wiYoungModerateTraining: return 0.5;
    case wiYoungMaxTraining: return 0.75;
    case wiYoungZeroTraining: break;
    }
    return Active ? 0.1 : 0.0;
}

bool ActiveGroup(TAnimalCategory Category)
{
    return Category == acMaintenance || Category == acPregnant || Category == acLactating
           || Category == acBreedingMale;
}

// ---- INRA

// Feed units per W^0.75 by blood type.
constexpr double kInraBloodFactor[] = {/* btColdBlood */ 0.0373, /* btWarmBlood */ 0.0392, /* btFullBlood */ 0.041};

// Pregnancy factor c by month (1 to 10; any other month 0.35).
constexpr double kInraPregnancy[] = {0, 0, 0, 0, 0, 0, 0.1, 0.15, 0.2, 0.24, 0.32};
constexpr double kInraPregnancyOtherwise = 0.35;

// Milk energy per kg W by lactation month (0 to 5; later 0.0048).
constexpr double kInraLactation[] = {0.0087, 0.0087, 0.00924, 0.00864, 0.00725, 0.00528};
constexpr double kInraLactationLater = 0.0048;

// Young horses, other blood types than cold: maintenance and growth per Mt by months.
struct TInraYoungRow {
    int FromMonth, ToMonth;
    double Maintenance, Growth;
};
constexpr TInraYoungRow kInraYoung[] = {{3, 15, 0.0602, 0.0183}, {16, 36, 0.0594, 0.0252}};
constexpr TInraYoungRow kInraYoungColdBlood = {0, 0, 0.0476, 0.0254};

// Protein additions of a pregnant mare per kg W by month (8, 9, 10, 11 and later).
constexpr double kInraPregnancyProtein[] = {0.12, 0.25, 0.33, 0.5};

// Milk protein of a lactating mare: r up to 200 kg, r above, and m, by lactation month.
struct TMilkProteinRow {
    int FromMonth, ToMonth;
    double RLight, RHeavy, M;
};
constexpr TMilkProteinRow kInraMilkProtein[] = {
    {0, 1, 0.03, 0.025, 50}, {2, 3, 0.035, 0.03, 44}, {4, 6, 0.03, 0.025, 42}, {7, 1 << 30, 0.015, 0.015, 40}};

// g DCP per MJ ME of a young horse by months.
double InraYoungProteinPerMJ(int n)
{
    if (n < 4)
        return 13.3;
    if (n <= 6)
        return 11.5 - (n - 4);
    if (n <= 12)
        return 9.5 - 0.5 * (n - 7);
    if (n <= 22)
        return 7 - 0.1 * (n - 13);
    return 6;
}

// ---- CBV

constexpr double kCbvBloodFactor[] = {/* btColdBlood */ 0.039, /* btWarmBlood */ 0.04, /* btFullBlood */ 0.0411};

// Pregnancy: c, e, g for months 8, 9, 10 and 11 or later.
struct TCbvPregnancyRow {
    double C, E, G;
};
constexpr TCbvPregnancyRow kCbvPregnancy[] = {{4.184, 296, 0.1}, {4.602, 360, 0.18}, {4.937, 360, 0.23}, {5.355, 426, 0.3}};

// Lactation: milk share c (percent of W) below and from 200 kg, f and e by month.
struct TCbvLactationRow {
    int FromMonth, ToMonth;
    double CLight, CHeavy, F, E;
};
constexpr TCbvLactationRow kCbvLactation[] = {
    {0, 1, 3, 2.5, 2.41, 50}, {2, 3, 3.5, 3, 2.09, 44}, {4, 5, 3, 2.5, 1.99, 40}, {6, 1 << 30, 2, 2, 1.99, 40}};

// Young maintenance per Wt^0.75 by months.
struct TCbvYoungMaintenanceRow {
    int FromMonth, ToMonth;
    double PerW75;
};
constexpr TCbvYoungMaintenanceRow kCbvYoungMaintenance[] = {{-(1 << 30), 6, 0.0495}, {7, 12, 0.0464}, {13, 40, 0.0443}};

// Growth energy and protein by adult weight class.
struct TCbvGrowthRow {
    int FromKg, ToKg;
    double B, A;           // q = b ln t - a
    double P0, Decay;      // Pg = P0 e^(-decay t)
};
constexpr TCbvGrowthRow kCbvGrowth[] = {
    {50, 149, 0.0713, 0.2046, 54.5, 0.0037},    {150, 249, 0.0742, 0.2288, 105, 0.00345},
    {250, 349, 0.0758, 0.2448, 149, 0.00315},   {350, 449, 0.0768, 0.2566, 188, 0.00295},
    {450, 549, 0.0773, 0.2654, 223, 0.00275},   {550, 649, 0.0775, 0.2717, 253, 0.0026},
    {650, 749, 0.0775, 0.276, 281, 0.00245},    {750, 1200, 0.0773, 0.279, 308, 0.0022},
};

double PickByName(const QString& Nutrient, double Energy, double Protein, double Lysine)
{
    if (Nutrient == QLatin1String("Energy"))
        return InraFinite(Energy);
    if (Nutrient == QLatin1String("Protein"))
        return InraFinite(Protein);
    if (Nutrient == QLatin1String("Lysine"))
        return InraFinite(Lysine);
    return 0.0;
}

} // namespace

double THorse::INRAEnergyProteinLysineRequirement(const QString& Nutrient)
{
    const TAnimalCategory category = Data.AnimalCategory;
    const TBloodType blood = BloodType();
    const double w = GetLastBW();
    const double w75 = MetVekt();
    const double mf = Data.UserDefMaintenanceEnergyFactor;
    const double wf = Data.UserDefWorkFactor;
    const bool active = IsActiveHorse();

    const double k = kInraBloodFactor[std::clamp(int(blood), 0, 2)];
    double s = Data.Sex == seMale ? 0.1 : 0.0;
    if (category == acBreedingMale)
        s = 0.2;
    if (category == acYoung)
        s = 0.0;
    const double u = w75 * k * (1 + s);
    MetabolisableMaintenanceEnergy = 120 * w75 * (1 + s);
    const double d = mf + (ActiveGroup(category) && active ? 0.1 : 0.0);

    double energy = 0.0;
    switch (category) {
    case acMaintenance:
    case acBreedingMale: energy = (1 + d) * u; break;
    case acTraining: energy = (1 + wf) * u; break;
    case acPregnant: {
        const int m = PregnancyMonth();
        double c = m >= 1 && m <= 10 ? kInraPregnancy[m] : kInraPregnancyOtherwise;
        c = std::max(c, d);
        c = std::max(c, wf);
        energy = (1 + c) * u;
        break;
    }
    case acLactating: {
        const int m = LactationMonth();
        const double r = m >= 0 && m <= 5 ? kInraLactation[m] : kInraLactationLater;
        energy = w * r + (1 + d) * u;
        break;
    }
    case acYoung: {
        const double mt = InraPow(TheoreticalBodyWeight(Today()), 0.75);
        const double g = InraPow(TheoreticalGain(Today()), 1.4); // a loss counts 0
        const int n = YoungHorseAgeInMonths();
        double maintenance = u;
        double growth = 0.0;
        if (blood == btColdBlood) {
            maintenance = kInraYoungColdBlood.Maintenance * mt;
            growth = g * kInraYoungColdBlood.Growth * mt;
        } else {
            for (const TInraYoungRow& row : kInraYoung)
                if (n >= row.FromMonth && n <= row.ToMonth) {
                    maintenance = row.Maintenance * mt;
                    growth = g * row.Growth * mt;
                }
        }
        energy = (1 + InraYoungWorkShare(*this, active)) * maintenance + growth;
        if (Data.YoungHorseWeightGainRate == wgFast && blood != btFullBlood)
            energy *= 1.25;
        break;
    }
    }

    double protein = 0.0;
    double lysine = 0.0;
    if (category == acMaintenance || category == acBreedingMale) {
        protein = energy * 71.5;
        lysine = protein * 0.091;
    } else {
        // R: the energy requirement as ME in MJ.
        T3EnergyObject source(NE, fe, 1.0, energy);
        if (const auto it = GRequirementTypeEnergyObjects().find(rtinra); it != GRequirementTypeEnergyObjects().end()) {
            source = it->second;
            source.EValue = energy;
        }
        T3EnergyObject me(ME, MJ, 1.0, 0.0);
        const double r = ConvertEnergyRequirement(source, me);
        MetabolisableEnergyRequirement = r;
        switch (category) {
        case acYoung: {
            const int n = YoungHorseAgeInMonths();
            protein = r * InraYoungProteinPerMJ(n);
            lysine = protein * (n <= 4 ? 0.06 : 0.054);
            break;
        }
        case acTraining: protein = r * 6; break;
        case acPregnant: {
            const int m = PregnancyMonth();
            protein = r * 6 + (m >= 8 ? w * kInraPregnancyProtein[std::min(m, 11) - 8] : 0.0);
            break;
        }
        case acLactating: {
            const int m = LactationMonth();
            double milk = 0.0;
            for (const TMilkProteinRow& row : kInraMilkProtein)
                if (m >= row.FromMonth && m <= row.ToMonth)
                    milk = w * (w <= 200 ? row.RLight : row.RHeavy) * row.M;
            protein = MetabolisableMaintenanceEnergy * 0.004185 * 6 + milk;
            break;
        }
        default: break;
        }
        if (category != acYoung)
            lysine = protein * 0.054;
    }
    return PickByName(Nutrient, energy, protein, lysine);
}

double THorse::DutchEnergyProteinLysineRequirement(const QString& Nutrient)
{
    const TAnimalCategory category = Data.AnimalCategory;
    const TBloodType blood = BloodType();
    const double w = GetLastBW();
    const double w75 = MetVekt();
    const double mf = Data.UserDefMaintenanceEnergyFactor;
    const double wf = Data.UserDefWorkFactor;
    const bool active = IsActiveHorse();
    const int t = AgeInDays();

    double em = w75 * kCbvBloodFactor[std::clamp(int(blood), 0, 2)];
    if (Data.Sex == seMale)
        em *= 1.1;
    const double pm = (category == acYoung && t <= 180 ? 3.5 : 3.0) * w75;
    const double we = wf > 0 ? w75 * 0.04 * wf : 0.0;
    const double wp = we * 73;

    double energy = 0.0;
    double protein = 0.0;
    switch (category) {
    case acMaintenance:
        energy = em * (1 + mf) + (active ? we : 0.0);
        protein = pm + (active ? wp : 0.0);
        break;
    case acTraining:
        energy = em * (1 + mf) + we;
        protein = pm + wp;
        break;
    case acPregnant: {
        const int m = PregnancyMonth();
        double pe = 0.0;
        double pp = 0.0;
        if (m >= 8) {
            const TCbvPregnancyRow& row = kCbvPregnancy[std::min(m, 11) - 8];
            const double f = (0.0962 * w + 5.21 - 2.28e-5 * w * w + 0.02 * w) * row.G / 30.5;
            pe = row.C * f * 3 / 8.93;
            pp = row.E * f / 0.45;
        }
        energy = em * (1 + mf) + pe + we;
        protein = pp + pm + wp;
        break;
    }
    case acLactating: {
        const int m = LactationMonth();
        double milkKg = 0.0;
        double f = 0.0;
        double e = 0.0;
        for (const TCbvLactationRow& row : kCbvLactation)
            if (m >= row.FromMonth && m <= row.ToMonth) {
                milkKg = 0.01 * w * (w < 200 ? row.CLight : row.CHeavy);
                f = row.F;
                e = row.E;
            }
        energy = em * (1 + mf) + milkKg * f * 1.25 / 8.93;
        // The milk amount in kg times the protein per unit.
        protein = pm + milkKg * e;
        break;
    }
    case acBreedingMale:
        energy = em * (1 + mf) + 0.25 * em;
        protein = pm + 0.25 * em * 73;
        break;
    case acYoung: {
        // A gelding grows towards the mare's weight.
        const double a = BreedAdultWeight();
        const int n = YoungHorseAgeInMonths();
        const double b0 = std::trunc(0.4489 * InraPow(std::trunc(a), 0.75));
        const double k = 4e-8 * a * a - 9e-5 * a + 0.114;
        const double rate = k / 30.4;
        const double wt = b0 + (a - b0) * (1 - std::exp(-rate * t));
        const double gd = (a - b0) * rate * std::exp(-rate * t);
        double perW75 = 0.0;
        for (const TCbvYoungMaintenanceRow& row : kCbvYoungMaintenance)
            if (n >= row.FromMonth && n <= row.ToMonth)
                perW75 = row.PerW75;
        const double ey = InraPow(wt, 0.75) * perW75;
        const int kg = int(std::nearbyint(a));
        double q = 0.0;
        double pg = 0.0;
        for (const TCbvGrowthRow& row : kCbvGrowth)
            if (kg >= row.FromKg && kg <= row.ToKg) {
                q = row.B * std::log(double(t)) - row.A;
                pg = row.P0 * std::exp(-row.Decay * t);
            }
        if (t > 30 && t < 150)
            pg *= 1.05;
        const double growth = (gd * q * 39.31 + pg * 0.02294 * 1.667) / 8.93;
        const double workEnergy = ey * InraYoungWorkShare(*this, active);
        energy = growth + ey + workEnergy;
        protein = pg + pm + workEnergy * 73;
        break;
    }
    }
    double lysinePercent = 4.5;
    if (category == acYoung) {
        if (t >= 1 && t <= 100)
            lysinePercent = 5.8;
        else if (t >= 101 && t <= 300)
            lysinePercent = 5.0;
    }
    return PickByName(Nutrient, energy, protein, protein / 100 * lysinePercent);
}
