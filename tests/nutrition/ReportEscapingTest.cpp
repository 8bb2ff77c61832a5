// Names and translated texts in every feed and feed list report page are text, never
// markup.

#include "FeedListReportTestSupport.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/feeds/uFeedReports.h"

namespace {

const QString kMarkupName = QStringLiteral("<b>x</b>");
const QString kEscapedName = QStringLiteral("&lt;b&gt;x&lt;/b&gt;");

}  // namespace

class ReportEscapingTest : public FeedListReportTest {};

TEST_F(ReportEscapingTest, FeedBrandListNamesAndTranslationsAppearAsText)
{
    // Every translated key the pages use, with a "<" of its own.
    for (const char* key : {"FeedTxt", "AmountTxt", "TotalTxt", "MealsTxt", "DailyRationTxt", "FeedPriceTxt",
                            "FeedMixTxt", "NutrientTxt", "NutrientsTxt", "PerKgFeedTxt", "PerKgDMTxt", "UnitTxt",
                            "DryMatterPercentageTxt", "BlackTxt", "AnalysedNutrientTxt", "GreyTxt",
                            "TemplateValueSelectedByLynvaleTxt", "GreenTxt", "UserDefinedNutrientTxt", "PriceTxt"})
        GLanguageOrganizer()->SetTranslation(QString::fromLatin1(key), QString::fromLatin1(key) + QStringLiteral(" <i>"));
    AddBrand(77, kMarkupName);
    auto own = AddFeed(-4, kMarkupName, concentrate, 77, ownersource, 88.0);
    SetValue(*own, QStringLiteral("Calcium"), 1.0, nsTemplated);
    SetValue(*AddFeed(5, kMarkupName, roots, 77, guaranty, 90.0), QStringLiteral("Calcium"), 7.0);

    TFeedList list(kMarkupName);
    AddEntry(list, -4, 1.5, 1.2);
    AddEntry(list, 5, 0.5, 2.4);
    TFeedList mix(kMarkupName);
    mix.IsMixFeedList = true;
    AddEntry(mix, -4, 1.5, 1.2);
    AddEntry(mix, 5, 0.5, 2.4);

    const QStringList mealHours{QStringLiteral("25200"), QStringLiteral("64800")};
    const struct {
        const char* Page;
        QString Html;
    } pages[] = {
        {"ration", RationLynvaleReport(list, kMarkupName)},
        {"ration and meals", RationAndMealsLynvaleReport(list, mealHours, kMarkupName)},
        {"all prices", GetAllFeedPricesAsHTML(list)},
        {"brand prices", GetSelectedBrandFeedPricesAsHTML(list, 77)},
        {"mix analysis", FeedMixAnalysisAsHTML(mix)},
        {"mix recipe", FeedMixRecipeAsHTML(mix)},
        {"mix recipe and analysis", FeedMixRecipeAndFeedAnalysisAsHTML(mix, kMarkupName)},
        {"complete feed page", ReportComplete_NutrientValuesAsHTML(*own)},
        {"short feed page", ReportShort_NutrientValuesAsHTML(*own)},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.Page);
        EXPECT_FALSE(page.Html.isEmpty());
        EXPECT_FALSE(page.Html.contains(kMarkupName)) << page.Html.toStdString();
        EXPECT_FALSE(page.Html.contains(QStringLiteral("<i>"))) << page.Html.toStdString();
    }
    // The names and the texts are there, as text.
    for (const int i : {0, 1, 2, 6, 7, 8})
        EXPECT_TRUE(pages[i].Html.contains(kEscapedName)) << pages[i].Page;
    EXPECT_TRUE(pages[0].Html.contains(QStringLiteral("FeedTxt &lt;i&gt;")));
    EXPECT_TRUE(pages[8].Html.contains(QStringLiteral("GreyTxt &lt;i&gt;")));
}
