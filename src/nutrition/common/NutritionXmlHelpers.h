#pragma once
// Attribute readers shared by the nutrition XML readers.

#include <QDomElement>
#include <QString>

// The value of attribute Name; EConvertError naming the element and the attribute
// when the element lacks it.
QString RequiredXmlAttribute(const QDomElement& element, const QString& name);

// Attribute Name read as a whole number; EConvertError when absent or no whole number.
int XmlAttributeAsInteger(const QDomElement& element, const QString& name);
