/*
 * Builds the stable's settings page as two tabs: one preselects a breed for the stable, the other
 * chooses its quick feed list. On the breed tab, standard and user breeds of the active country
 * fill two combo boxes. Choosing in one clears the other and stores the preselection through
 * PreselectStableBreed, and FSelectedBreed keeps the chosen global name for the label. On the
 * quick list tab, the user's quick feed lists are listed with the feeds of the one clicked.
 * Clicking only previews, while activating an item or the select button makes it the stable's
 * list. ShowSelectedQuickFeedList brings the label, current row, feeds and buttons back in line
 * with the stable after each action. QSignalBlockers keep row changes made by code from reaching
 * the click handlers.
 */
#include "StableSettingsPage.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/WidgetNames.h"
#include "foundation/ui/frmInfo_Child.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/feedlists/uFeedListTexts.h"
#include "nutrition/feeds/uFeedReports.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/stablepages/uStableFeeding.h"
#include "register/stable/uStable.h"
#include "shell/ui/prefs/frmPreferences.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Tabs are added without text, and Retranslate names them by their index. ConnectQuickList must
// come after BuildQuickListPage, because it connects that page's widgets.
TStableSettingsPage::TStableSettingsPage(IStablePageHost& Host) : TStablePage(Host, "tsStableSettings")
{
    auto* layout = new QVBoxLayout(this);
    pcStableSettings = NewNamed<QTabWidget>(this, "pcStableSettings");
    layout->addWidget(pcStableSettings);
    tsPreselectBreed = BuildBreedPage();
    tsPreselectQuickFeedList = BuildQuickListPage();
    pcStableSettings->addTab(tsPreselectBreed, QString());
    pcStableSettings->addTab(tsPreselectQuickFeedList, QString());
    ConnectQuickList();
}

