#pragma once
// The horse record's way to its owner's contact (IOwnerContacts) over the contacts
// register: the contact for mailing an owner comes from GetContactForMail (which may
// ask the user and open the contacts window), an owner's e-mail goes into the register
// and the contacts file.

#include "register/seams/IOwnerContacts.h"

class TRegisterOwnerContacts final : public IOwnerContacts {
public:
    // GetContactForMail on the owner's name; the contact's name and e-mail when one
    // comes back.
    bool GetContactForMail(const QString& OwnerName, TOwnerContact& Contact) override;
    // The contact whose normalised name is OwnerName's (a new contact of that name
    // when none) takes Email; the contacts file is saved (a failure is reported by the
    // save). A blank owner name stores nothing.
    void StoreOwnerEmail(const QString& OwnerName, const QString& Email) override;
    // Whether a contact's normalised name is Name's.
    bool HasContact(const QString& Name) override;
    // A new contact with Phone and Email; the contacts file is not saved here.
    void AddContact(const QString& Name, const QString& Phone, const QString& Email) override;
};

// Registers the program's one TRegisterOwnerContacts as the horses' owner contacts
// (start-up; the program-state reset takes it away again).
void InstallOwnerContacts();
