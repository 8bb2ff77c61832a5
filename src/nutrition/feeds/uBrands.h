#pragma once
// Feed brands and the brand catalogue.
//
// Three kinds of brand matter: the national generic brands, named "GENERIC" followed
// by the country code (GENERIC47), shown under a translated national name; the
// my-feeds brands (source ownersource), shown as the text of "MyFeedTxt"; and all
// other (commercial) brands, shown under their own name. A brand ID that the
// catalogue does not hold is named "MYFEED".
//
// The catalogue is kept as BrandCollection.xml (root "brandcollection") and comes from
// the server as a brand list (root "brandlist") of the same form. Both readers parse
// into a new catalogue and replace the held one only when the text was read whole, so
// a damaged file or a wrong answer never empties the catalogue.

#include "nutrition/common/FeedConst.h"

#include <QDateTime>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class TBrand {
public:
    TBrand() = default;
    TBrand(int ABrandID, const QString& AName);

    // Country codes in which the brand is sold, in list order.
    QList<int>& BrandDistribution() { return FBrandDistribution; }
    const QList<int>& BrandDistribution() const { return FBrandDistribution; }

    int BrandID = 0;
    // The global name ("GENERIC" + country code for national generic brands).
    QString Name;
    // Neither stored form carries it; empty unless code sets it.
    QString BrandURL;
    // The member flag, stored as the attribute "member_brand".
    bool GuarantyBrand = false;
    TFeedSource Source = guaranty;

    // The brand element at Indent with its country list, lines ended by CR LF.
    // Distribution codes that are not valid countries are left out; attribute values
    // are escaped.
    QString AsXML(int Indent) const;
    // Sets the fields from a brand element: "id" (required, EConvertError when missing
    // or no integer), "name", "source" (optional), "member_brand" (optional boolean
    // text, EConvertError when unreadable) and the "id" of every child element of
    // "country_list".
    void ReadFromXMLNode(const QDomElement& BrandNode);

    // Name contains "GENERIC" (letter case counts).
    bool IsGenericBrand() const;
    // Source is ownersource.
    bool IsMyFeedsBrand() const;
    // A generic brand: the number behind "GENERIC" (the trimmed name from its eighth
    // character on); 44 when that is no number and for every other brand.
    int GenericBrandCountryID() const;
    // The native names of the distribution countries, joined by ", ".
    QString CountryDistributionList() const;
    // The distribution codes, joined by ", ".
    QString CountryIDDistributionList() const;

private:
    QList<int> FBrandDistribution;
};

class TBrands {
public:
    TBrands();
    ~TBrands();
    TBrands(const TBrands&) = delete;
    TBrands& operator=(const TBrands&) = delete;

    // Adds Value under BrandID; an ID already present raises ELynvaleException (the
    // brand is freed).
    void AddBrand(int BrandID, std::unique_ptr<TBrand> Value);
    // Removes and frees the brand; an absent ID does nothing.
    void RemoveBrand(int BrandID);
    void Clear();
    int Count() const;

    TBrand* GetBrand(int BrandID) const;  // nullptr when absent
    bool HasBrand(int BrandID) const;
    bool IsGenericBrand(int BrandID) const;  // false for an absent ID
    // The first brand, in ID order, whose name equals BrandName with only the letters
    // a to z compared without case; -1 when none.
    int GetBrandID(const QString& BrandName) const;
    QString GetBrandName(int BrandID) const;      // "MYFEED" for an absent ID
    QString GetBrandLogoName(int BrandID) const;  // name with A-Z lower-cased; empty when absent
    QString GetBrandURL(int BrandID) const;       // empty when absent
    // The IDs of all brands, in ID order.
    QList<int> BrandIDs() const;

    // NameList := all brand names, sorted in the user's locale without case, names
    // equal under that comparison once.
    void GetBrandNameList(QStringList& NameList) const;
    // NameList := "0007: Name" per brand (ID padded with "0" to at least four
    // characters), sorted and unique as GetBrandNameList.
    void GetBrandIDNameList(QStringList& NameList) const;
    // The lines of GetBrandIDNameList, each ended by CR LF.
    QString GetBrandIDNameListAsText() const;
    // For each ID of the list that the catalogue holds, in list order: "-" or "0", the
    // absolute ID padded to six digits, the brand name, CR LF.
    QString GetBrandIDNameListFromSortedIDsAsText(const QList<int>& SortedIDList) const;
    // "Brand Count = " + Count().
    QString ReportInfo() const;

