#pragma once
// The feed list window: one feed list in eight pages (summary, copy feeds, feed, new
// feed, prices, comparison, export, the user's own feeds), shown in an inner window of
// the main window. What the window decides lives in TFeedListWindowModel
// (nutrition/feedpages/frmFeedList); this is the view that shows it and forwards the
// user's actions. The copy, new-feed, price, comparison, export and user-feed pages are
// filled by their own units through the Fill... hooks.

#include "feedwindows/common/NutrientTable.h"
#include "nutrition/feedpages/uFeedListWindow.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFeedComparePage;
class TFeedListExportPage;
class TFeedPricesPage;
class TUserFeedsPage;

class TfrmFeedListInfo : public QWidget, public INutrientTableRules {
    Q_OBJECT
public:
    // The window over List; OFL is not owned.
    explicit TfrmFeedListInfo(TFeedList* List, QWidget* Parent = nullptr);
    ~TfrmFeedListInfo() override;

    TFeedListWindowModel& Model() { return FModel; }
    TFeedList* List() const { return FModel.List(); }
    // The inner window that holds this window (null outside a main window).
    QMdiSubWindow* SubWindow() const;

    // The steps of showing the window (run once by the window side when it opens).
    void FormShow();
    // The page dispatcher: Page becomes active and is filled (with the redirects of the
    // model).
    void pcFormChange(TFeedListPage Page);
    TFeedListPage ActivePage() const;
    void SetPageVisibility();
    void SetProgramFunctions();
    void ApplyQuickListOptions(const IFeedListWindows::TQuickListWindowOptions& Options);
    // Captions from the active language.
    void Oversett();
    void InternationalizeNameOfFeedNodes();
    void ShowFeedListSummary();
    // The feed page's controls into the open feed.
    void ControlsToFeed();
    // The list is being freed: the window forgets it (and closes without asking).
    void LetGoOfList();
    // The copy page's donor list (filled by the copy page's unit).
    virtual void cbDonorFeedListChange(const QStringList& DonorNames, int Index);

    // Opens the feed of a summary tree item (a double-click).
    void OpenFeedOfItem(QTreeWidgetItem* Item);
    void ShowHelp(TFeedListHelp Button);
    void PrintFeed();
    void MailFeed();
    void BrandLogoClicked();
    void FeedLinkClicked();
    void DCABLinkClicked();

