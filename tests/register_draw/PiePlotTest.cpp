// The pie picture: data set look-ups, the layout (radius, centre, slice angles, labels,
// legend) and the slices as drawn, probed inside each slice at its middle angle.
#include "DrawTestSupport.h"

#include "foundation/text/FormatSettings.h"
#include "register/draw/UFramePie.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int KPieWidth = 361;
constexpr int KPieHeight = 241;

TPlotDataSet PieSet(std::initializer_list<std::pair<const char*, double>> Items,
                    std::initializer_list<QColor> Colours = {Qt::red, Qt::green, Qt::blue, Qt::cyan})
{
    TPlotDataSet set;
    auto colour = Colours.begin();
    for (const auto& [name, value] : Items) {
        set.Add(std::make_unique<TPlotData>(QString::fromLatin1(name), value, *colour));
        if (colour + 1 != Colours.end())
            ++colour;
    }
    return set;
}

TPiePlotConfiguration PieConfig(bool Legend)
{
    TPiePlotConfiguration c;
    c.Plotheader = QStringLiteral("Carbohydrates");
    c.SHowVariableExplanations = Legend;
    return c;
}

// The pixel half way out from the centre on Degrees.
QPoint Inside(const TPieLayout& Layout, int Degrees)
{
    const double t = Degrees * std::numbers::pi / 180.0;
    return QPoint(int(std::lround(Layout.Centre.x() + Layout.Radius / 2.0 * std::cos(t))),
                  int(std::lround(Layout.Centre.y() - Layout.Radius / 2.0 * std::sin(t))));
}

int LabelWidth(const QString& Text)
{
    QImage canvas = NewDrawCanvas(10, 10);
    return QFontMetrics(CanvasFont(9), &canvas).horizontalAdvance(Text);
}

} // namespace

TEST(PiePlotDataSet, ValueTakesTheLastNameIgnoringAsciiCase)
{
    const TPlotDataSet set = PieSet({{"Hay", 1}, {"Oats", 6}, {"HAY", 3}});
    EXPECT_EQ(set.Count(), 3);
    EXPECT_DOUBLE_EQ(set.SumNutrients(), 10);
    EXPECT_DOUBLE_EQ(set.Value(QStringLiteral("hay")), 3);
    EXPECT_DOUBLE_EQ(set.Value(QStringLiteral("Straw")), 0);
    // Letters beyond ASCII are compared as they are.
    const TPlotDataSet nordic = PieSet({{"\xc3\x86", 1}});
    EXPECT_DOUBLE_EQ(nordic.Value(QString::fromUtf8("\xc3\xa6")), 0);
}

TEST(PiePlotDataSet, PercentAndAngleAreTruncated)
{
    struct TCase {
        double Value;
        int Pct;
        int Angle;
    };
    // Of a sum of 7: 14.28 % (51.4 degrees) and 85.71 % (308.6 degrees).
    const TPlotDataSet set = PieSet({{"A", 1}, {"B", 6}});
    for (const TCase& c : {TCase{1, 14, 51}, TCase{6, 85, 308}}) {
        const QString name = c.Value == 1 ? QStringLiteral("A") : QStringLiteral("B");
        EXPECT_EQ(set.pct(name), c.Pct) << c.Value;
        EXPECT_EQ(set.Angle(name), c.Angle) << c.Value;
    }
    const TPlotDataSet zero = PieSet({{"A", 0}, {"B", 0}});
    EXPECT_EQ(zero.pct(QStringLiteral("A")), 0);
    EXPECT_EQ(zero.Angle(QStringLiteral("A")), 0);
}

TEST(PiePlotLayoutTest, RadiusAndCentreWithAndWithoutLegend)
{
    const TPlotDataSet set = PieSet({{"A", 1}});
    const TPieLayout legend = PiePlotLayout(PieConfig(true), set, KPieWidth, KPieHeight, 500);
    EXPECT_EQ(legend.Radius, 45);
    EXPECT_EQ(legend.Centre, QPoint(180, 100));
    const TPieLayout plain = PiePlotLayout(PieConfig(false), set, KPieWidth, KPieHeight, 1);
    EXPECT_EQ(plain.Radius, 60);
    EXPECT_EQ(plain.Centre, QPoint(180, (KPieHeight - plain.TextHeight) / 2 + plain.TextHeight));
    EXPECT_FALSE(plain.Legend);
    EXPECT_TRUE(plain.Rows.isEmpty());
}

