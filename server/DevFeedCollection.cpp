// The feed services: the catalogue of a user's feeds (JSON), single feed records, the
// user's own feeds (get, add, update, delete) and the feed-order list.
//
// The maker's feeds come from the data folder (feeds/feeds.xml, single feed documents
// feeds/<id>.xml, and feeds/removed.xml for the removed ones); a
// user's own feeds are kept in the state folder as userfeeds/<user>/<id>.xml, one
// uploaded feed document each, so they survive a restart. Own feeds get negative IDs
// from -1000001 downwards, unique over all users.

#include "DevMultipart.h"
#include "DevServer.h"

#include "foundation/core/SafeFiles.h"
#include "foundation/text/uJsonRoutines.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>

#include <functional>

namespace {

struct TDevFeed {
    int ID = 0;
    int UserID = 0;  // 0 for the maker's feeds
    QString Name;
    QString FeedType;
    int BrandID = 0;
    QString Source;  // empty for a user's own feed
    QDateTime Updated;
    QString Description;
    QString Url;
    QByteArray Document;  // the feed XML document (root "Feed")
};

QString ChildText(const QDomElement& e, const char* name)
{
    return e.firstChildElement(QString::fromLatin1(name)).text().trimmed();
}

// dd/mm/yyyy/hh/nn (the feed element's form); an invalid time when it is not one.
QDateTime ParseUpdated(const QString& text)
{
    const QStringList p = text.split(u'/');
    if (p.size() < 3)
        return {};
    const QDate date(p[2].toInt(), p[1].toInt(), p[0].toInt());
    const QTime time(p.size() > 3 ? p[3].toInt() : 0, p.size() > 4 ? p[4].toInt() : 0);
    return date.isValid() ? QDateTime(date, time.isValid() ? time : QTime(0, 0)) : QDateTime();
}

// A feed from a Feed element; false when it is not one.
bool FeedFromElement(const QDomElement& e, TDevFeed& feed)
{
    if (e.tagName() != QLatin1String("Feed"))
        return false;
    bool ok = false;
    feed.ID = ChildText(e, "VarnholdID").toInt(&ok);
    feed.Name = ChildText(e, "FeedName");
    feed.FeedType = ChildText(e, "FeedType");
    feed.BrandID = ChildText(e, "BrandID").toInt();
    feed.Source = ChildText(e, "FeedSource");
    feed.Updated = ParseUpdated(ChildText(e, "Updated"));
    feed.Description = ChildText(e, "UserText");
    feed.Url = ChildText(e, "FeedURL");
    QString text;
    QTextStream stream(&text);
    e.save(stream, 2);
    feed.Document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text.toUtf8();
    return ok || feed.UserID != 0;
}

class TDevFeedStore {
public:
    explicit TDevFeedStore(TDevServer& server) : FServer(server) {}

    // The maker's feeds, in file order. The data folder is read-only, so they are read
    // once, at the first request that needs them.
    const QList<TDevFeed>& MakerFeeds() const
    {
        if (!FMakerFeedsRead) {
            FMakerFeeds = ReadMakerFeeds();
            FMakerFeedsRead = true;
        }
        return FMakerFeeds;
    }

    QList<TDevFeed> ReadMakerFeeds() const
    {
        QList<TDevFeed> feeds;
        ForEachFeedElement("feeds.xml", [&feeds](const QDomElement& e) {
            TDevFeed feed;
            if (FeedFromElement(e, feed))
                feeds.append(feed);
        });
        // Single feed documents beside the catalogue file (feeds/<id>.xml).
        const QDir folder(QDir(FServer.Options().DataFolder).filePath(QStringLiteral("feeds")));
        for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
            if (info.fileName() == QLatin1String("feeds.xml") || info.fileName() == QLatin1String("removed.xml"))
                continue;
            QFile single(info.filePath());
            QDomDocument singleDoc;
            if (!single.open(QIODevice::ReadOnly) || !singleDoc.setContent(&single))
                continue;
            TDevFeed feed;
            if (FeedFromElement(singleDoc.documentElement(), feed))
                feeds.append(feed);
        }
        return feeds;
    }

