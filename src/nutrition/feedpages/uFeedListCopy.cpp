/*
 * Copies feeds from a donor feed list into the own list and deletes feeds from the own list,
 * guided by the tick states of brand and feed nodes in feed trees. Each operation works through
 * the list's selection flags: they are cleared, set for the chosen mode, read out or acted on, and
 * cleared again. FeedListChanged is called only when something was chosen or removed, and each
 * deletion first asks through the user notifier. Helpers also give the donor list names, the feed
 * class choices and images, the summary rows of a copy selection, and which page buttons are
 * enabled.
 */
#include "uFeedListCopy.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/FeedListChanges.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"

#include <set>

namespace {


// IDs in FeedIDs order whose info is selected; a feed without info is skipped.
QList<int> SelectedIDs(const TFeedList& List)
{
    QList<int> ids;
    for (int id : List.FeedIDs())
        if (const TFeedInfo* info = List.GetInfo(id); info && info->Selected())
            ids << id;
    return ids;
}

// The feed nodes under a brand node.
QList<const TFeedTreeNode*> FeedNodesOf(const TFeedTreeNode* Brand)
{
    // Only direct children of kind feed count; deeper nodes are not visited.
    QList<const TFeedTreeNode*> feeds;
    for (int i = 0; i < Brand->ChildCount(); ++i)
        if (Brand->Child(i)->Kind == ftnFeed)
            feeds << Brand->Child(i);
    return feeds;
}

// Brand nodes in the tree's node order.
QList<const TFeedTreeNode*> BrandNodes(const TFeedTree& Tree)
{
    QList<const TFeedTreeNode*> brands;
    for (const TFeedTreeNode* node : Tree.Nodes())
        if (node->Kind == ftnBrand)
            brands << node;
    return brands;
}
} // namespace

// Leaves out the own list both by its name and by any name whose node is the own list. A null Own
// gives every name.
QStringList DonorFeedListNames(const TFeedList* Own)
{
    QStringList all;
    FeedListLookup().GetAllFeedListNames(all);
    QStringList names;
    for (const QString& name : all) {
        if (Own && name == Own->FeedListName)
            continue;
        if (Own && FeedListLookup().FindFeedListNode(name) == Own)
            continue;
        names << name;
    }
    return names;
}

// Three texts, whose positions match the Index of DonorFeedClassImage.
QStringList DonorFeedClassTexts()
{
    return {T("RoughageTxt"), T("ConcentrateTxt"), T("FeedSupplementTxt")};
}

// Index is clamped to 0..2, so -1 gives 71 and 5 gives 73.
int DonorFeedClassImage(int Index)
{
    return 71 + qBound(0, Index, 2);
}

// Only brands whose state is all checked; a repeated ID is taken once.
QList<int> FullyTickedBrandIDs(const TFeedTree& Tree)
{
    QList<int> ids;
    for (const TFeedTreeNode* brand : BrandNodes(Tree))
        if (brand->StateIndex == BrandNodeAllChecked && !ids.contains(brand->ID))
            ids << brand->ID;
    return ids;
}

// Donor selections are cleared first so earlier ticks do not leak into the choice.
int CopyFeedsFromDonor(TFeedList& Own, TFeedList& Donor, const TFeedCopyRequest& Request)
{
    Donor.ClearFeedSelections();
    QList<int> chosen;
    switch (Request.Mode) {
    case TFeedCopyMode::FullList:
        Donor.SelectAllFeeds();
        chosen = SelectedIDs(Donor);
        break;
    case TFeedCopyMode::FeedClass:
        Donor.SelectAllFeedClassIdenticalFeeds(Request.FeedClassID);
        chosen = SelectedIDs(Donor);
        break;
    case TFeedCopyMode::Brands:
        // Each brand by its ID; the feeds of all fully ticked brands together.
        if (Request.DonorTree)
            for (int brandID : FullyTickedBrandIDs(*Request.DonorTree)) {
                Donor.SelectBrandedFeeds(brandID);
                for (int id : SelectedIDs(Donor))
                    if (!chosen.contains(id))
                        chosen << id;
            }
        break;
    case TFeedCopyMode::Feeds:
        // A checked ID counts only when the donor list holds it.
        if (Request.DonorTree)
            for (int id : CheckedFeedIDs(*Request.DonorTree))
                if (Donor.HasFeedID(id) && !chosen.contains(id))
                    chosen << id;
        break;
    }
    // Clears the donor again so no selection is left behind.
    Donor.ClearFeedSelections();
    int added = 0;
    // New feeds start with a TFeedInfo of 0.0 and 0.0. Feeds already present are kept but, with
    // IncludePrices, take the donor's price. The result counts only new feeds: 5 chosen with 2
    // present gives 3, and the change is still reported.
    for (int id : chosen) {
        if (!Own.HasFeedID(id)) {
            Own.Add(id, std::make_unique<TFeedInfo>(0.0, 0.0));
            ++added;
        }
        if (Request.IncludePrices)
            Own.SetPrice(id, Donor.GetPrice(id));
    }
    if (!chosen.isEmpty())
        FeedListChanged(&Own);
    return added;
}

