#pragma once
// A number that changes whenever the nutrient values of any feed are set, added, removed
// or converted in place (TFeed's SetNutrient, AddNutrient, ExpressPerKGFeed,
// ExpressPerKGDM): caches of values read from feeds compare it to know they are current.

#include <QtGlobal>

quint64 FeedValueStamp();
void MarkFeedValuesChanged();