    // ID, name and time of the feeds listed as removed.
    QList<TDevFeed> RemovedFeeds() const
    {
        QList<TDevFeed> feeds;
        ForEachFeedElement("removed.xml", [&feeds](const QDomElement& e) {
            TDevFeed feed;
            feed.ID = e.attribute(QStringLiteral("ID")).toInt();
            feed.Name = e.attribute(QStringLiteral("Name"));
            feed.Updated = QDateTime::fromString(e.attribute(QStringLiteral("Time")),
                                                 QStringLiteral("dd-MM-yyyy HH:mm"));
            feeds.append(feed);
        });
        return feeds;
    }

    // The own feeds of one user (all users for 0), by ID.
    QMap<int, TDevFeed> UserFeeds(int userID) const
    {
        QMap<int, TDevFeed> feeds;
        const QDir root(FServer.StateFolder(QStringLiteral("userfeeds")));
        const QStringList users = userID > 0 ? QStringList{QString::number(userID)}
                                             : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& user : users) {
            const QDir folder(root.filePath(user));
            for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.xml")}, QDir::Files)) {
                QFile file(info.filePath());
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray bytes = file.readAll();
                QDomDocument doc;
                if (!doc.setContent(bytes))
                    continue;
                TDevFeed feed;
                feed.UserID = user.toInt();
                if (!FeedFromElement(doc.documentElement(), feed))
                    continue;
                feed.ID = info.completeBaseName().toInt();
                feed.Source.clear();
                feed.Document = bytes;
                feeds.insert(feed.ID, feed);
            }
        }
        return feeds;
    }

    bool FindMakerFeed(int id, TDevFeed& feed) const
    {
        for (const TDevFeed& f : MakerFeeds()) {
            if (f.ID == id) {
                feed = f;
                return true;
            }
        }
        return false;
    }

    int NextUserFeedID() const
    {
        int lowest = -1000000;
        for (int id : UserFeeds(0).keys())
            lowest = std::min(lowest, id);
        return lowest - 1;
    }

    bool Store(int userID, int id, const QByteArray& document) const
    {
        return SaveFileAtomically(UserFeedFile(userID, id), document);
    }

    QString UserFeedFile(int userID, int id) const
    {
        return QDir(FServer.StateFolder(QStringLiteral("userfeeds/%1").arg(userID)))
            .filePath(QStringLiteral("%1.xml").arg(id));
    }

private:
    QString DataFile(const char* name) const
    {
        return QDir(FServer.Options().DataFolder).filePath(QStringLiteral("feeds/") + QLatin1String(name));
    }

    // Calls Visit for every Feed element of the data file Name; nothing when it cannot be read.
    void ForEachFeedElement(const char* name, const std::function<void(const QDomElement&)>& visit) const
    {
        QFile file(DataFile(name));
        QDomDocument doc;
        if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
            return;
        for (QDomElement e = doc.documentElement().firstChildElement(QStringLiteral("Feed")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("Feed")))
            visit(e);
    }

    TDevServer& FServer;
    mutable QList<TDevFeed> FMakerFeeds;
    mutable bool FMakerFeedsRead = false;
};

QString CatalogueRecord(const TDevFeed& feed)
{
    QStringList members{JsonNameValue(QStringLiteral("id"), QString::number(feed.ID)),
                        JsonNameValue(QStringLiteral("name"), JsonQuote(feed.Name)),
                        JsonNameValue(QStringLiteral("feed_type"), JsonQuote(feed.FeedType)),
                        JsonNameValue(QStringLiteral("brand_id"), QString::number(feed.BrandID))};
    if (!feed.Source.isEmpty())
        members.append(JsonNameValue(QStringLiteral("source"), JsonQuote(feed.Source)));
    members.append(JsonNameValue(QStringLiteral("updated"),
                                 JsonQuote(feed.Updated.date().toString(QStringLiteral("yyyy-MM-dd")))));
    return JsonQuote(QString::number(feed.ID)) + QStringLiteral(": {") + members.join(QStringLiteral(", "))
           + u'}';
}