TEST(PiePlotLayoutTest, LongLabelsStayInsideThePicture)
{
    const TPlotDataSet set = PieSet({{"Vitamins and minerals of a long name", 1000}, {"Concentrate with a long name", 1000}});
    const TPieLayout l = PiePlotLayout(PieConfig(false), set, KPieWidth, KPieHeight, 1);
    ASSERT_EQ(l.Slices.size(), 2);
    for (const TPieSliceLayout& s : l.Slices) {
        EXPECT_GE(s.LabelAt.x(), 0) << s.Label.toStdString();
        EXPECT_LE(s.LabelAt.x() + LabelWidth(s.Label), l.Width) << s.Label.toStdString();
    }
}

TEST(PiePlotLayoutTest, SlicesLabelsAndPixels)
{
    const TPlotDataSet set = PieSet({{"Sugar", 1000}, {"Starch", 1000}, {"Fibre", 2000}});
    const TPieLayout l = PiePlotLayout(PieConfig(true), set, KPieWidth, KPieHeight, 500);
    const QImage image = DrawPiePlot(PieConfig(true), set, KPieWidth, KPieHeight, 500);
    ASSERT_EQ(l.Slices.size(), 3);
    struct TCase {
        int Start;
        int End;
        int Middle;
        bool Right;
        QColor Colour;
    };
    const TCase cases[] = {{0, 90, 45, false, Qt::red}, {90, 180, 135, true, Qt::green}, {180, 360, 270, true, Qt::blue}};
    for (int i = 0; i < 3; ++i) {
        const TPieSliceLayout& s = l.Slices.at(i);
        const TCase& c = cases[i];
        EXPECT_EQ(s.StartAngle, c.Start) << i;
        EXPECT_EQ(s.EndAngle, c.End) << i;
        EXPECT_EQ(s.MiddleAngle, c.Middle) << i;
        EXPECT_EQ(s.RightAligned, c.Right) << i;
        const int width = LabelWidth(s.Label);
        EXPECT_EQ(s.LabelAt.x(), c.Right ? s.LeaderTo.x() - width : s.LeaderTo.x()) << i;
        EXPECT_EQ(s.LabelAt.y(), s.LeaderTo.y() - l.TextHeight / 2) << i;
        const QPoint p = Inside(l, c.Middle);
        EXPECT_PIXEL(image, p.x(), p.y(), c.Colour);
    }
    EXPECT_EQ(l.Slices.at(0).Label, QStringLiteral("Sugar 1.000 kg/d"));
    EXPECT_EQ(l.Slices.at(2).Label, QStringLiteral("Fibre 2.000 kg/d"));
    // The leader line's outer end lies 1.15 radii out on the middle angle.
    EXPECT_EQ(l.Slices.at(2).LeaderTo, QPoint(180, 100 + RoundHalfEven(1.15 * 45)));
    EXPECT_PIXEL(image, 0, 0, Qt::black);
}

TEST(PiePlotLayoutTest, ZeroSumDrawsTheLastItemAsAFullDisc)
{
    const TPlotDataSet set = PieSet({{"Sugar", 0}, {"Starch", 0}});
    const TPieLayout l = PiePlotLayout(PieConfig(false), set, KPieWidth, KPieHeight, 1);
    const QImage image = DrawPiePlot(PieConfig(false), set, KPieWidth, KPieHeight, 1);
    for (const TPieSliceLayout& s : l.Slices) {
        EXPECT_EQ(s.MiddleAngle, 0);
        EXPECT_FALSE(s.RightAligned);
    }
    EXPECT_EQ(l.Slices.last().EndAngle, 360);
    for (int degrees : {10, 100, 200, 300})
        EXPECT_PIXEL(image, Inside(l, degrees).x(), Inside(l, degrees).y(), Qt::green);
}

