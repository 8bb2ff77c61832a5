/*
 * Builds one stable's inner window. Its nine pages become tabs in the order they are added, and a
 * menu sits above them. The window keeps its caption, icon, menu title and visible tabs in step
 * with the stable through the register notifier's stable and horse signals. Oversett retranslates
 * the menu and the pages and marks the pages dirty; FormActivate goes back to a page a page asked
 * for, or refreshes the current page. Closing runs StableFormCloseQuery, with ControlsToStable
 * writing each page's edits. ReleaseStable clears FOS, tells the pages and tells the book once,
 * while LetGo closes without asking.
 */
#include "frmStable.h"
#include "output/mail/EMailUI.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/PageTabs.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uMdiSubWindows.h"
#include "horsewindows/stable/StableArchivePage.h"
#include "horsewindows/stable/StableDiaryPage.h"
#include "horsewindows/stable/StableGroupsPage.h"
#include "horsewindows/stable/StableInformationPage.h"
#include "horsewindows/stable/StableReportPages.h"
#include "horsewindows/stable/StableSettingsPage.h"
#include "horsewindows/stable/StableTreatmentsPage.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "register/stablepages/uStableFeeding.h"
#include "register/stablepages/uStableWindow.h"
#include "register/seams/ITreeSelection.h"
#include "register/stable/uStable.h"
#include "register/ui/horse/uHorseStableWindowBook.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <exception>

TfrmStableInfo::TfrmStableInfo(QMdiArea& Area, TStable* SP, THorseStableWindowBook* Book)
    : FOS(SP), FArea(&Area), FBook(Book)
{
    setObjectName(QStringLiteral("frmStableInfo"));
    // The window is deleted once it closes, and the pages, which are its children, go with it.
    setAttribute(Qt::WA_DeleteOnClose);

    QWidget* client = NewWindowBookClient(MenuStable, pcForm);
    MenuStable->setObjectName(QStringLiteral("MenuStable"));
    // The order of these calls fixes both the tab order and FPages, and Page<T> returns the first
    // page of the requested class.
    AddPage(new TStableInformationPage(*this));
    AddPage(new TStableSettingsPage(*this));
    AddPage(new TStableHorsesReportPage(*this));
    AddPage(new TStableDiaryPage(*this));
    AddPage(new TStableFeedingReportPage(*this));
    AddPage(new TStableReportFilesPage(*this));
    AddPage(new TStableTreatmentsPage(*this));
    AddPage(new TStableArchivePage(*this));
    AddPage(new TStableGroupsPage(*this));
    BuildMenu();
    AddPageStepKeys(*this, *pcForm);
    setWidget(client);
    Area.addSubWindow(this);
    // The designed size where the main window's area has room, else the area's.
    FitSubWindowInArea(this, QSize(940, 660));

    // The area reports every subwindow's activation, so only the activation of this window runs
    // FormActivate.
    connect(&Area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* Window) {
        if (Window == this)
            FormActivate();
    });
    // The caption, the menu and the tabs follow the stable and its horses.
    TRegisterNotifier& notifier = RegisterNotifier();
    // The change flags are ignored; any change to this window's own stable refreshes the caption,
    // icon, menu title and tabs.
    connect(&notifier, &TRegisterNotifier::StableChanged, this, [this](TStable* Changed, TStableChanges) {
        if (Changed && Changed == FOS)
            FollowStable();
    });
    connect(&notifier, &TRegisterNotifier::HorseChanged, this, [this](THorse* Horse, THorseChanges) {
        // A changed horse matters only when this stable owns it, because such a change can alter
        // which tabs are visible.
        if (FOS && Horse && Horse->OwnerStablePtr == FOS)
            FollowStable();
    });
    if (FOS)
        FOS->StartChecksum = FOS->CheckSumNow();
    // FollowStable runs again inside Oversett; both need BuildMenu to have run first, because they
    // set the texts of miStable and the other menu entries.
    FollowStable();
    Oversett();
    pcForm->setCurrentWidget(Page<TStableInformationPage>());
}

TfrmStableInfo::~TfrmStableInfo() = default;

void TfrmStableInfo::AddPage(TStablePage* Page)
{
    FPages << Page;
    // The page scrolls where the window is smaller than the page.
    ScrollPageContent(Page);
    pcForm->addTab(Page, QString());
}

