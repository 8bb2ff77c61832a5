// Treatment names per country and type, and their file.
#include "register/treatments/uTreatments.h"

#include "foundation/text/ComRut.h"
#include "foundation/settings/PreferencesObj.h"
#include "register/common/RegisterTexts.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/TranslatedMessages.h"

#include <QDomElement>
#include <QFileInfo>

#include <algorithm>

namespace {

bool ContainsName(const QStringList& List, const QString& Name)
{
    return List.contains(Name, Qt::CaseInsensitive);
}

// The codes of the countries in text order: 1, 31, 33, 34, 358, 36, 420, 44 ...
std::vector<int> CountriesInTextOrder(const std::map<int, TTreatmentDescriptor>& Dict)
{
    std::vector<int> codes;
    for (const auto& entry : Dict)
        codes.push_back(entry.first);
    std::stable_sort(codes.begin(), codes.end(),
                     [](int a, int b) { return QString::number(a) < QString::number(b); });
    return codes;
}

} // namespace

QString TreatmentNamesListTag(TTreatmentType Type)
{
    switch (Type) {
    case ttVet: return QStringLiteral("VetTreatments");
    case ttWorm: return QStringLiteral("Worming");
    case ttVacc: return QStringLiteral("Vaccinations");
    case ttShoe: return QStringLiteral("Shoeing");
    case ttRepro: return QStringLiteral("ReproductionTreatments");
    case ttOwn: return QStringLiteral("UserTreatments");
    }
    return QStringLiteral("UserTreatments");
}

void TTreatmentDescriptorsOrganizer::AddCountry(int Country)
{
    FTreatmentNamesDict.try_emplace(Country);
}

bool TTreatmentDescriptorsOrganizer::HasCountry(int Country) const
{
    return FTreatmentNamesDict.count(Country) > 0;
}

QStringList TTreatmentDescriptorsOrganizer::GetCountryList() const
{
    QStringList list;
    for (int code : CountriesInTextOrder(FTreatmentNamesDict))
        list << QString::number(code);
    return list;
}

TTreatmentDescriptor* TTreatmentDescriptorsOrganizer::ActiveDescriptor()
{
    const auto it = FTreatmentNamesDict.find(FActiveCountry);
    return it == FTreatmentNamesDict.end() ? nullptr : &it->second;
}

const TTreatmentDescriptor* TTreatmentDescriptorsOrganizer::ActiveDescriptor() const
{
    const auto it = FTreatmentNamesDict.find(FActiveCountry);
    return it == FTreatmentNamesDict.end() ? nullptr : &it->second;
}

void TTreatmentDescriptorsOrganizer::Clear()
{
    if (TTreatmentDescriptor* d = ActiveDescriptor())
        for (QStringList& list : d->Lists)
            list.clear();
}

QStringList TTreatmentDescriptorsOrganizer::GetTreatmentNames(TTreatmentType TT) const
{
    const TTreatmentDescriptor* d = ActiveDescriptor();
    if (!d || TT < 0 || TT >= TreatmentTypeCount)
        return {};
    return d->Lists[TT];
}

