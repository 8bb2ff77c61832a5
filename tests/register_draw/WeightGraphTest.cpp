// The body weight graph: axes, weighings, the growth band of a young horse, the cases
// without a usable axis, and the horse window drawing its own chart.
#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "common/RecordingHorseStableWindows.h"
#include "register/horse/uHorse.h"
#include "register/draw/uWeightGraph.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QDate KToday(2026, 3, 5);
const QRgb KRed = qRgb(200, 0, 0);
const QRgb KBlue = qRgb(0, 70, 160);
const QRgb KGrey = qRgb(120, 120, 120);

double Day(int DaysFromToday) { return DateToDelphiSerial(KToday.addDays(DaysFromToday)); }

int NearestInt(double Value) { return int(std::nearbyint(Value)); }

// The plot's formulas with the axis written out by the test.
int X(double Day, double Start, double End) { return 60 + NearestInt(820 * (Day - Start) / (End - Start)); }
int Y(double Kg, double Top) { return 340 - NearestInt(320 * Kg / Top); }

int CountColour(const QImage& Image, QRgb Colour)
{
    int count = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            count += Image.pixel(x, y) == Colour;
    return count;
}

class WeightGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFixedClock(QDateTime(KToday, QTime(9, 30)));
        ASSERT_TRUE(FDir.isValid());
    }
    QString File(const QString& Name) const { return FDir.filePath(Name); }

    QTemporaryDir FDir;
};

TEST_F(WeightGraphTest, AxisStartAndTopFollowTheWeighings)
{
    const struct {
        int Span;
        int DaysEarly;
        double Heaviest;
        double Top;
    } cases[] = {
        {100, 3, 250, 275},
        {50, 2, 500, 550},
        {10, 0, 560, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Span);
        THorse horse(QStringLiteral("Bella"));
        horse.Data.AnimalCategory = acMaintenance;
        const double firstKg = c.Heaviest * 0.8;
        horse.BodyWeights.Add(Day(-c.Span), firstKg, 1);
        horse.BodyWeights.Add(Day(-c.Span / 2), c.Heaviest, 1);
        horse.BodyWeights.Add(Day(0), firstKg, 1);

        TWeightGraphAxes axes;
        ASSERT_TRUE(WeightGraphAxes(horse, axes));
        EXPECT_EQ(axes.Start, Day(-c.Span - c.DaysEarly));
        EXPECT_EQ(axes.End, Day(0));
        EXPECT_EQ(axes.Top, c.Top);

        const QImage image = DrawWeightGraph(horse);
        if (!qEnvironmentVariableIsEmpty("LYNVALE_DUMP_GRAPH"))
            image.save(QStringLiteral("/tmp/weight-graph-%1.png").arg(c.Span));
        ASSERT_EQ(image.size(), QSize(900, 400));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        const double start = Day(-c.Span - c.DaysEarly);
        const double end = Day(0);
        for (int i = 0; i < horse.BodyWeights.Count(); ++i) {
            const TWeight* w = horse.BodyWeights.GetWeight(i);
            EXPECT_EQ(image.pixel(X(w->Date, start, end), Y(w->Weight, c.Top)), KRed) << i;
        }
        // Axes and the top tick in black; the background white.
        EXPECT_EQ(image.pixel(400, 340), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(60, 100), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(56, 20), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(890, 10), qRgb(255, 255, 255));
        // An adult has no growth curve and no band.
        EXPECT_EQ(CountColour(image, KBlue), 0);
        EXPECT_EQ(CountColour(image, KGrey), 0);
    }
}

TEST_F(WeightGraphTest, YoungHorseGetsTheGrowthCurveAndItsBand)
{
    THorse foal(QStringLiteral("Foal"));
    foal.Data.AnimalCategory = acYoung;
    foal.Data.BirthDate = KToday.addDays(-400);
    foal.Data.ExpectedAdultWeight = 500;
    const int days[] = {-300, -200, -100, 0};
    for (int d : days)
        foal.BodyWeights.Add(Day(d), foal.TheoreticalBodyWeight(Day(d)) * 0.97, 1);

    TWeightGraphAxes axes;
    ASSERT_TRUE(WeightGraphAxes(foal, axes));
    const QImage image = DrawWeightGraph(foal);
    if (!qEnvironmentVariableIsEmpty("LYNVALE_DUMP_GRAPH"))
        image.save(QStringLiteral("/tmp/weight-graph-young.png"));
    for (int d : days) {
        SCOPED_TRACE(d);
        const double expected = foal.TheoreticalBodyWeight(Day(d));
        const int x = X(Day(d), axes.Start, axes.End);
        EXPECT_EQ(image.pixel(x, Y(expected, axes.Top)), KBlue);
        EXPECT_EQ(image.pixel(x, Y(expected * 0.95, axes.Top)), KGrey);
        EXPECT_EQ(image.pixel(x, Y(expected * 1.05, axes.Top)), KGrey);
        EXPECT_EQ(image.pixel(x, Y(expected * 0.97, axes.Top)), KRed);
    }
    // Single grey pixels only: two per weighing.
    EXPECT_EQ(CountColour(image, KGrey), 2 * int(std::size(days)));
}

