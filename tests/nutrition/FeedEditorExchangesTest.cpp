// The feed editor's own server calls: publishing (the form's parts, 202 and 204, every
// failure answered as one message for the user without the address, nothing sent
// offline, the online state untouched), deleting, the event log and the texts per
// country, against the stand-in server and, for answers it does not give, a scripted peer.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/ShippedTexts.h"
#include "common/DevServer.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedHttpPeer.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/Countries.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "nutrition/feedpages/FeedEditorFiles.h"
#include "nutrition/feedpages/FeedEditorServer.h"
#include "nutrition/feedpages/FeedEditorTexts.h"

#include "foundation/core/SafeFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {


// The stand-in's editor of brands 12 and 40; 3104 .. 3106 are brand 40's sample feeds,
// 3101 one of brand 20.
constexpr int KEditorUser = 1001;
// The feed used by the text tests: it has descriptions stored on the server for several countries.
constexpr int KConditioningMix = 3104;
constexpr int KSeniorMash = 3105;
constexpr int KOtherBrandsFeed = 3101;

// Each test runs against the development server set up by the feed window fixture, logged in as
// the editor user, with the feed editor's exchanges installed as the server interface.
class FeedEditorExchangesTest : public TFeedWindowStandInTest<> {
protected:
    void SetUp() override
    {
        TFeedWindowStandInTest::SetUp();
        // After a fatal failure in the base set-up there is no server to use, so the user and the
        // server interface are left as they are.
        if (HasFatalFailure())
            return;
        UserAccount().UserID = KEditorUser;
        SetFeedEditorServer(&ServerFeedEditorExchanges());
    }
    void TearDown() override
    {
        // Points the client back at the development server in case a test redirected it to a
        // scripted peer, then lets the base fixture tear down.
        TDevServerProcess::RestoreClient();
        FeedWindowTest::TearDown();
    }

    // A feed of brand 40 as the editor sends it (per kg dry matter).
    static std::unique_ptr<TFeed> BrandFeed(int id, const QString& name)
    {
        // GetFeedCopy gives an owned copy that the test can change and post without touching the
        // feed MakeFeed registered.
        auto feed = MakeFeed(id, name, concentrate, 40, guaranty, 90.0)->GetFeedCopy();
        feed->SetOrigin(44);
        SetValue(*feed, QStringLiteral("Energy"), 12.0);
        SetValue(*feed, QStringLiteral("Protein"), 110.0);
        // Values are set first and then converted, so the feed goes out per kg dry matter, as the
        // editor sends it.
        feed->ExpressPerKGDM();
        return feed;
    }

    // The message of a publish that failed for Reason.
    static QString NotPublished(const QString& Name, const QString& Reason, bool NoAnswer = false)
    {
        // The lines are joined with CRLF. The hint to retry when the server is reachable is added
        // only for failures that got no answer: time-out, dropped connection or offline.
        return T("FeedNotPublishedTxt").arg(Name) + "\r\n" + Reason + "\r\n" + T("FeedChangesKeptInEditorTxt") +
               (NoAnswer ? "\r\n" + T("TryAgainWhenServerReachableTxt") : QString());
    }

    static int LoggedRequests(const QString& part)
    {
        // Counts the server's settled log lines that contain part, so a test can compare request
        // counts before and after a call.
        return static_cast<int>(Server->SettledLogLines().filter(part).size());
    }

    // Collects the messages shown and supplies the scripted dialog answers for the whole test.
    TRecordingNotifier Notifier;
};

