/*
 * Builds and runs the stable window's feeding controls. These are a tab widget on the settings
 * page, with a breed-preselection tab and a quick-feed-list tab, plus two buttons and two menu
 * actions added to the window's top panel and stable menu. The constructor creates the widgets,
 * Oversett then supplies their texts, and FormShow fills the breed combo boxes and the quick-list
 * list. The handlers share the FStable pointer, which can be null and is checked first, and
 * several finish with the window's Oversett. QSignalBlocker guards programmatic changes to the
 * lists and combo boxes so they do not re-enter the click handlers.
 */
#include "frmStableFeeding.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmInfo_Child.h"
#include "horsewindows/stable/frmStable.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/feedlists/uFeedListTexts.h"
#include "nutrition/feeds/uFeedReports.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/horsepages/uStableFeeding.h"
#include "register/stable/uStable.h"
#include "shell/ui/prefs/frmPreferences.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {


// Shows the exception's message to the user; the feed-list handlers catch std::exception and pass
// it here so a failure ends as a message instead of leaving the slot.
void FeedingReport(const std::exception& e) { UserNotifier().ShowMessage(QString::fromStdString(e.what())); }

// Creates a W under Parent and gives it an object name, so the control can be found later with
// findChild; a null Parent leaves the widget parentless until a layout or addTab takes it.
template <typename W>
W* FeedingControl(const char* Name, QWidget* Parent)
{
    auto* w = new W(Parent);
    w->setObjectName(QString::fromLatin1(Name));
    return w;
}

} // namespace

// FStable starts as the window's current stable, and SetStable may replace it later. The two tab
// pages are made parentless and handed to addTab, which parents them to pcStableSettings. They
// must exist before the Build calls, which lay out into them.
TStableFeedingPages::TStableFeedingPages(TfrmStableInfo& Window, QWidget* SettingsPage)
    : QObject(&Window), FWindow(Window), FStable(Window.OS())
{
    setObjectName(QStringLiteral("StableFeedingPages"));
    // The vertical layout makes the tab widget fill the settings page.
    auto* layout = new QVBoxLayout(SettingsPage);
    pcStableSettings = FeedingControl<QTabWidget>("pcStableSettings", SettingsPage);
    layout->addWidget(pcStableSettings);
    tsPreselectBreed = FeedingControl<QWidget>("tsPreselectBreed", nullptr);
    tsPreselectQuickFeedList = FeedingControl<QWidget>("tsPreselectQuickFeedList", nullptr);
    // Captions stay empty here; Oversett finds each tab by indexOf and sets its translated text.
    pcStableSettings->addTab(tsPreselectBreed, QString());
    pcStableSettings->addTab(tsPreselectQuickFeedList, QString());
    BuildBreedPage();
    BuildQuickListPage();
    BuildInformationControls();
}

