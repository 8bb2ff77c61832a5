// The stand-in's copy of stables, horses and rations and its published pages.
#include "common/StandInServerTest.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerAddresses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sends a request with any method, where HttpGet and HttpPost cover only two. The body defaults to
// empty and the content type to JSON, which the PUT, DELETE and transfer calls rely on.
THttpResult Send(const QByteArray& method, const QString& url, const QByteArray& body = QByteArray(),
                 const QByteArray& contentType = "application/json")
{
    THttpRequest request;
    request.Method = method;
    request.Url = url;
    request.Body = body;
    request.ContentType = contentType;
    return HttpSend(request);
}

// A body that is not a JSON object or array parses to an empty one, so value("id").toInt() on a
// refused reply gives 0.
QJsonObject Object(const THttpResult& r) { return QJsonDocument::fromJson(r.Body).object(); }
QJsonArray Array(const THttpResult& r) { return QJsonDocument::fromJson(r.Body).array(); }

class StandInMirror : public TStandInServerTest {
protected:
    // Creates a stable and gives its server ID.
    int NewStable(int user, const QString& name)
    {
        // The name is pasted into the JSON text unescaped, so callers pass names without quotes or
        // backslashes. The one meal time is at index 1.
        const THttpResult r = Send("POST", CreateStableURL(user),
                                   "{\"name\": \"" + name.toUtf8() + "\", \"meal_times\": [{\"index\": 1, \"seconds\": 25200}]}");
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. On failure the test goes on with ID 0.
        EXPECT_EQ(r.Status, 201) << r.BodyText().toStdString();
        return Object(r).value("id").toInt();
    }
    int NewHorse(int user, int stable, const QString& name)
    {
        // A full horse body. Its breed 12 and weight 512.5 are read back later to show that work
        // on other horses and on rations leaves this horse alone.
        const THttpResult r = Send("POST", CreateHorseURL(user, stable),
                                   "{\"name\":\"" + name.toUtf8() + "\",\"gender\":\"F\",\"date_of_birth\":\"2015-04-01\","
                                   "\"breed_id\":12,\"meal_hours\":[],\"weight_list\":[{\"date\":\"2024-05-03\",\"weight\":512.5}]}");
        EXPECT_EQ(r.Status, 201) << r.BodyText().toStdString();
        return Object(r).value("id").toInt();
    }
};

} // namespace

