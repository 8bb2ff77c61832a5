// The feed contribution graph: legend texts, segments per feed, colours of many feeds,
// a nutrient the ration lacks, the measured height of a wrapping legend and the PNG file.
#include "DrawTestSupport.h"
#include "common/HorseReportTestSupport.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "register/draw/uContributionGraph.h"

#include <cmath>

namespace {

const auto KArial8 = [](QPainter& Painter) { Painter.setFont(CanvasFont(8)); };

class ContributionGraphTest : public HorseReportTest {
protected:
    static void SetGraphed(std::initializer_list<const char*> Keys) { SetGraphedNutrients(Keys); }

    static QImage Draw(THorse& Horse, QSize* Size = nullptr)
    {
        const QSize size = PredictNutrientContributionGraphSize(Horse);
        if (Size)
            *Size = size;
        return DrawnCanvas(size, [&Horse](QPainter& Painter, int Width, int Height) {
            DrawContributionGraph(Horse, Painter, Width, Height);
        });
    }

    // x0: 10 + the widest graphed nutrient name + 5.
    static int BarStart(const QStringList& Nutrients)
    {
        int widest = 0;
        for (const QString& key : Nutrients)
            widest = std::max(widest, TextWidthIn(KArial8, GNutrientOrganizer()->GetName(key)));
        return 10 + widest + 5;
    }
};

TEST_F(ContributionGraphTest, LegendTexts)
{
    auto horse = MakeHorse(QStringLiteral("Test"), acMaintenance, 500);
    const int mineral = GiveFeed(*horse, QStringLiteral("Mineral mix"), vitminmix, 0.05, {{"Calcium", 200}});
    const int hay = GiveFeed(*horse, QStringLiteral("Meadow hay"), TFeedType::hay, 2.25, {{"Calcium", 4}});
    EXPECT_EQ(GiKGForStreng(*horse, mineral), QStringLiteral(" 0.050 kg Mineral mix"));
    EXPECT_EQ(GiKGForStreng(*horse, hay), QStringLiteral("   2.3 kg Meadow hay"));
    horse->FeedList->RemoveInfo(hay);
    EXPECT_EQ(GiKGForStreng(*horse, hay), QStringLiteral("   0.0 kg Meadow hay"));
}

// Feeds giving 75 % and 25 % of the calcium draw 225 and 75 pixels, the first feed (in
// type order) at the left; a nutrient the ration lacks shows "0%" and no bar.
TEST_F(ContributionGraphTest, SegmentsPerFeedAndAMissingNutrient)
{
    SetGraphed({"Calcium", "Vitamin_D"});
    auto horse = MakeHorse(QStringLiteral("Test"), acMaintenance, 500);
    GiveFeed(*horse, QStringLiteral("Oats"), grain, 1, {{"Calcium", 25}});
    GiveFeed(*horse, QStringLiteral("Meadow hay"), TFeedType::hay, 1, {{"Calcium", 75}});
    QSize size;
    const QImage image = Draw(*horse, &size);
    const int h = TextHeightIn(KArial8);
    const int x0 = BarStart({QStringLiteral("Calcium"), QStringLiteral("Vitamin_D")});
    const int top = 20 + 45;
    const int y = top + h / 2;
    EXPECT_PIXEL(image, x0, y, Qt::blue);
    EXPECT_PIXEL(image, x0 + 1, y, QColor(0, 128, 0));
    EXPECT_PIXEL(image, x0 + 224, y, QColor(0, 128, 0));
    EXPECT_PIXEL(image, x0 + 225, y, QColor(255, 0, 0));
    EXPECT_PIXEL(image, x0 + 299, y, QColor(255, 0, 0));
    EXPECT_PIXEL(image, x0 + 300, y, Qt::blue);
    EXPECT_PIXEL(image, x0 + 150, top, Qt::black);
    EXPECT_PIXEL(image, x0 + 150, top + h, Qt::black);

    const int missing = top + RoundHalfEven(1.3 * h);
    EXPECT_TRUE(IsBlank(image, QRect(x0 + 1, missing + 1, 299, h - 1)));
    const int xP = TextWidthIn(KArial8, QStringLiteral("0000%")) + x0 + 310;
    EXPECT_TRUE(ShowsTextAt(image, KArial8, xP - TextWidthIn(KArial8, QStringLiteral("0%")), missing,
                            QStringLiteral("0%")));
    EXPECT_EQ(size.height(), 65 + 2 * RoundHalfEven(1.3 * h) + 25);
}

// Sixteen feeds, each a sixteenth of the calcium: the fifteenth and sixteenth share
// (128, 128, 0); the legend wraps, and the measured height holds every row and the
// scale below them.
TEST_F(ContributionGraphTest, ManyFeedsAndAWrappingLegend)
{
    SetGraphed({"Energy", "Protein", "Calcium"});
    auto horse = MakeHorse(QStringLiteral("Test"), acMaintenance, 500);
    for (int k = 0; k < 16; ++k)
        GiveFeed(*horse, QStringLiteral("Concentrate number %1 of the yard").arg(k + 10, 2, 10, QLatin1Char('0')),
                 grain, 1, {{"Calcium", 5}, {"Energy", 2}, {"Protein", 50}});
    QSize size;
    const QImage image = Draw(*horse, &size);
    const int h = TextHeightIn(KArial8);
    const int step = RoundHalfEven(1.3 * h);

    // The legend rows, found by their first box at x = 10.
    int legendRows = 0;
    for (int y = 20; y < size.height() && Pixel(image, 10, y) == QColor(Qt::black); y += step)
        ++legendRows;
    ASSERT_GT(legendRows, 1);
    EXPECT_EQ(size.height(), 65 + (3 + legendRows - 1) * step + 25);

    const int x0 = BarStart({QStringLiteral("Energy"), QStringLiteral("Protein"), QStringLiteral("Calcium")});
    const int top = 20 + (legendRows - 1) * step + 45;
    const int lastRow = top + 2 * step;
    const int y = lastRow + h / 2;
    const auto segmentMiddle = [&](int K) { return x0 + RoundHalfEven((K + 0.5) * 300 / 16.0); };
    EXPECT_PIXEL(image, segmentMiddle(0), y, QColor(0, 128, 0));
    EXPECT_PIXEL(image, segmentMiddle(13), y, QColor(32, 178, 170));
    EXPECT_PIXEL(image, segmentMiddle(14), y, QColor(128, 128, 0));
    EXPECT_PIXEL(image, segmentMiddle(15), y, QColor(128, 128, 0));
    // The scale under the last row, with its labels, lies inside the picture.
    const int bottom = top + 3 * step;
    EXPECT_PIXEL(image, x0 + 15, bottom, Qt::blue);
    EXPECT_LE(bottom + 5 + h, size.height());
    EXPECT_TRUE(ShowsTextAt(image, KArial8, x0 + 300 - TextWidthIn(KArial8, QStringLiteral("100%")) / 2, bottom + 5,
                            QStringLiteral("100%")));

    // Measured at a width that holds the whole legend in one row, the height has no
    // further legend rows.
    QImage canvas = NewDrawCanvas(10, 10);
    QPainter painter;
    ASSERT_TRUE(BeginCanvasPainter(painter, &canvas));
    EXPECT_EQ(MeasureNutrientContributionGraphHeight(*horse, painter, 100000), 65 + 3 * step + 25);
    painter.end();
}

TEST_F(ContributionGraphTest, PngFileUnderASafeName)
{
    SetGraphed({"Calcium"});
    auto mare = MakeMare(QStringLiteral("Bella/Star: \"1\""));
    const QString path = GenerateContributionGraphPNGFile(*mare);
    EXPECT_EQ(path, TPreferences::TempFolder() + QStringLiteral("NutrientContribution_") +
                        SafeFileNamePart(mare->GetName()) + QStringLiteral(".png"));
    EXPECT_EQ(QImage(path, "PNG").size(), PredictNutrientContributionGraphSize(*mare));
}

} // namespace

TEST_F(ContributionGraphTest, GraphedNutrientNameWidthAndRowsHeight)
{
    QImage canvas = NewDrawCanvas(10, 10);
    QPainter painter;
    ASSERT_TRUE(BeginCanvasPainter(painter, &canvas));
    painter.setFont(CanvasFont(8));
    SetGraphed({});
    EXPECT_EQ(MaxGraphNutrientNameWidth(painter), 0);
    EXPECT_EQ(GraphNutrientRowsHeight(painter), 0);
    SetGraphed({"Calcium", "Phosphorus", "Vitamin_A"});
    EXPECT_EQ(MaxGraphNutrientNameWidth(painter) + 15, BarStart({"Calcium", "Phosphorus", "Vitamin_A"}));
    EXPECT_EQ(GraphNutrientRowsHeight(painter), std::lround(3 * 1.2 * CanvasTextHeight(painter)));
    painter.end();
}