TEST_F(FeedEditorExchangesTest, ANewFeedIsCreatedThenUpdatedAndItsLogTellsBoth)
{
    auto feed = BrandFeed(0, "Tindervale Mills Winter mix");
    // Feed ID 0 asks for a new feed. The server answers 202 with the new ID as plain text, and
    // that ID is at least 9001.
    const TFeedPublishOutcome created = FeedEditorServer().PostEditFeedXML(*feed, "first version");
    ASSERT_TRUE(created.Published) << created.Message.toStdString();
    EXPECT_EQ(created.Status, 202);
    EXPECT_GE(created.FeedID, 9001);
    // The exchange shows nothing: the editor tells the result once.
    EXPECT_TRUE(created.Message.isEmpty());
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join("|").toStdString();
    // The file sent stays in the temp folder.
    EXPECT_TRUE(QFile::exists(EditFeedUploadFileName()));

    // The catalogue now holds it.
    ASSERT_TRUE(RebuildWorkingFeedCollection(KEditorUser));
    // Rebuilding the working collection re-reads the catalogue, so the created feed must now be in
    // it.
    EXPECT_TRUE(GFeedCollection()->HasFeedProperty(created.FeedID));

    // Posting again with the returned ID updates the same feed. The answer is 204 and the outcome
    // keeps the same ID.
    feed->SetVarnholdID(created.FeedID);
    feed->SetFeedName("Tindervale Mills Winter mix II");
    const TFeedPublishOutcome updated = FeedEditorServer().PostEditFeedXML(*feed, "renamed");
    EXPECT_TRUE(updated.Published);
    EXPECT_EQ(updated.Status, 204);
    EXPECT_EQ(updated.FeedID, created.FeedID);
    EXPECT_TRUE(Notifier.Messages.isEmpty());

    // Replace true tells the caller to replace the memo's lines with Lines.
    const TFeedEventLogFetch log = FetchFeedEventLog(created.FeedID);
    EXPECT_TRUE(log.Replace);
    const QString text = log.Lines.join("\n");
    EXPECT_TRUE(text.contains("Ingrid Haugen")) << text.toStdString();
    EXPECT_TRUE(text.contains("first version"));
    EXPECT_TRUE(text.contains("renamed"));
    EXPECT_TRUE(ServerOnline());
}

TEST_F(FeedEditorExchangesTest, TheStandInRefusesWhatItMayNotTake)
{
    struct TCase {
        const char* What;
        int ID;
        int Brand;
        int Status;
    };
    // Each refusal is reported with the server's reason text plus a full stop, inside the standard
    // not-published message.
    const TCase cases[] = {
        {"another brand", 0, 20, 403},
        {"an unknown ID", 8888, 40, 404},
        {"another brand's feed", KOtherBrandsFeed, 40, 403},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        auto feed = BrandFeed(c.ID, "Tindervale Mills Refused");
        feed->SetBrandID(c.Brand);
        const TFeedPublishOutcome outcome = FeedEditorServer().PostEditFeedXML(*feed, QString());
        EXPECT_FALSE(outcome.Published);
        EXPECT_EQ(outcome.Status, c.Status);
        EXPECT_EQ(outcome.Message, NotPublished("Tindervale Mills Refused", ServerStatusReasonText(c.Status) + u'.'));
    }
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join("|").toStdString();
    // A form without its parts, or whose file is no feed.
    for (const QList<THttpFormPart>& form :
         {QList<THttpFormPart>{{"feed_id", "0", {}, {}}, {"update_log", "", {}, {}}},
          QList<THttpFormPart>{{"feed_id", "0", {}, {}}, {"xml_file", "<Stable/>", "a.xml", {}},
                               {"update_log", "", {}, {}}}}) {
        // These requests go raw through HttpPostMultipart to reach the server's form check. A
        // missing xml_file part and a file whose root is not a feed both get 400.
        EXPECT_EQ(HttpPostMultipart(FeedUploadURL(KEditorUser), form).Status, 400);
    }
}

