#pragma once
// Energy and protein expressions (DE/ME/NE in Mcal, MJ or feed units; CP or DCP),
// the conversions between them, and each country's default expression and offered
// requirement systems.

#include "nutrition/common/FeedConst.h"
#include "nutrition/requirements/uRequirementSystems.h"

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <map>

enum TEnergyBasis { DE, ME, NE };
enum TEnergyUnit { MCal, MJ, fe };
enum TProteinCalculationSystem { CP, DCP };

// Stored names, in enumeration order.
inline constexpr std::array<const char*, 3> EnergyBasisNames = {"DE", "ME", "NE"};
inline constexpr std::array<const char*, 3> EnergyUnitNames = {"MCal", "MJ", "FU"};
inline constexpr std::array<const char*, 2> ProteinSystemNames = {"CP", "DCP"};

QString EnergyBasisName(TEnergyBasis Basis);
QString EnergyUnitName(TEnergyUnit Unit);
QString ProteinSystemName(TProteinCalculationSystem System);

// Lookups ignore letter case; ME, MJ and CP when no name matches.
TEnergyBasis EnergyBasisFromName(const QString& Name);
TEnergyUnit EnergyUnitFromName(const QString& Name);
TProteinCalculationSystem ProteinSystemFromName(const QString& Name);

// Megajoules that make one feed unit on an energy basis: DE 12.5, ME 11.7, NE 9.414.
double BarleyScalingValue(TEnergyBasis Basis);

// An energy value with its expression. EFactor is the quantity the value refers to.
class T3EnergyObject {
public:
    // DE, MCal, factor 1, value 0.
    T3EnergyObject() = default;
    T3EnergyObject(TEnergyBasis ABasis, TEnergyUnit AUnit, double AFactor, double AValue)
        : EBasis(ABasis), EUnit(AUnit), EFactor(AFactor), EValue(AValue) {}
    // Parsed from an energy-protein string such as "NE FU 1 DCP"; value 0.
    // Fails with EConvertError when the string holds no digit.
    explicit T3EnergyObject(const QString& ADefaultCountryEPString);

    // The XML attributes Basis, Unit and Factor.
    QString Attributes() const;
    // Reads Basis, Unit and Factor when present.
    void LoadFromNode(const QDomElement& Node);
    // Unit name, a blank and the basis name, as "MJ ME".
    QString UnitBasisDescription() const;
    QString Description() const;
    QString FullDescription() const;
    double BarleyScalingValue() const { return ::BarleyScalingValue(EBasis); }

    TEnergyBasis EBasis = DE;
    TEnergyUnit EUnit = MCal;
    double EFactor = 1.0;
    double EValue = 0.0;
};

// A protein value with its protein system.
class T3ProteinObject {
public:
    T3ProteinObject() = default;
    T3ProteinObject(TProteinCalculationSystem ABasis, double AValue)
        : FProteinBasis(ABasis), FProteinValue(AValue) {}
    // DCP when the string contains "DCP", else CP; value 0.
    explicit T3ProteinObject(const QString& ADefaultCountryEPString);

    TProteinCalculationSystem ProteinBasis() const { return FProteinBasis; }
    void SetProteinBasis(TProteinCalculationSystem Value) { FProteinBasis = Value; }
    double ProteinValue() const { return FProteinValue; }
    void SetProteinValue(double Value) { FProteinValue = Value; }

    // The basis becomes the system named by the string's last word.
    void LoadFromEPString(const QString& ACountryDefaultEPString);
    QString Attributes() const;
    void LoadFromNode(const QDomElement& Node);
    QString UnitBasisDescription() const { return ProteinSystemName(FProteinBasis); }
    QString Description() const;
    QString FullDescription() const;

private:
    TProteinCalculationSystem FProteinBasis = CP;
    double FProteinValue = 0.0;
};

// A feed energy value converted into Target's expression; also stored in Target.EValue.
double ConvertEnergyValue(const T3EnergyObject& Source, T3EnergyObject& Target);
// The same for a horse's energy requirement (other net-energy factors).
double ConvertEnergyRequirement(const T3EnergyObject& Source, T3EnergyObject& Target);
// The roughage conversion through metabolizable energy; factors are not applied
// and Target keeps its value unless the two expressions are equal.
double ConvertFeedEnergyByRegression(TFeedType FeedType, const T3EnergyObject& Source,
                                     T3EnergyObject& Target);
// A feed's protein value converted into Target's protein system; never negative.
double ConvertFeedProteinByRegression(TFeedType FeedType, const T3ProteinObject& Source,
                                      const T3ProteinObject& Target);
// A horse's protein requirement converted into Target's protein system; never negative.
double ConvertRequirementProteinValue(const T3ProteinObject& Source, const T3ProteinObject& Target);

// What a country offers: the requirement systems, the default system and the
// default energy-protein string.
class T3CountryEPSelection {
public:
    // Filled from the country table; a code outside the table gets the "any other" row.
    explicit T3CountryEPSelection(int Country);

    int CountryID() const { return FCountryID; }
    const QList<T3RequirementType>& AvailableRequirements() const { return FAvailableRequirements; }
    QList<T3RequirementType>& AvailableRequirements() { return FAvailableRequirements; }
    const QString& CountryDefaultEPString() const { return FCountryDefaultEPString; }
    T3RequirementType CountryDefaultRequirementType() const { return FCountryDefaultRequirementType; }
    void SetCountryDefaultRequirementType(T3RequirementType Value) { FCountryDefaultRequirementType = Value; }
    TProteinCalculationSystem GetCountryDefaultProteinCalculationSystem() const;

    void AsXML(int indent, QStringList& sl) const;
    // Reads a "Country" and an "Available" child when present (appending systems).
    void LoadFromNode(const QDomElement& SetupNode);
    QString ReportEPSelection() const;

private:
    int FCountryID = 0;
    QList<T3RequirementType> FAvailableRequirements;
    QString FCountryDefaultEPString;
    T3RequirementType FCountryDefaultRequirementType = rtnrc2007;
};

// The selection of each of the 14 countries, built once and never changed.
const std::map<int, T3CountryEPSelection>& GCountryEPSelections();
// The country's selection; for a code without an entry the "any other" selection.
T3CountryEPSelection CountryEPSelection(int Country);
// True when the two countries' default strings are equal without regard to case.
bool SameCountryDefaultEPString(int CountryA, int CountryB);

// The default energy expression (value 0) and protein system of each requirement system.
const std::map<T3RequirementType, T3EnergyObject>& GRequirementTypeEnergyObjects();
const std::map<T3RequirementType, T3ProteinObject>& GRequirementTypeProteinObjects();

// One attribute per item, "Value0", "Value1", ..., valued with the stored names.
QString RequirementTypeListAttributes(const QList<T3RequirementType>& List);
// Appends the systems of the attributes "Value0" ... of Node; unknown names are
// skipped with a line in the error log.
void RequirementTypeListFromAttributes(const QDomElement& Node, QList<T3RequirementType>& List);
// Reads the child element "Country" of Node into Country when it is there; a text that is
// no country code raises EConvertError.
void ReadCountryElement(const QDomElement& Node, int& Country);
