/*
 * Builds the coverage chart and the dry-matter gauge as flat lists of items, and paints any such
 * list onto a canvas. Each layout function measures text through a scratch painter (TMeasure) in
 * the same 8-point font the painter later uses. It places rectangles, lines and texts in drawing
 * order and records the bars and marks it placed beside them. PaintChartLayout then replays the
 * items in list order, so later items overdraw earlier ones. Bar ends come from CoverageBarEnd and
 * colours from ComplianceFlagColour, both shared with the ration graphic.
 */
#include "uNutrientCharts.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/draw/uDrawCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Items are measured in Arial 8 on a 96-DPI canvas.
class TMeasure {
public:
    // Measurements come from a painter open on a small throwaway canvas. When that painter cannot
    // begin, FOk stays false and every width and height reads 0, so layouts shrink rather than
    // fail.
    TMeasure() : FImage(NewDrawCanvas(10, 10))
    {
        FOk = BeginCanvasPainter(FPainter, &FImage);
        Font(false);
    }
    // The painter is ended only if it began, and it must end before FImage, which it paints on, is
    // destroyed.
    ~TMeasure()
    {
        if (FOk)
            FPainter.end();
    }
    void Font(bool Bold)
    {
        if (FOk)
            FPainter.setFont(CanvasFont(8, Bold));
    }
    // Widths depend on the font last set by Font; the constructor sets the regular weight.
    int Width(const QString& Text) const { return FOk ? CanvasTextWidth(FPainter, Text) : 0; }
    int Height() const { return FOk ? CanvasTextHeight(FPainter) : 0; }

private:
    QImage FImage;
    QPainter FPainter;
    bool FOk = false;
};

// Rect, Line and Text only fill a TChartItem. Fields a kind does not use keep their defaults, so a
// rectangle keeps pen width 1 and a solid line.
TChartItem Rect(int X1, int Y1, int X2, int Y2, QColor Pen, QColor Brush)
{
    TChartItem i;
    i.Kind = TChartItem::ciRect;
    i.X1 = X1, i.Y1 = Y1, i.X2 = X2, i.Y2 = Y2;
    i.Pen = Pen;
    i.Brush = Brush;
    return i;
}

TChartItem Line(int X1, int Y1, int X2, int Y2, QColor Pen, int Width = 1, Qt::PenStyle Style = Qt::SolidLine)
{
    TChartItem i;
    i.Kind = TChartItem::ciLine;
    i.X1 = X1, i.Y1 = Y1, i.X2 = X2, i.Y2 = Y2;
    i.Pen = Pen;
    i.PenWidth = Width;
    i.Style = Style;
    return i;
}

TChartItem Text(int X, int Y, const QString& Text, QColor Pen = Qt::black, bool Bold = false)
{
    TChartItem i;
    i.Kind = TChartItem::ciText;
    i.X1 = X, i.Y1 = Y;
    i.Text = Text;
    i.Pen = Pen;
    i.Bold = Bold;
    return i;
}

// Today's date in the user's short date format, for the coverage chart title.
QString ChartTodayText() { return ClockToday().toString(GFormatSettings().ShortDateFormat); }

} // namespace

QStringList TChartLayout::Texts() const
{
    QStringList texts;
    for (const TChartItem& i : Items)
        if (i.Kind == TChartItem::ciText)
            texts << i.Text;
    return texts;
}

// Worked through with X0 = 0 and B = 400: P = 50 gives round(200 / 100 x 50) = 100. P = 100 takes
// the logarithmic branch, 200 + round(log10(1) x 200) = 200. P = 500 gives 200 + round(0.699 x
// 200) = 340. P of 1000 and above gives 400, and P of 0 or below gives X0.
int CoverageBarEnd(int X0, int B, int P)
{
    // Percentages above 1000 count as 1000, so for B = 400 the bar never passes X0 + 400.
    if (P > 99)
        return X0 + B / 2 + RoundHalfEven(std::log10(std::min(P, 1000) / 100.0) * B * 0.5);
    // Negative percentages count as 0, so a bar never ends left of X0.
    return X0 + RoundHalfEven(B * 0.5 / 100 * std::max(P, 0));
}

QColor ComplianceFlagColour(TFlag Flag)
{
    switch (Flag) {
    case fcRed:
        return QColor(255, 0, 0);
    case fcGreen:
        return QColor(0, 128, 0);
    case fcYellow:
        return QColor(255, 255, 0);
    }
    // Any flag other than the three handled here is painted white.
    return QColor(255, 255, 255);
}

