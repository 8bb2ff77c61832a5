#pragma once
// The program's line end (CR LF) in texts, files and messages.

#include <QString>
#include <QStringList>

inline const QString KCRLF = QStringLiteral("\r\n");

// Lines joined with CR LF (nothing after the last line).
inline QString JoinCrLf(const QStringList& Lines) { return Lines.join(KCRLF); }
// Lines joined with CR LF and one CR LF after the last ("\r\n" for no lines).
inline QString JoinCrLfTerminated(const QStringList& Lines) { return Lines.join(KCRLF) + KCRLF; }
