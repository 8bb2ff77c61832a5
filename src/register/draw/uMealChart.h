#pragma once
// The meal chart of one horse: a grid with one column per meal (headed by the meal time)
// and one row per feed of the ration, holding each feed's amount in each meal, with the
// horse's name, its picture, the date and a consultant line. Three renderings: a
// big-print HTML page, a picture of any size for the horse window, and a landscape page
// drawn on any painter (the printer's, or an image in tests).
//
// Feeds are taken in type order; the amounts per meal come from the ration's meal split
// (refreshed first). A zero amount shows nothing; a vitamin-mineral feed shows grams, a
// roughage feed one decimal, any other feed two. Meal times are MealHours entries
// (seconds after midnight); an entry that is missing or not a whole number of seconds
// within the day counts as 0. "Today" is ClockToday, in the user's short date format.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;
class THorse;

// Appends the HTML page to sl, line by line (nothing is cleared). A grazing horse's
// pasture feeds have no row; a meal time of 0 heads its column "#" + the meal's number;
// feed names are cut to 36 characters, then escaped.
void MealChartAsHTML(THorse& Horse, QStringList& sl);

// The chart drawn on a white canvas of Size (at least 1 x 1). The footer names the
// consultant of the user preferences, else the user of the user account; the picture is
// the horse's active picture, else the default horse picture, at the top right in its own
// proportions.
QImage DrawMealchart(THorse& Horse, const QSize& Size);

// The printed page drawn on Painter over a page of PageSize pixels (landscape): table,
// name, footer and picture. The footer names the adviser as the drawn chart does; the
// picture is the active picture only; a meal time of 0 leaves its header empty. Painter's pen,
// brush and font are changed.
void DrawPrintedMealchart(THorse& Horse, QPainter& Painter, const QSize& PageSize);

// Always empty.
QString MealStarchStatus(const THorse& Horse);
