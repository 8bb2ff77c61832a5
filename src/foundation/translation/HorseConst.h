#pragma once
// The enumerations that describe a horse, their fixed English key names (what files
// and server data store), parsers, translated display names, EnumTranslations.xml,
// and the numeric conversions and weight estimates tied to them.

#include "foundation/translation/uEnumTranslator.h"

#include <QDate>
#include <QString>

#include <memory>

enum TAnimalCategory { acYoung, acMaintenance, acTraining, acPregnant, acLactating, acBreedingMale };
enum TSex { seMale, seFemale, seCastrate };
enum TBloodType { btColdBlood, btWarmBlood, btFullBlood };
enum TYoungHorseWeightGainRate { wgNormal, wgFast, wgAdvanced };
enum TWorkIntensity { wiLigth, wiModerate, wiHard, wiIntense };
enum TYoungHorseWorkIntensity {
    wiYoungZeroTraining,
    wiYoungLightTraining,
    wiYoungModerateTraining,
    wiYoungMaxTraining
};
enum TBodyCondition { bcThin, bcAverage, bcFat };
enum TRoughageType { rnHay, rnSilage, rnPasture };
enum TPastureQuality { pqLittle, pqAverage, pqPlenty };
enum TDisease { diLaminitis, diColic, diCushing, diFeedAllergy };
enum THorseImageSource { hiCaveHorse, hiBreedHorse, hiUserHorse };
enum TLactationType { ltNonlactating, ltPreEstrus, ltNotMated, ltRemated };
enum TMaintLevel_NRC2007 { mlMin, mlAverage, mlElevated };
enum TMobileUserReportChoice { muSingleHorseReport, muStableReport };
enum TMobileReportType {
    mbSingleHorseOwner,
    mbSingleHorseConsultant,
    mbStableHorseListOwner,
    mbStableHorseListConsultant
};

// A horse's exercise state, as the requirement computation reports it.
struct TExerciseStatus {
    QString TrainingEnergyRequirementText;
    QString RationEnergyText;
    QString MaintenanceRequirementText;
    double WorkFactor = 0.0;

    // A five-line diagnostic text, each line ended by CR LF.
    QString TestReport() const;
};

// Key names (exact, case-sensitive). A parser maps an unknown name to the first value,
// except body condition and pasture quality, which map it to their middle value.
QString AnimalCategoryKeyName(TAnimalCategory value);
QString SexKeyName(TSex value);
QString BloodTypeKeyName(TBloodType value);
QString YoungHorseWeightGainRateKeyName(TYoungHorseWeightGainRate value);
QString WorkIntensityKeyName(TWorkIntensity value);
QString YoungHorseWorkIntensityKeyName(TYoungHorseWorkIntensity value);
QString BodyConditionKeyName(TBodyCondition value);
QString RoughageTypeKeyName(TRoughageType value);
QString PastureQualityKeyName(TPastureQuality value);
QString DiseaseKeyName(TDisease value);
QString HorseImageSourceKeyName(THorseImageSource value);

TAnimalCategory AnimalCategoryFromKeyName(const QString& text);
TSex SexFromKeyName(const QString& text);
TBloodType BloodTypeFromKeyName(const QString& text);
TYoungHorseWeightGainRate YoungHorseWeightGainRateFromKeyName(const QString& text);
TWorkIntensity WorkIntensityFromKeyName(const QString& text);
TYoungHorseWorkIntensity YoungHorseWorkIntensityFromKeyName(const QString& text);
TBodyCondition BodyConditionFromKeyName(const QString& text);
TRoughageType RoughageTypeFromKeyName(const QString& text);
TPastureQuality PastureQualityFromKeyName(const QString& text);
TDisease DiseaseFromKeyName(const QString& text);
THorseImageSource HorseImageSourceFromKeyName(const QString& text);

