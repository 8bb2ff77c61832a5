#include "uServerCall.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/server/uServerAddresses.h"
#include "foundation/settings/uLogs.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <exception>

namespace {

bool Asks(TServerOnlineRule rule) { return rule != TServerOnlineRule::Ignore; }

THttpResult Send(const TServerCall& call)
{
    if (!call.FormParts.isEmpty())
        return HttpPostMultipart(call.Url, call.FormParts, call.Timeouts);
    THttpRequest request;
    request.Method = call.Method;
    request.Url = call.Url;
    if (call.Method == "POST" || call.Method == "PUT")
        request.Body = call.Body;
    request.ContentType = call.ContentType;
    request.Headers = call.Headers;
    request.Timeouts = call.Timeouts;
    request.Destination = call.Destination;
    return HttpSend(request);
}

TServerOutcome Call(const TServerCall& call)
{
    TServerOutcome outcome;
    // An address whose token could not carry the ID: nothing goes out, and the online
    // state stays as it is (the server was not asked).
    if (IsRefusedServerAddress(call.Url, &outcome.ErrorMessage)) {
        outcome.Failure = TServerFailure::LocalFailure;
        outcome.Status = HttpOtherError;
        return outcome;
    }
    if (Asks(call.Online) && !ServerOnline()) {
        outcome.Failure = TServerFailure::Offline;
        return outcome;
    }
    const THttpResult result = Send(call);
    outcome.Status = result.Status;
    outcome.Body = result.Body;
    outcome.ContentType = result.ContentType;
    outcome.ErrorMessage = result.ErrorMessage;
    outcome.DestinationFailed = result.DestinationFailed;
    outcome.Reached = result.Reached;

    if (!result.Answered()) {
        if (result.Status == HttpNetworkError)
            outcome.Failure = result.TimedOut ? TServerFailure::TimedOut : TServerFailure::Refused;
        else
            outcome.Failure = TServerFailure::LocalFailure;
        if (call.Online == TServerOnlineRule::AskAndSwitchOffline)
            SetServerOnline(false);
        return outcome;
    }
    if (!call.Accepted.isEmpty() && !call.Accepted.contains(result.Status)) {
        outcome.Failure = TServerFailure::BadStatus;
        return outcome;
    }
    if (call.ReadsAnswer && !call.Destination) {
        bool read = false;
        try {
            read = call.ReadsAnswer(result.Body);
        } catch (const std::exception& e) {
            outcome.ErrorMessage = QString::fromUtf8(e.what());
        }
        if (!read) {
            outcome.Failure = TServerFailure::Garbled;
            if (outcome.ErrorMessage.isEmpty())
                outcome.ErrorMessage = LowerText("ServerAnswerUnreadableTxt", "The server's answer could not be read.");
        }
    }
    return outcome;
}

} // namespace

TServerOutcome ServerCall(const TServerCall& call)
{
    TServerCallSeries* series = TServerCallSeries::Current();
    if (series && !series->AllowsCall()) {
        TServerOutcome skipped;
        skipped.Failure = TServerFailure::Offline;
        skipped.ErrorMessage = LowerText("NotSentServerUnreachableTxt", "Not sent: the server could not be reached");
        skipped.Online = ServerOnline();
        return skipped;
    }
    TServerOutcome outcome = Call(call);
    outcome.Online = ServerOnline();
    if (series)
        series->NoteOutcome(outcome);
    return outcome;
}

TServerCall PlainServerCall(const QString& url)
{
    TServerCall call;
    call.Url = url;
    call.Timeouts = DefaultHttpTimeouts();
    call.Online = TServerOnlineRule::Ignore;
    call.Accepted.clear();
    return call;
}

TServerOutcome ServerCallWithRetry(const TServerCall& call, int maxAttempts,
                                   const TServerRetryCallback& onRetry)
{
    // Another attempt would be refused alike.
    if (IsRefusedServerAddress(call.Url))
        return ServerCall(call);
    for (int attempt = 1;; ++attempt) {
        TServerOutcome outcome = ServerCall(call);
        switch (outcome.Failure) {
        case TServerFailure::None:
        case TServerFailure::Offline:
        case TServerFailure::Garbled:
            return outcome;
        case TServerFailure::BadStatus:
            if (outcome.Status < 500)
                return outcome;
            break;
        case TServerFailure::TimedOut:
        case TServerFailure::Refused:
        case TServerFailure::LocalFailure:
            break;
        }
        if (onRetry)
            onRetry(attempt, maxAttempts);
        HttpWait(attempt * 1000);
        if (attempt >= maxAttempts)
            return outcome;
    }
}

TServerOperationResult ServerOperationResult(TServerOperation op, const TServerOutcome& outcome)
{
    TServerOperationResult r;
    r.Init(op);
    r.Success = outcome.Ok();
    r.StatusCode = outcome.Status;
    r.ResponseBody = outcome.BodyText();
    r.ErrorMessage = outcome.Ok() ? QString() : ServerFailureText(outcome);
    return r;
}

