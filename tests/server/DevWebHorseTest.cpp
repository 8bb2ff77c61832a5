// The stand-in's web horses: counts, overview, documents and the consultant hand-over.
#include "common/StandInServerTest.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerAddresses.h"

#include <QDate>
#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

class StandInWebHorses : public TStandInServerTest {};

QJsonObject Counts(int user) { return QJsonDocument::fromJson(HttpGet(WebHorseCountURL(user)).Body).object(); }

QJsonObject Record(int user, const QString& id)
{
    for (const QJsonValue& v : QJsonDocument::fromJson(HttpGet(WebHorseListURL(user)).Body).object().value("horses").toArray())
        if (v.toObject().value("horse_id").toString() == id)
            return v.toObject();
    return QJsonObject();
}

// The web-horse token of User, as the program sends it.
QByteArray WebToken(int user) { return UrlIdToken(WebHorseIdPair(user), 3).toUtf8(); }

// The hand-over form; Token is the sender's (none when null).
THttpResult Hand(const QByteArray& horse, const QByteArray& user, const QByteArray& token)
{
    QByteArray form;
    if (!horse.isNull())
        form += "--b\r\nContent-Disposition: form-data; name=\"HorseID\"\r\n\r\n" + horse + "\r\n";
    if (!user.isNull())
        form += "--b\r\nContent-Disposition: form-data; name=\"UserID\"\r\n\r\n" + user + "\r\n";
    if (!token.isNull())
        form += "--b\r\nContent-Disposition: form-data; name=\"Token\"\r\n\r\n" + token + "\r\n";
    return HttpPost(WebHorseUpdateConsultantURL(), form + "--b--\r\n", "multipart/form-data; boundary=b");
}

} // namespace

TEST_F(StandInWebHorses, TheSampleHorsesOfEachUserAreCountedListedAndServed)
{
    EXPECT_EQ(Counts(1001).value("num_horses").toInt(), 8);
    EXPECT_EQ(Counts(1001).value("num_new_horses").toInt(), 6);
    EXPECT_EQ(Counts(1002).value("num_horses").toInt(), 2);
    EXPECT_EQ(Counts(1003).value("num_horses").toInt(), 0);

    const QJsonArray horses = QJsonDocument::fromJson(HttpGet(WebHorseListURL(1001)).Body).object().value("horses").toArray();
    ASSERT_EQ(horses.size(), 8);
    QSet<QString> countries, categories;
    int images = 0, files = 0;
    for (const QJsonValue& v : horses) {
        const QJsonObject o = v.toObject();
        for (const char* key : {"horse_id", "horse_name", "owner_name", "date", "region", "category", "consultant",
                                "country", "handled_date", "feedfiles", "horseimages"})
            EXPECT_TRUE(o.contains(QLatin1String(key))) << key;
        EXPECT_TRUE(QDate::fromString(o.value("date").toString(), "yyyy-MM-dd").isValid());
        countries << o.value("country").toString();
        categories << o.value("category").toString();
        images += o.value("horseimages").toInt();
        files += o.value("feedfiles").toInt();
        // Every listed horse is served as a Horse document.
        const THttpResult doc = HttpGet(WebHorseGetURL(o.value("horse_id").toString()));
        ASSERT_EQ(doc.Status, 200);
        QDomDocument dom;
        ASSERT_TRUE(dom.setContent(doc.Body));
        EXPECT_EQ(dom.documentElement().tagName(), QStringLiteral("Horse"));
        EXPECT_EQ(dom.documentElement().firstChildElement("Name").text(), o.value("horse_name").toString());
    }
    EXPECT_GE(countries.size(), 3);
    EXPECT_GE(categories.size(), 4);
    EXPECT_EQ(images, 2);
    EXPECT_EQ(files, 2);

    // The attachments decode: a JPEG picture and a lab analysis file.
    QDomDocument storm;
    ASSERT_TRUE(storm.setContent(HttpGet(WebHorseGetURL(Server->WebHorseID("WH-1001-02"))).Body));
    QStringList kinds;
    for (QDomElement f = storm.documentElement().firstChildElement("UserFiles").firstChildElement("File"); !f.isNull();
         f = f.nextSiblingElement("File")) {
        kinds << f.attribute("type");
        const QByteArray content = QByteArray::fromBase64(f.firstChildElement("FileContent").text().toLatin1());
        if (f.attribute("type") == "horse_image")
            EXPECT_TRUE(content.startsWith("\xff\xd8\xff"));
        else
            EXPECT_TRUE(content.contains("<Dumea_FeedAnalysis>"));
    }
    EXPECT_EQ(kinds, QStringList({"feed_analysis_xml", "horse_image"}));
    EXPECT_EQ(HttpGet(WebHorseGetURL("WH-9999-99")).Status, 404);
    EXPECT_EQ(HttpGet(WebHorseGetURL("..")).Status, 404);
}

