#pragma once
// Pixel probes for the drawing tests: colours at points, and text compared with the same
// text drawn alone, in the same font and at the same place, on a white canvas.

#include "register/draw/uDrawCanvas.h"
#include "nutrition/nutrients/uUserNutrients.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

inline QColor Pixel(const QImage& Image, int X, int Y)
{
    if (!Image.valid(X, Y)) {
        ADD_FAILURE() << "pixel (" << X << ", " << Y << ") outside " << Image.width() << " x " << Image.height();
        return QColor();
    }
    return QColor(Image.pixel(X, Y));
}

inline std::string ColourText(const QColor& Colour)
{
    return "(" + std::to_string(Colour.red()) + ", " + std::to_string(Colour.green()) + ", " +
           std::to_string(Colour.blue()) + ")";
}

#define EXPECT_PIXEL(Image, X, Y, Colour)                                                                      \
    EXPECT_EQ(ColourText(Pixel(Image, X, Y)), ColourText(QColor(Colour))) << "at (" << (X) << ", " << (Y) << ")"

// True when no pixel of Area (clipped to the image) differs from white.
inline bool IsBlank(const QImage& Image, const QRect& Area)
{
    const QRect area = Area.intersected(Image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(Image.pixel(x, y)) != QColor(Qt::white))
                return false;
    return true;
}

// Text drawn alone in black with its line cell's top-left at (X, Y), on a white canvas of
// Image's size, after SetFont prepared the painter; the rectangle of the text's cell.
inline QRect DrawLoneText(QImage& Lone, const std::function<void(QPainter&)>& SetFont, int X, int Y,
                          const QString& Text)
{
    QPainter painter;
    EXPECT_TRUE(BeginCanvasPainter(painter, &Lone));
    SetFont(painter);
    CanvasTextOut(painter, X, Y, Text);
    const QRect cell(X, Y, CanvasTextWidth(painter, Text), CanvasTextHeight(painter));
    painter.end();
    return cell;
}

// True when Image shows Text at (X, Y) in the font SetFont gives: within the text's cell
// exactly the pixels that the text drawn alone inks are not white (any text colour), and
// the text has ink. With Within given only that part of the cell is compared (to leave
// out lines that cross a text wider than its column).
inline bool ShowsTextAt(const QImage& Image, const std::function<void(QPainter&)>& SetFont, int X, int Y,
                        const QString& Text, const QRect& Within = QRect())
{
    QImage lone = NewDrawCanvas(Image.width(), Image.height());
    QRect cell = DrawLoneText(lone, SetFont, X, Y, Text).intersected(Image.rect());
    if (Within.isValid())
        cell = cell.intersected(Within);
    if (cell.isEmpty() || IsBlank(lone, cell))
        return false;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if ((QColor(Image.pixel(x, y)) == QColor(Qt::white)) != (QColor(lone.pixel(x, y)) == QColor(Qt::white)))
                return false;
    return true;
}

inline std::function<void(QPainter&)> FontOfHeight(int Height)
{
    return [Height](QPainter& Painter) { SetCanvasFontHeight(Painter, Height); };
}

// Width of Text in the font SetFont gives, on a 96-DPI canvas.
inline int TextWidthIn(const std::function<void(QPainter&)>& SetFont, const QString& Text)
{
    QImage canvas = NewDrawCanvas(10, 10);
    QPainter painter;
    EXPECT_TRUE(BeginCanvasPainter(painter, &canvas));
    SetFont(painter);
    const int width = CanvasTextWidth(painter, Text);
    painter.end();
    return width;
}

// Line height in the font SetFont gives, on a 96-DPI canvas.
inline int TextHeightIn(const std::function<void(QPainter&)>& SetFont)
{
    QImage canvas = NewDrawCanvas(10, 10);
    QPainter painter;
    EXPECT_TRUE(BeginCanvasPainter(painter, &canvas));
    SetFont(painter);
    const int height = CanvasTextHeight(painter);
    painter.end();
    return height;
}

// A picture file of Size in one colour (PNG or JPEG by the name's extension).
inline void WritePicture(const QString& FileName, const QSize& Size, const QColor& Colour)
{
    QImage picture(Size, QImage::Format_RGB32);
    picture.fill(Colour);
    ASSERT_TRUE(picture.save(FileName, nullptr, 100)) << FileName.toStdString();
}

// The user graphs exactly Keys.
inline void SetGraphedNutrients(std::initializer_list<const char*> Keys)
{
    GUserSettings() = std::make_unique<TUserSettings>();
    for (const char* key : Keys)
        GUserSettings()->UserNutrients().UserNutrientInfos().Add(QString::fromLatin1(key))->SetShowInRationGraphs(nvVisible);
}

// A picture of Size drawn by Draw(painter, width, height) on a fresh canvas.
inline QImage DrawnCanvas(const QSize& Size, const std::function<void(QPainter&, int, int)>& Draw)
{
    QImage image = NewDrawCanvas(Size.width(), Size.height());
    QPainter painter;
    EXPECT_TRUE(BeginCanvasPainter(painter, &image));
    Draw(painter, Size.width(), Size.height());
    painter.end();
    return image;
}
