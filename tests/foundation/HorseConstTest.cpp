#include "foundation/text/FormatSettings.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class HorseConstTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearHorseEnumNames();
        GLanguageOrganizer().reset();
    }
    void TearDown() override
    {
        ClearHorseEnumNames();
        GLanguageOrganizer().reset();
        ResetClock();
    }
};

} // namespace

// --------------------------------------------------------------------- key names

TEST_F(HorseConstTest, ParsersMapUnknownNamesToTheirDefault)
{
    struct Case {
        const char* what;
        std::function<int(const QString&)> parse;
        const char* known;
        int knownValue;
        int fallback;
    };
    const Case cases[] = {
        {"category", [](const QString& t) { return int(AnimalCategoryFromKeyName(t)); }, "Stallion", acBreedingMale, acYoung},
        {"sex", [](const QString& t) { return int(SexFromKeyName(t)); }, "Castrate", seCastrate, seMale},
        {"blood", [](const QString& t) { return int(BloodTypeFromKeyName(t)); }, "Fullblood", btFullBlood, btColdBlood},
        {"gain", [](const QString& t) { return int(YoungHorseWeightGainRateFromKeyName(t)); }, "Advanced", wgAdvanced, wgNormal},
        {"work", [](const QString& t) { return int(WorkIntensityFromKeyName(t)); }, "Intense", wiIntense, wiLigth},
        {"young work", [](const QString& t) { return int(YoungHorseWorkIntensityFromKeyName(t)); }, "Max", wiYoungMaxTraining, wiYoungZeroTraining},
        {"condition", [](const QString& t) { return int(BodyConditionFromKeyName(t)); }, "Thin", bcThin, bcAverage},
        {"roughage", [](const QString& t) { return int(RoughageTypeFromKeyName(t)); }, "Pasture", rnPasture, rnHay},
        {"pasture", [](const QString& t) { return int(PastureQualityFromKeyName(t)); }, "Plenty", pqPlenty, pqAverage},
        {"disease", [](const QString& t) { return int(DiseaseFromKeyName(t)); }, "FeedAllergy", diFeedAllergy, diLaminitis},
        {"image", [](const QString& t) { return int(HorseImageSourceFromKeyName(t)); }, "User", hiUserHorse, hiCaveHorse},
    };
    for (const Case& c : cases) {
        const QString known = QString::fromLatin1(c.known);
        EXPECT_EQ(c.parse(known), c.knownValue) << c.what;
        EXPECT_EQ(c.parse(known.toLower()), c.fallback) << c.what << ": key names match with case";
        EXPECT_EQ(c.parse(QStringLiteral("Unknown")), c.fallback) << c.what;
        EXPECT_EQ(c.parse(QString()), c.fallback) << c.what;
    }
}

TEST_F(HorseConstTest, KeyNamesAreTheStoredForms)
{
    const QStringList categories = {"Young", "Maintenance", "Training", "Pregnant", "Lactating", "Stallion"};
    for (int v = acYoung; v <= acBreedingMale; ++v) {
        EXPECT_EQ(AnimalCategoryKeyName(TAnimalCategory(v)), categories[v]);
        EXPECT_EQ(AnimalCategoryFromKeyName(categories[v]), v);
    }
    const QStringList youngWork = {"No", "Light", "Moderate", "Max"};
    for (int v = wiYoungZeroTraining; v <= wiYoungMaxTraining; ++v)
        EXPECT_EQ(YoungHorseWorkIntensityKeyName(TYoungHorseWorkIntensity(v)), youngWork[v]);
    EXPECT_EQ(WorkIntensityKeyName(wiLigth), QStringLiteral("Light"));
    EXPECT_EQ(BloodTypeKeyName(btWarmBlood), QStringLiteral("Warmblood"));
    EXPECT_EQ(HorseImageSourceKeyName(hiBreedHorse), QStringLiteral("Breed"));
    EXPECT_EQ(DiseaseKeyName(diFeedAllergy), QStringLiteral("FeedAllergy"));
    EXPECT_EQ(YoungHorseWeightGainRateKeyName(wgFast), QStringLiteral("Fast"));
}

// -------------------------------------------------------- EnumTranslations.xml

