/*
 * Exercises the HTTP layer against a scripted local peer. Each test sets the peer's canned answer
 * or action, calls one request function (HttpGet, HttpPost, HttpSend, HttpPostMultipart or
 * HttpGetToDevice), then checks the returned THttpResult and the raw request bytes the peer
 * recorded. HeaderValue and BodyOf split those recorded bytes at the first blank line into the
 * header block and the body. The fixture gives each test a fresh peer. Its TearDown resets the
 * process-wide time scale and wait hook, so a test that shortens timeouts or replaces waiting does
 * not carry that into the next test.
 */
#include "foundation/server/LynvaleHttp.h"
#include "common/ScriptedHttpPeer.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class HttpLayer : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The time scale and wait hook are global, so they are reset here even when a test stops
        // at a failed assertion; otherwise a shortened timeout would reach later tests.
        SetHttpTimeScale(1.0);
        SetHttpWaitHook(nullptr);
    }
    // Keeps each received request as raw bytes in Requests and replies according to Answer and to
    // the actions given to Script.
    TScriptedHttpPeer Peer;
};

// A port on which nothing listens.

QByteArray HeaderValue(const QByteArray& request, const QByteArray& name)
{
    // Only the part before the first CRLF CRLF is searched, split on LF; trimmed() removes each
    // line's trailing CR. Names compare case-insensitively, so "content-type" finds
    // "Content-Type", and the first match wins.
    for (const QByteArray& line : request.left(request.indexOf("\r\n\r\n")).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // colon > 0 skips lines with no colon and lines that begin with one.
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    // An empty array stands for a header that is absent.
    return QByteArray();
}

// The body starts four bytes after the first CRLF CRLF; for "...\r\n\r\nabc" it is "abc".
QByteArray BodyOf(const QByteArray& request) { return request.mid(request.indexOf("\r\n\r\n") + 4); }

} // namespace

// Every status from 2xx to 5xx counts as answered: a 404 or a 503 is a result carrying its body,
// not an error, and ErrorMessage stays empty. The 204 case checks that an empty body comes back
// empty.
TEST_F(HttpLayer, EveryAnsweredStatusComesBackWithItsBody)
{
    struct TCase {
        int Status;
        QByteArray Body;
    };
    const QList<TCase> cases = {{200, "{\"ok\":true}"}, {201, "created"}, {204, ""},
                                {404, "{\"error\":\"not found\"}"}, {409, "conflict"},
                                {503, "busy"}};
    for (const TCase& c : cases) {
        // One peer serves every case; replacing Answer before each request changes only the reply
        // to that request.
        Peer.Answer = TScriptedHttpPeer::HttpAnswer(c.Status, c.Body);
        const THttpResult r = HttpGet(Peer.BaseUrl() + "api/x/");
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_EQ(r.Body, c.Body) << c.Status;
        EXPECT_TRUE(r.Answered());
        EXPECT_TRUE(r.ErrorMessage.isEmpty());
    }
}

// The non-ASCII name checks that the text reaches the wire as its UTF-8 bytes, byte for byte, with
// the given Content-Type and the path taken from the URL.
TEST_F(HttpLayer, PostSendsTheBodyAsUtf8WithItsContentType)
{
    Peer.Answer = TScriptedHttpPeer::HttpAnswer(200, "{}");
    const QString payload = QStringLiteral("{\"name\":\"Grå Øyvind\"}");
    const THttpResult r = HttpPost(Peer.BaseUrl() + "horse_api/x/", payload.toUtf8(), "application/json");
    ASSERT_EQ(r.Status, 200);
    ASSERT_EQ(Peer.Requests.size(), 1);
    const QByteArray request = Peer.Requests[0];
    EXPECT_TRUE(request.startsWith("POST /horse_api/x/ HTTP/1.1\r\n"));
    EXPECT_EQ(HeaderValue(request, "Content-Type"), "application/json");
    EXPECT_EQ(BodyOf(request), payload.toUtf8());
}

// Body is set for every verb, yet GET and DELETE must send nothing after the headers while PUT and
// PATCH send the three bytes; the method string goes onto the request line unchanged.
TEST_F(HttpLayer, GetAndDeleteSendNoBodyAndOtherVerbsGoAsGiven)
{
    Peer.Answer = TScriptedHttpPeer::HttpAnswer(200, "");
    for (const QByteArray method : {"GET", "DELETE", "PUT", "PATCH"}) {
        THttpRequest request;
        request.Method = method;
        request.Url = Peer.BaseUrl() + "a/";
        request.Body = "abc";
        request.ContentType = "text/plain";
        EXPECT_EQ(HttpSend(request).Status, 200) << method.constData();
        // last() is used because Requests grows by one on each pass of the loop.
        const QByteArray seen = Peer.Requests.last();
        EXPECT_TRUE(seen.startsWith(method + " /a/ ")) << seen.constData();
        const bool carriesBody = method == "PUT" || method == "PATCH";
        EXPECT_EQ(BodyOf(seen), carriesBody ? QByteArray("abc") : QByteArray()) << method.constData();
    }
}