// An empty list returns false without asking. The question reads "<name>: 12 feeds?".
bool DeleteAllFeeds(TFeedList& Own)
{
    if (Own.Count() == 0)
        return false;
    const QString text = Own.FeedListName + QStringLiteral(": ") + QString::number(Own.Count()) + QStringLiteral(" ") +
                         TLower("FeedsTxt") + QStringLiteral("?");
    if (UserNotifier().Ask(TDialogKind::YesNo, T("ConfirmDeletionTxt"), text) != TDialogAnswer::Yes)
        return false;
    Own.Clear();
    FeedListChanged(&Own);
    return true;
}

bool DeleteBrandFeeds(TFeedList& Own, const TFeedTree& OwnTree)
{
    const QList<int> brands = FullyTickedBrandIDs(OwnTree);
    if (brands.isEmpty()) {
        UserNotifier().ShowMessage(T("BrandNotSelectedTxt"));
        return false;
    }
    Own.ClearFeedSelections();
    // The last fully ticked brand node in tree order.
    int brandID = brands.last();
    QString brandText;
    // brandID and brandText end as those of the last all-checked brand in tree order, and only
    // that brand's feeds are selected.
    for (const TFeedTreeNode* brand : BrandNodes(OwnTree))
        if (brand->StateIndex == BrandNodeAllChecked) {
            brandID = brand->ID;
            brandText = brand->Text;
        }
    Own.SelectBrandedFeeds(brandID);
    const int count = Own.SelectedCount();
    bool removed = false;
    // With no feeds in that brand nothing is asked and false is returned.
    if (count > 0) {
        const QString text = T("DeleteAllFeedsInBrandTxt") + QStringLiteral(" \"") + brandText.trimmed() +
                             QStringLiteral("\" (") + QString::number(count) + QStringLiteral(" ") + T("FeedsTxt") +
                             QStringLiteral(")?");
        if (UserNotifier().Ask(TDialogKind::YesNo, Own.FeedListName, text) == TDialogAnswer::Yes) {
            Own.RemoveSelectedFeeds();
            removed = true;
        }
    }
    Own.ClearFeedSelections();
    if (removed)
        FeedListChanged(&Own);
    return removed;
}

// Own selections are cleared before the question, so a No leaves none set.
bool DeleteSelectedFeeds(TFeedList& Own, const TFeedTree& OwnTree)
{
    const int ticked = CountCheckedFeedNodes(OwnTree);
    if (ticked == 0) {
        UserNotifier().ShowMessage(T("FeedNotSelectedTxt"));
        return false;
    }
    Own.ClearFeedSelections();
    const QString title = T("DeleteTxt") + QStringLiteral(" ") + QString::number(ticked) + QStringLiteral(" ") +
                          T("FeedsTxt");
    if (UserNotifier().Ask(TDialogKind::YesNo, T("ConfirmTxt"), title) != TDialogAnswer::Yes)
        return false;
    // A fully checked brand selects all its feeds, otherwise only its checked feeds; IDs the list
    // does not hold are skipped.
    for (const TFeedTreeNode* brand : BrandNodes(OwnTree)) {
        const bool whole = brand->StateIndex == BrandNodeAllChecked;
        for (const TFeedTreeNode* feed : FeedNodesOf(brand))
            if (Own.HasFeedID(feed->ID) && (whole || feed->StateIndex == FeedNodeChecked))
                Own.SelectFeed(feed->ID);
    }
    // Taken before removal, since the count is gone afterwards.
    const bool any = Own.SelectedCount() > 0;
    Own.RemoveSelectedFeeds();
    Own.ClearFeedSelections();
    if (any)
        FeedListChanged(&Own);
    return any;
}

// One row per brand with at least one checked feed. Its image shows all or some checked, and its
// text reads e.g. "Brand (1 feed)" or "Brand (3 feeds)".
QList<TSelectedForCopyRow> SelectedForCopyRows(const TFeedTree& DonorTree)
{
    QList<TSelectedForCopyRow> rows;
    for (const TFeedTreeNode* brand : BrandNodes(DonorTree)) {
        const QList<const TFeedTreeNode*> feeds = FeedNodesOf(brand);
        int ticked = 0;
        for (const TFeedTreeNode* feed : feeds)
            ticked += feed->StateIndex == FeedNodeChecked ? 1 : 0;
        if (ticked == 0)
            continue;
        TSelectedForCopyRow row;
        row.StateImage = ticked == feeds.size() ? BrandNodeAllChecked : BrandNodeSomeChecked;
        row.Text = brand->Text + QStringLiteral(" (") + QString::number(ticked) + QStringLiteral(" ") +
                   (ticked == 1 ? TLower("FeedTxt") : TLower("FeedsTxt")) + QStringLiteral(")");
        rows << row;
    }
    return rows;
}

// Deleting a brand needs exactly one checked brand. The counts are then taken again for the donor
// tree.
TCopyPageButtons CopyPageButtons(const TFeedTree& OwnTree, const TFeedTree& DonorTree)
{
    TCopyPageButtons buttons;
    int brands = 0;
    int feeds = 0;
    CountCheckedFeeds(OwnTree, brands, feeds);
    buttons.DeleteBrand = brands == 1;
    buttons.DeleteSelected = feeds > 0;
    CountCheckedFeeds(DonorTree, brands, feeds);
    buttons.CopyBrand = brands > 0;
    buttons.CopySelected = feeds > 0;
    return buttons;
}