TEST_F(FeedEditorExchangesTest, ThePartsGoInOrderAndEveryAnswerIsToldFromAScriptedPeer)
{
    TScriptedHttpPeer peer;
    // From here on the client talks to the scripted peer; TearDown switches it back.
    TDevServerProcess::PointClientAt(peer.Port());
    struct TCase {
        const char* What;
        TScriptedHttpPeer::TAction Action;
        QByteArray Answer;
        bool Published;
        int FeedID;
        QString Message;
    };
    const QString name = "Tindervale Mills Scripted";
    // A 202 publishes only when its body is wholly a number: "12a" is reported as an unreadable
    // answer, not as ID 12.
    const TCase cases[] = {
        {"202 with an ID", TScriptedHttpPeer::TAction::Answer, TScriptedHttpPeer::HttpAnswer(202, "1234", "text/plain"),
         true, 1234, {}},
        {"202 without a number", TScriptedHttpPeer::TAction::Answer,
         TScriptedHttpPeer::HttpAnswer(202, "12a", "text/plain"), false, 0,
         NotPublished(name, T("ServerAnswerUnreadableTxt"))},
        {"403", TScriptedHttpPeer::TAction::Answer, TScriptedHttpPeer::HttpAnswer(403, "{}"), false, 0,
         NotPublished(name, ServerStatusReasonText(403) + u'.')},
        {"500", TScriptedHttpPeer::TAction::Answer, TScriptedHttpPeer::HttpAnswer(500, "{}"), false, 0,
         NotPublished(name, ServerStatusReasonText(500) + u'.')},
        {"dropped", TScriptedHttpPeer::TAction::Drop, {}, false, 0,
         NotPublished(name, "The connection to the server was broken before it answered.", true)},
    };
    auto feed = BrandFeed(0, name);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case scripts one action for the next request and sets the body the peer answers
        // with.
        peer.Script({c.Action});
        peer.Answer = c.Answer;
        const TFeedPublishOutcome outcome = FeedEditorServer().PostEditFeedXML(*feed, "log text");
        EXPECT_EQ(outcome.Published, c.Published);
        EXPECT_EQ(outcome.FeedID, c.FeedID);
        EXPECT_EQ(outcome.Message, c.Message);
        // No failure, not even a dropped connection, changes the online state.
        EXPECT_TRUE(ServerOnline());
    }
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join("|").toStdString();
    // The form: feed_id "0", the file with the declaration and the Feed, the log; in this order.
    ASSERT_FALSE(peer.Requests.isEmpty());
    // The first request is the 202 case. Its parts are found by their name attributes and must
    // appear in the order feed_id, xml_file, update_log.
    const QByteArray request = peer.Requests.first();
    const qsizetype id = request.indexOf("name=\"feed_id\"");
    const qsizetype file = request.indexOf("name=\"xml_file\"");
    const qsizetype log = request.indexOf("name=\"update_log\"");
    ASSERT_TRUE(id > 0 && file > id && log > file) << request.toStdString();
    // The blank line ends the part's headers, so the value 0 comes right after it.
    EXPECT_TRUE(request.mid(id, file - id).contains("\r\n\r\n0\r\n"));
    const QByteArray sent = request.mid(file, log - file);
    // The file part starts with the XML declaration and a CRLF, ahead of the feed's elements.
    EXPECT_TRUE(sent.contains("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE(sent.contains("<FeedName>Tindervale Mills Scripted</FeedName>"));
    EXPECT_TRUE(request.mid(log).contains("log text"));

    // A peer that never answers: the time-out is told; nothing is taken.
    FeedEditorHttpTimeouts().ResponseMs = 400;
    peer.Script({TScriptedHttpPeer::TAction::Hang});
    const TFeedPublishOutcome timedOut = FeedEditorServer().PostEditFeedXML(*feed, QString());
    EXPECT_FALSE(timedOut.Published);
    EXPECT_EQ(timedOut.Message, NotPublished(name, "The request timed out waiting for the answer", true));
    EXPECT_TRUE(ServerOnline());

    // Offline: nothing is sent.
    const qsizetype before = peer.Requests.size();
    SetServerOnline(false);
    const TFeedPublishOutcome offline = FeedEditorServer().PostEditFeedXML(*feed, QString());
    EXPECT_FALSE(offline.Published);
    EXPECT_EQ(offline.Message, NotPublished(name, T("NoServerContactTxt"), true));
    EXPECT_EQ(peer.Requests.size(), before);
    EXPECT_FALSE(ServerOnline());
}

TEST_F(FeedEditorExchangesTest, DeletingTellsOkOrTheServersCode)
{
    const auto own = BrandFeed(KSeniorMash, "Tindervale Mills Senior Mash");
    // The senior mash belongs to the editor's brand 40, so deleting it succeeds with 204, and
    // afterwards the rebuilt catalogue no longer holds it.
    const TFeedDeleteOutcome deleted = FeedEditorServer().DeleteFeedOnServer(*own);
    EXPECT_EQ(deleted.Status, 204);
    EXPECT_EQ(deleted.StatusText, T("OperationTxt") + ": OK");
    ASSERT_TRUE(RebuildWorkingFeedCollection(KEditorUser));
    EXPECT_FALSE(GFeedCollection()->HasFeedProperty(KSeniorMash));

    struct TCase {
        int ID;
        int Status;
    };
    // Deleting it a second time gives 404, and another brand's feed gives 403. Both texts spell
    // out the server code and the HTTP status text.
    for (const TCase c : {TCase{KSeniorMash, 404}, TCase{KOtherBrandsFeed, 403}}) {
        SCOPED_TRACE(c.ID);
        const TFeedDeleteOutcome refused = FeedEditorServer().DeleteFeedOnServer(*BrandFeed(c.ID, "x"));
        EXPECT_EQ(refused.Status, c.Status);
        EXPECT_EQ(refused.StatusText, T("OperationTxt") + ": " + T("ErrorTxt") + "\r\n" + T("ServerTxt") + " " +
                                          TranslateTextLowerFirst("CodeTxt") + " = " + QString::number(c.Status) +
                                          " " + HttpStatusText(c.Status));
    }
}

TEST_F(FeedEditorExchangesTest, TheEventLogShowsReadableEventsNewestFirstAndTellsTheRest)
{
    // Loads the shipped texts for country 44 so the translated strings in the checks match what
    // the code produces.
    UseShippedTexts(44);
    // The sample history of 1001 holds an event with a date of another form.
    const TFeedEventLogFetch sample = FetchFeedEventLog(1001);
    ASSERT_TRUE(sample.Replace);
    ASSERT_GE(sample.Lines.size(), 3);
    // The newest event comes first in the lines.
    EXPECT_TRUE(sample.Lines[0].startsWith("14/02/2024")) << sample.Lines.join("|").toStdString();
    EXPECT_TRUE(sample.Lines.join("\n").contains("Created from the Norwegian feed table."));
    // The event whose date has another form is left out of the lines and reported once through the
    // notifier.
    EXPECT_FALSE(sample.Lines.join("\n").contains("Import robot"));
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].startsWith(T("ErrorTxt") + " " + T("InvalidTxt") + " " +
                                                TranslateTextLowerFirst("InformationTxt") + " in the feed's history"));

    // No history: an empty memo, no message.
    Notifier.Messages.clear();
    const TFeedEventLogFetch empty = FetchFeedEventLog(1002);
    EXPECT_TRUE(empty.Replace);
    EXPECT_TRUE(empty.Lines.isEmpty());
    EXPECT_TRUE(Notifier.Messages.isEmpty());

    // 500: the memo keeps what it showed; a garbled answer empties it; both are told.
    ASSERT_TRUE(Server->AddFault("feed/event_log/:1:status=500"));
    const TFeedEventLogFetch failed = FetchFeedEventLog(1001);
    // Replace false tells the caller to keep the memo's current lines.
    EXPECT_FALSE(failed.Replace);
    EXPECT_TRUE(Notifier.Messages.last().endsWith(T("CodeTxt") + " = 500 " + HttpStatusText(500)));
    ASSERT_TRUE(Server->AddFault("feed/event_log/:1:badbody"));
    const TFeedEventLogFetch garbled = FetchFeedEventLog(1001);
    // A body that cannot be read empties the memo instead of keeping it.
    EXPECT_TRUE(garbled.Replace);
    EXPECT_TRUE(garbled.Lines.isEmpty());
    EXPECT_TRUE(Notifier.Messages.last().startsWith(T("ErrorFromServerTxt")));
    EXPECT_EQ(Notifier.Messages.size(), 2);

    // Print lines are indented by 15 spaces, with a title line and a blank line before the
    // entries.
    const QStringList print = FeedEventLogPrintLines("Oats", {"a", "b"});
    const QString blanks(15, u' ');
    EXPECT_EQ(print, QStringList({blanks + T("FeedLogTxt") + " Oats", "", blanks + "a", blanks + "b"}));
}

