#pragma once
// The stable window's horse groups page: the tree of groups and their activities, its
// tool bar, the information memo and the activity editor, and the two report tabs
// (activity report, group report) with print and copy. What the page decides lives in
// register/stablepages/uStableGroups; the page is the groups' only editor and reads them
// again each time it is shown.

#include "horsewindows/stable/StablePage.h"
#include "register/stablepages/uStableGroups.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TStableGroupsPage : public TStablePage {
    Q_OBJECT
public:
    explicit TStableGroupsPage(IStablePageHost& Host);

    QString Caption() const override;
    void Retranslate() override;

    // The group and activity of the selected node (checked against the stable's groups).
    THorseGroup* SelectedGroup() const { return HorseGroupPtr; }
    THorseGroupActivity* SelectedActivity() const { return ActivityPtr; }

protected:
    void Fill(TStable& Stable) override;
    bool Concerns(TStableChanges) const override { return false; }
    void hideEvent(QHideEvent* Event) override;

private:
    QWidget* BuildGroupsTab();
    QWidget* BuildActivityEditor(QWidget* Parent);
    // A report tab: header, label, done/print/copy and the list, named by Prefix.
    struct TReportTab {
        QWidget* Tab = nullptr;
        QLabel* Header = nullptr;
        QLabel* Label = nullptr;
        QTreeWidget* List = nullptr;
        QToolButton* Done = nullptr;
        QToolButton* Print = nullptr;
        QToolButton* Copy = nullptr;
        TGroupReport Report;
        QString PrintTitle;
    };
    void BuildReportTab(TReportTab& Tab, const char* TabName, const char* HeaderName, const char* LabelName,
                        const char* ListName, const char* DoneName, const char* PrintName, const char* CopyName);
    void ConnectToolBar();

    void FillTree();
    QTreeWidgetItem* FindNode(const QString& GroupName, const QString& ActivityName = QString()) const;
    void SelectionFromNode(QTreeWidgetItem* Item);
    void NodeChosen();
    void UpdateButtons();
    void ResetPage();
    // Runs a command of the tool bar: the selection first, the buttons after.
    void RunCommand(void (TStableGroupsPage::*Command)());

    void NewHorseGroup();
    void AddActivity();
    void CancelSelection();
    void DeleteSelected();
    void RenameSelected();
    void ShowReport();
    void ShowFeedPrices();

    void ShowActivityData(THorseGroupActivity* Activity);
    bool ControlsToActivity();
    void EditActivityHorse();
    void HideEditor();

    void ShowReportRows(QTreeWidget* List, const TGroupReport& Report);
    void ShowReportTab(TReportTab& Shown, TReportTab& Other);
    void ReportDone();
    void CopyReport(const TReportTab& Tab);
    void SetReportTabVisible(QWidget* Tab, bool Visible);

    THorseGroup* HorseGroupPtr = nullptr;
    THorseGroupActivity* ActivityPtr = nullptr;

    QTabWidget* pcGroupReports = nullptr;
    QWidget* tsHorseGroup = nullptr;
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

    TReportTab FActivityTab;
    TReportTab FGroupTab;
    bool FBuilding = false;
};
