// The feed list window as the user meets it: opened once per list, its pages and tabs,
// the summary trees and their double-click, the feed page's controls and tables, the
// close rule through the window, the quick list's window, and the analysis mail.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/FeedWindowTestSupport.h"
#include "common/ui/FeedWindowAreaTest.h"
#include "common/ui/UntypedCellVisits.h"
#include "common/MailDraftReader.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingNotifier.h"
#include "feedwindows/FeedWindows.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "feedwindows/feedlist/FeedListCopyPage.h"
#include "feedwindows/feedlist/FeedListFeedPage.h"
#include "feedwindows/feedlist/FeedListNewFeedPage.h"
#include "feedwindows/feedlist/FeedListSummaryPage.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/ui/uGridView.h"
#include "nutrition/feedlists/FeedListChanges.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedpages/uFeedListCopy.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "output/mail/EMailUI.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {


// Drives the feed list window through the list and the installed window registry, the same way the
// application does, inside a window area that the TFeedWindowAreaTest base sets up. Open asks the
// list to show its window and then looks that window up in the registry, so every test exercises
// the real lookup path. VisibleTabs, FindItem and Settle read the window's state without touching
// its internals: the shown pages, the nodes of the summary trees, and the objects whose deletion
// is still pending. The recording notifier is built with TDialogAnswer::Yes and keeps every
// message and question; tests check those lists and may set its Answers before a close. After
// anything that closes a window or frees a list, a test calls Settle before it checks a QPointer,
// because the window is only gone once its deferred delete has run.
class FeedListWindowTest : public TFeedWindowAreaTest {
protected:
    // Shows the window through the list's own call, then returns what the registry holds for that
    // list, cast to the window type; calling it again for the same list gives back the window
    // already open.
    TfrmFeedListInfo* Open(TFeedList& list)
    {
        list.ShowfrmFeedListInfo();
        return AsFeedListWindow(InstalledFeedWindows()->FeedListInfoOf(&list));
    }

    // Lists the object names of the visible pages in index order. Hidden pages keep their place in
    // pcForm, so comparing names shows which pages are shown without any index shifting.
    static QStringList VisibleTabs(const TfrmFeedListInfo& w)
    {
        QStringList names;
        for (int i = 0; i < w.pcForm->count(); ++i)
            if (w.pcForm->isTabVisible(i))
                names << w.pcForm->widget(i)->objectName();
        return names;
    }

    // Breadth-first search over every top-level item and its descendants; returns nullptr when
    // nothing matches. For ftnFeedList and ftnFeedGroup the id is ignored and the first node of
    // that kind in breadth-first order wins, so FindItem(tree, ftnFeedGroup) gives the first group
    // under the root.
    static QTreeWidgetItem* FindItem(QTreeWidget* tree, TFeedTreeNodeKind kind, int id = 0)
    {
        QList<QTreeWidgetItem*> pending;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            pending << tree->topLevelItem(i);
        while (!pending.isEmpty()) {
            QTreeWidgetItem* item = pending.takeFirst();
            // Brand and feed nodes must also match NodeID, because one tree holds many of each
            // kind.
            if (NodeKind(item) == kind && (kind == ftnFeedList || kind == ftnFeedGroup || NodeID(item) == id))
                return item;
            for (int i = 0; i < item->childCount(); ++i)
                pending << item->child(i);
        }
        return nullptr;
    }

    // Runs only the posted DeferredDelete events, so objects given to deleteLater are destroyed
    // now and QPointers to them read null; without this, a closed window would still be alive when
    // the test checks it.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Tests read its Questions and Messages, and reset Answers where a close must be cancelled.
    TRecordingNotifier Notifier{TDialogAnswer::Yes};
};

} // namespace

// ---- the frame ------------------------------------------------------------------------------

TEST_F(FeedListWindowTest, ASecondOpenRaisesTheSameWindow)
{
    // A second list gives a second window, so the later Open has to raise the first window rather
    // than find it already active.
    auto list = MakeList(QStringLiteral("Winter list"), {TimothyHay, Oats});
    auto other = MakeList(QStringLiteral("Other list"), {Oats});
    TfrmFeedListInfo* first = Open(*list);
    ASSERT_NE(first, nullptr);
    Open(*other);
    // The other list's window is now in front, so the check at the end of the test proves that
    // Open raised the first window.
    ASSERT_EQ(Area->activeSubWindow()->widget()->objectName(), QStringLiteral("frmFeedListInfo"));
    EXPECT_NE(Area->activeSubWindow(), first->SubWindow());

    // Open returns the same object and does not build a new one: the area still holds exactly two
    // sub windows.
    EXPECT_EQ(Open(*list), first);
    EXPECT_EQ(Area->subWindowList().size(), 2);
    EXPECT_EQ(Area->activeSubWindow(), first->SubWindow());
    EXPECT_EQ(first->SubWindow()->windowTitle(), QStringLiteral("Winter list"));
    EXPECT_EQ(first->SubWindow()->pos(), QPoint(0, 0));
    // The list can be found both from the inner widget and from the sub window that wraps it.
    EXPECT_EQ(FeedListInnerWindows()->WindowFeedList(first), list.get());
    EXPECT_EQ(FeedListInnerWindows()->WindowFeedList(first->SubWindow()), list.get());
    EXPECT_FALSE(FeedListInnerWindows()->IsFeedCalculator(first));
}

