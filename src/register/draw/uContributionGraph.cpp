/*
 * Builds the feed contribution graph: for each graphed nutrient, a 300-pixel bar split into one
 * segment per feed, each as wide as that feed's share of the intake, with a feed legend above and
 * percentage and intake columns beside it. The size measures and DrawContributionGraph share the
 * same layout helpers: LegendPlaces, the widest-name and widest-legend measures, and rowStep =
 * round(1.3 h). This keeps the predicted size equal to the drawn one, and each of them sets Arial
 * 8 on the painter before measuring. Nutrients come from the user settings and feeds from the
 * horse's feed list, and both are read afresh on every call. GenerateContributionGraphPNGFile
 * predicts the size, draws and saves, in that order.
 */
#include "uContributionGraph.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/SafeFiles.h"
#include "register/draw/uDrawCanvas.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/nutrients/uUserNutrients.h"

#include <QList>
#include <QPainter>
#include <QPoint>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Only the widths of these sample texts in the current font are used; they fix the widths of the
// percentage and intake columns.
const QString KPercentWidthText = QStringLiteral("0000%");
const QString KIntakeWidthText = QStringLiteral("000000000000");
// The bar's full length in pixels stands for 100% of the intake, and the scales divide it into 0%
// .. 100% at 60-pixel steps.
constexpr int KBarLength = 300;

// Without a nutrient organizer the key itself serves as the name, and the unit below is empty.
QString NutrientName(const QString& Key) { return GNutrientOrganizer() ? GNutrientOrganizer()->GetName(Key) : Key; }

QString NutrientUnit(const QString& Key) { return GNutrientOrganizer() ? GNutrientOrganizer()->GetUnit(Key) : QString(); }

// Empty when there are no user settings; every row, width measure and height count follows this
// list.
QStringList GraphNutrients()
{
    QStringList nutrients;
    if (GUserSettings())
        GUserSettings()->UserNutrients().GetSelectedNutrientGraphingList(nutrients);
    return nutrients;
}

// Feed IDs in the feed list's type order. The list is empty without a feed list, so
// DrawContributionGraph's bar loop then never reaches the missing list.
QList<int> GraphFeeds(const THorse& Horse)
{
    QList<int> feeds;
    if (Horse.FeedList)
        Horse.FeedList->GetFeedIDsTypeSortedAsIDList(feeds);
    return feeds;
}

// Sets Arial 8 (bold or not) and returns h.
int SetGraphFont(QPainter& Canvas, bool Bold = false)
{
    Canvas.setFont(CanvasFont(8, Bold));
    return CanvasTextHeight(Canvas);
}

int WidestNutrientName(const QPainter& Canvas, const QStringList& Nutrients)
{
    int widest = 0;
    for (const QString& nutrient : Nutrients)
        widest = std::max(widest, CanvasTextWidth(Canvas, NutrientName(nutrient)));
    return widest;
}

// Every legend entry is laid out at this one widest width, so the entries line up in columns.
int WidestLegendText(const THorse& Horse, const QPainter& Canvas, const QList<int>& Feeds)
{
    int widest = 0;
    for (int id : Feeds)
        widest = std::max(widest, CanvasTextWidth(Canvas, GiKGForStreng(Horse, id)));
    return widest;
}

// Where each legend entry goes at Width: x, and the row (from 0) as y. A row is full when
// the next entry would reach beyond Width - 20; an entry never starts a row of its own
// while the row is still empty.
QList<QPoint> LegendPlaces(int Count, int EntryTextWidth, int Width)
{
    QList<QPoint> places;
    int x = 10;
    int row = 0;
    for (int k = 0; k < Count; ++k) {
        // Each entry takes its text width plus 38: a 25-pixel swatch, the text at +28 and a gap.
        // With Width 400 and text width 100, entries start at x 10 and 148; a third would end at
        // 424 > 380, so it moves to row 1 at x 10.
        if (x > 10 && x + EntryTextWidth + 38 > Width - 20) {
            ++row;
            x = 10;
        }
        places.append(QPoint(x, row));
        x += EntryTextWidth + 38;
    }
    return places;
}

