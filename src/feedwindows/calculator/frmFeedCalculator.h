#pragma once
// The feed-mix calculator: one mix list in three pages (which feeds, their amounts with
// cost and analysis, saving and testing the mix), shown in an inner window of the main
// window. What it decides lives in nutrition/feedpages/frmFeedCalculator; this is the
// view that shows it and forwards the user's actions.

#include "nutrition/feedpages/uFeedCalculator.h"
#include "register/feedpages/uFeedMixHorseTest.h"

#include <QTableView>
#include <QWidget>

#include <memory>

class IHtmlView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The mixing grid: Enter moves to the same column of the next row, from the last row to
// the first.
class TFeedMixTableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void MoveToNextRow();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};

class TfrmFeedCalculator : public QWidget {
    Q_OBJECT
public:
    enum TPage { tsFeedselectionPage, tsFeedMixingPage, tsSaveMixPage };

    // The window over Mix (not owned).
    explicit TfrmFeedCalculator(TFeedList* Mix, QWidget* Parent = nullptr);
    ~TfrmFeedCalculator() override;

    TFeedList* FeedMixList() const { return FMix; }
    TFeedMixSaveModel* SaveModel() const { return FSave.get(); }
    TFeedMixHorseTest& HorseTest() { return FHorseTest; }
    QMdiSubWindow* SubWindow() const;

    // Run once when the window opens.
    void FormShow();
    // The window became active: its list's node is selected in the main tree.
    void FormActivate();
    void Oversett();
    // Page becomes active and is filled.
    void ShowPage(TPage Page);
    TPage ActivePage() const;
    // Fills the active page.
    void pcFormChange();
    // The list is being freed: the window forgets it and closes without asking.
    void LetGoOfList();

    // Selection page.
    void cbDonorFeedListChange();
    void MarkMixFeedsInDonorTree();
    void tvFeedsDblClick(QTreeWidgetItem* Item);
    void lbMixFeedsDblClick(QListWidgetItem* Item);
    void btnFeedMixlistOKClick();
    void UpdatePageVisibility();
    // Mixing page.
    void otFeedMixDoneEdit();
    void nfTotalMengdeAfterExit();
    void OvcSpinner1Click(bool Up);
    void rgrDeltaClick(int Index);
    double AmountStep() const { return FAmountStep; }
    void ShowFeedMixCost();
    void ShowFeedMixAnalysis();
    void btnPrintClick();
    // Save page.
    void UpdateSavePanels();
    void FillFeedListCheckList();
    void btnSaveFeedToServerClick();
    void btnShowFeedClick();
    void btnAddToFeedListsClick();
    void btnSelectAllClick(bool Tick);
    void cbShowOnlyStableFeedListsClick();
    void btnSaveListClick(bool Copy);
    void lbFindStableDblClick(QListWidgetItem* Item);
    void lbFindHorseDblClick(QListWidgetItem* Item);
    void cbHesteListeDblClick();

    // Controls.
    QTabWidget* pcForm = nullptr;
    QWidget* tsFeedselection = nullptr;
    QWidget* tsFeedMixing = nullptr;
    QWidget* tsSaveMix = nullptr;
    QLabel* imgFeedListFlag = nullptr;
    QLabel* lblFeedListName = nullptr;
    QLabel* lblFeedListUpdate = nullptr;
    QLabel* lblFeedListNumberOfFeeds = nullptr;
    QLabel* lblFeedlistInfo = nullptr;
    QLabel* imgEPCalculation = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* btnSaveList = nullptr;
    QToolButton* btnCopyList = nullptr;
    // Selection.
    QLabel* paDonorFeedSelectionHeader = nullptr;
    QLabel* lblSelectFromFeedlist = nullptr;
    QComboBox* cbDonorFeedList = nullptr;
    QTreeWidget* tvFeeds = nullptr;
    QLabel* paFeedListFeedsHeader = nullptr;
    QLabel* lblCurrentMixListFeeds = nullptr;
    QListWidget* lbMixFeeds = nullptr;
    QPushButton* btnFeedMixlistOK = nullptr;
    // Mixing.
    QLabel* lblKgFeed = nullptr;
    QDoubleSpinBox* nfTotalMengde = nullptr;
    QLabel* lblFeedType = nullptr;
    QComboBox* cbFeedType = nullptr;
    QLabel* paCompositionHeader = nullptr;
    TFeedMixTableView* otFeedMix = nullptr;
    TFeedMixTableModel* FeedMixModel = nullptr;
    QToolButton* btnSpinUp = nullptr;
    QToolButton* btnSpinDown = nullptr;
    QGroupBox* rgrDelta = nullptr;
    QButtonGroup* rgrDeltaButtons = nullptr;
    QLabel* lblFeedPrice = nullptr;
    QLabel* paReportHeader = nullptr;
    QLabel* lblFeedMixAnalysis = nullptr;
    IHtmlView* wbAnalysis = nullptr;
    // Save.
    QWidget* paSaveFeedToServer = nullptr;
    QLabel* paSaveFeedToServerHeader = nullptr;
    QLabel* lblFeedName = nullptr;
    QLineEdit* edFeedName = nullptr;
    QLabel* lblUserText = nullptr;
    QPlainTextEdit* edUsertext = nullptr;
    QPushButton* btnSaveFeedToServer = nullptr;
    QPushButton* btnShowFeed = nullptr;
    QWidget* paAddFeedInFeedLists = nullptr;
    QLabel* paAddFeedInFeedListsHeader = nullptr;
    QLabel* lblOutPriceMixFeed = nullptr;
    QDoubleSpinBox* nfOutPriceMixFeed = nullptr;
    QCheckBox* cbIncludeFeedPriceForFeedMix = nullptr;
    QGroupBox* gbBroadcast = nullptr;
    QListWidget* OvcCheckFeedlists = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnDeSelectAll = nullptr;
    QCheckBox* cbShowOnlyStableFeedLists = nullptr;
    QPushButton* btnAddToFeedLists = nullptr;
    QWidget* paTestOnHorse = nullptr;
    QLabel* paTestOnHorseHeader = nullptr;
    QLabel* lblSelectStable = nullptr;
    QListWidget* lbFindStable = nullptr;
    QLabel* lblSelectHorse = nullptr;
    QListWidget* lbFindHorse = nullptr;
    QPushButton* btnOK = nullptr;

signals:
    // The window is closing (its book lets go of it).
    void Closing();

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void BuildHeader();
    void BuildSelectionPage();
    void BuildMixingPage();
    void BuildSavePage();
    void FillMixFeedList();
    void ShowFeedListInfo();
    void PrepareSavePage();
    void SetGridHeight();
    void SelectFeedType(TFeedType Type);
    TFeedType ChosenFeedType() const;
    QStringList TickedFeedLists() const;

    TFeedList* FMix;
    std::unique_ptr<TFeedMixSaveModel> FSave;
    TFeedMixHorseTest FHorseTest;
    double FAmountStep = 1.0;
    double FTotalMengde = 0.0;
    bool FShowOnlyStableFeedListForFeedSave = false;
    bool FChangingPage = false;
    bool FClosing = false;
};

// A new calculator over List in its own inner window of Area (not yet shown).
TfrmFeedCalculator* CreateFeedCalculatorWindow(TFeedList* List, QMdiArea& Area);
// The calculator of a window handed back by the feed windows (the calculator or its inner
// window); null for any other.
TfrmFeedCalculator* AsFeedCalculator(QObject* Window);
