#pragma once
// Support of the server-backup tests: a main window whose backup file is a fixed document
// (or none), and the stand-in's backup store emptied and seeded through its state folder.

#include "common/RecordingMainWindowServices.h"
#include "foundation/core/SafeFiles.h"
#include "common/StandInServerTest.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

// A backup file as the main window writes it: UTF-8 with BOM, CR LF, its own declaration.
inline QByteArray SampleBackupDocument(const QByteArray& StableName = "Home")
{
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<LNVUserDataExport>\r\n"
           "<StableExportCollection>\r\n  <Stable><StableName>"
           + StableName
           + "</StableName></Stable>\r\n</StableExportCollection>\r\n"
             "<FeedListExport><FeedListName>My feeds</FeedListName></FeedListExport>\r\n"
             "</LNVUserDataExport>\r\n";
}

// MakeExportBackupFile writes Document (nothing when it is empty) besides recording the
// call; DuringExport, when set, runs first (the feeds an export fetches).
class TBackupMainWindow : public TRecordingMainWindowServices {
public:
    bool MakeExportBackupFile(const QString& FileName, QString* Error) override
    {
        TRecordingMainWindowServices::MakeExportBackupFile(FileName, Error);
        if (DuringExport)
            DuringExport();
        return !Document.isEmpty() && SaveFileAtomically(FileName, Document, Error);
    }
    QByteArray Document = SampleBackupDocument();
    std::function<void()> DuringExport;
};

struct TSeedBackup {
    int ID;
    int User;
    QString Timestamp;
    QByteArray Document;
};

class TBackupStandInTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        ASSERT_TRUE(QDir(BackupState()).removeRecursively());
    }
    static QString BackupState() { return Server->StateFolder() + QStringLiteral("/backups"); }
    // The stand-in's posted backups become exactly these.
    static void SeedBackups(const QList<TSeedBackup>& Backups)
    {
        QJsonArray index;
        for (const TSeedBackup& b : Backups) {
            const QString folder = BackupState() + QStringLiteral("/%1").arg(b.User);
            QDir().mkpath(folder);
            ASSERT_TRUE(SaveFileAtomically(folder + QStringLiteral("/%1.xml").arg(b.ID), b.Document));
            index.append(QJsonObject{{"id", b.ID}, {"user", b.User}, {"timestamp", b.Timestamp}});
        }
        ASSERT_TRUE(SaveFileAtomically(BackupState() + QStringLiteral("/index.json"), QJsonDocument(index).toJson()));
    }
    // A backup document of exactly Size bytes (padded with a comment).
    static QByteArray DocumentOfSize(int Size)
    {
        QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LNVUserDataExport><StableExportCollection/>"
                         "</LNVUserDataExport>\r\n<!---->";
        doc.insert(doc.size() - 3, QByteArray(qMax(0, Size - int(doc.size())), 'x'));
        return doc;
    }
};
