#pragma once
// The horse window's coverage chart (one bar per graphed nutrient: intake as a
// percentage of requirement, linear to 100 % over 200 pixels and logarithmic from 100 %
// to 1000 % over the next 200, coloured by compliance) and its dry-matter gauge (dry
// matter per 100 kg body weight on a scale of 0 to 4 against the horse's maximum, with
// status and advice). Each is first laid out as a list of items (rectangles, lines and
// texts in drawing order, with the bars and marks named beside them) and then painted
// from that layout, so what a picture holds can be read without its pixels.

#include "register/draw/uRationFigures.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

struct TChartItem {
    enum TKind { ciRect, ciLine, ciText };
    TKind Kind = ciRect;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // a text's top-left corner is (X1, Y1)
    QColor Pen = Qt::black;
    QColor Brush = Qt::white;  // rectangles
    int PenWidth = 1;
    Qt::PenStyle Style = Qt::SolidLine;
    QString Text;
    bool Bold = false;
};

struct TChartLayout {
    int Width = 1;
    int Height = 1;
    QList<TChartItem> Items;
    // The texts drawn, in drawing order.
    QStringList Texts() const;
};

// The end of a coverage bar of P percent that starts at X0 on a bar area B pixels wide:
// linear to 100 % over B / 2, then logarithmic to 1000 % over the rest. Shared by the
// coverage chart and the ration bar graphic.
int CoverageBarEnd(int X0, int B, int P);

// Coverage bars narrower than this (in pixels) are drawn wholly in their flag's colour: a
// black outline would leave no filling to see.
constexpr int KLeastOutlinedBar = 3;

// The colour of a compliance flag in the pictures.
QColor ComplianceFlagColour(TFlag Flag);

struct TCoverageBar {
    QString Nutrient;
    int Y = 0;
    int XEnd = 0; // the bar covers X0 .. XEnd - 1; XEnd == X0 is no bar
    QColor Colour;
};

struct TCoverageChartLayout : TChartLayout {
    int X0 = 0; // the bars' left edge (w + 10)
    int H = 0;  // height of "0"
    QList<TCoverageBar> Bars;
};

// Title: Caption + ": " + the horse's name + " " + today's short date.
TCoverageChartLayout LayoutCoverageChart(const TRationFigures& Figures, const QString& Caption,
                                         const QString& HorseName);

struct TGaugeMark {
    int X = 0;
    QString Label;
    QColor Colour;
    int PenWidth = 1;
};

struct TGaugeBar {
    int X1 = 0, X2 = 0;
    QColor Colour;
};

struct TDryMatterGaugeLayout : TChartLayout {
    int H = 0;
    QList<TGaugeBar> Bars;
    QList<TGaugeMark> Marks;
};

// The gauge on a Width x Height bitmap; no items when the figures are not shown.
TDryMatterGaugeLayout LayoutDryMatterGauge(const TDryMatterFigures& Figures, int Width, int Height);

// Paints Layout on a new canvas of its size.
QImage PaintChartLayout(const TChartLayout& Layout);
