// The horse window asks every nutrient's requirement and flag after each change: one
// iteration is GetRequirement and the flag of that requirement (with the cobalt/B12
// check, as the ration figures ask them) for every nutrient of "AllNutrients", for a
// warm-blooded mare in training of 500 kg on a 10-feed ration, under the served sample
// requirement and compliance files with the Safety level.
#include "foundation/text/ComRut.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/settings/UserPreferences.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include "BenchRation.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

namespace {

void BM_RequirementsAndFlags(benchmark::State& state)
{
    const auto type = static_cast<T3RequirementType>(state.range(0));
    bench::InstallSampleRequirements();
    GUserRequirementSetup()->SetRequirementType(type);

    TNutrientOrganizer organizer;
    organizer.LoadfromXMLFile(bench::SampleGeneralFolder() + QStringLiteral("NutrientOrganizer.xml"));
    QStringList nutrients;
    organizer.GetAllNutrientsSequence(nutrients);

    THorse horse(QStringLiteral("Bench"));
    bench::MakeTrainedMare(horse);

    for (auto _ : state) {
        double sum = 0.0;
        int flags = 0;
        for (const QString& nutrient : nutrients) {
            const double requirement = horse.GetRequirement(nutrient);
            sum += requirement;
            TFlag flag = horse.GetFlag(nutrient, requirement);
            if (flag == fcRed && (nutrient == QLatin1String("Cobalt") || nutrient == QLatin1String("Vitamin_B12")))
                flag = horse.GetFlagCobaltB12Combined(nutrient) ? fcGreen : fcRed;
            flags += flag;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(flags);
    }
    state.SetLabel(RequirementTypeName(type).toStdString() + ", " + std::to_string(nutrients.size()) + " nutrients");
    horse.FeedList->Clear();
    GFeedCollection() = nullptr;
    GRequirementSystem().reset();
    GUserRequirementSetup().reset();
    GRequirementComplianceSystem().reset();
    ResetBreedCollections();
    ResetClock();
}
BENCHMARK(BM_RequirementsAndFlags)
    ->Arg(rtnrc2007)
    ->Arg(rtnordic)
    ->Arg(rtinra)
    ->Arg(rtdutch)
    ->Arg(rtgfe2014)
    ->Unit(benchmark::kMicrosecond);

} // namespace