TEST_F(StandInMirror, StablesHaveUniqueIdsCaseBlindNamesAndTheirOwners)
{
    const THttpResult created = Send("POST", CreateStableURL(1001), "{\"name\": \"Nordgård\", \"meal_times\": []}");
    ASSERT_EQ(created.Status, 201);
    const int id = Object(created).value("id").toInt();
    EXPECT_GT(id, 0);
    // The external ID is 32 lowercase hex digits; the published pages are addressed by it.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(Object(created).value("ext_id").toString()).hasMatch())
        << created.BodyText().toStdString();
    // The clash is found case-blind beyond ASCII, since "Å" matches "å".
    EXPECT_EQ(Send("POST", CreateStableURL(1001), "{\"name\": \"NORDGÅRD\"}").Status, 409);
    // The same name for another user is no clash, and the IDs stay apart over users.
    const int other = NewStable(1002, "Nordgård");
    // IDs are unique across users, not counted per user.
    EXPECT_NE(other, id);
    EXPECT_GT(other, 0);

    // Update: 204; a name of another stable 409; unknown 404; another user's 403; a bad body 400.
    const int second = NewStable(1001, "Second");
    // The meal times are sent with index 2 first.
    EXPECT_EQ(Send("PUT", UpdateStableURL(1001, second),
                   "{\"name\": \"Sørby\", \"meal_times\": [{\"index\": 2, \"seconds\": 43200}, {\"index\": 1, \"seconds\": 25200}]}")
                  .Status,
              204);
    // Mixed-case "nordgÅrd" still matches the first stable, so renaming to it clashes.
    EXPECT_EQ(Send("PUT", UpdateStableURL(1001, second), "{\"name\": \"nordgÅrd\"}").Status, 409);
    // For user 1001, an unknown stable answers 404 and one of user 1002 answers 403.
    EXPECT_EQ(Send("PUT", UpdateStableURL(1001, 999999), "{\"name\": \"X\"}").Status, 404);
    EXPECT_EQ(Send("PUT", UpdateStableURL(1001, other), "{\"name\": \"X\"}").Status, 403);
    // Each body breaks one rule: a top-level array, a name that is not a string, an empty name, a
    // meal index that is not a number, meal_times that is not an array, and text that is not JSON.
    for (const QByteArray& bad : {QByteArray("[]"), QByteArray("{\"name\": 5}"), QByteArray("{\"name\": \"\"}"),
                                 QByteArray("{\"name\": \"A\", \"meal_times\": [{\"index\": \"x\"}]}"),
                                 QByteArray("{\"name\": \"A\", \"meal_times\": 3}"), QByteArray("{not json")})
        EXPECT_EQ(Send("PUT", UpdateStableURL(1001, second), bad).Status, 400) << bad.constData();
    // A name is one line: a line break or another control character is refused.
    for (const QByteArray& name : {QByteArray("Nord\\r\\ngård"), QByteArray("Tab\\there"), QByteArray("Nul\\u0000")}) {
        // The doubled backslashes put JSON escapes into the body, so the server decodes them to CR
        // LF, a tab or NUL before it checks the name. Create and update refuse alike.
        EXPECT_EQ(Send("POST", CreateStableURL(1001), "{\"name\": \"" + name + "\"}").Status, 400) << name.constData();
        EXPECT_EQ(Send("PUT", UpdateStableURL(1001, second), "{\"name\": \"" + name + "\"}").Status, 400) << name.constData();
    }

    const THttpResult got = HttpGet(GetStableURL(1001, second));
    ASSERT_EQ(got.Status, 200);
    EXPECT_EQ(Object(got).value("name").toString(), QStringLiteral("Sørby"));
    EXPECT_EQ(Object(got).value("meal_times").toArray().size(), 2);
    // Meal times come back in the order sent, not sorted by index.
    EXPECT_EQ(Object(got).value("meal_times").toArray().first().toObject().value("index").toInt(), 2);
    // A stable reply carries a horses array even when the stable has no horses.
    EXPECT_TRUE(Object(got).value("horses").isArray());
    EXPECT_EQ(HttpGet(GetStableURL(1002, second)).Status, 403);

    const THttpResult list = HttpGet(StableListURL(1001));
    ASSERT_EQ(list.Status, 200);
    QStringList names;
    for (const QJsonValue& v : Array(list))
        names << v.toObject().value("name").toString();
    EXPECT_TRUE(names.contains(QStringLiteral("Nordgård")) && names.contains(QStringLiteral("Sørby")));
    // The old name "Second" is gone after the rename.
    EXPECT_FALSE(names.contains(QStringLiteral("Second")));

    // User 1002 cannot delete 1001's stable. The owner can, and afterwards the stable reads as
    // unknown.
    EXPECT_EQ(Send("DELETE", DeleteStableURL(1002, id)).Status, 403);
    EXPECT_EQ(Send("DELETE", DeleteStableURL(1001, id)).Status, 204);
    EXPECT_EQ(HttpGet(GetStableURL(1001, id)).Status, 404);
    // The create address takes only POST; GET there answers 405.
    EXPECT_EQ(Send("GET", CreateStableURL(1001)).Status, 405);
}

