#pragma once
// The requirement benchmarks' ration: ten feeds of six types, each with every global
// nutrient, in a fresh working collection, on the horse's ration; and the stand-in
// server's sample files beside the sources.
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "register/horse/uHorse.h"

#include <QString>

#include <memory>

namespace bench {

inline QString SampleGeneralFolder()
{
    return QStringLiteral(LYNVALE_SOURCE_DIR "/server/data/resources/general/");
}

inline void InstallTenFeedRation(THorse& Horse)
{
    const TFeedType types[] = {hay, haylage, pasture, concentrate, grain, vitminmix};
    auto collection = std::make_shared<TFeedCollection>();
    collection->SetFeedsExpressedPerKgDM(false);
    const QStringList& names = GlobalNutrientNameTable();
    for (int i = 0; i < 10; ++i) {
        const int id = 2000 + i;
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(id);
        feed->SetFeedName(QStringLiteral("Feed %1").arg(i));
        feed->SetFeedType(types[i % 6]);
        feed->SetDryMatter(60.0 + i);
        feed->SetOrigin(44);
        for (int n = 0; n < names.size(); ++n)
            feed->AddNutrient(names[n], std::make_unique<TNutrient>(names[n], 1.0 + n + i, nsAnalysed));
        collection->AddFeed(id, feed);
        Horse.FeedList->Add(id, std::make_unique<TFeedInfo>(0.5 + i * 0.3, 1.0));
    }
    GFeedCollection() = collection;
}

} // namespace bench
