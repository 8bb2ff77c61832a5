#pragma once
// The report center: reports by category (stable, horse) in a tree, the reports of the
// chosen category in a list with check boxes; a double-click opens a report in the
// preview window.

#include "output/reportcenter/LNVReportDefinitions.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class TfrmLNVReportPreview;

class TfrmReportCenter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportCenter(QWidget* parent = nullptr);
    ~TfrmReportCenter() override;

    THorse* SelectedHorse() const { return FSelectedHorse; }
    void SetSelectedHorse(THorse* Horse) { FSelectedHorse = Horse; }
    const TReportDescriptors& Reports() const { return FReports; }

    // Lists the reports of Category, each with its preview updated.
    void ListReports(TReportCategory Category);
    // Opens Report in the preview (modal); a horse report needs a selected horse.
    void OpenReport(TReportDescriptor& Report);
    // The preview window; null until a report was opened.
    TfrmLNVReportPreview* Preview() const { return FPreview; }

    QTreeWidget* TreeView1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QPushButton* btnAddSelected = nullptr;
    QPushButton* btnClose = nullptr;

private:
    TReportDescriptors FReports;
    THorse* FSelectedHorse = nullptr;
    TfrmLNVReportPreview* FPreview = nullptr;
};

// The fixed warning when a horse report is opened without a horse.
QString NoHorseSelectedWarning();

// Shows the report center modally for Horse.
void ShowReportCenter(THorse* Horse, QWidget* Owner);
// Fills the shell's report-center slot with ShowReportCenter (owned by the main window).
void InstallReportCenter();
