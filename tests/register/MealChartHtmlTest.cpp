// The meal chart as a big-print HTML page: golden page of a grazing horse.
#include "common/HorseReportTestSupport.h"

#include "register/draw/uMealChart.h"

namespace {

class MealChartHtmlTest : public HorseReportTest {};

// A grazing horse with pasture (no row on the page), a grain feed whose name is longer
// than 36 characters and holds "&" (cut first, then escaped) and a mineral feed in
// grams; the first meal time is "0" (shown as "#1") and the third is missing ("#3").
TEST_F(MealChartHtmlTest, GoldenPageOfAGrazingHorse)
{
    auto horse = MakeHorse(QStringLiteral("Bella <Star>"), acMaintenance, 500);
    horse->IsGrazing = true;
    GiveFeed(*horse, QStringLiteral("Summer pasture"), pasture, 10, {{"Energy", 1.2}}, {5, 5, 0});
    GiveFeed(*horse, QStringLiteral("Oats & barley, rolled, from the mill at Hill"), grain, 2.5, {{"Energy", 3}},
             {1.25, 0, 1.25});
    GiveFeed(*horse, QStringLiteral("Mineral mix"), vitminmix, 0.05, {{"Calcium", 200}}, {0.05, 0, 0});
    horse->NumberOfMeals = 3;
    horse->MealHours = {QStringLiteral("0"), QStringLiteral("43200")};

    QStringList sl{QStringLiteral("kept")};
    MealChartAsHTML(*horse, sl);
    ASSERT_EQ(sl.first(), QStringLiteral("kept"));
    sl.removeFirst();
    ExpectMatchesGolden(sl.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                        HorseReportFixture(QStringLiteral("mealchart.html")));
    EXPECT_TRUE(MealStarchStatus(*horse).isEmpty());
}

// Without grazing the pasture has its row; a broken meal time counts as 0.
TEST_F(MealChartHtmlTest, PastureRowWhenNotGrazingAndBrokenMealTime)
{
    auto horse = MakeHorse(QStringLiteral("Bella"), acMaintenance, 500);
    GiveFeed(*horse, QStringLiteral("Summer pasture"), pasture, 10, {{"Energy", 1.2}}, {5, 5});
    horse->NumberOfMeals = 2;
    horse->MealHours = {QStringLiteral("late"), QStringLiteral("25200")};
    QStringList sl;
    MealChartAsHTML(*horse, sl);
    EXPECT_TRUE(sl.contains(QStringLiteral("<td class=\"For\">Summer pasture</td>")));
    EXPECT_TRUE(sl.contains(QStringLiteral("<td  align=\"center\">5.0</td>")));
    EXPECT_TRUE(sl.contains(QStringLiteral("<th align=\"center\">#1</th>")));
    EXPECT_TRUE(sl.contains(QStringLiteral("<th>0700</th>")));
}

} // namespace
