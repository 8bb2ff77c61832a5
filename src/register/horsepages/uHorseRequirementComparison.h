#pragma once
// The requirement comparison of the horse window without a window: one nutrient's
// requirement under every requirement system while one parameter of the horse is varied,
// as a table and as one curve per system and run, and the energy check of the first five
// systems. The horse is changed while it runs and put back from an in-memory copy on
// every path; the user's requirement state and the breed collection are put back too.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>

class T3Requirement;
class THorse;

// Parameter indexes of the comparison.
enum TComparisonParameter { cpBodyWeight, cpTraining, cpAge, cpPregnancy, cpLactation, cpSex, cpBloodType };

struct TComparisonSeries {
    QString Title;      // "Series" + its index
    QString LegendText; // the system's name
    QColor Color;
    bool InLegend = true; // only the first series of a legend text
    QList<QPointF> Points;
};

struct TRequirementComparison {
    QStringList Columns;              // "System", then one per X value
    QList<QStringList> Rows;          // a caption row holds one cell
    QList<TComparisonSeries> Series;
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    QString BottomTitle, LeftTitle;
    QString Memo;                     // the parameter information
    QString SetupLine;                // the user setup's report
    double SelectedUserdefinedWorkIntensity = -1; // set by a training comparison
};

// The seven parameter captions, in index order.
QStringList RequirementComparisonParameterNames();
// The X values of a parameter.
QList<double> ComparisonXValues(int Parameter);
// The colour of the Index-th series: red, blue, green, grey, yellow, then the chart's own.
QColor ComparisonSeriesColor(int Index);

// The requirement of Nutrient under Requirement for the horse as it stands; -1 when there
// is none. Replaceable in tests.
using TComparisonValue = std::function<double(THorse& Horse, const T3Requirement& Requirement, const QString& Nutrient)>;
double ComparisonRequirementValue(THorse& Horse, const T3Requirement& Requirement, const QString& Nutrient);

TRequirementComparison DrawRequirementCurves(THorse& Horse, int Parameter, const QString& NutrientName,
                                             const TComparisonValue& Value = ComparisonRequirementValue);

// The energy check: the two messages ("EnergyRequirementValue Svar = ..." and the lines).
QStringList Debug5Requirements(THorse& Horse);