TEST_F(StandInMirror, HorsesAndRationsLiveInTheirStableAndGoWithIt)
{
    const int stable = NewStable(1001, "Horse yard");
    const int horse = NewHorse(1001, stable, "Star");
    // Horse names clash case-blind within one stable.
    EXPECT_EQ(Send("POST", CreateHorseURL(1001, stable), "{\"name\": \"STAR\"}").Status, 409);
    // The same answers as for stables: an unknown stable gives 404, another user's 403, and a
    // breed_id that is not a number 400.
    EXPECT_EQ(Send("POST", CreateHorseURL(1001, 999999), "{\"name\": \"Moon\"}").Status, 404);
    EXPECT_EQ(Send("POST", CreateHorseURL(1002, stable), "{\"name\": \"Moon\"}").Status, 403);
    EXPECT_EQ(Send("POST", CreateHorseURL(1001, stable), "{\"name\": \"Moon\", \"breed_id\": \"x\"}").Status, 400);
    const int moon = NewHorse(1001, stable, "Moon");
    // Renaming a horse to another horse's name in the same stable also clashes, case-blind.
    EXPECT_EQ(Send("PUT", UpdateHorseURL(1001, moon), "{\"name\" : \"star\"}").Status, 409);
    EXPECT_EQ(Send("PUT", UpdateHorseURL(1001, moon), "{\"name\" : \"Moon light\"}").Status, 204);
    // An update is checked as a create is; what a create refuses leaves the horse as it was.
    for (const QByteArray& bad : {QByteArray("{\"name\": \"Moon\", \"breed_id\": \"x\"}"), QByteArray("{\"breed_id\": 3}"),
                                 QByteArray("{\"name\": \"Moon\", \"gender\": 1}"),
                                 QByteArray("{\"name\": \"Moon\", \"weight_list\": [{\"date\": 1}]}"),
                                 QByteArray("{\"name\": \"Moon\\r\\nX-Forged: 1\"}"), QByteArray("[]")})
        EXPECT_EQ(Send("PUT", UpdateHorseURL(1001, moon), bad).Status, 400) << bad.constData();
    // The refused updates changed nothing, so this one starts from "Moon light" with breed 12 and
    // sets breed 7.
    EXPECT_EQ(Send("PUT", UpdateHorseURL(1001, moon), "{\"name\": \"Moon light\", \"breed_id\": 7}").Status, 204);
    const QJsonObject moonNow = Object(HttpGet(GetHorseURL(1001, moon)));
    EXPECT_EQ(moonNow.value("name").toString(), QStringLiteral("Moon light"));
    EXPECT_EQ(moonNow.value("breed_id").toInt(), 7);
    EXPECT_EQ(moonNow.value("weight_list").toArray().size(), 1); // not sent: kept

    // Two rations; amounts come as text and go back as numbers.
    const QByteArray ration = "{\"name\":\"Winter\",\"date\":\"2026-11-30\",\"amounts\":[{\"feed_id\":812,\"amount\":\"2.5000\","
                              "\"meals\":[{\"index\":1,\"meal_amount\":\"1.5\"},{\"index\":2,\"meal_amount\":\"1\"}]}]}";
    // A ration create answers 202, not the 201 of stables and horses, and still returns the new
    // ID.
    const THttpResult first = Send("POST", CreateHorseRationURL(1001, horse), ration);
    ASSERT_EQ(first.Status, 202) << first.BodyText().toStdString();
    const int rationId = Object(first).value("id").toInt();
    // A ration needs only a name and amounts; this one has no date.
    const THttpResult second = Send("POST", CreateHorseRationURL(1001, horse), "{\"name\":\"Summer\",\"amounts\":[]}");
    ASSERT_EQ(second.Status, 202);
    // Refused: no amounts, a feed_id with a fraction, an amount that is not a number, and a date
    // not in yyyy-MM-dd form.
    for (const QByteArray& bad : {QByteArray("{\"name\":\"x\"}"), QByteArray("{\"name\":\"x\",\"amounts\":[{\"feed_id\":1.5,\"amount\":\"1\"}]}"),
                                 QByteArray("{\"name\":\"x\",\"amounts\":[{\"feed_id\":1,\"amount\":\"lots\"}]}"),
                                 QByteArray("{\"name\":\"x\",\"date\":\"30.11.2026\",\"amounts\":[]}")})
        EXPECT_EQ(Send("POST", CreateHorseRationURL(1001, horse), bad).Status, 400) << bad.constData();

    const THttpResult got = HttpGet(GetHorseRationURL(1001, rationId));
    ASSERT_EQ(got.Status, 200);
    const QJsonObject amount = Object(got).value("amounts").toArray().first().toObject();
    // The amount "2.5000", sent as text, comes back as the JSON number 2.5.
    EXPECT_TRUE(amount.value("amount").isDouble());
    EXPECT_DOUBLE_EQ(amount.value("amount").toDouble(), 2.5);
    EXPECT_EQ(amount.value("feed_id").toInt(), 812);
    // An update replaces the amounts, here with none.
    EXPECT_EQ(Send("PUT", UpdateHorseRationURL(1001, rationId), "{\"name\":\"Winter 2\",\"amounts\":[]}").Status, 204);
    // Reading another user's ration by its ID answers 403.
    EXPECT_EQ(HttpGet(GetHorseRationURL(1002, rationId)).Status, 403);

    const THttpResult horseReply = HttpGet(GetHorseURL(1001, horse));
    ASSERT_EQ(horseReply.Status, 200);
    const QJsonObject h = Object(horseReply);
    // Star is untouched by the work on Moon and on the rations: its name, breed 12 and weight
    // 512.5 are as NewHorse sent them.
    EXPECT_EQ(h.value("name").toString(), QStringLiteral("Star"));
    EXPECT_EQ(h.value("breed_id").toInt(), 12);
    EXPECT_EQ(h.value("weight_list").toArray().first().toObject().value("weight").toDouble(), 512.5);
    const QJsonArray rations = h.value("rations").toArray();
    ASSERT_EQ(rations.size(), 2);
    // The ration made first comes first, under its updated name. Its date is ten characters long,
    // as yyyy-MM-dd.
    EXPECT_EQ(rations[0].toObject().value("ration_id").toInt(), rationId);
    EXPECT_EQ(rations[0].toObject().value("name").toString(), QStringLiteral("Winter 2"));
    EXPECT_EQ(rations[0].toObject().value("date").toString().size(), 10);
    // The horse's own ration list holds the same two rations.
    EXPECT_EQ(Array(HttpGet(HorseRationListURL(1001, horse))).size(), 2);

    EXPECT_EQ(Send("DELETE", DeleteHorseRationURL(1001, rationId)).Status, 204);
    EXPECT_EQ(HttpGet(GetHorseRationURL(1001, rationId)).Status, 404);
    EXPECT_EQ(Send("DELETE", DeleteHorseURL(1001, moon)).Status, 204);
    EXPECT_EQ(HttpGet(GetHorseURL(1001, moon)).Status, 404);
    // Deleting the stable takes its remaining horse, Star, and Star's second ration with it; both
    // then answer 404.
    EXPECT_EQ(Send("DELETE", DeleteStableURL(1001, stable)).Status, 204);
    EXPECT_EQ(HttpGet(GetHorseURL(1001, horse)).Status, 404);
    EXPECT_EQ(HttpGet(GetHorseRationURL(1001, Object(second).value("id").toInt())).Status, 404);
}

