#pragma once
// The horse window's treatments page: the tree of the horse's treatments, the editor of
// one treatment (a working copy the page owns, stored through the treatments' commands
// of register/horsepages/uHorseTreatmentsPage), the quarantine date, the web search of a
// treatment's name and the reports in the report panel with their outputs.

#include "horsewindows/horse/HorseWindowPage.h"

#include <memory>

class IHtmlView;
class QLayout;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TReadyImage;
class TTreatment;

class THorseTreatmentsPage : public THorseWindowPage {
    Q_OBJECT
public:
    THorseTreatmentsPage(IHorseWindow& HorseWindow, QWidget* Page);
    ~THorseTreatmentsPage() override;

    void Retranslate() override;
    void SetEmailEnabled(bool Enabled) override;
    // The editor's working copy stored when the editor is open (the window's write-back).
    void StoreOpenTreatment();
    // The editor open and refusing to close (a treatment without type or name).
    bool EditorOpen() const;

    // ---- handlers
    void btnTreatmentsClick();
    // The treatments of one type unfolded and selected in the tree (nothing when absent).
    void ShowTreatmentType(const QString& TreatmentType);
    void btnGenerateTreeClick();
    void tvTreatmentsDblClick();
    void btnNewTreatmentClick();
    void btnDeleteTreatmentClick();
    void btnDeleteAllTreatmentsClick();
    // btnReport (List true) or btnShowHTML.
    void btnShowHTMLClick(bool List);
    void btnEditTreatmentsClick();
    void btnSymbolHelpClick();
    void btnEditQuarantineClick();
    void dtpOKToStartDateChange();
    void cbTreatmenttypeChange();
    void cbTreatmentNameChange();
    void btnUsertreatmentNameClick();
    void lblTreatmentURLClick();
    void btnTreatmentDoneClick();
    void btnResetDoneDateClick();
    void btnControlsToTreatmentClick();
    void btnCancelTreatmentClick();
    void btnDeleteWbTreatmentClick();
    // The report panel's outputs: the report shown (the list, or the one treatment).
    bool btnPrint_TreatmentClick();
    void btnClipCopy_TreatmentClick();
    void btnStore_TreatmentClick();
    void btnEmail_TreatmentClick();
    // The done button from the working copy's done date.
    void ShowTreatmentDoneState();
    // Selects and expands the type node whose text is Text.
    void SelectTreatmentTypeNode(const QString& Text);

    // The working copy shown in the editor, nullptr when none.
    TTreatment* SelectedTreatment() const { return FSelectedTreatment.get(); }
    bool SelectedTreatmentIsNew() const { return FSelectedTreatmentIsNew; }
    bool ShowTreatmentDateMode = false;
    int wbTreatmentShown = 0;

protected:
    // The page shown: editor hidden, names known, quarantine shown, tree rebuilt.
    void Refresh() override;
    void HorseChanged(THorseChanges What) override;
    // The tree is built anew whenever the page is shown (the treatment names may have changed).
    bool RefreshesWhenShown() const override { return true; }
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QLayout* BuildToolBar(QWidget* Page);
    QLayout* BuildTree(QWidget* Page);
    QWidget* BuildEditor(QWidget* Parent);
    QWidget* BuildReportPanel(QWidget* Parent);
    void ConnectHandlers();
    void UpdateTreatmentButtons();
    void ShowQuarantineState();
    // The search link for the selected name; returns its hint.
    QString TreatmentSearchLink();
    // The editor's values into the working copy; false (the user warned) when a type or
    // a name is missing.
    bool TreatmentControlsToTreatment();
    // The editor's treatment stored into the horse, and with ToFile into the register's file.
    void StoreEditedTreatment(bool ToFile);
    // What the editor shows and its treatment holds, as one text.
    QString EditorValues() const;
    void FillNames(const QString& Select);
    void HeaderFromCopy();
    // The report shown: the one treatment's (its editor stored first), else the list's.
    bool SingleTreatmentShown();

    std::unique_ptr<TTreatment> FSelectedTreatment;
    const TTreatment* FEditedTreatment = nullptr; // the horse's treatment the copy came from
    bool FSelectedTreatmentIsNew = false;
    // The editor's values as it opened: an editor left as it opened stores nothing at the
    // window's write-back.
    QString FOpenedValues;
    bool FFilling = false;
    QList<std::pair<QWidget*, const char*>> FCaptions; // labels and buttons with their keys

    QTreeWidget* tvTreatments = nullptr;
    QFrame* paQuarantine = nullptr;
    QLabel* lblOKToStartDate = nullptr;
    QLabel* imgQuarantineStatus = nullptr;
    QDateEdit* dtpOKToStartDate = nullptr;
    QPushButton* btnNewTreatment = nullptr;
    QPushButton* btnDeleteTreatment = nullptr;
    QPushButton* btnDeleteAllTreatments = nullptr;
    QPushButton* btnReport = nullptr;
    QPushButton* btnEditTreatments = nullptr;
    QPushButton* btnGenerateTree = nullptr;
    QPushButton* btnEditQuarantine = nullptr;
    QPushButton* btnSymbolHelp = nullptr;
    QFrame* paTreatmentControls = nullptr;
    QLabel* paTreatmentheader = nullptr;
    QFrame* paTreatment = nullptr;
    QComboBox* cbTreatmenttype = nullptr;
    QComboBox* cbTreatmentName = nullptr;
    QToolButton* btnUsertreatmentName = nullptr;
    QLabel* lblTreatmentURL = nullptr;
    QPlainTextEdit* meNotes = nullptr;
    QDoubleSpinBox* nfCost = nullptr;
    QDateEdit* dtpPlannedDate = nullptr;
    QPushButton* btnTreatmentDone = nullptr;
    QPushButton* btnResetDoneDate = nullptr;
    QPushButton* btnControlsToTreatment = nullptr;
    QPushButton* btnCancelTreatment = nullptr;
    QPushButton* btnShowHTML = nullptr;
    QFrame* paWBTreatments = nullptr;
    IHtmlView* wbTreatment = nullptr;
    QPushButton* btnDeleteWbTreatment = nullptr;
    QPushButton* btnPrint_Treatment = nullptr;
    QPushButton* btnClipCopy_Treatment = nullptr;
    QPushButton* btnStore_Treatment = nullptr;
    QPushButton* btnEmail_Treatment = nullptr;
    TReadyImage* imgTreatmentsReady = nullptr;
};
