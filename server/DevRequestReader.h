#pragma once
// The HTTP/1.x request reader of the stand-in's connections, without a socket: bytes go
// in as they arrive, whole requests (Content-Length or chunked bodies, pipelined) or a
// refusal come out. Limits: a header block of 64 KB, a body of 32 MB (413, told from the
// headers or while the chunks arrive); a malformed request or chunked body is 400, a head
// or trailer that is too long 431. After a refusal the reader reads nothing more.

#include <QByteArray>
#include <QString>

struct TDevRequest;

class TDevRequestReader {
public:
    static constexpr qint64 MaxBodySize = 32LL * 1024 * 1024;
    static constexpr qint64 MaxHeaderSize = 64 * 1024;

    enum class TStep { More, Request, Refused };

    void Append(const QByteArray& bytes) { FBuffer += bytes; }
    // Reads on through the buffered bytes: Request when a whole request is ready (take it
    // with TakeRequest before reading on), Refused when the client's bytes cannot be a
    // request, More when more bytes are needed.
    TStep Read();
    // The request just read, its path without the leading "/"; the reader then starts on
    // the next request.
    TDevRequest TakeRequest();
    // True once when the request being read asked for "100 Continue" before its body.
    bool TakeContinue();

    // The request line's method and target of the request read or refused last.
    const QByteArray& Method() const { return FMethod; }
    const QByteArray& Target() const { return FTarget; }
    // Whether the connection stays open after the answer (HTTP/1.0 asks with keep-alive,
    // HTTP/1.1 closes with "close").
    bool KeepAlive() const { return FKeepAlive; }
    int RefusalStatus() const { return FRefusalStatus; }
    // The Content-Length of the request read or refused last; -1 without one.
    qint64 DeclaredLength() const { return FDeclaredLength; }
    const QString& RefusalMessage() const { return FRefusalMessage; }
    // Bytes received and not read yet.
    bool HasBuffered() const { return !FBuffer.isEmpty(); }

private:
    enum class TState { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Ready, Refused };

    bool Step();
    bool ReadHead();
    bool ReadChunkSize();
    void Refuse(int status, const QString& message);

    QByteArray FBuffer;
    TState FState = TState::Head;
    QByteArray FMethod;
    QByteArray FTarget;
    QByteArray FContentType;
    QByteArray FBody;
    qint64 FRemaining = 0;
    qint64 FDeclaredLength = -1;
    bool FKeepAlive = true;
    bool FContinue = false;
    int FRefusalStatus = 0;
    QString FRefusalMessage;
};
