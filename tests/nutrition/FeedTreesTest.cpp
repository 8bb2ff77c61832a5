// Feed trees as data: groups, brands and feeds of a list, check states of brand nodes,
// the click rules, and the small sort of values with their IDs.
#include "FeedListTreeTestSupport.h"
#include "common/FeedReportTestSupport.h"
#include "FeedTreeTestSupport.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feeds/uFeedReports.h"
#include "nutrition/feedlists/uFeedTrees.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <gtest/gtest.h>

namespace {

QStringList Texts(const TFeedTreeNode* node)
{
    QStringList texts;
    for (int i = 0; i < node->ChildCount(); ++i)
        texts << node->Child(i)->Text;
    return texts;
}

QList<int> ChildIds(const TFeedTreeNode* node)
{
    QList<int> ids;
    for (int i = 0; i < node->ChildCount(); ++i)
        ids << node->Child(i)->ID;
    return ids;
}

} // namespace

// ---- groups ------------------------------------------------------------------------

TEST(FeedGroupsTest, MainClassesGiveThreeGroupsOtherSetsOne)
{
    struct TCase {
        const char* Name;
        TFeedClass Class;
        QList<int> Ids;
        QStringList Keys;
        int Image;
    };
    const QList<TCase> cases = {
        {"all main", AllButDigestiveMedicalFeedClass, {0, 1, 2},
         {"RoughageTxt", "ConcentrateTxt", "VitMinTxt"}, RoughageGroupImage},
        {"roughage", RoughageFeedClass, {0}, {"RoughageTxt"}, 60},
        {"concentrate", ConcentrateFeedClass, {1}, {"ConcentrateTxt"}, 62},
        {"vitamin-mineral", VitMinFeedClass, {2}, {"FeedSupplementTxt"}, 61},
        {"digestive-medical", DigestiveMedicalFeedClass, {3}, {"DigestiveMedicalFeedsTxt"}, 59},
        {"hay only", HayFeedClass, {4}, {"OtherFeedTypesTxt"}, 59},
        {"every type", AllFeedTypesClass, {4}, {"OtherFeedTypesTxt"}, 59},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TFeedGroup>> groups;
        BuildFeedGroups(groups, c.Class);
        QList<int> ids;
        QStringList keys;
        for (const auto& g : groups) {
            ids << g->FeedClassID;
            keys << g->NameKey;
        }
        EXPECT_EQ(ids, c.Ids);
        EXPECT_EQ(keys, c.Keys);
        EXPECT_EQ(FeedGroupImageIndex(groups.front()->FeedClass), c.Image);
    }
}

TEST(FeedGroupsTest, GroupsAreAppended)
{
    std::vector<std::unique_ptr<TFeedGroup>> groups;
    BuildFeedGroups(groups, HayFeedClass);
    BuildFeedGroups(groups, AllButDigestiveMedicalFeedClass);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0]->FeedClass, HayFeedClass);
    EXPECT_EQ(groups[3]->FeedClass, VitMinFeedClass);
}

// ---- building the tree -------------------------------------------------------------

