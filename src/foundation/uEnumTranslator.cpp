#include "uEnumTranslator.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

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
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ELynvaleException(fileName + QStringLiteral(": ") + file.errorString());
    QString error;
    int line = 0;
    int column = 0;
    if (!doc.setContent(&file, &error, &line, &column))
        throw ELynvaleException(notValid + QStringLiteral(" (") + error + QStringLiteral(", line ")
                                + QString::number(line) + QStringLiteral(", column ")
                                + QString::number(column) + QLatin1Char(')'));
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

QString Indent(int count) { return count > 0 ? QString(count, QLatin1Char(' ')) : QString(); }

QString EscapeValue(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return out;
}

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
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw ELynvaleException(fileName + QStringLiteral(": ") + file.errorString());
    file.write("\xEF\xBB\xBF");
    file.write(text.toUtf8());
    if (!file.commit())
        throw ELynvaleException(fileName + QStringLiteral(": ") + file.errorString());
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
