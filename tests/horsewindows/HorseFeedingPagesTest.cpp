// The horse window's feeding pages offscreen: feed selection from the stable, quick and
// global lists, the feed list chooser (also after a list was deleted), the allocation
// grid with its spinner and summary, and the requirement page.
#include "HorsePagesTestSupport.h"

#include "common/DevServer.h"
#include "common/HorseReportTestSupport.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingFeedListWindows.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/ui/FeedTreeChecks.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/ShotSupport.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/frames/UFramePieWidgets.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/HorseAllocationPage.h"
#include "horsewindows/horse/HorseFeedSelectionPage.h"
#include "horsewindows/horse/HorseRequirementPage.h"
#include "horsewindows/horse/uHorseStableWindows.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "register/holder/uLNVClasses.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/reports/uHorseReports.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The brand ID that SetUp gives every sample feed, so the trees hang all of them under one brand
// node.
constexpr int KFeedingBrand = 1044;

// Fixture for the feeding pages. SetUp registers five branded sample feeds and a yard whose stable
// feed list holds four of them. Each test then adds a horse with YardHorse, opens its window with
// OpenFeeding, and drives the trees, lists and grid through real mouse and key events.
class HorseFeedingPagesTest : public THorsePagesTest {
protected:
    // The base SetUp runs first. A fatal failure there stops the rest, since the collections used
    // below would not be ready.
    void SetUp() override
    {
        THorsePagesTest::SetUp();
        if (HasFatalFailure())
            return;
        // A new TLnvClasses for every test, so a quick list added to its UserFeedListCollection in
        // one test does not show up in the chooser of the next.
        GLnvClasses() = std::make_unique<TLnvClasses>();

        // The sample feeds, registered through a donor horse.
        Donor = MakeHorse(QStringLiteral("Donor"), acMaintenance, 500);
        // GiveFeed returns the new feed's ID. The feed type decides the tree: hay and haylage land
        // in roughages, grain in concentrates, vitminmix in the vitamin/mineral tree.
        Hay = GiveFeed(*Donor, QStringLiteral("Hay"), hay, 1, {{"Sugar", 80}, {"Fibre", 300}});
        Haylage = GiveFeed(*Donor, QStringLiteral("Haylage"), haylage, 1, {{"Fibre", 250}});
        Oats = GiveFeed(*Donor, QStringLiteral("Oats"), grain, 1, {{"Starch", 400}});
        Mineral = GiveFeed(*Donor, QStringLiteral("Mineral mix"), vitminmix, 1, {{"Calcium", 200}});
        Lucerne = GiveFeed(*Donor, QStringLiteral("Lucerne"), hay, 1, {{"Fibre", 280}});
        // The trees show feeds under their brand.
        AddBrand(KFeedingBrand, QStringLiteral("GENERIC44"), publicsource);
        // Each feed is fetched, given the brand and stored back with AddOrSetFeed. Lucerne is
        // branded too, but it stays out of the stable list, so it appears only when a list holding
        // it is chosen.
        for (int id : {Hay, Haylage, Oats, Mineral, Lucerne}) {
            auto feed = GFeedCollection()->GetFeed(id);
            feed->SetBrandID(KFeedingBrand);
            feed->SetBrandName();
            GFeedCollection()->AddOrSetFeed(id, feed);
        }

        // The stable is owned by GStableCollection; only a pointer is kept here.
        Yard = &NewYard();
        // Each entry holds kg and price. These are the values a tick copies into a horse's ration,
        // e.g. Hay 7.0 kg at 2.0.
        TFeedList& list = Yard->StableFeedList();
        list.Add(Hay, std::make_unique<TFeedInfo>(7.0, 2.0));
        list.Add(Haylage, std::make_unique<TFeedInfo>(5.0, 1.5));
        list.Add(Oats, std::make_unique<TFeedInfo>(1.0, 0.5));
        list.Add(Mineral, std::make_unique<TFeedInfo>(0.05, 9.0));
        // The chooser's entries come from this lookup, name to list. At the start it holds only
        // the stable list; tests append or remove entries to fake other lists.
        Lookup.TreeFeedLists = {{list.FeedListName, &list}};
    }

