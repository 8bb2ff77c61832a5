// The ration bar graphic: its measured size, where each bar ends on the linear and the
// logarithmic half of the scale, and the PNG files.
#include "DrawTestSupport.h"
#include "common/HorseReportTestSupport.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/draw/uRationGraphic.h"
#include "register/stable/uStable.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

namespace {

// h and the widest of Names in Arial 8 on a 96-DPI canvas.
struct TArial8 {
    int H = 0;
    int Widest = 0;
};

TArial8 Arial8(const QStringList& Names)
{
    const auto font = [](QPainter& Painter) { Painter.setFont(CanvasFont(8)); };
    TArial8 m;
    m.H = TextHeightIn(font);
    for (const QString& name : Names)
        m.Widest = std::max(m.Widest, TextWidthIn(font, name));
    return m;
}

class RationGraphicTest : public HorseReportTest {
protected:
    static void SetGraphed(std::initializer_list<const char*> Keys) { SetGraphedNutrients(Keys); }

    static QImage Draw(THorse& Horse, QSize* Size = nullptr)
    {
        const QSize size = PredictRationGraphicsSize(Horse);
        if (Size)
            *Size = size;
        return DrawnCanvas(size, [&Horse](QPainter& Painter, int Width, int Height) {
            DrawGraphicRationImage(Horse, Painter, Width, Height);
        });
    }

    // A horse whose one feed gives Percent of its calcium requirement (a calcium value of
    // Value per kg when Percent is below 0).
    static std::unique_ptr<THorse> CalciumHorse(double Percent, double Value = 0)
    {
        auto horse = MakeHorse(QStringLiteral("Test"), acMaintenance, 500);
        const double requirement = horse->GetRequirement(QStringLiteral("Calcium"));
        EXPECT_GT(requirement, 0);
        GiveFeed(*horse, QStringLiteral("Feed"), grain, 1, {{"Calcium", Percent >= 0 ? requirement * Percent / 100 : Value}});
        return horse;
    }

    QTemporaryDir FDir;
};

// Graphed are the nutrients of "Requirementlist", in its order, that the user graphs and
// the horse takes in; the size follows the measures.
TEST_F(RationGraphicTest, MeasuredSizeOfTheMare)
{
    SetGraphed({"Selenium", "Fibre", "Vitamin_D", "Energy", "Protein", "Calcium"});
    auto mare = MakeMare();
    const QStringList graphed = GraphedRationNutrients(*mare);
    ASSERT_EQ(graphed, (QStringList{"Energy", "Protein", "Calcium", "Selenium"}));
    QStringList names;
    for (const QString& key : graphed)
        names << GNutrientOrganizer()->GetName(key);
    const TArial8 m = Arial8(names);
    const int n = 4;
    const QSize size = PredictRationGraphicsSize(*mare);
    EXPECT_EQ(size.width(), RoundHalfEven((m.Widest + 427) * 1.05));
    EXPECT_EQ(size.height(),
              RoundHalfEven((RoundHalfEven(4 * m.H + 3) + 18 + RoundHalfEven(0.7 * m.H) + n * RoundHalfEven(1.2 * m.H) + 40) * 1.05));

    const QImage rendered = RenderRationGraphic(*mare, 300, 120);
    EXPECT_EQ(rendered.size(), QSize(300, 120));
    EXPECT_EQ(rendered.format(), QImage::Format_RGB32);
}

// Without the schema "Requirementlist" the graphic keeps legend and scale, has no bars,
// and its height has no rows.
TEST_F(RationGraphicTest, NoBarsWithoutTheRequirementList)
{
    QString text = ReadReportFixture(HorseReportFixture(QStringLiteral("NutrientOrganizer-horse.xml")));
    text.replace(QRegularExpression(QStringLiteral("<NutrientSchema Name=\"Requirementlist\" >.*?</NutrientSchema>"),
                                    QRegularExpression::DotMatchesEverythingOption),
                 QString());
    const QString file = FDir.filePath(QStringLiteral("organizer.xml"));
    ASSERT_TRUE(SaveFileAtomically(file, text.toUtf8()));
    GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
    GNutrientOrganizer()->LoadfromXMLFile(file);
    GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));
    SetGraphed({"Energy", "Protein", "Calcium"});
    auto mare = MakeMare();

    const int h = Arial8({}).H;
    QSize size;
    const QImage image = Draw(*mare, &size);
    EXPECT_EQ(size.height(), RoundHalfEven((RoundHalfEven(4 * h + 3) + 18 + RoundHalfEven(0.7 * h) + 40) * 1.05));
    EXPECT_EQ(size.width(), RoundHalfEven(427 * 1.05));
    // The legend boxes are there; below them no pixel has a flag colour but the red
    // 100 % mark.
    const int x0 = 7;
    const int mark = x0 + RoundHalfEven((RoundHalfEven(size.width() * 0.96) - x0 + 1) * 0.5);
    EXPECT_PIXEL(image, x0 + 2, 18 + 2, QColor(255, 0, 0));
    const int below = 18 + RoundHalfEven(0.7 * h);
    for (int y = below; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = Pixel(image, x, y);
            ASSERT_FALSE(colour == QColor(0, 128, 0) || colour == QColor(255, 255, 0)) << x << ", " << y;
            ASSERT_TRUE(colour != QColor(255, 0, 0) || x == mark) << x << ", " << y;
        }
}

