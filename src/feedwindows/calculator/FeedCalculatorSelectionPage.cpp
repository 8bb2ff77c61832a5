/*
 * Builds the calculator's first page, where the user picks which feeds go into the mix. The left
 * column holds a combo of donor feed lists and a tree of the chosen donor's feeds, and the right
 * column lists the mix's current feeds. The mix is held by the host and reached through
 * FHost.Mix(), which may be null. Activating or checking a feed in the tree adds it to the mix, or
 * removes it after asking if it is already there; activating a mix item removes it after asking.
 * Every change ends by telling the host through MixFeedsChanged, which refreshes totals, tabs and
 * the header.
 */
#include "feedwindows/calculator/FeedCalculatorPages.h"

#include "feedwindows/common/FeedWidgets.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/ui/uFeedTreeWidgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Item data role that holds each mix list item's feed ID, so removal works from the ID rather than
// the shown name; it sits above Qt's own roles.
constexpr int MixFeedIDRole = Qt::UserRole + 1;
} // namespace

// The donor column gets stretch 3 and the mix column 2, so the donor side takes three fifths of
// any extra width.
TMixSelectionPage::TMixSelectionPage(IFeedCalculatorHost& Host, QWidget* Parent) : QWidget(Parent), FHost(Host)
{
    Named(this, "tsFeedselection");
    auto* page = new QHBoxLayout(this);
    auto* donor = new QVBoxLayout;
    paDonorFeedSelectionHeader = NewHeader(this, "paDonorFeedSelectionHeader", KGreenHeader);
    donor->addWidget(paDonorFeedSelectionHeader);
    auto* donorRow = new QHBoxLayout;
    lblSelectFromFeedlist = NewNamed<QLabel>(this, "lblSelectFromFeedlist");
    cbDonorFeedList = NewNamed<QComboBox>(this, "cbDonorFeedList");
    lblSelectFromFeedlist->setBuddy(cbDonorFeedList);
    donorRow->addWidget(lblSelectFromFeedlist);
    donorRow->addWidget(cbDonorFeedList, 1);
    donor->addLayout(donorRow);
    tvFeeds = NewFeedTree(this, "tvFeeds");
    donor->addWidget(tvFeeds, 1);
    page->addLayout(donor, 3);

    auto* mix = new QVBoxLayout;
    paFeedListFeedsHeader = NewHeader(this, "paFeedListFeedsHeader", KGreenHeader);
    mix->addWidget(paFeedListFeedsHeader);
    lblCurrentMixListFeeds = NewNamed<QLabel>(this, "lblCurrentMixListFeeds");
    mix->addWidget(lblCurrentMixListFeeds);
    lbMixFeeds = NewNamed<QListWidget>(this, "lbMixFeeds");
    lblCurrentMixListFeeds->setBuddy(lbMixFeeds);
    mix->addWidget(lbMixFeeds, 1);
    btnFeedMixlistOK = NewPushButton(this, "btnFeedMixlistOK");
    mix->addWidget(btnFeedMixlistOK);
    page->addLayout(mix, 2);

    // A user's change of donor rebuilds the tree; Fill blocks this signal while it loads the combo
    // and then calls the handler once itself.
    connect(cbDonorFeedList, &QComboBox::currentIndexChanged, this, [this] { cbDonorFeedListChange(); });
    // Return on an item does what a double-click does, and so does a feed's check box.
    connect(tvFeeds, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { tvFeedsDblClick(item); });
    ConnectFeedChecks(tvFeeds, [this](QTreeWidgetItem* Item) { tvFeedsDblClick(Item); });
    connect(lbMixFeeds, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { lbMixFeedsDblClick(item); });
    // Going through the host runs its page check, which sends the user back to this page with a
    // message when the mix has no feeds.
    connect(btnFeedMixlistOK, &QPushButton::clicked, this, [this] { FHost.ShowMixPage(mpMixing); });
}

// Sets the page's captions, tooltips and accessible names from translation keys; the host calls it
// from its own Oversett.
void TMixSelectionPage::Oversett()
{
    paFeedListFeedsHeader->setText(T("FeedsInFeedMixTxt"));
    lblSelectFromFeedlist->setText(T("SelectFeedListTxt"));
    lblCurrentMixListFeeds->setText(T("FeedsTxt"));
    btnFeedMixlistOK->setText(T("FeedSelectionOKTxt"));
    lbMixFeeds->setToolTip(T("DblClickToDeleteTxt"));
    tvFeeds->setToolTip(T("DblClickForFeedTxt"));
    tvFeeds->setAccessibleName(T("FeedsTxt"));
    lbMixFeeds->setAccessibleName(T("FeedsInFeedMixTxt"));
}

// Example: names {A, M, G}, where the mix is named M and G is the guaranty list, become {A, G}
// with G preselected at index 1; without a guaranty list index 0 is chosen, and with no names at
// all -1 leaves the combo empty.
void TMixSelectionPage::Fill()
{
    FillMixFeedList();
    TFeedList* mix = FHost.Mix();
    QStringList names;
    FeedListLookup().GetAllFeedListNames(names);
    if (mix)
        names.removeAll(mix->FeedListName);
    // The blocker lasts until Fill returns, so clear, addItems and setCurrentIndex trigger no
    // rebuilds; the direct call below is the only one.
    const QSignalBlocker block(cbDonorFeedList);
    cbDonorFeedList->clear();
    cbDonorFeedList->addItems(names);
    int preselect = names.isEmpty() ? -1 : 0;
    if (TFeedList* guaranty = FeedListLookup().GetGuarantyFeedList()) {
        const int at = static_cast<int>(names.indexOf(guaranty->FeedListName));
        if (at >= 0)
            preselect = at;
    }
    cbDonorFeedList->setCurrentIndex(preselect);
    cbDonorFeedListChange();
}

