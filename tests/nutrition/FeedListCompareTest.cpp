// The comparison page without a window: the selection, the feed order and the tables.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/FeedWindowTestSupport.h"
#include "nutrition/feedpages/uFeedListCompare.h"

#include <gtest/gtest.h>

namespace {


// Builds on the feed-window fixture and its feeds. Names turns nutrient keys into display names,
// since the selection and the sort take display names. ThreeFeedsFourNutrients returns a state
// already sorted in the default mode.
class FeedListCompareTest : public FeedWindowTest {
protected:
    // Display names of nutrient keys.
    static QStringList Names(std::initializer_list<const char*> keys)
    {
        QStringList names;
        for (const char* key : keys)
            names << GNutrientOrganizer()->GetName(QString::fromLatin1(key));
        return names;
    }

    TCompareState ThreeFeedsFourNutrients() const
    {
        TCompareState state;
        QString message;
        EXPECT_TRUE(CollectCompareSelection(state, {TimothyHay, Oats, MeadowHaylage},
                                            Names({"Energy", "Protein", "Calcium", "Vitamin_E"}), message));
        ApplySorting(state);
        return state;
    }
};

} // namespace

// Feeds are checked before nutrients. With no feeds the message names the feed step and the
// nutrients are not stored, and each message is two texts joined by ". ".
TEST_F(FeedListCompareTest, SelectionNeedsFeedsThenNutrients)
{
    TCompareState state;
    QString message;
    EXPECT_FALSE(CollectCompareSelection(state, {}, Names({"Energy"}), message));
    EXPECT_EQ(message, T("SelectionNotCompletedTxt") + ". " + T("SelectFeedTxt"));
    EXPECT_TRUE(state.SelectedNutrients.isEmpty()); // nutrients are taken only with feeds

    EXPECT_FALSE(CollectCompareSelection(state, {Oats}, {}, message));
    EXPECT_EQ(message, T("SelectionNotCompletedTxt") + ". " + T("SelectNutrientTxt"));

    EXPECT_TRUE(CollectCompareSelection(state, {Oats}, Names({"Energy"}), message));
    EXPECT_TRUE(message.isEmpty());
}

TEST_F(FeedListCompareTest, TablesMatchGoldenPages)
{
    TCompareState state = ThreeFeedsFourNutrients();
    // By name: Meadow haylage, Oats, Timothy hay.
    EXPECT_EQ(state.SelectedFeeds, (QList<int>{MeadowHaylage, Oats, TimothyHay}));
    const struct {
        TCompareLayoutMode Layout;
        bool Sorted;
        bool PerKgDM;
        const char* Golden;
    } cases[] = {
        {lmFeedsInRows, false, false, "compare/feeds-in-rows-feed.html"},
        {lmFeedsInRows, false, true, "compare/feeds-in-rows-dm.html"},
        {lmNutrientsInRows, false, false, "compare/nutrients-in-rows-feed.html"},
        {lmNutrientsInRows, false, true, "compare/nutrients-in-rows-dm.html"},
        {lmFeedsInRows, true, false, "compare/sorted-feed.html"},
        {lmFeedsInRows, true, true, "compare/sorted-dm.html"},
    };
    // The state is reused across cases, so once a sorted case sets sorting by protein it stays in
    // force for the next one. PerKgDM picks whether values are per kg dry matter or per kg feed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Golden);
        state.LayoutMode = c.Layout;
        if (c.Sorted) {
            state.SortMode = smByNutrient;
            state.SortNutrient = Names({"Protein"}).first();
            ApplySorting(state);
        }
        const QString html = c.Sorted ? BuildSortedCompareHTML(state, c.PerKgDM) : BuildCompareHTML(state, c.PerKgDM);
        ExpectMatchesGolden(html, QString::fromLatin1(c.Golden));
    }
}

