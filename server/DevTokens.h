#pragma once
// Reads the path tokens of the program's addresses with the keys and the scramble table
// of the deployment settings file.

#include <QString>

struct TDevTokenValue {
    int UserID = -1;
    QString Second;     // the pair's second ID, when the token carries one
};

class TDevTokenReader {
public:
    // Reads the deployment settings file; gives the path prefix of the resource base.
    bool Load(const QString& settingsFile, QString& resourcePrefix, QString& error);
    // Decodes Token of the placeholder kind ("token", "token4", "pairtoken", "webtoken",
    // "feedtoken", "backuptoken", "backuppair"); false with Why when it does not decode
    // to the expected form.
    bool Read(const QString& kind, const QString& token, TDevTokenValue& value, QString& why) const;
};
