#pragma once
// The orders in which the feeds and brands of a feed list are shown: the per-class
// orders of the feed trees and price lists, the brand orders and brand groups (the
// national generic brand first), and the selected feeds grouped by brand. The type
// order of rations (TFeedList::GetFeedIDsTypeSortedAsIDList) is the list's own.
//
// Only entries whose feed ID the working feed collection knows (feed properties) take
// part; the others are skipped everywhere. None of these routines changes the list,
// except GetBrandFeedIDsAlphabeticallySortedAsStringList, which sets its selection.
//
// Two name orders are used: the locale order (the user's locale, case ignored) and the
// ordinal order (CompareNamesAsciiNoCase: only a to z folded). Feeds or brands whose
// names compare equal end in no defined order among themselves, but all of them stay.

#include "foundation/text/ComRut.h"
#include "nutrition/common/FeedConst.h"

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/text/uNameRoutines.h"

class TBrand;
class TBrandPairList;
class TFeedList;


// ---- feed orders -------------------------------------------------------------------

// Appends the IDs of TFeedList::GetFeedIDsTypeSortedAsIDList, one decimal line each.
void GetFeedIDsTypeSortedAsStringList(const TFeedList& FeedList, QStringList& sl);
// Clears FeedIDList, then the list's feeds whose type lies in SelectedFeedClass, in
// ordinal order of their names.
void GetNameSortedFeedIDsForFeedClass(const TFeedList& FeedList, TFeedClass SelectedFeedClass,
                                      QList<int>& FeedIDList);
// Clears SortedIDs, then the list's feeds of FeedClass: for the roughage class by type
// in the order pasture, hay, haylage, roots, feedmix_tmr; for the concentrate class
// grain, then concentrate; within a type (and for any other class, all at once) in
// ordinal order of their names.
void GetSortedFeedIDsForFeedClass(const TFeedList& FeedList, TFeedClass FeedClass,
                                  QList<int>& SortedIDs);
// Selects exactly the list's feeds of BrandID and appends their IDs, one decimal line
// each, in locale order of their names (sl is not cleared).
void GetBrandFeedIDsAlphabeticallySortedAsStringList(TFeedList& FeedList, int BrandID,
                                                     QStringList& sl);

// ---- brand orders and groups -------------------------------------------------------

// Clears BrandIDList, then the brand IDs of the list's feeds whose type lies in the
// class and whose brand the catalogue holds, each once, in the order first met.
void GetRepresentativeBrandIDsForFeedClass(const TFeedList& FeedList,
                                           TFeedClass SelectedFeedClass,
                                           QList<int>& BrandIDList);
// Reorders IDList into the display order of the feed trees: the generic brands (the
// active country's own first), the my-feeds brands, the others; each group in ordinal
// order of its shown name.
void SortBrandIDsForFeedListTreeView(QList<int>& IDList);
// Clears Sl and BrandIDs, then the brands of the list's feeds for the user's choice of
// a brand: generic, my-feeds and other brands, each group in locale order of the shown
// name (a name equal in that order to one already taken is dropped); BrandIDs holds
// the brand ID of each line.
void GetBrandListForUserSelection(const TFeedList& FeedList, QStringList& Sl,
                                  QList<int>& BrandIDs);
// Clears BrandList, then the brands of the list's feeds in group order: the generic
// brands by name with the active country's national generic brand on top, the
// my-feeds brands as first met, then the other brands by name. The groups as met and
// the result are written to the program log.
void GetBrandObjectsAsBrandPairList(const TFeedList& FeedList, TBrandPairList& BrandList);
// The same brands as lines of shown names; Brands holds the brand of each line.
void GetBrandObjectsInStringList(const TFeedList& FeedList, QStringList& BrandNames,
                                 QList<TBrand*>& Brands);
// Appends the names of the selected feeds grouped by brand (brands in the order of
// GetBrandObjectsInStringList), within a brand in locale order.
void GetNamesOfSelectedFeedsBrandSortedAsStringList(const TFeedList& FeedList, QStringList& sl);
// Clears NameIDList, then (name, feed ID) of every selected feed, ordered by name
// (TNameIDListHelper::SortByName).
void GetNamesOfSelectedFeedsBrandSortedAsNameIDList(const TFeedList& FeedList,
                                                     TNameIdPairList& NameIDList);
// For each name of Brandlist (the text of "GenericFeedTxt" read as "GENERIC"), the
// number of the list's feeds whose brand's global name equals it (ordinal, a to z
// folded); the sum over all names.
int BrandBasedFeedCount(const TFeedList& FeedList, const QStringList& Brandlist);
// The number of the list's feeds whose brand's global name differs from both the text
// of "GenericFeedTxt" and the text of "MyFeedsTxt".
int BrandedFeedsCount(const TFeedList& FeedList);
