/*
 * Maps each horse enumeration to and from fixed key names, gives translated display names through
 * ten lazily created global organizers filled from EnumTranslations.xml, and holds the numeric
 * rules tied to these values. Key names come from the string arrays below, indexed by enum value.
 * Display names use the organizer when one has been loaded and fall back to the key name
 * otherwise. LoadEnumTranslationsFromFile must run before the organizers exist, and
 * SetHorseEnumNamesActiveCountry changes the language of seven of them afterwards.
 */
#include "HorseConst.h"
#include "foundation/core/ProgramState.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>
#include <QFileInfo>

#include <cstddef>

namespace {

// Each array's position equals the enum value it names, so AnimalCategoryKeys[5] "Stallion" is the
// key of acBreedingMale. These strings are what gets stored and parsed, so reordering or renaming
// an entry changes the meaning of saved data.
const char* const AnimalCategoryKeys[] = {"Young", "Maintenance", "Training",
                                          "Pregnant", "Lactating", "Stallion"};
const char* const SexKeys[] = {"Male", "Female", "Castrate"};
const char* const BloodTypeKeys[] = {"Coldblood", "Warmblood", "Fullblood"};
const char* const WeightGainRateKeys[] = {"Normal", "Fast", "Advanced"};
const char* const WorkIntensityKeys[] = {"Light", "Moderate", "Hard", "Intense"};
const char* const YoungHorseWorkIntensityKeys[] = {"No", "Light", "Moderate", "Max"};
const char* const BodyConditionKeys[] = {"Thin", "Average", "Fat"};
const char* const RoughageTypeKeys[] = {"Hay", "Silage", "Pasture"};
const char* const PastureQualityKeys[] = {"Little", "Average", "Plenty"};
const char* const DiseaseKeys[] = {"Laminitis", "Colic", "Cushing", "FeedAllergy"};
const char* const HorseImageSourceKeys[] = {"Cave", "Breed", "User"};

// Casts the enum to an index. Any value outside the array, including a negative one that wraps to
// a huge size_t, gives an empty string rather than reading past the end.
template <typename T, std::size_t N>
QString KeyOf(const char* const (&names)[N], T value)
{
    const auto i = static_cast<std::size_t>(value);
    return i < N ? QString::fromLatin1(names[i]) : QString();
}

// Exact, case-sensitive; the last matching value wins.
template <typename T, std::size_t N>
T FromKey(const char* const (&names)[N], const QString& text, T fallback)
{
    // Starts from Fallback and scans the whole array instead of stopping at the first hit. So a
    // text that matches no key, or differs only in case ("male"), returns Fallback.
    T result = fallback;
    for (std::size_t i = 0; i < N; ++i)
        if (text == QLatin1String(names[i]))
            result = static_cast<T>(i);
    return result;
}

// KeyName is passed in already computed, so the key lookup happens even when the organizer is
// present and its result is unused.
template <typename T>
QString DisplayOf(const std::unique_ptr<TEnumNameOrganizer<T>>& organizer, const QString& keyName, T value)
{
    return organizer ? organizer->DisplayName(value) : keyName;
}

// Builds a complete new organizer for one XML element and only then moves it into Global. If the
// element is missing, Global keeps whatever it held before.
template <typename T, std::size_t N>
void LoadOrganizer(const QDomElement& root, const QString& element, const QString& typeName,
                   const char* const (&names)[N], int activeCountry,
                   std::unique_ptr<TEnumNameOrganizer<T>>& global)
{
    // firstChildElement means only the first element of that name is read; later duplicates are
    // ignored.
    const QDomElement node = root.firstChildElement(element);
    if (node.isNull())
        return;
    // TypeName can differ from Element, for example "Disease" for the "Diseases" element.
    auto organizer = std::make_unique<TEnumNameOrganizer<T>>(typeName);
    // Registers every key name, in enum order, before the XML is loaded.
    for (std::size_t i = 0; i < N; ++i)
        organizer->AddGlobalItemName(static_cast<T>(i), QString::fromLatin1(names[i]));
    // If this throws, the local organizer is destroyed and Global is left unchanged, because the
    // move below never runs.
    organizer->LoadFromXMLNode(node);
    organizer->SetActiveCountry(activeCountry);
    global = std::move(organizer);
}

// Null organizers are skipped, so this is harmless before any file has been loaded.
template <typename T>
void SetActive(const std::unique_ptr<TEnumNameOrganizer<T>>& organizer, int country)
{
    if (organizer)
        organizer->SetActiveCountry(country);
}

}

