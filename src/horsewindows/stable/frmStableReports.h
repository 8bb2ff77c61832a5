#pragma once
// The stable window's report pages: the horses page (horse overview or expected
// foalings) and the feeding page (feed use, meal list or the horses' rations), each a
// browser over the report file the stable writes, with print, copy and save.

#include <QObject>

class IHtmlView;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TStable;

class TStableReportPages : public QObject {
    Q_OBJECT
public:
    // Builds the controls into HorsesPage and FeedingPage.
    TStableReportPages(QWidget* HorsesPage, QWidget* FeedingPage, QObject* Parent);

    // The stable shown (not owned); null once the window let go of it.
    void SetStable(TStable* Stable) { FStable = Stable; }
    void Oversett();
    // The horses page shown: the horse overview.
    void ShowHorseOverviewReport();
    // The feeding page shown: its caption, the meal-list button, the feed use.
    void tsFeedingShow();
    // Writes report No and shows it on its page; false when the file is missing.
    bool ShowReport(int No);
    // Print, copy and save of the horses page (Feeding false) or the feeding page.
    bool PrintReport(bool Feeding);
    void CopyReport(bool Feeding);
    // Writes the report shown again; tells where, only when it was written.
    bool SaveReport(bool Feeding);

    // ---- the report files page
    void BuildReportFilesPage(QWidget* Page);
    void Generate_tvReports();
    void tvReportsClick();
    void tvReportsDblClick();
    void btnDeleteReportsClick();
    QTreeWidget* tvReports = nullptr;
    QPushButton* btnDeleteReports = nullptr;

    int ReportInwbStallensHester = 0;
    int ReportInwbStableFeedUse = 1;

    IHtmlView* wbStallenshester = nullptr;
    IHtmlView* wbStableFeedUse = nullptr;
    QGroupBox* grbStallForing = nullptr;
    QPushButton* btnHorseOverviewReport = nullptr;
    QPushButton* btnExpectedFoalingDates = nullptr;
    QPushButton* btnPrint_tsHorses = nullptr;
    QPushButton* btnClipCopy_tsHorses = nullptr;
    QPushButton* btnSave_tsHorses = nullptr;
    QPushButton* btnStableFeedReq = nullptr;
    QPushButton* btnStableMealChart = nullptr;
    QPushButton* btnHorseRations_Summary = nullptr;
    QPushButton* btnPrint_tsFeeding = nullptr;
    QPushButton* btnCopyToClipboard_tsFeeding = nullptr;
    QPushButton* btnSave_tsFeeding = nullptr;

private:
    void UpdateFeedingButtons();
    // The file paths below Item (Item's own when it is a file).
    static QStringList ItemFiles(const QTreeWidgetItem* Item);

    TStable* FStable = nullptr;
};
