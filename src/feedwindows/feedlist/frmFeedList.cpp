/*
 * Hosts the feed list pages in one tab widget, and passes itself to every page as the page host.
 * FModel decides which pages are visible, which is active and which page a request really lands
 * on. The window copies those decisions onto the tabs. A tab change flows through pcFormChange:
 * the model dispatches, visibility is applied, the chosen page fills, and visibility is computed
 * again. List changes broadcast by the register notifier reach only the active page and the
 * summary header. Closing asks FModel.CloseQuery, and FClosing lets a repeated close pass without
 * asking again.
 */
#include "feedwindows/feedlist/frmFeedList.h"

#include "feedwindows/feedlist/FeedListComparePage.h"
#include "feedwindows/feedlist/FeedListCopyPage.h"
#include "feedwindows/feedlist/FeedListExportPage.h"
#include "feedwindows/feedlist/FeedListFeedPage.h"
#include "feedwindows/feedlist/FeedListNewFeedPage.h"
#include "feedwindows/feedlist/FeedListPricesPage.h"
#include "feedwindows/feedlist/FeedListSummaryPage.h"
#include "feedwindows/feedlist/FeedListUserFeedsPage.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerBase.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "foundation/ui/uMdiSubWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/notify/uRegisterNotifier.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

// ---- creation -----------------------------------------------------------------------------

TfrmFeedListInfo::TfrmFeedListInfo(TFeedList* List, QWidget* Parent) : QWidget(Parent), FModel(List)
{
    Named(this, "frmFeedListInfo");
    setMaximumWidth(1200);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    pcForm = NewNamed<QTabWidget>(this, "pcForm");
    pcForm->setIconSize(QSize(20, 20));
    pcForm->setStyleSheet(QStringLiteral("QTabBar::tab { height: 28px; }"));
    layout->addWidget(pcForm);

    // Tabs are added in FPages order. The rest of the file treats a tab index as a page value,
    // which holds only while iterating FPages yields pages in page order.
    FPages[IFeedListWindows::pgFeedList] = SummaryPage = new TFeedListSummaryPage(*this, pcForm);
    FPages[IFeedListWindows::pgCopyFeeds] = CopyPage = new TFeedCopyPage(*this, pcForm);
    FPages[IFeedListWindows::pgFeed] = FeedPage = new TFeedAnalysisPage(*this, pcForm);
    FPages[IFeedListWindows::pgNewFeed] = NewFeedPage = new TNewFeedPage(*this, pcForm);
    FPages[IFeedListWindows::pgFeedPrices] = PricesPage = new TFeedPricesPage(*this, pcForm);
    FPages[IFeedListWindows::pgCompareFeeds] = ComparePage = new TFeedComparePage(*this, pcForm);
    FPages[IFeedListWindows::pgExportImport] = ExportPage = new TFeedListExportPage(*this, pcForm);
    FPages[IFeedListWindows::pgManageUserFeeds] = UserFeedsPage = new TUserFeedsPage(*this, pcForm);
    for (TFeedListPageWidget* page : FPages) {
        // The page scrolls where the window is smaller than the page.
        ScrollPageContent(page, QSize(640, 440));
        pcForm->addTab(page, QString());
    }
    // Without a list, the window has no list picture, window icon or tab icons.
    if (const TFeedList* list = FModel.List()) {
        const TFeedListKindImages images = FeedListKindImages(*list);
        // The flag slot gets a null pixmap and is left untouched; FormShow fills it later.
        SummaryPage->ShowPictures(dmImageLists().Image40(images.Flag40).pixmap(40, 40), QPixmap());
        setWindowIcon(dmImageLists().Image20(images.Icon20));
        for (int i = 0; i < FeedListPageCount; ++i)
            pcForm->setTabIcon(i, dmImageLists().Image20(FeedListPageImage(TFeedListPage(i), *list)));
    }
    // The model is prepared before Oversett, which calls SetProgramFunctions and so uses the
    // model.
    FModel.FormCreate();
    Oversett();
    connect(pcForm, &QTabWidget::currentChanged, this, [this](int index) {
        // Index -1 (no tabs) and a repeat of the active page are ignored. ApplyVisibility's own
        // setCurrentIndex is blocked and never reaches here.
        if (index < 0 || index == FModel.ActivePage)
            return;
        // The tab bar's arrow keys may stop on a hidden page: they go on to the next page
        // shown that way, or stay where they were.
        const int step = index > FModel.ActivePage ? 1 : -1;
        // Example: active page 2, arrow right to hidden page 3, and page 4 visible, so the walk
        // stops at 4. Running past either end applies the model's visibility again, which restores
        // the active tab.
        while (index >= 0 && index < FeedListPageCount && !FModel.IsVisible(TFeedListPage(index)))
            index += step;
        // A page chosen from the keyboard leaves the focus on the tabs, so that the next
        // arrow key goes on from there.
        const bool fromTabs = pcForm->tabBar()->hasFocus();
        if (index < 0 || index >= FeedListPageCount)
            ApplyVisibility();
        else
            pcFormChange(TFeedListPage(index));
        if (fromTabs)
            pcForm->tabBar()->setFocus(Qt::TabFocusReason);
    });
    // The list's own edits, and those of other windows, reach the page shown.
    connect(&RegisterNotifier(), &TRegisterNotifier::FeedListChanged, this,
            [this](TFeedList* Changed) { FeedListChanged(Changed); });
}

