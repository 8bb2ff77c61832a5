// Name, ID and price lists of a feed list, its diagnostic texts and the amounts array.

#include "nutrition/feedlists/uFeedListTexts.h"

#include "FeedListReportTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using FeedListTextsTest = FeedListReportTest;

// Feeds 1 to 3 are added to the collection, but entry 50 is not, so it is the unknown entry. The
// assertions show which list functions keep that entry and which drop it, and which ones append to
// the list they are given.
TEST_F(FeedListTextsTest, IdAndNameListsSkipUnknownFeedsWhereNamesAreShown)
{
    AddFeed(1, QStringLiteral("Timothy hay"), hay);
    AddFeed(2, QStringLiteral("Oats"), grain);
    AddFeed(3, QStringLiteral("Haylage"), haylage);
    TFeedList list(QStringLiteral("Stable list"));
    for (int id : {1, 2, 3, 50})
        AddEntry(list, id, 1.0);

    // The preset "kept" item shows that the raw ID list is appended to, not replaced. Unknown ID
    // 50 still appears in it.
    QStringList raw{QStringLiteral("kept")};
    GetFeedInfoIDsRawAsStringList(list, raw);
    EXPECT_EQ(raw, QStringList({"kept", "1", "2", "3", "50"}));
    QStringList known;
    // Only IDs with a feed in the collection are listed, so 50 is dropped.
    GetFeedIDsAsStringList(list, known);
    EXPECT_EQ(known, QStringList({"1", "2", "3"}));
    // Each name is followed by CRLF, in entry order, and the unknown entry adds nothing.
    EXPECT_EQ(GetFeedNamesAsText(list), QStringLiteral("Timothy hay\r\nOats\r\nHaylage\r\n"));
    QStringList typed;
    GetFeedNamesTypeSortedAsStringList(list, typed);
    // The expected order puts Oats last, although it would be first alphabetically. The order
    // therefore follows the feed types, not the names or the entry order.
    EXPECT_EQ(typed, QStringList({"Haylage", "Timothy hay", "Oats"}));
    QStringList hays{QStringLiteral("kept")};
    // Only entries of the given type are appended, after the existing "kept" item.
    GetFeedNamesForAFeedTypeAsStringList(list, hays, hay);
    EXPECT_EQ(hays, QStringList({"kept", "Timothy hay"}));
    EXPECT_EQ(GetFeedCount(list, hay), 1);
    EXPECT_EQ(GetFeedCount(list, medical), 0);

    const QString properties = GetFeedPropertiesListAsText(list);
    // Three CRLFs mean one line for each known feed; entry 50 gets no line.
    EXPECT_EQ(properties.count(QStringLiteral("\r\n")), 3);
    EXPECT_TRUE(properties.startsWith(QStringLiteral("ID = 1, Timothy hay")));
}

// An empty list reports "0 feeds", but a list holding only unknown entries gives an empty string,
// so the count line depends on the list being empty.
TEST_F(FeedListTextsTest, EmptyListsAndListsOfUnknownFeeds)
{
    TFeedList empty;
    EXPECT_EQ(GetFeedNamesAsText(empty), QStringLiteral("0 feeds\r\n"));
    EXPECT_EQ(GetNamesOfSelectedFeedsAsText(empty), QString());

    TFeedList unknown;
    // The fourth argument is the price. Here it is 2.0, which makes the unknown entry count as
    // priced when no brand is given.
    AddEntry(unknown, 70, 1.0, 2.0);
    EXPECT_EQ(GetFeedNamesAsText(unknown), QString());
    EXPECT_EQ(PricedFeedCount(unknown), 1);      // counts unknown entries too
    EXPECT_EQ(PricedFeedCount(unknown, -1), 1);
    EXPECT_EQ(PricedFeedCount(unknown, 0), 0);   // a brand: known entries only
}

