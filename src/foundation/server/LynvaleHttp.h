#pragma once
// The one HTTP layer through which the program talks to servers. Every call is
// synchronous: it runs a local event loop that keeps windows painting while user input
// (mouse, keys, window close) is held back, so a click cannot re-enter the window that
// started the request.
//
// Status convention of every call: the HTTP status of the answer (any status, 4xx and
// 5xx included); -1 for a network error or time-out (refused or dropped connection,
// unknown host, a time-out of any phase); -2 for any other failure (an address the
// layer cannot send to, a destination that cannot be written, no event loop). The
// message of a failure is the program's own sentence in the user's language; the
// network library's texts never reach it.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// Time-outs of one request, in milliseconds. Connect covers name resolution and the
// connection; Send the writing of the request body; Response the wait for the answer
// and every pause while it arrives.
struct THttpTimeouts {
    int ConnectMs = 5000;
    int SendMs = 5000;
    int ResponseMs = 15000;
};

// The time-outs of a plain client (downloads that do not set their own): one minute each.
THttpTimeouts DefaultHttpTimeouts();

// The status values of a failed exchange.
constexpr int HttpNetworkError = -1;
constexpr int HttpOtherError = -2;

struct THttpResult {
    int Status = 0;            // HTTP status, HttpNetworkError or HttpOtherError
    QByteArray Body;           // the answer's body (empty when it went to a destination)
    QString ErrorMessage;      // why the exchange failed (Status < 0)
    QByteArray ContentType;    // the answer's Content-Type header
    bool TimedOut = false;     // Status -1 because a time-out ran out
    bool DestinationFailed = false; // Status -2 because the destination could not be written
    // The server took the connection: true with an answer, and with Status -1 when the
    // connection broke or timed out after it was made; false when it was refused, the
    // address unknown or the connecting timed out.
    bool Reached = false;

    bool Answered() const { return Status >= 100; }
    QString BodyText() const { return QString::fromUtf8(Body); }
};

struct THttpRequest {
    QByteArray Method = "GET";          // GET, POST, PUT, DELETE or any other verb
    QString Url;
    QByteArray Body;                    // sent as is (with GET and DELETE: ignored)
    QString ContentType;                // not sent when empty
    QList<QPair<QByteArray, QByteArray>> Headers;
    THttpTimeouts Timeouts;
    // When set, the answer's body is written here as it arrives instead of into
    // THttpResult::Body. A write failure ends the exchange with HttpOtherError.
    QIODevice* Destination = nullptr;
};

// One part of a multipart/form-data post: a field (FileName empty) or a file.
struct THttpFormPart {
    QString Name;
    QByteArray Data;
    QString FileName;
    QString ContentType;
    // When set, the part's body is this file, read piece by piece while it is sent (Data
    // is not used); a file that cannot be opened fails the post (HttpOtherError).
    QString SourceFile = {};
};

// Sends one request and waits for its answer.
THttpResult HttpSend(const THttpRequest& request);

THttpResult HttpGet(const QString& url, const THttpTimeouts& timeouts = THttpTimeouts());
// GET with the answer's body written to Destination.
THttpResult HttpGetToDevice(const QString& url, QIODevice* destination,
                            const THttpTimeouts& timeouts = THttpTimeouts());
THttpResult HttpPost(const QString& url, const QByteArray& body, const QString& contentType,
                     const THttpTimeouts& timeouts = THttpTimeouts());
// POST of a multipart/form-data body made of Parts, in order.
THttpResult HttpPostMultipart(const QString& url, const QList<THttpFormPart>& parts,
                              const THttpTimeouts& timeouts = THttpTimeouts());

// Waits Ms milliseconds in a local event loop that holds back user input, as the
// requests do (the pause between retries).
void HttpWait(int ms);

// Holds back user input for as long as it lives: mouse, key, wheel and touch input and
// the user's request to close a window are swallowed by the application. Every call of
// this layer holds one; callers may hold one around a series of calls.
class THttpInputBlocker {
public:
    THttpInputBlocker();
    ~THttpInputBlocker();
    THttpInputBlocker(const THttpInputBlocker&) = delete;
    THttpInputBlocker& operator=(const THttpInputBlocker&) = delete;

    // Whether user input is held back at the moment.
    static bool Active();
};

// Test seams.
// Multiplies every time-out and wait of the layer by Factor (1 restores them).
void SetHttpTimeScale(double factor);
double HttpTimeScale();
// When set, HttpWait calls the function with the requested milliseconds instead of
// waiting; an empty function restores the real wait.
using THttpWaitHook = std::function<void(int ms)>;
void SetHttpWaitHook(THttpWaitHook hook);

// The standard reason phrase of an HTTP status; empty for a status it does not know.
QString HttpStatusText(int Status);
