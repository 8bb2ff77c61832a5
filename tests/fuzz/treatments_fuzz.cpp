// Fuzz target of the treatment readers: a TreatmentList element (a horse's treatments)
// or a Treatments document (the treatment-name files). Whatever is read is written back
// and read again.
#include "FuzzSupport.h"
#include "foundation/xml/XMLRoutines.h"
#include "register/treatments/uTreatments.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <cstddef>
#include <cstdint>

LYNVALE_FUZZ_TARGET(treatments)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    // The input is taken as UTF-8 text directly; text that does not load as an XML document ends
    // the run, since nothing after it can be checked.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    QDomDocument document;
    if (!LoadXmlDocumentFromText(text, document))
        return 0;
    const QDomElement root = document.documentElement();
    // The document element's tag chooses the reader: "Treatments" goes to the descriptors
    // organizer, and any other tag is handed to the treatment list as it stands.
    if (root.tagName() == QLatin1String("Treatments")) {
        TTreatmentDescriptorsOrganizer organizer;
        // Every child element of the root is read as one country's node, whatever its tag.
        for (QDomElement country = root.firstChildElement(); !country.isNull(); country = country.nextSiblingElement())
            organizer.LoadfromXMLNode(country);
        // Each country that was read is made active in turn (its code read as an int), and the
        // names of every treatment type from 0 to TreatmentTypeCount-1 are asked for under it.
        for (const QString& code : organizer.GetCountryList()) {
            organizer.SetActiveCountry(code.toInt());
            for (int type = 0; type < TreatmentTypeCount; ++type)
                organizer.GetTreatmentNames(static_cast<TTreatmentType>(type));
        }
        QStringList lines;
        organizer.AsXML(lines, 0);
        QDomDocument again;
        // The organizer's written lines are only loaded again here; whether they load is not
        // checked.
        LoadXmlDocumentFromText(lines.join(QStringLiteral("\r\n")), again);
        return 0;
    }
    TTreatmentList list;
    list.LoadFromXMLNode(root);
    // Both forms of the tree generation run, with true and with false, before the report and the
    // write.
    list.Generate_tvTreatments(true);
    list.Generate_tvTreatments(false);
    list.TreatmentReport(QStringLiteral("Fuzz"));
    QStringList lines;
    list.AsXML(lines, 0);
    QDomDocument again;
    // Only when the written list loads as XML is it read back into a second list.
    if (LoadXmlDocumentFromText(lines.join(QStringLiteral("\r\n")), again)) {
        TTreatmentList back;
        back.LoadFromXMLNode(again.documentElement());
    }
    return 0;
}
