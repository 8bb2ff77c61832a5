#include "Lynvale.Common.Classes.h"

#include <cstdlib>
#include <cxxabi.h>

namespace {

const QString KDocumentElement = QStringLiteral("Lynvale");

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
