/*
 * Runs the development server as a child process for tests: Start launches it and learns its port
 * from the listening line on standard output; the client's deployment settings can then be pointed
 * at it, faults added and cleared by control requests, and its log read. Output lines collect in
 * FLines, and FConsumed lets successive waits match successive lines. The destructor restores the
 * client's settings if they were pointed here, then stops the process.
 */
#include "common/DevServer.h"

#include "foundation/settings/DeploymentSettings.h"
#include "foundation/server/LynvaleHttp.h"

#include <QJsonObject>
#include <QJsonDocument>
#include <QJsonArray>
#include <QFile>
#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QTcpSocket>

#include <csignal>
#include <sys/prctl.h>

TDevServerProcess::TDevServerProcess(const QStringList& extraArguments, bool faultMode)
    : FExtra(extraArguments), FFaultMode(faultMode)
{
    // Standard error passes straight to the test's own, while standard output stays piped so the
    // port and log lines can be read.
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A test process that dies (a crash, a time-out's kill) takes its stand-in with it, so
    // no server is left holding ctest's output open.
    FProcess.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

TDevServerProcess::~TDevServerProcess()
{
    if (FClientPointed)
        RestoreClient();
    Stop();
}

QString TDevServerProcess::DataFolder() { return QStringLiteral(LYNVALE_SERVER_DATA_DIR); }

QString TDevServerProcess::SettingsFile() { return QStringLiteral(LYNVALE_DEPLOYMENT_SETTINGS_FILE); }

QString TDevServerProcess::ProgramPath() { return QStringLiteral(LYNVALE_DEVSERVER_PATH); }

bool TDevServerProcess::Start()
{
    if (!FState.isValid()) {
        FError = QStringLiteral("No temporary state folder");
        return false;
    }
    // Port 0 lets the server pick a free port, which it then reports in its listening line.
    QStringList arguments = {"--port", "0", "--data", DataFolder(), "--state", FState.path(),
                             "--settings", SettingsFile()};
    if (FFaultMode)
        arguments << "--fault-mode";
    arguments += FExtra;
    FProcess.start(ProgramPath(), arguments);
    if (!FProcess.waitForStarted(30000)) {
        FError = QStringLiteral("Cannot start %1: %2").arg(ProgramPath(), FProcess.errorString());
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/"));
    QDeadlineTimer deadline(60000);
    // Each round fails at once if the server has exited, waits up to 200 ms for output, then
    // checks every complete line; lines read here before the match are consumed and never reach
    // FLines.
    while (!deadline.hasExpired()) {
        if (FProcess.state() != QProcess::Running) {
            FError = QStringLiteral("The server ended at start (exit code %1)").arg(FProcess.exitCode());
            return false;
        }
        if (!FProcess.canReadLine())
            FProcess.waitForReadyRead(200);
        while (FProcess.canReadLine()) {
            const QString line = QString::fromUtf8(FProcess.readLine()).trimmed();
            const auto match = listening.match(line);
            if (match.hasMatch()) {
                FPort = static_cast<quint16>(match.captured(1).toUInt());
                return true;
            }
        }
    }
    FError = QStringLiteral("The server did not report its port");
    return false;
}

void TDevServerProcess::Stop()
{
    if (FProcess.state() == QProcess::NotRunning)
        return;
    // Terminate gets 10 s to work; only then is the process killed.
    FProcess.terminate();
    if (!FProcess.waitForFinished(10000)) {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
}

bool TDevServerProcess::Running() const { return FProcess.state() == QProcess::Running; }

QString TDevServerProcess::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(FPort);
}

void TDevServerProcess::UseForClient()
{
    PointClientAt(FPort);
    FClientPointed = true;
}

void TDevServerProcess::PointClientAt(quint16 Port)
{
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(Port);
    SetDeploymentSettingsFile(SettingsFile());
    TDeploymentSettings settings = LoadDeploymentSettingsFile(SettingsFile());
    settings.ProductionBaseURL = base;
    settings.DevelopmentBaseURL = QStringLiteral("http://localhost:%1/").arg(Port);
    settings.ResourceBaseURL = base + QStringLiteral("resources/");
    settings.HelpBaseURL = base + QStringLiteral("help/");
    SetDeploymentSettings(settings);
}

void TDevServerProcess::RestoreClient() { ResetDeploymentSettings(); }

void TDevServerProcess::ReadOutput()
{
    // A trailing partial line stays in FPending until its newline arrives: reading ab, newline, cd
    // adds ab to FLines and keeps cd.
    FPending += FProcess.readAllStandardOutput();
    qsizetype end;
    while ((end = FPending.indexOf('\n')) >= 0) {
        FLines << QString::fromUtf8(FPending.left(end)).trimmed();
        FPending.remove(0, end + 1);
    }
}

QStringList TDevServerProcess::LogLines()
{
    // A zero wait pulls in output already waiting without blocking.
    FProcess.waitForReadyRead(0);
    ReadOutput();
    return FLines;
}

bool TDevServerProcess::WaitForLogLine(const QString& text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The search resumes after the last matched line, so a second wait for the same text needs a
    // later line.
    int checked = FConsumed;
    for (;;) {
        ReadOutput();
        for (; checked < FLines.size(); ++checked) {
            if (FLines[checked].contains(text)) {
                FConsumed = checked + 1;
                return true;
            }
        }
        // It gives up once the deadline passes or the server has stopped; each wait slice is 1 to
        // 200 ms.
        if (deadline.hasExpired() || FProcess.state() != QProcess::Running)
            return false;
        FProcess.waitForReadyRead(static_cast<int>(qMax<qint64>(1, qMin<qint64>(200, deadline.remainingTime()))));
    }
}

namespace {

// A control request of the test support: its time-outs stay whole whatever time scale
// the test set for the program's own calls (a shortened one fails under load).
bool ControlPost(const QString& url, const QByteArray& body)
{
    // The global scale is set to 1 for this one request and restored after; only status 200 counts
    // as success.
    const double scale = HttpTimeScale();
    SetHttpTimeScale(1.0);
    const THttpResult result = HttpPost(url, body, "text/plain", THttpTimeouts{10000, 10000, 30000});
    SetHttpTimeScale(scale);
    return result.Status == 200;
}

} // namespace

bool TDevServerProcess::AddFault(const QString& spec)
{
    return ControlPost(BaseUrl() + "_devserver/fault/", spec.toUtf8());
}

bool TDevServerProcess::ClearFaults()
{
    return ControlPost(BaseUrl() + "_devserver/faults/clear/", QByteArray());
}

QString TDevServerProcess::WebHorseID(const QString& SampleID) const
{
    // The first index entry with this sample ID gives the horse ID; a missing file or no match
    // gives an empty string.
    QFile index(FState.path() + QStringLiteral("/webhorses/index.json"));
    if (!index.open(QIODevice::ReadOnly))
        return QString();
    for (const QJsonValue& v : QJsonDocument::fromJson(index.readAll()).array())
        if (v.toObject().value(QStringLiteral("sample_id")).toString() == SampleID)
            return v.toObject().value(QStringLiteral("horse_id")).toString();
    return QString();
}

QStringList TDevServerProcess::SettledLogLines()
{
    // A raw ping is sent and its reply drained until the server closes the connection; the wait
    // for the ping's own log line follows, even if connecting failed.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), FPort);
    if (socket.waitForConnected(5000)) {
        socket.write("GET /api/ping/ HTTP/1.0\r\n\r\n");
        socket.waitForBytesWritten(5000);
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
            socket.readAll();
    }
    WaitForLogLine(QStringLiteral("GET /api/ping/"));
    return LogLines();
}