QWidget* TStableSettingsPage::BuildBreedPage()
{
    // The page has no parent here. addTab gives it the tab widget as parent.
    auto* p = NewNamed<QWidget>(nullptr, "tsPreselectBreed");
    auto* layout = new QVBoxLayout(p);
    lblPreselectedStableFavouriteBreed = NewNamed<QLabel>(p, "lblPreselectedStableFavouriteBreed");
    lblPreselectedStableFavouriteBreed->setTextFormat(Qt::PlainText);
    QFont big = lblPreselectedStableFavouriteBreed->font();
    big.setBold(true);
    // The preselection label is bold and two points larger than the default font.
    big.setPointSize(big.pointSize() + 2);
    lblPreselectedStableFavouriteBreed->setFont(big);
    layout->addWidget(lblPreselectedStableFavouriteBreed);
    auto* grid = new QGridLayout;
    lblStandardBreeds = NewNamed<QLabel>(p, "lblStandardBreeds");
    cbStandardBreed = NewNamed<QComboBox>(p, "cbStandardBreed");
    lblUserBreed = NewNamed<QLabel>(p, "lblUserBreed");
    cbUserBreeds = NewNamed<QComboBox>(p, "cbUserBreeds");
    lblStandardBreeds->setBuddy(cbStandardBreed);
    lblUserBreed->setBuddy(cbUserBreeds);
    for (QComboBox* box : {cbStandardBreed, cbUserBreeds})
        box->setMinimumWidth(260);
    grid->addWidget(lblStandardBreeds, 0, 0);
    grid->addWidget(cbStandardBreed, 0, 1);
    grid->addWidget(lblUserBreed, 1, 0);
    grid->addWidget(cbUserBreeds, 1, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    btnCancelBreedPreselection = NewNamed<QPushButton>(p, "btnCancelBreedPreselection");
    row->addWidget(btnCancelBreedPreselection);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    // activated comes only from a user choice, not from setCurrentIndex in code, so filling and
    // resetting the boxes never store a breed.
    connect(cbStandardBreed, &QComboBox::activated, this, [this] { BreedChosen(false); });
    connect(cbUserBreeds, &QComboBox::activated, this, [this] { BreedChosen(true); });
    connect(btnCancelBreedPreselection, &QPushButton::clicked, this, [this] { CancelBreed(); });
    return p;
}

QWidget* TStableSettingsPage::BuildQuickListPage()
{
    auto* p = NewNamed<QWidget>(nullptr, "tsPreselectQuickFeedList");
    auto* layout = new QVBoxLayout(p);
    lblSelectedQuickList = NewNamed<QLabel>(p, "lblSelectedQuickList");
    lblSelectedQuickList->setTextFormat(Qt::PlainText);
    QFont bold = lblSelectedQuickList->font();
    bold.setBold(true);
    lblSelectedQuickList->setFont(bold);
    layout->addWidget(lblSelectedQuickList);
    auto* tools = new QHBoxLayout;
    btnSelectQuickFeedList = NewNamed<QToolButton>(p, "btnSelectQuickFeedList");
    btnDeselectQuickFeedList = NewNamed<QToolButton>(p, "btnDeselectQuickFeedList");
    btnEditQuickFeedLists = NewNamed<QToolButton>(p, "btnEditQuickFeedLists");
    btnShowQuickFeedPrices = NewNamed<QToolButton>(p, "btnShowQuickFeedPrices");
    btnHelpQuickFeedLists = NewNamed<QToolButton>(p, "btnHelpQuickFeedLists");
    for (QToolButton* b : {btnSelectQuickFeedList, btnDeselectQuickFeedList, btnEditQuickFeedLists,
                           btnShowQuickFeedPrices, btnHelpQuickFeedLists}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFocusPolicy(Qt::StrongFocus);
        tools->addWidget(b);
    }
    tools->addStretch(1);
    layout->addLayout(tools);
    auto* lists = new QHBoxLayout;
    lbQuickFeedLists = NewNamed<QListWidget>(p, "lbQuickFeedLists");
    lbFeeds = NewNamed<QListWidget>(p, "lbFeeds");
    lists->addWidget(lbQuickFeedLists, 1);
    lists->addWidget(lbFeeds, 2);
    layout->addLayout(lists, 1);
    return p;
}

void TStableSettingsPage::ConnectQuickList()
{
    // Both clicks and row changes, such as those from arrow keys, preview the list's feeds. Code
    // that sets the row blocks these signals.
    connect(lbQuickFeedLists, &QListWidget::itemClicked, this, [this] { QuickListClicked(); });
    connect(lbQuickFeedLists, &QListWidget::currentRowChanged, this, [this] { QuickListClicked(); });
    connect(lbQuickFeedLists, &QListWidget::itemActivated, this, [this] { QuickListChosen(); });
    connect(lbFeeds, &QListWidget::itemActivated, this, [this] { FeedChosen(); });
    connect(btnSelectQuickFeedList, &QToolButton::clicked, this, [this] { SelectQuickList(); });
    connect(btnDeselectQuickFeedList, &QToolButton::clicked, this, [this] { DeselectQuickList(); });
    connect(btnEditQuickFeedLists, &QToolButton::clicked, this, [this] { EditQuickList(); });
    connect(btnShowQuickFeedPrices, &QToolButton::clicked, this, [this] { ShowQuickListPrices(); });
    // After the help screen the selection is shown again.
    connect(btnHelpQuickFeedLists, &QToolButton::clicked, this, [this] {
        ShowHelpScreen(T("HelpTxt"), TPreferences::QuickFeedsHelpStableURL());
        ShowSelectedQuickFeedList();
    });
}

QString TStableSettingsPage::Caption() const { return T("SettingsTxt"); }

void TStableSettingsPage::Retranslate()
{
    pcStableSettings->setTabText(pcStableSettings->indexOf(tsPreselectBreed), T("PreselectedBreedTxt"));
    pcStableSettings->setTabText(pcStableSettings->indexOf(tsPreselectQuickFeedList), T("QuickFeedListTxt"));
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
    // The selected list and breed labels are built from translations, so they are rebuilt here.
    ShowSelectedQuickFeedList();
    ShowPreselectedBreed();
}

void TStableSettingsPage::Fill(TStable& Stable)
{
    FillBreeds(Stable);
    FillQuickFeedLists(Stable);
}

// ---- quick feed list ------------------------------------------------------------------------------

bool TStableSettingsPage::UsesQuickList() const { return Stable() && StableQuickFeedListSource(*Stable()); }

void TStableSettingsPage::FillQuickFeedLists(TStable& Stable)
{
    {
        // Blocked so that clearing and refilling do not fire currentRowChanged and preview a list.
        const QSignalBlocker block(lbQuickFeedLists);
        lbQuickFeedLists->clear();
        const QStringList names = QuickFeedListNames();
        lbQuickFeedLists->addItems(names);
        // The stable's copy of its list follows the user's list.
        if (names.contains(Stable.QuickFeedListName))
            Stable.SetActiveQuickFeedList(Stable.QuickFeedListName);
    }
    // The feeds are cleared. ShowSelectedQuickFeedList fills them again when the stable uses a
    // quick list.
    lbFeeds->clear();
    ShowSelectedQuickFeedList();
}

void TStableSettingsPage::ShowSelectedQuickFeedList()
{
    TStable* stable = Stable();
    if (!stable)
        return;
    lblSelectedQuickList->setText(SelectedQuickListText(*stable));
    // The stable uses a quick list when StableQuickFeedListSource finds a source for it.
    if (UsesQuickList()) {
        const QList<QListWidgetItem*> found = lbQuickFeedLists->findItems(stable->QuickFeedListName, Qt::MatchExactly);
        // The row is moved only when it differs, with signals blocked. The feeds are then shown
        // directly on the next line.
        if (!found.isEmpty() && lbQuickFeedLists->currentItem() != found.first()) {
            const QSignalBlocker block(lbQuickFeedLists);
            lbQuickFeedLists->setCurrentItem(found.first());
        }
        ShowQuickFeedListFeeds(stable->QuickFeedListName);
    } else if (lbQuickFeedLists->currentItem() && lbQuickFeedLists->currentItem()->text() == stable->QuickFeedListName) {
        // The list left the user's collection: nothing is selected any more.
        const QSignalBlocker block(lbQuickFeedLists);
        // Row -1 leaves no current item, which disables select, reset and edit.
        lbQuickFeedLists->setCurrentRow(-1);
    }
    UpdateQuickListButtons();
}

void TStableSettingsPage::UpdateQuickListButtons()
{
    // The item must be both current and selected. Clearing the selection alone turns these buttons
    // off. Prices depend only on the stable using a list.
    const bool selected = lbQuickFeedLists->currentItem() && lbQuickFeedLists->currentItem()->isSelected();
    btnSelectQuickFeedList->setEnabled(selected);
    btnDeselectQuickFeedList->setEnabled(selected);
    btnEditQuickFeedLists->setEnabled(selected);
    btnShowQuickFeedPrices->setEnabled(UsesQuickList());
}

void TStableSettingsPage::ShowQuickFeedListFeeds(const QString& Name)
{
    lbFeeds->clear();
    lbFeeds->addItems(QuickFeedListFeedNames(Name));
}

void TStableSettingsPage::QuickListClicked()
{
    // Only previews the feeds. The stable's list is not changed.
    if (QListWidgetItem* item = lbQuickFeedLists->currentItem())
        ShowQuickFeedListFeeds(item->text());
    UpdateQuickListButtons();
}

void TStableSettingsPage::QuickListChosen()
{
    // Activating a list makes it the stable's list without asking, unlike the select button.
    QListWidgetItem* item = lbQuickFeedLists->currentItem();
    if (!Stable() || !item)
        return;
    Stable()->SetActiveQuickFeedList(item->text());
    ShowQuickFeedListFeeds(item->text());
}

void TStableSettingsPage::SelectQuickList()
{
    QListWidgetItem* item = lbQuickFeedLists->currentItem();
    if (!Stable() || !item)
        return;
    const QString name = item->text();
    // Asks to continue with the text: "name" selected.
    const TDialogAnswer answer = UserNotifier().Ask(
        TDialogKind::ContinueCancel, T("QuickFeedListTxt"), u'"' + name + QStringLiteral("\" ") + TLower("SelectedTxt"));
    // Any answer but Ok leaves the stable's list as it was. After Ok the host shows the
    // information page.
    if (answer != TDialogAnswer::Ok)
        return;
    Stable()->SetActiveQuickFeedList(name);
    ShowSelectedQuickFeedList();
    Host().ShowInformationPage();
}

void TStableSettingsPage::DeselectQuickList()
{
    if (!Stable())
        return;
    {
        // Row and selection are cleared with signals blocked so no preview runs. Then the stable
        // drops its list.
        const QSignalBlocker block(lbQuickFeedLists);
        lbQuickFeedLists->setCurrentRow(-1);
        lbQuickFeedLists->clearSelection();
    }
    DeselectStableQuickFeedList(*Stable());
    lbFeeds->clear();
    ShowSelectedQuickFeedList();
}

void TStableSettingsPage::EditQuickList()
{
    if (!Stable())
        return;
    // Without a quick list, the user is told and nothing opens.
    if (!UsesQuickList()) {
        UserNotifier().ShowMessage(T("QuickFeedListTxt") + u' ' + TLower("NotSelectedTxt"));
        ShowSelectedQuickFeedList();
        return;
    }
    // Calls ReturnToPage on the host with this page and brings the quick list tab forward before
    // editing in the preferences.
    Host().ReturnToPage(this);
    pcStableSettings->setCurrentWidget(tsPreselectQuickFeedList);
    try {
        // An error is shown. The page is brought in line with the stable afterwards, whether the
        // edit failed or not.
        EditQuickFeedListInPreferences(Stable()->QuickFeedListName);
    } catch (const std::exception& e) {
        ShowStableError(e);
    }
    ShowSelectedQuickFeedList();
}

void TStableSettingsPage::ShowQuickListPrices()
{
    // Without a quick list this returns at once, without bringing the page in line with the
    // stable.
    if (!UsesQuickList())
        return;
    TFeedList& list = Stable()->QuickFeedList();
    // The prices window opens only when the list has at least one priced feed. Otherwise a message
    // names the list.
    if (PricedFeedCount(list) > 0) {
        Host().ReturnToPage(this);
        ShowHtmlWindow(GetAllFeedPricesAsHTML(list), T("FeedPricesTxt"), wtWide, false);
    } else {
        UserNotifier().ShowMessage(T("FeedPricesTxt") + u' ' + TLower("MissingTxt") + QStringLiteral(": ") +
                                   Stable()->QuickFeedListName);
    }
    ShowSelectedQuickFeedList();
}

void TStableSettingsPage::FeedChosen()
{
    QListWidgetItem* item = lbFeeds->currentItem();
    if (!Stable() || !item)
        return;
    const QString name = item->text();
    // The selection is cleared first. The feed is then looked up by name in the stable's feed
    // list, and a name not found opens nothing.
    lbFeeds->clearSelection();
    lbFeeds->setCurrentRow(-1, QItemSelectionModel::Clear);
    if (const std::shared_ptr<TFeed> feed = Stable()->StableFeedList().GetFeed(name))
        ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed), name, wtWide, false);
    ShowSelectedQuickFeedList();
}