    // The stable moves into GStableCollection, but the returned reference stays valid because
    // moving the unique_ptr does not move the object it holds.
    TStable& NewYard()
    {
        auto owned = std::make_unique<TStable>(QStringLiteral("Yard"));
        TStable& stable = *owned;
        GStableCollection().AddStable(std::move(owned));
        return stable;
    }
    // A horse of the yard whose ration holds Feeds (feed ID, kg, price).
    THorse& YardHorse(const QString& Name, std::initializer_list<std::tuple<int, double, double>> Feeds)
    {
        auto owned = MakeHorse(Name, acMaintenance, 500);
        for (const auto& [id, kilo, price] : Feeds)
            owned->FeedList->Add(id, std::make_unique<TFeedInfo>(kilo, price));
        THorse& h = *owned;
        // The yard takes ownership. The reference h still points at the same horse.
        Yard->AddHorse(std::move(owned));
        // The start checksum is recorded after the ration is filled, so the feeds given here are
        // part of the starting state.
        h.FeedList->StartChecksum = h.FeedList->CheckSumNow();
        return h;
    }
    // Opens the horse's window through the registered stable window book and switches it to the
    // feeding page. Returns null when no book or no window for the horse exists. Callers assert on
    // that before using the window.
    TfrmHorse* OpenFeeding(THorse& Horse)
    {
        Horse.ShowfrmHorseInfo();
        auto* book = RegisteredHorseStableWindowBook();
        auto* w = book ? qobject_cast<TfrmHorse*>(book->HorseWindowOf(&Horse)) : nullptr;
        if (!w)
            return nullptr;
        w->ShowPage(hpFeeding);
        return w;
    }
    // Walks the whole tree in display order and keeps only feed nodes, skipping brand and group
    // nodes. The expected lists in the tests are therefore in tree order.
    static QStringList FeedNames(QTreeWidget* Tree)
    {
        QStringList names;
        for (QTreeWidgetItemIterator it(Tree); *it; ++it)
            if (IsFeedNode(*it))
                names << (*it)->text(0);
        return names;
    }
    // Starts at the item's parent, so for a group item it returns the group above it, not the item
    // itself. Returns null for a null item or when no group is above it.
    static QTreeWidgetItem* GroupOf(QTreeWidgetItem* Item)
    {
        for (QTreeWidgetItem* p = Item ? Item->parent() : nullptr; p; p = p->parent())
            if (NodeKind(p) == ftnFeedGroup)
                return p;
        return nullptr;
    }
    // Reads each row's Qt::UserRole. The placeholder row of an empty ration carries no ID, and an
    // invalid QVariant's toInt gives 0.
    static QList<int> SelectedIDs(QListWidget* List)
    {
        QList<int> ids;
        for (int i = 0; i < List->count(); ++i)
            ids << List->item(i)->data(Qt::UserRole).toInt();
        return ids;
    }
    // Scrolls first so the item's rect lies inside the viewport. The single click before the
    // double-click makes the item current, as a real user's press sequence would.
    static void DoubleClick(QTreeWidget* Tree, QTreeWidgetItem* Item)
    {
        Tree->scrollToItem(Item);
        const QPoint at = Tree->visualItemRect(Item).center();
        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, {}, at);
    }

    // Lookup and FeedWindows record what the pages ask for, and tests read them back (e.g. the
    // window opened for a new feed).
    TRecordingFeedListLookup Lookup;
    TRecordingFeedListWindows FeedWindows;
    // The horse through which the feeds were registered. It is kept for the whole test.
    std::unique_ptr<THorse> Donor;
    TStable* Yard = nullptr;
    // Feed IDs, 0 until SetUp has run.
    int Hay = 0;
    int Haylage = 0;
    int Oats = 0;
    int Mineral = 0;
    int Lucerne = 0;
};

} // namespace

