/*
 * Draws a horse's body weight graph into a QImage and saves it as PNG. WeightGraphAxes derives the
 * time and weight ranges from the weighings. TWeightGraphAxes::X and Y map days and kilograms onto
 * the fixed plot rectangle. DrawWeightGraph uses them for the axes, the ticks, the weighing line
 * and, for a young horse, the expected growth curve with its 95 % and 105 % dots.
 * GenerateWeightGraphToPNG lets a visible horse window write its own chart and falls back to
 * drawing here.
 */
#include "uWeightGraph.h"

#include "foundation/text/ComRut.h"
#include "register/seams/IHorseWindows.h"
#include "register/seams/IWindowPlacement.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/report/PictureRoutines.h"
#include "register/horse/uHorse.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

constexpr int KLeft = 60;
constexpr int KTop = 20;
constexpr int KRight = KWeightGraphWidth - 20;
constexpr int KBottom = KWeightGraphHeight - 60;
// With the 900 x 400 picture this gives a plot of 820 x 320 pixels, which X and Y scale into.
constexpr int KPlotWidth = KRight - KLeft;
constexpr int KPlotHeight = KBottom - KTop;
// 96 dots per inch.
constexpr int KWeightGraphDotsPerMeter = 3780;
// Coordinates far outside the picture are held here, so no value overflows an int.
constexpr double KFarAway = 100000;

const QColor KWeightColour(200, 0, 0);
const QColor KGrowthColour(0, 70, 160);
const QColor KBandColour(120, 120, 120);

// Half to even; a value that is no number or far away is held at the far bounds.
int RoundCoordinate(double Value)
{
    // NaN is caught first: std::clamp would pass it through, and turning NaN into an int is
    // undefined.
    if (std::isnan(Value))
        return 0;
    // nearbyint rounds in the default mode, to nearest with halves to even, so 2.5 gives 2 and 3.5
    // gives 4.
    return int(std::nearbyint(std::clamp(Value, -KFarAway, KFarAway)));
}

// Ceiling that forgives the last bits of a product such as 250 x 1.1.
double CeilTolerant(double Value) { return std::ceil(Value - 1e-9); }

QFont GraphFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}


} // namespace

// Needs End > Start, which WeightGraphAxes ensures. Example: Start 100, End 200, Day 150 gives 60
// + round(820 x 0.5) = 470.
int TWeightGraphAxes::X(double Day) const { return KLeft + RoundCoordinate(KPlotWidth * (Day - Start) / (End - Start)); }

// Pixel rows grow downwards, so 0 kg lands on the bottom edge (340) and Top kg on the top edge
// (20). Top > 0 is ensured by WeightGraphAxes.
int TWeightGraphAxes::Y(double Kg) const { return KBottom - RoundCoordinate(KPlotHeight * Kg / Top); }

bool WeightGraphAxes(const THorse& Horse, TWeightGraphAxes& Axes)
{
    const TWeights& weights = Horse.BodyWeights;
    if (weights.Count() == 0)
        return false;
    const double first = weights.GetWeight(0)->Date;
    const double last = weights.GetWeight(weights.Count() - 1)->Date;
    // Example: weighings on days 1000 and 1100 give a margin of 3 days and Start 997.
    Axes.Start = first - std::nearbyint((last - first) * 0.03);
    // The axis ends today rather than at the last weighing, so the days since then are blank.
    Axes.End = DateToDelphiSerial(ClockToday());
    if (!(Axes.End > Axes.Start))
        Axes.End = Axes.Start + 1;

    const double f = weights.MaxWeight()->Weight * 1.1;
    // Example: a heaviest weight of 500 gives f = 550, step 50 and Top = 11 x 50 = 550. For 250
    // kg, f is 275.00000000000006, and the tolerant ceiling keeps Top at 275 instead of 300.
    Axes.Step = f <= 300 + 1e-9 ? 25 : f <= 600 + 1e-9 ? 50 : 100;
    Axes.Top = std::isfinite(f) ? CeilTolerant(f / Axes.Step) * Axes.Step : Axes.Step;
    // Also catches NaN, which fails the comparison, and an all-zero set of weights.
    if (!(Axes.Top > 0))
        Axes.Top = Axes.Step;
    return true;
}

