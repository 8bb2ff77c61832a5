/*
 * Implements the canvas and its primitives. Canvases are RGB32 images set to 3780 dots per metre
 * (96 DPI), and painters are prepared with every kind of antialiasing off. The text, rectangle and
 * line helpers translate QPainter's baseline text, pen-inclusive outlines and inclusive end points
 * into top-left text and shapes that stop before their end point. SetCanvasFontHeight searches
 * pixel sizes for a wanted line height.
 */
#include "uDrawCanvas.h"


#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// 96 dots per inch in dots per metre.
constexpr int KDotsPerMeter = 3780;

const QString KCanvasFamily = QStringLiteral("Arial");

} // namespace

int RoundHalfEven(double Value)
{
    // Non-finite values give 0, and the clamp keeps the cast defined for huge values. nearbyint
    // follows the current rounding mode, which by default takes 2.5 to 2 and 3.5 to 4.
    if (!std::isfinite(Value))
        return 0;
    return static_cast<int>(std::clamp(std::nearbyint(Value), -2147483647.0, 2147483647.0));
}

QImage NewDrawCanvas(int Width, int Height)
{
    QImage image(std::max(1, Width), std::max(1, Height), QImage::Format_RGB32);
    image.setDotsPerMeterX(KDotsPerMeter);
    image.setDotsPerMeterY(KDotsPerMeter);
    image.fill(Qt::white);
    return image;
}

QImage AsDrawCanvas(const QImage& Image)
{
    // The assignment shares the pixel data; setting the DPI below detaches it, so the caller's
    // Image keeps its own DPI.
    QImage image = Image.format() == QImage::Format_RGB32 ? Image : Image.convertToFormat(QImage::Format_RGB32);
    image.setDotsPerMeterX(KDotsPerMeter);
    image.setDotsPerMeterY(KDotsPerMeter);
    return image;
}

void PrepareCanvasPainter(QPainter& Painter)
{
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setRenderHint(QPainter::TextAntialiasing, false);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    Painter.setBrush(Qt::white);
    Painter.setBackgroundMode(Qt::TransparentMode);
    Painter.setFont(CanvasFont(8));
}

bool BeginCanvasPainter(QPainter& Painter, QPaintDevice* Device)
{
    if (!Device || !Painter.begin(Device))
        return false;
    PrepareCanvasPainter(Painter);
    return true;
}

QFont CanvasFont(double PointSize, bool Bold)
{
    QFont font(KCanvasFamily);
    font.setPointSizeF(PointSize);
    font.setBold(Bold);
    // Unsmoothed glyphs need whole-pixel advances: with fractional ones a blank can vanish
    // ("Belowrequirement") and a gap open inside a word ("optim al").
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void SetCanvasFontHeight(QPainter& Painter, int Height)
{
    const int wanted = std::max(1, Height);
    QFont font = Painter.font();
    font.setFamily(KCanvasFamily);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    const auto lineHeight = [&](int PixelSize) {
        font.setPixelSize(PixelSize);
        return QFontMetrics(font, Painter.device()).height();
    };
    const int measured = lineHeight(wanted);
    int best = wanted;
    if (measured > 0 && measured != wanted) {
        // Line height grows roughly in step with pixel size, so the size is scaled by
        // wanted/measured and its neighbours are tried too. Wanted 20 measuring 23 gives guess
        // round(17.39) = 17, then tries 16, 17 and 18. Only a strictly smaller distance replaces
        // the best, so on a tie the earlier size wins, and wanted itself is the first candidate.
        const int guess = std::max(1, RoundHalfEven(double(wanted) * wanted / measured));
        int bestDistance = std::abs(measured - wanted);
        for (int size = std::max(1, guess - 1); size <= guess + 1; ++size) {
            const int distance = std::abs(lineHeight(size) - wanted);
            if (distance < bestDistance) {
                best = size;
                bestDistance = distance;
            }
        }
    }
    font.setPixelSize(best);
    Painter.setFont(font);
}

int CanvasTextWidth(const QPainter& Painter, const QString& Text)
{
    return Painter.fontMetrics().horizontalAdvance(Text);
}

int CanvasTextHeight(const QPainter& Painter) { return Painter.fontMetrics().height(); }

void CanvasTextOut(QPainter& Painter, int X, int Y, const QString& Text)
{
    if (Text.isEmpty())
        return;
    // drawText puts the baseline at the given y, so adding the ascent puts the top of the line
    // cell at Y.
    Painter.drawText(X, Y + Painter.fontMetrics().ascent(), Text);
}

void CanvasRectangle(QPainter& Painter, int X1, int Y1, int X2, int Y2)
{
    if (X2 <= X1 || Y2 <= Y1)
        return;
    // A 1-pixel pen outlining QRect(x, y, w, h) covers x .. x + w, hence the -1 that ends the
    // outline at X2 - 1.
    Painter.drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

void CanvasLine(QPainter& Painter, int X1, int Y1, int X2, int Y2)
{
    if (X1 == X2 && Y1 == Y2)
        return;
    // Aliased lines include their end pixel; moving the end one step back toward the start leaves
    // it out. A zero-length line draws nothing.
    if (Y1 == Y2)
        X2 += X2 > X1 ? -1 : 1;
    else if (X1 == X2)
        Y2 += Y2 > Y1 ? -1 : 1;
    Painter.drawLine(X1, Y1, X2, Y2);
}
