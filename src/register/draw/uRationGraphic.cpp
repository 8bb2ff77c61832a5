/*
 * Draws the ration bar graphic straight onto a painter, sizes it, renders it to an image and saves
 * it as PNG. GraphedRationNutrients picks the rows. The measuring functions and
 * DrawGraphicRationImage share SetGraphicFont and WidestName, so sizes and drawing use the same
 * font. DrawGraphicRationImage lays everything out from the width it is given, with bars ending at
 * 96 % of it. LeastRationGraphicsSize gives the width needed for the legend and scale, and
 * RenderRationGraphic draws at least that large and scales down afterwards.
 */
#include "uRationGraphic.h"

#include "foundation/translation/Countries.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "register/draw/uDrawCanvas.h"
#include "register/draw/uNutrientCharts.h"
#include "register/horse/uHorse.h"
#include "register/stable/uHorseReportFiles.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/nutrients/uUserNutrients.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Falls back to the key itself when no nutrient organizer exists.
QString GraphicNutrientName(const QString& Key) { return GNutrientOrganizer() ? GNutrientOrganizer()->GetName(Key) : Key; }

// Sets Arial 8 and returns h.
int SetGraphicFont(QPainter& Canvas)
{
    // Every measurement here assumes this font, so it must be set before WidestName or any text
    // width is taken.
    Canvas.setFont(CanvasFont(8));
    return CanvasTextHeight(Canvas);
}

// Measures with whatever font Canvas holds, so callers set the graphic font first.
int WidestName(const QPainter& Canvas, const QStringList& Nutrients)
{
    int widest = 0;
    for (const QString& nutrient : Nutrients)
        widest = std::max(widest, CanvasTextWidth(Canvas, GraphicNutrientName(nutrient)));
    return widest;
}

QColor FlagColour(TFlag Flag) { return ComplianceFlagColour(Flag); }

// Same rule as the chart flag of ComputeRationFigures: a red cobalt or vitamin B12 turns green
// when the horse finds the two together sufficient.
TFlag GraphicFlag(THorse& Horse, const QString& Nutrient, double Requirement)
{
    TFlag flag = Horse.GetFlag(Nutrient, Requirement);
    if (flag == fcRed && (Nutrient == QLatin1String("Cobalt") || Nutrient == QLatin1String("Vitamin_B12")))
        flag = Horse.GetFlagCobaltB12Combined(Nutrient) ? fcGreen : fcRed;
    return flag;
}

// X is the text's centre; Y stays its top.
void GraphicCentredText(QPainter& Canvas, int X, int Y, const QString& Text)
{
    CanvasTextOut(Canvas, X - CanvasTextWidth(Canvas, Text) / 2, Y, Text);
}

// The area left of the bars holds the names; the bars need this much room for their
// scale labels to stand apart.
constexpr int KLeastBarArea = 240;

const std::pair<const char*, TFlag> KLegend[] = {
    {"BelowRequirementTxt", fcRed}, {"OptimalTxt", fcGreen}, {"AboveOptimalTxt", fcYellow}};

// The legend's width when its entries stand side by side a gap apart.
int LegendWidth(const QPainter& Canvas, int BoxWidth)
{
    // The gap is the width of "000" in the current font. Each entry takes the wider of its label
    // and its box, and the trailing gap is dropped. Labels of 60, 40 and 90 pixels, with 24-pixel
    // boxes and a 20-pixel gap, give 60 + 20 + 40 + 20 + 90 = 230.
    const int gap = CanvasTextWidth(Canvas, QStringLiteral("000"));
    int width = 0;
    for (const auto& [key, flag] : KLegend)
        width += std::max(CanvasTextWidth(Canvas, TranslateText(QString::fromLatin1(key))), BoxWidth) + gap;
    return width - gap;
}

// If no painter can begin, the canvas is returned undrawn at the predicted size.
QImage DrawAtPredictedSize(THorse& Horse)
{
    const QSize size = PredictRationGraphicsSize(Horse);
    QImage image = NewDrawCanvas(size.width(), size.height());
    QPainter painter;
    if (BeginCanvasPainter(painter, &image)) {
        DrawGraphicRationImage(Horse, painter, image.width(), image.height());
        painter.end();
    }
    return image;
}

} // namespace

