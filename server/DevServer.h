#pragma once
// The stand-in server: an HTTP server on loopback that answers the program's REST paths
// from a sample data folder (read-only) and a state folder (what users upload or
// create, kept as files). Routes are registered by path pattern; every token segment
// of a pattern is decoded before the handler runs, and a token that does not decode to
// a known sample user is refused with 403. One line per request goes to standard output.
//
// Route patterns are relative paths ending in "/", made of literal segments and
// placeholders:
//   {name}          any one segment, in Params[name]
//   {name:int}      a decimal integer segment (else 404)
//   {user}          a plain user ID that must be a known user (else 403)
//   {token}         an ID token of kinds 0, 1, 2 (4 random characters + 8-digit ID)
//   {token4}        an ID token made with the fourth key (usage counts)
//   {pairtoken}     a kind-3 token of "user:second" (Params["second"])
//   {webtoken}      a kind-3 token of the web-horse pair "user:99" / "user:999"
//   {feedtoken}     a user-feed token (3 random characters + 7-digit ID, third key)
//   {backuptoken}   a backup token (as the user-feed token)
//   {backuppair}    a backup token of "user7:backup7" (Params["second"])
// A pattern holds at most one user-bearing segment besides {user}; when {user} and a
// token both occur, the token must carry the same user.

#include "DevUsers.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>
#include <memory>

class TDevTokenReader;
class TDevHttpConnection;

struct TDevRequest {
    QByteArray Method;
    QString Path;                    // without the leading "/"
    QStringList Segments;
    QUrlQuery Query;
    QByteArray Body;
    QByteArray ContentType;
    static constexpr int NoUser = -2147483647 - 1;
    int UserID = NoUser;             // the user of the path's token or user segment
    QMap<QString, QString> Params;   // named segments, decoded
};

struct TDevResponse {
    int Status = 200;
    QByteArray Body;
    QByteArray ContentType = "application/json";

    static TDevResponse Json(const QByteArray& body, int status = 200);
    static TDevResponse Text(const QString& text, int status = 200);
    static TDevResponse Xml(const QByteArray& body, int status = 200);
    // A JSON body {"error": message}.
    static TDevResponse Error(int status, const QString& message);
};

using TDevHandler = std::function<TDevResponse(const TDevRequest&)>;

// A fault that the test mode injects: the next Count requests under Prefix are answered
// with Status, after DelayMs, or with a body that is cut in half (not valid JSON/XML), or
// get no answer at all: the connection is cut (a server that went away).
struct TDevFault {
    QString Prefix;
    int Count = 1;
    int Status = 0;      // > 0: answer this status with a small JSON body
    int DelayMs = 0;     // > 0: hold the answer back this long
    bool BadBody = false;
    bool Drop = false;

    // "PREFIX:COUNT:status=N", "PREFIX:COUNT:delay=MS", "PREFIX:COUNT:badbody" or
    // "PREFIX:COUNT:drop".
    static bool Parse(const QString& spec, TDevFault& fault, QString& error);
};

struct TDevServerOptions {
    QString DataFolder;
    QString StateFolder;
    QString SettingsFile;
    bool FaultMode = false;
    int IdleMs = 30000;   // an idle connection is closed after this long
};

class TDevServer final : public QObject {
    Q_OBJECT
public:
    explicit TDevServer(const TDevServerOptions& options);
    ~TDevServer() override;

    // Reads the users and the settings; false with Error when the server cannot run.
    bool Prepare(QString& error);
    // Listens on Address; the port in use, 0 when it cannot listen.
    quint16 Listen(const QHostAddress& address, quint16 port);

    // Registers Handler for Method ("" = any method) and Pattern. A later registration
    // of the same method and pattern replaces the earlier one.
    void Route(const QByteArray& method, const QString& pattern, TDevHandler handler);
    void AddFault(const TDevFault& fault);
    void ClearFaults();

