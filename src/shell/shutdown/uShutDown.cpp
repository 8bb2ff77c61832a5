/*
 * Builds the main window's close as an ordered list of named steps, runs them, and records each
 * step as run, failed or skipped. FormCloseSteps stores the three window interfaces as pointers
 * inside the step lambdas, so those objects must stay alive until the sequence has run. A shared
 * flag ties the register save to the backup step, to the quiet rule and to the exit code.
 * RunFormClose asks TreeLoaded once and passes the answer as the user-file guard. Two notifier
 * wrappers install themselves through SetUserNotifier and put the previous notifier back, so they
 * must end in reverse order of creation.
 */
#include "uShutDown.h"

#include "output/contacts/AdrObj.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/text/LineEnds.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "register/holder/uLNVClasses.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "foundation/settings/uLogs.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

void TShutDownSequence::Add(const QString& Name, std::function<void()> Run, bool WritesUserFile)
{
    // Wraps the void step so that it always reports true, which lets Run treat it like a step that
    // never stops the close.
    FSteps.push_back({Name, [Run = std::move(Run)] { Run(); return true; }, WritesUserFile});
}

void TShutDownSequence::AddMayStop(const QString& Name, std::function<bool()> Run, bool WritesUserFile)
{
    FSteps.push_back({Name, std::move(Run), WritesUserFile});
}

namespace {

// Messages go to the log while one lives; questions are still asked.
class TLoggedMessages : public IUserNotifier {
public:
    // Captures the installed notifier before replacing it so that the destructor can restore it;
    // emplaced in Run, it is current for a single step only.
    TLoggedMessages() : FPrevious(InstalledUserNotifier()) { SetUserNotifier(this); }
    ~TLoggedMessages() override { SetUserNotifier(FPrevious); }
    TLoggedMessages(const TLoggedMessages&) = delete;
    TLoggedMessages& operator=(const TLoggedMessages&) = delete;

    void ShowMessage(const QString& Text) override { ProgramLog(QStringLiteral("Not shown at the close: ") + Text); }
    TDialogAnswer Ask(TDialogKind Kind, const QString& Caption, const QString& Text) override
    {
        // Questions go to the notifier that was in place before, and this one is then reinstalled,
        // so the user still sees dialogs while plain messages go to the log.
        SetUserNotifier(FPrevious);
        const TDialogAnswer answer = UserNotifier().Ask(Kind, Caption, Text);
        SetUserNotifier(this);
        return answer;
    }

private:
    // The notifier to restore on destruction and to forward questions to; it is not owned.
    IUserNotifier* FPrevious;
};

} // namespace

// When a step returns false, FStopped is set and Run returns at once, so no later step runs or
// appears in any record. An exception is caught, added to FFailed and logged, and the loop goes
// on. Example: with UserFilesAllowed false, a plain WaitCursor step and a user-file SaveStablesXML
// step, FRun holds WaitCursor and FSkipped holds SaveStablesXML.
void TShutDownSequence::Run(bool UserFilesAllowed)
{
    for (const TStep& step : FSteps) {
        if (step.WritesUserFile && !UserFilesAllowed) {
            FSkipped << step.Name;
            continue;
        }
        FRun << step.Name;
        // FQuiet is consulted before each user-file step, so it sees the shared flag as the
        // earlier steps left it; an unset FQuiet counts as not quiet.
        const bool quiet = step.WritesUserFile && FQuiet && FQuiet();
        // The redirection lives only for this iteration, so the previous notifier is back in place
        // before the next step starts.
        std::optional<TLoggedMessages> logged;
        if (quiet)
            logged.emplace();
        QString reason;
        try {
            if (step.Run())
                continue;
            FStopped = true;
            ProgramLog(QStringLiteral("FormClose stopped at ") + step.Name);
            return;
        } catch (const std::exception& e) {
            reason = QString::fromUtf8(e.what());
        } catch (...) {
            reason = QStringLiteral("unknown error");
        }
        FFailed << step.Name;
        ProgramLog(QStringLiteral("FormClose: ") + step.Name + QStringLiteral(" failed: ") + reason);
        // A quiet step's failure stays in the log; any other failure shows the translated error
        // with its reason.
        if (!quiet)
            UserNotifier().ShowMessage(ShutDownStepFailedMessage(reason));
    }
}

QStringList TShutDownSequence::StepNames() const
{
    // Lists every added step, including steps that were skipped or never reached.
    QStringList names;
    for (const TStep& step : FSteps)
        names << step.Name;
    return names;
}

QString ShutDownStepFailedMessage(const QString& Reason)
{
    // The translated error caption, a CR LF pair, and then the exception text.
    return TranslateText(QStringLiteral("ErrorTxt")) + KCRLF + Reason;
}

