#pragma once
// A raw HTTP exchange with the stand-in server over one socket: the test writes the
// request bytes itself (malformed ones included) and reads one answer.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

struct TRawAnswer {
    int Status = 0;          // 0: no answer
    QByteArray Head;
    QByteArray Body;
    bool Closed = false;     // the server closed the connection after the answer
};

// Sends Head, then BodySize bytes of filler (as 1 MB chunks when Chunked, ending with the
// last chunk), stopping early once an answer arrives; reads one answer.
inline TRawAnswer RawRequest(quint16 port, const QByteArray& head, qint64 bodySize = 0, bool chunked = false)
{
    TRawAnswer answer;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return answer;
    socket.write(head);
    QByteArray received;
    auto readSome = [&](int ms) {
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(ms))
            received += socket.readAll();
    };
    const QByteArray filler(1024 * 1024, 'x');
    for (qint64 sent = 0; sent < bodySize && socket.state() == QAbstractSocket::ConnectedState;) {
        const qint64 n = std::min<qint64>(filler.size(), bodySize - sent);
        if (chunked)
            socket.write(QByteArray::number(n, 16) + "\r\n" + filler.left(n) + "\r\n");
        else
            socket.write(filler.left(n));
        sent += n;
        if (chunked && sent >= bodySize)
            socket.write("0\r\n\r\n");
        socket.waitForBytesWritten(5000);
        readSome(0);
        if (received.contains("\r\n\r\n"))
            break;
    }
    QElapsedTimer timer;
    timer.start();
    qsizetype headEnd = -1;
    qint64 length = -1;
    while (timer.elapsed() < 10000) {
        headEnd = received.indexOf("\r\n\r\n");
        if (headEnd >= 0 && length < 0) {
            const QByteArray lower = received.left(headEnd).toLower();
            const qsizetype at = lower.indexOf("content-length:");
            length = at < 0 ? 0 : lower.mid(at + 15, lower.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        }
        if (headEnd >= 0 && received.size() >= headEnd + 4 + length)
            break;
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
        readSome(200);
    }
    if (headEnd < 0)
        return answer;
    answer.Head = received.left(headEnd);
    answer.Body = received.mid(headEnd + 4, length);
    const QList<QByteArray> statusLine = answer.Head.split('\r').first().split(' ');
    answer.Status = statusLine.size() > 1 ? statusLine[1].toInt() : 0;
    answer.Closed = socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(5000);
    return answer;
}
