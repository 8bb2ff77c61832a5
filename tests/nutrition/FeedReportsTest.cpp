// A feed's nutrient pages, texts, ratio line and value colours.

#include "nutrition/feeds/uFeedReports.h"

#include "common/FeedReportTestSupport.h"
#include "foundation/report/HtmlReportRoutines.h"

namespace {

using FeedReportsTest = FeedReportTest;

// An own feed with one value of each source kind, so coloured cells for all three kinds reach the
// golden file.
TEST_F(FeedReportsTest, ShortTableOfAnOwnFeedMatchesTheGoldenFile)
{
    auto feed = MakeFeed(-4, QStringLiteral("Home hay"), hay, 0, ownersource, 85.0);
    feed->SetVarnholdID(-4);
    SetValue(*feed, QStringLiteral("Calcium"), 3.4, nsAnalysed);
    SetValue(*feed, QStringLiteral("Phosphorus"), 2.04, nsTemplated);
    SetValue(*feed, QStringLiteral("Iron"), 120.0, nsUserdefined);
    SetValue(*feed, QStringLiteral("Starch"), 5.0); // not in the active sequence
    ExpectMatchesGolden(ReportShort_NutrientValuesAsHTML(*feed), QStringLiteral("feed-short-own.html"));
}

TEST_F(FeedReportsTest, CompletePageMatchesTheGoldenFile)
{
    auto feed = MakeFeed(31, QStringLiteral("Timothy hay"), hay, 0, guaranty, 86.0);
    feed->SetLastUpDated(QDateTime(QDate(2025, 11, 2), QTime(8, 0)));
    SetValue(*feed, QStringLiteral("Calcium"), 3.4);
    SetValue(*feed, QStringLiteral("Phosphorus"), 2.0);
    SetValue(*feed, QStringLiteral("Selenium"), 0.05);
    // The page head carries the deployment's resource address; the rest is fixed.
    const QString page = ReportComplete_NutrientValuesAsHTML(*feed);
    // The complete page starts with the shared page head and CR LF. Only what follows, from
    // HtmlPageHead().size() + 2 on, is compared with the golden file.
    ASSERT_TRUE(page.startsWith(HtmlPageHead() + QStringLiteral("\r\n")));
    ExpectMatchesGolden(page.mid(HtmlPageHead().size() + 2), QStringLiteral("feed-complete.html"));
    // Passing false gives exactly the same page as the call with the default argument.
    EXPECT_EQ(ReportComplete_NutrientValuesAsHTML(*feed, false), ReportComplete_NutrientValuesAsHTML(*feed));
}

// Only ownersource feeds are coloured: black for analysed, grey for templated and green for
// user-defined values. A bought feed gets no style attribute and always a black font tag, whatever
// the source.
TEST_F(FeedReportsTest, ColoursFollowTheValueSourceOfOwnFeedsOnly)
{
    auto own = MakeFeed(-1, QStringLiteral("Own"), hay, 0, ownersource);
    auto bought = MakeFeed(2, QStringLiteral("Bought"), hay, 0, guaranty);
    const struct {
        TNutrientSource Source;
        const char* Attribute;
        const char* Font;
    } cases[] = {{nsAnalysed, "style=\"color:black;\"", "<font color=\"black\">"},
                 {nsTemplated, "style=\"color:grey;\"", "<font color=\"grey\">"},
                 {nsUserdefined, "style=\"color:green;\"", "<font color=\"green\">"}};
    for (const auto& c : cases) {
        SetValue(*own, QStringLiteral("Calcium"), 1.0, c.Source);
        SetValue(*bought, QStringLiteral("Calcium"), 1.0, c.Source);
        EXPECT_EQ(GetNutrientFontColorAttribute(*own, QStringLiteral("Calcium")), QString::fromLatin1(c.Attribute));
        EXPECT_EQ(GetNutrientFontReportColor(*own, QStringLiteral("Calcium")), QString::fromLatin1(c.Font));
        EXPECT_EQ(GetNutrientFontColorAttribute(*bought, QStringLiteral("Calcium")), QString());
        EXPECT_EQ(GetNutrientFontReportColor(*bought, QStringLiteral("Calcium")), QStringLiteral("<font color=\"black\">"));
    }
    // A nutrient the feed holds no value for gives no attribute at all.
    EXPECT_EQ(GetNutrientFontColorAttribute(*own, QStringLiteral("Iron")), QString()); // not held
    EXPECT_TRUE(NutrientSourceLegendHTML(ownersource).contains(QStringLiteral("Green: user-defined nutrient")));
    // The legend appears only for ownersource; other sources give an empty text.
    EXPECT_EQ(NutrientSourceLegendHTML(guaranty), QString());
    EXPECT_EQ(NutrientSourceLegendHTML(publicsource), QString());
}

// With dry matter 0 the per-kg-DM cell holds a single space instead of a value computed from zero.
TEST_F(FeedReportsTest, DryMatterZeroLeavesThePerKgDmCellsBlank)
{
    auto feed = MakeFeed(3, QStringLiteral("Wet"), pasture, 0, guaranty, 0.0);
    SetValue(*feed, QStringLiteral("Calcium"), 1.0);
    const QString page = ReportComplete_NutrientValuesAsHTML(*feed);
    // The row holds the name, the per-kg-feed value with two decimals, the per-kg-DM cell and the
    // unit.
    EXPECT_TRUE(page.contains(QStringLiteral("<tr ><td>Calcium</td><td>1.00</td><td> </td><td>g/kg</td></tr>")))
        << page.toStdString();
}

// Starch is not in this feed's sequence, so the page has exactly one row: the red dry-matter row,
// with 99 shown without decimals.
TEST_F(FeedReportsTest, FeedWithoutSequenceNutrientsShowsTheDryMatterRowOnly)
{
    auto feed = MakeFeed(3, QStringLiteral("Salt"), vitminmix, 0, guaranty, 99.0);
    SetValue(*feed, QStringLiteral("Starch"), 1.0);
    const QString page = ReportComplete_NutrientValuesAsHTML(*feed);
    EXPECT_EQ(page.count(QStringLiteral("<tr ")), 1);
    EXPECT_TRUE(page.contains(QStringLiteral("<tr style=\"color:red;\"><td>Dry matter %</td><td>99</td>")));
}

// The feed name is HTML-escaped in both pages, with <, > and & turned into entities, so the name
// cannot open a script element.
TEST_F(FeedReportsTest, NamesFromOutsideCannotInjectMarkup)
{
    auto feed = MakeFeed(-8, QStringLiteral("<script>alert(1)</script> & co"), hay, 0, ownersource);
    SetValue(*feed, QStringLiteral("Calcium"), 1.0);
    for (const QString& page : {ReportComplete_NutrientValuesAsHTML(*feed), ReportShort_NutrientValuesAsHTML(*feed)}) {
        EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
        EXPECT_TRUE(page.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt; &amp; co")));
    }
}

TEST_F(FeedReportsTest, NutrientRatio)
{
    auto feed = MakeFeed(5, QStringLiteral("Hay"), hay);
    EXPECT_EQ(ReportNutrientRatio(*feed, QStringLiteral("Calcium"), QStringLiteral("Phosphorus")), QString());
    SetValue(*feed, QStringLiteral("Calcium"), 6.0);
    SetValue(*feed, QStringLiteral("Phosphorus"), 0.0);
    EXPECT_EQ(ReportNutrientRatio(*feed, QStringLiteral("Calcium"), QStringLiteral("Phosphorus")), QString());
    SetValue(*feed, QStringLiteral("Phosphorus"), 4.0);
    EXPECT_EQ(ReportNutrientRatio(*feed, QStringLiteral("Calcium"), QStringLiteral("Phosphorus")),
              QStringLiteral("Calcium/Phosphorus = 1.5 "));
    SetValue(*feed, QStringLiteral("Iron"), 120.0);
    EXPECT_EQ(ReportNutrientRatio(*feed, QStringLiteral("Iron"), QStringLiteral("Calcium")),
              QStringLiteral("Iron/Calcium = 20.0 mg/g"));
    SetValue(*feed, QStringLiteral("Magnesium"), 0.0);
    EXPECT_EQ(ReportNutrientRatio(*feed, QStringLiteral("Magnesium"), QStringLiteral("Calcium")), QString());
}

TEST_F(FeedReportsTest, PlainTextDumpAndInformationText)
{
    AddBrand(7, QStringLiteral("Oak Mills"));
    auto feed = MakeFeed(12, QStringLiteral("Oak cubes"), concentrate, 7, guaranty, 88.0);
    feed->SetVarnholdID(12);
    SetValue(*feed, QStringLiteral("Calcium"), 8.0);
    SetValue(*feed, QStringLiteral("Iron"), 150.0);

    // The dump holds 16 lines separated by CR LF: property lines, a blank line at index 12, then
    // one line per nutrient. Calcium is printed with two decimals and Iron's 150 with none.
    const QStringList dump = ReportValuesAsText(*feed).split(QStringLiteral("\r\n"));
    ASSERT_EQ(dump.size(), 16);
    EXPECT_EQ(dump.at(0), QStringLiteral("Feedname = Oak cubes"));
    EXPECT_EQ(dump.at(2), QStringLiteral("BrandID = 7"));
    EXPECT_EQ(dump.at(5), QStringLiteral("FeedType = Concentrate"));
    EXPECT_EQ(dump.at(6), QStringLiteral("DryMatter = 88.00"));
    EXPECT_EQ(dump.at(11), QStringLiteral("VarnholdID = 12"));
    EXPECT_EQ(dump.at(12), QString());
    EXPECT_EQ(dump.at(14), QStringLiteral("Calcium:-  Calcium = 8.00 g"));
    EXPECT_EQ(dump.at(15), QStringLiteral("Iron:-  Iron = 150 mg"));

    // Dry matter is shown with one decimal, then a blank line, a heading and one "name value unit"
    // line per nutrient. There is no line break at the end.
    EXPECT_EQ(GetNutrientsInfoAsText(*feed), QStringLiteral("Dry matter: 88.0 %\r\n\r\nNutrients Per kg feed:\r\n"
                                                            "Calcium 8.00 g\r\nIron 150 mg"));
}

// Nutrients are wrapped in a Nutrients element with two-space indented children. The properties
// fragment starts directly with the escaped FeedName, then gives dry matter with two decimals and
// the type as a capitalised word.
TEST_F(FeedReportsTest, XmlFragments)
{
    auto feed = MakeFeed(12, QStringLiteral("Oats & <barley>"), grain, 7, guaranty, 87.5);
    SetValue(*feed, QStringLiteral("Calcium"), 0.8);
    const QString nutrients = ReportNutrientsAsXML(*feed);
    EXPECT_TRUE(nutrients.startsWith(QStringLiteral("<Nutrients>\r\n  <Nutrient Name=\"Calcium\"")));
    EXPECT_TRUE(nutrients.endsWith(QStringLiteral("\r\n</Nutrients>")));
    const QString properties = ReportPropertiesAsXML(*feed);
    EXPECT_TRUE(properties.startsWith(QStringLiteral("<FeedName>Oats &amp; &lt;barley&gt;</FeedName>\r\n")));
    EXPECT_TRUE(properties.contains(QStringLiteral("\r\n  <DryMatter>87.50</DryMatter>\r\n")));
    EXPECT_TRUE(properties.contains(QStringLiteral("\r\n  <FeedType>Grain</FeedType>\r\n")));
}

} // namespace
