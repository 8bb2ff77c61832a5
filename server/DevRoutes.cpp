// The server's basic services and the token patterns of the program's endpoint table.
// Endpoints whose behaviour is not built yet answer 501 after their tokens were read,
// so a broken token is refused on every path.

#include "DevServer.h"
#include "foundation/core/SafeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Paths of the endpoint table whose answers are added by the areas that use them.
const char* const TablePatterns[] = {
    "status/",
    "brand/list/{token}/",
    "feed/brand_edit_list/{token}/",
    "feed/userlist/{token}/",
    "feed/userlist_json/{token}/",
    "feed/userlist_async/{token}/",
    "feed/userfeed_list/{feedtoken}/",
    "feed/userfeed_get/{feedtoken}/{feedid:int}/",
    "feed/userfeed_add/{feedtoken}/",
    "feed/userfeed_update/{feedtoken}/{feedid:int}/",
    "feed/lynvale_upload/{token}/",
    "feed/editor_upload/{token}/",
    "feed/userget/{pairtoken}/",
    "feed/delete_feed/{pairtoken}/",
    "feed/event_log/{pairtoken}/",
    "feed/localized_text/{pairtoken}/{textkind}/{country:int}/",
    "feed/localized_text/{pairtoken}/{textkind}/",
    "feedcompany/brandlist/{token}/",
    "xml/organisations/",
    "api/organisation/{organisation}/logo_list/",
    "horse_api/stable/create/{token}/",
    "horse_api/stable/list/{token}/",
    "horse_api/stable/delete/{token}/{stable:int}/",
    "horse_api/stable/{token}/{stable:int}/",
    "horse_api/stable/update/{token}/{stable:int}/",
    "horse_api/horse/create/{token}/{stable:int}/",
    "horse_api/horse/delete/{token}/{horse:int}/",
    "horse_api/horse/{token}/{horse:int}/",
    "horse_api/horse/update/{token}/{horse:int}/",
    "horse_api/ration/create/{token}/{horse:int}/",
    "horse_api/ration/list/{token}/{horse:int}/",
    "horse_api/ration/update/{token}/{ration:int}/",
    "horse_api/ration/{token}/{ration:int}/",
    "horse_api/ration/delete/{token}/{ration:int}/",
    "horse_api/stable/{token}/{source:int}/transfer_horse/{target:int}/{horse:int}/",
    "horse_api/stable/static/{external}/",
    "horse_api/horse/static/{external}/",
    "horse_api/ration/static/{external}/",
    "horse/horse/stable/static/{external}/",
    "horse/horse/horse/static/{external}/",
    "horse/horse/ration/static/{external}/",
    "lynvale/create_backup_lynvale/{backuptoken}/",
    "lynvale/backup_list/{backuptoken}/",
    "lynvale/get_backup/{backuppair}/",
    "api/webhorse/list/{webtoken}/",
    "api/webhorse/count/{webtoken}/",
    "api/webhorse/get/{key}/",
    "api/webhorse/update_consultant/",
};

TDevResponse NotBuiltYet(const TDevRequest& request)
{
    return TDevResponse::Error(501, QStringLiteral("Not offered by the stand-in server yet: ")
                                        + request.Path);
}

// The usage log's limits: a report larger than KMaxUsageReport is refused (413); each
// user's log keeps its newest entries within KMaxUsageLog bytes and its newest
// KMaxRawUsageReports raw bodies.
constexpr qint64 KMaxUsageReport = 64 * 1024;
constexpr qint64 KMaxUsageLog = 1024 * 1024;
constexpr int KMaxRawUsageReports = 100;

// Appends Entry as one JSON line to the user's log; a log past its limit keeps its newest
// lines within half the limit.
bool AppendUsageEntry(TDevServer& server, int user, const QJsonObject& entry)
{
    const QString fileName = QDir(server.StateFolder("use_log")).filePath(QStringLiteral("%1.jsonl").arg(user));
    QFile file(fileName);
    if (!file.open(QIODevice::Append))
        return false;
    const QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact) + "\n";
    if (file.write(line) != line.size())
        return false;
    file.close();
    if (file.size() <= KMaxUsageLog)
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray log = file.readAll();
    file.close();
    qsizetype cut = 0;
    while (log.size() - cut > KMaxUsageLog / 2) {
        const qsizetype end = log.indexOf('\n', cut);
        if (end < 0 || end + 1 >= log.size())
            break;
        cut = end + 1;
    }
    return SaveFileAtomically(fileName, log.mid(cut));
}

