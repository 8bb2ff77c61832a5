/*
 * Two classes make up the price page. TFeedPriceTableModel shows one row per feed ID, in the order
 * given to SetRows, and reports each typed price through OnPriceEdited. TFeedPricesPage is a page
 * widget for the window host. It owns the widgets of the brand panel, the price grid and the
 * sharing panel, and its click handlers act on them. It keeps two pieces of state: the brand now
 * priced, and a separate feed list it owns through PtrPriceFeedList.
 */
#pragma once
// The price page of the feed list window: a brand's prices in a table, the price list,
// and passing prices on to other lists. What it decides lives in
// register/feedpages/uFeedPriceSharing.

#include "feedwindows/feedlist/FeedListPageHost.h"
#include <QAbstractTableModel>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TFeedList;
class TGridView;

// The brand's rows: feed name and price; each row carries its feed ID.
class TFeedPriceTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetRows(TFeedList* List, const QList<int>& FeedIDs);
    // QList::value returns 0 for a row outside FRows, so a row that does not exist reads as feed
    // ID 0 and does not fail.
    int FeedID(int Row) const { return FRows.value(Row); }
    void Refresh();
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    // Runs after a price was typed.
    std::function<void(int FeedID, double Price)> OnPriceEdited;

private:
    TFeedList* FList = nullptr;
    // Feed IDs in row order; row r of the table is FRows[r].
    QList<int> FRows;
};

class TFeedPricesPage final : public TFeedListPageWidget {
    Q_OBJECT
public:
    TFeedPricesPage(IFeedListPageHost& Host, QWidget* Parent);
    // Declared out of line because PtrPriceFeedList is a unique_ptr to TFeedList, which this
    // header only forward-declares. The unique_ptr's deleter needs the complete type wherever the
    // destructor is defined.
    ~TFeedPricesPage() override;

    // The page as it is entered.
    void Fill() override;
    void Oversett() override;

    void lbFeedListBrandsDblClick();
    void btnSortPriceAlphabeticClick();
    void btnClearBrandPricesClick();
    void btnSaveFeedsPriceEditClick();
    void btnShowPrintFeedPricesClick();
    void btnEditPricesCurrentFeedListClick();
    void btnExportFeedPricesClick();
    void btnFinishedFeedPricesClick();
    void cbPriceRecievingFeedListsChange();
    void btnSelectAllClick();
    void btnTogglePriceSelectionClick();
    void btnExecuteShareClick();
    void RefreshSelectedCount();
    QStringList TickedRecipients() const;

    // Starts true, so the first price listing is sorted by name.
    bool PricesSortAlphabetic = true;
    // The brand whose prices the grid shows; -1 before one is chosen.
    int FPricedBrand = -1;

    QToolButton* btnFinishedFeedPrices = nullptr;
    QPushButton* btnShowPrintFeedPrices = nullptr;
    QToolButton* btn_Forliste_tsFeedPrices_help = nullptr;
    QPushButton* btnEditPricesCurrentFeedList = nullptr;
    QPushButton* btnExportFeedPrices = nullptr;
    QWidget* paFeedPriceBrandSelection = nullptr;
    QLabel* paBrandHeader = nullptr;
    QListWidget* lbFeedListBrands = nullptr;
    QLabel* paFeedPricesHeader = nullptr;
    TGridView* otFeedprices = nullptr;
    TFeedPriceTableModel* PriceModel = nullptr;
    QPushButton* btnSaveFeedsPriceEdit = nullptr;
    QPushButton* btnSortPriceAlphabetic = nullptr;
    QPushButton* btnClearBrandPrices = nullptr;
    QWidget* paShareFeedPrices = nullptr;
    QLabel* paShareFeedsHeader = nullptr;
    QLabel* paRecipientsHeader = nullptr;
    QTreeWidget* tvSelectSharePriceFeeds = nullptr;
    QLabel* lblSelectedCount = nullptr;
    QPushButton* btnTogglePriceSelection = nullptr;
    QListWidget* OvcSelectRecipientFeedlistsForPrice = nullptr;
    QComboBox* cbPriceRecievingFeedLists = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QCheckBox* cbCopyFeedIfNotPresentInRecipientList = nullptr;
    QCheckBox* cbChangeFeedPricesInHorses = nullptr;
    QPushButton* btnExecuteShare = nullptr;

private:
    // The "class QVBoxLayout" in the parameter also forward-declares QVBoxLayout. No include is
    // needed for it.
    void BuildBrandPanel(class QVBoxLayout* Layout);
    void BuildSharePanel(class QVBoxLayout* Layout);
    void ConnectHandlers();
    TFeedList* List() const;
    int SelectedBrand() const;
    void FillRecipients();
    void ShowSharingTree(const TFeedList* Source);

    // A list owned by the page. It is destroyed with the page, or when the pointer is reset to
    // another list.
    std::unique_ptr<TFeedList> PtrPriceFeedList;
    // Both toggle flags start false, which means nothing is selected yet.
    bool AllFeedListsSelected = false;
    bool FAllPricesSelected = false;
};
