// The feed list entry: values, meals, texts, check sum and XML forms.

#include "nutrition/feeds/uFeedInfo.h"

#include "foundation/text/FormatSettings.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "NutritionTestSupport.h"

#include <QTextStream>

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

// Keeps the global format settings for the length of a scope. The whole settings are copied before
// the decimal separator is replaced, and they are copied back in the destructor. A separator
// chosen for one test therefore cannot reach the next, even when an expectation fails midway.
class TSeparatorScope {
public:
    explicit TSeparatorScope(QChar separator) : FSaved(GFormatSettings())
    {
        GFormatSettings().DecimalSeparator = separator;
    }
    ~TSeparatorScope() { GFormatSettings() = FSaved; }

private:
    // The full settings as they were, not just the separator, so every field of them is put back
    // on leaving the scope.
    TFormatSettings FSaved;
};

} // namespace

// Feed cost is kilo times price here: 2.0 * 1.5 = 3.0. A default entry is empty, but a zero amount
// with a price is not, so emptiness rests on more than the kilo value.
TEST(FeedInfoTest, NewEntryAndValues)
{
    TFeedInfo info(2.0, 1.5);
    EXPECT_DOUBLE_EQ(info.Kilo(), 2.0);
    EXPECT_DOUBLE_EQ(info.FeedCostForAllocation(), 3.0);
    EXPECT_FALSE(info.Selected());
    EXPECT_FALSE(info.HasMealInformation());
    EXPECT_FALSE(info.IsEmpty());
    info.AddKilo(0.5);
    EXPECT_DOUBLE_EQ(info.Kilo(), 2.5);
    EXPECT_TRUE(TFeedInfo().IsEmpty());
    EXPECT_FALSE(TFeedInfo(0.0, 1.0).IsEmpty());
}

TEST(FeedInfoTest, CopyIsNotSelectedAndKeepsMealTexts)
{
    TFeedInfo info(3.0, 2.0);
    info.SetSelected(true);
    info.Meals = QStringList{"1", "2"};
    // The slots are filled from the meal texts before copying, so the copy's zero total below
    // shows that it keeps the texts but not the filled slots.
    info.SetTempMealAllocation();
    info.NotYetFed = 0.5;

    TFeedInfo copy(info);
    EXPECT_FALSE(copy.Selected());
    EXPECT_EQ(copy.Meals, info.Meals);
    EXPECT_DOUBLE_EQ(copy.Kilo(), 3.0);
    EXPECT_DOUBLE_EQ(copy.Price(), 2.0);
    EXPECT_DOUBLE_EQ(copy.TotalMealAllocation(), 0.0); // slots not copied
    EXPECT_DOUBLE_EQ(copy.NotYetFed, 0.0);
}

// ClearValues empties the entry, its selection, its texts and NotYetFed, yet the working slots
// survive: slot 1 still holds 2.0 from the cleared text "2".
TEST(FeedInfoTest, ClearValuesKeepsSlots)
{
    TFeedInfo info(3.0, 2.0);
    info.SetSelected(true);
    info.Meals = QStringList{"1", "2"};
    info.SetTempMealAllocation();
    info.NotYetFed = 1.0;
    info.ClearValues();
    EXPECT_TRUE(info.IsEmpty());
    EXPECT_FALSE(info.Selected());
    EXPECT_TRUE(info.Meals.isEmpty());
    EXPECT_DOUBLE_EQ(info.NotYetFed, 0.0);
    EXPECT_DOUBLE_EQ(info.MealAllocation(1), 2.0);
}

TEST(FeedInfoTest, MealSlotsFromTexts)
{
    TFeedInfo info(5.0, 0.0);
    // The texts use a comma decimal mark. "1,5" reads 1.5 and the unreadable "x" gives 0, so the
    // total is 1.5 + 2.0 + 0 = 3.5. An index below 0 or past the slots reads 0 instead of failing.
    info.Meals = QStringList{"1,5", "2", "x"};
    info.SetTempMealAllocation();
    EXPECT_DOUBLE_EQ(info.MealAllocation(0), 1.5);
    EXPECT_DOUBLE_EQ(info.MealAllocation(1), 2.0);
    EXPECT_DOUBLE_EQ(info.MealAllocation(2), 0.0);
    EXPECT_DOUBLE_EQ(info.TotalMealAllocation(), 3.5);
    EXPECT_TRUE(info.HasAllocatedMeals());
    EXPECT_DOUBLE_EQ(info.MealAllocation(-1), 0.0);
    EXPECT_DOUBLE_EQ(info.MealAllocation(10), 0.0);

    // Clearing zeroes only the working slots; all three texts stay.
    info.ClearTempMealAllocation();
    EXPECT_DOUBLE_EQ(info.TotalMealAllocation(), 0.0);
    EXPECT_EQ(info.Meals.size(), 3);
}

