#pragma once
// The request routine for the server's stable, horse and ration interface, the
// program-wide online state, the start-up probe, the outcome record of a server
// operation with its user messages, and two plain download routines.

#include <QString>

#include <functional>

struct TServerOutcome; // uServerCall.h

// True while the program works online: true at start, set from the start-up probe,
// cleared by any call of TServerHttp that got no answer and never set back during a run.
bool ServerOnline();
void SetServerOnline(bool online);

enum TServerOperation { seCreate, seUpdate, seDelete, seRetrieve, sePostTo, seGetListOf };

struct TServerOperationResult {
    TServerOperation Operation = seCreate;
    bool Success = false;
    int StatusCode = 0;     // HTTP status; -1 network error or time-out; -2 other; 0 no request
    int ServerID = 0;       // the server's ID of a created object
    QString ResponseBody;
    QString ErrorMessage;

    void Init(TServerOperation op);
};

// Called before each wait between attempts with the attempt just made and the maximum.
using TServerRetryCallback = std::function<void(int attempt, int maxAttempts)>;

class TServerHttp {
public:
    TServerHttp() = delete;

    // Time-outs of every request: connect 5 s, send 5 s, answer 15 s.
    static constexpr int ConnectTimeoutMs = 5000;
    static constexpr int SendTimeoutMs = 5000;
    static constexpr int ResponseTimeoutMs = 15000;
    static constexpr int MaxAttempts = 3;

    // The interface's call: Method is "GET", "POST", "PUT" or "DELETE" (exactly), the
    // payload goes as UTF-8 with POST and PUT, the time-outs above, and rule
    // AskAndSwitchOffline: nothing is sent while offline, and a network error or time-out
    // (status -1) or any other failure (-2) switches the program offline.
    // Call makes one attempt and takes every answer as a success: the caller reads the
    // status. Any other method sends nothing: LocalFailure with status 0.
    static TServerOutcome Call(const QString& method, const QString& url,
                               const QString& payload = QString(),
                               const QString& contentType = QString());

    // Call with up to three attempts (ServerCallWithRetry) that takes 2xx only as a
    // success: a 4xx ends at once; a 5xx, -1 or -2 calls OnRetry (when given), waits
    // attempt x 1 s and tries again.
    static TServerOutcome CallWithRetry(const QString& method, const QString& url,
                                        const QString& payload, const QString& contentType,
                                        const TServerRetryCallback& onRetry = nullptr);

    // The answer's body as UTF-8; for an exchange without answer why none came
    // ("Timeout or network error: ..." or "HTTP error: ..."); empty when nothing was sent.
    static QString ReplyText(const TServerOutcome& outcome);
};

// The start-up probe: GET of the ping address; true only for status 200.
bool ServerPing();

// "Du kan arbeide videre – synkronisering skjer automatisk."
QString OfflineContinueText();

// The user's message for the outcome R of an operation on the object called Name. A
// local failure (status -2) that says why (ErrorMessage: an address that cannot be sent
// to) tells that reason in place of the lost contact.
QString ServerResultMessage(const TServerOperationResult& r, const QString& name);

// GET of Address; true only when the server answers 200. Never throws; ignores the
// online state.
bool UrlRespondsOk(const QString& address);

// Downloads Address into FileName. The answer is written to a temporary file beside the
// target, which replaces the target only when the server answered 200, so an existing
// copy survives a failed download. Any other status or a failed request shows a
// message and returns false. A target that cannot be written raises ELynvaleException.
// Ignores the online state.
bool DownloadServerFile(const QString& address, const QString& fileName);
