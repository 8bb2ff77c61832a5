// The first start-up phase without a connection: one iteration is a whole offline start
// from a data root that holds the offline copies of the sample resources and an offline
// feed collection.
#include "BenchOffline.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/UserNotifier.h"
#include "output/mail/uDesktopServices.h"
#include "foundation/settings/uLogs.h"
#include "shell/startup/uStartupSequence.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class TSilentNotifier final : public IUserNotifier {
public:
    void ShowMessage(const QString&) override {}
    TDialogAnswer Ask(TDialogKind, const QString&, const QString&) override { return TDialogAnswer::Ok; }
};

class TNoDesktop final : public IDesktopServices {
public:
    QString QueryDefaultHandler(const QString&) override { return QString(); }
    TDesktopEntry FindDesktopEntry(const QString&) override { return TDesktopEntry(); }
    bool OpenUrl(const QUrl&) override { return false; }
};

void BM_OfflineFirstPhase(benchmark::State& state)
{
    int argc = 1;
    char name[] = "bench_startup";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    TPreferences::SetSpecialFolderOverrides(dir.path() + "/Documents", dir.path() + "/Public");
    TSilentNotifier notifier;
    SetUserNotifier(&notifier);
    TNoDesktop desktop;
    SetDesktopServices(&desktop);
    SetProgramEndHook([](int) {});

    bench::PrepareOfflineStart();

    bool stopped = false;
    for (auto _ : state) {
        ClearProgramLog();
        TStartupSequence sequence;
        sequence.LocaleId = [] { return 1044; };
        stopped = sequence.FormCreate().Stopped || stopped;
    }
    if (stopped)
        state.SkipWithError("the offline start stopped");
    SetProgramEndHook({});
    SetDesktopServices(nullptr);
    SetUserNotifier(nullptr);
    ResetDeploymentSettings();
    TPreferences::ClearSpecialFolderOverrides();
}
BENCHMARK(BM_OfflineFirstPhase)->Unit(benchmark::kMillisecond);

} // namespace
