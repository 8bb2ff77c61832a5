// The users' backups on the server: post, list and download.
//
// Ready-made backups come from the data folder (backups/index.json with
// {"id", "user", "timestamp"} entries and backups/<id>.xml); posted ones are kept in the
// state folder (backups/index.json and backups/<user>/<id>.xml). IDs are unique over all
// users: a new one follows the highest of both folders.

#include "DevMultipart.h"
#include "DevServer.h"
#include "foundation/core/SafeFiles.h"

#include <QDate>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace {

struct TDevBackup {
    int ID = 0;
    int User = 0;
    QString Timestamp;  // yyyy-mm-dd
    QString File;
};

class TDevBackups {
public:
    explicit TDevBackups(TDevServer& server)
        : FSampleFolder(QDir(server.Options().DataFolder).filePath(QStringLiteral("backups"))),
          FStateFolder(server.StateFolder(QStringLiteral("backups")))
    {
    }

    QList<TDevBackup> All() const
    {
        return ReadIndex(FSampleFolder, true) + ReadIndex(FStateFolder, false);
    }

    bool Add(int user, const QByteArray& document, TDevBackup& backup) const
    {
        int last = 0;
        for (const TDevBackup& b : All())
            last = std::max(last, b.ID);
        backup.ID = last + 1;
        backup.User = user;
        backup.Timestamp = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QString folder = QDir(FStateFolder).filePath(QString::number(user));
        QDir().mkpath(folder);
        backup.File = QDir(folder).filePath(QStringLiteral("%1.xml").arg(backup.ID));
        if (!SaveFileAtomically(backup.File, document))
            return false;
        QJsonArray index = ReadIndexArray(FStateFolder);
        index.append(QJsonObject{{"id", backup.ID}, {"user", user}, {"timestamp", backup.Timestamp}});
        if (SaveFileAtomically(QDir(FStateFolder).filePath(QStringLiteral("index.json")),
                               QJsonDocument(index).toJson(QJsonDocument::Indented)))
            return true;
        QFile::remove(backup.File);
        return false;
    }

private:
    static QJsonArray ReadIndexArray(const QString& folder)
    {
        QFile file(QDir(folder).filePath(QStringLiteral("index.json")));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonArray();
        return QJsonDocument::fromJson(file.readAll()).array();
    }

    static QList<TDevBackup> ReadIndex(const QString& folder, bool sample)
    {
        QList<TDevBackup> list;
        for (const QJsonValue& v : ReadIndexArray(folder)) {
            const QJsonObject o = v.toObject();
            TDevBackup b;
            b.ID = o.value("id").toInt();
            b.User = o.value("user").toInt();
            b.Timestamp = o.value("timestamp").toString();
            b.File = sample ? QDir(folder).filePath(QStringLiteral("%1.xml").arg(b.ID))
                            : QDir(folder).filePath(QStringLiteral("%1/%2.xml").arg(b.User).arg(b.ID));
            if (b.ID > 0 && b.User > 0 && QFile::exists(b.File))
                list.append(b);
        }
        return list;
    }

    QString FSampleFolder;
    QString FStateFolder;
};

TDevResponse CreateBackup(const TDevBackups& backups, const TDevRequest& request)
{
    QMap<QString, TDevFormPart> parts;
    QString why;
    if (!ReadMultipartForm(request, parts, why))
        return TDevResponse::Error(400, why);
    if (!parts.contains(QStringLiteral("content")))
        return TDevResponse::Error(400, QStringLiteral("The form needs the file part content"));
    if (parts.contains(QStringLiteral("user_id"))) {
        bool ok = false;
        const int user = QString::fromUtf8(parts.value(QStringLiteral("user_id")).Data).trimmed().toInt(&ok);
        if (!ok)
            return TDevResponse::Error(400, QStringLiteral("user_id is not a number"));
        if (user != request.UserID)
            return TDevResponse::Error(403, QStringLiteral("user_id is not the token's user"));
    }
    const QByteArray document = parts.value(QStringLiteral("content")).Data;
    if (!QDomDocument().setContent(document))
        return TDevResponse::Error(400, QStringLiteral("The content is not an XML document"));
    TDevBackup backup;
    if (!backups.Add(request.UserID, document, backup))
        return TDevResponse::Error(500, QStringLiteral("Cannot store the backup"));
    return TDevResponse::Json(QJsonDocument(QJsonObject{{"result", "saved"}, {"id", backup.ID}}).toJson(QJsonDocument::Compact));
}

TDevResponse BackupList(const TDevBackups& backups, const TDevRequest& request)
{
    QJsonArray list;
    for (const TDevBackup& b : backups.All()) {
        if (b.User != request.UserID)
            continue;
        list.append(QJsonObject{{"id", b.ID}, {"timestamp", b.Timestamp}, {"size", QFileInfo(b.File).size()}});
    }
    return TDevResponse::Json(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

TDevResponse GetBackup(const TDevBackups& backups, const TDevRequest& request)
{
    bool ok = false;
    const int id = request.Params.value(QStringLiteral("second")).toInt(&ok);
    for (const TDevBackup& b : backups.All()) {
        if (!ok || b.ID != id)
            continue;
        if (b.User != request.UserID)
            return TDevResponse::Error(403, QStringLiteral("The backup belongs to another user"));
        QFile file(b.File);
        if (!file.open(QIODevice::ReadOnly))
            return TDevResponse::Error(500, QStringLiteral("Cannot read the backup"));
        return TDevResponse::Xml(file.readAll());
    }
    return TDevResponse::Error(404, QStringLiteral("No such backup"));
}

} // namespace

void RegisterBackupRoutes(TDevServer& server)
{
    auto backups = std::make_shared<TDevBackups>(server);
    auto route = [&server, backups](const QByteArray& method, const char* pattern,
                                    TDevResponse (*handler)(const TDevBackups&, const TDevRequest&)) {
        server.Route("", QString::fromLatin1(pattern), [backups, method, handler](const TDevRequest& request) {
            if (request.Method != method)
                return TDevResponse::Error(405, QStringLiteral("Use ") + QString::fromLatin1(method));
            return handler(*backups, request);
        });
    };
    route("POST", "lynvale/create_backup_lynvale/{backuptoken}/", CreateBackup);
    route("GET", "lynvale/backup_list/{backuptoken}/", BackupList);
    route("GET", "lynvale/get_backup/{backuppair}/", GetBackup);
}
