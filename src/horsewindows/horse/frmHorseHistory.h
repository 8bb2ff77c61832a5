#pragma once
// The horse window's ration history page (the horse's rations on the server: show, copy,
// print or save, delete) and its report page (the horse's report files by kind).

#include <QObject>
#include <QDate>
#include <QString>

class IHtmlView;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;
class TfrmHorse;

class THorseHistoryPages : public QObject {
    Q_OBJECT
public:
    // Builds the history page into HistoryPage and the report page into ReportsPage.
    THorseHistoryPages(TfrmHorse& Window, QWidget* HistoryPage, QWidget* ReportsPage);

    void Oversett();

    // ---- ration history
    // The horse's rations fetched from the server (the local records when that fails),
    // listed by server ID under the horse's name.
    void FillRationHistoryTree();
    void UpdateHistoryRationButtons();
    void btnUpdateHistoryRationOverviewClick();
    // Fetches the selected node's ration by its server ID and shows its report.
    void tvHorseRationsDblClick();
    // Deletes the selected node's ration (its own server ID) after the user agreed.
    void btnDeleteSelectedHistoryRationClick();
    void btnCopyHistoryRationToClipBoardClick();
    void btnPrintOrSaveClick();
    // The server ID of the selected ration node; 0 for the horse's node or none.
    int SelectedRationID() const;
    QString HTMLShowingInEdgeBrowser() const { return FHtmlShown; }

    // ---- report tree
    void FillHorseReportsTree(bool RationSheetsOnly);
    void tvHorseReportsDblClick();
    // The overview's copy of the tree: every report kind, no file selected.
    void FillOverviewReportsTree();
    // A file chosen on the overview: the report page shows it.
    void tvHorseReportsOverviewDblClick();

    QTreeWidget* tvHorseRations = nullptr;
    QPushButton* btnUpdateHistoryRationOverview = nullptr;
    QFrame* paSelectedHistoryRation = nullptr;
    QLabel* lblSelectedDailyRationInfo = nullptr;
    QPushButton* btnCopyHistoryRationToClipBoard = nullptr;
    QPushButton* btnDeleteSelectedHistoryRation = nullptr;
    QPushButton* btnPrintOrSave = nullptr;
    IHtmlView* wbEdgeBrowserSelectedHistoryRation = nullptr;

    QTreeWidget* tvHorseReports = nullptr;
    QFrame* paHorseReportWebBrowser = nullptr;
    QLabel* paHorseReportWebBrowserHeader = nullptr;
    IHtmlView* wbHorseReport = nullptr;
    QLabel* paRationsAndReportsHeader = nullptr;
    QTreeWidget* tvHorseReportsOverview = nullptr;

private:
    // Tree filled with the horse's report files (none without a stable).
    void FillReportTree(QTreeWidget* Tree, bool RationSheetsOnly);

    TfrmHorse& FWindow;
    QString FHtmlShown;
    int FShownRationID = 0;
    QDate FShownRationDate;
};
