#pragma once
// What the proxy page does with its four edits.

#include <QString>

class TProxyParams;

struct TProxyEdits {
    QString Server;
    QString Port;
    QString UserName;
    QString Password;
};

// The edits showing Params.
TProxyEdits ProxyEditsOf(const TProxyParams& Params);

// The settings the page shows: the user's when there are any, else the defaults.
const TProxyParams& ShownProxyParams();

enum class TProxySaveResult { Saved, Deleted, Kept, BadPort };

// Save: edits equal to the defaults while user settings exist ask (UserNotifier, Yes/No)
// whether to delete them; Yes drops them and deletes UserProxySettings.xml from the
// documents folder (Deleted), No keeps them (Kept). Otherwise new user settings are made
// from the edits, trimmed (Saved); a port that is no whole number changes nothing and
// tells the user (BadPort).
TProxySaveResult SaveUserProxySettings(const TProxyEdits& Edits);

// The documents folder's UserProxySettings.xml.
QString UserProxySettingsFile();
