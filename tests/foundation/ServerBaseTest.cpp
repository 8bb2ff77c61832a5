#include "common/StandInServerTest.h"
#include "foundation/server/LynvaleHttp.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedHttpPeer.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/server/uServerCall.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/ServerBaseAddresses.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "common/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QTemporaryDir>

#include "common/ShippedTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

struct TRetry {
    int Attempt;
    int Max;
    bool operator==(const TRetry& o) const { return Attempt == o.Attempt && Max == o.Max; }
};

// One stand-in server for the suite; each test starts online, without faults, with the
// waits recorded instead of waited.
class ServerTransport : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        if (HasFatalFailure())
            return;
        SetServerOnline(true);
        SetHttpWaitHook([this](int ms) { Waits << ms; });
    }
    void TearDown() override
    {
        SetHttpWaitHook(nullptr);
        SetHttpTimeScale(1.0);
        SetServerOnline(true);
        TStandInServerTest::TearDown();
    }

    TServerRetryCallback Recorder()
    {
        return [this](int attempt, int max) { Retries.append({attempt, max}); };
    }
    int PingLines() { return Server->LogLines().filter("/api/ping/").size(); }

    QList<int> Waits;
    QList<TRetry> Retries;
};

} // namespace

TEST_F(ServerTransport, PingIsTrueOnlyFor200)
{
    EXPECT_TRUE(ServerPing());
    EXPECT_TRUE(Server->WaitForLogLine("GET /api/ping/ user=- status=200"));

    for (const int status : {204, 404, 503}) {
        ASSERT_TRUE(Server->AddFault(QStringLiteral("api/ping/:1:status=%1").arg(status)));
        EXPECT_FALSE(ServerPing()) << status;
        EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("status=%1").arg(status)));
    }
    // Answers of any status keep the program online.
    EXPECT_TRUE(ServerOnline());
}

TEST_F(ServerTransport, CallReturnsEveryAnswerWithItsBody)
{
    TServerOutcome r = TServerHttp::Call("GET", PingURL());
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Status, 200);
    EXPECT_TRUE(r.BodyText().contains("ok"));
    EXPECT_EQ(TServerHttp::ReplyText(r), r.BodyText());

    ASSERT_TRUE(Server->AddFault("api/ping/:1:status=404"));
    r = TServerHttp::Call("GET", PingURL());
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Status, 404);
    EXPECT_TRUE(r.BodyText().contains("Injected fault"));
    EXPECT_TRUE(TServerHttp::ReplyText(r).contains("Injected fault"));
    EXPECT_TRUE(r.Online);
    EXPECT_TRUE(ServerOnline());
}

TEST_F(ServerTransport, ATimeOutSwitchesOfflineAndLaterCallsAnswerZeroWithoutTraffic)
{
    SetHttpTimeScale(0.05); // answer time-out 750 ms
    ASSERT_TRUE(Server->AddFault("api/ping/:1:delay=8000"));
    const int before = PingLines();
    TServerOutcome r = TServerHttp::Call("GET", PingURL());
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Failure, TServerFailure::TimedOut);
    EXPECT_EQ(r.Status, -1);
    EXPECT_TRUE(TServerHttp::ReplyText(r).startsWith("Timeout or network error: ")) << TServerHttp::ReplyText(r).toStdString();
    EXPECT_FALSE(r.Online);
    EXPECT_FALSE(ServerOnline());

    r = TServerHttp::Call("GET", PingURL());
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Failure, TServerFailure::Offline);
    EXPECT_EQ(r.Status, 0);
    EXPECT_TRUE(r.Body.isEmpty());
    EXPECT_TRUE(TServerHttp::ReplyText(r).isEmpty());
    EXPECT_FALSE(r.Online);
    EXPECT_FALSE(ServerPing());

    // Only the first request reached the server: a direct probe is the next line.
    EXPECT_EQ(HttpGet(Server->BaseUrl() + "api/ping/?probe").Status, 200);
    EXPECT_TRUE(Server->WaitForLogLine("GET /api/ping/ user=- status=200"));
    EXPECT_EQ(PingLines() - before, 2);
}

