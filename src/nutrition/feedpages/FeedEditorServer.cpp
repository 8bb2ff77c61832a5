/*
 * Builds each of the editor's server calls on one pattern. EditorCall sets the method, the
 * address, the ask-only online rule and the editor's time-outs, and clears the accepted statuses
 * so every answer returns and the caller reads its status. Publishing saves the feed's XML
 * document to a temp file, then posts the same bytes in a multipart form and turns 202 or 204 into
 * a feed ID. Deleting, the event log and the per-country texts each turn an outcome into a status,
 * a message for the user or a true/false answer. The time-outs are one static object that the
 * program-state reset sets back to defaults.
 */
#include "FeedEditorServer.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/ProgramState.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/LineEnds.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feeds/uFeedProperties.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace {



// "<code> <reason phrase>" of an answer.
QString StatusLine(const TServerOutcome& outcome)
{
    // For example, 404 with the phrase "Not Found" gives "404 Not Found"; with no phrase it gives
    // just "404".
    const QString phrase = HttpStatusText(outcome.Status);
    return QString::number(outcome.Status) + (phrase.isEmpty() ? QString() : QStringLiteral(" ") + phrase);
}

TServerCall EditorCall(const QByteArray& method, const QString& url)
{
    TServerCall call;
    call.Method = method;
    call.Url = url;
    call.Online = TServerOnlineRule::AskOnly;
    call.Timeouts = FeedEditorHttpTimeouts();
    // Every answer comes back; the caller reads its status.
    call.Accepted.clear();
    return call;
}

} // namespace

THttpTimeouts& FeedEditorHttpTimeouts()
{
    // One object for the program's life; every call returns the same reference.
    static THttpTimeouts timeouts;
    // The static bool's initialiser runs only on the first call, so the reset lambda is registered
    // once. The lambda assigns a default-constructed value.
    static const bool reset = RegisterProgramStateReset([] { timeouts = THttpTimeouts(); });
    (void)reset;
    return timeouts;
}

QString EditFeedUploadFileName()
{
    // A fixed name, so each publish overwrites the previous file.
    return QDir(TPreferences::TempFolder()).filePath(QStringLiteral("EditFeed2.xml"));
}

// ---- publishing, deleting, the event log ----------------------------------------------------

TFeedPublishOutcome TServerFeedEditorServer::PostEditFeedXML(const TFeed& Feed, const QString& UpdateLog)
{
    TFeedPublishOutcome result;
    // Both texts are built up front because every failure message below uses them.
    const QString notPublished = T("FeedNotPublishedTxt").arg(Feed.FeedName());
    const QString kept = T("FeedChangesKeptInEditorTxt");
    const QByteArray document =
        (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + KCRLF + Feed.FeedAsXMLString()).toUtf8();
    // Creates the temp folder if it is missing, before the atomic save writes into it.
    QDir().mkpath(TPreferences::TempFolder());
    QString saveError;
    // A failed save stops here, before any server call. The status keeps its default, and the
    // message names the file and the save error.
    if (!SaveFileAtomically(EditFeedUploadFileName(), document, &saveError)) {
        result.Message = notPublished + KCRLF + T("CouldNotSaveFileTxt") + KCRLF + EditFeedUploadFileName() + KCRLF +
                         saveError;
        return result;
    }

    TServerCall call = EditorCall("POST", FeedUploadURL(UserAccount().UserID));
    // 202 with the new feed's ID, 204 for an update; any other answer is the server's refusal.
    call.Accepted = {202, 204};
    call.FormParts = {
        THttpFormPart{QStringLiteral("feed_id"), QByteArray::number(Feed.VarnholdID()), QString(), QString()},
        THttpFormPart{QStringLiteral("xml_file"), document, QStringLiteral("EditFeed2.xml"),
                      QStringLiteral("text/xml")},
        THttpFormPart{QStringLiteral("update_log"), UpdateLog.toUtf8(), QString(), QString()},
    };
    // Publish is read from this outcome's status.
    TServerOutcome outcome = ServerCall(call);
    result.Status = outcome.Status;
    // A 202 body is read as the new ID after trimming, so "  57\n" gives 57, while "abc" or "0"
    // gives no usable ID.
    if (outcome.Ok() && outcome.Status == 202) {
        bool ok = false;
        result.FeedID = outcome.BodyText().trimmed().toInt(&ok);
        if (!ok || result.FeedID <= 0) {
            // No usable ID: nothing is taken as published.
            outcome.Failure = TServerFailure::Garbled;
            ProgramLog(QStringLiteral("Publish answered 202 without a feed ID: ") + outcome.BodyText().left(100));
            result.FeedID = 0;
        }
    } else if (outcome.Ok()) {
        // A 204 update keeps the feed's own ID.
        result.FeedID = Feed.VarnholdID();
    }
    result.Published = outcome.Ok();
    if (!result.Published)
        result.Message = ServerActionFailedText(notPublished, outcome, kept);
    return result;
}

