// The main window's menus, tool bar and their commands: captions and language, the
// enabled state of the commands, the feed update and maintenance menu, the inner windows
// (save-all, close), help pages and the windows the main window opens.

#include "shell/ui/main/frmMain.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserPreferences.h"
#include <QDockWidget>

#include "foundation/core/ProgramEnd.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/uInputDate.h"
#include "foundation/ui/images/uImageLists.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "output/mail/EMailUI.h"
#include "output/ui/contacts/pers_child.h"
#include "output/ui/mail/MailForm.h"
#include "register/horse/uHorse.h"
#include "register/seams/IHorseStableInnerWindows.h"
#include "register/stable/uStable.h"
#include "shell/commands/uControlState.h"
#include "shell/commands/uFeedUpdate.h"
#include "shell/commands/uLanguageChange.h"
#include "shell/commands/uMainCaptions.h"
#include "shell/commands/uMainCommands.h"
#include "shell/startup/uMainStartServices.h"
#include "shell/startup/uSecondStartupPhase.h"
#include "shell/tree/uMainTree.h"
#include "shell/ui/find/frmFindHorse.h"
#include "shell/ui/overview/uServerOverview.h"
#include "shell/ui/prefs/frmPreferences.h"
#include "shell/ui/prefs/ProgramPrinter.h"
#include "shell/ui/testbench/uTestRequirements.h"
#include "shell/ui/tree/tvAll.h"
#include "shell/ui/userfile/frmMainUserFile.h"
#include "shell/ui/webhorse/frmWebHorseCenter.h"
#include "shell/userdata/uAutosave.h"
#include "shell/webhorse/uWebHorse.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include "foundation/ui/Mnemonics.h"

#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

// ---- building ----------------------------------------------------------------------------

QAction* Tmainform::AddCommand(QMenu* Menu, const char* Name, std::function<void()> Run)
{
    // The action is parented to the main window and given Name as its object name, which is how
    // Control and Action find it later. A null Run leaves it unconnected, so triggering it does
    // nothing until some other code connects it. A null Menu leaves it out of every menu;
    // ToolCommand relies on this to put the action only on the tool bar.
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(Name));
    if (Run)
        connect(action, &QAction::triggered, this, [Run = std::move(Run)] { Run(); });
    if (Menu)
        Menu->addAction(action);
    return action;
}

QAction* Tmainform::ToolCommand(const char* Name, int Image, std::function<void()> Run)
{
    // An Image below zero leaves the action without an icon; the hidden buttons at the end of
    // BuildToolBar use this. ToolBar1 must already exist, so BuildToolBar creates it before its
    // first ToolCommand.
    QAction* action = AddCommand(nullptr, Name, std::move(Run));
    if (Image >= 0)
        action->setIcon(dmImageLists().Image20(Image));
    ToolBar1->addAction(action);
    return action;
}

