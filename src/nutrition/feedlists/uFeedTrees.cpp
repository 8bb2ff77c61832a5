#include "uFeedTrees.h"

#include "nutrition/feedlists/FeedTreeNodeOps.h"

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "nutrition/feedlists/uFeedListOrder.h"
#include "nutrition/feeds/uFeedReports.h"
#include "nutrition/feeds/uBrands.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QSet>

#include <algorithm>

// ---- check states and images -------------------------------------------------------

int ToggledCheckState(int State)
{
    return State == FeedNodeUnchecked ? FeedNodeChecked : FeedNodeUnchecked;
}

int CheckedStateCount(const QList<int>& States)
{
    return static_cast<int>(std::count_if(States.begin(), States.end(),
                                          [](int s) { return s != FeedNodeUnchecked; }));
}

int ParentCheckState(const QList<int>& ChildStates)
{
    const int checked = CheckedStateCount(ChildStates);
    if (checked == 0)
        return FeedNodeUnchecked;
    if (checked == ChildStates.size())
        return BrandNodeAllChecked;
    return BrandNodeSomeChecked;
}

int FeedGroupImageIndex(TFeedClass FeedClass)
{
    if (FeedClass == RoughageFeedClass)
        return RoughageGroupImage;
    if (FeedClass == ConcentrateFeedClass)
        return ConcentrateGroupImage;
    if (FeedClass == VitMinFeedClass)
        return VitMinGroupImage;
    return OtherGroupImage;
}

void BuildFeedGroups(std::vector<std::unique_ptr<TFeedGroup>>& GroupList, TFeedClass FeedClass)
{
    if (FeedClass == AllButDigestiveMedicalFeedClass) {
        GroupList.push_back(std::make_unique<TFeedGroup>(0, QStringLiteral("RoughageTxt"), RoughageFeedClass));
        GroupList.push_back(
            std::make_unique<TFeedGroup>(1, QStringLiteral("ConcentrateTxt"), ConcentrateFeedClass));
        GroupList.push_back(std::make_unique<TFeedGroup>(2, QStringLiteral("VitMinTxt"), VitMinFeedClass));
        return;
    }
    static const char* const keys[] = {"RoughageTxt", "ConcentrateTxt", "FeedSupplementTxt",
                                       "DigestiveMedicalFeedsTxt", "OtherFeedTypesTxt"};
    const int id = FeedGroupIndexOfFeedClass(FeedClass);
    const int keyIndex = id >= 0 && id <= 4 ? id : 4;
    GroupList.push_back(std::make_unique<TFeedGroup>(id, QString::fromLatin1(keys[keyIndex]), FeedClass));
}

// ---- brands ------------------------------------------------------------------------

QString TBrandNodeStatusObject::BrandName() const
{
    return GBrands().GetBrandName(BrandID);
}

QString FeedTreeBrandNodeText(int BrandID)
{
    return GBrands().GetNationalGenericName(BrandID);
}

// ---- the tree ----------------------------------------------------------------------

TFeedTreeNode::TFeedTreeNode(TFeedTreeNodeKind AKind, const QString& AText, int AID)
    : Kind(AKind), Text(AText), ID(AID)
{
}

TFeedTreeNode* TFeedTreeNode::AddChild(TFeedTreeNodeKind AKind, const QString& AText, int AID)
{
    auto child = std::make_unique<TFeedTreeNode>(AKind, AText, AID);
    child->FParent = this;
    FChildren.push_back(std::move(child));
    return FChildren.back().get();
}

TFeedTreeNode* TFeedTree::SetRoot(const QString& Text, int ImageIndex)
{
    FRoot = std::make_unique<TFeedTreeNode>(ftnFeedList, Text, 0);
    FRoot->ImageIndex = ImageIndex;
    return FRoot.get();
}

namespace {

void CollectNodes(TFeedTreeNode* Node, QList<TFeedTreeNode*>& Out)
{
    Out << Node;
    for (int i = 0; i < Node->ChildCount(); ++i)
        CollectNodes(Node->Child(i), Out);
}


} // namespace

QList<TFeedTreeNode*> TFeedTree::Nodes() const
{
    QList<TFeedTreeNode*> nodes;
    if (FRoot)
        CollectNodes(FRoot.get(), nodes);
    return nodes;
}

TFeedTreeFeed FeedTreeFeedOf(const TFeed& Feed)
{
    TFeedTreeFeed entry;
    entry.FeedID = Feed.VarnholdID();
    entry.BrandID = Feed.BrandID();
    entry.FeedName = Feed.FeedName();
    entry.FeedSource = Feed.FeedSource();
    entry.FeedIcon = Feed.FeedIcon();
    return entry;
}

