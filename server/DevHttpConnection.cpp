#include "DevHttpConnection.h"

#include "DevServer.h"

#include <sys/socket.h>

#include <algorithm>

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
    if (FDraining) {
        // After a refusal: read and drop, so the client sees the answer, not a reset; a
        // client still sending is not idle.
        FDrained += FSocket->readAll().size();
        if (FDrained > FDrainLimit)
            FSocket->abort();
        else
            FIdle.start(std::min(FIdleMs, 10000));
        return;
    }
    FIdle.start(FIdleMs);
    FReader.Append(FSocket->readAll());
    ReadRequests();
}

void TDevHttpConnection::ReadRequests()
{
    if (FWaiting || FDraining || !FSocket)
        return;
    const TDevRequestReader::TStep step = FReader.Read();
    if (FReader.TakeContinue() && FSocket)
        FSocket->write("HTTP/1.1 100 Continue\r\n\r\n");
    switch (step) {
    case TDevRequestReader::TStep::More:
        return;
    case TDevRequestReader::TStep::Refused:
        FMethod = FReader.Method();
        Refuse(FReader.RefusalStatus(), FReader.RefusalMessage());
        return;
    case TDevRequestReader::TStep::Request: {
        FWaiting = true;
        FIdle.stop();
        FMethod = FReader.Method();
        TDevRequest request = FReader.TakeRequest();
        FServer.Answer(*this, request, !FReader.KeepAlive());
        return;
    }
    }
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
    FWaiting = false;
    if (close) {
        FDraining = true;
        // Half-close once the answer is out and drop what the client still sends, so it
        // reads the answer rather than a reset; a client that keeps sending is cut off.
        ShutdownWhenWritten();
        connect(FSocket, &QTcpSocket::bytesWritten, this, &TDevHttpConnection::ShutdownWhenWritten,
                Qt::UniqueConnection);
        FIdle.start(std::min(FIdleMs, 10000));
        return;
    }
    FIdle.start(FIdleMs);
    if (FReader.HasBuffered())
        QTimer::singleShot(0, this, &TDevHttpConnection::ReadRequests);
}

void TDevHttpConnection::Drop()
{
    FWaiting = false;
    FDraining = true;
    if (FSocket)
        FSocket->abort();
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
    // The body the client announced is still on its way: all of it is read and dropped.
    FDrainLimit = std::max(4 * MaxBodySize, std::min(FReader.DeclaredLength(), MaxDrain)) + MaxHeaderSize;
    FServer.LogRefusal(FMethod.isEmpty() ? QByteArray("-") : FMethod, FReader.Target(), status);
    TDevResponse response = TDevResponse::Error(status, message);
    if (status == 413) {
        // The limit in a form a client can show.
        response.Body = "{\"error\":\"" + message.toUtf8() + "\",\"max_bytes\":"
                        + QByteArray::number(MaxBodySize) + "}";
    }
    Write(response, true);
}
