#pragma once
// The server address dialog's test of an alternative address.

#include <QString>

// Tests Address (a "/" appended when missing, the changed text given back in Address):
// a plain GET (PlainServerCall) of the address + "status/", once. Any
// answer counts as success; a failed exchange (network, a malformed or non-HTTP address)
// does not. Tells the user the outcome (UserNotifier). An empty address does nothing
// (false). The server choice and the online state are not touched.
bool TestServerAddress(QString& Address);
