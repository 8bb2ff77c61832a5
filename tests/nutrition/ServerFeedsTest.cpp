// The stand-in server's feed services, first at the HTTP level (its catalogue, records
// and user-feed store), then through the feed collection's server operations.
#include "common/TestFiles.h"
#include "common/ShippedTexts.h"
#include "common/DevServer.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "FeedTestFeeds.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedHttpPeer.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feeds/uBrands.h"
#include "foundation/server/uServerBase.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerAddresses.h"
#include "nutrition/feeds/uServerFeeds.h"

#include <QDomDocument>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr int TestUser = 1002;
constexpr int OtherUser = 1001;

QByteArray FeedDocument(const QString& name, int serverID)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Feed>\n  <FeedName>%1</FeedName>\n"
                          "  <BrandID>7</BrandID>\n  <FeedSource>Ownersource</FeedSource>\n"
                          "  <Origin>44</Origin>\n  <FeedType>Haylage</FeedType>\n"
                          "  <DryMatter>61.00</DryMatter>\n  <Updated>02/02/2024/10/00</Updated>\n"
                          "  <VarnholdID>%2</VarnholdID>\n  <Nutrients>\n"
                          "    <Nutrient Name=\"Calcium\" Value=\"4.500\" Source=\"Analysed\"/>\n"
                          "  </Nutrients>\n</Feed>\n")
        .arg(name)
        .arg(serverID)
        .toUtf8();
}

THttpResult PostFeed(const QString& url, const QByteArray& content, int serverID)
{
    return HttpPostMultipart(url, {{"content", content, {}, {}},
                                   {"FeedID", QByteArray::number(serverID), {}, {}}});
}

THttpResult Delete(const QString& url)
{
    THttpRequest request;
    request.Method = "DELETE";
    request.Url = url;
    return HttpSend(request);
}

// The name attribute and the decoded content of a feed record.
bool ReadRecord(const QByteArray& body, QString& name, QDomDocument& content)
{
    QDomDocument record;
    if (!record.setContent(body))
        return false;
    name = record.documentElement().attribute("name");
    const QByteArray decoded =
        QByteArray::fromBase64(record.documentElement().firstChildElement("content").text().trimmed().toLatin1());
    return static_cast<bool>(content.setContent(decoded));
}

class StandInFeedRoutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        server.UseForClient();
    }
    TDevServerProcess server;
};

} // namespace

TEST_F(StandInFeedRoutes, CatalogueListsSampleFeedsAndEveryCountrysTemplates)
{
    const THttpResult r = HttpGet(UserGuarantyFeedListURL(TestUser));
    ASSERT_EQ(r.Status, 200);
    const QJsonObject catalogue = QJsonDocument::fromJson(r.Body).object();
    ASSERT_GE(catalogue.size(), 40);

    QSet<QString> templateBrands;
    QSet<QString> types;
    for (auto it = catalogue.begin(); it != catalogue.end(); ++it) {
        const QJsonObject record = it.value().toObject();
        EXPECT_EQ(QString::number(record.value("id").toInt()), it.key());
        EXPECT_TRUE(QDate::fromString(record.value("updated").toString(), "yyyy-MM-dd").isValid());
        types.insert(record.value("feed_type").toString());
        if (it.key().toInt() >= 5000)
            templateBrands.insert(QString::number(record.value("brand_id").toInt()));
    }
    for (int country : {1, 31, 33, 34, 36, 44, 45, 46, 47, 48, 49, 353, 358, 420})
        EXPECT_TRUE(templateBrands.contains(QString::number(1000 + country))) << country;
    for (const char* type : {"Hay", "Haylage", "Pasture", "Grain", "Concentrate", "Vitamin/Mineral"})
        EXPECT_TRUE(types.contains(type)) << type;
}

TEST_F(StandInFeedRoutes, FeedRecordCarriesTheFeedDocumentInBase64)
{
    const THttpResult r = HttpGet(ServerFeedGetURL(TestUser, "3011"));
    ASSERT_EQ(r.Status, 200);
    QString name;
    QDomDocument content;
    ASSERT_TRUE(ReadRecord(r.Body, name, content));
    EXPECT_EQ(name, "Oats");
    EXPECT_EQ(content.documentElement().tagName(), "Feed");
    EXPECT_EQ(content.documentElement().firstChildElement("VarnholdID").text(), "3011");

    EXPECT_EQ(HttpGet(ServerFeedGetURL(TestUser, "987654")).Status, 404);
}

