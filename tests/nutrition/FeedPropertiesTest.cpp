// The feed's index entry and its change history from the server's JSON.
#include "nutrition/feeds/uFeedProperties.h"
#include "common/ShippedTexts.h"

#include "common/StandInServerTest.h"
#include "nutrition/feeds/Feed.h"
#include "FeedTestSupport.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerAddresses.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Parses a JSON literal into an object. A parse error is recorded as a non-fatal failure that
// names the text, and the then-empty object is still returned so the test goes on.
QJsonObject JsonObject(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.object();
}

// Collects the lines one event writes through Eventreport into a fresh list, so each check sees
// only that event's output.
QStringList ReportOf(const TFeedEvent& event)
{
    QStringList sl;
    event.Eventreport(sl);
    return sl;
}

} // namespace

// Three ways to build properties: from plain values, from a feed plus a new ID, and as a copy of
// other properties with a new ID. The text form shows the date as day/month/year, and shows the
// type and source as capitalised words, so grain and guaranty become "Grain Guaranty".
TEST(FeedProperties, FromValuesFromAFeedAndAsACopy)
{
    TFeedTestEnvironment environment;
    const TFeedProperties values(12, 3, QStringLiteral("Oats"), grain, guaranty, QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    EXPECT_EQ(values.DataAsText(), QStringLiteral("ID = 12, Oats, BrandID = 3, Grain Guaranty, Updated = 05/03/2024"));
    EXPECT_EQ(values.FeedID_FeedName(), QStringLiteral("[12] Oats"));

    auto feed = MakeFeed(QStringLiteral("Hay"), hay, 85.0, {});
    feed->SetBrandID(TFeedTestEnvironment::GenericBrandID);
    feed->SetFeedSource(publicsource);
    feed->SetLastUpDated(QDateTime(QDate(2023, 12, 31), QTime(23, 59)));
    // The ID comes from the first argument (-4 here), not from the feed. Every other field is
    // taken from the feed.
    const TFeedProperties fromFeed(-4, *feed);
    EXPECT_EQ(fromFeed.ID, -4);
    EXPECT_EQ(fromFeed.BrandID, TFeedTestEnvironment::GenericBrandID);
    EXPECT_EQ(fromFeed.FeedName, QStringLiteral("Hay"));
    EXPECT_EQ(fromFeed.FeedType, hay);
    EXPECT_EQ(fromFeed.FeedSource, publicsource);
    EXPECT_EQ(fromFeed.Updated, feed->LastUpDated());

    // The copy takes its ID (99) from the first argument and everything else from fromFeed. Its
    // text therefore differs from fromFeed's only in the ID, and "BrandID = 1" is GenericBrandID
    // as printed.
    const TFeedProperties copy(99, fromFeed);
    EXPECT_EQ(copy.ID, 99);
    EXPECT_EQ(copy.DataAsText(), QStringLiteral("ID = 99, Hay, BrandID = 1, Hay Publicsource, Updated = 31/12/2023"));
}

// With the type and source held the same, an unknown brand (555) and the generic brand give
// different icon numbers. This shows that the brand found in the catalogue, not only the type,
// decides the icon.
TEST(FeedProperties, IconUsesTheCatalogueBrandName)
{
    TFeedTestEnvironment environment;
    // A brand the catalogue lacks is "MYFEED", which is not generic.
    EXPECT_EQ(TFeedProperties(1, 555, QStringLiteral("x"), hay, guaranty, QDateTime()).FeedIcon(), 41);
    EXPECT_EQ(TFeedProperties(1, TFeedTestEnvironment::GenericBrandID, QStringLiteral("x"), hay, guaranty, QDateTime())
                  .FeedIcon(),
              37);
    EXPECT_EQ(TFeedProperties(1, TFeedTestEnvironment::CommercialBrandID, QStringLiteral("x"), medical, ownersource,
                              QDateTime())
                  .FeedIcon(),
              44);
}

// The server's event_type text is matched case-sensitively. Lower-case "update content" and an
// unknown text such as "Deleted" both fall to feOtherEvent, which is reported as "Update-".
TEST(FeedEvent, KindsAndTheirTexts)
{
    TFeedTestEnvironment environment;
    struct TCase {
        const char* Type;
        TFeedEventType Kind;
        const char* Text;
    };
    const TCase cases[] = {
        {"New feed", feNewFeed, "New feed"},
        {"Update content", feUpdateContent, "Update feed"},
        {"Update translations", feUpdateTranslation, "Update translations"},
        {"update content", feOtherEvent, "Update-"},
        {"Deleted", feOtherEvent, "Update-"},
    };
    for (const TCase& c : cases) {
        // Only event_type varies between cases. The report line is the date in the short date
        // format (01/03/2024 here), a dot, two spaces, the name, a dot and then the kind's text.
        QJsonObject jo = JsonObject(R"({"name": "Kari", "date": "2024-03-01"})");
        jo.insert(QStringLiteral("event_type"), QString::fromUtf8(c.Type));
        const TFeedEvent event(jo);
        EXPECT_EQ(event.EventType(), c.Kind) << c.Type;
        EXPECT_EQ(ReportOf(event), QStringList{QStringLiteral("01/03/2024.  Kari. ") + QString::fromUtf8(c.Text)})
            << c.Type;
    }
}

// A description becomes a second report line after the header line. Where it is absent, a JSON
// null or the text "null", there is only the header line.
TEST(FeedEvent, DescriptionLine)
{
    TFeedTestEnvironment environment;
    const TFeedEvent noDescription(
        JsonObject(R"({"event_type": "Update content", "name": "Ola", "date": "2024-03-02", "extra": 1})"));
    EXPECT_EQ(ReportOf(noDescription), QStringList{QStringLiteral("02/03/2024.  Ola. Update feed")});

    const TFeedEvent nullDescription(
        JsonObject(R"({"event_type": "New feed", "name": "Ola", "date": "2024-03-02", "description": null})"));
    // A JSON null description is read as the text "null", which the report then treats as no
    // description.
    EXPECT_EQ(nullDescription.EventDescription(), QStringLiteral("null"));
    EXPECT_EQ(ReportOf(nullDescription).size(), 1);

    const TFeedEvent nullText(
        JsonObject(R"({"event_type": "New feed", "name": "Ola", "date": "2024-03-02", "description": "null"})"));
    EXPECT_EQ(ReportOf(nullText).size(), 1);

    // Escapes are decoded: "\/" is "/", "\r\n" a line break, "\"" a quote, "\u00e6" æ.
    const TFeedEvent escaped(JsonObject(
        R"({"event_type": "Update content", "name": "B\u00e6rum", "date": "2024-03-02", "description": "Ca\/P 1.5\r\nsee \"lab\""})"));
    // The decoded CR LF stays inside one list entry; the description is not split into separate
    // lines.
    EXPECT_EQ(ReportOf(escaped), (QStringList{QStringLiteral("02/03/2024.  Bærum. Update feed"),
                                              QStringLiteral("Ca/P 1.5\r\nsee \"lab\"")}));

    // The user's short date format.
    GFormatSettings().ShortDateFormat = QStringLiteral("yyyy.MM.dd");
    // The event was built before the format changed, yet its header follows the new format. This
    // shows the format is read when the report is written, not when the event is made.
    EXPECT_TRUE(ReportOf(escaped).first().startsWith(QStringLiteral("2024.03.02. ")));
}

// The date must start with a four-digit year, a two-digit month and a two-digit day joined by
// hyphens. A time after a T or a space is accepted and dropped. Each of these throws
// EConvertError: trailing text such as "x", day-first order, single-digit fields, an impossible
// day such as 30 February, an empty text or a missing date key.
TEST(FeedEvent, DateMustBeYearMonthDay)
{
    // The constructor itself throws on a bad date, so each throw check wraps the call to make().
    const auto make = [](const char* date) {
        QJsonObject jo = JsonObject(R"({"event_type": "New feed", "name": "x"})");
        jo.insert(QStringLiteral("date"), QString::fromUtf8(date));
        return TFeedEvent(jo);
    };
    EXPECT_EQ(make("2024-03-01").EventDate(), QDate(2024, 3, 1));
    EXPECT_EQ(make("2024-03-01T10:15:00Z").EventDate(), QDate(2024, 3, 1));
    EXPECT_EQ(make("2024-03-01 23:59").EventDate(), QDate(2024, 3, 1));
    for (const char* bad : {"01-03-2024", "2024-02-30", "2024-3-1", "", "yesterday", "2024-03-01x"})
        EXPECT_THROW(make(bad), EConvertError) << bad;
    EXPECT_THROW(TFeedEvent(JsonObject(R"({"event_type": "New feed"})")), EConvertError) << "no date";
}

// Events are added out of date order (1st, 3rd, then 2nd March). Report appends after the lines
// already in the list, writes the newest event first, and puts each description directly after its
// own header.
TEST(FeedLogg, ReportsNewestFirst)
{
    TFeedTestEnvironment environment;
    TFeedLogg log;
    log.AddEvent(std::make_unique<TFeedEvent>(feNewFeed, QDate(2024, 3, 1), QStringLiteral("A"), QString()));
    log.AddEvent(std::make_unique<TFeedEvent>(feUpdateContent, QDate(2024, 3, 3), QStringLiteral("C"),
                                              QStringLiteral("More zinc")));
    log.AddEvent(std::make_unique<TFeedEvent>(feUpdateTranslation, QDate(2024, 3, 2), QStringLiteral("B"), QString()));
    QStringList sl{QStringLiteral("Log:")};
    log.Report(sl);
    EXPECT_EQ(sl, (QStringList{QStringLiteral("Log:"), QStringLiteral("03/03/2024.  C. Update feed"),
                               QStringLiteral("More zinc"), QStringLiteral("02/03/2024.  B. Update translations"),
                               QStringLiteral("01/03/2024.  A. New feed")}));
    // Sorted oldest first afterwards.
    EXPECT_EQ(log.GetEventByIndex(0)->UserName(), QStringLiteral("A"));
    // After Report the log is held oldest first, so index 0 is the 1 March event and index 2 the 3
    // March one.
    EXPECT_EQ(log.GetEventByIndex(2)->UserName(), QStringLiteral("C"));
    EXPECT_EQ(log.GetCount(), 3);
    // An index outside 0..GetCount()-1, on either side, throws ELynvaleException instead of giving
    // null.
    EXPECT_THROW(log.GetEventByIndex(3), ELynvaleException);
    EXPECT_THROW(log.GetEventByIndex(-1), ELynvaleException);
}

// Readable events are kept and each unreadable entry yields one problem text, numbered from 1 in
// array order. The day-first date in entry 3 is "Event 3" and the string in entry 4 is "Event 4".
// The null in entry 2 is skipped without a problem text, so two of five entries are kept and two
// are reported.
TEST(FeedLogg, ParsesTheServerHistorySkippingEventsItCannotRead)
{
    // The heading of the problem texts compared below comes from the shipped texts chosen here.
    UseShippedTexts(44);
    TFeedTestEnvironment environment;
    TFeedLogg log;
    const QStringList problems = log.ParseFeedEventLog(QByteArray(R"({"events": [
        {"event_type": "New feed", "name": "Kari", "date": "2024-03-01", "description": "First analysis"},
        null,
        {"event_type": "Update content", "name": "Ola", "date": "03/03/2024"},
        "not an event",
        {"event_type": "Update translations", "name": "Per", "date": "2024-03-02T08:00:00"}
    ], "feed_id": 1001})"));
    EXPECT_EQ(log.GetCount(), 2);
    ASSERT_EQ(problems.size(), 2);
    // Each problem text starts with a heading and CR LF, followed by the event's own message.
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("Error Invalid information in the feed's history\r\nEvent 3: ")))
        << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains(QStringLiteral("Event 4 is no JSON object")));

    QStringList sl;
    log.Report(sl);
    // The kept entries report newest first. The 2 March entry had a time, which is dropped; the 1
    // March entry follows, with its description on the next line.
    EXPECT_EQ(sl, (QStringList{QStringLiteral("02/03/2024.  Per. Update translations"),
                               QStringLiteral("01/03/2024.  Kari. New feed"), QStringLiteral("First analysis")}));
}

