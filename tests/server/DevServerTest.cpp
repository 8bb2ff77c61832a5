// The stand-in server's own behaviour: tokens, request log, served files and the fault
// mode for tests.
#include "common/StandInServerTest.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class StandInServer : public TStandInServerTest {
protected:
    void TearDown() override
    {
        SetHttpTimeScale(1.0);
        TStandInServerTest::TearDown();
    }

};

// A token of the kind-2 form made with a key the server does not hold.
QString ForeignToken(int userId)
{
    return ScrambleToHex(RandomChars(4) + ZeroPadded(QString::number(userId), 8),
                         QStringLiteral("this-is-not-the-shared-key-of-the-server"));
}

// Sends a raw request line (no client-side clean-up of the path) and returns the answer.
QByteArray RawGet(quint16 port, const QByteArray& path)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return QByteArray();
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(5000)) {
        answer += socket.readAll();
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            continue;
        const qsizetype at = answer.toLower().indexOf("content-length:");
        const qsizetype length = at < 0 ? 0 : answer.mid(at + 15, answer.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        if (answer.size() >= headEnd + 4 + length)
            break;
    }
    return answer;
}

QByteArray ReadAll(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The stand-in's sample data copied into Folder, with the users Added in its users list.
bool CopyDataWithUsers(const QString& Folder, const QList<int>& Added)
{
    const QDir data(Folder);
    QDirIterator it(TDevServerProcess::DataFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = data.filePath(QDir(TDevServerProcess::DataFolder()).relativeFilePath(from));
        if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::copy(from, to))
            return false;
    }
    QJsonObject users = QJsonDocument::fromJson(ReadAll(data.filePath("users.json"))).object();
    QJsonArray list = users.value("Users").toArray();
    for (const int user : Added)
        list.append(QJsonObject{{"UserID", user}, {"Name", QStringLiteral("User %1").arg(user)},
                                {"Email", QStringLiteral("u%1@example.org").arg(user)}, {"Country", 47}});
    users.insert("Users", list);
    QFile file(data.filePath("users.json"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(QJsonDocument(users).toJson()) > 0;
}

} // namespace

TEST_F(StandInServer, UsageReportWithAValidTokenIsStoredAndLoggedWithTheDecodedUser)
{
    const QString url = UseLogAddURL(1001);
    const THttpResult r = HttpPost(url, "{\"Stables\": 2, \"Horses\": 7}", "application/json");
    EXPECT_EQ(r.Status, 200) << r.BodyText().toStdString();
    const QString path = QUrl(url).path();
    EXPECT_TRUE(Server->WaitForLogLine("POST " + path + " user=1001 status=200"));

    const QByteArray stored = ReadAll(Server->StateFolder() + "/use_log/1001.jsonl");
    const QJsonObject entry = QJsonDocument::fromJson(stored.split('\n').first()).object();
    EXPECT_EQ(entry.value("Report").toObject().value("Horses").toInt(), 7);
}

TEST_F(StandInServer, ATokenMadeWithAnotherKeyIsRefused)
{
    const QString base = Server->BaseUrl();
    const QStringList refused = {
        base + "use_log/add/1001/" + ForeignToken(1001) + "/",
        base + "horse_api/stable/list/" + ForeignToken(1001) + "/",
        base + "horse_api/horse/" + ForeignToken(1001) + "/55/",
        base + "horse_api/stable/list/not-a-token/",
    };
    for (const QString& url : refused) {
        THttpRequest request;
        request.Method = url.contains("use_log") ? "POST" : "GET";
        request.Url = url;
        request.Body = "{}";
        request.ContentType = "application/json";
        EXPECT_EQ(HttpSend(request).Status, 403) << url.toStdString();
        EXPECT_TRUE(Server->WaitForLogLine(QUrl(url).path() + " user=- status=403"));
    }
}

TEST_F(StandInServer, EveryTokenFormDecodesToItsUserAndAnUnknownUserIsRefused)
{
    using TBuilder = std::function<QString(int)>;
    const QList<TBuilder> builders = {
        [](int u) { return StableListURL(u); },
        [](int u) { return HorseRationListURL(u, 12); },
        [](int u) { return BrandListURL(u); },
        [](int u) { return UserFeedGetURL(u, -3); },
        [](int u) { return ServerFeedGetURL(u, "4411"); },
        [](int u) { return BackupListURL(u); },
        [](int u) { return GetBackupURL(u, 6); },
        [](int u) { return WebHorseCountURL(u); },
    };
    for (const TBuilder& build : builders) {
        const QString known = build(1002);
        const THttpResult r = HttpGet(known);
        EXPECT_NE(r.Status, 403) << known.toStdString() << " " << r.BodyText().toStdString();
        EXPECT_TRUE(Server->WaitForLogLine(QUrl(known).path() + " user=1002 ")) << known.toStdString();

        const QString unknown = build(4242);
        EXPECT_EQ(HttpGet(unknown).Status, 403) << unknown.toStdString();
        EXPECT_TRUE(Server->WaitForLogLine(QUrl(unknown).path() + " user=4242 status=403"));
    }
}

// Every route with a path token takes the kind its address is built with. The user-feed
// token of a user the server knows (third key, like the kind-2 token) opens none of the
// kind-2 routes, and a kind-2 token none of the user-feed routes.
TEST_F(StandInServer, EachRouteTakesOnlyItsOwnTokenKind)
{
    const QString base = Server->BaseUrl();
    const QStringList kind2 = {
        "brand/list/%1/", "feed/brand_edit_list/%1/", "feed/userlist/%1/", "feed/userlist_json/%1/",
        "feed/userlist_async/%1/", "feed/lynvale_upload/%1/", "feed/editor_upload/%1/", "feedcompany/brandlist/%1/",
        "horse_api/stable/create/%1/", "horse_api/stable/list/%1/", "horse_api/stable/delete/%1/5/",
        "horse_api/stable/%1/5/", "horse_api/stable/update/%1/5/", "horse_api/horse/create/%1/5/",
        "horse_api/horse/delete/%1/5/", "horse_api/horse/%1/5/", "horse_api/horse/update/%1/5/",
        "horse_api/ration/create/%1/5/", "horse_api/ration/list/%1/5/", "horse_api/ration/update/%1/5/",
        "horse_api/ration/%1/5/", "horse_api/ration/delete/%1/5/", "horse_api/stable/%1/5/transfer_horse/6/7/",
    };
    ASSERT_EQ(kind2.size(), 23);
    const QStringList feedKind = {"feed/userfeed_list/%1/", "feed/userfeed_get/%1/5/", "feed/userfeed_add/%1/",
                                  "feed/userfeed_update/%1/5/", "lynvale/backup_list/%1/"};
    const auto status = [&](const QString& Path, const QString& Token) {
        return HttpGet(base + Path.arg(Token)).Status;
    };
    for (const QString& path : kind2) {
        EXPECT_EQ(status(path, UserFeedIdToken(1002)), 403) << path.toStdString();
        EXPECT_NE(status(path, UrlIdToken(1002, 2)), 403) << path.toStdString();
    }
    for (const QString& path : feedKind) {
        EXPECT_EQ(status(path, UrlIdToken(1002, 2)), 403) << path.toStdString();
        EXPECT_NE(status(path, UserFeedIdToken(1002)), 403) << path.toStdString();
    }
}

// A kind-2 token of user 1001 whose fourth random character is a digit d is, after the
// three characters of the user-feed form, "d00001001": with users d00001001 in the
// server's list, no user-feed or backup route may take it for one of them.
TEST(StandInServerTokens, ATokenOfOneFormNeverOpensAnotherUsersRoutes)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QList<int> added;
    for (int d = 1; d <= 9; ++d)
        added << d * 100000000 + 1001;
    ASSERT_TRUE(CopyDataWithUsers(data.path(), added));

    TDevServerProcess server({"--data", data.path()});
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const QString base = server.BaseUrl();
    const QStringList routes = {"feed/userfeed_list/%1/", "lynvale/backup_list/%1/"};
    for (const QString& route : routes) {
        for (int d = 1; d <= 9; ++d) {
            const QString token = ScrambleToHex(QStringLiteral("x;%") + QString::number(d) + ZeroPadded("1001", 8),
                                                TokenKeyOfKind(2));
            const THttpResult r = HttpGet(base + route.arg(token));
            EXPECT_EQ(r.Status, 403) << route.toStdString() << " " << d << ": " << r.BodyText().toStdString();
        }
        EXPECT_NE(HttpGet(base + route.arg(UserFeedIdToken(1001))).Status, 403) << "the token of its own form";
    }
}