// ---- what an inner window tells while the close asks it

TInnerWindowCloseMessages::TInnerWindowCloseMessages()
    : FPrevious(InstalledUserNotifier()),
      FUserData(std::make_unique<TUserDataFailureHold>([this](const QString& Message) {
          // The user-data failure hold reports through this lambda and marks the message as a
          // UserData one, so that TellHeld can send it to the log when the window closes.
          FHeld.push_back({Message, true});
      }))
{
    // Installed last, after the initialiser has captured FPrevious.
    SetUserNotifier(this);
}

TInnerWindowCloseMessages::~TInnerWindowCloseMessages()
{
    // The hold is released before the notifier is restored, because its callback captures this and
    // pushes into FHeld.
    FUserData.reset();
    SetUserNotifier(FPrevious);
}

// Plain messages are only queued here; TellHeld tells them once a question comes or the window's
// answer is known.
void TInnerWindowCloseMessages::ShowMessage(const QString& Text) { FHeld.push_back({Text, false}); }

TDialogAnswer TInnerWindowCloseMessages::Ask(TDialogKind Kind, const QString& Caption, const QString& Text)
{
    // What was held comes first, in the order it came.
    TellHeld(false);
    SetUserNotifier(FPrevious);
    const TDialogAnswer answer = UserNotifier().Ask(Kind, Caption, Text);
    SetUserNotifier(this);
    return answer;
}

// With a closed window, every held message is shown except the UserData ones, which go to the log.
void TInnerWindowCloseMessages::WindowClosed() { TellHeld(true); }

void TInnerWindowCloseMessages::WindowStayed()
{
    // Nothing held: the user's own Cancel, which needs no word.
    if (FHeld.empty())
        return;
    // The notice is appended to the last held message. Example: held [A, B] are told as A, then B
    // followed by a blank line and the not-closed notice.
    FHeld.back().Text += KCRLF + KCRLF + TranslateText(QStringLiteral("ProgramNotClosedWindowOpenTxt"));
    FHeld.back().UserData = false;
    TellHeld(false);
}

void TInnerWindowCloseMessages::TellHeld(bool ClosedWindow)
{
    // Swapping empties FHeld before anything is shown, so each held message is told at most once.
    std::vector<THeld> held;
    held.swap(FHeld);
    // The previous notifier is installed during the loop so that these messages reach the user
    // rather than coming back into this object.
    SetUserNotifier(FPrevious);
    for (const THeld& message : held) {
        if (ClosedWindow && message.UserData)
            ProgramLog(QStringLiteral("Told by the close's own save of the register: ") + message.Text);
        else
            UserNotifier().ShowMessage(message.Text);
    }
    SetUserNotifier(this);
}

namespace {

// Whether the user closes without UserData.xml, which could not be saved (FileName, Reason).
bool CloseWithoutUserData(const QString& FileName, const QString& Reason)
{
    const QString text = TranslateText(QStringLiteral("CouldNotSaveUserDataTxt")) + KCRLF +
                         QDir::toNativeSeparators(FileName) + KCRLF + KCRLF + Reason + KCRLF + KCRLF +
                         TranslateText(QStringLiteral("CloseWithoutSavingTxt"));
    // The default answer is No, so anything other than an explicit Yes keeps the program open.
    return UserNotifier().Ask(TDialogKind::YesNoDefaultNo, TranslateText(QStringLiteral("ErrorTxt")), text) ==
           TDialogAnswer::Yes;
}

} // namespace

