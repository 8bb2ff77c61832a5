#include "NutritionXmlHelpers.h"

#include "Lynvale.Common.Classes.h"

#include <QSaveFile>

QString RequiredXmlAttribute(const QDomElement& element, const QString& name)
{
    if (!element.hasAttribute(name))
        throw EConvertError(QStringLiteral("Element \"%1\" has no attribute \"%2\"")
                                .arg(element.tagName(), name));
    return element.attribute(name);
}

int WholeNumberFromText(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

int XmlAttributeAsInteger(const QDomElement& element, const QString& name)
{
    return WholeNumberFromText(RequiredXmlAttribute(element, name));
}

void SaveLinesAsUtf8File(const QStringList& lines, const QString& fileName)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ELynvaleException(
            QStringLiteral("Could not save file %1: %2").arg(fileName, file.errorString()));
}
