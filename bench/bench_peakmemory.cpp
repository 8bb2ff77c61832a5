// Peak memory opening a large register: 2,500 stables of the benchmarks' kind (25,000 horses,
// about 200 MB of UserData.xml) in an offline data root. Each measurement is a program of its
// own (this executable started again in child mode) that reports its own peak resident size
// (VmHWM; getrusage's figure would carry the parent's over the fork): argument 0 is a whole
// cold start with the main window offscreen up to the filled tree, argument 1 the start-up
// read of UserData.xml alone, arguments 2 and 3 the cold start after a crash: UserData.$$$
// newer than UserData.xml, of the same bytes (2) or with one stable's name changed (3, the
// copy is then kept among the automatic backups and offered); arguments 4 and 5 the same
// crashes with the start-up read alone, after the comparison (and copy) of UserData.$$$;
// argument 6 the cold start after a crash with a changed copy and, besides it, as many
// automatic backups of the register's size as the second argument says (the ring's
// opening copies, older than the register), up to the question whether to restore the copy
// and on to the filled tree (answered No).
// The counters give the peak in MB, the file's size in MB and their ratio ("x_file"); the
// time is the child's whole run. "to_question_s" is the time from the child's start to the
// question whether to restore the kept copy (arguments 3 and 6), "to_overview_s" to the last
// message of the start (the overview), "question_peak_MB" the peak when the question came.
#include "BenchOffline.h"
#include "BenchPeak.h"
#include "BenchProgram.h"
#include "BenchRegister.h"

#include "app/program/LynvaleMain.h"
#include "register/stable/uUserData.h"
#include "shell/ui/main/frmMain.h"
#include "shell/userdata/uBootUserData.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Set only in the child: the data root, what to do ("program" or "read") and where to
// write "<peak KB> <stables>".
constexpr char KPeakRoot[] = "LYNVALE_BENCH_PEAK_ROOT";
constexpr char KPeakMode[] = "LYNVALE_BENCH_PEAK_MODE";
constexpr char KPeakResult[] = "LYNVALE_BENCH_PEAK_RESULT";
// LYNVALE_BENCH_PEAK_STABLES sets another number of stables (10 horses each).
int PeakStables()
{
    bool ok = false;
    const int stables = qEnvironmentVariableIntValue("LYNVALE_BENCH_PEAK_STABLES", &ok);
    return ok && stables > 0 ? stables : 2500;
}

// ---- the child ----------------------------------------------------------------------------

// Answers as the silent notifier does and notes when the first question and the last
// message came (milliseconds since the epoch) and the peak at the question.
class TTimingNotifier final : public IUserNotifier {
public:
    void ShowMessage(const QString&) override { LastMessage = QDateTime::currentMSecsSinceEpoch(); }
    TDialogAnswer Ask(TDialogKind, const QString&, const QString&) override
    {
        if (FirstQuestion == 0) {
            FirstQuestion = QDateTime::currentMSecsSinceEpoch();
            QuestionPeakKB = bench::OwnPeakResidentKB();
        }
        return TDialogAnswer::Ok;
    }
    qint64 FirstQuestion = 0;
    qint64 LastMessage = 0;
    long QuestionPeakKB = 0;
};

void BM_PeakMemoryChild(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_peakmemory";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString root = qEnvironmentVariable(KPeakRoot);
    TPreferences::SetSpecialFolderOverrides(root + QStringLiteral("/Documents"), root + QStringLiteral("/Public"));
    bench::PrepareOfflineStart();
    TTimingNotifier silent;
    SetUserNotifier(&silent);
    int stables = 0;
    bench::TBoxCloser closer;
    std::unique_ptr<TLynvaleProgram> program;
    for (auto _ : state) {
        if (qEnvironmentVariable(KPeakMode) == QLatin1String("program")) {
            program = bench::StartProgramToFilledTree(silent);
            stables = program ? program->MainForm->StableCount() : -1;
        } else {
            if (qEnvironmentVariable(KPeakMode) == QLatin1String("crashread"))
                KeepNewerAutosaveCopy();
            QStringList problems;
            stables = LoadXMLStablesAndHorsesFromStablesXML(problems).Loaded;
        }
    }
    QFile result(qEnvironmentVariable(KPeakResult));
    if (result.open(QIODevice::WriteOnly))
        result.write(QByteArray::number(qlonglong(bench::OwnPeakResidentKB())) + ' ' + QByteArray::number(stables) + ' '
                     + QByteArray::number(silent.FirstQuestion) + ' ' + QByteArray::number(qlonglong(silent.QuestionPeakKB))
                     + ' ' + QByteArray::number(silent.LastMessage));
    result.close();
    // The measurement is taken: the register's teardown is no part of it.
    std::_Exit(0);
}

// ---- the parent ---------------------------------------------------------------------------

// The data root with the large register in UserData.xml, made once.
class TPeakRoot {
public:
    TPeakRoot() : FRegister(PeakStables())
    {
        bench::PrepareProgramDataRoot();
        FFileBytes = QFileInfo(UserDataFileName()).size();
    }
    QString Root() const { return FRegister.Root(); }
    qint64 FileBytes() const { return FFileBytes; }

