#pragma once
// The one call routine of every server call, above the HTTP layer (LynvaleHttp.h).
//
// A caller describes the call (method, address, body or form, time-outs, which
// statuses it accepts, how its answer is read) and the rule of the online state that
// applies to it, and gets back a typed outcome: the status and body, and the kind of
// failure when the call failed. Three decisions live here and nowhere else:
//
//   1. Whether the online state (ServerOnline) is asked before anything is sent.
//      Calls that ask send nothing while the program is offline and answer Offline.
//   2. Whether a failure switches the program offline. Only the stable, horse and
//      ration interface and the start-up probe do (TServerHttp, rule
//      AskAndSwitchOffline), and only when no answer came (time-out, refused or dropped
//      connection, local failure); an answer of any status never does.
//   3. The kind of a failure: Offline, TimedOut, Refused, LocalFailure (status -2:
//      an address that cannot be sent to, a destination that cannot be written),
//      BadStatus (an answer whose status the call does not accept) or Garbled (an
//      accepted status whose body the call's reader refused).
//
// An address whose token could not carry the user's ID (RefusedServerAddress,
// uServerAddresses.h) is a LocalFailure before anything else: nothing is sent, whatever
// the online state, which stays as it is; ErrorMessage says why; it is not retried.
//
// The user's message of an operation on an object comes from ServerResultMessage
// (uServerBase.h), built from the outcome by ServerOperationResult; calls with a
// message of their own use ServerFailureText for the part that says what went wrong,
// and a user's action that failed tells it once with ServerActionFailedText.
//
//   TServerCall call;
//   call.Url = BrandListURL(userID);
//   call.Online = TServerOnlineRule::AskOnly;
//   call.ReadsAnswer = [&](const QByteArray& body) { return brands.ParsefromXML(body); };
//   const TServerOutcome outcome = ServerCall(call);
//   if (!outcome.Ok()) ... outcome.Failure, outcome.Status, ServerFailureText(outcome)
//
// The stable, horse and ration interface builds its calls in TServerHttp (uServerBase.h),
// plain downloads start from PlainServerCall; every caller (the register's mirror, web
// horses, backups, the shell) gets a TServerOutcome from this routine, and nothing above
// the HTTP layer talks to a server by another road.

#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerBase.h"
#include "foundation/core/UserNotifier.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Whether a call asks the online state and whether its failure switches the program offline.
enum class TServerOnlineRule {
    AskAndSwitchOffline, // nothing is sent while offline; no answer switches the program offline
    AskOnly,             // nothing is sent while offline; failures leave the online state alone
    Ignore,              // plain downloads: sent whatever the online state, which stays as it is
};

enum class TServerFailure {
    None,
    Offline,      // nothing was sent: the program works offline
    TimedOut,     // a time-out ran out (status -1)
    Refused,      // the connection was refused, dropped or the host unknown (status -1)
    LocalFailure, // the request could not be made or its answer not stored (status -2)
    BadStatus,    // the server answered with a status the call does not accept
    Garbled,      // an accepted status whose body the call's reader refused
};

struct TServerCall {
    QByteArray Method = "GET";
    QString Url;
    QByteArray Body;                   // sent with POST and PUT
    QString ContentType;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QList<THttpFormPart> FormParts;    // when not empty: a multipart/form-data POST of these
    THttpTimeouts Timeouts = DefaultHttpTimeouts();
    QIODevice* Destination = nullptr;  // the body goes here instead of into the outcome
    TServerOnlineRule Online = TServerOnlineRule::AskOnly;
    // Statuses that count as success; empty: every answer (any status) is a success.
    QList<int> Accepted = {200};
    // Reads an accepted answer's body; false makes the outcome Garbled. Not called for
    // other statuses nor when the body went to a destination.
    std::function<bool(const QByteArray& body)> ReadsAnswer;
};

struct TServerOutcome {
    TServerFailure Failure = TServerFailure::None;
    int Status = 0;           // HTTP status; -1 time-out or network error; -2 local failure; 0 nothing sent
    QByteArray Body;
    QByteArray ContentType;
    QString ErrorMessage;     // why no answer came, or why the answer was refused
    bool DestinationFailed = false; // LocalFailure because the destination could not be written
    bool Reached = false;     // the server took the connection (THttpResult::Reached)
    bool Online = true;       // the online state (ServerOnline) after the call

    bool Ok() const { return Failure == TServerFailure::None; }
    bool Answered() const { return Status >= 100; }
    QString BodyText() const { return QString::fromUtf8(Body); }
};

// Makes one call under its online rule; never throws.
TServerOutcome ServerCall(const TServerCall& call);

// A plain download of Url: GET with the plain client's time-outs (DefaultHttpTimeouts),
// sent whatever the online state (TServerOnlineRule::Ignore), every answer returned (the
// caller reads the status). Callers that post set Method, Body and ContentType.
TServerCall PlainServerCall(const QString& url);