// A token that carries an ID wider than its form, whole (the program makes none): each
// route refuses it as a bad token, though its whole ID is a user of the server, and never
// takes the digits of the form's width for another user (1001).
TEST(StandInServerTokens, ATokenOfAnIdWiderThanItsFormIsRefused)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(CopyDataWithUsers(data.path(), {1000001001, 100001001, 10001001}));
    TDevServerProcess server({"--data", data.path()});
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const auto carrying = [](const char* Text, int Kind) { return ScrambleToHex(QLatin1String(Text), TokenKeyOfKind(Kind)); };
    const struct {
        QByteArray Method;
        QString Path;
    } cases[] = {
        // 10 digits in the path form (8), 9 in the user-feed form (7), 8 in both IDs of the backup pair.
        {"GET", "horse_api/stable/list/" + carrying("abcd1000001001", 2) + "/"},
        {"GET", "horse_api/stable/" + carrying("abcd1000001001", 2) + "/5/"},
        {"POST", "use_log/add/1000001001/" + carrying("abcd1000001001", 4) + "/"},
        {"GET", "feed/userfeed_list/" + carrying("abc100001001", 3) + "/"},
        {"POST", "feed/userfeed_add/" + carrying("abc100001001", 3) + "/"},
        {"GET", "lynvale/backup_list/" + carrying("abc100001001", 3) + "/"},
        {"GET", "lynvale/get_backup/" + carrying("abc10001001:00000001", 3) + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Method.toStdString() + " " + c.Path.toStdString());
        THttpRequest request;
        request.Method = c.Method;
        request.Url = server.BaseUrl() + c.Path;
        request.Body = "{}";
        request.ContentType = QStringLiteral("application/json");
        const THttpResult r = HttpSend(request);
        EXPECT_EQ(r.Status, 403) << r.BodyText().toStdString();
        EXPECT_TRUE(r.BodyText().contains(QStringLiteral("Token refused"))) << r.BodyText().toStdString();
        EXPECT_TRUE(server.WaitForLogLine(QString::fromLatin1(c.Method) + " /" + c.Path + " user=- status=403"));
    }
    // The same users' tokens of their own width still open their routes.
    EXPECT_EQ(HttpGet(server.BaseUrl() + "lynvale/backup_list/" + UserFeedIdToken(1001) + "/").Status, 200);
    EXPECT_EQ(HttpGet(server.BaseUrl() + "horse_api/stable/list/" + UrlIdToken(10001001, 2) + "/").Status, 200);
}

