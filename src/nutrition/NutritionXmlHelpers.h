#pragma once
// Small helpers shared by the nutrition readers and writers: attributes that must be
// present, whole numbers, and the safe save of a list of lines.

#include <QDomElement>
#include <QString>
#include <QStringList>

// The value of attribute Name; EConvertError when the element lacks it.
QString RequiredXmlAttribute(const QDomElement& element, const QString& name);

// Attribute Name read as a whole number; EConvertError when absent or no whole number.
int XmlAttributeAsInteger(const QDomElement& element, const QString& name);

// Text read as a whole number (blanks around it allowed); EConvertError otherwise.
int WholeNumberFromText(const QString& text);

// Writes Lines as a UTF-8 text file with byte-order mark, each line ended by CR LF,
// through a temporary file that replaces FileName only when fully written.
// ELynvaleException when the file cannot be written.
void SaveLinesAsUtf8File(const QStringList& lines, const QString& fileName);
