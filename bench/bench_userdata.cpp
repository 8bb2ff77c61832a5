// UserData.xml of the large register (BenchRegister.h), offline, with 1,000 and with 10,000
// horses (the argument). One iteration of the load is the whole start-up read (no progress
// window); one iteration of a save is the whole write through the save routine, in the
// running program's layout (SaveUserData) or the main window's at close. Each iteration is
// paired with `xmllint --noout` reading the same file in the same run: the counter
// "vs_xmllint" is the ratio of the two times, "xmllint_ms" the reference's own time.
#include "BenchRegister.h"
#include "register/stable/uUserData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using bench::TRegister;

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_userdata";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

double Seconds(const std::function<void()>& Work)
{
    QElapsedTimer timer;
    timer.start();
    Work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// xmllint reading File without output; 0 when it cannot run.
double XmllintSeconds(const QString& File)
{
    QProcess xmllint;
    bool ok = false;
    const double seconds = Seconds([&] {
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), File});
        ok = xmllint.waitForFinished(-1) && xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0;
    });
    return ok ? seconds : 0.0;
}

// Runs Work timed, each iteration paired with xmllint on File.
void PairedWithXmllint(benchmark::State& State, const QString& File, const std::function<void()>& Before,
                       const std::function<void()>& Work)
{
    double own = 0.0;
    double reference = 0.0;
    for (auto _ : State) {
        if (Before)
            Before();
        const double seconds = Seconds(Work);
        State.SetIterationTime(seconds);
        own += seconds;
        reference += XmllintSeconds(File);
    }
    if (reference <= 0.0) {
        State.SkipWithError("xmllint did not run (tools/setup-deps.sh installs it)");
        return;
    }
    State.counters["xmllint_ms"] = reference * 1000.0 / double(State.iterations());
    State.counters["vs_xmllint"] = own / reference;
    State.SetLabel(QStringLiteral("%1 horses, %2 KB").arg(State.range(0)).arg(QFileInfo(File).size() / 1024).toStdString());
}

void BM_SaveUserData(benchmark::State& state)
{
    App();
    TRegister reg(int(state.range(0) / 10));
    const QString file = UserDataFileName();
    GStableCollection().SaveStableCollectionToLocalDisk(file);
    PairedWithXmllint(state, file, {}, [&] { GStableCollection().SaveStableCollectionToLocalDisk(file); });
}
BENCHMARK(BM_SaveUserData)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SaveUserDataAtClose(benchmark::State& state)
{
    App();
    TRegister reg(int(state.range(0) / 10));
    const QString file = UserDataFileName();
    SaveStablesXML(GStableCollection().Stables(), file);
    PairedWithXmllint(state, file, {}, [&] { SaveStablesXML(GStableCollection().Stables(), file); });
}
BENCHMARK(BM_SaveUserDataAtClose)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadUserData(benchmark::State& state)
{
    App();
    TRegister reg(int(state.range(0) / 10));
    const QString file = UserDataFileName();
    GStableCollection().SaveStableCollectionToLocalDisk(file);
    int loaded = 0;
    PairedWithXmllint(state, file, [] { TRegister::Clear(); }, [&] {
        QStringList problems;
        loaded = LoadXMLStablesAndHorsesFromStablesXML(problems).Loaded;
    });
    if (loaded != state.range(0) / 10)
        state.SkipWithError("not every stable loaded");
}
BENCHMARK(BM_LoadUserData)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