TFeedDeleteOutcome TServerFeedEditorServer::DeleteFeedOnServer(const TFeed& Feed)
{
    TFeedDeleteOutcome result;
    // Every result starts with "OperationTxt: ", followed by OK or the error.
    result.StatusText = T("OperationTxt") + QStringLiteral(": ");
    const TServerOutcome outcome =
        ServerCall(EditorCall("DELETE", DeleteFeedURL(UserAccount().UserID, Feed.VarnholdID())));
    // Only 204 counts as success; any other answered status, 200 included, is reported with its
    // status line.
    if (outcome.Status == 204) {
        result.Status = 204;
        result.StatusText += T("OKTxt");
    } else if (outcome.Answered()) {
        result.Status = outcome.Status;
        result.StatusText += T("ErrorTxt") + KCRLF + T("ServerTxt") + QStringLiteral(" ") + TLower("CodeTxt") +
                             QStringLiteral(" = ") + StatusLine(outcome);
    } else {
        // No answer at all leaves Status at its default and gives the failure's own text.
        result.StatusText += T("ErrorTxt") + KCRLF + ServerFailureText(outcome);
    }
    return result;
}

bool TServerFeedEditorServer::DownloadFeedEventLog(int FeedID, TFeedLogg& Log, QString& ErrorText)
{
    ErrorText.clear();
    const TServerOutcome outcome = ServerCall(EditorCall("GET", FeedEventLogURL(UserAccount().UserID, FeedID)));
    // Offline: false, so whatever the memo shows stays.
    if (outcome.Failure == TServerFailure::Offline) {
        ErrorText = ServerFailureText(outcome);
        return false;
    }
    // Sent but unanswered: the message is set, and true is returned with Log untouched.
    if (!outcome.Answered()) {
        ErrorText = T("ErrorFromServerTxt") + KCRLF + outcome.ErrorMessage;
        return true;
    }
    // Any answered status other than 200 returns false with the status line.
    if (outcome.Status != 200) {
        ErrorText = T("ErrorFromServerTxt") + KCRLF + T("CodeTxt") + QStringLiteral(" = ") + StatusLine(outcome);
        return false;
    }
    try {
        // Lines that could not be read are listed in ErrorText, while the events that were read
        // stay in Log.
        const QStringList problems = Log.ParseFeedEventLog(outcome.Body);
        if (!problems.isEmpty())
            ErrorText = T("ErrorTxt") + QStringLiteral(" ") + T("InvalidTxt") + QStringLiteral(" ") +
                        TLower("InformationTxt") + u' ' + T("InFeedHistoryTxt") + KCRLF +
                        problems.join(KCRLF);
    } catch (const ELynvaleException& error) {
        // A parse exception empties Log, so the memo is replaced with nothing, and true is still
        // returned.
        Log.Clear();
        ErrorText = T("ErrorFromServerTxt") + KCRLF + error.Message();
    }
    return true;
}

IFeedEditorServer& ServerFeedEditorExchanges()
{
    // One static instance serves the whole program.
    static TServerFeedEditorServer exchanges;
    return exchanges;
}

TFeedEventLogFetch FetchFeedEventLog(int FeedID)
{
    TFeedEventLogFetch fetch;
    TFeedLogg log;
    QString message;
    // Lines are filled only when the download says to replace. Any message is shown either way, so
    // a 200 with unreadable events both replaces the memo and tells the user.
    fetch.Replace = FeedEditorServer().DownloadFeedEventLog(FeedID, log, message);
    if (fetch.Replace)
        log.Report(fetch.Lines);
    if (!message.isEmpty())
        UserNotifier().ShowMessage(message);
    return fetch;
}

QStringList FeedEventLogPrintLines(const QString& FeedName, const QStringList& MemoLines)
{
    const QString indent(15, u' ');
    // The heading, then an empty line before the indented memo lines.
    QStringList lines{indent + T("FeedLogTxt") + QStringLiteral(" ") + FeedName, QString()};
    for (const QString& line : MemoLines)
        lines << indent + line;
    return lines;
}

