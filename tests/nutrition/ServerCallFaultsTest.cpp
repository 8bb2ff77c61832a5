// Every server call of the foundation and the nutrition model under the stand-in's
// faults (500, a time-out, a garbled 200, 403) and offline: each answers through the
// one call routine with its own message and online state, and changes no held data.
#include "nutrition/feeds/FeedCollObj.h"
#include "common/ShippedTexts.h"
#include "FeedTestFeeds.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/StandInServerTest.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "foundation/server/uOrganisations.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/server/uServerCall.h"
#include "nutrition/feeds/uServerFeeds.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The user ID the calls send; several expected messages contain it, such as "for user 1002".
constexpr int FaultsUser = 1002;

// faOffline adds no server fault; it switches the program's online state off before the call.
enum TFault { fa500, faTimeOut, faGarbled, fa403, faOffline };

const char* FaultName(TFault f)
{
    switch (f) {
    case fa500: return "500";
    case faTimeOut: return "time-out";
    case faGarbled: return "garbled 200";
    case fa403: return "403";
    case faOffline: return "offline";
    }
    return "";
}

// What a call may change: the feeds, catalogue and orders of a collection, the brand
// catalogue and a file that a download would replace.
struct THeld {
    TFeedCollection Collection;
    QTemporaryDir Folder;
    QString File;
    // Joins feed IDs and names, feed-property IDs and names, the feed order, the brand catalogue
    // as XML, and the file's contents into one '|'-separated string. Matching strings before and
    // after a call show the call changed none of them.
    QString Snapshot() const
    {
        QStringList parts;
        for (const auto& [id, feed] : Collection.FeedDict())
            parts << QString::number(id) + u'=' + feed->FeedName();
        for (const auto& [id, properties] : Collection.FeedPropertiesDictionary())
            parts << QString::number(id) + u':' + properties->FeedName;
        parts << Collection.FeedOrderList.join(u',') << GBrands().AsXML(0);
        QFile f(File);
        // A missing file reads as "<no file>", so a call that deletes the stored copy shows up as
        // a change.
        parts << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<no file>"));
        return parts.join(u'|');
    }
};

struct TCallRow {
    const char* Name;
    // The prefix is used both to put faults on the server and to count logged requests, so it must
    // match the path the call really sends.
    const char* Prefix;          // the path the faults are put on
    bool Transport;              // the stable, horse and ration interface: no answer switches offline
    bool IgnoresOnline;          // a plain download: sent and applied whatever the online state
    std::function<bool(THeld&, QStringList& messages)> Run; // true when the call succeeded
    // The text each message must hold, per fault (nullptr: no message).
    std::function<const char*(TFault)> Message;
};

} // namespace

class ServerCallFaults : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        // Skips the account and online setup when the base SetUp failed fatally.
        if (HasFatalFailure())
            return;
        SetServerOnline(true);
        UserAccount().UserID = FaultsUser;
        UserAccount().Name = QStringLiteral("Marte Lien");
        UserAccount().SignedIn = true;
        // A wait hook that does nothing, so retries after a failure run at once.
        SetHttpWaitHook([](int) {});  // retries do not wait
    }
    void TearDown() override
    {
        // Feed collections, brands and the online state are program-wide; they are reset here so
        // nothing carries into the next test.
        ResetFeedCollections();
        GBrands().Clear();
        SetServerOnline(true);
        TStandInServerTest::TearDown();
    }
    // Requests under Path in the server's log so far (the log is flushed by a last request).
    int Requests(const QString& path)
    {
        // The status request is the "last request" that flushes the log; its own line is not
        // counted, because no row's prefix matches "status/".
        EXPECT_EQ(HttpGet(Server->BaseUrl() + QStringLiteral("status/")).Status, 200);
        EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("GET /status/")));
        int n = 0;
        for (const QString& line : Server->LogLines())
            n += line.contains(u'/' + path) ? 1 : 0;
        return n;
    }
    TRecordingNotifier Notifier;
};