TEST_F(ServerTransport, ARefusedConnectionIsANetworkErrorAndSwitchesOffline)
{
    const QString url = QStringLiteral("http://127.0.0.1:%1/api/ping/").arg(ClosedPort());
    const TServerOutcome r = TServerHttp::Call("GET", url);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Failure, TServerFailure::Refused);
    EXPECT_EQ(r.Status, -1);
    EXPECT_TRUE(TServerHttp::ReplyText(r).startsWith("Timeout or network error: "));
    EXPECT_FALSE(r.Online);
    EXPECT_FALSE(ServerOnline());
}

TEST_F(ServerTransport, AnAddressThatCannotBeSentToIsAnOtherErrorAndSwitchesOffline)
{
    const TServerOutcome r = TServerHttp::Call("POST", "api/ping/", "{}", "application/json");
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Failure, TServerFailure::LocalFailure);
    EXPECT_EQ(r.Status, -2);
    EXPECT_TRUE(TServerHttp::ReplyText(r).startsWith("HTTP error: "));
    EXPECT_FALSE(r.Online);
    EXPECT_FALSE(ServerOnline());
}

TEST_F(ServerTransport, RetryTriesAServerFaultThreeTimesWithGrowingWaits)
{
    ASSERT_TRUE(Server->AddFault("api/ping/:3:status=503"));
    const TServerOutcome r = TServerHttp::CallWithRetry("GET", PingURL(), "", "", Recorder());
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Failure, TServerFailure::BadStatus);
    EXPECT_EQ(r.Status, 503);
    EXPECT_TRUE(TServerHttp::ReplyText(r).contains("Injected fault"));
    EXPECT_EQ(Retries, (QList<TRetry>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(Waits, (QList<int>{1000, 2000, 3000}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Server->WaitForLogLine("GET /api/ping/ user=- status=503"));
    EXPECT_TRUE(r.Online);
    EXPECT_TRUE(ServerOnline());
}

TEST_F(ServerTransport, RetrySucceedsWhenAServerFaultClears)
{
    ASSERT_TRUE(Server->AddFault("api/ping/:1:status=500"));
    const TServerOutcome r = TServerHttp::CallWithRetry("GET", PingURL(), "", "", Recorder());
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(Retries, (QList<TRetry>{{1, 3}}));
    EXPECT_EQ(Waits, QList<int>{1000});
}

TEST_F(ServerTransport, RetryStopsAtOnceOnAClientError)
{
    for (const int code : {400, 403, 404, 409}) {
        ASSERT_TRUE(Server->AddFault(QStringLiteral("api/ping/:1:status=%1").arg(code)));
        const TServerOutcome r = TServerHttp::CallWithRetry("GET", PingURL(), "", "", Recorder());
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.Status, code);
        EXPECT_TRUE(TServerHttp::ReplyText(r).contains("Injected fault"));
    }
    EXPECT_TRUE(Retries.isEmpty());
    EXPECT_TRUE(Waits.isEmpty());
}

TEST_F(ServerTransport, RetryCountsEverySuccessStatusAsSuccess)
{
    for (const int code : {201, 204}) {
        ASSERT_TRUE(Server->AddFault(QStringLiteral("api/ping/:1:status=%1").arg(code)));
        const TServerOutcome r = TServerHttp::CallWithRetry("GET", PingURL(), "", "", Recorder());
        EXPECT_TRUE(r.Ok());
        EXPECT_EQ(r.Status, code);
        if (code == 204) {
            EXPECT_TRUE(r.Body.isEmpty());
            EXPECT_TRUE(TServerHttp::ReplyText(r).isEmpty());
        }
    }
    EXPECT_TRUE(Retries.isEmpty());
}

TEST_F(ServerTransport, RetryAfterATimeOutFindsTheProgramOffline)
{
    SetHttpTimeScale(0.05);
    ASSERT_TRUE(Server->AddFault("api/ping/:1:delay=8000"));
    const TServerOutcome r = TServerHttp::CallWithRetry("GET", PingURL(), "", "", Recorder());
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Failure, TServerFailure::Offline);
    EXPECT_EQ(r.Status, 0);
    EXPECT_TRUE(TServerHttp::ReplyText(r).isEmpty());
    EXPECT_EQ(Retries, (QList<TRetry>{{1, 3}}));
    EXPECT_EQ(Waits, QList<int>{1000});
    EXPECT_FALSE(r.Online);
    EXPECT_FALSE(ServerOnline());
}

