#include "uBreed.h"

#include "foundation/text/ComRut.h"
#include "foundation/text/uJsonRoutines.h"
#include "foundation/translation/Countries.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomElement>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {
// The breed payloads' escaping.
constexpr TJsonEscaping KBreedJson = TJsonEscaping::LineShortForms;

QString WholeKg(double kg) { return FloatToTextNoExponent(kg, 5, 0).trimmed(); }

int JsonInt(const QJsonValue& v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        return std::isfinite(d) && std::fabs(d) < 2e9 ? static_cast<int>(d) : 0;
    }
    bool ok = false;
    const int i = v.toString().trimmed().toInt(&ok);
    return ok ? i : 0;
}

double JsonNumber(const QJsonValue& v)
{
    double d = v.isDouble() ? v.toDouble() : TextToFloat(v.toString());
    return std::isfinite(d) ? d : 0.0;
}

// Whether a member's value reads as what the readers above make of it: a number (or
// whole number), a string holding one, an empty string or null.
bool JsonValueReadable(const QJsonValue& v, bool Whole)
{
    if (v.isNull() || v.isUndefined())
        return true;
    if (v.isDouble())
        return std::isfinite(v.toDouble()) && (!Whole || (v.toDouble() == std::floor(v.toDouble()) && std::fabs(v.toDouble()) < 2e9));
    if (!v.isString())
        return false;
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return true;
    bool ok = false;
    if (Whole) {
        text.toInt(&ok);
        return ok;
    }
    const double d = CommaToPoint(text).toDouble(&ok);
    return ok && std::isfinite(d);
}

QString JsonValueText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString().left(80);
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.isArray() ? QStringLiteral("[...]") : QStringLiteral("{...}");
}
} // namespace

TBreed::TBreed(const QDomNode& BreedNode) { LoadFromXMLNode(BreedNode); }

std::shared_ptr<TBreed> TBreed::CreateUserDefined(const QString& AName, int ANextNegativeID)
{
    auto b = std::make_shared<TBreed>();
    b->GlobalName = AName;
    b->BreedID = ANextNegativeID;
    return b;
}

double TBreed::GetAdultWeight(TSex Sex) const
{
    switch (Sex) {
    case seMale: return MaleWeight;
    case seFemale: return FemaleWeight;
    default: return 0.0;
    }
}

QString TBreed::DisplayName(int Country) const
{
    if (Country == 31 || Country == 61 || Country == 353)
        Country = 44;
    const auto it = Alias.find(Country);
    return it != Alias.end() ? it->second : GlobalName;
}

void TBreed::AddAlias(int Country, const QString& Name) { Alias[Country] = Name; }
void TBreed::SetAliasName(int Country, const QString& Name) { Alias[Country] = Name; }

QString TBreed::AliasCountryKey(int Country) const
{
    return QStringLiteral("[") + QStringLiteral("%1").arg(Country, 3, 10, QLatin1Char('0')) + QStringLiteral("] ")
           + TranslateText(CountryNameKey(Country));
}

QString TBreed::AliasNameValuePair(int Country) const
{
    const QString name = DisplayName(Country);
    return AliasCountryKey(Country) + QLatin1Char('=') + (name != GlobalName ? name : QString());
}

void TBreed::GetAliasCountries(QStringList& sl) const
{
    QStringList codes;
    for (const auto& [country, name] : Alias)
        codes << QStringLiteral("%1").arg(country, 3, 10, QLatin1Char('0'));
    codes.sort();
    sl << codes;
}

void TBreed::GetAliasNameValuePairs(QStringList& sl) const
{
    QStringList pairs;
    for (int country : ValidCountries())
        pairs << AliasNameValuePair(country);
    pairs.sort();
    sl << pairs;
}

QString TBreed::MaleWeightText() const { return WholeKg(MaleWeight); }
QString TBreed::FemaleWeightText() const { return WholeKg(FemaleWeight); }