TEST_F(StandInFeedRoutes, UserFeedsAreAddedUpdatedKeptOverARestartAndDeleted)
{
    const THttpResult added = PostFeed(UserFeedAddURL(TestUser), FeedDocument("Home haylage", 0), 0);
    ASSERT_EQ(added.Status, 201) << added.BodyText().toStdString();
    const int id = QJsonDocument::fromJson(added.Body).object().value("feed_id").toInt();
    EXPECT_LT(id, -1000000);

    // Not a feed: refused, nothing stored.
    EXPECT_EQ(PostFeed(UserFeedAddURL(TestUser), "<Horse/>", 0).Status, 400);

    server.Stop();
    ASSERT_TRUE(server.Start());
    server.UseForClient();

    const QJsonObject catalogue = QJsonDocument::fromJson(HttpGet(UserGuarantyFeedListURL(TestUser)).Body).object();
    ASSERT_TRUE(catalogue.contains(QString::number(id)));
    EXPECT_FALSE(catalogue.value(QString::number(id)).toObject().contains("source"));
    // Another user neither lists nor reads it.
    const QJsonObject others = QJsonDocument::fromJson(HttpGet(UserGuarantyFeedListURL(OtherUser)).Body).object();
    EXPECT_FALSE(others.contains(QString::number(id)));
    EXPECT_EQ(HttpGet(ServerFeedGetURL(OtherUser, QString::number(id))).Status, 403);

    EXPECT_EQ(PostFeed(UserFeedUpdateURL(TestUser, id), FeedDocument("Home haylage 2", id), id).Status, 204);
    QString name;
    QDomDocument content;
    ASSERT_TRUE(ReadRecord(HttpGet(UserFeedGetURL(TestUser, id)).Body, name, content));
    EXPECT_EQ(name, "Home haylage 2");
    EXPECT_EQ(PostFeed(UserFeedUpdateURL(OtherUser, id), FeedDocument("Stolen", id), id).Status, 404);

    EXPECT_EQ(Delete(DeleteFeedURL(OtherUser, id)).Status, 404);
    EXPECT_EQ(Delete(DeleteFeedURL(TestUser, id)).Status, 204);
    EXPECT_EQ(Delete(DeleteFeedURL(TestUser, id)).Status, 404);
    EXPECT_EQ(HttpGet(UserFeedGetURL(TestUser, id)).Status, 404);
}

TEST_F(StandInFeedRoutes, FeedOrderListNamesRemovedFeedsWith404)
{
    const THttpResult r = HttpGet(UserFeedIdListURL(TestUser, "3.50"));
    ASSERT_EQ(r.Status, 200);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(r.Body));
    int removed = 0;
    int listed = 0;
    for (QDomElement e = doc.documentElement().firstChildElement("feed"); !e.isNull();
         e = e.nextSiblingElement("feed")) {
        ++listed;
        const int code = e.firstChildElement("status").attribute("code").toInt();
        EXPECT_TRUE(QDateTime::fromString(e.firstChildElement("time").text(), "dd-MM-yyyy HH:mm").isValid());
        if (code == 404) {
            ++removed;
            EXPECT_EQ(e.firstChildElement("varnhold_id").text(), "3999");
        }
    }
    EXPECT_EQ(removed, 1);
    EXPECT_GE(listed, 40);
}

// ---- the catalogue document, read in document order ----

