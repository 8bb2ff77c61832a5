// Opening a horse window, offscreen, in the program started offline on the demo register:
// one iteration opens the window as the tree does, shows it and waits until it has settled
// (every web view shown has loaded its page), then closes it untimed and waits until it is
// gone.
//
// The first window of a session can be measured once per process: the browser engine
// starts with it (BM_FirstColdEngine, run first or alone). The warm ones (the same horse
// again, each further horse, the stable window's horses report) run after it.
#include "BenchBoxCloser.h"
#include "BenchOffline.h"
#include "BenchRegister.h"

#include "app/program/LynvaleMain.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ProgramState.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/ui/WebBrowserRoutines.h"
#include "foundation/ui/uHtmlView.h"
#include "register/horse/uHorse.h"
#include "register/seams/IHorseStableInnerWindows.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "shell/startup/uStartupSequence.h"
#include "shell/ui/main/frmMain.h"
#include "shell/ui/splash/frmSplash.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Made once and never destroyed: the browser engine's exit routines must not run after
// the program's own statics are gone.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_horse_window_open";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            PrepareBrowserEngineSandbox();
        QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        RegisterHtmlPageScheme();
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The program started offline on the demo register, its tree filled; made by the first
// benchmark that asks and kept to the end of the process.
class TSession {
public:
    TSession()
    {
        bench::TRegister::Clear();
        QFile::copy(QStringLiteral(LYNVALE_SOURCE_DIR "/tools/demo/UserData.xml"), UserDataFileName());
        QFile::copy(QStringLiteral(LYNVALE_SOURCE_DIR "/tools/demo/UserAccount.xml"), UserAccountFileName());
        bench::PrepareOfflineStart();
        SetProgramEndHook([](int) {});
        FProgram = std::make_unique<TLynvaleProgram>();
        FProgram->ShowMessage = [](const QString&) {};
        FProgram->MakeSequence = [] {
            auto sequence = std::make_unique<TStartupSequence>();
            sequence->LocaleId = [] { return 1044; };
            return sequence;
        };
        if (!FProgram->Start())
            return;
        SetUserNotifier(&FSilent);
        FProgram->Splash->lblStartDblClick();
        for (TStable* stable : GStableCollection().Stables())
            for (const QString& name : stable->ActiveHorseList())
                if (THorse* horse = stable->GetHorse(name))
                    FHorses << horse;
    }

    bool Ready() const { return FProgram && FProgram->MainForm && !FHorses.isEmpty(); }
    const QList<THorse*>& Horses() const { return FHorses; }

    // Opens Horse's window as the tree does (placed, shown, the horse's state as it stands
    // taken as unchanged) and waits until every web view shown has loaded.
    bool Open(THorse* Horse)
    {
        Horse->ShowfrmHorseInfo();
        QApplication::processEvents();
        QMdiSubWindow* window = WindowOf(Horse);
        if (!window)
            return false;
        for (IHtmlView* view : window->findChildren<IHtmlView*>())
            if (view->isVisible())
                view->WaitForLoaded();
        QApplication::processEvents();
        return true;
    }

    // Closes Horse's window; true once it is gone.
    bool Close(THorse* Horse) { return CloseAndWait(WindowOf(Horse)); }

    // Opens Stable's window, shows its horses report page and waits until the report has
    // loaded.
    bool OpenStableReport(TStable* Stable)
    {
        Stable->ShowfrmStableInfo();
        QApplication::processEvents();
        QMdiSubWindow* window = StableWindowOf(Stable);
        auto* page = window ? window->findChild<QWidget*>(QStringLiteral("tsHorses")) : nullptr;
        QTabWidget* tabs = nullptr;
        for (QWidget* up = page; up && !tabs; up = up->parentWidget())
            tabs = qobject_cast<QTabWidget*>(up);
        if (!tabs)
            return false;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i) == page || tabs->widget(i)->isAncestorOf(page))
                tabs->setCurrentIndex(i);
        QApplication::processEvents();
        int loaded = 0;
        for (IHtmlView* view : page->findChildren<IHtmlView*>())
            if (view->isVisible() && view->WaitForLoaded())
                ++loaded;
        QApplication::processEvents();
        return loaded > 0;
    }

    // Closes Stable's window; true once it is gone.
    bool CloseStable(TStable* Stable) { return CloseAndWait(StableWindowOf(Stable)); }

    // True while a window of Horse or of Stable is in the window area.
    bool IsOpen(const THorse* Horse) const { return WindowOf(Horse) != nullptr; }
    bool IsOpen(const TStable* Stable) const { return StableWindowOf(Stable) != nullptr; }