    // Controls.
    QTabWidget* pcForm = nullptr;
    std::array<QWidget*, FeedListPageCount> Pages{};
    // Summary page.
    QLabel* imgFeedListFlag = nullptr;
    QLabel* lblFeedListName = nullptr;
    QLabel* lblFeedListUpdate = nullptr;
    QLabel* lblFeedListNumberOfFeeds = nullptr;
    QLabel* lblFeedlistInfo = nullptr;
    QLabel* imgEPCalculation = nullptr;
    QToolButton* btnFeedListHelp = nullptr;
    QLabel* paRoughageHeader = nullptr;
    QLabel* paConcentrateHeader = nullptr;
    QLabel* paVitMinHeader = nullptr;
    QTreeWidget* tvRoughages = nullptr;
    QTreeWidget* tvConcentrates = nullptr;
    QTreeWidget* tvVitMin = nullptr;
    // The new-feed page's template tree (filled by the new-feed page's unit).
    QTreeWidget* tvSelectTemplateFeed = nullptr;
    // Feed page.
    QLabel* lblFeedAnalysis_FeedName = nullptr;
    QLabel* lblFeedTypeName = nullptr;
    QToolButton* imgEdFeedEditOK = nullptr;
    QToolButton* imgEdFeedCancel = nullptr;
    QToolButton* btnEdFeedPrint = nullptr;
    QToolButton* btnEdFeedEmail = nullptr;
    QToolButton* btntsFeedHelp = nullptr;
    QToolButton* btnFeedColorsHelp = nullptr;
    QLabel* paFeedPropertiesHeader = nullptr;
    QLabel* lblFeedEPUpdatedProperties = nullptr;
    QLabel* lblEditFeedExplanation = nullptr;
    QLabel* imgEditFeedIcon = nullptr;
    QLabel* lblEditFeedDM = nullptr;
    QLabel* imgFeedListEPCalculation = nullptr;
    QWidget* rgShowDM = nullptr;
    QLabel* lblShowDM = nullptr;
    QRadioButton* rbPerKgFeed = nullptr;
    QRadioButton* rbPerKgDM = nullptr;
    QWidget* paEditFeedChangeValues = nullptr;
    QLabel* lblNewEditFeedName = nullptr;
    QLineEdit* edNewEditFeedName = nullptr;
    QLabel* lblNewEditFeedDMpct = nullptr;
    QLineEdit* nfNewEditFeedDMpct = nullptr;
    QLabel* lblFeedPrice = nullptr;
    QLineEdit* nfEditFeedPrice = nullptr;
    QLabel* lblNewEditFeed_FeedType = nullptr;
    QComboBox* cbNewEditFeed_FeedType = nullptr;
    QLabel* paCompositionHeader = nullptr;
    QLabel* paMineralsHeader = nullptr;
    QLabel* paVitaminsHeader = nullptr;
    TNutrientTableView* otComposition = nullptr;
    TNutrientTableView* otMinerals = nullptr;
    TNutrientTableView* otVitamins = nullptr;
    QLabel* paFeedRecommendationsHeader = nullptr;
    QPlainTextEdit* meFeedRecommendations = nullptr;
    QLabel* paNutrientRatiosHeader = nullptr;
    QPlainTextEdit* meNutrientRatios = nullptr;
    QLabel* paInternetLinksHeader = nullptr;
    QLabel* lblDCAB = nullptr;
    QToolButton* lblDCAB0 = nullptr;
    QToolButton* lblFeedURL0 = nullptr;
    QToolButton* imgBrand = nullptr;
    // The "ready" buttons of the copy, new-feed, comparison, export and user-feed pages.
    std::array<QToolButton*, 5> ReadyImages{};

    // The price, comparison, export and user-feed pages (their own units).
    TFeedPricesPage* PricesPage = nullptr;
    TFeedComparePage* ComparePage = nullptr;
    TFeedListExportPage* ExportPage = nullptr;
    TUserFeedsPage* UserFeedsPage = nullptr;

    // The address test of the brand logo's link (the shell's web test by default).
    std::function<bool(const QString&)> URLExists;

    // INutrientTableRules.
    double NutrientValue(const QString& Key) const override;
    TNutrientCellColours NutrientColours(const QString& Key) const override;
    bool BeginNutrientEdit(const QString& Key) override;
    void DoneNutrientEdit(const QString& Key, double Value) override;
    QString NutrientStateText(const QString& Key) const override;

    // Fills the feed page from the open feed.
    void FillFeedPage();
    // Enter or leaving the dry matter field: false when the value was refused.
    bool DryMatterEntered();
    void NameEntered();
    void PriceEntered();
    void BasisClicked(bool PerKgDM);

    // ---- accepting the open feed (frmFeedListStore.cpp) ----
    void imgEdFeedEditOKClick();
    void btnEdFeedCancelClick();

    // ---- the new-feed page (frmFeedListNewFeed.cpp) ----
    QWidget* paSelectNewFeedEntryMode = nullptr;
    QToolButton* btnCreateFeedWithMissingAnalysis = nullptr;
    QToolButton* btnOwnAnalysedFeed = nullptr;
    QToolButton* btnFeedMix = nullptr;
    QToolButton* btnPDFReports = nullptr;
    QWidget* paPDFFeedAnalyses = nullptr;
    QListWidget* lbFeedAnalysesPDFFiles = nullptr;
    QStackedWidget* paNewFeedContainer = nullptr;
    QWidget* paNoFeedAnalysis = nullptr;
    QWidget* paNewFeedName = nullptr;
    QLineEdit* edNewFeedFeedName = nullptr;
    QWidget* paNewFeedFeedType = nullptr;
    QComboBox* cbNewFeedSelectFeedType = nullptr;
    QWidget* paNewFeedReady = nullptr;
    QLabel* lblTemplateFeedSelected = nullptr;
    QToolButton* btnNewFeedInfoReady = nullptr;
    QWidget* paSelectTemplate = nullptr;
    QComboBox* cbTemplateFeedLists = nullptr;
    void btnCreateFeedWithMissingAnalysisClick();
    void btnNewFeedFeedNameOKClick();
    void btnFeedTemplateClick();
    void cbTemplateFeedListsChange();
    void tvSelectTemplateFeedDblClick(QTreeWidgetItem* Item);
    void btnNoFeedTemplateClick();
    void btnNewFeedInfoReadyClick();
    void btnOwnAnalysedFeedClick();
    void btnPDFReportsClick();
    void btnFeedMixClick();
    // Imports a laboratory analysis file (the acceptance dialog decides the template).
    void ImportLaboratoryFeedFile(const QString& FileName);

