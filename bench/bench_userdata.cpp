// UserData.xml of the large register (BenchRegister.h), offline. One iteration of the
// load is the whole start-up read (no progress window); one iteration of the save is the
// whole write through the save routine.
#include "BenchRegister.h"
#include "register/stable/uUserData.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <benchmark/benchmark.h>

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

void BM_SaveUserData(benchmark::State& state)
{
    App();
    TRegister reg;
    const QString file = UserDataFileName();
    for (auto _ : state)
        GStableCollection().SaveStableCollectionToLocalDisk(file);
    state.SetLabel(QStringLiteral("%1 KB").arg(QFileInfo(file).size() / 1024).toStdString());
}
BENCHMARK(BM_SaveUserData)->Unit(benchmark::kMillisecond);

void BM_LoadUserData(benchmark::State& state)
{
    App();
    TRegister reg;
    GStableCollection().SaveStableCollectionToLocalDisk(UserDataFileName());
    int loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TRegister::Clear();
        state.ResumeTiming();
        QStringList problems;
        loaded = LoadXMLStablesAndHorsesFromStablesXML(problems).Loaded;
    }
    state.SetLabel(QStringLiteral("%1 stables").arg(loaded).toStdString());
}
BENCHMARK(BM_LoadUserData)->Unit(benchmark::kMillisecond);

} // namespace