TEST(FeedTreeBuildTest, SampleListShowsGroupsBrandsAndFeeds)
{
    TTableFeedTreeSource source;
    FillSampleList(source);
    TFeedTree tree;
    BuildFeedTree(tree, source, AllButDigestiveMedicalFeedClass);

    TFeedTreeNode* root = tree.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text, QStringLiteral("Winter ration"));
    EXPECT_EQ(root->ImageIndex, 7);
    EXPECT_TRUE(root->Expanded);
    ASSERT_EQ(root->ChildCount(), 3);
    EXPECT_EQ(ChildIds(root), (QList<int>{0, 1, 2}));
    EXPECT_EQ(Texts(root), (QStringList{TranslateText("RoughageTxt"), TranslateText("ConcentrateTxt"),
                                        TranslateText("VitMinTxt")}));

    TFeedTreeNode* roughage = root->Child(0);
    EXPECT_EQ(roughage->ImageIndex, 60);
    EXPECT_TRUE(roughage->Expanded);
    EXPECT_EQ(ChildIds(roughage), (QList<int>{8, 7})); // brands in tree order
    EXPECT_EQ(Texts(roughage), (QStringList{"Brookside", "Northfield"}));
    TFeedTreeNode* northfield = roughage->Child(1);
    EXPECT_FALSE(northfield->Expanded);
    EXPECT_EQ(Texts(northfield), (QStringList{"Alfalfa hay", "Meadow hay", "Timothy hay"}));
    EXPECT_EQ(northfield->ImageIndex, 21); // the icon of the last feed added
    EXPECT_EQ(northfield->Child(0)->ImageIndex, 23);
    EXPECT_EQ(northfield->Child(0)->BrandID, 7);

    EXPECT_EQ(root->Child(1)->ImageIndex, 62);
    EXPECT_EQ(Texts(root->Child(1)->Child(0)), (QStringList{"Muesli", "Oats"}));
    EXPECT_EQ(root->Child(2)->ImageIndex, 61);
    EXPECT_EQ(Texts(root->Child(2)->Child(0)), (QStringList{"Mineral pellets"}));

    for (TFeedTreeNode* node : tree.Nodes())
        EXPECT_EQ(node->StateIndex, FeedNodeUnchecked) << node->Text.toStdString();
    EXPECT_EQ(tree.Nodes().size(), 1 + 3 + 4 + 7);
}

TEST(FeedTreeBuildTest, RoughageOnlyListGivesOneGroup)
{
    TTableFeedTreeSource source;
    source.Feeds = {{1, "Hay", hay, 5}, {2, "Pasture", pasture, 5}, {3, "Beets", roots, 5}};
    source.BrandOrder = {5};
    TFeedTree tree;
    BuildFeedTree(tree, source, AllButDigestiveMedicalFeedClass);
    ASSERT_EQ(tree.Root()->ChildCount(), 1);
    EXPECT_EQ(tree.Root()->Child(0)->ID, 0);
    EXPECT_EQ(tree.Root()->Child(0)->ImageIndex, 60);
}

TEST(FeedTreeBuildTest, SingleClassTreeKeepsTheClassIDOfItsGroup)
{
    // A tree of concentrates alone: its group node says "concentrate" (1), not its
    // position in the group list (0), so selecting the group's class picks concentrates.
    TTableFeedTreeSource source;
    FillSampleList(source);
    TFeedTree tree;
    BuildFeedTree(tree, source, ConcentrateFeedClass);
    ASSERT_EQ(tree.Root()->ChildCount(), 1);
    EXPECT_EQ(tree.Root()->Child(0)->ID, 1);
    EXPECT_EQ(tree.Root()->Child(0)->Text, TranslateText("ConcentrateTxt"));
}

TEST(FeedTreeBuildTest, EmptyListGivesTheListNodeAloneCollapsed)
{
    TTableFeedTreeSource source;
    TFeedTree tree;
    BuildFeedTree(tree, source, AllButDigestiveMedicalFeedClass);
    ASSERT_NE(tree.Root(), nullptr);
    EXPECT_EQ(tree.Root()->ChildCount(), 0);
    EXPECT_FALSE(tree.Root()->Expanded);
}

TEST(FeedTreeBuildTest, BuildingAgainReplacesTheTree)
{
    TTableFeedTreeSource source;
    FillSampleList(source);
    TFeedTree tree;
    BuildFeedTree(tree, source, AllButDigestiveMedicalFeedClass);
    source.Feeds.removeIf([](const TTableFeed& f) { return f.Type != hay; });
    BuildFeedTree(tree, source, AllButDigestiveMedicalFeedClass);
    EXPECT_EQ(tree.Nodes().size(), 1 + 1 + 1 + 3);
}