// Key names

QString AnimalCategoryKeyName(TAnimalCategory value) { return KeyOf(AnimalCategoryKeys, value); }
QString SexKeyName(TSex value) { return KeyOf(SexKeys, value); }
QString BloodTypeKeyName(TBloodType value) { return KeyOf(BloodTypeKeys, value); }
QString YoungHorseWeightGainRateKeyName(TYoungHorseWeightGainRate value)
{
    return KeyOf(WeightGainRateKeys, value);
}
QString WorkIntensityKeyName(TWorkIntensity value) { return KeyOf(WorkIntensityKeys, value); }
QString YoungHorseWorkIntensityKeyName(TYoungHorseWorkIntensity value)
{
    return KeyOf(YoungHorseWorkIntensityKeys, value);
}
QString BodyConditionKeyName(TBodyCondition value) { return KeyOf(BodyConditionKeys, value); }
QString RoughageTypeKeyName(TRoughageType value) { return KeyOf(RoughageTypeKeys, value); }
QString PastureQualityKeyName(TPastureQuality value) { return KeyOf(PastureQualityKeys, value); }
QString DiseaseKeyName(TDisease value) { return KeyOf(DiseaseKeys, value); }
QString HorseImageSourceKeyName(THorseImageSource value) { return KeyOf(HorseImageSourceKeys, value); }

TAnimalCategory AnimalCategoryFromKeyName(const QString& text)
{
    return FromKey(AnimalCategoryKeys, text, acYoung);
}
TSex SexFromKeyName(const QString& text) { return FromKey(SexKeys, text, seMale); }
TBloodType BloodTypeFromKeyName(const QString& text) { return FromKey(BloodTypeKeys, text, btColdBlood); }
TYoungHorseWeightGainRate YoungHorseWeightGainRateFromKeyName(const QString& text)
{
    return FromKey(WeightGainRateKeys, text, wgNormal);
}
TWorkIntensity WorkIntensityFromKeyName(const QString& text)
{
    return FromKey(WorkIntensityKeys, text, wiLigth);
}
TYoungHorseWorkIntensity YoungHorseWorkIntensityFromKeyName(const QString& text)
{
    return FromKey(YoungHorseWorkIntensityKeys, text, wiYoungZeroTraining);
}
TBodyCondition BodyConditionFromKeyName(const QString& text)
{
    return FromKey(BodyConditionKeys, text, bcAverage);
}
TRoughageType RoughageTypeFromKeyName(const QString& text) { return FromKey(RoughageTypeKeys, text, rnHay); }
TPastureQuality PastureQualityFromKeyName(const QString& text)
{
    return FromKey(PastureQualityKeys, text, pqAverage);
}
TDisease DiseaseFromKeyName(const QString& text) { return FromKey(DiseaseKeys, text, diLaminitis); }
THorseImageSource HorseImageSourceFromKeyName(const QString& text)
{
    return FromKey(HorseImageSourceKeys, text, hiCaveHorse);
}

// Organizers

std::unique_ptr<TEnumNameOrganizer<TAnimalCategory>>& GAnimalCategoryNames()
{
    // Each accessor owns one function-local static pointer. It starts empty and is created by
    // LoadEnumTranslationsFromFile or set directly through the returned reference.
    static std::unique_ptr<TEnumNameOrganizer<TAnimalCategory>> organizer;
    // The static initializer runs only on the first call, so each accessor registers its reset
    // lambda with RegisterProgramStateReset exactly once.
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    return organizer;
}
std::unique_ptr<TEnumNameOrganizer<TYoungHorseWeightGainRate>>& GYoungHorseWeightGainRateNames()
{
    static std::unique_ptr<TEnumNameOrganizer<TYoungHorseWeightGainRate>> organizer;
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    return organizer;
}
std::unique_ptr<TEnumNameOrganizer<TSex>>& GSexNames()
{
    static std::unique_ptr<TEnumNameOrganizer<TSex>> organizer;
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    return organizer;
}
std::unique_ptr<TEnumNameOrganizer<TBloodType>>& GBloodTypeNames()
{
    static std::unique_ptr<TEnumNameOrganizer<TBloodType>> organizer;
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    return organizer;
}
std::unique_ptr<TEnumNameOrganizer<TWorkIntensity>>& GWorkIntensityNames()
{
    static std::unique_ptr<TEnumNameOrganizer<TWorkIntensity>> organizer;
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    return organizer;
}
std::unique_ptr<TEnumNameOrganizer<TYoungHorseWorkIntensity>>& GYoungHorseWorkIntensityNames()
{
    static std::unique_ptr<TEnumNameOrganizer<TYoungHorseWorkIntensity>> organizer;
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    return organizer;
}
std::unique_ptr<TEnumNameOrganizer<TBodyCondition>>& GBodyConditionNames()
{
    static std::unique_ptr<TEnumNameOrganizer<TBodyCondition>> organizer;
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    return organizer;
}
std::unique_ptr<TEnumNameOrganizer<TRoughageType>>& GRoughageTypeNames()
{
    static std::unique_ptr<TEnumNameOrganizer<TRoughageType>> organizer;
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    return organizer;
}
std::unique_ptr<TEnumNameOrganizer<TPastureQuality>>& GPastureQualityNames()
{
    static std::unique_ptr<TEnumNameOrganizer<TPastureQuality>> organizer;
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    return organizer;
}
std::unique_ptr<TEnumNameOrganizer<TDisease>>& GDiseaseNames()
{
    static std::unique_ptr<TEnumNameOrganizer<TDisease>> organizer;
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    return organizer;
}