void Tmainform::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // Each menu gets its own object name, and its menu action gets that name plus "Action". So
    // findChild<QAction*>(Name) never returns the menu action, and Action falls back to the QMenu
    // itself. A null Parent puts the menu on the menu bar.
    const auto menu = [this, bar](QMenu* Parent, const char* Name) {
        auto* m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(Name));
        m->menuAction()->setObjectName(QString::fromLatin1(Name) + QStringLiteral("Action"));
        if (Parent)
            Parent->addMenu(m);
        else
            bar->addMenu(m);
        return m;
    };

    // File
    QMenu* file = menu(nullptr, "miFile");
    AddCommand(file, "miMainNewStable", nullptr);
    AddCommand(file, "miNewModelHorseStable", nullptr);
    AddCommand(file, "miMainDeleteStable", nullptr);
    file->addSeparator();
    QMenu* import = menu(file, "miImportExternalDataFiles");
    AddCommand(import, "miImportExternalFeedList", nullptr);
    AddCommand(import, "miImportExternalHorse", nullptr);
    AddCommand(import, "miImportExternalStable", nullptr);
    QMenu* several = menu(file, "miHandleMultipleStables");
    AddCommand(several, "miExportStableCollectionFile", nullptr);
    AddCommand(several, "miImportStableCollectionFile", nullptr);
    AddCommand(several, "miDeleteMultipleStables", nullptr);
    file->addSeparator();
    QMenu* backup = menu(file, "miBackupData");
    AddCommand(backup, "miBackupLocal", [this] { FUserFile->BackupLocal(false); });
    miBackupOnServer = AddCommand(backup, "miBackupOnServer", [this] { ShowServerBackups(); });
    // FUserFile is dereferenced here, so BuildUserFile has to run before BuildMenus; otherwise
    // FUserFile is still null. The recovery action belongs to the user file and is only named and
    // placed in the File menu here.
    FUserFile->miRecoverAutomaticBackup->setObjectName(QStringLiteral("miRecoverAutomaticBackup"));
    file->addAction(FUserFile->miRecoverAutomaticBackup);
    AddCommand(file, "miSaveOpenWindowsData", [this] { miSaveOpenWindowsDataClick(); });
    file->addSeparator();
    QAction* update = AddCommand(file, "miUpdate", [this] { OfferProgramUpdate(); });
    // The update entry starts disabled; nothing in BuildMenus enables it.
    update->setEnabled(false);
    file->addSeparator();
    QAction* exit = AddCommand(file, "FileExitItem", [this] { btnCloseClick(); });
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // The recovery entry follows the register each time the menu opens.
    connect(file, &QMenu::aboutToShow, FUserFile, [this, file] {
        FUserFile->UpdateRecoverVisibility();
        AssignMnemonics(file);
    });
    // Sets the recovery entry's visibility before the menu is first opened.
    FUserFile->UpdateRecoverVisibility();

    // Configurations
    QMenu* config = menu(nullptr, "miConfigurations");
    AddCommand(config, "miContacts", [this] { ShowContacts(); });
    AddCommand(config, "miNutrients", nullptr);
    AddCommand(config, "miTreatments", nullptr);
    AddCommand(config, "miBreeds", nullptr);
    AddCommand(config, "miQuickFeedLists", nullptr);
    AddCommand(config, "miCompanyDefinition", nullptr);
    AddCommand(config, "miAdvancedSettings", nullptr);
    AddCommand(config, "miDiagnostics", nullptr);
    AddCommand(config, "miChangeSaveDirectory", nullptr);
    AddCommand(config, "miPrinterSetup", nullptr);
    QAction* server = AddCommand(config, "miLynvaleServer", nullptr);
    // The caption is set at build time and again in Oversett, so the entry has text before the
    // first translation pass.
    server->setText(T("LynvaleServerTxt"));
    QMenu* offline = menu(config, "miOffline");
    AddCommand(offline, "miPrepareForOffline", [] { InitOffline(); });

    // Feeds
    QMenu* feeds = menu(nullptr, "miFeeds");
    AddCommand(feeds, "miMainNewFeedlist", nullptr);
    AddCommand(feeds, "miNewFeedMix", nullptr);
    AddCommand(feeds, "miUserdefinedFeeds", nullptr);
    feeds->addSeparator();
    AddCommand(feeds, "miUpdateFeedsFromVarnhold", [this] { miUpdateFeedsFromVarnholdClick(); });
    QAction* disable = AddCommand(feeds, "miDisableFeedUpdateFromVarnhold", [this] { miDisableFeedUpdateFromVarnholdClick(); });
    disable->setCheckable(true);
    feeds->addSeparator();
    AddCommand(feeds, "miOpenSourceListDownload",
               [] { UserNotifier().ShowMessage(T("NotAvailableYetTxt")); });
    AddCommand(feeds, "miOpenSourceInfo", [this] { ShowHelpPageOf(QStringLiteral("miOpenSourceInfo")); });

    // Mail
    miMail = menu(nullptr, "miMail");
    AddCommand(miMail, "miShowEmailCapability", [] { ShowEmailStatus(); });
    AddCommand(miMail, "miSendTestmail", nullptr);
    AddCommand(miMail, "miSimpleEmail", nullptr);
    AddCommand(miMail, "miEmailStableAndHorses", nullptr);

    // Window
    QMenu* window = menu(nullptr, "miWindow");
    AddCommand(window, "miCascadeWindows", nullptr);

    // Feed companies (brand owners only) and web horses
    QMenu* companies = menu(nullptr, "miFeedCompanies");
    AddCommand(companies, "miFeedEditor", [this] { miFeedEditorClick(); });
    // The web-horse command is a bare action on the menu bar, not inside a menu. Because it is
    // still parented to the window, Action("miWebHorses") finds it.
    bar->addAction(AddCommand(nullptr, "miWebHorses", [this] { ShowWebHorses(); }));

    // Help
    QMenu* help = menu(nullptr, "miHelp");
    // Each help entry passes its own object name to ShowHelpPageOf. The captured pointer refers to
    // a string literal, which lasts for the whole run of the program.
    for (const char* name : {"miStart", "miDemos", "miNorms", "miDigestion", "miProgramVersionFeatures", "miAbout"})
        AddCommand(help, name, [this, name] { ShowHelpPageOf(QString::fromLatin1(name)); });

    // The maintenance menu: hidden until the access word is given.
    miUserHelp = menu(nullptr, "miUserHelp");
    miUserHelp->setTitle(QStringLiteral("UserHelp"));
    miUserHelp->menuAction()->setVisible(false);
    for (const char* name : {"miDeleteAllStableFeeds", "miAddGuarantyFeedsToStable", "miEnableLanguageSelection",
                             "miEnableEnergyProteinCalculation"}) {
        // mid(2) removes the "mi" prefix, so "miDeleteAllStableFeeds" becomes
        // "DeleteAllStableFeeds". That stripped string is both the entry's fixed text and the key
        // miDeleteAllStableFeedsClick compares against, so all four entries go through that one
        // method.
        const QString entry = QString::fromLatin1(name).mid(2);
        AddCommand(miUserHelp, name, [this, entry] { miDeleteAllStableFeedsClick(entry); })->setText(entry);
    }
}