QString ServerFailureText(const TServerOutcome& outcome)
{
    switch (outcome.Failure) {
    case TServerFailure::None:
        return QString();
    case TServerFailure::Offline:
        return LowerText("NoServerContactTxt", "Lynvale has no contact with the server.") + QStringLiteral("\r\n") + OfflineContinueText();
    case TServerFailure::TimedOut:
    case TServerFailure::Refused:
    case TServerFailure::LocalFailure:
        return outcome.ErrorMessage;
    case TServerFailure::BadStatus:
        return TranslateText(QStringLiteral("StatusTxt")) + QStringLiteral(" = ")
               + QString::number(outcome.Status) + QStringLiteral("\r\n") + ServerStatusReasonText(outcome.Status);
    case TServerFailure::Garbled:
        return outcome.ErrorMessage;
    }
    return QString();
}

bool NoServerAnswer(const TServerOutcome& outcome)
{
    return outcome.Failure == TServerFailure::Offline || outcome.Failure == TServerFailure::TimedOut
           || outcome.Failure == TServerFailure::Refused;
}

QString ServerFailureReason(const TServerOutcome& outcome)
{
    switch (outcome.Failure) {
    case TServerFailure::None:
        return QString();
    case TServerFailure::Offline:
        return outcome.ErrorMessage.isEmpty() ? LowerText("NoServerContactTxt", "Lynvale has no contact with the server.")
                                              : outcome.ErrorMessage;
    case TServerFailure::TimedOut:
    case TServerFailure::Refused:
    case TServerFailure::LocalFailure:
        return outcome.ErrorMessage;
    case TServerFailure::BadStatus:
        return ServerStatusReasonText(outcome.Status) + u'.';
    case TServerFailure::Garbled:
        if (!outcome.ErrorMessage.isEmpty())
            ProgramLog(QStringLiteral("Unreadable server answer: ") + outcome.ErrorMessage);
        return LowerText("ServerAnswerUnreadableTxt", "The server's answer could not be read.");
    }
    return QString();
}

QString ServerActionFailedText(const QString& NotDone, const TServerOutcome& outcome, const QString& Kept)
{
    QStringList lines{NotDone, ServerFailureReason(outcome), Kept};
    if (NoServerAnswer(outcome))
        lines << LowerText("TryAgainWhenServerReachableTxt", "Try again when the server can be reached.");
    lines.removeAll(QString());
    return lines.join(QStringLiteral("\r\n"));
}

QString ServerFailureName(TServerFailure failure)
{
    switch (failure) {
    case TServerFailure::None: return QStringLiteral("none");
    case TServerFailure::Offline: return QStringLiteral("offline");
    case TServerFailure::TimedOut: return QStringLiteral("time-out");
    case TServerFailure::Refused: return QStringLiteral("refused");
    case TServerFailure::LocalFailure: return QStringLiteral("local failure");
    case TServerFailure::BadStatus: return QStringLiteral("bad status");
    case TServerFailure::Garbled: return QStringLiteral("garbled");
    }
    return QString();
}

QString ServerStatusReasonText(int status)
{
    QString reason;
    switch (status) {
    case 400: reason = LowerText("ServerRefusedMalformedTxt", "The server refused the request as malformed"); break;
    case 401: reason = LowerText("ServerAsksSignInTxt", "The server asks for a sign-in"); break;
    case 403: reason = LowerText("ServerRefusedAccessTxt", "The server refused access: the account or its key is not accepted"); break;
    case 404: reason = LowerText("ServerHasNotWhatWasAskedTxt", "The server does not have what was asked for"); break;
    case 405: reason = LowerText("ServerTakesNoSuchRequestTxt", "The server does not take this kind of request at this address"); break;
    case 408: reason = LowerText("ServerStoppedWaitingTxt", "The server stopped waiting for the request"); break;
    case 409: reason = LowerText("ServerRefusedConflictTxt", "The server refused because of a conflict: the name is in use"); break;
    case 413: reason = LowerText("RequestLargerThanServerAcceptsTxt", "The request is larger than the server accepts"); break;
    case 429: reason = LowerText("ServerAskedTooOftenTxt", "The server is asked too often; try again later"); break;
    case 431: reason = LowerText("RequestHeadersTooLargeTxt", "The request's headers are larger than the server accepts"); break;
    case 500: reason = LowerText("ServerFailedHandlingRequestTxt", "The server failed while handling the request"); break;
    case 501: reason = LowerText("ServerDoesNotSupportRequestTxt", "The server does not support this request"); break;
    case 502:
    case 503:
    case 504: reason = LowerText("ServerNotAvailableNowTxt", "The server is not available at the moment; try again later"); break;
    default: break;
    }
    if (reason.isEmpty())
        return LowerText("UnknownErrorStatusTxt", "Unknown error (status %1)").arg(status);
    const QString phrase = HttpStatusText(status);
    return reason + QStringLiteral(" (") + QString::number(status)
           + (phrase.isEmpty() ? QString() : u' ' + phrase) + u')';
}

