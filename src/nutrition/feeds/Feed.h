#pragma once
// One feed of the feed library: identity (name, brand, server ID, origin country),
// classification (type, template, source), dry matter and the nutrient analysis as
// TNutrient values keyed by global nutrient name; and the feed's four stored forms:
// the Feed XML element (and the stand-alone feed file), the server's feed record, the
// semicolon-separated CSV table and the item form.
//
// Units of the stored values: each value is read as an amount per kg of feed as fed;
// energy and protein are in the energy and protein system of the country Origin and
// are converted into the user's requirement setup (GUserRequirementSetup) whenever
// they are read through GetNutrientValue. A collection may hold its feeds per kg dry
// matter instead; ExpressPerKGFeed / ExpressPerKGDM convert in place.
//
// Dry matter 0 (or below) is never divided by:
// - a value asked for per kg dry matter (GetNutrientDMValue and everything built on
//   it: DCAB, IsCompatible, templates, the CSV table per kg DM) reads 0;
// - the in-place conversions ExpressPerKGFeed and ExpressPerKGDM leave the values
//   unchanged;
// - the energy conversions that pass through a value per kg dry matter
//   (GetLocalizedEnergyValue, ResetEPValuesToInitialOrigin,
//   FindTemplateTypeForNewFeed) take the stored value as it is.
// A nutrient the feed does not hold reads as 0 everywhere.

#include "nutrition/common/FeedConst.h"
#include "nutrition/nutrients/Nutrient.h"

#include <QByteArray>
#include <QDateTime>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QTextStream;
class TNutrientOrganizer;

// The kinds of a feed's localized texts on the server (the feed editor's uploads).
enum TInternationalizationTextType { itFeedName, itFeedDescription, itFeedURL };

// "name", "description", "url".
QString InternationalizationTextTypeKey(TInternationalizationTextType TextType);
// The translation keys "FeedNameTxt", "DescriptionTxt", "UrlTxt" (not translated).
QString InternationalizationTextTypeCaption(TInternationalizationTextType TextType);

// The image index of a feed in feed trees and lists, from its type's group, its source
// and whether the brand name contains "GENERIC" (letter case counts); 0 for a type in
// no group.
int FeedIconIndex(TFeedType FeedType, TFeedSource FeedSource, const QString& BrandName);

// A number of a CSV field: trimmed, the first "," made ".", a leading "-" kept, every
// other character that is not a digit or "." dropped; 0 when the rest is no number.
double CsvNumberToFloat(const QString& Text);
// A CSV text field; between double quotes (inner quotes doubled) when it holds the
// separator, a double quote or a line break.
QString CsvText(const QString& text);
// The fields of Text, each ended by ";" (what follows the last ";" is dropped). A field
// that begins with a double quote runs to the closing quote ("" stands for one quote).
QStringList SplitCsvFields(const QString& text);

// The entry of the feed list's sort dictionary.
class TFeedSortItem {
public:
    int FeedID = 0;
    TFeedType FeedType = pasture;
    QString FeedName;
    int FeedGroupID = 0;
};

class TFeed {
public:
    using TNutrientDict = std::map<QString, std::unique_ptr<TNutrient>>;

    // An empty feed: source guaranty, type pasture, no template, dry matter 0, no
    // nutrients. Without an organizer (or with nullptr) the feed consults the program's
    // organizer GNutrientOrganizer() at each call; a given organizer must outlive the
    // feed.
    TFeed();
    explicit TFeed(TNutrientOrganizer* NutrientOrganizer);
    ~TFeed();
    TFeed(const TFeed&) = delete;
    TFeed& operator=(const TFeed&) = delete;

    // A new feed with every field copied except Documentation, and a new TNutrient
    // (name, value, source) under each key; bound to the program's organizer.
    std::unique_ptr<TFeed> GetFeedCopy() const;

    // The organizer given at creation, else GNutrientOrganizer() (may be nullptr).
    TNutrientOrganizer* NutrientOrganizer() const;

    // ---- fields ----
    int VarnholdID() const { return FVarnholdID; }
    void SetVarnholdID(int Value) { FVarnholdID = Value; }
    QString FeedName() const { return FFeedName; }
    void SetFeedName(const QString& Value) { FFeedName = Value; }
    QString BrandName() const { return intBrandName; }
    void SetBrandName(const QString& Value) { intBrandName = Value; }
    int Origin() const { return intOrigin; }
    void SetOrigin(int Value);
    TFeedSource FeedSource() const { return intFeedSource; }
    void SetFeedSource(TFeedSource Value) { intFeedSource = Value; }
    TFeedType FeedType() const { return intFeedType; }
    void SetFeedType(TFeedType Value);
    TFeedTemplate FeedTemplate() const { return intFeedTemplate; }
    void SetFeedTemplate(TFeedTemplate Value) { intFeedTemplate = Value; }
    double DryMatter() const { return intDryMatter; }
    void SetDryMatter(double Value);
    bool CarotenRich() const { return intCarotenRich; }
    void SetCarotenRich(bool Value) { intCarotenRich = Value; }
    QString UserText() const { return intUserText; }
    void SetUserText(const QString& Value) { intUserText = Value; }
    QString FeedUrl() const { return intFeedUrl; }
    void SetFeedUrl(const QString& Value) { intFeedUrl = Value; }
    QDateTime LastUpDated() const { return intLastUpDated; }
    void SetLastUpDated(const QDateTime& Value) { intLastUpDated = Value; }
    int BrandID() const { return FBrandID; }
    void SetBrandID(int Value) { FBrandID = Value; }
    // Where analysed values came from; in no stored form of the feed.
    QString Documentation() const { return FDocumentation; }
    void SetDocumentation(const QString& Value) { FDocumentation = Value; }

