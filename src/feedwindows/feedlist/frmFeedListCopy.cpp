// The feed list window's copy page: feeds from a donor list into the window's list, and
// the deletions from that list.
#include "feedwindows/feedlist/frmFeedList.h"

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

// The background and text colours are put into the style sheet through the two arg placeholders.
QLabel* CopyHeader(QWidget* parent, const char* name, const QString& background, const QString& foreground)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMinimumHeight(24);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; font-size: 10pt; "
                                        "font-weight: bold; padding: 2px; }")
                             .arg(background, foreground));
    return label;
}

// An image of -1 leaves the button without an icon. The expanding size policy makes the buttons
// fill their column's width.
QToolButton* CopyButton(QWidget* parent, const char* name, int image = -1)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    if (image >= 0)
        button->setIcon(dmImageLists().Image20(image));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// A one-column feed tree with its header hidden, wired to the shared feed-tree click handling.
QTreeWidget* CopyTree(QWidget* parent, const char* name)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    ConnectFeedTreeClicks(tree);
    return tree;
}

// The plain tree of what a tree widget shows (kinds, IDs, texts, check states).
void AddMirrorChildren(const QTreeWidgetItem* Item, TFeedTreeNode* Node)
{
    // Walks the children depth-first, keeping their order, and copies each node's kind, text, ID,
    // state index and brand ID.
    for (int i = 0; i < Item->childCount(); ++i) {
        const QTreeWidgetItem* child = Item->child(i);
        TFeedTreeNode* node = Node->AddChild(NodeKind(child), child->text(0), NodeID(child));
        node->StateIndex = NodeStateIndex(child);
        node->BrandID = child->data(0, FeedTreeBrandRole).toInt();
        AddMirrorChildren(child, node);
    }
}

// Only the first top-level item is mirrored, as the root. An empty widget leaves Mirror cleared
// with no root. The copy and delete calls read the ticks from this mirror, not from the widget.
void MirrorTree(const QTreeWidget* Tree, TFeedTree& Mirror)
{
    Mirror.Clear();
    if (Tree->topLevelItemCount() == 0)
        return;
    const QTreeWidgetItem* root = Tree->topLevelItem(0);
    AddMirrorChildren(root, Mirror.SetRoot(root->text(0), NodeImageIndex(root)));
}

