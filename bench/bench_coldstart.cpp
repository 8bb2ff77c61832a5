// A cold start without a connection, main window offscreen: one iteration is the program's
// entry (first phase, splash) and the second phase up to the filled tree, reading the large
// register (BenchRegister.h) from UserData.xml and writing the opening copy of the ring.
// Beside it: the same register read into the tree without a window.
#include "BenchBoxCloser.h"
#include "BenchOffline.h"
#include "BenchRegister.h"

#include "foundation/settings/DeploymentSettings.h"
#include "app/program/LynvaleMain.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ProgramState.h"
#include "foundation/settings/UserAccount.h"
#include "shell/ui/main/frmMain.h"
#include "shell/ui/splash/frmSplash.h"
#include "shell/tree/uMainTree.h"
#include "shell/startup/uStartupSequence.h"
#include "register/stable/uUserData.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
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

// The large register in UserData.xml (the collection left empty), the sample offline
// copies and an offline feed collection in the data root, addresses on a closed port.
void PrepareDataRoot()
{
    GStableCollection().SaveStableCollectionToLocalDisk(UserDataFileName());
    bench::TRegister::Clear();
    bench::PrepareOfflineStart();
    QFile::copy(QStringLiteral(LYNVALE_SOURCE_DIR "/tests/fixtures/userdata/UserAccount.xml"), UserAccountFileName());
}

void BM_ColdStartToFilledTree(benchmark::State& state)
{
    App();
    bench::TBoxCloser closer;
    bench::TRegister reg;
    PrepareDataRoot();
    bench::TSilentNotifier silent;
    SetProgramEndHook([](int) {});
    int stables = 0;
    for (auto _ : state) {
        auto program = std::make_unique<TLynvaleProgram>();
        program->ShowMessage = [](const QString&) {};
        program->MakeSequence = [] {
            auto sequence = std::make_unique<TStartupSequence>();
            sequence->LocaleId = [] { return 1044; };
            return sequence;
        };
        if (!program->Start()) {
            state.SkipWithError("the program did not start");
            break;
        }
        // The overview and any other message of the second phase go nowhere.
        SetUserNotifier(&silent);
        program->Splash->lblStartDblClick();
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
        LoadUserDataAtStartUp();
        for (TStable* stable : GStableCollection().Stables())
            tree.AddStableToTVAll(stable);
        stables = tree.StableCount();
        state.PauseTiming();
        bench::TRegister::Clear();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(stables) + " stables");
}
BENCHMARK(BM_HeadlessTree)->Unit(benchmark::kMillisecond);

} // namespace