TEST_F(FeedEditorExchangesTest, TextsAreFetchedDecodedAndTheOriginKeepsTheFeedsOwn)
{
    auto feed = BrandFeed(KConditioningMix, "Tindervale Mills Conditioning Mix");
    // Origin 47 makes the feed's own user text and name the members for country 47, in place of
    // the server's.
    feed->SetOrigin(47);
    feed->SetUserText("Own recommendation");
    TFeedEditorTexts texts;
    texts.LoadLocalizedTexts(*feed);
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join("|").toStdString();
    // The fetched texts are decoded, so CRLF and non-ASCII characters come back intact.
    EXPECT_EQ(texts.LocalizedText(itFeedDescription, 49), "Heu/Stroh zuerst f\u00fcttern.\r\nDann das M\u00fcsli.");
    EXPECT_EQ(texts.LocalizedText(itFeedDescription, 33), "Donner apr\u00e8s l\u2019effort, en deux repas.");
    // The origin's member holds the feed's own text.
    EXPECT_EQ(texts.LocalizedText(itFeedDescription, 47), "Own recommendation");
    EXPECT_EQ(texts.LocalizedText(itFeedName, 47), "Tindervale Mills Conditioning Mix");
    // No URL was set on the feed, so country 47 has no URL text.
    EXPECT_FALSE(texts.HasLocalizedText(itFeedURL, 47));

    // Offline: told once, nothing fetched.
    SetServerOnline(false);
    TFeedEditorTexts offline;
    offline.LoadLocalizedTexts(*feed);
    // The one message is the offline notice; nothing else is reported.
    EXPECT_EQ(Notifier.Messages.size(), 1);
    EXPECT_FALSE(offline.HasLocalizedText(itFeedDescription, 49));

    // The list of countries to translate into leaves out the origin 47. The 13 that remain run
    // from 1 to 420, and cell (0,0) shows the code in brackets followed by the native name.
    texts.FillTranslateCountries(47);
    ASSERT_EQ(texts.TranslateCountries().size(), 13);
    EXPECT_EQ(texts.TranslateCountries().first(), 1);
    EXPECT_EQ(texts.TranslateCountries().last(), 420);
    EXPECT_FALSE(texts.TranslateCountries().contains(47));
    EXPECT_EQ(texts.CellText(0, 0), "[1] " + CountryNativeName(1));
}

