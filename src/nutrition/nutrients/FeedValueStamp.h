#pragma once
// A number that changes whenever a value read from a feed's analysis may change: a
// nutrient's value or name set (also in place, through TNutrient), a nutrient added,
// removed or converted (TFeed's SetNutrient, AddNutrient, ExpressPerKGFeed, ExpressPerKGDM),
// or a feed's dry matter, origin or type changed. Caches of values read from feeds
// compare it to know they are current.

#include <QtGlobal>

quint64 FeedValueStamp();
void MarkFeedValuesChanged();