TEST_F(HorseConstTest, DisplayNamesAreKeyNamesUntilTranslationsAreRead)
{
    EXPECT_EQ(SexName(seCastrate), QStringLiteral("Castrate"));
    EXPECT_EQ(AnimalCategoryName(acBreedingMale), QStringLiteral("Stallion"));
    EXPECT_EQ(BodyConditionName(bcFat), QStringLiteral("Fat"));
    EXPECT_EQ(PastureQualityName(pqPlenty), QStringLiteral("Plenty"));
    EXPECT_EQ(RoughageTypeNameForCountry(rnSilage, 47), QStringLiteral("Silage"));
    EXPECT_EQ(DiseaseNameForCountry(diCushing, 47), QStringLiteral("Cushing"));
}

TEST_F(HorseConstTest, EnumTranslationsBuildTheOrganizersPresentInTheFile)
{
    LoadEnumTranslationsFromFile(EnumFixture(QStringLiteral("EnumTranslations.xml")), 47);
    ASSERT_TRUE(GSexNames());
    EXPECT_EQ(GSexNames()->TypeName(), QStringLiteral("Sex"));
    EXPECT_EQ(SexName(seMale), QStringLiteral("Hingst")) << "only the first Sex element is read";
    EXPECT_EQ(AnimalCategoryName(acBreedingMale), QStringLiteral("Avlshingst"));
    EXPECT_EQ(AnimalCategoryName(acPregnant), QStringLiteral("Pregnant")) << "no entry: key name";
    EXPECT_EQ(BodyConditionName(bcThin), QStringLiteral("Tynn"));
    ASSERT_TRUE(GDiseaseNames());
    EXPECT_EQ(GDiseaseNames()->TypeName(), QStringLiteral("Disease")) << "element Diseases, type Disease";
    EXPECT_EQ(DiseaseNameForCountry(diFeedAllergy, 47), QString::fromUtf8("Fôrallergi"));
    EXPECT_EQ(RoughageTypeNameForCountry(rnHay, 47), QString::fromUtf8("Høy"));
    EXPECT_EQ(RoughageTypeNameForCountry(rnHay, 44), QStringLiteral("Hay"));
    EXPECT_FALSE(GBloodTypeNames());
    EXPECT_FALSE(GWorkIntensityNames());
    EXPECT_EQ(WorkIntensityName(wiHard), QStringLiteral("Hard"));

    SetHorseEnumNamesActiveCountry(44);
    EXPECT_EQ(SexName(seFemale), QStringLiteral("Mare"));
    EXPECT_EQ(AnimalCategoryName(acTraining), QStringLiteral("Training"));
    EXPECT_EQ(GRoughageTypeNames()->ActiveCountry(), 47) << "roughage, pasture and disease keep their country";
    EXPECT_EQ(GDiseaseNames()->ActiveCountry(), 47);
}

TEST_F(HorseConstTest, FileWithOnlySexCreatesOnlyTheSexOrganizer)
{
    LoadEnumTranslationsFromFile(EnumFixture(QStringLiteral("EnumTranslations_SexOnly.xml")), 47);
    EXPECT_TRUE(GSexNames());
    EXPECT_FALSE(GAnimalCategoryNames());
    EXPECT_FALSE(GBodyConditionNames());
    EXPECT_FALSE(GRoughageTypeNames());
    EXPECT_EQ(SexName(seMale), QStringLiteral("Hingst"));
    EXPECT_EQ(AnimalCategoryName(acYoung), QStringLiteral("Young"));
}

TEST_F(HorseConstTest, UnusableFilesChangeNothing)
{
    LoadEnumTranslationsFromFile(EnumFixture(QStringLiteral("EnumTranslations_SexOnly.xml")), 47);
    for (const QString& name : {QStringLiteral("missing.xml"), QStringLiteral("EnumTranslations_Malformed.xml"),
                                QStringLiteral("AnimalCategory_mixed.xml")}) {
        EXPECT_NO_THROW(LoadEnumTranslationsFromFile(EnumFixture(name), 44)) << name.toStdString();
        ASSERT_TRUE(GSexNames()) << name.toStdString();
        EXPECT_EQ(SexName(seMale), QStringLiteral("Hingst")) << name.toStdString();
        EXPECT_FALSE(GAnimalCategoryNames()) << name.toStdString();
    }
}

TEST_F(HorseConstTest, BadEntryStopsReadingButKeepsEarlierOrganizers)
{
    EXPECT_THROW(LoadEnumTranslationsFromFile(EnumFixture(QStringLiteral("EnumTranslations_BadEntry.xml")), 47),
                 ELynvaleException);
    ASSERT_TRUE(GAnimalCategoryNames());
    EXPECT_EQ(AnimalCategoryName(acYoung), QStringLiteral("Unghest"));
    EXPECT_FALSE(GSexNames()) << "the failing element leaves no half-read organizer";
    EXPECT_FALSE(GBloodTypeNames()) << "reading ended before it";
}