// Rows follow the order of the Requirementlist nutrient schema. Only nutrients the user graphs and
// the horse takes in above 0 are kept, so this list can differ from GraphedNutrientList. Without
// an organizer, user settings or that schema, the list is empty.
QStringList GraphedRationNutrients(THorse& Horse)
{
    QStringList graphed;
    if (!GNutrientOrganizer() || !GUserSettings())
        return graphed;
    const TNutrientSchema* schema =
        GNutrientOrganizer()->NutrientSchemas().GetNutrientSchema(QStringLiteral("Requirementlist"));
    if (!schema)
        return graphed;
    QStringList sequence;
    schema->GetNutrientSequence(sequence);
    for (const QString& nutrient : sequence)
        if (GUserSettings()->UserNutrients().Graphing(nutrient) && Horse.GetIntake(nutrient) > 0)
            graphed << nutrient;
    return graphed;
}

int MeasureRationGraphicsWidth(THorse& Horse, QPainter& Canvas)
{
    SetGraphicFont(Canvas);
    // The widest name plus 427 pixels, with 5 % spare: a widest name of 80 gives round(507 x 1.05)
    // = 532.
    return RoundHalfEven((WidestName(Canvas, GraphedRationNutrients(Horse)) + 427) * 1.05);
}

int MeasureRationGraphicsHeight(THorse& Horse, QPainter& Canvas, int /*Width*/)
{
    const int h = SetGraphicFont(Canvas);
    const int n = static_cast<int>(GraphedRationNutrients(Horse).size());
    // The width is not used. With h = 14 and three rows: 59 + 18 + 10 + 3 x 17 + 40 = 178, and 178
    // x 1.05 = 186.9, so 187.
    return RoundHalfEven((RoundHalfEven(4 * h + 3) + 18 + RoundHalfEven(0.7 * h) + n * RoundHalfEven(1.2 * h) + 40) *
                         1.05);
}

QSize PredictRationGraphicsSize(THorse& Horse)
{
    QImage canvas = NewDrawCanvas(10, 10);
    QPainter painter;
    // A scratch painter that cannot begin predicts a 1 x 1 picture.
    if (!BeginCanvasPainter(painter, &canvas))
        return QSize(1, 1);
    const int width = MeasureRationGraphicsWidth(Horse, painter);
    const int height = MeasureRationGraphicsHeight(Horse, painter, width);
    painter.end();
    return QSize(width, height);
}