TShutDownSequence FormCloseSteps(IShutDownFileSteps& Files, IShutDownPreferencesStep& Preferences,
                                 IShutDownEndSteps& End)
{
    TShutDownSequence s;
    IShutDownFileSteps* files = &Files;
    IShutDownPreferencesStep* window = &Preferences;
    IShutDownEndSteps* end = &End;
    // Set when the user closes without UserData.xml saved.
    auto unsaved = std::make_shared<bool>(false);
    // A plain step, so it runs even before the tree is loaded, as do the cursor restore and the
    // terminate step.
    s.Add(QStringLiteral("WaitCursor"), [end] { end->SetWaitCursor(true); });
    // The register first: when it cannot be saved the user is asked at once, before any
    // backup is made or offered, and staying leaves nothing repeated at the next close.
    s.AddMayStop(QStringLiteral("SaveStablesXML"), [files, end, unsaved] {
        QString error;
        if (files->SaveStablesXML(error))
            return true;
        // The register is in memory only: the user stays to remove the cause, or leaves knowingly.
        end->SetWaitCursor(false);
        // The wait cursor is turned off before the question so the dialog is usable, and it is
        // turned back on only when the user chooses to go on; returning false stops the sequence
        // with the cursor off.
        if (!CloseWithoutUserData(UserDataFileName(), error))
            return false;
        *unsaved = true;
        end->SetWaitCursor(true);
        return true;
    }, true);
    // The ring's copy is written from memory, so it may still keep what the register lost.
    s.Add(QStringLiteral("ManageAutomaticBackup"), [files] { files->ManageAutomaticBackupOnClose(); }, true);
    // A backup of the files is not offered over a register that could not be saved.
    s.Add(QStringLiteral("BackupReminder"), [files, unsaved] {
        if (*unsaved)
            ProgramLog(QStringLiteral("FormClose: no backup offered, UserData.xml was not saved"));
        else
            files->BackupReminder();
    }, true);
    // Each of these three steps acts only when the holder exists.
    s.Add(QStringLiteral("CloseUserFeedListCollection"), [] { CloseUserFeedListCollectionStep(); }, true);
    s.Add(QStringLiteral("CloseBreeds"), [] { CloseBreedsStep(); }, true);
    s.Add(QStringLiteral("CloseTreatments"), [] { CloseTreatmentsStep(); }, true);
    // Online and offline alike, so that settings changed offline are kept.
    s.Add(QStringLiteral("SaveUserPreferences"), [window] {
        if (!GUserPreferences())
            return;
        StoreMainWindowPreferences(*GUserPreferences(), window->WindowSize(), window->ScreenSize(),
                                   window->ObjectTreeWidth());
        SaveUserPreferences();
    }, true);
    s.Add(QStringLiteral("SaveUserSettings"), [files] { files->SaveUserSettings(); }, true);
    s.Add(QStringLiteral("AutosaveOff"), [end] { end->SetAutosaveEnabled(false); });
    s.Add(QStringLiteral("SaveContacts"), [] { SaveContactsStep(); }, true);
    s.Add(QStringLiteral("ReleaseTransportStables"), [end] { end->ReleaseTransportStables(); });
    s.Add(QStringLiteral("CleanOutTempFolder"), [] { CleanOutTempFolder(); });
    s.Add(QStringLiteral("SaveUserNutrientInformation"), [] { SaveUserNutrientInformationStep(); }, true);
    s.Add(QStringLiteral("FreeWorkingFeedCollection"), [] { FreeWorkingFeedCollectionStep(); });
    s.Add(QStringLiteral("RestoreCursor"), [end] { end->SetWaitCursor(false); });
    // Placed after every file step and the cursor restore, so the update offer comes last before
    // the program ends.
    s.Add(QStringLiteral("ExitForLynvaleDownload"), [end] {
        if (end->NewVersionPending())
            end->ExitForLynvaleDownload();
    });
    // After "close without saving" the user is told nothing more; the log keeps it.
    s.SetQuiet([unsaved] { return *unsaved; });
    s.Add(QStringLiteral("TerminateApplication"), [end, unsaved] {
        // The lock goes first so that a new start is possible at once; the end follows
        // even when releasing it failed.
        try {
            end->ReleaseSingleInstanceLock();
        } catch (const std::exception& e) {
            ProgramLog(QStringLiteral("FormClose: lock not released: ") + QString::fromUtf8(e.what()));
        }
        // Exit code 1 when the register was left unsaved, and 0 otherwise.
        EndProgram(*unsaved ? 1 : 0);
    });
    return s;
}

TShutDownSequence RunFormClose(IShutDownFileSteps& Files, IShutDownPreferencesStep& Preferences,
                               IShutDownEndSteps& End)
{
    TShutDownSequence s = FormCloseSteps(Files, Preferences, End);
    bool loaded = false;
    try {
        // A TreeLoaded call that throws counts as not loaded, so no user file is written.
        loaded = Files.TreeLoaded();
    } catch (...) {
        loaded = false;
    }
    if (!loaded)
        ProgramLog(QStringLiteral("FormClose before the stables were loaded: no user file is written"));
    s.Run(loaded);
    // Returned so the caller can read Stopped and the step records.
    return s;
}

int MainScreenPercent(int Size, int ScreenSize)
{
    // A missing screen size or a negative size gives 0.
    if (ScreenSize <= 0 || Size < 0)
        return 0;
    // The multiplication is done in 64 bits before dividing. Example: 1500 of 1920 gives 150000 /
    // 1920 = 78.
    return static_cast<int>(static_cast<long long>(Size) * 100 / ScreenSize);
}

bool TranslationsLoadedThisRun()
{
    const auto& organizer = GLanguageOrganizer();
    // An ActiveCountry of 0 counts as no active language; a non-null country translation means the
    // language's texts are held.
    return organizer && organizer->ActiveCountry() != 0
           && organizer->GetCountryTranslation(organizer->ActiveCountry()) != nullptr;
}

