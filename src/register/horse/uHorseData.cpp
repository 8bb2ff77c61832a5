#include "uHorseData.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/xml/XmlChildIndex.h"
#include "nutrition/feeds/uFeedInfo.h"

#include "foundation/xml/XmlNode.h"

#include <cmath>

namespace {
QString DateText(const QDate& d) { return DateToDMYSlash(d); }

// Reads a date child; a damaged text keeps the old value and is recorded.
void ReadDate(const TXmlChildIndex& parent, const QString& tag, QDate& field, QStringList& problems)
{
    const TXmlNode e = parent.Element(tag);
    if (e.isNull())
        return;
    try {
        field = ParseDateText(e.text());
    } catch (const std::exception&) {
        problems << tag + QStringLiteral(": ") + e.text();
    }
}
} // namespace

TAnimalData TAnimalData::CreateTest()
{
    const QDate today = ClockToday();
    TAnimalData d;
    d.BirthDate = today.addDays(-1825);
    d.MatingDate = today.addDays(-365);
    d.PartusDate = today.addDays(-100);
    d.Sex = seFemale;
    d.RegNo = QStringLiteral("RegNo_Test");
    d.FathersName = QStringLiteral("FatherTest");
    d.MothersName = QStringLiteral("MotherTest");
    d.AnimalCategory = acMaintenance;
    d.WorkIntensity = wiHard;
    d.YoungHorseWorkIntensity = wiYoungLightTraining;
    d.YoungHorseWeightGainRate = wgNormal;
    d.UserDefWeightGain = 1;
    d.ExpectedAdultWeight = 500;
    d.MatchWeight = 555;
    d.ChestGirth = 240;
    d.UserDefMaintenanceEnergyFactor = 1.1;
    d.UserDefWorkFactor = 1;
    d.BodyConditionFactor = 1;
    d.UserDefPastureQualityFactor = 1;
    d.HoursOnPasture = 10;
    return d;
}

int TAnimalData::CheckSumNow() const
{
    double s = DateToDelphiSerial(BirthDate);
    s += DateToDelphiSerial(MatingDate);
    s += DateToDelphiSerial(PartusDate);
    s += static_cast<int>(Sex);
    s += static_cast<int>(AnimalCategory);
    s += static_cast<int>(WorkIntensity);
    s += static_cast<int>(YoungHorseWorkIntensity);
    s += static_cast<int>(YoungHorseWeightGainRate);
    s += UserDefWeightGain;
    s += ExpectedAdultWeight;
    s += UserDefMaintenanceEnergyFactor;
    s += UserDefWorkFactor;
    s += BodyConditionFactor;
    s += ChestGirth;
    s += UserDefPastureQualityFactor;
    s += HoursOnPasture;
    s += ImageFileName.length();
    s += GestationLength;
    return TruncToInt32Wrapped(10.0L * s);
}