// Each of these throws ELynvaleException and adds nothing: input that is not JSON, a top level
// that is not an object, an events member that is not an array, or cut-off text. An empty events
// array parses and returns no problems.
TEST(FeedLogg, TextsThatAreNoHistoryAreRefused)
{
    TFeedLogg log;
    EXPECT_THROW(log.ParseFeedEventLog(QByteArray("<events/>")), ELynvaleException);
    EXPECT_THROW(log.ParseFeedEventLog(QByteArray("[1, 2]")), ELynvaleException);
    EXPECT_THROW(log.ParseFeedEventLog(QByteArray(R"({"events": {"a": 1}})")), ELynvaleException);
    EXPECT_THROW(log.ParseFeedEventLog(QByteArray(R"({"events": [)")), ELynvaleException);
    EXPECT_EQ(log.GetCount(), 0);
    EXPECT_TRUE(log.ParseFeedEventLog(QByteArray(R"({"events": []})")).isEmpty());
}

// ---------------------------------------------------------------------------
// With the stand-in server: a feed's history and a single feed record.

class FeedServer : public TStandInServerTest {
protected:

    static constexpr int UserID = 1001; // a sample account of the stand-in server
};

// Feed 1001's history on the test server has four events. The one with a day-first date is skipped
// and named in errorText, yet the download still returns true with three events kept.
TEST_F(FeedServer, HistoryIsReportedNewestFirstAndABadDateIsSkipped)
{
    TFeedTestEnvironment environment;
    TFeedLogg log;
    QString errorText;
    ASSERT_TRUE(DownloadFeedEventLog(UserID, 1001, log, errorText));
    // Confirms the server logged a GET on the event-log path.
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("GET /feed/event_log/")));
    EXPECT_EQ(log.GetCount(), 3);
    EXPECT_TRUE(errorText.contains(QStringLiteral("Event 4: '14.02.2024' is not a valid date")))
        << errorText.toStdString();

    QStringList sl;
    log.Report(sl);
    // CR LF inside a description stays within one entry. The order is newest first, across two
    // calendar years.
    EXPECT_EQ(sl, (QStringList{QStringLiteral("14/02/2024.  Kari Nordmann. Update feed"),
                               QStringLiteral("New analysis:\r\nCa/P checked, sugar 120 g/kg DM"),
                               QStringLiteral("10/01/2024.  Ola Nordmann. Update translations"),
                               QStringLiteral("02/11/2023.  Lynvale feed desk. New feed"),
                               QStringLiteral("Created from the Norwegian feed table.")}));

    TFeedLogg empty;
    // errorText still holds the text from the first download. A clean empty history leaves it
    // empty, so the call resets it rather than appending to it.
    ASSERT_TRUE(DownloadFeedEventLog(UserID, 1003, empty, errorText));
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_TRUE(errorText.isEmpty());
}

