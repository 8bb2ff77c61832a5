// Web horses: horses that owners registered on the web for a consultant (a user).
//
// They live in the state folder (webhorses/index.json with one overview record and the
// owning user per horse, webhorses/<horse_id>.xml the document with the root Horse),
// seeded at start from the data folder's webhorses/ (written by make_webhorses.py), each
// sample horse under a new random ID (the protocol's get route carries no token: the ID is
// all that guards a horse; the hand-over route takes the sender's token in its form).

#include "DevMultipart.h"
#include "DevServer.h"
#include "foundation/core/SafeFiles.h"

#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <memory>

namespace {

class TDevWebHorses {
public:
    explicit TDevWebHorses(TDevServer& server)
        : FServer(server), FFolder(server.StateFolder(QStringLiteral("webhorses")))
    {
    }

    // The records ({"user", "horse_id", ... the overview keys}); seeds the state folder first.
    QJsonArray Records()
    {
        Seed();
        QFile file(IndexFile());
        if (!file.open(QIODevice::ReadOnly))
            return QJsonArray();
        return QJsonDocument::fromJson(file.readAll()).array();
    }

    bool SaveRecords(const QJsonArray& records) const
    {
        return SaveFileAtomically(IndexFile(), QJsonDocument(records).toJson(QJsonDocument::Indented));
    }

