#pragma once
// The stable window's treatments page: the overview of the active horses' treatments
// (per horse, per treatment type or the horses in quarantine, up to a date), from which
// a horse's window opens on its treatments page, and the treatment-list report with
// print, copy and save.

#include "register/horsepages/uStableTreatments.h"

#include <QObject>

class IHtmlView;
class QCheckBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TfrmStableInfo;
class TStable;

class TStableTreatmentsPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into Page, the treatments page of Window.
    TStableTreatmentsPage(TfrmStableInfo& Window, QWidget* Page);

    // The stable shown (not owned); null once the window let go of it.
    void SetStable(TStable* Stable) { FStable = Stable; }
    void Oversett();
    // The window is shown: the date limit today + the forward reporting days, per horse.
    void FormShow();
    // The page is shown: the tree per treatment type with its first node selected, and
    // the treatment list written and shown.
    void PageShown();

    // Rebuilds the tree in Mode; nothing without active horses.
    void Generate_tvStabletreatments(TVisningstype Mode);
    // The double-click on the tree.
    void OpenTreatmentNode();
    // Print, copy and save of the treatment list; the e-mail button's message.
    bool PrintReport();
    void CopyReport();
    bool SaveReport();
    void btnEmailClick();

    TVisningstype TreatmentsDisplayMode() const { return FTreatmentsDisplayMode; }

    QTabWidget* pcStableTreatments = nullptr;
    QWidget* tsTreatmentsTreeView = nullptr;
    QWidget* tsStabletreatmentReport = nullptr;
    QWidget* tsStablePlanning = nullptr;
    QTreeWidget* tvStabletreatments = nullptr;
    QListWidget* lbTreatmentDisplayOption = nullptr;
    QCheckBox* cbShowOnlyPlannedTreatments = nullptr;
    QDateEdit* dtpFutureReportingDate = nullptr;
    IHtmlView* wbStabletreatments = nullptr;
    QPushButton* btnPrint_tsTreatmentReport = nullptr;
    QPushButton* btnCopyToClipboard_tsTreatmentReport = nullptr;
    QPushButton* btnSave_tsTreatmentReport = nullptr;
    QPushButton* btnEmail_tsTreatmentReport = nullptr;

private:
    void BuildOverview();
    void BuildReport();
    // The treatment list written and shown when its file exists.
    void ShowTreatmentReport();

    TfrmStableInfo& FWindow;
    TStable* FStable = nullptr;
    TVisningstype FTreatmentsDisplayMode = TVisningstype::PerHorse;
    QLabel* lblSort = nullptr;
    QLabel* lblFutureReportingDate = nullptr;
    QLabel* lblSymbols = nullptr;
    QLabel* imgLegend[4] = {};
    QLabel* lblLegend[4] = {};
};
