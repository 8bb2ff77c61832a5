#pragma once
// Starts the stand-in server (lynvale-devserver) for a test: on a free loopback port,
// with the sample data of the source tree, a fresh temporary state folder, the
// deployment settings of the source tree and fault mode on. The server stops when the
// object goes.
//
//   TDevServerProcess server;
//   ASSERT_TRUE(server.Start());
//   server.UseForClient();                    // the program's addresses now reach it
//   ... TServerHttp::Call("GET", PingURL()) ...
//   EXPECT_TRUE(server.WaitForLogLine("GET /api/ping/ user=- status=200"));
//   server.AddFault("api/ping/:3:status=503"); // the next three pings answer 503

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TDevServerProcess {
public:
    // ExtraArguments are passed to the server after the standard ones; FaultMode lets the
    // test script faults (AddFault).
    explicit TDevServerProcess(const QStringList& extraArguments = {}, bool faultMode = true);
    ~TDevServerProcess();
    TDevServerProcess(const TDevServerProcess&) = delete;
    TDevServerProcess& operator=(const TDevServerProcess&) = delete;

    // Starts the server and waits until it listens; false with Error() otherwise.
    bool Start();
    void Stop();
    bool Running() const;
    QString Error() const { return FError; }

    quint16 Port() const { return FPort; }
    // The server process's ID (0 when it does not run).
    qint64 ProcessId() const { return FProcess.processId(); }
    // "http://127.0.0.1:PORT/".
    QString BaseUrl() const;
    // The ID the running server issued to the sample web horse SampleID ("WH-1001-02");
    // empty when it has none.
    QString WebHorseID(const QString& SampleID) const;
    QString StateFolder() const { return FState.path(); }
    static QString DataFolder();
    static QString SettingsFile();
    static QString ProgramPath();

    // Points the program's production and development base and the resource base at
    // this server (deployment settings of the source tree otherwise). Restored by
    // RestoreClient and when the object goes.
    void UseForClient();
    // The same for a server on Port of the loopback address (a closed port: offline).
    static void PointClientAt(quint16 Port);
    static void RestoreClient();

    // Request log lines received so far (one per request: METHOD /path user=ID status=N).
    QStringList LogLines();
    // Waits until a log line containing Text arrives after the line that the previous
    // successful wait matched (so a series of waits follows the requests in order).
    bool WaitForLogLine(const QString& text, int timeoutMs = 10000);
    // The log lines once every request sent before the call is in: a ping of its own
    // (straight to the port, whatever the program's online state) marks the end.
    QStringList SettledLogLines();

    // Fault mode: the next COUNT requests under PREFIX get KIND ("PREFIX:COUNT:status=N",
    // "PREFIX:COUNT:delay=MS", "PREFIX:COUNT:badbody").
    bool AddFault(const QString& spec);
    bool ClearFaults();

private:
    void ReadOutput();

    QStringList FExtra;
    bool FFaultMode;
    QProcess FProcess;
    QTemporaryDir FState;
    quint16 FPort = 0;
    QString FError;
    QByteArray FPending;
    QStringList FLines;
    int FConsumed = 0;
    bool FClientPointed = false;
};