// Two parts: a plain field with an empty file name and type, and a file part with its own content
// type. The checks read the boundary from the header, require the field to come before the file
// part, and require the body to end with the closing --boundary--.
TEST_F(HttpLayer, MultipartPostCarriesFieldsAndFilesInOrder)
{
    Peer.Answer = TScriptedHttpPeer::HttpAnswer(200, "{\"id\":7}");
    const THttpResult r = HttpPostMultipart(
        Peer.BaseUrl() + "feed/upload/",
        {{"country", "47", "", ""},
         {"feed", "<Feed><Name>Høy</Name></Feed>", "feed.xml", "application/xml"}});
    ASSERT_EQ(r.Status, 200);
    ASSERT_EQ(Peer.Requests.size(), 1);
    const QByteArray request = Peer.Requests[0];
    const QByteArray contentType = HeaderValue(request, "Content-Type");
    ASSERT_TRUE(contentType.startsWith("multipart/form-data; boundary=")) << contentType.constData();
    // Quotes are removed in case the boundary parameter is quoted; boundary="abc" yields abc.
    const QByteArray boundary = contentType.mid(contentType.indexOf('=') + 1).replace("\"", "");
    const QByteArray body = BodyOf(request);
    // Matching the field's exact text, with CRLF around the value, shows that a field part carries
    // no filename or Content-Type line.
    const qsizetype field = body.indexOf("Content-Disposition: form-data; name=\"country\"\r\n\r\n47\r\n");
    const qsizetype file = body.indexOf("form-data; name=\"feed\"; filename=\"feed.xml\"");
    EXPECT_GE(field, 0) << body.constData();
    EXPECT_GT(file, field);
    EXPECT_TRUE(body.contains("Content-Type: application/xml"));
    EXPECT_TRUE(body.contains(QStringLiteral("<Feed><Name>Høy</Name></Feed>").toUtf8()));
    EXPECT_TRUE(body.trimmed().endsWith("--" + boundary + "--"));
}

// A file part given by its file goes out as the file holds it, read as it is sent; a file
// that cannot be read sends nothing.
TEST_F(HttpLayer, AFilePartIsSentFromItsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("UserBackup.xml"));
    QByteArray document = "\xEF\xBB\xBF<LNVUserDataExport>";
    // 20000 entries of roughly 24 bytes each make a file of about 480 KB. Its leading bytes are
    // part of the comparison, so the file must be sent unaltered from its first byte.
    for (int i = 0; i < 20000; ++i)
        document += "<Stable>" + QByteArray::number(i) + "</Stable>\r\n";
    document += "</LNVUserDataExport>\r\n";
    {
        // Closing the scope closes the QFile, so the data is on disk before the upload reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(document), document.size());
    }
    Peer.Answer = TScriptedHttpPeer::HttpAnswer(200, "{}");
    const THttpResult r = HttpPostMultipart(Peer.BaseUrl() + "backup/",
                                            {{"user_id", "1001", "", ""},
                                             {"content", "not sent", "UserBackup.xml", "application/xml", file}});
    ASSERT_EQ(r.Status, 200) << r.ErrorMessage.toStdString();
    ASSERT_EQ(Peer.Requests.size(), 1);
    const QByteArray body = BodyOf(Peer.Requests[0]);
    const QByteArray head = "form-data; name=\"content\"; filename=\"UserBackup.xml\"\r\nContent-Type: application/xml\r\n\r\n";
    const qsizetype at = body.indexOf(head);
    ASSERT_GE(at, 0) << body.left(400).constData();
    // The document.size() bytes right after the part's headers must equal the file exactly.
    EXPECT_EQ(body.mid(at + head.size(), document.size()), document);
    EXPECT_FALSE(body.contains("not sent"));

    // A part whose file does not exist fails before anything is sent: the result is HttpOtherError
    // with a message naming the file, and the peer still holds only the first request.
    const THttpResult missing = HttpPostMultipart(Peer.BaseUrl() + "backup/",
                                                  {{"content", "", "x.xml", "", dir.filePath(QStringLiteral("gone.xml"))}});
    EXPECT_EQ(missing.Status, HttpOtherError);
    EXPECT_TRUE(missing.ErrorMessage.contains(QStringLiteral("gone.xml"))) << missing.ErrorMessage.toStdString();
    EXPECT_EQ(Peer.Requests.size(), 1);
}

