/*
 * Shows and edits a feed list's prices by brand, and copies chosen prices to other feed lists. A
 * two-column table model (feed name, price per kg) reads from the host's current list; the page
 * fills it with one brand's feed IDs when a brand is double-clicked, and each typed price goes
 * through EditFeedPrice rather than straight to the list. The page has a top button row and two
 * panels, brand editing and sharing, which start hidden; "change prices" shows the first and
 * "export" the second. Fill resets both panels, and "close" clears the selections and returns to
 * the summary page.
 */
#include "feedwindows/feedlist/FeedListPricesPage.h"

#include "feedwindows/common/FeedWidgets.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uGridView.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListOrder.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/feedlists/uFeedListTexts.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "register/feedpages/uFeedPriceSharing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// ---- the price table ------------------------------------------------------------------------

void TFeedPriceTableModel::SetRows(TFeedList* List, const QList<int>& FeedIDs)
{
    // The reset tells attached views to drop all cached rows, so the row count and every cell are
    // read again from the new list and IDs.
    beginResetModel();
    FList = List;
    FRows = FeedIDs;
    endResetModel();
}

void TFeedPriceTableModel::Refresh()
{
    // With no rows, index(rowCount() - 1, 1) would be invalid, so the emit is skipped. Otherwise
    // the signal covers every row in both columns.
    if (!FRows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
    // The header is also announced, so the view reads the translated "Feed" caption and the
    // currency symbol again.
    emit headerDataChanged(Qt::Horizontal, 0, 1);
}

int TFeedPriceTableModel::rowCount(const QModelIndex& Parent) const
{
    // The table is flat: only the invisible root has rows, one per stored feed ID.
    return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TFeedPriceTableModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : 2; }

QVariant TFeedPriceTableModel::data(const QModelIndex& Index, int Role) const
{
    // A missing list or a row past the stored IDs gives an empty value, so a view that queries
    // during a reset gets nothing rather than an out-of-range read.
    if (!FList || !Index.isValid() || Index.row() >= FRows.size())
        return {};
    const int id = FRows[Index.row()];
    if (Index.column() == 0) {
        if (Role == Qt::DisplayRole) {
            // A feed whose properties are not found is shown by its ID. For example, feed 42
            // without properties appears as "42".
            const TFeedProperties* props = FList->FeedCollectionProperty(id);
            return props ? props->FeedName : QString::number(id);
        }
        return {};
    }
    const double price = FList->GetPrice(id);
    // The edit role gives the raw number for the editor, and the display role gives text with the
    // user's currency decimals. With 2 decimals, 3.5 is shown as "3.50".
    if (Role == Qt::EditRole)
        return price;
    if (Role == Qt::DisplayRole)
        return QString::number(price, 'f', UserCurrencyDecimals());
    if (Role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TFeedPriceTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    if (Section == 0)
        return T("FeedTxt");
    // The price column is headed by the currency symbol per kg, padded with three spaces. With "€"
    // it reads "   €/kg".
    return QStringLiteral("   ") + UserCurrencySymbol() + QStringLiteral("/kg");
}

Qt::ItemFlags TFeedPriceTableModel::flags(const QModelIndex& Index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(Index);
    // Only the price column can be edited; names stay read-only.
    if (Index.column() == 1)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TFeedPriceTableModel::setData(const QModelIndex& Index, const QVariant& Value, int Role)
{
    // An edit is refused if there is no list, the role is not the edit role, the column is not
    // prices, or the row is out of range. The view then keeps the old value.
    if (!FList || Role != Qt::EditRole || Index.column() != 1 || Index.row() >= FRows.size())
        return false;
    bool ok = false;
    const double price = Value.toDouble(&ok);
    // Text that does not convert to a number, and any negative price, are rejected; zero is
    // accepted.
    if (!ok || price < 0.0)
        return false;
    const int id = FRows[Index.row()];
    // When the page has set the callback, the edit goes through it, and the list is not written
    // here. Only when no callback is set does the price go straight to the list.
    if (OnPriceEdited)
        OnPriceEdited(id, price);
    else
        FList->SetPrice(id, price);
    // Only the edited cell is announced, so the view reformats that single price.
    emit dataChanged(Index, Index);
    return true;
}

// ---- the page -------------------------------------------------------------------------------

TFeedPricesPage::TFeedPricesPage(IFeedListPageHost& Host, QWidget* Parent) : TFeedListPageWidget(Host, "tsFeedPrices", Parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    // The order matters below: BuildBrandPanel creates PriceModel before ConnectHandlers attaches
    // its callback, and Oversett needs every widget from both panels.
    btnEditPricesCurrentFeedList = NewNamed<QPushButton>(this, "btnEditPricesCurrentFeedList");
    btnExportFeedPrices = NewNamed<QPushButton>(this, "btnExportFeedPrices");
    btnShowPrintFeedPrices = NewNamed<QPushButton>(this, "btnShowPrintFeedPrices");
    btnFinishedFeedPrices = NewNamed<QToolButton>(this, "btnFinishedFeedPrices");
    btnFinishedFeedPrices->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btn_Forliste_tsFeedPrices_help = NewHelpButton(this, "btn_Forliste_tsFeedPrices_help");
    for (QWidget* w : std::initializer_list<QWidget*>{btnEditPricesCurrentFeedList, btnExportFeedPrices,
                                                      btnShowPrintFeedPrices, btn_Forliste_tsFeedPrices_help})
        top->addWidget(w);
    top->addStretch();
    top->addWidget(btnFinishedFeedPrices);
    layout->addLayout(top);

    BuildBrandPanel(layout);
    BuildSharePanel(layout);
    layout->addStretch();
    ConnectHandlers();
    Oversett();
    // Both panels start hidden; the top buttons open them.
    paFeedPriceBrandSelection->hide();
    paShareFeedPrices->hide();
}

TFeedPricesPage::~TFeedPricesPage() = default;

void TFeedPricesPage::BuildBrandPanel(QVBoxLayout* Layout)
{
    paFeedPriceBrandSelection = NewNamed<QWidget>(this, "paFeedPriceBrandSelection");
    auto* brandGrid = new QGridLayout(paFeedPriceBrandSelection);
    brandGrid->setContentsMargins(0, 0, 0, 0);
    paBrandHeader = NewHeader(paFeedPriceBrandSelection, "paBrandHeader", KGreenHeader);
    lbFeedListBrands = NewNamed<QListWidget>(paFeedPriceBrandSelection, "lbFeedListBrands");
    paFeedPricesHeader = NewHeader(paFeedPriceBrandSelection, "paFeedPricesHeader", KGreenHeader);
    otFeedprices = NewNamed<TGridView>(paFeedPriceBrandSelection, "otFeedprices");
    // The model is parented to the grid, so it is destroyed with the grid.
    PriceModel = new TFeedPriceTableModel(otFeedprices);
    otFeedprices->setModel(PriceModel);
    // Prices with the currency's decimals.
    auto* prices = new TNumberCellDelegate(otFeedprices, QStringLiteral("nfFeedPrice"),
                                           [](const QModelIndex&) { return NumberMask(7, UserCurrencyDecimals()); });
    prices->NameColumn = 0;
    // Enter in a price editor and Return in the grid both call helpers given column 1, the price
    // column.
    prices->EnterPressed = [grid = otFeedprices] { MoveToNextRow(grid, 1); };
    otFeedprices->setItemDelegate(prices);
    otFeedprices->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    otFeedprices->verticalHeader()->hide();
    // With every edit trigger on, typing on a price cell starts editing it at once.
    otFeedprices->setEditTriggers(QAbstractItemView::AllEditTriggers);
    otFeedprices->setSelectionMode(QAbstractItemView::SingleSelection);
    MoveDownOnReturn(otFeedprices, 1);
    btnSaveFeedsPriceEdit = NewNamed<QPushButton>(paFeedPriceBrandSelection, "btnSaveFeedsPriceEdit");
    btnSortPriceAlphabetic = NewNamed<QPushButton>(paFeedPriceBrandSelection, "btnSortPriceAlphabetic");
    btnClearBrandPrices = NewNamed<QPushButton>(paFeedPriceBrandSelection, "btnClearBrandPrices");
    brandGrid->addWidget(paBrandHeader, 0, 0);
    // The brand list spans rows 1–2 of column 0. Column 1 stacks the header, the price grid and
    // the buttons, and gets twice the stretch, so it takes two thirds of the width.
    brandGrid->addWidget(lbFeedListBrands, 1, 0, 2, 1);
    brandGrid->addWidget(paFeedPricesHeader, 0, 1);
    brandGrid->addWidget(otFeedprices, 1, 1);
    auto* brandButtons = new QHBoxLayout;
    brandButtons->addWidget(btnSaveFeedsPriceEdit);
    brandButtons->addWidget(btnSortPriceAlphabetic);
    brandButtons->addWidget(btnClearBrandPrices);
    brandButtons->addStretch();
    brandGrid->addLayout(brandButtons, 2, 1);
    brandGrid->setColumnStretch(0, 1);
    brandGrid->setColumnStretch(1, 2);
    Layout->addWidget(paFeedPriceBrandSelection, 1);
}

void TFeedPricesPage::BuildSharePanel(QVBoxLayout* Layout)
{
    paShareFeedPrices = NewNamed<QWidget>(this, "paShareFeedPrices");
    auto* shareGrid = new QGridLayout(paShareFeedPrices);
    shareGrid->setContentsMargins(0, 0, 0, 0);
    paShareFeedsHeader = NewHeader(paShareFeedPrices, "paShareFeedsHeader", KGreenHeader);
    paRecipientsHeader = NewHeader(paShareFeedPrices, "paRecipientsHeader", KGreenHeader);
    tvSelectSharePriceFeeds = NewNamed<QTreeWidget>(paShareFeedPrices, "tvSelectSharePriceFeeds");
    tvSelectSharePriceFeeds->setHeaderHidden(true);
    ConnectFeedTreeClicks(tvSelectSharePriceFeeds);
    lblSelectedCount = NewNamed<QLabel>(paShareFeedPrices, "lblSelectedCount");
    btnTogglePriceSelection = NewNamed<QPushButton>(paShareFeedPrices, "btnTogglePriceSelection");
    OvcSelectRecipientFeedlistsForPrice = NewNamed<QListWidget>(paShareFeedPrices, "OvcSelectRecipientFeedlistsForPrice");
    cbPriceRecievingFeedLists = NewNamed<QComboBox>(paShareFeedPrices, "cbPriceRecievingFeedLists");
    btnSelectAll = NewNamed<QPushButton>(paShareFeedPrices, "btnSelectAll");
    cbCopyFeedIfNotPresentInRecipientList = NewNamed<QCheckBox>(paShareFeedPrices, "cbCopyFeedIfNotPresentInRecipientList");
    cbChangeFeedPricesInHorses = NewNamed<QCheckBox>(paShareFeedPrices, "cbChangeFeedPricesInHorses");
    btnExecuteShare = NewNamed<QPushButton>(paShareFeedPrices, "btnExecuteShare");
    shareGrid->addWidget(paShareFeedsHeader, 0, 0);
    shareGrid->addWidget(tvSelectSharePriceFeeds, 1, 0);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(lblSelectedCount);
    countRow->addStretch();
    countRow->addWidget(btnTogglePriceSelection);
    shareGrid->addLayout(countRow, 2, 0);
    shareGrid->addWidget(paRecipientsHeader, 0, 1);
    auto* recipients = new QVBoxLayout;
    recipients->addWidget(cbPriceRecievingFeedLists);
    recipients->addWidget(OvcSelectRecipientFeedlistsForPrice, 1);
    recipients->addWidget(btnSelectAll);
    recipients->addWidget(cbCopyFeedIfNotPresentInRecipientList);
    recipients->addWidget(cbChangeFeedPricesInHorses);
    recipients->addWidget(btnExecuteShare);
    // The recipients column spans rows 1 and 2, beside both the feed tree and its count row.
    shareGrid->addLayout(recipients, 1, 1, 2, 1);
    Layout->addWidget(paShareFeedPrices, 1);
}

void TFeedPricesPage::ConnectHandlers()
{
    // What a typed price passes on is taken back by the window's No.
    auto passedOn = std::make_unique<TPricesPassedOn>();
    // The raw pointer is taken before the move, which empties passedOn. The lambda's pointer stays
    // valid only while the model keeps that object.
    TPricesPassedOn* noted = passedOn.get();
    FHost.Model().SetPassedOn(std::move(passedOn));
    // The "change prices in horses" box and the ticked recipients are read when each price is
    // typed. Changing them afterwards does not affect prices already entered.
    PriceModel->OnPriceEdited = [this, noted](int FeedID, double Price) {
        if (TFeedList* list = List())
            EditFeedPrice(*list, FeedID, Price, cbChangeFeedPricesInHorses->isChecked(), TickedRecipients(), noted);
    };
    // Activation, for example Enter on an item, opens a brand just as a double-click does.
    connect(lbFeedListBrands, &QListWidget::itemDoubleClicked, this, [this] { lbFeedListBrandsDblClick(); });
    connect(lbFeedListBrands, &QListWidget::itemActivated, this, [this] { lbFeedListBrandsDblClick(); });
    connect(btnSortPriceAlphabetic, &QPushButton::clicked, this, [this] { btnSortPriceAlphabeticClick(); });
    connect(btnClearBrandPrices, &QPushButton::clicked, this, [this] { btnClearBrandPricesClick(); });
    connect(btnSaveFeedsPriceEdit, &QPushButton::clicked, this, [this] { btnSaveFeedsPriceEditClick(); });
    connect(btnShowPrintFeedPrices, &QPushButton::clicked, this, [this] { btnShowPrintFeedPricesClick(); });
    connect(btn_Forliste_tsFeedPrices_help, &QToolButton::clicked, this,
            [this] { FHost.ShowHelp(TFeedListHelp::FeedPrices); });
    connect(btnEditPricesCurrentFeedList, &QPushButton::clicked, this, [this] { btnEditPricesCurrentFeedListClick(); });
    connect(btnExportFeedPrices, &QPushButton::clicked, this, [this] { btnExportFeedPricesClick(); });
    connect(btnFinishedFeedPrices, &QToolButton::clicked, this, [this] { btnFinishedFeedPricesClick(); });
    // activated fires only on a user choice, not on the setCurrentIndex in Oversett, so changing
    // the language does not rebuild the recipients.
    connect(cbPriceRecievingFeedLists, &QComboBox::activated, this, [this] { cbPriceRecievingFeedListsChange(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(btnTogglePriceSelection, &QPushButton::clicked, this, [this] { btnTogglePriceSelectionClick(); });
    connect(btnExecuteShare, &QPushButton::clicked, this, [this] { btnExecuteShareClick(); });
    connect(tvSelectSharePriceFeeds, &QTreeWidget::itemClicked, this, [this] { RefreshSelectedCount(); });
    // A double-click toggles the feeds under a brand node, then updates the count shown.
    connect(tvSelectSharePriceFeeds, &QTreeWidget::itemDoubleClicked, this, [this] {
        ToggleSelectedBrand(tvSelectSharePriceFeeds);
        RefreshSelectedCount();
    });
}

TFeedList* TFeedPricesPage::List() const { return FHost.List(); }

int TFeedPricesPage::SelectedBrand() const
{
    const QListWidgetItem* item = lbFeedListBrands->currentItem();
    // This returns -1 unless the current item is also selected. Fill and saving clear both, so the
    // clear and print actions see no brand afterwards.
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

void TFeedPricesPage::Oversett()
{
    btnFinishedFeedPrices->setText(T("CloseTxt"));
    btnShowPrintFeedPrices->setText(T("ShowFeedPricesTxt"));
    btn_Forliste_tsFeedPrices_help->setToolTip(T("HelpTxt"));
    btn_Forliste_tsFeedPrices_help->setAccessibleName(T("HelpTxt"));
    btnEditPricesCurrentFeedList->setText(T("ChangeFeedPricesTxt"));
    btnExportFeedPrices->setText(T("ExportFeedPricesTxt"));
    paBrandHeader->setText(T("SelectBrandForFeedPricesTxt"));
    lbFeedListBrands->setToolTip(T("DblClickToSelectTxt"));
    lbFeedListBrands->setAccessibleName(T("SelectBrandForFeedPricesTxt"));
    otFeedprices->setAccessibleName(T("FeedPricesTxt"));
    btnSaveFeedsPriceEdit->setText(T("SaveTxt"));
    btnSaveFeedsPriceEdit->setToolTip(T("SaveAndCloseTxt"));
    // The button names the other order: while the list is sorted alphabetically, it offers sorting
    // on price.
    btnSortPriceAlphabetic->setText(PricesSortAlphabetic ? T("SortOnPriceTxt") : T("SortAlphabeticTxt"));
    btnClearBrandPrices->setText(T("ResetFeedPricesTxt"));
    paShareFeedsHeader->setText(T("SelectFeedsForPriceExportTxt"));
    paRecipientsHeader->setText(T("SelectRecipientFeedListsTxt"));
    tvSelectSharePriceFeeds->setAccessibleName(T("SelectFeedsForPriceExportTxt"));
    OvcSelectRecipientFeedlistsForPrice->setAccessibleName(T("SelectRecipientFeedListsTxt"));
    btnTogglePriceSelection->setText(FAllPricesSelected ? T("ClearSelectionTxt") : T("SelectAllTxt"));
    btnSelectAll->setText(AllFeedListsSelected ? T("ResetTxt") : T("SelectAllTxt"));
    if (PriceModel)
        PriceModel->Refresh();
    // The brand caption is rebuilt only while a brand's prices are loaded (FPricedBrand >= 0);
    // otherwise the header keeps its earlier text.
    if (FPricedBrand >= 0)
        paFeedPricesHeader->setText(T("FeedPricesTxt") + QStringLiteral(": ") +
                                    GBrands().TranslateToNationalBrandName(FPricedBrand));
    cbCopyFeedIfNotPresentInRecipientList->setText(T("CopyFeedWithPriceTxt"));
    cbChangeFeedPricesInHorses->setText(T("ChangeFeedPricesInHorsesTxt"));
    btnExecuteShare->setText(T("CopySelectionsTxt"));
    // The chosen kind is kept across the refill. On the first call the combo is empty and
    // currentIndex() is -1, so the index becomes 0, "all feed lists".
    const int kind = cbPriceRecievingFeedLists->currentIndex();
    cbPriceRecievingFeedLists->clear();
    cbPriceRecievingFeedLists->addItems({T("AllFeedListsTxt"), T("StableFeedListsTxt"),
                                         T("QuickFeedListsTxt"), T("GlobalFeedListsTxt")});
    cbPriceRecievingFeedLists->setCurrentIndex(kind < 0 ? 0 : kind);
    cbPriceRecievingFeedLists->setAccessibleName(T("SelectRecipientFeedListsTxt"));
}

void TFeedPricesPage::Fill()
{
    TFeedList* list = List();
    // Each entry starts sorted alphabetically with an empty grid and no brand, so stale rows from
    // an earlier visit are not shown.
    PricesSortAlphabetic = true;
    PriceModel->SetRows(list, {});
    FPricedBrand = -1;
    lbFeedListBrands->clear();
    if (list) {
        QStringList names;
        QList<int> ids;
        GetBrandListForUserSelection(*list, names, ids);
        for (int i = 0; i < names.size(); ++i) {
            auto* item = new QListWidgetItem(names[i], lbFeedListBrands);
            // Each item keeps its brand ID in the user role; ids.value(i) gives 0 if ids is
            // shorter than names.
            item->setData(Qt::UserRole, ids.value(i));
        }
    }
    lbFeedListBrands->clearSelection();
    lbFeedListBrands->setCurrentItem(nullptr);
    otFeedprices->hide();
    paFeedPricesHeader->hide();
    Oversett();
    // The sharing tree is first built from the whole list. Export rebuilds it from the priced
    // feeds only.
    ShowSharingTree(list);
    FillRecipients();
    paFeedPriceBrandSelection->hide();
    paShareFeedPrices->hide();
}

void TFeedPricesPage::ShowSharingTree(const TFeedList* Source)
{
    // Refilling replaces all check marks, so the select-all state and its caption are reset to
    // match.
    FillFeedTree(Source, tvSelectSharePriceFeeds, AllFeedTypesClass);
    tvSelectSharePriceFeeds->expandAll();
    FAllPricesSelected = false;
    btnTogglePriceSelection->setText(T("SelectAllTxt"));
    RefreshSelectedCount();
}

void TFeedPricesPage::FillRecipients()
{
    OvcSelectRecipientFeedlistsForPrice->clear();
    const TFeedList* list = List();
    if (!list)
        return;
    // The recipient names depend on the kind picked in the combo: all, stable, quick or global
    // lists.
    for (const QString& name : PriceRecipientNames(cbPriceRecievingFeedLists->currentIndex(), *list)) {
        auto* item = new QListWidgetItem(name, OvcSelectRecipientFeedlistsForPrice);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The glyph index is stored on the item. A negative value means no picture is set.
        const int glyph = PriceRecipientGlyph(name);
        item->setData(Qt::UserRole, glyph);
        if (glyph >= 0)
            item->setIcon(dmImageLists().Image20(glyph));
    }
    AllFeedListsSelected = false;
    btnSelectAll->setText(T("SelectAllTxt"));
}

// Recipients are passed on by their shown names, in list order.
QStringList TFeedPricesPage::TickedRecipients() const
{
    QStringList names;
    for (int i = 0; i < OvcSelectRecipientFeedlistsForPrice->count(); ++i)
        if (OvcSelectRecipientFeedlistsForPrice->item(i)->checkState() == Qt::Checked)
            names << OvcSelectRecipientFeedlistsForPrice->item(i)->text();
    return names;
}

void TFeedPricesPage::RefreshSelectedCount()
{
    lblSelectedCount->setText(T("SelectedTxt") + QStringLiteral(": ") +
                              QString::number(CountCheckedFeedNodes(tvSelectSharePriceFeeds)));
}

// The current item is used even if the user has deselected it. This is also the reload path for
// the sort button.
void TFeedPricesPage::lbFeedListBrandsDblClick()
{
    TFeedList* list = List();
    const QListWidgetItem* item = lbFeedListBrands->currentItem();
    if (!list || !item)
        return;
    const int brand = item->data(Qt::UserRole).toInt();
    const QList<int> rows = BrandPriceRows(*list, brand, PricesSortAlphabetic);
    // A brand with no price rows leaves the grid and header as they were.
    if (rows.isEmpty())
        return;
    PriceModel->SetRows(list, rows);
    FPricedBrand = brand;
    paFeedPricesHeader->setText(T("FeedPricesTxt") + QStringLiteral(": ") +
                                GBrands().TranslateToNationalBrandName(brand));
    paFeedPricesHeader->show();
    otFeedprices->show();
    paFeedPriceBrandSelection->show();
    otFeedprices->setFocus();
    // Focus goes to the first feed's price cell, so typing can start at once.
    otFeedprices->setCurrentIndex(PriceModel->index(0, 1));
}

void TFeedPricesPage::btnSortPriceAlphabeticClick()
{
    PricesSortAlphabetic = !PricesSortAlphabetic;
    btnSortPriceAlphabetic->setText(PricesSortAlphabetic ? T("SortOnPriceTxt") : T("SortAlphabeticTxt"));
    // Reloading through the double-click handler shows the same brand in the new order. With no
    // current item, only the caption changes.
    lbFeedListBrandsDblClick();
}

void TFeedPricesPage::btnClearBrandPricesClick()
{
    TFeedList* list = List();
    const int brand = SelectedBrand();
    if (!list || brand < 0)
        return;
    // The rows stay the same; only their prices are read again.
    ClearBrandPrices(*list, brand);
    PriceModel->Refresh();
}

void TFeedPricesPage::btnSaveFeedsPriceEditClick()
{
    // The grid is closed and the brand deselected before storing, so this also happens when the
    // store fails.
    otFeedprices->hide();
    paFeedPricesHeader->hide();
    lbFeedListBrands->clearSelection();
    lbFeedListBrands->setCurrentItem(nullptr);
    // A list the window stores is stored now (a stable's with the user's data); "saved"
    // is said of what was written. A failed save has told why.
    TFeedListWindowModel& model = FHost.Model();
    // Lists the window does not store are not written here, and the message is still shown. A
    // store that returns false ends here without a message.
    if (model.StoresList() && !model.StoreList())
        return;
    UserNotifier().ShowMessage(T("FeedPricesTxt") + u' ' + TLower("SavedTxt"));
}

void TFeedPricesPage::btnShowPrintFeedPricesClick()
{
    TFeedList* list = List();
    if (!list)
        return;
    // With no priced feed in the whole list, a notice is shown instead of a report.
    if (PricedFeedCount(*list) == 0) {
        UserNotifier().ShowMessage(MissingPricesMessage(*list));
        return;
    }
    const int brand = SelectedBrand();
    // A brand report is shown only while the brand panel is open and a brand is selected; a brand
    // without prices gets a notice instead.
    if (paFeedPriceBrandSelection->isVisible() && brand >= 0) {
        if (PricedFeedCount(*list, brand) == 0) {
            UserNotifier().ShowMessage(list->FeedListName + QStringLiteral(", ") +
                                       lbFeedListBrands->currentItem()->text() + QStringLiteral(":\r\n\r\n") +
                                       T("FeedPricesTxt") + u' ' + TLower("MissingTxt"));
            return;
        }
        ShowHtmlWindow(GetSelectedBrandFeedPricesAsHTML(*list, brand), T("FeedPricesTxt"), wtMedium, false);
        return;
    }
    // With the brand panel open but no brand selected, the user is told so, and the report for the
    // whole list follows anyway. With the panel closed, the full report is shown directly.
    if (paFeedPriceBrandSelection->isVisible())
        UserNotifier().ShowMessage(T("BrandNotSelectedTxt") + QStringLiteral("\r\n") + T("FeedListNameTxt") +
                                   QStringLiteral(": \"") + list->FeedListName + u'"');
    ShowHtmlWindow(GetAllFeedPricesAsHTML(*list), T("FeedPricesTxt"), wtMedium, false);
}

void TFeedPricesPage::btnEditPricesCurrentFeedListClick()
{
    paFeedPriceBrandSelection->show();
    paShareFeedPrices->hide();
    lbFeedListBrands->setFocus();
}

void TFeedPricesPage::btnExportFeedPricesClick()
{
    TFeedList* list = List();
    paFeedPriceBrandSelection->hide();
    if (!list)
        return;
    if (PricedFeedCount(*list) == 0) {
        UserNotifier().ShowMessage(MissingPricesMessage(*list));
        return;
    }
    // The list returned by PricedFeedList is kept in the member until "close" resets it, and the
    // sharing tree is built from it.
    PtrPriceFeedList = PricedFeedList(*list);
    ShowSharingTree(PtrPriceFeedList.get());
    paShareFeedPrices->show();
    tvSelectSharePriceFeeds->setFocus();
}

void TFeedPricesPage::btnFinishedFeedPricesClick()
{
    // Selections left behind by sharing are cleared, and every recipient is unticked before
    // leaving.
    if (TFeedList* list = List())
        list->ClearFeedSelections();
    for (int i = 0; i < OvcSelectRecipientFeedlistsForPrice->count(); ++i)
        OvcSelectRecipientFeedlistsForPrice->item(i)->setCheckState(Qt::Unchecked);
    PriceModel->SetRows(List(), {});
    FPricedBrand = -1;
    otFeedprices->hide();
    // Emptying the grid before the priced list is released keeps the model from pointing at feed
    // IDs that are about to go.
    PtrPriceFeedList.reset();
    FHost.ShowPage(IFeedListWindows::pgFeedList);
}

void TFeedPricesPage::cbPriceRecievingFeedListsChange() { FillRecipients(); }

void TFeedPricesPage::btnSelectAllClick()
{
    // The flag flips on every click without checking the boxes ticked by hand. The caption then
    // offers the opposite action.
    AllFeedListsSelected = !AllFeedListsSelected;
    for (int i = 0; i < OvcSelectRecipientFeedlistsForPrice->count(); ++i)
        OvcSelectRecipientFeedlistsForPrice->item(i)->setCheckState(AllFeedListsSelected ? Qt::Checked : Qt::Unchecked);
    btnSelectAll->setText(AllFeedListsSelected ? T("ResetTxt") : T("SelectAllTxt"));
}

void TFeedPricesPage::btnTogglePriceSelectionClick()
{
    FAllPricesSelected = !FAllPricesSelected;
    // Each top-level node is walked breadth-first. Only brand nodes are acted on, checking or
    // unchecking all the feeds below them.
    for (int i = 0; i < tvSelectSharePriceFeeds->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tvSelectSharePriceFeeds->topLevelItem(i);
        QList<QTreeWidgetItem*> pending{top};
        while (!pending.isEmpty()) {
            QTreeWidgetItem* node = pending.takeFirst();
            for (int c = 0; c < node->childCount(); ++c)
                pending << node->child(c);
            if (IsBrandNode(node)) {
                if (FAllPricesSelected)
                    CheckAllChildNodes(node);
                else
                    UncheckAllChildNodes(node);
            }
        }
    }
    btnTogglePriceSelection->setText(FAllPricesSelected ? T("ClearSelectionTxt") : T("SelectAllTxt"));
    RefreshSelectedCount();
}

void TFeedPricesPage::btnExecuteShareClick()
{
    TFeedList* list = List();
    if (!list)
        return;
    // Only checked IDs that the list itself holds are selected and shared. A tree built from the
    // priced list can hold IDs the list lacks, and these are skipped.
    list->ClearFeedSelections();
    QList<int> feeds;
    for (int id : CheckedFeedIDs(tvSelectSharePriceFeeds))
        if (list->HasFeedID(id)) {
            list->SelectFeed(id);
            feeds << id;
        }
    const QStringList recipients = TickedRecipients();
    const QString missing = ShareMissingMessage(static_cast<int>(feeds.size()), static_cast<int>(recipients.size()));
    // A non-empty text means the feed or recipient count rules out sharing, for example when no
    // feeds are checked; the share does not start.
    if (!missing.isEmpty()) {
        UserNotifier().ShowMessage(missing);
        return;
    }
    // Answering No leaves the feeds selected in the list; they are cleared when the page is
    // closed.
    if (UserNotifier().Ask(TDialogKind::YesNo, T("SummaryTxt"), ShareSummary(*list, feeds, recipients)) ==
        TDialogAnswer::No)
        return;
    const QStringList failed = SharePrices(*list, feeds, recipients, cbCopyFeedIfNotPresentInRecipientList->isChecked(),
                                           cbChangeFeedPricesInHorses->isChecked());
    QString message = T("FeedPricesTxt") + u' ' + TLower("TransferredTxt");
    // SharePrices returns the names of recipient lists it could not save. They are appended
    // comma-separated after the success text.
    if (!failed.isEmpty())
        message += QStringLiteral("\r\n") + T("CouldNotSaveTxt") + QStringLiteral(": ") + failed.join(QStringLiteral(", "));
    UserNotifier().ShowMessage(message);
}
