#include "uServerMirrorTransport.h"

#include "register/seams/IMainWindowMessages.h"
#include "foundation/server/uServerBase.h"

namespace {

// The mirror reads answers as UTF-8 text: a byte that is not UTF-8 is read as U+FFFD
// rather than refused.
TServerOutcome AsText(TServerOutcome outcome)
{
    outcome.Body = outcome.BodyText().toUtf8();
    return outcome;
}

} // namespace

TServerOutcome MirrorSendOnce(const QString& Method, const QString& Url, const QString& Payload)
{
    return AsText(TServerHttp::Call(Method, Url, Payload, KMirrorJson));
}

TServerOutcome MirrorSendWithRetry(const QString& Method, const QString& Url, const QString& Payload,
                                   const QString& ContentType)
{
    const TServerOutcome outcome =
        TServerHttp::CallWithRetry(Method, Url, Payload, ContentType, [](int attempt, int maxAttempts) {
            MainWindowMessages().ShowRetryOverlay(attempt, maxAttempts);
        });
    MainWindowMessages().HideRetryOverlay();
    return AsText(outcome);
}