// Everything derives from AWidth: names fill 2 to 2 + m, bars run from x0 = m + 7 to R =
// round(0.96 x AWidth), and B = R - x0 + 1. With AWidth 600 and m 80: x0 = 87, R = 576 and B =
// 490, so 100 % lies at 87 + 245 = 332. AHeight only sizes the white background.
void DrawGraphicRationImage(THorse& Horse, QPainter& Canvas, int AWidth, int AHeight)
{
    const QPen black(Qt::black, 1, Qt::SolidLine);
    const QPen white(Qt::white, 1, Qt::SolidLine);
    const QPen blue(Qt::blue, 1, Qt::SolidLine);

    // 1. Background.
    Canvas.setPen(white);
    Canvas.setBrush(Qt::white);
    CanvasRectangle(Canvas, 0, 0, AWidth, AHeight);
    Canvas.setPen(black);
    const int h = SetGraphicFont(Canvas);

    // 2. Measures.
    const QStringList nutrients = GraphedRationNutrients(Horse);
    const int n = static_cast<int>(nutrients.size());
    const int m = WidestName(Canvas, nutrients);
    const int x0 = 2 + m + 5;
    const int R = RoundHalfEven(AWidth * 0.96);
    const int B = R - x0 + 1;
    const int yb = RoundHalfEven(4 * h + 3) + n * RoundHalfEven(1.2 * h);

    // 3, 4. Legend.
    const int boxHeight = RoundHalfEven(0.7 * h);
    const int boxWidth = B / 10;
    // Legend boxes are a tenth of B wide at y 18, each under its label at y 3.
    for (const TRationLegendEntry& entry : RationGraphicLegend(Canvas, x0, B)) {
        Canvas.setPen(black);
        CanvasTextOut(Canvas, entry.X, 3, entry.Text);
        Canvas.setBrush(FlagColour(entry.Flag));
        CanvasRectangle(Canvas, entry.X, 18, entry.X + boxWidth, 18 + boxHeight);
    }
    Canvas.setBrush(Qt::white);

    // 5, 6. Bars.
    const int L = RoundHalfEven(4 * h) + 18;
    int y = L - h - 2;
    for (const QString& nutrient : nutrients) {
        const double requirement = Horse.GetRequirement(nutrient);
        // The percentage of requirement is 0 without a requirement and is clamped to 0 through
        // 1000 before it reaches CoverageBarEnd.
        int p = requirement > 0 ? RoundHalfEven(Horse.GetIntake(nutrient) * 100 / requirement) : 0;
        p = std::clamp(p, 0, 1000);
        Canvas.setPen(black);
        const QString name = GraphicNutrientName(nutrient);
        CanvasTextOut(Canvas, 2 + m - CanvasTextWidth(Canvas, name), y, name);
        const QColor colour = FlagColour(GraphicFlag(Horse, nutrient, requirement));
        Canvas.setBrush(colour);
        const int e = CoverageBarEnd(x0, B, p);
        // A bar too narrow for an outline with a filling inside is all in its flag's colour.
        if (e - x0 < KLeastOutlinedBar)
            Canvas.setPen(QPen(colour, 1, Qt::SolidLine));
        // The coloured bar keeps the black pen unless it is too narrow. The white rectangle from e
        // to R - 1 then clears the rest of the row right of the bar.
        CanvasRectangle(Canvas, x0, y, e, y + h);
        Canvas.setPen(white);
        Canvas.setBrush(Qt::white);
        CanvasRectangle(Canvas, e, y, R - 1, y + h);
        y += RoundHalfEven(1.2 * h);
    }

    // 7. Linear scale, axis and bottom line.
    const struct {
        int X;
        const char* Label;
    } linear[] = {{x0, "0%"}, {x0 + RoundHalfEven(B * 0.25), "50%"}, {x0 + RoundHalfEven(B * 0.5), "100%"}};
    for (const auto& mark : linear) {
        Canvas.setPen(black);
        GraphicCentredText(Canvas, mark.X, L - 40, QString::fromLatin1(mark.Label));
        Canvas.setPen(blue);
        CanvasLine(Canvas, mark.X, L - 25, mark.X, L - 20);
    }
    Canvas.setPen(blue);
    CanvasLine(Canvas, x0, L - 20, R, L - 20);
    CanvasLine(Canvas, x0, yb, R, yb);

    // 8. Logarithmic scale.
    for (int i = 2; i <= 10; ++i) {
        // Each tick is the linear half plus log10(i) of the other half, each rounded on its own.
        // With B = 490, 200 % sits at x0 + round(73.75) + 245 = x0 + 319.
        const int x = x0 + RoundHalfEven(std::log10(double(i)) * B * 0.5) + RoundHalfEven(B * 0.5);
        Canvas.setPen(blue);
        CanvasLine(Canvas, x, L - 25, x, L - 20);
        if (i == 2 || i == 5 || i == 10) {
            Canvas.setPen(black);
            GraphicCentredText(Canvas, x, L - 40, QString::number(i * 100) + QStringLiteral("%"));
            Canvas.setPen(QPen(Qt::blue, 1, Qt::DotLine));
            CanvasLine(Canvas, x, L - 25, x, yb);
        }
    }

    // 9. Left edge and the 100 % mark.
    Canvas.setPen(blue);
    CanvasLine(Canvas, x0, L - 25, x0, yb);
    // The red line marks 100 %, at the same x as the 100 % label.
    Canvas.setPen(QPen(Qt::red, 1, Qt::SolidLine));
    CanvasLine(Canvas, x0 + RoundHalfEven(B * 0.5), L - 20, x0 + RoundHalfEven(B * 0.5), yb);
    Canvas.setPen(black);
    // Leaves the painter with a black pen and a white brush.
    Canvas.setBrush(Qt::white);
}

