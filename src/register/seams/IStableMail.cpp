#include "IStableMail.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/ProgramState.h"

namespace {

IStableMail*& Registered()
{
    static IStableMail* mail = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { mail = nullptr; });
    (void)resetRegistered;
    return mail;
}

}

IStableMail* StableMail() { return Registered(); }

void SetStableMail(IStableMail* Mail) { Registered() = Mail; }

void SendStableMail(const QString& To, const QString& CC, const QString& BCC, const QString& Subject,
                    const QString& Body, const QStringList& Attachments)
{
    IStableMail* mail = Registered();
    if (!mail)
        throw ELynvaleException(QStringLiteral("No mail channel is set up."));
    mail->SendEmail(To, CC, BCC, Subject, Body, Attachments);
}
