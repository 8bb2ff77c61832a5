#include "LynvaleAgregateXMLObject.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/xml/XMLRoutines.h"

namespace {

const QString KDataVersion = QStringLiteral("DataVersion");

}  // namespace

QString TBaseLynvaleAgregateXMLObject::ToText(bool Formatted) const
{
    QDomDocument document = NewLynvaleScratchDocument();
    document.documentElement().setAttribute(KDataVersion, 1);
    DoToXMLDocument(document);
    return LynvaleDocumentText(document, Formatted);
}

void TBaseLynvaleAgregateXMLObject::FromText(const QString& Text)
{
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromText(Text, document, &error))
        throw ELynvaleException(error);
    const QDomElement root = document.documentElement();
    if (!root.hasAttribute(KDataVersion))
        throw ELynvaleException(QStringLiteral("The element %1 has no attribute %2").arg(root.tagName(), KDataVersion));
    bool ok = false;
    const int dataVersion = root.attribute(KDataVersion).trimmed().toInt(&ok);
    if (!ok)
        throw ELynvaleException(QStringLiteral("The attribute %1 is not a whole number: \"%2\"")
                                    .arg(KDataVersion, root.attribute(KDataVersion)));
    DoFromXMLDocument(document, dataVersion);
    FDataHash = ToText(true);
}

void TBaseLynvaleAgregateXMLObject::SaveToFile(const QString& Filename, bool Formatted)
{
    QString text = ToText(Formatted);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");

    QString error;
    if (!SaveFileAtomically(Filename, text.toUtf8(), &error))
        throw ELynvaleException(LowerText("CannotWriteFileTxt", "Cannot write the file %1: %2").arg(Filename, error));
    FDataHash = ToText(true);
}

void TBaseLynvaleAgregateXMLObject::LoadFromFile(const QString& Filename)
{
    FromText(ReadTextFileAutoDetect(Filename));
}

bool TBaseLynvaleAgregateXMLObject::Changed() const { return ToText(true) != FDataHash; }