TEST_F(ServerCallFaults, EveryCallAnswersEachFaultWithItsMessageAndOnlineState)
{
    UseShippedTexts(44);
    const QString error = TranslateText(QStringLiteral("ErrorTxt"));
    // The message lambdas capture nothing, so they can only reach these texts through static
    // storage; the byte arrays also keep constData valid for as long as the rows use it.
    static QByteArray errorText;
    errorText = error.toUtf8();
    const QString resourceUrl = TPreferences::VarnholdGeneralResourceURL(QStringLiteral("opensource.txt"));
    static QByteArray resourcePath;
    // The path is stored without its leading slash, because Requests prepends '/' and AddFault
    // takes the prefix as given.
    resourcePath = QUrl(resourceUrl).path().mid(1).toUtf8();

    const TCallRow rows[] = {
        {"probe", "api/ping/", true, false,
         [](THeld&, QStringList&) { return ServerPing(); },
         [](TFault) -> const char* { return nullptr; }},
        {"transport with retries", "api/ping/", true, false,
         [](THeld&, QStringList&) { return TServerHttp::CallWithRetry("GET", PingURL(), QString(), QString()).Ok(); },
         [](TFault) -> const char* { return nullptr; }},
        {"feed catalogue", "feed/userlist_json/", false, false,
         [](THeld& h, QStringList&) { return h.Collection.PopulateUserFeedPropertiesDictionary(FaultsUser); },
         [](TFault f) -> const char* {
             return f == faOffline ? nullptr : "Error downloading the list of your own feeds from the server";
         }},
        {"single feed", "feed/userget/", false, false,
         [](THeld& h, QStringList&) { return h.Collection.GetFeed(3012) != nullptr; },
         [](TFault f) -> const char* { return f == faOffline || f == fa403 ? nullptr : errorText.constData(); }},
        {"feed upload", "feed/userfeed_add/", false, false,
         [](THeld& h, QStringList&) { return h.Collection.AddUserFeedToServer(FaultsUser, -1) != 0; },
         [](TFault f) -> const char* {
             if (f == faOffline)
                 return nullptr;
             // A status failure (500 or 403) gives the form ending in "0"; a time-out or garbled
             // answer gives the form naming the feed "Own feed", added with ID -1 in every round.
             return f == fa500 || f == fa403 ? "Error sending the feed to the server 0" : "Error sending the feed to the server: Own feed";
         }},
        {"feed orders", "feed/userlist/", false, false,
         [](THeld& h, QStringList&) { return h.Collection.MakeFeedOrdersFromVarnhold(FaultsUser); },
         [](TFault f) -> const char* {
             switch (f) {
             case faOffline: return nullptr;
             case faGarbled: return "No feed document received";
             // Only on a time-out does the message carry the leading ": ", which contains() checks
             // as part of the text.
             case faTimeOut: return ": No list of feed updates received for user 1002";
             default: return "No list of feed updates received for user 1002";
             }
         }},
        {"brand list", "brand/list/", false, false,
         [](THeld&, QStringList&) { return GBrands().GetBrandListFromVarnhold(FaultsUser); },
         [](TFault f) -> const char* { return f == faOffline ? nullptr : "The server did not deliver the list of brands"; }},
        {"brand edit rights", "feed/brand_edit_list/", false, false,
         [](THeld&, QStringList&) {
             TUserProfile profile;
             // The call counts as successful only when the list is fetched and it also grants edit
             // rights.
             return profile.GetBrandEditRightsList() && profile.HasBrandEditRights();
         },
         [](TFault f) -> const char* {
             return f == faOffline ? nullptr : "Error checking feed edit rights for Marte Lien";
         }},
        {"organisation logos", "api/organisation/", false, false,
         [](THeld&, QStringList&) { return DownloadOrganisationLogoList(501); },
         [](TFault f) -> const char* {
             return f == faOffline ? nullptr : "Error fetching the logos of organisation 501";
         }},
        {"feed event log", "feed/event_log/", false, false,
         [](THeld&, QStringList& messages) {
             TFeedLogg log;
             QString text;
             // This call returns its message in text instead of notifying, so the lambda passes it
             // on; the test places notifier messages first.
             const bool ok = DownloadFeedEventLog(FaultsUser, 3011, log, text);
             if (!ok)
                 messages << text;  // the caller shows it
             return ok;
         },
         [](TFault f) -> const char* { return f == faOffline ? "no contact with the server" : "Error from the server"; }},
        {"file download", resourcePath.constData(), false, true,
         [resourceUrl](THeld& h, QStringList&) { return DownloadServerFile(resourceUrl, h.File); },
         [](TFault f) -> const char* { return f == faTimeOut ? " Lynvale server" : errorText.constData(); }},
        {"address probe", resourcePath.constData(), false, true,
         [resourceUrl](THeld&, QStringList&) { return UrlRespondsOk(resourceUrl); },
         [](TFault) -> const char* { return nullptr; }},
    };

    for (const TCallRow& row : rows) {
        for (TFault fault : {fa500, faTimeOut, faGarbled, fa403, faOffline}) {
            SCOPED_TRACE(std::string(row.Name) + ", " + FaultName(fault));
            // A plain download has no reader that could tell a cut answer from a whole one.
            if (row.IgnoresOnline && fault == faGarbled)
                continue;
            // Each round builds fresh data (stored file, feed properties for 3012, the own feed
            // -1, Oats 3011, one brand), so a change made by the call shows in the snapshot.
            THeld held;
            held.File = held.Folder.filePath(QStringLiteral("stored.txt"));
            {
                QFile f(held.File);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("the stored copy");
            }
            held.Collection.SetFeedProperties(
                3012, std::make_shared<TFeedProperties>(3012, 1044, "Barley", grain, publicsource, QDateTime()));
            held.Collection.AddFeed(-1, MakeTestFeed(-1, "Own feed", HayValues()));
            held.Collection.AddFeed(3011, MakeTestFeed(3011, "Oats", OatsValues()));
            GBrands().Clear();
            GBrands().AddBrand(7, std::make_unique<TBrand>(7, "Held brand"));
            const QString before = held.Snapshot();
            Notifier.Messages.clear();
            // The online state is switched on before counting, because Requests itself sends a
            // request and expects status 200.
            SetServerOnline(true);
            const int requestsBefore = Requests(QString::fromLatin1(row.Prefix));
            // The transport's own time-outs are short (5 s, 15 s); the others use a minute.
            SetHttpTimeScale(row.Transport ? 0.2 : 0.05);
            switch (fault) {
            case fa500: ASSERT_TRUE(Server->AddFault(QStringLiteral("%1:3:status=500").arg(row.Prefix))); break;
            case faTimeOut: ASSERT_TRUE(Server->AddFault(QStringLiteral("%1:3:delay=10000").arg(row.Prefix))); break;
            case faGarbled: ASSERT_TRUE(Server->AddFault(QStringLiteral("%1:3:badbody").arg(row.Prefix))); break;
            case fa403: ASSERT_TRUE(Server->AddFault(QStringLiteral("%1:3:status=403").arg(row.Prefix))); break;
            case faOffline: SetServerOnline(false); break;
            }

            QStringList messages;
            const bool succeeded = row.Run(held, messages);
            // The time scale is restored at once, so the request count below and later rounds use
            // normal time-outs.
            SetHttpTimeScale(1);
            messages = Notifier.Messages + messages;

            // A garbled 200 of the probes is an answer 200 (they read no body); a plain
            // download sent while offline fetches as usual. Every other case fails.
            const bool answeredOk = (fault == faGarbled && row.Transport)
                                    || (fault == faOffline && row.IgnoresOnline);
            EXPECT_EQ(succeeded, answeredOk);
            // A call that received a usable answer must show no message, whatever the row expects
            // for that fault.
            const char* message = answeredOk ? nullptr : row.Message(fault);
            if (message) {
                ASSERT_EQ(messages.size(), 1) << messages.join(u'|').toStdString();
                EXPECT_TRUE(messages[0].contains(QString::fromUtf8(message))) << messages[0].toStdString();
            } else {
                EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            }
            // Only the transport switches offline, and only when no answer came.
            const bool offlineAfter = fault == faOffline || (row.Transport && fault == faTimeOut);
            EXPECT_EQ(ServerOnline(), !offlineAfter);
            // Held data is compared only after a failure; a successful download may replace the
            // stored file.
            if (!answeredOk) {
                EXPECT_EQ(held.Snapshot(), before);
            }
            // Clearing faults before the next round keeps a leftover fault from reaching the next
            // call or the status request in Requests.
            ASSERT_TRUE(Server->ClearFaults());
            // A call that respects the online state must send nothing while offline, so the
            // request count under its prefix stays the same.
            if (fault == faOffline && !row.IgnoresOnline) {
                EXPECT_EQ(Requests(QString::fromLatin1(row.Prefix)), requestsBefore) << "sent while offline";
            }
        }
    }
}

