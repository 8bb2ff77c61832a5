#pragma once
// The body weight graph of a horse: weight over time in a 900 x 400 picture, the
// weighings as a red line and, for a young horse, the expected growth curve in blue
// with single grey pixels at 95 % and 105 % of it. Drawn on a QImage at 96 DPI without
// antialiasing, texts in "Arial" (Liberation Sans through fontconfig).
//
// Plot area: left 60, top 20, right 880, bottom 340. Time axis from the first weighing
// minus 3 % of the weighings' span (whole days, halves to even) to today; weight axis
// from 0 to the heaviest weight plus 10 % rounded up to a step of 25, 50 or 100. A time
// axis of no length (one weighing today) is widened to one day, a weight axis of no
// length (only 0 kg) to one step.

#include <QImage>
#include <QString>

class THorse;

struct TWeightGraphAxes {
    double Start = 0; // day serial of the time axis's left end
    double End = 0;   // its right end (today, or Start + 1)
    double Step = 25; // weight tick step, kg
    double Top = 25;  // weight at the top of the axis, kg
    int X(double Day) const;
    int Y(double Kg) const;
};

constexpr int KWeightGraphWidth = 900;
constexpr int KWeightGraphHeight = 400;

// The axes of the horse's graph; false when the horse has no weighings.
bool WeightGraphAxes(const THorse& Horse, TWeightGraphAxes& Axes);
// The picture; a null image when the horse has no weighings.
QImage DrawWeightGraph(const THorse& Horse);
// Draws the picture and saves it as PNG to FileName; false, with no file written, when
// the horse has no weighings or the file could not be saved.
bool GenerateWeightGraphPNG(const THorse& Horse, const QString& FileName);
// When the horse's window is open and visible, the window draws its own chart into the
// file and its answer is returned; otherwise GenerateWeightGraphPNG.
bool GenerateWeightGraphToPNG(const THorse& Horse, const QString& FileName);