TEST_F(HorseFeedingPagesTest, TickingFeedsInTheStableListsTrees)
{
    // Nova already holds 3.0 kg of oats, so the Oats node starts ticked even though the stable
    // list gives only 1.0 kg.
    THorse& nova = YardHorse(QStringLiteral("Nova"), {{Oats, 3.0, 0.9}});
    TfrmHorse* w = OpenFeeding(nova);
    ASSERT_NE(w, nullptr);
    auto* pages = qobject_cast<THorseFeedSelectionPage*>(w->Page(hpSelectFeeds));
    ASSERT_NE(pages, nullptr);
    auto* cbSelectFeedList = PagesChild<QComboBox>(w, "cbSelectFeedList");
    auto* tvRoughages = PagesChild<QTreeWidget>(w, "tvRoughages");
    auto* tvConcentrates = PagesChild<QTreeWidget>(w, "tvConcentrates");
    auto* tvVitMin = PagesChild<QTreeWidget>(w, "tvVitMin");
    auto* lbSelectedFeeds = PagesChild<QListWidget>(w, "lbSelectedFeeds");
    // Opening the feeding page lands on its feed selection page.
    EXPECT_TRUE(w->IsPageShown(hpSelectFeeds));
    EXPECT_EQ(cbSelectFeedList->currentText(), Yard->StableFeedList().FeedListName);
    // Lucerne is missing because the chosen list is the stable list, which does not hold it.
    EXPECT_EQ(FeedNames(tvRoughages), QStringList({QStringLiteral("Hay"), QStringLiteral("Haylage")}));
    EXPECT_EQ(FeedNames(tvConcentrates), QStringList({QStringLiteral("Oats")}));
    EXPECT_EQ(FeedNames(tvVitMin), QStringList({QStringLiteral("Mineral mix")}));
    // State index 1 is the ticked state, the same one the hay node shows after its tick below.
    EXPECT_EQ(NodeStateIndex(FindFeedNode(tvConcentrates, Oats)), 1);

    // Ticked: hay comes with the list's amount and price, and its group counts it.
    QTreeWidgetItem* hayItem = FindFeedNode(tvRoughages, Hay);
    ASSERT_NE(hayItem, nullptr);
    // The group's text is saved before the tick, so the count suffix " (1)" can be checked against
    // it afterwards.
    const QString groupText = GroupOf(hayItem)->text(0);
    DoubleClick(tvRoughages, hayItem);
    ASSERT_TRUE(nova.FeedList->HasFeedID(Hay));
    // The amount and price come from the stable list's entry, 7.0 kg at 2.0.
    EXPECT_DOUBLE_EQ(nova.FeedList->GetKilo(Hay), 7.0);
    EXPECT_DOUBLE_EQ(nova.FeedList->GetPrice(Hay), 2.0);
    hayItem = FindFeedNode(tvRoughages, Hay);
    EXPECT_EQ(NodeStateIndex(hayItem), 1);
    EXPECT_EQ(GroupOf(hayItem)->text(0), groupText + QStringLiteral(" (1)"));
    // Hay is listed before Oats although Oats was in the ration first.
    EXPECT_EQ(SelectedIDs(lbSelectedFeeds), QList<int>({Hay, Oats}));
    EXPECT_EQ(lbSelectedFeeds->item(0)->text(), QStringLiteral("Hay"));
    SaveShot(*w, QStringLiteral("horse-feed-selection"));

    // Return on a tree item unticks as a double-click does; the count leaves the group.
    tvRoughages->setCurrentItem(hayItem);
    // Return on the current feed node toggles it, so the hay ticked above comes out again.
    QTest::keyClick(tvRoughages, Qt::Key_Return);
    EXPECT_FALSE(nova.FeedList->HasFeedID(Hay));
    EXPECT_EQ(GroupOf(FindFeedNode(tvRoughages, Hay))->text(0), groupText);
    // Oats came from elsewhere with their own amount: unticking removes them too.
    DoubleClick(tvConcentrates, FindFeedNode(tvConcentrates, Oats));
    // Unticking removes the feed whatever its amount: the 3.0 kg of oats goes although the list
    // holds 1.0 kg.
    EXPECT_EQ(nova.FeedList->Count(), 0);
    // An empty ration still leaves one row in the selected list: a translated placeholder with no
    // feed ID in Qt::UserRole.
    ASSERT_EQ(lbSelectedFeeds->count(), 1);
    EXPECT_EQ(lbSelectedFeeds->item(0)->text(), TranslateText(QStringLiteral("NoFeedsSelectedTxt")));
    EXPECT_FALSE(lbSelectedFeeds->item(0)->data(Qt::UserRole).isValid());
    // A group item is no feed: nothing happens.
    DoubleClick(tvRoughages, GroupOf(FindFeedNode(tvRoughages, Hay)));
    EXPECT_EQ(nova.FeedList->Count(), 0);
}