// Selected entries are ordered by price, dearest first. The two 2.0 ties come out in reverse entry
// order (Tie B before Tie A). The unselected entry is left out even though its 99.0 price is the
// highest.
TEST_F(FeedListTextsTest, SelectedNamesByPriceHighestFirstTiesReversed)
{
    AddFeed(1, QStringLiteral("Cheap"), hay);
    AddFeed(2, QStringLiteral("Dear"), concentrate);
    AddFeed(3, QStringLiteral("Tie A"), concentrate);
    AddFeed(4, QStringLiteral("Tie B"), concentrate);
    AddFeed(5, QStringLiteral("Not selected"), concentrate);
    TFeedList list;
    AddEntry(list, 1, 1.0, 0.5).SetSelected(true);
    AddEntry(list, 2, 1.0, 9.0).SetSelected(true);
    AddEntry(list, 3, 1.0, 2.0).SetSelected(true);
    AddEntry(list, 4, 1.0, 2.0).SetSelected(true);
    AddEntry(list, 5, 1.0, 99.0);

    // "stale" is absent from the expected result, so this function replaces the list's contents
    // rather than appending.
    QStringList names{QStringLiteral("stale")};
    GetNamesOfSelectedFeedsSortedOnPrice(list, names);
    EXPECT_EQ(names, QStringList({"Dear", "Tie B", "Tie A", "Cheap"}));
    // The text form keeps entry order, not price order.
    EXPECT_EQ(GetNamesOfSelectedFeedsAsText(list), QStringLiteral("Cheap\r\nDear\r\nTie A\r\nTie B\r\n"));

    // With no selection left, the output list is emptied.
    list.ClearFeedSelections();
    GetNamesOfSelectedFeedsSortedOnPrice(list, names);
    EXPECT_TRUE(names.isEmpty());
}

// The priced-feeds text starts with the list name and a blank line, then prints "name = price"
// with two decimals. Barley comes before oats, which is not entry order. The zero-priced Hay is
// left out.
TEST_F(FeedListTextsTest, PricedFeedsTextAndCounts)
{
    AddBrand(7, QStringLiteral("Oak Mills"));
    AddFeed(1, QStringLiteral("oats"), grain, 7);
    AddFeed(2, QStringLiteral("Barley"), grain, 7);
    AddFeed(3, QStringLiteral("Hay"), hay);
    TFeedList list(QStringLiteral("Prices"));
    AddEntry(list, 1, 0.0, 1.25);
    AddEntry(list, 2, 0.0, 0.8);
    AddEntry(list, 3, 0.0, 0.0);
    EXPECT_EQ(PricedFeedsText(list),
              QStringLiteral("Prices: Priced feeds\r\n\r\nBarley = 0.80\r\noats = 1.25\r\n"));
    EXPECT_EQ(PricedFeedCount(list), 2);
    EXPECT_EQ(PricedFeedCount(list, 7), 2);
    // After feed 2's price is set to zero, it no longer counts for brand 7.
    list.SetPrice(2, 0.0);
    EXPECT_EQ(PricedFeedCount(list, 7), 1);
}

// The type report prints each flag as True or False, with no CRLF after the last line.
TEST_F(FeedListTextsTest, DiagnosticReports)
{
    AddFeed(1, QStringLiteral("Timothy hay"), hay);
    TFeedList list(QStringLiteral("Ration"));
    list.IsStableFeedList = true;
    EXPECT_EQ(ReportFeedListType(list),
              QStringLiteral("FeedList: Ration\r\nCount=0\r\nStable=True\r\nUser=False\r\nMix=False\r\n"
                             "Quick=False\r\nOpenSource=False\r\nGuaranty=False"));

    // Entry 9 has no feed, so its line shows only the ID and amount. With no meals on any entry,
    // one "Meals missing" line closes the report.
    AddEntry(list, 1, 8.5, 0.3);
    AddEntry(list, 9, 1.0);
    EXPECT_EQ(ReportInfos(list), QStringLiteral("Feed-ID = 1, Timothy hay 8.500 kg\r\n"
                                                "Feed-ID = 9 1.000 kg\r\n"
                                                "Meals missing\r\n"));
    // Once any entry has meals, each entry gets its own Meals line. Meal texts are printed as
    // stored, decimal comma included, and entry 9's line is empty.
    list.GetInfo(1)->Meals = QStringList({QStringLiteral("4,5"), QStringLiteral("4")});
    EXPECT_EQ(ReportInfos(list), QStringLiteral("Feed-ID = 1, Timothy hay 8.500 kg\r\n"
                                                "   Meals  #1: 4,5 kg, #2: 4 kg \r\n"
                                                "Feed-ID = 9 1.000 kg\r\n"
                                                "   Meals   \r\n"));

    // Without a working collection no entry line is written.
    const std::shared_ptr<TFeedCollection> working = GFeedCollection();
    // The working collection is cleared and then put back from the saved pointer, so the later
    // steps and other tests still find it.
    GFeedCollection().reset();
    EXPECT_EQ(ReportInfos(list), QString());
    GFeedCollection() = working;

    QStringList report{QStringLiteral("kept")};
    // TestReport appends to the given list. The count line says 2, but only the known feed 1 gets
    // a line, with amount and price padded to two decimals.
    TestReport(list, report);
    EXPECT_EQ(report, QStringList({"kept", "", "FeedList count = 2",
                                   "1 Timothy hay  Amount(kg) =   8.50 Price =  0.30", ""}));
}