void Tmainform::BuildToolBar()
{
    // ToolBar1 must be created before any ToolCommand call, because ToolCommand adds to it.
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setIconSize(QSize(22, 22));
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    ToolCommand("btnOverView", 85, [this] { ShowLynvaleOverview(); });
    ToolCommand("btnStartHelp", KImageHelp, [this] { ShowHelpPageOf(QStringLiteral("btnStartHelp")); });
    ToolCommand("btnContacts", 69, [this] { ShowContacts(); });
    ToolCommand("btnSearch", KImageSearch, [this] { ShowFindHorse(); });
    ToolCommand("btnSearchStable", 24, [this] { ShowFindHorse(); });
    ToolBar1->addSeparator();
    ToolCommand("btnNewStable", 24, nullptr);
    ToolCommand("btnNewModelHorseStable", 25, nullptr);
    ToolCommand("btnNewHorse", 26, nullptr);
    ToolCommand("btnNewFeedList", 30, nullptr);
    ToolCommand("btnNewFeed", 91, nullptr);
    ToolCommand("btnNewFeedMix", 34, nullptr);
    ToolCommand("btnEditQuickFeedLists", 85, nullptr);
    ToolCommand("btnNewTreatment", 50, nullptr);
    ToolBar1->addSeparator();
    ToolCommand("btnCheckVarnholdForFeeds", KImageUpdateFeeds, [this] { miUpdateFeedsFromVarnholdClick(); });
    ToolCommand("btnPrepareForOffline", KImagePrepareOffline, [] { InitOffline(); });
    ToolCommand("btnOfflineAlert", KImageWarning, nullptr);
    ToolCommand("btnFeedEditor", KImageFeedEditor, [this] { miFeedEditorClick(); });
    ToolCommand("btnWebHorse", 87, [this] { ShowWebHorses(); });
    ToolCommand("btnSettings", KImageSettings, nullptr);
    ToolCommand("btnReloadTranslationOrganizer", KImageLanguage, [this] { btnReloadTranslationOrganizerClick(); });
    ToolBar1->addSeparator();
    ToolCommand("btnCloseAndSaveWindows", KImageCloseWindows, [this] { miSaveOpenWindowsDataClick(); });
    ToolCommand("btnClose", KImageExit, [this] { btnCloseClick(); });

    // Kept hidden.
    ToolCommand("btnTesting", -1, [this] { ShowServerOverview(); })->setText(QStringLiteral("Testing"));
    ToolCommand("btnRequirementTest", -1, [this] { ShowRequirementTest(); })->setText(QStringLiteral("ReqTest"));
    ToolCommand("btnReportCenter", -1, [this] { ShowReportCenter(); })->setText(QStringLiteral("ReportCenter"));
    QAction* behov = ToolCommand("btnBehov", -1, [] {
        UserNotifier().ShowMessage(QStringLiteral("btnBehovClick - Requirement editor removed"));
    });
    behov->setText(QStringLiteral("Behov"));
    behov->setToolTip(QStringLiteral("Requirement Editor"));
    // The pop-up reuses the Feeds menu's two open-source actions by looking them up by name.
    // BuildMenus must therefore run first; otherwise Action returns null for both.
    QAction* openSource = ToolCommand("btnOpenSource", -1, nullptr);
    auto* popOpenSource = new QMenu(this);
    popOpenSource->setObjectName(QStringLiteral("PopOpenSource"));
    popOpenSource->addAction(Action(QStringLiteral("miOpenSourceListDownload")));
    popOpenSource->addAction(Action(QStringLiteral("miOpenSourceInfo")));
    openSource->setMenu(popOpenSource);
    // Each button is looked up by name and hidden after creation, so these names must match the
    // ToolCommand names above exactly.
    for (const char* name : {"btnTesting", "btnRequirementTest", "btnReportCenter", "btnBehov", "btnOpenSource"})
        Action(QString::fromLatin1(name))->setVisible(false);
}

// findChild searches every descendant recursively for the first object with that name, of any
// type. For a menu name it therefore finds the QMenu rather than its action.
QObject* Tmainform::Control(const QString& Name) const { return findChild<QObject*>(Name); }

