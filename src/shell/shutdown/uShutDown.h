#pragma once
// The shut-down of the main window as a list of named steps. Every step is guarded: a step
// that raises is told through UserNotifier() and the later steps still run, so the program
// can always be closed and UserData.xml is always written. Until the second start-up phase
// has loaded the stables into the tree, no step that writes a user file runs (an empty tree
// would be written over UserData.xml). UserData.xml is written first; when it cannot be,
// the user is asked once, with the reason, whether to close without it: No stops the close
// (the program goes on, so that the cause can be removed and the close run again), Yes goes
// on without offering a backup, tells nothing more (the log keeps what was not written) and
// the program ends with exit code 1.

#include "foundation/core/UserNotifier.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TUserDataFailureHold;
class TUserPreferences;

class TShutDownSequence {
public:
    // Adds a step; WritesUserFile marks the steps skipped before the tree is loaded.
    void Add(const QString& Name, std::function<void()> Run, bool WritesUserFile = false);
    // A step that may stop the close: when Run returns false, no later step runs.
    void AddMayStop(const QString& Name, std::function<bool()> Run, bool WritesUserFile = false);
    // While Quiet answers true, the steps that write user files show nothing: what they would
    // tell, and their failures, go to the log (the user chose to close without the register).
    void SetQuiet(std::function<bool()> Quiet) { FQuiet = std::move(Quiet); }
    // Runs the steps in order; with UserFilesAllowed false the user-file steps are skipped.
    void Run(bool UserFilesAllowed);
    // Whether a step stopped the close.
    bool Stopped() const { return FStopped; }

    QStringList StepNames() const;
    // The steps that ran, failed, were skipped; in order.
    const QStringList& StepsRun() const { return FRun; }
    const QStringList& StepsFailed() const { return FFailed; }
    const QStringList& StepsSkipped() const { return FSkipped; }

private:
    struct TStep {
        QString Name;
        std::function<bool()> Run;
        bool WritesUserFile = false;
    };
    std::vector<TStep> FSteps;
    std::function<bool()> FQuiet;
    bool FStopped = false;
    QStringList FRun;
    QStringList FFailed;
    QStringList FSkipped;
};

// The message of a step that failed, in the user's words: "<ErrorTxt>" CR LF the reason
// (which names the file); the step itself goes to the log only.
QString ShutDownStepFailedMessage(const QString& Reason);

// What one inner window tells while the program's close asks it, held until its answer is
// known (questions are asked at once, after what was held). Closed: what it told is told,
// except a failed save of UserData.xml, which the shut-down's own save of the register
// tells next. Stayed open: the user cancelled and nothing was told, or its save failed and
// each message is told once, the last saying that Lynvale did not end and why.
class TInnerWindowCloseMessages : public IUserNotifier {
public:
    TInnerWindowCloseMessages();
    ~TInnerWindowCloseMessages() override;
    TInnerWindowCloseMessages(const TInnerWindowCloseMessages&) = delete;
    TInnerWindowCloseMessages& operator=(const TInnerWindowCloseMessages&) = delete;

    void ShowMessage(const QString& Text) override;
    TDialogAnswer Ask(TDialogKind Kind, const QString& Caption, const QString& Text) override;

    void WindowClosed();
    void WindowStayed();

private:
    struct THeld {
        QString Text;
        bool UserData = false;
    };
    void TellHeld(bool ClosedWindow);

    IUserNotifier* FPrevious;
    std::vector<THeld> FHeld;
    std::unique_ptr<TUserDataFailureHold> FUserData;
};

// What the steps that write the user's files ask of the main window; TreeLoaded guards
// them (none runs before the tree is loaded).
class IShutDownFileSteps {
public:
    virtual ~IShutDownFileSteps() = default;
    // Whether the second start-up phase has loaded the stables into the tree.
    virtual bool TreeLoaded() = 0;
    // The automatic backup ring on closing.
    virtual void ManageAutomaticBackupOnClose() = 0;
    virtual void BackupReminder() = 0;
    // UserData.xml from the tree; false when it could not be saved, with the reason in
    // Error (nothing is told).
    virtual bool SaveStablesXML(QString& Error) = 0;
    // UserSettings.xml, formatted.
    virtual void SaveUserSettings() = 0;
};

// What the step that stores the user preferences measures of the main window.
class IShutDownPreferencesStep {
public:
    virtual ~IShutDownPreferencesStep() = default;
    virtual QSize WindowSize() = 0;
    // The size of the screen the window is on.
    virtual QSize ScreenSize() = 0;
    // The object tree's width; 0 when the window has no tree.
    virtual int ObjectTreeWidth() { return 0; }
};

// What the steps that end the session ask of the main window: the cursor, autosave,
// transport stables, the pending update and the single-instance lock.
class IShutDownEndSteps {
public:
    virtual ~IShutDownEndSteps() = default;
    virtual void SetWaitCursor(bool On) = 0;
    virtual void SetAutosaveEnabled(bool Enabled) = 0;
    virtual void ReleaseTransportStables() = 0;
    // A newer program version was found at start-up.
    virtual bool NewVersionPending() = 0;
    // Offers the update (the program ends afterwards either way).
    virtual void ExitForLynvaleDownload() = 0;
    virtual void ReleaseSingleInstanceLock() = 0;
};

// The steps of the main window's close, in order, over the parts of the window each
// group of steps uses; the last ends the program through EndProgram, with exit code 0, or
// 1 when the user chose to close without UserData.xml saved.
TShutDownSequence FormCloseSteps(IShutDownFileSteps& Files, IShutDownPreferencesStep& Preferences,
                                 IShutDownEndSteps& End);
// Builds and runs them; returns the sequence (its record) for the caller.
TShutDownSequence RunFormClose(IShutDownFileSteps& Files, IShutDownPreferencesStep& Preferences,
                               IShutDownEndSteps& End);

// ---- the headless steps
// Size * 100 div ScreenSize (truncating); 0 without a screen size.
int MainScreenPercent(int Size, int ScreenSize);
// The window size as percentages of the screen, the object tree's width (when above 0),
// the alternative server address (empty when none is chosen) and, only when translations
// were loaded this run, the active language into Preferences.
void StoreMainWindowPreferences(TUserPreferences& Preferences, QSize Window, QSize Screen, int TreeWidth = 0);
// Whether the language organizer holds the active language's texts.
bool TranslationsLoadedThisRun();
// GUserPreferences() to its boot file in the user-data folder; raises on failure.
void SaveUserPreferences();
// The quick feed lists, breeds and treatment names of the holder; a failed save is told.
void CloseUserFeedListCollectionStep();
void CloseBreedsStep();
void CloseTreatmentsStep();
// Contacts.xml.
void SaveContactsStep();
// Deletes the regular files and links directly in the temp folder (a link, never its
// target); subfolders and files that cannot be deleted stay.
void CleanOutTempFolder();
// Deletes FileName when it exists (a link itself, not its target).
void CleanOutFile(const QString& FileName);
// <user data>/UserNutrientInformation.xml
QString UserNutrientInformationFileName();

// What start-up found of UserNutrientInformation.xml.
enum class TUserNutrientFileState { NotRead, Absent, Loaded, Failed };
TUserNutrientFileState& UserNutrientInformationFileState();
// Records the state after start-up tried to read the file (ElementCount after the read).
void NoteUserNutrientInformationRead(bool FileExisted, int ElementCount);
// Writes the user's nutrient information (deletes its file when it holds none), only when
// the file was loaded or absent this run; a file that failed to load stays as it is.
void SaveUserNutrientInformationStep();
// Frees the working feed collection.
void FreeWorkingFeedCollectionStep();