// Only ten slots exist. Meals 1 to 12 fill slots 0 to 9, so slot 9 holds 10 and the total is 1 + 2
// + ... + 10 = 55, while meals 11 and 12 stay as text only.
TEST(FeedInfoTest, MealsBeyondTheTenthHaveNoSlot)
{
    TFeedInfo info(100.0, 0.0);
    for (int i = 0; i < 12; ++i)
        info.Meals << QString::number(i + 1);
    info.SetTempMealAllocation();
    EXPECT_EQ(info.Meals.size(), 12);
    EXPECT_DOUBLE_EQ(info.MealAllocation(9), 10.0);
    EXPECT_DOUBLE_EQ(info.TotalMealAllocation(), 55.0);
}

TEST(FeedInfoTest, AllocatedMealsAndRest)
{
    struct TCase {
        double Kilo;
        QStringList Meals;
        bool HasAllocated;
        bool HasRest;
    };
    // A rest is judged against 97 % of the amount: 5 and 4,8 make 9.8, at least 9.7, so there is
    // no rest, while 9.6 falls short. Texts that all read 0 count as meal information but allocate
    // nothing, and a zero amount never has a rest.
    const TCase cases[] = {
        {10.0, {"5", "4,8"}, true, false},     // 9.8 of 10: within 97 %
        {10.0, {"5", "4,6"}, true, true},      // 9.6 of 10
        {10.0, {"9,7"}, true, false},          // exactly 97 %
        {2.0, {"0", "0"}, false, true},        // meal texts, nothing allocated
        {2.0, {}, false, true},                // not split
        {0.0, {}, false, false},               // zero amount has no rest
    };
    for (const TCase& c : cases) {
        TFeedInfo info(c.Kilo, 0.0);
        info.Meals = c.Meals;
        info.SetTempMealAllocation();
        // Labels any failure with the case's meal texts joined by '|', so a failure names the case
        // it came from.
        SCOPED_TRACE(c.Meals.join('|').toStdString());
        EXPECT_EQ(info.HasMealInformation(), !c.Meals.isEmpty());
        EXPECT_EQ(info.HasAllocatedMeals(), c.HasAllocated);
        EXPECT_EQ(info.HasUnAllocatedMealRest(), c.HasRest);
    }
}

TEST(FeedInfoTest, CheckSum)
{
    // In ten-thousandths of the weighted sum of kilos, price and meals.
    struct TCase {
        double Kilo;
        double Price;
        QStringList Meals;
        int Expected;
    };
    // Amount and price each weigh one, meal slot i weighs i + 1, and a negative amount keeps its
    // sign in the result.
    const TCase cases[] = {
        {2.5, 3.2, {"1", "1,5"}, 97000}, // 2.5 + 3.2 + 1*1 + 2*1.5 = 9.7
        {0.0, 0.0, {}, 0},
        {1.0, 2.0, {}, 30000},
        {0.0, 0.0, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "1"}, 100000}, // slot 9 weighs 10
        {-2.7, 0.0, {}, -27000},
    };
    for (const TCase& c : cases) {
        TFeedInfo info(c.Kilo, c.Price);
        info.Meals = c.Meals;
        EXPECT_EQ(info.CheckSumNow(), c.Expected) << c.Kilo << " " << c.Price;
    }
    // A change within the same whole krone or kilo is a change.
    const std::pair<std::pair<double, double>, std::pair<double, double>> changes[] = {
        {{2.0, 11.20}, {2.0, 11.50}}, {{7.50, 0.0}, {7.60, 0.0}}, {{0.25, 9.80}, {0.2501, 9.80}}};
    for (const auto& [before, after] : changes)
        EXPECT_NE(TFeedInfo(before.first, before.second).CheckSumNow(),
                  TFeedInfo(after.first, after.second).CheckSumNow())
            << after.first << " " << after.second;
}

