// One amount edit in the horse window's allocation grid and the model recomputation the
// window does after it, without painting: requirement, intake and flag of every graphed
// nutrient with each feed's part (the ration figures), the dry-matter gauge's values, the
// pie data, the ratio list and the layouts of the coverage chart and the gauge. A
// warm-blooded mare in training of 500 kg on a 10-feed ration, under the served sample
// requirement and compliance files.
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/UserPreferences.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/nutrients/NutrientConst.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/nutrients/uUserNutrients.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "foundation/text/ComRut.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "register/draw/uNutrientCharts.h"
#include "register/draw/uRationFigures.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseFeeding.h"
#include "register/horsepages/uHorseWindowRoutines.h"

#include "BenchRation.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// The charts measure text: a display-less application for the run.
void EnsureGuiApplication()
{
    static QGuiApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_ration_edit";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

void BM_RationEditRecomputation(benchmark::State& state)
{
    EnsureGuiApplication();
    bench::InstallSampleRequirements();
    GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
    GNutrientOrganizer()->LoadfromXMLFile(bench::SampleGeneralFolder() + QStringLiteral("NutrientOrganizer.xml"));
    GNutrientOrganizer()->SetActiveParameters(44, QStringLiteral("AllNutrients"));
    QStringList nutrients;
    GNutrientOrganizer()->GetAllNutrientsSequence(nutrients);
    GUserSettings() = std::make_unique<TUserSettings>();
    for (const QString& n : nutrients)
        GUserSettings()->UserNutrients().UserNutrientInfos().Add(n)->SetShowInRationGraphs(nvVisible);

    THorse horse(QStringLiteral("Bench"));
    bench::MakeTrainedMare(horse);
    TFeedInfo* edited = horse.FeedList->GetInfo(2004);
    int step = 0;
    int graphed = 0;
    for (auto _ : state) {
        edited->SetKilo(1.0 + (++step % 8) * 0.25);
        const TRationFigures figures = ComputeRationFigures(horse);
        const TRationComposition pies = RationComposition(horse);
        const QStringList ratios = NutrientRatioLines(*horse.FeedList);
        const TCoverageChartLayout coverage = LayoutCoverageChart(figures, QStringLiteral("Coverage"), horse.GetName());
        const TDryMatterGaugeLayout gauge = LayoutDryMatterGauge(figures.DryMatter, 400, 110);
        graphed = static_cast<int>(figures.Nutrients.size());
        benchmark::DoNotOptimize(pies);
        benchmark::DoNotOptimize(ratios);
        benchmark::DoNotOptimize(coverage.Items.size() + gauge.Items.size());
    }
    state.SetLabel(std::to_string(graphed) + " graphed nutrients, 10 feeds");
    horse.FeedList->Clear();
    GFeedCollection() = nullptr;
    GUserSettings().reset();
    GNutrientOrganizer().reset();
    GRequirementSystem().reset();
    GUserRequirementSetup().reset();
    GRequirementComplianceSystem().reset();
    ResetBreedCollections();
    ResetClock();
}
BENCHMARK(BM_RationEditRecomputation)->Unit(benchmark::kMicrosecond);

} // namespace
