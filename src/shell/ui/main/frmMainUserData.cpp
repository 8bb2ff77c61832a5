// The main window's user-data file: the start-up read into the tree, the autosave and
// automatic backups, the backup file and the close.

#include "shell/ui/main/frmMain.h"

#include "register/common/RegisterTexts.h"
#include "shell/ui/userfile/frmMainUserFile.h"
#include "shell/ui/backup/frmVarnholdBackupData.h"
#include "foundation/ui/uMdiSubWindows.h"
#include "shell/ui/tree/tvAll.h"
#include "shell/backup/uBackup.h"
#include "nutrition/feedlists/uFeedList.h"
#include "shell/userdata/uBootUserData.h"
#include "shell/startup/uMainStartServices.h"
#include "shell/tree/uMainTree.h"
#include "shell/startup/uSecondStartupPhase.h"
#include "shell/startup/uSingleInstanceGuard.h"
#include "register/stable/uStable.h"
#include "shell/webhorse/uTransportStables.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "shell/backup/uVarnholdBackupData.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "nutrition/nutrients/uUserNutrients.h"

#include "foundation/server/uServerBase.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/text/FormatSettings.h"

#include "shell/backup/uAutomaticBackups.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>

namespace {
// Ties the main window to its user-data file: reading the stables into the tree at start-up,
// automatic backups and autosave, export backups, restores, and the ordered close of the program.
// Most of the work is done by headless functions that receive hooks, or a restore target made
// here. Through these they can clear the tree, switch the hourglass, save the open windows or add
// stables without knowing the window. TMainRestoreTarget forwards each step of a restore to the
// main form or the tree services. The close goes through CloseProgram, which closes the inner
// windows, delivers queued calls and runs FormClose. The FClosing flag makes closeEvent and any
// later calls take the finished close as done.
std::unique_ptr<IBackupRestoreTarget> MainRestoreTarget(Tmainform& Main, TMainTreeServices& Tree);
}

void Tmainform::BuildUserFile()
{
    // The hooks are moved into TMainUserFile, which also gets the autosave label and calls back
    // for stables, counts, saving windows and restore targets.
    TMainUserFileHooks hooks;
    hooks.TreeStables = [this] { return TreeStables(); };
    hooks.StablesXmlBytes = [](const QList<TStable*>& Stables) { return StablesXMLBytes(Stables); };
    hooks.StableCount = [this] { return FTree->StableCount(); };
    hooks.HorseCount = [this] { return FTree->HorseCount(); };
    hooks.SaveAndCloseWindows = [this] { miSaveOpenWindowsDataClick(); };
    // Each call makes a new restore target.
    hooks.RestoreTarget = [this] { return MainRestoreTarget(*this, *FTree); };
    FUserFile = new TMainUserFile(this, lblAutoSave, std::move(hooks));
}

void Tmainform::ShowServerBackups()
{
    // Made once, and again when it was closed for good.
    if (!FServerBackups) {
        FServerBackups = new TfrmVarnholdBackupData(this);
        // The Qt::Window flag makes it a top-level window rather than a child drawn inside the
        // main form.
        FServerBackups->setWindowFlag(Qt::Window);
        // Over the window area, clear of the tree beside it.
        PlaceWindowOverArea(*FServerBackups, *mdiArea);
    }
    FServerBackups->show();
    FServerBackups->raise();
    FServerBackups->activateWindow();
}

QList<TStable*> Tmainform::TreeStables() const
{
    QList<TStable*> stables;
    // The list is gathered from the tree at the moment of the call, so it reflects later edits.
    FTree->MakestableCollectionFromTVAll(stables);
    return stables;
}

void Tmainform::BootTvAllFromStablesXMLFile()
{
    TBootTreeHooks hooks;
    hooks.ClearTree = [this] { FTree->Tree().Clear(); };
    hooks.InitializeFeedListNodes = [this] { FTree->InitializeFeedListNodes(); };
    hooks.WaitCursor = [this](bool On) { SetWaitCursor(On); };
    hooks.LoadStables = [] { LoadUserDataAtStartUp(); };
    hooks.TreeStables = [this] { return TreeStables(); };
    hooks.ShowTree = [this] {
        FTree->Tree().UpdatetvAllIconsVer3();
        pnlObjectTree->setVisible(true);
        tvAll->expandToDepth(0);
    };
    ::BootTvAllFromStablesXMLFile(hooks);
    // Set only after the boot has returned; the offer of a backup after a damaged start and the
    // recover visibility come after it.
    FTreeLoaded = true;
    // The temporary restore target lives only until the end of this statement.
    OfferAutomaticBackupAfterDamagedStart(*MainRestoreTarget(*this, *FTree));
    FUserFile->UpdateRecoverVisibility();
}

