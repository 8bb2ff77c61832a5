#include "Lynvale.Common.Classes.h"

#include "foundation/text/TextFileCodec.h"
#include "foundation/xml/XMLRoutines.h"

#include "foundation/core/SafeFiles.h"

#include <cstdlib>
#include <cxxabi.h>

namespace {

const QString KDocumentElement = QStringLiteral("Lynvale");
const QString KDataVersion = QStringLiteral("DataVersion");

}  // namespace

// ---- TLynvaleXMLObject -------------------------------------------------------------

QString TLynvaleXMLObject::GetDescription() const { return QStringLiteral("No Description"); }

void TLynvaleXMLObject::Assign(const TLynvaleXMLObject& AObject)
{
    QDomDocument document = NewLynvaleScratchDocument();
    QDomElement root = document.documentElement();
    AObject.ToXMLNode(root);
    FromXMLNode(root, 1);
}

// ---- documents ------------------------------------------------------------------

QDomDocument NewLynvaleScratchDocument()
{
    QDomDocument document;
    document.appendChild(document.createElement(KDocumentElement));
    return document;
}

QString LynvaleDocumentText(const QDomDocument& Document, bool Formatted)
{
    QString text = Document.toString(Formatted ? 2 : -1);
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// ---- TBaseLynvaleAgregateXMLObject --------------------------------------------------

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
        throw ELynvaleException(QStringLiteral("Could not save the file %1: %2").arg(Filename, error));
    FDataHash = ToText(true);
}

void TBaseLynvaleAgregateXMLObject::LoadFromFile(const QString& Filename)
{
    FromText(ReadTextFileAutoDetect(Filename));
}

bool TBaseLynvaleAgregateXMLObject::Changed() const { return ToText(true) != FDataHash; }

// ---- TLynvaleObjectList -------------------------------------------------------------

QString LynvaleListNodeNameFromClassName(const char* MangledOrPlainName)
{
    QString name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(MangledOrPlainName, nullptr, nullptr, &status);
    if (status == 0 && demangled) {
        name = QString::fromLatin1(demangled);
        std::free(demangled);
    } else {
        name = QString::fromLatin1(MangledOrPlainName);
    }

    // Drop namespaces and template arguments: keep the last name at nesting depth 0.
    int depth = 0;
    qsizetype start = 0;
    qsizetype end = name.size();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == u'<' || c == u'(') {
            if (depth == 0 && c == u'<') {
                end = i;
                break;
            }
            ++depth;
        } else if (c == u'>' || c == u')') {
            --depth;
        } else if (depth == 0 && c == u':' && i + 1 < name.size() && name[i + 1] == u':') {
            start = i + 2;
            ++i;
        }
    }
    name = name.mid(start, end - start);
    for (const char* prefix : {"class ", "struct "})
        if (name.startsWith(prefix))
            name.remove(0, qstrlen(prefix));
    return name.mid(1);
}