TEST_F(FeedListCompareTest, NamesAndSortAddressesAreEscaped)
{
    // A feed name and a nutrient name full of markup must come out escaped in both tables, and in
    // the sort link the nutrient name is escaped inside the href attribute.
    Fixture(Oats)->SetFeedName(QStringLiteral("<b>Oat & \"Co\"</b>"));
    Refresh(Oats);
    GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));
    TCompareState state;
    QString message;
    ASSERT_TRUE(CollectCompareSelection(state, {Oats}, {QStringLiteral("Energy \"x\" <i>")}, message));
    state.SortMode = smByNutrient;
    state.SortNutrient = state.SelectedNutrients.first();
    for (const QString& html : {BuildCompareHTML(state, false), BuildSortedCompareHTML(state, false)}) {
        EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Oat &amp; &quot;Co&quot;&lt;/b&gt;"))) << html.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("<b>Oat")));
        EXPECT_FALSE(html.contains(QStringLiteral("<i>")));
    }
    EXPECT_TRUE(BuildSortedCompareHTML(state, false)
                    .contains(QStringLiteral("<a href=\"sort:Energy &quot;x&quot; &lt;i&gt;\">")));
}

TEST_F(FeedListCompareTest, NutrientSortIsStableInBothDirectionsAndIgnoresTheBasis)
{
    // Calcium is 4.5 in every fixture: equal values keep the collected order.
    TCompareState state;
    QString message;
    ASSERT_TRUE(CollectCompareSelection(state, {TimothyHay, Oats, MeadowHaylage, SportMuesli},
                                        Names({"Calcium", "Protein"}), message));
    state.SortMode = smByNutrient;
    state.SortNutrient = Names({"Calcium"}).first();
    // Runs in both directions: a stable sort leaves equal values in the collected order either
    // way.
    for (int round = 0; round < 2; ++round) {
        state.SortDirection = round ? sdAscending : sdDescending;
        ApplySorting(state);
        EXPECT_EQ(state.SelectedFeeds, (QList<int>{TimothyHay, Oats, MeadowHaylage, SportMuesli}));
    }

    // Protein per kg feed: 80 + id % 11 → 101: 81, 102: 82, 103: 83, 104: 84.
    state.SortNutrient = Names({"Protein"}).first();
    state.SortDirection = sdDescending;
    ApplySorting(state);
    EXPECT_EQ(state.SelectedFeeds, (QList<int>{SportMuesli, Oats, MeadowHaylage, TimothyHay}));
    state.SortDirection = sdAscending;
    ApplySorting(state);
    EXPECT_EQ(state.SelectedFeeds, (QList<int>{TimothyHay, MeadowHaylage, Oats, SportMuesli}));

    // Per kg dry matter meadow haylage (55 % DM) would lead; the order stays that of the
    // values per kg feed.
    state.ShowMode = smPerKgDM;
    // Switching the shown basis to dry matter does not change the sort, which keeps to the values
    // per kg feed.
    ApplySorting(state);
    EXPECT_EQ(state.SelectedFeeds, (QList<int>{TimothyHay, MeadowHaylage, Oats, SportMuesli}));
}

TEST_F(FeedListCompareTest, SortLinkAddressIsReadBackDecoded)
{
    // Percent escapes are decoded, and an address that does not start with "sort:" gives an empty
    // name.
    EXPECT_EQ(SortNutrientFromAddress(QStringLiteral("sort:Crude%20protein%20(CP)")), QStringLiteral("Crude protein (CP)"));
    EXPECT_EQ(SortNutrientFromAddress(QStringLiteral("sort:Calcium")), QStringLiteral("Calcium"));
    EXPECT_EQ(SortNutrientFromAddress(QStringLiteral("https://example.org/sort:x")), QString());

    TCompareState state;
    state.SelectedFeeds = {TimothyHay, Oats};
    state.LayoutMode = lmNutrientsInRows;
    // Following a link sorts by that nutrient and forces feeds into rows. Oats, at 83 protein,
    // ends ahead of Timothy hay at 81.
    SortByNutrientLink(state, Names({"Protein"}).first());
    EXPECT_EQ(state.SortMode, smByNutrient);
    EXPECT_EQ(state.LayoutMode, lmFeedsInRows);
    EXPECT_EQ(state.SelectedFeeds, (QList<int>{Oats, TimothyHay}));
}