// ServerCall with up to MaxAttempts attempts: ends at once on success, on an answer of
// 4xx (or any other status below 500 that is not accepted), on Garbled and on Offline;
// a 5xx answer or no answer calls OnRetry (when given) with the attempt and the
// maximum, waits attempt x 1 s (HttpWait) and tries again. The outcome is the last
// attempt's. Under AskAndSwitchOffline an attempt without answer leaves the program
// offline, so the next attempt answers Offline at once.
TServerOutcome ServerCallWithRetry(const TServerCall& call, int maxAttempts,
                                   const TServerRetryCallback& onRetry = nullptr);

// The record of an operation on an object for ServerResultMessage.
TServerOperationResult ServerOperationResult(TServerOperation op, const TServerOutcome& outcome);

// What went wrong, for a message: the offline text, the error of a failed exchange, the
// status line ("Status = 500 Internal Server Error") or the reader's complaint. Empty on success.
QString ServerFailureText(const TServerOutcome& outcome);

// True when the call got no answer from the server: nothing was sent (offline, or a
// series stopped), or the connection was refused, broke or timed out.
bool NoServerAnswer(const TServerOutcome& outcome);

// Why the call failed, as one sentence for the user in the user's language: the offline
// text, the program's sentence for a failed exchange ("The server cannot be reached: it
// refused the connection."), what a status means, or that the answer could not be read
// (what a reader said about it goes to the program log, not to the user). Empty on success.
QString ServerFailureReason(const TServerOutcome& outcome);

// The one message of a user's action whose call failed: NotDone (what did not happen),
// the reason (ServerFailureReason), then Kept (what stays as it was, may be empty) and,
// when the server gave no answer, that the action can be tried again once it can be
// reached. Lines separated by CR LF.
QString ServerActionFailedText(const QString& NotDone, const TServerOutcome& outcome, const QString& Kept);

// The name of a failure kind ("time-out", "bad status" ...) for logs and test traces.
QString ServerFailureName(TServerFailure failure);

// What a status means for the user ("The server is out of order (500 Internal Server
// Error)"); a status no table knows: "Unknown error (status N)".
QString ServerStatusReasonText(int status);

// A series of calls made for one user action (every feed of a backup, every feed order):
// failures of one cause are told once, with their count, when the series ends, instead of
// one message per call. While a series is open:
//   - a call that gets no answer (time-out, refused or dropped connection) stops the
//     series: the calls after it send nothing and answer Offline (the online state itself
//     follows each call's rule);
//   - a message the caller shows right after a call that failed for such a cause, or for
//     a 5xx answer, is held back; the first of each cause is told at the end, with the
//     number of calls that failed for it and of those not sent. Other messages and
//     questions pass at once.
// Series opened inside another one join it: the outermost tells.
class TServerCallSeries final : public IUserNotifier {
public:
    TServerCallSeries();
    ~TServerCallSeries() override;
    TServerCallSeries(const TServerCallSeries&) = delete;
    TServerCallSeries& operator=(const TServerCallSeries&) = delete;

    // True after a call of the series got no answer. A series that joined another answers
    // for the outermost here and below.
    bool Stopped() const;
    // Calls that failed for a held-back cause, and calls not sent after the stop.
    int FailedCalls() const;
    int SkippedCalls() const;

    // The one message of the series so far; empty when no call failed for a held-back cause.
    QString SummaryText() const;
    // The outcome of the call that stopped the series (without its body); a success while
    // the series runs.
    const TServerOutcome& StopOutcome() const;
    // The caller tells the user itself what failed: the series shows no message when it ends.
    void Handled();

    void ShowMessage(const QString& text) override;
    TDialogAnswer Ask(TDialogKind kind, const QString& caption, const QString& text) override;

    // Used by ServerCall: the series open now (the outermost), or null.
    static TServerCallSeries* Current();
    // Used by ServerCall: whether the next call is sent, and what the last one gave.
    bool AllowsCall();
    void NoteOutcome(const TServerOutcome& outcome);

private:
    struct TCause {
        QString Key;
        QString Reason;       // why, for the message
        QString FirstMessage; // the first message a caller showed for it
        int Calls = 0;
    };
    TCause* Cause(const QString& key);
    const TServerCallSeries& Outermost() const;

    bool FOutermost = false;
    IUserNotifier* FPrevious = nullptr; // installed before the series, restored after it
    IUserNotifier* FForward = nullptr;  // where messages that are not held back go
    QList<TCause> FCauses;
    QString FLastCause;   // the cause of the last call's failure; empty: it did not fail so
    bool FStopped = false;
    bool FHandled = false;
    QString FStopCause;
    TServerOutcome FStopOutcome;
    int FSkipped = 0;
};
