#pragma once
// The user's choice of requirement system, requirement country and the energy and
// protein expressions in which values are shown; always derived from a country's
// selection.

#include "nutrition/requirements/uEnergyProtein.h"
#include "nutrition/requirements/uRequirementSystems.h"

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class T3UserRequirementSetup {
public:
    // No systems offered; energy DE MCal factor 1, protein CP; the boot file in the
    // temp folder.
    T3UserRequirementSetup();

    const QList<T3RequirementType>& AvailableRequirements() const { return FAvailableRequirements; }
    T3RequirementType RequirementType() const { return FSelectedRequirement; }
    void SetRequirementType(T3RequirementType Value) { FSelectedRequirement = Value; }
    // The energy expression shown; every displayed conversion overwrites its value.
    T3EnergyObject& EnergyOutput() { return FSelectedEnergyOutput; }
    const T3EnergyObject& EnergyOutput() const { return FSelectedEnergyOutput; }
    T3ProteinObject& ProteinOutput() { return FSelectedProteinOutput; }
    const T3ProteinObject& ProteinOutput() const { return FSelectedProteinOutput; }
    int SelectedRequirementsCountry() const { return FSelectedRequirementsCountry; }
    void SetSelectedRequirementsCountry(int Value) { FSelectedRequirementsCountry = Value; }
    const QString& BootFileName() const { return FBootfileName; }

    // Offered systems, selected system, country and both expressions from the selection.
    void LoadFromCountryEPSelection(const T3CountryEPSelection& CountryEPSelection);
    // Appends the stored names of the offered systems, in list order.
    void GetRequirementNames(QStringList& sl) const;
    void AsXML(int indent, QStringList& sl) const;
    QString ReportUserRequirementSetupAsXML() const;
    // Writes the setup; a failure is reported to the user and otherwise ignored.
    void SaveToFile(const QString& FileName) const;
    // Reads the root "UserRequirementSetup" or the root's child of that name.
    void LoadFromFile(const QString& FileName);
    void LoadFromNode(const QDomElement& SetupNode);
    // "Country, MJ ME, DCP" (protein "pcvRP" for DCP in country 49).
    QString ReportUserRequirementSetup() const;

private:
    QList<T3RequirementType> FAvailableRequirements;
    T3RequirementType FSelectedRequirement = rtnrc2007;
    T3EnergyObject FSelectedEnergyOutput;
    T3ProteinObject FSelectedProteinOutput;
    int FSelectedRequirementsCountry = 0;
    QString FBootfileName;
};

// The program's setup; created by start-up, nullptr before.
std::unique_ptr<T3UserRequirementSetup>& GUserRequirementSetup();

// A new setup from the selection of Country; a code outside the 14 countries
// gets the "any other" selection.
std::unique_ptr<T3UserRequirementSetup> CreateUserRequirementSetup(int Country);
// The same for the signed-in account's country.
std::unique_ptr<T3UserRequirementSetup> CreateUserRequirementSetup();

// The setup, the active requirement system and the compliance set in one line.
QString RequirementSetupSummaryText();
// The setup, then the requirement system and the user's compliance level.
QString RequirementSetupCalculationText();