void TAnimalData::AsXML(QStringList& sl, int Indent) const
{
    const QString in = XmlIndent(Indent + 2);
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("AnimalData"));
    sl << in + XmlElement(QStringLiteral("BirthDate"), DateText(BirthDate));
    sl << in + XmlElement(QStringLiteral("MatingDate"), DateText(MatingDate));
    sl << in + XmlElement(QStringLiteral("PartusDate"), DateText(PartusDate));
    sl << in + XmlElement(QStringLiteral("GestationLength"), QString::number(GestationLength));
    sl << in + XmlElement(QStringLiteral("BreedStartDate"), DateText(BreedingPeriodStartDate));
    sl << in + XmlElement(QStringLiteral("BreedEndDate"), DateText(BreedingPeriodEndDate));
    sl << in + XmlElement(QStringLiteral("Sex"), SexKeyName(Sex));
    sl << in + XmlElement(QStringLiteral("RegNo"), RegNo);
    sl << in + XmlElement(QStringLiteral("FathersName"), FathersName);
    sl << in + XmlElement(QStringLiteral("MothersName"), MothersName);
    sl << in + XmlElement(QStringLiteral("ImageFileName"), ImageFileName);
    sl << in + XmlElement(QStringLiteral("ImageSource"), HorseImageSourceKeyName(HorseImageSource));
    sl << in + XmlElement(QStringLiteral("AnimalCategory"), AnimalCategoryKeyName(AnimalCategory));
    sl << in + XmlElement(QStringLiteral("WorkIntensity"), WorkIntensityKeyName(WorkIntensity));
    sl << in + XmlElement(QStringLiteral("YoungHorseWorkIntensity"),
                          YoungHorseWorkIntensityKeyName(YoungHorseWorkIntensity));
    sl << in + XmlElement(QStringLiteral("YoungHorseWeightGain"),
                          YoungHorseWeightGainRateKeyName(YoungHorseWeightGainRate));
    sl << in + XmlElement(QStringLiteral("UserDefWeightGain"), FloatToTextNoExponent(UserDefWeightGain, 4, 3));
    sl << in + XmlElement(QStringLiteral("ExpectedAdultWeight"), FloatToTextNoExponent(ExpectedAdultWeight, 3, 0));
    sl << in + XmlElement(QStringLiteral("MatchWeight"), FloatToTextNoExponent(MatchWeight, 3, 0));
    sl << in + XmlElement(QStringLiteral("UserDefEnergyFactor"),
                          FloatToTextNoExponent(UserDefMaintenanceEnergyFactor, 4, 3));
    sl << in + XmlElement(QStringLiteral("UserDefWorkFactor"), FloatToTextNoExponent(UserDefWorkFactor, 5, 4));
    sl << in + XmlElement(QStringLiteral("BodyConditionFactor"), FloatToTextNoExponent(BodyConditionFactor, 5, 3));
    sl << in + XmlElement(QStringLiteral("HoursOnPasture"), QString::number(HoursOnPasture));
    sl << in + XmlElement(QStringLiteral("PastureQuality"),
                          FloatToTextNoExponent(UserDefPastureQualityFactor, 3, 1));
    sl << in + XmlElement(QStringLiteral("FreeToRoam"), BoolToText(FreeToRoam));
    sl << in + XmlElement(QStringLiteral("Girth"), QString::number(std::lround(std::isfinite(ChestGirth) ? ChestGirth : 0.0)));
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("AnimalData"));
}

bool TAnimalData::LoadFromXMLNode(const TXmlNode& AnimalDataNode, QStringList* Problems)
{
    QStringList problems;
    const TXmlChildIndex n(AnimalDataNode.toElement());
    auto child = [&n](const char* tag) { return n.Element(QString::fromLatin1(tag)); };
    auto text = [&](const char* tag, QString& field) {
        const TXmlNode e = child(tag);
        if (!e.isNull())
            field = e.text();
    };
    auto number = [&](const char* tag, double& field) {
        const TXmlNode e = child(tag);
        if (!e.isNull())
            field = TextToFloat(e.text());
    };
    ReadDate(n, QStringLiteral("BirthDate"), BirthDate, problems);
    ReadDate(n, QStringLiteral("MatingDate"), MatingDate, problems);
    ReadDate(n, QStringLiteral("PartusDate"), PartusDate, problems);
    if (const TXmlNode e = child("GestationLength"); !e.isNull()) {
        try {
            GestationLength = StrToInt(e.text());
        } catch (const std::exception&) {
            problems << QStringLiteral("GestationLength: ") + e.text();
        }
    }
    ReadDate(n, QStringLiteral("BreedStartDate"), BreedingPeriodStartDate, problems);
    ReadDate(n, QStringLiteral("BreedEndDate"), BreedingPeriodEndDate, problems);
    if (const TXmlNode e = child("Sex"); !e.isNull())
        Sex = SexFromKeyName(e.text());
    text("RegNo", RegNo);
    text("FathersName", FathersName);
    text("MothersName", MothersName);
    text("ImageFileName", ImageFileName);
    if (const TXmlNode e = child("ImageSource"); !e.isNull())
        HorseImageSource = HorseImageSourceFromKeyName(e.text());
    if (const TXmlNode e = child("AnimalCategory"); !e.isNull())
        AnimalCategory = AnimalCategoryFromKeyName(e.text());
    if (const TXmlNode e = child("WorkIntensity"); !e.isNull())
        WorkIntensity = WorkIntensityFromKeyName(e.text());
    if (const TXmlNode e = child("YoungHorseWorkIntensity"); !e.isNull())
        YoungHorseWorkIntensity = YoungHorseWorkIntensityFromKeyName(e.text());
    if (const TXmlNode e = child("YoungHorseWeightGain"); !e.isNull())
        YoungHorseWeightGainRate = YoungHorseWeightGainRateFromKeyName(e.text());
    number("UserDefWeightGain", UserDefWeightGain);
    number("ExpectedAdultWeight", ExpectedAdultWeight);
    number("MatchWeight", MatchWeight);
    number("UserDefEnergyFactor", UserDefMaintenanceEnergyFactor);
    number("UserDefWorkFactor", UserDefWorkFactor);
    number("BodyConditionFactor", BodyConditionFactor);
    if (const TXmlNode e = child("HoursOnPasture"); !e.isNull() && !e.text().isEmpty()) {
        const double h = TextToFloat(e.text());
        HoursOnPasture = std::isfinite(h) && std::fabs(h) < 1e6 ? static_cast<int>(std::nearbyint(h)) : 0;
    }
    if (const TXmlNode e = child("FreeToRoam"); !e.isNull())
        FreeToRoam = TextIsTrue(e.text());
    number("Girth", ChestGirth);
    number("PastureQuality", UserDefPastureQualityFactor);
    if (Problems)
        *Problems << problems;
    return problems.isEmpty();
}

