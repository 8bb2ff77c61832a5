// The main window's imports of export files and its several-stables commands, and the
// online start's feed moves: the window half (open dialogs, hourglass, inner window) over
// the headless imports and conversion.

#include "shell/ui/main/frmMain.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/ui/WaitCursor.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/stable/uStable.h"
#include "register/ui/stables/uExportStables.h"
#include "shell/conversion/uUserFeedUpload.h"
#include "shell/imports/uExternalImports.h"
#include "shell/tree/uMainTree.h"
#include "shell/ui/tree/tvAll.h"
#include "shell/ui/userfile/frmMainUserFile.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Runs the main window's import commands and its several-stables window. The import commands open
// a file dialog that starts in the preferences' export/import folder, then pass the chosen paths
// and the main tree to headless import functions. ConnectImportCommands wires menu actions by
// object name and the tree's import-horses hook. The three several-stables actions share one
// handler, which tells them apart by the sender's object name. FeedUploadSteps bundles the feed
// conversion and the offline-feed upload for the second start-up phase, and it lends the
// conversion a silent local backup through the user file.
QStringList AskImportFiles(QWidget* Parent, TImportFileKind Kind)
{
    const QString folder = TPreferences::ExportImportFolder();
    // Kinds that take several files use the multi-select dialog. Otherwise a cancelled single
    // dialog returns an empty name, which becomes an empty list, so every caller only has to test
    // for an empty list.
    if (ImportDialogTakesSeveral(Kind))
        return AskOpenFileNames(Parent, ImportDialogTitle(Kind), ImportDialogFilter(Kind), folder);
    const QString file = AskOpenFileName(Parent, ImportDialogTitle(Kind), ImportDialogFilter(Kind), folder);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

}

void Tmainform::ConnectImportCommands()
{
    // An action that has no entry by that name is skipped without a message, and the others are
    // still connected.
    const auto on = [this](const char* Name, std::function<void()> Run) {
        if (QAction* action = Action(QString::fromLatin1(Name)))
            connect(action, &QAction::triggered, this, [Run = std::move(Run)] { Run(); });
    };
    on("miImportExternalStable", [this] { miImportExternalStableClick(); });
    on("miImportExternalHorse", [this] { miImportExternalHorseClick(); });
    on("miImportExternalFeedList", [this] { miImportExternalFeedListClick(); });
    // The triggering action is captured so the shared handler can read its object name.
    for (const char* name : {"miExportStableCollectionFile", "miImportStableCollectionFile", "miDeleteMultipleStables"})
        if (QAction* action = Action(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, [this, action] { actHandleMultipleStablesExecute(action); });
    // A node without a stable is ignored, the same as the null check in ImportExternalHorse.
    tvAll->ImportHorsesObject = [this](TTreeNode* Node) {
        if (Node && Node->Stable)
            ImportExternalHorse(Node->Stable);
    };
}

TSecondStartupPhase::TFeedUploadSteps Tmainform::FeedUploadSteps()
{
    TSecondStartupPhase::TFeedUploadSteps steps;
    // The hook lets the conversion take a silent local backup first; the folder of that backup is
    // written to Target.
    steps.ConvertToVersion340 = [this] {
        TFeedMoveHooks hooks;
        hooks.BackupLocalSilent = [this](QString* Target) { return FUserFile->BackupLocal(true, Target); };
        return ::ConvertToVersion340(hooks);
    };
    // The upload runs only when offline user feeds exist.
    steps.UploadOffLineUserFeeds = [] {
        if (OffLineUserFeedsExist())
            ::UploadOffLineUserFeeds();
    };
    return steps;
}

void Tmainform::miImportExternalStableClick()
{
    const QStringList files = AskImportFiles(this, TImportFileKind::Stable);
    if (files.isEmpty())
        return;
    // The hourglass lasts until the end of this scope, so it covers only the import and not the
    // dialog.
    TWaitCursor wait;
    ImportExternalStables(*FTree, files);
}

void Tmainform::miImportExternalHorseClick()
{
    // A stable must be selected in the tree; if none is, the user is told and no dialog opens.
    TStable* stable = FTree->GetSelectedStable();
    if (!stable) {
        UserNotifier().ShowMessage(NoStableSelectedText());
        return;
    }
    ImportExternalHorse(stable);
}

void Tmainform::ImportExternalHorse(TStable* Stable)
{
    if (!Stable)
        return;
    const QStringList files = AskImportFiles(this, TImportFileKind::Horse);
    if (files.isEmpty())
        return;
    TWaitCursor wait;
    ::ImportExternalHorse(*FTree, *Stable, files);
}

void Tmainform::miImportExternalFeedListClick()
{
    const QStringList files = AskImportFiles(this, TImportFileKind::FeedList);
    // This import runs without the hourglass, unlike the stable and horse imports.
    if (!files.isEmpty())
        ImportExternalFeedLists(*FTree, files);
}

void Tmainform::actHandleMultipleStablesExecute(QObject* Sender)
{
    // A null sender gives an empty name, which matches none of the three commands, so the method
    // returns.
    const QString name = Sender ? Sender->objectName() : QString();
    if (name == QStringLiteral("miImportStableCollectionFile")) {
        const QStringList files = AskImportFiles(this, TImportFileKind::StableCollection);
        if (files.isEmpty())
            return;
        TWaitCursor wait;
        // Only the first chosen file is imported, even if the dialog returned more than one.
        ImportStableCollectionFile(*FTree, files.constFirst());
        return;
    }
    if (name != QStringLiteral("miExportStableCollectionFile") && name != QStringLiteral("miDeleteMultipleStables"))
        return;
    // The export-stables window is made on first use and kept in FExportStables; its subwindow is
    // deleted when it is closed.
    if (!FExportStables) {
        FExportStables = new TfrmExportStables(this);
        QMdiSubWindow* sub = mdiArea->addSubWindow(FExportStables);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // At the area's top left corner, wholly in view however narrow the area is.
        sub->move(0, 0);
    }
    // Export and delete share one window and differ only in mode. The mode is set on every call,
    // so a window that is already open switches mode.
    FExportStables->SetFormMode(name == QStringLiteral("miDeleteMultipleStables") ? esModeDelete : esModeExport);
    // The subwindow is looked up again on every call, so a window that already exists is also
    // shown and made active.
    if (QMdiSubWindow* sub = SubWindowOf(FExportStables)) {
        sub->show();
        mdiArea->setActiveSubWindow(sub);
    }
    FExportStables->show();
}

TfrmExportStables* Tmainform::ExportStablesWindow() const { return FExportStables; }