// A window cascaded fourth on a 1366 x 768 screen: every tree name reads whole (wrapped
// between words, no word cut, the row as high as its lines) and the page needs no sideways
// scrolling (the selected feeds go under the trees).
TEST_F(HorseFeedingPagesTest, NarrowWindowShowsEveryTreeNameWholeWithoutSidewaysScrolling)
{
    // Three feeds with long names, one per tree, make the names wrap in a narrow window.
    TFeedList& list = Yard->StableFeedList();
    for (const auto& [name, type] : {std::pair{QStringLiteral("Larkspur & Lime Nutrition Senior Conditioning Mix"), grain},
                                     std::pair{QStringLiteral("Generic feed-United Kingdom late cut meadow hay"), hay},
                                     std::pair{QStringLiteral("Brambleford Feeds Complete Vitamin Balancer"), vitminmix}}) {
        const int id = GiveFeed(*Donor, name, type, 1, {{"Energy", 8}});
        auto feed = GFeedCollection()->GetFeed(id);
        feed->SetBrandID(KFeedingBrand);
        feed->SetBrandName();
        GFeedCollection()->AddOrSetFeed(id, feed);
        // They join the stable list at 1.0 kg and 1.0, so they show in the trees.
        list.Add(id, std::make_unique<TFeedInfo>(1.0, 1.0));
    }
    THorse& nova = YardHorse(QStringLiteral("Nova"), {{Hay, 7.0, 2.0}, {Oats, 3.0, 0.9}});
    TfrmHorse* w = OpenFeeding(nova);
    ASSERT_NE(w, nullptr);
    w->ShowPage(hpSelectFeeds);
    // The pages area takes a 1366 x 768 screen less fixed margins, the room a cascaded window has
    // there.
    PagesArea.resize(1366 - 260, 768 - 120);
    QCoreApplication::processEvents();
    // The window is made normal first, so the 675 x 555 size applies to it as a plain window.
    w->showNormal();
    w->resize(675, 555);
    auto* tvRoughages = PagesChild<QTreeWidget>(w, "tvRoughages");
    // The nearest scroll area above the roughages tree, the one whose horizontal bar is checked.
    QScrollArea* area = nullptr;
    for (QWidget* p = tvRoughages->parentWidget(); p && !area; p = p->parentWidget())
        area = qobject_cast<QScrollArea*>(p);
    ASSERT_NE(area, nullptr);
    // Layout requests queue up level by level in nested layouts, so several rounds are run before
    // any size is read.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    // Guards the setup itself: if the viewport were 660 px or wider, the checks below would not
    // test a narrow page.
    ASSERT_LT(area->viewport()->width(), 660) << w->width();
    // A horizontal maximum of 0 means the page fits the viewport with no sideways scrolling.
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "page " << area->widget()->width() << " in "
                                                         << area->viewport()->width();
    auto* selected = PagesChild<QListWidget>(w, "lbSelectedFeeds");
    // The selected-feeds list must begin at or below the roughages tree's bottom, i.e. stacked
    // under the trees rather than beside them.
    EXPECT_GE(selected->mapTo(area->widget(), QPoint()).y(),
              tvRoughages->mapTo(area->widget(), QPoint(0, tvRoughages->height())).y());

    for (const char* name : {"tvRoughages", "tvConcentrates", "tvVitMin"}) {
        auto* tree = PagesChild<QTreeWidget>(w, name);
        // Every item needs a visual rect, so all nodes are expanded and the items are laid out at
        // once.
        tree->expandAll();
        QCoreApplication::processEvents();
        tree->doItemsLayout();
        const QFontMetrics metrics(tree->font());
        // The margin the style takes off each side of an item's text rect.
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem* item = *it;
            SCOPED_TRACE(item->text(0).toStdString());
            const QRect row = tree->visualItemRect(item);
            ASSERT_FALSE(row.isEmpty());
            // Where the item's text is drawn, as the style places it beside icon and check box.
            QStyleOptionViewItem option;
            option.initFrom(tree);
            option.rect = row;
            option.font = tree->font();
            option.fontMetrics = metrics;
            option.text = item->text(0);
            option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText;
            // Icon and check box are set only when the item has them, so the style reserves the
            // same space it does when painting.
            if (!item->icon(0).isNull()) {
                option.features |= QStyleOptionViewItem::HasDecoration;
                option.icon = item->icon(0);
                const int icon = tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree);
                option.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(icon, icon);
            }
            if (item->data(0, Qt::CheckStateRole).isValid())
                option.features |= QStyleOptionViewItem::HasCheckIndicator;
            const int room =
                tree->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, tree).width() - 2 * margin;
            // The rect is very tall so that only the width limits the wrap. A single word wider
            // than room makes the bounding width exceed room, which is how a cut word shows up.
            const QRect text = metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, item->text(0));
            EXPECT_LE(text.width(), room);
            // The row may be up to 2 px shorter than the wrapped text.
            EXPECT_GE(row.height() + 2, text.height());
        }
    }
}

