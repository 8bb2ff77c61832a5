#pragma once
// The request routine for the server's stable, horse and ration interface, the
// program-wide online state, the start-up probe, the outcome record of a server
// operation with its user messages, and two plain download routines.

#include <QString>

#include <functional>

// True while the program works online: true at start, set from the start-up probe,
// cleared by any failed request of TServerHttp and never set back during a run.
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

    // Sends one request. Method is "GET", "POST", "PUT" or "DELETE" (exactly; any other
    // text sends nothing). True when the server answered (whatever its status), with
    // Status the HTTP status and ResponseBody the answer as UTF-8. On a network error
    // or time-out Status is -1, on any other failure -2; both switch the program
    // offline. While offline nothing is sent: false, Status 0, empty body.
    static bool Execute(const QString& method, const QString& url, const QString& payload,
                        const QString& contentType, int& status, QString& responseBody);

    // Execute with up to three attempts: true on 2xx; false at once on 4xx; a 5xx, -1 or
    // -2 calls OnRetry (when given), waits attempt x 1 s and tries again.
    static bool ExecuteWithRetry(const QString& method, const QString& url,
                                 const QString& payload, const QString& contentType,
                                 int& status, QString& responseBody,
                                 const TServerRetryCallback& onRetry = nullptr);
};

// The start-up probe: GET of the ping address; true only for status 200.
bool ServerPing();

// "Du kan arbeide videre – synkronisering skjer automatisk."
QString OfflineContinueText();

// The user's message for the outcome R of an operation on the object called Name.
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
