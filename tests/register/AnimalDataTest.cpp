/*
 * Checks that horse data written as XML reads back field for field, and how the reader treats
 * empty, misspelled, damaged and missing elements. Before each test the clock is pinned, so
 * anything worked out from today is the same on every run. ParseElement parses text into one
 * shared QDomDocument and hands its root element to LoadFromXMLNode.
 */
#include "register/horse/uHorseData.h"
#include "register/horse/uHorseUserInfo.h"

#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"

#include <QDomDocument>
#include <gtest/gtest.h>

namespace {
QDomDocument GDoc;
QDomElement ParseElement(const QString& text)
{
    GDoc.setContent(text);
    return GDoc.documentElement();
}

class AnimalDataTest : public ::testing::Test {
protected:
    void SetUp() override { SetFixedClock(QDateTime(QDate(2024, 6, 15), QTime(10, 0))); }
};
} // namespace

TEST_F(AnimalDataTest, EveryFieldRoundTripsUnderADecimalComma)
{
    // With a comma as decimal separator, numbers are written and read as "0,1010" rather than
    // "0.1010".
    GFormatSettings().DecimalSeparator = u',';
    TAnimalData d = TAnimalData::CreateTest();
    d.UserDefWorkFactor = 0.101;
    d.GestationLength = 335;
    d.BreedingPeriodStartDate = QDate(2024, 4, 1);
    d.BreedingPeriodEndDate = QDate(2024, 8, 1);
    d.ImageFileName = QStringLiteral("Bella & Co.jpg");
    d.HorseImageSource = hiUserHorse;
    d.FreeToRoam = true;
    d.UserDefPastureQualityFactor = 0.7;
    QStringList sl;
    d.AsXML(sl, 2);
    const QString xml = sl.join(u'\n');
    EXPECT_EQ(sl.first(), QStringLiteral("  <AnimalData>"));
    // The work factor is written with four decimals (0.101 as "0,1010") and pasture quality with
    // one ("0,7"); dates are written as dd/MM/yyyy.
    EXPECT_TRUE(sl.contains(QStringLiteral("    <UserDefWorkFactor>0,1010</UserDefWorkFactor>"))) << xml.toStdString();
    EXPECT_TRUE(sl.contains(QStringLiteral("    <Sex>Female</Sex>")));
    EXPECT_TRUE(sl.contains(QStringLiteral("    <BirthDate>17/06/2019</BirthDate>")));
    EXPECT_TRUE(sl.contains(QStringLiteral("    <PastureQuality>0,7</PastureQuality>")));
    // Girth is the line just before the last, so it is the final field written.
    EXPECT_EQ(sl[sl.size() - 2], QStringLiteral("    <Girth>240</Girth>"));

    TAnimalData back;
    EXPECT_TRUE(back.LoadFromXMLNode(ParseElement(xml)));
    EXPECT_EQ(back.BirthDate, d.BirthDate);
    EXPECT_EQ(back.MatingDate, d.MatingDate);
    EXPECT_EQ(back.PartusDate, d.PartusDate);
    EXPECT_EQ(back.GestationLength, 335);
    EXPECT_EQ(back.BreedingPeriodStartDate, d.BreedingPeriodStartDate);
    EXPECT_EQ(back.BreedingPeriodEndDate, d.BreedingPeriodEndDate);
    EXPECT_EQ(back.Sex, seFemale);
    EXPECT_EQ(back.RegNo, d.RegNo);
    EXPECT_EQ(back.FathersName, d.FathersName);
    EXPECT_EQ(back.MothersName, d.MothersName);
    EXPECT_EQ(back.ImageFileName, d.ImageFileName);
    EXPECT_EQ(back.HorseImageSource, hiUserHorse);
    EXPECT_EQ(back.AnimalCategory, acMaintenance);
    EXPECT_EQ(back.WorkIntensity, wiHard);
    EXPECT_EQ(back.YoungHorseWorkIntensity, wiYoungLightTraining);
    EXPECT_EQ(back.YoungHorseWeightGainRate, wgNormal);
    EXPECT_DOUBLE_EQ(back.UserDefWeightGain, 1);
    EXPECT_DOUBLE_EQ(back.ExpectedAdultWeight, 500);
    EXPECT_DOUBLE_EQ(back.MatchWeight, 555);
    EXPECT_DOUBLE_EQ(back.UserDefMaintenanceEnergyFactor, 1.1);
    EXPECT_DOUBLE_EQ(back.UserDefWorkFactor, 0.101);
    EXPECT_DOUBLE_EQ(back.BodyConditionFactor, 1);
    EXPECT_DOUBLE_EQ(back.ChestGirth, 240);
    EXPECT_DOUBLE_EQ(back.UserDefPastureQualityFactor, 0.7);
    EXPECT_EQ(back.HoursOnPasture, 10);
    EXPECT_TRUE(back.FreeToRoam);
    // Equal checksums cover any field not compared one by one above.
    EXPECT_EQ(back.CheckSumNow(), d.CheckSumNow());
}

