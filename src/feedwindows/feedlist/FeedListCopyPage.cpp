/*
 * Copies feeds into the host's list from another feed list, on three columns. The left column
 * holds the own tree with delete buttons; the middle holds the copy buttons and a summary of what
 * is ticked in the donor tree; the right holds the donor pickers and the donor tree. The widget
 * trees hold the ticks, but decisions are made on plain TFeedTree mirrors. MirrorTree builds these
 * at the moment of a copy, delete or refresh and hands them to the feed-page functions. Ticking in
 * either tree, by click or Space, refreshes the buttons, and donor ticks also rebuild the summary.
 */
#include "feedwindows/feedlist/FeedListCopyPage.h"

#include "feedwindows/common/FeedWidgets.h"

#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/images/uImageLists.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedTrees.h"
#include "nutrition/feedpages/uFeedListCopy.h"
#include "nutrition/ui/uFeedTreeWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each tree gets the shared feed-tree click handling.
QTreeWidget* NewCopyTree(QWidget* parent, const char* name)
{
    QTreeWidget* tree = NewFeedTree(parent, name);
    ConnectFeedTreeClicks(tree);
    return tree;
}

// The plain tree of what a tree widget shows (kinds, IDs, texts, check states).
void AddMirrorChildren(const QTreeWidgetItem* Item, TFeedTreeNode* Node)
{
    // The copy runs depth first, in the widget's order. Each child's kind, text, ID, check state
    // index and brand role value are copied, then its own children.
    for (int i = 0; i < Item->childCount(); ++i) {
        const QTreeWidgetItem* child = Item->child(i);
        TFeedTreeNode* node = Node->AddChild(NodeKind(child), child->text(0), NodeID(child));
        node->StateIndex = NodeStateIndex(child);
        node->BrandID = child->data(0, FeedTreeBrandRole).toInt();
        AddMirrorChildren(child, node);
    }
}

void MirrorTree(const QTreeWidget* Tree, TFeedTree& Mirror)
{
    // The mirror is emptied first, and an empty widget leaves it empty. Only the first top-level
    // item becomes the root, with its text and image index but no ID or state.
    Mirror.Clear();
    if (Tree->topLevelItemCount() == 0)
        return;
    const QTreeWidgetItem* root = Tree->topLevelItem(0);
    AddMirrorChildren(root, Mirror.SetRoot(root->text(0), NodeImageIndex(root)));
}

TFeedClass DonorFeedClass(int Index)
{
    // Combo index 1 gives ConcentrateFeedClass, 2 gives VitMinFeedClass, and 0 or any other value
    // gives RoughageFeedClass. btnCopyClick sends the raw index as FeedClassID instead.
    switch (Index) {
    case 1:
        return ConcentrateFeedClass;
    case 2:
        return VitMinFeedClass;
    default:
        return RoughageFeedClass;
    }
}

// Space on a feed toggles its tick, on a brand all its feeds.
class TCopyTreeKeys final : public QObject {
public:
    // Parented to the tree, the filter is deleted along with it.
    TCopyTreeKeys(QTreeWidget* Tree, std::function<void()> Changed)
        : QObject(Tree), FTree(Tree), FChanged(std::move(Changed))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched == FTree &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            // With no current item, or a node of another kind, nothing is toggled. The callback
            // still runs and Space is still consumed, so the tree's own Space handling never runs.
            QTreeWidgetItem* item = FTree->currentItem();
            if (item && NodeKind(item) == ftnFeed) {
                ToggleNodeCheck(item);
                // After one feed changes, its parent's check state is updated to match.
                UpdateParentCheckState(item->parent());
            } else if (item && NodeKind(item) == ftnBrand) {
                ToggleBrandNodeChecks(item);
            }
            FChanged();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget* FTree;
    std::function<void()> FChanged;
};
} // namespace