void TStableFeedingPages::BuildInformationControls()
{
    // Below the stable's name in the top panel: the update line, the feed list and the
    // price synchronisation.
    auto* top = FWindow.findChild<QFrame*>(QStringLiteral("paStableTop"));
    // The controls join the top panel's row only when that panel exists and has a horizontal
    // layout; otherwise they are parented to the top frame, or to tsInformation when there is
    // none, but placed in no layout.
    auto* row = top ? qobject_cast<QHBoxLayout*>(top->layout()) : nullptr;
    QWidget* parent = top ? static_cast<QWidget*>(top) : FWindow.tsInformation;
    lblStableAndFeedListUpdate = FeedingControl<QLabel>("lblStableAndFeedListUpdate", parent);
    lblStableAndFeedListUpdate->setTextFormat(Qt::PlainText);
    btnShowStableFeedList = FeedingControl<QPushButton>("btnShowStableFeedList", parent);
    btnSyncFeedPrices = FeedingControl<QPushButton>("btnSyncFeedPrices", parent);
    // The stable-name label is lifted out of the row into a new column with the update line below
    // it, and the column takes the name's old index with stretch factor 1; without a name label in
    // the row the column is appended. For example, with the name at index 2 the column goes in at
    // 2 and the button column at 3.
    if (row) {
        auto* name = top->findChild<QLabel*>(QStringLiteral("lblStableName"));
        const int at = name ? row->indexOf(name) : -1;
        auto* column = new QVBoxLayout;
        if (at >= 0) {
            row->removeWidget(name);
            column->addWidget(name);
        }
        column->addWidget(lblStableAndFeedListUpdate);
        row->insertLayout(at >= 0 ? at : row->count(), column, 1);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(btnShowStableFeedList);
        buttons->addWidget(btnSyncFeedPrices);
        // indexOf is asked again because at is -1 when the column was appended at the end.
        row->insertLayout(row->indexOf(column) + 1, buttons);
    }
    connect(btnShowStableFeedList, &QPushButton::clicked, this, [this] { btnShowStableFeedListClick(); });
    connect(btnSyncFeedPrices, &QPushButton::clicked, this, [this] { btnSyncFeedPricesClick(); });

    // The two actions exist only when the window has a miStable menu; otherwise the fields stay
    // null, which is why Oversett tests them.
    if (auto* menu = FWindow.findChild<QMenu*>(QStringLiteral("miStable"))) {
        auto* horses = FWindow.findChild<QMenu*>(QStringLiteral("miStableHorses"));
        // With no miStableHorses submenu, before is null and insertAction appends both actions and
        // the separator at the end of the menu.
        QAction* before = horses ? horses->menuAction() : nullptr;
        miStableFeedlist = new QAction(menu);
        miStableFeedlist->setObjectName(QStringLiteral("miStableFeedlist"));
        miNewStableFeed = new QAction(menu);
        miNewStableFeed->setObjectName(QStringLiteral("miNewStableFeed"));
        menu->insertAction(before, miStableFeedlist);
        menu->insertAction(before, miNewStableFeed);
        menu->insertSeparator(before);
        // The menu item and btnShowStableFeedList share one handler.
        connect(miStableFeedlist, &QAction::triggered, this, [this] { btnShowStableFeedListClick(); });
        connect(miNewStableFeed, &QAction::triggered, this, [this] { miNewStableFeedClick(); });
    }
}

void TStableFeedingPages::BuildQuickListPage()
{
    QWidget* p = tsPreselectQuickFeedList;
    auto* layout = new QVBoxLayout(p);
    lblSelectedQuickList = FeedingControl<QLabel>("lblSelectedQuickList", p);
    lblSelectedQuickList->setTextFormat(Qt::PlainText);
    QFont bold = lblSelectedQuickList->font();
    bold.setBold(true);
    lblSelectedQuickList->setFont(bold);
    layout->addWidget(lblSelectedQuickList);
    auto* tools = new QHBoxLayout;
    btnSelectQuickFeedList = FeedingControl<QToolButton>("btnSelectQuickFeedList", p);
    btnDeselectQuickFeedList = FeedingControl<QToolButton>("btnDeselectQuickFeedList", p);
    btnEditQuickFeedLists = FeedingControl<QToolButton>("btnEditQuickFeedLists", p);
    btnShowQuickFeedPrices = FeedingControl<QToolButton>("btnShowQuickFeedPrices", p);
    btnHelpQuickFeedLists = FeedingControl<QToolButton>("btnHelpQuickFeedLists", p);
    // Text-only tool buttons that take keyboard focus, pushed to the left by the stretch added
    // after them.
    for (QToolButton* b : {btnSelectQuickFeedList, btnDeselectQuickFeedList, btnEditQuickFeedLists,
                           btnShowQuickFeedPrices, btnHelpQuickFeedLists}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFocusPolicy(Qt::StrongFocus);
        tools->addWidget(b);
    }
    tools->addStretch(1);
    layout->addLayout(tools);
    auto* lists = new QHBoxLayout;
    lbQuickFeedLists = FeedingControl<QListWidget>("lbQuickFeedLists", p);
    lbFeeds = FeedingControl<QListWidget>("lbFeeds", p);
    // The feeds list gets twice the width of the quick-list list (stretch 1 to 2).
    lists->addWidget(lbQuickFeedLists, 1);
    lists->addWidget(lbFeeds, 2);
    layout->addLayout(lists, 1);

    // Both a click and a change of current row, also from the keyboard, show the list's feeds
    // without making it the stable's list.
    connect(lbQuickFeedLists, &QListWidget::itemClicked, this, [this] { lbQuickFeedListsClick(); });
    connect(lbQuickFeedLists, &QListWidget::currentRowChanged, this, [this] { lbQuickFeedListsClick(); });
    // Activation (double click or Enter) makes the list the stable's active quick list without the
    // confirmation that btnSelectQuickFeedList asks for.
    connect(lbQuickFeedLists, &QListWidget::itemActivated, this, [this] { lbQuickFeedListsDblClick(); });
    connect(lbFeeds, &QListWidget::itemActivated, this, [this] { lbFeedsDblClick(); });
    connect(btnSelectQuickFeedList, &QToolButton::clicked, this, [this] { btnSelectQuickFeedListClick(); });
    connect(btnDeselectQuickFeedList, &QToolButton::clicked, this, [this] { btnDeselectQuickFeedListClick(); });
    connect(btnEditQuickFeedLists, &QToolButton::clicked, this, [this] { btnEditQuickFeedListsClick(); });
    connect(btnShowQuickFeedPrices, &QToolButton::clicked, this, [this] { btnShowQuickFeedPricesClick(); });
    // After the help screen the page is redrawn from the stable's state.
    connect(btnHelpQuickFeedLists, &QToolButton::clicked, this, [this] {
        ShowHelpScreen(T("HelpTxt"), TPreferences::QuickFeedsHelpStableURL());
        ShowSelectedQuickFeedList();
    });
}