// The server's feed record: the attributes and the Base64 of the feed document.
TDevResponse FeedRecord(const TDevFeed& feed)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("feed"));
    root.setAttribute(QStringLiteral("name"), feed.Name);
    root.setAttribute(QStringLiteral("description"),
                      feed.Description.isEmpty() ? QStringLiteral("Feed description missing") : feed.Description);
    root.setAttribute(QStringLiteral("url"), feed.Url.isEmpty() ? QStringLiteral("Feed URL missing") : feed.Url);
    root.setAttribute(QStringLiteral("brand_id"), feed.BrandID);
    QDomElement content = doc.createElement(QStringLiteral("content"));
    content.appendChild(doc.createTextNode(QString::fromLatin1(feed.Document.toBase64())));
    root.appendChild(content);
    doc.appendChild(root);
    return TDevResponse::Xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doc.toByteArray(1));
}

// The uploaded feed document; false with a reason when it is not a feed.
bool UploadedFeed(const TDevRequest& request, QByteArray& document, QString& reason)
{
    QMap<QString, TDevFormPart> fields;
    if (!ReadMultipartForm(request, fields, reason))
        return false;
    if (!fields.contains(QStringLiteral("content")) || !fields.contains(QStringLiteral("FeedID"))) {
        reason = QStringLiteral("The form needs the fields content and FeedID");
        return false;
    }
    QDomDocument doc;
    if (!doc.setContent(fields.value(QStringLiteral("content")).Data)
        || doc.documentElement().tagName() != QLatin1String("Feed")) {
        reason = QStringLiteral("The content is not a feed document");
        return false;
    }
    document = fields.value(QStringLiteral("content")).Data;
    if (!document.trimmed().startsWith("<?xml"))
        document.prepend("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    return true;
}

// Registers Handler for Pattern under every method (so it replaces the endpoint table's
// placeholder) and answers 405 to any method but Method.
void FeedRoute(TDevServer& server, const QByteArray& method, const QString& pattern, TDevHandler handler)
{
    server.Route("", pattern, [method, handler](const TDevRequest& request) {
        if (request.Method != method)
            return TDevResponse::Error(405, QStringLiteral("Use ") + QString::fromLatin1(method));
        return handler(request);
    });
}

} // namespace

