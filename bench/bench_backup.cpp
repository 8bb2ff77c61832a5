// The backup file of a large register (BenchRegister.h) with 10,000 and 25,000 horses (the
// argument).
//
// BM_ExportBackup: the backup file written through the save routine, each iteration paired
// with the UserData.xml save at close of the same register in the same run; the counter
// "x_userdata_save" is the ratio of the two times.
//
// BM_CloseWithBackup: the whole program (this executable started again in child mode, main
// window offscreen) started on the register in a data root of its own, then closed with
// Yes to the backup reminder: the local backup, the backup file and its post to a stand-in
// server started for the run, UserData.xml and the rest of the close. The counters give
// the child's own peak resident size (VmHWM; getrusage's would carry the parent's over the
// fork) in MB, UserData.xml's size in MB and their ratio ("x_file"); the time is the close
// alone; the label gives the status the server answered the post with (the stand-in takes
// at most 32 MB: 413 for these registers).
//
// BM_CloseWithLargeDiary: the same close with one stable of 10 horses whose diary holds
// the argument's megabytes (random bytes, so its Base64 text is as large as it gets); the
// counter "close_peak_MB" is the child's peak resident size during the close alone (its
// high-water mark reset when the program is up), "x_file_close" its ratio to the file.
//
// LYNVALE_BENCH_WRITE_REGISTER=<file> (and LYNVALE_BENCH_HORSES, default 10,000;
// LYNVALE_BENCH_DIARY_MB, the first stable's diary in megabytes) with
// --benchmark_filter=BM_WriteRegister writes UserData.xml of the register to that file: the
// register for runs by hand.
#include "BenchOffline.h"
#include "BenchPeak.h"
#include "BenchProgram.h"
#include "BenchRegister.h"

#include "app/program/LynvaleMain.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/UserPreferences.h"
#include "register/stable/uUserData.h"
#include "shell/backup/uBackup.h"
#include "shell/ui/main/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using bench::TRegister;

constexpr char KCloseRoot[] = "LYNVALE_BENCH_CLOSE_ROOT";
constexpr char KClosePort[] = "LYNVALE_BENCH_CLOSE_PORT";
constexpr char KCloseResult[] = "LYNVALE_BENCH_CLOSE_RESULT";
constexpr char KWriteRegister[] = "LYNVALE_BENCH_WRITE_REGISTER";
constexpr char KHorses[] = "LYNVALE_BENCH_HORSES";
constexpr char KDiaryMB[] = "LYNVALE_BENCH_DIARY_MB";

double Seconds(const std::function<void()>& Work)
{
    QElapsedTimer timer;
    timer.start();
    Work();
    return double(timer.nsecsElapsed()) / 1e9;
}

double MegaBytes(qint64 Bytes) { return double(Bytes) / (1024.0 * 1024.0); }

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_backup";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// ---- the backup file against the UserData.xml save -----------------------------------------