int TTreatmentDescriptorsOrganizer::GetIndex(TTreatmentType Key, const QString& CurrentTreatmentName) const
{
    const TTreatmentDescriptor* d = ActiveDescriptor();
    if (!d || Key < 0 || Key >= TreatmentTypeCount)
        return -1;
    const QStringList& list = d->Lists[Key];
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(CurrentTreatmentName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void TTreatmentDescriptorsOrganizer::AddUserTreatment(TTreatmentType TreatmentType, const QString& TreatmentName)
{
    if (TreatmentType < 0 || TreatmentType >= TreatmentTypeCount)
        return;
    AddCountry(FActiveCountry);
    QStringList& list = ActiveDescriptor()->Lists[TreatmentType];
    if (!ContainsName(list, TreatmentName))
        list << TreatmentName;
}

void TTreatmentDescriptorsOrganizer::AddUserTreatmentNames(const TTreatmentList& TreatmentList)
{
    const int country = TPreferences::ActiveCountry();
    AddCountry(country);
    TTreatmentDescriptor& d = FTreatmentNamesDict[country];
    for (int i = 0; i < TreatmentList.Count(); ++i) {
        const TTreatment* t = TreatmentList.GetTreatment(i);
        if (t->TreatmentName().isEmpty())
            continue;
        QStringList& list = d.Lists[t->TreatmentType()];
        if (!ContainsName(list, t->TreatmentName()))
            list << t->TreatmentName();
    }
}

void TTreatmentDescriptorsOrganizer::ChangeExistingName(TTreatmentType Key, int Index, const QString& TreatmentName)
{
    TTreatmentDescriptor* d = ActiveDescriptor();
    if (!d || Key < 0 || Key >= TreatmentTypeCount || Index < 0 || Index >= d->Lists[Key].size())
        return;
    d->Lists[Key][Index] = TreatmentName;
}

void TTreatmentDescriptorsOrganizer::DeleteNameAndURL(TTreatmentType Key, const QString& TreatmentName)
{
    TTreatmentDescriptor* d = ActiveDescriptor();
    if (!d || Key < 0 || Key >= TreatmentTypeCount)
        return;
    QStringList& list = d->Lists[Key];
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(TreatmentName, Qt::CaseInsensitive) == 0) {
            list.removeAt(i);
            return;
        }
}

void TTreatmentDescriptorsOrganizer::SupplementWithUserTreatmentNames(const TTreatmentDescriptorsOrganizer& Supplement)
{
    for (int country : CountriesInTextOrder(Supplement.FTreatmentNamesDict)) {
        const TTreatmentDescriptor& from = Supplement.FTreatmentNamesDict.at(country);
        TTreatmentDescriptor& to = FTreatmentNamesDict[country];
        for (int type = 0; type < TreatmentTypeCount; ++type)
            for (const QString& name : from.Lists[type])
                if (!ContainsName(to.Lists[type], name))
                    to.Lists[type] << name;
    }
}

bool TTreatmentDescriptorsOrganizer::LoadfromXMLFile(const QString& FileName)
{
    if (!QFileInfo::exists(FileName))
        return false;
    const int remembered = FActiveCountry;
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromFile(FileName, document, &error)) {
        UserNotifier().ShowMessage(ReportCorruptXmlFile(FileName, error));
        return false;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() == QLatin1String("Treatments")) {
        for (QDomElement country = root.firstChildElement(); !country.isNull();
             country = country.nextSiblingElement()) {
            if (!LoadfromXMLNode(country))
                ErrorLog(QStringLiteral("Treatment names: Country element skipped in ") + FileName);
        }
    }
    FActiveCountry = remembered;
    return true;
}

bool TTreatmentDescriptorsOrganizer::LoadfromXMLNode(const QDomNode& CountryNode)
{
    QDomElement idElement = CountryNode.firstChildElement(QStringLiteral("id"));
    if (idElement.isNull())
        idElement = CountryNode.firstChildElement();
    bool numeric = false;
    const int country = idElement.text().trimmed().toInt(&numeric);
    if (!numeric || HasCountry(country))
        return false;
    AddCountry(country);
    FActiveCountry = country;
    TTreatmentDescriptor& d = FTreatmentNamesDict[country];
    for (int type = 0; type < TreatmentTypeCount; ++type) {
        const QDomElement listElement =
            CountryNode.firstChildElement(TreatmentNamesListTag(static_cast<TTreatmentType>(type)));
        if (listElement.isNull())
            continue;
        const QDomElement treatment = listElement.firstChildElement(QStringLiteral("Treatment"));
        if (treatment.isNull())
            continue;
        for (QDomElement item = treatment.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
            d.Lists[type] << item.text();
    }
    return true;
}

void TTreatmentDescriptorsOrganizer::AsXML(QStringList& Lines, int Indent) const
{
    Lines << XmlIndent(Indent) + QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    Lines << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("Treatments"));
    for (int country : CountriesInTextOrder(FTreatmentNamesDict)) {
        const TTreatmentDescriptor& d = FTreatmentNamesDict.at(country);
        Lines << XmlIndent(Indent + 2) + XmlOpenTag(QStringLiteral("Country"));
        Lines << XmlIndent(Indent + 4) + XmlElement(QStringLiteral("id"), QString::number(country));
        for (int type = 0; type < TreatmentTypeCount; ++type) {
            const QString tag = TreatmentNamesListTag(static_cast<TTreatmentType>(type));
            Lines << XmlIndent(Indent + 4) + XmlOpenTag(tag);
            Lines << XmlIndent(Indent + 6) + XmlOpenTag(QStringLiteral("Treatment"));
            for (const QString& name : d.Lists[type])
                Lines << XmlIndent(Indent + 8) + XmlElement(QStringLiteral("Item"), name);
            Lines << XmlIndent(Indent + 6) + XmlCloseTag(QStringLiteral("Treatment"));
            Lines << XmlIndent(Indent + 4) + XmlCloseTag(tag);
        }
        Lines << XmlIndent(Indent + 2) + XmlCloseTag(QStringLiteral("Country"));
    }
    Lines << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("Treatments"));
}

void TTreatmentDescriptorsOrganizer::SaveToXMLFile(const QString& FileName) const
{
    QStringList lines;
    AsXML(lines, 0);
    SaveFileAtomicallyOrRaise(FileName, LinesAsUtf8BomBytes(lines));
}