    // ---- nutrients ----
    const TNutrientDict& NutrientDict() const { return FNutrientDict; }
    int NutrientCount() const { return static_cast<int>(FNutrientDict.size()); }
    bool HasNutrient(const QString& Key) const;
    // The value object; nullptr when absent.
    TNutrient* GetNutrient(const QString& Key) const;
    // Stores Nutrient under Key and takes it over; when Key is already held nothing
    // changes, Nutrient stays with the caller and the result is false.
    bool AddNutrient(const QString& Key, std::unique_ptr<TNutrient>&& Nutrient);
    // Stores Nutrient under Key, replacing (and freeing) any value stored there;
    // nullptr removes the value.
    void SetNutrient(const QString& Key, std::unique_ptr<TNutrient> Nutrient);

    // The value per kg feed; 0 when absent; "Energy" and "Protein" localized.
    double GetNutrientValue(const QString& Key) const;
    // GetNutrientValue × 100 / DryMatter; 0 when DryMatter is 0 or below.
    double GetNutrientDMValue(const QString& Key) const;
    // The two values as text: with the catalogue's element for Key
    // FloatToTextNoExponent(GetPrecision, GetFeedDisplayDecimals, value), otherwise
    // fixed notation with precision 5 and 2 decimals, trimmed.
    QString GetNutrientValueText(const QString& Key) const;
    QString GetNutrientDMValueText(const QString& Key) const;
    // The organizer's unit when the feed holds Key and the catalogue has it; else empty.
    QString GetNutrientUnitText(const QString& Key) const;

    // Energy and protein converted from the origin country's default expressions
    // (CountryEPSelection(Origin): a code outside the 14 countries uses the "any other"
    // defaults) into the user's requirement setup; 0 when the feed lacks the nutrient;
    // the stored value unchanged while no requirement setup exists.
    double GetLocalizedEnergyValue() const;
    double GetLocalizedProteinValue() const;
    // Converts the stored energy and protein from CurrentOrigin's default expressions
    // into InitialOrigin's (sources unchanged).
    void ResetEPValuesToInitialOrigin(int CurrentOrigin, int InitialOrigin);

    // In place, on every nutrient: × DryMatter / 100 (per kg DM to per kg feed) and
    // × 100 / DryMatter (per kg feed to per kg DM); nothing changes for DryMatter ≤ 0.
    void ExpressPerKGFeed();
    void ExpressPerKGDM();

    // ---- amino acids ----
    // Adds "Lysine", "MetCys" and "Threonine" with value 0 (nsUserdefined) where missing.
    void AddMissingAminoAcidObjects();
    // ProteinValue × the factor of AminoAcid for the user's protein basis (CP without a
    // setup); 0 for any other name.
    double GetAminoAcidWhenProteinIsChanged(const QString& AminoAcid, double ProteinValue) const;
    // Sets the three amino acids from ProteinValue as user-defined values; adds the
    // missing ones first.
    void SetAminoAcidValues(double ProteinValue);

    // ---- templates ----
    // The template proposed for a new analysed roughage, by its energy per kg DM
    // against the high (0.66) and middle (0.52) limits in feed units NE expressed in
    // the user's national energy system.
    TFeedTemplate FindTemplateTypeForNewFeed() const;
    // Completes the feed from a template feed (LastUpDated now, dry matter when 0,
    // missing nutrients of the active sequence templated or set to a user-defined 0).
    void GetTemplateValues(const TFeed& ATemplateFeed);

    // ---- other queries ----
    // BrandName := the catalogue's name of BrandID, else BrandID as decimal text.
    void SetBrandName();
    QString GetInternationalizationText(TInternationalizationTextType TextSource) const;
    // "[1234]" for VarnholdID 1234.
    QString FeedIDInBrackets() const;
    // A named feed without nutrients.
    bool IsPlaceHolder() const;
    int FeedIcon() const;
    // Calcium / Phosphorus of the stored values; 0 when either is missing or Phosphorus
    // is 0.
    double CaPRatio() const;
    // The dietary cation-anion balance in meq per kg DM ("+123.4", "-56.0") or the
    // translated "NotAvailableTxt".
    QString DCABInFeedText() const;
    // The change detector of the feed windows (32-bit wrapping sum): the length of the
    // name, Trunc(DryMatter × 10), the blanks, digits and ASCII letters of UserText, and
    // Trunc(value × 100) of every nutrient.
    int CheckSumNow() const;
    // Same type, and the same Trunc(× 100) of dry matter and of Calcium and Selenium
    // per kg DM.
    bool IsCompatible(const TFeed& TestFeed) const;

