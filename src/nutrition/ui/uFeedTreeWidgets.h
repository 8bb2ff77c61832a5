#pragma once
// Feed trees in a QTreeWidget and the feed pickers of the feed windows.
//
// A tree is built as data (uFeedTrees) and shown here; every item keeps its node kind,
// its ID (group class ID, brand ID or feed ID) and its check state in item data, never
// a pointer into a feed collection, so a tree stays usable after the working
// collection has been replaced. The check state is also drawn as the item's check box
// (brand nodes: partly checked for state 1, checked for 4); the user changes it only
// through FeedTreeClick and the toggles below.

#include "nutrition/feedlists/uFeedTrees.h"

#include <QIcon>
#include <QList>

#include <functional>

#include <optional>

class QComboBox;
class TFeed;
class QTreeWidget;
class QTreeWidgetItem;

// Item data roles of feed tree items.
inline constexpr int FeedTreeKindRole = 0x0100 + 1;   // TFeedTreeNodeKind
inline constexpr int FeedTreeIDRole = 0x0100 + 2;     // group class ID, brand ID, feed ID
inline constexpr int FeedTreeStateRole = 0x0100 + 3;  // check state (-1, 1, 4)
inline constexpr int FeedTreeImageRole = 0x0100 + 4;  // image index
inline constexpr int FeedTreeBrandRole = 0x0100 + 5;  // a feed item's brand ID

// The 20-pixel list of the shared image lists: SetNodeImage shows the icon of the index when the
// list holds one.
QList<QIcon>& FeedTreeImageList();

// Shows Tree in TreeView (emptied first); expanded nodes are expanded, no item is
// selected and the first item is scrolled to the top.
void ShowFeedTree(QTreeWidget* TreeView, const TFeedTree& Tree);
// Builds the tree of the list behind Source for the groups of FeedClass and shows it.
void FillFeedTree(const IFeedTreeSource& Source, QTreeWidget* TreeView, TFeedClass FeedClass);
// The same for a feed list (FillFeedTree of the feed windows); nothing at all without
// a list.
void FillFeedTree(const TFeedList* FeedList, QTreeWidget* TreeView, TFeedClass FeedClass);
// Removes every item.
void ClearFeedTree(QTreeWidget* TreeView);

// Lets TreeView's mouse clicks run FeedTreeClick (the feed windows' click handling).
void ConnectFeedTreeClicks(QTreeWidget* TreeView);
// A click at (X, Y) of the tree's viewport: nothing on an expand button or when no
// item is selected; the selected list or brand item expands or collapses; a feed item
// toggles its check and updates its brand item; a group item is left alone.
void FeedTreeClick(QTreeWidget* TreeView, int X, int Y);
// The feed choice of the horse window's and the feed-mix calculator's trees: every feed
// item gets a check box that a click on it or Space ticks or unticks (brand and group
// items show none), as a double-click or Return on the item does. The item whose tick the
// user changed is handed to Toggle after the event that changed it (the tree may be filled
// again meanwhile, and Toggle may ask); Toggle sets the item's state as it decides
// (SetNodeStateIndex), and a feed it did not take gets its old tick back.
void ConnectFeedChecks(QTreeWidget* TreeView, std::function<void(QTreeWidgetItem* Item)> Toggle);
// Whether (X, Y) of the viewport lies on an item's expand button.
bool IsOnExpandButton(QTreeWidget* TreeView, int X, int Y);
// The selected item, when a brand item: its checks toggled, then expanded.
void ToggleSelectedBrand(QTreeWidget* TreeView);

// Item data.
int NodeLevel(const QTreeWidgetItem* Node);
TFeedTreeNodeKind NodeKind(const QTreeWidgetItem* Node);
int NodeID(const QTreeWidgetItem* Node);
int NodeStateIndex(const QTreeWidgetItem* Node);
void SetNodeStateIndex(QTreeWidgetItem* Node, int State);
void SetNodeImage(QTreeWidgetItem* Node, int Index);
int NodeImageIndex(const QTreeWidgetItem* Node);

// The node operations of uFeedTrees on items.
bool IsFeedNode(const QTreeWidgetItem* Node);
bool IsBrandNode(const QTreeWidgetItem* Node);
int ChildNodeCount(const QTreeWidgetItem* Node);
int CheckedChildNodeCount(const QTreeWidgetItem* Node);
void CheckAllChildNodes(QTreeWidgetItem* Node);
void UncheckAllChildNodes(QTreeWidgetItem* Node);
void ToggleNodeCheck(QTreeWidgetItem* Node);
void UpdateParentCheckState(QTreeWidgetItem* Node);
void ToggleBrandNodeChecks(QTreeWidgetItem* Node);
QTreeWidgetItem* FindBrandNode(QTreeWidgetItem* GroupNode, int BrandID);
QTreeWidgetItem* AddFeedNode(QTreeWidgetItem* BrandNode, const TFeedTreeFeed& Feed);
QTreeWidgetItem* FindFeedNode(QTreeWidget* TreeView, int FeedID);
int CountCheckedFeedNodes(QTreeWidget* TreeView);
void CountCheckedFeeds(QTreeWidget* TreeView, int& BrandCount, int& FeedCount);
// The IDs of the checked feed items, in tree order.
QList<int> CheckedFeedIDs(QTreeWidget* TreeView);

// ---- feed pickers ------------------------------------------------------------------
// Each empties the combo box first; without a value (no feed) the default selection.

// The display names of the first eight feed types, pasture to feedmix_tmr (the global
// names while no feed type name organizer exists); selects FeedType, hay without one,
// nothing for a digestive or medical type.
void FillFeedTypeCombo(QComboBox* ComboBox, std::optional<TFeedType> FeedType);
// "RoughageTxt", "ConcentrateTxt", "FeedSupplementTxt" translated; selects 0 for the
// roughage types, 1 for concentrate and grain, 2 for vitminmix, 1 for the others and
// without a type.
void FillFeedClassCombo(QComboBox* ComboBox, std::optional<TFeedType> FeedType);
// "Guaranty", "Publicsource", "Ownersource"; selects FeedSource, index 0 without one.
void FillFeedSourceCombo(QComboBox* ComboBox, std::optional<TFeedSource> FeedSource);
// The native names of the valid countries; selects the name equal (case ignored) to
// Origin's native name, nothing when there is none; index 0 without an origin.
void FillOriginCountryCombo(QComboBox* ComboBox, std::optional<int> Origin);

// The same for a feed's type, source and origin; a null feed gives the defaults.
void FillFeedTypeCombo(QComboBox* ComboBox, const TFeed* Feed);
void FillFeedClassCombo(QComboBox* ComboBox, const TFeed* Feed);
void FillFeedSourceCombo(QComboBox* ComboBox, const TFeed* Feed);
void FillOriginCountryCombo(QComboBox* ComboBox, const TFeed* Feed);
