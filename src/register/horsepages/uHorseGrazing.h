#pragma once
// What the grazing controls decide without a window: the hours and pasture quality
// items, the pasture intake line that sets the pasture amount, the pasture intake
// adjustment that keeps the ration's dry matter within the horse's capacity, and quitting
// grazing. A pasture feed without dry matter (damaged or hand-made) is never divided by:
// its amount stays and the intake line is empty.

#include <QString>
#include <QStringList>

class THorse;

// The hours box: "24" down to " 1", each right-aligned in two characters.
QStringList GrazingHoursItems();
// The item of a hours text: the first (24) when there is none.
int GrazingHoursItemIndex(const QString& HoursText);
// The item of Hours right-aligned in two characters; the first (24) when none.
int GrazingHoursItemIndex(int Hours);
// The hours of an item's text; 0 when it is no number.
int GrazingHoursOfItem(const QString& ItemText);

// Quality items: 0 plenty (1.0), 1 average (0.7), 2 little (0.5); any factor but 1.0 and
// 0.5 gives the average item.
int PastureQualityItem(double Factor);
double PastureQualityItemFactor(int Item);

// "Pasture not selected" and "Select pasture now" on two lines.
QString PastureMissingText();

// The intake line of a grazing horse with a pasture feed: name, fresh kilograms and the
// dry matter intake; the pasture amount becomes the fresh amount. Empty, and nothing
// changed, otherwise.
QString ShowPastureIntake(THorse& Horse);

// The adjustment's arithmetic: the pasture amount (kg fed) that keeps the ration within
// MaxDM, given the dry matter of the other roughage and concentrate; cut to one decimal,
// never below 0.
double AdjustedPastureAmount(double MaxDM, double TargetDM, double PastureKilo, double DryMatterPercent,
                             double RoughageDM, double ConcentrateDM);

enum class TPastureAdjustment {
    NotGrazing,     // nothing done
    PastureMissing, // tell PastureMissingText; nothing changed
    Adjusted        // the pasture amount set (maybe unchanged)
};
// The pasture intake adjustment of a grazing horse: only the first pasture feed ends
// marked selected and its amount is set.
TPastureAdjustment JusterBeiteInntak(THorse& Horse);

// Grazing set up no more: hours 0, quality factor 1.0.
void ResetGrazingValues(THorse& Horse);

// ---- commands of the grazing controls: each tells the views when the horse changed
// (What Ration; the grazing flag Properties too, for the horse's picture).

// The horse grazes; with a pasture feed in the ration, 0 hours on pasture become 6.
void StartGrazing(THorse& Horse);
// Quitting grazing: KeepFeeds sets every amount to 0 and keeps the feeds, else the ration
// is emptied. The horse no longer grazes and its grazing is reset either way.
void QuitGrazing(THorse& Horse, bool KeepFeeds);
// Grazing reset (ResetGrazingValues).
void ResetGrazing(THorse& Horse);
// The hours on pasture, or the pasture quality factor, then the pasture amount taken from
// the intake; the intake line (ShowPastureIntake).
QString SetPastureHours(THorse& Horse, int Hours);
QString SetPastureQuality(THorse& Horse, double Factor);
// The pasture amount taken from the intake of a grazing horse (ShowPastureIntake); the line.
QString TakePastureIntake(THorse& Horse);