TEST(ServerCallOutcome, FailureKindsAndTheTransportsMessages)
{
    UseShippedTexts(44);
    TServerOutcome outcome;
    // A 409 on create is a failure that keeps its status code; its message contains "the name is
    // already in use".
    outcome.Failure = TServerFailure::BadStatus;
    outcome.Status = 409;
    const TServerOperationResult r = ServerOperationResult(seCreate, outcome);
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.StatusCode, 409);
    EXPECT_TRUE(ServerResultMessage(r, QStringLiteral("Stall A")).contains(QStringLiteral("the name is already in use")));

    outcome.Failure = TServerFailure::TimedOut;
    // A time-out on create produces a message that starts with the subject saved on this computer,
    // not a server error.
    outcome.Status = HttpNetworkError;
    EXPECT_TRUE(ServerResultMessage(ServerOperationResult(seCreate, outcome), QStringLiteral("Stall A"))
                    .startsWith(QStringLiteral("Stall A is saved on this computer.")));

    // The outcome is reset so the earlier failure kind does not carry over; status 200 alone then
    // gives success with no message.
    outcome = TServerOutcome();
    outcome.Status = 200;
    const TServerOperationResult ok = ServerOperationResult(seRetrieve, outcome);
    EXPECT_TRUE(ok.Success);
    EXPECT_TRUE(ok.ErrorMessage.isEmpty());
    EXPECT_EQ(ServerFailureName(TServerFailure::Garbled), QStringLiteral("garbled"));
}