// Rebuilds the right-hand list in the order GetFeedIDsTypeSortedAsIDList gives; an ID with no
// properties in the mix is shown as its number.
void TMixSelectionPage::FillMixFeedList()
{
    lbMixFeeds->clear();
    TFeedList* mix = FHost.Mix();
    if (!mix)
        return;
    QList<int> ids;
    mix->GetFeedIDsTypeSortedAsIDList(ids);
    for (int id : ids) {
        const TFeedProperties* p = mix->FeedCollectionProperty(id);
        auto* item = new QListWidgetItem(p ? p->FeedName : QString::number(id), lbMixFeeds);
        item->setData(MixFeedIDRole, id);
    }
}

// An empty or unknown donor name returns before anything is cleared, so the previous tree and
// header stay as they were.
void TMixSelectionPage::cbDonorFeedListChange()
{
    const QString name = cbDonorFeedList->currentText();
    TFeedList* donor = name.isEmpty() ? nullptr : FeedListLookup().FindFeedListNode(name);
    if (!donor)
        return;
    ClearFeedTree(tvFeeds);
    FillFeedTree(donor, tvFeeds, AllButDigestiveMedicalFeedClass);
    MarkMixFeedsInDonorTree();
    // Example header: the translated "select feeds" text, then "  -  ", then the translated "feed
    // list" text, then ": " and the donor's name.
    paDonorFeedSelectionHeader->setText(T("SelectFeedsTxt") + QStringLiteral(" -  ") + T("FeedListTxt") +
                                        QStringLiteral(": ") + name);
}

// Clears every mark in the donor tree, then marks the mix's feeds with state 1 and expands their
// parents. The walk is breadth-first without recursion: children are appended to the list being
// walked, so every depth is reached.
void TMixSelectionPage::MarkMixFeedsInDonorTree()
{
    QList<QTreeWidgetItem*> all;
    for (int i = 0; i < tvFeeds->topLevelItemCount(); ++i)
        all << tvFeeds->topLevelItem(i);
    for (int i = 0; i < all.size(); ++i) {
        QTreeWidgetItem* item = all[i];
        // Only feeds carry a box to tick.
        if (IsFeedNode(item))
            SetNodeStateIndex(item, FeedNodeUnchecked);
        else
            item->setData(0, FeedTreeStateRole, FeedNodeUnchecked);
        // Appending may reallocate the list, but item was copied out at the top of the loop, so it
        // stays valid.
        for (int c = 0; c < item->childCount(); ++c)
            all << item->child(c);
    }
    // The brand nodes under the first group collapse.
    if (QTreeWidgetItem* top = tvFeeds->topLevelItem(0); top && top->childCount() > 0) {
        QTreeWidgetItem* group = top->child(0);
        for (int b = 0; b < group->childCount(); ++b)
            group->child(b)->setExpanded(false);
    }
    TFeedList* mix = FHost.Mix();
    if (!mix)
        return;
    // Mix feeds that do not appear in this donor's tree are skipped; only a found node's direct
    // parent is expanded.
    for (int id : mix->FeedIDs())
        if (QTreeWidgetItem* node = FindFeedNode(tvFeeds, id)) {
            SetNodeStateIndex(node, 1);
            if (node->parent())
                node->parent()->setExpanded(true);
        }
}

// Toggles a feed's membership in the mix. If the feed is already present, a yes/no question titled
// with the mix's name decides whether to remove it and set its node state to -1. Otherwise it is
// added with the donor's price for that ID, or 0.0 when the donor is not found, and marked with
// state 1.
void TMixSelectionPage::tvFeedsDblClick(QTreeWidgetItem* Item)
{
    TFeedList* mix = FHost.Mix();
    if (!mix || !Item || !IsFeedNode(Item))
        return;
    const int id = NodeID(Item);
    const auto& collection = GFeedCollection();
    // A feed with no global collection, or with no properties in it, is ignored, so nothing
    // changes.
    const TFeedPropertiesPtr p = collection ? collection->GetFeedProperties(id) : nullptr;
    if (!p)
        return;
    if (mix->HasFeedID(id)) {
        if (UserNotifier().Ask(TDialogKind::YesNo, mix->FeedListName,
                               p->FeedName + QStringLiteral(" ") + LowerFirst(T("FeedAlreadyInListTxt")) + KCRLF +
                                   T("DeleteTxt") + QStringLiteral("?")) == TDialogAnswer::Yes) {
            mix->RemoveInfo(id);
            SetNodeStateIndex(Item, -1);
        }
    } else {
        TFeedList* donor = FeedListLookup().FindFeedListNode(cbDonorFeedList->currentText());
        mix->Add(id, std::make_unique<TFeedInfo>(0.0, donor ? donor->GetPrice(id) : 0.0));
        SetNodeStateIndex(Item, 1);
    }
    // The refresh runs even after a "No"; passing true makes the host redo all captions as well.
    FillMixFeedList();
    FHost.MixFeedsChanged(true);
}

// Removes a mix feed after a yes/no question. The host is told and the donor tree re-marked
// whatever the answer, so a removed feed also loses its mark in the tree.
void TMixSelectionPage::lbMixFeedsDblClick(QListWidgetItem* Item)
{
    TFeedList* mix = FHost.Mix();
    if (!mix || !Item)
        return;
    if (UserNotifier().Ask(TDialogKind::YesNo, T("ConfirmDeletionTxt"), Item->text()) == TDialogAnswer::Yes) {
        mix->RemoveInfo(Item->data(MixFeedIDRole).toInt());
        FillMixFeedList();
    }
    FHost.MixFeedsChanged(false);
    MarkMixFeedsInDonorTree();
}
