#pragma once
// The three pages of the feed-mix calculator, each its own widget over the window's small
// interface (IFeedCalculatorHost): which feeds are in the mix, their amounts with cost and
// analysis, and saving and testing the mix. What they decide lives in
// nutrition/feedpages/uFeedCalculator and register/feedpages/uFeedMixHorseTest.

#include "nutrition/feedpages/uFeedCalculator.h"

#include <QWidget>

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
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFeedMixHorseTest;
class TGridView;

// The calculator's pages, in their order.
enum TMixPage { mpSelection, mpMixing, mpSave };

class IFeedCalculatorHost {
public:
    virtual ~IFeedCalculatorHost() = default;
    // The mix (null once the window let go of it) and its save state.
    virtual TFeedList* Mix() const = 0;
    virtual TFeedMixSaveModel* SaveModel() const = 0;
    virtual TFeedMixHorseTest& HorseTest() = 0;
    virtual TMixPage ActiveMixPage() const = 0;
    // Makes Page active and fills it.
    virtual void ShowMixPage(TMixPage Page) = 0;
    // The mix's feeds changed: the header and the pages shown follow (and, with Captions,
    // every caption).
    virtual void MixFeedsChanged(bool Captions) = 0;
    // The mix's amounts changed: the pages shown and the buttons follow.
    virtual void UpdatePageVisibility() = 0;
    // The feed type chosen for the mix.
    virtual TFeedType ChosenFeedType() const = 0;
    virtual bool FeedTypeChosen() const = 0;
};

// Which feeds are in the mix: a donor list's tree and the mix's feeds.
class TMixSelectionPage final : public QWidget {
    Q_OBJECT
public:
    TMixSelectionPage(IFeedCalculatorHost& Host, QWidget* Parent);
    void Oversett();
    // The donor lists (the guaranty list chosen) and the mix's feeds.
    void Fill();
    void FillMixFeedList();
    void cbDonorFeedListChange();
    void MarkMixFeedsInDonorTree();
    void tvFeedsDblClick(QTreeWidgetItem* Item);
    void lbMixFeedsDblClick(QListWidgetItem* Item);

    QLabel* paDonorFeedSelectionHeader = nullptr;
    QLabel* lblSelectFromFeedlist = nullptr;
    QComboBox* cbDonorFeedList = nullptr;
    QTreeWidget* tvFeeds = nullptr;
    QLabel* paFeedListFeedsHeader = nullptr;
    QLabel* lblCurrentMixListFeeds = nullptr;
    QListWidget* lbMixFeeds = nullptr;
    QPushButton* btnFeedMixlistOK = nullptr;

private:
    IFeedCalculatorHost& FHost;
};

// The amounts of the mix's feeds, the total, the cost line and the analysis.
class TMixAmountsPage final : public QWidget {
    Q_OBJECT
public:
    TMixAmountsPage(IFeedCalculatorHost& Host, QWidget* Parent);
    void Oversett();
    // The total field shows the mix's total; without amounts it keeps what was typed.
    void ShowTotal();
    // The page as it is entered (the feed type question at 0 kg).
    void Fill();
    void otFeedMixDoneEdit();
    void nfTotalMengdeAfterExit();
    void OvcSpinner1Click(bool Up);
    void rgrDeltaClick(int Index);
    double AmountStep() const { return FAmountStep; }
    void ShowFeedMixCost();
    void ShowFeedMixAnalysis();
    // Writes the recipe for FeedName and prints it.
    void Print(const QString& FeedName);
    // Back to the first state of the window: step 1 kg, the mix's type.
    void Reset();
    void SelectFeedType(TFeedType Type);
    // The window let go of the mix.
    void LetGoOfMix();

    QLabel* lblKgFeed = nullptr;
    QDoubleSpinBox* nfTotalMengde = nullptr;
    QLabel* lblFeedType = nullptr;
    QComboBox* cbFeedType = nullptr;
    QLabel* paCompositionHeader = nullptr;
    TGridView* otFeedMix = nullptr;
    TFeedMixTableModel* FeedMixModel = nullptr;
    QToolButton* btnSpinUp = nullptr;
    QToolButton* btnSpinDown = nullptr;
    QGroupBox* rgrDelta = nullptr;
    QButtonGroup* rgrDeltaButtons = nullptr;
    QLabel* lblFeedPrice = nullptr;
    QLabel* paReportHeader = nullptr;
    QLabel* lblFeedMixAnalysis = nullptr;
    IHtmlView* wbAnalysis = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildTop(class QVBoxLayout* Page);
    void BuildGrid(class QVBoxLayout* Page);
    void SetGridHeight();
    void AskFeedType();

    IFeedCalculatorHost& FHost;
    double FAmountStep = 1.0;
};

// Saving the mix as a feed, adding that feed to feed lists and testing it on a horse.
class TMixSavePage final : public QWidget {
    Q_OBJECT
public:
    TMixSavePage(IFeedCalculatorHost& Host, QWidget* Parent);
    void Oversett();
    // The page as it is entered.
    void Fill();
    void UpdateSavePanels();
    void FillFeedListCheckList();
    void btnSaveFeedToServerClick();
    void btnShowFeedClick();
    void btnAddToFeedListsClick();
    void btnSelectAllClick(bool Tick);
    void cbShowOnlyStableFeedListsClick();
    void lbFindStableDblClick(QListWidgetItem* Item);
    void lbFindHorseDblClick(QListWidgetItem* Item);
    void cbHesteListeDblClick();
    QStringList TickedFeedLists() const;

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

private:
    void BuildSavePanel(class QHBoxLayout* Page);
    void BuildListsPanel(class QHBoxLayout* Page);
    void BuildHorsePanel(class QHBoxLayout* Page);

    IFeedCalculatorHost& FHost;
    bool FShowOnlyStableFeedListForFeedSave = false;
};