private:
    // Closes Window and waits until it is gone (a window closed only to be hidden would be
    // shown again by the next open, which then opens nothing).
    static bool CloseAndWait(QMdiSubWindow* Window)
    {
        if (!Window)
            return false;
        QPointer<QMdiSubWindow> window = Window;
        window->close();
        QElapsedTimer waited;
        waited.start();
        while (window && waited.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return !window;
    }

    QMdiSubWindow* StableWindowOf(const TStable* Stable) const
    {
        return SubWindowWhere([Stable](QMdiSubWindow* w) { return HorseStableInnerWindows()->WindowStable(w) == Stable; });
    }

    QMdiSubWindow* WindowOf(const THorse* Horse) const
    {
        return SubWindowWhere([Horse](QMdiSubWindow* w) { return HorseStableInnerWindows()->WindowHorse(w) == Horse; });
    }

    template <typename TWhere>
    QMdiSubWindow* SubWindowWhere(TWhere Where) const
    {
        const auto* area = FProgram->MainForm->findChild<QMdiArea*>();
        if (!area)
            return nullptr;
        for (QMdiSubWindow* window : area->subWindowList())
            if (Where(window))
                return window;
        return nullptr;
    }

    // The application first: the box closer's timer needs it.
    bool FAppMade = (App(), true);
    bench::TBoxCloser FCloser;
    bench::TRegister FRegister;
    bench::TSilentNotifier FSilent;
    std::unique_ptr<TLynvaleProgram> FProgram;
    QList<THorse*> FHorses;
};

// Kept to the end of the process, like the application (see App).
TSession*& Session()
{
    static TSession* session = nullptr;
    return session;
}

// Each iteration opens the window of the horse Next gives until it has settled (timed)
// and closes it (untimed), and finds it closed: each open makes the window anew.
template <typename TNext>
void OpenAndClose(benchmark::State& state, TNext Next)
{
    for (auto _ : state) {
        THorse* horse = Next();
        if (Session()->IsOpen(horse)) {
            state.SkipWithError("the horse's window is still open: an open would only show it");
            break;
        }
        if (!Session()->Open(horse)) {
            state.SkipWithError("no horse window opened");
            break;
        }
        state.PauseTiming();
        const bool closed = Session()->Close(horse);
        state.ResumeTiming();
        if (!closed) {
            state.SkipWithError("the horse window did not close");
            break;
        }
    }
}

void BM_FirstColdEngine(benchmark::State& state)
{
    if (Session()) {
        state.SkipWithError("the first window of a session: run this benchmark alone (--benchmark_filter)");
        for (auto _ : state) {
        }
        return;
    }
    Session() = new TSession();
    if (!Session()->Ready()) {
        state.SkipWithError("the program did not start");
        for (auto _ : state) {
        }
        return;
    }
    OpenAndClose(state, [] { return Session()->Horses().first(); });
}

BENCHMARK(BM_FirstColdEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// Horse opens again (Further false: the first horse each time; true: the next horse of the
// register each time).
void WarmHorseWindow(benchmark::State& state, bool Further)
{
    if (!Session())
        Session() = new TSession();
    if (!Session()->Ready()) {
        state.SkipWithError("the program did not start");
        for (auto _ : state) {
        }
        return;
    }
    const QList<THorse*>& horses = Session()->Horses();
    int next = 0;
    OpenAndClose(state, [&] { return Further ? horses.at(next++ % horses.size()) : horses.first(); });
    state.SetLabel(std::to_string(horses.size()) + " horses");
}

void BM_SameHorseAgain(benchmark::State& state) { WarmHorseWindow(state, false); }
void BM_FurtherHorses(benchmark::State& state) { WarmHorseWindow(state, true); }
BENCHMARK(BM_SameHorseAgain)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FurtherHorses)->Unit(benchmark::kMillisecond)->Iterations(10);

// The stable window's horses report, the first report page a user meets: the first stable of
// the register, opened and closed again each iteration (the engine warm, as for the horses).
void BM_StableFirstReport(benchmark::State& state)
{
    if (!Session())
        Session() = new TSession();
    if (!Session()->Ready() || GStableCollection().Stables().isEmpty()) {
        state.SkipWithError("the program did not start");
        for (auto _ : state) {
        }
        return;
    }
    TStable* stable = GStableCollection().Stables().first();
    for (auto _ : state) {
        if (Session()->IsOpen(stable)) {
            state.SkipWithError("the stable's window is still open: an open would only show it");
            break;
        }
        if (!Session()->OpenStableReport(stable)) {
            state.SkipWithError("no stable report shown");
            break;
        }
        state.PauseTiming();
        const bool closed = Session()->CloseStable(stable);
        state.ResumeTiming();
        if (!closed) {
            state.SkipWithError("the stable window did not close");
            break;
        }
    }
}
BENCHMARK(BM_StableFirstReport)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// The program, its windows and the browser engine stay up to the end: the process ends
// without taking them down (their exit routines would run after the statics they use).
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(nullptr);
    std::_Exit(0);
}