TEST_F(HorseConstTest, MinimalWorkIsNamedByTranslation)
{
    GLanguageOrganizer() = std::make_unique<TLanguageOrganizer>();
    GLanguageOrganizer()->AddCountry(44).Add(QStringLiteral("MinimalTxt"), QStringLiteral("Minimal"));
    GLanguageOrganizer()->SetActiveCountry(44);
    EXPECT_EQ(WorkIntensityNameOrMinimal(wiModerate, 0.05), QStringLiteral("Minimal"));
    EXPECT_EQ(WorkIntensityNameOrMinimal(wiModerate, 0.0), QStringLiteral("Minimal"));
    EXPECT_EQ(WorkIntensityNameOrMinimal(wiModerate, 0.06), QStringLiteral("Moderate"));
}

// ------------------------------------------------------------------ conversions

TEST_F(HorseConstTest, ConditionAndPastureFactors)
{
    EXPECT_DOUBLE_EQ(BodyConditionEnergyFactor(bcThin), 1.05);
    EXPECT_DOUBLE_EQ(BodyConditionEnergyFactor(bcAverage), 1.0);
    EXPECT_DOUBLE_EQ(BodyConditionEnergyFactor(bcFat), 0.95);
    const struct {
        TPastureQuality quality;
        double factor;
    } pastures[] = {{pqLittle, 0.5}, {pqAverage, 0.7}, {pqPlenty, 1.0}};
    for (const auto& p : pastures) {
        EXPECT_DOUBLE_EQ(PastureQualityFactor(p.quality), p.factor);
        EXPECT_EQ(PastureQualityFromFactor(p.factor), p.quality);
    }
    EXPECT_EQ(PastureQualityFromFactor(0.6), pqAverage);
    EXPECT_EQ(PastureQualityFromFactor(0.0), pqAverage);
}

TEST_F(HorseConstTest, WorkIntensityFromWorkFactorGradesTrainingAndPregnancy)
{
    const struct {
        TAnimalCategory category;
        double factor;
        TWorkIntensity expected;
    } cases[] = {
        {acTraining, 0.0, wiLigth},    {acTraining, 0.25, wiLigth},  {acTraining, 0.26, wiModerate},
        {acTraining, 0.624, wiModerate}, {acTraining, 0.625, wiHard}, {acTraining, 0.9, wiIntense},
        {acTraining, -0.1, wiModerate}, {acPregnant, 0.0, wiLigth},  {acPregnant, 0.7, wiHard},
        {acMaintenance, 0.95, wiLigth}, {acYoung, 0.5, wiLigth},     {acLactating, 0.9, wiLigth},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkIntensityFromWorkFactor(c.category, c.factor), c.expected)
            << "category " << c.category << " factor " << c.factor;
}

TEST_F(HorseConstTest, EffectivePastureHoursWeighLaterHoursLess)
{
    const struct {
        int hours;
        double expected;
    } cases[] = {{-2, 0.0}, {0, 0.0}, {3, 3.0}, {4, 3.9}, {9, 8.1}, {15, 12.3}, {22, 15.8}, {23, 15.8}, {24, 15.8}};
    for (const auto& c : cases)
        EXPECT_NEAR(EffectivePastureHours(c.hours), c.expected, 1e-9) << c.hours;
}

TEST_F(HorseConstTest, LactationTypeFromDatesAgainstTheClock)
{
    const QDate today(2024, 6, 30);
    SetFixedClock(QDateTime(today, QTime(10, 0)));
    const struct {
        const char* what;
        QDate partus;
        QDate mating;
        TLactationType expected;
    } cases[] = {
        {"3 days ago", today.addDays(-3), QDate(), ltPreEstrus},
        {"30 days ago, mated 2 days after", today.addDays(-30), today.addDays(-28), ltNotMated},
        {"30 days ago, mated 20 days after", today.addDays(-30), today.addDays(-10), ltRemated},
        {"30 days ago, mated exactly 7 days after", today.addDays(-30), today.addDays(-23), ltRemated},
        {"30 days ago, never mated", today.addDays(-30), QDate(), ltNotMated},
        {"7 days ago", today.addDays(-7), QDate(), ltNotMated},
        {"600 days ago", today.addDays(-600), today.addDays(-580), ltNonlactating},
        {"today", today, QDate(), ltNonlactating},
        {"in the future", today.addDays(20), QDate(), ltNonlactating},
        {"unknown", QDate(), QDate(), ltNonlactating},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LactationTypeFromDates(c.partus, c.mating), c.expected) << c.what;
}