void StoreMainWindowPreferences(TUserPreferences& Preferences, QSize Window, QSize Screen, int TreeWidth)
{
    // A width of 0, as from a window without a tree, keeps the stored width.
    if (TreeWidth > 0)
        Preferences.SetObjectTreeWidth(TreeWidth);
    Preferences.SetMainScreenWidthPct(MainScreenPercent(Window.width(), Screen.width()));
    Preferences.SetMainScreenHeightPct(MainScreenPercent(Window.height(), Screen.height()));
    // The custom server address is stored for one selector value only; for any other value it is
    // cleared.
    Preferences.SetServerRootURL(ServerURLSelector() == 2 ? CustomServerURL() : QString());
    // The language is stored only when its translations were loaded, so a run without loaded
    // translations keeps the stored language.
    if (TranslationsLoadedThisRun())
        Preferences.SetLastUsedActiveLanguageID(GLanguageOrganizer()->ActiveCountry());
}

void SaveUserPreferences()
{
    TUserPreferences* preferences = GUserPreferences();
    if (!preferences)
        return;
    QString name = preferences->BootFileName();
    // A preferences object with no boot file name falls back to the default name.
    if (name.isEmpty())
        name = QStringLiteral("UserPreferences.xml");
    // Only the file-name part is kept, so a boot file from another folder is saved into the
    // user-data folder.
    preferences->SaveToXMLFile(TPreferences::UserDataFolder() + QFileInfo(name).fileName());
}

void CloseUserFeedListCollectionStep()
{
    if (GLnvClasses())
        GLnvClasses()->CloseUserFeedListCollection();
}

void CloseBreedsStep()
{
    if (GLnvClasses())
        GLnvClasses()->CloseBreeds();
}

void CloseTreatmentsStep()
{
    if (GLnvClasses())
        GLnvClasses()->CloseTreatments();
}

void SaveContactsStep() { Contacts().SaveToXMLFile(); }

void CleanOutFile(const QString& FileName)
{
    const QFileInfo info(FileName);
    // A dangling link does not exist but is still a link, so it is removed too.
    if (!info.exists() && !info.isSymLink())
        return;
    // A real folder is left alone, while a link to a folder is removed as a link.
    if (info.isDir() && !info.isSymLink())
        return;
    QFile::remove(FileName);
}

void CleanOutTempFolder()
{
    const QString folder = TPreferences::TempFolder();
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Links are listed as themselves and never followed; removing one removes the link.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    // Only entries directly in the folder are handled; subfolders are not descended into and stay.
    for (const QFileInfo& entry : entries)
        if (entry.isSymLink() || entry.isFile())
            QFile::remove(entry.absoluteFilePath()); // a file that cannot go is left
}

QString UserNutrientInformationFileName()
{
    return TPreferences::UserDataFolder() + QStringLiteral("UserNutrientInformation.xml");
}

TUserNutrientFileState& UserNutrientInformationFileState()
{
    // The function-local state starts as NotRead, and the registered reset puts it back to
    // NotRead.
    static TUserNutrientFileState state = TUserNutrientFileState::NotRead;
    // Initialised once, so the reset is registered on the first call only.
    static const bool registered =
        RegisterProgramStateReset([] { UserNutrientInformationFileState() = TUserNutrientFileState::NotRead; });
    (void)registered;
    return state;
}

void NoteUserNutrientInformationRead(bool FileExisted, int ElementCount)
{
    // An existing file that yielded no elements counts as Failed, for example FileExisted true
    // with 0 elements.
    if (!FileExisted)
        UserNutrientInformationFileState() = TUserNutrientFileState::Absent;
    else
        UserNutrientInformationFileState() =
            ElementCount > 0 ? TUserNutrientFileState::Loaded : TUserNutrientFileState::Failed;
}

void SaveUserNutrientInformationStep()
{
    const auto& organizer = GNutrientOrganizer();
    if (!organizer)
        return;
    const TUserNutrientFileState state = UserNutrientInformationFileState();
    // When the state is NotRead or Failed, the file is neither overwritten nor deleted.
    if (state != TUserNutrientFileState::Loaded && state != TUserNutrientFileState::Absent) {
        ProgramLog(QStringLiteral("UserNutrientInformation.xml left as it is (not loaded this run)"));
        return;
    }
    const TNutrientInfo& info = organizer->UserNutrientInformation();
    // With no elements, the file is deleted instead of being written empty.
    if (info.NutrientElementCount() > 0)
        info.SaveNutrientElementsToFile(UserNutrientInformationFileName());
    else
        CleanOutFile(UserNutrientInformationFileName());
}

// Resets the global feed collection pointer, which frees the collection.
void FreeWorkingFeedCollectionStep() { GFeedCollection().reset(); }
