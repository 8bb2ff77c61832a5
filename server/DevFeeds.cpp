// Single feed records and feed histories of the stand-in server, from the sample feed
// documents (data folder: feeds/<id>.xml, a Feed document per kg dry matter) and the
// sample histories (feeds/events/<id>.json).

#include "DevServer.h"

#include "XMLRoutines.h"
#include "uBase64.h"

#include <QDir>
#include <QDomDocument>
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

// GET feed/userget/<pair token of user and feed ID>/: the feed record, an element "feed"
// with the attributes name, description, url and brand_id and the child "content", the
// Base64 of the feed document.
TDevResponse FeedRecord(const TDevServer& server, const TDevRequest& request)
{
    const int id = RequestedFeedID(request);
    QByteArray document;
    if (id <= 0 || !ReadFile(QDir(FeedsFolder(server)).filePath(QStringLiteral("%1.xml").arg(id)), document))
        return TDevResponse::Error(404, QStringLiteral("No feed %1").arg(request.Params.value(QStringLiteral("second"))));

    QDomDocument feed;
    if (!feed.setContent(document))
        return TDevResponse::Error(500, QStringLiteral("The sample feed %1 is no XML document").arg(id));
    const QDomElement root = feed.documentElement();
    const auto child = [&root](const char* tag) { return root.firstChildElement(QString::fromLatin1(tag)).text(); };
    const QString description = child("UserText");
    const QString url = child("FeedURL");

    const QString body = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + XmlStartTagOpen(QStringLiteral("feed"))
                         + XmlAttribute(QStringLiteral("name"), child("FeedName"))
                         + XmlAttribute(QStringLiteral("description"),
                                        description.isEmpty() ? QStringLiteral("Feed description missing") : description)
                         + XmlAttribute(QStringLiteral("url"), url.isEmpty() ? QStringLiteral("Feed URL missing") : url)
                         + XmlAttribute(QStringLiteral("brand_id"), child("BrandID").trimmed()) + XmlTagClose()
                         + QStringLiteral("\r\n  <content>\r\n") + EncodeBase64Bytes(document)
                         + QStringLiteral("\r\n  </content>\r\n</feed>\r\n");
    return TDevResponse::Xml(body.toUtf8());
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
    // Registered for every method, so they replace the table's placeholders; only GET
    // is answered.
    const auto getOnly = [&server](TDevResponse (*handler)(const TDevServer&, const TDevRequest&)) {
        return [&server, handler](const TDevRequest& request) {
            if (request.Method != "GET")
                return TDevResponse::Error(405, QStringLiteral("Only GET is offered on ") + request.Path);
            return handler(server, request);
        };
    };
    server.Route("", QStringLiteral("feed/userget/{pairtoken}/"), getOnly(FeedRecord));
    server.Route("", QStringLiteral("feed/event_log/{pairtoken}/"), getOnly(FeedEventLog));
}
