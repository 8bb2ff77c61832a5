// Feed histories of the stand-in server, from the sample histories
// (data folder: feeds/events/<id>.json) of the sample feed documents (feeds/<id>.xml).

#include "DevServer.h"

#include <QDir>
#include <QFile>

namespace {

QString FeedsFolder(const TDevServer& server)
{
    return QDir(server.Options().DataFolder).filePath(QStringLiteral("feeds"));
}

// The feed ID carried as the second part of the pair token; -1 when it is no number.
int RequestedFeedID(const TDevRequest& request)
{
    bool ok = false;
    const int id = request.Params.value(QStringLiteral("second")).toInt(&ok);
    return ok ? id : -1;
}

bool ReadFile(const QString& fileName, QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

// GET feed/event_log/<pair token of user and feed ID>/: the feed's history as JSON; an
// empty history for a sample feed without one.
TDevResponse FeedEventLog(const TDevServer& server, const TDevRequest& request)
{
    const int id = RequestedFeedID(request);
    const QDir folder(FeedsFolder(server));
    if (id <= 0 || !folder.exists(QStringLiteral("%1.xml").arg(id)))
        return TDevResponse::Error(404, QStringLiteral("No feed %1").arg(request.Params.value(QStringLiteral("second"))));
    QByteArray history;
    if (!ReadFile(folder.filePath(QStringLiteral("events/%1.json").arg(id)), history))
        history = QByteArrayLiteral("{\"events\": []}");
    return TDevResponse::Json(history);
}

} // namespace

void RegisterFeedRoutes(TDevServer& server)
{
    // Registered for every method, so it replaces the table's placeholder; only GET is
    // answered. (Single feed records are served with the feed collection's routes.)
    const auto getOnly = [&server](TDevResponse (*handler)(const TDevServer&, const TDevRequest&)) {
        return [&server, handler](const TDevRequest& request) {
            if (request.Method != "GET")
                return TDevResponse::Error(405, QStringLiteral("Only GET is offered on ") + request.Path);
            return handler(server, request);
        };
    };
    server.Route("", QStringLiteral("feed/event_log/{pairtoken}/"), getOnly(FeedEventLog));
}
