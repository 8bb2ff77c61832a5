#include "NutritionXmlHelpers.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"

QString RequiredXmlAttribute(const QDomElement& element, const QString& name)
{
    if (!element.hasAttribute(name))
        throw EConvertError(QStringLiteral("Element \"%1\" has no attribute \"%2\"")
                                .arg(element.tagName(), name));
    return element.attribute(name);
}

int XmlAttributeAsInteger(const QDomElement& element, const QString& name)
{
    return StrToInt(RequiredXmlAttribute(element, name));
}
