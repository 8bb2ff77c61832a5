#pragma once
// The signed-in user's account: server user ID, country, e-mail address, name and
// organisation. One global record, loaded at start-up from UserAccount.xml in the user
// data folder when that file exists; otherwise user ID 0 and the locale's country.

#include <QString>

struct TUserAccount {
    int UserID = 0;
    int Country = 44;
    QString Email;
    QString Name;
    int OrganisationID = 0;
    QString OrganisationName;
    // True when the record came from an account file.
    bool SignedIn = false;
};

// The account in use.
TUserAccount& UserAccount();
// The record without a signed-in user: user ID 0, the locale's country.
TUserAccount DefaultUserAccount();
// Back to DefaultUserAccount (tests).
void ResetUserAccount();

// The currency of the user's prices and its money decimals: those of the account's
// country, whatever language the program speaks ("kr" for a Norwegian account in English
// too).
QString UserCurrencySymbol();
int UserCurrencyDecimals();

// <user data folder>/UserAccount.xml
QString UserAccountFileName();
// Reads an account file into the global record. A missing file gives the default record
// (false); a file that is not well-formed, or whose root is not "UserAccount", is noted in
// the error log and gives the default record (false). Values that cannot be read (a
// non-numeric ID, an unknown country) keep their defaults.
bool LoadUserAccount(const QString& fileName);
bool LoadUserAccount();
