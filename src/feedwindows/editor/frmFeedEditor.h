#pragma once
// The feed editor: a modal dialog with which brand owners pick one of their brands and
// create, edit, publish or delete its feeds on the server. What it decides lives in
// TFeedEditorModel (nutrition/feedpages/FeedEditor); this is the view that shows it and
// forwards what the user does. Made on first use and reused (ShowFeedEditor).

#include "nutrition/feedpages/NutrientTable.h"
#include "nutrition/feedpages/FeedEditor.h"
#include "nutrition/feedpages/FeedEditorFiles.h"
#include "nutrition/feedpages/FeedEditorTexts.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;
class TfrmPickFeedFromTree;
class TGridView;

class TfrmFeedEditor : public QDialog, public INutrientTableRules {
    Q_OBJECT
public:
    explicit TfrmFeedEditor(QWidget* Parent = nullptr);
    ~TfrmFeedEditor() override;

    TFeedEditorModel& Model() { return FModel; }

    // The showing: selection page, no task, no feed, the brands of EditBrandIDs.
    void FormShow(const QStringList& EditBrandIDs);
    void Oversett();
    void cbBrandChange();
    void btnShowUpdateClick();
    enum TTask { tkNewFeed, tkEditFeed, tkDeleteFeed, tkClearSelection };
    void btnNewFeedClick(TTask Task);
    // Opens the selected feed of the feed list, else of the last-updates list.
    void lbFeedNamesDblClick(QListWidget* Source);
    void btnSaveAndPublishEditFeedClick();
    void btnCancelFeedEditClick();
    void btnFeedEditorHelpClick();
    void btnTestURLClick();
    void btnCloseFeedEditorClick();
    void rgFeedEditorDryMatterClick(bool PerKgDM);
    // The dry-matter field left (or Enter in it): false when the value was refused.
    bool nfFeedEditorDMValueExit();
    void pcFormChange();

    // The event log on the values page (frmFeedEditorTexts.cpp).
    void btnUpdateLogClick();
    // Prints the log through the print dialog (the temp folder's FeedLog.txt, deleted after).
    void btnPrintEventLogClick();

    // The texts per country (frmFeedEditorTexts.cpp).
    TFeedEditorTexts& Texts() { return FTexts; }
    void PrepareInternationalization();
    void rgTextSourceClick(int Index);
    // A double-click, Return or an edit attempt on a row: its text in the panel.
    void otMetaInfoDblClick();
    enum TTextButton { tbOK, tbCancel, tbCopy, tbStartFromOrigin, tbPaste, tbClear };
    void btnEditMetaInfoOKClick(TTextButton Button);
    void btnInternationalizationReadyClick();

    // The brand tables and collection files (frmFeedEditorTexts.cpp).
    void btnSaveBrandAsExcelFileClick();
    void btnLoadFromCSVFileClick();
    void btnPostFeedsFromCSVFileClick();
    void btnClearClick();
    void btnLoadFromXMLFileClick();
    void btnFeedsToServerClick();
    // A double-click on a read feed or a collection's feed: its XML in a message.
    void lbReadFeedsDblClick(QListWidget* Source);
    TFeedEditorImport& Import() { return FImport; }

    // The template question and picker: the working collection's feed, or null.
    TFeedPtr PickTemplateFeed();
    // Runs the picker (modal by default); tests drive it without a modal loop.
    std::function<int(TfrmPickFeedFromTree&)> RunPicker;
    TfrmPickFeedFromTree* Picker() const { return FPicker; }

    // The values page's controls, as the model reads them.
    TFeedEditorControls ControlsValues() const;

    // INutrientTableRules
    double NutrientValue(const QString& Key) const override;
    TNutrientCellColours NutrientColours(const QString& Key) const override;
    bool BeginNutrientEdit(const QString& Key) override;
    void DoneNutrientEdit(const QString& Key, double Value) override;
    QString NutrientUnitSuffix(const QString& Key) const override;
    QString ValueHeading() const override;

