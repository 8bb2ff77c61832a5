// The physiological quantities the requirement formulas and equation words read:
// metabolic weight, maintenance level, sweat loss, milk yield and fetal demands.
#include "register/horse/uHorse.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"

#include <cmath>

double THorse::MetVekt() const
{
    const double w = GetLastBW();
    return w > 0 ? std::pow(w, 0.75) : 0.0;
}

TMaintLevel_NRC2007 THorse::Maintenancelevel_NRC2007() const
{
    if (Data.Sex == seMale)
        return mlElevated;
    switch (BloodType()) {
    case btColdBlood: return mlMin;
    case btFullBlood: return mlElevated;
    case btWarmBlood: return mlAverage;
    }
    return mlAverage;
}

double THorse::Sweatloss() const
{
    double rate = 0.0;
    switch (Data.AnimalCategory) {
    case acTraining:
        switch (Data.WorkIntensity) {
        case wiLigth: rate = 0.0025; break;
        case wiModerate: rate = 0.005; break;
        case wiHard: rate = 0.01; break;
        case wiIntense: rate = 0.02; break;
        }
        break;
    case acYoung:
        switch (Data.YoungHorseWorkIntensity) {
        case wiYoungZeroTraining: rate = 0.0; break;
        case wiYoungLightTraining: rate = 0.0025; break;
        case wiYoungModerateTraining: rate = 0.0075; break;
        case wiYoungMaxTraining: rate = 0.02; break;
        }
        break;
    case acBreedingMale: rate = 0.0025; break;
    default: rate = 0.0; break;
    }
    return GetLastBW() * rate;
}

double THorse::MilkProduction() const
{
    if (Data.AnimalCategory != acLactating)
        return 0.0;
    double rate = 0.0218; // later, no partus date, or one in the future
    if (Data.PartusDate.isValid()) {
        // nearbyint rounds a half to the even number in the default rounding mode
        const double days = std::nearbyint(DateTimeToDelphiSerial(ClockNow()) - DateToDelphiSerial(Data.PartusDate));
        if (days >= 0 && days <= 30)
            rate = 0.0326;
        else if (days >= 31 && days <= 61)
            rate = 0.0324;
        else if (days >= 62 && days <= 92)
            rate = 0.0299;
        else if (days >= 93 && days <= 123)
            rate = 0.0271;
        else if (days >= 124 && days <= 155)
            rate = 0.0244;
    }
    return GetLastBW() * rate;
}

double THorse::FetalDemands(const QString& Nutrient) const
{
    const bool energy = Nutrient == QLatin1String("Energy");
    if (!energy && Nutrient != QLatin1String("Protein"))
        return 0.0;
    const double t = PregnancyMonth() * 30.4;
    // The growth curve is defined from conception on; a mating date in the future (or
    // none) gives no demand rather than the power of a negative number.
    if (!(t > 0))
        return 0.0;
    const double w = GetLastBW();
    const double mass = std::pow(t, 3.5512) * 1e-7 * 0.01 * 0.097 * w + w * (9e-5 * t - 0.0135);
    const double gain = std::pow(t, 2.5512) * 3.5512e-7 * 0.01 * 0.097 * w + w * 9e-5;
    const double value = energy ? mass * 0.0666 + (0.282 * gain + 1.12 * gain) / 0.6 : gain * 1000 * 2 * 0.2 / 0.79;
    return std::isfinite(value) ? value : 0.0;
}
