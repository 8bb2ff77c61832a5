// The feed services: the catalogue of a user's feeds (JSON), single feed records, the
// user's own feeds (get, add, update, delete) and the feed-order list.
//
// The maker's feeds come from the data folder (feeds/feeds.xml, single feed documents
// feeds/<id>.xml, and feeds/removed.xml for the removed ones); a
// user's own feeds are kept in the state folder as userfeeds/<user>/<id>.xml, one
// uploaded feed document each, so they survive a restart. Own feeds get negative IDs
// from -1000001 downwards, unique over all users.
//
// The feed editor's services: feeds that brand owners publish (state folder
// editorfeeds/<id>.xml, new ones from 9001) overlay the maker's feeds in the catalogue and
// the single feed records; a deleted maker's feed is marked in editorfeeds/deleted/<id>.
// A feed's event log is its sample history (data folder feeds/events/<id>.json) and the
// events stored since (state folder feedevents/<id>.json); its texts per country are the
// samples (feeds/texts/<id>.json: kind -> country -> text) with what was sent since
// (state folder feedtexts/<id>/<kind>.json).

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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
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

// The feeds stored as "<ID>.xml" in Folder, each with its own document and the ID of its
// file name; unreadable files, and with Whole also feeds the reader refuses, are passed over.
QList<TDevFeed> StoredFeeds(const QDir& Folder, bool Whole, int UserID = 0)
{
    QList<TDevFeed> feeds;
    for (const QFileInfo& info : Folder.entryInfoList({QStringLiteral("*.xml")}, QDir::Files)) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        QDomDocument doc;
        if (!doc.setContent(bytes))
            continue;
        TDevFeed feed;
        feed.UserID = UserID;
        if (!FeedFromElement(doc.documentElement(), feed) && Whole)
            continue;
        feed.ID = info.completeBaseName().toInt();
        feed.Document = bytes;
        feeds.append(feed);
    }
    return feeds;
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
        for (const QString& user : users)
            for (TDevFeed& feed : StoredFeeds(QDir(root.filePath(user)), true, user.toInt())) {
                feed.Source.clear();
                feeds.insert(feed.ID, feed);
            }
        return feeds;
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

    // ---- the feed editor's overlay ----

    QString EditorFolder() const { return FServer.StateFolder(QStringLiteral("editorfeeds")); }

    QMap<int, TDevFeed> PublishedFeeds() const
    {
        QMap<int, TDevFeed> feeds;
        for (const TDevFeed& feed : StoredFeeds(QDir(EditorFolder()), false))
            feeds.insert(feed.ID, feed);
        return feeds;
    }

    QSet<int> DeletedFeeds() const
    {
        QSet<int> ids;
        const QDir folder(FServer.StateFolder(QStringLiteral("editorfeeds/deleted")));
        for (const QString& name : folder.entryList(QDir::Files))
            ids.insert(name.toInt());
        return ids;
    }

    // The maker's feeds with the published ones over them, less the deleted ones; new
    // published feeds after them by ID.
    QList<TDevFeed> CatalogueFeeds() const
    {
        QMap<int, TDevFeed> published = PublishedFeeds();
        const QSet<int> deleted = DeletedFeeds();
        QList<TDevFeed> feeds;
        for (const TDevFeed& feed : MakerFeeds()) {
            if (deleted.contains(feed.ID))
                continue;
            feeds.append(published.contains(feed.ID) ? published.take(feed.ID) : feed);
        }
        for (const TDevFeed& feed : published)
            if (!deleted.contains(feed.ID))
                feeds.append(feed);
        return feeds;
    }

    bool FindCatalogueFeed(int id, TDevFeed& feed) const
    {
        for (const TDevFeed& f : CatalogueFeeds()) {
            if (f.ID == id) {
                feed = f;
                return true;
            }
        }
        return false;
    }

    int NextPublishedID() const
    {
        int highest = 9000;
        for (int id : PublishedFeeds().keys())
            highest = std::max(highest, id);
        return highest + 1;
    }

    bool StorePublished(int id, const QByteArray& document) const
    {
        QFile::remove(QDir(FServer.StateFolder(QStringLiteral("editorfeeds/deleted"))).filePath(QString::number(id)));
        return SaveFileAtomically(QDir(EditorFolder()).filePath(QStringLiteral("%1.xml").arg(id)), document);
    }

    bool MarkDeleted(int id) const
    {
        QFile::remove(QDir(EditorFolder()).filePath(QStringLiteral("%1.xml").arg(id)));
        return SaveFileAtomically(
            QDir(FServer.StateFolder(QStringLiteral("editorfeeds/deleted"))).filePath(QString::number(id)),
            QByteArray("deleted\n"));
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


// ---- the feed editor's services ----

const QStringList& TextKinds()
{
    static const QStringList kinds{QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("url")};
    return kinds;
}

const QList<int>& TextCountries()
{
    static const QList<int> codes{1, 31, 33, 34, 36, 44, 45, 46, 47, 48, 49, 353, 358, 420};
    return codes;
}

// A JSON string with "/" as "\/", CR and LF as "\r" and "\n" and every other character
// outside printable ASCII as \uXXXX (the form the maker's server writes).
QString ServerJsonString(const QString& text)
{
    QString quoted = JsonQuote(text, TJsonEscaping::Ascii);
    quoted.replace(QStringLiteral("\\u000D"), QStringLiteral("\\r"));
    quoted.replace(QStringLiteral("\\u000A"), QStringLiteral("\\n"));
    quoted.replace(QStringLiteral("/"), QStringLiteral("\\/"));
    return quoted;
}

QJsonObject ReadJsonObject(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString EventsFile(const TDevServer& server, int id)
{
    return QDir(server.StateFolder(QStringLiteral("feedevents"))).filePath(QStringLiteral("%1.json").arg(id));
}

// Appends an event of Type by the request's user, today, to the feed's stored events.
bool AddFeedEvent(const TDevServer& server, const TDevRequest& request, int id, const QString& type,
                  const QString& description)
{
    QFile file(EventsFile(server, id));
    QJsonArray events;
    if (file.open(QIODevice::ReadOnly))
        events = QJsonDocument::fromJson(file.readAll()).array();
    file.close();
    const TDevUser* user = server.Users().Find(request.UserID);
    events.append(QJsonObject{{QStringLiteral("event_type"), type},
                              {QStringLiteral("name"), user ? user->Name : QString::number(request.UserID)},
                              {QStringLiteral("date"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))},
                              {QStringLiteral("description"), description}});
    return SaveFileAtomically(EventsFile(server, id), QJsonDocument(events).toJson());
}

// The pair token's feed ID; -1 when it is no number.
int PairFeedID(const TDevRequest& request)
{
    bool ok = false;
    const int id = request.Params.value(QStringLiteral("second")).toInt(&ok);
    return ok ? id : -1;
}

// The catalogue feed of the pair token that the user may edit: 404 unknown, 403 another
// brand's; false with that answer.
bool EditableFeed(const TDevServer& server, const TDevFeedStore& store, const TDevRequest& request, TDevFeed& feed,
                  TDevResponse& refusal)
{
    if (!store.FindCatalogueFeed(PairFeedID(request), feed)) {
        refusal = TDevResponse::Error(404, QStringLiteral("No such feed"));
        return false;
    }
    if (!DevUserEditBrands(server, request.UserID).contains(feed.BrandID)) {
        refusal = TDevResponse::Error(403, QStringLiteral("The feed belongs to a brand the user may not edit"));
        return false;
    }
    return true;
}

// POST feed/lynvale_upload/<token>/: the form "feed_id", "xml_file", "update_log". ID 0:
// a new feed, 202 with its ID as text; a known ID: replaced, 204.
TDevResponse UploadEditorFeed(const TDevServer& server, const TDevFeedStore& store, const TDevRequest& request)
{
    QMap<QString, TDevFormPart> parts;
    QString reason;
    if (!ReadMultipartForm(request, parts, reason))
        return TDevResponse::Error(400, reason);
    for (const char* name : {"feed_id", "xml_file", "update_log"})
        if (!parts.contains(QString::fromLatin1(name)))
            return TDevResponse::Error(400, QStringLiteral("The form needs the part ") + QString::fromLatin1(name));
    bool ok = false;
    const int id = QString::fromUtf8(parts.value(QStringLiteral("feed_id")).Data).trimmed().toInt(&ok);
    if (!ok || id < 0)
        return TDevResponse::Error(400, QStringLiteral("feed_id is no feed ID"));
    QDomDocument doc;
    if (!doc.setContent(parts.value(QStringLiteral("xml_file")).Data) ||
        doc.documentElement().tagName() != QLatin1String("Feed"))
        return TDevResponse::Error(400, QStringLiteral("xml_file is not a feed document"));
    TDevFeed sent;
    FeedFromElement(doc.documentElement(), sent);
    const QList<int> brands = DevUserEditBrands(server, request.UserID);
    if (!brands.contains(sent.BrandID))
        return TDevResponse::Error(403, QStringLiteral("The user may not edit brand %1").arg(sent.BrandID));
    int stored = id;
    if (id != 0) {
        TDevFeed existing;
        if (!store.FindCatalogueFeed(id, existing))
            return TDevResponse::Error(404, QStringLiteral("No feed %1").arg(id));
        if (!brands.contains(existing.BrandID))
            return TDevResponse::Error(403, QStringLiteral("The user may not edit brand %1").arg(existing.BrandID));
    } else {
        stored = store.NextPublishedID();
    }
    // The stored document carries the server's ID.
    QDomElement idElement = doc.documentElement().firstChildElement(QStringLiteral("VarnholdID"));
    if (idElement.isNull())
        idElement = doc.documentElement().appendChild(doc.createElement(QStringLiteral("VarnholdID"))).toElement();
    while (idElement.hasChildNodes())
        idElement.removeChild(idElement.firstChild());
    idElement.appendChild(doc.createTextNode(QString::number(stored)));
    QString text;
    QTextStream stream(&text);
    doc.documentElement().save(stream, 2);
    if (!store.StorePublished(stored, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text.toUtf8()))
        return TDevResponse::Error(500, QStringLiteral("Cannot store the feed"));
    AddFeedEvent(server, request, stored, id == 0 ? QStringLiteral("New feed") : QStringLiteral("Update content"),
                 QString::fromUtf8(parts.value(QStringLiteral("update_log")).Data));
    if (id == 0) {
        TDevResponse created = TDevResponse::Text(QString::number(stored), 202);
        created.ContentType = "text/plain";
        return created;
    }
    return TDevResponse::Json(QByteArray(), 204);
}

// GET feed/event_log/<pair token>/: the sample history and the stored events.
TDevResponse EditorFeedEventLog(const TDevServer& server, const TDevFeedStore& store, const TDevRequest& request)
{
    const int id = PairFeedID(request);
    TDevFeed feed;
    const QDir samples(QDir(server.Options().DataFolder).filePath(QStringLiteral("feeds")));
    if (id <= 0 || (!store.FindCatalogueFeed(id, feed) && !samples.exists(QStringLiteral("%1.xml").arg(id))))
        return TDevResponse::Error(404, QStringLiteral("No feed %1").arg(request.Params.value(QStringLiteral("second"))));
    QByteArray history;
    QFile sample(samples.filePath(QStringLiteral("events/%1.json").arg(id)));
    if (sample.open(QIODevice::ReadOnly))
        history = sample.readAll();
    QFile storedFile(EventsFile(server, id));
    if (!storedFile.open(QIODevice::ReadOnly))
        return TDevResponse::Json(history.isEmpty() ? QByteArrayLiteral("{\"events\": []}") : history);
    // The sample's events (as sent: escapes and all) followed by the stored ones.
    QJsonArray events = QJsonDocument::fromJson(history).object().value(QStringLiteral("events")).toArray();
    for (const QJsonValue& event : QJsonDocument::fromJson(storedFile.readAll()).array())
        events.append(event);
    return TDevResponse::Json(QJsonDocument(QJsonObject{{QStringLiteral("events"), events}}).toJson());
}

QString TextsFile(const TDevServer& server, int id, const QString& kind)
{
    return QDir(server.StateFolder(QStringLiteral("feedtexts/%1").arg(id))).filePath(kind + QStringLiteral(".json"));
}

// GET feed/localized_text/<pair token>/<kind>/: country code -> text of the sample and
// what was sent since.
TDevResponse EditorFeedTexts(const TDevServer& server, const TDevFeedStore& store, const TDevRequest& request)
{
    const QString kind = request.Params.value(QStringLiteral("textkind"));
    if (!TextKinds().contains(kind))
        return TDevResponse::Error(404, QStringLiteral("No text kind ") + kind);
    TDevFeed feed;
    TDevResponse refusal;
    if (!EditableFeed(server, store, request, feed, refusal))
        return refusal;
    const QJsonObject sample =
        ReadJsonObject(QDir(server.Options().DataFolder).filePath(QStringLiteral("feeds/texts/%1.json").arg(feed.ID)))
            .value(kind)
            .toObject();
    QMap<int, QString> texts;
    for (auto it = sample.begin(); it != sample.end(); ++it)
        texts.insert(it.key().toInt(), it.value().toString());
    const QJsonObject sent = ReadJsonObject(TextsFile(server, feed.ID, kind));
    for (auto it = sent.begin(); it != sent.end(); ++it)
        texts.insert(it.key().toInt(), it.value().toString());
    QStringList members;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        members << JsonQuote(QString::number(it.key())) + QStringLiteral(": ") + ServerJsonString(it.value());
    return TDevResponse::Json((u'{' + members.join(QStringLiteral(", ")) + u'}').toUtf8());
}

// POST feed/localized_text/<pair token>/<kind>/<country>/: the form field "text".
TDevResponse StoreEditorFeedText(const TDevServer& server, const TDevFeedStore& store, const TDevRequest& request)
{
    const QString kind = request.Params.value(QStringLiteral("textkind"));
    if (!TextKinds().contains(kind))
        return TDevResponse::Error(404, QStringLiteral("No text kind ") + kind);
    TDevFeed feed;
    TDevResponse refusal;
    if (!EditableFeed(server, store, request, feed, refusal))
        return refusal;
    const int country = request.Params.value(QStringLiteral("country")).toInt();
    if (!TextCountries().contains(country))
        return TDevResponse::Error(400, QStringLiteral("No country %1").arg(country));
    QMap<QString, TDevFormPart> parts;
    QString reason;
    if (!ReadMultipartForm(request, parts, reason))
        return TDevResponse::Error(400, reason);
    if (!parts.contains(QStringLiteral("text")))
        return TDevResponse::Error(400, QStringLiteral("The form needs the field text"));
    QJsonObject sent = ReadJsonObject(TextsFile(server, feed.ID, kind));
    sent.insert(QString::number(country), QString::fromUtf8(parts.value(QStringLiteral("text")).Data));
    if (!SaveFileAtomically(TextsFile(server, feed.ID, kind), QJsonDocument(sent).toJson()))
        return TDevResponse::Error(500, QStringLiteral("Cannot store the text"));
    AddFeedEvent(server, request, feed.ID, QStringLiteral("Update translations"),
                 kind + QStringLiteral(" ") + QString::number(country));
    return TDevResponse::Json("{\"result\": \"ok\"}");
}

} // namespace

