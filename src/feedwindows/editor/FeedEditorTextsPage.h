#pragma once
// The feed editor's page of texts per country (tsFeedInternationalization): the text
// kind, the table of countries and their texts, and the panel in which one country's text
// is edited and saved to the server. What it decides lives in TFeedEditorTextsModel
// (nutrition/feedpages/FeedEditorTexts).

#include "feedwindows/editor/FeedEditorPage.h"
#include "nutrition/feedpages/FeedEditorTexts.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TGridView;

class TFeedEditorTextsPage final : public TFeedEditorPage {
    Q_OBJECT
public:
    TFeedEditorTextsPage(IFeedEditorWindow& EditorWindow, QWidget* Page);

    TFeedEditorTextsModel& Model() { return FModel; }
    void Retranslate() override;

    enum TTextButton { tbOK, tbCancel, tbCopy, tbStartFromOrigin, tbPaste, tbClear };

protected:
    void Refresh() override;
    // Each showing fetches the open feed's texts anew, once the page is up.
    void OnShown() override;

private:
    void BuildSelection(class QVBoxLayout* Layout);
    void BuildTable(class QHBoxLayout* Columns);
    void BuildPanel(class QHBoxLayout* Columns);
    void RefreshTable();
    void OpenCurrentRow();
    void PanelButton(TTextButton Button);

    TFeedEditorTextsModel FModel;
    QLabel* paFeedInternationalizationHeader = nullptr;
    QGroupBox* rgTextSource = nullptr;
    QRadioButton* rbTextSource[3] = {nullptr, nullptr, nullptr};
    QPushButton* btnInternationalizationReady = nullptr;
    QWidget* paInfoTable = nullptr;
    QLabel* lblUserinstructions = nullptr;
    TGridView* otMetaInfo = nullptr;
    QWidget* paTextEdit = nullptr;
    QLabel* paEditTextHeader = nullptr;
    QPlainTextEdit* edInternationalization = nullptr;
    QPushButton* btnEditMetaInfoOK = nullptr;
    QPushButton* btnCancelMetaInfo = nullptr;
    QPushButton* btnCopyMetaInfo = nullptr;
    QPushButton* btnStartFromOrigin = nullptr;
    QPushButton* btnPasteMetaInfo = nullptr;
    QPushButton* btnClearMetaInfo = nullptr;
};