TEST_F(StandInMirror, PagesArePostedUnderKnownExternalIdsAndReplacedOnlyByTheirOwner)
{
    const int stable = NewStable(1001, "Page yard");
    // A horse made from a name alone still gets an ext_id, and its page is addressed by that
    // ext_id.
    const THttpResult horse = Send("POST", CreateHorseURL(1001, stable), "{\"name\":\"Paged\"}");
    const QString ext = Object(horse).value("ext_id").toString();
    const QByteArray page = "<html><body>Paged &amp; fed</body></html>";
    // The page is posted with a plain content type but served as text/html at the web address.
    EXPECT_EQ(Send("POST", HorseStaticURL(ext), page, "application/text").Status, 201);
    const THttpResult served = HttpGet(HorseStaticWebURL(ext));
    EXPECT_EQ(served.Status, 200);
    EXPECT_EQ(served.Body, page);
    EXPECT_TRUE(served.ContentType.startsWith("text/html"));
    // An unknown ext_id, a horse's ext_id on the stable address, and ".." as an ID all answer 404.
    EXPECT_EQ(Send("POST", HorseStaticURL("0badc0de"), page, "application/text").Status, 404);
    EXPECT_EQ(Send("POST", StableStaticURL(ext), page, "application/text").Status, 404);
    EXPECT_EQ(HttpGet(StableStaticWebURL(ext)).Status, 404);
    EXPECT_EQ(HttpGet(HorseStaticWebURL("..")).Status, 404);

    // A published page is replaced only with its owner's token (query item "owner").
    const QByteArray forged = "<html><body>Not yours</body></html>";
    // Only UrlIdToken(1001, 2) replaces the page. Changing either argument is refused, and so is
    // the same user's user-feed token.
    const struct {
        const char* What;
        QString Owner;
    } refused[] = {
        {"no token", QString()},
        {"another user's token", UrlIdToken(1002, 2)},
        {"a forged token", QStringLiteral("0badc0de0badc0de0badc0de")},
        {"a token of another kind", UrlIdToken(1001, 4)},
        {"the owner's user-feed token (the same key)", UserFeedIdToken(1001)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.What);
        // A null Owner sends the address without any query.
        const QString url = HorseStaticURL(ext) + (r.Owner.isNull() ? QString() : QStringLiteral("?owner=") + r.Owner);
        EXPECT_EQ(Send("POST", url, forged, "application/text").Status, 403);
        // After each refusal the first page is still served unchanged.
        EXPECT_EQ(HttpGet(HorseStaticWebURL(ext)).Body, page);
    }
    const QByteArray replaced = "<html><body>Fed again</body></html>";
    // The owner's token replaces the page, again with 201.
    EXPECT_EQ(Send("POST", HorseStaticURL(ext) + QStringLiteral("?owner=") + UrlIdToken(1001, 2), replaced, "application/text").Status,
              201);
    EXPECT_EQ(HttpGet(HorseStaticWebURL(ext)).Body, replaced);
    // A first page with a token must carry the owner's.
    const QString fresh = Object(Send("POST", CreateHorseURL(1001, stable), "{\"name\":\"Fresh\"}")).value("ext_id").toString();
    // A token is checked even when the horse has no page yet: user 1002's token is refused for
    // 1001's horse. The first page above went through with no token at all.
    EXPECT_EQ(Send("POST", HorseStaticURL(fresh) + QStringLiteral("?owner=") + UrlIdToken(1002, 2), page, "application/text").Status,
              403);
    // A fault answers on these paths too.
    ASSERT_TRUE(Server->AddFault("horse_api/horse/static/:1:status=500"));
    EXPECT_EQ(Send("POST", HorseStaticURL(ext), page, "application/text").Status, 500);
}