TEST(FeedCatalogueJson, RecordsAreReadInDocumentOrderWithTheirOwnMembers)
{
    const QByteArray body = R"({
      "17": {"id": 18, "name": "\"Quoted hay\"", "feed_type": "Hay", "brand_id": "1044",
             "updated": "2024-03-01"},
      "5": {"source": "Guaranty", "name": "Cool Mix", "feed_type": "Concentrate", "brand_id": 2001},
      "-3": {"name": "Own mix", "feed_type": "Grain", "updated": "2023-12-24", "source": "Ownersource"},
      "4": {"name": "Odd type", "feed_type": "CONCENTRATE", "brand_id": 7},
      "5": {"name": "Second record of 5", "source": "Guaranty"},
      "x": {"name": "No ID"},
      "9": "not a record"
    })";
    QList<TFeedCatalogueRecord> records;
    ASSERT_TRUE(ReadFeedCatalogueJson(body, records));
    ASSERT_EQ(records.size(), 4);

    EXPECT_EQ(records[0].ID, 18);
    EXPECT_EQ(records[0].FeedName, "Quoted hay");
    EXPECT_EQ(records[0].BrandID, 1044);
    EXPECT_EQ(records[0].FeedSource, ownersource);
    EXPECT_EQ(records[0].Updated, QDate(2024, 3, 1));

    EXPECT_EQ(records[1].ID, 5);
    EXPECT_EQ(records[1].FeedName, "Cool Mix");
    EXPECT_EQ(records[1].FeedSource, guaranty);
    EXPECT_EQ(records[1].FeedType, concentrate);
    // Members a record lacks take their defaults, not the previous record's values.
    EXPECT_FALSE(records[1].Updated.isValid());

    EXPECT_EQ(records[2].ID, -3);
    EXPECT_EQ(records[2].FeedType, grain);
    EXPECT_EQ(records[2].BrandID, 0);
    EXPECT_EQ(records[2].FeedSource, ownersource);

    EXPECT_EQ(records[3].FeedType, hay);  // global names compare exactly
}

TEST(FeedCatalogueJson, AnUnreadableBodyReadsNothing)
{
    for (const char* body : {"", "   ", "[1, 2]", "{\"1\": {\"name\": \"cut", "<feeds/>", "\"text\""}) {
        QList<TFeedCatalogueRecord> records{TFeedCatalogueRecord{1, 0, "stale", hay, guaranty, QDate()}};
        EXPECT_FALSE(ReadFeedCatalogueJson(body, records)) << body;
        EXPECT_TRUE(records.isEmpty()) << body;
    }
    QList<TFeedCatalogueRecord> records;
    EXPECT_TRUE(ReadFeedCatalogueJson("{}", records));
    EXPECT_TRUE(records.isEmpty());
}


TEST(FeedOrderList, EntriesKeepTheirTimeTextAndStatusCode)
{
    const QByteArray body = R"(<?xml version="1.0"?>
<anything>
  <feed><name>Oats</name><varnhold_id>3011</varnhold_id><time>01-03-2024 10:00</time><status code="200"/></feed>
  <other/>
  <feed><name>Gone</name><varnhold_id>3999</varnhold_id><time>bad time</time><status code="404"/></feed>
  <feed><name>No ID</name><varnhold_id>x</varnhold_id><time>01-03-2024 10:00</time><status code="200"/></feed>
</anything>)";
    QList<TFeedOrderEntry> entries;
    QString error;
    ASSERT_TRUE(ReadFeedOrderList(body, entries, error));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].ID, 3011);
    EXPECT_EQ(entries[0].TimeText, "01-03-2024 10:00");
    EXPECT_EQ(entries[0].Time, QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    EXPECT_EQ(entries[0].Code, 200);
    EXPECT_EQ(entries[1].Code, 404);
    EXPECT_FALSE(entries[1].Time.isValid());

    EXPECT_FALSE(ReadFeedOrderList("<feeds><feed>", entries, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(entries.isEmpty());
}

// ---- the feed collection against the stand-in ----

namespace {

class ServerFeedsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFeedCollections();
        SetServerOnline(true);
        UserAccount().UserID = TestUser;
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        server.UseForClient();
    }
    void TearDown() override
    {
        ResetFeedCollections();
        ResetUserAccount();
        SetServerOnline(true);
        SetHttpTimeScale(1);
    }
    int Requests(const QString& text)
    {
        int n = 0;
        for (const QString& line : server.LogLines())
            n += line.contains(text) ? 1 : 0;
        return n;
    }
    TRecordingNotifier notifier;
    TDevServerProcess server;
};

// What a fault may not change: the feeds and catalogue entries held, by identity.
struct TCollectionSnapshot {
    explicit TCollectionSnapshot(const TFeedCollection& c)
        : Feeds(c.FeedDict()), Properties(c.FeedPropertiesDictionary()), Orders(c.FeedOrderList)
    {
    }
    bool operator==(const TCollectionSnapshot&) const = default;
    std::map<int, TFeedPtr> Feeds;
    std::map<int, TFeedPropertiesPtr> Properties;
    QStringList Orders;
};

} // namespace