TEST_F(FeedEditorExchangesTest, ATextIsStoredOnlyWhenTheServerTookIt)
{
    auto feed = BrandFeed(KConditioningMix, "Tindervale Mills Conditioning Mix");
    TFeedEditorTexts texts;
    texts.FillTranslateCountries(44);
    // SaveText takes a row of the list, so the row of country 45 is looked up first.
    const int row45 = static_cast<int>(texts.TranslateCountries().indexOf(45));
    const auto posts = [] { return LoggedRequests("POST /feed/localized_text/"); };

    // Cancel at the question: nothing sent.
    Notifier.Answers = {TDialogAnswer::Cancel};
    EXPECT_EQ(texts.SaveText(*feed, row45, "Giv to gange om dagen"), TFeedEditorTexts::srCancelled);
    EXPECT_EQ(posts(), 0);

    // 500 and a time-out: told, not stored.
    for (const char* fault : {"feed/localized_text/:1:status=500", "feed/localized_text/:1:delay=6000"}) {
        SCOPED_TRACE(fault);
        // Only the held-back answer meets a short time-out.
        FeedEditorHttpTimeouts().ResponseMs = QByteArray(fault).contains("delay") ? 1500 : THttpTimeouts().ResponseMs;
        ASSERT_TRUE(Server->AddFault(QString::fromLatin1(fault)));
        Notifier.Answers = {TDialogAnswer::Yes};
        const qsizetype messages = Notifier.Messages.size();
        // Neither failure stores the text or marks the server offline, and each adds exactly one
        // message.
        EXPECT_EQ(texts.SaveText(*feed, row45, "Giv to gange om dagen"), TFeedEditorTexts::srFailed);
        EXPECT_FALSE(texts.HasLocalizedText(itFeedDescription, 45));
        EXPECT_EQ(Notifier.Messages.size(), messages + 1);
        EXPECT_TRUE(Notifier.Messages.last().startsWith(T("ErrorFromServerTxt")));
        EXPECT_TRUE(ServerOnline());
    }

    // 200: stored, the continue dialog, and the server gives it back.
    FeedEditorHttpTimeouts() = THttpTimeouts();
    Notifier.Answers = {TDialogAnswer::Yes};
    EXPECT_EQ(texts.SaveText(*feed, row45, "Giv to gange / dagen"), TFeedEditorTexts::srStored);
    EXPECT_EQ(texts.LocalizedText(itFeedDescription, 45), "Giv to gange / dagen");
    // After storing, a continue dialog opens that starts with the country's native name and the
    // text in quotes.
    EXPECT_EQ(Notifier.Questions.last().Kind, TDialogKind::Continue);
    EXPECT_TRUE(Notifier.Questions.last().Text.startsWith(CountryNativeName(45) + ": \""));
    // A fresh object loads from the server, which shows the text was stored there and not only
    // locally.
    TFeedEditorTexts fetched;
    fetched.LoadLocalizedTexts(*feed);
    EXPECT_EQ(fetched.LocalizedText(itFeedDescription, 45), "Giv to gange / dagen");
    EXPECT_TRUE(FetchFeedEventLog(KConditioningMix).Lines.join("\n").contains("Ingrid Haugen"));
}