int LegendRows(int Count, int EntryTextWidth, int Width)
{
    const QList<QPoint> places = LegendPlaces(Count, EntryTextWidth, Width);
    // With no feeds there is still one legend row, so the height's extra-row term becomes 0, not
    // -1.
    return places.isEmpty() ? 1 : places.last().y() + 1;
}

void RightAlignedText(QPainter& Canvas, int Right, int Y, const QString& Text)
{
    CanvasTextOut(Canvas, Right - CanvasTextWidth(Canvas, Text), Y, Text);
}

void CentredText(QPainter& Canvas, int X, int Y, const QString& Text)
{
    CanvasTextOut(Canvas, X - CanvasTextWidth(Canvas, Text) / 2, Y, Text);
}

// The scale's labels with their top at Top and ticks from (x, TickFrom) to (x, TickTo).
void DrawScale(QPainter& Canvas, int X0, int Top, int TickFrom, int TickTo)
{
    // Labels 0%, 20% .. 100% every 60 pixels from X0. The pen is set back to black for each label
    // because the tick drawn before it leaves the pen blue.
    for (int i = 0; i <= 10; i += 2) {
        const int x = X0 + 30 * i;
        Canvas.setPen(Qt::black);
        CentredText(Canvas, x, Top, QString::number(i * 10) + QStringLiteral("%"));
        Canvas.setPen(QPen(Qt::blue, 1, Qt::SolidLine));
        CanvasLine(Canvas, x, TickFrom, x, TickTo);
    }
}

} // namespace

QString GiKGForStreng(const THorse& Horse, int FeedID)
{
    // Without a feed list the amount is 0 and the name is empty, which leaves the padded zero
    // followed by " kg ".
    const TFeedProperties* properties = Horse.FeedList ? Horse.FeedList->FeedCollectionProperty(FeedID) : nullptr;
    const double kilo = Horse.FeedList ? Horse.FeedList->GetKilo(FeedID) : 0.0;
    const int digits = properties && properties->FeedType == vitminmix ? 3 : 1;
    return FloatToFixedRightAligned(6, digits, kilo) + QStringLiteral(" kg ") +
           (properties ? properties->FeedName : QString());
}

QColor ContributionFeedColour(int K)
{
    // Indexed by the feed's position in the legend; the bar segments use the same index, which
    // ties each segment to its legend swatch.
    static const QColor colours[] = {
        QColor(0, 128, 0),     QColor(255, 0, 0),     QColor(255, 255, 0), QColor(0, 255, 255),
        QColor(128, 0, 0),     QColor(0, 255, 0),     QColor(0, 128, 128), QColor(0, 0, 255),
        QColor(255, 0, 255),   QColor(0, 0, 128),     QColor(255, 251, 240), QColor(128, 0, 128),
        QColor(230, 230, 250), QColor(32, 178, 170),
    };
    constexpr int count = sizeof(colours) / sizeof(colours[0]);
    // Any K outside 0 .. 13, negative values included, gets the single fallback colour.
    return K >= 0 && K < count ? colours[K] : QColor(128, 128, 0);
}

int MaxGraphNutrientNameWidth(const QPainter& Canvas) { return WidestNutrientName(Canvas, GraphNutrients()); }

int GraphNutrientRowsHeight(const QPainter& Canvas)
{
    // Uses the painter's current font as it is, whereas the Measure functions set Arial 8 first.
    return static_cast<int>(std::lround(GraphNutrients().size() * 1.2 * CanvasTextHeight(Canvas)));
}

int MeasureNutrientContributionGraphWidth(THorse& Horse, QPainter& Canvas)
{
    // The font is set first because every width below is measured in it, and it stays set on
    // Canvas afterwards.
    SetGraphFont(Canvas);
    const int mN = WidestNutrientName(Canvas, GraphNutrients());
    const int mF = WidestLegendText(Horse, Canvas, GraphFeeds(Horse));
    // Percentage column, 10 of margin, the names, the bar, the intake column, then 25 more. The
    // legend alternative is 10 of margin, the widest entry and 50 for the swatch and gaps.
    const int bars = CanvasTextWidth(Canvas, KPercentWidthText) + 10 + mN + KBarLength +
                     CanvasTextWidth(Canvas, KIntakeWidthText) + 20 + 5;
    return std::max(bars, 10 + mF + 50);
}