TEST_F(ServerTransport, OfflineOrAnUnknownMethodSendsNothing)
{
    TScriptedHttpPeer peer;
    peer.Answer = TScriptedHttpPeer::HttpAnswer(200, "{}");
    for (const char* method : {"Get", "PATCH", "HEAD", ""}) {
        for (const TServerOutcome& r : {TServerHttp::Call(method, peer.BaseUrl() + "x/"),
                                        TServerHttp::CallWithRetry(method, peer.BaseUrl() + "x/", "{}",
                                                                   "application/json", Recorder())}) {
            EXPECT_FALSE(r.Ok()) << method;
            EXPECT_EQ(r.Status, 0);
            EXPECT_TRUE(r.Body.isEmpty());
            EXPECT_TRUE(TServerHttp::ReplyText(r).isEmpty());
            EXPECT_TRUE(r.Online);
        }
    }
    EXPECT_TRUE(ServerOnline());

    SetServerOnline(false);
    const TServerOutcome once = TServerHttp::Call("GET", peer.BaseUrl() + "x/");
    EXPECT_FALSE(once.Ok());
    EXPECT_EQ(once.Failure, TServerFailure::Offline);
    const TServerOutcome retried =
        TServerHttp::CallWithRetry("POST", peer.BaseUrl() + "x/", "{}", "application/json", Recorder());
    EXPECT_FALSE(retried.Ok());
    EXPECT_EQ(retried.Status, 0);
    EXPECT_FALSE(retried.Online);
    EXPECT_TRUE(Retries.isEmpty());
    EXPECT_TRUE(Waits.isEmpty());
    EXPECT_TRUE(peer.Requests.isEmpty());
}

TEST_F(ServerTransport, PayloadGoesAsUtf8WithPostAndPutOnly)
{
    TScriptedHttpPeer peer;
    peer.Answer = TScriptedHttpPeer::HttpAnswer(201, QStringLiteral("{\"name\":\"Bjørn\"}").toUtf8());
    const QString payload = QStringLiteral("{\"name\":\"Grå Øyvind – 2\"}");
    struct TCase {
        const char* Method;
        bool CarriesBody;
    };
    for (const TCase c : {TCase{"POST", true}, TCase{"PUT", true}, TCase{"GET", false}, TCase{"DELETE", false}}) {
        const TServerOutcome r =
            TServerHttp::Call(c.Method, peer.BaseUrl() + "horse_api/x/", payload, "application/json");
        EXPECT_TRUE(r.Ok());
        EXPECT_EQ(r.Status, 201);
        EXPECT_EQ(r.BodyText(), QStringLiteral("{\"name\":\"Bjørn\"}"));
        const QByteArray request = peer.Requests.last();
        EXPECT_TRUE(request.startsWith(QByteArray(c.Method) + " /horse_api/x/ ")) << c.Method;
        const QByteArray sent = request.mid(request.indexOf("\r\n\r\n") + 4);
        EXPECT_EQ(sent, c.CarriesBody ? payload.toUtf8() : QByteArray()) << c.Method;
    }
}

TEST_F(ServerTransport, PlainCallsReachTheServerAndReturnEveryAnswer)
{
    const TServerOutcome ping = ServerCall(PlainServerCall(PingURL()));
    EXPECT_TRUE(ping.Ok());
    EXPECT_EQ(ping.Status, 200);
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("GET /api/ping/")));
    const TServerOutcome missing = ServerCall(PlainServerCall(Server->BaseUrl() + QStringLiteral("no/such/")));
    EXPECT_TRUE(missing.Ok());
    EXPECT_EQ(missing.Status, 404);
}