// Keeps Body as the user's next raw report (use_log/raw/<user>/<n>.body, n one above the
// highest kept, from 1); only the newest KMaxRawUsageReports stay.
bool KeepRawUsageReport(TDevServer& server, int user, const QByteArray& body)
{
    QDir raw(server.StateFolder(QStringLiteral("use_log/raw/%1").arg(user)));
    QList<int> numbers;
    for (const QString& name : raw.entryList({QStringLiteral("*.body")}, QDir::Files)) {
        bool ok = false;
        const int n = name.chopped(5).toInt(&ok);
        if (ok)
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
    const int next = numbers.isEmpty() ? 1 : numbers.last() + 1;
    if (!SaveFileAtomically(raw.filePath(QStringLiteral("%1.body").arg(next)), body))
        return false;
    for (qsizetype i = 0; i + KMaxRawUsageReports - 1 < numbers.size(); ++i)
        QFile::remove(raw.filePath(QStringLiteral("%1.body").arg(numbers[i])));
    return true;
}

// POST use_log/add/<user>/<token4>/: the usage report. A byte-order mark and line ends
// around the JSON are dropped before it is read; the report goes one JSON line per report
// to use_log/<user>.jsonl and its raw body is kept as sent (KeepRawUsageReport). A refused
// report is logged without its body: its time, size and reason.
TDevResponse AddUsage(TDevServer& server, const TDevRequest& request)
{
    const auto refuse = [&server, &request](int Status, const QString& Reason) {
        QJsonObject entry;
        entry.insert("Received", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        entry.insert("Refused", Reason);
        entry.insert("Bytes", double(request.Body.size()));
        AppendUsageEntry(server, request.UserID, entry);
        return TDevResponse::Error(Status, Reason);
    };
    if (request.Body.size() > KMaxUsageReport)
        return refuse(413, QStringLiteral("A usage report is at most %1 bytes").arg(KMaxUsageReport));
    QByteArray text = request.Body;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (!doc.isObject())
        return refuse(400, QStringLiteral("The usage report is not a JSON object: ") + error.errorString());
    if (!KeepRawUsageReport(server, request.UserID, request.Body))
        return TDevResponse::Error(500, QStringLiteral("Cannot keep the usage report"));
    QJsonObject entry;
    entry.insert("Received", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    entry.insert("Report", doc.object());
    if (!AppendUsageEntry(server, request.UserID, entry))
        return TDevResponse::Error(500, QStringLiteral("Cannot store the usage report"));
    return TDevResponse::Json("{\"result\": \"ok\"}");
}

} // namespace

void RegisterBreedRoutes(TDevServer& server);
void RegisterHelpRoutes(TDevServer& server);

void RegisterBasicRoutes(TDevServer& server)
{
    for (const char* pattern : TablePatterns)
        server.Route("", QString::fromLatin1(pattern), NotBuiltYet);

    server.Route("GET", "api/ping/", [](const TDevRequest&) {
        return TDevResponse::Json("{\"status\": \"ok\"}");
    });
    server.Route("POST", "use_log/add/{user}/{token4}/",
                 [&server](const TDevRequest& request) { return AddUsage(server, request); });
    RegisterTranslationRoutes(server);
    RegisterBrandRoutes(server);
    RegisterOrganisationRoutes(server);
    RegisterFeedCollectionRoutes(server);
    RegisterBreedRoutes(server); // DevBreeds.cpp
    RegisterMirrorRoutes(server);
    RegisterBackupRoutes(server);
    RegisterWebHorseRoutes(server);
    RegisterStatusRoutes(server);
    RegisterHelpRoutes(server); // DevHelp.cpp
}
