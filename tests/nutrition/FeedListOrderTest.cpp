// Feed and brand orders of a feed list: type order, class orders, brand groups.

#include "nutrition/feedlists/uFeedListOrder.h"

#include "FeedListReportTestSupport.h"
#include "nutrition/feeds/uBrandPairList.h"

namespace {

using FeedListOrderTest = FeedListReportTest;

QList<int> IdsOfLines(const QStringList& lines)
{
    QList<int> ids;
    for (const QString& line : lines)
        ids.append(line.toInt());
    return ids;
}

TEST_F(FeedListOrderTest, TypeOrderGoesByDeclaredTypeThenByNameWithoutCase)
{
    AddFeed(1, QStringLiteral("Alpha hay"), hay);
    AddFeed(2, QStringLiteral("Zulu haylage"), haylage);
    AddFeed(3, QStringLiteral("oats mix"), concentrate);
    AddFeed(4, QStringLiteral("Barley"), concentrate);
    AddFeed(5, QStringLiteral("Carrots"), roots);
    AddFeed(6, QStringLiteral("Spring grass"), pasture);
    TFeedList list(QStringLiteral("Ration"));
    for (int id : {1, 2, 3, 4, 5, 6, 99}) // 99: not in the collection
        AddEntry(list, id, 1.0);

    QStringList lines{QStringLiteral("kept")};
    GetFeedIDsTypeSortedAsStringList(list, lines);
    // pasture, haylage, hay, roots, concentrate (Barley before oats mix: case ignored).
    EXPECT_EQ(lines, QStringList({"kept", "6", "2", "1", "5", "4", "3"}));

    // Not cleared: a second call doubles the content.
    GetFeedIDsTypeSortedAsStringList(list, lines);
    EXPECT_EQ(lines.size(), 13);
}

TEST_F(FeedListOrderTest, FeedsWithOneNameAllStayAndCaseOnlyNamesSitTogether)
{
    AddFeed(1, QStringLiteral("Mix"), concentrate);
    AddFeed(2, QStringLiteral("mix"), concentrate);
    AddFeed(3, QStringLiteral("Mix"), concentrate);
    AddFeed(4, QStringLiteral("Alfalfa pellets"), concentrate);
    AddFeed(5, QStringLiteral("Zinc balancer"), concentrate);
    TFeedList list;
    for (int id : {5, 3, 2, 1, 4})
        AddEntry(list, id, 1.0);

    QStringList lines;
    GetFeedIDsTypeSortedAsStringList(list, lines);
    const QList<int> ids = IdsOfLines(lines);
    ASSERT_EQ(ids.size(), 5);
    EXPECT_EQ(ids.first(), 4);
    EXPECT_EQ(ids.last(), 5);
    EXPECT_EQ(QSet<int>(ids.begin() + 1, ids.end() - 1), QSet<int>({1, 2, 3}));
}

TEST_F(FeedListOrderTest, ClassOrdersPutHayBeforeHaylageAndGrainBeforeConcentrate)
{
    AddFeed(1, QStringLiteral("A haylage"), haylage);
    AddFeed(2, QStringLiteral("B hay"), hay);
    AddFeed(3, QStringLiteral("C pasture"), pasture);
    AddFeed(4, QStringLiteral("D tmr"), feedmix_tmr);
    AddFeed(5, QStringLiteral("muesli"), concentrate);
    AddFeed(6, QStringLiteral("Oats"), grain);
    AddFeed(7, QStringLiteral("Balancer"), vitminmix);
    AddFeed(8, QStringLiteral("apple lick"), vitminmix);
    AddFeed(9, QStringLiteral("Wormer"), medical);
    TFeedList list;
    for (int id = 1; id <= 9; ++id)
        AddEntry(list, id, 1.0);

    const struct {
        TFeedClass FeedClass;
        QList<int> Expected;
    } cases[] = {
        {RoughageFeedClass, {3, 2, 1, 4}},
        {ConcentrateFeedClass, {6, 5}},
        {VitMinFeedClass, {8, 7}},                  // ordinal, a to z folded
        {TFeedClass{hay, haylage}, {1, 2}},         // not the whole roughage set: by name
        {DigestiveMedicalFeedClass, {9}},
    };
    for (const auto& c : cases) {
        QList<int> ids{42};
        GetSortedFeedIDsForFeedClass(list, c.FeedClass, ids);
        EXPECT_EQ(ids, c.Expected) << c.FeedClass.Bits();
    }

    QList<int> byName{42};
    GetNameSortedFeedIDsForFeedClass(list, RoughageFeedClass, byName);
    EXPECT_EQ(byName, QList<int>({1, 2, 3, 4}));
}

TEST_F(FeedListOrderTest, BrandFeedsLeaveExactlyTheBrandSelected)
{
    AddBrand(10, QStringLiteral("Oak Mills"));
    AddBrand(11, QStringLiteral("Elm Feeds"));
    AddFeed(1, QStringLiteral("oak pellets"), concentrate, 10);
    AddFeed(2, QStringLiteral("Oak cubes"), concentrate, 10);
    AddFeed(3, QStringLiteral("Elm chaff"), hay, 11);
    TFeedList list;
    for (int id : {1, 2, 3})
        AddEntry(list, id, 1.0);
    list.GetInfo(3)->SetSelected(true);

    QStringList lines{QStringLiteral("kept")};
    GetBrandFeedIDsAlphabeticallySortedAsStringList(list, 10, lines);
    EXPECT_EQ(lines, QStringList({"kept", "2", "1"}));
    EXPECT_TRUE(list.GetInfo(1)->Selected());
    EXPECT_TRUE(list.GetInfo(2)->Selected());
    EXPECT_FALSE(list.GetInfo(3)->Selected());

    // A brand without feeds in the list: nothing appended, nothing selected.
    QStringList none;
    GetBrandFeedIDsAlphabeticallySortedAsStringList(list, 77, none);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(list.SelectedCount(), 0);
}

TEST_F(FeedListOrderTest, TreeOrderPutsTheActiveCountrysGenericBrandFirst)
{
    GLanguageOrganizer()->SetActiveCountry(47);
    AddBrand(45, QStringLiteral("GENERIC45"));
    AddBrand(47, QStringLiteral("GENERIC47"));
    AddBrand(3, QStringLiteral("Birch Feeds"));
    AddBrand(4, QStringLiteral("alder mills"));
    AddBrand(5, QStringLiteral("Zz own"), ownersource);

    QList<int> ids{3, 45, 5, 4, 47};
    SortBrandIDsForFeedListTreeView(ids);
    EXPECT_EQ(ids, QList<int>({47, 45, 5, 4, 3}));

    // An ID the catalogue lacks is named "MYFEED" and sorts among the others.
    QList<int> withUnknown{3, 999, 4};
    SortBrandIDsForFeedListTreeView(withUnknown);
    EXPECT_EQ(withUnknown, QList<int>({4, 3, 999}));

    QList<int> empty;
    SortBrandIDsForFeedListTreeView(empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(FeedListOrderTest, BrandGroupsAndBrandChoice)
{
    GLanguageOrganizer()->SetActiveCountry(47);
    AddBrand(45, QStringLiteral("GENERIC45"));
    AddBrand(47, QStringLiteral("GENERIC47"));
    AddBrand(3, QStringLiteral("Birch Feeds"));
    AddBrand(4, QStringLiteral("Alder Mills"));
    AddBrand(5, QStringLiteral("Own"), ownersource);
    AddFeed(1, QStringLiteral("Birch muesli"), concentrate, 3);
    AddFeed(2, QStringLiteral("Generic hay DK"), hay, 45);
    AddFeed(3, QStringLiteral("My haylage"), haylage, 5);
    AddFeed(4, QStringLiteral("Alder chaff"), hay, 4);
    AddFeed(5, QStringLiteral("Generic hay NO"), hay, 47);
    AddFeed(6, QStringLiteral("Birch cubes"), concentrate, 3);
    AddFeed(7, QStringLiteral("Unbranded"), hay, 12345); // brand not in the catalogue
    TFeedList list;
    for (int id = 1; id <= 7; ++id)
        AddEntry(list, id, 1.0);

    TBrandPairList pairs;
    pairs.AddBrand(QStringLiteral("stale"), 0, nullptr);
    GetBrandObjectsAsBrandPairList(list, pairs);
    QList<int> pairIds;
    for (const TBrandPair& pair : pairs)
        pairIds.append(pair.ID);
    EXPECT_EQ(pairIds, QList<int>({47, 45, 5, 4, 3}));
    EXPECT_EQ(pairs.at(0).Brand, GBrands().GetBrand(47));
    EXPECT_EQ(pairs.at(3).Name, QStringLiteral("Alder Mills"));
    // The diagnostic listings go to the program log.
    const QString log = ProgramLogLines().join(u'\n');
    for (const char* title : {"Generic feeds", "Normal feeds", "MyFeed feeds", "Brandlist"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(title))) << title;
    EXPECT_TRUE(log.contains(QStringLiteral("Alder Mills  (ID=4)")));

    QStringList names;
    QList<TBrand*> brands;
    GetBrandObjectsInStringList(list, names, brands);
    ASSERT_EQ(names.size(), 5);
    EXPECT_EQ(brands.at(4), GBrands().GetBrand(3));
    EXPECT_EQ(names.at(4), QStringLiteral("Birch Feeds"));

    // The user's choice: groups by shown name, the national brand not moved.
    QStringList choice;
    QList<int> choiceIds;
    GetBrandListForUserSelection(list, choice, choiceIds);
    ASSERT_EQ(choiceIds.size(), 5);
    EXPECT_EQ(choiceIds.mid(2), QList<int>({5, 4, 3}));
    EXPECT_EQ(QSet<int>(choiceIds.begin(), choiceIds.begin() + 2), QSet<int>({45, 47}));
    EXPECT_EQ(choice.at(4), QStringLiteral("Birch Feeds"));

    QList<int> representative{9};
    GetRepresentativeBrandIDsForFeedClass(list, RoughageFeedClass, representative);
    EXPECT_EQ(QSet<int>(representative.begin(), representative.end()), QSet<int>({45, 5, 4, 47}));
    EXPECT_EQ(representative.size(), 4);
}

TEST_F(FeedListOrderTest, EmptyListGivesEmptyResults)
{
    AddBrand(3, QStringLiteral("Birch Feeds"));
    TFeedList list;
    TBrandPairList pairs;
    GetBrandObjectsAsBrandPairList(list, pairs);
    EXPECT_TRUE(pairs.isEmpty());
    QStringList choice{QStringLiteral("stale")};
    QList<int> ids{1};
    GetBrandListForUserSelection(list, choice, ids);
    EXPECT_TRUE(choice.isEmpty());
    EXPECT_TRUE(ids.isEmpty());
    QStringList lines;
    GetFeedIDsTypeSortedAsStringList(list, lines);
    GetNamesOfSelectedFeedsBrandSortedAsStringList(list, lines);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(BrandedFeedsCount(list), 0);
}

TEST_F(FeedListOrderTest, SelectedNamesByBrandAndBrandCounts)
{
    AddBrand(44, QStringLiteral("GENERIC44"));
    AddBrand(3, QStringLiteral("Birch Feeds"));
    AddBrand(4, QStringLiteral("Alder Mills"));
    AddFeed(1, QStringLiteral("Birch muesli"), concentrate, 3);
    AddFeed(2, QStringLiteral("birch cubes"), concentrate, 3);
    AddFeed(3, QStringLiteral("Alder chaff"), hay, 4);
    AddFeed(4, QStringLiteral("Generic hay"), hay, 44);
    AddFeed(5, QStringLiteral("Alder oil"), concentrate, 4);
    TFeedList list;
    for (int id = 1; id <= 5; ++id)
        AddEntry(list, id, 1.0);
    for (int id : {1, 2, 3, 4})
        list.GetInfo(id)->SetSelected(true);

    QStringList names{QStringLiteral("kept")};
    GetNamesOfSelectedFeedsBrandSortedAsStringList(list, names);
    EXPECT_EQ(names, QStringList({"kept", "Generic hay", "Alder chaff", "birch cubes", "Birch muesli"}));

    TNameIdPairList pairs{{QStringLiteral("stale"), 9}};
    GetNamesOfSelectedFeedsBrandSortedAsNameIDList(list, pairs);
    ASSERT_EQ(pairs.size(), 4);
    EXPECT_EQ(pairs.at(0).Name, QStringLiteral("Alder chaff"));
    EXPECT_EQ(pairs.at(0).ID, 3);
    EXPECT_EQ(pairs.at(3).Name, QStringLiteral("Generic hay"));

    EXPECT_EQ(BrandBasedFeedCount(list, {QStringLiteral("birch feeds"), QStringLiteral("Alder Mills")}), 4);
    EXPECT_EQ(BrandBasedFeedCount(list, {TranslateText(QStringLiteral("GenericFeedTxt"))}), 0);
    EXPECT_EQ(BrandedFeedsCount(list), 5);
}

} // namespace