TEST(FeedTreeBuildTest, UserFeedFirstInNameOrderSwitchesToTypeOrder)
{
    struct TCase {
        const char* Name;
        TFeedSource FirstSource;
        QStringList Feeds;
    };
    const QList<TCase> cases = {
        {"guaranty first: name order", guaranty, {"A haylage", "B hay", "C pasture"}},
        {"user feed first: type order", ownersource, {"C pasture", "A haylage", "B hay"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTableFeedTreeSource source;
        source.Feeds = {{1, "B hay", hay, 5}, {2, "A haylage", haylage, 5, c.FirstSource},
                        {3, "C pasture", pasture, 5}};
        source.BrandOrder = {5};
        TFeedTree tree;
        BuildFeedTree(tree, source, RoughageFeedClass);
        EXPECT_EQ(Texts(tree.Root()->Child(0)->Child(0)), c.Feeds);
    }
}

TEST(FeedTreeBuildTest, FeedsWithoutBrandNodeOrCatalogueEntryAreLeftOut)
{
    TTableFeedTreeSource source;
    source.Feeds = {{1, "Hay", hay, 5}, {2, "Odd hay", hay, 6}, {3, "Lost hay", hay, 5}};
    source.BrandOrder = {5};      // brand 6 is not in the catalogue: no node
    source.NotInCatalogue = {3};  // feed 3 is not in the catalogue
    TFeedTree tree;
    BuildFeedTree(tree, source, RoughageFeedClass);
    TFeedTreeNode* group = tree.Root()->Child(0);
    ASSERT_EQ(group->ChildCount(), 1);
    EXPECT_EQ(Texts(group->Child(0)), QStringList{"Hay"});
    EXPECT_EQ(FindFeedNode(tree, 2), nullptr);
    EXPECT_EQ(FindFeedNode(tree, 3), nullptr);
    EXPECT_EQ(FindFeedNode(tree, 1)->Text, QStringLiteral("Hay"));
}

TEST(FeedTreeBuildTest, FirstFeedIDOfFeedClass)
{
    TTableFeedTreeSource source;
    FillSampleList(source);
    EXPECT_EQ(FirstFeedIDOfFeedClass(source, RoughageFeedClass), 103);
    EXPECT_EQ(FirstFeedIDOfFeedClass(source, ConcentrateFeedClass), 202);
    EXPECT_EQ(FirstFeedIDOfFeedClass(source, DigestiveMedicalFeedClass), -1);
}

// ---- check states ------------------------------------------------------------------

class FeedTreeChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillSampleList(Source);
        BuildFeedTree(Tree, Source, AllButDigestiveMedicalFeedClass);
        Brand = FindBrandNode(Tree.Root()->Child(0), 7);
        ASSERT_NE(Brand, nullptr);
        ASSERT_EQ(Brand->ChildCount(), 3);
    }
    TTableFeedTreeSource Source;
    TFeedTree Tree;
    TFeedTreeNode* Brand = nullptr;
};

TEST_F(FeedTreeChecksTest, BrandStateFollowsItsFeeds)
{
    FeedTreeNodeClick(Brand->Child(0), false);
    EXPECT_EQ(Brand->Child(0)->StateIndex, FeedNodeChecked);
    EXPECT_EQ(Brand->StateIndex, BrandNodeSomeChecked);
    FeedTreeNodeClick(Brand->Child(1), false);
    EXPECT_EQ(Brand->StateIndex, BrandNodeSomeChecked);
    FeedTreeNodeClick(Brand->Child(2), false);
    EXPECT_EQ(Brand->StateIndex, BrandNodeAllChecked);
    EXPECT_EQ(CheckedChildNodeCount(Brand), 3);
    for (int i = 0; i < 3; ++i)
        FeedTreeNodeClick(Brand->Child(i), false);
    EXPECT_EQ(Brand->StateIndex, FeedNodeUnchecked);
    EXPECT_EQ(CountCheckedFeedNodes(Tree), 0);
}

TEST_F(FeedTreeChecksTest, ToggleBrandChecksAllUnlessAllAreChecked)
{
    ToggleNodeCheck(Brand->Child(1));
    ToggleBrandNodeChecks(Brand);
    EXPECT_EQ(CheckedChildNodeCount(Brand), 3);
    EXPECT_EQ(Brand->StateIndex, BrandNodeAllChecked);
    ToggleBrandNodeChecks(Brand);
    EXPECT_EQ(CheckedChildNodeCount(Brand), 0);
    EXPECT_EQ(Brand->StateIndex, FeedNodeUnchecked);
}