// Resets the same ten pointers that the registered lambdas reset, all at once. After this every
// display name falls back to its key name until translations are loaded again.
void ClearHorseEnumNames()
{
    GAnimalCategoryNames().reset();
    GYoungHorseWeightGainRateNames().reset();
    GSexNames().reset();
    GBloodTypeNames().reset();
    GWorkIntensityNames().reset();
    GYoungHorseWorkIntensityNames().reset();
    GBodyConditionNames().reset();
    GRoughageTypeNames().reset();
    GPastureQualityNames().reset();
    GDiseaseNames().reset();
}

// Display names

QString AnimalCategoryName(TAnimalCategory value)
{
    return DisplayOf(GAnimalCategoryNames(), AnimalCategoryKeyName(value), value);
}
QString SexName(TSex value) { return DisplayOf(GSexNames(), SexKeyName(value), value); }
QString BloodTypeName(TBloodType value) { return DisplayOf(GBloodTypeNames(), BloodTypeKeyName(value), value); }
QString YoungHorseWeightGainRateName(TYoungHorseWeightGainRate value)
{
    return DisplayOf(GYoungHorseWeightGainRateNames(), YoungHorseWeightGainRateKeyName(value), value);
}
QString WorkIntensityName(TWorkIntensity value)
{
    return DisplayOf(GWorkIntensityNames(), WorkIntensityKeyName(value), value);
}
QString YoungHorseWorkIntensityName(TYoungHorseWorkIntensity value)
{
    return DisplayOf(GYoungHorseWorkIntensityNames(), YoungHorseWorkIntensityKeyName(value), value);
}
QString BodyConditionName(TBodyCondition value)
{
    return DisplayOf(GBodyConditionNames(), BodyConditionKeyName(value), value);
}
QString PastureQualityName(TPastureQuality value)
{
    return DisplayOf(GPastureQualityNames(), PastureQualityKeyName(value), value);
}

// Unlike the other display names, this passes the key name string and an explicit country to the
// organizer. The organizer's active country is not used here.
QString RoughageTypeNameForCountry(TRoughageType value, int country)
{
    const QString key = RoughageTypeKeyName(value);
    const auto& organizer = GRoughageTypeNames();
    return organizer ? organizer->DisplayNameForCountry(country, key) : key;
}

QString DiseaseNameForCountry(TDisease value, int country)
{
    const QString key = DiseaseKeyName(value);
    const auto& organizer = GDiseaseNames();
    return organizer ? organizer->DisplayNameForCountry(country, key) : key;
}

// Bounds are inclusive: a factor of 0.05 gives the translated "MinimalTxt", while 0.06 gives the
// name of Value. Value is ignored in the first case.
QString WorkIntensityNameOrMinimal(TWorkIntensity value, double workFactor)
{
    if (workFactor <= 0.05)
        return TranslateText(QStringLiteral("MinimalTxt"));
    return WorkIntensityName(value);
}

// EnumTranslations.xml

