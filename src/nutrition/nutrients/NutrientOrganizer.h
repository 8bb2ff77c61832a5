#pragma once
// The program's nutrient catalogue: the nutrient schemas, the element catalogue with
// per-country display names (from NutrientOrganizer.xml), and the user's own elements
// (the decimals the user chose). It decides how a nutrient is named, which unit it
// carries and with how many decimals its values are shown; for energy and protein the
// answer follows the user's requirement setup (GUserRequirementSetup).
//
// NutrientOrganizer.xml: root "NutrientOrganizer" with the children "NutrientInfo",
// "NutrientNames" and "NutrientSchemas", in any order.

#include "nutrition/nutrients/NutrientInformation.h"
#include "nutrition/nutrients/NutrientSchema.h"

#include <QDomElement>
#include <QString>
#include <QStringList>

#include <memory>

class TNutrientOrganizer {
public:
    TNutrientOrganizer();
    ~TNutrientOrganizer();
    TNutrientOrganizer(const TNutrientOrganizer&) = delete;
    TNutrientOrganizer& operator=(const TNutrientOrganizer&) = delete;

    // "NutrientOrganizer.xml" (kept in the offline folder).
    QString BootFileName() const { return FBootFileName; }
    TNutrientSchemas& NutrientSchemas() { return *FNutrientSchemas; }
    const TNutrientSchemas& NutrientSchemas() const { return *FNutrientSchemas; }
    // The program's catalogue; its active country is the organizer's.
    TNutrientInfo& NutrientInformation() { return *FNutrientInformation; }
    const TNutrientInfo& NutrientInformation() const { return *FNutrientInformation; }
    // The user's catalogue: the elements whose decimals the user changed.
    TNutrientInfo& UserNutrientInformation() { return *FUserNutrientInformation; }
    const TNutrientInfo& UserNutrientInformation() const { return *FUserNutrientInformation; }

    // Reads NutrientOrganizer.xml. A file that cannot be read, parsed or whose content
    // is malformed gives the message "Not valid NutrientOrganizer-file" with the file
    // name and the reason; a wrong root FileName + ": Not valid NutrientOrganizer-file".
    void LoadfromXMLFile(const QString& FileName);
    // Reads the three children of a NutrientOrganizer element; a missing child gives
    // "NutrientInfo Missing", "NutrientNames Missing" or "NutrientSchemas Missing" and
    // the others are still read. Malformed content raises ELynvaleException.
    void LoadfromXMLNode(const QDomElement& NutrientOrganizerNode);
    void GetNutrientOrganizerAsXML(QStringList& sl, int Indent) const;
    // GetNutrientOrganizerAsXML at indent 0 as UTF-8 text (through a temporary file).
    void SaveToXMLFile(const QString& FileName) const;

    int GetActiveCountry() const;
    void SetActiveCountry(int CountryNo);
    // The country becomes active only when the catalogue has display names for it;
    // the schema only when a schema of that name exists.
    void SetActiveParameters(int Country, const QString& SchemaName);

    // Appends the nutrients of the active schema in order (nothing when it is missing).
    void GetNutrientSequence(QStringList& sl) const;
    // Appends the nutrients of the schema "AllNutrients" (nothing when it is missing).
    void GetAllNutrientsSequence(QStringList& sl) const;
    // The active schema's XML form at indent 0.
    void GetNutrientSequenceAsXML(QStringList& sl) const;
    // sl := GetName of every nutrient of the active schema, in order.
    void GetNutrientSequenceForActiveCountry(QStringList& sl) const;

    bool HasNutrientElement(const QString& Key) const;
    QString GetGlobalNutrientName(const QString& NutrientName) const;

    // The display name; "Protein" is named by the setup's protein system and
    // requirement country (without a setup like any other key).
    QString GetName(const QString& Key) const;
    // The unit text; "Energy" follows the setup's energy unit (without a setup like
    // any other key); empty for a key the catalogue lacks.
    QString GetUnit(const QString& Key) const;
    // The catalogue's decimals; 2 for an empty or unknown key; "Energy" with a setup:
    // 2 in feed units, else 1.
    int GetDec(const QString& Key) const;
    // GetDec, unless the user's catalogue holds the key.
    int GetUserDecimals(const QString& Key) const;
    // Significant digits: 3 with user-selected digits or for "Protein" and "Energy",
    // else 2.
    int GetPrecision(const QString& Key) const;
    // Decimals in feed tables: the larger of a fixed value per nutrient and
    // GetUserDecimals.
    int GetFeedDisplayDecimals(const QString& Key) const;
    // The value to GetPrecision significant digits with GetUserDecimals decimals
    // ("Energy": 1 decimal in MCal and MJ, 2 in feed units); precision 4 and 2
    // decimals for a key the catalogue lacks. No blanks around it.
    QString NutrientValueString(const QString& Key, double Value) const;
    // NutrientValueString, a blank, GetUnit.
    QString NutrientValueUnitString(const QString& Key, double Value) const;

private:
    QString FBootFileName;
    std::unique_ptr<TNutrientSchemas> FNutrientSchemas;
    std::unique_ptr<TNutrientInfo> FNutrientInformation;
    std::unique_ptr<TNutrientInfo> FUserNutrientInformation;
};

// The program's organizer; created and loaded by start-up, nullptr before.
std::unique_ptr<TNutrientOrganizer>& GNutrientOrganizer();
