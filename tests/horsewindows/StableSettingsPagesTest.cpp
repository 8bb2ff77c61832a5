// The stable window's feed-list commands and settings page, offscreen: the stable feed
// list's window and new-feed page, the price synchronisation, the quick feed list page
// and the breed preselection.
#include "HorsePagesTestSupport.h"
#include "common/RecordingFeedListWindows.h"
#include "common/ui/ShotSupport.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/ui/frmInfo_Child.h"
#include "horsewindows/stable/frmStable.h"
#include "horsewindows/stable/StableInformationPage.h"
#include "horsewindows/stable/StableSettingsPage.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/holder/uLNVClasses.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <tuple>

namespace {

// Drives the stable window's feed list commands and its settings page against the fixture's
// recorded notifier and a recording of the feed list windows asked for. SetUp gives each test a
// fresh TLnvClasses after the base setup, and SsQuickList adds quick lists to its user feed list
// collection. Stables come from SsStable and windows from SsOpen. SsClickRow and SsChoose act as a
// user does, by a mouse click on a row or by choosing a combo entry and emitting activated. Checks
// read stable fields, control texts and enabled states, the notifier's messages and questions, and
// the order of the stable menu's items.
class StableSettingsPagesTest : public THorsePagesTest {
protected:
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        // Replaced after the base SetUp, so each test gets its own holder and quick lists added in
        // one test do not show up in another.
        GLnvClasses() = std::make_unique<TLnvClasses>();
    }

    static TStable& SsStable(const QString& Name)
    {
        // Given to the collection without horses; each test adds the horses and feeds it needs.
        auto owned = std::make_unique<TStable>(Name);
        TStable& s = *owned;
        GStableCollection().AddStable(std::move(owned));
        return s;
    }
    static TfrmStableInfo* SsOpen(TStable& Stable)
    {
        Stable.ShowfrmStableInfo();
        auto* book = RegisteredHorseStableWindowBook();
        return book ? qobject_cast<TfrmStableInfo*>(book->StableWindowOf(&Stable)) : nullptr;
    }
    // A quick list of the user's lists holding Feeds.
    static void SsQuickList(const QString& Name, const QList<int>& Feeds)
    {
        // Each feed id gets a TFeedInfo(1.0, 0.0); an empty Feeds gives an empty quick list, as
        // the quick list page test uses.
        auto list = std::make_shared<TFeedList>(Name);
        list->IsQuickFeedList = true;
        for (int id : Feeds)
            list->Add(id, std::make_unique<TFeedInfo>(1.0, 0.0));
        GLnvClasses()->UserFeedListCollection->AddFeedList(list);
    }
    static void SsClickRow(QListWidget* List, int Row)
    {
        QListWidgetItem* item = List->item(Row);
        ASSERT_NE(item, nullptr);
        // A real mouse click at the row's centre inside the viewport, so selection and the
        // buttons' enabled states follow the user's path rather than only setCurrentRow.
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(item).center());
    }
    // The window's control of that name (the pages name their controls).
    template <typename W>
    static W* Ss(TfrmStableInfo* Window, const char* Name)
    {
        W* w = PagesChild<W>(Window, Name);
        EXPECT_NE(w, nullptr) << Name;
        return w;
    }
    static int SsInfoWindows()
    {
        int n = 0;
        // Counts TInfo_Child windows among all top-level widgets, so a test can tell whether
        // activating a feed opened one.
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TInfo_Child*>(w) != nullptr;
        return n;
    }
    static void SsChoose(QComboBox* Box, const QString& Text)
    {
        const int i = Box->findText(Text);
        // A text the box does not hold fails the test here instead of choosing index -1.
        ASSERT_GE(i, 0) << Text.toStdString();
        Box->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it
        // is emitted by hand to make the page react as to the user.
        emit Box->activated(i);
    }
};

