#pragma once
// What the horse window's feed selection and allocation pages decide without a window:
// the feed lists the user may take feeds from, the list the feed trees show (found by
// name at each use, never kept as a pointer), ticking feeds into the ration, quick-list
// exchange, the amount spinner's step, and the ration's composition summary with the
// data of its two pies.

#include "nutrition/common/FeedConst.h"
#include "register/draw/UFramePie.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TFeedList;
class THorse;

// ---- feed lists to choose from

// The guaranty list's name, the user's quick lists, the stable's list and the tree's
// other global lists, in this order.
QStringList GetFeedListChoiceNames(const THorse& Horse);
// The icon index (20-pixel list) of the list of that name: a quick list's, else the tree's
// list's kind; -1 when there is none.
int FeedListChoiceIcon(const QString& Name);
// The user's quick list of that name; null when none.
std::shared_ptr<TFeedList> FindQuickFeedList(const QString& Name);

// A feed list found by name: valid until control returns to the event loop.
struct TFeedListHandle {
    std::shared_ptr<TFeedList> Keep; // a quick list is held while the handle lives
    TFeedList* List = nullptr;
    explicit operator bool() const { return List != nullptr; }
};
// The list behind Name: a quick list, else the tree's list of that name, else the
// horse's stable's own list when it has that name; empty when none.
TFeedListHandle FindChoosableFeedList(const QString& Name, const THorse& Horse);

// The window of the horse's stable's feed list opened on its new-feed page (nothing
// without a stable).
void OpenNewFeedPageOfStableList(const THorse& Horse);

// ---- the ration against the tree's list

// The feeding tab is entered: Tree's marks cleared; each ration feed marked in Tree when
// Tree holds it, else in the ration.
void PrepareFeedSelections(TFeedList* Tree, TFeedList& Ration);
// Tree marks exactly the feeds the ration holds; every ration feed is marked.
void MarkRationFeedsInList(TFeedList& Tree, TFeedList& Ration);
// Toggles FeedID's mark in Tree: marked, the ration gets Tree's entry (amount and price)
// unless it holds the feed; unmarked, the ration loses the feed. Every ration feed ends
// marked. The new mark; nothing happens (false) when Tree does not hold FeedID.
bool ToggleFeedInRation(TFeedList& Tree, TFeedList& Ration, int FeedID);
// The ration's feeds become the quick list's (amounts and prices along).
void ExchangeWithQuickList(TFeedList& Ration, TFeedList& Quick);
// Every feed of Source copied into the ration (a held feed takes only Source's price);
// Replace empties the ration first.
void TakeFeedsFromList(TFeedList& Ration, TFeedList& Source, bool Replace);
// The ration's known feeds by type, then name: name and feed ID.
QList<QPair<QString, int>> SelectedFeedLines(const TFeedList& Ration);

// ---- allocation

// The spinner's step in kg: 0.005 vitamin-mineral, 0.1 concentrate and grain, else 0.25.
double SpinnerStep(TFeedType FeedType);
// One spinner step on FeedID's amount (down to 0 at least); the entry is marked. False
// when the ration or the working collection does not know the feed.
bool StepFeedAmount(TFeedList& Ration, int FeedID, bool Up);
// Grams for the vitamin-mineral class, kilograms otherwise.
bool IsAmountInGrams(TFeedType FeedType);
// Reads an amount typed into the grid: whole grams 0-9999, or kilograms 0-9999.99 with
// at most two decimals ("," or "."); the kilograms, nothing for any other text.
std::optional<double> ParseAllocationAmount(const QString& Text, bool Grams);

// ---- composition summary and pies

struct TRationComposition {
    bool ProfileVisible = false;     // the ration's amount is above 0
    std::optional<QString> Summary;  // only when the ration has dry matter
    TPiePlotConfiguration CarbConfiguration;
    TPlotDataSet Carbohydrates;      // Sugar, Starch, Fibre
    int CarbScaling = 0;             // body weight now, truncated; 0 without
    TPiePlotConfiguration ComponentsConfiguration;
    TPlotDataSet Components;         // dry matter by feed class, grams
};
TRationComposition RationComposition(THorse& Horse);
