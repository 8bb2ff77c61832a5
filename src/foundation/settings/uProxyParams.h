#pragma once
// The settings of an HTTP proxy as the user enters them in the preferences: server,
// port, user name and password. They live in memory only; no request goes through
// them yet. The password is never written out in clear: the file form and the summary
// text leave it out.

#include "foundation/core/Lynvale.Common.Classes.h"

#include <QString>

#include <memory>

class TProxyParams : public TBaseLynvaleObject {
public:
    TProxyParams() = default;
    TProxyParams(const QString& APassword, int APort, const QString& AServer, const QString& AUserName);
    ~TProxyParams() override;
    TProxyParams(const TProxyParams&) = delete;
    TProxyParams& operator=(const TProxyParams&) = delete;

    // A new object filled by LoadfromFile (empty settings when the file cannot be read).
    static std::unique_ptr<TProxyParams> CreateFromFile(const QString& XmlFilename);

    QString ProxyServer() const { return FProxyServer; }
    void SetProxyServer(const QString& value) { FProxyServer = value; }
    int ProxyPort() const { return FProxyPort; }
    void SetProxyPort(int value) { FProxyPort = value; }
    QString ProxyUserName() const { return FProxyUserName; }
    void SetProxyUserName(const QString& value) { FProxyUserName = value; }
    QString ProxyPassWord() const { return FProxyPassWord; }
    void SetProxyPassWord(const QString& value);

    // The file form, lines joined by CR LF and ending with one: the XML declaration,
    // "<proxyparams>", the elements proxyserver, proxyport, proxyusername and
    // proxypassword (always written empty) indented by two blanks, "</proxyparams>".
    QString GetAsXml() const;
    // GetAsXml followed by CR LF, written whole (UTF-8) or not at all. False, with the
    // reason in ErrorMessage, when the file cannot be written.
    bool SaveToFile(const QString& Filename, QString* ErrorMessage = nullptr) const;
    // Reads the four settings from a file of that form. A missing file, a file whose
    // root is not exactly "proxyparams" or whose proxyport is not a whole number is
    // reported through UserNotifier() and changes nothing (false). Missing text
    // elements give empty texts.
    bool LoadfromFile(const QString& FileName);
    // A readable summary of six lines joined by CR LF; a password that is set shows as
    // "********".
    QString GetSettings() const;

private:
    QString FProxyServer;
    int FProxyPort = 0;
    QString FProxyUserName;
    QString FProxyPassWord;
};

// The program's settings (empty texts, port 0 at start).
TProxyParams& ProxyParams();
// The settings the user saved in the preferences; empty until then.
std::unique_ptr<TProxyParams>& UserProxyParams();
