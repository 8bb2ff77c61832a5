// Feed trees in a QTreeWidget (offscreen): what the items carry, mouse clicks on feeds,
// brands and expand buttons, and the brand toggle.
#include "../nutrition/FeedListTreeTestSupport.h"
#include "../nutrition/FeedTreeTestSupport.h"

#include "nutrition/ui/uFeedTreeWidgets.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/translation/Countries.h"
#include "nutrition/feeds/Feed.h"
#include "common/FeedTypeNames.h"

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Shows the tree so that visualItemRect gives real geometry, which lets the tests click items with
// real mouse events.
class FeedTreeWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillSampleList(Source);
        Tree.resize(400, 600);
        ConnectFeedTreeClicks(&Tree);
        FillFeedTree(Source, &Tree, AllButDigestiveMedicalFeedClass);
        Tree.show();
        // Waits until the window is exposed so that clicks land on items that have been laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Tree));
        ASSERT_EQ(Tree.topLevelItemCount(), 1);
        Root = Tree.topLevelItem(0);
        // Northfield is the brand node with ID 7 under the first group; SetUp fails if it is
        // missing.
        Northfield = FindBrandNode(Root->child(0), 7);
        ASSERT_NE(Northfield, nullptr);
    }

    void ClickAt(const QPoint& point)
    {
        QTest::mouseClick(Tree.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }
    void ClickOn(QTreeWidgetItem* item) { ClickAt(Tree.visualItemRect(item).center()); }
    // The expand arrow sits in the indentation to the left of the item: half an indentation left
    // of the item's left edge, at its vertical centre. Example: an item whose rect starts at x 40,
    // with an indentation of 20, gives x 30.
    QPoint ExpandButtonOf(QTreeWidgetItem* item)
    {
        const QRect rect = Tree.visualItemRect(item);
        return QPoint(rect.left() - Tree.indentation() / 2, rect.center().y());
    }

    TTableFeedTreeSource Source;
    QTreeWidget Tree;
    QTreeWidgetItem* Root = nullptr;
    QTreeWidgetItem* Northfield = nullptr;
};

} // namespace

