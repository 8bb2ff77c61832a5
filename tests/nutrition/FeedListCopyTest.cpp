// The copy page of the feed list window without a window: the donors offered, the copy
// modes, the deletions, the selection summary and the buttons.

#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingNotifier.h"
#include "nutrition/feedlists/uFeedTrees.h"
#include "nutrition/feedpages/uFeedListCopy.h"

#include <gtest/gtest.h>

namespace {

// Drives the copy page's free functions over feed lists and the feed trees built from them, with
// no window. The fixture builds a priced donor list and an own list. Each test builds trees over a
// list, ticks nodes through Tick so that parent states follow, and then hands the list, tree or
// request to the function under test. Messages and yes/no questions go to a recording notifier
// that answers Yes unless a test sets its Answers, so both the outcome and what the user would
// have been asked can be checked.
class FeedListCopyTest : public FeedWindowTest {
protected:
    void SetUp() override
    {
        FeedWindowTest::SetUp();
        Fixture(SportMuesli)->SetFeedType(concentrate);
        // The donor: prices on all but Oats.
        Donor = MakeList(QStringLiteral("Donor"), {TimothyHay, MeadowHaylage, Oats, SportMuesli, MineralPellets,
                                                   AlfalfaPellets});
        // Each donor price is the feed's id divided by ten, so Meadow haylage (102) costs 10.2,
        // which a copy with prices brings into the own list. Oats stays at 0, which shows that a
        // full copy with prices overwrites the own list's 9.0 even with a zero.
        for (int id : Donor->FeedIDs())
            Donor->SetPrice(id, id == Oats ? 0.0 : id / 10.0);
        Own = MakeList(QStringLiteral("Own"), {MeadowHaylage, Oats});
        Own->GetInfo(MeadowHaylage)->SetKilo(4.0);
        Own->GetInfo(Oats)->SetKilo(1.5);
        Own->SetPrice(Oats, 9.0);
    }

    // The tree of List over all classes but the digestive and medical ones.
    static void TreeOf(const TFeedList& list, TFeedTree& tree)
    {
        BuildFeedTree(tree, &list, AllButDigestiveMedicalFeedClass);
    }
    // Marks one feed's node checked and recomputes its parent's check state, so brand and group
    // nodes follow the new tick.
    static void Tick(TFeedTree& tree, int feedID)
    {
        TFeedTreeNode* node = FindFeedNode(tree, feedID);
        // An ASSERT in a void helper ends only Tick, not the test; the streamed id names the feed
        // missing from the tree.
        ASSERT_NE(node, nullptr) << feedID;
        node->StateIndex = FeedNodeChecked;
        UpdateParentCheckState(node->Parent());
    }

    // Answers Yes unless a test sets Answers, as the deletion test does to decline once.
    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    std::unique_ptr<TFeedList> Donor;
    std::unique_ptr<TFeedList> Own;
};

// Joins the ids in the order FeedIDs gives them, e.g. "101,103,109", so a whole list compares as
// one string.
QString CopyIDs(const TFeedList& list)
{
    QStringList ids;
    for (int id : list.FeedIDs())
        ids << QString::number(id);
    return ids.join(u',');
}

} // namespace

