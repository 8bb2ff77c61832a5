#pragma once
// Reading what a browser view shows, for the browser tests.

#include <QString>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

// The page's text content, read through the page's script.
inline QString PageText(QWebEngineView& view)
{
    QString text;
    bool done = false;
    view.page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                               [&](const QVariant& result) {
                                   text = result.toString();
                                   done = true;
                               });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
    return text.trimmed();
}

#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

// A small web server on loopback for the browser tests: GET of a path it holds answers
// 200 with that page, any other path 404.
class TTinyPageServer : public QTcpServer {
public:
    TTinyPageServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        EXPECT_TRUE(listen(QHostAddress::LocalHost, 0));
    }
    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
    QMap<QString, QString> Pages; // path -> HTML
    QStringList Requests;         // paths asked for, in order

private:
    void Answer(QTcpSocket* socket)
    {
        QByteArray& buffer = FBuffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        FBuffers.remove(socket);
        const QString path = requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QString();
        Requests << path;
        const bool found = Pages.contains(path);
        const QByteArray body = found ? Pages.value(path).toUtf8() : QByteArray("<html><body>missing</body></html>");
        socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                      + QByteArray("Content-Type: text/html; charset=utf-8\r\nContent-Length: ")
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
    QMap<QTcpSocket*, QByteArray> FBuffers;
};