    QTabWidget* pcForm = nullptr;
    QWidget* tsSelectFeed = nullptr;
    QWidget* tsFeedValues = nullptr;
    QWidget* tsFeedInternationalization = nullptr;
    QWidget* tsHandleExcelFeeds = nullptr;
    // Selection page.
    QLabel* lblUserRights = nullptr;
    QLabel* lblBrandsForEdit = nullptr;
    QLabel* lblBrand = nullptr;
    QComboBox* cbBrand = nullptr;
    QLabel* lblBrandCountryDistribution = nullptr;
    QWidget* paFeedEditorControlsAndFeed = nullptr;
    QLabel* paFeedEditorTaskHandler = nullptr;
    QWidget* paTasks = nullptr;
    QLabel* paTasksHeader = nullptr;
    QPushButton* btnNewFeed = nullptr;
    QPushButton* btnEditFeed = nullptr;
    QPushButton* btnDeleteFeed = nullptr;
    QPushButton* btnClearFeedSelection = nullptr;
    QWidget* paFeedEditorFeeds = nullptr;
    QLabel* paSelectFeedHeader = nullptr;
    QListWidget* lbFeedNames = nullptr;
    QLabel* paUpdatedHeader = nullptr;
    QPushButton* btnShowUpdate = nullptr;
    QListWidget* lbLastUpdates = nullptr;
    QLabel* lblSelectedFeed = nullptr;
    QLabel* lblFeedHandlingInfoDelete = nullptr;
    QToolButton* btnFeedEditorHelp = nullptr;
    QPushButton* btnCloseFeedEditor = nullptr;
    // Values page.
    QLabel* paFeedEditorHeader = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* edFeedname = nullptr;
    QLabel* lblType = nullptr;
    QComboBox* cbFeedType = nullptr;
    QLabel* lblOrigin = nullptr;
    QComboBox* cbFeedOrigin = nullptr;
    QLabel* lblSource = nullptr;
    QComboBox* cbFeedSource = nullptr;
    QLabel* lblFeedEditorDMValue = nullptr;
    QLineEdit* nfFeedEditorDMValue = nullptr;
    QGroupBox* rgFeedEditorDryMatter = nullptr;
    QRadioButton* rbPerKgFeed = nullptr;
    QRadioButton* rbPerKgDM = nullptr;
    QLabel* lblEditFeedDM = nullptr;
    QLabel* lblFeedEPUpdatedProperties = nullptr;
    QLabel* lblFeedHandlingInfo = nullptr;
    QLabel* paCompositionHeader = nullptr;
    QLabel* paMineralsHeader = nullptr;
    QLabel* paVitaminsHeader = nullptr;
    TGridView* otFeedEditorComposition = nullptr;
    TGridView* otFeedEditorMinerals = nullptr;
    TGridView* otFeedEditorVitamins = nullptr;
    QLabel* paFeedCompanyInfoHeader = nullptr;
    QLabel* lblFeedRecommendation = nullptr;
    QPlainTextEdit* edFeedRecommendation = nullptr;
    QLabel* lblFeedURL = nullptr;
    QLineEdit* edFeedURL = nullptr;
    QPushButton* btnTestURL = nullptr;
    QToolButton* btnFeedEditorHelp2 = nullptr;
    QPushButton* btnSaveAndPublishEditFeed = nullptr;
    QPushButton* btnCancelFeedEdit = nullptr;
    QWidget* paEventLog = nullptr;
    QLabel* paEventLogHeader = nullptr;
    QPlainTextEdit* meLogg = nullptr;
    QPushButton* btnUpdateLog = nullptr;
    QPushButton* btnPrintEventLog = nullptr;
    QPushButton* btnSaveBrandAsExcelFile = nullptr;
    // Texts page.
    QLabel* paFeedInternationalizationHeader = nullptr;
    QWidget* paInfoSelection = nullptr;
    QGroupBox* rgTextSource = nullptr;
    QRadioButton* rbTextSource[3] = {nullptr, nullptr, nullptr};
    QPushButton* btnInternationalizationReady = nullptr;
    QWidget* paInfoTable = nullptr;
    QLabel* lblUserinstructions = nullptr;
    QTableView* otMetaInfo = nullptr;
    QWidget* paTextEdit = nullptr;
    QLabel* paEditTextHeader = nullptr;
    QPlainTextEdit* edInternationalization = nullptr;
    QPushButton* btnEditMetaInfoOK = nullptr;
    QPushButton* btnCancelMetaInfo = nullptr;
    QPushButton* btnCopyMetaInfo = nullptr;
    QPushButton* btnStartFromOrigin = nullptr;
    QPushButton* btnPasteMetaInfo = nullptr;
    QPushButton* btnClearMetaInfo = nullptr;
    // Files page.
    QPushButton* btnLoadFromCSVFile = nullptr;
    QListWidget* lbReadFeeds = nullptr;
    QPushButton* btnPostFeedsFromCSVFile = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnSaveAsFeedCollection = nullptr;
    QWidget* paLoadfromFeedCollection = nullptr;
    QLabel* lblFeedCollectionHandler = nullptr;
    QPushButton* btnLoadFromXMLFile = nullptr;
    QListWidget* lbFeedCollectionFeeds = nullptr;
    QLabel* lblTestFeeds = nullptr;
    QPushButton* btnFeedsToServer = nullptr;

protected:
    // The close box and Escape: the close questions.
    void reject() override;

private:
    void BuildSelectionPage();
    void BuildValuesPage();
    void BuildTextsPanel(class QVBoxLayout* Left);
    void BuildValueTables(class QHBoxLayout* Columns);
    void BuildValuesButtons(class QVBoxLayout* Page);
    void BuildEventLogPanel(QWidget* Parent);
    void BuildTextsPage();
    void BuildFilesPage();
    void TranslateTextsAndFilesPages();
    void RefreshTextsTable();
    void ShowFeedPages(bool Visible);
    void OpenFeedValuesPage();
    void ShowFeedInControls();
    void ShowFeedHeader();
    void ShowDryMatter();
    void ShowSelectedFeed();
    void ShowHandlingInfo();
    void ShowBrandDistribution();
    void FillFeedNames();
    void FillLastUpdates();
    void ClearFeedHandling();
    void ClearSelection();
    void DownloadFeedEventLog();
    void RefreshTables();
    void SetRadio(bool PerKgDM);
    void GoToSelectionPage();
    // The brand box and the feed panel follow the model's brand.
    void ShowBrandState();
    // No unsaved work, or the user agrees to close anyway.
    bool MayCloseWithUnsavedWork();
    // The close rule: true when the window may close.
    bool FormCloseQuery();

    TFeedEditorModel FModel;
    QStringList FEditBrandIDs;
    TNutrientTableModel* FComposition = nullptr;
    TNutrientTableModel* FMinerals = nullptr;
    TNutrientTableModel* FVitamins = nullptr;
    TfrmPickFeedFromTree* FPicker = nullptr;
    bool FCloseConfirmed = false;
    bool FSettingRadio = false;
    TFeedEditorTexts FTexts;
    TFeedTextsTableModel* FTextsTable = nullptr;
    TFeedEditorImport FImport;
    std::vector<std::unique_ptr<TFeed>> FEditorFeedCollection;
};

// The program's feed editor (made on first use, a child of Parent; the program state's
// reset lets go of it); null before the first use.
TfrmFeedEditor* FeedEditorWindow();
// Shows the feed editor modally for the signed-in user's editable brands.
void ShowFeedEditor(QWidget* Parent);
// Lets the main window's feed-editor command show the editor over Parent, and installs
// the editor's server exchanges.
void InstallFeedEditor(QWidget* Parent);