TEST_F(HorseConstTest, YoungHorseEstimateFollowsAgeBands)
{
    const QDate today(2024, 6, 30);
    SetFixedClock(QDateTime(today, QTime(12, 0)));
    const auto monthsAgo = [&](int months) { return today.addDays(-30 * months); };
    const auto w18 = [](double g) { return ((4.5 * g - 370) + (6.25 * g - 625)) / 2; };
    const auto f1 = [](double a, double g) { return 16.47 * a - 122.4 - 0.321 * a * a + 1.848 * g; };
    const auto f2 = [](double a, double g) { return 20.85 * a + 38.4 - 0.378 * a * a + 0.598 * g; };

    const struct {
        const char* what;
        TAnimalCategory category;
        TBloodType blood;
        int girth;
        QDate birth;
        double factor;
        double expected;
    } cases[] = {
        {"warm foal 6 months", acYoung, btWarmBlood, 150, monthsAgo(6), 1.0, 242.064},
        {"adult 190 cm", acMaintenance, btWarmBlood, 190, monthsAgo(6), 1.0, 523.75},
        {"adult ignores birth date", acTraining, btColdBlood, 190, QDate(), 1.0, 523.75},
        {"cold 10 months", acYoung, btColdBlood, 140, monthsAgo(10), 1.0, f2(10, 140)},
        {"full 10 months", acYoung, btFullBlood, 140, monthsAgo(10), 1.0, f1(10, 140)},
        {"cold exactly 15 months", acYoung, btColdBlood, 170, monthsAgo(15), 1.0, (w18(170) + f2(15, 170)) / 2},
        {"warm 16 months", acYoung, btWarmBlood, 170, monthsAgo(16), 1.0, (w18(170) + f1(16, 170)) / 2},
        {"full 16 months", acYoung, btFullBlood, 170, monthsAgo(16), 1.0, (w18(170) + f2(16, 170)) / 2},
        {"young 18 months", acYoung, btWarmBlood, 180, monthsAgo(18), 1.0, w18(180)},
        {"factor applies", acMaintenance, btWarmBlood, 190, QDate(), 1.05, 523.75 * 1.05},
        {"girth 0", acMaintenance, btWarmBlood, 0, QDate(), 1.0, -497.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(YoungHorseEstimateAtDate(c.category, c.blood, c.girth, c.birth, c.factor), c.expected, 1e-9)
            << c.what;
}

TEST_F(HorseConstTest, DefaultHorsePicturePrefersThePlainName)
{
    QTemporaryDir dir;
    EXPECT_EQ(DefaultHorsePicture(dir.path()), QString());
    EXPECT_EQ(DefaultHorsePicture(QString()), QString());
    QFile underscore(dir.filePath(QStringLiteral("_cavehorse.jpg")));
    ASSERT_TRUE(underscore.open(QIODevice::WriteOnly));
    underscore.close();
    EXPECT_EQ(DefaultHorsePicture(dir.path()), dir.filePath(QStringLiteral("_cavehorse.jpg")));
    QFile plain(dir.filePath(QStringLiteral("cavehorse.jpg")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(DefaultHorsePicture(dir.path() + QLatin1Char('/')), dir.filePath(QStringLiteral("cavehorse.jpg")));
}

TEST_F(HorseConstTest, ExerciseStatusTestReportHasFiveLines)
{
    const TFormatSettings saved = GFormatSettings();
    GFormatSettings().DecimalSeparator = u',';
    TExerciseStatus status;
    status.TrainingEnergyRequirementText = QStringLiteral("12.5 MJ");
    status.RationEnergyText = QStringLiteral("80 MJ");
    status.MaintenanceRequirementText = QStringLiteral("not in the report");
    status.WorkFactor = 0.625;
    EXPECT_EQ(status.TestReport(), QStringLiteral("TExerciseStatus.TestReport\r\n\r\n"
                                                  "TrainingEnergyRequirementText = 12.5 MJ\r\n"
                                                  "RationEnergyText = 80 MJ\r\n"
                                                  "TrainingLevel = 0,625\r\n"));
    GFormatSettings() = saved;
}
