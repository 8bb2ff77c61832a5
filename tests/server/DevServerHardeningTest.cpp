// The stand-in server as a careful peer: tokens of users that do not exist, the request
// log under forged paths, body limits, chunked bodies and connection handling.
#include "RawHttp.h"
#include "common/StandInServerTest.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerAddresses.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class StandInHardening : public TStandInServerTest {};

// Resident memory of a process in kB, from /proc; -1 when it cannot be read.
qint64 ResidentKb(qint64 pid)
{
    // Reads the Linux /proc status file of the server process.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

} // namespace

TEST_F(StandInHardening, TokensOfUsersThatDoNotExistAreRefusedNegativeIdsIncluded)
{
    // Negative, zero and unknown positive IDs all answer 403 on stables, backups, feeds and
    // uploads.
    for (const int user : {-5, -1, 0, 4242}) {
        EXPECT_EQ(HttpGet(StableListURL(user)).Status, 403) << user;
        EXPECT_EQ(HttpGet(BackupListURL(user)).Status, 403) << user;
        EXPECT_EQ(HttpGet(ServerFeedGetURL(user, "4411")).Status, 403) << user;
        // The upload that used to store a feed under the made-up user.
        const QByteArray form = "--b\r\nContent-Disposition: form-data; name=\"FeedID\"\r\n\r\n0\r\n"
                                "--b\r\nContent-Disposition: form-data; name=\"content\"\r\n\r\n"
                                "<Feed><FeedName>x</FeedName></Feed>\r\n--b--\r\n";
        // The upload is refused before anything is written: no feed folder appears for the user.
        EXPECT_EQ(HttpPost(UserFeedAddURL(user), form, "multipart/form-data; boundary=b").Status, 403) << user;
        EXPECT_FALSE(QDir(Server->StateFolder() + "/userfeeds/" + QString::number(user)).exists()) << user;
    }
    // The log records each request with the token's user and the status, here for user -5.
    EXPECT_TRUE(Server->WaitForLogLine(" user=-5 status=403"));
    // A real user is still served after the refusals.
    EXPECT_EQ(HttpGet(StableListURL(1001)).Status, 200);
}

TEST_F(StandInHardening, AForgedPathIsLoggedAsOneEscapedLine)
{
    // The path encodes LF, CR, a percent sign, NUL, and a backslash followed by "x0a", so plain
    // decoding would split the line and fake a second request.
    const QByteArray forged = "/api/ping/%0AGET%20/forged/%20user=-%20status=200%0D/%251/%00cut/%5Cx0a/";
    const TRawAnswer answer = RawRequest(Server->Port(), "GET " + forged + " HTTP/1.1\r\nHost: x\r\n"
                                                        "Connection: close\r\n\r\n");
    // The decoded path matches no route.
    EXPECT_EQ(answer.Status, 404);
    ASSERT_TRUE(Server->WaitForLogLine("/forged/"));
    const QStringList lines = Server->LogLines();
    const QStringList hits = lines.filter(QStringLiteral("forged"));
    ASSERT_EQ(hits.size(), 1);
    // The log line decodes the path but escapes control bytes as \x0a, \x0d and \x00 and doubles
    // the backslash. The literal "\x0a" in the path thus stays distinct from an escaped line feed,
    // and "%251" becomes "%1".
    EXPECT_EQ(hits.first(), QStringLiteral("GET /api/ping/\\x0aGET /forged/ user=- status=200\\x0d/%1/"
                                           "\\x00cut/\\\\x0a/ user=- status=404"));
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(QStringLiteral("GET /forged/"))) << line.toStdString();
}

TEST_F(StandInHardening, ABodyOver32MbIsRefusedWithoutBeingKept)
{
    const qint64 pid = Server->ProcessId();
    const qint64 before = ResidentKb(pid);
    ASSERT_GT(before, 0);
    // 33 MB, just above the 32 MB limit.
    const qint64 size = 33LL * 1024 * 1024;
    // The raw requests need the path alone, percent-encoded as the server sees it.
    const QByteArray path = QUrl(UseLogAddURL(1001)).path(QUrl::FullyEncoded).toLatin1();

    // Content-Length: refused from the head; the body that still comes is dropped.
    TRawAnswer answer = RawRequest(Server->Port(), "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: "
                                                       + QByteArray::number(size) + "\r\n\r\n",
                                   size);
    EXPECT_EQ(answer.Status, 413);
    // The answer comes from the head alone, and the server closes the connection.
    EXPECT_TRUE(answer.Closed);
    EXPECT_TRUE(Server->WaitForLogLine("POST " + QString::fromLatin1(path) + " user=- status=413"));
    const qint64 after = ResidentKb(pid);
    // Resident memory must grow by less than 16 MB (the measure is in kB), so the body was not
    // held.
    EXPECT_LT(after - before, 16 * 1024) << "before " << before << " kB, after " << after << " kB";

    // Chunked: refused once the chunks pass the limit.
    answer = RawRequest(Server->Port(), "POST " + path + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
                        size, /*chunked=*/true);
    // With no length given up front, the limit applies to the chunks as they add up.
    EXPECT_EQ(answer.Status, 413);
    EXPECT_TRUE(answer.Closed);
    // Neither request left a usage log for user 1001, and the server still answers after both.
    EXPECT_FALSE(QFile::exists(Server->StateFolder() + "/use_log/1001.jsonl"));
    EXPECT_EQ(HttpGet(PingURL()).Status, 200);
}