TEST_F(ServerFeedsTest, CatalogueLoadsAndAFeedIsDownloadedOnceThenAnsweredFromMemory)
{
    TFeedCollection c;
    ASSERT_TRUE(c.PopulateUserFeedPropertiesDictionary(TestUser));
    EXPECT_GE(c.FeedPropertyCount(), 40);
    EXPECT_EQ(c.FeedCount(), 0);
    ASSERT_TRUE(c.GetFeedProperties(3011));
    EXPECT_EQ(c.GetFeedProperties(3011)->FeedName, "Oats");
    EXPECT_EQ(c.GetFeedProperties(3011)->FeedSource, publicsource);
    EXPECT_EQ(c.GetFeedProperties(3011)->FeedType, grain);
    EXPECT_EQ(c.GetFeedProperties(3011)->Updated.date(), QDate(2024, 3, 1));
    EXPECT_EQ(c.GetFeedProperties(5001)->FeedSource, guaranty);
    EXPECT_TRUE(c.DownloadUserGuarantyFeedList(TestUser).contains("\"3011\""));

    TFeedPtr oats = c.GetFeed(3011);
    ASSERT_TRUE(oats);
    EXPECT_EQ(oats->FeedName(), "Oats");
    EXPECT_EQ(oats->VarnholdID(), 3011);
    // The record carries values per kg DM; the feed holds them per kg feed (87 % DM).
    EXPECT_NEAR(oats->GetNutrient("Calcium")->Value(), 1.0 * 0.87, 1e-6);
    EXPECT_EQ(c.GetFeed(3011), oats);
    EXPECT_EQ(Requests("/feed/userget/"), 1);
    // Not in the catalogue: no request at all.
    EXPECT_EQ(c.GetFeed(424242), nullptr);
    EXPECT_EQ(Requests("/feed/userget/"), 1);
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join("|").toStdString();
}

TEST_F(ServerFeedsTest, AFailedLazyDownloadIsReportedOnceAndNotRepeated)
{
    TFeedCollection c;
    c.SetFeedProperties(987654, std::make_shared<TFeedProperties>(987654, 0, "Gone", hay, guaranty, QDateTime()));
    EXPECT_EQ(c.GetFeed(987654), nullptr);
    EXPECT_EQ(c.GetFeed(987654), nullptr);
    EXPECT_EQ(c.GetFeedCopy(987654), nullptr);
    EXPECT_EQ(Requests("/feed/userget/"), 1);
    EXPECT_EQ(notifier.Messages.size(), 1);
    EXPECT_FALSE(c.HasFeed(987654));
}

TEST_F(ServerFeedsTest, ARefusedFeedIsNoneWithoutAMessage)
{
    const THttpResult added = PostFeed(UserFeedAddURL(OtherUser), FeedDocument("Private", 0), 0);
    ASSERT_EQ(added.Status, 201);
    const int foreign = QJsonDocument::fromJson(added.Body).object().value("feed_id").toInt();
    TFeedCollection c;
    EXPECT_EQ(c.DownloadOneVarnholdFeed(TestUser, foreign), nullptr);
    EXPECT_EQ(c.LastResponse().Status, 403);
    EXPECT_TRUE(notifier.Messages.isEmpty());
}

