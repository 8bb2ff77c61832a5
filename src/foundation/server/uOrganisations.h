#pragma once
// Two small server-backed lists about the signed-in user: the feed brands whose feeds
// the user may edit and publish (the user profile), and the logo pictures that the
// server offers for a consultant's organisation. Both fetch with a GET of their own
// through the HTTP layer; a failed or malformed answer leaves an empty list and tells
// the user, never throws.

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include <QByteArray>

// The answer readers: the JSON text of each element of "brand_list", and the string
// values of "logo_list" (other elements skipped). False, with the list empty, when Body
// is not a JSON object holding that array.
bool ReadBrandEditList(const QByteArray& Body, QStringList& Brands);
bool ReadOrganisationLogoList(const QByteArray& Body, QStringList& Logos);

class TUserProfile {
public:
    // Replaces UserEditBrandIDList with the brands of the signed-in account's edit
    // rights (GET BrandEditListURL). Each entry is the JSON text of one element of the
    // answer's "brand_list" array (17 stays 17, a string keeps its quotes). An answer
    // other than 200, a failed request or an answer that is not such an object leaves
    // the list empty and tells the user that the rights are unknown. While the program
    // works offline nothing is asked and the list stays empty. True when the answer
    // was read.
    bool GetBrandEditRightsList();
    // The list exists and is not empty.
    bool HasBrandEditRights() const;
    // Null before the first GetBrandEditRightsList.
    const QStringList* UserEditBrandIDList() const { return FUserEditBrandIDList.get(); }

private:
    std::unique_ptr<QStringList> FUserEditBrandIDList;
};

// The program's profile: null until start-up creates it.
TUserProfile* GUserProfile();
void SetGUserProfile(std::unique_ptr<TUserProfile> profile);

class TOrganisationObject {
public:
    // Logo paths below the server base address, in the server's order.
    QStringList LogoList;
    // The entry at the zero-based position; empty outside the list.
    QString GetOrganisationLogoURL(int LogoNumber) const;
};

// The organisations whose logo lists were fetched, by organisation ID.
std::map<int, std::unique_ptr<TOrganisationObject>>& OrganisationDictionary();

// Refreshes the organisation's logo list (GET OrganisationLogoListURL): the string
// values of the answer's "logo_list" array. Whatever happens the organisation then has
// an entry; a status other than 200, a failed request or a malformed answer leave its
// list empty and tell the user. True when the answer was read.
bool DownloadOrganisationLogoList(int OrganisationID);
