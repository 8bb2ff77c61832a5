#include "uHorseUserInfo.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/xml/XMLRoutines.h"

#include "foundation/xml/XmlNode.h"

THorseUserInfo THorseUserInfo::CreateTest()
{
    const QDate today = ClockToday();
    THorseUserInfo u;
    u.slVaccinations << QStringLiteral("Vaccinations");
    u.slShoeing << QStringLiteral("Shoeing");
    u.slWorming << QStringLiteral("Worming");
    u.slTrainingSessions << QStringLiteral("TrainingSessions");
    u.slVetTreatments << QStringLiteral("VetTreatments");
    u.NextShoeing = today.addDays(20);
    u.NextWorming = today.addDays(30);
    u.NextVaccination = today.addDays(40);
    u.FirstRacingDate = today.addDays(-10);
    return u;
}

void THorseUserInfo::AsXML(QStringList& sl, int Indent) const
{
    const QString in = XmlIndent(Indent + 2);
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("HorseUserInfo"));
    sl << in + XmlElement(QStringLiteral("NextShoeing"), DateToDMYSlash(NextShoeing));
    sl << in + XmlElement(QStringLiteral("NextWorming"), DateToDMYSlash(NextWorming));
    sl << in + XmlElement(QStringLiteral("NextVaccination"), DateToDMYSlash(NextVaccination));
    sl << in + XmlElement(QStringLiteral("FirstRacingDate"), DateToDMYSlash(FirstRacingDate));
    const QString item = QStringLiteral("Item");
    AddXmlElementList(sl, slVaccinations, QStringLiteral("Vaccinations"), item, Indent + 2);
    AddXmlElementList(sl, slShoeing, QStringLiteral("Shoeing"), item, Indent + 2);
    AddXmlElementList(sl, slWorming, QStringLiteral("Worming"), item, Indent + 2);
    AddXmlElementList(sl, slTrainingSessions, QStringLiteral("TrainingSessions"), item, Indent + 2);
    AddXmlElementList(sl, slVetTreatments, QStringLiteral("VetTreatments"), item, Indent + 2);
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("HorseUserInfo"));
}

bool THorseUserInfo::LoadFromXMLNode(const TXmlNode& HorseUserInfoNode, QStringList* Problems)
{
    if (!HorseUserInfoNode.hasChildNodes())
        return true;
    QStringList problems;
    const TXmlNode n = HorseUserInfoNode.toElement();
    auto date = [&](const char* tag, QDate& field) {
        const TXmlNode e = n.firstChildElement(QLatin1String(tag));
        field = QDate();
        if (e.isNull())
            return;
        try {
            field = ParseDateText(e.text());
        } catch (const std::exception&) {
            problems << QLatin1String(tag) + QStringLiteral(": ") + e.text();
        }
    };
    auto list = [&](const char* tag, QStringList& field) {
        field.clear();
        const TXmlNode e = n.firstChildElement(QLatin1String(tag));
        if (!e.isNull())
            ReadXmlChildTexts(e, field);
    };
    date("NextShoeing", NextShoeing);
    date("NextWorming", NextWorming);
    date("NextVaccination", NextVaccination);
    date("FirstRacingDate", FirstRacingDate);
    list("Vaccinations", slVaccinations);
    list("Shoeing", slShoeing);
    list("Worming", slWorming);
    list("TrainingSessions", slTrainingSessions);
    list("VetTreatments", slVetTreatments);
    if (Problems)
        *Problems << problems;
    return problems.isEmpty();
}

QString THorseUserInfo::TestReport() const
{
    QStringList sl{QStringLiteral("TestReport THorseUserInfo"), QString()};
    sl << QStringLiteral("NextShoeing = ") + DateToDMYSlash(NextShoeing);
    sl << QStringLiteral("NextWorming = ") + DateToDMYSlash(NextWorming);
    sl << QStringLiteral("NextVaccination = ") + DateToDMYSlash(NextVaccination);
    sl << QStringLiteral("FirstRacingDate = ") + DateToDMYSlash(FirstRacingDate);
    sl << QString();
    sl << QStringLiteral("Vaccinations = ") + slVaccinations.join(QStringLiteral("\r\n"));
    sl << QStringLiteral("Shoeing = ") + slShoeing.join(QStringLiteral("\r\n"));
    sl << QStringLiteral("Worming = ") + slWorming.join(QStringLiteral("\r\n"));
    sl << QStringLiteral("VetTreatments = ") + slVetTreatments.join(QStringLiteral("\r\n"));
    return sl.join(QStringLiteral("\r\n"));
}