// ---- breed preselection ---------------------------------------------------------------------------

const TBreed* TStableSettingsPage::SelectedBreed() const { return BreedOfGlobalName(FSelectedBreed); }

void TStableSettingsPage::ResetBreedBox(QComboBox* Box)
{
    // With the index at -1 the placeholder shows the select-a-breed text. Signals are blocked so
    // no breed is stored.
    const QSignalBlocker block(Box);
    Box->setPlaceholderText(FSelectBreedText);
    Box->setCurrentIndex(-1);
}

void TStableSettingsPage::FillBreeds(TStable& Stable)
{
    // Built here so the placeholder is in the current language at each fill.
    FSelectBreedText = T("SelectTxt") + u' ' + TLower("BreedTxt");
    const TBreed* breed = PreselectedStableBreed(Stable);
    // Stays empty when the stable has no preselected breed.
    FSelectedBreed = breed ? breed->GlobalName : QString();
    const int country = TPreferences::ActiveCountry();
    QStringList standard, user;
    // A breed collection that is absent leaves its box empty.
    if (GStandardBreeds())
        GStandardBreeds()->GetBreedNames(country, standard);
    if (GUserBreeds())
        GUserBreeds()->GetBreedNames(country, user);
    standard.sort(Qt::CaseInsensitive);
    user.sort(Qt::CaseInsensitive);
    // The user row is hidden when the country has no user breeds.
    lblUserBreed->setVisible(!user.isEmpty());
    cbUserBreeds->setVisible(!user.isEmpty());
    const std::pair<QComboBox*, const QStringList*> boxes[] = {{cbStandardBreed, &standard}, {cbUserBreeds, &user}};
    for (const auto& [box, names] : boxes) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(*names);
        // Both boxes end with no choice and the placeholder. Only the preselected breed is set
        // again below.
        ResetBreedBox(box);
    }
    if (breed) {
        // The breed counts as the user's own when the user collection returns this same object for
        // its global name. It then shows in the user box, otherwise in the standard box. A display
        // name not found gives index -1, which shows the placeholder.
        const bool own = GUserBreeds() && GUserBreeds()->GetBreed(breed->GlobalName) == breed;
        QComboBox* box = own ? cbUserBreeds : cbStandardBreed;
        const QSignalBlocker block(box);
        box->setCurrentIndex(box->findText(breed->DisplayName(country)));
    }
    ShowPreselectedBreed();
}

