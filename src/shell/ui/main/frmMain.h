#pragma once
// The main window: the child windows in a central MDI area, the start panel (version and
// configuration) in a dock, and the place of the object tree in a dock on the left. Its
// creation runs the first start-up phase; the splash's Start runs the second. It answers
// the lower code's calls of the main window and of the shell.

#include "register/seams/MainWindowServices.h"
#include "foundation/core/ShellServices.h"
#include "shell/prefs/PreferencesPages.h"
#include "shell/shutdown/uShutDown.h"
#include "shell/startup/uSecondStartupPhase.h"
#include "shell/startup/uStartupSequence.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QColor;
class QComboBox;
class QDockWidget;
class QMenu;
class QToolBar;
class QToolButton;
class QMdiSubWindow;
class TfrmFindHorse_Child;
class TfrmWebHorse;
class TfrmServerOverview;
class TWebHorseCountThrottle;
class QLabel;
class QMdiArea;
class QTabWidget;
class QVBoxLayout;
class QAction;
class TfrmLynvaleDownload;
class TfrmMoveHorse;
class TfrmExportStables;
class TfrmServers;
class TTreeNode;
class TfrmVarnholdBackupData;
class TMainTreeServices;
class TMainUserFile;
class TStable;
class TRetryIndicator;
class TtvAll;

// The date of a backup from its text: "yyyy-mm-dd" (the server's form) or the user's
// short date; today when neither reads.
QDate BackupDateFromText(const QString& Text);