TFeedCopyPage::TFeedCopyPage(IFeedListPageHost& Host, QWidget* Parent)
    : TFeedListPageWidget(Host, "tsCopyFeeds", Parent)
{
    // The columns are built before ConnectHandlers, which sets the texts of their widgets and
    // connects them.
    auto* layout = new QVBoxLayout(this);
    AddReadyButton(layout, "imgReadyCopyFeeds");
    auto* columns = new QHBoxLayout;
    BuildOwnColumn(columns);
    BuildOptionsColumn(columns);
    BuildDonorColumn(columns);
    layout->addLayout(columns, 1);
    ConnectHandlers();
}

void TFeedCopyPage::BuildOwnColumn(QHBoxLayout* Columns)
{
    auto* own = new QVBoxLayout;
    // Only the own list's header is given explicit colours.
    paFeedListHeader = NewHeader(this, "paFeedListHeader", {QStringLiteral("#9ACD32"), QStringLiteral("black")});
    own->addWidget(paFeedListHeader);
    tvFeedList = NewCopyTree(this, "tvFeedList");
    own->addWidget(tvFeedList, 1);
    btnDeleteAllFeeds = NewTextButton(this, "btnDeleteAllFeeds");
    btnDeleteSelectedFeeds = NewTextButton(this, "btnDeleteSelectedFeeds");
    btnDeleteBrandFeeds = NewTextButton(this, "btnDeleteBrandFeeds");
    for (QToolButton* b : {btnDeleteAllFeeds, btnDeleteSelectedFeeds, btnDeleteBrandFeeds})
        own->addWidget(b);
    // The own, options and donor columns stretch 3:2:3.
    Columns->addLayout(own, 3);
}

void TFeedCopyPage::BuildOptionsColumn(QHBoxLayout* Columns)
{
    auto* middle = new QVBoxLayout;
    QLabel* modeHeader = NewHeader(this, "paCopyModeSelectHeader");
    middle->addWidget(modeHeader);
    btnCopyFullList = NewTextButton(this, "btnCopyFullList");
    btnCopyFeedtype = NewTextButton(this, "btnCopyFeedtype", 71);
    btnCopyFullBrand = NewTextButton(this, "btnCopyFullBrand");
    btnCopySelectedFeeds = NewTextButton(this, "btnCopySelectedFeeds");
    for (QToolButton* b : {btnCopyFullList, btnCopyFeedtype, btnCopyFullBrand, btnCopySelectedFeeds})
        middle->addWidget(b);
    imgCopyArrow = NewTextButton(this, "imgCopyArrow");
    // The arrow points left, toward the own column.
    imgCopyArrow->setArrowType(Qt::LeftArrow);
    imgCopyArrow->setToolButtonStyle(Qt::ToolButtonIconOnly);
    middle->addWidget(imgCopyArrow);
    lblCopyFeedsHelp = NewWrappedLabel(this, "lblCopyFeedsHelp");
    middle->addWidget(lblCopyFeedsHelp);
    paSelectedForCopy = NewNamed<QWidget>(this, "paSelectedForCopy");
    auto* selected = new QVBoxLayout(paSelectedForCopy);
    selected->setContentsMargins(0, 0, 0, 0);
    QLabel* selectedHeader = NewHeader(paSelectedForCopy, "paSelectedForCopyHeader");
    selected->addWidget(selectedHeader);
    lvSelectedForCopy = NewNamed<QTreeWidget>(paSelectedForCopy, "lvSelectedForCopy");
    lvSelectedForCopy->setColumnCount(2);
    lvSelectedForCopy->setRootIsDecorated(false);
    // The first column sizes to its check box; the second shows the brand or feed text.
    lvSelectedForCopy->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    selected->addWidget(lvSelectedForCopy);
    middle->addWidget(paSelectedForCopy, 1);
    btnResetSelections = NewTextButton(this, "btnResetSelections");
    middle->addWidget(btnResetSelections);
    middle->addStretch();
    Columns->addLayout(middle, 2);
    modeHeader->setText(T("CopyOptionsTxt"));
    selectedHeader->setText(T("SelectedTxt"));
}