// The display-name organizers, absent until EnumTranslations.xml is read. Each
// accessor gives the owning pointer, so start-up and tests may also set or reset it.
std::unique_ptr<TEnumNameOrganizer<TAnimalCategory>>& GAnimalCategoryNames();
std::unique_ptr<TEnumNameOrganizer<TYoungHorseWeightGainRate>>& GYoungHorseWeightGainRateNames();
std::unique_ptr<TEnumNameOrganizer<TSex>>& GSexNames();
std::unique_ptr<TEnumNameOrganizer<TBloodType>>& GBloodTypeNames();
std::unique_ptr<TEnumNameOrganizer<TWorkIntensity>>& GWorkIntensityNames();
std::unique_ptr<TEnumNameOrganizer<TYoungHorseWorkIntensity>>& GYoungHorseWorkIntensityNames();
std::unique_ptr<TEnumNameOrganizer<TBodyCondition>>& GBodyConditionNames();
std::unique_ptr<TEnumNameOrganizer<TRoughageType>>& GRoughageTypeNames();
std::unique_ptr<TEnumNameOrganizer<TPastureQuality>>& GPastureQualityNames();
std::unique_ptr<TEnumNameOrganizer<TDisease>>& GDiseaseNames();
// Frees all ten organizers (display names fall back to key names).
void ClearHorseEnumNames();

// Display names in the active language; the key name while the organizer is absent.
QString AnimalCategoryName(TAnimalCategory value);
QString SexName(TSex value);
QString BloodTypeName(TBloodType value);
QString YoungHorseWeightGainRateName(TYoungHorseWeightGainRate value);
QString WorkIntensityName(TWorkIntensity value);
QString YoungHorseWorkIntensityName(TYoungHorseWorkIntensity value);
QString BodyConditionName(TBodyCondition value);
QString PastureQualityName(TPastureQuality value);
// Roughage types and diseases are shown in a given country's language.
QString RoughageTypeNameForCountry(TRoughageType value, int country);
QString DiseaseNameForCountry(TDisease value, int country);
// "Minimal" (translated) when WorkFactor is 0.05 or less, else WorkIntensityName.
QString WorkIntensityNameOrMinimal(TWorkIntensity value, double workFactor);

// Reads EnumTranslations.xml: for each of the ten elements present (first occurrence)
// a new organizer replaces the global one, with the key names registered and its
// active country set. A missing, unreadable or malformed file, or another document
// element, changes nothing. A bad entry inside an element throws ELynvaleException;
// organizers made before it stay.
void LoadEnumTranslationsFromFile(const QString& fileName, int activeCountry);
// Sets the active country of the organizers of animal category, blood type, body
// condition, sex, weight gain rate, young-horse work and work intensity (absent ones
// are skipped; roughage, pasture and disease keep theirs).
void SetHorseEnumNamesActiveCountry(int country);

// Numeric conversions.
double BodyConditionEnergyFactor(TBodyCondition condition);
double PastureQualityFactor(TPastureQuality quality);
TPastureQuality PastureQualityFromFactor(double factor);
TWorkIntensity WorkIntensityFromWorkFactor(TAnimalCategory category, double workFactor);
double EffectivePastureHours(int hours);

// Lactation state from the dates of parturition and mating, against ClockNow().
// An invalid (unknown) date counts as long ago.
TLactationType LactationTypeFromDates(const QDate& partusDate, const QDate& matingDate);

// Estimated body weight in kg from the chest girth in cm and, for young horses, the
// age on ClockToday(), multiplied by Factor. A young horse without a valid birth date
// is estimated as an adult.
double YoungHorseEstimateAtDate(TAnimalCategory category, TBloodType bloodType, int chestGirth,
                                const QDate& birthDate, double factor);

// The default horse picture in BreedImagesFolder: "cavehorse.jpg", else
// "_cavehorse.jpg", else empty. Callers pass TPreferences' breed images folder.
QString DefaultHorsePicture(const QString& breedImagesFolder);
