#pragma once
// The requests of the server mirror: one attempt for a create, the retrying routine with
// the main window's retry indicator for everything else.

#include <QByteArray>
#include <QString>

struct TMirrorReply {
    int Status = 0;   // HTTP status; -1 no answer; -2 local failure
    QByteArray Body;  // the answer, or why none came
    QString BodyText() const { return QString::fromUtf8(Body); }
};

inline const QString KMirrorJson = QStringLiteral("application/json");
inline const QString KMirrorPage = QStringLiteral("application/text");

// One attempt (creates).
TMirrorReply MirrorSendOnce(const QString& Method, const QString& Url, const QString& Payload);
// Up to three attempts; the retry indicator shows each wait and is hidden afterwards.
TMirrorReply MirrorSendWithRetry(const QString& Method, const QString& Url, const QString& Payload,
                                 const QString& ContentType = KMirrorJson);
