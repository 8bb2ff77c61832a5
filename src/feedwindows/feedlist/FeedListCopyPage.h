#pragma once
// The feed list window's copy page: feeds from a donor list into the window's list, and
// the deletions from that list. What it decides lives in nutrition/feedpages/uFeedListCopy.

#include "feedwindows/feedlist/FeedListPageHost.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class QTreeWidget;

class TFeedCopyPage final : public TFeedListPageWidget {
    Q_OBJECT
public:
    TFeedCopyPage(IFeedListPageHost& Host, QWidget* Parent);

    void Fill() override;
    void ListChanged() override;
    // The donor lists DonorNames, DonorNames[Index] chosen.
    void cbDonorFeedListChange(const QStringList& DonorNames, int Index);
    void cbDonorFeedListChanged();
    // How the copy buttons copy.
    enum TCopyButton { cbFullList, cbFeedType, cbBrands, cbFeeds };
    void btnCopyClick(TCopyButton Button);
    void btnDeleteAllFeedsClick();
    void btnDeleteBrandFeedsClick();
    void btnDeleteSelectedFeedsClick();
    void btnResetSelectionsClick();

    QLabel* paFeedListHeader = nullptr;
    QLabel* paDonorFeedSelectionHeader = nullptr;
    QTreeWidget* tvFeedList = nullptr;
    QTreeWidget* tvDonorFeedList = nullptr;
    QComboBox* cbDonorFeedList = nullptr;
    QComboBox* cbDonorFeedType = nullptr;
    QCheckBox* cbIncludeFeedPricesWhenCopyingFeeds = nullptr;
    QTreeWidget* lvSelectedForCopy = nullptr;
    QWidget* paSelectedForCopy = nullptr;
    QToolButton* imgCopyArrow = nullptr;
    QLabel* lblCopyFeedsHelp = nullptr;
    QToolButton* btnCopyFullList = nullptr;
    QToolButton* btnCopyFeedtype = nullptr;
    QToolButton* btnCopyFullBrand = nullptr;
    QToolButton* btnCopySelectedFeeds = nullptr;
    QToolButton* btnDeleteAllFeeds = nullptr;
    QToolButton* btnDeleteSelectedFeeds = nullptr;
    QToolButton* btnDeleteBrandFeeds = nullptr;
    QToolButton* btnResetSelections = nullptr;

private:
    void BuildOwnColumn(class QHBoxLayout* Columns);
    void BuildOptionsColumn(class QHBoxLayout* Columns);
    void BuildDonorColumn(class QHBoxLayout* Columns);
    void ConnectHandlers();
    void RefreshCopyButtons();
    void RefreshSelectedForCopy();
    void FillOwnTree();
    TFeedList* DonorList() const;
};