TEST(FeedInfoTest, CheckSumRefreshesSlotsAndSurvivesHugeValues)
{
    // CheckSumNow fills the slots from the texts first: the total is 0 before the call and 2.0
    // after it. The sum is 3 + 1 * 2 = 5, so 50000.
    TFeedInfo info(3.0, 0.0);
    info.Meals = QStringList{"2"};
    EXPECT_DOUBLE_EQ(info.TotalMealAllocation(), 0.0);
    EXPECT_EQ(info.CheckSumNow(), 50000);
    EXPECT_DOUBLE_EQ(info.TotalMealAllocation(), 2.0);
    // Meals above the day amount: the working split is cut, the sum still counts the stored meals.
    info.SetKilo(1.0);
    EXPECT_EQ(info.CheckSumNow(), 30000);
    EXPECT_DOUBLE_EQ(info.TotalMealAllocation(), 0.0);

    // Values beyond 32 bits wrap instead of being undefined.
    TFeedInfo huge(4294967296.0 + 5.0, 0.0);
    EXPECT_EQ(huge.CheckSumNow(), 50000);
    TFeedInfo nan(std::numeric_limits<double>::quiet_NaN(), 0.0);
    EXPECT_EQ(nan.CheckSumNow(), 0);
    EXPECT_EQ(TruncToInt32Wrapped(2147483648.0L), std::numeric_limits<int>::min());
    EXPECT_EQ(TruncToInt32Wrapped(-2147483649.0L), std::numeric_limits<int>::max());
}

TEST(FeedInfoTest, AmountTexts)
{
    // Runs under both decimal marks, since every expected text takes its mark from the global
    // settings. Vitamin-mineral mixes are shown in grams without decimals (0.0123 kg is 12 g),
    // concentrate and grain with two decimals, and hay with one (1.26 rounds to 1.3). KiloText
    // uses four decimals and KiloPriceText three.
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        TSeparatorScope scope(sep);
        const QString s(sep);
        EXPECT_EQ(TFeedInfo::AmountText(0.0123, vitminmix), "12");
        EXPECT_EQ(TFeedInfo::AmountText(1.234, concentrate), "1" + s + "23");
        EXPECT_EQ(TFeedInfo::AmountText(1.234, grain), "1" + s + "23");
        EXPECT_EQ(TFeedInfo::AmountText(1.26, hay), "1" + s + "3");
        EXPECT_EQ(TFeedInfo::AmountWithUnitsText(0.0123, vitminmix), "12 g");
        EXPECT_EQ(TFeedInfo::AmountWithUnitsText(1.26, hay), "1" + s + "3 kg");
        EXPECT_EQ(TFeedInfo(2.5, 0.0).KiloText(), "2" + s + "5000");
        EXPECT_EQ(TFeedInfo(2.5, 1.25).KiloPriceText(),
                  "Kg: 2" + s + "500 Price: 1" + s + "250");
    }
}

// The element is indented by the given count, with two more spaces per level, and its numbers get
// five decimals. The feed ID is written as passed even when negative, and meal texts keep their
// comma but are escaped for XML.
TEST(FeedInfoTest, FeedInfoElement)
{
    TSeparatorScope scope(u'.');
    TFeedInfo info(2.5, 3.0);
    info.Meals = QStringList{"1,5", "1 & <1>"};
    QStringList sl;
    info.FeedInfoAsXML(sl, 4, -12);
    const QStringList expected{
        "    <FeedInfo>",
        "      <FeedID>-12</FeedID>",
        "      <Kilo>2.50000</Kilo>",
        "      <Price>3.00000</Price>",
        "      <Meals>",
        "        <Item>1,5</Item>",
        "        <Item>1 &amp; &lt;1&gt;</Item>",
        "      </Meals>",
        "    </FeedInfo>",
    };
    EXPECT_EQ(sl, expected);

    QStringList empty;
    // An entry with no meals still writes all seven lines, with an empty Meals element opened and
    // closed.
    TFeedInfo().FeedInfoAsXML(empty, 0, 7);
    EXPECT_EQ(empty.size(), 7);
    EXPECT_EQ(empty[4], "  <Meals>");
    EXPECT_EQ(empty[5], "  </Meals>");
}

