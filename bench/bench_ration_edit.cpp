// One amount edit in the horse window's allocation grid and the model recomputation the
// window does after it, without painting (alone, and through the ration's command and the
// register's notifier to a page that follows the ration): requirement, intake and flag of every graphed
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
#include "register/horsepages/uHorseRationCommands.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/notify/uRegisterNotifier.h"

#include "BenchRation.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>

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

// The sample requirement and nutrient files with every nutrient graphed, and a trained
// mare on a 10-feed ration; all of it put back at the end.
struct TRationEditWorld {
    TRationEditWorld()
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
        Horse = std::make_unique<THorse>(QStringLiteral("Bench"));
        bench::MakeTrainedMare(*Horse);
    }
    ~TRationEditWorld()
    {
        Horse->FeedList->Clear();
        Horse.reset();
        GFeedCollection() = nullptr;
        GUserSettings().reset();
        GNutrientOrganizer().reset();
        GRequirementSystem().reset();
        GUserRequirementSetup().reset();
        GRequirementComplianceSystem().reset();
        ResetBreedCollections();
        ResetClock();
    }
    TRationEditWorld(const TRationEditWorld&) = delete;
    TRationEditWorld& operator=(const TRationEditWorld&) = delete;

    std::unique_ptr<THorse> Horse;
};

// What the horse window's pages compute after an edit; the number of graphed nutrients.
int RecomputeRationPages(THorse& Horse)
{
    const TRationFigures figures = ComputeRationFigures(Horse);
    const TRationComposition pies = RationComposition(Horse);
    const QStringList ratios = NutrientRatioLines(*Horse.FeedList);
    const TCoverageChartLayout coverage = LayoutCoverageChart(figures, QStringLiteral("Coverage"), Horse.GetName());
    const TDryMatterGaugeLayout gauge = LayoutDryMatterGauge(figures.DryMatter, 400, 110);
    benchmark::DoNotOptimize(pies);
    benchmark::DoNotOptimize(ratios);
    benchmark::DoNotOptimize(coverage.Items.size() + gauge.Items.size());
    return static_cast<int>(figures.Nutrients.size());
}

void BM_RationEditRecomputation(benchmark::State& state)
{
    TRationEditWorld world;
    TFeedInfo* edited = world.Horse->FeedList->GetInfo(2004);
    int step = 0;
    int graphed = 0;
    for (auto _ : state) {
        edited->SetKilo(1.0 + (++step % 8) * 0.25);
        graphed = RecomputeRationPages(*world.Horse);
    }
    state.SetLabel(std::to_string(graphed) + " graphed nutrients, 10 feeds");
}
BENCHMARK(BM_RationEditRecomputation)->Unit(benchmark::kMicrosecond);

// The same edit as the window makes it: the ration's amount command, the register's
// notifier and a page that follows the ration recomputing in its slot.
void BM_RationAmountCommandThroughTheNotifier(benchmark::State& state)
{
    TRationEditWorld world;
    int graphed = 0;
    const QMetaObject::Connection page = QObject::connect(
        &RegisterNotifier(), &TRegisterNotifier::HorseChanged,
        [&](THorse* Horse, THorseChanges What) {
            if (Horse == world.Horse.get() && What.testFlag(THorseChange::Ration))
                graphed = RecomputeRationPages(*world.Horse);
        });
    int step = 0;
    for (auto _ : state)
        SetRationAmount(*world.Horse, 2004, 1.0 + (++step % 8) * 0.25);
    QObject::disconnect(page);
    state.SetLabel(std::to_string(graphed) + " graphed nutrients, 10 feeds");
}
BENCHMARK(BM_RationAmountCommandThroughTheNotifier)->Unit(benchmark::kMicrosecond);

} // namespace