void RegisterFeedCollectionRoutes(TDevServer& server)
{
    auto store = std::make_shared<TDevFeedStore>(server);

    // The catalogue: the maker's feeds in file order, then the user's own feeds.
    FeedRoute(server, "GET", "feed/userlist_json/{token}/", [store](const TDevRequest& request) {
        QStringList records;
        for (const TDevFeed& feed : store->CatalogueFeeds())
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
        if (store->FindCatalogueFeed(id, feed))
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

    // A user's own feed, or a catalogue feed of a brand the user may edit.
    FeedRoute(server, "DELETE", "feed/delete_feed/{pairtoken}/", [store, &server](const TDevRequest& request) {
        bool ok = false;
        const int id = request.Params.value(QStringLiteral("second")).toInt(&ok);
        if (ok && store->UserFeeds(request.UserID).contains(id)) {
            if (!QFile::remove(store->UserFeedFile(request.UserID, id)))
                return TDevResponse::Error(500, QStringLiteral("Cannot delete the feed"));
            return TDevResponse::Json(QByteArray(), 204);
        }
        TDevFeed feed;
        TDevResponse refusal;
        if (!ok || !EditableFeed(server, *store, request, feed, refusal))
            return ok ? refusal : TDevResponse::Error(404, QStringLiteral("No such feed"));
        if (!store->MarkDeleted(id))
            return TDevResponse::Error(500, QStringLiteral("Cannot delete the feed"));
        return TDevResponse::Json(QByteArray(), 204);
    });

    FeedRoute(server, "POST", "feed/lynvale_upload/{token}/", [store, &server](const TDevRequest& request) {
        return UploadEditorFeed(server, *store, request);
    });
    FeedRoute(server, "GET", "feed/event_log/{pairtoken}/", [store, &server](const TDevRequest& request) {
        return EditorFeedEventLog(server, *store, request);
    });
    FeedRoute(server, "GET", "feed/localized_text/{pairtoken}/{textkind}/", [store, &server](const TDevRequest& request) {
        return EditorFeedTexts(server, *store, request);
    });
    FeedRoute(server, "POST", "feed/localized_text/{pairtoken}/{textkind}/{country:int}/",
              [store, &server](const TDevRequest& request) { return StoreEditorFeedText(server, *store, request); });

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
