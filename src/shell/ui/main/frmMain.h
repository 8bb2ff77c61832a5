#pragma once
// The main window: the child windows in a central MDI area, the start panel (version and
// configuration) in a dock, and the place of the object tree in a dock on the left. Its
// creation runs the first start-up phase; the splash's Start runs the second. It answers
// the lower code's calls of the main window and of the shell.

#include "register/seams/IMainWindowServices.h"
#include "foundation/core/ShellServices.h"
#include "shell/shutdown/uShutDown.h"
#include "shell/startup/uStartupSequence.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class QComboBox;
class QDockWidget;
class QLabel;
class QMdiArea;
class QTabWidget;
class QVBoxLayout;
class QAction;
class TfrmLynvaleDownload;
class TfrmVarnholdBackupData;
class TMainTreeServices;
class TMainUserFile;
class TStable;
class TRetryIndicator;
class TtvAll;

// The date of a backup from its text: "yyyy-mm-dd" (the server's form) or the user's
// short date; today when neither reads.
QDate BackupDateFromText(const QString& Text);

class Tmainform : public QMainWindow, public IMainWindowServices, public IShellServices, public IShutDownWindow {
    Q_OBJECT
public:
    // Builds the controls; the sequence may be prepared by the caller (tests).
    explicit Tmainform(std::unique_ptr<TStartupSequence> Sequence = nullptr, QWidget* parent = nullptr);
    ~Tmainform() override;

    // The first start-up phase, applied to the controls. The program entry calls it once
    // the window's seams are installed.
    void FormCreate();

    const TStartupOutcome& StartupOutcome() const { return FOutcome; }
    // How many times the second phase ran (at most once).
    int SecondPhaseRuns() const { return FSecondPhaseRuns; }

    // ---- IShellServices
    QWidget* MainForm() const override;

    // ---- IMainWindowServices
    void InitialiserMain2() override;
    void btnStartHelpClick() override;
    void SetAutosaveEnabled(bool Enabled) override;
    void FormClose() override;
    void Oversett() override;
    int VisibleStableScreenCount() override;
    void AddStableToRunningLynvale(TStable* Stable) override;
    void AddStableToTVAll(TStable* Stable) override;
    void AddHorseNode(TStable* Stable, THorse* Horse) override;
    void DeleteHorseByNode(THorse* Horse, TStable* Stable) override;
    void DeleteStableByNode(TStable* Stable) override;
    TStable* GetStable(const QString& StableName) override;
    void GetStableNames(QStringList& sl) override;
    bool StableNameExists(const QString& StableName) override;
    void UpdatetvAllIconsVer3() override;
    THorse* ActiveHorse() override;
    void ExpandStableNode(TStable* Stable) override;
    void RenameHorseNode(THorse* Horse) override;
    void MakeExportBackupFile(const QString& FileName) override;
    void LoadVarnholdBackupFile(const QString& FileName, const QString& BackupDate) override;
    void ShowInfoToUser(const QString& Msg) override;
    void ShowErrorToUser(const QString& Msg) override;
    void ShowRetryOverlay(int Attempt, int Max) override;
    void HideRetryOverlay() override;
    void ShowReportCenter() override;
    void BootTvAllFromStablesXMLFile() override;
    void ManageAutomaticBackup(TAutomaticBackupType Type) override;
    int StableCount() override;
    int HorseCount() override;
    int FeedListCount(int FeedListType) override;
    bool ShowProgramUpdateWindow() override;
    void GetHorseSearchListForAllStables(QStringList& HorseList) override;
    void GetHorseOwnerSearchList(QStringList& sl) override;
    void GetStableOwnerSearchList(QStringList& sl) override;
    void GetOneHorseOwnersHorseSearchList(const QString& HorseOwnerName, QStringList& sl) override;
    void GetOneOwnersStableSearchList(const QString& StableOwnerName, QStringList& sl) override;
    TStable* FindStableNode(const QString& StableName) override;
    THorse* FindHorseNode(TStable* Stable, const QString& HorseName) override;
    void OpenTreeNode(TStable* Stable, THorse* Horse) override;
    THorse* GetHorseByServerID(int ID) override;

    // The object tree and its operations and queries.
    TMainTreeServices& TreeServices() { return *FTree; }

    // The autosave timer, the recovery command and the local backup.
    TMainUserFile& UserFile() { return *FUserFile; }
    // Each stable node's own stable, in tree order.
    QList<TStable*> TreeStables() const;
    // The server backup window (File menu).
    void ShowServerBackups();
    // Closes the object windows (each saves its data), then writes the register.
    void SaveAndCloseWindows();
    // Removes every node and builds the feed-list nodes again.
    void ClearTreeForRestore();

    // ---- IShutDownWindow
    bool TreeLoaded() override { return FTreeLoaded; }
    void SetWaitCursor(bool On) override;
    void ManageAutomaticBackupOnClose() override;
    void BackupReminder() override;
    void SaveStablesXML() override;
    QSize WindowSize() override;
    QSize ScreenSize() override;
    void SaveUserSettings() override;
    void ReleaseTransportStables() override;
    bool NewVersionPending() override;
    void ExitForLynvaleDownload() override;
    void ReleaseSingleInstanceLock() override;

    // Tests answer the update window in place of the user.
    std::function<bool()> UpdateWindowAnswer;

    QMdiArea* mdiArea = nullptr;
    QDockWidget* dockObjectTree = nullptr;
    // The object tree's place: the tree view goes into this layout.
    QWidget* pnlObjectTree = nullptr;
    QVBoxLayout* ObjectTreeLayout = nullptr;
    TtvAll* tvAll = nullptr;
    QDockWidget* dockSystemInfo = nullptr;
    QTabWidget* pcSystemInfo = nullptr;
    QWidget* tsVersion = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblUser = nullptr;
    QLabel* lblServer = nullptr;
    QLabel* lblDataRoot = nullptr;
    QLabel* lblGetNewVersion = nullptr;
    QLabel* lblOffline = nullptr;
    QWidget* tsConfig = nullptr;
    QLabel* lblTranslate = nullptr;
    QComboBox* cbTranslate = nullptr;
    QLabel* imgTranslateFlag = nullptr;
    QLabel* lblCountryEPCalculation = nullptr;
    QComboBox* cbCountryEPCalculation = nullptr;
    QLabel* imgEPFlag = nullptr;
    QLabel* lblAutoSave = nullptr;
    TRetryIndicator* RetryIndicator = nullptr;
    QAction* miBackupOnServer = nullptr;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void BuildControls();
    void BuildUserFile();
    void ApplyOutcome();
    void UpdateFlags();

    std::unique_ptr<TMainTreeServices> FTree;
    TMainUserFile* FUserFile = nullptr;
    bool FTreeLoaded = false;
    bool FClosing = false;
    std::unique_ptr<TStartupSequence> FSequence;
    TStartupOutcome FOutcome;
    TfrmLynvaleDownload* FUpdateWindow = nullptr;
    QPointer<TfrmVarnholdBackupData> FServerBackups;
    bool FAutosaveEnabled = false;
    int FSecondPhaseRuns = 0;
};