// ---- series of calls

namespace {

TServerCallSeries*& OpenSeries()
{
    static TServerCallSeries* series = nullptr;
    return series;
}

// The cause a failed call is counted under; empty for failures told one by one.
QString CauseKey(const TServerOutcome& outcome)
{
    switch (outcome.Failure) {
    case TServerFailure::TimedOut:
    case TServerFailure::Refused:
        return QStringLiteral("no answer");
    case TServerFailure::BadStatus:
        return outcome.Status >= 500 ? QStringLiteral("status %1").arg(outcome.Status) : QString();
    default:
        return QString();
    }
}

} // namespace

TServerCallSeries::TServerCallSeries()
{
    if (OpenSeries())
        return;
    FOutermost = true;
    OpenSeries() = this;
    FPrevious = InstalledUserNotifier();
    FForward = &UserNotifier();
    SetUserNotifier(this);
}

TServerCallSeries::~TServerCallSeries()
{
    if (!FOutermost)
        return;
    OpenSeries() = nullptr;
    if (InstalledUserNotifier() == this)
        SetUserNotifier(FPrevious);
    if (FHandled)
        return;
    const QString summary = SummaryText();
    if (!summary.isEmpty())
        UserNotifier().ShowMessage(summary);
}

TServerCallSeries* TServerCallSeries::Current() { return OpenSeries(); }

const TServerCallSeries& TServerCallSeries::Outermost() const
{
    return FOutermost || !OpenSeries() ? *this : *OpenSeries();
}

bool TServerCallSeries::Stopped() const { return Outermost().FStopped; }

int TServerCallSeries::FailedCalls() const
{
    int n = 0;
    for (const TCause& cause : Outermost().FCauses)
        n += cause.Calls;
    return n;
}

int TServerCallSeries::SkippedCalls() const { return Outermost().FSkipped; }

const TServerOutcome& TServerCallSeries::StopOutcome() const { return Outermost().FStopOutcome; }

void TServerCallSeries::Handled()
{
    // Joined series hand it to the outermost, which tells.
    if (TServerCallSeries* outer = OpenSeries())
        outer->FHandled = true;
    FHandled = true;
}

TServerCallSeries::TCause* TServerCallSeries::Cause(const QString& key)
{
    for (TCause& cause : FCauses)
        if (cause.Key == key)
            return &cause;
    return nullptr;
}

bool TServerCallSeries::AllowsCall()
{
    if (!FStopped)
        return true;
    ++FSkipped;
    FLastCause = FStopCause;
    return false;
}

void TServerCallSeries::NoteOutcome(const TServerOutcome& outcome)
{
    FLastCause = CauseKey(outcome);
    if (FLastCause.isEmpty())
        return;
    TCause* cause = Cause(FLastCause);
    if (!cause) {
        TCause added;
        added.Key = FLastCause;
        added.Reason = outcome.Answered() ? ServerStatusReasonText(outcome.Status) : outcome.ErrorMessage;
        FCauses.append(added);
        cause = &FCauses.last();
    }
    ++cause->Calls;
    if (!outcome.Answered() && !FStopped) {
        FStopped = true;
        FStopCause = FLastCause;
        FStopOutcome = outcome;
        FStopOutcome.Body.clear();
    }
}

void TServerCallSeries::ShowMessage(const QString& text)
{
    TCause* cause = FLastCause.isEmpty() ? nullptr : Cause(FLastCause);
    if (!cause) {
        FLastCause.clear();
        FForward->ShowMessage(text);
        return;
    }
    // One message per failed call: what the caller tells after it is its own.
    FLastCause.clear();
    if (cause->FirstMessage.isEmpty())
        cause->FirstMessage = text;
}

TDialogAnswer TServerCallSeries::Ask(TDialogKind kind, const QString& caption, const QString& text)
{
    return FForward->Ask(kind, caption, text);
}

QString TServerCallSeries::SummaryText() const
{
    QStringList parts;
    for (const TCause& cause : FCauses) {
        QString part = cause.FirstMessage.isEmpty() ? QString() : cause.FirstMessage + QStringLiteral("\r\n\r\n");
        part += cause.Reason + QStringLiteral("\r\n");
        if (cause.Key == FStopCause && FSkipped > 0)
            part += LowerText("ServerCallsFailedSkippedTxt", "%1 calls to the server failed for this cause: %2 without an answer, and the %3 after it were not sent.").arg(cause.Calls + FSkipped).arg(cause.Calls).arg(FSkipped);
        else
            part += LowerText("ServerCallsFailedTxt", "%1 calls to the server failed for this cause.").arg(cause.Calls);
        parts << part;
    }
    return parts.join(QStringLiteral("\r\n\r\n"));
}