TEST_F(ServerFeedsTest, AnOfflineFeedIsUploadedKeptOverARestartUpdatedAndDeleted)
{
    TFeedCollection c;
    const int localID = c.GetFirstFreeUserFeedID();
    ASSERT_EQ(localID, -1);
    c.AddFeed(localID, MakeTestFeed(localID, "Home haylage", HayValues(), 61));

    const int serverID = c.AddUserFeedToServer(TestUser, localID);
    ASSERT_LT(serverID, -1000000) << notifier.Messages.join("|").toStdString();
    EXPECT_EQ(c.GetFeed(localID)->VarnholdID(), localID);  // re-keying is the caller's
    TFeedPtr feed = c.GetFeed(localID);
    c.RemoveFeed(localID);
    feed->SetVarnholdID(serverID);
    c.AddFeed(serverID, feed);

    server.Stop();
    ASSERT_TRUE(server.Start());
    server.UseForClient();

    TFeedCollection fresh;
    ASSERT_TRUE(fresh.PopulateUserFeedPropertiesDictionary(TestUser));
    ASSERT_TRUE(fresh.HasUserFeed(serverID));
    EXPECT_EQ(fresh.GetFeedProperties(serverID)->FeedSource, ownersource);
    QStringList hosted;
    fresh.GetUserFeedIDListForVarnholdhostedFeeds(hosted);
    EXPECT_TRUE(hosted.contains(TFeedCollection::FeedIDKey(serverID)));
    TFeedPtr downloaded = fresh.GetFeed(serverID);
    ASSERT_TRUE(downloaded);
    EXPECT_EQ(downloaded->FeedName(), "Home haylage");

    // An update of a known feed answers 204 and keeps its ID.
    feed->SetFeedName("Home haylage, second cut");
    EXPECT_EQ(c.UpdateUserFeedOnServer(TestUser, serverID), serverID);
    EXPECT_TRUE(fresh.GetUserFeedFromServer(TestUser, serverID).contains("<content>"));
    // A feed with an ID of 0 or below goes to the add path: a second copy on the server.
    const int copyID = UploadFeedToServer(TestUser, *feed);
    EXPECT_LT(copyID, serverID);
    EXPECT_TRUE(fresh.RemoveUserfeedFromServer(TestUser, copyID));

    EXPECT_TRUE(fresh.RemoveUserfeedFromServer(TestUser, serverID));
    EXPECT_TRUE(fresh.HasUserFeed(serverID));  // the collection is the caller's to change
    ASSERT_TRUE(fresh.PopulateUserFeedPropertiesDictionary(TestUser));
    EXPECT_FALSE(fresh.HasUserFeed(serverID));
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join("|").toStdString();

    // A second delete is refused and reported.
    EXPECT_FALSE(c.RemoveUserfeedFromServer(TestUser, serverID));
    EXPECT_EQ(notifier.Messages.size(), 1);
}

TEST_F(ServerFeedsTest, UploadsAreNotSentWhileOffline)
{
    TFeedCollection c;
    c.AddFeed(-1, MakeTestFeed(-1, "Offline feed", HayValues()));
    SetServerOnline(false);
    EXPECT_EQ(c.AddUserFeedToServer(TestUser, -1), 0);
    EXPECT_EQ(Requests("/feed/userfeed_add/"), 0);
    EXPECT_EQ(c.GetFeed(-1)->VarnholdID(), -1);
}