int FirstFeedIDOfFeedClass(const IFeedTreeSource& Source, TFeedClass FeedClass)
{
    const QList<int> ids = Source.NameSortedFeedIDs(FeedClass);
    return ids.isEmpty() ? -1 : ids.first();
}

void BuildFeedTree(TFeedTree& Tree, const IFeedTreeSource& Source, TFeedClass FeedClass)
{
    Tree.Clear();
    TFeedTreeNode* root = Tree.SetRoot(Source.FeedListName(), Source.FeedListIcon());

    std::vector<std::unique_ptr<TFeedGroup>> groups;
    BuildFeedGroups(groups, FeedClass);
    for (const auto& group : groups) {
        const QList<int> nameSorted = Source.NameSortedFeedIDs(group->FeedClass);
        if (nameSorted.isEmpty())
            continue;
        TFeedTreeNode* groupNode =
            root->AddChild(ftnFeedGroup, TranslateText(group->NameKey), group->FeedClassID);
        groupNode->ImageIndex = FeedGroupImageIndex(group->FeedClass);

        for (int brandID : Source.TreeOrderedBrandIDs(group->FeedClass))
            groupNode->AddChild(ftnBrand, Source.BrandNodeText(brandID), brandID);

        TFeedTreeFeed first;
        const bool userFeedsFirst =
            Source.CatalogueEntry(nameSorted.first(), first) && first.FeedSource == ownersource;
        const QList<int> order = userFeedsFirst ? Source.TypeSortedFeedIDs(group->FeedClass) : nameSorted;
        for (int feedID : order) {
            TFeedTreeFeed entry;
            if (!Source.CatalogueEntry(feedID, entry))
                continue;
            AddFeedNode(FindBrandNode(groupNode, entry.BrandID), entry);
        }
    }

    if (root->ChildCount() > 0) {
        root->Expanded = true;
        for (int i = 0; i < root->ChildCount(); ++i)
            root->Child(i)->Expanded = true;
    }
}

// ---- a feed list as tree source --------------------------------------------------

QString TFeedListTreeSource::FeedListName() const
{
    return FFeedList.FeedListName;
}

int TFeedListTreeSource::FeedListIcon() const
{
    return FFeedList.FeedListIcon();
}

QList<int> TFeedListTreeSource::NameSortedFeedIDs(TFeedClass FeedClass) const
{
    QList<int> ids;
    GetNameSortedFeedIDsForFeedClass(FFeedList, FeedClass, ids);
    return ids;
}

QList<int> TFeedListTreeSource::TypeSortedFeedIDs(TFeedClass FeedClass) const
{
    QList<int> ids;
    GetSortedFeedIDsForFeedClass(FFeedList, FeedClass, ids);
    return ids;
}

QList<int> TFeedListTreeSource::TreeOrderedBrandIDs(TFeedClass FeedClass) const
{
    QList<int> ids;
    GetRepresentativeBrandIDsForFeedClass(FFeedList, FeedClass, ids);
    SortBrandIDsForFeedListTreeView(ids);
    return ids;
}

bool TFeedListTreeSource::CatalogueEntry(int FeedID, TFeedTreeFeed& Entry) const
{
    const TFeedPropertiesPtr properties = GFeedCollection() ? GFeedCollection()->GetFeedProperties(FeedID) : nullptr;
    if (!properties)
        return false;
    Entry.FeedID = FeedID;
    Entry.BrandID = properties->BrandID;
    Entry.FeedName = properties->FeedName;
    Entry.FeedSource = properties->FeedSource;
    Entry.FeedIcon = properties->FeedIcon();
    return true;
}

QString TFeedListTreeSource::BrandNodeText(int BrandID) const
{
    return FeedTreeBrandNodeText(BrandID);
}

void BuildFeedTree(TFeedTree& Tree, const TFeedList* FeedList, TFeedClass FeedClass)
{
    if (!FeedList)
        return;
    BuildFeedSortDict(*FeedList);
    BuildFeedTree(Tree, TFeedListTreeSource(*FeedList), FeedClass);
}

int FirstFeedIDOfFeedClass(const TFeedList& FeedList, TFeedClass FeedClass)
{
    return FirstFeedIDOfFeedClass(TFeedListTreeSource(FeedList), FeedClass);
}

// ---- node operations ---------------------------------------------------------------