    const TDevServerOptions& Options() const { return FOptions; }
    const TDevUsers& Users() const { return FUsers; }
    // The path prefix under which the resource-server files are served ("" = root).
    QString ResourcePrefix() const { return FResourcePrefix; }
    void SetResourcePrefix(const QString& prefix);

    // A folder of the state tree, created when missing.
    QString StateFolder(const QString& relative) const;
    // A token sent outside the path (a query item, a form field) read as the placeholder
    // Kind reads it ("token", "webtoken" ...): the known user it carries, or false with Why.
    bool ReadUserToken(const QString& kind, const QString& token, int& user, QString& why) const;

    // Answers a whole request read by Connection (faults, dispatch, log line); Close: the
    // connection closes after the answer.
    void Answer(TDevHttpConnection& connection, TDevRequest& request, bool close);
    // The log line of a request refused while it was read (Target as sent).
    void LogRefusal(const QByteArray& method, const QByteArray& target, int status) const;

private:
    struct TRoute {
        QByteArray Method;
        QStringList Pattern;
        TDevHandler Handler;
    };

    TDevResponse Dispatch(TDevRequest& request);
    TDevResponse ServeResource(const TDevRequest& request) const;
    // -1 when Route does not fit Request, else the number of its literal segments.
    int LiteralScore(const TRoute& route, const TDevRequest& request) const;
    // Reads the placeholders of Route; false with Refusal (403) for a refused token or user.
    bool ReadSegments(const TRoute& route, TDevRequest& request, TDevResponse& refusal) const;
    bool ApplyFaultControl(const TDevRequest& request, TDevResponse& response);
    void Log(const TDevRequest& request, int status, const QString& note) const;
    void WriteLogLine(const QByteArray& method, const QString& path, const QString& user, int status,
                      const QString& note) const;

    QTcpServer FListener;
    bool FListening = false;
    TDevServerOptions FOptions;
    TDevUsers FUsers;
    std::unique_ptr<TDevTokenReader> FTokens;
    QList<TRoute> FRoutes;
    QList<TDevFault> FFaults;
    QString FResourcePrefix;
};

// Registers the routes of the server's basic services (ping, translations, usage
// counts, fault control) and the token patterns of the program's endpoint table.
void RegisterBasicRoutes(TDevServer& server);
// Registers "api/translation/global/": the LanguageOrganizer document of the sample
// translation tables (data folder: translations/<country>/<area>.txt).
void RegisterTranslationRoutes(TDevServer& server);
// Registers "brand/list/<token>/": the sample brand catalogue (data folder:
// brands/brandlist.xml).
void RegisterBrandRoutes(TDevServer& server);
// Registers "feed/brand_edit_list/{token}/" and "api/organisation/{organisation}/logo_list/":
// the users' brand edit rights and the organisations' logo lists (organisations.json).
void RegisterOrganisationRoutes(TDevServer& server);
// The brands User may edit (organisations.json; entries that are no whole number left out).
QList<int> DevUserEditBrands(const TDevServer& server, int userID);
// Registers the feed collection's services: the catalogue of a user's feeds, single feed
// records of the catalogue and of the user's own feeds (replacing the "feed/userget/"
// route above), the user feeds, the feed-order list, and the feed editor's publishing,
// deleting, event logs and texts per country (data folder: feeds/; state folder:
// userfeeds/<user>/<id>.xml, editorfeeds/, feedevents/, feedtexts/).
void RegisterFeedCollectionRoutes(TDevServer& server);
// Registers the server's copy of stables, horses and rations and the published pages
// (horse_api/..., horse/horse/.../static/...; state folder: mirror/).
void RegisterMirrorRoutes(TDevServer& server);
// Registers the users' backups (lynvale/...; data folder: backups/, state folder: backups/).
void RegisterBackupRoutes(TDevServer& server);
// Registers the web horses (api/webhorse/...; state folder: webhorses/, seeded from the
// data folder's webhorses/).
void RegisterWebHorseRoutes(TDevServer& server);

// The status endpoint (DevStatus.cpp).
void RegisterStatusRoutes(TDevServer& server);