void TFeedCopyPage::BuildDonorColumn(QHBoxLayout* Columns)
{
    auto* donor = new QVBoxLayout;
    paDonorFeedSelectionHeader = NewHeader(this, "paDonorFeedSelectionHeader");
    donor->addWidget(paDonorFeedSelectionHeader);
    auto* form = new QGridLayout;
    auto* listLabel = NewNamed<QLabel>(this, "lblDonorFeedList");
    cbDonorFeedList = NewNamed<QComboBox>(this, "cbDonorFeedList");
    // Buddies let each label's mnemonic move focus to its combo.
    listLabel->setBuddy(cbDonorFeedList);
    auto* typeLabel = NewNamed<QLabel>(this, "lblDonorFeedType");
    cbDonorFeedType = NewNamed<QComboBox>(this, "cbDonorFeedType");
    typeLabel->setBuddy(cbDonorFeedType);
    form->addWidget(listLabel, 0, 0);
    form->addWidget(cbDonorFeedList, 0, 1);
    form->addWidget(typeLabel, 1, 0);
    form->addWidget(cbDonorFeedType, 1, 1);
    form->setColumnStretch(1, 1);
    donor->addLayout(form);
    tvDonorFeedList = NewCopyTree(this, "tvDonorFeedList");
    donor->addWidget(tvDonorFeedList, 1);
    cbIncludeFeedPricesWhenCopyingFeeds = NewNamed<QCheckBox>(this, "cbIncludeFeedPricesWhenCopyingFeeds");
    donor->addWidget(cbIncludeFeedPricesWhenCopyingFeeds);
    Columns->addLayout(donor, 3);
    listLabel->setText(T("SelectFeedListTxt"));
    typeLabel->setText(T("SelectFeedTypeTxt"));
}

void TFeedCopyPage::ConnectHandlers()
{
    for (QTreeWidget* tree : {tvFeedList, tvDonorFeedList})
        tree->setToolTip(T("ClickToOpenBrand_ClickToSelectOrDeselectFeedTxt"));
    tvFeedList->setAccessibleName(T("FeedListTxt"));
    tvDonorFeedList->setAccessibleName(T("SelectFeedListAndFeedsForCopyingTxt"));
    lblCopyFeedsHelp->setText(T("CopyFeedsWithOneOfTheButtonsAboveTxt"));
    lvSelectedForCopy->setHeaderLabels({QString(), T("BrandsTxt") + QStringLiteral(" + ") + T("FeedsTxt")});
    btnCopySelectedFeeds->setText(T("FeedsTxt"));
    btnCopyFullList->setToolTip(T("CopyFullFeedlistWarningTxt"));
    btnCopyFeedtype->setToolTip(T("CopyTxt") + QStringLiteral(" ") + T("FeedTypeTxt"));
    btnCopyFullBrand->setText(T("AllFeedsInBrandTxt"));
    cbIncludeFeedPricesWhenCopyingFeeds->setText(T("CopyFeedPricesTxt"));
    btnDeleteAllFeeds->setText(T("DeleteAllTxt"));
    btnDeleteSelectedFeeds->setText(T("DeleteSelectedTxt"));
    btnDeleteBrandFeeds->setText(T("DeleteBrandTxt"));
    btnResetSelections->setText(T("ResetTxt"));
    imgCopyArrow->setToolTip(T("FeedsTxt"));
    imgCopyArrow->setAccessibleName(T("FeedsTxt"));

    // Each copy button sends one TCopyButton value, which btnCopyClick turns into a copy mode.
    connect(btnCopyFullList, &QToolButton::clicked, this, [this] { btnCopyClick(cbFullList); });
    connect(btnCopyFeedtype, &QToolButton::clicked, this, [this] { btnCopyClick(cbFeedType); });
    connect(btnCopyFullBrand, &QToolButton::clicked, this, [this] { btnCopyClick(cbBrands); });
    connect(btnCopySelectedFeeds, &QToolButton::clicked, this, [this] { btnCopyClick(cbFeeds); });
    // The arrow copies the ticked feeds.
    connect(imgCopyArrow, &QToolButton::clicked, this, [this] { btnCopyClick(cbFeeds); });
    connect(btnDeleteAllFeeds, &QToolButton::clicked, this, [this] { btnDeleteAllFeedsClick(); });
    connect(btnDeleteSelectedFeeds, &QToolButton::clicked, this, [this] { btnDeleteSelectedFeedsClick(); });
    connect(btnDeleteBrandFeeds, &QToolButton::clicked, this, [this] { btnDeleteBrandFeedsClick(); });
    connect(btnResetSelections, &QToolButton::clicked, this, [this] { btnResetSelectionsClick(); });
    // activated fires only on the user's choice, not on setCurrentIndex from code. That is why
    // Fill and cbDonorFeedListChange call cbDonorFeedListChanged themselves.
    connect(cbDonorFeedList, &QComboBox::activated, this, [this] { cbDonorFeedListChanged(); });
    connect(cbDonorFeedType, &QComboBox::activated, this, [this] { cbDonorFeedListChanged(); });
    // Own-tree changes affect only the buttons. Donor-tree changes also rebuild the
    // selected-for-copy summary.
    const auto ownChanged = [this] { RefreshCopyButtons(); };
    const auto donorChanged = [this] {
        RefreshSelectedForCopy();
        RefreshCopyButtons();
    };
    connect(tvFeedList, &QTreeWidget::itemChanged, this, ownChanged);
    connect(tvDonorFeedList, &QTreeWidget::itemChanged, this, donorChanged);
    for (QTreeWidget* tree : {tvFeedList, tvDonorFeedList}) {
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [tree] { ToggleSelectedBrand(tree); });
        // Each tree gets its own key filter, wired to the same callback as its itemChanged.
        tree->installEventFilter(new TCopyTreeKeys(tree, tree == tvFeedList ? std::function<void()>(ownChanged)
                                                                            : std::function<void()>(donorChanged)));
    }
    // Tab runs through the donor column from top to bottom.
    setTabOrder(cbDonorFeedList, cbDonorFeedType);
    setTabOrder(cbDonorFeedType, tvDonorFeedList);
    setTabOrder(tvDonorFeedList, cbIncludeFeedPricesWhenCopyingFeeds);
}

