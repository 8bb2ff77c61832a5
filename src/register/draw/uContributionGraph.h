#pragma once
// The feed contribution graph: for every nutrient the user graphs (also those the ration
// lacks) one stacked bar of 300 pixels, one colour per feed of the ration (type order,
// the first feed at the left), each segment as wide as the feed's share of the intake;
// a legend of the feeds and their daily amounts above, and per nutrient the intake as a
// percentage of the requirement and the intake itself. Lengths are pixels; h is the line
// height of "0" in Arial 8 on the canvas.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QPainter;
class THorse;

// The legend text of a feed: its daily amount right-aligned in six characters (three
// decimals for a vitamin-mineral feed, else one; 0 when the ration lacks it), " kg " and
// its name.
QString GiKGForStreng(const THorse& Horse, int FeedID);
// The colour of the K-th feed (from 0); the fifteenth and every later feed share one.
QColor ContributionFeedColour(int K);

// The widest display name, on Canvas in its font, of the nutrients the user graphs; 0
// when none is graphed.
int MaxGraphNutrientNameWidth(const QPainter& Canvas);
// round(number of graphed nutrients x 1.2 x the height of "0" on Canvas in its font).
int GraphNutrientRowsHeight(const QPainter& Canvas);

// Set Canvas's font to Arial 8. Width: the room of the bars with their name, percentage
// and intake columns, or of the widest legend entry when that is wider. Height: title,
// legend and scales plus one row per nutrient, plus one row for every further legend row
// that the legend needs at Width.
int MeasureNutrientContributionGraphWidth(THorse& Horse, QPainter& Canvas);
int MeasureNutrientContributionGraphHeight(THorse& Horse, QPainter& Canvas, int Width);
// Both measures on a 96-DPI canvas (the height at the measured width).
QSize PredictNutrientContributionGraphSize(THorse& Horse);

// Draws the graph over (0, 0) .. (Width, Height) of Canvas. Its title is Title (the
// translated "FeedContributionTxt" when empty), ": ", the horse's name and today's date.
void DrawContributionGraph(THorse& Horse, QPainter& Canvas, int Width, int Height, const QString& Title = {});

// The graph at its predicted size saved as PNG in the temp folder under
// "NutrientContribution_" + the horse's name made path-safe + ".png". The full path;
// empty when the picture could not be saved.
QString GenerateContributionGraphPNGFile(THorse& Horse);