TEST_F(ServerTransport, PlainCallsGoWhateverTheOnlineStateAndLeaveIt)
{
    const TServerCall call = PlainServerCall(QStringLiteral("http://127.0.0.1:%1/a").arg(ClosedPort()));
    EXPECT_EQ(call.Method, QByteArray("GET"));
    EXPECT_EQ(call.Timeouts.ConnectMs, DefaultHttpTimeouts().ConnectMs);
    EXPECT_EQ(call.Timeouts.SendMs, DefaultHttpTimeouts().SendMs);
    EXPECT_EQ(call.Timeouts.ResponseMs, DefaultHttpTimeouts().ResponseMs);
    EXPECT_EQ(call.Online, TServerOnlineRule::Ignore);
    EXPECT_TRUE(call.Accepted.isEmpty());

    TScriptedHttpPeer peer;
    peer.Answer = TScriptedHttpPeer::HttpAnswer(503, "busy", "text/plain");
    peer.Script({TScriptedHttpPeer::TAction::Answer, TScriptedHttpPeer::TAction::Hang});
    SetServerOnline(false);
    const TServerOutcome busy = ServerCall(PlainServerCall(peer.BaseUrl() + QStringLiteral("a")));
    EXPECT_TRUE(busy.Ok());
    EXPECT_EQ(busy.Status, 503);
    EXPECT_EQ(busy.Body, QByteArray("busy"));
    EXPECT_FALSE(busy.Online);

    SetServerOnline(true);
    SetHttpTimeScale(0.005); // the plain call's minute: 300 ms
    const TServerOutcome failed = ServerCall(PlainServerCall(peer.BaseUrl() + QStringLiteral("b")));
    EXPECT_EQ(failed.Failure, TServerFailure::TimedOut);
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Status, -1);
    EXPECT_FALSE(failed.Answered());
    EXPECT_TRUE(failed.Online);
    EXPECT_TRUE(ServerOnline());
    ASSERT_EQ(peer.Requests.size(), 2);
    EXPECT_TRUE(peer.Requests[0].startsWith("GET /a ")) << peer.Requests[0].toStdString();
    EXPECT_TRUE(peer.Requests[1].startsWith("GET /b ")) << peer.Requests[1].toStdString();
}

TEST(ServerMessages, SuccessOfflineAndStatusMessages)
{
    UseShippedTexts(47);
    const QString name = QStringLiteral("Stable \"North\"");
    const QString c = OfflineContinueText();
    EXPECT_EQ(c, QStringLiteral("Du kan arbeide videre – synkronisering skjer automatisk."));
    struct TCase {
        TServerOperation Op;
        bool Success;
        int Status;
        QString Expected;
    };
    const QList<TCase> cases = {
        {seCreate, true, 201, name + " " + TranslateTextLowerFirst("AddedTxt") + " " + TranslateTextLowerFirst("OnServerTxt")},
        {seDelete, true, 200, name + " " + TranslateTextLowerFirst("DeletedFromServerTxt")},
        {seGetListOf, true, 200, TranslateText("ListOfTxt") + " " + name + " " + TranslateTextLowerFirst("RetrievedFromServerTxt")},
        {seCreate, false, -1, name + " er lagret lokalt.\r\nLynvale har ikke kontakt med serveren.\r\n" + c},
        {sePostTo, false, 0, name + " er lagret lokalt og sendes når serveren er tilgjengelig.\r\n" + c},
        {seRetrieve, false, -2, "Lynvale har ikke kontakt med serveren.\r\n" + c},
        {seCreate, false, 409, name + " kan ikke opprettes på serveren fordi navnet allerede er i bruk.\r\nGi et nytt navn og prøv igjen."},
        {seCreate, false, 404, name + " er lagret lokalt.\r\nServeren svarte med en feil (404 – ressurs ikke funnet)."},
        {seCreate, false, 400, name + " er lagret lokalt.\r\nServeren rapporterte en feil (kode 400).\r\n" + c},
        {seCreate, false, 502, name + " er lagret lokalt.\r\nServeren har et problem (feilkode 502).\r\n" + c},
        {seUpdate, false, 422, "Serveren rapporterte en feil (kode 422) ved oppdatering av " + name + "."},
        {seDelete, false, 503, "Serveren har et problem (feilkode 503) ved sletting av " + name + "."},
        {seRetrieve, false, 409, "Serveren rapporterte en feil (kode 409) ved henting av " + name + "."},
        {sePostTo, false, 404, "Serveren kunne ikke motta " + name + " (404 – ressurs ikke funnet)."},
        {seGetListOf, false, 404, "Listen over " + name + " finnes ikke på serveren."},
        {seGetListOf, false, 500, "Serveren har et problem (feilkode 500) ved henting av liste over " + name + "."},
    };
    for (const TCase& t : cases) {
        TServerOperationResult r;
        r.Init(t.Op);
        r.Success = t.Success;
        r.StatusCode = t.Status;
        EXPECT_EQ(ServerResultMessage(r, name), t.Expected) << int(t.Op) << " " << t.Status;
    }

    // The same messages in English, the place holders filled alike.
    GLanguageOrganizer()->SetActiveCountry(44);
    TServerOperationResult r;
    r.Init(seUpdate);
    r.StatusCode = 422;
    EXPECT_EQ(ServerResultMessage(r, name), "The server reported an error (code 422) while updating " + name + ".");
    r.Init(seCreate);
    r.StatusCode = -1;
    EXPECT_EQ(ServerResultMessage(r, name), name + " is saved on this computer.\r\nLynvale has no contact with the server.\r\n"
                                                + OfflineContinueText());
}

