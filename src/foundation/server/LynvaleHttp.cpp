#include "LynvaleHttp.h"
#include "foundation/core/LowerTexts.h"
#include "foundation/core/ProgramState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

double& TimeScale()
{
    static double scale = 1.0;
    static const bool resetRegistered = RegisterProgramStateReset([] { scale = 1.0; });
    (void)resetRegistered;
    return scale;
}

THttpWaitHook& WaitHook()
{
    static THttpWaitHook hook;
    static const bool resetRegistered = RegisterProgramStateReset([] { hook = {}; });
    (void)resetRegistered;
    return hook;
}

int Scaled(int ms)
{
    if (ms <= 0)
        return 0;
    const double scaled = ms * TimeScale();
    return std::max(1, static_cast<int>(std::lround(scaled)));
}

bool IsUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    case QEvent::Close:
        // The user's close request; a window closed by the program goes through.
        return event->spontaneous();
    default:
        return false;
    }
}

// Swallows user input on its way to any object of the application.
class TInputFilter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!IsUserInput(event))
            return false;
        event->ignore();
        return true;
    }
};

int& BlockerDepth()
{
    static int depth = 0;
    return depth;
}

QPointer<TInputFilter>& InstalledFilter()
{
    static QPointer<TInputFilter> filter;
    return filter;
}

constexpr auto LoopFlags = QEventLoop::ExcludeUserInputEvents;

bool IsNetworkFailure(QNetworkReply::NetworkError error)
{
    // Connection, proxy and wire-protocol failures: the network did not deliver an answer.
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
           || error == QNetworkReply::ProtocolFailure;
}

// Whether the server took the connection before the exchange failed with Error.
bool ConnectionWasMade(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return false;
    default:
        return true;
    }
}

// The program's sentence for a network failure; the network library's own text (in the
// language of its translation, not the user's) is not shown.
QString NetworkFailureText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return LowerText("ServerRefusedConnectionTxt", "The server cannot be reached: it refused the connection.");
    case QNetworkReply::HostNotFoundError:
        return LowerText("ServerAddressNotFoundTxt", "The server cannot be reached: its address was not found.");
    case QNetworkReply::RemoteHostClosedError:
        return LowerText("ServerClosedConnectionTxt", "The connection to the server was broken before it answered.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return LowerText("NoNetworkConnectionTxt", "The server cannot be reached: this computer has no network connection.");
    case QNetworkReply::SslHandshakeFailedError:
        return LowerText("SecureConnectionFailedTxt", "The secure connection to the server could not be made.");
    case QNetworkReply::ProtocolFailure:
        return LowerText("ServerAnswerBrokenTxt", "The server's answer broke off or could not be understood.");
    default:
        return LowerText("NetworkErrorCodeTxt", "The server cannot be reached (network error %1).").arg(int(error));
    }
}

std::unique_ptr<QNetworkAccessManager> NewManager()
{
    auto manager = std::make_unique<QNetworkAccessManager>();
    // Proxy settings the user enters are not used by any request.
    manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    return manager;
}

// Validates the address; an empty text means it can be sent to.
QString AddressProblem(const QUrl& url, const QString& text)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return LowerText("InvalidServerAddressTxt", "The address is not valid: %1").arg(text);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return LowerText("UnsupportedProtocolTxt", "The address uses a protocol that is not supported: %1").arg(text);
    return QString();
}

QNetworkRequest MakeRequest(const QUrl& url, const THttpTimeouts& timeouts)
{
    QNetworkRequest request(url);
    // Inactivity limit of the whole transfer; the phase timer below gives each phase
    // its own limit, this one is the backstop.
    request.setTransferTimeout(Scaled(std::max({timeouts.ConnectMs, timeouts.SendMs,
                                                timeouts.ResponseMs})));
    return request;
}