// Sizes follow from the text height h and the widest nutrient name w. Bars start at x0 = w + 10
// and span a fixed 400-pixel area, the chart is x0 + 430 wide, and rows sit round(1.2 h) apart.
// With h = 14 and three nutrients: Y = 115, the step is 17, B = round(50.4) = 50 and the height is
// 115 + 50 + 10 = 175.
TCoverageChartLayout LayoutCoverageChart(const TRationFigures& Figures, const QString& Caption,
                                         const QString& HorseName)
{
    TCoverageChartLayout l;
    TMeasure measure;
    const int h = measure.Height();
    int w = 0;
    for (const TNutrientFigure& f : Figures.Nutrients)
        w = std::max(w, measure.Width(f.DisplayName));
    const int x0 = w + 10;
    const int n = static_cast<int>(Figures.Nutrients.size());
    // Y is the top of the scale area, five text heights below the legend boxes at 45. Scale labels
    // sit at Y - 40 and ticks run from Y - 25 to Y - 20.
    const int Y = 45 + 5 * h;
    const int B = RoundHalfEven(n * 1.2 * h);
    const int step = RoundHalfEven(1.2 * h);
    l.X0 = x0;
    l.H = h;
    l.Width = x0 + 400 + 30;
    l.Height = Y + B + 10;

    // 1. White, then the title.
    l.Items << Rect(0, 0, l.Width, l.Height, Qt::white, Qt::white);
    // The title is the only bold item in the chart.
    l.Items << Text(5, 2, Caption + QStringLiteral(": ") + HorseName + u' ' + ChartTodayText(), Qt::black, true);
    // 2. Legend.
    const struct {
        int Dx;
        const char* Key;
        TFlag Flag;
    } legend[] = {{0, "BelowRequirementTxt", fcRed}, {150, "OptimalTxt", fcGreen}, {300, "AboveOptimalTxt", fcYellow}};
    // Legend entries stand 0, 150 and 300 pixels right of x0, each a label at y 30 above an
    // 80-pixel box of its flag's colour.
    for (const auto& e : legend) {
        l.Items << Text(x0 + e.Dx, 30, TranslateText(QString::fromLatin1(e.Key)));
        l.Items << Rect(x0 + e.Dx, 45, x0 + e.Dx + 80, 45 + h, Qt::black, ComplianceFlagColour(e.Flag));
    }
    // 3. Scale.
    const QColor blue(0, 0, 255);
    auto centred = [&](int X, int Yt, const QString& Label) {
        l.Items << Text(X - measure.Width(Label) / 2, Yt, Label);
    };
    // The linear half maps 0 to 100 % onto the first 200 pixels, so 50 % sits at x0 + 100.
    const std::pair<int, const char*> linear[] = {{0, "0%"}, {100, "50%"}, {200, "100%"}};
    for (const auto& [dx, label] : linear) {
        centred(x0 + dx, Y - 40, QString::fromLatin1(label));
        l.Items << Line(x0 + dx, Y - 25, x0 + dx, Y - 20, blue);
    }
    l.Items << Line(x0, Y - 20, x0 + 400, Y - 20, blue);
    l.Items << Line(x0, Y + B, x0 + 400, Y + B, blue);
    // Ticks for 200 % to 1000 % sit at x0 + 200 + round(log10(i) x 200): i = 2 gives x0 + 260 and
    // i = 10 gives x0 + 400. Only 200, 500 and 1000 % are labelled and get a dotted line down to
    // the bottom line.
    for (int i = 2; i <= 10; ++i) {
        const int x = x0 + 200 + RoundHalfEven(std::log10(double(i)) * 200);
        l.Items << Line(x, Y - 25, x, Y - 20, blue);
        if (i == 2 || i == 5 || i == 10) {
            centred(x, Y - 40, QString::number(i * 100) + u'%');
            l.Items << Line(x, Y - 25, x, Y + B, blue, 1, Qt::DotLine);
        }
    }
    l.Items << Line(x0, Y - 25, x0, Y + B, blue);
    // The red line marks 100 % coverage, where the linear half meets the logarithmic one.
    l.Items << Line(x0 + 200, Y - 20, x0 + 200, Y + B, QColor(255, 0, 0));
    // 4. Rows.
    int y = Y - 15;
    // Rows start at Y - 15. Names are right-aligned to end at w + 5, five pixels before the bars
    // at x0.
    for (const TNutrientFigure& f : Figures.Nutrients) {
        l.Items << Text(w + 5 - measure.Width(f.DisplayName), y, f.DisplayName);
        TCoverageBar bar;
        bar.Nutrient = f.Nutrient;
        bar.Y = y;
        bar.Colour = ComplianceFlagColour(f.ChartFlag);
        // A nutrient without a requirement gets XEnd == x0, an empty bar that the narrow-bar rule
        // paints in its own colour.
        bar.XEnd = f.HasRequirement() ? CoverageBarEnd(x0, 400, f.ChartPercent()) : x0;
        l.Bars << bar;
        // A bar too narrow for an outline with a filling inside is all in its flag's colour.
        l.Items << Rect(x0, y, bar.XEnd, y + h, bar.XEnd - x0 < KLeastOutlinedBar ? bar.Colour : QColor(Qt::black),
                        bar.Colour);
        y += step;
    }
    return l;
}