void RegisterFeedCollectionRoutes(TDevServer& server)
{
    auto store = std::make_shared<TDevFeedStore>(server);

    // The catalogue: the maker's feeds in file order, then the user's own feeds.
    FeedRoute(server, "GET", "feed/userlist_json/{token}/", [store](const TDevRequest& request) {
        QStringList records;
        for (const TDevFeed& feed : store->MakerFeeds())
            records.append(CatalogueRecord(feed));
        for (const TDevFeed& feed : store->UserFeeds(request.UserID))
            records.append(CatalogueRecord(feed));
        return TDevResponse::Json(("{\n" + records.join(QStringLiteral(",\n")) + "\n}").toUtf8());
    });

    // One feed: a maker's feed, or one of the user's own; another user's feed is refused.
    FeedRoute(server, "GET", "feed/userget/{pairtoken}/", [store](const TDevRequest& request) {
        bool ok = false;
        const int id = request.Params.value(QStringLiteral("second")).toInt(&ok);
        if (!ok)
            return TDevResponse::Error(404, QStringLiteral("No such feed"));
        TDevFeed feed;
        if (store->FindMakerFeed(id, feed))
            return FeedRecord(feed);
        const QMap<int, TDevFeed> all = store->UserFeeds(0);
        if (!all.contains(id))
            return TDevResponse::Error(404, QStringLiteral("No such feed"));
        if (all.value(id).UserID != request.UserID)
            return TDevResponse::Error(403, QStringLiteral("The feed belongs to another user"));
        return FeedRecord(all.value(id));
    });

    FeedRoute(server, "GET", "feed/userfeed_get/{feedtoken}/{feedid:int}/", [store](const TDevRequest& request) {
        const int id = request.Params.value(QStringLiteral("feedid")).toInt();
        const QMap<int, TDevFeed> own = store->UserFeeds(request.UserID);
        if (!own.contains(id))
            return TDevResponse::Error(404, QStringLiteral("No such user feed"));
        return FeedRecord(own.value(id));
    });

    FeedRoute(server, "POST", "feed/userfeed_add/{feedtoken}/", [store](const TDevRequest& request) {
        QByteArray document;
        QString reason;
        if (!UploadedFeed(request, document, reason))
            return TDevResponse::Error(400, reason);
        const int id = store->NextUserFeedID();
        if (!store->Store(request.UserID, id, document))
            return TDevResponse::Error(500, QStringLiteral("Cannot store the feed"));
        return TDevResponse::Json(QStringLiteral("{\"result\": \"created\", \"feed_id\": %1}").arg(id).toUtf8(), 201);
    });

    FeedRoute(server, "POST", "feed/userfeed_update/{feedtoken}/{feedid:int}/", [store](const TDevRequest& request) {
        const int id = request.Params.value(QStringLiteral("feedid")).toInt();
        if (!store->UserFeeds(request.UserID).contains(id))
            return TDevResponse::Error(404, QStringLiteral("No such user feed"));
        QByteArray document;
        QString reason;
        if (!UploadedFeed(request, document, reason))
            return TDevResponse::Error(400, reason);
        if (!store->Store(request.UserID, id, document))
            return TDevResponse::Error(500, QStringLiteral("Cannot store the feed"));
        return TDevResponse::Json(QByteArray(), 204);
    });

    FeedRoute(server, "DELETE", "feed/delete_feed/{pairtoken}/", [store](const TDevRequest& request) {
        bool ok = false;
        const int id = request.Params.value(QStringLiteral("second")).toInt(&ok);
        if (!ok || !store->UserFeeds(request.UserID).contains(id))
            return TDevResponse::Error(404, QStringLiteral("No such user feed"));
        if (!QFile::remove(store->UserFeedFile(request.UserID, id)))
            return TDevResponse::Error(500, QStringLiteral("Cannot delete the feed"));
        return TDevResponse::Json(QByteArray(), 204);
    });

    // The feed-order list: every maker's feed with the time of its last change, then the
    // removed feeds with status 404.
    FeedRoute(server, "GET", "feed/userlist/{token}/", [store](const TDevRequest&) {
        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("feeds"));
        doc.appendChild(root);
        auto add = [&](const TDevFeed& feed, int code) {
            QDomElement e = doc.createElement(QStringLiteral("feed"));
            auto child = [&](const char* name, const QString& text) {
                QDomElement c = doc.createElement(QString::fromLatin1(name));
                c.appendChild(doc.createTextNode(text));
                e.appendChild(c);
            };
            child("name", feed.Name);
            child("varnhold_id", QString::number(feed.ID));
            child("time", feed.Updated.toString(QStringLiteral("dd-MM-yyyy HH:mm")));
            QDomElement status = doc.createElement(QStringLiteral("status"));
            status.setAttribute(QStringLiteral("code"), code);
            e.appendChild(status);
            root.appendChild(e);
        };
        for (const TDevFeed& feed : store->MakerFeeds())
            add(feed, 200);
        for (const TDevFeed& feed : store->RemovedFeeds())
            add(feed, 404);
        return TDevResponse::Xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doc.toByteArray(1));
    });
}
