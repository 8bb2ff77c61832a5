// The server's resource documents, read in full as the start-up reads its stored copies.
// The first byte picks the reader, the rest is the file: the nutrient organizer, the
// nutrient elements (UserNutrientInformation.xml), the country nutrient names, the feed
// type names, the requirement systems, the compliance sets and the enumeration
// translations. Where the reader has a writer, what was read is written and read again
// to the same text.
#include "FuzzSupport.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/HorseConst.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/nutrients/NutrientInformation.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uRequirementSystems.h"

#include <QFile>

#include <exception>

namespace {

QString WrittenCopy(const QStringList& lines)
{
    const QString name = FuzzScratchFile(QStringLiteral("resource-copy.xml"));
    const QByteArray bytes = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + JoinCrLfTerminated(lines)).toUtf8();
    QFile out(name);
    FUZZ_CHECK(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size(), name);
    return name;
}

void ReadOrganizer(const QString& file)
{
    TNutrientOrganizer organizer;
    organizer.LoadfromXMLFile(file);
    QStringList first;
    organizer.GetNutrientOrganizerAsXML(first, 0);
    TNutrientOrganizer again;
    again.LoadfromXMLFile(WrittenCopy(first));
    QStringList second;
    again.GetNutrientOrganizerAsXML(second, 0);
    FUZZ_CHECK(first == second, first.join(u'\n') + QStringLiteral("\n---\n") + second.join(u'\n'));
}

void ReadElements(const QString& file)
{
    TNutrientInfo info;
    info.LoadNutrientElementsFromXMLFile(file);
    QStringList first;
    info.GetNutrientElementsAsXML(first, 0);
    TNutrientInfo again;
    again.LoadNutrientElementsFromXMLFile(WrittenCopy(first));
    QStringList second;
    again.GetNutrientElementsAsXML(second, 0);
    FUZZ_CHECK(first == second, first.join(u'\n') + QStringLiteral("\n---\n") + second.join(u'\n'));
}

void ReadCountryNames(const QString& file)
{
    TNutrientInfo info;
    info.LoadCountryNutrientNamesFromXMLFile(file);
    // What was stored reads back as one name per global name of each country.
    for (int country : {44, 47, 49}) {
        const QMap<QString, QString> names = info.CountryNutrientNames(country);
        FUZZ_CHECK(info.HasCountryInfo(country) || names.isEmpty(), QString::number(country));
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            FUZZ_CHECK(!it.key().isNull(), it.value());
    }
}

void ReadFeedTypes(const QString& file)
{
    TFeedTypeNameOrganizer organizer;
    organizer.LoadOrganizerFromXMLFile(file);
    QStringList first;
    organizer.OrganizerAsXML(first, 0);
    // The writer gives the FeedTypeNames element; the file holds it under FeedTypes.
    TFeedTypeNameOrganizer again;
    again.LoadOrganizerFromXMLFile(WrittenCopy(QStringList{QStringLiteral("<FeedTypes>")} + first
                                               + QStringList{QStringLiteral("</FeedTypes>")}));
    QStringList second;
    again.OrganizerAsXML(second, 0);
    FUZZ_CHECK(first == second, first.join(u'\n') + QStringLiteral("\n---\n") + second.join(u'\n'));
}

void ReadRequirementSystem(const QString& file)
{
    T3RequirementSystem system;
    system.LoadFromXMLFile(file);
    QStringList first;
    system.AsXML(first, 0);
    T3RequirementSystem again;
    again.LoadFromXMLFile(WrittenCopy(first));
    QStringList second;
    again.AsXML(second, 0);
    FUZZ_CHECK(first == second, first.join(u'\n') + QStringLiteral("\n---\n") + second.join(u'\n'));
}

void ReadCompliance(const QString& file)
{
    T3RequirementComplianceSystem system;
    system.LoadFromXMLFile(file);
    QStringList names;
    system.ComplianceSetNames(names);
    FUZZ_CHECK(names.size() == system.SystemCount(), names.join(u','));
    FUZZ_CHECK(system.ActiveComplianceSet() != nullptr, file);
}

}  // namespace

LYNVALE_FUZZ_TARGET(resources)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    if (Size == 0)
        return 0;
    const QString file = FuzzInputFile(FuzzBytes(Data + 1, Size - 1), QStringLiteral(".xml"));
    try {
        switch (Data[0] % 7) {
        case 0: ReadOrganizer(file); break;
        case 1: ReadElements(file); break;
        case 2: ReadCountryNames(file); break;
        case 3: ReadFeedTypes(file); break;
        case 4: ReadRequirementSystem(file); break;
        case 5: ReadCompliance(file); break;
        case 6: LoadEnumTranslationsFromFile(file, 44); break;
        }
    } catch (const ELynvaleException&) {
    }
    return 0;
}
