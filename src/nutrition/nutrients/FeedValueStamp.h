#pragma once
// A number that changes whenever a value read from a feed's analysis may change: a
// nutrient's value or name set (also in place, through TNutrient), a nutrient added,
// removed or converted (TFeed's SetNutrient, AddNutrient, ExpressPerKGFeed, ExpressPerKGDM),
// or a feed's dry matter, origin or type changed. Caches of values read from feeds
// compare it to know they are current.

#include <QtGlobal>

quint64 FeedValueStamp();
void MarkFeedValuesChanged();

// While one lives (on this thread), feed values that change are those of a feed being
// built that no collection holds yet (the combined feed of a mix): the stamp stays, so the
// totals the feed is built from are read once, not again after each of its nutrients.
class TDetachedFeedScope {
public:
    TDetachedFeedScope();
    ~TDetachedFeedScope();
    TDetachedFeedScope(const TDetachedFeedScope&) = delete;
    TDetachedFeedScope& operator=(const TDetachedFeedScope&) = delete;
};
