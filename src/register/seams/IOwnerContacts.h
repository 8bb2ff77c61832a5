#pragma once
// How a horse reaches the contacts register (the address book) for its owner's
// e-mail. The contacts register implements the interface and registers it at
// start-up; tests register a fake. Without one there is no contact.

#include <QString>

struct TOwnerContact {
    QString Name;
    QString Email;
};

class IOwnerContacts {
public:
    virtual ~IOwnerContacts() = default;

    // The contact to mail the owner OwnerName; may ask the user to choose or create
    // one. False when there is none (Contact untouched).
    virtual bool GetContactForMail(const QString& OwnerName, TOwnerContact& Contact) = 0;
    // Stores Email on the contact named OwnerName (a new contact when none has that
    // name) and saves the address book.
    virtual void StoreOwnerEmail(const QString& OwnerName, const QString& Email) = 0;
    // True when the address book holds a contact named Name.
    virtual bool HasContact(const QString& Name) = 0;
    // Adds a new contact; the address book is not saved here.
    virtual void AddContact(const QString& Name, const QString& Phone, const QString& Email) = 0;
};

// The registered contacts; null when none is installed.
IOwnerContacts* OwnerContacts();
// Registers Contacts (not owned); nullptr unregisters.
void SetOwnerContacts(IOwnerContacts* Contacts);
