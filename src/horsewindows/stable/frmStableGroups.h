#pragma once
// The stable window's horse groups page: the tree of groups and their activities, its
// tool bar, the information memo and the activity editor, and the two report tabs
// (activity report, group report) with print and copy. What the page decides lives
// headless in register/horsepages/uStableGroups.

#include "register/horsepages/uStableGroups.h"

#include <QObject>
#include <QPointer>

class QDateEdit;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QPrinter;
class QSpinBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TStable;
class TfrmStableInfo;

// Where each row of a printed list goes: its page (from 0) and the top of its line.
struct TPrintedRow {
    int Page = 0;
    int Top = 0;
};
// Rows of LineHeight pixels from FirstTop on page one, then from TopMargin on each further
// page; a row that would pass PageHeight starts a new page.
QList<TPrintedRow> PrintRowLayout(int RowCount, int FirstTop, int TopMargin, int LineHeight, int PageHeight);

class TStableGroupPages : public QObject {
    Q_OBJECT
public:
    // Builds the page into Page (the window's tsDevelopment) and gives the information
    // page's group picture its image.
    TStableGroupPages(TfrmStableInfo* Window, QWidget* Page);

    void Oversett();
    // The page shown: the tree rebuilt and the buttons set.
    void PageShown();

    void Generate_tvHorsegroups();
    void ResetHorseGroupPage();
    void ShowActivityData(THorseGroupActivity* Activity);
    // The editor into the selected activity; false (the message shown) when refused.
    bool ControlsToActivity();
    QTreeWidgetItem* FindHorseGroupNode(const QString& GroupName, const QString& ActivityName = QString()) const;
    void actHorseGroupExecute(QObject* Sender);
    void actHorseActivityExecute(QObject* Sender);
    void actControlVisibilityExecute();

    void GenerateActivityReport(THorseGroupActivity* Activity, THorseGroup* Group);
    void GenerateHorseGroupReport(THorseGroup* Group);
    void actHorseGroupReportsExecute(QObject* Sender);
    void pcGroupReportsChange(QWidget* Tab);
    // Prints Rows on the program's printer (asked first), landscape, with page breaks;
    // true when the pages went out.
    bool PrintListView(const QList<QStringList>& Rows, const QString& Title);

    THorseGroup* HorseGroupPtr = nullptr;
    THorseGroupActivity* ActivityPtr = nullptr;

    QTabWidget* pcGroupReports = nullptr;
    QWidget* tsHorseGroup = nullptr;
    QWidget* tsHorseGroupActivityReport = nullptr;
    QWidget* tsHorseGroupReport = nullptr;

    QTreeWidget* tvHorsegroups = nullptr;
    QToolButton* btnNewHorseGroup = nullptr;
    QToolButton* btnAddActivity = nullptr;
    QToolButton* btnCancelSelection = nullptr;
    QToolButton* btnDeleteHorseGroup = nullptr;
    QToolButton* btnEditHorseGroup = nullptr;
    QToolButton* btnReportGroupHorses = nullptr;
    QToolButton* btnShowFeedPrices = nullptr;
    QToolButton* btnHelpHorseGroup = nullptr;

    QWidget* paInfoMemo = nullptr;
    QLabel* paInfoMemoHeader = nullptr;
    QPlainTextEdit* meActivityInfo = nullptr;

    QWidget* paGroupHorseActivityData = nullptr;
    QLabel* lblNodeType = nullptr;
    QLineEdit* edName = nullptr;
    QSpinBox* edGroupCount = nullptr;
    QPlainTextEdit* edNotes = nullptr;
    QDateEdit* dtpReportStart = nullptr;
    QSpinBox* edDuration = nullptr;
    QToolButton* btnEditHorseGroupDone = nullptr;
    QToolButton* btnEditHorseProperties = nullptr;
    QToolButton* btnEditHorseActivityCancel = nullptr;

    QLabel* paHorseGroupActivityReportHeader = nullptr;
    QLabel* lblSelectedGroupName = nullptr;
    QTreeWidget* lvFeedUseReport = nullptr;
    QToolButton* btnHorseGroupActivityDone = nullptr;
    QToolButton* btnHorseGroupActivityPrint = nullptr;
    QToolButton* btnHorseGroupReportActivityToClipboard = nullptr;

    QLabel* paHorseGroupReportHeader = nullptr;
    QLabel* lblHorseGroupName = nullptr;
    QTreeWidget* lvHorseGroupReport = nullptr;
    QToolButton* btnHorseGroupReportDone = nullptr;
    QToolButton* btnHorseGroupReportPrint = nullptr;
    QToolButton* btnHorseGroupReportToClipboard = nullptr;

private:
    TStable* Stable() const;
    void BuildGroupsTab();
    void BuildReportTab(QWidget* Tab, QLabel*& Header, QLabel*& Label, QTreeWidget*& List, QToolButton*& Done,
                        QToolButton*& Print, QToolButton*& Copy, const char* HeaderName, const char* LabelName,
                        const char* ListName, const char* DoneName, const char* PrintName, const char* CopyName);
    // The node's group and activity, checked against the stable's groups.
    void SelectionFromNode(QTreeWidgetItem* Item);
    // A click or double-click on the tree.
    void NodeChosen(QTreeWidgetItem* Item);
    void NewHorseGroup();
    void AddActivity();
    void DeleteSelected();
    void RenameSelected();
    void ShowFeedPrices();
    void ShowReportRows(QTreeWidget* List, const TGroupReport& Report);
    void CopyReport(const TGroupReport& Report, const QString& Title);
    void SetReportTabVisible(QWidget* Tab, bool Visible);
    void SetGroupsPicture();
    void RememberPage();

    QPointer<TfrmStableInfo> FWindow;
    QWidget* FPage;
    bool FBuilding = false;
    TGroupReport FActivityReport;
    TGroupReport FGroupReport;
    QString FActivityPrintTitle;
    QString FGroupPrintTitle;
};
