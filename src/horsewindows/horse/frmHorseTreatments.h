#pragma once
// The horse window's treatments page: the tree of the horse's treatments, the editor of
// one treatment (a working copy the window owns), the quarantine date, the web search of
// a treatment's name and the reports in the report panel.

#include <QObject>

#include <memory>

class IHtmlView;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QWidget;
class TfrmHorse;
class THorse;
class TTreatment;

class THorseTreatmentsPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into Page, a page of Window.
    THorseTreatmentsPage(TfrmHorse& Window, QWidget* Page);
    ~THorseTreatmentsPage() override;

    void Oversett();
    // The page shown: editor hidden, names known, quarantine shown, tree rebuilt.
    void RefreshTreatmentsPage();
    // The editor's working copy stored when the editor is open (the window's write-back).
    void StoreOpenTreatment();

    // ---- handlers
    void btnTreatmentsClick();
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
    // Selects and expands the type node whose text is Text.
    void SelectTreatmentTypeNode(const QString& Text);

    void UpdateTreatmentButtons();
    void ShowQuarantineState();
    void ShowTreatmentDoneState();
    // The search link for the selected name; returns its hint.
    QString TreatmentSearchLink();

    // The working copy shown in the editor, nullptr when none.
    TTreatment* SelectedTreatment() const { return FSelectedTreatment.get(); }
    bool SelectedTreatmentIsNew() const { return FSelectedTreatmentIsNew; }
    bool ShowTreatmentDateMode = false;
    int wbTreatmentShown = 0;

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

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    THorse* Horse() const;
    // The editor's values into the working copy; false (the user warned) when a type or
    // a name is missing.
    bool TreatmentControlsToTreatment();
    void FillNames(const QString& Select);
    void HeaderFromCopy();

    TfrmHorse& FWindow;
    QWidget* FPage;
    std::unique_ptr<TTreatment> FSelectedTreatment;
    bool FSelectedTreatmentIsNew = false;
    bool FFilling = false;
};
