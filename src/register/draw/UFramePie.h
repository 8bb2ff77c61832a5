#pragma once
// A pie chart of named amounts on a 96-DPI canvas: a bold title, one coloured slice per
// amount with a leader line and a label (name and kg a day), and, on request, a legend
// under the pie with each amount per kg body weight and an evaluation text in its own
// colour. The geometry comes from one layout function, which the drawing follows.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct TPiePlotConfiguration {
    QString Plotheader;
    bool SHowVariableExplanations = true; // the legend, and a smaller pie
    int FontSize = 9;                     // points, every text of the picture
};

// One slice.
class TPlotData {
public:
    TPlotData(const QString& AName, double AValue, const QColor& AColor);
    TPlotData(const QString& AName, double AValue, const QColor& AColor, const QString& ANutrientText,
              const QColor& ANutrientColor);

    QString Name;  // label, and the key the data set looks the slice up by
    double Value = 0;
    QColor Color;
    QString NutrientText; // the legend's third column
    QColor NutrientColor = Qt::black;
};

// The slices in drawing order; owns them.
class TPlotDataSet {
public:
    std::vector<std::unique_ptr<TPlotData>> List;

    void Add(std::unique_ptr<TPlotData> Data) { List.push_back(std::move(Data)); }
    int Count() const { return static_cast<int>(List.size()); }
    double SumNutrients() const;
    // The value of the last slice named Nutrient (ASCII letter case ignored); 0 for none.
    double Value(const QString& Nutrient) const;
    // Value x 100 / sum, truncated; 0 when the sum is 0.
    int pct(const QString& Nutrient) const;
    // Value x 100 / sum x 3.6 degrees, truncated; 0 when the sum is 0.
    int Angle(const QString& Nutrient) const;
};

struct TPieSliceLayout {
    int StartAngle = 0; // degrees, 0 at 3 o'clock, counter-clockwise
    int EndAngle = 0;   // the last slice ends at 360
    int MiddleAngle = 0;
    QPoint LeaderFrom; // at 0.85 radius
    QPoint LeaderTo;   // at 1.15 radius: the label's anchor
    QPoint LabelAt;    // the label's top-left corner
    bool RightAligned = false;
    QString Label;
    QColor Color;
};

struct TPieLegendRow {
    QString Name;   // column 1
    QString Amount; // column 2
    QString Text;   // column 3
    QColor TextColor;
    int Y = 0;
};

struct TPieLayout {
    int Width = 0;
    int Height = 0;
    int TextHeight = 0; // line height of "X"
    int Radius = 0;
    QPoint Centre;
    QPoint TitleAt;
    QList<TPieSliceLayout> Slices;
    bool Legend = false;
    int LegendLineY = 0;
    int Column1X = 0;
    int Column2X = 0;
    int Column3X = 0;
    QList<TPieLegendRow> Rows;
};

// Where everything of the picture goes on a Width x Height canvas. ScalingFactor divides
// the legend's amounts; 0 or less gives "-" there.
TPieLayout PiePlotLayout(const TPiePlotConfiguration& Configuration, const TPlotDataSet& DataSet, int Width,
                         int Height, int ScalingFactor);
// The picture drawn from PiePlotLayout.
QImage DrawPiePlot(const TPiePlotConfiguration& Configuration, const TPlotDataSet& DataSet, int Width, int Height,
                   int ScalingFactor);