QAction* Tmainform::Action(const QString& Name) const
{
    // A QAction of that exact name wins. Otherwise a QMenu of that name gives its menu action, so
    // "miFeeds" yields the Feeds menu's entry on the menu bar. Null when neither exists.
    if (auto* action = findChild<QAction*>(Name))
        return action;
    auto* m = findChild<QMenu*>(Name);
    return m ? m->menuAction() : nullptr;
}

// ---- captions ----------------------------------------------------------------------------

void Tmainform::Oversett()
{
    setWindowTitle(MainWindowCaption(ServerOnline(), ServerSelector(), DevelopmentServerURL()));
    dockObjectTree->setWindowTitle(T("LynvaleTxt"));
    dockSystemInfo->setWindowTitle(T("SystemInfoTxt"));

    // A tool button shows its hint as its text unless it has a caption of its own.
    QSet<QString> withCaption;
    for (const TMainCaptionKey& row : MainCaptionKeys())
        if (row.Part == TCaptionPart::Text)
            withCaption.insert(row.Control);
    for (const TMainCaptionKey& row : MainCaptionKeys()) {
        const QString text = TranslateText(row.Key);
        QObject* control = Control(row.Control);
        // A tab row's control is the page widget, and its tab is found through indexOf on
        // pcSystemInfo.
        if (row.Part == TCaptionPart::TabText) {
            if (auto* page = qobject_cast<QWidget*>(control))
                pcSystemInfo->setTabText(pcSystemInfo->indexOf(page), text);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(text);
        } else if (auto* menu = qobject_cast<QMenu*>(control)) {
            // The menu bar's menus open with Alt and their first letter.
            const bool top = menuBar()->actions().contains(menu->menuAction());
            // Only menus on the menu bar get a leading '&', and any '&' already in the text is
            // doubled so it shows literally. For example, "Feeds & Mixes" becomes "&Feeds &&
            // Mixes" and opens with Alt+F.
            menu->setTitle(top ? u'&' + QString(text).replace(u'&', QStringLiteral("&&")) : text);
        } else if (QAction* action = Action(row.Control)) {
            if (row.Part == TCaptionPart::Hint) {
                action->setToolTip(text);
                if (!withCaption.contains(row.Control))
                    action->setText(text);
            } else {
                action->setText(text);
            }
        }
    }

    // These assignments run after the table loop, so they replace whatever the table set for the
    // same controls.
    Action(QStringLiteral("miFeeds"))->setText(u'&' + T("FeedsTxt"));
    miMail->setTitle(u'&' + MailMenuCaption());
    Action(QStringLiteral("miUpdate"))->setText(UpdateMenuCaption());
    Action(QStringLiteral("miCompanyDefinition"))->setText(CompanyDefinitionCaption());
    Action(QStringLiteral("miOpenSourceInfo"))->setText(OpenSourceInfoCaption());
    Action(QStringLiteral("miOpenSourceListDownload"))->setText(OpenSourceListDownloadCaption());
    QAction* searchStable = Action(QStringLiteral("btnSearchStable"));
    searchStable->setToolTip(SearchStableHint());
    searchStable->setText(SearchStableHint());
    QAction* newMix = Action(QStringLiteral("btnNewFeedMix"));
    newMix->setToolTip(Action(QStringLiteral("miNewFeedMix"))->text());
    newMix->setText(newMix->toolTip());
    // When the tooltip contains a colon, the button's text is left as it is; otherwise it gets the
    // plain web-horses caption.
    if (!Action(QStringLiteral("btnWebHorse"))->toolTip().contains(u':'))
        Action(QStringLiteral("btnWebHorse"))->setText(T("WebHorsesTxt"));
    Action(QStringLiteral("miLynvaleServer"))->setText(T("LynvaleServerTxt"));
    // The label is shown as a link with its translated text HTML-escaped, so markup characters in
    // a translation appear as plain text. The accessible name takes the unescaped text.
    lblUserHelp->setText(QStringLiteral("<a href=\"#\">") + T("SupportAccessTxt").toHtmlEscaped() + QStringLiteral("</a>"));
    lblUserHelp->setAccessibleName(T("SupportAccessTxt"));
    lblLynvaleVersion->setText(LynvaleVersionCaption());
    lblLynvaleVersionInfo->setText(QStringLiteral("<a href=\"#\">") + LynvaleVersionInfoCaption().toHtmlEscaped()
                                   + QStringLiteral("</a>"));
    lblRequirementInfo->setText(RequirementSetupSummaryText());

    const TUserAccount& account = UserAccount();
    // trimmed drops the leading space when Name is empty. A user ID of 42 with an empty name gives
    // "ID [42]".
    lblUser->setText((account.Name + QStringLiteral(" ID [") + QString::number(account.UserID) + u']').trimmed());
    lblServer->setText(ServerBaseURL());
    lblDataRoot->setText(TPreferences::Lynvale3RootFolder());
    lblOffline->setText(T("OffLineTxt"));
    // The label stays empty while autosave is on.
    lblAutoSave->setText(FAutosaveEnabled ? QString() : T("AutosaveOffTxt"));
    // The check mark is only synced when user preferences exist.
    if (GUserPreferences())
        Action(QStringLiteral("miDisableFeedUpdateFromVarnhold"))
            ->setChecked(GUserPreferences()->DisableFeedUpdateFromVarnhold());
    UpdateEmailUI();
    // Mnemonics are assigned once all captions have changed, so they are computed from the new
    // texts.
    AssignMnemonics(menuBar());
}