TEST_F(FeedEditorExchangesTest, TheTextRoutesRefuseOtherKindsCountriesAndBrands)
{
    struct TCase {
        const char* What;
        QString Url;
        bool Post;
        int Status;
    };
    // GET requests for an unknown text kind ("colour"), an unknown feed or another brand's feed
    // are refused. A POST for a country outside the list gets 400.
    const TCase cases[] = {
        {"another kind", LocalizedFeedTextGetURL(KEditorUser, KConditioningMix, "colour"), false, 404},
        {"an unknown feed", LocalizedFeedTextGetURL(KEditorUser, 8888, "name"), false, 404},
        {"another brand", LocalizedFeedTextGetURL(KEditorUser, KOtherBrandsFeed, "name"), false, 403},
        {"a country outside the list", LocalizedFeedTextUploadURL(KEditorUser, KConditioningMix, 999, "name"), true,
         400},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const THttpResult result = c.Post ? HttpPostMultipart(c.Url, {{"text", "x", {}, {}}}) : HttpGet(c.Url);
        EXPECT_EQ(result.Status, c.Status);
    }
    // A POST without the text part is refused with 400 as well.
    EXPECT_EQ(HttpPostMultipart(LocalizedFeedTextUploadURL(KEditorUser, KConditioningMix, 45, "name"),
                                {{"other", "x", {}, {}}})
                  .Status,
              400);
}

