#pragma once
// The comparison page of the feed list window: ticked feeds against ticked nutrients in
// an HTML table, per kg feed or dry matter, either way round, sorted by a nutrient. What
// it decides lives in nutrition/feedpages/uFeedListCompare.

#include "feedwindows/feedlist/FeedListPageHost.h"
#include "nutrition/feedpages/uFeedListCompare.h"

#include <QWidget>

class IHtmlView;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFeedComparePage final : public TFeedListPageWidget {
    Q_OBJECT
public:
    TFeedComparePage(IFeedListPageHost& Host, QWidget* Parent);
    void Oversett() override;
    // The page as it is entered: both trees built anew.
    void Fill() override;

    void btnCompareClick();
    void btnSortOnNutrientClick();
    void btnResetClick();
    void btnCloseCompareClick();
    void btnToggleDMClick();
    void btnToggleDisplayClick();
    void btnToggleSortDirectionClick();
    void btnPrintFeedComparisonClick();
    void tvSelectNutrientsClick(QTreeWidgetItem* Node);
    void paSelectNutrientsHeaderDblClick();
    // A "sort:" link of the table was followed.
    void SortLinkClicked(const QUrl& Url);
    // Asks for a printer and prints the table shown.
    void PrintRequested();
    void ShowComparison();
    // A nutrient node's state: 1 ticked, -1 not; a group node's 0 or -1.
    static int NutrientState(const QTreeWidgetItem* Node);

    TCompareState CompareState;

    QGroupBox* grbPickFeeds = nullptr;
    QLabel* paSelectCompareFeedsHeader = nullptr;
    QTreeWidget* tvSelectCompareFeeds = nullptr;
    QLabel* paSelectNutrientsHeader = nullptr;
    QTreeWidget* tvSelectNutrients = nullptr;
    QPushButton* btnSelectionHelp = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnCompare = nullptr;
    QPushButton* btnSortOnNutrient = nullptr;
    QGroupBox* grbResults = nullptr;
    QLabel* lblEPInfo = nullptr;
    QPushButton* btnPrintFeedComparison = nullptr;
    QPushButton* btnCloseCompare = nullptr;
    QPushButton* btnToggleDM = nullptr;
    QPushButton* btnToggleSortDirection = nullptr;
    QPushButton* btnToggleDisplay = nullptr;
    IHtmlView* EdgeCompare = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool CollectSelection();
    void ArrangeButtons();
    void ShowResults();
    void GenerateNutrientListTreeview();
    static void SetNutrientState(QTreeWidgetItem* Node, int State);

};