// Lists and groups come out expanded and brands collapsed. A feed carries its brand ID in
// FeedTreeBrandRole, and its check state mirrors its state index even though users cannot check it
// directly.
TEST_F(FeedTreeWidgetTest, ItemsCarryKindsIDsAndImages)
{
    EXPECT_EQ(Root->text(0), QStringLiteral("Winter ration"));
    EXPECT_EQ(NodeImageIndex(Root), 7);
    ASSERT_EQ(Root->childCount(), 3);
    EXPECT_TRUE(Root->isExpanded());
    QTreeWidgetItem* roughage = Root->child(0);
    EXPECT_EQ(roughage->text(0), TranslateText("RoughageTxt"));
    EXPECT_EQ(NodeKind(roughage), ftnFeedGroup);
    EXPECT_EQ(NodeID(roughage), 0);
    EXPECT_EQ(NodeImageIndex(roughage), 60);
    EXPECT_TRUE(roughage->isExpanded());
    EXPECT_FALSE(Northfield->isExpanded());
    EXPECT_TRUE(IsBrandNode(Northfield));
    EXPECT_EQ(NodeLevel(Northfield), 2);
    EXPECT_EQ(NodeImageIndex(Northfield), 21);
    QTreeWidgetItem* alfalfa = Northfield->child(0);
    EXPECT_EQ(alfalfa->text(0), QStringLiteral("Alfalfa hay"));
    EXPECT_TRUE(IsFeedNode(alfalfa));
    EXPECT_EQ(NodeID(alfalfa), 103);
    EXPECT_EQ(alfalfa->data(0, FeedTreeBrandRole).toInt(), 7);
    EXPECT_EQ(NodeStateIndex(alfalfa), FeedNodeUnchecked);
    EXPECT_EQ(alfalfa->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(alfalfa->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(FindFeedNode(&Tree, 202)->text(0), QStringLiteral("Muesli"));
    // A feed ID that is not in the tree gives null.
    EXPECT_EQ(FindFeedNode(&Tree, 999), nullptr);
    EXPECT_EQ(Tree.currentItem(), nullptr);
}

// Each click on a feed flips it, and the brand's state follows: one feed checked gives partial,
// all three checked gives full, and unchecking one gives partial again.
TEST_F(FeedTreeWidgetTest, ClickingFeedsChecksThemAndTheBrandFollows)
{
    Northfield->setExpanded(true);
    ClickOn(Northfield->child(0));
    EXPECT_EQ(NodeStateIndex(Northfield->child(0)), FeedNodeChecked);
    EXPECT_EQ(Northfield->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(NodeStateIndex(Northfield), BrandNodeSomeChecked);
    EXPECT_EQ(Northfield->checkState(0), Qt::PartiallyChecked);

    ClickOn(Northfield->child(1));
    ClickOn(Northfield->child(2));
    EXPECT_EQ(NodeStateIndex(Northfield), BrandNodeAllChecked);
    EXPECT_EQ(Northfield->checkState(0), Qt::Checked);
    EXPECT_EQ(CountCheckedFeedNodes(&Tree), 3);

    ClickOn(Northfield->child(1));
    EXPECT_EQ(NodeStateIndex(Northfield->child(1)), FeedNodeUnchecked);
    EXPECT_EQ(NodeStateIndex(Northfield), BrandNodeSomeChecked);
    // The feeds still checked after child 1 is cleared.
    EXPECT_EQ(CheckedFeedIDs(&Tree), (QList<int>{103, 101}));
}

TEST_F(FeedTreeWidgetTest, ExpandButtonChangesNoCheckState)
{
    // The brand item selected first, so a wrong handler would act on it.
    ClickOn(Northfield);
    EXPECT_TRUE(Northfield->isExpanded());
    ClickAt(ExpandButtonOf(Northfield));
    EXPECT_FALSE(Northfield->isExpanded()); // the tree's own button, once
    // A brand with nothing checked reports FeedNodeUnchecked as its state.
    EXPECT_EQ(NodeStateIndex(Northfield), FeedNodeUnchecked);
    EXPECT_EQ(CheckedChildNodeCount(Northfield), 0);

    // A feed selected, then the brand's button: the feed keeps its state.
    Northfield->setExpanded(true);
    ClickOn(Northfield->child(0));
    ASSERT_EQ(NodeStateIndex(Northfield->child(0)), FeedNodeChecked);
    ClickAt(ExpandButtonOf(Northfield));
    EXPECT_EQ(NodeStateIndex(Northfield->child(0)), FeedNodeChecked);
}

TEST_F(FeedTreeWidgetTest, ClicksOnListBrandAndGroupItems)
{
    // A click on a brand flips whether it is expanded and checks nothing; a group expands, and a
    // click on the list item collapses it.
    ClickOn(Northfield);
    EXPECT_TRUE(Northfield->isExpanded());
    ClickOn(Northfield);
    EXPECT_FALSE(Northfield->isExpanded());
    QTreeWidgetItem* group = Root->child(0);
    ClickOn(group);
    EXPECT_TRUE(group->isExpanded());
    EXPECT_EQ(NodeStateIndex(group), FeedNodeUnchecked);
    ClickOn(Root);
    EXPECT_FALSE(Root->isExpanded());
    // Below the last item: nothing selected there, nothing happens.
    Root->setExpanded(true);
    Tree.setCurrentItem(Northfield);
    Northfield->setExpanded(true);
    // Five pixels above the bottom of a viewport 600 high, which is below the last item.
    ClickAt(QPoint(20, Tree.viewport()->height() - 5));
    EXPECT_EQ(CheckedChildNodeCount(Northfield), 0);
}

TEST_F(FeedTreeWidgetTest, ToggleSelectedBrandChecksAllThenNone)
{
    // With nothing selected, the toggle does nothing.
    ToggleSelectedBrand(&Tree); // nothing selected
    EXPECT_EQ(CountCheckedFeedNodes(&Tree), 0);

    Tree.setCurrentItem(Northfield);
    ToggleSelectedBrand(&Tree);
    EXPECT_TRUE(Northfield->isExpanded());
    EXPECT_EQ(CheckedChildNodeCount(Northfield), 3);
    EXPECT_EQ(NodeStateIndex(Northfield), BrandNodeAllChecked);

    QTreeWidgetItem* muesliBrand = FindBrandNode(Root->child(1), 9);
    // The muesli brand is toggled directly and adds two feeds to Northfield's three, giving five
    // feeds; CountCheckedFeeds counts brands by name, so the two brand nodes count as one brand.
    ToggleBrandNodeChecks(muesliBrand);
    int brands = 0;
    int feeds = 0;
    CountCheckedFeeds(&Tree, brands, feeds);
    EXPECT_EQ(brands, 1); // "Northfield" and " Northfield " are one name
    EXPECT_EQ(feeds, 5);

    // Toggling the fully checked brand again clears all of it.
    ToggleSelectedBrand(&Tree);
    EXPECT_EQ(NodeStateIndex(Northfield), FeedNodeUnchecked);
    EXPECT_EQ(Northfield->checkState(0), Qt::Unchecked);

    Tree.setCurrentItem(Root->child(0)); // a group: not a brand
    ToggleSelectedBrand(&Tree);
    EXPECT_EQ(NodeStateIndex(Root->child(0)), FeedNodeUnchecked);
}

TEST_F(FeedTreeWidgetTest, AddFeedNodeAndImages)
{
    // The image list is global, so it is cleared at the end to leave later tests as they found it.
    FeedTreeImageList() = {QIcon(), QIcon()};
    QTreeWidgetItem* item = AddFeedNode(Northfield, {105, 7, QStringLiteral("Straw"), guaranty, 1});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Northfield->childCount(), 4);
    EXPECT_EQ(NodeImageIndex(Northfield), 1);
    EXPECT_EQ(FindFeedNode(&Tree, 105), item);
    // A null parent gives null and adds nothing.
    EXPECT_EQ(AddFeedNode(static_cast<QTreeWidgetItem*>(nullptr), {106, 7, QStringLiteral("Straw"), guaranty, 1}), nullptr);
    FeedTreeImageList().clear();
}

TEST_F(FeedTreeWidgetTest, FillingAgainReplacesTheItems)
{
    // Checks are set first so the test can show that refilling drops them.
    ToggleBrandNodeChecks(Northfield);
    Source.Feeds.removeIf([](const TTableFeed& f) { return f.Type != hay; });
    // Only hay feeds are left, so the refilled root has a single group.
    FillFeedTree(Source, &Tree, AllButDigestiveMedicalFeedClass);
    ASSERT_EQ(Tree.topLevelItemCount(), 1);
    EXPECT_EQ(Tree.topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(CountCheckedFeedNodes(&Tree), 0);
    ClearFeedTree(&Tree);
    EXPECT_EQ(Tree.topLevelItemCount(), 0);
}

// ---- feed pickers --------------------------------------------------------------------

TEST(FeedPickerCombosTest, FeedTypeCombo)
{
    // Display names for country 44 cover only Hay and Pasture; any other type shows its global
    // name.
    InstallFeedTypeNames(QStringLiteral("<Country CountryCode=\"44\"><Name Global=\"Hay\" Value=\"Dried grass\"/>"
                                        "<Name Global=\"Pasture\" Value=\"Grazing\"/></Country>"),
                         44);

    struct TCase {
        const char* Name;
        std::optional<TFeedType> Type;
        int Index;
    };
    // No feed selects hay at index 2, while digestive and medical have no entry and so leave
    // nothing selected (-1).
    const QList<TCase> cases = {
        {"no feed: hay", std::nullopt, 2},   {"pasture", pasture, 0},
        {"grain", grain, 5},                 {"feed mix", feedmix_tmr, 7},
        {"digestive: nothing", digestive, -1}, {"medical: nothing", medical, -1},
    };
    QComboBox combo;
    // The item already in the combo shows that each fill clears it first: the count stays at 8.
    combo.addItem(QStringLiteral("left over"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FillFeedTypeCombo(&combo, c.Type);
        ASSERT_EQ(combo.count(), 8);
        EXPECT_EQ(combo.currentIndex(), c.Index);
    }
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Grazing"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Dried grass"));
    EXPECT_EQ(combo.itemText(7), QStringLiteral("FeedMix/TMR")); // no display name: the global one
    // Once the name organizer is reset, the global names show again.
    GFeedTypeNameOrganizer().reset();
    FillFeedTypeCombo(&combo, std::nullopt);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Hay"));
}

TEST(FeedPickerCombosTest, FeedClassCombo)
{
    struct TCase {
        const char* Name;
        std::optional<TFeedType> Type;
        int Index;
    };
    // Three classes; no feed and medical both select index 1.
    const QList<TCase> cases = {
        {"no feed", std::nullopt, 1}, {"pasture", pasture, 0},     {"roots", roots, 0},
        {"feed mix", feedmix_tmr, 0}, {"grain", grain, 1},         {"concentrate", concentrate, 1},
        {"vitminmix", vitminmix, 2},  {"medical", medical, 1},
    };
    QComboBox combo;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FillFeedClassCombo(&combo, c.Type);
        ASSERT_EQ(combo.count(), 3);
        EXPECT_EQ(combo.currentIndex(), c.Index);
    }
    EXPECT_EQ(combo.itemText(2), TranslateText("FeedSupplementTxt"));
}

TEST(FeedPickerCombosTest, FeedSourceAndOriginCombos)
{
    QComboBox combo;
    // The source combo always holds three entries, and no source selects Guaranty.
    FillFeedSourceCombo(&combo, std::nullopt);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Guaranty"));
    FillFeedSourceCombo(&combo, ownersource);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Ownersource"));

    // Countries come in the order of ValidCountries; an unknown code such as 999 leaves nothing
    // selected.
    FillOriginCountryCombo(&combo, std::nullopt);
    EXPECT_EQ(combo.count(), ValidCountries().size());
    EXPECT_EQ(combo.currentIndex(), 0);
    FillOriginCountryCombo(&combo, 47);
    EXPECT_EQ(combo.currentText(), CountryNativeName(47));
    EXPECT_EQ(combo.currentIndex(), ValidCountries().indexOf(47));
    FillOriginCountryCombo(&combo, 999);
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(FeedPickerCombosTest, CombosOfAFeed)
{
    TFeed feed;
    feed.SetFeedType(vitminmix);
    feed.SetFeedSource(publicsource);
    feed.SetOrigin(49);
    QComboBox types;
    QComboBox classes;
    QComboBox sources;
    QComboBox origins;
    // The feed overloads select the feed's own type, class, source and origin.
    FillFeedTypeCombo(&types, &feed);
    FillFeedClassCombo(&classes, &feed);
    FillFeedSourceCombo(&sources, &feed);
    FillOriginCountryCombo(&origins, &feed);
    EXPECT_EQ(types.currentIndex(), 6);
    EXPECT_EQ(classes.currentIndex(), 2);
    EXPECT_EQ(sources.currentText(), QStringLiteral("Publicsource"));
    EXPECT_EQ(origins.currentText(), CountryNativeName(49));

    // The null is typed as const TFeed* so that each call takes the feed overload; the results
    // match the defaults for no value.
    const TFeed* none = nullptr;
    FillFeedTypeCombo(&types, none);
    FillFeedClassCombo(&classes, none);
    FillFeedSourceCombo(&sources, none);
    FillOriginCountryCombo(&origins, none);
    EXPECT_EQ(types.currentIndex(), 2);
    EXPECT_EQ(classes.currentIndex(), 1);
    EXPECT_EQ(sources.currentIndex(), 0);
    EXPECT_EQ(origins.currentIndex(), 0);
}

// ---- the tree of a feed list and a new working collection ---------------------------------

TEST(FeedListTreeWidgetTest, TheTreeOutlivesTheReplacementOfTheWorkingCollection)
{
    TSampleFeedListWorld world;
    QTreeWidget tree;
    FillFeedTree(&world.List, &tree, AllButDigestiveMedicalFeedClass);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* roughage = tree.topLevelItem(0)->child(0);
    // Brand nodes are found by brand ID; here the sample list's brand is 2001.
    QTreeWidgetItem* northfield = FindBrandNode(roughage, 2001);
    ASSERT_NE(northfield, nullptr);

    // The working collection is rebuilt (a feed update): the old catalogue goes.
    GFeedCollection() = std::make_shared<TFeedCollection>();

    // After the collection is replaced, the existing items still answer from their own data: the
    // brand's two feeds check and keep their names.
    ToggleBrandNodeChecks(northfield);
    EXPECT_EQ(CheckedFeedIDs(&tree), (QList<int>{103, 101}));
    EXPECT_EQ(FindFeedNode(&tree, 101)->text(0), QStringLiteral("Timothy hay"));
    int brands = 0;
    int feeds = 0;
    CountCheckedFeeds(&tree, brands, feeds);
    EXPECT_EQ(brands, 1);
    EXPECT_EQ(feeds, 2);

    // Filling with no list changes nothing; filling again follows the new collection.
    FillFeedTree(nullptr, &tree, AllButDigestiveMedicalFeedClass);
    EXPECT_EQ(CountCheckedFeedNodes(&tree), 2);
    FillFeedTree(&world.List, &tree, AllButDigestiveMedicalFeedClass);
    // Refilling reads the new, empty collection, so the root keeps no groups.
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 0);
}