// Each failure carries the program's own sentence (the network library's texts, in the
// language of its translation, are never passed on) and whether the server took the
// connection: a refused one was never made, a dropped one was.
TEST_F(HttpLayer, FailuresMapOntoNetworkAndOtherErrors)
{
    struct TCase {
        const char* What;
        TScriptedHttpPeer::TAction Action;
        QString Url;
        int Status;
        bool TimedOut;
        bool Reached;
        QString Message; // the start of the message
    };
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x/").arg(ClosedPort());
    const QString broken = QStringLiteral("The connection to the server was broken before it answered.");
    // Reached is true only where the peer accepted the connection, whether it then dropped it,
    // hung or answered. Invalid or unsupported addresses fail as HttpOtherError without
    // connecting; a relative path and a file URL both give the general invalid-address text.
    const QList<TCase> cases = {
        {"refused connection", TScriptedHttpPeer::TAction::Answer, refused, HttpNetworkError, false, false,
         "The server cannot be reached: it refused the connection."},
        {"dropped after the request", TScriptedHttpPeer::TAction::Drop, "", HttpNetworkError, false, true, broken},
        {"dropped at once", TScriptedHttpPeer::TAction::DropAtOnce, "", HttpNetworkError, false, true, broken},
        {"no answer", TScriptedHttpPeer::TAction::Hang, "", HttpNetworkError, true, true,
         "The request timed out waiting for the answer"},
        {"not an address", TScriptedHttpPeer::TAction::Answer, "not an address", HttpOtherError, false, false,
         "The address is not valid: not an address"},
        {"relative address", TScriptedHttpPeer::TAction::Answer, "api/ping/", HttpOtherError, false, false,
         "The address is not valid"},
        {"other protocol", TScriptedHttpPeer::TAction::Answer, "ftp://127.0.0.1/x", HttpOtherError, false, false,
         "The address uses a protocol that is not supported: ftp://127.0.0.1/x"},
        {"local file", TScriptedHttpPeer::TAction::Answer, "file:///etc/hostname", HttpOtherError, false, false,
         "The address is not valid"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Script gives the peer its action for this case; the Answer action replies with whatever
        // Answer holds.
        Peer.Script({c.Action});
        // The unanswered request waits 300 ms, not the program's 15 s; the others keep the
        // real timers, so that a loaded machine does not time them out.
        SetHttpTimeScale(c.TimedOut ? 0.02 : 1.0);
        // An empty Url means the case targets the peer itself.
        const THttpResult r = HttpGet(c.Url.isEmpty() ? Peer.BaseUrl() + "x/" : c.Url);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_EQ(r.TimedOut, c.TimedOut);
        EXPECT_EQ(r.Reached, c.Reached);
        // Only the start is compared, since messages may carry more text after the listed prefix.
        EXPECT_TRUE(r.ErrorMessage.startsWith(c.Message)) << r.ErrorMessage.toStdString();
        // No failure returns a body.
        EXPECT_TRUE(r.Body.isEmpty());
    }
    // An answer, of any status, reached the server.
    Peer.Script({TScriptedHttpPeer::TAction::Answer});
    // An error status is used to show that even a 503 reply counts as having reached the server.
    Peer.Answer = TScriptedHttpPeer::HttpAnswer(503, "busy");
    EXPECT_TRUE(HttpGet(Peer.BaseUrl() + "x/").Reached);
}

// HttpGetToDevice writes the answer into the given device, leaving Body empty while still
// reporting ContentType. A buffer opened read-only cannot take the data; this is reported as
// HttpOtherError with DestinationFailed set.
TEST_F(HttpLayer, AnswerGoesToTheDestinationAndAFailingDestinationIsAnOtherError)
{
    const QByteArray content(100000, 'x');
    Peer.Answer = TScriptedHttpPeer::HttpAnswer(200, content, "text/css");
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    const THttpResult r = HttpGetToDevice(Peer.BaseUrl() + "general/a.css", &sink);
    EXPECT_EQ(r.Status, 200);
    EXPECT_TRUE(r.Body.isEmpty());
    EXPECT_EQ(sink.data(), content);
    EXPECT_EQ(r.ContentType, "text/css");

    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    const THttpResult failed = HttpGetToDevice(Peer.BaseUrl() + "general/a.css", &readOnly);
    EXPECT_EQ(failed.Status, HttpOtherError);
    EXPECT_TRUE(failed.DestinationFailed);
}

// With a hook set, HttpWait hands the hook the milliseconds instead of sleeping. A wait of 0 does
// not reach the hook, so only 2000 is recorded.
TEST_F(HttpLayer, WaitHookReceivesTheRequestedWaitInsteadOfWaiting)
{
    QList<int> waits;
    SetHttpWaitHook([&](int ms) { waits << ms; });
    HttpWait(2000);
    HttpWait(0);
    EXPECT_EQ(waits, QList<int>{2000});
}
