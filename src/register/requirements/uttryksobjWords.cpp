// The values of the words that read the horse, taken when the word is scanned.
#include "register/requirements/uttryksobj.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "register/horse/uHorse.h"

// Reads the horse's value for a scanned word. Without a horse every word reads 0, and so does a
// word that no case handles.
double TUttrykk::HorseWordValue(THorseWord word) const
{
    const THorse* h = FHorse;
    if (!h)
        return 0.0;
    switch (word) {
    case THorseWord::Bw: return h->GetLastBW();
    case THorseWord::Mop: return h->PregnancyMonth();
    case THorseWord::Mol: return h->LactationMonth();
    // Moage: an age of 0 months reads as 1, so a newborn gives 1, not 0.
    case THorseWord::Moage: {
        const int months = h->YoungHorseAgeInMonths();
        return months == 0 ? 1 : months;
    }
    // 1 when the young horse's work intensity is above wiYoungZeroTraining, else 0.
    case THorseWord::YhTrained: return HorseYoungTrained() ? 1 : 0;
    case THorseWord::Ti:
        // Non-young categories read WorkIntensity and young horses read YoungHorseWorkIntensity,
        // both as whole numbers.
        return h->Data.AnimalCategory != acYoung ? int(h->Data.WorkIntensity) : int(h->Data.YoungHorseWorkIntensity);
    case THorseWord::Adg:
        // With the advanced gain rate the user's own gain is used. Otherwise it is the theoretical
        // gain for today as a Delphi serial date.
        if (h->Data.YoungHorseWeightGainRate == wgAdvanced)
            return h->Data.UserDefWeightGain;
        return h->TheoreticalGain(DateToDelphiSerial(ClockToday()));
    case THorseWord::Milk: return h->MilkProduction();
    case THorseWord::Sweat: return h->Sweatloss();
    // The result depends on the nutrient this equation belongs to.
    case THorseWord::Fetus: return h->FetalDemands(NutrientStr);
    case THorseWord::MaintLevel: return int(h->Maintenancelevel_NRC2007());
    case THorseWord::Er: return h->NRCRequirementDE;
    case THorseWord::Cp: return h->NRCRequirementCP;
    case THorseWord::DmIntake: return h->DMIntake_NRC2007();
    }
    return 0.0;
}

// False without a horse.
bool TUttrykk::HorseYoungTrained() const
{
    return FHorse && FHorse->Data.YoungHorseWorkIntensity > wiYoungZeroTraining;
}