class Tmainform : public QMainWindow,
                  public IProgramWindow,
                  public IMainWindowMessages,
                  public IStableRegister,
                  public IRegisterSearch,
                  public ITreeSelection,
                  public IMainWindowFeeds,
                  public IBackupFiles,
                  public IShellServices,
                  public IShutDownFileSteps,
                  public IShutDownPreferencesStep,
                  public IShutDownEndSteps {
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

    // ---- IProgramWindow
    void InitialiserMain2() override;
    void btnStartHelpClick() override;
    void BootTvAllFromStablesXMLFile() override;
    void ManageAutomaticBackup(TAutomaticBackupType Type) override;
    bool ShowProgramUpdateWindow() override;
    void SetAutosaveEnabled(bool Enabled) override;
    void Oversett() override;
    bool CloseProgram() override;
    int StableCount() override;
    int HorseCount() override;
    int FeedListCount(int FeedListType) override;
    void SetHorseAndStableControlVisibility() override;
    // ---- IMainWindowMessages
    void ShowInfoToUser(const QString& Msg) override;
    void ShowErrorToUser(const QString& Msg) override;
    void ShowRetryOverlay(int Attempt, int Max) override;
    void HideRetryOverlay() override;
    void ShowReportCenter() override;
    // ---- IStableRegister
    void AddStableToRunningLynvale(TStable* Stable) override;
    THorse* NewHorse(TStable* Stable) override;
    void DeleteHorseByNode(THorse* Horse, TStable* Stable) override;
    void DeleteStableByNode(TStable* Stable) override;
    TStable* GetStable(const QString& StableName) override;
    void GetStableNames(QStringList& sl) override;
    bool StableNameExists(const QString& StableName) override;
    void GetHorseNames(const QString& AStableName, QStringList& sl) override;
    int VisibleStableScreenCount() override;
    // ---- IRegisterSearch
    void GetHorseSearchListForAllStables(QStringList& HorseList) override;
    void GetHorseOwnerSearchList(QStringList& sl) override;
    void GetStableOwnerSearchList(QStringList& sl) override;
    void GetOneHorseOwnersHorseSearchList(const QString& HorseOwnerName, QStringList& sl) override;
    void GetOneOwnersStableSearchList(const QString& StableOwnerName, QStringList& sl) override;
    TStable* FindStableNode(const QString& StableName) override;
    THorse* FindHorseNode(TStable* Stable, const QString& HorseName) override;
    THorse* GetHorseByServerID(int ID) override;
    void OpenTreeNode(TStable* Stable, THorse* Horse) override;
    // ---- ITreeSelection
    void SelectHorseNode(THorse* Horse) override;
    void SelectStableNode(TStable* Stable) override;
    void EnsureSelectedHorseIsOnServer(THorse* Horse) override;
    // ---- IMainWindowFeeds
    bool IsfeedInUse(int FeedID) override;
    void FeedCountBasedOnUse(const QList<int>& IDList, int& Used, int& NotUsed) override;
    void SelectFeedListNode(TFeedList* List) override;
    void NewFeedMix() override;
    void UpdateFeedsFromServer() override;
    // ---- IBackupFiles
    bool MakeExportBackupFile(const QString& FileName, QString* Error = nullptr) override;
    void LoadVarnholdBackupFile(const QString& FileName, const QString& BackupDate) override;

    // The object tree and its operations and queries.
    TMainTreeServices& TreeServices() { return *FTree; }

    // The autosave timer, the recovery command and the local backup.
    TMainUserFile& UserFile() { return *FUserFile; }
    // Each stable node's own stable, in tree order.
    QList<TStable*> TreeStables() const;
    // The server backup window (File menu).
    void ShowServerBackups();
    // Takes over the data of every inner window and closes them, then writes the register.
    // False when a window stayed open.
    bool miSaveOpenWindowsDataClick();
    // The program's close (CloseProgram), from the close button and the exit command.
    void btnCloseClick();
    // The new-version label: the update offered, and once accepted the program closed the
    // user's way; the installer is opened as the program ends.
    void OfferProgramUpdate();

    // ---- new objects, the tree's pop-up steps and settings
    void actStableNewExecute(bool NewModelStable);
    void actHorseNewExecute();
    void actFeedlistNewExecute(bool Mix);
    void actFeedNewExecute();
    void miUserdefinedFeedsClick();
    void actSettingsExecute(TPrefsCommand Command);
    // The pop-up's delete when a stable is selected.
    void miMainDeleteStableClick();
    void popEmailItemClick(TTreeNode* Node);
    void popMoveObjectClick(THorse* Horse);

    // ---- window, server, printer and e-mail commands
    void miCascadeWindowsClick();
    void miLynvaleServerClick();
    void miPrinterSetupClick();
    void miSimpleEmailClick();
    void miSendTestmailClick();
    void miEmailStableAndHorsesClick();

    // ---- captions and language
    void cbTranslateChange();
    // Puts every open window into the active language again.
    void TranslateOpenWindows();
    void cbCountryEPCalculationChange();

    // ---- inner windows
    // Closes every feed list window and feed-mix calculator; false when one stayed open.
    bool CloseFeedListWindows();
    // The horse of the active inner window when that is a horse window; null otherwise.
    THorse* GetActiveHorseWindowHorse() const;
    // Each inner window as the window seams know it (the sub-window, or its widget).
    QList<QObject*> InnerWindows() const;

    // ---- feeds and maintenance
    void miUpdateFeedsFromVarnholdClick();
    void miDisableFeedUpdateFromVarnholdClick();
    void lblUserHelpClick();
    void miDeleteAllStableFeedsClick(const QString& Entry);

    // ---- imports and several stables (frmMainImports.cpp)
    void miImportExternalStableClick();
    void miImportExternalHorseClick();
    void miImportExternalFeedListClick();
    // Horse files chosen by the user into Stable.
    void ImportExternalHorse(TStable* Stable);
    // By the sender's name: the several-stables window in export or delete mode, or the
    // import of a stable-collection file.
    void actHandleMultipleStablesExecute(QObject* Sender);
    // The several-stables window while it is open; null otherwise.
    TfrmExportStables* ExportStablesWindow() const;

    // ---- other commands
    void ShowHelpPageOf(const QString& Control);
    void ShowLynvaleOverview();
    void ShowContacts();
    void ShowFindHorse();
    void ShowWebHorses();
    void ShowServerOverview();
    void ShowRequirementTest();
    void miFeedEditorClick();
    void UpdateEmailUI();
    void btnReloadTranslationOrganizerClick();

    // The help page seam (ShowHelpScreen unless a test records).
    std::function<void(const QString& Caption, const QString& URL)> HelpPage;
    // The web-horse counts (GetVarnholdJSONWebHorseCount unless a test answers).
    std::function<void(int& Total, int& New)> WebHorseCountFetch;
    // The control of the main window (menu command, tool button or label) of that name.
    QObject* Control(const QString& Name) const;
    QAction* Action(const QString& Name) const;
    // Removes every node and builds the feed-list nodes again.
    void ClearTreeForRestore();

    // ---- the shut-down's steps (IShutDownFileSteps, IShutDownPreferencesStep, IShutDownEndSteps)
    bool TreeLoaded() override { return FTreeLoaded; }
    void SetWaitCursor(bool On) override;
    void ManageAutomaticBackupOnClose() override;
    void BackupReminder() override;
    bool SaveStablesXML(QString& Error) override;
    // UserData.xml from the tree; a failure is told.
    void SaveStablesXML();
    QSize WindowSize() override;
    QSize ScreenSize() override;
    int ObjectTreeWidth() override;
    // The tree's dock at the width the user left (at most half the window), else wide
    // enough for the shown names, at most a third of the window; the system information
    // panel at the width the user left (at most a third of the window).
    void FitObjectTreeDock();
    // The keyboard's place after the start: the object tree, its first row current when
    // none is, the commands following it.
    void FocusObjectTree();
    void SaveUserSettings() override;
    void ReleaseTransportStables() override;
    bool NewVersionPending() override;
    // The update offered (unless the user accepted it already) and handed over; the
    // shut-down's last step ends the program.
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
    QLabel* lblLynvaleVersion = nullptr;
    QLabel* lblLynvaleVersionInfo = nullptr;
    QLabel* lblUser = nullptr;
    QLabel* lblServer = nullptr;
    QLabel* lblDataRoot = nullptr;
    QLabel* lblGetNewVersion = nullptr;
    QLabel* lblOffline = nullptr;
    QWidget* tsConfig = nullptr;
    QLabel* lblLynvaleLanguage = nullptr;
    QComboBox* cbTranslate = nullptr;
    QLabel* imgLanguage = nullptr;
    QLabel* lblCountryEPCalculation = nullptr;
    QComboBox* cbCountryEPCalculation = nullptr;
    QLabel* imgEPCalculation = nullptr;
    QLabel* lblRequirementInfo = nullptr;
    QLabel* lblUserHelp = nullptr;
    QLabel* lblAutoSave = nullptr;
    TRetryIndicator* RetryIndicator = nullptr;
    QAction* miBackupOnServer = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QMenu* miUserHelp = nullptr;
    QMenu* miMail = nullptr;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    // Node selected in the tree and shown; nothing for none.
    void SelectTreeNode(TTreeNode* Node);
    void BuildControls();
    void BuildUserFile();
    void BuildMenus();
    void BuildToolBar();
    void ConnectTreeCommands();
    void ConnectImportCommands();
    // The online start's feed moves: the conversion and the upload of feeds made offline.
    TSecondStartupPhase::TFeedUploadSteps FeedUploadSteps();
    void ApplyControlState();
    QAction* AddCommand(QMenu* Menu, const char* Name, std::function<void()> Run);
    QAction* ToolCommand(const char* Name, int Image, std::function<void()> Run);
    QMdiSubWindow* SubWindowOf(QWidget* Window);
    // Asks every inner window to close, last to first, for the program's close; false when
    // one stayed open (told why when the user did not cancel it).
    bool CloseAllInnerWindows();
    // The shut-down (its last step ends the program); FClosing is false again when the user
    // stayed after a failed save.
    void FormClose();
    void ApplyOutcome();
    void UpdateFlags();

    std::unique_ptr<TMainTreeServices> FTree;
    TMainUserFile* FUserFile = nullptr;
    bool FTreeLoaded = false;
    bool FClosing = false;
    std::unique_ptr<TStartupSequence> FSequence;
    TStartupOutcome FOutcome;
    TfrmLynvaleDownload* FUpdateWindow = nullptr;
    // The user accepted the update from the label: the close hands it over without asking again.
    bool FUpdateAccepted = false;
    QPointer<TfrmVarnholdBackupData> FServerBackups;
    bool FAutosaveEnabled = false;
    int FSecondPhaseRuns = 0;
    bool FLoadingTranslate = false;
    std::unique_ptr<TWebHorseCountThrottle> FWebHorseCounts;
    QPointer<TfrmFindHorse_Child> FFindHorse;
    QPointer<TfrmWebHorse> FWebHorse;
    QPointer<TfrmServerOverview> FServerOverview;
    QPointer<TfrmServers> FServers;
    QPointer<TfrmMoveHorse> FMoveHorse;
    QPointer<TfrmExportStables> FExportStables;
};