TEST_F(FeedListWindowTest, AFreedListClosesItsWindowWithoutAQuestion)
{
    auto list = MakeList(QStringLiteral("Winter list"), {TimothyHay});
    QPointer<TfrmFeedListInfo> w = Open(*list);
    ASSERT_TRUE(w);
    // Opening the window writes a mirror copy of the list; the test checks that this file exists
    // before the list goes.
    const QString mirror = MirrorFileName(*list);
    ASSERT_TRUE(QFile::exists(mirror));
    // The list now differs from its saved state, yet freeing it must still close the window
    // without asking anything.
    list->Add(Oats, std::make_unique<TFeedInfo>());
    // Freeing the list triggers the window's close; Settle then runs the deferred delete.
    list.reset();
    Settle();
    EXPECT_FALSE(w);
    EXPECT_TRUE(Area->subWindowList().isEmpty());
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    // The copy the window made goes with it.
    EXPECT_FALSE(QFile::exists(mirror));
}

TEST_F(FeedListWindowTest, ASubWindowDeletedWithoutClosingLeavesTheBook)
{
    auto list = MakeList(QStringLiteral("Winter list"), {TimothyHay});
    TfrmFeedListInfo* first = Open(*list);
    ASSERT_NE(first, nullptr);
    // Deleting the sub window directly, with no close event, must still remove the registry entry;
    // otherwise the next Open would hand back a dangling pointer.
    delete first->SubWindow();
    EXPECT_EQ(InstalledFeedWindows()->FeedListInfoOf(list.get()), nullptr);

    // The fresh window built here must also go when its list is freed.
    TfrmFeedListInfo* second = Open(*list);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Area->subWindowList().size(), 1);
    list.reset();
    Settle();
    EXPECT_TRUE(Area->subWindowList().isEmpty());
    EXPECT_TRUE(Notifier.Questions.isEmpty());
}

