#pragma once
// The feed editor's values page (tsFeedValues): the open feed's name, type, origin,
// source and dry matter, its nutrient tables, its texts for the horse owner, the event
// log panel, and publishing or cancelling. What the user types goes to the page's model
// (TFeedEditorValuesModel, nutrition/feedpages/FeedEditorPages) as it is typed.

#include "feedwindows/editor/FeedEditorPage.h"
#include "nutrition/feedpages/FeedEditorPages.h"

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QVBoxLayout;
class TGridView;
class TNutrientTableModel;

class TFeedEditorValuesPage final : public TFeedEditorPage {
    Q_OBJECT
public:
    TFeedEditorValuesPage(IFeedEditorWindow& EditorWindow, QWidget* Page);
    ~TFeedEditorValuesPage() override;

    TFeedEditorValuesModel& Model() { return FModel; }
    void Retranslate() override;

protected:
    void Refresh() override;
    // The open feed's values changed: the tables, dry matter and header follow; a feed
    // opened or closed: everything.
    void EditorChanged(TFeedEditorChanges What) override;
    void OnShown() override;

private:
    void BuildControls(QVBoxLayout* Left);
    void BuildTextsPanel(QVBoxLayout* Left);
    void BuildEventLogPanel(QVBoxLayout* Left);
    void BuildValueTables(QHBoxLayout* Columns);
    void BuildButtons(QVBoxLayout* Layout);
    void ConnectHandlers();
    void ShowValues();
    void DryMatterFieldLeft();
    void PrintEventLog();

    TFeedEditorValuesModel FModel;
    // While the page fills its controls, their signals are not the user's typing.
    bool FFilling = false;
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
    TNutrientTableModel* FComposition = nullptr;
    TNutrientTableModel* FMinerals = nullptr;
    TNutrientTableModel* FVitamins = nullptr;
    TGridView* otFeedEditorComposition = nullptr;
    TGridView* otFeedEditorMinerals = nullptr;
    TGridView* otFeedEditorVitamins = nullptr;
    QLabel* paFeedCompanyInfoHeader = nullptr;
    QLabel* lblFeedRecommendation = nullptr;
    QPlainTextEdit* edFeedRecommendation = nullptr;
    QLabel* lblFeedURL = nullptr;
    QLineEdit* edFeedURL = nullptr;
    QPushButton* btnTestURL = nullptr;
    QWidget* paEventLog = nullptr;
    QLabel* paEventLogHeader = nullptr;
    QPlainTextEdit* meLogg = nullptr;
    QPushButton* btnUpdateLog = nullptr;
    QPushButton* btnPrintEventLog = nullptr;
    QToolButton* btnFeedEditorHelp2 = nullptr;
    QPushButton* btnCancelFeedEdit = nullptr;
    QPushButton* btnSaveAndPublishEditFeed = nullptr;
};
