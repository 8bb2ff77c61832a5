#pragma once
// Feed trees as plain data: a feed list shown in four levels (the list, its feed
// groups, the brands within each group, the feeds of each brand), with the check marks
// by which windows select feeds. The widget side (uFeedTreeWidgets) shows such a tree
// in a QTreeWidget and works on its items by the same rules.
//
// Nodes carry feed, brand and group IDs, never pointers into a feed collection, so a
// tree stays valid when the working collection is replaced.
//
// Check states are the node's state image index: a feed node is -1 (not checked) or
// 1 (checked); a brand node is -1 when none of its children is checked, 4 when all
// are and 1 when some are (a child counts as checked when its state is not -1).

#include "nutrition/common/FeedConst.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// ---- check states and images -------------------------------------------------------

inline constexpr int FeedNodeUnchecked = -1;
inline constexpr int FeedNodeChecked = 1;
inline constexpr int BrandNodeSomeChecked = 1;
inline constexpr int BrandNodeAllChecked = 4;

// Group node images of the windows' shared image list.
inline constexpr int RoughageGroupImage = 60;
inline constexpr int VitMinGroupImage = 61;
inline constexpr int ConcentrateGroupImage = 62;
inline constexpr int OtherGroupImage = 59;

// -1 becomes 1; any other state becomes -1.
int ToggledCheckState(int State);
// The state of a brand node whose children have these states.
int ParentCheckState(const QList<int>& ChildStates);
// Number of states that are not -1.
int CheckedStateCount(const QList<int>& States);

// ---- feed groups -------------------------------------------------------------------

// 60 for the roughage set, 62 concentrate, 61 vitamin-mineral, 59 any other set.
int FeedGroupImageIndex(TFeedClass FeedClass);

// Appends the groups that a tree of FeedClass shows. The set of all types but the
// digestive and medical ones gives roughage (0, "RoughageTxt"), concentrate
// (1, "ConcentrateTxt") and vitamin-mineral (2, "VitMinTxt"); any other set one group
// with that set, ID FeedGroupIndexOfFeedClass and the name key of that ID
// ("RoughageTxt", "ConcentrateTxt", "FeedSupplementTxt", "DigestiveMedicalFeedsTxt",
// "OtherFeedTypesTxt").
void BuildFeedGroups(std::vector<std::unique_ptr<TFeedGroup>>& GroupList, TFeedClass FeedClass);

// ---- brands ------------------------------------------------------------------------

// What a brand node stands for: its brand ID.
class TBrandNodeStatusObject {
public:
    explicit TBrandNodeStatusObject(int ABrandID) : BrandID(ABrandID) {}
    // GBrands().GetBrandName(BrandID).
    QString BrandName() const;

    int BrandID;
};

// The text of a brand node: the brand's name; for a national generic brand its national
// generic name (GBrands().GetNationalGenericName).
QString FeedTreeBrandNodeText(int BrandID);

// ---- the tree ----------------------------------------------------------------------

enum TFeedTreeNodeKind : int { ftnFeedList = 0, ftnFeedGroup = 1, ftnBrand = 2, ftnFeed = 3 };

class TFeedTreeNode {
public:
    TFeedTreeNode(TFeedTreeNodeKind AKind, const QString& AText, int AID);
    TFeedTreeNode(const TFeedTreeNode&) = delete;
    TFeedTreeNode& operator=(const TFeedTreeNode&) = delete;

    // The level in the tree: 0 list, 1 group, 2 brand, 3 feed.
    int Level() const { return static_cast<int>(Kind); }
    TFeedTreeNode* Parent() const { return FParent; }
    int ChildCount() const { return static_cast<int>(FChildren.size()); }
    TFeedTreeNode* Child(int Index) const { return FChildren.at(static_cast<size_t>(Index)).get(); }
    TFeedTreeNode* AddChild(TFeedTreeNodeKind AKind, const QString& AText, int AID);

    TFeedTreeNodeKind Kind;
    QString Text;
    // Group nodes: the group's feed class ID (0 roughage ... 4 other); brand nodes: the
    // brand ID; feed nodes: the feed ID; the list node: 0.
    int ID;
    // Feed nodes: the feed's brand.
    int BrandID = 0;
    // Image and selected image.
    int ImageIndex = -1;
    // The check state (state image index).
    int StateIndex = FeedNodeUnchecked;
    bool Expanded = false;

private:
    TFeedTreeNode* FParent = nullptr;
    std::vector<std::unique_ptr<TFeedTreeNode>> FChildren;
};

class TFeedTree {
public:
    TFeedTree() = default;
    TFeedTree(const TFeedTree&) = delete;
    TFeedTree& operator=(const TFeedTree&) = delete;

    // The list node; null for an empty tree.
    TFeedTreeNode* Root() const { return FRoot.get(); }
    TFeedTreeNode* SetRoot(const QString& Text, int ImageIndex);
    void Clear() { FRoot.reset(); }
    // Every node in tree order (depth first, parents before children).
    QList<TFeedTreeNode*> Nodes() const;

private:
    std::unique_ptr<TFeedTreeNode> FRoot;
};

// A feed as a tree shows it: an entry of the working collection's catalogue.
struct TFeedTreeFeed {
    int FeedID = 0;
    int BrandID = 0;
    QString FeedName;
    TFeedSource FeedSource = guaranty;
    int FeedIcon = -1;
};

class TFeed;

// A feed node's data for a tree filled with feeds rather than catalogue entries: the
// feed's server ID (VarnholdID), brand, name, source and icon.
TFeedTreeFeed FeedTreeFeedOf(const TFeed& Feed);

