// The horse's information texts with a fixed clock in the English locale.
#include "RequirementSupport.h"

#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QLocale>

namespace {


// Switches the default locale and format settings to English for each test and puts both back
// afterwards, on top of the sample breeds and the fixed clock.
class HorseTextsTest : public THorseFixture {
protected:
    void SetUp() override
    {
        THorseFixture::SetUp();
        // Saved before being replaced, so TearDown can restore them and later tests do not inherit
        // English formats.
        FSavedLocale = QLocale();
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        FSavedFormats = GFormatSettings();
        GFormatSettings() = TFormatSettings::FromLocale(QLocale(QStringLiteral("en")));
    }
    void TearDown() override
    {
        // Restored in reverse order of SetUp, before the base tear-down.
        GFormatSettings() = FSavedFormats;
        QLocale::setDefault(FSavedLocale);
        THorseFixture::TearDown();
    }
    // The long date form used by the parturition and mating lines.
    static QString Long(const QDate& D) { return LongDateText(D); }

private:
    QLocale FSavedLocale;
    TFormatSettings FSavedFormats;
};

// The overview shows an adult without weights its made-up weight as theoretical; showing it
// is no change of the horse.
TEST_F(HorseTextsTest, AdultWithoutWeightsShowsItsMadeUpWeightAsTheoretical)
{
    auto horse = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 0);
    const int before = horse->CheckSumNow();
    QStringList sl;
    horse->GetDynamicInformation(sl);
    ASSERT_EQ(horse->BodyWeights.Count(), 1);
    EXPECT_TRUE(horse->BodyWeights.GetLast()->MadeUp);
    // 520 kg is the sample breed's mare weight.
    EXPECT_EQ(horse->GetLastBW(), 520.0);
    // A made-up weight is stored, yet the checksum does not move.
    EXPECT_EQ(horse->CheckSumNow(), before);
    EXPECT_EQ(sl, QStringList({T("CategoryTxt") + "=" + AnimalCategoryName(acMaintenance),
                               T("BodyWeightTxt") + "=520 kg (" + T("TheoreticalTxt") + ")"}));
}

TEST_F(HorseTextsTest, YoungWeighedTodayShowsOnlyTheRegisteredLine)
{
    auto horse = MakeYoungHorse(200);
    horse->BodyWeights.Add(DateToDelphiSerial(Today()), 210, 1);
    QStringList sl;
    horse->GetDynamicInformation(sl);
    // Weighed today: the registered line appears and no theoretical body-weight line does.
    EXPECT_TRUE(sl.contains(T("BWLastRegisteredTxt") + "=" + horse->LastRegisteredBodyWeight()->DateKgText()));
    for (const QString& line : sl)
        EXPECT_FALSE(line.startsWith(T("BodyWeightTxt") + "=")) << line.toStdString();

    // Weighed ten days ago: the theoretical line follows.
    auto earlier = MakeYoungHorse(200);
    earlier->BodyWeights.Add(DateToDelphiSerial(Today().addDays(-10)), 200, 1);
    sl.clear();
    earlier->GetDynamicInformation(sl);
    const int registered = int(sl.indexOf(T("BWLastRegisteredTxt") + "=" + earlier->LastRegisteredBodyWeight()->DateKgText()));
    ASSERT_GE(registered, 0);
    ASSERT_LT(registered + 1, sl.size());
    // Weighed ten days ago: the theoretical line comes directly after the registered one.
    EXPECT_TRUE(sl[registered + 1].startsWith(T("BodyWeightTxt") + "=")) << sl[registered + 1].toStdString();
}

TEST_F(HorseTextsTest, DatesOfTheInformationFollowTheShownLanguage)
{
    // With the shown-date language switched, numeric dates use dots and the parturition date is
    // written out in full.
    SetShownDateLanguage(LocaleOfLanguage(47));
    auto horse = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 0);
    horse->Data.BirthDate = QDate(2012, 5, 14);
    // A weighing dated after the clock's today is still the one shown.
    horse->BodyWeights.Add(DateToDelphiSerial(QDate(2026, 12, 1)), 568, 1);
    QStringList sl;
    horse->GetStaticInformation(sl);
    horse->GetDynamicInformation(sl);
    EXPECT_TRUE(sl.contains(T("BirthDateTxt") + "=14.05.2012")) << sl.join(u'|').toStdString();
    EXPECT_TRUE(sl.contains(T("BodyWeightTxt") + "=01.12.2026, 568 kg")) << sl.join(u'|').toStdString();

    auto mother = MakeHorse(acLactating, seFemale, sbWarmBlood, 0);
    mother->Data.PartusDate = QDate(2026, 12, 1);
    sl.clear();
    mother->GetDynamicInformation(sl);
    EXPECT_TRUE(sl.contains(T("ParturitionDateTxt") + "=tirsdag 1. desember 2026")) << sl.join(u'|').toStdString();
}