// Server faults come back as false plus a text, never as an exception. A 404 gives "Error from the
// server", a line break and the status code.
TEST_F(FeedServer, HistoryFaultsAreReportedNotThrown)
{
    TFeedTestEnvironment environment;
    TFeedLogg log;
    QString errorText;
    EXPECT_FALSE(DownloadFeedEventLog(UserID, 999999, log, errorText));
    EXPECT_EQ(errorText, QStringLiteral("Error from the server\r\nCode = 404"));

    // The fault makes the next event-log answer a body that is not JSON. Parsing it fails, and the
    // failure is reported through errorText.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("feed/event_log/:1:badbody")));
    EXPECT_FALSE(DownloadFeedEventLog(UserID, 1001, log, errorText));
    EXPECT_TRUE(errorText.startsWith(QStringLiteral("Error from the server\r\nThe feed history is no JSON")))
        << errorText.toStdString();
    EXPECT_EQ(log.GetCount(), 0);
}

// One feed record is fetched over HTTP and loaded. Values held per kg dry matter come back per kg
// feed.
TEST_F(FeedServer, SingleFeedRecordReadsBackPerKgFeed)
{
    TFeedTestEnvironment environment;
    const THttpResult result = HttpGet(ServerFeedGetURL(UserID, QStringLiteral("1003")));
    ASSERT_EQ(result.Status, 200) << result.BodyText().toStdString();

    TFeed feed;
    feed.LoadfromVarnholdFeed2(result.Body, 1003);
    // Loading reports trouble through the environment's notifier, so an empty message list means
    // the record loaded without complaint.
    EXPECT_TRUE(environment.Notifier.Messages.isEmpty()) << environment.Notifier.Messages.join(u'|').toStdString();
    EXPECT_EQ(feed.FeedName(), QStringLiteral("Oats, whole"));
    EXPECT_EQ(feed.UserText(), QStringLiteral("Whole oats & husk."));
    EXPECT_EQ(feed.FeedUrl(), QStringLiteral("https://example.org/feeds/oats"));
    EXPECT_EQ(feed.FeedType(), grain);
    EXPECT_EQ(feed.Origin(), 47);
    EXPECT_EQ(feed.VarnholdID(), 1003);
    EXPECT_EQ(feed.DryMatter(), 87.0);
    EXPECT_EQ(feed.BrandName(), QStringLiteral("GENERIC47"));
    EXPECT_EQ(feed.LastUpDated(), QDateTime(QDate(2024, 1, 20), QTime(12, 0)));
    // 90 g DCP per kg DM at 87 % dry matter.
    EXPECT_NEAR(feed.GetNutrient(QStringLiteral("Protein"))->Value(), 78.3, 1e-9);
    // By the same factor of 0.87, 391.5 g per kg feed is 450 g per kg DM.
    EXPECT_NEAR(feed.GetNutrient(QStringLiteral("Starch"))->Value(), 391.5, 1e-9);

    // A record without description or address keeps the content's (empty) texts.
    const THttpResult hay = HttpGet(ServerFeedGetURL(UserID, QStringLiteral("1002")));
    ASSERT_EQ(hay.Status, 200);
    // The raw body carries the placeholder text "Feed URL missing" in its url attribute, but that
    // text does not reach FeedUrl.
    EXPECT_TRUE(hay.BodyText().contains(QStringLiteral("url=\"Feed URL missing\"")));
    TFeed haylage;
    haylage.LoadfromVarnholdFeed2(hay.Body, 1002);
    EXPECT_TRUE(haylage.FeedUrl().isEmpty());
    EXPECT_EQ(haylage.FeedTemplate(), TemplateFeed_HaylageMediumCut);

    // A feed ID the server does not hold gives status 404.
    EXPECT_EQ(HttpGet(ServerFeedGetURL(UserID, QStringLiteral("4242"))).Status, 404);
}