TEST_F(HorseFeedingPagesTest, AFeedsCheckBoxTogglesByClickAndSpace)
{
    THorse& nova = YardHorse(QStringLiteral("Nova"), {{Oats, 3.0, 0.9}});
    TfrmHorse* w = OpenFeeding(nova);
    ASSERT_NE(w, nullptr);
    auto* tvRoughages = PagesChild<QTreeWidget>(w, "tvRoughages");
    auto* tvConcentrates = PagesChild<QTreeWidget>(w, "tvConcentrates");
    auto* lbSelectedFeeds = PagesChild<QListWidget>(w, "lbSelectedFeeds");
    // A few event rounds let the updates queued by a click or key run before the checks.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };

    // Feeds carry the box; the brand above them carries none.
    QTreeWidgetItem* hayItem = FindFeedNode(tvRoughages, Hay);
    ASSERT_NE(hayItem, nullptr);
    // The brand node above the feed has no check state data at all, not just an unchecked one.
    EXPECT_FALSE(hayItem->parent()->data(0, Qt::CheckStateRole).isValid());
    EXPECT_EQ(hayItem->checkState(0), Qt::Unchecked);
    // The click must land inside the box, so an empty rect would make it miss.
    const QRect box = FeedCheckRect(tvRoughages, hayItem);
    ASSERT_FALSE(box.isEmpty());

    // A click on the box: hay comes into the ration as a double-click brings it.
    QTest::mouseClick(tvRoughages->viewport(), Qt::LeftButton, {}, box.center());
    settle();
    ASSERT_TRUE(nova.FeedList->HasFeedID(Hay));
    EXPECT_DOUBLE_EQ(nova.FeedList->GetKilo(Hay), 7.0);
    hayItem = FindFeedNode(tvRoughages, Hay);
    EXPECT_EQ(NodeStateIndex(hayItem), 1);
    EXPECT_EQ(hayItem->checkState(0), Qt::Checked);
    EXPECT_EQ(SelectedIDs(lbSelectedFeeds), QList<int>({Hay, Oats}));

    // A click on the name only selects it.
    QTest::mouseClick(tvRoughages->viewport(), Qt::LeftButton, {},
                      tvRoughages->visualItemRect(hayItem).center() + QPoint(box.width() * 2, 0));
    settle();
    EXPECT_TRUE(nova.FeedList->HasFeedID(Hay));
    EXPECT_EQ(tvRoughages->currentItem(), FindFeedNode(tvRoughages, Hay));

    // Space on the current feed: out again; and in the other trees alike.
    tvRoughages->setFocus();
    QTest::keyClick(tvRoughages, Qt::Key_Space);
    settle();
    EXPECT_FALSE(nova.FeedList->HasFeedID(Hay));
    EXPECT_EQ(FindFeedNode(tvRoughages, Hay)->checkState(0), Qt::Unchecked);
    QTreeWidgetItem* oatsItem = FindFeedNode(tvConcentrates, Oats);
    EXPECT_EQ(oatsItem->checkState(0), Qt::Checked);
    tvConcentrates->setCurrentItem(oatsItem);
    QTest::keyClick(tvConcentrates, Qt::Key_Space);
    settle();
    EXPECT_FALSE(nova.FeedList->HasFeedID(Oats));
    EXPECT_EQ(FindFeedNode(tvConcentrates, Oats)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(nova.FeedList->Count(), 0);

    // The double-click on the name still ticks.
    DoubleClick(tvRoughages, FindFeedNode(tvRoughages, Hay));
    settle();
    EXPECT_TRUE(nova.FeedList->HasFeedID(Hay));
    EXPECT_EQ(FindFeedNode(tvRoughages, Hay)->checkState(0), Qt::Checked);
    // Shots at two screen sizes. The file name ends with the screen width, the area width plus
    // 260.
    for (const QSize area : {QSize(1366 - 260, 768 - 120), QSize(1600 - 260, 1000 - 120)}) {
        PagesArea.resize(area);
        settle();
        SaveShot(PagesArea, QStringLiteral("horse-feed-checks-%1").arg(area.width() + 260));
    }
}

TEST_F(HorseFeedingPagesTest, QuickListsPopupNewFeedAndClear)
{
    // Marked as a quick list and added to the user collection, which puts it in the chooser with
    // an icon. Hay in it has a different amount (2.0 kg) and price (4.0) from the ration's.
    auto quick = std::make_shared<TFeedList>(QStringLiteral("Winter quick"));
    quick->IsQuickFeedList = true;
    quick->Add(Lucerne, std::make_unique<TFeedInfo>(6.0, 1.1));
    quick->Add(Hay, std::make_unique<TFeedInfo>(2.0, 4.0));
    GLnvClasses()->UserFeedListCollection->AddFeedList(quick);

    // Hay at 8.0 kg and price 1.0 makes the quick list's effect on a held feed visible.
    THorse& nova = YardHorse(QStringLiteral("Nova"), {{Hay, 8.0, 1.0}, {Oats, 1.0, 0.5}});
    TfrmHorse* w = OpenFeeding(nova);
    ASSERT_NE(w, nullptr);
    auto* pages = qobject_cast<THorseFeedSelectionPage*>(w->Page(hpSelectFeeds));
    ASSERT_NE(pages, nullptr);
    auto* cbSelectFeedList = PagesChild<QComboBox>(w, "cbSelectFeedList");
    auto* popReplaceCurrentFeeds = PagesChild<QAction>(w, "popReplaceCurrentFeeds");
    auto* popAddToCurrentFeeds = PagesChild<QAction>(w, "popAddToCurrentFeeds");
    auto* btnQuickFeedsExchange = PagesChild<QPushButton>(w, "btnQuickFeedsExchange");
    auto* tvRoughages = PagesChild<QTreeWidget>(w, "tvRoughages");
    auto* lbSelectedFeeds = PagesChild<QListWidget>(w, "lbSelectedFeeds");
    auto* btnMakeNewHorseFeed = PagesChild<QPushButton>(w, "btnMakeNewHorseFeed");
    auto* btnClearHorseFeedList = PagesChild<QPushButton>(w, "btnClearHorseFeedList");
    const int quickIndex = cbSelectFeedList->findText(QStringLiteral("Winter quick"));
    ASSERT_GE(quickIndex, 0);
    EXPECT_FALSE(cbSelectFeedList->itemIcon(quickIndex).isNull());

    // The pop-up's items show only for a quick list.
    pages->pop_SelectFeedListPopup();
    EXPECT_FALSE(popReplaceCurrentFeeds->isVisible());
    EXPECT_FALSE(popAddToCurrentFeeds->isVisible());
    EXPECT_TRUE(btnQuickFeedsExchange->isHidden());
    cbSelectFeedList->setCurrentIndex(quickIndex);
    EXPECT_FALSE(btnQuickFeedsExchange->isHidden());
    EXPECT_EQ(FeedNames(tvRoughages), QStringList({QStringLiteral("Hay"), QStringLiteral("Lucerne")}));
    pages->pop_SelectFeedListPopup();
    EXPECT_TRUE(popReplaceCurrentFeeds->isVisible());
    EXPECT_TRUE(popAddToCurrentFeeds->isVisible());

    // Add: a held feed takes only the price.
    popAddToCurrentFeeds->trigger();
    EXPECT_EQ(nova.FeedList->Count(), 3);
    EXPECT_DOUBLE_EQ(nova.FeedList->GetKilo(Hay), 8.0);
    EXPECT_DOUBLE_EQ(nova.FeedList->GetPrice(Hay), 4.0);
    // Replace empties first.
    popReplaceCurrentFeeds->trigger();
    EXPECT_EQ(nova.FeedList->Count(), 2);
    EXPECT_DOUBLE_EQ(nova.FeedList->GetKilo(Hay), 2.0);
    EXPECT_EQ(SelectedIDs(lbSelectedFeeds), QList<int>({Hay, Lucerne}));
    // Exchange.
    nova.FeedList->Add(Oats, std::make_unique<TFeedInfo>(1.0, 0.5));
    QTest::mouseClick(btnQuickFeedsExchange, Qt::LeftButton);
    EXPECT_FALSE(nova.FeedList->HasFeedID(Oats));
    EXPECT_DOUBLE_EQ(nova.FeedList->GetKilo(Lucerne), 6.0);

    // A new feed goes to the stable list's window on its new-feed page.
    QTest::mouseClick(btnMakeNewHorseFeed, Qt::LeftButton);
    ASSERT_EQ(FeedWindows.Windows.size(), 1);
    EXPECT_EQ(FeedWindows.Windows.first().List, &Yard->StableFeedList());
    EXPECT_EQ(FeedWindows.Windows.first().ActivePage, int(IFeedListWindows::pgNewFeed));

    // Clearing asks; No keeps the ration, Yes empties it.
    PagesNotifier.Answers = {TDialogAnswer::No, TDialogAnswer::Yes};
    QTest::mouseClick(btnClearHorseFeedList, Qt::LeftButton);
    EXPECT_EQ(nova.FeedList->Count(), 2);
    QTest::mouseClick(btnClearHorseFeedList, Qt::LeftButton);
    EXPECT_EQ(nova.FeedList->Count(), 0);
    ASSERT_EQ(PagesNotifier.Questions.size(), 2);
    EXPECT_EQ(PagesNotifier.Questions.first().Kind, TDialogKind::YesNo);
    EXPECT_EQ(PagesNotifier.Questions.first().Caption, TranslateText(QStringLiteral("WarningTxt")));
    // The question text is the translation with "?" appended.
    EXPECT_EQ(PagesNotifier.Questions.first().Text, TranslateText(QStringLiteral("DeleteAllFeedsTxt")) + u'?');
}

TEST_F(HorseFeedingPagesTest, ChooserFillsTheTreesAndSurvivesADeletedList)
{
    // The test owns the list. The lookup holds only raw pointers to it, both as a chooser entry
    // and as a global list.
    auto global = std::make_unique<TFeedList>(QStringLiteral("Lucerne list"));
    global->Add(Lucerne, std::make_unique<TFeedInfo>(3.0, 1.0));
    Lookup.TreeFeedLists.append({global->FeedListName, global.get()});
    Lookup.GlobalFeedLists = {global.get()};

    // Nova holds 4.0 kg of lucerne, not the list's 3.0, so a later change of amount would show.
    THorse& nova = YardHorse(QStringLiteral("Nova"), {{Lucerne, 4.0, 0.7}});
    TfrmHorse* w = OpenFeeding(nova);
    ASSERT_NE(w, nullptr);
    auto* pages = qobject_cast<THorseFeedSelectionPage*>(w->Page(hpSelectFeeds));
    ASSERT_NE(pages, nullptr);
    auto* cbSelectFeedList = PagesChild<QComboBox>(w, "cbSelectFeedList");
    auto* tvRoughages = PagesChild<QTreeWidget>(w, "tvRoughages");
    auto* tvConcentrates = PagesChild<QTreeWidget>(w, "tvConcentrates");
    auto* tvVitMin = PagesChild<QTreeWidget>(w, "tvVitMin");
    const int index = cbSelectFeedList->findText(QStringLiteral("Lucerne list"));
    ASSERT_GE(index, 0);
    cbSelectFeedList->setCurrentIndex(index);
    // The page reports the chosen list as its tree list.
    EXPECT_EQ(pages->TreeFeedList(), global.get());
    EXPECT_EQ(FeedNames(tvRoughages), QStringList({QStringLiteral("Lucerne")}));
    EXPECT_TRUE(FeedNames(tvConcentrates).isEmpty());
    EXPECT_EQ(NodeStateIndex(FindFeedNode(tvRoughages, Lucerne)), 1);

    // The list is deleted from the tree while the window is open.
    Lookup.TreeFeedLists.removeLast();
    Lookup.GlobalFeedLists.clear();
    global.reset();
    EXPECT_EQ(pages->TreeFeedList(), nullptr);
    // Running the chooser's action with no list empties all trees without failing.
    pages->actSelectFeedlistExecute();
    EXPECT_EQ(tvRoughages->topLevelItemCount(), 0);
    EXPECT_EQ(tvVitMin->topLevelItemCount(), 0);
    pages->FillSelectedFeedsList();
    // A double-click on an empty tree finds no node, so Lucerne keeps its 4.0 kg.
    QTest::mouseClick(tvRoughages->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(tvRoughages->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_DOUBLE_EQ(nova.FeedList->GetKilo(Lucerne), 4.0);

    // Back to the stable list.
    cbSelectFeedList->setCurrentIndex(cbSelectFeedList->findText(Yard->StableFeedList().FeedListName));
    EXPECT_EQ(FeedNames(tvConcentrates), QStringList({QStringLiteral("Oats")}));
}

TEST_F(HorseFeedingPagesTest, AllocationGridSpinnerAndSummary)
{
    // Prices are 0, so the summary has no price part. 0.05 kg of mineral tests the gram display.
    THorse& nova = YardHorse(QStringLiteral("Nova"), {{Hay, 9.0, 0.0}, {Oats, 2.0, 0.0}, {Mineral, 0.05, 0.0}});
    TfrmHorse* w = OpenFeeding(nova);
    ASSERT_NE(w, nullptr);
    // The allocation page is shown through the stable windows, which switches Nova's window to it.
    HorseWindows()->ShowAllocateFeedPage(&nova);
    auto* pages = qobject_cast<THorseAllocationPage*>(w->Page(hpAllocateFeed));
    ASSERT_NE(pages, nullptr);
    auto* otAllocations = PagesChild<QTableView>(w, "otAllocations");
    auto* lblRationProfile = PagesChild<QLabel>(w, "lblRationProfile");
    auto* FramePiePlotCarb = PagesChild<TFramePiePlot>(w, "FramePiePlotCarb");
    auto* FramePiePlotComponents = PagesChild<TFramePiePlot>(w, "FramePiePlotComponents");
    auto* SpinnerDown = PagesChild<QToolButton>(w, "SpinnerDown");
    auto* SpinnerUp = PagesChild<QToolButton>(w, "SpinnerUp");
    auto* pnlNutrients = PagesChild<QWidget>(w, "pnlNutrients");
    auto* imgTotalDMAllocation = PagesChild<QLabel>(w, "imgTotalDMAllocation");
    auto* paNutrientCoverage = PagesChild<QFrame>(w, "paNutrientCoverage");
    auto* lbNutrientRatios = PagesChild<QListWidget>(w, "lbNutrientRatios");
    auto* lblNutrientRatios = PagesChild<QLabel>(w, "lblNutrientRatios");
    EXPECT_TRUE(w->IsPageShown(hpAllocateFeed));
    QTableView* grid = otAllocations;
    THorseAllocationModel* model = pages->AllocationModel();
    // One row per feed, and the first row is current when the page opens.
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // A small amount is shown in grams: 0.05 kg of mineral reads "50" with unit "  g".
    EXPECT_EQ(model->index(2, 1).data().toString(), QStringLiteral("50"));
    EXPECT_EQ(model->index(2, 2).data().toString(), QStringLiteral("  g"));

    // Typing 75 grams and Enter stores 0.075 kg and moves to the next row, from the last
    // row back to the first.
    grid->setCurrentIndex(model->index(2, 1));
    grid->edit(grid->currentIndex());
    // The editor is found by its object name.
    auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("OvcTCNumericField1"));
    ASSERT_NE(editor, nullptr);
    editor->clear();
    // The field accepts only digits here: "-abc75" leaves "75".
    QTest::keyClicks(editor, QStringLiteral("-abc75"));
    EXPECT_EQ(editor->text(), QStringLiteral("75"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the edit is committed, then the next row taken
    // The 75 typed in grams is stored as 75 / 1000 = 0.075 kg.
    EXPECT_DOUBLE_EQ(nova.FeedList->GetKilo(Mineral), 0.075);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    // Return without an open editor also moves to the next row.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 1);

    // The summary starts with the dry matter (no prices), both pies are drawn.
    EXPECT_FALSE(lblRationProfile->isHidden());
    // Only the start of the summary is checked, the dry matter total.
    EXPECT_TRUE(lblRationProfile->text().startsWith(QStringLiteral("9.75 kg "))) << lblRationProfile->text().toStdString();
    EXPECT_FALSE(FramePiePlotCarb->Picture().isNull());
    // The components pie has as many entries as the ration has feeds.
    EXPECT_EQ(FramePiePlotComponents->PlotDataset->Count(), 3);
    SaveShot(*w, QStringLiteral("horse-allocation"));

    // The spinner steps the active row.
    grid->setCurrentIndex(model->index(0, 1));
    // One step down takes hay from 9.0 to 8.75 kg.
    QTest::mouseClick(SpinnerDown, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(nova.FeedList->GetKilo(Hay), 8.75);
    // A step drops what was being typed.
    grid->setCurrentIndex(model->index(2, 1));
    // The editor closed earlier is deleted later. Flushing the deletions keeps findChild from
    // returning that old editor of the same name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid->edit(grid->currentIndex());
    QTest::keyClicks(grid->findChild<QLineEdit*>(QStringLiteral("OvcTCNumericField1")), QStringLiteral("12"));
    // The spinner is pressed while "12" is typed. The typed text is dropped and the stored 0.075
    // kg goes up to 0.08 kg, shown as 80 g.
    QTest::mouseClick(SpinnerUp, Qt::LeftButton);
    // The editor closed by the step is deleted here, so the lookup below sees no editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid->findChild<QLineEdit*>(QStringLiteral("OvcTCNumericField1")), nullptr);
    EXPECT_DOUBLE_EQ(nova.FeedList->GetKilo(Mineral), 0.08);
    EXPECT_EQ(model->index(2, 1).data().toString(), QStringLiteral("80"));
    // Return after the step does not bring back the dropped "12".
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(nova.FeedList->GetKilo(Mineral), 0.08);

    // A ration whose feeds all have 0 kg hides what it cannot show.
    for (int id : nova.FeedList->FeedIDs())
        nova.FeedList->GetInfo(id)->SetKilo(0);
    HorseWindows()->ShowAllocateFeedPage(&nova);
    for (QWidget* hidden : {static_cast<QWidget*>(pnlNutrients), static_cast<QWidget*>(lblRationProfile),
                            static_cast<QWidget*>(imgTotalDMAllocation),
                            static_cast<QWidget*>(paNutrientCoverage),
                            static_cast<QWidget*>(lbNutrientRatios),
                            static_cast<QWidget*>(lblNutrientRatios)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
}

TEST_F(HorseFeedingPagesTest, RequirementPageShowsAndWritesTheReport)
{
    THorse& nova = YardHorse(QStringLiteral("Nova"), {{Hay, 9.0, 0.0}});
    TfrmHorse* w = OpenFeeding(nova);
    ASSERT_NE(w, nullptr);
    // The report file is removed first, so finding it afterwards shows that showing the page wrote
    // it.
    QFile::remove(PathHorseInfoFileName(nova, 3));
    auto* page = qobject_cast<THorseRequirementPage*>(w->Page(hpRequirements));
    ASSERT_NE(page, nullptr);
    w->ShowPage(hpRequirements);
    // The page has printable output while it is shown.
    EXPECT_TRUE(page->HasPrintableOutPut());
    // The recording HTML views are looked up by widget name and keep the last HTML set.
    TRecordingHtmlView* view = PagesViews.Named(QStringLiteral("wbRequirements"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentHtml(), RequirementsAsHTML(nova));
    EXPECT_TRUE(QFile::exists(PathHorseInfoFileName(nova, 3)));
    // Before the requirement system is loaded the label shows the ration's line.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblRequirementCalculation"))->text(), nova.FeedList->InfoStreng());

    // Any other page ends the printable output.
    w->ShowPage(hpSelectFeeds);
    // Printable output ends as soon as another page is shown.
    EXPECT_FALSE(page->HasPrintableOutPut());
}
