#pragma once
// The horse window's feeding pages that compose a ration: the requirement page, feed
// selection (feed list choice, three feed trees, the selected feeds, quick lists) and
// allocation (amount grid with spinner, composition summary, pies, nutrient graphic,
// ratios). The page refresh of the feeding tab (pcFeedingChange) runs here. What the
// pages decide lives headless in register/horsewindow (uHorseFeeding, uHorseAllocation).

#include <QObject>
#include <QString>

class IHtmlView;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TFeedList;
class TFramePiePlot;
class THorse;
class THorseAllocationModel;
class THorseFormulateRation;
class THorseRequirementComparisonPages;
class THorseGrazingControls;
class THorseMealSheetPage;
class THorseNutrientGraphPages;
class THorseRationPage;
class TfrmHorse;

class THorseFeedingPages : public QObject {
    Q_OBJECT
public:
    // Builds the pages into Window's feeding page control.
    explicit THorseFeedingPages(TfrmHorse& Window);
    ~THorseFeedingPages() override;

    // Captions in the active language.
    void oversett();
    // The feeding tab was entered: the tree list defaults to the stable's, its marks and
    // the ration's are set, the shown page is refreshed.
    void FeedingTabEntered();
    // Refreshes the page the feeding page control shows.
    void pcFeedingChange();
    // Shows the allocation page of the feeding tab and refreshes it.
    void ShowAllocateFeedPage();
    // True after the requirement page was refreshed (until the next refresh).
    bool HasPrintableOutPut() const { return FHasPrintableOutPut; }

    // ---- feed selection
    void FillFeedListChoice();
    void FillSelectedFeedsList();
    // Applies the list named in cbSelectFeedList to the feed trees.
    void actSelectFeedlistExecute();
    // The list the trees show, found again by its name; null when it is gone.
    TFeedList* TreeFeedList() const;
    QString TreeFeedListName() const { return FTreeFeedListName; }
    // Tree's check marks from the tree list; the selected count under its first item.
    int MarkSelectedFeedsInTree(QTreeWidget* Tree);
    void tvRoughagesDblClick(QTreeWidget* Tree, QTreeWidgetItem* Item);
    void btnQuickFeedsExchangeClick();
    void pop_SelectFeedListPopup();
    void popReplaceCurrentFeedsClick(bool Replace);
    void btnEnterNewFeedClick();
    void lbSelectedFeedsDblClick(QListWidgetItem* Item);
    void btnClearHorseFeedListClick();

    // ---- allocation
    void RefreshAllocationPage();
    // The steps after an amount was edited in the grid.
    void AfterAllocationEdit();
    // One spinner step on the grid's active row.
    void SpinnerClick(bool Up);
    void DrawRationComposition();
    void DrawRationNutrientImage();
    void UpdateNutrientCoverageVisibility();
    void FillNutrientRatioList();
    void otAllocationsDblClick();
    THorseAllocationModel* AllocationModel() const { return FAllocation; }
    // The allocation page's dry-matter gauge drawn again.
    void DrawDryMatterGauge();

    // ---- ration page and nutrient graphics
    THorseRationPage* RationPage() const { return FRationPage; }
    THorseNutrientGraphPages* NutrientGraphs() const { return FNutrientGraphs; }

    // ---- the meal sheet page
    THorseMealSheetPage* MealSheetPage() const { return FMealSheet; }
    // ---- the grazing controls of the selection page
    THorseGrazingControls* Grazing() const { return FGrazing; }
    // ---- formulating a ration from the overview
    THorseFormulateRation* Formulate() const { return FFormulate; }
    // ---- the requirement page's hidden comparison pages
    THorseRequirementComparisonPages* Comparison() const { return FComparison; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    THorse* HO() const;
    QWidget* FeedingPage(const char* Name) const;
    void BuildRequirementPage();
    void BuildSelectionPage();
    void BuildAllocationPage();
    void RefreshRequirementPage();
    void RefreshSelectionPage();
    void SetTreeFeedList(const QString& Name) { FTreeFeedListName = Name; }
    QString SelectedFeedsHeader() const;
    // Moves the grid's active cell one row down, from the last row to the first.
    void MoveToNextAllocationRow();

    TfrmHorse& FWindow;
    QString FTreeFeedListName;
    bool FHasPrintableOutPut = false;
    bool FRefreshing = false;
    bool FFillingChoice = false;

    // requirement page
    QLabel* lblRequirementCalculation = nullptr;
    IHtmlView* wbRequirements = nullptr;

public:
    // selection page
    QLabel* paSelectFeedsHeader = nullptr;
    QComboBox* cbSelectFeedList = nullptr;
    QMenu* pop_SelectFeedList = nullptr;
    QAction* popReplaceCurrentFeeds = nullptr;
    QAction* popAddToCurrentFeeds = nullptr;
    QLabel* paRoughageHeader = nullptr;
    QLabel* paConcentrateHeader = nullptr;
    QLabel* paVitMinHeader = nullptr;
    QTreeWidget* tvRoughages = nullptr;
    QTreeWidget* tvConcentrates = nullptr;
    QTreeWidget* tvVitMin = nullptr;
    QListWidget* lbSelectedFeeds = nullptr;
    QPushButton* btnQuickFeedsExchange = nullptr;
    QPushButton* btnClearHorseFeedList = nullptr;
    QPushButton* btnMakeNewHorseFeed = nullptr;

    // allocation page
    QLabel* paRationComposeHeader = nullptr;
    QFrame* Panel18 = nullptr;
    QTableView* otAllocations = nullptr;
    QToolButton* SpinnerUp = nullptr;
    QToolButton* SpinnerDown = nullptr;
    QLabel* lblRationProfile = nullptr;
    QTabWidget* pcPies = nullptr;
    TFramePiePlot* FramePiePlotComponents = nullptr;
    TFramePiePlot* FramePiePlotCarb = nullptr;
    QWidget* pnlNutrients = nullptr;
    QLabel* imgNutrients = nullptr;
    QFrame* paNutrientCoverage = nullptr;
    QLabel* imgTotalDMAllocation = nullptr;
    QListWidget* lbNutrientRatios = nullptr;
    QLabel* lblNutrientRatios = nullptr;
    QToolButton* imgGrazingHorseWarning = nullptr;
    QLabel* lblGrazingHorsewarning = nullptr;
    // copy the pies, the nutrient graphic and the dry-matter gauge as pictures
    QPushButton* btnCopyToClipboard_FeedPiesChart = nullptr;
    QPushButton* btnCopyToClipBoard_imgNutrients = nullptr;
    QPushButton* btnCopyToClipboard_FeedDMAllocation = nullptr;
    QAction* miHorseFeedAmounts = nullptr;
    QAction* miShowRation = nullptr;

private:
    THorseAllocationModel* FAllocation = nullptr;
    THorseMealSheetPage* FMealSheet = nullptr;
    THorseGrazingControls* FGrazing = nullptr;
    THorseFormulateRation* FFormulate = nullptr;
    THorseRequirementComparisonPages* FComparison = nullptr;
    THorseRationPage* FRationPage = nullptr;
    THorseNutrientGraphPages* FNutrientGraphs = nullptr;
};
