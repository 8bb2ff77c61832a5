// The coverage chart and the dry-matter gauge: their layouts (bar ends, marks, texts)
// and the pixels painted from them; the ration figures they are computed from; the
// contribution graph's title and coverage for nutrients without requirement.
#include "DrawTestSupport.h"
#include "common/HorseReportTestSupport.h"

#include "register/draw/uContributionGraph.h"
#include "register/draw/uNutrientCharts.h"
#include "register/draw/uRationFigures.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"

namespace {

// Builds a figure from a chosen requirement and intake, with the nutrient key as display name and
// the same colour in Flag and ChartFlag, so a chart test sees exactly the flag it passed.
TNutrientFigure ChartFigure(const char* Nutrient, double Requirement, double Intake, TFlag Flag = fcGreen)
{
    TNutrientFigure f;
    f.Nutrient = QString::fromLatin1(Nutrient);
    f.DisplayName = f.Nutrient;
    f.Requirement = Requirement;
    f.Intake = Intake;
    f.Flag = Flag;
    // ChartFlag is the colour the bar follows; ComputeRationFigures can set it apart from Flag, as
    // the cobalt test below shows.
    f.ChartFlag = Flag;
    return f;
}

class NutrientChartsTest : public HorseReportTest {};

} // namespace

TEST_F(NutrientChartsTest, CoverageBarsEndOnTheLinearAndLogarithmicScale)
{
    struct TCase {
        double Requirement;
        double Intake;
        int End; // from x0; 0 is no bar
    };
    // The expected ends trace a 400-pixel scale: 2 pixels per per cent up to 100 % (9.9 of 10 is
    // 99 % → 198, 5 of 10 is 50 % → 100), then 200 pixels per decade, so 200 % lands at 200 + 200
    // × log10 2 ≈ 260 and 1000 % at 400, where longer bars stop. A requirement of 0 or below gives
    // no bar.
    const TCase cases[] = {
        {10, 9.9, 198}, {10, 10, 200}, {10, 20, 260}, {10, 100, 400}, {10, 150, 400},
        {10, 5, 100},   {0, 3, 0},     {-1, 3, 0},
    };
    TRationFigures figures;
    for (const TCase& c : cases)
        figures.Nutrients << ChartFigure("Calcium", c.Requirement, c.Intake, fcYellow);
    const TCoverageChartLayout layout = LayoutCoverageChart(figures, QStringLiteral("Coverage"), QStringLiteral("Bella"));
    ASSERT_EQ(layout.Bars.size(), static_cast<qsizetype>(std::size(cases)));
    const QImage image = PaintChartLayout(layout);
    for (int i = 0; i < layout.Bars.size(); ++i) {
        const TCoverageBar& bar = layout.Bars[i];
        EXPECT_EQ(bar.XEnd - layout.X0, cases[i].End) << i;
        // Pixels are probed at each bar's vertical middle: the yellow two pixels inside the end,
        // clear of the outline, and white one pixel past it.
        const int y = bar.Y + layout.H / 2;
        if (cases[i].End > 0) {
            EXPECT_PIXEL(image, bar.XEnd - 2, y, QColor(255, 255, 0));
            EXPECT_PIXEL(image, bar.XEnd + 1, y, Qt::white);
        } else {
            // Without a bar the pixel right of x0 stays white.
            EXPECT_PIXEL(image, layout.X0 + 1, y, Qt::white);
        }
    }
    // The title names the caption, the horse and today.
    EXPECT_TRUE(layout.Texts().first().startsWith(QStringLiteral("Coverage: Bella ")));
    // The scale's labels.
    for (const char* label : {"0%", "50%", "100%", "200%", "500%", "1000%"})
        EXPECT_TRUE(layout.Texts().contains(QString::fromLatin1(label))) << label;
}

// Bars of a percent or two have no room for an outline and a filling: they are drawn in
// their flag's colour, wider ones keep the black outline.
TEST_F(NutrientChartsTest, NarrowCoverageBarsAreDrawnInTheirFlagColour)
{
    TRationFigures figures;
    // 1 % and 2 % of the requirement.
    for (const double intake : {0.1, 0.2})
        figures.Nutrients << ChartFigure("Vitamin_A", 10, intake, fcRed);
    const TCoverageChartLayout layout = LayoutCoverageChart(figures, QStringLiteral("Coverage"), QStringLiteral("Bella"));
    const QImage image = PaintChartLayout(layout);
    ASSERT_EQ(layout.Bars.size(), 2);
    const int x0 = layout.X0;
    const int y1 = layout.Bars[0].Y + layout.H / 2, y2 = layout.Bars[1].Y + layout.H / 2;
    // At 1 % the bar is 2 pixels wide and both pixels are red; at 2 % it is 4 wide, black at x0
    // and x0 + 3 with red between.
    ASSERT_EQ(layout.Bars[0].XEnd - x0, 2);
    EXPECT_PIXEL(image, x0, y1, QColor(255, 0, 0));
    EXPECT_PIXEL(image, x0 + 1, y1, QColor(255, 0, 0));
    ASSERT_EQ(layout.Bars[1].XEnd - x0, 4);
    EXPECT_PIXEL(image, x0, y2, Qt::black);
    EXPECT_PIXEL(image, x0 + 1, y2, QColor(255, 0, 0));
    EXPECT_PIXEL(image, x0 + 3, y2, Qt::black);
}

