// The feed list window's summary page builds three feed trees (roughage, concentrate,
// vitamins and minerals) each time it is shown: one iteration builds the three trees of
// a 1 000-feed list over 12 brands.
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedTrees.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uBrands.h"

#include <benchmark/benchmark.h>

namespace {

const TFeedType Types[] = {hay, haylage, pasture, roots, concentrate, grain, vitminmix, feedmix_tmr};

void InstallList(TFeedList& list)
{
    auto collection = std::make_shared<TFeedCollection>();
    for (int b = 0; b < 12; ++b) {
        if (GBrands().HasBrand(100 + b))
            continue;
        auto brand = std::make_unique<TBrand>(100 + b, b == 0 ? QStringLiteral("GENERIC44") : QStringLiteral("Brand %1").arg(b));
        GBrands().AddBrand(100 + b, std::move(brand));
    }
    for (int i = 0; i < 1000; ++i) {
        const int id = 5000 + i;
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(id);
        feed->SetFeedName(QStringLiteral("Feed %1").arg(999 - i, 4, 10, QLatin1Char('0')));
        feed->SetFeedType(Types[i % 8]);
        feed->SetBrandID(100 + i % 12);
        feed->SetBrandName();
        feed->SetDryMatter(85.0);
        collection->AddFeed(id, feed);
        list.Add(id, std::make_unique<TFeedInfo>());
    }
    GFeedCollection() = collection;
}

void BM_SummaryFeedTrees(benchmark::State& state)
{
    TFeedList list(QStringLiteral("Bench"));
    InstallList(list);
    for (auto _ : state) {
        for (TFeedClass feedClass : {RoughageFeedClass, ConcentrateFeedClass, VitMinFeedClass}) {
            TFeedTree tree;
            BuildFeedTree(tree, &list, feedClass);
            benchmark::DoNotOptimize(tree);
        }
    }
    state.SetLabel("3 trees of a 1000-feed list");
    GFeedCollection().reset();
}
BENCHMARK(BM_SummaryFeedTrees)->Unit(benchmark::kMillisecond);

} // namespace
