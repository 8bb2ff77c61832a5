#pragma once
// Nutrient definitions (unit text, decimals) and the catalogue that holds them with
// per-country display names. The program's catalogue comes from the nutrient
// organizer's file; the user's catalogue holds only the elements whose decimals the
// user changed and is stored as UserNutrientInformation.xml.

#include <QDomElement>
#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <set>

// One nutrient definition.
class TNutrientElement {
public:
    TNutrientElement(const QString& baseName, const QString& units, int decimals);

    // Reads the attributes "Name", "Unit" and "Decimals" of a NutrientElement element.
    // EConvertError when "Name" or "Decimals" is missing or "Decimals" is no whole
    // number; a missing "Unit" gives an empty unit.
    static std::unique_ptr<TNutrientElement> CreatefromXMLNode(const QDomElement& nutrientNode);

    // The self-closing element NutrientElement with Name, Unit and Decimals.
    QString GetNutrientElementAsXML() const;

    QString Units() const { return FUnits; }
    void SetUnits(const QString& units) { FUnits = units; }
    QString BaseName() const { return FBaseName; }
    void SetBaseName(const QString& baseName) { FBaseName = baseName; }
    int Dec() const { return FDec; }
    void SetDec(int dec) { FDec = dec; }
    // 0 to 9999, given by TNutrientInfo::AddNutrient; -1 before that.
    int InternalId() const { return FInternalId; }

private:
    friend class TNutrientInfo;
    QString FUnits;
    QString FBaseName;
    int FDec = 0;
    int FInternalId = -1;
};

// A nutrient element catalogue with display names per country code.
class TNutrientInfo {
public:
    TNutrientInfo();
    ~TNutrientInfo();
    TNutrientInfo(const TNutrientInfo&) = delete;
    TNutrientInfo& operator=(const TNutrientInfo&) = delete;

    // Empties the elements, their ids and the country tables.
    void Clear();

    // Stores NE under Key (replacing and freeing an element stored there before) and
    // gives it a fresh random InternalId from 0 to 9999.
    TNutrientElement* AddNutrient(const QString& key, std::unique_ptr<TNutrientElement> ne);

    bool HasNutrientelement(const QString& name) const;
    // The element stored under Name (exact); nullptr when absent.
    TNutrientElement* GetNutrientElement(const QString& name) const;
    int NutrientElementCount() const;
    // The InternalId of the element stored under NutrientName; -1 when absent.
    int GetInternalId(const QString& nutrientName) const;

    int ActiveCountry() const { return FActiveCountry; }
    void SetActiveCountry(int country) { FActiveCountry = country; }
    // True when a display-name table exists for Country.
    bool HasCountryInfo(int country) const;

    // The active country's display name for Name (Name itself when the table lacks it);
    // without a table the element's BaseName; with neither,
    // Name + " has no Nutrient Element".
    QString GetDisplayName(const QString& name) const;
    // The BaseName of the element with that InternalId; empty when there is none.
    QString GetDisplayName(int id) const;
    // The global name behind a display name: "Protein" for protein names, else the
    // active country's entry whose display name equals Str exactly; empty when none
    // (also when the active country has no table).
    QString GetGlobalNutrientName(const QString& str) const;
    // Appends every element's global name, in name order.
    void GetGlobalNutrientNames(QStringList& sl) const;

    // Reads a whole UserNutrientInformation-style file (root "NutrientInfo"). A file
    // that cannot be parsed or has the wrong form gives the message
    // FileName + ": Not valid NutrientElement-file" and reads nothing.
    void LoadNutrientElementsFromXMLFile(const QString& fileName);
    // Reads every NutrientElement child of NutrientInfoNode; names already held are
    // skipped (the first definition wins).
    void LoadNutrientElementsFromXMLNode(const QDomElement& nutrientInfoNode);
    // Reads the Country children of a NutrientNames element. A country code already
    // present or a global name repeated within one country is an ELynvaleException
    // that ends the load (what was stored before stays); a code that is no whole
    // number an EConvertError.
    void LoadCountryNutrientNamesFromXMLNode(const QDomElement& nutrientNamesNode);
    // The same from a whole file with root "NutrientNames"; a wrong form gives a message.
    void LoadCountryNutrientNamesFromXMLFile(const QString& fileName);

    void GetNutrientElementsAsXML(QStringList& sl, int indent) const;
    void GetNutrientInfoAsXML(QStringList& sl, int indent) const;
    // XML declaration and the NutrientInfo block, UTF-8; this writes
    // UserNutrientInformation.xml. ELynvaleException when the file cannot be written
    // (an existing file then stays as it was).
    void SaveNutrientElementsToFile(const QString& fileName) const;
    // The NutrientInfo and NutrientNames blocks without declaration, UTF-8.
    void SaveNutrientInfoToFile(const QString& fileName) const;

    // The display-name table of Country (empty when there is none).
    QMap<QString, QString> CountryNutrientNames(int country) const;

private:
    std::map<QString, std::unique_ptr<TNutrientElement>> FNutrientDict;
    std::map<int, TNutrientElement*> FNutrientByID;
    std::set<int> FNutrientKeys;
    std::map<int, QMap<QString, QString>> FCountryNutrientNames;
    int FActiveCountry = 0;
};
