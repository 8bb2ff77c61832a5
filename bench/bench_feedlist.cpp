// A horse window recomputes every nutrient's total after each edit of the ration grid:
// one iteration is the full recomputation of all 35 nutrients over a 20-feed ration.
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <benchmark/benchmark.h>

namespace {

const TFeedType Types[] = {hay, haylage, pasture, concentrate, grain, vitminmix};

void InstallRation(TFeedList& ration)
{
    auto collection = std::make_shared<TFeedCollection>();
    collection->SetFeedsExpressedPerKgDM(false);
    const QStringList& names = GlobalNutrientNameTable();
    for (int i = 0; i < 20; ++i) {
        const int id = 1000 + i;
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(id);
        feed->SetFeedName(QStringLiteral("Feed %1").arg(i));
        feed->SetFeedType(Types[i % 6]);
        feed->SetDryMatter(60.0 + i);
        feed->SetOrigin(i % 2 == 0 ? 44 : 47); // half need energy and protein converted
        for (int n = 0; n < names.size(); ++n)
            feed->AddNutrient(names[n], std::make_unique<TNutrient>(names[n], 1.0 + n + i, nsAnalysed));
        collection->AddFeed(id, feed);
        auto info = std::make_unique<TFeedInfo>(0.5 + i * 0.1, 1.0);
        ration.Add(id, std::move(info));
    }
    GFeedCollection() = collection;
    GUserRequirementSetup() = CreateUserRequirementSetup(49);
}

void BM_RationAllNutrientTotals(benchmark::State& state)
{
    TFeedList ration(QStringLiteral("Bench"));
    InstallRation(ration);
    const QStringList& names = GlobalNutrientNameTable();
    for (auto _ : state) {
        double sum = 0.0;
        for (const QString& name : names)
            sum += ration.TotalAmountOfNutrientGiven(name);
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel("35 nutrients x 20 feeds per iteration");
    GFeedCollection().reset();
    GUserRequirementSetup().reset();
}
BENCHMARK(BM_RationAllNutrientTotals);

// The same after a grid edit: one amount changes in each iteration, then all 35 totals.
void BM_RationTotalsAfterAmountEdit(benchmark::State& state)
{
    TFeedList ration(QStringLiteral("Bench"));
    InstallRation(ration);
    const QStringList& names = GlobalNutrientNameTable();
    TFeedInfo* edited = ration.GetInfo(1007);
    int step = 0;
    for (auto _ : state) {
        edited->SetKilo(1.0 + (++step % 8) * 0.25);
        double sum = 0.0;
        for (const QString& name : names)
            sum += ration.TotalAmountOfNutrientGiven(name);
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel("amount edit + 35 nutrients x 20 feeds");
    GFeedCollection().reset();
    GUserRequirementSetup().reset();
}
BENCHMARK(BM_RationTotalsAfterAmountEdit);

// The cache's rebuild: the collection changes in each iteration (a feed set again), so
// the next total reads every entry's 35 values afresh.
void BM_RationTotalsCacheRebuild(benchmark::State& state)
{
    TFeedList ration(QStringLiteral("Bench"));
    InstallRation(ration);
    const auto feed = GFeedCollection()->GetFeed(1003);
    for (auto _ : state) {
        GFeedCollection()->AddOrSetFeed(1003, feed);
        benchmark::DoNotOptimize(ration.TotalAmountOfNutrientGiven(QStringLiteral("Energy")));
    }
    state.SetLabel("20 feeds x 35 values read");
    GFeedCollection().reset();
    GUserRequirementSetup().reset();
}
BENCHMARK(BM_RationTotalsCacheRebuild);

} // namespace
