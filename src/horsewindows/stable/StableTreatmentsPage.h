#pragma once
// The stable window's treatments page: the overview of the active horses' treatments
// (per horse, per treatment type or the horses in quarantine, up to a date), from which a
// horse's window opens on its treatments, and the treatment-list report with print, copy
// and save. What it decides lives in register/stablepages/uStableTreatments.

#include "horsewindows/stable/StablePage.h"
#include "register/stablepages/uStableTreatments.h"

class QCheckBox;
class QDateEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TStableReportView;

class TStableTreatmentsPage : public TStablePage {
    Q_OBJECT
public:
    explicit TStableTreatmentsPage(IStablePageHost& Host);

    QString Caption() const override;
    void Retranslate() override;
    TVisningstype TreatmentsDisplayMode() const { return FTreatmentsDisplayMode; }
    TStableReportView& Report() const { return *FReport; }

protected:
    // The tree per treatment type with its first node selected, the list written and shown.
    void Fill(TStable& Stable) override;
    bool ConcernsHorses() const override { return true; }

private:
    QWidget* BuildOverview();
    QWidget* BuildReport();
    // Rebuilds the tree in Mode; nothing without active horses.
    void FillTree(TVisningstype Mode);
    // The double-click on the tree: the horse's window on its treatments.
    void OpenTreatmentNode();

    QTabWidget* pcStableTreatments = nullptr;
    QWidget* tsTreatmentsTreeView = nullptr;
    QWidget* tsStabletreatmentReport = nullptr;
    QTreeWidget* tvStabletreatments = nullptr;
    QLabel* lblSort = nullptr;
    QListWidget* lbTreatmentDisplayOption = nullptr;
    QCheckBox* cbShowOnlyPlannedTreatments = nullptr;
    QLabel* lblFutureReportingDate = nullptr;
    QDateEdit* dtpFutureReportingDate = nullptr;
    QLabel* lblSymbols = nullptr;
    QLabel* imgLegend[4] = {};
    QLabel* lblLegend[4] = {};
    QPushButton* btnEmail_tsTreatmentReport = nullptr;
    TStableReportView* FReport = nullptr;
    TVisningstype FTreatmentsDisplayMode = TVisningstype::PerTreatment;
};