    // ---- the Feed XML element and the stand-alone file ----
    // Appends the Feed element at Indent (children at Indent + 2, nutrients at
    // Indent + 4). Texts are escaped; the lines already in sl are left as they are.
    void FeedAsXML(QStringList& sl, int Indent) const;
    // The element at indent 2 as text, lines ended by CR LF.
    QString FeedAsXMLString() const;
    // The element at indent 0 as text.
    QString ReportValuesAsXML() const;
    // Writes a blank, a carriage return, then FeedAsXMLString.
    void SaveToFile(QTextStream& SaveStream) const;
    // Writes the stand-alone feed file (declaration, the element at indent 2; UTF-8 with
    // byte-order mark, replaced whole). ExpressAsDMValues true means that this feed
    // holds values per kg DM: the file then gets a copy converted to per kg feed; the
    // feed itself never changes. Failure raises ELynvaleException.
    void SaveToXMLFile(const QString& FileName, bool ExpressAsDMValues) const;
    // The item form of the aggregate-object documents (texts escaped).
    void FeedAsTLynvaleXMLObjectXML(QStringList& sl, int Indent) const;

    // Reads a Feed element. An error (an integer element that is empty or no integer,
    // an Updated that is no date, a Nutrient without Name or Source) ends the read
    // where it happened, keeps what was read and shows "Error loading feed " + name +
    // ", ID = " + VarnholdID + CR LF + the error; the result is then false.
    bool LoadFeedFromXMLNode(const QDomElement& FeedNode);
    // "File not found: " + name, or name + " is not a valid Feed-file" (also for a file
    // that does not parse), else LoadFeedFromXMLNode of the root.
    bool LoadFeedFromXMLFile(const QString& Filename);

    // ---- the server's feed record ----
    // Reads the body of the server's answer for one feed: the root's attributes name,
    // description, url, brand_id and the child "content", the Base64 of a Feed document
    // per kg DM, which ends per kg feed. A body or content that is no XML, and a
    // brand_id that is no integer, raise ELynvaleException; the other faults are shown
    // and the read goes on as far as it can.
    void LoadfromVarnholdFeed2(const QByteArray& Response, int RequestedFeedID);

    // ---- the CSV table (";" after every field) ----
    // Clears sl and fills it with the units line and the names line.
    static void CSV_ExcelFeedHeaders(QStringList& sl, bool UseDMValues);
    // The feed's line. An empty UserText is written as "-" (the feed keeps its text).
    // Per kg dry matter, a feed without dry matter leaves its nutrient cells empty.
    // A text field holding ";", a double quote or a line break is written between
    // double quotes with inner quotes doubled.
    QString FeedAsCSV(bool UseDMValues, bool AnalysedNutrientsOnly) const;
    QString FeedAsCSV() const { return FeedAsCSV(false, false); }
    // Reads one line under its names line; the feed then holds values per kg DM.
    // A repeated column name and an Origin or S_ID that is no integer raise
    // ELynvaleException; an empty nutrient field adds nothing.
    void LoadFromStandardCSV(const QString& HeaderString, const QString& FeedString,
                             bool DMValuesUsed);

private:
    // Value × 100 / DryMatter, 0 for DryMatter ≤ 0.
    double PerKgDM(double Value) const;
    // The stored energy per kg DM for the conversions (the stored value for
    // DryMatter ≤ 0) and back.
    double EnergyToPerKgDM(double Value) const;
    double EnergyFromPerKgDM(double Value) const;
    double StoredValue(const QString& Key) const;
    QString ValueText(const QString& Key, double Value) const;
    // Reads the Feed element's children in the order of the file reader; ServerRecord
    // selects the server record's column of the format table.
    void ReadFeedElement(const QDomElement& FeedNode, bool ServerRecord);
    void ReadNutrients(const QDomElement& FeedNode);

    TNutrientOrganizer* FNutrientOrganizer = nullptr;
    TNutrientDict FNutrientDict;
    int FVarnholdID = 0;
    QString FFeedName;
    QString intBrandName;
    int intOrigin = 0;
    TFeedSource intFeedSource = guaranty;
    TFeedType intFeedType = pasture;
    TFeedTemplate intFeedTemplate = TemplateFeed_NotTemplate;
    double intDryMatter = 0.0;
    bool intCarotenRich = false;
    QString intUserText;
    QString intFeedUrl;
    QDateTime intLastUpDated;
    int FBrandID = 0;
    QString FDocumentation;
};