QImage DrawWeightGraph(const THorse& Horse)
{
    TWeightGraphAxes axes;
    if (!WeightGraphAxes(Horse, axes))
        return {};
    const TWeights& weights = Horse.BodyWeights;

    QImage image(KWeightGraphWidth, KWeightGraphHeight, QImage::Format_RGB32);
    image.setDotsPerMeterX(KWeightGraphDotsPerMeter);
    image.setDotsPerMeterY(KWeightGraphDotsPerMeter);
    image.fill(Qt::white);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(GraphFont());
    // Measured against the image so that the widths match its 96 DPI.
    const QFontMetrics metrics(painter.font(), &image);
    painter.setPen(QPen(Qt::black, 1));

    painter.drawLine(KLeft, KBottom, KRight, KBottom);
    painter.drawLine(KLeft, KBottom, KLeft, KTop);

    // Weight ticks; a text's top-left corner is where it is placed.
    for (int i = 0; i <= 10; ++i) {
        // Eleven ticks in tenths of Top; a Top of 550 labels 0, 55, …, 550.
        const double v = axes.Top * i / 10;
        const int y = axes.Y(v);
        painter.drawLine(KLeft - 5, y, KLeft, y);
        painter.drawText(QPoint(5, y - 6 + metrics.ascent()), QString::number(std::nearbyint(v), 'f', 0));
    }
    // Date ticks, each date centred under its tick.
    for (int i = 0; i <= 10; ++i) {
        // Each tick date is rounded to a whole day, so the spacing can differ by a pixel.
        const double d = axes.Start + std::nearbyint(i / 10.0 * (axes.End - axes.Start));
        const int x = axes.X(d);
        painter.drawLine(x, KBottom, x, KBottom + 4);
        const QString text = DelphiSerialToDate(d).toString(QStringLiteral("dd.MM"));
        // The text's vertical middle sits on row 355.
        painter.drawText(QPoint(x - metrics.horizontalAdvance(text) / 2, 355 - metrics.height() / 2 + metrics.ascent()),
                         text);
    }

    // The weighings in list order, each point marked (a single weighing is a point).
    painter.setPen(QPen(KWeightColour, 1));
    // Also carries the last point into the growth loop, where the i > 0 test keeps it from being
    // joined.
    QPoint previous;
    for (int i = 0; i < weights.Count(); ++i) {
        const TWeight* w = weights.GetWeight(i);
        const QPoint point(axes.X(w->Date), axes.Y(w->Weight));
        if (i > 0)
            painter.drawLine(previous, point);
        painter.drawPoint(point);
        previous = point;
    }

    if (Horse.Data.AnimalCategory == acYoung) {
        painter.setPen(QPen(KGrowthColour, 1));
        for (int i = 0; i < weights.Count(); ++i) {
            const double date = weights.GetWeight(i)->Date;
            const QPoint point(axes.X(date), axes.Y(Horse.TheoreticalBodyWeight(date)));
            if (i > 0)
                painter.drawLine(previous, point);
            painter.drawPoint(point);
            previous = point;
        }
        painter.setPen(QPen(KBandColour, 1));
        for (int i = 0; i < weights.Count(); ++i) {
            const double date = weights.GetWeight(i)->Date;
            const double expected = Horse.TheoreticalBodyWeight(date);
            // The band is drawn as separate pixels only, never as lines.
            painter.drawPoint(axes.X(date), axes.Y(expected * 0.95));
            painter.drawPoint(axes.X(date), axes.Y(expected * 1.05));
        }
    }
    painter.end();
    return image;
}

bool GenerateWeightGraphPNG(const THorse& Horse, const QString& FileName)
{
    const QImage image = DrawWeightGraph(Horse);
    // With no weighings nothing is saved and false is returned.
    return !image.isNull() && SaveImageAsPNG(image, FileName);
}

bool GenerateWeightGraphToPNG(const THorse& Horse, const QString& FileName)
{
    IHorseWindows* windows = HorseWindows();
    IWindowPlacement* placement = WindowPlacement();
    // All three conditions must hold; otherwise the picture is drawn here, even when a window
    // exists.
    if (windows && placement && placement->IsHorseWindowVisible(&Horse)) {
        windows->GenerateWeightGraph(&Horse);
        return windows->SaveWeightGraphToPNG(&Horse, FileName);
    }
    return GenerateWeightGraphPNG(Horse, FileName);
}
