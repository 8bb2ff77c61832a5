#pragma once
// The feed list window's comparison page without a window: which feeds and nutrients are
// compared, their order, and the HTML tables the browser shows. Nutrients are named by
// their displayed names (the nutrient tree's texts). The sorted table's nutrient headers
// link to "sort:" + the name; the browser hands such an address back to
// SortNutrientFromAddress.

#include <QList>
#include <QString>
#include <QStringList>

enum TCompareSortMode { smAlphabetic, smByNutrient };
enum TCompareSortDirection { sdDescending, sdAscending };
enum TCompareShowMode { smPerKgFeed, smPerKgDM };
enum TCompareLayoutMode { lmFeedsInRows, lmNutrientsInRows };

struct TCompareState {
    QList<int> SelectedFeeds;
    QStringList SelectedNutrients;
    TCompareSortMode SortMode = smAlphabetic;
    QString SortNutrient;
    TCompareSortDirection SortDirection = sdDescending;
    TCompareShowMode ShowMode = smPerKgFeed;
    TCompareLayoutMode LayoutMode = lmFeedsInRows;
};

// A group of the nutrient tree: its caption (upper-cased) and the keys of its nutrients.
struct TCompareNutrientGroup {
    QString Caption;
    QStringList Keys;
};
// Composition, minerals and vitamins, from the schema "GroupedNutrients".
QList<TCompareNutrientGroup> CompareNutrientGroups();

// Takes the ticked feeds and nutrients into State. Without a feed Message gets the feed
// message (nutrients are then not taken); with feeds but no nutrient the nutrient
// message. True when both are there.
bool CollectCompareSelection(TCompareState& State, const QList<int>& TickedFeeds,
                             const QStringList& TickedNutrients, QString& Message);

// Orders SelectedFeeds: by name without regard to case, or by the stored value per kg
// feed of SortNutrient in SortDirection. Equal keys keep their order.
void ApplySorting(TCompareState& State);

// The page of the unsorted table (layout by LayoutMode) and of the table sorted by a
// nutrient; values per kg dry matter when PerKgDM.
QString BuildCompareHTML(const TCompareState& State, bool PerKgDM);
QString BuildSortedCompareHTML(const TCompareState& State, bool PerKgDM);
// The one the state asks for.
QString CompareHTML(const TCompareState& State);

// The scheme of the sort links.
QString CompareSortScheme();
// The nutrient name of a "sort:" address (percent-decoded); empty for other addresses.
QString SortNutrientFromAddress(const QString& Address);
// Re-sorts State by Nutrient in feeds-in-rows layout (a click on a header link).
void SortByNutrientLink(TCompareState& State, const QString& Nutrient);
