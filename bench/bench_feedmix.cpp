// The feed-mix calculator's model work after one amount edit of a 20-feed mix: the cost
// line, every row's share, the mix combined into one feed, and the recipe and analysis
// page.
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feedpages/uFeedCalculator.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <benchmark/benchmark.h>

namespace {

const TFeedType MixTypes[] = {hay, haylage, pasture, concentrate, grain, vitminmix};

void InstallMix(TFeedList& mix)
{
    GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
    GNutrientOrganizer()->LoadfromXMLFile(
        QStringLiteral(LYNVALE_SOURCE_DIR "/server/data/resources/general/NutrientOrganizer.xml"));
    GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));
    auto collection = std::make_shared<TFeedCollection>();
    collection->SetFeedsExpressedPerKgDM(false);
    const QStringList& names = GlobalNutrientNameTable();
    for (int i = 0; i < 20; ++i) {
        const int id = 1000 + i;
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(id);
        feed->SetFeedName(QStringLiteral("Feed %1").arg(i));
        feed->SetFeedType(MixTypes[i % 6]);
        feed->SetDryMatter(60.0 + i);
        feed->SetOrigin(44);
        for (int n = 0; n < names.size(); ++n)
            feed->AddNutrient(names[n], std::make_unique<TNutrient>(names[n], 1.0 + n + i, nsAnalysed));
        collection->AddFeed(id, feed);
        mix.Add(id, std::make_unique<TFeedInfo>(0.5 + i * 0.1, 1.0 + i * 0.05));
    }
    mix.IsMixFeedList = true;
    GFeedCollection() = collection;
    GUserRequirementSetup() = CreateUserRequirementSetup(44);
}

void BM_FeedMixAmountEdit(benchmark::State& state)
{
    TFeedList mix(QStringLiteral("Bench mix"));
    InstallMix(mix);
    TFeedInfo* edited = mix.GetInfo(1005);
    double kilo = edited->Kilo();
    for (auto _ : state) {
        kilo += 0.01;
        edited->SetKilo(kilo);
        QString cost = FeedMixCostText(mix, 44, 44);
        const double total = mix.TotalKiloFeed();
        for (int id : mix.FeedIDs())
            cost += FeedMixShareText(mix.GetKilo(id), total);
        auto combined = mix.CombineFeedListFeedsToOneFeed();
        const QString page = FeedMixRecipeAndFeedAnalysisAsHTML(mix, QString());
        benchmark::DoNotOptimize(cost);
        benchmark::DoNotOptimize(combined);
        benchmark::DoNotOptimize(page);
    }
    state.SetLabel("20-feed mix per iteration");
    GFeedCollection().reset();
    GUserRequirementSetup().reset();
    GNutrientOrganizer().reset();
}
BENCHMARK(BM_FeedMixAmountEdit)->Unit(benchmark::kMicrosecond);

} // namespace