// ---- language ----------------------------------------------------------------------------

void Tmainform::cbTranslateChange()
{
    // No language change is applied while FLoadingTranslate is set.
    if (FLoadingTranslate)
        return;
    const int country = CountryCodeFromNativeName(cbTranslate->currentText());
    // The short date format is read before ApplyLanguageCountry runs, so FollowShownDateForm
    // receives the format that was in use before the change.
    const QString dateForm = GFormatSettings().ShortDateFormat;
    ApplyLanguageCountry(country, *FTree);
    FollowShownDateForm(dateForm);
    // The order is flags first, then the main window's captions, then every open window.
    UpdateFlags();
    Oversett();
    TranslateOpenWindows();
}

void Tmainform::TranslateOpenWindows()
{
    IHorseStableInnerWindows* objects = HorseStableInnerWindows();
    IFeedListInnerWindows* lists = FeedListInnerWindows();
    // Each inner window goes to one seam only: the horse and stable seam if it knows the window,
    // otherwise the feed-list seam. A window neither seam knows is skipped.
    for (QObject* window : InnerWindows()) {
        if (objects && (objects->WindowHorse(window) || objects->WindowStable(window)))
            objects->RetranslateWindow(window);
        else if (lists && lists->WindowFeedList(window))
            lists->RetranslateWindow(window);
    }
    // The preferences dialog is retranslated only when it already exists, so this call never
    // creates it.
    if (PreferencesDialogExists())
        frmPreferences().oversett();
    // The feed editor is modal, so it is never open here.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* mail = qobject_cast<TfrmMail*>(widget))
            mail->Oversett();
        else if (auto* contacts = qobject_cast<TfrmPerson*>(widget))
            contacts->Oversett();
    }
    if (FWebHorse)
        FWebHorse->Oversett();
    // Captions in the inner windows have changed, so mnemonics are assigned again in each
    // sub-window's menu bars.
    for (QMdiSubWindow* window : mdiArea->subWindowList())
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            AssignMnemonics(bar);
}

void Tmainform::cbCountryEPCalculationChange()
{
    if (FLoadingTranslate)
        return;
    // ApplyEPCountry returns the country that was actually applied, and that country's flag is
    // shown. A null flag image clears the picture.
    const int country = ApplyEPCountry(CountryCodeFromNativeName(cbCountryEPCalculation->currentText()));
    lblRequirementInfo->setText(RequirementSetupSummaryText());
    const QImage flag = CountryFlagImage(country, imgEPFlag20);
    imgEPCalculation->setPixmap(flag.isNull() ? QPixmap() : QPixmap::fromImage(flag));
    TranslateOpenWindows();
}

// ---- the state of the commands -------------------------------------------------------------