// What the tree builder asks of a feed list and the catalogues behind it. The program
// answers through the feed list, the working collection and the brand catalogue
// (TFeedListTreeSource); tests answer from a table.
class IFeedTreeSource {
public:
    virtual ~IFeedTreeSource() = default;
    virtual QString FeedListName() const = 0;
    virtual int FeedListIcon() const = 0;
    // The list's feeds of the class in name order.
    virtual QList<int> NameSortedFeedIDs(TFeedClass FeedClass) const = 0;
    // The list's feeds of the class grouped by type.
    virtual QList<int> TypeSortedFeedIDs(TFeedClass FeedClass) const = 0;
    // The brands of the list's feeds of the class, in tree order.
    virtual QList<int> TreeOrderedBrandIDs(TFeedClass FeedClass) const = 0;
    // The catalogue entry of FeedID; false when the catalogue lacks it.
    virtual bool CatalogueEntry(int FeedID, TFeedTreeFeed& Entry) const = 0;
    // The text of a brand node.
    virtual QString BrandNodeText(int BrandID) const = 0;
};

// Builds Tree anew for the list behind Source and the groups of FeedClass: a group
// with no feed of its class gets no node; under a group node a brand node per brand
// in tree order; the feeds in name order, or in type order when the first feed in
// name order is a user feed (source ownersource); each feed under its brand's node,
// left out when its brand has no node or the catalogue lacks it. When the tree holds
// more than the list node, the list and group nodes are expanded. New nodes are not
// checked.
void BuildFeedTree(TFeedTree& Tree, const IFeedTreeSource& Source, TFeedClass FeedClass);

// The first feed of the class in name order; -1 when the list has none.
int FirstFeedIDOfFeedClass(const IFeedTreeSource& Source, TFeedClass FeedClass);

class TFeedList;

// A feed list as its tree shows it: the list's feed and brand orders (uFeedListOrder),
// the working collection's catalogue (GFeedCollection()) and the brand catalogue.
class TFeedListTreeSource final : public IFeedTreeSource {
public:
    explicit TFeedListTreeSource(const TFeedList& FeedList) : FFeedList(FeedList) {}
    QString FeedListName() const override;
    int FeedListIcon() const override;
    QList<int> NameSortedFeedIDs(TFeedClass FeedClass) const override;
    QList<int> TypeSortedFeedIDs(TFeedClass FeedClass) const override;
    QList<int> TreeOrderedBrandIDs(TFeedClass FeedClass) const override;
    bool CatalogueEntry(int FeedID, TFeedTreeFeed& Entry) const override;
    QString BrandNodeText(int BrandID) const override;

private:
    const TFeedList& FFeedList;
};

// Builds the tree of FeedList (its sort data prepared first, BuildFeedSortDict);
// nothing at all without a list.
void BuildFeedTree(TFeedTree& Tree, const TFeedList* FeedList, TFeedClass FeedClass);
// The first feed of the list's class in name order; -1 when there is none.
int FirstFeedIDOfFeedClass(const TFeedList& FeedList, TFeedClass FeedClass);

// ---- node operations ---------------------------------------------------------------

// True for a node (not null) of level 3, or of level 2.
bool IsFeedNode(const TFeedTreeNode* Node);
bool IsBrandNode(const TFeedTreeNode* Node);
int ChildNodeCount(const TFeedTreeNode* Node);
int CheckedChildNodeCount(const TFeedTreeNode* Node);
void CheckAllChildNodes(TFeedTreeNode* Node);
void UncheckAllChildNodes(TFeedTreeNode* Node);
// State -1 becomes 1, any other state -1.
void ToggleNodeCheck(TFeedTreeNode* Node);
// Sets the node's state from its children.
void UpdateParentCheckState(TFeedTreeNode* Node);
// Fewer children checked than there are: all become 1; otherwise all -1; then the
// node's own state follows.
void ToggleBrandNodeChecks(TFeedTreeNode* Node);
// The first child brand node of BrandID; null when none.
TFeedTreeNode* FindBrandNode(TFeedTreeNode* GroupNode, int BrandID);
// Adds a feed node under BrandNode (nothing without one) and gives it and the brand
// node the feed's icon; the new node, or null.
TFeedTreeNode* AddFeedNode(TFeedTreeNode* BrandNode, const TFeedTreeFeed& Feed);
// The first feed node of FeedID; null when none.
TFeedTreeNode* FindFeedNode(const TFeedTree& Tree, int FeedID);
// Number of feed nodes of state 1.
int CountCheckedFeedNodes(const TFeedTree& Tree);
// FeedCount: feed nodes of state 1; BrandCount: number of different texts (trimmed)
// among nodes of state 4.
void CountCheckedFeeds(const TFeedTree& Tree, int& BrandCount, int& FeedCount);
// The IDs of the checked feed nodes, in tree order.
QList<int> CheckedFeedIDs(const TFeedTree& Tree);
// A click on Node: nothing when OnExpandButton or no node; the list node and brand
// nodes expand or collapse; a feed node toggles its check and updates its brand
// node; a group node is left alone.
void FeedTreeNodeClick(TFeedTreeNode* Node, bool OnExpandButton);

// ---- texts -------------------------------------------------------------------------

// Strings := the feed's protein/energy, calcium/phosphorus and copper/zinc ratios (each
// only when it can be given), then "<DCABInFeedTxt> <DCAB> mEq/Kg" when the DCAB is
// available.
void NutrientQuickText(QStringList& Strings, const TFeed& Feed);

// ---- sorting -----------------------------------------------------------------------

// Sorts Values ascending and moves each ID with its value (equal values keep their
// order); with Descending both are then reversed. Lists of different lengths raise
// ELynvaleException and stay as they were.
void SortValuesWithIDs(QList<double>& Values, QList<int>& IDs, bool Descending);