TEST_F(FeedListWindowTest, PagesStandInTheirOrderAndOfflineOnlySummaryNewFeedAndFeedShow)
{
    auto list = MakeList(QStringLiteral("Winter list"), {TimothyHay, Oats});
    TfrmFeedListInfo* w = Open(*list);
    // The expected order of the pages in pcForm, hidden ones included; each page's index never
    // changes.
    const QStringList order{QStringLiteral("tsFeedList"),     QStringLiteral("tsCopyFeeds"),
                            QStringLiteral("tsFeed"),         QStringLiteral("tsNewFeed"),
                            QStringLiteral("tsFeedPrices"),   QStringLiteral("tsCompareFeeds"),
                            QStringLiteral("tsExportImport"), QStringLiteral("tsManageUserFeeds")};
    ASSERT_EQ(w->pcForm->count(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(w->pcForm->widget(i)->objectName(), order[i]);
    // The first tab shows the translated summary text, not its object name.
    EXPECT_EQ(w->pcForm->tabText(0), T("SummaryTxt"));
    EXPECT_EQ(w->ActivePage(), IFeedListWindows::pgFeedList);
    // With the server offline and no feed open, only the summary and the new-feed page are shown.
    EXPECT_EQ(VisibleTabs(*w), (QStringList{QStringLiteral("tsFeedList"), QStringLiteral("tsNewFeed")}));

    // The feed page appears with an open feed; its index never moved.
    w->SummaryPage->OpenFeedOfItem(FindItem(w->SummaryPage->tvConcentrates, ftnFeed, Oats));
    EXPECT_EQ(w->ActivePage(), IFeedListWindows::pgFeed);
    EXPECT_EQ(VisibleTabs(*w), (QStringList{QStringLiteral("tsFeedList"), QStringLiteral("tsFeed"),
                                            QStringLiteral("tsNewFeed")}));
    // Showing the feed page does not move the pages after it: the new-feed page is still at index
    // 3.
    EXPECT_EQ(w->pcForm->widget(3)->objectName(), QStringLiteral("tsNewFeed"));

    // The dispatcher from outside: the new-feed page with an open feed stays on the feed.
    FeedListWindows()->pcFormChange(list.get(), IFeedListWindows::pgNewFeed);
    EXPECT_EQ(w->ActivePage(), IFeedListWindows::pgFeed);
    EXPECT_EQ(Notifier.Questions.size(), 1);
}

TEST_F(FeedListWindowTest, TheFeedTabWithoutAFeedLandsOnTheSummary)
{
    auto list = MakeList(QStringLiteral("Winter list"), {TimothyHay});
    TfrmFeedListInfo* w = Open(*list);
    // Asking for the feed page with no feed open falls back to the summary, shows one message and
    // keeps the feed tab hidden.
    w->pcFormChange(IFeedListWindows::pgFeed);
    EXPECT_EQ(w->ActivePage(), IFeedListWindows::pgFeedList);
    EXPECT_EQ(Notifier.Messages, QStringList{T("FeedNotSelectedTxt")});
    EXPECT_FALSE(w->pcForm->isTabVisible(IFeedListWindows::pgFeed));
}

// The tab bar's arrow keys pass over the hidden pages to the next page shown, and stay on
// the last page shown; no hidden page opens, nothing is said, and the focus stays on the
// tabs (the new-feed page puts it in its name field when it is clicked).
TEST_F(FeedListWindowTest, TheArrowKeysOfTheTabsPassOverHiddenPages)
{
    auto list = MakeList(QStringLiteral("Winter list"), {TimothyHay});
    TfrmFeedListInfo* w = Open(*list);
    ASSERT_EQ(VisibleTabs(*w), (QStringList{QStringLiteral("tsFeedList"), QStringLiteral("tsNewFeed")}));
    // The window must be shown and active, or the tab bar cannot hold focus and the key clicks
    // would not reach it.
    w->SubWindow()->show();
    QApplication::setActiveWindow(w->window());
    QTabBar* tabs = w->pcForm->tabBar();
    tabs->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabs->hasFocus());
    // Starting on the summary, the first Right skips the hidden pages to the new-feed page; a
    // second Right stays there because it is the last shown page; each Left comes back to the
    // summary and then stays on it.
    const struct {
        Qt::Key Key;
        TFeedListPage Page;
    } steps[] = {
        {Qt::Key_Right, IFeedListWindows::pgNewFeed},
        {Qt::Key_Right, IFeedListWindows::pgNewFeed},
        {Qt::Key_Left, IFeedListWindows::pgFeedList},
        {Qt::Key_Left, IFeedListWindows::pgFeedList},
    };
    for (const auto& step : steps) {
        QTest::keyClick(tabs, step.Key);
        EXPECT_EQ(w->ActivePage(), step.Page);
        // The page enum values match the tab indices, so the current index equals the expected
        // page.
        EXPECT_EQ(w->pcForm->currentIndex(), step.Page);
        EXPECT_TRUE(tabs->hasFocus());
    }
    EXPECT_TRUE(Notifier.Messages.isEmpty());
    EXPECT_TRUE(Notifier.Questions.isEmpty());
}

// ---- the summary ----------------------------------------------------------------------------

TEST_F(FeedListWindowTest, AnEmptyListShowsThreeRootsAndNothingOpens)
{
    // A list with no feeds; each of the three trees must still have its root node.
    auto list = MakeList(QStringLiteral("Empty list"), {});
    TfrmFeedListInfo* w = Open(*list);
    for (QTreeWidget* tree : {w->SummaryPage->tvRoughages, w->SummaryPage->tvConcentrates, w->SummaryPage->tvVitMin}) {
        // The tree's object name is printed if this check fails, showing which tree broke it.
        ASSERT_EQ(tree->topLevelItemCount(), 1) << tree->objectName().toStdString();
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Empty list"));
        // Opening the root of an empty tree must do nothing; the check after the loop confirms
        // that no feed became the edited one.
        w->SummaryPage->OpenFeedOfItem(tree->topLevelItem(0));
    }
    EXPECT_EQ(w->Model().EdFeed(), nullptr);
    EXPECT_EQ(w->SummaryPage->lblFeedListName->text(), QStringLiteral("Empty list"));
    // The count follows the translated prefix directly, with no separator between them.
    EXPECT_EQ(w->SummaryPage->lblFeedListNumberOfFeeds->text(), T("NumberOfFeedsInListTxt") + QStringLiteral("0"));
    EXPECT_EQ(w->SummaryPage->lblFeedListUpdate->text(), T("UpdatedTxt") + QStringLiteral(": 01/02/2026"));
    EXPECT_EQ(w->SummaryPage->paRoughageHeader->text(), T("RoughageTxt"));
    EXPECT_EQ(w->SummaryPage->tvRoughages->accessibleName(), T("RoughageTxt"));
}

TEST_F(FeedListWindowTest, OnlyAFeedItemOpensAFeed)
{
    // The five feeds spread over the trees, with one feed, DigestiveAid, placed in none of them.
    auto list = MakeList(QStringLiteral("Winter list"), {TimothyHay, MeadowHaylage, Oats, MineralPellets, DigestiveAid});
    TfrmFeedListInfo* w = Open(*list);
    QTreeWidgetItem* root = w->SummaryPage->tvRoughages->topLevelItem(0);
    // The group is found without an id, and the brand is found by its id.
    QTreeWidgetItem* group = FindItem(w->SummaryPage->tvRoughages, ftnFeedGroup);
    QTreeWidgetItem* brand = FindItem(w->SummaryPage->tvRoughages, ftnBrand, Tindervale);
    ASSERT_TRUE(root && group && brand);
    for (QTreeWidgetItem* item : {root, group, brand}) {
        w->SummaryPage->tvRoughages->setCurrentItem(item);
        // The signal is emitted directly, which has the same effect as a real double-click on that
        // item.
        emit w->SummaryPage->tvRoughages->itemDoubleClicked(item, 0);
        EXPECT_EQ(w->Model().EdFeed(), nullptr);
        EXPECT_EQ(w->ActivePage(), IFeedListWindows::pgFeedList);
    }
    // The digestive feed is in no tree.
    for (QTreeWidget* tree : {w->SummaryPage->tvRoughages, w->SummaryPage->tvConcentrates, w->SummaryPage->tvVitMin})
        EXPECT_EQ(FindItem(tree, ftnFeed, DigestiveAid), nullptr);

    // Return on a feed item does what a double-click does.
    QTreeWidgetItem* feed = FindItem(w->SummaryPage->tvRoughages, ftnFeed, MeadowHaylage);
    ASSERT_NE(feed, nullptr);
    // The tree needs focus and a current item for Return to act on that item.
    w->SummaryPage->tvRoughages->setFocus();
    w->SummaryPage->tvRoughages->setCurrentItem(feed);
    QTest::keyClick(w->SummaryPage->tvRoughages, Qt::Key_Return);
    ASSERT_NE(w->Model().EdFeed(), nullptr);
    // The feed under the cursor is now the edited feed, and the window switches to the feed page.
    EXPECT_EQ(w->Model().EdFeed()->FeedName(), QStringLiteral("Meadow haylage"));
    EXPECT_EQ(w->ActivePage(), IFeedListWindows::pgFeed);
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

TEST_F(FeedListWindowTest, ALanguageChangeRenamesGenericBrandsWithoutARebuild)
{
    auto list = MakeList(QStringLiteral("Winter list"), {TimothyHay, MeadowHaylage});
    TfrmFeedListInfo* w = Open(*list);
    QTreeWidgetItem* generic = FindItem(w->SummaryPage->tvRoughages, ftnBrand, Generic44);
    QTreeWidgetItem* commercial = FindItem(w->SummaryPage->tvRoughages, ftnBrand, Tindervale);
    ASSERT_TRUE(generic && commercial);
    // The brand's text in the first language, kept so the test can check that it changes.
    const QString english = generic->text(0);
    EXPECT_EQ(english, GBrands().GetNationalGenericName(Generic44));

    // Switches the active country; only the generic brand's national name depends on this.
    GLanguageOrganizer()->SetActiveCountry(47);
    FeedListInnerWindows()->RetranslateWindow(w);
    // The same item object is found after retranslation, which shows the tree was relabelled and
    // not rebuilt.
    EXPECT_EQ(FindItem(w->SummaryPage->tvRoughages, ftnBrand, Generic44), generic);
    EXPECT_EQ(generic->text(0), GBrands().GetNationalGenericName(Generic44));
    EXPECT_NE(generic->text(0), english);
    // A commercial brand keeps its own name in any language.
    EXPECT_EQ(commercial->text(0), QStringLiteral("Tindervale Mills"));
}

// ---- the feed page --------------------------------------------------------------------------

TEST_F(FeedListWindowTest, AGuarantyFeedIsShownLockedAndGreen)
{
    auto list = MakeList(QStringLiteral("Winter list"), {MeadowHaylage});
    TfrmFeedListInfo* w = Open(*list);
    // This feed is locked: its name, type and dry matter fields are disabled and only the Done
    // button remains.
    w->SummaryPage->OpenFeedOfItem(FindItem(w->SummaryPage->tvRoughages, ftnFeed, MeadowHaylage));
    ASSERT_EQ(w->ActivePage(), IFeedListWindows::pgFeed);
    EXPECT_EQ(w->FeedPage->lblFeedAnalysis_FeedName->text(), QStringLiteral("Meadow haylage"));
    EXPECT_FALSE(w->FeedPage->edNewEditFeedName->isEnabled());
    EXPECT_FALSE(w->FeedPage->cbNewEditFeed_FeedType->isEnabled());
    EXPECT_FALSE(w->FeedPage->nfNewEditFeedDMpct->isEnabled());
    EXPECT_TRUE(w->FeedPage->imgEdFeedCancel->isHidden());
    EXPECT_EQ(w->FeedPage->imgEdFeedEditOK->toolTip(), T("DoneTxt"));
    // The explanation joins the translated commercial and no-change texts and ends with a
    // bracketed code on a new line.
    EXPECT_EQ(w->FeedPage->lblEditFeedExplanation->text(),
              T("CommercialFeedTxt") + QStringLiteral(" - ") + T("NoChangeTxt") + QStringLiteral("\n[102]"));
    EXPECT_TRUE(w->FeedPage->meFeedRecommendations->isReadOnly());

    QAbstractItemModel* model = w->FeedPage->otMinerals->model();
    const QStringList keys = NutrientTableKeys(ntMinerals);
    // The table rows follow the order of NutrientTableKeys, so the index of a key is its row in
    // the grid.
    const int calcium = static_cast<int>(keys.indexOf(QStringLiteral("Calcium")));
    ASSERT_GE(calcium, 0);
    // Locked values are shaded light green; column 1 holds the value.
    EXPECT_EQ(model->data(model->index(calcium, 1), Qt::BackgroundRole).value<QColor>(), FeedCellLightGreen);
    EXPECT_EQ(model->data(model->index(calcium, 1), Qt::DisplayRole).toString(), QStringLiteral("4.50"));

    // Typing into the value refuses the edit with the lock message.
    w->FeedPage->otMinerals->setFocus();
    w->FeedPage->otMinerals->setCurrentIndex(model->index(calcium, 1));
    // F2 on a locked value shows the lock message and opens no editor.
    QTest::keyClick(w->FeedPage->otMinerals, Qt::Key_F2);
    EXPECT_EQ(Notifier.Messages, QStringList{T("FeedAnalysesLockedTxt")});
    EXPECT_FALSE(w->FeedPage->otMinerals->IsEditing());
}

TEST_F(FeedListWindowTest, OnTheGuarantyListTheInputsAreHidden)
{
    // A guaranty list, the kind named by lkGuaranty.
    auto list = MakeList(QStringLiteral("UK Ireland Guaranty Feeds"), {TimothyHay}, lkGuaranty);
    TfrmFeedListInfo* w = Open(*list);
    // Opening this list writes no file matching "UK*" into the temp folder.
    EXPECT_TRUE(QDir(TPreferences::TempFolder()).entryList({QStringLiteral("UK*")}).isEmpty());
    w->SummaryPage->OpenFeedOfItem(FindItem(w->SummaryPage->tvRoughages, ftnFeed, TimothyHay));
    // The controls for changing values and the mail button are hidden for this kind of list.
    EXPECT_TRUE(w->FeedPage->paEditFeedChangeValues->isHidden());
    EXPECT_TRUE(w->FeedPage->btnEdFeedEmail->isHidden());
}

TEST_F(FeedListWindowTest, EnterStoresAValueAndMovesDownThenBackToTheFirstRow)
{
    auto list = MakeList(QStringLiteral("Own list"), {MyHaylage});
    TfrmFeedListInfo* w = Open(*list);
    w->SummaryPage->OpenFeedOfItem(FindItem(w->SummaryPage->tvRoughages, ftnFeed, MyHaylage));
    ASSERT_EQ(w->ActivePage(), IFeedListWindows::pgFeed);
    // The user's own feed can be edited, so the name field is enabled.
    EXPECT_TRUE(w->FeedPage->edNewEditFeedName->isEnabled());
    QAbstractItemModel* model = w->FeedPage->otMinerals->model();
    // Starting on the last row shows that Enter wraps back to the top.
    const int last = model->rowCount() - 1;
    const QString lastKey = NutrientTableKeys(ntMinerals).at(last);

    w->FeedPage->otMinerals->setFocus();
    w->FeedPage->otMinerals->setCurrentIndex(model->index(last, 1));
    QTest::keyClick(w->FeedPage->otMinerals, Qt::Key_F2);
    ASSERT_TRUE(w->FeedPage->otMinerals->IsEditing());
    QWidget* editor = w->FeedPage->otMinerals->indexWidget(w->FeedPage->otMinerals->currentIndex());
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    // Selecting all first makes the typed text replace the old value rather than add to it.
    qobject_cast<QLineEdit*>(editor)->selectAll();
    QTest::keyClicks(editor, QStringLiteral("1.5"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the closed editor's deferred deletion run before editing state is checked.
    QCoreApplication::processEvents(); // the closed editor goes
    EXPECT_FALSE(w->FeedPage->otMinerals->IsEditing());
    // Enter on the last row stores the value and moves to row 0, staying in the value column.
    EXPECT_EQ(w->FeedPage->otMinerals->currentIndex().row(), 0);
    EXPECT_EQ(w->FeedPage->otMinerals->currentIndex().column(), 1);
    const TNutrient* stored = w->Model().EdFeed()->GetNutrient(lastKey);
    ASSERT_NE(stored, nullptr);
    EXPECT_DOUBLE_EQ(stored->Value(), 1.5);
    // A value the user entered is shaded salmon.
    EXPECT_EQ(model->data(model->index(last, 1), Qt::BackgroundRole).value<QColor>(), FeedCellSalmon);
    // The colour is also given in words.
    EXPECT_EQ(model->data(model->index(last, 1), Qt::AccessibleDescriptionRole).toString(), T("UserDefinedTxt"));

    // Enter without an edit moves down too; a click on a name goes to its value.
    QTest::keyClick(w->FeedPage->otMinerals, Qt::Key_Return);
    EXPECT_EQ(w->FeedPage->otMinerals->currentIndex().row(), 1);
    // Selecting the name column moves the cursor to the value column of the same row.
    w->FeedPage->otMinerals->setCurrentIndex(model->index(2, 0));
    EXPECT_EQ(w->FeedPage->otMinerals->currentIndex(), model->index(2, 1));
}

// A value of the user's own feed opened (F2, a double-click) and left without typing
// (Return, Tab, a click away), in each of the feed page's tables: the value and its source
// stay, and the feed does not count as changed.
TEST_F(FeedListWindowTest, AnOwnFeedsValueOpenedAndLeftWithoutTypingChangesNothing)
{
    auto list = MakeList(QStringLiteral("Own list"), {MyHaylage});
    TfrmFeedListInfo* w = Open(*list);
    w->SummaryPage->OpenFeedOfItem(FindItem(w->SummaryPage->tvRoughages, ftnFeed, MyHaylage));
    ASSERT_EQ(w->ActivePage(), IFeedListWindows::pgFeed);
    // Focus and key handling need an active window.
    QApplication::setActiveWindow(w->window());
    // A checksum taken before any visit; the visits must leave it unchanged.
    const int checksum = list->CheckSumNow();
    const struct {
        const char* Name;
        TGridView* Grid;
        TNutrientTable Table;
    } grids[] = {{"otComposition", w->FeedPage->otComposition, ntComposition},
                 {"otMinerals", w->FeedPage->otMinerals, ntMinerals},
                 {"otVitamins", w->FeedPage->otVitamins, ntVitamins}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.Name);
        ASSERT_TRUE(g.Grid->isVisible());
        // A value the user may change: one not analysed.
        const QStringList keys = NutrientTableKeys(g.Table);
        // Skips analysed values, which the user may not change, and stops at the first row whose
        // nutrient is missing or comes from another source.
        int row = 0;
        while (row < keys.size() && w->Model().EdFeed()->GetNutrient(keys.at(row))
               && w->Model().EdFeed()->GetNutrient(keys.at(row))->NutrientSource() == nsAnalysed)
            ++row;
        ASSERT_LT(row, keys.size());
        const QString key = keys.at(row);
        const TNutrient* before = w->Model().EdFeed()->GetNutrient(key);
        // If the feed has no nutrient for this key, the defaults are never compared; the checks
        // only require that no nutrient appears after the visit.
        const double value = before ? before->Value() : 0.0;
        const auto source = before ? before->NutrientSource() : nsAnalysed;
        // The checks in the lambda compare the cell after the visit with the value, source,
        // changed flag and checksum read before it.
        VisitCellUntyped(g.Grid, g.Grid->model()->index(row, 1), w->FeedPage->edNewEditFeedName, [&] {
            const TNutrient* now = w->Model().EdFeed()->GetNutrient(key);
            EXPECT_EQ(now != nullptr, before != nullptr);
            if (now) {
                EXPECT_EQ(now->Value(), value);
                EXPECT_EQ(now->NutrientSource(), source);
            }
            EXPECT_FALSE(w->Model().EdFeedChanged());
            EXPECT_EQ(list->CheckSumNow(), checksum);
        });
    }
    EXPECT_TRUE(Notifier.Questions.isEmpty());
}

TEST_F(FeedListWindowTest, TheNameFieldRefusesFileNameCharactersAndTheDryMatterItsInterval)
{
    auto list = MakeList(QStringLiteral("Own list"), {MyHaylage});
    TfrmFeedListInfo* w = Open(*list);
    w->SummaryPage->OpenFeedOfItem(FindItem(w->SummaryPage->tvRoughages, ftnFeed, MyHaylage));
    w->FeedPage->edNewEditFeedName->clear();
    w->FeedPage->edNewEditFeedName->setFocus();
    // The slash, colon, double quotes and question mark are refused as they are typed; the spaces
    // stay.
    QTest::keyClicks(w->FeedPage->edNewEditFeedName, QStringLiteral("Hay/2026: \"best\"?"));
    EXPECT_EQ(w->FeedPage->edNewEditFeedName->text(), QStringLiteral("Hay2026 best"));
    // Return sends the name to the edited feed and to the label on the page.
    QTest::keyClick(w->FeedPage->edNewEditFeedName, Qt::Key_Return);
    EXPECT_EQ(w->Model().EdFeed()->FeedName(), QStringLiteral("Hay2026 best"));
    EXPECT_EQ(w->FeedPage->lblFeedAnalysis_FeedName->text(), QStringLiteral("Hay2026 best"));

    // Choosing per kg dry matter enables the dry matter field.
    w->FeedPage->rbPerKgDM->click();
    ASSERT_TRUE(w->FeedPage->nfNewEditFeedDMpct->isEnabled());
    // A value of 101 lies outside the allowed interval: it is refused, and the model's interval
    // message is shown.
    w->FeedPage->nfNewEditFeedDMpct->setText(QStringLiteral("101"));
    EXPECT_FALSE(w->FeedPage->DryMatterEntered());
    EXPECT_EQ(Notifier.Messages.last(), TFeedListWindowModel::DryMatterIntervalMessage());
    // A value of 100 is accepted and stored; after that the field is disabled.
    w->FeedPage->nfNewEditFeedDMpct->setText(QStringLiteral("100"));
    EXPECT_TRUE(w->FeedPage->DryMatterEntered());
    EXPECT_DOUBLE_EQ(w->Model().EdFeed()->DryMatter(), 100.0);
    EXPECT_FALSE(w->FeedPage->nfNewEditFeedDMpct->isEnabled());
}

// ---- closing --------------------------------------------------------------------------------

TEST_F(FeedListWindowTest, CancelKeepsTheWindowAndYesSavesTheList)
{
    auto list = MakeList(QStringLiteral("Spring list"), {TimothyHay});
    QPointer<TfrmFeedListInfo> w = Open(*list);
    const QString mirror = MirrorFileName(*list);
    ASSERT_TRUE(QFile::exists(mirror));
    // Adding a feed makes the list changed, so closing the window asks a question.
    list->Add(Oats, std::make_unique<TFeedInfo>());

    // Cancel keeps the window open and leaves the mirror file in place; one question was asked.
    Notifier.Answers = {TDialogAnswer::Cancel};
    w->SubWindow()->close();
    Settle();
    ASSERT_TRUE(w);
    EXPECT_TRUE(QFile::exists(mirror));
    EXPECT_EQ(Notifier.Questions.size(), 1);

    // Yes saves the list to its file, removes the mirror and drops the registry entry.
    Notifier.Answers = {TDialogAnswer::Yes};
    w->SubWindow()->close();
    Settle();
    EXPECT_FALSE(w);
    EXPECT_FALSE(QFile::exists(mirror));
    EXPECT_TRUE(QFile::exists(FeedListFileName(*list)));
    EXPECT_EQ(InstalledFeedWindows()->FeedListInfoOf(list.get()), nullptr);
    // A new window opens next time.
    EXPECT_NE(Open(*list), nullptr);
}

TEST_F(FeedListWindowTest, AQuickListWindowNeverAsksAndRunsItsCallbackOnce)
{
    // Online: offline every list shows the new-feed page.
    SetServerOnline(true);
    // Runs once with an unchanged quick list and once with a changed one; neither run may ask a
    // question.
    for (bool changed : {false, true}) {
        auto list = MakeList(QStringLiteral("Quick"), {TimothyHay}, lkQuick);
        int closed = 0;
        IFeedListWindows::TQuickListWindowOptions options;
        // The callback counts how many times it runs; it must run exactly once per close.
        ASSERT_TRUE(FeedListWindows()->ShowQuickFeedListWindow(list.get(), options, [&closed] { ++closed; }));
        // Guarded so the test can see the window being deleted after Settle.
        QPointer<QObject> window = InstalledFeedWindows()->FeedListInfoOf(list.get());
        TfrmFeedListInfo* w = AsFeedListWindow(window);
        ASSERT_NE(w, nullptr);
        // A quick list opens on the copy page, and the summary, new-feed and compare pages stay
        // hidden.
        EXPECT_EQ(w->ActivePage(), IFeedListWindows::pgCopyFeeds);
        EXPECT_FALSE(w->pcForm->isTabVisible(IFeedListWindows::pgFeedList));
        EXPECT_FALSE(w->pcForm->isTabVisible(IFeedListWindows::pgNewFeed));
        EXPECT_FALSE(w->pcForm->isTabVisible(IFeedListWindows::pgCompareFeeds));
        if (changed)
            list->Add(Oats, std::make_unique<TFeedInfo>());
        w->SubWindow()->close();
        Settle();
        EXPECT_FALSE(window);
        // The streamed bool shows which run failed.
        EXPECT_EQ(closed, 1) << changed;
        EXPECT_TRUE(Notifier.Questions.isEmpty());
    }
}

// ---- print and mail ---------------------------------------------------------------------------

TEST_F(FeedListWindowTest, TheAnalysisMailCarriesSubjectBodyAndAttachmentAndLeavesNoFile)
{
    // Records the files the desktop is asked to open, with a mail handler registered so a draft is
    // produced.
    TRecordingDesktop desktop;
    desktop.SetMailHandler(QStringLiteral("thunderbird.desktop"), QStringLiteral("Thunderbird"), true);
    SetEmailChannel(2);
    auto list = MakeList(QStringLiteral("Own list"), {MyHaylage});
    TfrmFeedListInfo* w = Open(*list);
    w->SummaryPage->OpenFeedOfItem(FindItem(w->SummaryPage->tvRoughages, ftnFeed, MyHaylage));
    // A slash in the feed name must not become part of a file path.
    w->FeedPage->edNewEditFeedName->setText(QStringLiteral("a/b"));
    ASSERT_FALSE(w->FeedPage->btnEdFeedEmail->isHidden());
    w->FeedPage->btnEdFeedEmail->click();

    // The mail is handed over as exactly one draft file, which ReadMailDraft parses.
    ASSERT_EQ(desktop.Opened.size(), 1);
    const TMailDraft draft = ReadMailDraft(desktop.Opened[0].toLocalFile());
    ASSERT_TRUE(draft.Read);
    // The subject joins the translated nutrient text, the composition text with its first letter
    // in lower case, and the feed name after a colon.
    EXPECT_EQ(draft.Headers.value(QStringLiteral("Subject")),
              T("NutrientTxt") + QStringLiteral(" ") + TranslateTextLowerFirst(QStringLiteral("CompositionTxt")) +
                  QStringLiteral(": a/b"));
    EXPECT_EQ(draft.Headers.value(QStringLiteral("To")), MailPlaceholderAddress());
    EXPECT_TRUE(draft.Html.contains(QStringLiteral("a/b")));
    ASSERT_EQ(draft.AttachmentNames.size(), 1);
    EXPECT_TRUE(draft.AttachmentNames[0].endsWith(QStringLiteral(".html")));
    // The attachment name drops the slash that the feed name contains.
    EXPECT_FALSE(draft.AttachmentNames[0].contains(u'/'));
    // The file went, and nothing was written outside the temp folder.
    EXPECT_TRUE(QDir(TPreferences::TempFolder()).entryList({QStringLiteral("*.html")}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(TPreferences::TempFolder() + QStringLiteral("a/b.html")));
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

// ---- the main window's calls ------------------------------------------------------------------

TEST_F(FeedListWindowTest, TheMainWindowsCallsReachTheWindowThroughItsInnerWindow)
{
    auto list = MakeList(QStringLiteral("Own list"), {MyHaylage});
    TfrmFeedListInfo* w = Open(*list);
    QMdiSubWindow* sub = w->SubWindow();
    w->SummaryPage->OpenFeedOfItem(FindItem(w->SummaryPage->tvRoughages, ftnFeed, MyHaylage));
    // The leading and trailing spaces are removed when ControlsToFeed copies the controls into the
    // feed.
    w->FeedPage->edNewEditFeedName->setText(QStringLiteral("  Haylage B  "));
    w->FeedPage->meFeedRecommendations->setPlainText(QStringLiteral("Soak before feeding "));
    // The main window's call names the list, and the dispatcher finds that list's window.
    FeedListWindows()->ControlsToFeed(list.get());
    EXPECT_EQ(w->Model().EdFeed()->FeedName(), QStringLiteral("Haylage B"));
    EXPECT_EQ(w->Model().EdFeed()->UserText(), QStringLiteral("Soak before feeding"));

    // The list's rename as the tree's command tells it: the window follows.
    list->FeedListName = QStringLiteral("Renamed list");
    FeedListChanged(list.get());
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Renamed list"));
    EXPECT_EQ(w->SummaryPage->lblFeedListName->text(), QStringLiteral("Renamed list"));

    // The calculator window of the same list is told apart from the list window, and the bare area
    // maps to no list.
    list->ShowfrmFeedCalculator();
    QObject* calculator = InstalledFeedWindows()->FeedCalculatorOf(list.get());
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(FeedListInnerWindows()->IsFeedCalculator(calculator));
    EXPECT_EQ(FeedListInnerWindows()->WindowFeedList(calculator), list.get());
    EXPECT_FALSE(FeedListInnerWindows()->IsFeedCalculator(sub));
    EXPECT_EQ(FeedListInnerWindows()->WindowFeedList(Area.get()), nullptr);
}

namespace {

// A list changed by another window's command (here the copy command run on it) shows in
// its open window at once: the window follows the register's notifier, nobody redraws it.
TEST_F(FeedListWindowTest, TheSummaryFollowsItsListChangedElsewhere)
{
    // The donor's two feeds go into the list; Oats is not in the summary until then.
    auto list = MakeList(QStringLiteral("Winter list"), {TimothyHay});
    auto donor = MakeList(QStringLiteral("Shop"), {Oats, MineralPellets});
    TfrmFeedListInfo* w = Open(*list);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->ActivePage(), IFeedListWindows::pgFeedList);
    EXPECT_EQ(FindItem(w->SummaryPage->tvConcentrates, ftnFeed, Oats), nullptr);

    TFeedCopyRequest request;
    request.Mode = TFeedCopyMode::FullList;
    // Full-list mode copies both donor feeds and returns 2.
    EXPECT_EQ(CopyFeedsFromDonor(*list, *donor, request), 2);
    EXPECT_NE(FindItem(w->SummaryPage->tvConcentrates, ftnFeed, Oats), nullptr);
    // The count label now shows 3: the one original feed plus the two copied.
    EXPECT_TRUE(w->SummaryPage->lblFeedListNumberOfFeeds->text().endsWith(QStringLiteral("3")));
}

} // namespace