    // What a crash before a save leaves: UserData.$$$ a minute newer than UserData.xml,
    // its bytes or (Changed) the first letter of the first stable's name changed; no
    // autosave copy kept yet.
    void LeaveCrashCopy(bool Changed) const
    {
        const QString autosave = UserDataStartCopyFileName();
        QFile::remove(autosave);
        QFile::copy(UserDataFileName(), autosave);
        if (Changed) {
            QFile file(autosave);
            if (file.open(QIODevice::ReadWrite)) {
                const qint64 at = file.peek(1 << 20).indexOf("<StableName0>");
                if (at >= 0 && file.seek(at + 13))
                    file.write("~");
            }
        }
        const QDateTime registered = QFileInfo(UserDataFileName()).lastModified();
        QFile copy(autosave);
        if (copy.open(QIODevice::ReadWrite))
            copy.setFileTime(registered.addSecs(60), QFileDevice::FileModificationTime);
        const QDir backups(TPreferences::AutomaticBackupFolder());
        for (const QString& name : backups.entryList({QStringLiteral("UserData_Autosave*")}))
            QFile::remove(backups.filePath(name));
    }

    // The automatic-backup folder with only Count opening copies of the register, an hour
    // apart and older than it.
    void LeaveBackups(int Count) const
    {
        const QString folder = TPreferences::AutomaticBackupFolder();
        QDir().mkpath(folder);
        const QDir backups(folder);
        for (const QString& name : backups.entryList({QStringLiteral("*.xml")}, QDir::Files))
            QFile::remove(backups.filePath(name));
        const QDateTime registered = QFileInfo(UserDataFileName()).lastModified();
        for (int i = 0; i < Count; ++i) {
            const QString name = AutomaticBackupFileName(abOnOpen, i);
            QFile::copy(UserDataFileName(), name);
            QFile copy(name);
            if (copy.open(QIODevice::ReadWrite))
                copy.setFileTime(registered.addSecs(-3600 * (Count - i)), QFileDevice::FileModificationTime);
        }
    }

private:
    bench::TRegister FRegister;
    qint64 FFileBytes = 0;
};

void BM_PeakMemory(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_peakmemory";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static TPeakRoot data;
    const QString base = data.Root();
    const QString resultFile = base + QStringLiteral("/peak.txt");
    long peakKB = 0;
    long questionPeakKB = 0;
    int stables = 0;
    double toQuestion = 0.0;
    double toOverview = 0.0;
    for (auto _ : state) {
        QFile::remove(resultFile);
        const int mode = int(state.range(0));
        if (mode >= 2)
            data.LeaveCrashCopy(mode == 3 || mode == 5 || mode == 6);
        if (mode == 6)
            data.LeaveBackups(int(state.range(1)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(KPeakRoot, base);
        env.insert(KPeakMode, mode == 1                ? QStringLiteral("read")
                              : mode == 4 || mode == 5 ? QStringLiteral("crashread")
                                                       : QStringLiteral("program"));
        env.insert(KPeakResult, resultFile);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setStandardOutputFile(QProcess::nullDevice());
        child.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        const qint64 launched = QDateTime::currentMSecsSinceEpoch();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--benchmark_filter=BM_PeakMemoryChild")});
        child.waitForFinished(-1);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        QFile result(resultFile);
        const QList<QByteArray> fields = result.open(QIODevice::ReadOnly) ? result.readAll().split(' ') : QList<QByteArray>();
        if (fields.size() != 5) {
            state.SkipWithError("the child did not report");
            return;
        }
        peakKB = fields[0].toLong();
        stables = fields[1].toInt();
        const qint64 question = fields[2].toLongLong();
        const qint64 overview = fields[4].toLongLong();
        toQuestion = question > 0 ? double(question - launched) / 1000.0 : 0.0;
        questionPeakKB = fields[3].toLong();
        toOverview = overview > 0 ? double(overview - launched) / 1000.0 : 0.0;
    }
    if (state.range(0) == 6 && toQuestion <= 0) {
        state.SkipWithError("the start did not ask whether to restore the kept copy");
        return;
    }
    if (peakKB <= 0) {
        state.SkipWithError("the child could not read its own peak (/proc/self/status)");
        return;
    }
    if (stables != PeakStables()) {
        state.SkipWithError("the child did not open every stable");
        return;
    }
    const double fileMB = double(data.FileBytes()) / (1024.0 * 1024.0);
    const double peakMB = double(peakKB) / 1024.0;
    state.counters["file_MB"] = fileMB;
    state.counters["peak_MB"] = peakMB;
    state.counters["x_file"] = peakMB / fileMB;
    if (toOverview > 0)
        state.counters["to_overview_s"] = toOverview;
    if (toQuestion > 0) {
        state.counters["to_question_s"] = toQuestion;
        state.counters["question_peak_MB"] = double(questionPeakKB) / 1024.0;
    }
    static const char* const labels[] = {"cold start to the filled tree", "start-up read alone",
                                         "cold start after a crash, the same copy",
                                         "cold start after a crash, a changed copy",
                                         "start-up read after a crash, the same copy",
                                         "start-up read after a crash, a changed copy",
                                         "cold start after a crash, a changed copy, kept backups"};
    state.SetLabel(state.range(0) == 6 ? QStringLiteral("%1 %2").arg(QString::fromLatin1(labels[6])).arg(state.range(1)).toStdString()
                                       : std::string(labels[state.range(0)]));
}

const bool KPeakRegistered = [] {
    if (qEnvironmentVariableIsSet(KPeakMode)) {
        benchmark::RegisterBenchmark("BM_PeakMemoryChild", BM_PeakMemoryChild)->Iterations(1);
        return true;
    }
    benchmark::RegisterBenchmark("BM_PeakMemory", BM_PeakMemory)
        ->Arg(0)
        ->Arg(1)
        ->Arg(2)
        ->Arg(3)
        ->Arg(4)
        ->Arg(5)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    // The number of kept backups is a second argument.
    benchmark::RegisterBenchmark("BM_PeakMemory", BM_PeakMemory)
        ->Args({6, 1})
        ->Args({6, 5})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    return true;
}();

} // namespace
