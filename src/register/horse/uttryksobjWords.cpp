// The horse's answers to the words of a requirement equation.
#include "register/horse/uHorse.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"

double THorse::HorseWordValue(THorseWord Word, const QString& Nutrient) const
{
    switch (Word) {
    case THorseWord::Bw: return GetLastBW();
    case THorseWord::Mop: return PregnancyMonth();
    case THorseWord::Mol: return LactationMonth();
    case THorseWord::Moage: {
        const int months = YoungHorseAgeInMonths();
        return months == 0 ? 1 : months;
    }
    case THorseWord::YhTrained: return Data.YoungHorseWorkIntensity > wiYoungZeroTraining ? 1 : 0;
    case THorseWord::Ti:
        return Data.AnimalCategory != acYoung ? int(Data.WorkIntensity) : int(Data.YoungHorseWorkIntensity);
    case THorseWord::Adg:
        if (Data.YoungHorseWeightGainRate == wgAdvanced)
            return Data.UserDefWeightGain;
        return TheoreticalGain(DateToDelphiSerial(ClockToday()));
    case THorseWord::Milk: return MilkProduction();
    case THorseWord::Sweat: return Sweatloss();
    case THorseWord::Fetus: return FetalDemands(Nutrient);
    case THorseWord::MaintLevel: return int(Maintenancelevel_NRC2007());
    case THorseWord::Er: return NRCRequirementDE;
    case THorseWord::Cp: return NRCRequirementCP;
    case THorseWord::DmIntake: return DMIntake_NRC2007();
    }
    return 0.0;
}