TEST_F(WeightGraphTest, NoWeighingsNoFileAndAxesOfNoLengthAreWidened)
{
    THorse none(QStringLiteral("None"));
    EXPECT_FALSE(GenerateWeightGraphPNG(none, File(QStringLiteral("none.png"))));
    EXPECT_FALSE(QFile::exists(File(QStringLiteral("none.png"))));
    EXPECT_TRUE(DrawWeightGraph(none).isNull());

    // One weighing today: a time axis of one day, the weighing at its left end.
    THorse once(QStringLiteral("Once"));
    once.Data.AnimalCategory = acMaintenance;
    once.BodyWeights.Add(Day(0), 480, 1);
    const QString onceFile = File(QStringLiteral("once.png"));
    ASSERT_TRUE(GenerateWeightGraphPNG(once, onceFile));
    QImage read(onceFile, "PNG");
    ASSERT_EQ(read.size(), QSize(900, 400));
    EXPECT_EQ(read.pixel(60, Y(480, 550)), KRed);
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), DrawWeightGraph(once));

    // Only 0 kg, over two days: a weight axis of one step, the line on the time axis.
    THorse empty(QStringLiteral("Empty"));
    empty.Data.AnimalCategory = acMaintenance;
    empty.BodyWeights.Add(Day(-2), 0, 1);
    empty.BodyWeights.Add(Day(0), 0, 1);
    TWeightGraphAxes axes;
    ASSERT_TRUE(WeightGraphAxes(empty, axes));
    EXPECT_EQ(axes.Top, 25);
    EXPECT_TRUE(GenerateWeightGraphPNG(empty, File(QStringLiteral("empty.png"))));
    EXPECT_EQ(DrawWeightGraph(empty).pixel(880, 340), KRed);

    // One weighing of 0 kg today: both axes widened.
    THorse zeroToday(QStringLiteral("Zero"));
    zeroToday.Data.AnimalCategory = acMaintenance;
    zeroToday.BodyWeights.Add(Day(0), 0, 1);
    EXPECT_EQ(DrawWeightGraph(zeroToday).pixel(60, 340), KRed);

    // A weighing after today lies right of the plot area, a single one at its left end.
    THorse later(QStringLiteral("Later"));
    later.Data.AnimalCategory = acMaintenance;
    later.BodyWeights.Add(Day(-20), 400, 1);
    later.BodyWeights.Add(Day(5), 400, 1);
    ASSERT_TRUE(WeightGraphAxes(later, axes));
    EXPECT_GT(axes.X(Day(5)), 880);
    THorse tomorrow(QStringLiteral("Tomorrow"));
    tomorrow.Data.AnimalCategory = acMaintenance;
    tomorrow.BodyWeights.Add(Day(1), 400, 1);
    EXPECT_EQ(DrawWeightGraph(tomorrow).pixel(60, Y(400, 450)), KRed);
}

TEST_F(WeightGraphTest, AnOpenVisibleWindowDrawsItsOwnChart)
{
    TRecordingHorseStableWindows windows;
    THorse horse(QStringLiteral("Bella"));
    horse.BodyWeights.Add(Day(-10), 480, 1);
    const QString file = File(QStringLiteral("graph.png"));
    ASSERT_TRUE(windows.OpenHorseWindow(&horse));

    // Hidden: the horse draws the graph itself.
    EXPECT_TRUE(GenerateWeightGraphToPNG(horse, file));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(windows.Calls, QStringList{QStringLiteral("OpenHorseWindow")});
    QFile::remove(file);

    // Visible: the window's answer (the fake's false) and nothing drawn here.
    windows.ShowHorseWindow(&horse);
    EXPECT_FALSE(GenerateWeightGraphToPNG(horse, file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(windows.Calls.mid(2),
              (QStringList{QStringLiteral("GenerateWeightGraph"), QStringLiteral("SaveWeightGraphToPNG ") + file}));
}

} // namespace
