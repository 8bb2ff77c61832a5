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

QString GraphicNutrientName(const QString& Key) { return GNutrientOrganizer() ? GNutrientOrganizer()->GetName(Key) : Key; }

// Sets Arial 8 and returns h.
int SetGraphicFont(QPainter& Canvas)
{
    Canvas.setFont(CanvasFont(8));
    return CanvasTextHeight(Canvas);
}

int WidestName(const QPainter& Canvas, const QStringList& Nutrients)
{
    int widest = 0;
    for (const QString& nutrient : Nutrients)
        widest = std::max(widest, CanvasTextWidth(Canvas, GraphicNutrientName(nutrient)));
    return widest;
}

QColor FlagColour(TFlag Flag) { return ComplianceFlagColour(Flag); }

TFlag GraphicFlag(THorse& Horse, const QString& Nutrient, double Requirement)
{
    TFlag flag = Horse.GetFlag(Nutrient, Requirement);
    if (flag == fcRed && (Nutrient == QLatin1String("Cobalt") || Nutrient == QLatin1String("Vitamin_B12")))
        flag = Horse.GetFlagCobaltB12Combined(Nutrient) ? fcGreen : fcRed;
    return flag;
}

void GraphicCentredText(QPainter& Canvas, int X, int Y, const QString& Text)
{
    CanvasTextOut(Canvas, X - CanvasTextWidth(Canvas, Text) / 2, Y, Text);
}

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
    return RoundHalfEven((WidestName(Canvas, GraphedRationNutrients(Horse)) + 427) * 1.05);
}

int MeasureRationGraphicsHeight(THorse& Horse, QPainter& Canvas, int /*Width*/)
{
    const int h = SetGraphicFont(Canvas);
    const int n = static_cast<int>(GraphedRationNutrients(Horse).size());
    return RoundHalfEven((RoundHalfEven(4 * h + 3) + 18 + RoundHalfEven(0.7 * h) + n * RoundHalfEven(1.2 * h) + 40) *
                         1.05);
}

QSize PredictRationGraphicsSize(THorse& Horse)
{
    QImage canvas = NewDrawCanvas(10, 10);
    QPainter painter;
    if (!BeginCanvasPainter(painter, &canvas))
        return QSize(1, 1);
    const int width = MeasureRationGraphicsWidth(Horse, painter);
    const int height = MeasureRationGraphicsHeight(Horse, painter, width);
    painter.end();
    return QSize(width, height);
}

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
    const int third = x0 + B / 3;
    const int twoThirds = x0 + RoundHalfEven(0.67 * B);

    // 3, 4. Legend.
    CanvasTextOut(Canvas, x0, 3, TranslateText(QStringLiteral("BelowRequirementTxt")));
    CanvasTextOut(Canvas, third, 3, TranslateText(QStringLiteral("OptimalTxt")));
    CanvasTextOut(Canvas, twoThirds, 3, TranslateText(QStringLiteral("AboveOptimalTxt")));
    const int boxHeight = RoundHalfEven(0.7 * h);
    const int boxWidth = B / 10;
    const std::pair<int, TFlag> boxes[] = {{x0, fcRed}, {third, fcGreen}, {twoThirds, fcYellow}};
    for (const auto& [x, flag] : boxes) {
        Canvas.setBrush(FlagColour(flag));
        CanvasRectangle(Canvas, x, 18, x + boxWidth, 18 + boxHeight);
    }
    Canvas.setBrush(Qt::white);

    // 5, 6. Bars.
    const int L = RoundHalfEven(4 * h) + 18;
    int y = L - h - 2;
    for (const QString& nutrient : nutrients) {
        const double requirement = Horse.GetRequirement(nutrient);
        int p = requirement > 0 ? RoundHalfEven(Horse.GetIntake(nutrient) * 100 / requirement) : 0;
        p = std::clamp(p, 0, 1000);
        Canvas.setPen(black);
        const QString name = GraphicNutrientName(nutrient);
        CanvasTextOut(Canvas, 2 + m - CanvasTextWidth(Canvas, name), y, name);
        Canvas.setBrush(FlagColour(GraphicFlag(Horse, nutrient, requirement)));
        const int e = CoverageBarEnd(x0, B, p);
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
    Canvas.setPen(QPen(Qt::red, 1, Qt::SolidLine));
    CanvasLine(Canvas, x0 + RoundHalfEven(B * 0.5), L - 20, x0 + RoundHalfEven(B * 0.5), yb);
    Canvas.setPen(black);
    Canvas.setBrush(Qt::white);
}

QImage RenderRationGraphic(THorse& Horse, int TargetWidth, int TargetHeight)
{
    const QImage drawn = DrawAtPredictedSize(Horse);
    return AsDrawCanvas(drawn.scaled(std::max(1, TargetWidth), std::max(1, TargetHeight), Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation));
}

QString GenerateRationGraphicsPNG(THorse& Horse)
{
    const QString path =
        TPreferences::TempFolder() + QStringLiteral("RationGraphics_") + SafeFileNamePart(Horse.GetName()) +
        QStringLiteral(".png");
    return SaveImageAsPNG(DrawAtPredictedSize(Horse), path) ? path : QString();
}

bool DrawGraphicRationImageAsPNGFile(THorse& Horse)
{
    if (HorseReportsFolder(Horse).isEmpty())
        return false;
    QString path = PathHorseInfoFileName(Horse, 2);
    const QFileInfo info(path);
    if (info.suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0)
        path = info.path() + QStringLiteral("/") + info.completeBaseName() + QStringLiteral(".png");
    return SaveImageAsPNG(DrawAtPredictedSize(Horse), path);
}
