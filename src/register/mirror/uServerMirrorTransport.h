#pragma once
// The requests of the server mirror: one attempt for a create, the retrying routine with
// the main window's retry indicator for everything else. Both are the server interface's
// calls (TServerHttp); the mirror reads the outcome's status and body.

#include "foundation/server/uServerCall.h"

#include <QString>

inline const QString KMirrorJson = QStringLiteral("application/json");
inline const QString KMirrorPage = QStringLiteral("application/text");

// One attempt (creates).
TServerOutcome MirrorSendOnce(const QString& Method, const QString& Url, const QString& Payload);
// Up to three attempts; the retry indicator shows each wait and is hidden afterwards.
TServerOutcome MirrorSendWithRetry(const QString& Method, const QString& Url, const QString& Payload,
                                   const QString& ContentType = KMirrorJson);