void BM_ExportBackup(benchmark::State& state)
{
    App();
    TRegister reg(int(state.range(0) / 10));
    const QList<TStable*> stables = GStableCollection().Stables();
    const QString userData = UserDataFileName();
    const QString backup = TPreferences::TempFolder() + QStringLiteral("UserBackup.xml");
    double exportSeconds = 0.0;
    double saveSeconds = 0.0;
    bool written = true;
    for (auto _ : state) {
        const double e = Seconds([&] { written = MakeExportBackupFile(backup, stables, {}) && written; });
        state.SetIterationTime(e);
        exportSeconds += e;
        saveSeconds += Seconds([&] { written = SaveStablesXML(stables, userData) && written; });
    }
    if (!written) {
        state.SkipWithError("a file was not written");
        return;
    }
    state.counters["userdata_save_ms"] = saveSeconds * 1000.0 / double(state.iterations());
    state.counters["x_userdata_save"] = exportSeconds / saveSeconds;
    state.counters["backup_MB"] = MegaBytes(QFileInfo(backup).size());
    state.counters["userdata_MB"] = MegaBytes(QFileInfo(userData).size());
    state.SetLabel(QStringLiteral("%1 horses").arg(state.range(0)).toStdString());
}
BENCHMARK(BM_ExportBackup)->Arg(10000)->Arg(25000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the whole program closed with Yes to the backup ------------------------------------------

// Answers Yes to every question (the reminder) and keeps the messages (what the post said).
class TYesNotifier final : public IUserNotifier {
public:
    void ShowMessage(const QString& Text) override { Messages << Text; }
    TDialogAnswer Ask(TDialogKind, const QString&, const QString&) override { return TDialogAnswer::Yes; }
    QStringList Messages;
};

void BM_CloseWithBackupChild(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_backup";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString root = qEnvironmentVariable(KCloseRoot);
    TPreferences::SetSpecialFolderOverrides(root + QStringLiteral("/Documents"), root + QStringLiteral("/Public"));
    bench::PrepareOfflineStart();
    bench::TSilentNotifier silent;
    SetUserNotifier(&silent);
    bench::TBoxCloser closer;
    TYesNotifier yes;
    int stables = -1;
    double closeSeconds = 0.0;
    long startPeakKB = 0;
    long closePeakKB = 0;
    std::unique_ptr<TLynvaleProgram> program;
    for (auto _ : state) {
        program = bench::StartProgramToFilledTree(silent);
        if (!program || !GUserPreferences())
            break;
        stables = program->MainForm->StableCount();
        // The stand-in takes the post (with the keys it holds); the reminder is due.
        TDeploymentSettings settings = LoadDeploymentSettingsFile(QStringLiteral(LYNVALE_SOURCE_DIR "/deploy/lynvale3-deployment.ini"));
        settings.ProductionBaseURL = QStringLiteral("http://127.0.0.1:%1/").arg(qEnvironmentVariable(KClosePort));
        settings.DevelopmentBaseURL = settings.ProductionBaseURL;
        SetDeploymentSettings(settings);
        GUserPreferences()->SetUserLastBackupDate(ClockToday().addDays(-30));
        SetUserNotifier(&yes);
        startPeakKB = bench::OwnPeakResidentKB();
        bench::ResetResidentHighWater();
        closeSeconds = Seconds([&] { program->MainForm->close(); });
        closePeakKB = bench::OwnPeakResidentKB();
    }
    QFile result(qEnvironmentVariable(KCloseResult));
    if (result.open(QIODevice::WriteOnly))
        result.write(QByteArray::number(qlonglong(std::max(startPeakKB, closePeakKB))) + ' ' + QByteArray::number(stables) + ' '
                     + QByteArray::number(closeSeconds, 'f', 3) + ' ' + QByteArray::number(yes.Messages.size()) + ' '
                     + QByteArray::number(qlonglong(closePeakKB)));
    result.close();
    // The measurement is taken: the teardown is no part of it.
    std::_Exit(0);
}

// The stand-in server for the post, on a free port.
class TStandIn {
public:
    bool Start()
    {
        FProcess.start(QStringLiteral(LYNVALE_DEVSERVER_PATH),
                       {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                        QStringLiteral(LYNVALE_SOURCE_DIR "/server/data"), QStringLiteral("--state"), FState.path(),
                        QStringLiteral("--settings"), QStringLiteral(LYNVALE_SOURCE_DIR "/deploy/lynvale3-deployment.ini")});
        if (!FProcess.waitForStarted(30000))
            return false;
        static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/"));
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000 && FProcess.state() == QProcess::Running) {
            if (!FProcess.canReadLine())
                FProcess.waitForReadyRead(200);
            while (FProcess.canReadLine()) {
                const auto match = listening.match(QString::fromUtf8(FProcess.readLine()));
                if (match.hasMatch()) {
                    FPort = match.captured(1);
                    return true;
                }
            }
        }
        return false;
    }
    ~TStandIn()
    {
        FProcess.terminate();
        if (!FProcess.waitForFinished(10000))
            FProcess.kill();
        FProcess.waitForFinished(5000);
    }
    QString Port() const { return FPort; }
    // The status of the last backup post in the server's request log; empty when none came.
    QString LastPostStatus()
    {
        FProcess.waitForReadyRead(500);
        FLog += QString::fromUtf8(FProcess.readAllStandardOutput());
        static const QRegularExpression post(QStringLiteral("POST /lynvale/create_backup_lynvale/\\S* user=\\S+ status=(\\d+)"));
        QString status;
        for (auto it = post.globalMatch(FLog); it.hasNext();)
            status = it.next().captured(1);
        return status;
    }

private:
    QTemporaryDir FState;
    QProcess FProcess;
    QString FPort;
    QString FLog;
};

// The first stable of the register gets a diary of that many random bytes (none for 0).
void GiveFirstStableADiary(qsizetype diaryBytes)
{
    if (diaryBytes <= 0 || GStableCollection().Stables().isEmpty())
        return;
    QByteArray diary(diaryBytes, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(diary.data()), diary.size() / 4);
    GStableCollection().Stables().first()->StableDiaryRTF() = diary;
}

