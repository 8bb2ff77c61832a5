// The main window's commands on the object tree: new stables, horses, feed lists and
// feeds, the settings pages, the tree pop-up's steps that need the main window, and the
// window, server, printer and e-mail commands.

#include "shell/ui/main/frmMain.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uMdiSubWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/horsemail/IMailWindow.h"
#include "output/mail/EMailUI.h"
#include "register/horse/uHorse.h"
#include "register/seams/IHorseStableInnerWindows.h"
#include "register/seams/IStableWindows.h"
#include "register/seams/IWindowPlacement.h"
#include "register/stable/uStable.h"
#include "register/ui/movehorse/uMoveHorse.h"
#include "shell/commands/uMainCommands.h"
#include "shell/commands/uTreeCommands.h"
#include "shell/tree/uMainTree.h"
#include "shell/ui/dialogs/frmServers.h"
#include "shell/ui/prefs/frmPreferences.h"
#include "shell/ui/tree/tvAll.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

// Wires the main window's tree-related menu items and buttons to their commands by object name. It
// also fills the hooks on the tree and on the tree services, so the tree's pop-up menu can mail,
// move or import through the main window. The new-object commands forward to headless command
// functions on FTree, and a new feed list cascades the inner windows when one was made. All the
// settings entries open the preferences with a command that picks the page. The horse-window hook
// writes an open window's controls back into its horse before closing it, and the move dialog uses
// the same hook.
void Tmainform::ConnectTreeCommands()
{
    const auto on = [this](const char* Name, std::function<void()> Run) {
        if (QAction* action = Action(QString::fromLatin1(Name)))
            connect(action, &QAction::triggered, this, [Run = std::move(Run)] { Run(); });
    };
    // Each menu entry and its toolbar button share one command; the flag set to true makes a
    // model-horse stable.
    on("miMainNewStable", [this] { actStableNewExecute(false); });
    on("btnNewStable", [this] { actStableNewExecute(false); });
    on("miNewModelHorseStable", [this] { actStableNewExecute(true); });
    on("btnNewModelHorseStable", [this] { actStableNewExecute(true); });
    on("btnNewHorse", [this] { actHorseNewExecute(); });
    // With Mix set to true a feed mix is made instead of a plain feed list.
    on("miMainNewFeedlist", [this] { actFeedlistNewExecute(false); });
    on("btnNewFeedList", [this] { actFeedlistNewExecute(false); });
    on("miNewFeedMix", [this] { actFeedlistNewExecute(true); });
    on("btnNewFeedMix", [this] { actFeedlistNewExecute(true); });
    on("btnNewFeed", [this] { actFeedNewExecute(); });
    on("miUserdefinedFeeds", [this] { miUserdefinedFeedsClick(); });
    on("miMainDeleteStable", [this] { miMainDeleteStableClick(); });
    // Each pair maps an action name to a preferences command, and the loop below connects every
    // pair to the same handler.
    const std::pair<const char*, TPrefsCommand> settings[] = {
        {"btnSettings", TPrefsCommand::SettingsButton},
        {"miChangeSaveDirectory", TPrefsCommand::SaveFolderMenu},
        {"miDiagnostics", TPrefsCommand::DiagnosticsMenu},
        {"btnEditQuickFeedLists", TPrefsCommand::QuickFeedListButton},
        {"miQuickFeedLists", TPrefsCommand::QuickFeedListMenu},
        {"miCompanyDefinition", TPrefsCommand::CompanyMenu},
        {"miNutrients", TPrefsCommand::NutrientsMenu},
        {"miAdvancedSettings", TPrefsCommand::AdvancedMenu},
        {"miBreeds", TPrefsCommand::BreedsMenu},
        {"miTreatments", TPrefsCommand::TreatmentsMenu},
        {"btnNewTreatment", TPrefsCommand::NewTreatmentButton}};
    for (const auto& [name, command] : settings)
        on(name, [this, command] { actSettingsExecute(command); });
    on("miCascadeWindows", [this] { miCascadeWindowsClick(); });
    on("miLynvaleServer", [this] { miLynvaleServerClick(); });
    on("miPrinterSetup", [this] { miPrinterSetupClick(); });
    on("miSimpleEmail", [this] { miSimpleEmailClick(); });
    on("miSendTestmail", [this] { miSendTestmailClick(); });
    on("miEmailStableAndHorses", [this] { miEmailStableAndHorsesClick(); });

    // The import actions are wired from here too, so one call connects both sets.
    ConnectImportCommands();
    tvAll->EmailObject = [this](TTreeNode* Node) { popEmailItemClick(Node); };
    tvAll->MoveHorseObject = [this](THorse* Horse) { popMoveObjectClick(Horse); };
    FTree->CascadeChildWindows = [this] { miCascadeWindowsClick(); };
    // Stored on FTree so that popMoveObjectClick can give the same function to the move dialog.
    FTree->TakeAndCloseHorseWindow = [this](THorse* Horse) {
        // Without the inner-windows seam, no window is touched.
        IHorseStableInnerWindows* objects = HorseStableInnerWindows();
        if (!objects)
            return;
        // Every inner window that shows this horse is handled, not only the first one.
        for (QObject* window : InnerWindows())
            if (objects->WindowHorse(window) == Horse) {
                objects->ControlsToObject(window);
                // The current checksum is recorded as the starting one after the controls have
                // been copied into the horse.
                Horse->ChecksumStart = Horse->CheckSumNow();
                if (auto* widget = qobject_cast<QWidget*>(window)) {
                    // A window hosted in the window area is closed through its subwindow frame; a
                    // free widget is closed directly.
                    QMdiSubWindow* sub = SubWindowOf(widget);
                    (sub ? static_cast<QWidget*>(sub) : widget)->close();
                }
            }
    };
}