    // Fetches the server's brand list for the user and replaces the catalogue with it.
    // True only when the server answered 200 with a brand list of at least one brand;
    // otherwise a message says why and the catalogue stays as it was.
    bool GetBrandListFromVarnhold(int UserID);
    // GetBrandListFromVarnhold for the signed-in account's user ID.
    bool UpdateFromServer();
    // Replaces the catalogue by the brands of a server brand list text. Text that is
    // no XML or holds a malformed brand raises ELynvaleException; another root shows
    // "Error in ParsefromXML - XMLcode". False, with the catalogue unchanged, when the
    // text was not a brand list with at least one brand.
    bool ParsefromXML(const QString& sxml);
    // Replaces the catalogue by the brands of a BrandCollection.xml file. A missing,
    // unreadable or malformed file, or a malformed brand, raises ELynvaleException;
    // another root shows "Error in " + FileName. The catalogue changes only when the
    // file was read whole (a collection without brands empties it); true then.
    bool LoadFromXMLFile(const QString& FileName);
    // Writes the catalogue as BrandCollection.xml: UTF-8 with byte-order mark, CR LF,
    // through a temporary file.
    void SaveToXMLFile(const QString& FileName) const;
    // The whole document text that SaveToXMLFile writes.
    QString AsXML(int Indent) const;

    // Start-up, online: the server's list for the user replaces the catalogue and is
    // saved as BrandCollection.xml in the resources folder and in the offline folder.
    // When the fetch fails nothing is saved and the stored copies stay. A copy that
    // cannot be written is reported. True when the server's list was taken.
    bool UpdateFromServerAndStore(int UserID);
    // The catalogue from the stored copy in the resources folder, else from the one in
    // the offline folder. A copy that cannot be read is reported and the next one
    // tried. True when a copy was read.
    bool LoadFromStoredCopy();
    // BrandCollection.xml in the resources folder / in the offline folder.
    static QString ResourcesBrandCollectionFileName();
    static QString OfflineBrandCollectionFileName();

    // Appends the catalogue's IDs in tree order: the generic brands (the active
    // country's national generic brand moved to the front of IDList), then the
    // my-feeds brands, then the others, each group by shown name in the user's locale.
    // IDs already in IDList stay.
    void SortBrandIDsForFeedListTreeView(QList<int>& IDList) const;
    // A shown brand name back to the global name.
    QString TranslateToGlobalBrandName(const QString& ABrandName) const;
    // The name under which a brand is shown.
    QString TranslateToNationalBrandName(int BrandID) const;
    // The shown name of a generic brand: the text of "GenericFeedTxt", and "-" and the
    // translated country name when the name ends in a country code.
    QString GetNationalGenericName(int BrandID) const;

    // Never assigned by the program (empty); only VarnholdBrandsXMLFileName reads it.
    QString TempFolder;
    QString VarnholdBrandsXMLFileName() const;
    // The temp folder + "brandurls.csv".
    static QString URLsFileName();
    QDateTime LastUpdated() const { return FLastUpdated; }
    void SetLastUpdated(const QDateTime& Value) { FLastUpdated = Value; }

private:
    // Reads the brands below Root into Target; false when Root's first child is no
    // "brand" element.
    static bool ReadBrands(const QDomElement& Root, std::map<int, std::unique_ptr<TBrand>>& Target);
    void SortIDsByBrandNameAndAdd(const QList<int>& Group, QList<int>& IDList) const;

    std::map<int, std::unique_ptr<TBrand>> BrandDict;
    QDateTime FLastUpdated;
};

// The program's brand catalogue; exists (empty) from the first use.
TBrands& GBrands();

// The name of the active country's national generic brand ("GENERIC47").
QString NationalGenericBrandName();
