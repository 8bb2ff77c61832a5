#include "IOwnerContacts.h"

namespace {
IOwnerContacts*& Registered()
{
    static IOwnerContacts* contacts = nullptr;
    return contacts;
}
} // namespace

IOwnerContacts* OwnerContacts() { return Registered(); }
void SetOwnerContacts(IOwnerContacts* Contacts) { Registered() = Contacts; }
void ResetOwnerContacts() { Registered() = nullptr; }