TEST(ServerMessages, InitClearsTheRecord)
{
    TServerOperationResult r;
    r.Success = true;
    r.StatusCode = 201;
    r.ServerID = 17;
    r.ResponseBody = "{}";
    r.ErrorMessage = "x";
    r.Init(seDelete);
    EXPECT_EQ(r.Operation, seDelete);
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.StatusCode, 0);
    EXPECT_EQ(r.ServerID, 0);
    EXPECT_TRUE(r.ResponseBody.isEmpty());
    EXPECT_TRUE(r.ErrorMessage.isEmpty());
}

TEST_F(ServerTransport, DownloadWritesTheFileOn200AndIgnoresTheOnlineState)
{
    QTemporaryDir folder;
    const QString target = folder.filePath("lnv-reports.css");
    SetServerOnline(false);
    TRecordingNotifier rec;
    const QString address = Server->BaseUrl() + "resources/general/css/lnv-reports.css";
    EXPECT_TRUE(UrlRespondsOk(address));
    EXPECT_TRUE(DownloadServerFile(address, target));
    EXPECT_EQ(ReadFileIfAny(target),
              ReadFileIfAny(TDevServerProcess::DataFolder() + "/resources/general/css/lnv-reports.css"));
    EXPECT_TRUE(rec.Messages.isEmpty());
    EXPECT_FALSE(ServerOnline());
}

TEST_F(ServerTransport, AFailedDownloadKeepsTheOldCopyAndSaysWhy)
{
    QTemporaryDir folder;
    const QString target = folder.filePath("splash.png");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("offline copy");
    }
    TRecordingNotifier rec;
    const QString missing = Server->BaseUrl() + "resources/general/none.png";
    EXPECT_FALSE(UrlRespondsOk(missing));
    EXPECT_FALSE(DownloadServerFile(missing, target));
    ASSERT_EQ(rec.Messages.size(), 1);
    EXPECT_EQ(rec.Messages[0], TranslateText("ErrorTxt") + " 404\r\n" + missing + " "
                                   + TranslateText("NotFoundOnServerTxt"));
    EXPECT_EQ(ReadFileIfAny(target), "offline copy");

    const QString refused = QStringLiteral("http://127.0.0.1:%1/general/splash.png").arg(ClosedPort());
    EXPECT_FALSE(UrlRespondsOk(refused));
    EXPECT_FALSE(DownloadServerFile(refused, target));
    ASSERT_EQ(rec.Messages.size(), 2);
    EXPECT_EQ(rec.Messages[1], TranslateText("ErrorTxt") + " Lynvale server\r\n" + TranslateText("FileNotFoundTxt") + ": " + target);
    EXPECT_EQ(ReadFileIfAny(target), "offline copy");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"splash.png"});
    EXPECT_TRUE(ServerOnline());
}

TEST_F(ServerTransport, ADownloadTargetThatCannotBeCreatedRaises)
{
    QTemporaryDir folder;
    const QString address = Server->BaseUrl() + "resources/general/css/lnv-reports.css";
    EXPECT_THROW(DownloadServerFile(address, folder.filePath("no/such/folder/a.css")), ELynvaleException);
}