void Tmainform::SetHorseAndStableControlVisibility()
{
    TControlStateInput input;
    input.Online = ServerOnline();
    const TTreeNode* node = FTree->Tree().Selected();
    input.HasSelection = node != nullptr;
    input.SelectedIsStable = FTree->SelectedIsStable();
    input.SelectedIsStableFeedList = FTree->SelectedIsStableFeedList();
    input.SelectedIsFeedList = node && node->FeedList;
    input.SelectedIsGuarantyFeedList = node && node->FeedList && node->FeedList->IsGuarantyFeedList;
    // This is true when no stable node is selected. It is false only when the selected node has a
    // stable whose type is not stNormalStable.
    input.SelectedStableIsNormal = !(node && node->Stable) || node->Stable->StableType() == stNormalStable;
    input.StableCount = FTree->StableCount();
    input.HorseCount = FTree->HorseCount();
    input.AutomaticBackupFileCount = AutomaticBackupFileCount();
    // The throttle is built on the first online call and then kept. The lambda checks
    // WebHorseCountFetch on every call, so a test seam set later still takes effect. When offline,
    // the web-horse counts keep the defaults of TControlStateInput.
    if (input.Online) {
        if (!FWebHorseCounts)
            FWebHorseCounts = std::make_unique<TWebHorseCountThrottle>([this](int& Total, int& New) {
                if (WebHorseCountFetch)
                    WebHorseCountFetch(Total, New);
                else
                    GetVarnholdJSONWebHorseCount(UserAccount().UserID, Total, New);
            });
        FWebHorseCounts->Counts(input.WebHorseTotal, input.WebHorseNew);
    }
    const TControlState state = ControlStateFor(input);
    Action(QStringLiteral("btnNewStable"))->setEnabled(state.NewStableEnabled);
    Action(QStringLiteral("miMainNewStable"))->setEnabled(state.NewStableEnabled);
    // An optional field with no value leaves that command's enabled state as it was.
    if (state.DeleteStableEnabled)
        Action(QStringLiteral("miMainDeleteStable"))->setEnabled(*state.DeleteStableEnabled);
    if (state.NewHorseEnabled)
        Action(QStringLiteral("btnNewHorse"))->setEnabled(*state.NewHorseEnabled);
    if (state.NewFeedEnabled)
        Action(QStringLiteral("btnNewFeed"))->setEnabled(*state.NewFeedEnabled);
    // The reset command may not exist; when Action finds nothing, it is skipped.
    if (state.ResetObjectEnabled)
        if (QAction* reset = Action(QStringLiteral("popResetObjectProperties")))
            reset->setEnabled(*state.ResetObjectEnabled);
    QAction* web = Action(QStringLiteral("btnWebHorse"));
    if (state.WebHorseHint) {
        web->setToolTip(*state.WebHorseHint);
        web->setText(*state.WebHorseHint);
    }
    if (state.WebHorseImage) {
        // 88: new web horses wait; 87: none.
        web->setIcon(dmImageLists().Image20(*state.WebHorseImage));
        web->setProperty("ImageIndex", *state.WebHorseImage);
    }
    FUserFile->miRecoverAutomaticBackup->setVisible(state.RecoverVisible);
}

// ---- inner windows -----------------------------------------------------------------------

QList<QObject*> Tmainform::InnerWindows() const
{
    // Last to first; the seams know a window by its sub-window or by the widget in it.
    QList<QObject*> windows;
    // CreationOrder walked in reverse gives the newest window first. For each sub-window, the
    // sub-window itself is used when a seam knows it or neither seam knows its widget. The inner
    // widget is used only when the seams know the widget and not the sub-window.
    const QList<QMdiSubWindow*> subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
    IHorseStableInnerWindows* objects = HorseStableInnerWindows();
    IFeedListInnerWindows* lists = FeedListInnerWindows();
    const auto known = [objects, lists](QObject* w) {
        return (objects && (objects->WindowHorse(w) || objects->WindowStable(w))) || (lists && lists->WindowFeedList(w));
    };
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        QMdiSubWindow* sub = *it;
        QObject* inner = sub->widget();
        windows << (!known(sub) && inner && known(inner) ? inner : static_cast<QObject*>(sub));
    }
    return windows;
}