void TfrmStableInfo::BuildMenu()
{
    // The menu entries start with empty texts: Oversett sets them, and FollowStable sets the title
    // of miStable.
    miStable = Named(MenuStable->addMenu(QString()), "miStable");
    miStableEmail = Named(miStable->addAction(QString()), "miStableEmail");
    miStableHelp = Named(miStable->addAction(QString()), "miStableHelp");
    miStable->addSeparator();
    miStableFeedlist = Named(miStable->addAction(QString()), "miStableFeedlist");
    miNewStableFeed = Named(miStable->addAction(QString()), "miNewStableFeed");
    miStable->addSeparator();
    miStableHorses = Named(miStable->addMenu(QString()), "miStableHorses");
    miStableImportHorse = Named(miStableHorses->addAction(QString()), "miStableImportHorse");
    miStableExportHorse = Named(miStableHorses->addAction(QString()), "miStableExportHorse");
    connect(miStableEmail, &QAction::triggered, this, [this] { Page<TStableInformationPage>()->SendInfoByMail(); });
    connect(miStableHelp, &QAction::triggered, this,
            [] { ShowHelpScreen(T("HelpTxt"), TPreferences::CorvelManualPath() + QStringLiteral("/3stable")); });
    connect(miStableFeedlist, &QAction::triggered, this, [this] {
        if (FOS)
            ShowStableFeedList(*FOS);
    });
    connect(miNewStableFeed, &QAction::triggered, this, [this] {
        if (FOS)
            NewStableFeed(*FOS);
    });
    connect(miStableImportHorse, &QAction::triggered, this, [this] { ImportHorse(); });
    connect(miStableExportHorse, &QAction::triggered, this, [this] { ExportHorse(); });
}

// ---- pages ------------------------------------------------------------------------------------

TStablePage* TfrmStableInfo::CurrentPage() const { return qobject_cast<TStablePage*>(pcForm->currentWidget()); }

bool TfrmStableInfo::HasPage(const TStablePage* Page) const
{
    // This reports whether the tab is visible, not whether the page exists; a page not in pcForm
    // gives index -1, for which the answer is false.
    return pcForm->isTabVisible(pcForm->indexOf(const_cast<TStablePage*>(Page)));
}

void TfrmStableInfo::ShowPage(TStablePage* Page)
{
    if (!Page)
        return;
    // The tab is made visible first, so that a tab that UpdateTabVisibility hid can still be
    // brought up.
    pcForm->setTabVisible(pcForm->indexOf(Page), true);
    pcForm->setCurrentWidget(Page);
}

// This only records the page; FormActivate acts on it the next time the window is activated.
void TfrmStableInfo::ReturnToPage(QWidget* Page) { FReturnPage = Page; }

void TfrmStableInfo::ShowInformationPage() { ShowPage(Page<TStableInformationPage>()); }

void TfrmStableInfo::StartRename()
{
    ShowInformationPage();
    Page<TStableInformationPage>()->FocusName();
}

void TfrmStableInfo::FocusNumberOfMeals()
{
    ShowInformationPage();
    Page<TStableInformationPage>()->FocusNumberOfMeals();
}

void TfrmStableInfo::FollowStable()
{
    if (!FOS)
        return;
    setWindowTitle(FOS->Name());
    setWindowIcon(dmImageLists().Image20(FOS->StableIcon20pix()));
    // Doubling each '&' keeps the stable's name from being read as a menu mnemonic: "A & B"
    // becomes "A && B", which displays as "A & B".
    miStable->setTitle(QString(FOS->Name()).replace(u'&', QStringLiteral("&&")));
    auto* information = Page<TStableInformationPage>();
    pcForm->setTabIcon(pcForm->indexOf(information), dmImageLists().Image20(FOS->StableIcon20pix()));
    UpdateTabVisibility();
}

void TfrmStableInfo::UpdateTabVisibility()
{
    if (!FOS)
        return;
    // Only these four tabs are switched by the stable's contents; the other pages stay visible.
    const TStableTabVisibility v = StableTabVisibility(*FOS);
    const std::pair<TStablePage*, bool> tabs[] = {{Page<TStableArchivePage>(), v.Archive},
                                                  {Page<TStableHorsesReportPage>(), v.Horses},
                                                  {Page<TStableReportFilesPage>(), v.Reports},
                                                  {Page<TStableTreatmentsPage>(), v.Treatments}};
    for (const auto& [page, visible] : tabs)
        pcForm->setTabVisible(pcForm->indexOf(page), visible);
}

void TfrmStableInfo::Oversett()
{
    if (!FOS)
        return;
    // What was typed is the stable's before the pages are filled again.
    CommitOpenEdits(this);
    miStableHelp->setText(T("HelpTxt"));
    miStableHorses->setTitle(TranslateTextUpperFirst(QStringLiteral("HorsesTxt")));
    miStableImportHorse->setText(T("ImportHorseTxt"));
    miStableExportHorse->setText(T("ExportHorseTxt"));
    miStableEmail->setText(T("SendInfoWithEmailTxt"));
    // The email entry is enabled only when a mail window is available for the email channel.
    miStableEmail->setEnabled(MailWindowEnabled(EmailChannel()));
    miStableFeedlist->setText(T("StableFeedListTxt"));
    miNewStableFeed->setText(T("NewFeedTxt"));
    // What the pages show of their stable (report texts, kinds, dates) follows too: the
    // page shown is filled again now, the others when they are shown.
    for (TStablePage* page : FPages) {
        pcForm->setTabText(pcForm->indexOf(page), page->Caption());
        page->Retranslate();
        // The pages are marked dirty rather than refilled here, so each one refills only when it
        // is next shown.
        page->MarkDirty();
    }
    FollowStable();
}

