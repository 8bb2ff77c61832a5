#include "uOwnerContacts.h"

#include "output/contacts/AdrObj.h"

bool TRegisterOwnerContacts::GetContactForMail(const QString& OwnerName, TOwnerContact& Contact)
{
    const TContact* contact = ::GetContactForMail(OwnerName);
    if (!contact)
        return false;
    Contact = {contact->Name, contact->Email};
    return true;
}

void TRegisterOwnerContacts::StoreOwnerEmail(const QString& OwnerName, const QString& Email)
{
    const QString owner = OwnerName.trimmed();
    if (owner.isEmpty())
        return;
    TContacts& contacts = Contacts();
    TContact* contact = contacts.FindContactByNamePublic(owner);
    if (!contact)
        contact = contacts.Add(owner);
    contact->Email = Email.trimmed();
    contacts.SaveToXMLFile();
}

bool TRegisterOwnerContacts::HasContact(const QString& Name)
{
    return Contacts().FindContactByNamePublic(Name.trimmed()) != nullptr;
}

void TRegisterOwnerContacts::AddContact(const QString& Name, const QString& Phone, const QString& Email)
{
    const QString name = Name.trimmed();
    if (name.isEmpty())
        return;
    TContact* contact = Contacts().Add(name);
    contact->Phone = Phone.trimmed();
    contact->Email = Email.trimmed();
}

void InstallOwnerContacts()
{
    static TRegisterOwnerContacts contacts;
    SetOwnerContacts(&contacts);
}