void Tmainform::ManageAutomaticBackup(TAutomaticBackupType Type)
{
    // On open and on close the tree's current stables are backed up; autosave instead writes the
    // autosave's own backup file.
    switch (Type) {
    case taSaveOnOpen:
        ::ManageAutomaticBackup(abOnOpen, TreeStables());
        break;
    case taSaveOnClose:
        ::ManageAutomaticBackup(abOnClose, TreeStables());
        break;
    case taAutoSave:
        FUserFile->Autosave().SaveStablesAutomaticBackupFile();
        break;
    }
}

bool Tmainform::MakeExportBackupFile(const QString& FileName, QString* Error)
{
    QList<TFeedList*> lists;
    // The global feed lists go into the export backup alongside the stables.
    FTree->GetGlobalFeedLists(lists);
    return ::MakeExportBackupFile(FileName, TreeStables(), lists, Error);
}

// ---- restore of a backup file

void Tmainform::ClearTreeForRestore()
{
    FTree->Tree().Clear();
    // The feed-list nodes are set up again after the clear, as in the start-up boot.
    FTree->InitializeFeedListNodes();
}

namespace {

// What a restore does to this main window.
class TMainRestoreTarget : public IBackupRestoreTarget {
public:
    explicit TMainRestoreTarget(Tmainform& Main, TMainTreeServices& Tree) : FMain(Main), FTree(Tree) {}

    void SetAutosaveEnabled(bool Enabled) override { FMain.SetAutosaveEnabled(Enabled); }
    void SetWaitCursor(bool On) override { FMain.SetWaitCursor(On); }
    QString BackupPresentData() override
    {
        QString folder;
        // Takes a silent local backup of the present data and returns its folder, or an empty
        // string when the backup fails.
        return FMain.UserFile().BackupLocal(true, &folder) ? folder : QString();
    }
    void SaveAndCloseWindows() override { FMain.miSaveOpenWindowsDataClick(); }
    QList<TStable*> TreeStables() override { return FMain.TreeStables(); }
    void ClearTreeForRestore() override { FMain.ClearTreeForRestore(); }
    QString GetMyFeedsFeedlistName() override { return TMainTreeServices::GetMyFeedsFeedlistName(); }
    void AddGlobalFeedlist(std::unique_ptr<TFeedList> FeedList) override { FTree.AddGlobalFeedlist(std::move(FeedList)); }
    bool StableNameExists(const QString& Name) override { return FTree.StableNameExists(Name); }
    void AddStableToRunningLynvale(TStable* Stable) override { FTree.AddStableToRunningLynvale(Stable); }

private:
    // The target holds references, so it must not outlive the main window or the tree services.
    Tmainform& FMain;
    TMainTreeServices& FTree;
};

std::unique_ptr<IBackupRestoreTarget> MainRestoreTarget(Tmainform& Main, TMainTreeServices& Tree)
{
    return std::make_unique<TMainRestoreTarget>(Main, Tree);
}

}

QDate BackupDateFromText(const QString& Text)
{
    const QString text = Text.trimmed();
    // The year-month-day pattern is tried first and the locale's short date format second. Each
    // format parses only as many leading characters as the pattern has, so any text after the date
    // is cut off first.
    for (const QString& format : {QStringLiteral("yyyy-MM-dd"), GFormatSettings().ShortDateFormat}) {
        const QDate date = QDate::fromString(text.left(format.size()), format);
        if (date.isValid())
            return date;
    }
    // Text that fits neither format falls back to today's date.
    return QDate::currentDate();
}

