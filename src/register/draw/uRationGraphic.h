#pragma once
// The ration bar graphic: for every graphed nutrient a horizontal bar of the intake as a
// percentage of the requirement, in the colour of its compliance flag, on a scale that is
// linear from 0 % to 100 % over the left half of the bar area and logarithmic from 100 %
// to 1000 % over the right half (higher percentages are drawn as 1000 %).
//
// Graphed nutrients: the sequence of the schema "Requirementlist" (none without it),
// kept where the user graphs the nutrient and the horse's intake of it is above 0.
// Lengths are pixels; h is the line height of "0" in Arial 8 on the canvas.

#include "register/draw/uRationFigures.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class THorse;

// The graphed nutrients in their order.
QStringList GraphedRationNutrients(THorse& Horse);

// Set Canvas's font to Arial 8. Width: round((m + 427) x 1.05), m the widest graphed
// name. Height: round((round(4h + 3) + 18 + round(0.7h) + n x round(1.2h) + 40) x 1.05)
// for n graphed nutrients (Width is not used).
int MeasureRationGraphicsWidth(THorse& Horse, QPainter& Canvas);
int MeasureRationGraphicsHeight(THorse& Horse, QPainter& Canvas, int Width);
// Both measures on a 96-DPI canvas.
QSize PredictRationGraphicsSize(THorse& Horse);

// The least size the graphic is drawn at with its text apart: the names, the legend side
// by side and a bar area wide enough for its scale labels; the height of all rows.
QSize LeastRationGraphicsSize(THorse& Horse);

// Draws the graphic over (0, 0) .. (AWidth, AHeight) of Canvas: the text in Arial 8 and
// the bar area as wide as the width allows. Bars narrower than KLeastOutlinedBar pixels are
// drawn wholly in their flag's colour (an outline would hide it).
void DrawGraphicRationImage(THorse& Horse, QPainter& Canvas, int AWidth, int AHeight);

// One legend entry: its text starts at X, its colour box below it; Width covers both.
struct TRationLegendEntry {
    int X = 0;
    int Width = 0;
    QString Text;
    TFlag Flag = fcGreen;
};
// The legend over a bar area of B pixels from X0 (Canvas in the graphic's font): each
// entry at its third of the bar area, moved right where the entry before would reach it.
QList<TRationLegendEntry> RationGraphicLegend(const QPainter& Canvas, int X0, int B);

// The graphic drawn at the target size (RGB32, 96 DPI); a target smaller than the least
// size gets the graphic drawn at the least size and made smaller.
QImage RenderRationGraphic(THorse& Horse, int TargetWidth, int TargetHeight);

// The graphic at its predicted size saved as PNG in the temp folder under
// "RationGraphics_" + the horse's name made path-safe + ".png". The full path; empty
// when the picture could not be saved (no file is half-written).
QString GenerateRationGraphicsPNG(THorse& Horse);
// The same picture saved as the horse's report file of kind 2. False, silently, when the
// horse has no report folder or the file could not be saved (an older file stays).
bool DrawGraphicRationImageAsPNGFile(THorse& Horse);