void TStableFeedingPages::BuildBreedPage()
{
    QWidget* p = tsPreselectBreed;
    auto* layout = new QVBoxLayout(p);
    lblPreselectedStableFavouriteBreed = FeedingControl<QLabel>("lblPreselectedStableFavouriteBreed", p);
    lblPreselectedStableFavouriteBreed->setTextFormat(Qt::PlainText);
    QFont big = lblPreselectedStableFavouriteBreed->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    lblPreselectedStableFavouriteBreed->setFont(big);
    layout->addWidget(lblPreselectedStableFavouriteBreed);
    auto* grid = new QGridLayout;
    lblStandardBreeds = FeedingControl<QLabel>("lblStandardBreeds", p);
    cbStandardBreed = FeedingControl<QComboBox>("cbStandardBreed", p);
    lblUserBreed = FeedingControl<QLabel>("lblUserBreed", p);
    cbUserBreeds = FeedingControl<QComboBox>("cbUserBreeds", p);
    // The buddies let each label's mnemonic move focus to its combo box.
    lblStandardBreeds->setBuddy(cbStandardBreed);
    lblUserBreed->setBuddy(cbUserBreeds);
    for (QComboBox* box : {cbStandardBreed, cbUserBreeds})
        box->setMinimumWidth(260);
    grid->addWidget(lblStandardBreeds, 0, 0);
    grid->addWidget(cbStandardBreed, 0, 1);
    grid->addWidget(lblUserBreed, 1, 0);
    grid->addWidget(cbUserBreeds, 1, 1);
    // The stretch in the empty third column keeps the combo boxes near their minimum width instead
    // of filling the row.
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    btnCancelBreedPreselection = FeedingControl<QPushButton>("btnCancelBreedPreselection", p);
    row->addWidget(btnCancelBreedPreselection);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);

    // activated is emitted only for a user choice, so the programmatic setCurrentIndex calls in
    // InitBreedPreselection and ResetBreedBox store no preselection; the flag marks the user's own
    // breeds.
    connect(cbStandardBreed, &QComboBox::activated, this, [this] { cbStandardBreedChange(false); });
    connect(cbUserBreeds, &QComboBox::activated, this, [this] { cbStandardBreedChange(true); });
    connect(btnCancelBreedPreselection, &QPushButton::clicked, this, [this] { btnCancelBreedPreselectionClick(); });
}