// Width and height are raised to at least 1. When the figures are not shown, the layout returns at
// that size with no items, bars or marks, so nothing is drawn on it.
TDryMatterGaugeLayout LayoutDryMatterGauge(const TDryMatterFigures& Figures, int Width, int Height)
{
    TDryMatterGaugeLayout l;
    l.Width = std::max(1, Width);
    l.Height = std::max(1, Height);
    if (!Figures.Shown)
        return l;
    TMeasure measure;
    const int h = measure.Height();
    l.H = h;
    // x maps kilograms per 100 kg body weight onto the width, over a scale of 0 to 4: at a width
    // of 400, x(1) = 100 and x(2.5) = 250.
    auto x = [&](double v) { return RoundHalfEven(v * l.Width / 4.0); };
    const QColor red(255, 0, 0), yellow(255, 255, 0), green(0, 128, 0);

    l.Items << Rect(0, 0, l.Width, l.Height, Qt::black, Qt::white);
    const QString title = TranslateText(QStringLiteral("DMControlTxt"));
    l.Items << Text((l.Width - measure.Width(title)) / 2, 2, title);

    const double d = Figures.D, m = Figures.M;
    // Up to the maximum, a single bar is coloured by d itself: red below 1, yellow below 1.5 and
    // green from 1.5. Above the maximum, a green bar runs to m and a red one shows the excess.
    // With d = 2.5, m = 2 and width 400, green runs from 0 to 200 and red from 200 to 250.
    if (d <= m) {
        const QColor c = d < 1 ? red : d < 1.5 ? yellow : green;
        l.Bars << TGaugeBar{0, x(d), c};
    } else {
        l.Bars << TGaugeBar{0, x(m), green};
        l.Bars << TGaugeBar{x(m), x(m) + RoundHalfEven((d - m) * l.Width / 4.0), red};
    }
    for (const TGaugeBar& b : l.Bars)
        l.Items << Rect(b.X1, h + 28, b.X2, h + 48, b.Colour, b.Colour);

    // The marks at 1 and at the maximum are red and two pixels wide; 1.5 and 2 are thin black
    // marks. Each label ends three pixels left of its line.
    l.Marks << TGaugeMark{x(1), QStringLiteral("1"), red, 2};
    l.Marks << TGaugeMark{x(1.5), QStringLiteral("1.5"), Qt::black, 1};
    l.Marks << TGaugeMark{x(2), QStringLiteral("2"), Qt::black, 1};
    if (m > 2.75)
        l.Marks << TGaugeMark{x(2.5), QStringLiteral("2.5"), Qt::black, 1};
    // The maximum is labelled with one decimal, so m = 2.36 reads "2.4".
    l.Marks << TGaugeMark{x(m), QString::number(m, 'f', 1), red, 2};
    for (const TGaugeMark& mark : l.Marks) {
        l.Items << Line(mark.X, h + 12, mark.X, h + 47, mark.Colour, mark.PenWidth);
        l.Items << Text(mark.X - 3 - measure.Width(mark.Label), h + 10, mark.Label, mark.Colour);
    }

    // The three text lines stand one text height apart, below the bar band that spans y = h + 28
    // to h + 48.
    l.Items << Text(5, 3 * h + 28, Figures.Intake);
    l.Items << Text(5, 4 * h + 28, TranslateText(QStringLiteral("StatusTxt")) + QStringLiteral(": ") + Figures.Status);
    l.Items << Text(5, 5 * h + 28, TranslateText(QStringLiteral("AdviceTxt")) + QStringLiteral(": ") + Figures.Advice);
    return l;
}

// The canvas has the layout's size. If no painter can begin on it, it is returned as created, with
// no items drawn.
QImage PaintChartLayout(const TChartLayout& Layout)
{
    QImage image = NewDrawCanvas(Layout.Width, Layout.Height);
    QPainter p;
    if (!BeginCanvasPainter(p, &image))
        return image;
    // Items are drawn in list order. Each item sets the pen, brush or font it uses, so none
    // depends on state left by another. A text's pen is always one pixel wide, whatever its
    // PenWidth says.
    for (const TChartItem& i : Layout.Items) {
        switch (i.Kind) {
        case TChartItem::ciRect:
            p.setPen(QPen(i.Pen, i.PenWidth, i.Style));
            p.setBrush(i.Brush);
            CanvasRectangle(p, i.X1, i.Y1, i.X2, i.Y2);
            break;
        case TChartItem::ciLine:
            p.setPen(QPen(i.Pen, i.PenWidth, i.Style));
            CanvasLine(p, i.X1, i.Y1, i.X2, i.Y2);
            break;
        case TChartItem::ciText:
            p.setFont(CanvasFont(8, i.Bold));
            p.setPen(QPen(i.Pen, 1));
            CanvasTextOut(p, i.X1, i.Y1, i.Text);
            break;
        }
    }
    p.setBrush(Qt::white);
    p.end();
    return image;
}