int MeasureNutrientContributionGraphHeight(THorse& Horse, QPainter& Canvas, int Width)
{
    const int h = SetGraphFont(Canvas);
    const QList<int> feeds = GraphFeeds(Horse);
    const int extraLegendRows =
        LegendRows(static_cast<int>(feeds.size()), WidestLegendText(Horse, Canvas, feeds), Width) - 1;
    const int n = static_cast<int>(GraphNutrients().size());
    // 65 covers the title, the first legend row, the gap and the top scale; 25 covers the bottom
    // scale. For example, with 5 nutrients, one extra legend row and h 14, rowStep is round(18.2)
    // = 18 and the height is 65 + 6 x 18 + 25 = 198.
    return 65 + (n + extraLegendRows) * RoundHalfEven(1.3 * h) + 25;
}

QSize PredictNutrientContributionGraphSize(THorse& Horse)
{
    // The 10 x 10 canvas only provides a 96-DPI device for the font metrics and is never drawn on.
    // If the painter cannot begin, the size is 1 x 1.
    QImage canvas = NewDrawCanvas(10, 10);
    QPainter painter;
    if (!BeginCanvasPainter(painter, &canvas))
        return QSize(1, 1);
    const int width = MeasureNutrientContributionGraphWidth(Horse, painter);
    const int height = MeasureNutrientContributionGraphHeight(Horse, painter, width);
    painter.end();
    return QSize(width, height);
}