    QByteArray Document(const QString& id) const
    {
        QFile file(QDir(FFolder).filePath(id + QStringLiteral(".xml")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Numbers of attached feed files and pictures of a horse's document.
    void CountFiles(const QString& id, int& feedFiles, int& images) const
    {
        feedFiles = 0;
        images = 0;
        QDomDocument doc;
        if (!doc.setContent(Document(id)))
            return;
        const QDomElement files = doc.documentElement().firstChildElement(QStringLiteral("UserFiles"));
        for (QDomElement f = files.firstChildElement(QStringLiteral("File")); !f.isNull();
             f = f.nextSiblingElement(QStringLiteral("File"))) {
            const QString type = f.attribute(QStringLiteral("type")).trimmed().toLower();
            if (type == QLatin1String("horse_image"))
                ++images;
            else if (type == QLatin1String("feed_analysis_xml") || type == QLatin1String("feed_analysis_other"))
                ++feedFiles;
        }
    }

    static bool IsHorseID(const QString& id)
    {
        static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
        return form.match(id).hasMatch();
    }

private:
    QString IndexFile() const { return QDir(FFolder).filePath(QStringLiteral("index.json")); }

    // "WH-" and 128 random bits in hex: the get and hand-over routes carry no token, so
    // the ID alone guards a horse and must not be guessed.
    static QString NewHorseID()
    {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        QByteArray bytes(reinterpret_cast<const char*>(words), sizeof words);
        return QStringLiteral("WH-") + QString::fromLatin1(bytes.toHex());
    }

    // The sample horses get IDs of their own, issued now: the record keeps the sample's
    // name in "sample_id" (never sent) and the document names its new ID.
    void Seed()
    {
        if (QFile::exists(IndexFile()))
            return;
        const QDir source(QDir(FServer.Options().DataFolder).filePath(QStringLiteral("webhorses")));
        QFile index(source.filePath(QStringLiteral("index.json")));
        QJsonArray samples;
        if (index.open(QIODevice::ReadOnly))
            samples = QJsonDocument::fromJson(index.readAll()).array();
        QJsonArray records;
        for (const QJsonValue& v : samples) {
            QJsonObject record = v.toObject();
            const QString sample = record.value("horse_id").toString();
            if (!IsHorseID(sample))
                continue;
            QFile file(source.filePath(sample + QStringLiteral(".xml")));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString id = NewHorseID();
            QByteArray document = file.readAll();
            document.replace(">" + sample.toUtf8() + "<", ">" + id.toUtf8() + "<");
            if (!SaveFileAtomically(QDir(FFolder).filePath(id + QStringLiteral(".xml")), document))
                continue;
            record.insert("horse_id", id);
            record.insert("sample_id", sample);
            records.append(record);
        }
        SaveRecords(records);
    }

    TDevServer& FServer;
    QString FFolder;
};

QJsonObject OverviewRecord(TDevWebHorses& store, const QJsonObject& record)
{
    QJsonObject o = record;
    o.remove(QStringLiteral("user"));
    o.remove(QStringLiteral("sample_id"));
    int feedFiles = 0, images = 0;
    store.CountFiles(record.value("horse_id").toString(), feedFiles, images);
    o.insert("feedfiles", feedFiles);
    o.insert("horseimages", images);
    return o;
}

TDevResponse Count(TDevWebHorses& store, const TDevServer&, const TDevRequest& request)
{
    int all = 0, fresh = 0;
    for (const QJsonValue& v : store.Records()) {
        const QJsonObject r = v.toObject();
        if (r.value("user").toInt() != request.UserID)
            continue;
        ++all;
        if (r.value("consultant").toString().isEmpty())
            ++fresh;
    }
    return TDevResponse::Json(QJsonDocument(QJsonObject{{"num_horses", all}, {"num_new_horses", fresh}})
                                  .toJson(QJsonDocument::Compact));
}

TDevResponse List(TDevWebHorses& store, const TDevServer&, const TDevRequest& request)
{
    QJsonArray horses;
    for (const QJsonValue& v : store.Records())
        if (v.toObject().value("user").toInt() == request.UserID)
            horses.append(OverviewRecord(store, v.toObject()));
    return TDevResponse::Json(QJsonDocument(QJsonObject{{"horses", horses}}).toJson(QJsonDocument::Indented));
}

TDevResponse Get(TDevWebHorses& store, const TDevServer&, const TDevRequest& request)
{
    const QString id = request.Params.value(QStringLiteral("key"));
    for (const QJsonValue& v : store.Records()) {
        if (v.toObject().value("horse_id").toString() != id || !TDevWebHorses::IsHorseID(id))
            continue;
        const QByteArray document = store.Document(id);
        if (document.isEmpty())
            break;
        return TDevResponse::Xml(document);
    }
    return TDevResponse::Error(404, QStringLiteral("No such web horse"));
}

// Multipart "HorseID", "UserID" and "Token": a user's ID takes the horse over for that user
// (consultant = the user's name, handled_date = today); "0" gives it back. Token is the
// sender's web-horse token (as in the list's path): only the user the horse was
// registered for hands it over, and only to themselves or back.
TDevResponse UpdateConsultant(TDevWebHorses& store, const TDevServer& server, const TDevRequest& request)
{
    QMap<QString, TDevFormPart> parts;
    QString why;
    if (!ReadMultipartForm(request, parts, why))
        return TDevResponse::Error(400, why);
    if (!parts.contains(QStringLiteral("HorseID")) || !parts.contains(QStringLiteral("UserID")))
        return TDevResponse::Error(400, QStringLiteral("The form needs the fields HorseID and UserID"));
    int sender = 0;
    if (!server.ReadUserToken(QStringLiteral("webtoken"),
                              QString::fromUtf8(parts.value(QStringLiteral("Token")).Data).trimmed(), sender, why))
        return TDevResponse::Error(403, QStringLiteral("The sender's token is refused: ") + why);
    const QString id = QString::fromUtf8(parts.value(QStringLiteral("HorseID")).Data).trimmed();
    bool ok = false;
    const int user = QString::fromUtf8(parts.value(QStringLiteral("UserID")).Data).trimmed().toInt(&ok);
    if (!ok || (user != 0 && !server.Users().Has(user)))
        return TDevResponse::Error(400, QStringLiteral("UserID is neither 0 nor a known user"));
    if (user != 0 && user != sender)
        return TDevResponse::Error(403, QStringLiteral("A horse is taken over only by the sender"));
    QJsonArray records = store.Records();
    for (qsizetype i = 0; i < records.size(); ++i) {
        QJsonObject r = records[i].toObject();
        if (r.value("horse_id").toString() != id)
            continue;
        if (r.value("user").toInt() != sender)
            return TDevResponse::Error(403, QStringLiteral("The web horse is registered for another user"));
        r.insert("consultant", user == 0 ? QString() : server.Users().Find(user)->Name);
        r.insert("handled_date", user == 0 ? QString() : QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        records[i] = r;
        if (!store.SaveRecords(records))
            return TDevResponse::Error(500, QStringLiteral("Cannot store the change"));
        return TDevResponse::Json("{\"result\": \"ok\"}");
    }
    return TDevResponse::Error(404, QStringLiteral("No such web horse"));
}

} // namespace

void RegisterWebHorseRoutes(TDevServer& server)
{
    auto store = std::make_shared<TDevWebHorses>(server);
    using THandler = TDevResponse (*)(TDevWebHorses&, const TDevServer&, const TDevRequest&);
    auto route = [&server, store](const QByteArray& method, const char* pattern, THandler handler) {
        server.Route("", QString::fromLatin1(pattern), [&server, store, method, handler](const TDevRequest& request) {
            if (request.Method != method)
                return TDevResponse::Error(405, QStringLiteral("Use ") + QString::fromLatin1(method));
            return handler(*store, server, request);
        });
    };
    (void)store->Records(); // seeds now: the horses' IDs exist before the first request
    route("GET", "api/webhorse/count/{webtoken}/", Count);
    route("GET", "api/webhorse/list/{webtoken}/", List);
    route("GET", "api/webhorse/get/{key}/", Get);
    route("POST", "api/webhorse/update_consultant/", UpdateConsultant);
}