void LoadEnumTranslationsFromFile(const QString& fileName, int activeCountry)
{
    // LoadXmlDocumentFromFile reporting failure leaves every organizer as it was.
    QDomDocument doc;
    if (!LoadXmlDocumentFromFile(fileName, doc))
        return;
    const QDomElement root = doc.documentElement();
    // A readable XML file with any other root tag is ignored entirely.
    if (root.tagName() != QLatin1String("EnumTranslations"))
        return;
    // Elements are read in this order. If one throws, the organizers replaced before it keep their
    // new content and the later ones keep their old content.
    LoadOrganizer(root, QStringLiteral("AnimalCategory"), QStringLiteral("AnimalCategory"),
                  AnimalCategoryKeys, activeCountry, GAnimalCategoryNames());
    LoadOrganizer(root, QStringLiteral("YoungHorseWeightGain"), QStringLiteral("YoungHorseWeightGain"),
                  WeightGainRateKeys, activeCountry, GYoungHorseWeightGainRateNames());
    LoadOrganizer(root, QStringLiteral("Sex"), QStringLiteral("Sex"), SexKeys, activeCountry, GSexNames());
    LoadOrganizer(root, QStringLiteral("BloodType"), QStringLiteral("BloodType"), BloodTypeKeys,
                  activeCountry, GBloodTypeNames());
    LoadOrganizer(root, QStringLiteral("WorkIntensity"), QStringLiteral("WorkIntensity"), WorkIntensityKeys,
                  activeCountry, GWorkIntensityNames());
    LoadOrganizer(root, QStringLiteral("YoungHorseWorkIntensity"), QStringLiteral("YoungHorseWorkIntensity"),
                  YoungHorseWorkIntensityKeys, activeCountry, GYoungHorseWorkIntensityNames());
    LoadOrganizer(root, QStringLiteral("BodyCondition"), QStringLiteral("BodyCondition"), BodyConditionKeys,
                  activeCountry, GBodyConditionNames());
    LoadOrganizer(root, QStringLiteral("RoughageType"), QStringLiteral("RoughageType"), RoughageTypeKeys,
                  activeCountry, GRoughageTypeNames());
    LoadOrganizer(root, QStringLiteral("PastureQuality"), QStringLiteral("PastureQuality"), PastureQualityKeys,
                  activeCountry, GPastureQualityNames());
    LoadOrganizer(root, QStringLiteral("Diseases"), QStringLiteral("Disease"), DiseaseKeys, activeCountry,
                  GDiseaseNames());
}

// Roughage type, pasture quality and disease organizers are not touched here.
void SetHorseEnumNamesActiveCountry(int country)
{
    SetActive(GAnimalCategoryNames(), country);
    SetActive(GBloodTypeNames(), country);
    SetActive(GBodyConditionNames(), country);
    SetActive(GSexNames(), country);
    SetActive(GYoungHorseWeightGainRateNames(), country);
    SetActive(GYoungHorseWorkIntensityNames(), country);
    SetActive(GWorkIntensityNames(), country);
}

// Produces the title, an empty line, then three value lines. WorkFactor is printed under the label
// "TrainingLevel".
QString TExerciseStatus::TestReport() const
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("TExerciseStatus.TestReport") + crlf + crlf + QStringLiteral("TrainingEnergyRequirementText = ")
           + TrainingEnergyRequirementText + crlf + QStringLiteral("RationEnergyText = ") + RationEnergyText + crlf
           + QStringLiteral("TrainingLevel = ") + FloatToTextNoExponent(WorkFactor, 6, 3) + crlf;
}

// Numeric conversions

double BodyConditionEnergyFactor(TBodyCondition condition)
{
    // Thin raises energy by 5% and fat lowers it by 5%. Average, and any value outside the enum,
    // falls through to 1.0.
    switch (condition) {
    case bcThin: return 1.05;
    case bcFat: return 0.95;
    case bcAverage: break;
    }
    return 1.0;
}

double PastureQualityFactor(TPastureQuality quality)
{
    // Average, and any out-of-range value, gives 0.7.
    switch (quality) {
    case pqLittle: return 0.5;
    case pqPlenty: return 1.0;
    case pqAverage: break;
    }
    return 0.7;
}

// Uses exact floating-point equality, so only the exact values 0.5 and 1.0 produced by
// PastureQualityFactor map back. A value such as 0.49 becomes pqAverage.
TPastureQuality PastureQualityFromFactor(double factor)
{
    if (factor == 0.5)
        return pqLittle;
    if (factor == 1.0)
        return pqPlenty;
    return pqAverage;
}

