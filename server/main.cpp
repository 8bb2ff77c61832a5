// lynvale-devserver: the stand-in for the maker's online server and resource server.
#include "DevServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("lynvale-devserver");

    QCommandLineParser parser;
    parser.setApplicationDescription("Stand-in server for Lynvale 3 on loopback.");
    parser.addHelpOption();
    const QCommandLineOption port("port", "Port on loopback; 0 picks a free one (printed).",
                                  "port", "8787");
    const QCommandLineOption data("data", "The sample data folder (read only).", "folder");
    const QCommandLineOption state("state", "The folder for what users upload or create.",
                                   "folder");
    const QCommandLineOption settings("settings", "The deployment settings file (token keys, "
                                      "scramble table, base addresses).", "file");
    const QCommandLineOption faultMode("fault-mode", "Accept fault scripts from tests on "
                                       "POST _devserver/fault/ (body PREFIX:COUNT:KIND).");
    const QCommandLineOption fault("fault", "A fault from the start: PREFIX:COUNT:KIND, KIND one "
                                   "of status=N, delay=MS, badbody, drop. Implies --fault-mode.",
                                   "spec");
    const QCommandLineOption idle("idle-timeout", "Milliseconds after which an idle connection "
                                  "is closed (30000).", "ms", "30000");
    parser.addOptions({port, data, state, settings, faultMode, fault, idle});
    parser.process(app);

    auto fail = [](const QString& message) {
        std::fprintf(stderr, "lynvale-devserver: %s\n", qPrintable(message));
        return 1;
    };
    bool portOk = false;
    const int portNumber = parser.value(port).toInt(&portOk);
    if (!portOk || portNumber < 0 || portNumber > 65535)
        return fail("--port must be a number from 0 to 65535");
    if (!parser.isSet(data) || !parser.isSet(state))
        return fail("--data and --state are required");

    TDevServerOptions options;
    options.DataFolder = QDir(parser.value(data)).absolutePath();
    options.StateFolder = QDir(parser.value(state)).absolutePath();
    options.SettingsFile = parser.isSet(settings)
        ? parser.value(settings)
        : QDir(QCoreApplication::applicationDirPath()).filePath("lynvale3-deployment.ini");
    options.FaultMode = parser.isSet(faultMode) || parser.isSet(fault);
    bool idleOk = false;
    options.IdleMs = parser.value(idle).toInt(&idleOk);
    if (!idleOk || options.IdleMs < 1)
        return fail("--idle-timeout must be a positive number of milliseconds");

    TDevServer server(options);
    QString error;
    if (!server.Prepare(error))
        return fail(error);
    RegisterBasicRoutes(server);
    for (const QString& spec : parser.values(fault)) {
        TDevFault f;
        if (!TDevFault::Parse(spec, f, error))
            return fail(error);
        server.AddFault(f);
    }

    const quint16 listening = server.Listen(QHostAddress::LocalHost, static_cast<quint16>(portNumber));
    if (listening == 0)
        return fail(QStringLiteral("cannot listen on port %1").arg(portNumber));
    std::printf("lynvale-devserver listening on http://127.0.0.1:%u/\n", unsigned(listening));
    std::fflush(stdout);
    return app.exec();
}
