#pragma once
// A small scripted TCP peer for faults the stand-in server cannot make: it reads one
// whole HTTP request per connection, records it, and then answers with fixed bytes,
// never answers, or drops the connection. It runs on the test's own thread, so the
// client's local event loop drives it.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

class TScriptedHttpPeer : public QObject {
    Q_OBJECT
public:
    enum class TAction {
        Answer,      // write Answer and close
        Hang,        // read the request, never answer
        Drop,        // close as soon as the request has arrived
        DropAtOnce,  // close the connection without reading anything
    };

    TScriptedHttpPeer();
    ~TScriptedHttpPeer() override;

    // The address of the peer: "http://127.0.0.1:PORT/".
    QString BaseUrl() const;
    quint16 Port() const;

    // What the next connections get, in order; the last one repeats.
    void Script(const QList<TAction>& actions);
    // The bytes written for TAction::Answer.
    QByteArray Answer;
    // An answer with Status, the body and its length.
    static QByteArray HttpAnswer(int status, const QByteArray& body,
                                 const QByteArray& contentType = "application/json");

    // Every whole request received (head and body), in order.
    QList<QByteArray> Requests;

private:
    void OnConnection();
    void OnReadyRead(QTcpSocket* socket);
    TAction NextAction();

    QTcpServer FServer;
    QList<TAction> FScript{TAction::Answer};
    QList<QTcpSocket*> FHeld;
};

// A loopback port on which nothing listens.
quint16 ClosedPort();