// Bars end at x0 + round(B x 0.5 / 100 x p) up to 99 % and at
// x0 + B div 2 + round(log10(p / 100) x B x 0.5) from 100 %, with p capped at 1000:
// probed just inside (outline, then the flag colour) and just beyond (white).
TEST_F(RationGraphicTest, BarEnds)
{
    SetGraphed({"Calcium"});
    const struct {
        double Percent;
        int Capped;
    } cases[] = {{100, 100}, {99, 99}, {50, 50}, {250, 250}, {1500, 1000}, {1000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Percent);
        auto horse = CalciumHorse(c.Percent);
        QSize size;
        const QImage image = Draw(*horse, &size);
        const TArial8 m = Arial8({GNutrientOrganizer()->GetName(QStringLiteral("Calcium"))});
        const int x0 = 2 + m.Widest + 5;
        const int R = RoundHalfEven(size.width() * 0.96);
        const int B = R - x0 + 1;
        const int e = c.Capped > 99 ? x0 + B / 2 + RoundHalfEven(std::log10(c.Capped / 100.0) * B * 0.5)
                                    : x0 + RoundHalfEven(B * 0.5 / 100 * c.Capped);
        if (c.Percent == 100) {
            EXPECT_EQ(e, x0 + B / 2);
        }
        if (c.Percent == 99) {
            EXPECT_EQ(e, x0 + RoundHalfEven(B * 0.495));
        }
        // Vertical lines cross every row: the left edge, the 100 % mark and 200 %, 500 %, 1000 %.
        QSet<int> lines{x0, x0 + RoundHalfEven(B * 0.5)};
        for (int i : {2, 5, 10})
            lines << x0 + RoundHalfEven(std::log10(double(i)) * B * 0.5) + RoundHalfEven(B * 0.5);
        const int top = RoundHalfEven(4 * m.H) + 18 - m.H - 2;
        const int y = top + m.H / 2;
        const QColor flag = horse->GetFlag(QStringLiteral("Calcium")) == fcGreen    ? QColor(0, 128, 0)
                            : horse->GetFlag(QStringLiteral("Calcium")) == fcYellow ? QColor(255, 255, 0)
                                                                                      : QColor(255, 0, 0);
        ASSERT_FALSE(lines.contains(e - 2));
        EXPECT_PIXEL(image, e - 2, y, flag);
        if (!lines.contains(e - 1)) {
            EXPECT_PIXEL(image, e - 1, y, Qt::black);
        }
        int beyond = e;
        while (lines.contains(beyond))
            ++beyond;
        EXPECT_PIXEL(image, beyond, y, Qt::white);
        EXPECT_PIXEL(image, e - 2, top - 1, Qt::white);
        EXPECT_PIXEL(image, e - 2, top, Qt::black);
    }
}

