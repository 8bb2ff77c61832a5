/*
 * Holds the registered owner contacts in one slot; the getter returns null until SetOwnerContacts
 * stores one.
 */
#include "IOwnerContacts.h"
#include "foundation/core/ProgramState.h"

namespace {
IOwnerContacts*& OwnerContactsSlot()
{
    static IOwnerContacts* contacts = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { contacts = nullptr; });
    (void)resetRegistered;
    return contacts;
}
} // namespace

IOwnerContacts* OwnerContacts() { return OwnerContactsSlot(); }
// Replaces the pointer; the previous object is not freed.
void SetOwnerContacts(IOwnerContacts* Contacts) { OwnerContactsSlot() = Contacts; }