TFeedList* TFeedCopyPage::DonorList() const
{
    // No combo, or no chosen entry, gives no donor.
    if (!cbDonorFeedList || cbDonorFeedList->currentIndex() < 0)
        return nullptr;
    TFeedList* donor = FeedListLookup().FindFeedListNode(cbDonorFeedList->currentText());
    // The host's own list never counts as a donor, so every copy path that checks DonorList
    // refuses to copy a list onto itself.
    return donor == FHost.List() ? nullptr : donor;
}

void TFeedCopyPage::Fill()
{
    TFeedList* list = FHost.List();
    FillOwnTree();
    paFeedListHeader->setText(list ? list->FeedListName : QString());
    // The summary stays hidden until something is ticked.
    paSelectedForCopy->setVisible(false);
    cbDonorFeedType->clear();
    cbDonorFeedType->addItems(DonorFeedClassTexts());
    // The feed type goes back to its first entry each time the page is filled.
    cbDonorFeedType->setCurrentIndex(0);
    cbDonorFeedList->clear();
    cbDonorFeedList->addItems(DonorFeedListNames(list));
    // The first donor list is chosen when any exists. Otherwise none is chosen, and DonorList
    // gives null.
    cbDonorFeedList->setCurrentIndex(cbDonorFeedList->count() > 0 ? 0 : -1);
    // The prices option is hidden for lists flagged IsUserFeedList. A hidden box never adds
    // prices, since btnCopyClick also asks isVisible.
    cbIncludeFeedPricesWhenCopyingFeeds->setVisible(!(list && list->IsUserFeedList));
    // The donor tree and buttons are built for the chosen list and type. The reset afterward runs
    // that build again and refills the own tree.
    cbDonorFeedListChanged();
    cbDonorFeedList->setFocus();
    btnResetSelectionsClick();
}