TEST_F(ServerFeedsTest, FeedOrdersDropRemovedFeedsAndReplaceOlderOnes)
{
    TFeedCollection c;
    TFeedPtr oldOats = MakeTestFeed(3011, "Oats (old)", OatsValues());
    oldOats->SetLastUpDated(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    TFeedPtr newerHay = MakeTestFeed(3001, "Meadow hay", HayValues());
    newerHay->SetLastUpDated(QDateTime(QDate(2030, 1, 1), QTime(8, 0)));
    c.AddFeed(3011, oldOats);
    c.AddFeed(3001, newerHay);
    c.AddFeed(3999, MakeTestFeed(3999, "Discontinued chaff", HayValues()));

    ASSERT_TRUE(c.MakeFeedOrdersFromVarnhold(TestUser));
    EXPECT_FALSE(c.HasFeed(3999));
    EXPECT_FALSE(c.HasFeedProperty(3999));
    EXPECT_TRUE(c.FeedOrderList.contains("3011=01-03-2024 10:00"));
    EXPECT_FALSE(c.FeedOrderList.filter(QRegularExpression("^3001=")).size());
    EXPECT_FALSE(c.FeedOrderList.filter(QRegularExpression("^3999=")).size());
    // Feeds the collection lacks are ordered too.
    EXPECT_TRUE(c.FeedOrderList.filter(QRegularExpression("^5001=")).size());

    c.FeedOrderList = QStringList{"3011=01-03-2024 10:00"};
    c.GetAndStoreVarnholdFeedsForUser(TestUser);
    TFeedPtr oats = c.GetFeed(3011);
    ASSERT_TRUE(oats);
    EXPECT_NE(oats, oldOats);
    EXPECT_EQ(oats->FeedName(), "Oats");
    EXPECT_EQ(oats->LastUpDated(), QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    EXPECT_EQ(c.GetFeedProperties(3011)->FeedName, "Oats");
    EXPECT_EQ(oldOats->FeedName(), "Oats (old)");  // a feed handed out stays as it was
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join("|").toStdString();
}

TEST_F(ServerFeedsTest, TemplateFeedsOfACountryAreFetchedFromItsGenericBrand)
{
    GFeedCollection() = std::make_shared<TFeedCollection>();
    ASSERT_TRUE(GFeedCollection()->PopulateUserFeedPropertiesDictionary(TestUser));
    TFeedPtr hay47 = GFeedCollection()->GetTemplateFeedOfCountry(TemplateFeed_HayMediumCut, 47, 1047);
    ASSERT_TRUE(hay47);
    EXPECT_EQ(hay47->Origin(), 47);
    EXPECT_EQ(hay47->FeedTemplate(), TemplateFeed_HayMediumCut);
    EXPECT_EQ(GFeedCollection()->FeedCount(), 13);  // the brand's thirteen templates
    const int requests = Requests("/feed/userget/");
    EXPECT_EQ(GFeedCollection()->GetTemplateFeedOfCountry(TemplateFeed_Straw, 47, 1047)->Origin(), 47);
    EXPECT_EQ(Requests("/feed/userget/"), requests);
}

TEST_F(ServerFeedsTest, TemplateFeedOfTheRequirementCountryAndBrandCSVLines)
{
    GBrands().Clear();
    GBrands().AddBrand(1046, std::make_unique<TBrand>(1046, "GENERIC46"));
    GUserRequirementSetup() = std::make_unique<T3UserRequirementSetup>();
    GUserRequirementSetup()->SetSelectedRequirementsCountry(46);
    GFeedCollection() = std::make_shared<TFeedCollection>();
    ASSERT_TRUE(GFeedCollection()->PopulateUserFeedPropertiesDictionary(TestUser));

    TFeedPtr straw = GFeedCollection()->GetTemplateFeed(TemplateFeed_Straw);
    ASSERT_TRUE(straw);
    EXPECT_EQ(straw->Origin(), 46);
    EXPECT_EQ(straw->BrandID(), 1046);

    // Without the country's generic brand nothing is fetched.
    GUserRequirementSetup()->SetSelectedRequirementsCountry(45);
    const int requests = Requests("/feed/userget/");
    EXPECT_EQ(GFeedCollection()->GetTemplateFeed(TemplateFeed_Straw), nullptr);
    EXPECT_EQ(Requests("/feed/userget/"), requests);

    // The brand's feeds as CSV lines, sorted: only feeds the collection can give.
    QStringList lines{"first"};
    GFeedCollection()->CollectBrandFeedCSVData(lines, 40, true);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "first");
    EXPECT_TRUE(lines[1].startsWith("Tindervale Mills Conditioning Mix;"));
    EXPECT_TRUE(lines[3].startsWith("Tindervale Mills Senior Mash;"));

    GBrands().Clear();
    GUserRequirementSetup().reset();
}

// Each operation under a fault reports it and leaves the collection as it was.
TEST_F(ServerFeedsTest, FaultsAreReportedAndChangeNothing)
{
    SetHttpTimeScale(0.05);  // a 60 s time-out becomes 3 s, well before the 10 s delay
    const struct {
        const char* name;
        const char* prefix;
        std::function<bool(TFeedCollection&)> run;  // true when the operation succeeded
    } operations[] = {
        {"catalogue", "feed/userlist_json/",
         [](TFeedCollection& c) { return c.PopulateUserFeedPropertiesDictionary(TestUser); }},
        {"single feed", "feed/userget/", [](TFeedCollection& c) { return c.GetFeed(3012) != nullptr; }},
        {"upload", "feed/userfeed_add/", [](TFeedCollection& c) { return c.AddUserFeedToServer(TestUser, -1) != 0; }},
        {"delete", "feed/delete_feed/", [](TFeedCollection& c) { return c.RemoveUserfeedFromServer(TestUser, -1); }},
        {"feed orders", "feed/userlist/",
         [](TFeedCollection& c) { return c.DownloadAuthorizedVarnholdFeeds(TestUser); }},
    };
    for (const char* kind : {"status=500", "badbody", "delay=10000"}) {
        for (const auto& op : operations) {
            if (QString(kind) == "badbody" && QString(op.name) == "upload")
                continue;  // covered below: the feed is stored before the answer breaks
            SCOPED_TRACE(std::string(op.name) + " " + kind);
            TFeedCollection c;
            c.SetFeedProperties(3012, std::make_shared<TFeedProperties>(3012, 1044, "Barley", grain, publicsource, QDateTime()));
            c.AddFeed(-1, MakeTestFeed(-1, "Own feed", HayValues()));
            c.AddFeed(3011, MakeTestFeed(3011, "Oats", OatsValues()));
            const TCollectionSnapshot before(c);
            notifier.Messages.clear();
            ASSERT_TRUE(server.AddFault(QString("%1:1:%2").arg(op.prefix, kind)));
            EXPECT_FALSE(op.run(c));
            EXPECT_EQ(notifier.Messages.size(), 1) << notifier.Messages.join("|").toStdString();
            EXPECT_TRUE(TCollectionSnapshot(c) == before);
            EXPECT_TRUE(ServerOnline());
            ASSERT_TRUE(server.ClearFaults());
        }
    }
}

// The user's lists and own feeds fetched from a server that refuses or is gone: one
// message in the user's language with the reason, never the address with its token.
TEST_F(ServerFeedsTest, AFailedListOrOwnFeedIsToldWithoutItsAddress)
{
    UseShippedTexts(47);
    const struct {
        const char* Name;
        const char* Route;
        QString FirstLine;
        std::function<void(TFeedCollection&)> Run;
    } operations[] = {
        {"the user's guaranty list", "feed/userlist_json/", T("ErrorDownloadingUserGuarantyFeedListTxt"),
         [](TFeedCollection& c) { EXPECT_TRUE(c.DownloadUserGuarantyFeedList(TestUser).isEmpty()); }},
        {"an own feed", "feed/userfeed_get/", T("ErrorDownloadingUserFeedTxt") + QStringLiteral(": ID = 5"),
         [](TFeedCollection& c) { c.GetUserFeedFromServer(TestUser, 5); }},
    };
    const struct {
        const char* Name;
        bool Gone;
        QString Reason;
    } failures[] = {{"refused", true, T("ServerRefusedConnectionTxt")},
                    {"status 500", false, T("StatusTxt") + QStringLiteral(" = 500")}};
    for (const auto& failure : failures)
        for (const auto& op : operations) {
            SCOPED_TRACE(std::string(op.Name) + ", " + failure.Name);
            if (failure.Gone)
                TDevServerProcess::PointClientAt(ClosedPort());
            else {
                server.UseForClient();
                ASSERT_TRUE(server.AddFault(QLatin1String(op.Route) + QStringLiteral(":1:status=500")));
            }
            notifier.Messages.clear();
            TFeedCollection c;
            op.Run(c);
            ASSERT_EQ(notifier.Messages.size(), 1) << notifier.Messages.join(u'|').toStdString();
            EXPECT_EQ(notifier.Messages[0], op.FirstLine + QStringLiteral("\r\n") + failure.Reason);
            for (const char* address : {"http", "URL", "/feed/", "userlist"})
                EXPECT_FALSE(notifier.Messages[0].contains(QLatin1String(address))) << address;
            ASSERT_TRUE(server.ClearFaults());
        }
    server.UseForClient();
}

TEST_F(ServerFeedsTest, AnUploadAnswerWithoutAFeedIDIsAnError)
{
    UseShippedTexts(44);
    TFeedCollection c;
    c.AddFeed(-1, MakeTestFeed(-1, "Own feed", HayValues()));
    ASSERT_TRUE(server.AddFault("feed/userfeed_add/:1:badbody"));
    EXPECT_EQ(c.AddUserFeedToServer(TestUser, -1), 0);
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages[0].startsWith("Error sending the feed to the server: Own feed"));
    ASSERT_TRUE(server.AddFault("feed/userfeed_add/:1:status=500"));
    EXPECT_EQ(c.AddUserFeedToServer(TestUser, -1), 0);
    ASSERT_EQ(notifier.Messages.size(), 2);
    EXPECT_TRUE(notifier.Messages[1].startsWith("Error sending the feed to the server 0"));
    EXPECT_TRUE(notifier.Messages[1].endsWith(" 500"));
}

