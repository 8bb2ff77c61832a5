#pragma once
// The HTML texts a feed list writes about itself: the daily ration and its meals, the
// ratio of two nutrients given by a ration, the price lists (all priced feeds, or one
// brand's feeds) and the recipe and nutrient analysis of a feed mix.
//
// Reports are lines joined with CR LF, each line ended by CR LF. Feeds appear in the
// type order of rations (TFeedList::GetFeedIDsTypeSortedAsIDList); entries whose feed
// the working collection does not know are left out. Feed names, list names and other
// texts from outside are escaped. "Today" is ClockToday in the user's short date format.

#include <QString>
#include <QStringList>

class TFeedList;

// The daily-ration table (body text only, no page head or end).
QString RationLynvaleReport(const TFeedList& FeedList, const QString& CurrentRationName);
// The daily-ration table, then, when the list has meal information, "<br>" and the
// meals table, then "</body></html>". MealHours holds the meal times as integer texts
// in seconds since midnight; a time that is no integer is left out with its column.
QString RationAndMealsLynvaleReport(const TFeedList& FeedList, const QStringList& MealHours,
                                    const QString& CurrentRationName);
// 0 when the ration gives none of Nutrient2; otherwise the amount of Nutrient1 given
// divided by the amount of Nutrient2 given.
double RationNutrientRatio(const TFeedList& FeedList, const QString& Nutrient1,
                           const QString& Nutrient2);
// "name1/name2 Ratio = r unit1/unit2" with the ratio to 1 decimal.
QString RationNutrientRatioText(const TFeedList& FeedList, const QString& Nutrient1,
                                const QString& Nutrient2);
// The price list of the list's priced feeds by class (roughage, concentrate,
// vitamin-mineral); a classic page without its end.
QString GetAllFeedPricesAsHTML(const TFeedList& FeedList);
// The price list of the list's feeds of BrandID, priced or not.
QString GetSelectedBrandFeedPricesAsHTML(const TFeedList& FeedList, int BrandID);
// The complete nutrient table of the list combined into one feed named by the text of
// "NutrientsTxt"; empty when the list cannot be combined.
QString FeedMixAnalysisAsHTML(TFeedList& FeedList);
// The recipe of a feed mix (classic page without its end); empty unless the list is a
// mix list.
QString FeedMixRecipeAsHTML(const TFeedList& FeedList);
// The recipe and the nutrient analysis of a feed mix as one page; empty unless the
// list is a mix list and can be combined into one feed.
QString FeedMixRecipeAndFeedAnalysisAsHTML(TFeedList& FeedList, const QString& HorseFeedName);

// The feeds of FeedList that the collection and the list know, in type order.
QList<int> TypeSortedFeedIDs(const TFeedList& FeedList);
