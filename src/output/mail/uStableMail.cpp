#include "uStableMail.h"

#include "output/mail/EMailUI.h"

void TChannelStableMail::SendEmail(const QString& To, const QString& CC, const QString& BCC, const QString& Subject,
                                   const QString& Body, const QStringList& Attachments)
{
    const quint8 channel = EmailChannel();
    SendEmailViaChannel(To, CC, BCC, Subject, channel == 2 ? PlainTextMailBodyAsHtml(Body) : Body, channel,
                        Attachments);
}

QString PlainTextMailBodyAsHtml(const QString& Body)
{
    QString text = Body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.toHtmlEscaped().replace(QStringLiteral("\n"), QStringLiteral("<br>\r\n"));
}

void InstallStableMail()
{
    static TChannelStableMail mail;
    SetStableMail(&mail);
}