// Sets the translated captions, tooltips and accessible names, then refreshes the update line, the
// quick-list selection and the preselected-breed label from the stable, so it can be run again
// after a language or data change.
void TStableFeedingPages::Oversett()
{
    pcStableSettings->setTabText(pcStableSettings->indexOf(tsPreselectBreed), T("PreselectedBreedTxt"));
    pcStableSettings->setTabText(pcStableSettings->indexOf(tsPreselectQuickFeedList), T("QuickFeedListTxt"));
    // The menu actions are null when the window had no stable menu.
    if (miStableFeedlist)
        miStableFeedlist->setText(T("StableFeedListTxt"));
    if (miNewStableFeed)
        miNewStableFeed->setText(T("NewFeedTxt"));
    btnShowStableFeedList->setText(T("StableFeedListTxt"));
    btnSyncFeedPrices->setText(T("FeedPricesTxt"));
    btnSyncFeedPrices->setToolTip(T("UpdateFeedPricesForHorsesTxt"));
    btnSelectQuickFeedList->setText(T("SelectTxt"));
    btnDeselectQuickFeedList->setText(T("ResetTxt"));
    btnEditQuickFeedLists->setText(T("EditTxt"));
    btnShowQuickFeedPrices->setText(T("FeedPricesTxt"));
    btnHelpQuickFeedLists->setText(T("HelpTxt"));
    lbQuickFeedLists->setToolTip(T("FeedsTxt"));
    lbQuickFeedLists->setAccessibleName(T("QuickFeedListTxt"));
    lbFeeds->setAccessibleName(T("FeedsTxt"));
    lblStandardBreeds->setText(T("BreedTxt"));
    lblUserBreed->setText(T("UserDefinedTxt"));
    cbStandardBreed->setAccessibleName(T("BreedTxt"));
    cbUserBreeds->setAccessibleName(T("UserDefinedTxt"));
    btnCancelBreedPreselection->setText(T("ResetTxt"));
    if (FStable)
        lblStableAndFeedListUpdate->setText(StableFeedListUpdateText(*FStable));
    ShowSelectedQuickFeedList();
    ShowPreselectedBreed();
}

// Breed boxes first, then the quick lists; each part ends by redrawing its own labels and buttons.
void TStableFeedingPages::FormShow()
{
    InitBreedPreselection();
    FillQuickFeedLists();
}

// ---- stable feed list -----------------------------------------------------------------------

void TStableFeedingPages::btnShowStableFeedListClick()
{
    // Runs ManageFeedListCompleteness on the stable's feed list under its own name and lets the
    // window refresh through Oversett. Only then does it open the feed-list window; a
    // std::exception from any of these steps becomes a message.
    if (!FStable)
        return;
    try {
        TFeedList& list = FStable->StableFeedList();
        list.ManageFeedListCompleteness(false, list.FeedListName);
        FWindow.Oversett();
        list.ShowfrmFeedListInfo();
    } catch (const std::exception& e) {
        FeedingReport(e);
    }
}

void TStableFeedingPages::miNewStableFeedClick()
{
    if (!FStable)
        return;
    try {
        TFeedList& list = FStable->StableFeedList();
        // The window is opened first so the registry can return it; switching it to the new-feed
        // page happens only when both the registry and a window for this list are found.
        list.ShowfrmFeedListInfo();
        if (IFeedListWindows* windows = FeedListWindows())
            if (QObject* window = windows->FeedListInfoOf(&list))
                windows->pcFormChange(window, IFeedListWindows::pgNewFeed);
    } catch (const std::exception& e) {
        FeedingReport(e);
    }
}

void TStableFeedingPages::btnSyncFeedPricesClick()
{
    if (!FStable)
        return;
    // Copies the prices through SyncStableFeedPrices and confirms with a message built from the
    // FeedPricesTxt and lowercased UpdatedTxt texts; unlike the other feed-list handlers this one
    // has no try block.
    SyncStableFeedPrices(*FStable);
    UserNotifier().ShowMessage(T("FeedPricesTxt") + u' ' + TLower("UpdatedTxt"));
}

// ---- quick feed list ------------------------------------------------------------------------------