// ---- localized texts ------------------------------------------------------------------------

QString LocalizedTextKindCaption(TInternationalizationTextType Kind)
{
    return TranslateText(InternationalizationTextTypeCaption(Kind));
}

QList<QPair<int, QString>> ParseLocalizedTexts(const QByteArray& Json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(Json, &parseError);
    // Malformed JSON raises an error with the parser's message and byte offset; valid JSON that is
    // not an object raises its own error.
    if (parseError.error != QJsonParseError::NoError)
        throw ELynvaleException(QStringLiteral("The feed texts are no JSON text: %1 (at %2)")
                                    .arg(parseError.errorString())
                                    .arg(parseError.offset));
    if (!document.isObject())
        throw ELynvaleException(QStringLiteral("The feed texts are no JSON object"));
    QList<QPair<int, QString>> texts;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        // Member names are trimmed first, so " 12 " gives 12; "xx" raises and discards every text
        // already read.
        const int code = it.key().trimmed().toInt(&ok);
        if (!ok)
            throw ELynvaleException(QStringLiteral("The feed texts name no country: \"%1\"").arg(it.key()));
        // Values that are not strings (numbers, null, objects) are skipped without a message.
        if (it.value().isString())
            texts.append({code, it.value().toString()});
    }
    return texts;
}

QByteArray DownloadLocalizedTexts(int FeedID, TInternationalizationTextType Kind)
{
    const TServerOutcome outcome = ServerCall(EditorCall(
        "GET", LocalizedFeedTextGetURL(UserAccount().UserID, FeedID, InternationalizationTextTypeKey(Kind))));
    // Each failure is told here and answered with an empty array. An empty body after a 200 looks
    // the same to the caller.
    if (outcome.Failure == TServerFailure::Offline) {
        UserNotifier().ShowMessage(ServerFailureText(outcome));
        return {};
    }
    if (!outcome.Answered()) {
        UserNotifier().ShowMessage(T("ErrorFromServerTxt") + KCRLF + outcome.ErrorMessage);
        return {};
    }
    if (outcome.Status != 200) {
        UserNotifier().ShowMessage(T("ErrorFromServerTxt") + KCRLF + T("CodeTxt") + QStringLiteral(" = ") +
                                   StatusLine(outcome));
        return {};
    }
    return outcome.Body;
}

bool UploadLocalizedTexts(int FeedID, const QString& FeedName, int Country, TInternationalizationTextType Kind,
                          const QString& Text)
{
    const QString address =
        LocalizedFeedTextUploadURL(UserAccount().UserID, FeedID, Country, InternationalizationTextTypeKey(Kind));
    TServerCall call = EditorCall("POST", address);
    // The upload carries one form part, the text as UTF-8.
    call.FormParts = {THttpFormPart{QStringLiteral("text"), Text.toUtf8(), QString(), QString()}};
    const TServerOutcome outcome = ServerCall(call);
    if (outcome.Failure == TServerFailure::Offline) {
        UserNotifier().ShowMessage(ServerFailureText(outcome));
        return false;
    }
    if (!outcome.Answered()) {
        UserNotifier().ShowMessage(T("ErrorFromServerTxt") + KCRLF + T("SaveTxt") + QStringLiteral(": \"") + Text +
                                   QStringLiteral("\"") + KCRLF + KCRLF + outcome.ErrorMessage);
        return false;
    }
    // Only 200 counts as stored here, unlike the 202 and 204 of publishing.
    if (outcome.Status != 200) {
        UserNotifier().ShowMessage(T("ErrorFromServerTxt") + KCRLF + FeedName + KCRLF + T("SaveTxt") +
                                   QStringLiteral(": ") + Text + KCRLF + QStringLiteral("URL = ") + address + KCRLF +
                                   KCRLF + T("CodeTxt") + QStringLiteral(" = ") + StatusLine(outcome));
        return false;
    }
    // The dialog's answer is not used; true is returned after it.
    UserNotifier().Ask(TDialogKind::Continue, T("UpdatedTxt") + QStringLiteral(" ") + FeedName + KCRLF,
                       CountryNativeName(Country) + QStringLiteral(": \"") + LocalizedTextKindCaption(Kind) +
                           QStringLiteral("\" ") + TLower("AddedTxt"));
    return true;
}