TEST(FeedCatalogueJson, AnIDOutsideTheIntegerRangeIsAMalformedRecord)
{
    QList<TFeedCatalogueRecord> records;
    ASSERT_TRUE(ReadFeedCatalogueJson(ReadFileBytes(QStringLiteral(LYNVALE_FIXTURES_DIR "/catalogue/OutOfRangeID.json")),
                                      records));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].ID, 12);
    EXPECT_EQ(records[0].BrandID, 1);
    EXPECT_EQ(records[1].ID, 17);
    EXPECT_EQ(records[1].BrandID, 0);  // an out-of-range brand is no brand
}

// A failure that repeats over every feed order is told once, with its count; a lost
// server ends the series at the first call, the rest is not sent and nothing is stored.
TEST_F(ServerFeedsTest, FeedOrdersFailingForOneCauseAreToldOnceWithTheCount)
{
    struct TRow {
        const char* Fault;
        int MinSent, MaxSent; // requests the server sees (the network layer may resend a dropped one)
        const char* Count;   // the count the message names
        const char* Reason;
    };
    const TRow rows[] = {
        {"feed/userget/:4:status=500", 4, 4, "4 calls to the server failed", "The server failed"},
        {"feed/userget/:4:status=503", 4, 4, "4 calls to the server failed", "not available"},
        {"feed/userget/:9:drop", 1, 3, "4 calls to the server failed for this cause: 1 without an answer, and the 3 after it were not sent", "was broken"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Fault);
        notifier.Messages.clear();
        ASSERT_TRUE(server.ClearFaults());
        const int before = Requests("/feed/userget/");
        ASSERT_TRUE(server.AddFault(QString::fromLatin1(row.Fault)));
        TFeedCollection c;
        c.FeedOrderList = QStringList{"3011=01-03-2024 10:00", "3001=01-03-2024 10:00", "5001=01-03-2024 10:00",
                                      "3012=01-03-2024 10:00"};
        c.GetAndStoreVarnholdFeedsForUser(TestUser);
        EXPECT_TRUE(c.FeedDict().empty());
        ASSERT_EQ(notifier.Messages.size(), 1) << notifier.Messages.join("|").toStdString();
        EXPECT_TRUE(notifier.Messages[0].contains(QString::fromLatin1(row.Count))) << notifier.Messages[0].toStdString();
        EXPECT_TRUE(notifier.Messages[0].contains(QString::fromLatin1(row.Reason))) << notifier.Messages[0].toStdString();
        // The message of the first failing feed leads.
        EXPECT_TRUE(notifier.Messages[0].contains("3011")) << notifier.Messages[0].toStdString();
        EXPECT_EQ(HttpGet(server.BaseUrl() + "status/").Status, 200);
        ASSERT_TRUE(server.WaitForLogLine("GET /status/"));
        const int sent = Requests("/feed/userget/") - before;
        EXPECT_GE(sent, row.MinSent);
        EXPECT_LE(sent, row.MaxSent);
    }
    // Without faults the same orders are fetched without a message.
    ASSERT_TRUE(server.ClearFaults());
    notifier.Messages.clear();
    TFeedCollection c;
    c.FeedOrderList = QStringList{"3011=01-03-2024 10:00"};
    c.GetAndStoreVarnholdFeedsForUser(TestUser);
    EXPECT_TRUE(c.HasFeed(3011));
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join("|").toStdString();
}
