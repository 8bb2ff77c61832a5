#include "DevRequestReader.h"

#include "DevServer.h"

#include <QUrl>

#include <algorithm>
#include <cctype>

namespace {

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

TDevRequestReader::TStep TDevRequestReader::Read()
{
    while (Step()) {
    }
    switch (FState) {
    case TState::Ready: return TStep::Request;
    case TState::Refused: return TStep::Refused;
    default: return TStep::More;
    }
}

bool TDevRequestReader::TakeContinue()
{
    const bool wanted = FContinue;
    FContinue = false;
    return wanted;
}

TDevRequest TDevRequestReader::TakeRequest()
{
    TDevRequest request;
    if (FState != TState::Ready)
        return request;
    request.Method = FMethod;
    const QUrl url = QUrl::fromEncoded(FTarget);
    request.Path = url.path();
    while (request.Path.startsWith(u'/'))
        request.Path.remove(0, 1);
    request.Query = QUrlQuery(url);
    request.Body = std::move(FBody);
    FBody = QByteArray();
    request.ContentType = FContentType;
    FState = TState::Head;
    return request;
}

bool TDevRequestReader::Step()
{
    switch (FState) {
    case TState::Head:
        return ReadHead();
    case TState::Body:
    case TState::ChunkData: {
        const qint64 take = std::min<qint64>(FRemaining, FBuffer.size());
        FBody += FBuffer.left(take);
        FBuffer.remove(0, take);
        FRemaining -= take;
        if (FRemaining > 0)
            return false;
        FState = FState == TState::Body ? TState::Ready : TState::ChunkEnd;
        return FState != TState::Ready;
    }
    case TState::ChunkSize:
        return ReadChunkSize();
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
        if (end > MaxHeaderSize || (end < 0 && FBuffer.size() > MaxHeaderSize + 1)) {
            Refuse(431, QStringLiteral("The trailer is too long"));
            return false;
        }
        if (end < 0)
            return false;
        const QByteArray line = FBuffer.left(end);
        FBuffer.remove(0, end + 2);
        if (line.isEmpty()) {
            FState = TState::Ready;
            return false;
        }
        return true;
    }
    case TState::Ready:
    case TState::Refused:
        return false;
    }
    return false;
}

bool TDevRequestReader::ReadHead()
{
    // Empty lines before a request are allowed.
    while (FBuffer.startsWith("\r\n"))
        FBuffer.remove(0, 2);
    // The same limit whether the head arrives at once or in pieces: the end's four bytes
    // may still be missing from a head of the largest size.
    const qsizetype end = FBuffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (FBuffer.size() > MaxHeaderSize + 3)
            Refuse(431, QStringLiteral("The request head is too long"));
        return false;
    }
    if (end > MaxHeaderSize) {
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
    FDeclaredLength = lengthSeen ? length : -1;
    if (length > MaxBodySize) {
        Refuse(413, QStringLiteral("The body is larger than 32 MB"));
        return false;
    }
    FContinue = expectContinue;
    if (chunked) {
        FState = TState::ChunkSize;
        return true;
    }
    FRemaining = length;
    FState = TState::Body;
    return true;
}

bool TDevRequestReader::ReadChunkSize()
{
    const qsizetype end = FBuffer.indexOf("\r\n");
    if (end > 1024 || (end < 0 && FBuffer.size() > 1025)) {
        Refuse(400, QStringLiteral("A malformed chunk size line"));
        return false;
    }
    if (end < 0)
        return false;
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

void TDevRequestReader::Refuse(int status, const QString& message)
{
    FBuffer.clear();
    FBody = QByteArray();
    FState = TState::Refused;
    FRefusalStatus = status;
    FRefusalMessage = message;
}