// A server listening on the shipped settings' port (tools/run.sh's stand-in, here one that
// refuses everything) is never reached by a test that points the program nowhere: the
// test executable reads its addresses from a port it chose, on which nothing listens.
TEST(TestOwnPorts, AProgramWithoutAServerOfItsOwnReachesNoneOnTheShippedPort)
{
    const TDeploymentSettings shipped = LoadDeploymentSettingsFile(
        QCoreApplication::applicationDirPath() + u'/' + DeploymentSettingsBaseName());
    const int shippedPort = QUrl(shipped.ProductionBaseURL).port();
    ASSERT_GT(shippedPort, 0);
    QTcpServer squatter;
    int contacts = 0;
    // Another process may hold the port already: that is the case this guards against too.
    squatter.listen(QHostAddress::LocalHost, quint16(shippedPort));
    QObject::connect(&squatter, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = squatter.nextPendingConnection()) {
            ++contacts;
            socket->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        }
    });
    SetServerOnline(true);
    EXPECT_NE(QUrl(ServerBaseURL()).port(), shippedPort);
    const TServerOutcome outcome = TServerHttp::Call(QStringLiteral("GET"), PingURL());
    EXPECT_FALSE(outcome.Answered()) << outcome.Status;
    EXPECT_EQ(outcome.Failure, TServerFailure::Refused);
    EXPECT_EQ(contacts, 0);
    SetServerOnline(true);
}

// A series holds back what its callers tell about a 5xx or a lost connection and tells the
// first of each cause once at its end, with the count; other messages and questions pass at
// once, and a series opened inside it joins it.
TEST_F(ServerTransport, ASeriesTellsARepeatedFailureOnceAndLetsOtherMessagesPass)
{
    TRecordingNotifier notifier;
    ASSERT_TRUE(Server->AddFault("api/ping/:3:status=500"));
    TServerCall call = PlainServerCall(PingURL());
    call.Accepted = {200};
    {
        TServerCallSeries series;
        UserNotifier().ShowMessage(QStringLiteral("before any call"));
        EXPECT_EQ(notifier.Messages, QStringList{QStringLiteral("before any call")});
        for (int i = 1; i <= 3; ++i) {
            TServerCallSeries inner;
            const TServerOutcome outcome = ServerCall(call);
            EXPECT_EQ(outcome.Status, 500);
            UserNotifier().ShowMessage(QStringLiteral("ping failed %1").arg(i));
        }
        EXPECT_EQ(UserNotifier().Ask(TDialogKind::YesNo, QStringLiteral("Go on"), QStringLiteral("?")), TDialogAnswer::Yes);
        EXPECT_EQ(notifier.Questions.size(), 1);
        EXPECT_TRUE(ServerCall(call).Ok());
        UserNotifier().ShowMessage(QStringLiteral("after a good call"));
        EXPECT_EQ(notifier.Messages.size(), 2);
        EXPECT_EQ(series.FailedCalls(), 3);
        EXPECT_FALSE(series.Stopped());
    }
    ASSERT_EQ(notifier.Messages.size(), 3) << notifier.Messages.join(u'|').toStdString();
    const QString summary = notifier.Messages[2];
    EXPECT_TRUE(summary.startsWith(QStringLiteral("ping failed 1\r\n\r\n"))) << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("ping failed 2")));
    EXPECT_TRUE(summary.contains(QStringLiteral("The server failed while handling the request (500 Internal Server Error)")));
    EXPECT_TRUE(summary.contains(QStringLiteral("3 calls to the server failed for this cause.")));
    EXPECT_EQ(&UserNotifier(), &notifier);
    EXPECT_TRUE(ServerOnline()); // a plain call's failure leaves the online state
}

