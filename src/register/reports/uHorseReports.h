#pragma once
// The HTML reports of one horse: the feeding plans with their feed, nutrient and
// per-meal tables, the requirement pages, the status and consultant sections, the ration
// advice section and the simple and short ration pages.
//
// Pages are lines each followed by CR LF (the simple page is one text); most begin with
// ClassicReportHead. Names from outside (horse, feed, consultant) are escaped; translated
// texts and the horse's AgentMessage (the user's own markup) are inserted as they are.
// A requirement below 0 cannot be calculated: it prints "-" and its balance, per cent
// and deviation cells stay empty. Dates use the user's short date format; "today" is
// ClockToday.

#include "nutrition/common/FeedConst.h"

#include <QString>
#include <QStringList>

class THorse;

// ---- feeding plans
// The feeding plan page; the flag changes nothing.
QString ForplanAsHTML(THorse& Horse, bool NutrientErrorTextIncluded);
// The extended feeding plan: status, consultant message, tables, advice and, when the
// ration has meal allocations, starch and sugar per meal; the flag changes nothing.
QString ForplanExtendedAsHTML(THorse& Horse, bool NutrientErrorTextIncluded);
// Feeds, amounts (vitamin-mineral feeds in grams) and prices; the salt row when sodium
// is too low.
QString FeedAllocationTableAsHTML(THorse& Horse);
// Requirement, intake and balance of the reported nutrients of "Requirementlist" that
// the ration gives, with comment or per cent column.
QString NutrientAmountsTableAsHtml(THorse& Horse);
// Amounts of NutrientList per meal and in total. With FeedTypes equal to the bucket
// feeds only bucket feeds count per meal. Meal times come from MealHours (seconds after
// midnight; a missing or broken entry reads as 0).
QString NutrientIntakePerMealAsHtml(THorse& Horse, const QStringList& NutrientList, TFeedClass FeedTypes,
                                    bool AddHeader, bool IsSeparateTable);

// ---- requirement pages
// Every nutrient of "Requirementlist" in two tables under the status section. Without
// that schema the user is told, the program is asked to end, and the tables stay empty.
QString RequirementsAsHTML(THorse& Horse);
// Energy, protein, calcium, phosphorus and selenium.
QString RequirementsShortAsHTML(THorse& Horse);

// ---- shared sections
// Type, last weight and further information; with TaMedGrovformelding the roughage
// verdict is added when the ration holds roughage.
QString StatusInfoAsHTML(THorse& Horse, bool TaMedGrovformelding);
// The consultant's name and the message (markup shown as markup); empty for no message.
QString ConsultantRationMessageAsHtml(const QString& AgentMessage);
// Fibre, starch, sugar, fat, biotin and vitamin C against limits per kg body weight,
// the mineral ratios and the DCAB.
QString RationIngredientsInfoAsHTML(THorse& Horse);

// ---- light ration pages
// A page of its own with its own style sheet, as one text without line breaks.
QString RationSimpleAsHTML(THorse& Horse);
// Feeds, amounts and prices only.
QString RationShortAsHTML(THorse& Horse);
// Always empty.
QString RationShort_Experiment(const THorse& Horse);
// "ID = " + id + ", " + name + " " + date (dd/mm/yyyy) of a server ration the horse
// knows; empty otherwise.
QString RationInfoText(const THorse& Horse, int RationID);