// Every category except training and pregnant is always light work.
TWorkIntensity WorkIntensityFromWorkFactor(TAnimalCategory category, double workFactor)
{
    if (category != acTraining && category != acPregnant)
        return wiLigth;
    // A zero factor gives light work for a pregnant mare. For training, the factor is raised to
    // 0.01 so it passes the first range test and is also light.
    if (workFactor == 0.0) {
        if (category == acPregnant)
            return wiLigth;
        workFactor = 0.01;
    }
    // With no other change, 0.3 gives moderate, 0.7 gives hard and 0.9 gives intense. A negative
    // factor fails this first test and ends as wiModerate.
    if (workFactor > 0.0 && workFactor < 0.26)
        return wiLigth;
    if (workFactor < 0.625)
        return wiModerate;
    if (workFactor < 0.9)
        return wiHard;
    return wiIntense;
}

double EffectivePastureHours(int hours)
{
    double sum = 0.0;
    for (int hour = 1; hour <= hours && hour <= 22; ++hour) {
        if (hour <= 3)
            sum += 1.0;
        else if (hour <= 6)
            sum += 0.9;
        else if (hour <= 9)
            sum += 0.8;
        else if (hour <= 15)
            sum += 0.7;
        else
            sum += 0.5;
    }
    return sum;
}

// Young horses and lactation

TLactationType LactationTypeFromDates(const QDate& partusDate, const QDate& matingDate)
{
    // Both values come from ClockNow and ClockToday, not directly from the system clock.
    const QDateTime now = ClockNow();
    const QDate today = ClockToday();
    // The 500-day limit compares the start of the partus day with the current moment shifted back
    // 500 days. An invalid date is treated the same as an old one.
    if (!partusDate.isValid() || partusDate.startOfDay() < now.addDays(-500))
        return ltNonlactating;
    // Both bounds are strict. A partus 3 days ago is ltPreEstrus, while a partus today or in the
    // future ends as ltNonlactating below.
    if (partusDate < today && today < partusDate.addDays(7))
        return ltPreEstrus;
    if (partusDate < today) {
        // A mating exactly 7 days after partus or later counts as a remating. For example, partus
        // 10 days ago with mating on day 8 gives ltRemated, and mating on day 5 gives ltNotMated.
        const bool matedAfterEstrus = matingDate.isValid() && matingDate >= partusDate.addDays(7);
        return matedAfterEstrus ? ltRemated : ltNotMated;
    }
    return ltNonlactating;
}

double YoungHorseEstimateAtDate(TAnimalCategory category, TBloodType bloodType, int chestGirth,
                                const QDate& birthDate, double factor)
{
    const double g = chestGirth;
    const bool young = category == acYoung && birthDate.isValid();
    // A is the age in months, counted as 30-day blocks. Any horse that is not young, or has no
    // valid birth date, is given 19.0, which skips both young branches and uses W18.
    const double a = young ? birthDate.daysTo(ClockToday()) / 30.0 : 19.0;
    // W18 averages two linear girth formulas. For a girth of 180 cm it is (440 + 500) / 2 = 470.
    const double w18 = ((4.5 * g - 370.0) + (6.25 * g - 625.0)) / 2.0;
    const double f1 = 16.47 * a - 122.4 - 0.321 * a * a + 1.848 * g;
    const double f2 = 20.85 * a + 38.4 - 0.378 * a * a + 0.598 * g;
    double weight = w18;
    // Below 15 months, cold-blooded horses use F2 and the other blood types use F1. Between 15 and
    // 18 months, warm-blooded horses average W18 with F1, while cold- and full-blooded horses
    // average it with F2.
    if (young && a < 15.0)
        weight = bloodType == btColdBlood ? f2 : f1;
    else if (young && a < 18.0)
        weight = bloodType == btWarmBlood ? (w18 + f1) / 2.0 : (w18 + f2) / 2.0;
    return weight * factor;
}

QString DefaultHorsePicture(const QString& breedImagesFolder)
{
    if (breedImagesFolder.isEmpty())
        return QString();
    // Only a trailing '/' counts as a separator. Any other ending gets '/' appended.
    const QString folder = breedImagesFolder.endsWith(QLatin1Char('/')) ? breedImagesFolder
                                                                        : breedImagesFolder + QLatin1Char('/');
    const QString picture = folder + QStringLiteral("cavehorse.jpg");
    if (QFileInfo::exists(picture))
        return picture;
    const QString alternative = folder + QStringLiteral("_cavehorse.jpg");
    if (QFileInfo::exists(alternative))
        return alternative;
    return QString();
}
