#pragma once
// Text views of a feed list: its feed IDs and names, counts by type and by price, the
// priced-feeds text, the plain-text diagnostic reports and the amounts array of the
// ration sent to the server. None changes the list.
//
// An entry is known when the working feed collection holds feed properties for its
// feed ID; the routines that show a feed's name skip the other entries. "List order" is
// the order in which the list visits its entries. Numbers use the user's decimal
// separator unless said otherwise.

#include "nutrition/common/FeedConst.h"

#include <QString>
#include <QStringList>

class TFeedList;

// ---- ID and name lists (each appends to sl unless said) ------------------------------

// The feed ID of every entry, known or not, in list order.
void GetFeedInfoIDsRawAsStringList(const TFeedList& FeedList, QStringList& sl);
// The feed IDs of the known entries, in list order.
void GetFeedIDsAsStringList(const TFeedList& FeedList, QStringList& sl);
// The names of the known entries, in list order.
void GetFeedNamesAsStringList(const TFeedList& FeedList, QStringList& sl);
// The names of GetFeedNamesAsStringList, each ended by CR LF; for a list without
// entries the one line "0 " + the translated "FeedsTxt" with a lower-case first letter.
QString GetFeedNamesAsText(const TFeedList& FeedList);
// The names of the list's feeds of AFeedType in locale order.
void GetFeedNamesForAFeedTypeAsStringList(const TFeedList& FeedList, QStringList& sl,
                                          TFeedType AFeedType);
// The names of all known entries by type (declaration order), within a type by name.
void GetFeedNamesTypeSortedAsStringList(const TFeedList& FeedList, QStringList& sl);
// The names of the selected known entries, in list order.
void GetNamesOfSelectedFeedsAsStringList(const TFeedList& FeedList, QStringList& sl);
// Empty when no entry is selected; otherwise the selected names, each ended by CR LF.
QString GetNamesOfSelectedFeedsAsText(const TFeedList& FeedList);
// Clears sl, then the names of the selected known entries, highest price first
// (entries of equal price in the reverse of list order).
void GetNamesOfSelectedFeedsSortedOnPrice(const TFeedList& FeedList, QStringList& sl);
// TFeedProperties::DataAsText of every known entry in ascending feed ID, each line
// ended by CR LF.
QString GetFeedPropertiesListAsText(const TFeedList& FeedList);

// ---- counts ------------------------------------------------------------------------------

// The number of known entries of Feedtype.
int GetFeedCount(const TFeedList& FeedList, TFeedType Feedtype);
// The number of entries, known or not, with a price other than 0.
int PricedFeedCount(const TFeedList& FeedList);
// BrandID -1: PricedFeedCount; otherwise the known entries of that brand with a price
// other than 0.
int PricedFeedCount(const TFeedList& FeedList, int BrandID);

// ---- texts ---------------------------------------------------------------------------------

// The list's name + ": Priced feeds", two CR LF, then "name = price" (2 decimals) per
// known priced entry in locale order, identical lines once, each ended by CR LF.
QString PricedFeedsText(const TFeedList& FeedList);
// The entry-by-entry diagnostic report (ID, name, kilos and the meal split).
QString ReportInfos(const TFeedList& FeedList);
// Eight lines (name, count and the six kind flags) joined by CR LF.
QString ReportFeedListType(const TFeedList& FeedList);
// Appends an empty line, "FeedList count = N", GetFeedNamesKilosAsStringList and an
// empty line.
void TestReport(const TFeedList& FeedList, QStringList& ReportList);
// "ID name  Amount(kg) = kilos Price = price" per known entry in list order.
void GetFeedNamesKilosAsStringList(const TFeedList& FeedList, QStringList& sl);

// The "amounts" array of the ration sent to the server: one object per entry with a
// feed ID of 0 or more, in list order, with "feed_id", "amount" and the "meals"
// ("index" from 1, "meal_amount"); pure ASCII JSON.
QString RationAmountsAsJSON(const TFeedList& FeedList);
