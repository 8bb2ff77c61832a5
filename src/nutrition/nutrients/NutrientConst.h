#pragma once
// The fixed nutrient vocabulary: the global nutrient names every value is keyed by,
// the origin of a nutrient value, and the mineral/vitamin and amino-acid name lists.

#include <QString>
#include <QStringList>

// Number of global nutrient names (indexes 0 to 34).
inline constexpr int GlobalNutrientCount = 35;

// The global nutrient names in their fixed order ("Energy" at 0 ... "Ash" at 34).
const QStringList& GlobalNutrientNameTable();

// Index of Name in the global table, ignoring letter case; 0 when absent.
int GlobalNutrientIndex(const QString& name);

// Where a nutrient value came from.
enum TNutrientSource : int { nsAnalysed, nsTemplated, nsUserdefined };

// The stored names of TNutrientSource, in enumeration order
// ("Analysed", "Templated", "Userdefined").
const QStringList& NutrientSourceNames();

// The stored name of Source.
QString NutrientSourceName(TNutrientSource source);

// The source whose stored name equals Text ignoring letter case; nsAnalysed when none.
TNutrientSource NutrientSourceFromName(const QString& text);

// The 25 mineral and vitamin names (Cobalt before Selenium).
const QStringList& GMineralVitaminNames();
// The 3 amino-acid names: "Lysine", "Threonine", "MetCys".
const QStringList& GAminoAcidNames();

// Membership in the two lists above, ignoring letter case.
bool IsMineralVitaminName(const QString& name);
bool IsAminoAcidName(const QString& name);