TEST_F(StandInHardening, ChunkedBodiesAreReadAndMalformedOnesRefused)
{
    const QByteArray path = QUrl(UseLogAddURL(1001)).path(QUrl::FullyEncoded).toLatin1();
    const QByteArray head = "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                             "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    // A chunk extension (";ext=1") and a trailer header are allowed; the chunks of 5 and 3 bytes
    // join into {"A": 1}.
    TRawAnswer good = RawRequest(Server->Port(), head + "5;ext=1\r\n{\"A\":\r\n3\r\n 1}\r\n0\r\nX-T: 1\r\n\r\n");
    EXPECT_EQ(good.Status, 200) << good.Body.constData();

    const QList<QByteArray> bad = {
        "zz\r\n{}\r\n0\r\n\r\n",        // size is no hex number
        "2\r\n{}XX0\r\n\r\n",           // chunk without its CR LF
        "-2\r\n{}\r\n0\r\n\r\n",        // negative size
        "fffffffff\r\n{}\r\n0\r\n\r\n", // absurd size
    };
    // Each malformed body answers 400 and closes the connection.
    for (const QByteArray& body : bad) {
        const TRawAnswer answer = RawRequest(Server->Port(), head + body);
        EXPECT_EQ(answer.Status, 400) << body.constData();
        EXPECT_TRUE(answer.Closed) << body.constData();
    }
    // A line that is not an HTTP request line at all also answers 400.
    const TRawAnswer garbage = RawRequest(Server->Port(), "HELLO\r\n\r\n");
    EXPECT_EQ(garbage.Status, 400);
}

TEST_F(StandInHardening, ConnectionCloseAndHttp10CloseWhileKeepAliveServesMore)
{
    // "Connection: close", and an HTTP/1.0 request without keep-alive, both close the connection
    // after one answer.
    const TRawAnswer closing = RawRequest(Server->Port(), "GET /api/ping/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(closing.Status, 200);
    EXPECT_TRUE(closing.Closed);
    const TRawAnswer old = RawRequest(Server->Port(), "GET /api/ping/ HTTP/1.0\r\n\r\n");
    EXPECT_EQ(old.Status, 200);
    EXPECT_TRUE(old.Closed);

    // Two requests in one write on a kept connection: both answered, connection stays.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, Server->Port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    // Both requests go in one write, so the server must take the second from bytes already
    // buffered after the first.
    socket.write("GET /api/ping/ HTTP/1.1\r\nHost: x\r\n\r\nGET /no/such/ HTTP/1.1\r\nHost: x\r\n\r\n");
    QByteArray all;
    QElapsedTimer timer;
    timer.start();
    // Reads until two status lines have come or 5 seconds have passed.
    while (all.count("HTTP/1.1 ") < 2 && timer.elapsed() < 5000)
        if (socket.waitForReadyRead(500))
            all += socket.readAll();
    // The answers keep request order: the ping's 200 comes first, and the unknown path's 404
    // follows it.
    EXPECT_TRUE(all.startsWith("HTTP/1.1 200")) << all.constData();
    EXPECT_TRUE(all.contains("HTTP/1.1 404")) << all.constData();
    // After both answers the kept connection is still open.
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
}

TEST(StandInServerStart, IdleConnectionsAreClosed)
{
    // A short idle timeout makes the server close connections that send nothing.
    TDevServerProcess server({"--idle-timeout", "300"});
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, server.Port());
    ASSERT_TRUE(silent.waitForConnected(5000));
    // The server must close the silent connection, either before this check or within 10 seconds.
    EXPECT_TRUE(silent.state() == QAbstractSocket::UnconnectedState || silent.waitForDisconnected(10000));

    // After an answer the wait starts again.
    QTcpSocket kept;
    kept.connectToHost(QHostAddress::LocalHost, server.Port());
    ASSERT_TRUE(kept.waitForConnected(5000));
    // A connection that has been answered is also closed once it goes idle, since the wait
    // restarts after each answer.
    kept.write("GET /api/ping/ HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(kept.waitForReadyRead(5000));
    EXPECT_TRUE(kept.readAll().startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(kept.state() == QAbstractSocket::UnconnectedState || kept.waitForDisconnected(10000));
}