// ---- showing and activation ---------------------------------------------------------------

void TfrmStableInfo::showEvent(QShowEvent* Event)
{
    QMdiSubWindow::showEvent(Event);
    // Only the first show moves to the information page and focuses the name; later shows, after
    // minimising for example, leave the page alone.
    if (FShownOnce)
        return;
    // The first show: the information page with the focus in the name edit.
    FShownOnce = true;
    StartRename();
}

void TfrmStableInfo::FormActivate()
{
    if (!FOS)
        return;
    // Selects this stable's node in the tree selection, so the tree follows the active window.
    TreeSelection().SelectStableNode(FOS);
    // Report files written meanwhile (by a horse window) show the reports tab.
    UpdateTabVisibility();
    // The return page is used only when it is one of this window's own pages and still exists,
    // since the QPointer clears itself when its widget is deleted. It is cleared once used. When
    // that page is already current, the code falls through to Refresh.
    if (auto* page = qobject_cast<TStablePage*>(FReturnPage.data()); page && FPages.contains(page)) {
        FReturnPage = nullptr;
        if (CurrentPage() != page) {
            ShowPage(page);
            return; // shown, so filled when it waits for it
        }
    }
    // Coming back from another window: the page shown is filled again.
    if (TStablePage* page = CurrentPage())
        page->Refresh();
}

// ---- horses in files ---------------------------------------------------------------------

void TfrmStableInfo::ExportHorse()
{
    if (!FOS)
        return;
    auto* archive = Page<TStableArchivePage>();
    // The horse exported is the archive page's selection while that page is current, and otherwise
    // the information page's selection.
    THorse* horse = CurrentPage() == archive ? archive->SelectedHorse() : Page<TStableInformationPage>()->SelectedHorse();
    if (!horse) {
        UserNotifier().ShowMessage(T("HorseNotSelectedTxt"));
        return;
    }
    ExportStableHorse(*FOS, *horse);
}

void TfrmStableInfo::ImportHorse()
{
    if (!FOS)
        return;
    const QString file = AskOpenFileName(this, T("SearchHorseObjectFileTxt"),
                                         T("HorseTxt") + QStringLiteral(" (*.xml *.XML)"),
                                         TPreferences::ExportImportFolder());
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty())
        return;
    try {
        ImportStableHorse(*FOS, file);
    } catch (const std::exception& e) {
        ShowStableError(e);
    }
}

// ---- writing into the stable and closing --------------------------------------------------------

bool TfrmStableInfo::ControlsToStable()
{
    if (!FOS)
        return true;
    // Stops at the first page that refuses its edits, so the pages after it are not written and
    // false is returned.
    for (TStablePage* page : FPages)
        if (!page->StoreEdits())
            return false;
    return true;
}

void TfrmStableInfo::ReleaseStable()
{
    // FOS is cleared before the pages and the book are told, so anything that asks the window for
    // its stable from then on gets null.
    FOS = nullptr;
    for (TStablePage* page : FPages)
        page->StableReleased();
    if (FBook)
        FBook->WindowClosed(this);
    // The book is forgotten after telling it, so it is told at most once even if release runs
    // again.
    FBook = nullptr;
}

void TfrmStableInfo::LetGo()
{
    // A window letting go of its stable commits nothing into it.
    CommitNothingIn(this);
    ReleaseStable();
    FClosed = true;
    close();
}

void TfrmStableInfo::closeEvent(QCloseEvent* Event)
{
    // LetGo sets FClosed before calling close(), so that path, and a window without a stable,
    // closes without the query.
    if (FClosed || !FOS) {
        Event->accept();
        return;
    }
    // When the query throws, close stays true: the error is shown and the window still closes.
    bool close = true;
    try {
        close = StableFormCloseQuery(*FOS, [this] { return ControlsToStable(); });
    } catch (const std::exception& e) {
        ShowStableError(e);
    }
    if (!close) {
        Event->ignore();
        return;
    }
    // FormClose: the window lets go of the stable and leaves the book.
    FClosed = true;
    ReleaseStable();
    QMdiSubWindow::closeEvent(Event);
    Event->accept();
}
