#include "DevHttpConnection.h"

#include "DevServer.h"

#include <QUrl>

#include <sys/socket.h>

#include <cctype>

namespace {

QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

bool IsToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
              || c == '_'))
            return false;
    return true;
}

// A whole decimal number of at most 12 digits; -1 otherwise.
qint64 ReadLength(const QByteArray& text)
{
    const QByteArray t = text.trimmed();
    if (t.isEmpty() || t.size() > 12)
        return -1;
    for (char c : t)
        if (c < '0' || c > '9')
            return -1;
    return t.toLongLong();
}

} // namespace

TDevHttpConnection::TDevHttpConnection(TDevServer& server, QTcpSocket* socket, int idleMs)
    : QObject(socket), FServer(server), FSocket(socket), FIdleMs(idleMs)
{
    FIdle.setSingleShot(true);
    connect(&FIdle, &QTimer::timeout, this, [this] {
        if (FSocket)
            FSocket->abort();
    });
    connect(socket, &QTcpSocket::readyRead, this, &TDevHttpConnection::ReadSocket);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    FIdle.start(FIdleMs);
}

void TDevHttpConnection::ReadSocket()
{
    if (!FSocket)
        return;
    if (FState == TState::Draining) {
        // After a refusal: read and drop, so the client sees the answer, not a reset.
        FDrained += FSocket->readAll().size();
        if (FDrained > 4 * MaxBodySize)
            FSocket->abort();
        return;
    }
    FIdle.start(FIdleMs);
    FBuffer += FSocket->readAll();
    while (Step()) {
    }
}

bool TDevHttpConnection::Step()
{
    switch (FState) {
    case TState::Head:
        return ReadHead();
    case TState::Body: {
        const qint64 take = std::min<qint64>(FRemaining, FBuffer.size());
        FBody += FBuffer.left(take);
        FBuffer.remove(0, take);
        FRemaining -= take;
        if (FRemaining > 0)
            return false;
        Finish();
        return FState == TState::Head;
    }
    case TState::ChunkSize:
        return ReadChunkSize();
    case TState::ChunkData: {
        const qint64 take = std::min<qint64>(FRemaining, FBuffer.size());
        FBody += FBuffer.left(take);
        FBuffer.remove(0, take);
        FRemaining -= take;
        if (FRemaining > 0)
            return false;
        FState = TState::ChunkEnd;
        return true;
    }
    case TState::ChunkEnd:
        if (FBuffer.size() < 2)
            return false;
        if (!FBuffer.startsWith("\r\n")) {
            Refuse(400, QStringLiteral("A chunk does not end with CR LF"));
            return false;
        }
        FBuffer.remove(0, 2);
        FState = TState::ChunkSize;
        return true;
    case TState::Trailer: {
        const qsizetype end = FBuffer.indexOf("\r\n");
        if (end < 0) {
            if (FBuffer.size() > MaxHeaderSize)
                Refuse(431, QStringLiteral("The trailer is too long"));
            return false;
        }
        const QByteArray line = FBuffer.left(end);
        FBuffer.remove(0, end + 2);
        if (line.isEmpty()) {
            Finish();
            return FState == TState::Head;
        }
        return true;
    }
    case TState::Waiting:
    case TState::Draining:
        return false;
    }
    return false;
}

bool TDevHttpConnection::ReadHead()
{
    // Empty lines before a request are allowed.
    while (FBuffer.startsWith("\r\n"))
        FBuffer.remove(0, 2);
    const qsizetype end = FBuffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (FBuffer.size() > MaxHeaderSize)
            Refuse(431, QStringLiteral("The request head is too long"));
        return false;
    }
    const QList<QByteArray> lines = FBuffer.left(end).split('\n');
    FBuffer.remove(0, end + 4);
    FMethod.clear();
    FTarget.clear();
    FContentType.clear();
    FBody.clear();
    FRemaining = 0;

    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !IsToken(requestLine[0]) || !requestLine[1].startsWith('/')
        || !requestLine[2].startsWith("HTTP/1.")) {
        Refuse(400, QStringLiteral("Not an HTTP/1 request line"));
        return false;
    }
    FMethod = requestLine[0];
    FTarget = requestLine[1];
    const bool http10 = requestLine[2] == "HTTP/1.0";
    qint64 length = 0;
    bool chunked = false;
    bool lengthSeen = false;
    QByteArray connection;
    bool expectContinue = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !IsToken(line.left(colon))) {
            Refuse(400, QStringLiteral("A malformed header line"));
            return false;
        }
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            const qint64 n = ReadLength(value);
            if (n < 0 || (lengthSeen && n != length)) {
                Refuse(400, QStringLiteral("A bad Content-Length"));
                return false;
            }
            length = n;
            lengthSeen = true;
        } else if (name == "transfer-encoding") {
            if (value.toLower() != "chunked") {
                Refuse(400, QStringLiteral("Only the chunked transfer coding is read"));
                return false;
            }
            chunked = true;
        } else if (name == "connection") {
            connection = value.toLower();
        } else if (name == "content-type") {
            FContentType = value;
        } else if (name == "expect") {
            expectContinue = value.toLower() == "100-continue";
        }
    }
    if (chunked && lengthSeen) {
        Refuse(400, QStringLiteral("Content-Length and chunked together"));
        return false;
    }
    FKeepAlive = http10 ? connection.contains("keep-alive") : !connection.contains("close");
    if (length > MaxBodySize) {
        Refuse(413, QStringLiteral("The body is larger than 32 MB"));
        return false;
    }
    if (expectContinue && FSocket)
        FSocket->write("HTTP/1.1 100 Continue\r\n\r\n");
    if (chunked) {
        FState = TState::ChunkSize;
        return true;
    }
    FRemaining = length;
    FBody.reserve(static_cast<qsizetype>(length));
    FState = TState::Body;
    return true;
}