void DrawContributionGraph(THorse& Horse, QPainter& Canvas, int Width, int Height, const QString& Title)
{
    // 1, 2. Background and title.
    Canvas.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    Canvas.setBrush(Qt::white);
    CanvasRectangle(Canvas, 0, 0, Width, Height);
    Canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    SetGraphFont(Canvas, true);
    CanvasTextOut(Canvas, 10, 2,
                  (Title.isEmpty() ? TranslateText(QStringLiteral("FeedContributionTxt")) : Title) +
                      QStringLiteral(": ") + Horse.GetName() +
                      QStringLiteral(" ") + ClockToday().toString(GFormatSettings().ShortDateFormat));
    const int h = SetGraphFont(Canvas);
    // rowStep spaces both the legend rows and the nutrient rows. The height measure uses the same
    // formula, so the predicted size fits the drawing.
    const int rowStep = RoundHalfEven(1.3 * h);

    // 3, 4. Legend.
    const QStringList nutrients = GraphNutrients();
    const QList<int> feeds = GraphFeeds(Horse);
    const int mN = WidestNutrientName(Canvas, nutrients);
    const int mF = WidestLegendText(Horse, Canvas, feeds);
    // Every bar starts at x0: 10 of margin, then the right-aligned names, then a 5-pixel gap.
    const int x0 = 10 + mN + 5;
    const QList<QPoint> places = LegendPlaces(static_cast<int>(feeds.size()), mF, Width);
    for (int k = 0; k < feeds.size(); ++k) {
        const int x = places.at(k).x();
        const int y = 20 + places.at(k).y() * rowStep;
        Canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        Canvas.setBrush(ContributionFeedColour(k));
        // The swatch is 25 wide and one line high; the entry's text follows at x + 28.
        CanvasRectangle(Canvas, x, y, x + 25, y + h);
        CanvasTextOut(Canvas, x + 28, y, GiKGForStreng(Horse, feeds.at(k)));
    }
    Canvas.setBrush(Qt::white);

    // 5. The bar area.
    int y = 20 + (places.isEmpty() ? 0 : places.last().y() * rowStep) + 45;
    const int top = y;
    // xP is the right edge of the percentage column: 10 past the bar's end at x0 + 300, plus the
    // width of "0000%". The intake column ends one "000000000000" width further on.
    const int xP = CanvasTextWidth(Canvas, KPercentWidthText) + x0 + 310;
    const int xIntake = xP + CanvasTextWidth(Canvas, KIntakeWidthText);

    // 6. One row per nutrient.
    for (const QString& nutrient : nutrients) {
        const double intake = Horse.GetIntake(nutrient);
        const double requirement = Horse.GetRequirement(nutrient);
        // A requirement of 0 or less shows as 0% instead of being divided by.
        const QString percent =
            requirement > 0 ? FloatToTextNoExponent(2, 0, intake * 100 / requirement) : QStringLiteral("0");
        // Red marks every nutrient whose flag is anything but fcGreen.
        Canvas.setPen(Horse.GetFlag(nutrient) == fcGreen ? Qt::black : Qt::red);
        RightAlignedText(Canvas, 10 + mN, y, NutrientName(nutrient));
        RightAlignedText(Canvas, xP, y, percent + QStringLiteral("%"));
        RightAlignedText(Canvas, xIntake, y,
                         FloatToTextNoExponent(2, 1, intake) + QStringLiteral(" ") + NutrientUnit(nutrient));

        double sum = 0;
        // Segments are painted from the last feed back to the first; each one runs from x0 to the
        // part of the intake that the later feeds leave, so earlier feeds paint over the left end.
        // With intake 10 and two feeds giving 4 and 6, feed 1 fills x0 .. x0+299 first, and then
        // feed 0 covers x0 .. x0+119. The last feed's rectangle always spans the whole bar when
        // the intake is above 0.
        for (int k = static_cast<int>(feeds.size()) - 1; k >= 0; --k) {
            const double rest = std::max(0.0, intake - sum);
            const TFeedInfo* info = Horse.FeedList->GetInfo(feeds.at(k));
            sum += info ? Horse.FeedList->FeedNutrientAmount(feeds.at(k), nutrient) : 0.0;
            // min keeps a segment inside the bar. When the intake is 0 or less, end stays at x0
            // and CanvasRectangle draws nothing.
            const int end = intake > 0 ? x0 + RoundHalfEven(std::min(rest / intake, 1.0) * KBarLength) : x0;
            Canvas.setPen(QPen(ContributionFeedColour(k), 1, Qt::SolidLine));
            Canvas.setBrush(ContributionFeedColour(k));
            CanvasRectangle(Canvas, x0, y, end, y + h);
        }
        Canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        Canvas.setBrush(Qt::white);
        // The bar frame's top and bottom edges; its sides are the scale lines drawn after the
        // loop.
        CanvasLine(Canvas, x0, y, x0 + KBarLength, y);
        CanvasLine(Canvas, x0, y + h, x0 + KBarLength, y + h);
        y += rowStep;
    }

    // 7. Scales.
    Canvas.setPen(QPen(Qt::blue, 1, Qt::SolidLine));
    // y now lies one rowStep below the last row's top, so these lines for 0% and 100% span every
    // row.
    CanvasLine(Canvas, x0, top, x0, y);
    CanvasLine(Canvas, x0 + KBarLength, top, x0 + KBarLength, y);
    CanvasLine(Canvas, x0, top - 5, x0 + KBarLength, top - 5);
    // Top scale: labels 25 above the bars and ticks from top - 5 up to top - 10. The bottom scale
    // below has ticks from y down to y + 5 and its labels at y + 5.
    DrawScale(Canvas, x0, top - 25, top - 5, top - 10);
    Canvas.setPen(QPen(Qt::blue, 1, Qt::SolidLine));
    CanvasLine(Canvas, x0, y, x0 + KBarLength, y);
    DrawScale(Canvas, x0, y + 5, y, y + 5);
    Canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    Canvas.setBrush(Qt::white);
}

QString GenerateContributionGraphPNGFile(THorse& Horse)
{
    // The image uses the same measures the drawing uses. If the painter cannot begin, the blank
    // white canvas is still saved.
    const QSize size = PredictNutrientContributionGraphSize(Horse);
    QImage image = NewDrawCanvas(size.width(), size.height());
    QPainter painter;
    if (BeginCanvasPainter(painter, &image)) {
        DrawContributionGraph(Horse, painter, image.width(), image.height());
        painter.end();
    }
    const QString path = TPreferences::TempFolder() + QStringLiteral("NutrientContribution_") +
                         SafeFileNamePart(Horse.GetName()) + QStringLiteral(".png");
    // An empty path tells the caller that saving failed.
    return SaveImageAsPNG(image, path) ? path : QString();
}
