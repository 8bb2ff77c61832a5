#include "Nutrient.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/common/NutritionXmlHelpers.h"
#include "nutrition/nutrients/FeedValueStamp.h"
#include "foundation/xml/XMLRoutines.h"

#include <atomic>

namespace {
std::atomic<quint64>& FeedValueStampCounter()
{
    static std::atomic<quint64> stamp{0};
    return stamp;
}

thread_local int DetachedFeedScopes = 0;
} // namespace

quint64 FeedValueStamp() { return FeedValueStampCounter().load(); }

void MarkFeedValuesChanged()
{
    if (DetachedFeedScopes == 0)
        ++FeedValueStampCounter();
}

TDetachedFeedScope::TDetachedFeedScope() { ++DetachedFeedScopes; }

TDetachedFeedScope::~TDetachedFeedScope() { --DetachedFeedScopes; }

TNutrient::TNutrient(const QString& name, double value, TNutrientSource nutrientSource)
    : FName(name), FValue(value), FNutrientSource(nutrientSource)
{
}

std::unique_ptr<TNutrient> TNutrient::CreatefromXMLNode(const QDomElement& nutrientNode)
{
    const QString name = RequiredXmlAttribute(nutrientNode, QStringLiteral("Name"));
    const QString value = RequiredXmlAttribute(nutrientNode, QStringLiteral("Value"));
    const QString source = RequiredXmlAttribute(nutrientNode, QStringLiteral("Source"));
    return std::make_unique<TNutrient>(name, TextToFloat(value), NutrientSourceFromName(source));
}

void TNutrient::SetValuesFromXMLNode(const QDomElement& nutrientNode)
{
    const QString name = RequiredXmlAttribute(nutrientNode, QStringLiteral("Name"));
    const QString source = RequiredXmlAttribute(nutrientNode, QStringLiteral("Source"));
    FName = name;
    FValue = 0.0;
    if (nutrientNode.hasAttribute(QStringLiteral("Value")))
        FValue = TextToFloat(nutrientNode.attribute(QStringLiteral("Value")));
    FNutrientSource = NutrientSourceFromName(source);
    MarkFeedValuesChanged();
}

void TNutrient::SetName(const QString& name)
{
    FName = name;
    MarkFeedValuesChanged();
}

void TNutrient::SetValue(double value)
{
    if (FValue != value)
        MarkFeedValuesChanged();
    FValue = value;
}

QString TNutrient::ValueText() const
{
    return FloatToFixedRightAligned(FValue, 15, 3).trimmed();
}

QString TNutrient::NutrientAsXML() const
{
    return QStringLiteral("<Nutrient Name=\"%1\" Value=\"%2\" Source=\"%3\"/>")
        .arg(XmlEscapeAmpersand(FName), XmlEscapeAmpersand(ValueText()),
             NutrientSourceName(FNutrientSource));
}

void TNutrient::NutrientAsTLynvaleXMLObjectXML(QStringList& sl, int indent) const
{
    sl.append(Spaces(indent) + XmlOpenTag(QStringLiteral("Item")));
    sl.append(Spaces(indent + 2) + XmlElement(QStringLiteral("Name"), FName));
    sl.append(Spaces(indent + 2) + XmlElement(QStringLiteral("Value"), ValueText()));
    sl.append(Spaces(indent + 2)
              + XmlElement(QStringLiteral("NutrientSource"),
                           QString::number(static_cast<int>(FNutrientSource))));
    sl.append(Spaces(indent) + XmlCloseTag(QStringLiteral("Item")));
}