bool TDevHttpConnection::ReadChunkSize()
{
    const qsizetype end = FBuffer.indexOf("\r\n");
    if (end < 0) {
        if (FBuffer.size() > 1024)
            Refuse(400, QStringLiteral("A malformed chunk size line"));
        return false;
    }
    QByteArray line = FBuffer.left(end);
    FBuffer.remove(0, end + 2);
    const qsizetype semicolon = line.indexOf(';');
    if (semicolon >= 0)
        line.truncate(semicolon);
    line = line.trimmed();
    bool ok = !line.isEmpty() && line.size() <= 8;
    for (char c : line)
        ok = ok && std::isxdigit(static_cast<unsigned char>(c));
    const qint64 size = ok ? line.toLongLong(&ok, 16) : -1;
    if (!ok || size < 0) {
        Refuse(400, QStringLiteral("A malformed chunk size line"));
        return false;
    }
    if (FBody.size() + size > MaxBodySize) {
        Refuse(413, QStringLiteral("The body is larger than 32 MB"));
        return false;
    }
    if (size == 0) {
        FState = TState::Trailer;
        return true;
    }
    FRemaining = size;
    FState = TState::ChunkData;
    return true;
}

void TDevHttpConnection::Finish()
{
    FState = TState::Waiting;
    FIdle.stop();
    TDevRequest request;
    request.Method = FMethod;
    const QUrl url = QUrl::fromEncoded(FTarget);
    request.Path = url.path();
    while (request.Path.startsWith(u'/'))
        request.Path.remove(0, 1);
    request.Query = QUrlQuery(url);
    request.Body = std::move(FBody);
    FBody = QByteArray();
    request.ContentType = FContentType;
    FServer.Answer(*this, request, !FKeepAlive);
}

void TDevHttpConnection::Write(const TDevResponse& response, bool close)
{
    if (!FSocket || FSocket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray data = "HTTP/1.1 " + QByteArray::number(response.Status) + " "
                      + ReasonPhrase(response.Status) + "\r\n";
    if (!response.ContentType.isEmpty())
        data += "Content-Type: " + response.ContentType + "\r\n";
    data += "Content-Length: " + QByteArray::number(response.Body.size()) + "\r\n";
    data += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    if (FMethod != "HEAD")
        data += response.Body;
    FSocket->write(data);
    if (close) {
        FState = TState::Draining;
        FBuffer.clear();
        // Half-close once the answer is out and drop what the client still sends, so it
        // reads the answer rather than a reset; a client that keeps sending is cut off.
        ShutdownWhenWritten();
        connect(FSocket, &QTcpSocket::bytesWritten, this, &TDevHttpConnection::ShutdownWhenWritten,
                Qt::UniqueConnection);
        FIdle.start(std::min(FIdleMs, 10000));
        return;
    }
    FState = TState::Head;
    FIdle.start(FIdleMs);
    if (!FBuffer.isEmpty()) {
        QTimer::singleShot(0, this, [this] {
            while (Step()) {
            }
        });
    }
}

void TDevHttpConnection::ShutdownWhenWritten()
{
    if (FSocket && FSocket->bytesToWrite() == 0 && FSocket->state() == QAbstractSocket::ConnectedState
        && !FHalfClosed) {
        FHalfClosed = true;
        ::shutdown(static_cast<int>(FSocket->socketDescriptor()), SHUT_WR);
    }
}

void TDevHttpConnection::Refuse(int status, const QString& message)
{
    FBuffer.clear();
    FBody = QByteArray();
    FState = TState::Draining;
    FServer.LogRefusal(FMethod.isEmpty() ? QByteArray("-") : FMethod, FTarget, status);
    Write(TDevResponse::Error(status, message), true);
}
