#include "NutrientInformation.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/common/NutritionXmlHelpers.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"

#include <QDomDocument>
#include <QRandomGenerator>

namespace {

const QString KNutrientElement = QStringLiteral("NutrientElement");
const QString KNutrientInfo = QStringLiteral("NutrientInfo");
const QString KNutrientNames = QStringLiteral("NutrientNames");
const QString KInfoCountry = QStringLiteral("Country");
const QString KInfoName = QStringLiteral("Name");

constexpr int KInternalIdRange = 10000;

} // namespace

// --- TNutrientElement -------------------------------------------------------------

TNutrientElement::TNutrientElement(const QString& baseName, const QString& units, int decimals)
    : FUnits(units), FBaseName(baseName), FDec(decimals)
{
}

std::unique_ptr<TNutrientElement> TNutrientElement::CreatefromXMLNode(const QDomElement& nutrientNode)
{
    const QString name = RequiredXmlAttribute(nutrientNode, QStringLiteral("Name"));
    const int decimals = XmlAttributeAsInteger(nutrientNode, QStringLiteral("Decimals"));
    return std::make_unique<TNutrientElement>(name, nutrientNode.attribute(QStringLiteral("Unit")),
                                              decimals);
}

QString TNutrientElement::GetNutrientElementAsXML() const
{
    return XmlStartTagOpen(KNutrientElement) + XmlAttribute(QStringLiteral("Name"), FBaseName)
           + XmlAttribute(QStringLiteral("Unit"), FUnits)
           + XmlAttribute(QStringLiteral("Decimals"), QString::number(FDec)) + XmlEmptyTagClose();
}

// --- TNutrientInfo ----------------------------------------------------------------

TNutrientInfo::TNutrientInfo() = default;
TNutrientInfo::~TNutrientInfo() = default;

void TNutrientInfo::Clear()
{
    FNutrientByID.clear();
    FNutrientKeys.clear();
    FNutrientDict.clear();
    FCountryNutrientNames.clear();
}

TNutrientElement* TNutrientInfo::AddNutrient(const QString& key, std::unique_ptr<TNutrientElement> ne)
{
    if (!ne)
        throw ELynvaleException(QStringLiteral("AddNutrient: no nutrient element for \"%1\"").arg(key));
    const auto old = FNutrientDict.find(key);
    if (old != FNutrientDict.end()) {
        FNutrientKeys.erase(old->second->FInternalId);
        FNutrientByID.erase(old->second->FInternalId);
        FNutrientDict.erase(old);
    }
    if (static_cast<int>(FNutrientKeys.size()) >= KInternalIdRange)
        throw ELynvaleException(QStringLiteral("AddNutrient: the catalogue is full"));
    int id = 0;
    do {
        id = static_cast<int>(QRandomGenerator::global()->bounded(KInternalIdRange));
    } while (FNutrientKeys.count(id) != 0);
    ne->FInternalId = id;
    TNutrientElement* element = ne.get();
    FNutrientDict[key] = std::move(ne);
    FNutrientKeys.insert(id);
    FNutrientByID[id] = element;
    return element;
}

bool TNutrientInfo::HasNutrientelement(const QString& name) const
{
    return FNutrientDict.count(name) != 0;
}

TNutrientElement* TNutrientInfo::GetNutrientElement(const QString& name) const
{
    const auto it = FNutrientDict.find(name);
    return it == FNutrientDict.end() ? nullptr : it->second.get();
}

int TNutrientInfo::NutrientElementCount() const { return static_cast<int>(FNutrientDict.size()); }

int TNutrientInfo::GetInternalId(const QString& nutrientName) const
{
    const TNutrientElement* element = GetNutrientElement(nutrientName);
    return element ? element->InternalId() : -1;
}

bool TNutrientInfo::HasCountryInfo(int country) const
{
    return FCountryNutrientNames.count(country) != 0;
}

QString TNutrientInfo::GetDisplayName(const QString& name) const
{
    const auto table = FCountryNutrientNames.find(FActiveCountry);
    if (table != FCountryNutrientNames.end())
        return table->second.value(name, name);
    if (const TNutrientElement* element = GetNutrientElement(name))
        return element->BaseName();
    return name + QStringLiteral(" has no Nutrient Element");
}

QString TNutrientInfo::GetDisplayName(int id) const
{
    const auto it = FNutrientByID.find(id);
    return it == FNutrientByID.end() ? QString() : it->second->BaseName();
}

QString TNutrientInfo::GetGlobalNutrientName(const QString& str) const
{
    if (str.toUpper().contains(QStringLiteral("PROTEIN")) || str.contains(QStringLiteral("(DCP)"))
        || str.contains(QStringLiteral("(CP)")))
        return QStringLiteral("Protein");
    const auto table = FCountryNutrientNames.find(FActiveCountry);
    if (table == FCountryNutrientNames.end())
        return {};
    for (auto it = table->second.cbegin(); it != table->second.cend(); ++it)
        if (it.value() == str)
            return it.key();
    return {};
}

void TNutrientInfo::GetGlobalNutrientNames(QStringList& sl) const
{
    for (const auto& [name, element] : FNutrientDict)
        sl.append(element->BaseName());
}

