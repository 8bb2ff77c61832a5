#include "uEnumTranslator.h"

#include "foundation/text/ComRut.h"
#include "foundation/xml/XMLRoutines.h"

#include <QDomDocument>

namespace EnumTranslatorDetail {

int CountryCodeOf(const QDomElement& countryNode, const QString& typeName)
{
    const QString text = countryNode.attribute(QStringLiteral("CountryCode"));
    bool ok = false;
    const int code = text.trimmed().toInt(&ok);
    if (!countryNode.hasAttribute(QStringLiteral("CountryCode")) || !ok)
        throw ELynvaleException(typeName + QStringLiteral(": a Country element has no valid CountryCode (\"")
                                + text + QStringLiteral("\")"));
    return code;
}

QDomElement TypeElementFromFile(const QString& fileName, const QString& typeName, QDomDocument& doc)
{
    const QString notValid = fileName + QStringLiteral(": Not valid xml TypeNames-file");
    QString error;
    if (!LoadXmlDocumentFromFile(fileName, doc, &error))
        throw ELynvaleException(notValid + QStringLiteral(" (") + error + QLatin1Char(')'));
    const QDomElement root = doc.documentElement();
    if (root.isNull())
        throw ELynvaleException(notValid);
    if (root.tagName() == typeName)
        return root;
    const QDomElement child = root.firstChildElement(typeName);
    if (child.isNull())
        throw ELynvaleException(notValid);
    return child;
}

QString SingleQuoted(const QString& x)
{
    QString doubled = x;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString Indent(int count) { return XmlIndent(count); }

QString EscapeValue(const QString& text) { return XmlEscapeAmpersand(text); }

QString NameLine(int indent, const QString& globalName, const QString& value)
{
    return Indent(indent) + QStringLiteral("<Name Global=\"") + EscapeValue(globalName)
           + QStringLiteral("\" Value=\"") + EscapeValue(value) + QStringLiteral("\"/>");
}

void SaveLinesUtf8Bom(const QString& fileName, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    WriteUtf8TextFile(fileName, text);
}

void ThrowDuplicateGlobalName(const QString& typeName, int ordinal, const QString& name)
{
    throw ELynvaleException(typeName + QStringLiteral(": value ") + QString::number(ordinal)
                            + QStringLiteral(" already has a global name (adding \"") + name
                            + QStringLiteral("\")"));
}

void ThrowDuplicateTranslation(const QString& typeName, int country, const QString& key)
{
    throw ELynvaleException(typeName + QStringLiteral(": the name \"") + key
                            + QStringLiteral("\" occurs twice for country ") + QString::number(country));
}

}