// A user's action whose call failed is told in one message: what was not done, the
// program's own reason, what stays, and, when the server gave no answer, that it can be
// tried again; a reader's complaint about a garbled answer goes to the log only.
TEST_F(ServerTransport, AFailedActionIsToldOnceWithItsReasonAndWhatStays)
{
    UseShippedTexts(47);
    const QString crlf = QStringLiteral("\r\n");
    TServerCall lostCall = PlainServerCall(QStringLiteral("http://127.0.0.1:%1/api/ping/").arg(ClosedPort()));
    lostCall.Accepted = {200};
    const TServerOutcome lost = ServerCall(lostCall);
    EXPECT_TRUE(NoServerAnswer(lost));
    EXPECT_FALSE(lost.Reached);
    EXPECT_EQ(ServerActionFailedText(QStringLiteral("Ikke hentet."), lost, QStringLiteral("Listen står.")),
              QStringLiteral("Ikke hentet.") + crlf + TranslateText("ServerRefusedConnectionTxt") + crlf
                  + QStringLiteral("Listen står.") + crlf + TranslateText("TryAgainWhenServerReachableTxt"));

    TServerCall ping = PlainServerCall(PingURL());
    ping.Accepted = {200};
    ASSERT_TRUE(Server->AddFault(QStringLiteral("api/ping/:1:status=403")));
    const TServerOutcome refused = ServerCall(ping);
    EXPECT_FALSE(NoServerAnswer(refused));
    EXPECT_TRUE(refused.Reached);
    EXPECT_EQ(ServerActionFailedText(QStringLiteral("Ikke hentet."), refused, QString()),
              QStringLiteral("Ikke hentet.") + crlf + ServerStatusReasonText(403) + u'.');

    ping.ReadsAnswer = [](const QByteArray&) -> bool { throw std::runtime_error("Invalid JSON response at 3"); };
    const TServerOutcome garbled = ServerCall(ping);
    EXPECT_EQ(garbled.Failure, TServerFailure::Garbled);
    EXPECT_EQ(ServerFailureReason(garbled), TranslateText("ServerAnswerUnreadableTxt"));

    SetServerOnline(false);
    TServerCall asking = PlainServerCall(PingURL());
    asking.Online = TServerOnlineRule::AskOnly;
    const TServerOutcome offline = ServerCall(asking);
    EXPECT_TRUE(NoServerAnswer(offline));
    EXPECT_EQ(ServerFailureReason(offline), TranslateText("NoServerContactTxt"));
    for (const TServerOutcome& outcome : {lost, refused, garbled, offline}) {
        const QString text = ServerActionFailedText(QStringLiteral("Ikke hentet."), outcome, QString());
        for (const char* foreign : {"JSON", "http", "Nekta", "refused"})
            EXPECT_FALSE(text.contains(QLatin1String(foreign))) << foreign << ": " << text.toStdString();
    }
}

