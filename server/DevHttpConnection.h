#pragma once
// One client connection of the stand-in server: reads HTTP/1.x requests from the socket
// (Content-Length or chunked bodies, pipelined requests), hands each whole request to the
// server and writes the answer. Limits: a header block of 64 KB, a body of 32 MB (413,
// answered from the headers or while the chunks arrive, the rest of the body read and
// dropped, never kept); a malformed request or chunked body gets 400. The connection
// closes after an answer when the client asked for it (Connection: close, HTTP/1.0
// without keep-alive), after a refused request, and after IdleMs without a request.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

class TDevServer;
struct TDevRequest;
struct TDevResponse;

class TDevHttpConnection final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MaxBodySize = 32LL * 1024 * 1024;
    static constexpr qint64 MaxHeaderSize = 64 * 1024;

    TDevHttpConnection(TDevServer& server, QTcpSocket* socket, int idleMs);

    // Writes Response; closes the connection after it when Close is set.
    void Write(const TDevResponse& response, bool close);

private:
    enum class TState { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Waiting, Draining };

    void ReadSocket();
    // Works through the buffered bytes; false once the connection stops reading requests.
    bool Step();
    bool ReadHead();
    bool ReadChunkSize();
    void Finish();
    // Answers Status for a request that cannot be read and closes the connection; the
    // rest of what the client sends is read and dropped.
    void Refuse(int status, const QString& message);
    void ShutdownWhenWritten();

    TDevServer& FServer;
    QPointer<QTcpSocket> FSocket;
    QTimer FIdle;
    int FIdleMs;
    QByteArray FBuffer;
    TState FState = TState::Head;
    // The request being read.
    QByteArray FMethod;
    QByteArray FTarget;
    QByteArray FContentType;
    QByteArray FBody;
    qint64 FRemaining = 0;
    bool FKeepAlive = true;
    qint64 FDrained = 0;
    bool FHalfClosed = false;
};