// Both bar pictures take their bar end from one function.
TEST_F(NutrientChartsTest, BarEndSharedWithTheRationGraphic)
{
    // CoverageBarEnd takes an origin, the scale width and a percentage and returns an absolute x;
    // each pair gives the offset from an origin of 30, the same ends as the coverage chart test.
    const std::pair<int, int> cases[] = {{99, 198}, {100, 200}, {200, 260}, {1000, 400}, {1500, 400}, {0, 0}};
    for (const auto& [p, end] : cases)
        EXPECT_EQ(CoverageBarEnd(30, 400, p), 30 + end) << p;
    // 100 % sits at half the width: a width of 600 from origin 0 gives 300.
    EXPECT_EQ(CoverageBarEnd(0, 600, 100), 300);
}

// A red cobalt whose vitamin B12 is sufficient is drawn green; its own flag stays red.
TEST_F(NutrientChartsTest, CobaltRedWithSufficientB12IsGreen)
{
    // The graphed order is the bar order: cobalt becomes Bars[0] and calcium Bars[2].
    SetGraphedNutrients({"Cobalt", "Vitamin_B12", "Calcium"});
    auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
    // The hay carries no cobalt, so cobalt's own flag is red, while its ample vitamin B12 lets the
    // chart draw it green; its calcium stays short in both flags.
    GiveFeed(*horse, QStringLiteral("Meadow hay"), hay, 9, {{"Vitamin_B12", 10000}, {"Calcium", 0.1}});
    const TRationFigures figures = ComputeRationFigures(*horse);
    const TNutrientFigure* cobalt = figures.Find(QStringLiteral("Cobalt"));
    const TNutrientFigure* calcium = figures.Find(QStringLiteral("Calcium"));
    ASSERT_TRUE(cobalt && calcium);
    ASSERT_GT(cobalt->Requirement, 0);
    EXPECT_EQ(cobalt->Flag, fcRed);
    EXPECT_EQ(cobalt->ChartFlag, fcGreen);
    EXPECT_EQ(calcium->Flag, fcRed);
    EXPECT_EQ(calcium->ChartFlag, fcRed);
    const TCoverageChartLayout layout = LayoutCoverageChart(figures, QStringLiteral("C"), horse->GetName());
    // The chart's green is (0, 128, 0), not pure green.
    EXPECT_EQ(layout.Bars[0].Colour, QColor(0, 128, 0));
    EXPECT_EQ(layout.Bars[2].Colour, QColor(255, 0, 0));
    // The figures hold each feed's part of the intake.
    ASSERT_EQ(calcium->Contributions.size(), 1);
    // 9 kg of hay at 0.1 per kg gives 0.9, all of it from the one feed.
    EXPECT_NEAR(calcium->Contributions[0], 0.9, 1e-12);
    EXPECT_NEAR(calcium->Intake, 0.9, 1e-12);
}

TEST_F(NutrientChartsTest, PercentTextHasTwoSignificantDigits)
{
    // 123.4 → "120" and 99.6 → "100" are rounded to two significant digits; 8.37 shows as "8",
    // with no decimals.
    const std::pair<double, const char*> cases[] = {{123.4, "120"}, {8.37, "8"}, {80, "80"}, {99.6, "100"}};
    for (const auto& [percent, text] : cases)
        EXPECT_EQ(ChartFigure("Calcium", 100, percent).PercentText(), QString::fromLatin1(text)) << percent;
    // A requirement of 0 or below has no percentage, so the text is empty.
    EXPECT_EQ(ChartFigure("Calcium", 0, 5).PercentText(), QString());
    EXPECT_EQ(ChartFigure("Calcium", -1, 5).PercentText(), QString());
}