    // ---- the copy page (frmFeedListCopy.cpp) ----
    QTreeWidget* tvFeedList = nullptr;
    QTreeWidget* tvDonorFeedList = nullptr;
    QComboBox* cbDonorFeedList = nullptr;
    QComboBox* cbDonorFeedType = nullptr;
    QCheckBox* cbIncludeFeedPricesWhenCopyingFeeds = nullptr;
    QTreeWidget* lvSelectedForCopy = nullptr;
    QWidget* paSelectedForCopy = nullptr;
    QToolButton* btnCopyFullList = nullptr;
    QToolButton* btnCopyFeedtype = nullptr;
    QToolButton* btnCopyFullBrand = nullptr;
    QToolButton* btnCopySelectedFeeds = nullptr;
    QToolButton* btnDeleteAllFeeds = nullptr;
    QToolButton* btnDeleteSelectedFeeds = nullptr;
    QToolButton* btnDeleteBrandFeeds = nullptr;
    QToolButton* btnResetSelections = nullptr;
    void cbDonorFeedListChanged();
    void btnCopyFullListClick(QObject* Sender);
    void btnDeleteAllFeedsClick();
    void btnDeleteBrandFeedsClick();
    void btnDeleteSelectedFeedsClick();
    void btnResetSelectionsClick();

signals:
    // The window is closing for good.
    void Closing();

protected:
    // The fill hooks of the other pages.
    virtual void FillCopyFeeds();
    virtual void PrepareNewFeed();
    virtual void FillFeedPrices();
    virtual void FillCompareFeeds();
    virtual void InitTsManageUserfeeds();

    void closeEvent(QCloseEvent* Event) override;

private:
    void BuildNewFeedPage();
    void BuildCopyPage();
    void SetNewFeedButtons(QObject* Sender);
    void OpenNewFeedOnFeedPage(const QString& Message);
    void RefreshCopyButtons();
    void RefreshSelectedForCopy();
    TFeedList* DonorList() const;
    void FormCreate();
    // Each in the unit of its page.
    void BuildPricesPage();
    void BuildComparePage();
    void BuildExportPage();
    void BuildUserFeedsPage();
    void BuildSummaryPage();
    void BuildFeedPage();
    QWidget* BuildReadyPage(TFeedListPage Page, int ReadyIndex);
    void ApplyVisibility();
    void FillSummaryPage();
    void SetTabCaptions();
    void RefreshTables();
    void RefreshPropertyLabels();
    TFeedListWindowModel::TFeedControls ReadControls() const;
    void ShowBrandLogo();
    void RunLink(const TLinkAction& Action);

    TFeedListWindowModel FModel;
    TNutrientTableModel* FComposition = nullptr;
    TNutrientTableModel* FMinerals = nullptr;
    TNutrientTableModel* FVitamins = nullptr;
    bool RegnOM = true;
    bool FClosing = false;
};

// The window shown over List in an inner window of Area (not yet shown).
TfrmFeedListInfo* CreateFeedListWindow(TFeedList* List, QMdiArea& Area);
// The feed list window behind Window (the window or its inner window); null otherwise.
TfrmFeedListInfo* AsFeedListWindow(QObject* Window);