// Waits for Reply (owned by the caller) and maps its outcome onto the status convention.
THttpResult Await(QNetworkReply* reply, const THttpTimeouts& timeouts, QIODevice* destination)
{
    THttpResult result;
    QEventLoop loop;
    QTimer phase;
    phase.setSingleShot(true);
    QString phaseName;
    bool connecting = true; // the connect phase's timer runs
    bool timedOut = false;
    bool writeFailed = false;
    QString writeError;

    auto arm = [&](int ms, const QString& name) {
        phaseName = name;
        phase.start(Scaled(ms));
    };
    // A later phase: the server took the connection.
    auto armLater = [&](int ms, const QString& name) {
        connecting = false;
        arm(ms, name);
    };
    auto drain = [&] {
        if (!destination || writeFailed)
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        if (destination->write(chunk) != chunk.size()) {
            writeFailed = true;
            writeError = destination->errorString();
            reply->abort();
        }
    };

    arm(timeouts.ConnectMs, LowerText("TimedOutConnectingTxt", "The request timed out while connecting"));
    QObject::connect(reply, &QNetworkReply::uploadProgress, &phase,
                     [&](qint64 sent, qint64 total) {
                         if (sent > 0 && sent < total)
                             armLater(timeouts.SendMs, LowerText("TimedOutSendingTxt", "The request timed out while sending"));
                     });
    QObject::connect(reply, &QNetworkReply::requestSent, &phase,
                     [&] { armLater(timeouts.ResponseMs, LowerText("TimedOutWaitingForAnswerTxt", "The request timed out waiting for the answer")); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &phase,
                     [&] { armLater(timeouts.ResponseMs, LowerText("TimedOutWaitingForAnswerTxt", "The request timed out waiting for the answer")); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &phase,
                     [&] { armLater(timeouts.ResponseMs, LowerText("TimedOutWaitingForAnswerTxt", "The request timed out waiting for the answer")); });
    QObject::connect(reply, &QNetworkReply::readyRead, &phase, drain);
    QObject::connect(&phase, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    if (!reply->isFinished())
        loop.exec(LoopFlags);
    phase.stop();
    QObject::disconnect(reply, nullptr, &phase, nullptr);

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!writeFailed && !timedOut && error == QNetworkReply::NoError)
        drain();
    result.ContentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();

    if (writeFailed) {
        result.Status = HttpOtherError;
        result.DestinationFailed = true;
        result.Reached = true;
        result.ErrorMessage = LowerText("AnswerCouldNotBeStoredTxt", "The answer could not be stored") + QStringLiteral(": ") + writeError;
    } else if (timedOut || error == QNetworkReply::OperationCanceledError
               || error == QNetworkReply::TimeoutError) {
        result.Status = HttpNetworkError;
        result.TimedOut = true;
        result.Reached = !connecting;
        result.ErrorMessage = phaseName.isEmpty()
            ? LowerText("RequestTimedOutTxt", "The request timed out")
            : phaseName;
    } else if (IsNetworkFailure(error) && !(status.isValid() && status.toInt() >= 400)) {
        result.Status = HttpNetworkError;
        result.Reached = ConnectionWasMade(error);
        result.ErrorMessage = NetworkFailureText(error);
    } else if (status.isValid()) {
        // A refusal whose connection closed while the request was still being sent (a
        // body over the server's limit) is still the server's answer; a success cut short
        // is not, above.
        result.Status = status.toInt();
        result.Reached = true;
        if (!destination)
            result.Body = reply->readAll();
    } else {
        result.Status = HttpOtherError;
        result.Reached = error == QNetworkReply::NoError || ConnectionWasMade(error);
        result.ErrorMessage = error == QNetworkReply::NoError
            ? LowerText("AnswerWithoutStatusTxt", "The server's answer carried no HTTP status")
            : NetworkFailureText(error);
    }
    return result;
}

THttpResult Failure(int status, const QString& message)
{
    THttpResult result;
    result.Status = status;
    result.ErrorMessage = message;
    return result;
}

} // namespace

THttpTimeouts DefaultHttpTimeouts()
{
    return THttpTimeouts{60000, 60000, 60000};
}

THttpInputBlocker::THttpInputBlocker()
{
    if (BlockerDepth()++ == 0 && QCoreApplication::instance()) {
        auto* filter = new TInputFilter;
        QCoreApplication::instance()->installEventFilter(filter);
        InstalledFilter() = filter;
    }
}

THttpInputBlocker::~THttpInputBlocker()
{
    if (--BlockerDepth() == 0) {
        delete InstalledFilter().data(); // removes itself from the application
        InstalledFilter() = nullptr;
    }
}

bool THttpInputBlocker::Active() { return BlockerDepth() > 0; }

THttpResult HttpSend(const THttpRequest& request)
{
    if (!QCoreApplication::instance())
        return Failure(HttpOtherError, LowerText("NoEventLoopForRequestTxt", "The request could not be sent: the program has no event loop."));
    const QUrl url(request.Url);
    const QString problem = AddressProblem(url, request.Url);
    if (!problem.isEmpty())
        return Failure(HttpOtherError, problem);

    THttpInputBlocker blocker;
    auto manager = NewManager();
    QNetworkRequest req = MakeRequest(url, request.Timeouts);
    if (!request.ContentType.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, request.ContentType);
    for (const auto& [name, value] : request.Headers)
        req.setRawHeader(name, value);

    const QByteArray method = request.Method;
    std::unique_ptr<QNetworkReply> reply;
    if (method == "GET")
        reply.reset(manager->get(req));
    else if (method == "DELETE")
        reply.reset(manager->deleteResource(req));
    else if (method == "HEAD")
        reply.reset(manager->head(req));
    else if (method == "POST")
        reply.reset(manager->post(req, request.Body));
    else if (method == "PUT")
        reply.reset(manager->put(req, request.Body));
    else
        reply.reset(manager->sendCustomRequest(req, method, request.Body));
    if (!reply)
        return Failure(HttpOtherError, LowerText("RequestNotStartedTxt", "The request could not be started."));
    return Await(reply.get(), request.Timeouts, request.Destination);
}

THttpResult HttpGet(const QString& url, const THttpTimeouts& timeouts)
{
    THttpRequest request;
    request.Url = url;
    request.Timeouts = timeouts;
    return HttpSend(request);
}

THttpResult HttpGetToDevice(const QString& url, QIODevice* destination,
                            const THttpTimeouts& timeouts)
{
    THttpRequest request;
    request.Url = url;
    request.Timeouts = timeouts;
    request.Destination = destination;
    return HttpSend(request);
}

THttpResult HttpPost(const QString& url, const QByteArray& body, const QString& contentType,
                     const THttpTimeouts& timeouts)
{
    THttpRequest request;
    request.Method = "POST";
    request.Url = url;
    request.Body = body;
    request.ContentType = contentType;
    request.Timeouts = timeouts;
    return HttpSend(request);
}

THttpResult HttpPostMultipart(const QString& url, const QList<THttpFormPart>& parts,
                              const THttpTimeouts& timeouts)
{
    if (!QCoreApplication::instance())
        return Failure(HttpOtherError, LowerText("NoEventLoopForRequestTxt", "The request could not be sent: the program has no event loop."));
    const QUrl address(url);
    const QString problem = AddressProblem(address, url);
    if (!problem.isEmpty())
        return Failure(HttpOtherError, problem);

    auto multiPart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const THttpFormPart& part : parts) {
        QHttpPart httpPart;
        QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(part.Name);
        if (!part.FileName.isEmpty())
            disposition += QStringLiteral("; filename=\"%1\"").arg(part.FileName);
        httpPart.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        if (!part.ContentType.isEmpty())
            httpPart.setHeader(QNetworkRequest::ContentTypeHeader, part.ContentType);
        if (part.SourceFile.isEmpty()) {
            httpPart.setBody(part.Data);
        } else {
            // The multipart owns the file; a file of known size is read as it goes out.
            auto* file = new QFile(part.SourceFile, multiPart.get());
            if (!file->open(QIODevice::ReadOnly))
                return Failure(HttpOtherError, LowerText("FileToSendNotReadTxt", "The file %1 could not be read to be sent.")
                                                   .arg(part.SourceFile));
            httpPart.setBodyDevice(file);
        }
        multiPart->append(httpPart);
    }

    THttpInputBlocker blocker;
    auto manager = NewManager();
    const QNetworkRequest req = MakeRequest(address, timeouts);
    std::unique_ptr<QNetworkReply> reply(manager->post(req, multiPart.get()));
    return Await(reply.get(), timeouts, nullptr);
}