void TAnimalData::TestReport(QStringList& sl) const
{
    sl << QString() << QStringLiteral("TestReport TAnimalData");
    sl << QStringLiteral("BirthDate = ") + DateText(BirthDate);
    sl << QStringLiteral("MatingDate = ") + DateText(MatingDate);
    sl << QStringLiteral("PartusDate = ") + DateText(PartusDate);
    sl << QStringLiteral("BreedStartDate = ") + DateText(BreedingPeriodStartDate) + QStringLiteral("   BreedEndDate = ")
              + DateText(BreedingPeriodEndDate);
    sl << QStringLiteral("Sex = ") + SexName(Sex);
    sl << QStringLiteral("RegNo = ") + RegNo;
    sl << QStringLiteral("FathersName = ") + FathersName;
    sl << QStringLiteral("MothersName = ") + MothersName;
    sl << QStringLiteral("AnimalCategory = ") + AnimalCategoryName(AnimalCategory);
    sl << QStringLiteral("WorkIntensity = ") + WorkIntensityName(WorkIntensity);
    sl << QStringLiteral("YoungHorseWorkIntensity = ") + YoungHorseWorkIntensityName(YoungHorseWorkIntensity);
    sl << QStringLiteral("YoungHorseWeightGain = ") + YoungHorseWeightGainRateName(YoungHorseWeightGainRate);
    sl << QStringLiteral("UserDefWeightGain = ") + FloatToTextNoExponent(UserDefWeightGain, 4, 3);
    sl << QStringLiteral("ExpectedAdultWeight = ") + FloatToTextNoExponent(ExpectedAdultWeight, 4, 0);
    sl << QStringLiteral("MatchWeight = ") + FloatToTextNoExponent(MatchWeight, 4, 0);
    sl << QStringLiteral("UserDefEnergyFactor = ") + FloatToTextNoExponent(UserDefMaintenanceEnergyFactor, 4, 3);
    sl << QStringLiteral("UserDefWorkFactor = ") + FloatToTextNoExponent(UserDefWorkFactor, 5, 4);
    sl << QStringLiteral("BodyConditionFactor = ") + FloatToTextNoExponent(BodyConditionFactor, 5, 3);
    sl << QStringLiteral("Girth = ") + FloatToTextNoExponent(ChestGirth, 4, 0);
    sl << QStringLiteral("PastureQuality = ") + FloatToTextNoExponent(UserDefPastureQualityFactor, 3, 1);
    sl << QStringLiteral("HoursOnPasture = ") + QString::number(HoursOnPasture);
    sl << QStringLiteral("ImageSource = ") + HorseImageSourceKeyName(HorseImageSource);
    sl << QStringLiteral("ImageFileName = ") + ImageFileName;
}

QString TAnimalData::TestReport() const
{
    QStringList sl;
    TestReport(sl);
    return sl.join(QStringLiteral("\r\n"));
}
