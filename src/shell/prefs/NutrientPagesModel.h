#pragma once
// The nutrients page and the requirement compliance page without their widgets: the
// nutrients whose decimals the user sets, the stored decimals, the report and chart
// selections, and the compliance sets with their factors.

#include "foundation/text/ComRut.h"
#include "nutrition/nutrients/uUserNutrients.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The page's settings: each is stored in the user preferences (when there are any) and
// the views are told that the settings changed.
void ChooseNutrientErrorsInPrint(bool On);
void ChoosePercentageDeviationInRation(bool On);
// Also the reports' setting of significant digits.
void ChooseSignificantDigits(TSignificantDigits Digits);

// The highest number of decimals the user may give a nutrient.
inline constexpr int MaxUserNutrientDecimals = 6;

// The keys of the nutrients of the schema "GroupedNutrients", groups "Macrominerals",
// "Microminerals" and "Vitamins", in this order (empty without a nutrient organizer).
QStringList DecimalSelectableNutrientKeys();
// The nutrient organizer's display name of a key (the key without an organizer).
QString NutrientDisplayName(const QString& Key);
// The decimals of the nutrient's element in the program's catalogue; 0 without one.
int DefaultNutrientDecimals(const QString& Key);
// The user's decimals when the user catalogue holds the nutrient, else the default.
int UsedNutrientDecimals(const QString& Key);
// The user catalogue's element of the nutrient: the default element's base name and
// units with Decimals (limited to 0 ... MaxUserNutrientDecimals).
void SetUserNutrientDecimals(const QString& Key, int Decimals);
// Empties the user catalogue.
void ResetUserNutrientDecimals();

// The nutrients offered for a use (visibility not unavailable), each with whether it
// is shown for that use.
QList<QPair<QString, bool>> NutrientSelection(const TUserNutrients& Nutrients, TOutputUsageType Usage);
// Stores the selection: visible when checked, not visible otherwise, for that use only.
void SaveNutrientSelection(TUserNutrients& Nutrients, TOutputUsageType Usage,
                           const QList<QPair<QString, bool>>& Selection);

// The names of the compliance sets present, Strict before Safety.
QStringList ComplianceSetNames();
// The active set's name ("Strict" or "Safety"); empty without a compliance system.
QString ActiveComplianceSetName();
// Makes the set of that name active and stores it in the preferences.
void ChooseComplianceSet(const QString& Name);

struct TComplianceFactorRow {
    QString Nutrient;      // display name
    double OptFactor = 0;  // the factors the requirement colours use
    double MaxFactor = 0;
};
// One row per nutrient of the active nutrient schema, in schema order, with the factors
// the requirement colours use.
QList<TComplianceFactorRow> ComplianceFactorRows();

// The help text of the compliance page.
QString ComplianceHelpText();
