#include "uServerCall.h"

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
                outcome.ErrorMessage = QStringLiteral("The server's answer could not be read.");
        }
    }
    return outcome;
}

} // namespace

TServerOutcome ServerCall(const TServerCall& call)
{
    TServerOutcome outcome = Call(call);
    outcome.Online = ServerOnline();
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
        return QStringLiteral("Lynvale har ikke kontakt med serveren.\r\n") + OfflineContinueText();
    case TServerFailure::TimedOut:
    case TServerFailure::Refused:
    case TServerFailure::LocalFailure:
        return outcome.ErrorMessage;
    case TServerFailure::BadStatus:
        return TranslateText(QStringLiteral("StatusTxt")) + QStringLiteral(" = ")
               + QString::number(outcome.Status);
    case TServerFailure::Garbled:
        return outcome.ErrorMessage;
    }
    return QString();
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
