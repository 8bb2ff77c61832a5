#pragma once
// The register's mail sender (IStableMail) over the program's mail channel.

#include "register/seams/IStableMail.h"

class TChannelStableMail final : public IStableMail {
public:
    // SendEmailViaChannel on the channel found at start-up. Body is plain text: a draft
    // for the desktop's mail program gets it as HTML (escaped, line breaks kept).
    void SendEmail(const QString& To, const QString& CC, const QString& BCC, const QString& Subject,
                   const QString& Body, const QStringList& Attachments) override;
};

// The plain text as an HTML body: escaped, each CR LF (or LF) a line break.
QString PlainTextMailBodyAsHtml(const QString& Body);

// Registers the program's one TChannelStableMail (start-up; the program-state reset
// takes it away again).
void InstallStableMail();
