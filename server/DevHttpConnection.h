#pragma once
// One client connection of the stand-in server: reads HTTP/1.x requests from the socket
// (Content-Length or chunked bodies, pipelined requests), hands each whole request to the
// server and writes the answer. Limits: a header block of 64 KB, a body of 32 MB (413,
// answered from the headers or while the chunks arrive, the rest of the body read and
// dropped, never kept: up to its Content-Length, at most 4 GB, so that the client reads
// the answer rather than a reset); a malformed request or chunked body gets 400. The connection
// closes after an answer when the client asked for it (Connection: close, HTTP/1.0
// without keep-alive), after a refused request, and after IdleMs without a request.

#include "DevRequestReader.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

class TDevServer;
struct TDevResponse;

class TDevHttpConnection final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MaxBodySize = TDevRequestReader::MaxBodySize;
    static constexpr qint64 MaxHeaderSize = TDevRequestReader::MaxHeaderSize;
    // The most a refused request's body is read and dropped for.
    static constexpr qint64 MaxDrain = 4LL * 1024 * 1024 * 1024;

    TDevHttpConnection(TDevServer& server, QTcpSocket* socket, int idleMs);

    // Writes Response; closes the connection after it when Close is set.
    void Write(const TDevResponse& response, bool close);
    // Cuts the connection without an answer.
    void Drop();

private:
    void ReadSocket();
    // Reads what the reader holds: answers a whole request or a refusal.
    void ReadRequests();
    // Answers Status for a request that cannot be read and closes the connection; the
    // rest of what the client sends is read and dropped.
    void Refuse(int status, const QString& message);
    void ShutdownWhenWritten();

    TDevServer& FServer;
    QPointer<QTcpSocket> FSocket;
    QTimer FIdle;
    int FIdleMs;
    TDevRequestReader FReader;
    bool FWaiting = false;   // a request is with the server, its answer not written yet
    bool FDraining = false;  // the answer closed the connection: what comes is dropped
    QByteArray FMethod;      // of the request being answered
    qint64 FDrained = 0;
    qint64 FDrainLimit = 4 * MaxBodySize; // beyond it a client that keeps sending is cut off
    bool FHalfClosed = false;
};