TEST_F(HorseTextsTest, PregnantAndLactatingLines)
{
    auto pregnant = MakeHorse(acPregnant, seFemale, sbWarmBlood, 500);
    pregnant->Data.MatingDate = Today().addDays(-100);
    pregnant->Data.GestationLength = 340;
    QStringList sl;
    pregnant->GetDynamicInformation(sl);
    // The mating line carries the pregnancy month after the shown date.
    const QString mating = T("MatingDateTxt") + "=" + ShownDateText(pregnant->Data.MatingDate)
                           + ", " + T("PregnancyMonthTxt") + " " + QString::number(pregnant->PregnancyMonth());
    EXPECT_TRUE(sl.contains(mating)) << sl.join(QLatin1Char('|')).toStdString();
    // 100 days into a 340-day gestation leaves 240 days; note the two spaces before the date text.
    EXPECT_TRUE(sl.contains(T("DaysToFoalingTxt") + "=" + QString::number(pregnant->DaysToFoaling()) + ",  " + T("DateTxt")
                            + " " + ShownDateText(Today().addDays(240))));

    auto lactating = MakeHorse(acLactating, seFemale, sbWarmBlood, 500);
    lactating->Data.PartusDate = Today().addDays(-30);
    sl.clear();
    lactating->GetDynamicInformation(sl);
    EXPECT_TRUE(sl.contains(T("ParturitionDateTxt") + "=" + Long(lactating->Data.PartusDate)));
    // 30 days after foaling with no mating date, the new-mating line reads missing.
    EXPECT_TRUE(sl.contains(T("NewMatingTxt") + "=" + T("MissingTxt")));

    // Remated nine days after foaling.
    lactating->Data.MatingDate = lactating->Data.PartusDate.addDays(9);
    sl.clear();
    lactating->GetDynamicInformation(sl);
    // Once she is remated, the mating date is shown in long form.
    EXPECT_TRUE(sl.contains(T("MatingDateTxt") + "=" + Long(lactating->Data.MatingDate)));
}

TEST_F(HorseTextsTest, AgeAndBodyWeightCorrectionPhrases)
{
    auto under = MakeYoungHorse(0);
    under->Data.BirthDate = Today().addDays(-720);
    ASSERT_EQ(under->YoungHorseAgeInMonths(), 24);
    // 720 days is month 24, shown as the month and a minus sign before the days.
    EXPECT_EQ(under->AgeDescription(), "24. " + T("MonthTxt") + ", - 720 " + LowerFirst(T("DaysTxt")));
    auto at = MakeYoungHorse(741);
    ASSERT_EQ(at->YoungHorseAgeInMonths(), 25);
    // 741 days is month 25 and is shown in whole years instead.
    EXPECT_EQ(at->AgeDescription(), "2 " + T("YearsTxt"));

    auto horse = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 500);
    horse->Data.UserDefMaintenanceEnergyFactor = -0.1;
    // The sign is always written: -0.1 shows as -10% with slimming, 0.1 as +10% with fattening.
    EXPECT_EQ(horse->BodyWeightCorrectionText(), T("BodyWeightCorrectionTxt") + "=-10% " + T("HorseSlimmingTxt"));
    horse->Data.UserDefMaintenanceEnergyFactor = 0.1;
    EXPECT_EQ(horse->BodyWeightCorrectionText(), T("BodyWeightCorrectionTxt") + "=+10% " + T("HorseFatteningTxt"));
}

TEST_F(HorseTextsTest, FeedingInfoNeedsARation)
{
    UseRequirements(rtnrc2007);
    auto horse = MakeHorse(acMaintenance, seFemale, sbWarmBlood, 500);
    QStringList sl;
    horse->GetHorseFeedingInfo(sl);
    // Without a ration the feeding info stays empty.
    EXPECT_TRUE(sl.isEmpty());

    TRationFeeds feeds;
    feeds.Feed(*horse, QStringLiteral("Energy"), 8.325); // half the requirement of 16.65
    feeds.Feed(*horse, QStringLiteral("Protein"), 630);  // all of it
    horse->GetHorseFeedingInfo(sl);
    ASSERT_GE(sl.size(), 6);
    // Against the rtnrc2007 requirements, energy 8.325 of 16.65 is 50 % and protein 630 is 100 %;
    // these are the last two lines.
    EXPECT_TRUE(sl[sl.size() - 2].endsWith(QStringLiteral(" (50%)"))) << sl.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sl[sl.size() - 1].endsWith(QStringLiteral(" (100%)"))) << sl.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sl.contains(T("EnergyAndProteinSupplyTxt") + ":"));
}

} // namespace
