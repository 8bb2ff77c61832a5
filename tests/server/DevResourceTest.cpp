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

#include <gtest/gtest.h>

namespace {

class StandInResources : public TStandInServerTest {
protected:
    QString Resource(const QString& path) const { return Server->BaseUrl() + "resources/" + path; }
};

QByteArray ReadFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST_F(StandInResources, TheSampleStartUpFilesAreServed)
{
    EXPECT_EQ(HttpGet(Resource("general/lynvaleversion3.txt")).Body, QByteArray("3.507"));

    QDomDocument enums;
    ASSERT_TRUE(enums.setContent(HttpGet(Resource("general/EnumTranslations.xml")).Body));
    ASSERT_EQ(enums.documentElement().tagName(), QStringLiteral("EnumTranslations"));
    QStringList types;
    int norwegian = 0;
    for (QDomElement e = enums.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        types << e.tagName();
        bool english = false;
        for (QDomElement c = e.firstChildElement("Country"); !c.isNull(); c = c.nextSiblingElement("Country")) {
            english = english || c.attribute("CountryCode") == "44";
            norwegian += c.attribute("CountryCode") == "47";
        }
        EXPECT_TRUE(english) << e.tagName().toStdString();
    }
    EXPECT_EQ(types, QStringList({"AnimalCategory", "YoungHorseWeightGain", "Sex", "BloodType", "WorkIntensity",
                                  "YoungHorseWorkIntensity", "BodyCondition", "RoughageType", "PastureQuality", "Diseases"}));
    EXPECT_GE(norwegian, 3);

    const QByteArray treatmentsBytes = HttpGet(Resource("general/DefaultTreatments.xml")).Body;
    EXPECT_TRUE(treatmentsBytes.startsWith("\xEF\xBB\xBF<?xml"));
    QDomDocument treatments;
    ASSERT_TRUE(treatments.setContent(treatmentsBytes));
    QStringList countries;
    for (QDomElement c = treatments.documentElement().firstChildElement("Country"); !c.isNull();
         c = c.nextSiblingElement("Country")) {
        countries << c.firstChildElement("id").text();
        EXPECT_EQ(c.firstChildElement("Worming").firstChildElement("Treatment").elementsByTagName("Item").size(), 5);
        EXPECT_EQ(c.firstChildElement("UserTreatments").firstChildElement("Treatment").childNodes().size(), 0);
    }
    EXPECT_EQ(countries, QStringList({"1", "31", "33", "34", "353", "358", "36", "420", "44", "45", "46", "47", "48", "49"}));
}

TEST_F(StandInResources, AFileOfTheStateFolderIsServedInPlaceOfTheSampleOneWithTheSamePathChecks)
{
    const QString state = Server->StateFolder();
    ASSERT_TRUE(QDir().mkpath(state + "/resources/general"));
    ASSERT_TRUE(SaveFileAtomically(state + "/resources/general/lynvaleversion3.txt", "3.6"));
    ASSERT_TRUE(SaveFileAtomically(state + "/secret.txt", "not for clients"));
    EXPECT_EQ(HttpGet(Resource("general/lynvaleversion3.txt")).Body, QByteArray("3.6"));
    // Other files still come from the sample folder.
    EXPECT_EQ(HttpGet(Resource("general/EnumTranslations.xml")).Status, 200);
    for (const char* path : {"../secret.txt", "general/../../secret.txt", "general/%2e%2e/%2e%2e/secret.txt"})
        EXPECT_NE(HttpGet(Resource(QString::fromLatin1(path))).Body, QByteArray("not for clients")) << path;
    ASSERT_TRUE(QFile::remove(state + "/resources/general/lynvaleversion3.txt"));
    EXPECT_EQ(HttpGet(Resource("general/lynvaleversion3.txt")).Body, QByteArray("3.507"));
}

TEST_F(StandInResources, UsageBodiesAreKeptRawAndReadWithoutByteOrderMarkAndLineEnd)
{
    const QByteArray body = "\xEF\xBB\xBF{\"version\" : \"3.50-7\",\"StableCount\" : 2,\"HorseCount\" : 5,\"UserFeedCount\" : 3}\r\n";
    EXPECT_EQ(HttpPost(UseLogAddURL(1003), body, "application/json").Status, 200);
    EXPECT_EQ(HttpPost(UseLogAddURL(1003), "{\"x\": ", "application/json").Status, 400);
    const QString raw = Server->StateFolder() + "/use_log/raw/1003/";
    EXPECT_EQ(ReadFile(raw + "1.body"), body);
    EXPECT_EQ(ReadFile(raw + "2.body"), QByteArray("{\"x\": "));
    const QJsonObject entry = QJsonDocument::fromJson(ReadFile(Server->StateFolder() + "/use_log/1003.jsonl").split('\n').first()).object();
    EXPECT_EQ(entry.value("Report").toObject().value("HorseCount").toInt(), 5);
}