TEST(FeedInfoTest, ElementRoundTrip)
{
    // Written under a comma mark yet read back exactly, because the reader takes either mark, as
    // the cases below show. The read returns the feed ID it found.
    TSeparatorScope scope(u',');
    TFeedInfo info(2.5, 3.125);
    info.Meals = QStringList{"1,5", "1 & <1>"};
    QStringList sl;
    info.FeedInfoAsXML(sl, 0, 345);

    QDomDocument doc;
    const QDomElement root = ParseXml(sl.join("\r\n"), doc);
    TFeedInfo read;
    EXPECT_EQ(read.LoadFromXMLNode(root), 345);
    EXPECT_DOUBLE_EQ(read.Kilo(), 2.5);
    EXPECT_DOUBLE_EQ(read.Price(), 3.125);
    EXPECT_EQ(read.Meals, info.Meals);
    EXPECT_DOUBLE_EQ(read.MealAllocation(0), 1.5); // slots refreshed
}

// A missing Price stays 0 and an unreadable Kilo reads 0 without failing, while the feed ID is
// trimmed of spaces before it is read.
TEST(FeedInfoTest, ReadingElements)
{
    struct TCase {
        const char* Xml;
        int FeedID;
        double Kilo;
        double Price;
    };
    const TCase cases[] = {
        {"<FeedInfo><FeedID>9</FeedID><Kilo>2,5</Kilo></FeedInfo>", 9, 2.5, 0.0},
        {"<FeedInfo><FeedID> -3 </FeedID><Kilo>x</Kilo><Price>1.5</Price></FeedInfo>", -3, 0.0,
         1.5},
        {"<FeedInfo><FeedID>0</FeedID><Kilo>1</Kilo></FeedInfo>", 0, 1.0, 0.0},
    };
    for (const TCase& c : cases) {
        QDomDocument doc;
        TFeedInfo info;
        EXPECT_EQ(info.LoadFromXMLNode(ParseXml(c.Xml, doc)), c.FeedID) << c.Xml;
        EXPECT_DOUBLE_EQ(info.Kilo(), c.Kilo) << c.Xml;
        EXPECT_DOUBLE_EQ(info.Price(), c.Price) << c.Xml;
    }

    // The meal children are read whatever they are called.
    QDomDocument doc;
    TFeedInfo info;
    // Meal children are taken in document order whatever their tag, and the slots are refreshed: 1
    // + 2.5 = 3.5.
    info.LoadFromXMLNode(ParseXml(
        "<FeedInfo><FeedID>1</FeedID><Kilo>4</Kilo><Meals><A>1</A><B>2,5</B></Meals></FeedInfo>", doc));
    EXPECT_EQ(info.Meals, (QStringList{"1", "2,5"}));
    EXPECT_DOUBLE_EQ(info.TotalMealAllocation(), 3.5);
}

// A feed ID that is absent or not a whole number throws EConvertError, and the entry's amount is
// still 1.0 afterwards.
TEST(FeedInfoTest, BadFeedIdFailsTheReading)
{
    for (const char* xml : {"<FeedInfo><FeedID>abc</FeedID><Kilo>2</Kilo></FeedInfo>",
                            "<FeedInfo><Kilo>2</Kilo></FeedInfo>"}) {
        QDomDocument doc;
        TFeedInfo info(1.0, 1.0);
        EXPECT_THROW(info.LoadFromXMLNode(ParseXml(xml, doc)), EConvertError) << xml;
        EXPECT_DOUBLE_EQ(info.Kilo(), 1.0) << xml;
    }
}

TEST(FeedInfoTest, ShortAndItemAndStreamForms)
{
    TSeparatorScope scope(u'.');
    TFeedInfo info(1.5, 12.25);
    info.Meals = QStringList{"1"};
    // The short string form leaves out Meals and ends each line with CR LF.
    EXPECT_EQ(info.FeedInfoAsXMLString(42),
              "<FeedInfo>\r\n  <FeedID>42</FeedID>\r\n  <Kilo>1.50000</Kilo>\r\n"
              "  <Price>12.25000</Price>\r\n</FeedInfo>\r\n");

    QStringList sl;
    // The item form writes ID in place of FeedID and uses three decimals.
    info.FeedInfoAsTLynvaleXMLObjectXML(sl, 2, 42);
    EXPECT_EQ(sl, (QStringList{"  <Item>", "    <ID>42</ID>", "    <Kilo>1.500</Kilo>",
                               "    <Price>12.250</Price>", "  </Item>"}));

    QString text;
    QTextStream stream(&text);
    // The stream form puts a space and a bare CR before the first line and after each line.
    info.SaveToStream(stream, 0, 42);
    stream.flush();
    EXPECT_EQ(text, " \r<FeedInfo> \r  <FeedID>42</FeedID> \r  <Kilo>1.50000</Kilo> \r"
                    "  <Price>12.25000</Price> \r</FeedInfo> \r");
}
