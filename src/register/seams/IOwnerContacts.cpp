#include "IOwnerContacts.h"
#include "foundation/core/ProgramState.h"

namespace {
IOwnerContacts*& Registered()
{
    static IOwnerContacts* contacts = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { contacts = nullptr; });
    (void)resetRegistered;
    return contacts;
}
} // namespace

IOwnerContacts* OwnerContacts() { return Registered(); }
void SetOwnerContacts(IOwnerContacts* Contacts) { Registered() = Contacts; }
void ResetOwnerContacts() { Registered() = nullptr; }