// Maps the donor type combo index to a feed class. 1 is concentrates, 2 is vitamins and minerals,
// and 0 or any other index falls back to roughage.
TFeedClass DonorFeedClass(int Index)
{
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
    // Parented to the tree, so the filter is deleted together with it.
    TCopyTreeKeys(QTreeWidget* Tree, std::function<void()> Changed)
        : QObject(Tree), FTree(Tree), FChanged(std::move(Changed))
    {
    }
    // Space is always consumed and FChanged always runs, even when the current item is neither a
    // feed nor a brand. A feed's tick flips and its brand's state is updated. A brand's feeds are
    // toggled together.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched == FTree &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            QTreeWidgetItem* item = FTree->currentItem();
            if (item && NodeKind(item) == ftnFeed) {
                ToggleNodeCheck(item);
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

// Builds three columns inside the page's existing vertical layout (cast to QVBoxLayout), stretched
// 3:2:3. From left to right: the own list with its delete buttons, the copy options, and the donor
// list.
void TfrmFeedListInfo::BuildCopyPage()
{
    QWidget* page = Pages[IFeedListWindows::pgCopyFeeds];
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    auto* columns = new QHBoxLayout;

    // The own list.
    auto* own = new QVBoxLayout;
    auto* ownHeader = CopyHeader(page, "paFeedListHeader", QStringLiteral("#9ACD32"), QStringLiteral("black"));
    own->addWidget(ownHeader);
    tvFeedList = CopyTree(page, "tvFeedList");
    own->addWidget(tvFeedList, 1);
    btnDeleteAllFeeds = CopyButton(page, "btnDeleteAllFeeds");
    btnDeleteSelectedFeeds = CopyButton(page, "btnDeleteSelectedFeeds");
    btnDeleteBrandFeeds = CopyButton(page, "btnDeleteBrandFeeds");
    for (QToolButton* b : {btnDeleteAllFeeds, btnDeleteSelectedFeeds, btnDeleteBrandFeeds})
        own->addWidget(b);
    columns->addLayout(own, 3);

    // The copy options.
    auto* middle = new QVBoxLayout;
    // The texts of the full-list and feed-type buttons are set later, from the chosen donor, in
    // cbDonorFeedListChanged.
    auto* modeHeader = CopyHeader(page, "paCopyModeSelectHeader", QStringLiteral("black"), QStringLiteral("white"));
    middle->addWidget(modeHeader);
    btnCopyFullList = CopyButton(page, "btnCopyFullList");
    btnCopyFeedtype = CopyButton(page, "btnCopyFeedtype", 71);
    btnCopyFullBrand = CopyButton(page, "btnCopyFullBrand");
    btnCopySelectedFeeds = CopyButton(page, "btnCopySelectedFeeds");
    for (QToolButton* b : {btnCopyFullList, btnCopyFeedtype, btnCopyFullBrand, btnCopySelectedFeeds})
        middle->addWidget(b);
    auto* arrow = CopyButton(page, "imgCopyArrow");
    arrow->setArrowType(Qt::LeftArrow);
    arrow->setToolButtonStyle(Qt::ToolButtonIconOnly);
    middle->addWidget(arrow);
    auto* help = new QLabel(page);
    help->setObjectName(QStringLiteral("lblCopyFeedsHelp"));
    help->setWordWrap(true);
    middle->addWidget(help);
    paSelectedForCopy = new QWidget(page);
    paSelectedForCopy->setObjectName(QStringLiteral("paSelectedForCopy"));
    auto* selected = new QVBoxLayout(paSelectedForCopy);
    selected->setContentsMargins(0, 0, 0, 0);
    auto* selectedHeader =
        CopyHeader(paSelectedForCopy, "paSelectedForCopyHeader", QStringLiteral("black"), QStringLiteral("white"));
    selected->addWidget(selectedHeader);
    lvSelectedForCopy = new QTreeWidget(paSelectedForCopy);
    lvSelectedForCopy->setObjectName(QStringLiteral("lvSelectedForCopy"));
    lvSelectedForCopy->setColumnCount(2);
    lvSelectedForCopy->setRootIsDecorated(false);
    lvSelectedForCopy->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    selected->addWidget(lvSelectedForCopy);
    middle->addWidget(paSelectedForCopy, 1);
    btnResetSelections = CopyButton(page, "btnResetSelections");
    middle->addWidget(btnResetSelections);
    middle->addStretch();
    columns->addLayout(middle, 2);

    // The donor.
    auto* donor = new QVBoxLayout;
    auto* donorHeader =
        CopyHeader(page, "paDonorFeedSelectionHeader", QStringLiteral("black"), QStringLiteral("white"));
    donor->addWidget(donorHeader);
    auto* form = new QGridLayout;
    auto* listLabel = new QLabel(page);
    listLabel->setObjectName(QStringLiteral("lblDonorFeedList"));
    cbDonorFeedList = new QComboBox(page);
    cbDonorFeedList->setObjectName(QStringLiteral("cbDonorFeedList"));
    listLabel->setBuddy(cbDonorFeedList);
    auto* typeLabel = new QLabel(page);
    typeLabel->setObjectName(QStringLiteral("lblDonorFeedType"));
    cbDonorFeedType = new QComboBox(page);
    cbDonorFeedType->setObjectName(QStringLiteral("cbDonorFeedType"));
    typeLabel->setBuddy(cbDonorFeedType);
    form->addWidget(listLabel, 0, 0);
    form->addWidget(cbDonorFeedList, 0, 1);
    form->addWidget(typeLabel, 1, 0);
    form->addWidget(cbDonorFeedType, 1, 1);
    form->setColumnStretch(1, 1);
    donor->addLayout(form);
    tvDonorFeedList = CopyTree(page, "tvDonorFeedList");
    donor->addWidget(tvDonorFeedList, 1);
    cbIncludeFeedPricesWhenCopyingFeeds = new QCheckBox(page);
    cbIncludeFeedPricesWhenCopyingFeeds->setObjectName(QStringLiteral("cbIncludeFeedPricesWhenCopyingFeeds"));
    donor->addWidget(cbIncludeFeedPricesWhenCopyingFeeds);
    columns->addLayout(donor, 3);

    // Inserted at index 0, so the columns sit above anything the page layout already holds.
    layout->insertLayout(0, columns, 1);

    // Captions.
    modeHeader->setText(T("CopyOptionsTxt"));
    listLabel->setText(T("SelectFeedListTxt"));
    typeLabel->setText(T("SelectFeedTypeTxt"));
    for (QTreeWidget* tree : {tvFeedList, tvDonorFeedList})
        tree->setToolTip(T("ClickToOpenBrand_ClickToSelectOrDeselectFeedTxt"));
    tvFeedList->setAccessibleName(T("FeedListTxt"));
    tvDonorFeedList->setAccessibleName(T("SelectFeedListAndFeedsForCopyingTxt"));
    help->setText(T("CopyFeedsWithOneOfTheButtonsAboveTxt"));
    selectedHeader->setText(T("SelectedTxt"));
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
    arrow->setToolTip(T("FeedsTxt"));
    arrow->setAccessibleName(T("FeedsTxt"));

    // Handlers.
    for (QToolButton* b : {btnCopyFullList, btnCopyFeedtype, btnCopyFullBrand, btnCopySelectedFeeds})
        connect(b, &QToolButton::clicked, this, [this, b] { btnCopyFullListClick(b); });
    // The arrow copies the ticked feeds.
    connect(arrow, &QToolButton::clicked, this, [this] { btnCopyFullListClick(btnCopySelectedFeeds); });
    connect(btnDeleteAllFeeds, &QToolButton::clicked, this, [this] { btnDeleteAllFeedsClick(); });
    connect(btnDeleteSelectedFeeds, &QToolButton::clicked, this, [this] { btnDeleteSelectedFeedsClick(); });
    connect(btnDeleteBrandFeeds, &QToolButton::clicked, this, [this] { btnDeleteBrandFeedsClick(); });
    connect(btnResetSelections, &QToolButton::clicked, this, [this] { btnResetSelectionsClick(); });
    connect(cbDonorFeedList, &QComboBox::activated, this, [this] { cbDonorFeedListChanged(); });
    connect(cbDonorFeedType, &QComboBox::activated, this, [this] { cbDonorFeedListChanged(); });
    // A change of ticks in the own tree only affects which buttons are enabled. A change in the
    // donor tree also rebuilds the list of brands and feeds chosen for copying.
    const auto ownChanged = [this] { RefreshCopyButtons(); };
    const auto donorChanged = [this] {
        RefreshSelectedForCopy();
        RefreshCopyButtons();
    };
    connect(tvFeedList, &QTreeWidget::itemChanged, this, ownChanged);
    connect(tvDonorFeedList, &QTreeWidget::itemChanged, this, donorChanged);
    for (QTreeWidget* tree : {tvFeedList, tvDonorFeedList}) {
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [tree] { ToggleSelectedBrand(tree); });
        // Each tree gets a Space-key filter that calls the same refresh as that tree's itemChanged
        // connection.
        tree->installEventFilter(new TCopyTreeKeys(tree, tree == tvFeedList ? std::function<void()>(ownChanged)
                                                                            : std::function<void()>(donorChanged)));
    }
    setTabOrder(cbDonorFeedList, cbDonorFeedType);
    setTabOrder(cbDonorFeedType, tvDonorFeedList);
    setTabOrder(tvDonorFeedList, cbIncludeFeedPricesWhenCopyingFeeds);
}

// Returns null when no donor is chosen or the chosen name is not found. It also returns null when
// the name resolves to this window's own list, so a list is never its own donor.
TFeedList* TfrmFeedListInfo::DonorList() const
{
    if (!cbDonorFeedList || cbDonorFeedList->currentIndex() < 0)
        return nullptr;
    TFeedList* donor = FeedListLookup().FindFeedListNode(cbDonorFeedList->currentText());
    return donor == List() ? nullptr : donor;
}

// Sets up the page from scratch: the own tree, its header, the donor type and list combos, then
// the donor tree through cbDonorFeedListChanged. btnResetSelectionsClick runs last to clear all
// ticks.
void TfrmFeedListInfo::FillCopyFeeds()
{
    TFeedList* list = List();
    FillFeedTree(list, tvFeedList, AllButDigestiveMedicalFeedClass);
    if (auto* header = Pages[IFeedListWindows::pgCopyFeeds]->findChild<QLabel*>(QStringLiteral("paFeedListHeader")))
        header->setText(list ? list->FeedListName : QString());
    paSelectedForCopy->setVisible(false);
    cbDonorFeedType->clear();
    cbDonorFeedType->addItems(DonorFeedClassTexts());
    cbDonorFeedType->setCurrentIndex(0);
    cbDonorFeedList->clear();
    cbDonorFeedList->addItems(DonorFeedListNames(list));
    cbDonorFeedList->setCurrentIndex(cbDonorFeedList->count() > 0 ? 0 : -1);
    // The price option is hidden for a user feed list. Since IncludePrices also needs the box to
    // be visible, prices are then never copied.
    cbIncludeFeedPricesWhenCopyingFeeds->setVisible(!(list && list->IsUserFeedList));
    cbDonorFeedListChanged();
    cbDonorFeedList->setFocus();
    btnResetSelectionsClick();
}

void TfrmFeedListInfo::cbDonorFeedListChange(const QStringList& DonorNames, int Index)
{
    cbDonorFeedList->clear();
    cbDonorFeedList->addItems(DonorNames);
    // An out-of-range Index leaves no donor chosen, so DonorList returns null and the full-list
    // and type buttons are disabled.
    cbDonorFeedList->setCurrentIndex(Index >= 0 && Index < DonorNames.size() ? Index : -1);
    // A quick list edited for the preferences copies its prices along.
    if (FModel.StartfrmPrefOnClose)
        cbIncludeFeedPricesWhenCopyingFeeds->setChecked(true);
    cbDonorFeedListChanged();
    RefreshSelectedForCopy();
    RefreshCopyButtons();
}

void TfrmFeedListInfo::cbDonorFeedListChanged()
{
    // Clamped to 0 so an empty type combo (index -1) still maps to a class and an image.
    const int index = qMax(0, cbDonorFeedType->currentIndex());
    btnCopyFeedtype->setIcon(dmImageLists().Image20(DonorFeedClassImage(index)));
    btnCopyFeedtype->setText(T("AllTxt") + QStringLiteral(" ") + cbDonorFeedType->currentText());
    TFeedList* donor = DonorList();
    btnCopyFullList->setEnabled(donor);
    btnCopyFeedtype->setEnabled(donor);
    // Without a donor, the donor tree and its header are left as they were, and only the button
    // states are refreshed.
    if (!donor) {
        RefreshCopyButtons();
        return;
    }
    FillFeedTree(donor, tvDonorFeedList, DonorFeedClass(index));
    // Only the first child under the root is expanded, to show the donor's first branch.
    if (QTreeWidgetItem* root = tvDonorFeedList->topLevelItem(0); root && root->childCount() > 0)
        root->child(0)->setExpanded(true);
    tvDonorFeedList->clearSelection();
    if (auto* header =
            Pages[IFeedListWindows::pgCopyFeeds]->findChild<QLabel*>(QStringLiteral("paDonorFeedSelectionHeader")))
        header->setText(T("SelectFeedListAndFeedsForCopyingTxt"));
    btnCopyFullList->setText(donor->FeedListName);
    btnCopyFullList->setIcon(dmImageLists().Image20(donor->FeedListIcon()));
    RefreshSelectedForCopy();
    RefreshCopyButtons();
}

// The ticks come from a mirror of the donor tree. Any sender other than the type, brand and feeds
// buttons, including the full-list button, copies the whole list. Afterwards the own tree is
// refilled, all ticks are reset, and the window applies page visibility again because the list's
// contents have changed.
void TfrmFeedListInfo::btnCopyFullListClick(QObject* Sender)
{
    TFeedList* donor = DonorList();
    TFeedList* own = List();
    if (!donor || !own)
        return;
    TFeedTree donorTree;
    MirrorTree(tvDonorFeedList, donorTree);
    TFeedCopyRequest request;
    request.DonorTree = &donorTree;
    request.IncludePrices = cbIncludeFeedPricesWhenCopyingFeeds->isVisible() &&
                            cbIncludeFeedPricesWhenCopyingFeeds->isChecked();
    if (Sender == btnCopyFeedtype) {
        request.Mode = TFeedCopyMode::FeedClass;
        // The type combo index is passed as the class ID, clamped to 0 like in
        // cbDonorFeedListChanged.
        request.FeedClassID = qMax(0, cbDonorFeedType->currentIndex());
    } else if (Sender == btnCopyFullBrand) {
        request.Mode = TFeedCopyMode::Brands;
    } else if (Sender == btnCopySelectedFeeds) {
        request.Mode = TFeedCopyMode::Feeds;
    } else {
        request.Mode = TFeedCopyMode::FullList;
    }
    CopyFeedsFromDonor(*own, *donor, request);
    FillFeedTree(own, tvFeedList, AllButDigestiveMedicalFeedClass);
    btnResetSelectionsClick();
    SetPageVisibility();
}

// The donor tree is cleared and then refilled through cbDonorFeedListChanged, and the own tree is
// refilled, so every tick on the page is dropped.
void TfrmFeedListInfo::btnResetSelectionsClick()
{
    ClearFeedTree(tvDonorFeedList);
    cbDonorFeedListChanged();
    RefreshSelectedForCopy();
    FillFeedTree(List(), tvFeedList, AllButDigestiveMedicalFeedClass);
    RefreshCopyButtons();
}

void TfrmFeedListInfo::btnDeleteAllFeedsClick()
{
    // The tree is refilled only when DeleteAllFeeds returns true. Otherwise the page stays as it
    // was.
    if (TFeedList* own = List(); own && DeleteAllFeeds(*own)) {
        FillFeedTree(own, tvFeedList, AllButDigestiveMedicalFeedClass);
        RefreshCopyButtons();
    }
}

void TfrmFeedListInfo::btnDeleteBrandFeedsClick()
{
    TFeedList* own = List();
    if (!own)
        return;
    // Brand deletion works from the ticks in a mirror of the own tree.
    TFeedTree tree;
    MirrorTree(tvFeedList, tree);
    DeleteBrandFeeds(*own, tree);
    FillFeedTree(own, tvFeedList, AllButDigestiveMedicalFeedClass);
    RefreshCopyButtons();
}

void TfrmFeedListInfo::btnDeleteSelectedFeedsClick()
{
    TFeedList* own = List();
    if (!own)
        return;
    TFeedTree tree;
    MirrorTree(tvFeedList, tree);
    // When nothing is deleted, only the highlight is cleared and the ticks in the tree are kept.
    if (DeleteSelectedFeeds(*own, tree))
        FillFeedTree(own, tvFeedList, AllButDigestiveMedicalFeedClass);
    else
        tvFeedList->clearSelection();
    RefreshCopyButtons();
}

void TfrmFeedListInfo::RefreshSelectedForCopy()
{
    // Returns early when the page's widgets are not built, since tree changes can reach this
    // before then.
    if (!lvSelectedForCopy)
        return;
    TFeedTree donor;
    MirrorTree(tvDonorFeedList, donor);
    lvSelectedForCopy->clear();
    for (const TSelectedForCopyRow& row : SelectedForCopyRows(donor)) {
        auto* item = new QTreeWidgetItem(lvSelectedForCopy);
        // A brand with all its feeds ticked shows as checked, any other row as partly checked. The
        // flag removed next makes the box display only.
        item->setCheckState(0, row.StateImage == BrandNodeAllChecked ? Qt::Checked : Qt::PartiallyChecked);
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        item->setText(1, row.Text);
    }
    // The chosen panel, the copy arrow and the help text are shown only while something in the
    // donor tree is ticked.
    const bool any = lvSelectedForCopy->topLevelItemCount() > 0;
    paSelectedForCopy->setVisible(any);
    if (auto* arrow = Pages[IFeedListWindows::pgCopyFeeds]->findChild<QToolButton*>(QStringLiteral("imgCopyArrow")))
        arrow->setVisible(any);
    if (auto* help = Pages[IFeedListWindows::pgCopyFeeds]->findChild<QLabel*>(QStringLiteral("lblCopyFeedsHelp")))
        help->setVisible(any);
}

void TfrmFeedListInfo::RefreshCopyButtons()
{
    if (!tvFeedList)
        return;
    TFeedTree own;
    TFeedTree donor;
    MirrorTree(tvFeedList, own);
    MirrorTree(tvDonorFeedList, donor);
    // Enabled states come from both mirrors. Delete buttons depend only on the own tree's ticks,
    // while the brand and feeds copy buttons also need a donor list.
    const TCopyPageButtons buttons = CopyPageButtons(own, donor);
    const bool hasDonor = DonorList() != nullptr;
    btnDeleteBrandFeeds->setEnabled(buttons.DeleteBrand);
    btnDeleteSelectedFeeds->setEnabled(buttons.DeleteSelected);
    btnCopyFullBrand->setEnabled(hasDonor && buttons.CopyBrand);
    btnCopySelectedFeeds->setEnabled(hasDonor && buttons.CopySelected);
}