QMdiSubWindow* Tmainform::SubWindowOf(QWidget* Window)
{
    // Walks up the parent chain to the enclosing sub-window; null for a window that is not inside
    // the MDI area.
    for (QWidget* w = Window; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

namespace {

// A top-level window of the main window opens inside it: no larger than Area, centred on it.
void PlaceTopLevelInside(QWidget& Window, const QRect& Area)
{
    // boundedTo clamps each side separately. A 1200×900 window inside a 1000×800 area becomes
    // 1000×800 and is then centred on the area.
    QRect frame(QPoint(), Window.size().boundedTo(Area.size()));
    frame.moveCenter(Area.center());
    Window.resize(frame.size());
    Window.move(frame.topLeft());
}

// Closes an inner window; true when it is gone or hidden.
bool CloseInnerWindow(QObject* Window)
{
    // An object that is not a widget counts as already closed.
    auto* widget = qobject_cast<QWidget*>(Window);
    if (!widget)
        return true;
    QPointer<QWidget> alive(widget);
    QWidget* frame = widget;
    // The enclosing sub-window is closed rather than the inner widget, so the MDI frame goes along
    // with it.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w)) {
            frame = w;
            break;
        }
    QPointer<QWidget> aliveFrame(frame);
    const bool closed = frame->close();
    // A refused close still counts when the frame was deleted or hidden anyway. aliveFrame is
    // tested before isVisible, so a deleted frame is never touched.
    return closed || !aliveFrame || !frame->isVisible();
}

}

bool Tmainform::CloseFeedListWindows()
{
    IFeedListInnerWindows* lists = FeedListInnerWindows();
    // Without the feed-list seam, no window counts as a feed list and nothing is closed.
    if (!lists)
        return true;
    bool allClosed = true;
    // The loop does not stop at a refusal: every feed-list window is tried, and any one that stays
    // open makes the result false.
    for (QObject* window : InnerWindows())
        if (lists->WindowFeedList(window) && !CloseInnerWindow(window))
            allClosed = false;
    return allClosed;
}

THorse* Tmainform::GetActiveHorseWindowHorse() const
{
    IHorseStableInnerWindows* objects = HorseStableInnerWindows();
    // Like InnerWindows, this asks about the sub-window first and then about the widget inside it.
    QMdiSubWindow* active = mdiArea->activeSubWindow();
    if (!objects || !active)
        return nullptr;
    if (THorse* horse = objects->WindowHorse(active))
        return horse;
    return active->widget() ? objects->WindowHorse(active->widget()) : nullptr;
}


void Tmainform::SelectTreeNode(TTreeNode* Node)
{
    // A null node, as the Select methods pass for a null object, changes nothing.
    if (!Node)
        return;
    TObjectTree& tree = FTree->Tree();
    // The node is set as selected first, then SelectionRequested carries its index so the view can
    // follow.
    tree.SetSelected(Node);
    emit tree.SelectionRequested(tree.IndexOf(Node));
    // The commands follow the selection as they do after a click on the node.
    SetHorseAndStableControlVisibility();
}

void Tmainform::SelectHorseNode(THorse* Horse)
{
    SelectTreeNode(Horse ? FTree->Tree().HorseOwnerNode(Horse) : nullptr);
}

void Tmainform::SelectStableNode(TStable* Stable)
{
    SelectTreeNode(Stable ? FTree->Tree().StableOwnerNode(Stable) : nullptr);
}

void Tmainform::SelectFeedListNode(TFeedList* List)
{
    SelectTreeNode(List ? FTree->Tree().FeedListOwnerNode(List) : nullptr);
}

void Tmainform::NewFeedMix() { actFeedlistNewExecute(true); }

bool Tmainform::miSaveOpenWindowsDataClick()
{
    // The windows are handed over newest first, with CloseInnerWindow as their close step.
    // UserData.xml is written even when a window stayed open; the result reports only on the
    // windows.
    const bool allClosed = SaveOpenWindowsData(InnerWindows(), &CloseInnerWindow);
    ServerLog(QStringLiteral("SaveOpenWindowsClicl "));
    SaveStablesXML();
    return allClosed;
}

bool Tmainform::CloseAllInnerWindows()
{
    // Stops at the first window that stays open, so older windows are not asked to close. A
    // separate messages object is used for each window.
    for (QObject* window : InnerWindows()) {
        TInnerWindowCloseMessages told;
        if (!CloseInnerWindow(window)) {
            told.WindowStayed();
            return false;
        }
        told.WindowClosed();
    }
    return true;
}

void Tmainform::btnCloseClick() { CloseProgram(); }

// ---- feeds and maintenance --------------------------------------------------------------------

void Tmainform::miUpdateFeedsFromVarnholdClick()
{
    // Nothing is replaced while a feed window still works on the old feeds.
    if (!CloseFeedListWindows())
        return;
    // The feed list and the overview are updated when the reload succeeds or the program is
    // offline. Online with a failed reload, nothing further happens.
    const bool online = ServerOnline();
    if (ReloadWorkingFeedCollection(FTree->GetGuarantyFeedList()) || !online) {
        UpdateMyFeeds_FeedListFromFeedCollection(*FTree);
        ShowLynvaleOverview();
    }
}

void Tmainform::UpdateFeedsFromServer() { miUpdateFeedsFromVarnholdClick(); }

void Tmainform::miDisableFeedUpdateFromVarnholdClick()
{
    // The toggle's message is shown, then the check mark is read back from preferences instead of
    // being flipped locally.
    UserNotifier().ShowMessage(ToggleFeedUpdateFromVarnhold());
    if (GUserPreferences())
        Action(QStringLiteral("miDisableFeedUpdateFromVarnhold"))
            ->setChecked(GUserPreferences()->DisableFeedUpdateFromVarnhold());
    SetHorseAndStableControlVisibility();
}

void Tmainform::lblUserHelpClick()
{
    // Without an answer, or with one MaintenanceAccessGranted rejects, the menu stays hidden.
    const std::optional<QString> answer =
        AskTextInput(T("SupportAccessTxt"), T("PasswordTxt"), T("PasswordTxt"));
    if (answer && MaintenanceAccessGranted(*answer))
        miUserHelp->menuAction()->setVisible(true);
}

void Tmainform::miDeleteAllStableFeedsClick(const QString& Entry)
{
    // The entries match the names stripped in BuildMenus; any other Entry does nothing.
    if (Entry == u"DeleteAllStableFeeds")
        UserNotifier().ShowMessage(DeleteAllStableFeeds(TreeStables()));
    else if (Entry == u"AddGuarantyFeedsToStable")
        UserNotifier().ShowMessage(AddGuarantyFeedsToStables(FTree->GetGuarantyFeedList(), TreeStables()));
    else if (Entry == u"EnableLanguageSelection")
        cbTranslate->setEnabled(true);
    else if (Entry == u"EnableEnergyProteinCalculation")
        cbCountryEPCalculation->setEnabled(true);
}

// ---- other commands -----------------------------------------------------------------------

void Tmainform::ShowHelpPageOf(const QString& Control)
{
    const THelpPage page = MainHelpPage(Control);
    // A control with no help URL opens nothing.
    if (page.URL.isEmpty())
        return;
    // The HelpPage seam takes the place of ShowHelpScreen when it is set.
    if (HelpPage)
        HelpPage(page.Caption, page.URL);
    else
        ShowHelpScreen(page.Caption, page.URL);
}

void Tmainform::btnStartHelpClick() { ShowHelpPageOf(QStringLiteral("btnStartHelp")); }

void Tmainform::ShowLynvaleOverview()
{
    // A temporary second-phase object is built over this window only to show the overview.
    TSecondStartupPhase phase(*this);
    phase.ShowLynvaleOverview();
}

void Tmainform::ShowContacts()
{
    // When frmPerson returns null, nothing is shown.
    if (TfrmPerson* contacts = frmPerson()) {
        contacts->show();
        contacts->raise();
        contacts->activateWindow();
    }
}

void Tmainform::ShowFindHorse()
{
    // The sub-window deletes itself and its widget on close, so the QPointer becomes null and the
    // next call builds a new find window. While one exists, it is reused.
    if (!FFindHorse) {
        FFindHorse = new TfrmFindHorse_Child(this);
        QMdiSubWindow* sub = mdiArea->addSubWindow(FFindHorse);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The enclosing sub-window is shown and made active so the reused window comes forward.
    if (QMdiSubWindow* sub = SubWindowOf(FFindHorse)) {
        sub->show();
        mdiArea->setActiveSubWindow(sub);
    }
    FFindHorse->show();
}

void Tmainform::ShowWebHorses()
{
    // The web-horse window is a separate top-level window owned by the main window. It is placed
    // inside the main window only when first built, so later calls keep wherever the user moved
    // it.
    if (!FWebHorse) {
        FWebHorse = new TfrmWebHorse(this);
        FWebHorse->setWindowFlag(Qt::Window);
        PlaceTopLevelInside(*FWebHorse, frameGeometry());
    }
    FWebHorse->show();
    FWebHorse->raise();
    FWebHorse->activateWindow();
}

void Tmainform::ShowServerOverview()
{
    // Built once and reused while it exists; it is shown and raised but not activated.
    if (!FServerOverview) {
        FServerOverview = new TfrmServerOverview(this);
        FServerOverview->setWindowFlag(Qt::Window);
    }
    FServerOverview->show();
    FServerOverview->raise();
}

void Tmainform::ShowRequirementTest() { ShowTestRequirements(); }

void Tmainform::miFeedEditorClick() { OpenFeedEditor(); }

void Tmainform::UpdateEmailUI()
{
    // The mail menu's state comes from the e-mail channel. Its caption may change, so mnemonics
    // are assigned again.
    const TMailMenuState state = MailMenuStateFor(EmailChannel());
    Action(QStringLiteral("miSendTestmail"))->setEnabled(state.SendTestmailEnabled);
    QAction* simple = Action(QStringLiteral("miSimpleEmail"));
    simple->setEnabled(state.SimpleEmailEnabled);
    simple->setText(state.SimpleEmailCaption);
    Action(QStringLiteral("miEmailStableAndHorses"))->setEnabled(state.StableAndHorsesEnabled);
    AssignMnemonics(miMail);
    // Every widget in the application that implements IEmailUI is also told to update, not only
    // the main window's menu.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* mailUser = dynamic_cast<IEmailUI*>(widget))
            mailUser->UpdateEmailUI();
}

void Tmainform::btnReloadTranslationOrganizerClick()
{
    // When the reload succeeds, all captions are refreshed and the user is told.
    if (ReloadTranslationOrganizer()) {
        Oversett();
        TranslateOpenWindows();
        UserNotifier().ShowMessage(TranslationsReloadedText());
        return;
    }
    UserNotifier().ShowMessage(TranslationsNotReloadedText());
    // The normal close: the windows are asked and every shut-down step runs.
    btnCloseClick();
}
