#include "FeedConst.h"
#include "foundation/core/ProgramState.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/common/NutritionXmlHelpers.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>

#include <cmath>

std::unique_ptr<TFeedTypeNameOrganizer>& GFeedTypeNameOrganizer()
{
    static std::unique_ptr<TFeedTypeNameOrganizer> organizer;
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    return organizer;
}

namespace {

bool IsFeedType(TFeedType feedType)
{
    return static_cast<int>(feedType) >= 0 && static_cast<int>(feedType) < FeedTypeCount;
}

bool IsFeedTemplate(TFeedTemplate feedTemplate)
{
    return static_cast<int>(feedTemplate) >= 0 && static_cast<int>(feedTemplate) < FeedTemplateCount;
}

const QStringList& FeedSourceTexts()
{
    static const QStringList texts = {"Guaranty", "Publicsource", "Ownersource"};
    return texts;
}

const QStringList& FeedTemplateNames()
{
    static const QStringList names = {
        "TemplateFeed_NotTemplate",       "TemplateFeed_HayEarlyCut",
        "TemplateFeed_HayMediumCut",      "TemplateFeed_HayLateCut",
        "TemplateFeed_Straw",             "TemplateFeed_HaylageEarlyCut",
        "TemplateFeed_HaylageMediumCut",  "TemplateFeed_HaylageLateCut",
        "TemplateFeed_PastureSpring",     "TemplateFeed_HayCloverEarlyCut",
        "TemplateFeed_HayCloverMediumCut", "TemplateFeed_AlfAlfa",
        "TemplateFeed_PastureSummer",     "TemplateFeed_PastureWinter",
    };
    return names;
}

// The four groups in the order they are tested.
constexpr TFeedClass KFeedGroups[] = {RoughageFeedClass, ConcentrateFeedClass, VitMinFeedClass,
                                      DigestiveMedicalFeedClass};

const QString KCountry = QStringLiteral("Country");
const QString KName = QStringLiteral("Name");
const QString KFeedTypeNames = QStringLiteral("FeedTypeNames");

} // namespace

const QStringList& FeedTypeGlobalNames()
{
    static const QStringList names = {"Pasture",     "Haylage",         "Hay",
                                      "Roots",       "Concentrate",     "Grain",
                                      "Vitamin/Mineral", "FeedMix/TMR", "Digestive",
                                      "Medical"};
    return names;
}

QString FeedSourceToStr(TFeedSource source)
{
    const int index = static_cast<int>(source);
    if (index < 0 || index >= FeedSourceTexts().size())
        throw ELynvaleException(QStringLiteral("FeedSourceToStr: Unknown \"TFeedSource\" value"));
    return FeedSourceTexts().at(index);
}

TFeedSource StrToFeedSource(const QString& text)
{
    const int index = FeedSourceTexts().indexOf(text);
    return index < 0 ? ownersource : static_cast<TFeedSource>(index);
}

QString FeedTypeToString(TFeedType feedType)
{
    if (!IsFeedType(feedType))
        throw ELynvaleException(QStringLiteral("FeedTypeToString: Unknown \"TFeedType\" value"));
    return FeedTypeGlobalNames().at(feedType);
}

TFeedType StrToFeedType(const QString& text)
{
    const int index = FeedTypeGlobalNames().indexOf(text);
    return index < 0 ? hay : static_cast<TFeedType>(index);
}

TFeedType FeedTypeFromGlobalName(const QString& text) { return StrToFeedType(text); }

TFeedType FeedTypeFromName(const QString& text)
{
    const QStringList& names = FeedTypeGlobalNames();
    for (int index = 0; index < names.size(); ++index)
        if (names.at(index).compare(text, Qt::CaseInsensitive) == 0)
            return static_cast<TFeedType>(index);
    return hay;
}

QString FeedTypeGlobalName(TFeedType feedType)
{
    if (!IsFeedType(feedType))
        throw ELynvaleException(QStringLiteral("FeedTypeGlobalName: Unknown \"TFeedType\" value"));
    return FeedTypeGlobalNames().at(feedType);
}

TFeedClass FeedClassOfFeedType(TFeedType feedType)
{
    for (const TFeedClass& group : KFeedGroups)
        if (group.Contains(feedType))
            return group;
    return DigestiveMedicalFeedClass;
}

int FeedGroupIndexOfFeedType(TFeedType feedType)
{
    for (int index = 0; index < 4; ++index)
        if (KFeedGroups[index].Contains(feedType))
            return index;
    return OtherFeedGroupIndex;
}

int FeedGroupIndexOfFeedClass(TFeedClass feedClass)
{
    for (int index = 0; index < 4; ++index)
        if (KFeedGroups[index] == feedClass)
            return index;
    return OtherFeedGroupIndex;
}

QString FeedGroupNameKey(int index)
{
    switch (index) {
    case 0: return QStringLiteral("RoughageTxt");
    case 1: return QStringLiteral("ConcentrateTxt");
    case 2: return QStringLiteral("FeedSupplementTxt");
    case 3: return QStringLiteral("DigestiveMedicalFeedsTxt");
    default: return QStringLiteral("OtherFeedTypesTxt");
    }
}

QString FeedGroupNameText(int index)
{
    switch (index) {
    case 0: return TranslateText(QStringLiteral("RoughageTxt"));
    case 1: return TranslateText(QStringLiteral("ConcentrateTxt"));
    case 2: return TranslateText(QStringLiteral("FeedSupplementTxt"));
    case 3: return TranslateText(QStringLiteral("DigestiveMedicalFeedsTxt"));
    default: return TranslateText(QStringLiteral("OtherFeedTypesTxt"));
    }
}