// A requirement of 0 (here: copper's cannot be calculated at 500 kg) gives an empty bar.
TEST_F(RationGraphicTest, NoRequirementGivesAnEmptyBar)
{
    SetGraphed({"Copper"});
    auto horse = MakeHorse(QStringLiteral("Test"), acMaintenance, 500);
    GiveFeed(*horse, QStringLiteral("Feed"), grain, 1, {{"Copper", 500}});
    ASSERT_LE(horse->GetRequirement(QStringLiteral("Copper")), 0);
    QSize size;
    const QImage image = Draw(*horse, &size);
    const TArial8 m = Arial8({GNutrientOrganizer()->GetName(QStringLiteral("Copper"))});
    const int x0 = 2 + m.Widest + 5;
    const int R = RoundHalfEven(size.width() * 0.96);
    const int y = RoundHalfEven(4 * m.H) + 18 - m.H - 2 + m.H / 2;
    EXPECT_PIXEL(image, x0, y, Qt::blue);
    for (int x = x0 + 1; x < x0 + 20; ++x)
        EXPECT_PIXEL(image, x, y, Qt::white);
    EXPECT_PIXEL(image, R - 5, y, Qt::white);
}

// Too little cobalt is drawn green while vitamin B12 is not too low (and red otherwise).
TEST_F(RationGraphicTest, CobaltTakesItsFlagFromVitaminB12)
{
    SetGraphed({"Cobalt"});
    for (const double b12 : {100000.0, 0.0}) {
        SCOPED_TRACE(b12);
        auto horse = MakeHorse(QStringLiteral("Test"), acMaintenance, 500);
        GiveFeed(*horse, QStringLiteral("Feed"), grain, 1, {{"Cobalt", 5}, {"Vitamin_B12", b12}});
        ASSERT_EQ(horse->GetFlag(QStringLiteral("Cobalt")), fcRed);
        QSize size;
        const QImage image = Draw(*horse, &size);
        const TArial8 m = Arial8({GNutrientOrganizer()->GetName(QStringLiteral("Cobalt"))});
        const int x0 = 2 + m.Widest + 5;
        const int y = RoundHalfEven(4 * m.H) + 18 - m.H - 2 + m.H / 2;
        EXPECT_PIXEL(image, x0 + 3, y, b12 > 0 ? QColor(0, 128, 0) : QColor(255, 0, 0));
    }
}

// The graphic is drawn at the size asked for: the print's 900 x 700 and a wide page get
// the same pixels as a drawing at that size (the text in Arial 8, the bars over the
// width), never a smaller picture stretched; a size below the least is made smaller.
TEST_F(RationGraphicTest, RenderedAtTheTargetSizeRatherThanScaled)
{
    SetGraphed({"Energy", "Protein", "Calcium", "Phosphorus", "Magnesium", "Sodium", "Copper", "Zinc", "Selenium"});
    auto mare = MakeMare();
    const QSize least = LeastRationGraphicsSize(*mare);
    ASSERT_GT(least.width(), 1);
    for (const QSize target : {QSize(900, 700), least, QSize(1400, 420)}) {
        SCOPED_TRACE(std::to_string(target.width()) + " x " + std::to_string(target.height()));
        const QImage rendered = RenderRationGraphic(*mare, target.width(), target.height());
        const QImage drawn = DrawnCanvas(target, [&mare](QPainter& Painter, int Width, int Height) {
            DrawGraphicRationImage(*mare, Painter, Width, Height);
        });
        ASSERT_EQ(rendered.size(), target);
        EXPECT_TRUE(rendered == drawn);
    }
    const QImage small = RenderRationGraphic(*mare, least.width() / 2, least.height() / 2);
    EXPECT_EQ(small.size(), QSize(least.width() / 2, least.height() / 2));
}

