// A stand-in started by a test ends with the test's process, however that process ends.
#include "common/DevServer.h"
#include "common/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {
constexpr char KLifetimeChildFile[] = "LYNVALE_SERVER_LIFETIME_CHILD_FILE";
}

// The child: starts a stand-in, writes its process id, and waits to be killed.
TEST(DevServerLifetimeChild, Run)
{
    const QString file = qEnvironmentVariable(KLifetimeChildFile);
    if (file.isEmpty())
        GTEST_SKIP() << "the child process of DevServerLifetimeTest";
    TDevServerProcess server;
    ASSERT_TRUE(server.Start());
    WriteFileBytes(file, QByteArray::number(server.ProcessId()));
    QThread::sleep(120);
}

TEST(DevServerLifetimeTest, AKilledTestProcessTakesItsStandInWithIt)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString pidFile = out.filePath(QStringLiteral("server.pid"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(KLifetimeChildFile, pidFile);
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DevServerLifetimeChild.Run")});
    ASSERT_TRUE(child.waitForStarted());

    QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(pidFile) && !deadline.hasExpired() && child.state() == QProcess::Running)
        child.waitForFinished(50);
    ASSERT_TRUE(QFileInfo::exists(pidFile)) << child.readAll().toStdString();
    const qint64 server = ReadFileBytes(pidFile).toLongLong();
    ASSERT_GT(server, 0);
    ASSERT_EQ(::kill(pid_t(server), 0), 0);

    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    QDeadlineTimer gone(10000);
    while (::kill(pid_t(server), 0) == 0 && !gone.hasExpired())
        QThread::msleep(20);
    EXPECT_NE(::kill(pid_t(server), 0), 0) << "the stand-in outlived its test process";
    if (::kill(pid_t(server), 0) == 0)
        ::kill(pid_t(server), SIGKILL);
}