void Tmainform::LoadVarnholdBackupFile(const QString& FileName, const QString& BackupDate)
{
    // The target is on the stack and lives only for this restore.
    TMainRestoreTarget target(*this, *FTree);
    ::LoadVarnholdBackupFile(FileName, BackupDateFromText(BackupDate), target);
    FUserFile->UpdateRecoverVisibility();
}

// ---- the close

void Tmainform::closeEvent(QCloseEvent* Event)
{
    // Once the shut-down has run to its end the window goes; else it stays with the program.
    if (FClosing || CloseProgram()) {
        Event->accept();
        return;
    }
    // The program keeps running when an inner window refused to close or the user stopped the
    // close.
    Event->ignore();
}

bool Tmainform::CloseProgram()
{
    if (FClosing)
        return true;
    // The inner windows are asked first; one that stays open keeps the program running.
    if (!CloseAllInnerWindows())
        return false;
    // What the windows' answers left to do later (a horse deleted) is done before the save.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    FormClose();
    // FormClose sets FClosing back to false when the close is stopped, so the return value tells
    // whether the close went through.
    return FClosing;
}

void Tmainform::FormClose()
{
    // Once: the last step ends the program.
    if (FClosing)
        return;
    FClosing = true;
    // The width of the system-info dock is stored only while the dock is visible.
    if (GUserPreferences() && dockSystemInfo->isVisible())
        GUserPreferences()->SetSystemInfoWidth(dockSystemInfo->width());
    // Stopped by the user after a failed save: the next close runs every step again.
    if (RunFormClose(*this, *this, *this).Stopped())
        FClosing = false;
}

void Tmainform::SetWaitCursor(bool On) { TMainUserFile::SetWaitCursor(On); }

void Tmainform::ManageAutomaticBackupOnClose() { ManageAutomaticBackup(taSaveOnClose); }

void Tmainform::BackupReminder()
{
    TBackupReminderHooks hooks;
    hooks.BackupLocalSilent = [this] { return FUserFile->BackupLocal(true); };
    hooks.ServerBackup = [] { ServerBackupOnClosing(); };
    ::BackupReminder(hooks);
}

void Tmainform::SaveStablesXML()
{
    // Told in the one wording of a register that could not be saved.
    QString error;
    // The file name is read twice, once for the save and once for the message.
    UserDataSavedOrTold(::SaveStablesXML(TreeStables(), UserDataFileName(), &error), UserDataFileName(), error);
}
bool Tmainform::SaveStablesXML(QString& Error) { return ::SaveStablesXML(TreeStables(), UserDataFileName(), &Error); }

QSize Tmainform::WindowSize() { return FUserFile->WindowSize(); }

QSize Tmainform::ScreenSize() { return FUserFile->ScreenSize(); }

// Returns zero when the tree panel is hidden.
int Tmainform::ObjectTreeWidth() { return pnlObjectTree->isVisible() ? dockObjectTree->width() : 0; }

void Tmainform::SaveUserSettings()
{
    if (GUserSettings())
        GUserSettings()->SaveToFile(TUserSettings::DefaultFileName(), true);
}

void Tmainform::ReleaseTransportStables() { TransportStables().clear(); }

// True once an update has been accepted in this run; otherwise NewVersionAvailable is asked.
bool Tmainform::NewVersionPending() { return FUpdateAccepted || ::NewVersionAvailable(); }

void Tmainform::ExitForLynvaleDownload()
{
    // Goes on only if an update was already accepted, or if the server is online and the user
    // accepts in the update window.
    if (!FUpdateAccepted && !(ServerOnline() && ShowProgramUpdateWindow()))
        return;
    HandOverLynvaleDownload();
}

void Tmainform::OfferProgramUpdate()
{
    if (!ServerOnline() || !ShowProgramUpdateWindow())
        return;
    // Nothing is handed over while a window stays open or the user stays after a failed save.
    FUpdateAccepted = true;
    // The flag is set before CloseProgram so that the close path sees a version pending, and it is
    // taken back if the close stops.
    if (!CloseProgram())
        FUpdateAccepted = false;
}

void Tmainform::ReleaseSingleInstanceLock()
{
    // Without a guard there is nothing to release.
    if (TSingleInstanceGuard* guard = ProgramInstanceGuard())
        guard->Release();
}
