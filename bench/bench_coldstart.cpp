// A cold start without a connection, main window offscreen: one iteration is the program's
// entry (first phase, splash) and the second phase up to the filled tree, reading the large
// register (BenchRegister.h) from UserData.xml and writing the opening copy of the ring.
// Beside it: the same register read into the tree without a window.
#include "BenchBoxCloser.h"
#include "BenchOffline.h"
#include "BenchProgram.h"
#include "BenchRegister.h"

#include "foundation/settings/DeploymentSettings.h"
#include "app/program/LynvaleMain.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ProgramState.h"
#include "foundation/settings/UserAccount.h"
#include "shell/ui/main/frmMain.h"
#include "shell/tree/uMainTree.h"
#include "register/stable/uUserData.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// Made once and never destroyed: the browser engine's exit routines must not run after
// the program's own statics are gone.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_coldstart";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return new QApplication(argc, argv);
    }();
    return *app;
}

void BM_ColdStartToFilledTree(benchmark::State& state)
{
    App();
    bench::TBoxCloser closer;
    bench::TRegister reg;
    bench::PrepareProgramDataRoot();
    bench::TSilentNotifier silent;
    SetProgramEndHook([](int) {});
    int stables = 0;
    for (auto _ : state) {
        auto program = bench::StartProgramToFilledTree(silent);
        if (!program) {
            state.SkipWithError("the program did not start");
            break;
        }
        state.PauseTiming();
        stables = program->MainForm->StableCount();
        program.reset();
        bench::TRegister::Clear();
        SetUserNotifier(&silent);
        SetProgramEndHook([](int) {});
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(stables) + " stables");
    if (stables != 100)
        state.SkipWithError("the tree was not filled");
    // The seams pointed at the windows that are gone.
    ResetProgramState();
}
BENCHMARK(BM_ColdStartToFilledTree)->Unit(benchmark::kMillisecond)->Iterations(5);

// The register read into the tree's model without a window.
void BM_HeadlessTree(benchmark::State& state)
{
    App();
    bench::TRegister reg;
    GStableCollection().SaveStableCollectionToLocalDisk(UserDataFileName());
    bench::TRegister::Clear();
    int stables = 0;
    for (auto _ : state) {
        TMainTreeServices tree;
        tree.InitializeFeedListNodes();
        // The tree takes the stables as the collection adds them.
        LoadUserDataAtStartUp();
        stables = tree.StableCount();
        state.PauseTiming();
        bench::TRegister::Clear();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(stables) + " stables");
}
BENCHMARK(BM_HeadlessTree)->Unit(benchmark::kMillisecond);

} // namespace
