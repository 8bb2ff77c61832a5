#pragma once
// How the register hands a mail with attachments to the program's mail channel. The
// report side implements it and registers it at start-up; tests register a fake. Without
// one, sending raises ELynvaleException (no mail channel).

#include <QString>
#include <QStringList>

class IStableMail {
public:
    virtual ~IStableMail() = default;

    // To, CC and BCC hold addresses separated by ";"; Attachments holds full paths.
    virtual void SendEmail(const QString& To, const QString& CC, const QString& BCC, const QString& Subject,
                           const QString& Body, const QStringList& Attachments) = 0;
};

// The registered mail sender; null when none is installed.
IStableMail* StableMail();
// Registers Mail (not owned); nullptr unregisters.
void SetStableMail(IStableMail* Mail);
// Through the registered sender; raises ELynvaleException when none is registered.
void SendStableMail(const QString& To, const QString& CC, const QString& BCC, const QString& Subject,
                    const QString& Body, const QStringList& Attachments);