TEST_F(StandInWebHorses, AConsultantTakesAHorseOverAndGivesItBack)
{
    const QByteArray horse = Server->WebHorseID("WH-1002-01").toUtf8();
    ASSERT_FALSE(horse.isEmpty());
    EXPECT_EQ(Hand(horse, "1002", WebToken(1002)).Status, 200);
    QJsonObject r = Record(1002, QString::fromUtf8(horse));
    EXPECT_EQ(r.value("consultant").toString(), QStringLiteral("Thomas Reed"));
    EXPECT_EQ(r.value("handled_date").toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(Counts(1002).value("num_new_horses").toInt(), 1);

    EXPECT_EQ(Hand(horse, "0", WebToken(1002)).Status, 200);
    r = Record(1002, QString::fromUtf8(horse));
    EXPECT_EQ(r.value("consultant").toString(), QString());
    EXPECT_EQ(r.value("handled_date").toString(), QString());
    EXPECT_EQ(Counts(1002).value("num_new_horses").toInt(), 2);

    EXPECT_EQ(Hand("WH-9999-99", "1002", WebToken(1002)).Status, 404);
    EXPECT_EQ(Hand(horse, QByteArray(), WebToken(1002)).Status, 400);
    EXPECT_EQ(Hand(QByteArray(), "1002", WebToken(1002)).Status, 400);
    EXPECT_EQ(Hand(horse, "abc", WebToken(1002)).Status, 400);
    EXPECT_EQ(HttpPost(WebHorseUpdateConsultantURL(), "HorseID=1", "application/x-www-form-urlencoded").Status, 400);
}

// The hand-over takes the sender's token: no token, a forged one, another user's horse,
// or a horse handed to someone other than the sender are refused, and the horse stays as
// it was.
TEST_F(StandInWebHorses, AHandOverNeedsTheTokenOfTheHorsesOwnUser)
{
    const QByteArray horse = Server->WebHorseID("WH-1001-01").toUtf8();
    ASSERT_FALSE(horse.isEmpty());
    const QJsonObject before = Record(1001, QString::fromUtf8(horse));
    const struct {
        const char* What;
        QByteArray User;
        QByteArray Token;
    } refused[] = {
        {"no token", "1003", QByteArray()},
        {"a forged token", "1003", "0badc0de0badc0de"},
        {"a user's token of the wrong kind", "1003", UrlIdToken(1003, 2).toUtf8()},
        {"another user's horse", "1003", WebToken(1003)},
        {"given back by another user", "0", WebToken(1003)},
        {"handed to another user", "1003", WebToken(1001)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.What);
        const THttpResult answer = Hand(horse, r.User, r.Token);
        EXPECT_EQ(answer.Status, 403) << answer.BodyText().toStdString();
        EXPECT_EQ(Record(1001, QString::fromUtf8(horse)), before);
    }
    EXPECT_EQ(Hand(horse, "1001", WebToken(1001)).Status, 200);
    EXPECT_EQ(Record(1001, QString::fromUtf8(horse)).value("consultant").toString(), QStringLiteral("Ingrid Haugen"));
    EXPECT_EQ(Hand(horse, "0", WebToken(1001)).Status, 200);
}

// The get route carries no token: a web horse's ID is all that guards it, so
// the server issues IDs of 128 random bits, new ones on every fresh start, and the
// sample names mean nothing to it.
TEST_F(StandInWebHorses, WebHorseIDsCannotBeGuessed)
{
    const QRegularExpression form(QStringLiteral("^WH-[0-9a-f]{32}$"));
    QSet<QString> ids;
    for (const QJsonValue& v : QJsonDocument::fromJson(HttpGet(WebHorseListURL(1001)).Body).object().value("horses").toArray()) {
        const QString id = v.toObject().value("horse_id").toString();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        EXPECT_FALSE(v.toObject().contains("sample_id"));
        ids << id;
    }
    EXPECT_EQ(ids.size(), 8);
    EXPECT_EQ(HttpGet(WebHorseGetURL("WH-1001-02")).Status, 404);
    EXPECT_EQ(Hand("WH-1002-01", "1001", WebToken(1001)).Status, 404);
    EXPECT_EQ(Counts(1002).value("num_new_horses").toInt(), 2);

    // The served document names the horse by the ID it was issued.
    const QString storm = Server->WebHorseID("WH-1001-02");
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(HttpGet(WebHorseGetURL(storm)).Body));
    EXPECT_EQ(dom.documentElement().firstChildElement("VarnholdID").text(), storm);

    // Another server of the same sample data issues other IDs.
    TDevServerProcess other;
    ASSERT_TRUE(other.Start()) << other.Error().toStdString();
    EXPECT_FALSE(other.WebHorseID("WH-1001-02").isEmpty());
    EXPECT_NE(other.WebHorseID("WH-1001-02"), storm);
}
