#pragma once
// A feed shown to the user as text and HTML: the complete nutrient page, the short
// classic table, the plain-text dump, the information text, the ratio of two nutrients,
// the colours of nutrient values by their source and two small XML fragments.
//
// The nutrients appear in the order of the nutrient organizer's active sequence,
// limited to those the feed holds. Feed names and texts from outside (names, units,
// nutrient names) are escaped before they go into HTML.

#include "nutrition/common/FeedConst.h"

#include <QString>

class TFeed;

// The classic page head of the older reports (iso-8859-1, bold Arial table style, white
// body), as HtmlClassicHead holds it after its leading "<html><head>".
QString HtmlClassicPageHead();

// For own feeds the legend of the three value colours, otherwise empty.
QString NutrientSourceLegendHTML(TFeedSource FeedSource);

// The complete nutrient page: modern head, the feed's name and last update, the table
// of values per kg feed and per kg DM. OmitHeader does not change the page.
QString ReportComplete_NutrientValuesAsHTML(const TFeed& Feed, bool OmitHeader = true);
// The short nutrient table in the classic layout.
QString ReportShort_NutrientValuesAsHTML(const TFeed& Feed);
// The plain-text dump of the feed's fields and values.
QString ReportValuesAsText(const TFeed& Feed);
// Dry matter, then the values per kg feed, one line each.
QString GetNutrientsInfoAsText(const TFeed& Feed);
// "name1/name2 = ratio units"; empty when a nutrient is missing, Nutrient2's value is 0
// or the ratio is 0.
QString ReportNutrientRatio(const TFeed& Feed, const QString& Nutrient1,
                            const QString& Nutrient2);
// For own feeds holding the nutrient: a style attribute by the value's source (black,
// grey, green); otherwise empty.
QString GetNutrientFontColorAttribute(const TFeed& Feed, const QString& NutrientName);
// The same colour as an opening font tag (left open); black for every other feed.
QString GetNutrientFontReportColor(const TFeed& Feed, const QString& NutrientName);
// "<Nutrients>", one line per nutrient (two blanks, its one-line element), "</Nutrients>".
QString ReportNutrientsAsXML(const TFeed& Feed);
// FeedName, then VarnholdID, BrandID, Origin, FeedSource, FeedType, FeedURL,
// FeedTemplate, DryMatter, UserText and Updated, each after two blanks (texts escaped).
QString ReportPropertiesAsXML(const TFeed& Feed);