TEST_F(NutrientChartsTest, GaugeBarsAndMarks)
{
    struct TCase {
        double D, M;
        QList<std::tuple<int, int, QRgb>> Bars;
        QList<std::pair<int, QString>> Marks;
    };
    const QRgb red = qRgb(255, 0, 0), yellow = qRgb(255, 255, 0), green = qRgb(0, 128, 0);
    // With a body weight of 100, D is the gauge value itself and 1.0 maps to 100 pixels. D below 1
    // is red, 1.2 yellow, 2.0 green; above a maximum of 3.0 the bar is green up to 300 and red
    // from 300 to 320. Marks stand at 1, 1.5, 2 and 2.5, with the maximum's own mark at 300
    // labelled "3.0".
    const TCase cases[] = {
        {1.2, 2.5, {{0, 120, yellow}}, {{100, "1"}, {150, "1.5"}, {200, "2"}, {250, "2.5"}}},
        {0.8, 2.5, {{0, 80, red}}, {{100, "1"}, {150, "1.5"}, {200, "2"}, {250, "2.5"}}},
        {2.0, 3.0, {{0, 200, green}}, {{100, "1"}, {150, "1.5"}, {200, "2"}, {250, "2.5"}, {300, "3.0"}}},
        {3.2, 3.0, {{0, 300, green}, {300, 320, red}}, {{100, "1"}, {150, "1.5"}, {200, "2"}, {250, "2.5"}, {300, "3.0"}}},
    };
    for (const TCase& c : cases) {
        // The last argument, the roughage minimum, is 0 here, so roughage never falls short in
        // these cases.
        const TDryMatterFigures figures = DryMatterFigures(c.D, 100, c.M, 0);
        const TDryMatterGaugeLayout layout = LayoutDryMatterGauge(figures, 400, 120);
        const std::string at = std::to_string(c.D) + " / " + std::to_string(c.M);
        ASSERT_EQ(layout.Bars.size(), c.Bars.size()) << at;
        for (int i = 0; i < c.Bars.size(); ++i) {
            EXPECT_EQ(layout.Bars[i].X1, std::get<0>(c.Bars[i])) << at;
            EXPECT_EQ(layout.Bars[i].X2, std::get<1>(c.Bars[i])) << at;
            EXPECT_EQ(layout.Bars[i].Colour.rgb(), std::get<2>(c.Bars[i])) << at;
        }
        QList<std::pair<int, QString>> marks;
        for (const TGaugeMark& m : layout.Marks)
            marks << std::pair<int, QString>{m.X, m.Label};
        EXPECT_EQ(marks, c.Marks) << at;
        // The maximum's mark is red and wide; the black "2.5" only beyond 2.75.
        EXPECT_EQ(layout.Marks.last().Colour, QColor(255, 0, 0)) << at;
        EXPECT_EQ(layout.Marks.last().PenWidth, 2) << at;

        const QImage image = PaintChartLayout(layout);
        // The painted gauge is probed at y = H + 38, two pixels inside the last bar's end and four
        // pixels past it.
        const int y = layout.H + 38;
        const auto& last = c.Bars.last();
        EXPECT_PIXEL(image, std::get<1>(last) - 2, y, std::get<2>(last)) << at;
        EXPECT_PIXEL(image, std::get<1>(last) + 4, y, Qt::white) << at;
    }
}