TEST_F(FeedEditorExchangesTest, PostingTheSameReadFeedsTwiceStoresTheSameDocuments)
{
    // The CSV names its brand by name, so brand 40 must exist under that name before the import.
    AddBrand(40, "Brand Forty");
    // Values are per kg feed and use a decimal comma, so energy 8,0 reads as 8.0.
    const QString table = "VALUES PER KG FEED ->;\r\n"
                          "FeedName;Brand;Distribution;Origin;FeedType;FeedURL;S_ID;Carotene;DryMatter;Energy;UserText\r\n"
                          "Brand Forty Oat mix;Brand Forty;Guaranty;44;Concentrate;;;FALSE;800;8,0;-\r\n";
    const QString file = QDir(TPreferences::TempFolder()).filePath("forty.csv");
    QDir().mkpath(TPreferences::TempFolder());
    ASSERT_TRUE(SaveFileAtomically(file, table.toUtf8()));
    TFeedEditorImport import;
    ASSERT_TRUE(import.ImportFeedsFromCSVFile(file));
    QList<QByteArray> stored;
    // Each round answers Yes to the confirmation and reads the document the server stored under
    // the feed's ID.
    for (int round = 0; round < 2; ++round) {
        Notifier.Answers = {TDialogAnswer::Yes};
        const TFeedPostSummary summary = import.PostReadFeeds();
        EXPECT_EQ(summary.Published, 1);
        const int id = import.Feeds().front()->VarnholdID();
        ASSERT_GE(id, 9001);
        QFile document(Server->StateFolder() + QStringLiteral("/editorfeeds/%1.xml").arg(id));
        ASSERT_TRUE(document.open(QIODevice::ReadOnly));
        stored << document.readAll();
    }
    // Both rounds stored byte-identical documents.
    EXPECT_EQ(stored[0], stored[1]);
    EXPECT_TRUE(stored[0].contains("Brand Forty Oat mix"));
    // The feeds read keep their values per kg feed.
    EXPECT_EQ(import.Feeds().front()->GetNutrient("Energy")->Value(), 8.0);
}

TEST_F(FeedEditorExchangesTest, ACollectionsFeedsAreSentAsNewAndTheSummaryCountsFailuresApart)
{
    QList<const TFeed*> held;
    std::vector<std::unique_ptr<TFeed>> feeds;
    // The feeds keep their negative IDs through the collection file.
    for (int id : {-3, -2, -1}) {
        feeds.push_back(BrandFeed(id, QStringLiteral("Tindervale Mills Collected %1").arg(-id)));
        held << feeds.back().get();
    }
    const QString file = QDir(TPreferences::TempFolder()).filePath("collection.xml");
    QDir().mkpath(TPreferences::TempFolder());
    ASSERT_TRUE(SaveFileAtomically(file, FeedCollectionFileBytes(held)));
    const std::vector<std::unique_ptr<TFeed>> loaded = LoadFeedCollectionFeeds(file);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded.front()->VarnholdID(), -3);

    // One 500 fault makes exactly one of the three uploads fail.
    ASSERT_TRUE(Server->AddFault("feed/lynvale_upload/:1:status=500"));
    Notifier.Answers = {TDialogAnswer::Yes};
    const int before = LoggedRequests("feed/lynvale_upload/");
    const TFeedPostSummary summary = PublishFeedCollectionFeeds(loaded);
    EXPECT_EQ(summary.Sent, 3);
    EXPECT_EQ(summary.Published, 2);
    EXPECT_EQ(summary.Failed, 1);
    // All three feeds were sent, including the one that failed.
    EXPECT_EQ(LoggedRequests("feed/lynvale_upload/"), before + 3);
    // The summary message counts only the published feeds.
    EXPECT_TRUE(Notifier.Messages.join("|").contains("2 " + T("FeedsTxt") + " " + T("SavedTxt")));
    // Sent as new: the file's IDs stay as read.
    EXPECT_EQ(loaded.front()->VarnholdID(), -3);

    // Without feeds nothing is asked.
    const qsizetype questions = Notifier.Questions.size();
    // An empty list ends before any question, with only a message that feeds are missing.
    PublishFeedCollectionFeeds({});
    EXPECT_EQ(Notifier.Questions.size(), questions);
    EXPECT_EQ(Notifier.Messages.last(), T("FeedsTxt") + " " + TranslateTextLowerFirst("MissingTxt"));
}

TEST(FeedEditorTextsReaderTest, MembersAreDecodedFullyAndOthersSkippedOrRefused)
{
    const auto texts = ParseLocalizedTexts(R"({"47": "a\/b\r\nc \u00e6", "49": 12, "33": null, "44": "ok"})");
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], qMakePair(44, QString("ok")));
    EXPECT_EQ(texts[1], qMakePair(47, QString("a/b\r\nc \u00e6")));
    // A key that is not a number, a top-level array and an unclosed object each throw.
    for (const char* bad : {R"({"Norway": "x"})", "[]", "{\"47\": \"x\""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseLocalizedTexts(bad), ELynvaleException);
    }
}

} // namespace
