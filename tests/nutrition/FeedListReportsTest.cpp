// The HTML reports of a feed list: ration and meals, price lists, feed-mix recipe and
// analysis, and the nutrient ratio of a ration.

#include "nutrition/feedlists/uFeedListReports.h"

#include "FeedListReportTestSupport.h"

namespace {

class FeedListReportsTest : public FeedListReportTest {
protected:
    // A ration of sample feeds: haylage, hay, a concentrate, a balancer and a wormer.
    void MakeRation(TFeedList& list)
    {
        SetValue(*AddFeed(3001, QStringLiteral("Meadow haylage"), haylage, 0, guaranty, 60.0),
                 QStringLiteral("Calcium"), 2.4);
        SetValue(*AddFeed(3002, QStringLiteral("Timothy hay"), hay, 0, guaranty, 86.0),
                 QStringLiteral("Calcium"), 3.0);
        SetValue(*AddFeed(3003, QStringLiteral("Oat & barley mix"), concentrate, 0, guaranty, 88.0),
                 QStringLiteral("Calcium"), 1.0);
        SetValue(*AddFeed(3004, QStringLiteral("Mineral balancer"), vitminmix, 0, guaranty, 95.0),
                 QStringLiteral("Calcium"), 120.0);
        AddFeed(3005, QStringLiteral("Wormer"), medical);
        AddEntry(list, 3001, 6.0, 0.35).Meals = QStringList({QStringLiteral("3"), QStringLiteral("3")});
        AddEntry(list, 3002, 4.5, 0.28).Meals =
            QStringList({QStringLiteral("1,5"), QStringLiteral("1.5"), QStringLiteral("1,5")});
        AddEntry(list, 3003, 1.25, 0.9).Meals = QStringList({QStringLiteral("0,75"), QStringLiteral("0,5")});
        AddEntry(list, 3004, 0.08, 4.5);
        AddEntry(list, 3005, 0.0, 12.0);
        AddEntry(list, 3999, 1.0, 1.0); // not in the collection
    }
};

TEST_F(FeedListReportsTest, RationAndMealsReportMatchesTheGoldenFile)
{
    TFeedList list(QStringLiteral("Winter ration"));
    MakeRation(list);
    const QStringList mealHours{QStringLiteral("25200"), QStringLiteral("43200"), QStringLiteral("64800")};
    ExpectMatchesGolden(RationAndMealsLynvaleReport(list, mealHours, QStringLiteral("Winter <2026>")), QStringLiteral("ration-and-meals.html"));
}

TEST_F(FeedListReportsTest, MealsTableColumnsAndTimes)
{
    TFeedList list;
    MakeRation(list);
    const QString report = RationAndMealsLynvaleReport(
        list, {QStringLiteral("25200"), QStringLiteral("43200"), QStringLiteral("64800")}, QStringLiteral("R"));
    EXPECT_TRUE(report.contains(QStringLiteral(
        "<colgroup><col style=\"width: 50%;\" /><col style=\"width: 12%;\" /><col style=\"width: 12%;\" />"
        "<col style=\"width: 12%;\" /><col style=\"width: 12%;\" /></colgroup>")));
    EXPECT_TRUE(report.contains(QStringLiteral("<th>07:00</th>")));
    EXPECT_TRUE(report.contains(QStringLiteral("<th>18:00</th>")));
    EXPECT_TRUE(report.endsWith(QStringLiteral("</body></html>\r\n")));

    // A meal time that is no integer is left out with its column and its cells.
    const QString skipped = RationAndMealsLynvaleReport(
        list, {QStringLiteral("25200"), QStringLiteral("noon"), QStringLiteral("64800")}, QStringLiteral("R"));
    EXPECT_TRUE(skipped.contains(QStringLiteral(
        "<colgroup><col style=\"width: 50%;\" /><col style=\"width: 16%;\" /><col style=\"width: 16%;\" />"
        "<col style=\"width: 16%;\" /></colgroup>")));
    EXPECT_TRUE(skipped.contains(
        QStringLiteral("<tr><td>Timothy hay</td><td>4.5 kg</td><td>1.5 kg</td><td>1.5 kg</td></tr>")))
        << skipped.toStdString();

    // Without meal information: the ration table and the page end only.
    TFeedList noMeals;
    AddEntry(noMeals, 3002, 2.0);
    const QString plain = RationAndMealsLynvaleReport(noMeals, {QStringLiteral("25200")}, QStringLiteral("R"));
    EXPECT_FALSE(plain.contains(QStringLiteral("<br>")));
    EXPECT_TRUE(plain.contains(QStringLiteral("<tr><td>Timothy hay</td><td>2.0 kg</td></tr>")));
    EXPECT_EQ(RationLynvaleReport(noMeals, QStringLiteral("R")) + QStringLiteral("</body></html>\r\n"), plain);
}

TEST_F(FeedListReportsTest, RationWithoutAmountsHasHeadingsAndNoRows)
{
    TFeedList list;
    AddFeed(3002, QStringLiteral("Timothy hay"), hay);
    AddEntry(list, 3002, 0.0);
    const QString report = RationLynvaleReport(list, QStringLiteral("Empty"));
    EXPECT_TRUE(report.startsWith(QStringLiteral("Daily ration: Empty\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("<tbody>\r\n\r\n</tbody>")));
}

TEST_F(FeedListReportsTest, PriceListMatchesTheGoldenFile)
{
    TFeedList list(QStringLiteral("Stable & yard"));
    MakeRation(list);
    ExpectMatchesGolden(GetAllFeedPricesAsHTML(list), QStringLiteral("price-list.html"));
}

TEST_F(FeedListReportsTest, BrandPriceListShowsTheBrandsFeedsPricedOrNot)
{
    AddBrand(7, QStringLiteral("Oak Mills"));
    AddFeed(1, QStringLiteral("Oak cubes"), concentrate, 7);
    AddFeed(2, QStringLiteral("Oak chaff"), hay, 7);
    AddFeed(3, QStringLiteral("Other"), hay, 8);
    TFeedList list(QStringLiteral("Prices"));
    AddEntry(list, 1, 0.0, 0.0);
    AddEntry(list, 2, 0.0, 0.45);
    AddEntry(list, 3, 0.0, 0.5);
    const QString html = GetSelectedBrandFeedPricesAsHTML(list, 7);
    EXPECT_TRUE(html.contains(QStringLiteral("<td Align=\"left\">Oak cubes</td>\r\n<td Align=\"center\">0.00</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td Align=\"left\">Oak chaff</td>\r\n<td Align=\"center\">0.45</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("Other")));
    EXPECT_LT(html.indexOf(QStringLiteral("Oak chaff")), html.indexOf(QStringLiteral("Oak cubes")));
    EXPECT_FALSE(GetAllFeedPricesAsHTML(list).contains(QStringLiteral("Oak cubes")));
    EXPECT_TRUE(html.contains(QStringLiteral("\">£/kg</th>")));
}

TEST_F(FeedListReportsTest, PriceListOfDigestiveAndMedicalFeedsHasNoRows)
{
    AddFeed(1, QStringLiteral("Probiotic"), digestive);
    AddFeed(2, QStringLiteral("Wormer"), medical);
    TFeedList list(QStringLiteral("Care"));
    AddEntry(list, 1, 0.0, 3.0);
    AddEntry(list, 2, 0.0, 9.0);
    const QString html = GetAllFeedPricesAsHTML(list);
    EXPECT_TRUE(html.contains(QStringLiteral("/kg</th>\r\n</tr>\r\n</table></tr></table>\r\n")));
    EXPECT_FALSE(html.contains(QStringLiteral("<td Align=")));
}

TEST_F(FeedListReportsTest, FeedMixRecipeAndAnalysisMatchesTheGoldenFile)
{
    TFeedList mix(QStringLiteral("Yard mix"));
    mix.IsMixFeedList = true;
    SetValue(*AddFeed(3003, QStringLiteral("Oat & barley mix"), concentrate, 0, guaranty, 88.0),
             QStringLiteral("Calcium"), 1.0);
    SetValue(*AddFeed(3006, QStringLiteral("Sugar beet"), roots, 0, guaranty, 90.0),
             QStringLiteral("Calcium"), 7.0);
    AddEntry(mix, 3003, 1.5, 1.2);
    AddEntry(mix, 3006, 0.5, 2.4);
    ExpectMatchesGolden(FeedMixRecipeAndFeedAnalysisAsHTML(mix, QStringLiteral("Bella")), QStringLiteral("feed-mix.html"));
}

TEST_F(FeedListReportsTest, FeedMixPricePerKilo)
{
    TFeedList mix(QStringLiteral("Mix"));
    AddFeed(1, QStringLiteral("Oats"), grain);
    AddEntry(mix, 1, 2.0, 0.0);
    EXPECT_EQ(FeedMixRecipeAsHTML(mix), QString()); // not a mix list
    mix.IsMixFeedList = true;
    EXPECT_FALSE(FeedMixRecipeAsHTML(mix).contains(QStringLiteral("Feed price")));
    mix.SetPrice(1, 1.5); // 2 kg costing 3 in total
    const QString recipe = FeedMixRecipeAsHTML(mix);
    EXPECT_TRUE(recipe.contains(QStringLiteral("size=\"2\">Feed price  1.50 £/kg<br><br></td>"))) << recipe.toStdString();
    EXPECT_TRUE(recipe.contains(QStringLiteral("Feed mix       2 kg</th>")));
    EXPECT_TRUE(recipe.contains(QStringLiteral("<td Align=\"center\">  100.00</td>")));
}

TEST_F(FeedListReportsTest, FeedMixAnalysisNamesTheCombinedFeed)
{
    TFeedList mix(QStringLiteral("Mix"));
    mix.IsMixFeedList = true;
    SetValue(*AddFeed(1, QStringLiteral("Oats"), grain, 0, guaranty, 88.0), QStringLiteral("Calcium"), 1.0);
    AddEntry(mix, 1, 2.0);
    const QString page = FeedMixRecipeAndFeedAnalysisAsHTML(mix, QString());
    EXPECT_TRUE(page.contains(QStringLiteral("<b>Nutrients</td>")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</body></html>\r\n")));
    const QString analysis = FeedMixAnalysisAsHTML(mix);
    EXPECT_TRUE(analysis.contains(QStringLiteral("<th>Nutrients</th>")));
}

TEST_F(FeedListReportsTest, RationNutrientRatio)
{
    TFeedList list;
    SetValue(*AddFeed(1, QStringLiteral("Hay"), hay), QStringLiteral("Calcium"), 3.0);
    AddEntry(list, 1, 4.0);
    EXPECT_EQ(RationNutrientRatio(list, QStringLiteral("Calcium"), QStringLiteral("Phosphorus")), 0.0);
    EXPECT_EQ(RationNutrientRatioText(list, QStringLiteral("Calcium"), QStringLiteral("Phosphorus")),
              QStringLiteral("Calcium/Phosphorus Ratio = 0.0 g/g"));
    SetValue(*GFeedCollection()->GetFeed(1), QStringLiteral("Phosphorus"), 2.0);
    EXPECT_DOUBLE_EQ(RationNutrientRatio(list, QStringLiteral("Calcium"), QStringLiteral("Phosphorus")), 1.5);
}

} // namespace