bool IsFeedNode(const TFeedTreeNode* Node) { return FeedTreeIsLevel(Node, ftnFeed); }
bool IsBrandNode(const TFeedTreeNode* Node) { return FeedTreeIsLevel(Node, ftnBrand); }
int ChildNodeCount(const TFeedTreeNode* Node) { return FeedTreeChildCount(Node); }
int CheckedChildNodeCount(const TFeedTreeNode* Node) { return FeedTreeCheckedChildCount(Node); }
void CheckAllChildNodes(TFeedTreeNode* Node) { FeedTreeSetChildStates(Node, FeedNodeChecked); }
void UncheckAllChildNodes(TFeedTreeNode* Node) { FeedTreeSetChildStates(Node, FeedNodeUnchecked); }
void ToggleNodeCheck(TFeedTreeNode* Node) { FeedTreeToggleNode(Node); }
void UpdateParentCheckState(TFeedTreeNode* Node) { FeedTreeUpdateParentState(Node); }
void ToggleBrandNodeChecks(TFeedTreeNode* Node) { FeedTreeToggleBrand(Node); }
TFeedTreeNode* FindBrandNode(TFeedTreeNode* GroupNode, int BrandID)
{
    return FeedTreeFindBrand(GroupNode, BrandID);
}

TFeedTreeNode* AddFeedNode(TFeedTreeNode* BrandNode, const TFeedTreeFeed& Feed)
{
    if (!BrandNode)
        return nullptr;
    TFeedTreeNode* node = BrandNode->AddChild(ftnFeed, Feed.FeedName, Feed.FeedID);
    node->BrandID = Feed.BrandID;
    node->ImageIndex = Feed.FeedIcon;
    BrandNode->ImageIndex = Feed.FeedIcon;
    return node;
}

TFeedTreeNode* FindFeedNode(const TFeedTree& Tree, int FeedID)
{
    for (TFeedTreeNode* node : Tree.Nodes())
        if (node->Kind == ftnFeed && node->ID == FeedID)
            return node;
    return nullptr;
}

int CountCheckedFeedNodes(const TFeedTree& Tree)
{
    int count = 0;
    for (TFeedTreeNode* node : Tree.Nodes())
        if (node->Kind == ftnFeed && node->StateIndex == FeedNodeChecked)
            ++count;
    return count;
}

void CountCheckedFeeds(const TFeedTree& Tree, int& BrandCount, int& FeedCount)
{
    QSet<QString> brands;
    FeedCount = 0;
    for (TFeedTreeNode* node : Tree.Nodes()) {
        if (node->Kind == ftnFeed && node->StateIndex == FeedNodeChecked)
            ++FeedCount;
        else if (node->StateIndex == BrandNodeAllChecked)
            brands.insert(node->Text.trimmed());
    }
    BrandCount = static_cast<int>(brands.size());
}

QList<int> CheckedFeedIDs(const TFeedTree& Tree)
{
    QList<int> ids;
    for (TFeedTreeNode* node : Tree.Nodes())
        if (node->Kind == ftnFeed && node->StateIndex == FeedNodeChecked)
            ids << node->ID;
    return ids;
}

void FeedTreeNodeClick(TFeedTreeNode* Node, bool OnExpandButton)
{
    if (!Node || OnExpandButton)
        return;
    switch (Node->Kind) {
    case ftnFeedList:
    case ftnBrand:
        Node->Expanded = !Node->Expanded;
        break;
    case ftnFeed:
        ToggleNodeCheck(Node);
        UpdateParentCheckState(Node->Parent());
        break;
    case ftnFeedGroup:
        break;
    }
}

// ---- texts -------------------------------------------------------------------------

void NutrientQuickText(QStringList& Strings, const TFeed& Feed)
{
    Strings.clear();
    static const char* const ratios[][2] = {{"Protein", "Energy"}, {"Calcium", "Phosphorus"}, {"Copper", "Zinc"}};
    for (const auto& ratio : ratios) {
        const QString line =
            ReportNutrientRatio(Feed, QString::fromLatin1(ratio[0]), QString::fromLatin1(ratio[1]));
        if (!line.isEmpty())
            Strings << line;
    }
    const QString dcab = Feed.DCABInFeedText();
    if (dcab != TranslateText(QStringLiteral("NotAvailableTxt")))
        Strings << TranslateText(QStringLiteral("DCABInFeedTxt")) + u' ' + dcab + QStringLiteral(" mEq/Kg");
}

// ---- sorting -----------------------------------------------------------------------

void SortValuesWithIDs(QList<double>& Values, QList<int>& IDs, bool Descending)
{
    if (Values.size() != IDs.size())
        throw ELynvaleException(QStringLiteral("SortValuesWithIDs: %1 values but %2 IDs")
                                    .arg(Values.size())
                                    .arg(IDs.size()));
    for (qsizetype i = 1; i < Values.size(); ++i) {
        const double value = Values[i];
        const int id = IDs[i];
        qsizetype j = i - 1;
        while (j >= 0 && Values[j] > value) {
            Values[j + 1] = Values[j];
            IDs[j + 1] = IDs[j];
            --j;
        }
        Values[j + 1] = value;
        IDs[j + 1] = id;
    }
    if (Descending) {
        std::reverse(Values.begin(), Values.end());
        std::reverse(IDs.begin(), IDs.end());
    }
}