TEST_F(FeedListCopyTest, CopyModesAddOnlyMissingFeedsAndPricesOnlyWhenAsked)
{
    // The own list holds Meadow haylage (4 kg, price 1.5) and Oats (price 9); the donor
    // has no price for Oats and id / 10 for the others.
    const struct {
        const char* Name;
        TFeedCopyMode Mode;
        int FeedClassID;
        QList<int> Ticked;
        bool Prices;
        const char* IDs;
        int Added;
        double MeadowPrice, OatsPrice;
    } cases[] = {
        {"full list", TFeedCopyMode::FullList, 0, {}, false, "101,102,103,104,105,109", 4, 1.5, 9.0},
        {"full list with prices", TFeedCopyMode::FullList, 0, {}, true, "101,102,103,104,105,109", 4, 10.2, 0.0},
        {"roughage class", TFeedCopyMode::FeedClass, 0, {}, false, "101,102,103", 1, 1.5, 9.0},
        {"supplement class", TFeedCopyMode::FeedClass, 2, {}, false, "102,103,105", 1, 1.5, 9.0},
        // Tindervale (haylage, muesli, pellets) and Brambleford fully ticked.
        {"two brands", TFeedCopyMode::Brands, 0, {MeadowHaylage, SportMuesli, MineralPellets, AlfalfaPellets}, false,
         "102,103,104,105,109", 3, 1.5, 9.0},
        {"ticked feeds", TFeedCopyMode::Feeds, 0, {TimothyHay, SportMuesli}, true, "101,102,103,104", 2, 1.5, 9.0},
    };
    // Each case copies into a fresh own list over a fresh donor tree, so neither the added feeds
    // nor the ticks of one case carry into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto own = MakeList(QStringLiteral("Own"), {MeadowHaylage, Oats});
        own->GetInfo(MeadowHaylage)->SetKilo(4.0);
        own->SetPrice(Oats, 9.0);
        TFeedTree donorTree;
        TreeOf(*Donor, donorTree);
        for (int id : c.Ticked)
            Tick(donorTree, id);
        TFeedCopyRequest request;
        request.Mode = c.Mode;
        request.FeedClassID = c.FeedClassID;
        request.DonorTree = &donorTree;
        request.IncludePrices = c.Prices;
        // Added counts only feeds new to the own list. The full list offers six and the own list
        // already holds two, so 4 are added. The roughage class offers 101, 102 and 103, of which
        // only 101 is new.
        EXPECT_EQ(CopyFeedsFromDonor(*own, *Donor, request), c.Added);
        EXPECT_EQ(CopyIDs(*own), QString::fromLatin1(c.IDs));
        // Existing feeds keep their kilos in every mode. Their prices change only in the full copy
        // with prices, and in the ticked-feeds case the untouched Meadow haylage and Oats keep
        // theirs.
        EXPECT_EQ(own->GetKilo(MeadowHaylage), 4.0);
        EXPECT_EQ(own->GetPrice(MeadowHaylage), c.MeadowPrice);
        EXPECT_EQ(own->GetPrice(Oats), c.OatsPrice);
        for (int id : own->FeedIDs())
            if (id != Oats && id != MeadowHaylage) {
                // New feeds arrive with no kilos, and with the donor's price only when prices were
                // asked for.
                EXPECT_EQ(own->GetKilo(id), 0.0) << id;
                EXPECT_EQ(own->GetPrice(id), c.Prices ? Donor->GetPrice(id) : 0.0) << id;
            }
        EXPECT_EQ(Donor->SelectedCount(), 0);
    }
}

TEST_F(FeedListCopyTest, DeletionsFollowTheirRules)
{
    // Brand: only with exactly the brand's feeds; the last fully ticked brand's feeds go.
    auto list = MakeList(QStringLiteral("Yard"), {TimothyHay, MeadowHaylage, Oats, SportMuesli, AlfalfaPellets});
    TFeedTree tree;
    TreeOf(*list, tree);
    EXPECT_FALSE(DeleteBrandFeeds(*list, tree));
    EXPECT_EQ(Notifier.Messages, QStringList{TranslateText(QStringLiteral("BrandNotSelectedTxt"))});
    Tick(tree, MeadowHaylage);
    Tick(tree, SportMuesli);
    // Meadow haylage and Sport muesli are the only feeds of their brand in this list, so ticking
    // both makes that brand the one that is fully ticked.
    EXPECT_EQ(FullyTickedBrandIDs(tree), QList<int>{Tindervale});
    EXPECT_TRUE(DeleteBrandFeeds(*list, tree));
    // Both feeds of that brand, 102 and 104, are gone. The single question uses the list name as
    // its caption and gives the count as "(2 ".
    EXPECT_EQ(CopyIDs(*list), QStringLiteral("101,103,109"));
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Caption, QStringLiteral("Yard"));
    EXPECT_TRUE(Notifier.Questions[0].Text.contains(QStringLiteral("(2 ")));

    // Ticked feeds: a fully ticked brand takes all its feeds, otherwise the ticked ones.
    list = MakeList(QStringLiteral("Yard"), {TimothyHay, MeadowHaylage, Oats, SportMuesli, AlfalfaPellets});
    TreeOf(*list, tree);
    Notifier.Messages.clear();
    EXPECT_FALSE(DeleteSelectedFeeds(*list, tree));
    EXPECT_EQ(Notifier.Messages, QStringList{TranslateText(QStringLiteral("FeedNotSelectedTxt"))});
    Tick(tree, TimothyHay);
    Tick(tree, AlfalfaPellets);
    // A No answer keeps all five feeds and returns false. The next call deletes Timothy hay (101)
    // and Alfalfa pellets (109), which leaves 102,103,104 with nothing selected.
    Notifier.Answers = {TDialogAnswer::No};
    EXPECT_FALSE(DeleteSelectedFeeds(*list, tree));
    EXPECT_EQ(list->Count(), 5);
    EXPECT_TRUE(DeleteSelectedFeeds(*list, tree));
    EXPECT_EQ(CopyIDs(*list), QStringLiteral("102,103,104"));
    EXPECT_EQ(list->SelectedCount(), 0);

    // All: asks with the count; No keeps the list; an empty list asks nothing.
    Notifier.Questions.clear();
    // The question for deleting all starts with the list name and the count, "Yard: 3 ". Once Yes
    // has emptied the list, a further call returns false without asking a third question.
    Notifier.Answers = {TDialogAnswer::No};
    EXPECT_FALSE(DeleteAllFeeds(*list));
    EXPECT_EQ(list->Count(), 3);
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_TRUE(Notifier.Questions[0].Text.startsWith(QStringLiteral("Yard: 3 ")));
    EXPECT_TRUE(DeleteAllFeeds(*list));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(DeleteAllFeeds(*list));
    EXPECT_EQ(Notifier.Questions.size(), 2);
}