void TStableSettingsPage::BreedChosen(bool User)
{
    if (!Stable())
        return;
    QComboBox* box = User ? cbUserBreeds : cbStandardBreed;
    // The other box is reset, so at most one box shows a choice.
    ResetBreedBox(User ? cbStandardBreed : cbUserBreeds);
    const TBreed* breed = PreselectStableBreed(*Stable(), box->currentText(), User);
    // A null result means the name was not accepted. The user is told, and FSelectedBreed keeps
    // its old value, although the other box is already reset.
    if (!breed) {
        UserNotifier().ShowMessage(T("InvalidTxt") + u' ' + TLower("BreedTxt") + QStringLiteral("\r\n") +
                                   T("SelectNewTxt") + u' ' + TLower("BreedTxt"));
        return;
    }
    FSelectedBreed = breed->GlobalName;
    ShowPreselectedBreed();
}

void TStableSettingsPage::CancelBreed()
{
    FSelectedBreed.clear();
    ResetBreedBox(cbStandardBreed);
    ResetBreedBox(cbUserBreeds);
    // The stored preselection goes too: new horses would still get it otherwise.
    if (Stable())
        Stable()->SetPreSelectedBreedGlobalName(QString());
    ShowPreselectedBreed();
}

void TStableSettingsPage::ShowPreselectedBreed()
{
    // The label is built from the stable and the breed looked up from FSelectedBreed.
    if (Stable())
        lblPreselectedStableFavouriteBreed->setText(PreselectedBreedLabel(*Stable(), SelectedBreed()));
}