TfrmFeedListInfo::~TfrmFeedListInfo() = default;

QMdiSubWindow* TfrmFeedListInfo::SubWindow() const
{
    // Walks up the parents to the enclosing MDI sub window. Returns null when the form is not
    // inside one.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

// ---- captions -----------------------------------------------------------------------------

void TfrmFeedListInfo::SetTabCaptions()
{
    for (int i = 0; i < FeedListPageCount; ++i)
        pcForm->setTabText(i, FeedListPageCaption(TFeedListPage(i)));
}

void TfrmFeedListInfo::Oversett()
{
    SetTabCaptions();
    for (TFeedListPageWidget* page : FPages)
        page->Oversett();
    // Oversett also resets the user-feed page through its Fill, which clears its selection and
    // results.
    UserFeedsPage->Fill();
    SetProgramFunctions();
}

void TfrmFeedListInfo::InternationalizeNameOfFeedNodes()
{
    SummaryPage->InternationalizeNameOfFeedNodes();
    NewFeedPage->InternationalizeNameOfFeedNodes();
}

void TfrmFeedListInfo::ShowFeedListSummary()
{
    SummaryPage->ShowFeedListSummary();
}

// ---- pages --------------------------------------------------------------------------------

void TfrmFeedListInfo::FormShow()
{
    FModel.FormShow(ServerOnline());
    // The flag is built once per show. The summary receives a null list picture and keeps its own;
    // the feed page gets the same flag.
    const QPixmap flag = QPixmap::fromImage(CountryFlagImage(UserRequirementCountry(), imgEPFlag20));
    SummaryPage->ShowPictures(QPixmap(), flag);
    FeedPage->ShowCountryFlag(flag);
    // Each show starts on the summary page.
    pcFormChange(IFeedListWindows::pgFeedList);
}

TFeedListPage TfrmFeedListInfo::ActivePage() const
{
    // The tab index taken as a page; it is -1 when there is no current tab.
    return TFeedListPage(pcForm->currentIndex());
}

void TfrmFeedListInfo::ApplyVisibility()
{
    // Blocked so that setCurrentIndex does not re-enter the currentChanged handler. The model's
    // active page is what the tabs follow.
    const QSignalBlocker block(pcForm);
    for (int i = 0; i < FeedListPageCount; ++i)
        pcForm->setTabVisible(i, FModel.Visible[i]);
    pcForm->setCurrentIndex(FModel.ActivePage);
}

void TfrmFeedListInfo::SetPageVisibility()
{
    // Visibility depends on whether the server is online, so the state is read anew on each call.
    FModel.SetPageVisibility(ServerOnline());
    ApplyVisibility();
}

void TfrmFeedListInfo::SetProgramFunctions()
{
    // The page visibility follows at once: offline no page may come back.
    FModel.SetProgramFunctions();
    FModel.SetPageVisibility(ServerOnline());
    FeedPage->SetProgramFunctions();
    ApplyVisibility();
}

void TfrmFeedListInfo::ApplyQuickListOptions(const IFeedListWindows::TQuickListWindowOptions& Options)
{
    FModel.ApplyQuickListOptions(Options);
    ApplyVisibility();
}

void TfrmFeedListInfo::pcFormChange(TFeedListPage Page)
{
    // The model may land on a different page than the one asked for, and may decide that nothing
    // is to be filled.
    const TPageDispatch dispatch = FModel.Dispatch(Page, ServerOnline());
    ApplyVisibility();
    if (!dispatch.Fill)
        return;
    // Only the page the model chose is filled; the others fill when they are entered.
    FPages[dispatch.Page]->Fill();
    SetPageVisibility();
}

void TfrmFeedListInfo::FeedListChanged(TFeedList* Changed)
{
    // A change to any other list, or a null one, is ignored.
    if (!Changed || Changed != List())
        return;
    // Hidden pages are filled anew when they are entered.
    const TFeedListPage active = ActivePage();
    // Guarded because ActivePage is -1 when no tab is current.
    if (active >= 0 && active < FeedListPageCount)
        FPages[active]->ListChanged();
    // The header lines are refreshed even when another page is active.
    SummaryPage->ShowFeedListSummary();
}

void TfrmFeedListInfo::OpenNewFeed(const QString& Message)
{
    SetProgramFunctions();
    // The feed page is made visible first, so the dispatch can land on it.
    FModel.SetVisible(IFeedListWindows::pgFeed, true);
    pcFormChange(IFeedListWindows::pgFeed);
    UserNotifier().ShowMessage(Message);
    // The dry-matter question comes after the message, on the feed page already shown.
    FeedPage->AskDryMatter();
}

void TfrmFeedListInfo::cbDonorFeedListChange(const QStringList& DonorNames, int Index)
{
    CopyPage->cbDonorFeedListChange(DonorNames, Index);
}

void TfrmFeedListInfo::ControlsToFeed()
{
    FeedPage->ControlsToFeed();
}

void TfrmFeedListInfo::LetGoOfList()
{
    // A window letting go of its list commits nothing into it.
    CommitNothingIn(this);
    FModel.LetGoOfList();
}

void TfrmFeedListInfo::ShowHelp(TFeedListHelp Button)
{
    // A maximised or minimised sub window is brought back to normal size before help opens.
    if (QMdiSubWindow* sub = SubWindow())
        sub->showNormal();
    const TFeed* feed = FModel.EdFeed();
    // With no feed in edit, the help falls back to the guaranty source.
    const THelpTarget target = FeedListHelpTarget(Button, feed ? feed->FeedSource() : guaranty);
    ShowHelpScreen(target.Caption, target.URL);
}

// ---- close --------------------------------------------------------------------------------

void TfrmFeedListInfo::closeEvent(QCloseEvent* Event)
{
    // Once closing has begun, a further close event is accepted without asking the model again.
    if (FClosing) {
        Event->accept();
        return;
    }
    try {
        // If the model refuses, the window stays open. When the model asks, the feed page is shown
        // so the user sees the feed that held the close back.
        const TFeedListWindowModel::TCloseVerdict verdict = FModel.CloseQuery();
        if (!verdict.CanClose) {
            Event->ignore();
            if (verdict.BackToFeedPage)
                pcFormChange(IFeedListWindows::pgFeed);
            return;
        }
    } catch (const std::exception& e) {
        // Nothing may escape into the event loop: say so, and close.
        UserNotifier().ShowMessage(T("ErrorClosingFeedListTxt") + QStringLiteral("\r\n") + T("CheckFeedsYouWorkedOnTxt") +
                                   QStringLiteral("\r\n\r\n") +
                                   QString::fromUtf8(e.what()));
        // After an error the list is released and the window still closes.
        FModel.LetGoOfList();
    }
    // Set before Closing is emitted, so a close triggered by its handlers passes straight through.
    FClosing = true;
    emit Closing();
    Event->accept();
}

// ---- the inner window -----------------------------------------------------------------------

TfrmFeedListInfo* CreateFeedListWindow(TFeedList* List, QMdiArea& Area)
{
    // Made without a parent; setWidget puts it inside the sub window. WA_DeleteOnClose then
    // deletes the sub window, and the form with it, on close.
    auto* form = new TfrmFeedListInfo(List);
    auto* sub = new QMdiSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWidget(form);
    // The sub window takes the icon the constructor set from the list, if any.
    sub->setWindowIcon(form->windowIcon());
    Area.addSubWindow(sub);
    // The designed size where the main window's area has room, else the area's.
    FitSubWindowInArea(sub, QSize(1130, 655));
    return form;
}

TfrmFeedListInfo* AsFeedListWindow(QObject* Window)
{
    // Accepts either the form itself or the MDI sub window that holds it; anything else gives
    // null.
    if (auto* form = qobject_cast<TfrmFeedListInfo*>(Window))
        return form;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Window))
        return qobject_cast<TfrmFeedListInfo*>(sub->widget());
    return nullptr;
}
