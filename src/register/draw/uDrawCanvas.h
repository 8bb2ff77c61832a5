#pragma once
// The canvas that the register's pictures are drawn on, and the drawing primitives they
// share. A canvas is a white RGB32 image fixed at 96 DPI, so point sizes and therefore
// every measured size are the same on any screen. Painters begun with BeginCanvasPainter
// draw without antialiasing (lines and text), so a pixel holds exactly the colour drawn.
//
// The primitives place things as a pixel canvas does: text by the top-left corner of its
// line cell, rectangles from (X1, Y1) up to but not including (X2, Y2), lines from the
// start point up to but not including the end point.

#include "foundation/report/PictureRoutines.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

class QPainter;

inline constexpr int KCanvasDpi = 96;

// Nearest whole number, halves to even.
int RoundHalfEven(double Value);

// A white W x H canvas (at least 1 x 1).
QImage NewDrawCanvas(int Width, int Height);
// Image as RGB32 at 96 DPI (a copy when it is anything else).
QImage AsDrawCanvas(const QImage& Image);

// Starts Painter on Device with antialiasing off (also for text), a black solid pen of
// width 1 and a white brush. False when the device cannot be painted on.
bool BeginCanvasPainter(QPainter& Painter, QPaintDevice* Device);
// The same settings on a painter that is already active.
void PrepareCanvasPainter(QPainter& Painter);

// "Arial" of PointSize points, bold or not, never antialiased, on whole-pixel advances.
QFont CanvasFont(double PointSize, bool Bold = false);
// Sets Painter's font to Arial (style kept) whose line height (ascent + descent) on the
// painter's device is as close as can be to Height pixels (at least 1).
void SetCanvasFontHeight(QPainter& Painter, int Height);

// Width and line height of Text in the painter's font on its device.
int CanvasTextWidth(const QPainter& Painter, const QString& Text);
int CanvasTextHeight(const QPainter& Painter);

// Text with the top-left corner of its line cell at (X, Y), in the pen's colour.
void CanvasTextOut(QPainter& Painter, int X, int Y, const QString& Text);
// Outline in the pen, inside in the brush, covering X1 .. X2 - 1 and Y1 .. Y2 - 1;
// nothing when the rectangle is empty.
void CanvasRectangle(QPainter& Painter, int X1, int Y1, int X2, int Y2);
// A horizontal or vertical line from (X1, Y1) up to the pixel before (X2, Y2); any other
// line is drawn whole.
void CanvasLine(QPainter& Painter, int X1, int Y1, int X2, int Y2);