bool TStableFeedingPages::UsesQuickList() const { return FStable && StableQuickFeedListSource(*FStable); }

void TStableFeedingPages::FillQuickFeedLists()
{
    // The blocker keeps clear and addItems from emitting currentRowChanged, which would run
    // lbQuickFeedListsClick on a half-filled list.
    const QSignalBlocker block(lbQuickFeedLists);
    lbQuickFeedLists->clear();
    const QStringList names = QuickFeedListNames();
    if (!names.isEmpty()) {
        lbQuickFeedLists->addItems(names);
        // The stored name is activated again only while it is still one of the listed names;
        // otherwise it is left as it is.
        if (FStable && names.contains(FStable->QuickFeedListName))
            FStable->SetActiveQuickFeedList(FStable->QuickFeedListName);
    }
    // The feeds list is refilled below only when the stable uses a quick list.
    lbFeeds->clear();
    ShowSelectedQuickFeedList();
}

void TStableFeedingPages::ShowSelectedQuickFeedList()
{
    if (!FStable)
        return;
    // The label is set before the branches, so it also updates when the stable uses no quick list.
    lblSelectedQuickList->setText(SelectedQuickListText(*FStable));
    // When the stable uses a quick list, its row becomes current with signals blocked, so the
    // click handler does not run, and its feeds are listed. Otherwise a current row that still
    // shows the stable's list name loses its current status.
    if (UsesQuickList()) {
        const QList<QListWidgetItem*> found = lbQuickFeedLists->findItems(FStable->QuickFeedListName, Qt::MatchExactly);
        if (!found.isEmpty() && lbQuickFeedLists->currentItem() != found.first()) {
            const QSignalBlocker block(lbQuickFeedLists);
            lbQuickFeedLists->setCurrentItem(found.first());
        }
        ShowQuickFeedListFeeds(FStable->QuickFeedListName);
    } else if (lbQuickFeedLists->count() > 0 && lbQuickFeedLists->currentRow() >= 0 &&
               lbQuickFeedLists->currentItem()->text() == FStable->QuickFeedListName) {
        // The list left the user's collection: nothing is selected any more.
        const QSignalBlocker block(lbQuickFeedLists);
        lbQuickFeedLists->setCurrentRow(-1);
    }
    // Button states come last because they read the current item set above.
    UpdateQuickListButtons();
}

void TStableFeedingPages::UpdateQuickListButtons()
{
    // Select, reset and edit need a current item that is also selected, since clearSelection can
    // leave a current item unselected; the price button depends on the stable, not on the list.
    const bool selected = lbQuickFeedLists->currentItem() && lbQuickFeedLists->currentItem()->isSelected();
    btnSelectQuickFeedList->setEnabled(selected);
    btnDeselectQuickFeedList->setEnabled(selected);
    btnEditQuickFeedLists->setEnabled(selected);
    btnShowQuickFeedPrices->setEnabled(UsesQuickList());
}

void TStableFeedingPages::ShowQuickFeedListFeeds(const QString& Name)
{
    // Replaces the feeds list's contents with the feed names QuickFeedListFeedNames returns for
    // Name.
    lbFeeds->clear();
    lbFeeds->addItems(QuickFeedListFeedNames(Name));
}

void TStableFeedingPages::lbQuickFeedListsClick()
{
    // A preview only: the stable's quick list is not changed.
    if (QListWidgetItem* item = lbQuickFeedLists->currentItem())
        ShowQuickFeedListFeeds(item->text());
    UpdateQuickListButtons();
}

void TStableFeedingPages::lbQuickFeedListsDblClick()
{
    QListWidgetItem* item = lbQuickFeedLists->currentItem();
    if (!FStable || !item)
        return;
    // Activates without asking and lets the window refresh through Oversett.
    FStable->SetActiveQuickFeedList(item->text());
    ShowQuickFeedListFeeds(item->text());
    FWindow.Oversett();
}