void TNutrientInfo::LoadNutrientElementsFromXMLFile(const QString& fileName)
{
    QDomDocument document;
    QString error;
    const bool parsed = LoadXmlDocumentFromFile(fileName, document, &error);
    const QDomElement root = document.documentElement();
    if (!parsed || root.tagName() != KNutrientInfo || root.firstChildElement(KNutrientElement).isNull()) {
        QString message = fileName + QStringLiteral(": Not valid NutrientElement-file");
        if (!parsed)
            message += QLatin1Char('\n') + error;
        UserNotifier().ShowMessage(message);
        return;
    }
    LoadNutrientElementsFromXMLNode(root);
}

void TNutrientInfo::LoadNutrientElementsFromXMLNode(const QDomElement& nutrientInfoNode)
{
    for (QDomElement child = nutrientInfoNode.firstChildElement(KNutrientElement); !child.isNull();
         child = child.nextSiblingElement()) {
        std::unique_ptr<TNutrientElement> element = TNutrientElement::CreatefromXMLNode(child);
        if (HasNutrientelement(element->BaseName()))
            continue;
        const QString key = element->BaseName();
        AddNutrient(key, std::move(element));
    }
}

void TNutrientInfo::LoadCountryNutrientNamesFromXMLNode(const QDomElement& nutrientNamesNode)
{
    for (QDomElement country = nutrientNamesNode.firstChildElement(KInfoCountry); !country.isNull();
         country = country.nextSiblingElement()) {
        const int code = XmlAttributeAsInteger(country, QStringLiteral("CountryCode"));
        if (HasCountryInfo(code))
            throw ELynvaleException(
                QStringLiteral("Nutrient names: country %1 is listed twice").arg(code));
        QMap<QString, QString> names;
        for (QDomElement name = country.firstChildElement(KInfoName); !name.isNull();
             name = name.nextSiblingElement()) {
            const QString global = RequiredXmlAttribute(name, QStringLiteral("Global"));
            if (names.contains(global))
                throw ELynvaleException(QStringLiteral("Nutrient names: \"%1\" is listed twice for country %2")
                                            .arg(global)
                                            .arg(code));
            names.insert(global, RequiredXmlAttribute(name, QStringLiteral("Value")));
        }
        FCountryNutrientNames.emplace(code, std::move(names));
    }
}

void TNutrientInfo::LoadCountryNutrientNamesFromXMLFile(const QString& fileName)
{
    QDomDocument document;
    QString error;
    const bool parsed = LoadXmlDocumentFromFile(fileName, document, &error);
    const QDomElement root = document.documentElement();
    if (!parsed || root.tagName() != KNutrientNames) {
        QString message = fileName + QStringLiteral(": Not valid NutrientNames-file");
        if (!parsed)
            message += QLatin1Char('\n') + error;
        UserNotifier().ShowMessage(message);
        return;
    }
    if (root.firstChildElement(KInfoCountry).isNull()) {
        UserNotifier().ShowMessage(fileName + QStringLiteral(": ") + T("FileHoldsNoCountryTxt"));
        return;
    }
    LoadCountryNutrientNamesFromXMLNode(root);
}

void TNutrientInfo::GetNutrientElementsAsXML(QStringList& sl, int indent) const
{
    sl.append(XmlIndent(indent) + XmlOpenTag(KNutrientInfo));
    for (const auto& [name, element] : FNutrientDict)
        sl.append(XmlIndent(indent + 2) + element->GetNutrientElementAsXML());
    sl.append(XmlIndent(indent) + XmlCloseTag(KNutrientInfo));
}

void TNutrientInfo::GetNutrientInfoAsXML(QStringList& sl, int indent) const
{
    GetNutrientElementsAsXML(sl, indent);
    sl.append(XmlIndent(indent) + XmlOpenTag(KNutrientNames));
    for (const auto& [code, names] : FCountryNutrientNames) {
        sl.append(XmlIndent(indent + 2) + XmlStartTagOpen(KInfoCountry)
                  + XmlAttribute(QStringLiteral("CountryCode"), QString::number(code)) + XmlTagClose());
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            sl.append(XmlIndent(indent + 4) + XmlStartTagOpen(KInfoName)
                      + XmlAttribute(QStringLiteral("Global"), it.key())
                      + XmlAttribute(QStringLiteral("Value"), it.value()) + XmlEmptyTagClose());
        sl.append(XmlIndent(indent + 2) + XmlCloseTag(KInfoCountry));
        sl.append(QString());
    }
    sl.append(XmlIndent(indent) + XmlCloseTag(KNutrientNames));
}

void TNutrientInfo::SaveNutrientElementsToFile(const QString& fileName) const
{
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")};
    GetNutrientElementsAsXML(lines, 0);
    WriteUtf8TextFile(fileName, JoinCrLfTerminated(lines));
}

void TNutrientInfo::SaveNutrientInfoToFile(const QString& fileName) const
{
    QStringList lines;
    GetNutrientInfoAsXML(lines, 0);
    WriteUtf8TextFile(fileName, JoinCrLfTerminated(lines));
}

QMap<QString, QString> TNutrientInfo::CountryNutrientNames(int country) const
{
    const auto it = FCountryNutrientNames.find(country);
    return it == FCountryNutrientNames.end() ? QMap<QString, QString>() : it->second;
}
