// The stand-in's backups: post, list and download per user.
#include "common/StandInServerTest.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerAddresses.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Adds nothing to TStandInServerTest; each test here uses the server that fixture starts.
class StandInBackups : public TStandInServerTest {};

// Builds a multipart/form-data body with the fixed boundary XyZ that FormType names, one part per
// pair in the given order. Only a field named "content" gets a filename and an XML content type,
// so it reaches the server as an uploaded file. For {{"user_id", "7"}} the result is one part
// holding 7, followed by the closing "--XyZ--" line.
QByteArray Form(const QList<QPair<QByteArray, QByteArray>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        body += "--XyZ\r\nContent-Disposition: form-data; name=\"" + name + "\"";
        if (name == "content")
            body += "; filename=\"UserBackup.xml\"\r\nContent-Type: application/xml";
        body += "\r\n\r\n" + value + "\r\n";
    }
    return body + "--XyZ--\r\n";
}

const QByteArray FormType = "multipart/form-data; boundary=\"XyZ\"";
const QByteArray Document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LNVUserDataExport><StableExportCollection/>"
                            "</LNVUserDataExport>\n";

} // namespace

TEST_F(StandInBackups, APostedBackupIsListedAndServedToItsUserOnly)
{
    // The ready-made backup of user 1001.
    const THttpResult before = HttpGet(BackupListURL(1001));
    ASSERT_EQ(before.Status, 200);
    const QJsonArray sample = QJsonDocument::fromJson(before.Body).array();
    // User 1001 starts with at least one backup from the sample store.
    ASSERT_GE(sample.size(), 1);
    const QJsonObject first = sample.first().toObject();
    EXPECT_TRUE(first.value("id").isDouble());
    EXPECT_TRUE(QDate::fromString(first.value("timestamp").toString(), "yyyy-MM-dd").isValid());
    EXPECT_GT(first.value("size").toInt(), 0);
    const THttpResult ready = HttpGet(GetBackupURL(1001, first.value("id").toInt()));
    EXPECT_EQ(ready.Status, 200);
    EXPECT_TRUE(ready.Body.contains("<LNVUserDataExport>"));
    // The listed size is the exact byte count of the served document.
    EXPECT_EQ(ready.Body.size(), first.value("size").toInt());

    const THttpResult posted = HttpPost(CreateBackupURL(1002), Form({{"user_id", "1002"}, {"content", Document}}), FormType);
    ASSERT_EQ(posted.Status, 200) << posted.BodyText().toStdString();
    const THttpResult list = HttpGet(BackupListURL(1002));
    const QJsonArray rows = QJsonDocument::fromJson(list.Body).array();
    // User 1002 has no backup of its own, so the posted one is the only row.
    ASSERT_EQ(rows.size(), 1) << list.BodyText().toStdString();
    const QJsonObject row = rows.first().toObject();
    EXPECT_EQ(row.value("timestamp").toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(row.value("size").toInt(), Document.size());
    const int id = row.value("id").toInt();
    // Backup IDs are not reused between users.
    EXPECT_NE(id, first.value("id").toInt());

    EXPECT_EQ(HttpGet(GetBackupURL(1002, id)).Body, Document);
    // An existing backup of another user answers 403, an unknown ID 404, and a user without
    // backups gets an empty list.
    EXPECT_EQ(HttpGet(GetBackupURL(1001, id)).Status, 403);
    EXPECT_EQ(HttpGet(GetBackupURL(1002, 999999)).Status, 404);
    EXPECT_EQ(QJsonDocument::fromJson(HttpGet(BackupListURL(1003)).Body).array().size(), 0);
}

TEST_F(StandInBackups, AFormWithoutItsContentOrNoFormAtAllIsRefused)
{
    // In order: no content; no user_id and content that is not XML; a user_id that is no number; a
    // user_id other than the URL's user (403); bare XML with no form; a part without the closing
    // boundary; a part without headers; an empty body.
    const struct {
        QByteArray Body;
        QByteArray Type;
        int Status;
    } cases[] = {
        {Form({{"user_id", "1001"}}), FormType, 400},
        {Form({{"content", "<not xml"}}), FormType, 400},
        {Form({{"user_id", "x"}, {"content", Document}}), FormType, 400},
        {Form({{"user_id", "1002"}, {"content", Document}}), FormType, 403},
        {Document, "application/xml", 400},
        {"--XyZ\r\nContent-Disposition: form-data; name=\"content\"\r\n\r\n" + Document, FormType, 400},
        {"--XyZ\r\n\r\n--XyZ--\r\n", FormType, 400},
        {QByteArray(), FormType, 400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpPost(CreateBackupURL(1001), c.Body, c.Type).Status, c.Status) << c.Body.constData();
    // None of the refused posts stored anything, so user 1001 still lists only its one sample
    // backup.
    EXPECT_EQ(QJsonDocument::fromJson(HttpGet(BackupListURL(1001)).Body).array().size(), 1);
}