TEST_F(FeedTreeChecksTest, ClickRulesPerLevel)
{
    FeedTreeNodeClick(Brand->Child(0), true); // on the expand button: nothing
    EXPECT_EQ(Brand->Child(0)->StateIndex, FeedNodeUnchecked);
    FeedTreeNodeClick(Brand, true);
    EXPECT_FALSE(Brand->Expanded);
    FeedTreeNodeClick(Brand, false);
    EXPECT_TRUE(Brand->Expanded);
    EXPECT_EQ(Brand->StateIndex, FeedNodeUnchecked); // a brand click does not check
    FeedTreeNodeClick(Brand, false);
    EXPECT_FALSE(Brand->Expanded);
    FeedTreeNodeClick(Tree.Root(), false);
    EXPECT_FALSE(Tree.Root()->Expanded);
    TFeedTreeNode* group = Tree.Root()->Child(0);
    FeedTreeNodeClick(group, false);
    EXPECT_TRUE(group->Expanded);
    EXPECT_EQ(group->StateIndex, FeedNodeUnchecked);
    FeedTreeNodeClick(nullptr, false); // no node selected
}

TEST_F(FeedTreeChecksTest, CountCheckedFeedsCountsBrandNamesOnce)
{
    // Brand 7 in the roughage group and brand 9 in the concentrate group are both
    // shown as "Northfield" (one with blanks around it).
    ToggleBrandNodeChecks(Brand);
    ToggleBrandNodeChecks(FindBrandNode(Tree.Root()->Child(1), 9));
    int brands = -1;
    int feeds = -1;
    CountCheckedFeeds(Tree, brands, feeds);
    EXPECT_EQ(brands, 1);
    EXPECT_EQ(feeds, 5);
    EXPECT_EQ(CountCheckedFeedNodes(Tree), 5);
    EXPECT_EQ(CheckedFeedIDs(Tree), (QList<int>{103, 102, 101, 202, 201}));

    ToggleBrandNodeChecks(FindBrandNode(Tree.Root()->Child(0), 8));
    CountCheckedFeeds(Tree, brands, feeds);
    EXPECT_EQ(brands, 2);
    EXPECT_EQ(feeds, 6);
}

TEST(FeedTreeNodeTest, NodeKindsAndNullNodes)
{
    TFeedTree tree;
    TFeedTreeNode* root = tree.SetRoot("List", 1);
    TFeedTreeNode* group = root->AddChild(ftnFeedGroup, "Group", 0);
    TFeedTreeNode* brand = group->AddChild(ftnBrand, "Brand", 4);
    TFeedTreeNode* feed = AddFeedNode(brand, {12, 4, "Feed", guaranty, 33});
    EXPECT_TRUE(IsBrandNode(brand));
    EXPECT_FALSE(IsBrandNode(feed));
    EXPECT_TRUE(IsFeedNode(feed));
    EXPECT_FALSE(IsFeedNode(group));
    EXPECT_FALSE(IsFeedNode(nullptr));
    EXPECT_FALSE(IsBrandNode(nullptr));
    EXPECT_EQ(feed->Parent(), brand);
    EXPECT_EQ(feed->Level(), 3);
    EXPECT_EQ(brand->ImageIndex, 33);
    EXPECT_EQ(AddFeedNode(nullptr, {13, 4, "Feed", guaranty, 33}), nullptr);
    EXPECT_EQ(FindBrandNode(group, 5), nullptr);
    EXPECT_EQ(FindBrandNode(nullptr, 4), nullptr);
    EXPECT_EQ(ChildNodeCount(nullptr), 0);
    UpdateParentCheckState(nullptr);
    ToggleBrandNodeChecks(nullptr);
}