// The close of the program started on the register of Stables stables (the first with a
// diary of DiaryBytes when above 0), with Yes to the backup.
void CloseWithBackup(benchmark::State& state, int stables, qsizetype diaryBytes)
{
    App();
    TStandIn server;
    if (!server.Start()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    TRegister reg(stables);
    GiveFirstStableADiary(diaryBytes);
    bench::PrepareProgramDataRoot();
    const qint64 fileBytes = QFileInfo(UserDataFileName()).size();
    const QString root = reg.Root();
    // The data root as it was, for each run: the close writes into it.
    const QString resultFile = root + QStringLiteral("/close.txt");
    long peakKB = 0;
    long startPeakKB = 0;
    long closePeakKB = 0;
    int opened = 0;
    double closeSeconds = 0.0;
    QString answer;
    for (auto _ : state) {
        QFile::remove(resultFile);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(KCloseRoot, root);
        env.insert(KClosePort, server.Port());
        env.insert(KCloseResult, resultFile);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setStandardOutputFile(QProcess::nullDevice());
        child.setStandardErrorFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--benchmark_filter=BM_CloseWithBackupChild")});
        child.waitForFinished(-1);
        QFile result(resultFile);
        const QList<QByteArray> fields = result.open(QIODevice::ReadOnly) ? result.readAll().split(' ') : QList<QByteArray>();
        if (fields.size() != 5) {
            state.SkipWithError("the child did not report");
            return;
        }
        peakKB = fields[0].toLong();
        closePeakKB = fields[4].toLong();
        opened = fields[1].toInt();
        closeSeconds = fields[2].toDouble();
        const QString status = server.LastPostStatus();
        answer = status.isEmpty() ? QStringLiteral("not received") : QStringLiteral("answered ") + status;
        state.SetIterationTime(closeSeconds);
    }
    if (opened != stables) {
        state.SkipWithError("the child did not open every stable");
        return;
    }
    if (peakKB <= 0) {
        state.SkipWithError("the child could not read its own peak (/proc/self/status)");
        return;
    }
    const double fileMB = MegaBytes(fileBytes);
    const double peakMB = double(peakKB) / 1024.0;
    state.counters["file_MB"] = fileMB;
    state.counters["peak_MB"] = peakMB;
    state.counters["x_file"] = peakMB / fileMB;
    state.counters["close_peak_MB"] = double(closePeakKB) / 1024.0;
    state.counters["x_file_close"] = double(closePeakKB) / 1024.0 / fileMB;
    state.SetLabel(QStringLiteral("%1 horses, the post %2").arg(stables * 10).arg(answer).toStdString());
}

void BM_CloseWithBackup(benchmark::State& state) { CloseWithBackup(state, int(state.range(0) / 10), 0); }

void BM_CloseWithLargeDiary(benchmark::State& state)
{
    CloseWithBackup(state, 1, qsizetype(state.range(0)) * 1024 * 1024);
}

// The register written to a file for runs by hand.
void BM_WriteRegister(benchmark::State& state)
{
    App();
    bool ok = false;
    const int horses = qEnvironmentVariableIntValue(KHorses, &ok);
    TRegister reg((ok && horses > 0 ? horses : 10000) / 10);
    GiveFirstStableADiary(qsizetype(qEnvironmentVariableIntValue(KDiaryMB)) * 1024 * 1024);
    bool saved = false;
    for (auto _ : state)
        saved = SaveStablesXML(GStableCollection().Stables(), qEnvironmentVariable(KWriteRegister));
    std::_Exit(saved ? 0 : 1);
}

const bool KRegistered = [] {
    if (qEnvironmentVariableIsSet(KWriteRegister))
        benchmark::RegisterBenchmark("BM_WriteRegister", BM_WriteRegister)->Iterations(1);
    else if (qEnvironmentVariableIsSet(KCloseRoot))
        benchmark::RegisterBenchmark("BM_CloseWithBackupChild", BM_CloseWithBackupChild)->Iterations(1);
    else {
        benchmark::RegisterBenchmark("BM_CloseWithBackup", BM_CloseWithBackup)
            ->Arg(10000)
            ->Arg(25000)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("BM_CloseWithLargeDiary", BM_CloseWithLargeDiary)
            ->Arg(200)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
    return true;
}();

} // namespace
