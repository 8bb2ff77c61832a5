#include "common/ScriptedHttpPeer.h"

#include <QTcpSocket>

TScriptedHttpPeer::TScriptedHttpPeer()
{
    FServer.listen(QHostAddress::LocalHost, 0);
    connect(&FServer, &QTcpServer::newConnection, this, &TScriptedHttpPeer::OnConnection);
}

TScriptedHttpPeer::~TScriptedHttpPeer()
{
    for (QTcpSocket* socket : FHeld)
        socket->abort();
}

QString TScriptedHttpPeer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(Port());
}

quint16 TScriptedHttpPeer::Port() const { return FServer.serverPort(); }

void TScriptedHttpPeer::Script(const QList<TAction>& actions)
{
    FScript = actions.isEmpty() ? QList<TAction>{TAction::Answer} : actions;
}

QByteArray TScriptedHttpPeer::HttpAnswer(int status, const QByteArray& body,
                                         const QByteArray& contentType)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: " + contentType
           + "\r\nContent-Length: " + QByteArray::number(body.size())
           + "\r\nConnection: close\r\n\r\n" + body;
}

TScriptedHttpPeer::TAction TScriptedHttpPeer::NextAction()
{
    return FScript.size() > 1 ? FScript.takeFirst() : FScript.first();
}

void TScriptedHttpPeer::OnConnection()
{
    while (QTcpSocket* socket = FServer.nextPendingConnection()) {
        socket->setParent(this);
        const TAction action = NextAction();
        socket->setProperty("action", static_cast<int>(action));
        FHeld.append(socket);
        if (action == TAction::DropAtOnce) {
            socket->abort();
            continue;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    }
}

void TScriptedHttpPeer::OnReadyRead(QTcpSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    qsizetype length = 0;
    for (const QByteArray& line : buffer.left(headEnd).split('\n')) {
        const QByteArray l = line.trimmed();
        if (l.toLower().startsWith("content-length:"))
            length = l.mid(15).trimmed().toLongLong();
    }
    if (buffer.size() < headEnd + 4 + length)
        return;
    Requests.append(buffer.left(headEnd + 4 + length));
    socket->setProperty("buffer", QByteArray());
    switch (static_cast<TAction>(socket->property("action").toInt())) {
    case TAction::Answer:
        socket->write(Answer);
        socket->disconnectFromHost();
        break;
    case TAction::Hang:
        break;
    case TAction::Drop:
    case TAction::DropAtOnce:
        socket->abort();
        break;
    }
}

quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