TEST_F(StableSettingsPagesTest, StableFeedListCommandsAndPriceSync)
{
    // Collects each feed list window asked for, with its list and active page, for the checks
    // below.
    TRecordingFeedListWindows feedWindows;
    TStable& yard = SsStable(QStringLiteral("Price Yard"));
    auto horse = std::make_unique<THorse>(QStringLiteral("Bo"));
    const int oats = GiveFeed(*horse, QStringLiteral("Oats"), concentrate, 2.0, {}, {}, 1.0);
    THorse& bo = *horse;
    yard.AddHorse(std::move(horse));
    // The stable list's entry for oats has 4.5 as its second value, which the price sync is
    // expected to copy to Bo's own list.
    yard.StableFeedList().Add(oats, std::make_unique<TFeedInfo>(0.0, 4.5));
    TfrmStableInfo* w = SsOpen(yard);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Ss<QLabel>(w, "lblStableAndFeedListUpdate")->text().startsWith(PagesText("UpdatedTxt") + QStringLiteral(": ")));
    SaveShot(*w, QStringLiteral("stable-information"));

    // The menu holds the two feed list items before the horses' sub-menu.
    auto* menu = w->findChild<QMenu*>(QStringLiteral("miStable"));
    ASSERT_NE(menu, nullptr);
    // Builds the menu's order from separators as "-", sub-menus by their menu's object name and
    // plain actions by their own name.
    QStringList order;
    for (QAction* a : menu->actions())
        order << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->menu()->objectName() : a->objectName());
    EXPECT_EQ(order, QStringList({"miStableEmail", "miStableHelp", "-", "miStableFeedlist", "miNewStableFeed", "-",
                                  "miStableHorses"}));

    Ss<QPushButton>(w, "btnShowStableFeedList")->click();
    // The button asks for one window, on the stable's own feed list.
    ASSERT_EQ(feedWindows.Windows.size(), 1);
    EXPECT_EQ(feedWindows.Windows[0].List, &yard.StableFeedList());
    // The new-feed command reuses that window instead of asking for another one, and switches it
    // to the new-feed page.
    Ss<QAction>(w, "miNewStableFeed")->trigger();
    EXPECT_EQ(feedWindows.Windows.size(), 1);
    EXPECT_EQ(feedWindows.Windows[0].ActivePage, static_cast<int>(IFeedListWindows::pgNewFeed));

    PagesNotifier.Messages.clear();
    Ss<QPushButton>(w, "btnSyncFeedPrices")->click();
    // After syncing, Bo's oats carry the stable list's price of 4.5.
    EXPECT_DOUBLE_EQ(bo.FeedList->GetPrice(oats), 4.5);
    // Exactly one message: the feed prices text, a space, then TranslateTextLowerFirst of
    // UpdatedTxt.
    EXPECT_EQ(PagesNotifier.Messages,
              QStringList{PagesText("FeedPricesTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("UpdatedTxt"))});
}

TEST_F(StableSettingsPagesTest, QuickListPageChoosesAndReturnsToTheInformationPage)
{
    SsQuickList(QStringLiteral("Summer"), {});
    SsQuickList(QStringLiteral("Winter"), {});
    TStable& yard = SsStable(QStringLiteral("Quick Yard"));
    yard.QuickFeedListName = QStringLiteral("Gone"); // deleted from the user's lists
    TfrmStableInfo* w = SsOpen(yard);
    ASSERT_NE(w, nullptr);
    w->ShowPage(w->Page<TStableSettingsPage>());
    // The quick list sub-page is chosen inside the settings page's own tab widget.
    Ss<QTabWidget>(w, "pcStableSettings")->setCurrentWidget(Ss<QWidget>(w, "tsPreselectQuickFeedList"));
    const QString notSelected = PagesText("QuickFeedListTxt") + u' ' + TranslateTextLowerFirst(QStringLiteral("NotSelectedTxt"));
    // A stored name with no matching user list shows as not selected, and the two user lists are
    // offered with none selected.
    EXPECT_EQ(Ss<QLabel>(w, "lblSelectedQuickList")->text(), notSelected);
    EXPECT_EQ(Ss<QListWidget>(w, "lbQuickFeedLists")->count(), 2);
    EXPECT_EQ(Ss<QListWidget>(w, "lbQuickFeedLists")->selectedItems().size(), 0);
    EXPECT_FALSE(Ss<QToolButton>(w, "btnSelectQuickFeedList")->isEnabled());
    EXPECT_FALSE(Ss<QToolButton>(w, "btnShowQuickFeedPrices")->isEnabled());

    // The row is looked up by its text, so the test does not depend on the order of the list.
    const int summer = Ss<QListWidget>(w, "lbQuickFeedLists")->row(Ss<QListWidget>(w, "lbQuickFeedLists")->findItems(QStringLiteral("Summer"), Qt::MatchExactly).value(0));
    SsClickRow(Ss<QListWidget>(w, "lbQuickFeedLists"), summer);
    EXPECT_TRUE(Ss<QToolButton>(w, "btnSelectQuickFeedList")->isEnabled());
    SaveShot(*w, QStringLiteral("stable-quick-list"));

    // Cancel keeps the stable's choice and the page.
    PagesNotifier.Answers << TDialogAnswer::Cancel;
    // The Cancel answer is queued above, so this click leaves the stable's name and the current
    // page as they were.
    Ss<QToolButton>(w, "btnSelectQuickFeedList")->click();
    EXPECT_EQ(Ss<QLabel>(w, "lblSelectedQuickList")->text(), notSelected);
    EXPECT_EQ(w->CurrentPage(), w->Page<TStableSettingsPage>());

    // Cleared so the Ok run's single question is checked on its own.
    PagesNotifier.Questions.clear();
    PagesNotifier.Answers << TDialogAnswer::Ok;
    Ss<QToolButton>(w, "btnSelectQuickFeedList")->click();
    ASSERT_EQ(PagesNotifier.Questions.size(), 1);
    EXPECT_EQ(PagesNotifier.Questions[0].Kind, TDialogKind::ContinueCancel);
    EXPECT_EQ(PagesNotifier.Questions[0].Caption, PagesText("QuickFeedListTxt"));
    EXPECT_EQ(PagesNotifier.Questions[0].Text,
              QStringLiteral("\"Summer\" ") + TranslateTextLowerFirst(QStringLiteral("SelectedTxt")));
    // Ok stores the chosen name, returns to the information page and enables the price button.
    EXPECT_EQ(yard.QuickFeedListName, QStringLiteral("Summer"));
    EXPECT_EQ(w->CurrentPage(), w->Page<TStableInformationPage>());
    EXPECT_EQ(Ss<QLabel>(w, "lblSelectedQuickList")->text(), PagesText("FeedListTxt") + QStringLiteral(": Summer"));
    EXPECT_TRUE(Ss<QToolButton>(w, "btnShowQuickFeedPrices")->isEnabled());

    // Deselecting empties the stable's choice.
    Ss<QToolButton>(w, "btnDeselectQuickFeedList")->click();
    EXPECT_TRUE(yard.QuickFeedListName.isEmpty());
    EXPECT_EQ(Ss<QLabel>(w, "lblSelectedQuickList")->text(), notSelected);
    EXPECT_FALSE(Ss<QToolButton>(w, "btnShowQuickFeedPrices")->isEnabled());
}

TEST_F(StableSettingsPagesTest, QuickListFeedTheStableListLacksShowsNothing)
{
    TStable& yard = SsStable(QStringLiteral("Feed Yard"));
    auto horse = std::make_unique<THorse>(QStringLiteral("Bo"));
    // Hay is given to Bo only; the stable feed list lacks it, as asserted below, while the quick
    // list holds its id.
    const int hayId = GiveFeed(*horse, QStringLiteral("Hay"), hay, 8.0, {});
    yard.AddHorse(std::move(horse));
    SsQuickList(QStringLiteral("Summer"), {hayId});
    yard.QuickFeedListName = QStringLiteral("Summer");
    TfrmStableInfo* w = SsOpen(yard);
    ASSERT_NE(w, nullptr);
    w->ShowPage(w->Page<TStableSettingsPage>());
    ASSERT_EQ(Ss<QListWidget>(w, "lbFeeds")->count(), 1);
    EXPECT_EQ(Ss<QListWidget>(w, "lbFeeds")->item(0)->text(), QStringLiteral("Hay"));
    ASSERT_EQ(yard.StableFeedList().GetFeed(QStringLiteral("Hay")), nullptr);
    Ss<QListWidget>(w, "lbFeeds")->setCurrentRow(0);
    // Activating a quick list feed the stable list lacks opens no info window, clears the
    // selection and leaves no message.
    emit Ss<QListWidget>(w, "lbFeeds")->itemActivated(Ss<QListWidget>(w, "lbFeeds")->currentItem());
    EXPECT_EQ(SsInfoWindows(), 0);
    EXPECT_TRUE(Ss<QListWidget>(w, "lbFeeds")->selectedItems().isEmpty());
    EXPECT_TRUE(PagesNotifier.Messages.isEmpty());
}

TEST_F(StableSettingsPagesTest, BreedChoiceIsStoredAndResetClearsIt)
{
    // The register holder of the fixture starts with empty breed collections.
    for (const auto& [id, global, shown] : {std::tuple{2, "Arabian", "Arab"}, std::tuple{3, "Fjord", "Fjord horse"}}) {
        // Each breed has a global name and an alias for the active country; the combo shows the
        // alias.
        auto breed = std::make_shared<TBreed>();
        breed->BreedID = id;
        breed->GlobalName = QString::fromLatin1(global);
        breed->AddAlias(TPreferences::ActiveCountry(), QString::fromLatin1(shown));
        GStandardBreeds()->AddBreed(breed);
    }
    TStable& yard = SsStable(QStringLiteral("Breed Yard"));
    // The stable keeps a global name, while the combo and label show its alias, Arab.
    yard.SetPreSelectedBreedGlobalName(QStringLiteral("Arabian"));
    TfrmStableInfo* w = SsOpen(yard);
    ASSERT_NE(w, nullptr);
    w->ShowPage(w->Page<TStableSettingsPage>());
    EXPECT_EQ(Ss<QComboBox>(w, "cbStandardBreed")->currentText(), QStringLiteral("Arab"));
    EXPECT_TRUE(Ss<QLabel>(w, "lblPreselectedStableFavouriteBreed")->text().endsWith(QStringLiteral("\r\nArab")));
    EXPECT_FALSE(Ss<QComboBox>(w, "cbUserBreeds")->isVisibleTo(w)); // the user has no breeds of his own
    SaveShot(*w, QStringLiteral("stable-breed"));

    // Choosing by the shown alias stores the matching global name, Fjord.
    SsChoose(Ss<QComboBox>(w, "cbStandardBreed"), QStringLiteral("Fjord horse"));
    EXPECT_EQ(yard.PreSelectedBreedGlobalName(), QStringLiteral("Fjord"));
    // The hidden information page follows when it is shown.
    auto* information = w->Page<TStableInformationPage>();
    // IsDirty is already true right after the choice, before the page is shown.
    EXPECT_TRUE(information->IsDirty());
    w->ShowInformationPage();
    EXPECT_TRUE(Ss<QLabel>(w, "lblStableAndFeedListUpdate")->text().endsWith(QStringLiteral(": Fjord horse")));
    w->ShowPage(w->Page<TStableSettingsPage>());

    // Resetting clears the stored name, leaves the combo with no current item and shows dashes in
    // the label.
    Ss<QPushButton>(w, "btnCancelBreedPreselection")->click();
    EXPECT_TRUE(yard.PreSelectedBreedGlobalName().isEmpty());
    EXPECT_EQ(Ss<QComboBox>(w, "cbStandardBreed")->currentIndex(), -1);
    EXPECT_TRUE(Ss<QLabel>(w, "lblPreselectedStableFavouriteBreed")->text().endsWith(QStringLiteral("\r\n-----")));

    // Reopened, the window shows no breed either.
    QPointer<TfrmStableInfo> guard(w);
    w->close();
    // Deferred deletes are run so the closed window is gone and the SsOpen below builds a new
    // window instead of finding the old one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(guard.isNull());
    w = SsOpen(yard);
    ASSERT_NE(w, nullptr);
    w->ShowPage(w->Page<TStableSettingsPage>());
    EXPECT_EQ(Ss<QComboBox>(w, "cbStandardBreed")->currentIndex(), -1);
    EXPECT_TRUE(Ss<QLabel>(w, "lblPreselectedStableFavouriteBreed")->text().endsWith(QStringLiteral("\r\n-----")));
}

} // namespace