TEST_F(FeedListCopyTest, ButtonsAndTheSelectionSummaryFollowTheTicks)
{
    TFeedTree own;
    TreeOf(*Donor, own);
    // Beet pulp shares the roughage group and brand with Timothy hay.
    auto donorList = MakeList(QStringLiteral("Donor 2"), {TimothyHay, BeetPulp, AlfalfaPellets});
    TFeedTree donor;
    TreeOf(*donorList, donor);
    EXPECT_FALSE(CopyPageButtons(own, donor).DeleteBrand);
    EXPECT_FALSE(CopyPageButtons(own, donor).CopySelected);
    Tick(own, AlfalfaPellets);
    EXPECT_TRUE(CopyPageButtons(own, donor).DeleteBrand);
    EXPECT_TRUE(CopyPageButtons(own, donor).DeleteSelected);
    Tick(own, MeadowHaylage);
    Tick(own, SportMuesli);
    Tick(own, MineralPellets);
    EXPECT_FALSE(CopyPageButtons(own, donor).DeleteBrand);

    // Timothy hay is ticked but Beet pulp, of the same brand, is not. The brand is therefore
    // partly ticked: copying the selection is offered, copying a brand is not, and the single
    // summary row shows the some-checked image with " (1 feed)" in the translated word.
    Tick(donor, TimothyHay);
    const TCopyPageButtons buttons = CopyPageButtons(own, donor);
    EXPECT_TRUE(buttons.CopySelected);
    EXPECT_FALSE(buttons.CopyBrand);
    const QList<TSelectedForCopyRow> rows = SelectedForCopyRows(donor);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].StateImage, BrandNodeSomeChecked);
    EXPECT_TRUE(rows[0].Text.endsWith(QStringLiteral(" (1 ") + TranslateTextLowerFirst(QStringLiteral("FeedTxt")) +
                                      QStringLiteral(")")));
    // Alfalfa pellets is the only feed of its brand in this donor list, so ticking it fully ticks
    // that brand, turns CopyBrand on and adds a second row with the all-checked image.
    Tick(donor, AlfalfaPellets);
    EXPECT_TRUE(CopyPageButtons(own, donor).CopyBrand);
    const QList<TSelectedForCopyRow> two = SelectedForCopyRows(donor);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[1].StateImage, BrandNodeAllChecked);
}

TEST_F(FeedListCopyTest, TheOwnListIsNeverADonor)
{
    TRecordingFeedListLookup lookup;
    // With no lookup entries, or with only the own list in the lookup, no donor names are offered.
    // Once another list is there, only its name comes back.
    EXPECT_TRUE(DonorFeedListNames(Own.get()).isEmpty());
    lookup.TreeFeedLists = {{QStringLiteral("Own"), Own.get()}};
    EXPECT_TRUE(DonorFeedListNames(Own.get()).isEmpty());
    lookup.TreeFeedLists = {{QStringLiteral("Own"), Own.get()}, {QStringLiteral("Donor"), Donor.get()}};
    EXPECT_EQ(DonorFeedListNames(Own.get()), QStringList{QStringLiteral("Donor")});
    EXPECT_EQ(DonorFeedClassTexts().size(), 3);
    EXPECT_EQ(DonorFeedClassImage(0), 71);
    EXPECT_EQ(DonorFeedClassImage(2), 73);
}
