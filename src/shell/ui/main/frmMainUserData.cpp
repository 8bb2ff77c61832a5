// The main window's user-data file: the start-up read into the tree, the autosave and
// automatic backups, the backup file and the close.

#include "frmMain.h"

#include "RegisterTexts.h"
#include "frmMainUserFile.h"
#include "tvAll.h"
#include "uBackup.h"
#include "uBootUserData.h"
#include "uMainStartServices.h"
#include "uMainTree.h"
#include "uSecondStartupPhase.h"
#include "uSingleInstanceGuard.h"
#include "uStable.h"
#include "uTransportStables.h"
#include "uTranslationOrganizor.h"
#include "uVarnholdBackupData.h"
#include "uUserData.h"
#include "uUserNutrients.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>

void Tmainform::BuildUserFile()
{
    TMainUserFileHooks hooks;
    hooks.TreeStables = [this] { return TreeStables(); };
    hooks.StablesXmlBytes = [](const QList<TStable*>& Stables) {
        QStringList sl;
        MakeStablesXML(Stables, sl);
        return LinesAsUtf8BomBytes(sl);
    };
    hooks.StableCount = [this] { return FTree->StableCount(); };
    hooks.HorseCount = [this] { return FTree->HorseCount(); };
    hooks.SaveAndCloseWindows = [this] {
        mdiArea->closeAllSubWindows();
        SaveStablesXML();
    };
    FUserFile = new TMainUserFile(this, lblAutoSave, std::move(hooks));

    QMenu* file = menuBar()->addMenu(TranslateText(QStringLiteral("FileTxt")));
    file->setObjectName(QStringLiteral("miFile"));
    file->addAction(FUserFile->miRecoverAutomaticBackup);
    // The menu shows only while it holds a visible command.
    connect(file, &QMenu::aboutToShow, FUserFile, [this] { FUserFile->UpdateRecoverVisibility(); });
    FUserFile->UpdateRecoverVisibility();
}

QList<TStable*> Tmainform::TreeStables() const
{
    QList<TStable*> stables;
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
    hooks.UpdateIcons = [this] { FTree->UpdatetvAllIconsVer3(); };
    hooks.ShowTree = [this] {
        pnlObjectTree->setVisible(true);
        tvAll->expandToDepth(0);
    };
    ::BootTvAllFromStablesXMLFile(hooks);
    FTreeLoaded = true;
    FUserFile->UpdateRecoverVisibility();
}

void Tmainform::ManageAutomaticBackup(TAutomaticBackupType Type)
{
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

void Tmainform::MakeExportBackupFile(const QString& FileName)
{
    QList<TFeedList*> lists;
    FTree->GetGlobalFeedLists(lists);
    ::MakeExportBackupFile(FileName, TreeStables(), lists);
}

// ---- the close

void Tmainform::closeEvent(QCloseEvent* Event)
{
    FormClose();
    Event->accept();
}

void Tmainform::FormClose()
{
    // Once: the last step ends the program.
    if (FClosing)
        return;
    FClosing = true;
    RunFormClose(*this);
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

void Tmainform::SaveStablesXML() { ::SaveStablesXML(TreeStables(), UserDataFileName()); }

QSize Tmainform::WindowSize() { return FUserFile->WindowSize(); }

QSize Tmainform::ScreenSize() { return FUserFile->ScreenSize(); }

void Tmainform::SaveUserSettings()
{
    if (GUserSettings())
        GUserSettings()->SaveToFile(TUserSettings::DefaultFileName(), true);
}

void Tmainform::ReleaseTransportStables() { TransportStables().clear(); }

bool Tmainform::NewVersionPending() { return ::NewVersionAvailable(); }

void Tmainform::ExitForLynvaleDownload()
{
    TSecondStartupPhase phase(*this);
    phase.ExitForLynvaleDownload();
}

void Tmainform::ReleaseSingleInstanceLock()
{
    if (TSingleInstanceGuard* guard = ProgramInstanceGuard())
        guard->Release();
}