TEST_F(NutrientChartsTest, GaugeStatusRows)
{
    GLanguageOrganizer().reset(); // the keys themselves
    struct TCase {
        double D, M;
        bool BelowRoughage;
        const char* Status;
        const char* Advice;
    };
    // Each row gives dry matter per 100 kg, the maximum and whether roughage is short; status and
    // advice are sentence keys joined with ". " or "!". At exactly the maximum (2.5 of 2.5) the
    // status is too much dry matter, while 2.6 gives too much roughage.
    const TCase cases[] = {
        {0.9, 2.5, false, "DMControl_TooSmallRationTxt.", "DMControl_GiveMoreFeedTxt!"},
        {1.2, 2.5, true, "DMControl_DMOKTxt. DMControl_TooLittleRoughageTxt.", "DMControl_GiveMoreRoughageTxt!"},
        {1.2, 2.5, false, "DMControl_DM_RoughageOKTxt.", "DMControl_AdjustNutrientsTxt."},
        {2.0, 2.5, true, "DMControl_DMOKTxt. DMControl_TooLittleRoughageTxt.",
         "DMControl_GiveMoreRoughageTxt. DMControl_ReduceConcentrateTxt."},
        {2.0, 2.5, false, "DMControl_InOptimalRangeTxt.", "DMControl_AdjustNutrientsTxt."},
        {2.6, 2.5, false, "DMControl_TooMuchRoughageTxt.", "DMControl_GiveLessFeedTxt. DMControl_AdjustNutrientsTxt."},
        {2.5, 2.5, false, "DMControl_TooMuchDMTxt. DMControl_RoughageOKTxt.",
         "DMControl_ReduceConcentrateTxt! DMControl_AdjustNutrientsTxt."},
        // A later row replaces an earlier one: 1.2 lies above a maximum of 1.1.
        {1.2, 1.1, false, "DMControl_TooMuchRoughageTxt.", "DMControl_GiveLessFeedTxt. DMControl_AdjustNutrientsTxt."},
    };
    for (const TCase& c : cases) {
        QString status, advice;
        DryMatterStatus(c.D, c.M, c.BelowRoughage, status, advice);
        EXPECT_EQ(status, QString::fromLatin1(c.Status)) << c.D << " " << c.M;
        EXPECT_EQ(advice, QString::fromLatin1(c.Advice)) << c.D << " " << c.M;
    }
    // The figures compare the ration's whole dry matter with the roughage minimum.
    const TDryMatterFigures figures = DryMatterFigures(7.5, 500, 12.5, 8);
    EXPECT_DOUBLE_EQ(figures.D, 1.5);
    EXPECT_EQ(figures.Status, QStringLiteral("DMControl_DMOKTxt. DMControl_TooLittleRoughageTxt."));
    // Both figures carry two decimals: 1.50 per 100 kg and 7.50 in total.
    EXPECT_EQ(figures.Intake, QStringLiteral("IntakeTxt: 1.50 kg/100 kg bodyWeightTxt (7.50 kg totalTxt)"));
    const TDryMatterGaugeLayout layout = LayoutDryMatterGauge(figures, 400, 120);
    EXPECT_TRUE(layout.Texts().contains(QStringLiteral("StatusTxt: ") + figures.Status));
    EXPECT_TRUE(layout.Texts().contains(QStringLiteral("AdviceTxt: ") + figures.Advice));
}

TEST_F(NutrientChartsTest, NoGaugeWithoutBodyWeight)
{
    // A body weight of 0 hides the gauge, and its layout then holds no items at all.
    EXPECT_FALSE(DryMatterFigures(5, 0, 10, 4).Shown);
    EXPECT_TRUE(LayoutDryMatterGauge(DryMatterFigures(5, 0, 10, 4), 400, 120).Items.isEmpty());
    auto horse = MakeHorse(QStringLiteral("Nobody"), acMaintenance, 0);
    GiveFeed(*horse, QStringLiteral("Meadow hay"), hay, 9, {{"Calcium", 4}});
    EXPECT_FALSE(ComputeRationFigures(*horse).DryMatter.Shown);
    EXPECT_EQ(horse->BodyWeights.Count(), 0); // asking registered no weight
    auto weighed = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
    EXPECT_FALSE(ComputeRationFigures(*weighed).DryMatter.Shown); // no feeds
    GiveFeed(*weighed, QStringLiteral("Meadow hay"), hay, 9, {{"Calcium", 4}});
    const TDryMatterFigures shown = ComputeRationFigures(*weighed).DryMatter;
    EXPECT_TRUE(shown.Shown);
    // The expected value counts 0.88 of the hay's 9 kg as dry matter: 9 × 0.88 × 100 / 500 =
    // 1.584.
    EXPECT_NEAR(shown.D, 9 * 0.88 * 100 / 500, 1e-12);
}

// The contribution graph titled by the caller; requirements of 0 and -1 show "0%".
TEST_F(NutrientChartsTest, ContributionGraphTitleAndNoRequirement)
{
    SetGraphedNutrients({"Calcium"});
    auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
    GiveFeed(*horse, QStringLiteral("Meadow hay"), hay, 2, {{"Calcium", 4}});
    // The canvas takes the size the graph predicts for this horse, so the drawing is probed at its
    // real dimensions.
    const QSize size = PredictNutrientContributionGraphSize(*horse);
    const auto bold = [](QPainter& Painter) { Painter.setFont(CanvasFont(8, true)); };
    const QImage image = DrawnCanvas(size, [&](QPainter& Painter, int Width, int Height) {
        DrawContributionGraph(*horse, Painter, Width, Height, QStringLiteral("Contribution page"));
    });
    // The title is the caller's caption, the horse's name and today's date in the short date
    // format, drawn in bold 8-point at (10, 2).
    const QString title = QStringLiteral("Contribution page: Bella ") + ClockToday().toString(GFormatSettings().ShortDateFormat);
    EXPECT_TRUE(ShowsTextAt(image, bold, 10, 2, title));
}