// A list holding only a negative ID gives an empty array, so negative IDs are left out while ID 0
// is kept.
TEST_F(FeedListTextsTest, RationAmountsLeaveOutUserFeedsAndUseDecimalPoints)
{
    TFeedList onlyUserFeeds;
    AddEntry(onlyUserFeeds, -3, 2.0);
    EXPECT_EQ(RationAmountsAsJSON(onlyUserFeeds), QStringLiteral("[]"));

    TFeedList list;
    AddEntry(list, -1, 1.0);
    AddEntry(list, 0, 0.5);
    // The meal text "4,25" should come out as "4.25", and no amount string may contain a comma.
    TFeedInfo& hay = AddEntry(list, 12, 8.25);
    hay.Meals = QStringList({QStringLiteral("4,25"), QStringLiteral("4")});
    const QString json = RationAmountsAsJSON(list);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    const QJsonArray amounts = document.array();
    ASSERT_EQ(amounts.size(), 2);
    EXPECT_EQ(amounts.at(0).toObject().value(QStringLiteral("feed_id")).toInt(), 0);
    const QJsonObject entry = amounts.at(1).toObject();
    EXPECT_EQ(entry.value(QStringLiteral("feed_id")).toInt(), 12);
    EXPECT_FALSE(entry.value(QStringLiteral("amount")).toString().contains(u','));
    const QJsonArray meals = entry.value(QStringLiteral("meals")).toArray();
    ASSERT_EQ(meals.size(), 2);
    // Meal indexes start at 1, not 0.
    EXPECT_EQ(meals.at(0).toObject().value(QStringLiteral("index")).toInt(), 1);
    EXPECT_EQ(meals.at(0).toObject().value(QStringLiteral("meal_amount")).toString(), QStringLiteral("4.25"));
}

// The meal text holds a quote, braces, a comma, a non-ASCII letter and a newline. The output must
// stay pure ASCII, still parse as JSON, and still hold exactly one meal.
TEST_F(FeedListTextsTest, RationAmountsEscapeWhatAMealTextCarries)
{
    TFeedList list;
    TFeedInfo& info = AddEntry(list, 5, 1.0);
    info.Meals = QStringList({QStringLiteral("1\"},{\"x\":\"ø\n")});
    const QString json = RationAmountsAsJSON(list);
    for (const QChar c : json)
        EXPECT_LT(c.unicode(), 128) << json.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    EXPECT_EQ(document.array().at(0).toObject().value(QStringLiteral("meals")).toArray().size(), 1);
    // The comma inside the text comes back as a dot, like the decimal comma above, while the
    // quote, braces, letter and newline survive escaping.
    EXPECT_EQ(document.array().at(0).toObject().value(QStringLiteral("meals")).toArray().at(0)
                  .toObject().value(QStringLiteral("meal_amount")).toString(),
              QStringLiteral("1\"}.{\"x\":\"ø\n"));
}

} // namespace
