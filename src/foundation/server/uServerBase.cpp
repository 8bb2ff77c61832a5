#include "uServerBase.h"
#include "foundation/core/LowerTexts.h"
#include "foundation/core/ProgramState.h"

#include "foundation/server/LynvaleHttp.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/LineEnds.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerCall.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/core/SafeFiles.h"
#include <QStringList>

namespace {

bool& OnlineFlag()
{
    static bool online = true;
    static const bool resetRegistered = RegisterProgramStateReset([] { online = true; });
    (void)resetRegistered;
    return online;
}

// Fills the %s and %d placeholders of Pattern with Values, in order.
QString Fill(const QString& pattern, const QStringList& values)
{
    QString result;
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size()
            && (pattern[i + 1] == u's' || pattern[i + 1] == u'd') && next < values.size()) {
            result += values[next++];
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

QString Joined(const QStringList& parts) { return parts.join(u' '); }

QString SuccessMessage(TServerOperation op, const QString& name)
{
    switch (op) {
    case seCreate:
        return Joined({name, TranslateTextLowerFirst("AddedTxt"),
                       TranslateTextLowerFirst("OnServerTxt")});
    case seUpdate:
        return Joined({name, TranslateTextLowerFirst("UpdatedTxt"),
                       TranslateTextLowerFirst("OnServerTxt")});
    case seDelete:
        return Joined({name, TranslateTextLowerFirst("DeletedFromServerTxt")});
    case seRetrieve:
        return Joined({name, TranslateTextLowerFirst("RetrievedFromServerTxt")});
    case sePostTo:
        return Joined({name, TranslateTextLowerFirst("PostedToServerTxt")});
    case seGetListOf:
        // A list that was fetched is reported as fetched.
        return Joined({TranslateText("ListOfTxt"), name,
                       TranslateTextLowerFirst("RetrievedFromServerTxt")});
    }
    return QString();
}

QString OfflineMessage(TServerOperation op, const QString& name)
{
    const QString c = OfflineContinueText();
    const QString noContact = LowerText("NoServerContactTxt", "Lynvale has no contact with the server.");
    switch (op) {
    case seCreate:
        return Fill(LowerText("SavedLocallyTxt", "%s is saved on this computer.") + KCRLF + noContact + KCRLF + c, {name});
    case seUpdate:
        return Fill(LowerText("UpdatedLocallyTxt", "%s is updated on this computer.") + KCRLF + noContact + KCRLF + c, {name});
    case seDelete:
        return Fill(LowerText("DeletedLocallyTxt", "%s is deleted on this computer.") + KCRLF + noContact + KCRLF + c, {name});
    case sePostTo:
        return Fill(LowerText("SavedLocallySentLaterTxt", "%s is saved on this computer and sent when the server can be reached.") + KCRLF + c, {name});
    case seRetrieve:
    case seGetListOf:
        return noContact + KCRLF + c;
    }
    return QString();
}

// A call that failed here, for the reason Why: what became of the object on this
// computer, then the reason.
QString LocalFailureMessage(TServerOperation op, const QString& name, const QString& why)
{
    switch (op) {
    case seCreate:
    case sePostTo:
        return Fill(LowerText("SavedLocallyTxt", "%s is saved on this computer."), {name}) + KCRLF + why;
    case seUpdate:
        return Fill(LowerText("UpdatedLocallyTxt", "%s is updated on this computer."), {name}) + KCRLF + why;
    case seDelete:
        return Fill(LowerText("DeletedLocallyTxt", "%s is deleted on this computer."), {name}) + KCRLF + why;
    case seRetrieve:
    case seGetListOf:
        return why;
    }
    return why;
}

QString StatusMessage(TServerOperation op, int s, const QString& name)
{
    const QString c = OfflineContinueText();
    const QString status = QString::number(s);
    const bool serverFault = s >= 500;
    switch (op) {
    case seCreate:
        if (s == 404)
            return Fill(LowerText("SavedLocallyTxt", "%s is saved on this computer.") + KCRLF + LowerText("ServerAnswered404Txt", "The server answered with an error (404 – not found)."), {name});
        if (s == 409)
            return Fill(LowerText("CannotCreateNameInUseTxt", "%s cannot be created on the server because the name is already in use.") + KCRLF + LowerText("GiveNewNameTryAgainTxt", "Give it a new name and try again."), {name});
        if (serverFault)
            return Fill(LowerText("SavedLocallyTxt", "%s is saved on this computer.") + KCRLF + LowerText("ServerProblemCodeTxt", "The server has a problem (error code %d).") + KCRLF + c, {name, status});
        return Fill(LowerText("SavedLocallyTxt", "%s is saved on this computer.") + KCRLF + LowerText("ServerReportedErrorCodeTxt", "The server reported an error (code %d).") + KCRLF + c, {name, status});
    case seUpdate:
        if (s == 404)
            return Fill(LowerText("ObjectNotOnServerTxt", "%s does not exist on the server.") + KCRLF + LowerText("MayBeDeletedOnOtherDeviceTxt", "It may have been deleted on another device."), {name});
        if (s == 409)
            return Fill(LowerText("CannotUpdateConflictTxt", "%s cannot be updated on the server because of a conflict.") + KCRLF + LowerText("DownloadAgainTryAgainTxt", "Download the data again and try again."), {name});
        if (serverFault)
            return Fill(LowerText("ServerProblemUpdatingTxt", "The server has a problem (error code %d) while updating %s."), {status, name});
        return Fill(LowerText("ServerErrorUpdatingTxt", "The server reported an error (code %d) while updating %s."), {status, name});
    case seDelete:
        if (s == 404)
            return Fill(LowerText("ObjectNotOnServerTxt", "%s does not exist on the server.") + KCRLF + LowerText("MayAlreadyBeDeletedTxt", "It may already be deleted."), {name});
        if (s == 409)
            return Fill(LowerText("CannotDeleteInUseTxt", "%s cannot be deleted because it is in use on the server."), {name});
        if (serverFault)
            return Fill(LowerText("ServerProblemDeletingTxt", "The server has a problem (error code %d) while deleting %s."), {status, name});
        return Fill(LowerText("ServerErrorDeletingTxt", "The server reported an error (code %d) while deleting %s."), {status, name});
    case seRetrieve:
        if (s == 404)
            return Fill(LowerText("ObjectNotOnServerTxt", "%s does not exist on the server."), {name});
        if (serverFault)
            return Fill(LowerText("ServerProblemRetrievingTxt", "The server has a problem (error code %d) while retrieving %s."), {status, name});
        return Fill(LowerText("ServerErrorRetrievingTxt", "The server reported an error (code %d) while retrieving %s."), {status, name});
    case sePostTo:
        if (s == 404)
            return Fill(LowerText("ServerCouldNotReceiveTxt", "The server could not receive %s (404 – not found)."), {name});
        if (s == 409)
            return Fill(LowerText("ServerRejectedConflictTxt", "The server rejected %s because of a conflict (409)."), {name});
        if (serverFault)
            return Fill(LowerText("ServerProblemSendingTxt", "The server has a problem (error code %d) while receiving %s."), {status, name});
        return Fill(LowerText("ServerErrorSendingTxt", "The server reported an error (code %d) while receiving %s."), {status, name});
    case seGetListOf:
        if (s == 404)
            return Fill(LowerText("ListNotOnServerTxt", "The list of %s does not exist on the server."), {name});
        if (serverFault)
            return Fill(LowerText("ServerProblemListTxt", "The server has a problem (error code %d) while retrieving the list of %s."), {status, name});
        return Fill(LowerText("ServerErrorListTxt", "The server reported an error (code %d) while retrieving the list of %s."), {status, name});
    }
    return QString();
}

} // namespace

bool ServerOnline() { return OnlineFlag(); }

void SetServerOnline(bool online) { OnlineFlag() = online; }

void TServerOperationResult::Init(TServerOperation op)
{
    Operation = op;
    Success = false;
    StatusCode = 0;
    ServerID = 0;
    ResponseBody.clear();
    ErrorMessage.clear();
}

namespace {

TServerCall TransportCall(const QString& method, const QString& url, const QString& payload,
                          const QString& contentType)
{
    TServerCall call;
    call.Method = method.toLatin1();
    call.Url = url;
    call.Body = payload.toUtf8();
    call.ContentType = contentType;
    call.Timeouts = THttpTimeouts{TServerHttp::ConnectTimeoutMs, TServerHttp::SendTimeoutMs,
                                  TServerHttp::ResponseTimeoutMs};
    call.Online = TServerOnlineRule::AskAndSwitchOffline;
    return call;
}

bool KnownMethod(const QString& method)
{
    return method == QLatin1String("GET") || method == QLatin1String("POST")
           || method == QLatin1String("PUT") || method == QLatin1String("DELETE");
}

// The outcome of a method the interface does not send: nothing went out.
TServerOutcome UnknownMethod(const QString& method)
{
    TServerOutcome outcome;
    outcome.Failure = TServerFailure::LocalFailure;
    outcome.ErrorMessage = LowerText("UnknownRequestMethodTxt", "Unknown request method \"%1\"").arg(method);
    outcome.Online = ServerOnline();
    return outcome;
}

} // namespace

TServerOutcome TServerHttp::Call(const QString& method, const QString& url, const QString& payload,
                                 const QString& contentType)
{
    if (!KnownMethod(method))
        return UnknownMethod(method);
    TServerCall call = TransportCall(method, url, payload, contentType);
    call.Accepted.clear();  // any answer counts; the caller reads the status
    return ServerCall(call);
}

TServerOutcome TServerHttp::CallWithRetry(const QString& method, const QString& url,
                                          const QString& payload, const QString& contentType,
                                          const TServerRetryCallback& onRetry)
{
    if (!KnownMethod(method))
        return UnknownMethod(method);
    TServerCall call = TransportCall(method, url, payload, contentType);
    call.Accepted.clear();
    for (int code = 200; code <= 299; ++code)
        call.Accepted.append(code);
    return ServerCallWithRetry(call, MaxAttempts, onRetry);
}

QString TServerHttp::ReplyText(const TServerOutcome& outcome)
{
    switch (outcome.Failure) {
    case TServerFailure::Offline:
        return QString();
    case TServerFailure::TimedOut:
    case TServerFailure::Refused:
        return LowerText("TimeoutOrNetworkErrorTxt", "Timeout or network error") + QStringLiteral(": ") + outcome.ErrorMessage;
    case TServerFailure::LocalFailure:
        return outcome.Status == 0 ? QString() : LowerText("HttpErrorTxt", "HTTP error") + QStringLiteral(": ") + outcome.ErrorMessage;
    default:
        return outcome.BodyText();
    }
}

bool ServerPing()
{
    return TServerHttp::Call(QStringLiteral("GET"), PingURL()).Status == 200;
}

QString OfflineContinueText()
{
    return LowerText("OfflineContinueTxt", "You can go on working; everything is synchronised when the server can be reached again.");
}

QString ServerResultMessage(const TServerOperationResult& r, const QString& name)
{
    if (r.Success)
        return SuccessMessage(r.Operation, name);
    if (r.StatusCode == HttpOtherError && !r.ErrorMessage.isEmpty())
        return LocalFailureMessage(r.Operation, name, r.ErrorMessage);
    if (r.StatusCode <= 0)
        return OfflineMessage(r.Operation, name);
    return StatusMessage(r.Operation, r.StatusCode, name);
}

bool UrlRespondsOk(const QString& address)
{
    TServerCall call;
    call.Url = address;
    call.Online = TServerOnlineRule::Ignore;
    return ServerCall(call).Ok();
}

bool DownloadServerFile(const QString& address, const QString& fileName)
{
    // The old file stays unless the whole answer arrived with status 200 and reached the disk.
    TServerOutcome result;
    bool fetched = false;
    QString error;
    const bool saved = SaveFileAtomically(
        fileName,
        [&](QIODevice& file) {
            fetched = true;
            TServerCall call;
            call.Url = address;
            call.Destination = &file;
            call.Online = TServerOnlineRule::Ignore;
            result = ServerCall(call);
            return result.Ok();
        },
        &error);
    if (saved)
        return true;
    if (!fetched)
        throw ELynvaleException(LowerText("CannotCreateFileTxt", "Cannot create the file %1: %2").arg(fileName, error));
    if (result.DestinationFailed)
        throw ELynvaleException(LowerText("CannotWriteFileTxt", "Cannot write the file %1: %2").arg(fileName, result.ErrorMessage));
    if (result.Status == 200)
        throw ELynvaleException(LowerText("CannotWriteFileTxt", "Cannot write the file %1: %2").arg(fileName, error));
    if (result.Answered()) {
        UserNotifier().ShowMessage(TranslateText("ErrorTxt") + " " + QString::number(result.Status)
                                   + "\r\n" + address + " " + TranslateText("NotFoundOnServerTxt"));
    } else {
        UserNotifier().ShowMessage(TranslateText("ErrorTxt") + u' ' + LowerText("LynvaleServerTxt", "Lynvale server") + "\r\n"
                                   + TranslateText("FileNotFoundTxt") + ": " + fileName);
    }
    return false;
}