TEST_F(StandInServer, APlainUserIdMustMatchItsToken)
{
    const QString base = Server->BaseUrl();
    const QString mismatch = base + "use_log/add/1002/" + UrlIdToken(1001, 4) + "/";
    EXPECT_EQ(HttpPost(mismatch, "{}", "application/json").Status, 403);
    EXPECT_EQ(HttpPost(UseLogAddURL(4242), "{}", "application/json").Status, 403);
    // The usage path takes the fourth key, not the third.
    const QString thirdKey = base + "use_log/add/1001/" + UrlIdToken(1001, 2) + "/";
    EXPECT_EQ(HttpPost(thirdKey, "{}", "application/json").Status, 403);
}

TEST_F(StandInServer, PingAndTheTranslationTable)
{
    EXPECT_EQ(HttpGet(PingURL()).Status, 200);
    const THttpResult r = HttpGet(Server->BaseUrl() + "api/translation/global/");
    ASSERT_EQ(r.Status, 200);
    TLanguageOrganizer organizer;
    organizer.LoadFromBytes(r.Body);
    ASSERT_TRUE(organizer.HasCountry(44));
    EXPECT_EQ(organizer.GTCountry("ErrorTxt", 44), "Error");
    EXPECT_EQ(organizer.GTCountry("ContinueTxt", 44), "Continue");
    EXPECT_TRUE(Server->WaitForLogLine("GET /api/translation/global/ user=- status=200"));
}