QString FeedTemplateName(TFeedTemplate feedTemplate)
{
    if (!IsFeedTemplate(feedTemplate))
        throw ELynvaleException(QStringLiteral("FeedTemplateName: Unknown \"TFeedTemplate\" value"));
    return FeedTemplateNames().at(feedTemplate);
}

int FeedTemplateCode(TFeedTemplate feedTemplate)
{
    if (!IsFeedTemplate(feedTemplate))
        throw ELynvaleException(QStringLiteral("FeedTemplateCode: Unknown \"TFeedTemplate\" value"));
    return feedTemplate == TemplateFeed_NotTemplate ? 0 : 99 + static_cast<int>(feedTemplate);
}

TFeedTemplate FeedTemplateFromText(const QString& text)
{
    const int index = FeedTemplateNames().indexOf(text);
    if (index >= 0)
        return static_cast<TFeedTemplate>(index);
    bool ok = false;
    const int code = text.toInt(&ok);
    if (ok && code >= 100 && code <= 99 + FeedTemplateCount - 1)
        return static_cast<TFeedTemplate>(code - 99);
    return TemplateFeed_NotTemplate;
}

double RoundUpToGramStep(double kilo, double gramStep)
{
    if (!(gramStep > 0) || !std::isfinite(kilo) || !std::isfinite(gramStep))
        return kilo;
    const double whole = std::trunc(kilo);
    double steps = (kilo - whole) * 1000.0 / gramStep;
    // An amount such as 2.3 kg is not exactly representable: treat a step count within
    // rounding noise of a whole number as that whole number.
    const double nearest = std::round(steps);
    if (std::abs(steps - nearest) < 1e-9)
        steps = nearest;
    return whole + gramStep * (std::trunc(steps) + 1.0) / 1000.0;
}

QString TID_FeedClass::IDClassName() const { return FeedGroupNameText(ID_FeedClass); }

// --- TFeedTypeNameOrganizer ---------------------------------------------------------

void TFeedTypeNameOrganizer::LoadOrganizerFromXMLFile(const QString& fileName)
{
    QDomDocument document;
    QString error;
    const bool parsed = LoadXmlDocumentFromFile(fileName, document, &error);
    const QDomElement root = document.documentElement();
    if (!parsed || root.tagName() != QLatin1String("FeedTypes")) {
        QString message = fileName + QStringLiteral(": Not valid FeedTypes-file");
        if (!parsed)
            message += QLatin1Char('\n') + error;
        UserNotifier().ShowMessage(message);
        return;
    }
    const QDomElement names = root.firstChildElement(KFeedTypeNames);
    if (!names.isNull())
        LoadOrganizerFromXMLNode(names);
}

void TFeedTypeNameOrganizer::LoadOrganizerFromXMLNode(const QDomElement& feedTypeNamesNode)
{
    for (QDomElement country = feedTypeNamesNode.firstChildElement(KCountry); !country.isNull();
         country = country.nextSiblingElement()) {
        const int code = XmlAttributeAsInteger(country, QStringLiteral("CountryCode"));
        if (HasCountryNames(code))
            throw ELynvaleException(QStringLiteral("Feed type names: country %1 is listed twice").arg(code));
        std::map<TFeedType, QString> names;
        for (QDomElement name = country.firstChildElement(KName); !name.isNull();
             name = name.nextSiblingElement()) {
            const QString global = RequiredXmlAttribute(name, QStringLiteral("Global"));
            const TFeedType feedType = FeedTypeFromGlobalName(global);
            if (names.count(feedType) != 0)
                throw ELynvaleException(
                    QStringLiteral("Feed type names: \"%1\" is listed twice for country %2 (as \"%3\")")
                        .arg(global)
                        .arg(code)
                        .arg(FeedTypeGlobalName(feedType)));
            names.emplace(feedType, RequiredXmlAttribute(name, QStringLiteral("Value")));
        }
        FAllCountryFeedTypeNames.emplace(code, std::move(names));
    }
}

QString TFeedTypeNameOrganizer::GetDisplayName(TFeedType feedType) const
{
    return GetNameForCountry(FActiveCountry, feedType);
}

QString TFeedTypeNameOrganizer::GetNameForCountry(int country, TFeedType feedType) const
{
    for (int code : {country, 44}) {
        const auto table = FAllCountryFeedTypeNames.find(code);
        if (table == FAllCountryFeedTypeNames.end())
            continue;
        const auto name = table->second.find(feedType);
        if (name != table->second.end())
            return name->second;
    }
    return FeedTypeGlobalName(feedType);
}

bool TFeedTypeNameOrganizer::HasCountryNames(int country) const
{
    return FAllCountryFeedTypeNames.count(country) != 0;
}

void TFeedTypeNameOrganizer::OrganizerAsXML(QStringList& sl, int indent) const
{
    sl.append(XmlIndent(indent) + XmlOpenTag(KFeedTypeNames));
    for (const auto& [code, names] : FAllCountryFeedTypeNames) {
        sl.append(XmlIndent(indent + 2) + XmlStartTagOpen(KCountry)
                  + XmlAttribute(QStringLiteral("CountryCode"), QString::number(code)) + XmlTagClose());
        for (const auto& [feedType, name] : names)
            sl.append(XmlIndent(indent + 4) + XmlStartTagOpen(KName)
                      + XmlAttribute(QStringLiteral("Global"), FeedTypeGlobalName(feedType))
                      + XmlAttribute(QStringLiteral("Value"), name) + XmlEmptyTagClose());
        sl.append(XmlIndent(indent + 2) + XmlCloseTag(KCountry));
    }
    sl.append(XmlIndent(indent) + XmlCloseTag(KFeedTypeNames));
}