TEST(StandInServerStart, TheStoreIsKeptAcrossRestarts)
{
    // The temporary folder outlives both server processes, so the second one finds what the first
    // one stored.
    QTemporaryDir state;
    const QStringList args = {"--state", state.path()};
    int stable = 0;
    {
        TDevServerProcess server(args);
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        // Send and HttpGet name no server; each block pairs UseForClient with the static
        // RestoreClient around its requests.
        server.UseForClient();
        const THttpResult r = Send("POST", CreateStableURL(1001), "{\"name\": \"Kept\"}");
        ASSERT_EQ(r.Status, 201);
        stable = Object(r).value("id").toInt();
        TDevServerProcess::RestoreClient();
    }
    TDevServerProcess again(args);
    ASSERT_TRUE(again.Start()) << again.Error().toStdString();
    again.UseForClient();
    const THttpResult got = HttpGet(GetStableURL(1001, stable));
    EXPECT_EQ(got.Status, 200);
    EXPECT_EQ(Object(got).value("name").toString(), QStringLiteral("Kept"));
    // A new object gets a new ID after the restart.
    EXPECT_GT(Object(Send("POST", CreateStableURL(1001), "{\"name\": \"Next\"}")).value("id").toInt(), stable);
    TDevServerProcess::RestoreClient();
}

TEST_F(StandInMirror, HorsesMoveBetweenAUsersStablesWithTheirRations)
{
    const int home = NewStable(1001, QStringLiteral("Transfer home"));
    const int yard = NewStable(1001, QStringLiteral("Transfer yard"));
    const int foreign = NewStable(1002, QStringLiteral("Transfer foreign"));
    const int star = NewHorse(1001, home, QStringLiteral("Star"));
    const int moon = NewHorse(1001, home, QStringLiteral("Moon"));
    // "MOON" in the target stable makes moving Moon there a case-blind name clash.
    NewHorse(1001, yard, QStringLiteral("MOON"));
    // Star's ration shows below whether rations follow their horse.
    const THttpResult ration = Send("POST", CreateHorseRationURL(1001, star), "{\"name\":\"Winter\",\"amounts\":[]}");
    ASSERT_EQ(ration.Status, 202);
    const int rationId = Object(ration).value("id").toInt();

    const struct {
        int User, Source, Target, Horse, Status;
    } refusals[] = {
        {1001, home, home, star, 400},         // one stable
        {1001, home, yard, moon, 409},         // "MOON" is in the target
        {1001, home, 999999, star, 404},       // unknown target
        {1001, home, yard, 999999, 404},       // unknown horse
        {1001, yard, home, star, 404},         // not in the source
        {1002, home, yard, star, 403},         // another user's stables
        {1001, home, foreign, star, 403},      // another user's target
    };
    // A transfer carries all its data in the address, so the POST has an empty body.
    for (const auto& r : refusals)
        EXPECT_EQ(Send("POST", TransferHorseURL(r.User, r.Source, r.Target, r.Horse)).Status, r.Status)
            << r.Source << " " << r.Target << " " << r.Horse;

    // Collects the horse IDs of a stable reply; an unparsable reply gives an empty list.
    const auto horseIds = [](const THttpResult& stable) {
        QList<int> ids;
        for (const QJsonValue& h : Object(stable).value("horses").toArray())
            ids << h.toObject().value("id").toInt();
        return ids;
    };
    const THttpResult moved = Send("POST", TransferHorseURL(1001, home, yard, star));
    EXPECT_EQ(moved.Status, 204);
    // A move answers 204 with no body.
    EXPECT_TRUE(moved.Body.isEmpty());
    EXPECT_FALSE(horseIds(Send("GET", GetStableURL(1001, home))).contains(star));
    EXPECT_TRUE(horseIds(Send("GET", GetStableURL(1001, yard))).contains(star));
    // The ration keeps its ID and can still be read after the move.
    EXPECT_EQ(Send("GET", GetHorseRationURL(1001, rationId)).Status, 200);
    // The transfer address takes only POST.
    EXPECT_EQ(Send("GET", TransferHorseURL(1001, yard, home, star)).Status, 405);
}
