/*
 * Holds the registered mail sender in one slot and routes SendStableMail through it, raising an
 * exception instead when the slot is empty.
 */
#include "IStableMail.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/ProgramState.h"

namespace {

IStableMail*& StableMailSlot()
{
    static IStableMail* mail = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { mail = nullptr; });
    (void)resetRegistered;
    return mail;
}

}

IStableMail* StableMail() { return StableMailSlot(); }

void SetStableMail(IStableMail* Mail) { StableMailSlot() = Mail; }

void SendStableMail(const QString& To, const QString& CC, const QString& BCC, const QString& Subject,
                    const QString& Body, const QStringList& Attachments)
{
    // The slot is read on every send, so a later registration applies to the next mail.
    IStableMail* mail = StableMailSlot();
    // With no sender, ELynvaleException carries T("NoMailChannelTxt") and nothing is sent.
    if (!mail)
        throw ELynvaleException(T("NoMailChannelTxt"));
    mail->SendEmail(To, CC, BCC, Subject, Body, Attachments);
}