TEST_F(StandInServer, ResourceFilesAreServedFromTheDataFolderOnly)
{
    const THttpResult css = HttpGet(Server->BaseUrl() + "resources/general/css/lnv-reports.css");
    EXPECT_EQ(css.Status, 200);
    EXPECT_EQ(css.Body, ReadAll(TDevServerProcess::DataFolder() + "/resources/general/css/lnv-reports.css"));
    EXPECT_EQ(css.ContentType, "text/css");
    EXPECT_EQ(HttpGet(Server->BaseUrl() + "resources/general/none.css").Status, 404);
    EXPECT_EQ(HttpGet(Server->BaseUrl() + "resources/general/").Status, 404);
    EXPECT_EQ(HttpGet(Server->BaseUrl() + "no/such/path/").Status, 404);

    for (const QByteArray path : {"/resources/../users.json", "/resources/general/%2e%2e/%2e%2e/users.json",
                                  "/resources/..%2fusers.json", "/resources/general/..\\..\\users.json"}) {
        const QByteArray answer = RawGet(Server->Port(), path);
        EXPECT_FALSE(answer.startsWith("HTTP/1.1 200")) << path.constData();
        EXPECT_FALSE(answer.contains("UserID")) << path.constData();
    }
}

TEST_F(StandInServer, FaultModeAnswersTheNextRequestsUnderAPrefix)
{
    ASSERT_TRUE(Server->AddFault("api/ping/:2:status=503"));
    EXPECT_EQ(HttpGet(PingURL()).Status, 503);
    EXPECT_EQ(HttpGet(PingURL()).Status, 503);
    EXPECT_EQ(HttpGet(PingURL()).Status, 200);
    EXPECT_TRUE(Server->WaitForLogLine("GET /api/ping/ user=- status=503 fault=status"));

    ASSERT_TRUE(Server->AddFault("api/translation/:1:badbody"));
    const THttpResult broken = HttpGet(Server->BaseUrl() + "api/translation/global/");
    EXPECT_EQ(broken.Status, 200);
    EXPECT_FALSE(QDomDocument().setContent(broken.Body));
    const THttpResult whole = HttpGet(Server->BaseUrl() + "api/translation/global/");
    EXPECT_TRUE(QDomDocument().setContent(whole.Body));

    ASSERT_TRUE(Server->AddFault("api/ping/:1:badbody"));
    const THttpResult brokenJson = HttpGet(PingURL());
    QJsonParseError error;
    QJsonDocument::fromJson(brokenJson.Body, &error);
    EXPECT_NE(error.error, QJsonParseError::NoError) << brokenJson.Body.constData();

    SetHttpTimeScale(0.05);
    ASSERT_TRUE(Server->AddFault("api/ping/:1:delay=8000"));
    const THttpResult late = HttpGet(PingURL(), THttpTimeouts{5000, 5000, 15000});
    EXPECT_EQ(late.Status, HttpNetworkError);
    EXPECT_TRUE(late.TimedOut);
    EXPECT_TRUE(Server->WaitForLogLine("GET /api/ping/ user=- status=200 fault=delay"));
    SetHttpTimeScale(1.0);
    EXPECT_EQ(HttpGet(PingURL()).Status, 200);

    EXPECT_EQ(HttpPost(Server->BaseUrl() + "_devserver/fault/", "api/:x:status=503", "text/plain").Status, 400);
}

TEST(StandInServerStart, FaultsOnlyWithTheStartFlag)
{
    TDevServerProcess plain({}, false);
    ASSERT_TRUE(plain.Start()) << plain.Error().toStdString();
    EXPECT_FALSE(plain.AddFault("api/ping/:1:status=503"));
    EXPECT_EQ(HttpGet(plain.BaseUrl() + "api/ping/").Status, 200);

    TDevServerProcess scripted({"--fault", "api/ping/:1:status=500"}, false);
    ASSERT_TRUE(scripted.Start()) << scripted.Error().toStdString();
    EXPECT_EQ(HttpGet(scripted.BaseUrl() + "api/ping/").Status, 500);
    EXPECT_EQ(HttpGet(scripted.BaseUrl() + "api/ping/").Status, 200);
}

TEST(StandInServerStart, RefusesToStartWithoutItsSettingsOrData)
{
    TDevServerProcess noSettings({"--settings", "/nonexistent/lynvale3-deployment.ini"});
    EXPECT_FALSE(noSettings.Start());
    TDevServerProcess noData({"--data", "/nonexistent/data"});
    EXPECT_FALSE(noData.Start());
}