void TFeedCopyPage::cbDonorFeedListChange(const QStringList& DonorNames, int Index)
{
    cbDonorFeedList->clear();
    cbDonorFeedList->addItems(DonorNames);
    // An index outside DonorNames leaves nothing chosen, so DonorList then gives null.
    cbDonorFeedList->setCurrentIndex(Index >= 0 && Index < DonorNames.size() ? Index : -1);
    // A quick list edited for the preferences copies its prices along.
    if (FHost.Model().StartfrmPrefOnClose)
        cbIncludeFeedPricesWhenCopyingFeeds->setChecked(true);
    cbDonorFeedListChanged();
    RefreshSelectedForCopy();
    RefreshCopyButtons();
}

void TFeedCopyPage::cbDonorFeedListChanged()
{
    // A missing type (-1) counts as the first one, for both the icon and the feed class.
    const int index = qMax(0, cbDonorFeedType->currentIndex());
    btnCopyFeedtype->setIcon(dmImageLists().Image20(DonorFeedClassImage(index)));
    btnCopyFeedtype->setText(T("AllTxt") + QStringLiteral(" ") + cbDonorFeedType->currentText());
    TFeedList* donor = DonorList();
    // Full-list and feed-type copies need only a donor. The brand and feed copies also need ticks
    // and are set in RefreshCopyButtons.
    btnCopyFullList->setEnabled(donor);
    btnCopyFeedtype->setEnabled(donor);
    // Without a donor, the donor tree is left as it was and only the buttons are refreshed.
    if (!donor) {
        RefreshCopyButtons();
        return;
    }
    // For example, type index 2 fills the donor tree with VitMinFeedClass feeds only.
    FillFeedTree(donor, tvDonorFeedList, DonorFeedClass(index));
    // Only the root's first child is opened.
    if (QTreeWidgetItem* root = tvDonorFeedList->topLevelItem(0); root && root->childCount() > 0)
        root->child(0)->setExpanded(true);
    tvDonorFeedList->clearSelection();
    paDonorFeedSelectionHeader->setText(T("SelectFeedListAndFeedsForCopyingTxt"));
    btnCopyFullList->setText(donor->FeedListName);
    btnCopyFullList->setIcon(dmImageLists().Image20(donor->FeedListIcon()));
    RefreshSelectedForCopy();
    RefreshCopyButtons();
}

void TFeedCopyPage::btnCopyClick(TCopyButton Button)
{
    TFeedList* donor = DonorList();
    TFeedList* own = FHost.List();
    // With no donor or no own list, the click does nothing.
    if (!donor || !own)
        return;
    TFeedTree donorTree;
    // The mirror carries the donor tree's ticks at the moment of the click.
    MirrorTree(tvDonorFeedList, donorTree);
    TFeedCopyRequest request;
    // The request points at a local tree, which is valid only during CopyFeedsFromDonor.
    request.DonorTree = &donorTree;
    // Prices go along only when the box is both shown and checked.
    request.IncludePrices = cbIncludeFeedPricesWhenCopyingFeeds->isVisible() &&
                            cbIncludeFeedPricesWhenCopyingFeeds->isChecked();
    switch (Button) {
    case cbFeedType:
        request.Mode = TFeedCopyMode::FeedClass;
        // The combo index itself is sent, or 0 when nothing is chosen.
        request.FeedClassID = qMax(0, cbDonorFeedType->currentIndex());
        break;
    case cbBrands:
        request.Mode = TFeedCopyMode::Brands;
        break;
    case cbFeeds:
        request.Mode = TFeedCopyMode::Feeds;
        break;
    case cbFullList:
        request.Mode = TFeedCopyMode::FullList;
        break;
    }
    CopyFeedsFromDonor(*own, *donor, request);
    // Afterward the own tree is refilled, the reset clears the donor ticks, and the host is asked
    // to set page visibility.
    FillOwnTree();
    btnResetSelectionsClick();
    FHost.SetPageVisibility();
}