TEST(FeedTreeNodeTest, ParentStateOfChildStates)
{
    EXPECT_EQ(ParentCheckState({}), FeedNodeUnchecked);
    EXPECT_EQ(ParentCheckState({-1, -1}), FeedNodeUnchecked);
    EXPECT_EQ(ParentCheckState({1, -1}), BrandNodeSomeChecked);
    EXPECT_EQ(ParentCheckState({1, 4}), BrandNodeAllChecked); // any state but -1 counts
    EXPECT_EQ(ToggledCheckState(-1), 1);
    EXPECT_EQ(ToggledCheckState(4), -1);
}

// ---- sorting values with their IDs ---------------------------------------------------

TEST(SortValuesWithIDsTest, Cases)
{
    struct TCase {
        const char* Name;
        QList<double> Values;
        QList<int> IDs;
        bool Descending;
        QList<double> SortedValues;
        QList<int> SortedIDs;
    };
    const QList<TCase> cases = {
        {"ascending", {3, 1, 2}, {30, 10, 20}, false, {1, 2, 3}, {10, 20, 30}},
        {"descending", {3, 1, 2}, {30, 10, 20}, true, {3, 2, 1}, {30, 20, 10}},
        {"equal values keep order", {2, 1, 2, 1}, {1, 2, 3, 4}, false, {1, 1, 2, 2}, {2, 4, 1, 3}},
        {"equal values reversed when descending", {2, 1, 2}, {1, 2, 3}, true, {2, 2, 1}, {3, 1, 2}},
        {"empty", {}, {}, true, {}, {}},
        {"negative", {0.5, -4, 0}, {1, 2, 3}, false, {-4, 0, 0.5}, {2, 3, 1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QList<double> values = c.Values;
        QList<int> ids = c.IDs;
        SortValuesWithIDs(values, ids, c.Descending);
        EXPECT_EQ(values, c.SortedValues);
        EXPECT_EQ(ids, c.SortedIDs);
    }
}

TEST(SortValuesWithIDsTest, ListsOfDifferentLengthsAreRefused)
{
    QList<double> values{2, 1};
    QList<int> ids{1};
    EXPECT_THROW(SortValuesWithIDs(values, ids, false), ELynvaleException);
    EXPECT_EQ(values, (QList<double>{2, 1}));
}

// ---- brand nodes ---------------------------------------------------------------------

TEST(FeedTreeBrandTest, BrandNodeTextsFromTheCatalogue)
{
    GBrands().Clear();
    GBrands().AddBrand(1047, std::make_unique<TBrand>(1047, QStringLiteral("GENERIC47")));
    GBrands().AddBrand(2001, std::make_unique<TBrand>(2001, QStringLiteral("Northfield Feeds")));
    EXPECT_EQ(FeedTreeBrandNodeText(2001), QStringLiteral("Northfield Feeds"));
    EXPECT_EQ(FeedTreeBrandNodeText(1047), GBrands().GetNationalGenericName(1047));
    EXPECT_NE(FeedTreeBrandNodeText(1047), QStringLiteral("GENERIC47"));
    EXPECT_EQ(FeedTreeBrandNodeText(55), QStringLiteral("MYFEED"));
    EXPECT_EQ(TBrandNodeStatusObject(1047).BrandName(), QStringLiteral("GENERIC47"));
    GBrands().Clear();
}

// ---- the tree of a feed list -----------------------------------------------------------

TEST(FeedListTreeTest, AStableListShowsItsGroupsBrandsAndKnownFeeds)
{
    TSampleFeedListWorld world;
    TFeedTree tree;
    BuildFeedTree(tree, &world.List, AllButDigestiveMedicalFeedClass);

    TFeedTreeNode* root = tree.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Text, QStringLiteral("Home stable"));
    EXPECT_EQ(root->ImageIndex, world.List.FeedListIcon());
    ASSERT_EQ(ChildIds(root), (QList<int>{0, 1})); // no vitamin-mineral feed: no group

    const int generic = TSampleFeedListWorld::GenericBrand;
    TFeedTreeNode* roughage = root->Child(0);
    EXPECT_EQ(ChildIds(roughage), (QList<int>{generic, 2001})); // the national generic brand first
    EXPECT_EQ(roughage->Child(0)->Text, GBrands().GetNationalGenericName(generic));
    EXPECT_EQ(Texts(roughage->Child(0)), QStringList{"Meadow hay"});
    EXPECT_EQ(Texts(roughage->Child(1)), (QStringList{"Grass haylage", "Timothy hay"}));
    TFeedTreeNode* timothy = roughage->Child(1)->Child(1);
    EXPECT_EQ(timothy->ID, 101);
    EXPECT_EQ(timothy->ImageIndex, GFeedCollection()->GetFeedProperties(101)->FeedIcon());

    TFeedTreeNode* concentrate = root->Child(1);
    EXPECT_EQ(ChildIds(concentrate), (QList<int>{generic, 2002}));
    EXPECT_EQ(Texts(concentrate->Child(1)), QStringList{"Muesli"});
    EXPECT_EQ(FindFeedNode(tree, 999), nullptr);

    EXPECT_EQ(FirstFeedIDOfFeedClass(world.List, RoughageFeedClass), 103);
    EXPECT_EQ(FirstFeedIDOfFeedClass(world.List, VitMinFeedClass), -1);
}

TEST(FeedListTreeTest, NoListLeavesTheTreeAsItWas)
{
    TTableFeedTreeSource source;
    FillSampleList(source);
    TFeedTree tree;
    BuildFeedTree(tree, source, AllButDigestiveMedicalFeedClass);
    BuildFeedTree(tree, static_cast<const TFeedList*>(nullptr), AllButDigestiveMedicalFeedClass);
    ASSERT_NE(tree.Root(), nullptr);
    EXPECT_EQ(tree.Root()->Text, QStringLiteral("Winter ration"));
}

// ---- the quick nutrient text of a feed ---------------------------------------------------

using NutrientQuickTextTest = FeedReportTest;

TEST_F(NutrientQuickTextTest, RatiosThatCanBeGivenThenTheDCAB)
{
    auto feed = MakeFeed(5, QStringLiteral("Hay"), hay, 0, guaranty, 85.0);
    QStringList lines{QStringLiteral("left over")};
    NutrientQuickText(lines, *feed);
    EXPECT_TRUE(lines.isEmpty());

    SetValue(*feed, QStringLiteral("Calcium"), 6.0);
    SetValue(*feed, QStringLiteral("Phosphorus"), 4.0);
    SetValue(*feed, QStringLiteral("Copper"), 8.0);
    SetValue(*feed, QStringLiteral("Zinc"), 0.0); // no copper/zinc ratio
    NutrientQuickText(lines, *feed);
    EXPECT_EQ(lines, QStringList{ReportNutrientRatio(*feed, "Calcium", "Phosphorus")});

    for (const char* mineral : {"Sodium", "Potassium", "Chlor", "Sulphur"})
        SetValue(*feed, QString::fromLatin1(mineral), 2.0);
    NutrientQuickText(lines, *feed);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.last(), TranslateText("DCABInFeedTxt") + u' ' + feed->DCABInFeedText() + " mEq/Kg");
}

using FeedTreeOfFeedsTest = FeedReportTest;

TEST_F(FeedTreeOfFeedsTest, FeedNodesCarryTheFeedsServerID)
{
    auto feed = MakeFeed(-12, QStringLiteral("Home haylage"), haylage, 7, ownersource, 60.0);
    feed->SetVarnholdID(-12);
    TFeedTree tree;
    TFeedTreeNode* brand = tree.SetRoot("List", 1)->AddChild(ftnFeedGroup, "Group", 0)->AddChild(ftnBrand, "Own", 7);
    TFeedTreeNode* node = AddFeedNode(brand, FeedTreeFeedOf(*feed));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->ID, -12);
    EXPECT_EQ(node->BrandID, 7);
    EXPECT_EQ(node->Text, QStringLiteral("Home haylage"));
    EXPECT_EQ(node->ImageIndex, feed->FeedIcon());
    EXPECT_EQ(FindFeedNode(tree, -12), node);
}