// An address whose token could not carry the user's ID goes nowhere: every form of call
// answers a local failure with the reason, sends nothing, waits for no retry and leaves
// the online state; a user's ID that fits reaches the same routes.
TEST_F(ServerTransport, AnIdTooWideForItsTokenSendsNothingAndSaysWhy)
{
    UseShippedTexts(47);
    const auto requests = [this] {
        QStringList lines = Server->SettledLogLines();
        lines.removeIf([](const QString& Line) { return Line.contains(QStringLiteral("/api/ping/")); });
        return lines;
    };
    const QStringList before = requests();
    const QString user9 = QStringLiteral("100001001");
    const QString user8 = QStringLiteral("12345678");

    TServerCall feedAdd = PlainServerCall(UserFeedAddURL(12345678));
    feedAdd.Method = "POST";
    feedAdd.Body = "{}";
    TServerCall backups;
    backups.Url = BackupListURL(100001001);
    backups.Online = TServerOnlineRule::AskOnly;
    const struct {
        const char* Name;
        TServerOutcome Outcome;
        QString Reason;
    } cases[] = {
        {"create, one attempt", TServerHttp::Call("POST", CreateStableURL(100001001), "{}", "application/json"),
         TokenRefusedText(user9, 8)},
        {"list, with retries", TServerHttp::CallWithRetry("GET", StableListURL(100001001), "", "", Recorder()),
         TokenRefusedText(user9, 8)},
        {"plain post", ServerCall(feedAdd), TokenRefusedText(user8, 7)},
        {"asking call", ServerCall(backups), TokenRefusedText(user9, 7)},
        {"retrying call", ServerCallWithRetry(backups, 3, Recorder()), TokenRefusedText(user9, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Outcome.Failure, TServerFailure::LocalFailure);
        EXPECT_EQ(c.Outcome.Status, HttpOtherError);
        EXPECT_EQ(c.Outcome.ErrorMessage, c.Reason);
        EXPECT_FALSE(c.Outcome.Reached);
        EXPECT_TRUE(c.Outcome.Online);
        EXPECT_EQ(ServerActionFailedText(QStringLiteral("Ikke sendt."), c.Outcome, QString()),
                  QStringLiteral("Ikke sendt.\r\n") + c.Reason);
    }
    EXPECT_TRUE(cases[0].Reason.startsWith(QStringLiteral("ID-en 100001001 er for lang"))) << cases[0].Reason.toStdString();
    EXPECT_TRUE(ServerOnline());
    EXPECT_TRUE(Retries.isEmpty());
    EXPECT_TRUE(Waits.isEmpty());
    // What the stable's creation tells: kept here, and why it did not go.
    EXPECT_EQ(ServerResultMessage(ServerOperationResult(seCreate, cases[0].Outcome), QStringLiteral("Stall «A»")),
              QStringLiteral("Stall «A» er lagret lokalt.\r\n") + cases[0].Reason);

    // Offline, the reason is still the token's: no later contact would send it.
    SetServerOnline(false);
    EXPECT_EQ(ServerCall(backups).ErrorMessage, TokenRefusedText(user9, 7));
    SetServerOnline(true);
    EXPECT_EQ(requests(), before);

    // The control: a user's ID that fits goes to the same routes.
    EXPECT_EQ(TServerHttp::Call("GET", StableListURL(KSampleUser)).Status, 200);
    backups.Url = BackupListURL(KSampleUser);
    EXPECT_EQ(ServerCall(backups).Status, 200);
    const QStringList after = requests();
    ASSERT_EQ(after.size(), before.size() + 2) << after.join(u'\n').toStdString();
    EXPECT_TRUE(after[before.size()].startsWith(QStringLiteral("GET /horse_api/stable/list/")));
    EXPECT_TRUE(after[before.size() + 1].startsWith(QStringLiteral("GET /lynvale/backup_list/")));
}

// A caller that tells a lost server itself takes the series' message over: the series
// keeps the outcome that stopped it and shows nothing at its end.
TEST_F(ServerTransport, ASeriesThatTheCallerTellsShowsNothing)
{
    TRecordingNotifier notifier;
    TServerCall lostCall = PlainServerCall(QStringLiteral("http://127.0.0.1:%1/api/ping/").arg(ClosedPort()));
    {
        TServerCallSeries series;
        for (int i = 0; i < 3; ++i) {
            TServerCallSeries inner;
            if (!ServerCall(lostCall).Ok())
                UserNotifier().ShowMessage(QStringLiteral("feed %1 failed").arg(i));
        }
        ASSERT_TRUE(series.Stopped());
        EXPECT_EQ(series.SkippedCalls(), 2);
        EXPECT_EQ(series.StopOutcome().Failure, TServerFailure::Refused);
        EXPECT_FALSE(series.StopOutcome().ErrorMessage.isEmpty());
        series.Handled();
    }
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join(u'|').toStdString();
}

// Every refusal the stand-in can answer has a plain reason with its number; a status no
// table knows is an unknown error named by its number.
TEST(ServerStatusReasons, EveryStatusOfTheStandInHasAPlainReason)
{
    UseShippedTexts(44);
    for (int status : {400, 403, 404, 405, 409, 413, 431, 500, 501, 503}) {
        const QString reason = ServerStatusReasonText(status);
        EXPECT_FALSE(reason.startsWith(QStringLiteral("Unknown error"))) << status;
        EXPECT_TRUE(reason.contains(QStringLiteral("(%1 %2)").arg(status).arg(HttpStatusText(status)))) << reason.toStdString();
    }
    EXPECT_EQ(ServerStatusReasonText(413), QStringLiteral("The request is larger than the server accepts (413 Payload Too Large)"));
    EXPECT_EQ(ServerStatusReasonText(418), QStringLiteral("Unknown error (status 418)"));
    TServerOutcome outcome;
    outcome.Failure = TServerFailure::BadStatus;
    outcome.Status = 503;
    EXPECT_TRUE(ServerFailureText(outcome).endsWith(QStringLiteral("not available at the moment; try again later (503 Service Unavailable)")))
        << ServerFailureText(outcome).toStdString();
    // In Norwegian the reason is Norwegian; HTTP's own phrase stays beside the number.
    GLanguageOrganizer()->SetActiveCountry(47);
    EXPECT_EQ(ServerStatusReasonText(413), QStringLiteral("Forespørselen er større enn serveren tar imot (413 Payload Too Large)"));
    EXPECT_EQ(ServerStatusReasonText(418), QStringLiteral("Ukjent feil (status 418)"));
    outcome.Failure = TServerFailure::Offline;
    EXPECT_EQ(ServerFailureText(outcome),
              QStringLiteral("Lynvale har ikke kontakt med serveren.\r\nDu kan arbeide videre – synkronisering skjer automatisk."));
}