void TStableFeedingPages::btnSelectQuickFeedListClick()
{
    QListWidgetItem* item = lbQuickFeedLists->currentItem();
    if (!FStable || !item)
        return;
    const QString name = item->text();
    // The question shows the quoted list name followed by the lowercased SelectedTxt; only Ok
    // activates the list.
    const TDialogAnswer answer = UserNotifier().Ask(
        TDialogKind::ContinueCancel, T("QuickFeedListTxt"), u'"' + name + QStringLiteral("\" ") + TLower("SelectedTxt"));
    if (answer == TDialogAnswer::Ok) {
        FStable->SetActiveQuickFeedList(name);
        ShowQuickFeedListFeeds(name);
        FWindow.Oversett();
        // The window is switched to its information page before pcFormChange is called directly,
        // so that call runs with the information page current.
        FWindow.pcForm->setCurrentWidget(FWindow.tsInformation);
        FWindow.pcFormChange();
        return;
    }
    // On cancel the window is only refreshed.
    FWindow.Oversett();
}

void TStableFeedingPages::btnDeselectQuickFeedListClick()
{
    if (!FStable)
        return;
    {
        // The blocker's scope ends before the stable's name is cleared, so neither
        // setCurrentRow(-1) nor clearSelection reaches the click handler.
        const QSignalBlocker block(lbQuickFeedLists);
        lbQuickFeedLists->setCurrentRow(-1);
        lbQuickFeedLists->clearSelection();
    }
    // The stable's quick-list name is emptied and the feeds list cleared to match before the
    // window refreshes.
    FStable->QuickFeedListName.clear();
    lbFeeds->clear();
    FWindow.Oversett();
}

void TStableFeedingPages::btnEditQuickFeedListsClick()
{
    if (!FStable)
        return;
    // Without a quick list in use there is nothing to edit: a message, then the page is redrawn.
    if (!UsesQuickList()) {
        UserNotifier().ShowMessage(T("QuickFeedListTxt") + u' ' + TLower("NotSelectedTxt"));
        ShowSelectedQuickFeedList();
        return;
    }
    // The window records its settings page, with the quick-list tab current, as the page to return
    // to before the preferences editor opens.
    FWindow.SetActivePageWhenReturning(FWindow.tsStableSettings);
    pcStableSettings->setCurrentWidget(tsPreselectQuickFeedList);
    try {
        EditQuickFeedListInPreferences(FStable->QuickFeedListName);
    } catch (const std::exception& e) {
        FeedingReport(e);
    }
    // Runs whether or not the edit threw, so changes made in the editor show at once.
    ShowSelectedQuickFeedList();
}

void TStableFeedingPages::btnShowQuickFeedPricesClick()
{
    // UsesQuickList also ensures FStable is not null for the lines below.
    if (!UsesQuickList())
        return;
    TFeedList& list = FStable->QuickFeedList();
    // Prices are shown only when PricedFeedCount reports at least one feed; otherwise the message
    // names the list.
    if (PricedFeedCount(list) > 0) {
        FWindow.SetActivePageWhenReturning(FWindow.tsStableSettings);
        ShowHtmlWindow(GetAllFeedPricesAsHTML(list), T("FeedPricesTxt"), wtWide, false);
    } else {
        UserNotifier().ShowMessage(T("FeedPricesTxt") + u' ' + TLower("MissingTxt") + QStringLiteral(": ") +
                                   FStable->QuickFeedListName);
    }
    ShowSelectedQuickFeedList();
}

void TStableFeedingPages::lbFeedsDblClick()
{
    QListWidgetItem* item = lbFeeds->currentItem();
    if (!FStable || !item)
        return;
    // The name is read before the selection is cleared, since clearing leaves no current item.
    const QString name = item->text();
    lbFeeds->clearSelection();
    lbFeeds->setCurrentRow(-1, QItemSelectionModel::Clear);
    // The feed is looked up in the stable feed list, not in the quick list; a name not found there
    // opens nothing.
    if (const std::shared_ptr<TFeed> feed = FStable->StableFeedList().GetFeed(name))
        ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed), name, wtWide, false);
    ShowSelectedQuickFeedList();
}

// ---- breed preselection ---------------------------------------------------------------------------

const TBreed* TStableFeedingPages::SelectedBreed() const { return BreedOfGlobalName(FSelectedBreed); }

