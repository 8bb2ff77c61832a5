#pragma once
// Small feeds for the feed collection tests.

#include "nutrition/feeds/Feed.h"

#include <QMap>
#include <QString>

#include <memory>

// Values per kg of the held basis (the tests treat them as per kg DM unless they convert).
inline QMap<QString, double> HayValues()
{
    return {{"Energy", 8.5}, {"Protein", 95}, {"Calcium", 10}, {"Phosphorus", 2.3}};
}

inline QMap<QString, double> OatsValues()
{
    return {{"Energy", 13.0}, {"Protein", 115}, {"Calcium", 1.0}, {"Phosphorus", 3.8}};
}

inline std::shared_ptr<TFeed> MakeTestFeed(int id, const QString& name, const QMap<QString, double>& values,
                                           double dryMatter = 88, int brandID = 0, int origin = 44,
                                           TFeedTemplate feedTemplate = TemplateFeed_NotTemplate)
{
    auto feed = std::make_shared<TFeed>();
    feed->SetVarnholdID(id);
    feed->SetFeedName(name);
    feed->SetDryMatter(dryMatter);
    feed->SetBrandID(brandID);
    feed->SetOrigin(origin);
    feed->SetFeedType(hay);
    feed->SetFeedTemplate(feedTemplate);
    feed->SetFeedSource(id < 0 ? ownersource : guaranty);
    feed->SetLastUpDated(QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    for (auto it = values.begin(); it != values.end(); ++it)
        feed->SetNutrient(it.key(), std::make_unique<TNutrient>(it.key(), it.value(), nsAnalysed));
    return feed;
}
