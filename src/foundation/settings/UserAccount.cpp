#include "UserAccount.h"
#include "foundation/core/ProgramState.h"

#include "foundation/settings/uLogs.h"

#include "foundation/translation/Countries.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/xml/XMLRoutines.h"

#include <QDomDocument>
#include <QFileInfo>

namespace {
TUserAccount& Account()
{
    static TUserAccount account = DefaultUserAccount();
    static const bool resetRegistered = RegisterProgramStateReset([] { ResetUserAccount(); });
    (void)resetRegistered;
    return account;
}

QString ChildText(const QDomElement& root, const char* name)
{
    return root.firstChildElement(QString::fromLatin1(name)).text().trimmed();
}

void ReadInt(const QDomElement& root, const char* name, int& value)
{
    bool ok = false;
    const int v = ChildText(root, name).toInt(&ok);
    if (ok)
        value = v;
}
}

TUserAccount& UserAccount() { return Account(); }

QString UserCurrencySymbol() { return CurrencySymbol(Account().Country, Account().Country); }

int UserCurrencyDecimals() { return CurrencyDecimals(Account().Country); }

TUserAccount DefaultUserAccount()
{
    TUserAccount a;
    a.Country = CountryFromSystemLanguage();
    return a;
}

void ResetUserAccount() { Account() = DefaultUserAccount(); }

QString UserAccountFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserAccount.xml"); }

bool LoadUserAccount(const QString& fileName)
{
    TUserAccount account = DefaultUserAccount();
    Account() = account;
    if (!QFileInfo::exists(fileName))
        return false;
    QDomDocument doc;
    if (!LoadXmlDocumentFromFile(fileName, doc)
        || doc.documentElement().tagName() != QStringLiteral("UserAccount")) {
        ErrorLog(QStringLiteral("User account file ") + fileName
                 + QStringLiteral(" cannot be read; working without a signed-in user"));
        return false;
    }
    const QDomElement root = doc.documentElement();
    ReadInt(root, "UserID", account.UserID);
    int country = 0;
    ReadInt(root, "Country", country);
    if (IsValidCountry(country))
        account.Country = country;
    account.Email = ChildText(root, "Email");
    account.Name = ChildText(root, "Name");
    ReadInt(root, "OrganisationID", account.OrganisationID);
    account.OrganisationName = ChildText(root, "OrganisationName");
    account.SignedIn = true;
    Account() = account;
    return true;
}

bool LoadUserAccount() { return LoadUserAccount(UserAccountFileName()); }