void TFeedCopyPage::btnResetSelectionsClick()
{
    // The donor tree is cleared, then rebuilt by cbDonorFeedListChanged when a donor exists;
    // without one it stays empty.
    ClearFeedTree(tvDonorFeedList);
    cbDonorFeedListChanged();
    RefreshSelectedForCopy();
    FillOwnTree();
    RefreshCopyButtons();
}

void TFeedCopyPage::FillOwnTree()
{
    FillFeedTree(FHost.List(), tvFeedList, AllButDigestiveMedicalFeedClass);
}

// After a change to the host's list, only the own side is rebuilt, and the donor ticks stay.
void TFeedCopyPage::ListChanged()
{
    FillOwnTree();
    RefreshCopyButtons();
}

void TFeedCopyPage::btnDeleteAllFeedsClick()
{
    // The own tree is refilled only when DeleteAllFeeds returns true; otherwise nothing changes on
    // screen.
    if (TFeedList* own = FHost.List(); own && DeleteAllFeeds(*own)) {
        FillOwnTree();
        RefreshCopyButtons();
    }
}

void TFeedCopyPage::btnDeleteBrandFeedsClick()
{
    TFeedList* own = FHost.List();
    if (!own)
        return;
    TFeedTree tree;
    // DeleteBrandFeeds works on the mirror of the own tree, with its ticks and brand values. The
    // tree is refilled whatever it did.
    MirrorTree(tvFeedList, tree);
    DeleteBrandFeeds(*own, tree);
    FillOwnTree();
    RefreshCopyButtons();
}

void TFeedCopyPage::btnDeleteSelectedFeedsClick()
{
    TFeedList* own = FHost.List();
    if (!own)
        return;
    TFeedTree tree;
    MirrorTree(tvFeedList, tree);
    // When DeleteSelectedFeeds returns false, the selection is cleared instead of refilling the
    // tree, so the ticks stay.
    if (DeleteSelectedFeeds(*own, tree))
        FillOwnTree();
    else
        tvFeedList->clearSelection();
    RefreshCopyButtons();
}

void TFeedCopyPage::RefreshSelectedForCopy()
{
    // Nothing happens before the list widget exists.
    if (!lvSelectedForCopy)
        return;
    TFeedTree donor;
    MirrorTree(tvDonorFeedList, donor);
    lvSelectedForCopy->clear();
    // There is one row per entry of SelectedForCopyRows. A fully ticked brand shows checked, and
    // any other row shows partly checked.
    for (const TSelectedForCopyRow& row : SelectedForCopyRows(donor)) {
        auto* item = new QTreeWidgetItem(lvSelectedForCopy);
        item->setCheckState(0, row.StateImage == BrandNodeAllChecked ? Qt::Checked : Qt::PartiallyChecked);
        // Removing the user-checkable flag keeps the rows from being ticked by hand.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        item->setText(1, row.Text);
    }
    // The summary, the arrow and the help text show only while at least one row exists.
    const bool any = lvSelectedForCopy->topLevelItemCount() > 0;
    paSelectedForCopy->setVisible(any);
    imgCopyArrow->setVisible(any);
    lblCopyFeedsHelp->setVisible(any);
}

void TFeedCopyPage::RefreshCopyButtons()
{
    // Nothing happens before the own tree exists.
    if (!tvFeedList)
        return;
    TFeedTree own;
    TFeedTree donor;
    MirrorTree(tvFeedList, own);
    MirrorTree(tvDonorFeedList, donor);
    // CopyPageButtons decides from both mirrors. The copy buttons also need a donor list; the
    // delete buttons do not. The delete-all, full-list and feed-type buttons are not touched here.
    const TCopyPageButtons buttons = CopyPageButtons(own, donor);
    const bool hasDonor = DonorList() != nullptr;
    btnDeleteBrandFeeds->setEnabled(buttons.DeleteBrand);
    btnDeleteSelectedFeeds->setEnabled(buttons.DeleteSelected);
    btnCopyFullBrand->setEnabled(hasDonor && buttons.CopyBrand);
    btnCopySelectedFeeds->setEnabled(hasDonor && buttons.CopySelected);
}