TEST_F(AnimalDataTest, ReaderEdgeCases)
{
    TAnimalData d;
    d.HoursOnPasture = 7;
    d.GestationLength = 340;
    d.RegNo = QStringLiteral("kept");
    QStringList problems;
    // The load returns false and lists problems, yet it keeps reading.
    EXPECT_FALSE(d.LoadFromXMLNode(ParseElement(QStringLiteral(
        "<AnimalData><HoursOnPasture></HoursOnPasture><Sex>female</Sex>"
        "<GestationLength>33x</GestationLength><MothersName>Mira</MothersName></AnimalData>")), &problems));
    // An empty element leaves the value as it was, and a sex spelled "female" matches no key, so
    // Sex stays seMale. A damaged number keeps its old value and adds one problem naming the
    // element. Elements that are not there leave their fields alone.
    EXPECT_EQ(d.HoursOnPasture, 7);          // empty keeps the value
    EXPECT_EQ(d.Sex, seMale);                // key names are exact
    EXPECT_EQ(d.GestationLength, 340);       // damaged: old value kept ...
    EXPECT_EQ(d.MothersName, QStringLiteral("Mira")); // ... and later children still read
    EXPECT_EQ(d.RegNo, QStringLiteral("kept"));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("GestationLength")));

    // A fractional hour count of 2,6 is stored in the whole-hour field as 3.
    EXPECT_TRUE(d.LoadFromXMLNode(ParseElement(QStringLiteral("<AnimalData><HoursOnPasture>2,6</HoursOnPasture></AnimalData>"))));
    EXPECT_EQ(d.HoursOnPasture, 3);
}

TEST_F(AnimalDataTest, UserInfoRoundTripsAndMissingDatesReadAsNone)
{
    const THorseUserInfo u = THorseUserInfo::CreateTest();
    QStringList sl;
    u.AsXML(sl, 0);
    THorseUserInfo back;
    // A full round trip of user info: dates come back equal and each list is restored.
    EXPECT_TRUE(back.LoadFromXMLNode(ParseElement(sl.join(u'\n'))));
    EXPECT_EQ(back.NextShoeing, QDate(2024, 7, 5));
    EXPECT_EQ(back.NextWorming, u.NextWorming);
    EXPECT_EQ(back.NextVaccination, u.NextVaccination);
    EXPECT_EQ(back.FirstRacingDate, QDate(2024, 6, 5));
    EXPECT_EQ(back.slVaccinations, QStringList{QStringLiteral("Vaccinations")});
    EXPECT_EQ(back.slVetTreatments, QStringList{QStringLiteral("VetTreatments")});
    EXPECT_EQ(back.slTrainingSessions, u.slTrainingSessions);

    THorseUserInfo lists;
    lists.NextShoeing = QDate(2024, 1, 1);
    EXPECT_TRUE(lists.LoadFromXMLNode(ParseElement(
        QStringLiteral("<HorseUserInfo><Shoeing><Item>a &amp; b</Item><Item>c</Item></Shoeing></HorseUserInfo>"))));
    // NextShoeing was set before the load and is not in the XML, so it reads as an invalid date.
    // This differs from AnimalData, where absent elements keep their value.
    EXPECT_FALSE(lists.NextShoeing.isValid());
    // Each Item child becomes one list entry, with "&amp;" decoded to "&". An absent list element
    // reads as empty.
    EXPECT_EQ(lists.slShoeing, (QStringList{QStringLiteral("a & b"), QStringLiteral("c")}));
    EXPECT_TRUE(lists.slWorming.isEmpty());
}
