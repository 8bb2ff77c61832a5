#pragma once
// One nutrient value of a feed's analysis: the global nutrient name, the amount in
// the unit of its nutrient element, and where the value came from.

#include "nutrition/nutrients/NutrientConst.h"

#include <QDomElement>
#include <QString>
#include <QStringList>

#include <memory>

class TNutrient {
public:
    TNutrient(const QString& name, double value, TNutrientSource nutrientSource);

    // Reads a Nutrient element: "Name", "Value" (TextToFloat: "," or "." as decimal
    // separator, 0 for no number) and "Source" (NutrientSourceFromName). An element
    // without "Name", "Value" or "Source" is an EConvertError naming what is missing.
    static std::unique_ptr<TNutrient> CreatefromXMLNode(const QDomElement& nutrientNode);
    // Overwrites this value from a Nutrient element; the value becomes 0 when the
    // element has no "Value". An element without "Name" or "Source" is an EConvertError
    // and leaves this value unchanged.
    void SetValuesFromXMLNode(const QDomElement& nutrientNode);

    // <Nutrient Name="..." Value="12.500" Source="Analysed"/> on one line.
    QString NutrientAsXML() const;
    // The five-line Item form (Name, Value, NutrientSource as ordinal).
    void NutrientAsTLynvaleXMLObjectXML(QStringList& sl, int indent) const;

    QString Name() const { return FName; }
    void SetName(const QString& name);
    double Value() const { return FValue; }
    void SetValue(double value);
    TNutrientSource NutrientSource() const { return FNutrientSource; }
    void SetNutrientSource(TNutrientSource source) { FNutrientSource = source; }

private:
    QString ValueText() const;

    QString FName;
    double FValue = 0.0;
    TNutrientSource FNutrientSource = nsAnalysed;
};