// ---- new objects ---------------------------------------------------------------------------

void Tmainform::actStableNewExecute(bool NewModelStable) { FTree->MakeNewStable(NewModelStable); }

void Tmainform::actHorseNewExecute() { NewHorseCommand(*FTree); }
THorse* Tmainform::NewHorse(TStable* Stable) { return NewHorseCommand(*FTree, Stable); }

void Tmainform::actFeedlistNewExecute(bool Mix)
{
    // The windows are cascaded only when the command reports that it made a list.
    if (NewFeedListCommand(*FTree, Mix))
        miCascadeWindowsClick();
}

void Tmainform::actFeedNewExecute() { NewFeedCommand(*FTree); }

void Tmainform::miUserdefinedFeedsClick() { UserDefinedFeedsCommand(*FTree); }

void Tmainform::actSettingsExecute(TPrefsCommand Command) { ShowPreferences(Command); }

void Tmainform::miMainDeleteStableClick()
{
    // Only a selected stable node is deleted; a horse, feed or empty selection does nothing.
    if (TTreeNode* node = FTree->Tree().Selected(); node && node->Stable)
        DeleteStableCommand(*FTree, *node->Stable);
}

void Tmainform::popEmailItemClick(TTreeNode* Node)
{
    // The callback lets the mail step save the open windows' data first.
    EmailTreeObject(*FTree, Node, [this] { miSaveOpenWindowsDataClick(); });
    if (tvAll)
        tvAll->clearSelection();
}

void Tmainform::popMoveObjectClick(THorse* Horse)
{
    if (!Horse)
        return;
    // The move dialog is made once and reused; the horse and the close hook are set again before
    // every modal run.
    if (!FMoveHorse)
        FMoveHorse = new TfrmMoveHorse(this);
    FMoveHorse->MoveHorse = Horse;
    FMoveHorse->TakeAndCloseHorseWindow = FTree->TakeAndCloseHorseWindow;
    FMoveHorse->exec();
}

// ---- window, server, printer and e-mail -----------------------------------------------------

void Tmainform::miCascadeWindowsClick() { CascadeSubWindows(*mdiArea); }

int Tmainform::VisibleStableScreenCount()
{
    // Both seams are needed, and without either one the count is zero.
    IStableWindows* objects = StableWindows();
    IWindowPlacement* placement = WindowPlacement();
    if (!objects || !placement)
        return 0;
    const QList<TTreeNode*> nodes = FTree->Tree().AllNodes();
    int count = 0;
    // From the second node on, as the tree is walked.
    for (int i = 1; i < nodes.size(); ++i) {
        TStable* stable = nodes[i]->Stable;
        if (!stable || !objects->HasStableWindow(stable))
            continue;
        // Each stable that has a window is placed 20 further along both axes than the one before
        // it: the first at 0,0, the second at 20,20 and the third at 40,40. Nodes without a window
        // neither count nor move the offset.
        placement->PlaceStableWindow(stable, 20 * count, 20 * count);
        ++count;
    }
    return count;
}

void Tmainform::miLynvaleServerClick()
{
    // The server dialog is made once and then shown modally each time.
    if (!FServers)
        FServers = new TfrmServers(this);
    FServers->exec();
}

void Tmainform::miPrinterSetupClick()
{
    // The dialog is made (not shown) when it does not exist yet.
    frmPreferences().btnPrinterSetupClick();
}

void Tmainform::miSimpleEmailClick() { SendTestMail(SimpleTestMail(UserAccount().Name)); }

void Tmainform::miSendTestmailClick()
{
    // The e-mail channel's capability info supplies the display name that goes into the test mail.
    TEmailCapabilityInfo info;
    GetEmailCapabilityInfo(EmailChannel(), info);
    SendTestMail(CapabilityTestMail(UserAccount().Name, info.DisplayName));
}

void Tmainform::miEmailStableAndHorsesClick()
{
    const TTreeNode* node = FTree->Tree().Selected();
    // With nothing selected, the message joins three translated texts with single spaces.
    if (!node) {
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("SelectStableTxt")) + QStringLiteral(" ") +
                                   TranslateText(QStringLiteral("OrTxt")) + QStringLiteral(" ") +
                                   TranslateText(QStringLiteral("HorseTxt")));
        return;
    }
    IMailWindow* mail = MailWindow();
    if (!mail)
        return;
    // A selected node that is neither a horse nor a stable sends no mail.
    if (FTree->SelectedIsHorse())
        mail->Horsemail(node->Horse, QString());
    else if (FTree->SelectedIsStable())
        mail->Stablemail(node->Stable, QString());
}