// Entries aim at X0, at a third of B and at about two thirds of B. Each is pushed right when it
// would come closer than a "000" gap to the previous entry's end, so labels never overlap. The box
// width is B / 10, the same as the drawn boxes.
QList<TRationLegendEntry> RationGraphicLegend(const QPainter& Canvas, int X0, int B)
{
    const int gap = CanvasTextWidth(Canvas, QStringLiteral("000"));
    const int boxWidth = B / 10;
    const int places[] = {X0, X0 + B / 3, X0 + RoundHalfEven(0.67 * B)};
    QList<TRationLegendEntry> entries;
    int end = X0 - gap;
    for (int i = 0; i < 3; ++i) {
        TRationLegendEntry entry;
        entry.Text = TranslateText(QString::fromLatin1(KLegend[i].first));
        entry.Flag = KLegend[i].second;
        entry.X = std::max(places[i], end + gap);
        entry.Width = std::max(CanvasTextWidth(Canvas, entry.Text), boxWidth);
        end = entry.X + entry.Width;
        entries << entry;
    }
    return entries;
}

// The smallest picture that fits the legend and scale: the bars need at least 240 pixels or the
// legend's width with 24-pixel boxes, plus 2. With x0 = 87 and a legend of 300: right = 389,
// ceil(389 / 0.96) = 406, plus 1 gives 407, where R = round(390.72) = 391.
QSize LeastRationGraphicsSize(THorse& Horse)
{
    QImage canvas = NewDrawCanvas(10, 10);
    QPainter painter;
    if (!BeginCanvasPainter(painter, &canvas))
        return QSize(1, 1);
    SetGraphicFont(painter);
    const int x0 = 2 + WidestName(painter, GraphedRationNutrients(Horse)) + 5;
    // The bars' right end R = round(0.96 x width) must leave room for the legend and the scale.
    const int right = x0 + std::max(LegendWidth(painter, KLeastBarArea / 10), KLeastBarArea) + 2;
    const int width = static_cast<int>(std::ceil(right / 0.96)) + 1;
    const int height = MeasureRationGraphicsHeight(Horse, painter, width);
    painter.end();
    return QSize(width, height);
}

QImage RenderRationGraphic(THorse& Horse, int TargetWidth, int TargetHeight)
{
    const QSize target(std::max(1, TargetWidth), std::max(1, TargetHeight));
    // Each dimension is raised to the least size on its own, so a wide but short target still
    // grows in height.
    const QSize drawn = target.expandedTo(LeastRationGraphicsSize(Horse));
    QImage image = NewDrawCanvas(drawn.width(), drawn.height());
    QPainter painter;
    if (BeginCanvasPainter(painter, &image)) {
        DrawGraphicRationImage(Horse, painter, image.width(), image.height());
        painter.end();
    }
    // When the target already fits, the drawing is returned as it is. Otherwise it is scaled to
    // the target ignoring aspect ratio, which can squeeze it in one direction only.
    if (drawn == target)
        return image;
    // Only a target too small for the text is a picture made smaller.
    return AsDrawCanvas(image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QString GenerateRationGraphicsPNG(THorse& Horse)
{
    // The file goes in the temp folder, named from SafeFileNamePart of the horse's name. An empty
    // string signals a failed save.
    const QString path =
        TPreferences::TempFolder() + QStringLiteral("RationGraphics_") + SafeFileNamePart(Horse.GetName()) +
        QStringLiteral(".png");
    return SaveImageAsPNG(DrawAtPredictedSize(Horse), path) ? path : QString();
}

bool DrawGraphicRationImageAsPNGFile(THorse& Horse)
{
    // Nothing is written without a reports folder for the horse.
    if (HorseReportsFolder(Horse).isEmpty())
        return false;
    QString path = PathHorseInfoFileName(Horse, 2);
    const QFileInfo info(path);
    // Whatever suffix the info file name has, the picture is saved under the same base name with
    // .png.
    if (info.suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0)
        path = info.path() + QStringLiteral("/") + info.completeBaseName() + QStringLiteral(".png");
    return SaveImageAsPNG(DrawAtPredictedSize(Horse), path);
}