void TStableFeedingPages::ResetBreedBox(QComboBox* Box)
{
    // Signals are blocked and the index set to -1, so the box shows the placeholder prompt without
    // emitting a change.
    const QSignalBlocker block(Box);
    Box->setPlaceholderText(FSelectBreedText);
    Box->setCurrentIndex(-1);
}

void TStableFeedingPages::InitBreedPreselection()
{
    // The prompt text is built first because ResetBreedBox, called in the loop below, uses it.
    FSelectBreedText = T("SelectTxt") + u' ' + TLower("BreedTxt");
    const TBreed* breed = FStable ? PreselectedStableBreed(*FStable) : nullptr;
    FSelectedBreed = breed ? breed->GlobalName : QString();
    // Both collections are asked for the names of the active country only, and each result is
    // sorted case-insensitively.
    const int country = TPreferences::ActiveCountry();
    QStringList standard, user;
    if (GStandardBreeds())
        GStandardBreeds()->GetBreedNames(country, standard);
    if (GUserBreeds())
        GUserBreeds()->GetBreedNames(country, user);
    standard.sort(Qt::CaseInsensitive);
    user.sort(Qt::CaseInsensitive);
    // The user's combo box and its label are hidden when the user has no breeds for this country.
    lblUserBreed->setVisible(!user.isEmpty());
    cbUserBreeds->setVisible(!user.isEmpty());
    const std::pair<QComboBox*, const QStringList*> boxes[] = {{cbStandardBreed, &standard}, {cbUserBreeds, &user}};
    // Each box is refilled with signals off and left showing the prompt.
    for (const auto& [box, names] : boxes) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(*names);
        ResetBreedBox(box);
    }
    if (breed) {
        const QString shown = breed->DisplayName(country);
        // The preselected breed goes to the user's box only when the user collection returns the
        // very same object for its global name, otherwise to the standard box. It is found there
        // by display name; findText gives -1 when the name is absent, which leaves the prompt.
        const bool own = GUserBreeds() && GUserBreeds()->GetBreed(breed->GlobalName) == breed;
        QComboBox* box = own ? cbUserBreeds : cbStandardBreed;
        const QSignalBlocker block(box);
        box->setCurrentIndex(box->findText(shown));
    }
    ShowPreselectedBreed();
}

void TStableFeedingPages::cbStandardBreedChange(bool User)
{
    if (!FStable)
        return;
    // The other box is reset, so only one box shows a choice.
    QComboBox* box = User ? cbUserBreeds : cbStandardBreed;
    ResetBreedBox(User ? cbStandardBreed : cbUserBreeds);
    // A null result means the text was not accepted as a breed; a message follows and
    // FSelectedBreed keeps its old value.
    const TBreed* breed = PreselectStableBreed(*FStable, box->currentText(), User);
    if (!breed) {
        UserNotifier().ShowMessage(T("InvalidTxt") + u' ' + TLower("BreedTxt") + QStringLiteral("\r\n") +
                                   T("SelectNewTxt") + u' ' + TLower("BreedTxt"));
        return;
    }
    FSelectedBreed = breed->GlobalName;
    ShowPreselectedBreed();
    lblStableAndFeedListUpdate->setText(StableFeedListUpdateText(*FStable));
}

void TStableFeedingPages::btnCancelBreedPreselectionClick()
{
    // The page's choice and both boxes are reset before the stored value.
    FSelectedBreed.clear();
    ResetBreedBox(cbStandardBreed);
    ResetBreedBox(cbUserBreeds);
    // The stored preselection goes too: new horses would still get it otherwise.
    if (FStable) {
        FStable->SetPreSelectedBreedGlobalName(QString());
        lblStableAndFeedListUpdate->setText(StableFeedListUpdateText(*FStable));
    }
    ShowPreselectedBreed();
}

void TStableFeedingPages::ShowPreselectedBreed()
{
    // The label is built from the stable and from SelectedBreed, which looks up the stored global
    // name again.
    if (FStable)
        lblPreselectedStableFavouriteBreed->setText(PreselectedBreedLabel(*FStable, SelectedBreed()));
}