// The legend's three entries stand apart and inside the bar area at every width from the
// least up (at the least width a third of the bar area is narrower than "Below
// requirement"), and each text is drawn whole where its entry says.
TEST_F(RationGraphicTest, LegendEntriesStandApartAtEveryWidth)
{
    SetGraphed({"Energy", "Protein", "Phosphorus"});
    auto mare = MakeMare();
    const QSize least = LeastRationGraphicsSize(*mare);
    const auto font = [](QPainter& Painter) { Painter.setFont(CanvasFont(8)); };
    QStringList names;
    for (const QString& key : GraphedRationNutrients(*mare))
        names << GNutrientOrganizer()->GetName(key);
    const int x0 = 2 + Arial8(names).Widest + 5;
    const int gap = TextWidthIn(font, QStringLiteral("0"));
    for (int width = least.width(); width < 1300; width += 53) {
        SCOPED_TRACE(width);
        const QImage image = DrawnCanvas(QSize(width, least.height()), [&mare](QPainter& Painter, int W, int H) {
            DrawGraphicRationImage(*mare, Painter, W, H);
        });
        const int R = RoundHalfEven(width * 0.96);
        QImage probe = NewDrawCanvas(10, 10);
        QPainter painter;
        ASSERT_TRUE(BeginCanvasPainter(painter, &probe));
        font(painter);
        const QList<TRationLegendEntry> legend = RationGraphicLegend(painter, x0, R - x0 + 1);
        painter.end();
        ASSERT_EQ(legend.size(), 3);
        EXPECT_EQ(legend[0].X, x0);
        for (int i = 0; i < legend.size(); ++i) {
            EXPECT_TRUE(ShowsTextAt(image, font, legend[i].X, 3, legend[i].Text)) << legend[i].Text.toStdString();
            if (i > 0) {
                EXPECT_GE(legend[i].X, legend[i - 1].X + legend[i - 1].Width + gap);
            }
        }
        EXPECT_LE(legend.last().X + legend.last().Width, R);
    }
}

// A bar of a percent or so, too narrow for a black outline around a filling, is drawn in
// its flag's colour: a nutrient at 1 % shows red like one at 2 %, not black.
TEST_F(RationGraphicTest, NarrowBarsShowTheirFlagColour)
{
    SetGraphed({"Calcium"});
    for (const double percent : {1.0, 2.0}) {
        SCOPED_TRACE(percent);
        auto horse = CalciumHorse(percent);
        ASSERT_EQ(horse->GetFlag(QStringLiteral("Calcium")), fcRed);
        QSize size;
        const QImage image = Draw(*horse, &size);
        const TArial8 m = Arial8({GNutrientOrganizer()->GetName(QStringLiteral("Calcium"))});
        const int x0 = 2 + m.Widest + 5;
        const int y = RoundHalfEven(4 * m.H) + 18 - m.H - 2 + m.H / 2;
        // x0 carries the scale's blue left edge; the bar's first pixel right of it is red.
        EXPECT_PIXEL(image, x0 + 1, y, QColor(255, 0, 0));
    }
}

// The temp file takes the name made path-safe; the report file of kind 2 needs the
// owning stable's folder and keeps an older file when it cannot be written.
TEST_F(RationGraphicTest, PngFiles)
{
    SetGraphed({"Energy", "Calcium"});
    auto mare = MakeMare(QStringLiteral("Bella/Star: \"1\""));
    const QString path = GenerateRationGraphicsPNG(*mare);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(path, TPreferences::TempFolder() + QStringLiteral("RationGraphics_") +
                        SafeFileNamePart(mare->GetName()) + QStringLiteral(".png"));
    QImage saved(path, "PNG");
    EXPECT_EQ(saved.size(), PredictRationGraphicsSize(*mare));

    EXPECT_FALSE(DrawGraphicRationImageAsPNGFile(*mare));
    TStable stable(QStringLiteral("Hill farm"));
    mare->OwnerStablePtr = &stable;
    const QString report = PathHorseInfoFileName(*mare, 2);
    EXPECT_TRUE(report.endsWith(QStringLiteral(".png")));
    ASSERT_TRUE(DrawGraphicRationImageAsPNGFile(*mare));
    EXPECT_EQ(QImage(report, "PNG").size(), PredictRationGraphicsSize(*mare));

    // A report that cannot be written (its name is taken by a folder): false, silently.
    ASSERT_TRUE(QFile::remove(report));
    ASSERT_TRUE(QDir().mkpath(report));
    EXPECT_FALSE(DrawGraphicRationImageAsPNGFile(*mare));
    EXPECT_TRUE(QFileInfo(report).isDir());
}

} // namespace