void HttpWait(int ms)
{
    if (ms <= 0)
        return;
    if (WaitHook()) {
        WaitHook()(ms);
        return;
    }
    if (!QCoreApplication::instance())
        return;
    THttpInputBlocker blocker;
    QEventLoop loop;
    QTimer::singleShot(Scaled(ms), &loop, &QEventLoop::quit);
    loop.exec(LoopFlags);
}

void SetHttpTimeScale(double factor) { TimeScale() = factor > 0 ? factor : 1.0; }

double HttpTimeScale() { return TimeScale(); }

void SetHttpWaitHook(THttpWaitHook hook) { WaitHook() = std::move(hook); }

QString HttpStatusText(int Status)
{
    switch (Status) {
    case 200: return QStringLiteral("OK");
    case 201: return QStringLiteral("Created");
    case 202: return QStringLiteral("Accepted");
    case 204: return QStringLiteral("No Content");
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 405: return QStringLiteral("Method Not Allowed");
    case 408: return QStringLiteral("Request Timeout");
    case 409: return QStringLiteral("Conflict");
    case 413: return QStringLiteral("Payload Too Large");
    case 429: return QStringLiteral("Too Many Requests");
    case 431: return QStringLiteral("Request Header Fields Too Large");
    case 500: return QStringLiteral("Internal Server Error");
    case 501: return QStringLiteral("Not Implemented");
    case 502: return QStringLiteral("Bad Gateway");
    case 503: return QStringLiteral("Service Unavailable");
    case 504: return QStringLiteral("Gateway Timeout");
    default: return QString();
    }
}