TEST(PiePlotLayoutTest, OneNameTwiceTakesTheLaterAmountInBoth)
{
    const TPlotDataSet set = PieSet({{"Hay", 1000}, {"HAY", 3000}, {"Oats", 4000}});
    const TPieLayout l = PiePlotLayout(PieConfig(false), set, KPieWidth, KPieHeight, 1);
    EXPECT_EQ(l.Slices.at(0).EndAngle - l.Slices.at(0).StartAngle, 135);
    EXPECT_EQ(l.Slices.at(1).EndAngle - l.Slices.at(1).StartAngle, 135);
    EXPECT_EQ(l.Slices.at(0).Label, QStringLiteral("Hay 3.000 kg/d"));
    EXPECT_EQ(l.Slices.at(1).Label, QStringLiteral("HAY 3.000 kg/d"));
}

TEST(PiePlotLayoutTest, LegendColumnsAndAMissingBodyWeight)
{
    TPlotDataSet set;
    set.Add(std::make_unique<TPlotData>(QStringLiteral("Sugar"), 1000, Qt::red, QStringLiteral("too much"), Qt::red));
    set.Add(std::make_unique<TPlotData>(QStringLiteral("Fibre"), 5000, Qt::green));
    const TPieLayout l = PiePlotLayout(PieConfig(true), set, KPieWidth, KPieHeight, 500);
    const int th = l.TextHeight;
    EXPECT_EQ(l.LegendLineY, KPieHeight - 3 * th - th / 2);
    ASSERT_EQ(l.Rows.size(), 2);
    EXPECT_EQ(l.Rows.at(0).Name, QStringLiteral("Sugar: "));
    EXPECT_TRUE(l.Rows.at(0).Amount.startsWith(QStringLiteral("2.00 g/kg "))) << l.Rows.at(0).Amount.toStdString();
    EXPECT_EQ(l.Rows.at(1).Y - l.Rows.at(0).Y, th);
    EXPECT_EQ(l.Rows.at(0).Y, l.LegendLineY + th / 5);
    EXPECT_EQ(l.Column1X, 5);
    EXPECT_EQ(l.Column2X, 5 + LabelWidth(QStringLiteral("Sugar: ")) + 5);
    EXPECT_EQ(l.Column3X, l.Column2X + std::max(LabelWidth(l.Rows.at(0).Amount), LabelWidth(l.Rows.at(1).Amount)) + 10);

    const QImage image = DrawPiePlot(PieConfig(true), set, KPieWidth, KPieHeight, 500);
    EXPECT_PIXEL(image, KPieWidth / 2, l.LegendLineY, Qt::black);

    // Without a positive body weight nothing is divided.
    for (int scaling : {0, -3}) {
        const TPieLayout none = PiePlotLayout(PieConfig(true), set, KPieWidth, KPieHeight, scaling);
        EXPECT_EQ(none.Rows.at(0).Amount, QStringLiteral("-")) << scaling;
    }
}

TEST(PiePlotLayoutTest, EmptySetDrawsFrameTitleAndLine)
{
    const TPlotDataSet set;
    const TPieLayout l = PiePlotLayout(PieConfig(true), set, KPieWidth, KPieHeight, 500);
    const QImage image = DrawPiePlot(PieConfig(true), set, KPieWidth, KPieHeight, 500);
    EXPECT_TRUE(l.Slices.isEmpty());
    EXPECT_PIXEL(image, 0, 0, Qt::black);
    EXPECT_PIXEL(image, KPieWidth - 1, KPieHeight - 1, Qt::black);
    EXPECT_PIXEL(image, 20, l.LegendLineY, Qt::black);
    EXPECT_TRUE(IsBlank(image, QRect(l.Centre.x() - l.Radius, l.Centre.y() - l.Radius, 2 * l.Radius, 2 * l.Radius)));
    // The title is drawn (something dark in its line).
    EXPECT_FALSE(IsBlank(image, QRect(1, l.TitleAt.y(), KPieWidth - 2, l.TextHeight)));
}
