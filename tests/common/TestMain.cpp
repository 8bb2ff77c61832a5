// The one entry of every GoogleTest executable. Model tests run on a QCoreApplication
// (LYNVALE_TEST_APPLICATION 0), model tests that draw on a QGuiApplication (1) and
// window tests on a QApplication (2), all on the offscreen platform. After each test the
// whole program state goes back to its start; during a test a message nobody expected
// or a request to end the program fails the test. Each skipped test is named with its
// reason after the run, and a run whose tests all skipped ends with KSkippedExitCode.
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/DeploymentSettings.h"

#if LYNVALE_TEST_APPLICATION == 2
#include <QApplication>
using TTestApplication = QApplication;
#elif LYNVALE_TEST_APPLICATION == 1
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#endif
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QEvent>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The exit code of a run that skipped every test it ran and failed none: ctest's
// SKIP_RETURN_CODE for these executables (cmake/Lynvale.cmake), so that the entry shows as
// "Not Run (Skipped)" rather than as passed.
constexpr int KSkippedExitCode = 77;

// The notifier of a test that installs none: every message or question fails the test.
class TUnexpectedMessageNotifier final : public IUserNotifier {
public:
    void ShowMessage(const QString& text) override
    {
        ADD_FAILURE() << "Unexpected message to the user: " << text.toStdString();
    }
    TDialogAnswer Ask(TDialogKind, const QString& caption, const QString& text) override
    {
        ADD_FAILURE() << "Unexpected question to the user: " << caption.toStdString() << ": "
                      << text.toStdString();
        return TDialogAnswer::Cancel;
    }
};

class TProgramStateListener final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        SetUserNotifier(&FNotifier);
        SetProgramEndHook([](int exitCode) {
            ADD_FAILURE() << "Unexpected end of the program with exit code " << exitCode;
        });
    }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetProgramState(); }

private:
    TUnexpectedMessageNotifier FNotifier;
};

// The shipped deployment settings with the server's loopback addresses moved to a port on
// which nothing listens, chosen now, written into Folder and read from then on: a test reaches
// no server that happens to run on the deployment's port (tools/run.sh's stand-in), and
// tests that want a server point the program at one of their own.
void UseClosedPortDeploymentSettings(const QString& folder)
{
    QFile shipped(DeploymentSettingsFileName());
    if (!shipped.open(QIODevice::ReadOnly))
        return;
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return;
    const QString port = QString::number(probe.serverPort());
    probe.close();
    // The server's REST and help addresses move; the resource address stays as shipped:
    // reports print it into their pages (the golden pages name it), and a test that
    // fetches resources points the program at a stand-in of its own.
    QStringList lines = QString::fromUtf8(shipped.readAll()).split(u'\n');
    static const QRegularExpression loopback(QStringLiteral("://(127\\.0\\.0\\.1|localhost)(:\\d+)?/"));
    for (QString& line : lines)
        if (!line.trimmed().startsWith(QStringLiteral("ResourceBaseURL")))
            line.replace(loopback, QStringLiteral("://\\1:") + port + u'/');
    const QString text = lines.join(u'\n');
    const QString name = folder + QStringLiteral("/") + DeploymentSettingsBaseName();
    QFile copy(name);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(text.toUtf8()) < 0)
        return;
    copy.close();
    SetDefaultDeploymentSettingsFile(name);
}

// Names every skipped test with its reason (the brief output names none), one line each
// starting "Skipped: " (tools/test.sh collects them), and gives the run's exit code.
int ReportSkippedTests(int Result)
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            const ::testing::TestResult& result = *info.result();
            if (!info.should_run() || !result.Skipped())
                continue;
            std::string reason;
            for (int p = 0; p < result.total_part_count(); ++p) {
                const ::testing::TestPartResult& part = result.GetTestPartResult(p);
                if (part.skipped()) {
                    // The first line: the test's trace may follow it.
                    reason = part.message();
                    reason = reason.substr(0, reason.find('\n'));
                }
            }
            std::printf("Skipped: %s.%s (%s)\n", info.test_suite_name(), info.name(),
                        reason.empty() ? "no reason given" : reason.c_str());
        }
    }
    std::fflush(stdout);
    if (Result == 0 && unit.skipped_test_count() > 0 && unit.successful_test_count() == 0)
        return KSkippedExitCode;
    return Result;
}

} // namespace

int main(int argc, char** argv)
{
    // A home of its own, so no test can write into the real documents folder even when it
    // forgets to set a temporary data root.
    QTemporaryDir home;
    if (home.isValid()) {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
        qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    TTestApplication app(argc, argv);
    if (home.isValid())
        UseClosedPortDeploymentSettings(home.path());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TProgramStateListener);
    const int result = ReportSkippedTests(RUN_ALL_TESTS());
    // What a test left for deletion goes before the application (and the browser engine's
    // profile, which must outlive its pages).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