QString TBreed::BreedNameAliasesAsJson() const
{
    QStringList items;
    for (const auto& [country, name] : Alias)
        items << QStringLiteral("{") + JsonQuote(QString::number(country), KBreedJson) + QStringLiteral(": ")
                     + JsonQuote(name, KBreedJson) + QStringLiteral("}");
    return QStringLiteral("[") + items.join(QStringLiteral(", ")) + QStringLiteral("]");
}

namespace {

// A weight as the JSON forms write it: its whole kilograms, or the value read in its place
// that was no number, as it stood, while the weight is still 0.
QString WeightJson(double Weight, const QString& Text, const QJsonValue& Unread)
{
    if (Weight != 0.0 || Unread.isNull() || Unread.isUndefined())
        return JsonQuote(Text, KBreedJson);
    if (Unread.isString())
        return JsonQuote(Unread.toString(), KBreedJson);
    const QByteArray array = QJsonDocument(QJsonArray{Unread}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// A weight's value that reads as 0 although it is no zero: kept; otherwise null.
QJsonValue UnreadWeight(const QJsonValue& v)
{
    if (v.isNull() || v.isUndefined() || v.isDouble())
        return QJsonValue();
    if (v.isString())
        return UnreadableNumberText(v.toString()) ? v : QJsonValue();
    return v;
}

} // namespace

QString TBreed::AsJson() const
{
    return QStringLiteral("{\"id\": ") + JsonQuote(QString::number(BreedID), KBreedJson)
           + QStringLiteral(", \"name\": ") + JsonQuote(GlobalName, KBreedJson)
           + QStringLiteral(", \"maleweight\": ") + WeightJson(MaleWeight, MaleWeightText(), UnreadMaleWeight)
           + QStringLiteral(", \"femaleweight\": ") + WeightJson(FemaleWeight, FemaleWeightText(), UnreadFemaleWeight)
           + QStringLiteral(", \"bloodtype\": ")
           + JsonQuote(QString::number(static_cast<int>(BloodType)), KBreedJson)
           + QStringLiteral(", \"namealias\": ") + BreedNameAliasesAsJson() + QStringLiteral("}");
}

QString TBreed::AsUserBreedJson() const
{
    if (BreedID > 0)
        return QStringLiteral("{\"id\": ") + JsonQuote(QString::number(BreedID), KBreedJson)
               + QStringLiteral("}");
    return AsJson();
}

void TBreed::LoadFromJson(const QJsonObject& jo, QStringList* Unread)
{
    if (Unread) {
        const QString name = jo.value(QLatin1String("name")).toString();
        for (const auto& [member, whole] : {std::pair{"id", true}, std::pair{"maleweight", false},
                                            std::pair{"femaleweight", false}, std::pair{"bloodtype", true}}) {
            const QJsonValue v = jo.value(QLatin1String(member));
            if (!JsonValueReadable(v, whole))
                *Unread << name + QStringLiteral(": ") + QLatin1String(member) + QStringLiteral(": ") + JsonValueText(v);
        }
        const QJsonValue blood = jo.value(QLatin1String("bloodtype"));
        if (JsonValueReadable(blood, true) && !blood.isNull() && !blood.isUndefined()
            && !(blood.isString() && blood.toString().trimmed().isEmpty())) {
            const int bt = JsonInt(blood);
            if (bt < btColdBlood || bt > btFullBlood)
                *Unread << name + QStringLiteral(": bloodtype: ") + JsonValueText(blood);
        }
        const QJsonValue aliases = jo.value(QLatin1String("namealias"));
        if (!aliases.isUndefined() && !aliases.isNull() && !aliases.isArray())
            *Unread << name + QStringLiteral(": namealias: ") + JsonValueText(aliases);
        for (const QJsonValue& a : aliases.toArray()) {
            const QJsonObject o = a.toObject();
            bool ok = !o.isEmpty();
            if (ok)
                o.constBegin().key().trimmed().toInt(&ok);
            if (!ok)
                *Unread << name + QStringLiteral(": namealias: ") + JsonValueText(a);
        }
    }
    if (jo.contains(QLatin1String("id")))
        BreedID = JsonInt(jo.value(QLatin1String("id")));
    if (jo.contains(QLatin1String("name")))
        GlobalName = jo.value(QLatin1String("name")).toString();
    if (jo.contains(QLatin1String("maleweight"))) {
        MaleWeight = JsonNumber(jo.value(QLatin1String("maleweight")));
        UnreadMaleWeight = MaleWeight == 0.0 ? UnreadWeight(jo.value(QLatin1String("maleweight"))) : QJsonValue();
    }
    if (jo.contains(QLatin1String("femaleweight"))) {
        FemaleWeight = JsonNumber(jo.value(QLatin1String("femaleweight")));
        UnreadFemaleWeight = FemaleWeight == 0.0 ? UnreadWeight(jo.value(QLatin1String("femaleweight"))) : QJsonValue();
    }
    if (jo.contains(QLatin1String("bloodtype"))) {
        const int bt = JsonInt(jo.value(QLatin1String("bloodtype")));
        BloodType = bt >= btColdBlood && bt <= btFullBlood ? static_cast<TBloodType>(bt) : btColdBlood;
    }
    if (jo.contains(QLatin1String("namealias"))) {
        const QJsonArray aliases = jo.value(QLatin1String("namealias")).toArray();
        for (const QJsonValue& a : aliases) {
            const QJsonObject o = a.toObject();
            if (o.isEmpty())
                continue;
            const QString key = o.constBegin().key();
            bool ok = false;
            const int country = key.trimmed().toInt(&ok);
            if (ok)
                Alias[country] = o.constBegin().value().toString();
        }
    }
}

void TBreed::LoadFromXMLNode(const QDomNode& Node)
{
    const QDomElement n = Node.toElement();
    GlobalName = n.firstChildElement(QStringLiteral("Name")).text();
    MaleWeight = TextToFloat(n.firstChildElement(QStringLiteral("MaleWeight")).text());
    FemaleWeight = TextToFloat(n.firstChildElement(QStringLiteral("FemaleWeight")).text());
    BloodType = BloodTypeFromKeyName(n.firstChildElement(QStringLiteral("BloodType")).text());
    const QDomElement aliases = n.firstChildElement(QStringLiteral("NameAlias"));
    for (QDomElement a = aliases.firstChildElement(QStringLiteral("Alias")); !a.isNull();
         a = a.nextSiblingElement(QStringLiteral("Alias"))) {
        bool ok = false;
        const int key = a.attribute(QStringLiteral("Key")).trimmed().toInt(&ok);
        const QString value = a.attribute(QStringLiteral("Value"));
        if (ok && key > 0 && !value.isEmpty())
            Alias[key] = value;
    }
}

void TBreed::AsXML(QStringList& sl, int Indent) const
{
    const QString in = XmlIndent(Indent + 2);
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("Breed"));
    sl << in + XmlElement(QStringLiteral("Name"), GlobalName);
    sl << in + XmlElement(QStringLiteral("MaleWeight"), MaleWeightText());
    sl << in + XmlElement(QStringLiteral("FemaleWeight"), FemaleWeightText());
    sl << in + XmlElement(QStringLiteral("BloodType"), BloodTypeKeyName(BloodType));
    sl << in + XmlOpenTag(QStringLiteral("NameAlias"));
    for (const auto& [country, name] : Alias)
        sl << XmlIndent(Indent + 4) + XmlStartTagOpen(QStringLiteral("Alias"))
                  + XmlAttribute(QStringLiteral("Key"), QString::number(country))
                  + XmlAttribute(QStringLiteral("Value"), name) + XmlEmptyTagClose();
    sl << in + XmlCloseTag(QStringLiteral("NameAlias"));
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("Breed"));
}

void TBreed::SaveToXMLNode(QDomElement& Node) const
{
    Node.setAttribute(QStringLiteral("BreedID"), BreedID);
}
