// Resource files of the stand-in (sample ones and those a test puts into the state folder)
// and the usage report's raw bodies.
#include "common/StandInServerTest.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/server/uServerAddresses.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class StandInResources : public TStandInServerTest {
protected:
    // Builds the address of a file below the server's resources/ path.
    QString Resource(const QString& path) const { return Server->BaseUrl() + "resources/" + path; }
};

QByteArray ReadFile(const QString& name)
{
    QFile f(name);
    // A file that cannot be opened reads as "<missing>", so a comparison with an expected body,
    // even an empty one, fails instead of passing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST_F(StandInResources, TheSampleStartUpFilesAreServed)
{
    // The sample version file holds exactly 3.507, with no line end.
    EXPECT_EQ(HttpGet(Resource("general/lynvaleversion3.txt")).Body, QByteArray("3.507"));

    QDomDocument enums;
    ASSERT_TRUE(enums.setContent(HttpGet(Resource("general/EnumTranslations.xml")).Body));
    ASSERT_EQ(enums.documentElement().tagName(), QStringLiteral("EnumTranslations"));
    QStringList types;
    int norwegian = 0;
    // Each child of the root is one enum type, and each must carry an English entry (CountryCode
    // 44).
    for (QDomElement e = enums.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        types << e.tagName();
        bool english = false;
        for (QDomElement c = e.firstChildElement("Country"); !c.isNull(); c = c.nextSiblingElement("Country")) {
            english = english || c.attribute("CountryCode") == "44";
            // The bool adds 1 for each Norwegian entry (CountryCode 47), counted over all types.
            norwegian += c.attribute("CountryCode") == "47";
        }
        EXPECT_TRUE(english) << e.tagName().toStdString();
    }
    // The types must appear in exactly this order in the file.
    EXPECT_EQ(types, QStringList({"AnimalCategory", "YoungHorseWeightGain", "Sex", "BloodType", "WorkIntensity",
                                  "YoungHorseWorkIntensity", "BodyCondition", "RoughageType", "PastureQuality", "Diseases"}));
    EXPECT_GE(norwegian, 3);

    const QByteArray treatmentsBytes = HttpGet(Resource("general/DefaultTreatments.xml")).Body;
    // The file starts with a UTF-8 byte order mark, which QDomDocument accepts.
    EXPECT_TRUE(treatmentsBytes.startsWith("\xEF\xBB\xBF<?xml"));
    QDomDocument treatments;
    ASSERT_TRUE(treatments.setContent(treatmentsBytes));
    QStringList countries;
    for (QDomElement c = treatments.documentElement().firstChildElement("Country"); !c.isNull();
         c = c.nextSiblingElement("Country")) {
        countries << c.firstChildElement("id").text();
        // Each country has five worming items and an empty user treatment.
        EXPECT_EQ(c.firstChildElement("Worming").firstChildElement("Treatment").elementsByTagName("Item").size(), 5);
        EXPECT_EQ(c.firstChildElement("UserTreatments").firstChildElement("Treatment").childNodes().size(), 0);
    }
    // The IDs are compared in file order, which is text order: "353" and "358" come before "36".
    EXPECT_EQ(countries, QStringList({"1", "31", "33", "34", "353", "358", "36", "420", "44", "45", "46", "47", "48", "49"}));
}

TEST_F(StandInResources, AFileOfTheStateFolderIsServedInPlaceOfTheSampleOneWithTheSamePathChecks)
{
    const QString state = Server->StateFolder();
    // A file placed below the state folder's resources path overrides the sample file of the same
    // path.
    ASSERT_TRUE(QDir().mkpath(state + "/resources/general"));
    ASSERT_TRUE(SaveFileAtomically(state + "/resources/general/lynvaleversion3.txt", "3.6"));
    // This file sits in the state folder but outside resources, so no resource path may reach it.
    ASSERT_TRUE(SaveFileAtomically(state + "/secret.txt", "not for clients"));
    EXPECT_EQ(HttpGet(Resource("general/lynvaleversion3.txt")).Body, QByteArray("3.6"));
    // Other files still come from the sample folder.
    EXPECT_EQ(HttpGet(Resource("general/EnumTranslations.xml")).Status, 200);
    // Plain, nested and percent-encoded ".." steps. EXPECT_NE lets the server answer any status,
    // as long as the secret's text does not come back.
    for (const char* path : {"../secret.txt", "general/../../secret.txt", "general/%2e%2e/%2e%2e/secret.txt"})
        EXPECT_NE(HttpGet(Resource(QString::fromLatin1(path))).Body, QByteArray("not for clients")) << path;
    ASSERT_TRUE(QFile::remove(state + "/resources/general/lynvaleversion3.txt"));
    // With the override removed, the sample value 3.507 is served again.
    EXPECT_EQ(HttpGet(Resource("general/lynvaleversion3.txt")).Body, QByteArray("3.507"));
}

TEST_F(StandInResources, UsageBodiesAreKeptRawAndReadWithoutByteOrderMarkAndLineEnd)
{
    // The body starts with a byte order mark and ends with CR LF.
    const QByteArray body = "\xEF\xBB\xBF{\"version\" : \"3.50-7\",\"StableCount\" : 2,\"HorseCount\" : 5,\"UserFeedCount\" : 3}\r\n";
    EXPECT_EQ(HttpPost(UseLogAddURL(1003), body, "application/json").Status, 200);
    const QString raw = Server->StateFolder() + "/use_log/raw/1003/";
    // The raw body is kept byte for byte, as 1.body for the user's first report.
    EXPECT_EQ(ReadFile(raw + "1.body"), body);
    // The first line of the user's JSON-lines log holds the parsed report, so the mark and the
    // line end did not stop the parse.
    const QJsonObject entry = QJsonDocument::fromJson(ReadFile(Server->StateFolder() + "/use_log/1003.jsonl").split('\n').first()).object();
    EXPECT_EQ(entry.value("Report").toObject().value("HorseCount").toInt(), 5);
}

// Refused usage reports are logged without their bodies (a report that is no JSON object,
// one over 64 kB), and each user's log keeps only its newest entries and raw bodies.
TEST_F(StandInResources, TheUsageLogKeepsNoRefusedBodyAndStaysWithinItsLimits)
{
    const QString log = Server->StateFolder() + "/use_log/1002.jsonl";
    const QString raw = Server->StateFolder() + "/use_log/raw/1002/";
    const struct {
        QByteArray Body;
        int Status;
    } refused[] = {
        {"{\"x\": ", 400},
        {"{\"pad\": \"" + QByteArray(70 * 1024, 'p') + "\"}", 413},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(HttpPost(UseLogAddURL(1002), r.Body, "application/json").Status, r.Status);
        // Once the trailing line end is trimmed, the newest entry is the last line. It names the
        // reason and the body size but holds no report.
        const QJsonObject entry = QJsonDocument::fromJson(ReadFile(log).trimmed().split('\n').last()).object();
        EXPECT_FALSE(entry.value("Refused").toString().isEmpty());
        EXPECT_EQ(entry.value("Bytes").toInt(), r.Body.size());
        EXPECT_FALSE(entry.contains("Report"));
    }
    // The padding of the large refused body never reaches the log, and no raw body is kept for
    // either refusal.
    EXPECT_FALSE(ReadFile(log).contains("pppp"));
    EXPECT_TRUE(QDir(raw).entryList(QDir::Files).isEmpty());

    // 20 reports of 60 kB, then 85 small ones: the newest 100 raw bodies stay, the log stays
    // within 1 MB and ends with the newest report.
    for (int i = 1; i <= 105; ++i) {
        // Reports 1 to 20 carry 60 kB of padding; the rest carry one byte.
        const QByteArray pad = i <= 20 ? QByteArray(60 * 1024, 'q') : QByteArray("q");
        const QByteArray body = "{\"n\": " + QByteArray::number(i) + ", \"pad\": \"" + pad + "\"}";
        ASSERT_EQ(HttpPost(UseLogAddURL(1002), body, "application/json").Status, 200) << i;
        // The log is checked after every report, so it never exceeds 1 MB along the way.
        ASSERT_LE(QFileInfo(log).size(), 1024 * 1024) << i;
    }
    const QStringList kept = QDir(raw).entryList(QDir::Files);
    // The 105 bodies were kept as 1.body to 105.body. With room for 100, the oldest five go, so
    // 5.body is dropped and 6.body is the oldest left.
    EXPECT_EQ(kept.size(), 100);
    EXPECT_FALSE(kept.contains(QStringLiteral("5.body")));
    EXPECT_TRUE(kept.contains(QStringLiteral("6.body")));
    EXPECT_TRUE(kept.contains(QStringLiteral("105.body")));
    const QJsonObject last = QJsonDocument::fromJson(ReadFile(log).trimmed().split('\n').last()).object();
    EXPECT_EQ(last.value("Report").toObject().value("n").toInt(), 105);
}
