#pragma once
// Compliance sets: per nutrient an optimum and a maximum factor for each of the two
// compliance levels (strict, safety), read from RequirementCompliances.xml.

#include "foundation/settings/UserPreferences.h"

#include <QDomElement>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class T3RequirementComplianceSet {
public:
    explicit T3RequirementComplianceSet(TRequirementCompliance Compliance) : FComplianceType(Compliance) {}

    TRequirementCompliance ComplianceType() const { return FComplianceType; }
    void SetComplianceType(TRequirementCompliance Value) { FComplianceType = Value; }
    // "Strict" or "Safety".
    QString ComplianceName() const { return GetComplianceName(); }
    QString GetComplianceName() const;

    // Enters the nutrient's factors; an entry already present stays (each table apart).
    void AddNutrientFactors(const QString& Key, double Optfactor, double Maxfactor);
    // The nutrient's factor; 1.0 when the set has none.
    double OptFactor(const QString& Nutrient) const;
    double Maxfactor(const QString& Nutrient) const;
    void SetOptfactor(const QString& Nutrient, double value) { FOptFactorDict[Nutrient] = value; }
    void SetMaxfactor(const QString& Nutrient, double value) { FMaxFactorDict[Nutrient] = value; }
    int NutrientCount() const { return int(FOptFactorDict.size()); }

    // Reads one "Nutrient" element: Name, OptFactor and MaxFactor, the factors in
    // tenths. Fails with EConvertError when a factor is no whole number and with
    // ELynvaleException when a child is missing.
    void FromXMLNode(const QDomElement& XMLNode);
    // One line per nutrient, sorted by name.
    QString ReportValues() const;
    // The sets are never written back.
    void AsXML(QStringList& sl, int Indent) const;

private:
    TRequirementCompliance FComplianceType;
    // Hashed: every requirement and flag looks its nutrient's factors up.
    QHash<QString, double> FOptFactorDict;
    QHash<QString, double> FMaxFactorDict;
};

class T3RequirementComplianceSystem {
public:
    T3RequirementComplianceSystem();

    const QString& BootFileName() const { return FBootFileName; }

    // Reads the sets; the set read last becomes active. A wrong root is reported to
    // the user; sets with an unknown or repeated name and nutrients with unreadable
    // factors are skipped with a line in the error log.
    void LoadFromXMLFile(const QString& FileName);
    // The set of that level becomes active when there is one. Without any set the
    // stand-in set (all factors 1.0) takes that level.
    void SetActiveComplianceSet(TRequirementCompliance Compliance);
    // The active set; never nullptr: without any loaded set, a stand-in set whose
    // factors are all 1.0.
    T3RequirementComplianceSet* ActiveComplianceSet() const;
    // The set of that level, nullptr when absent.
    T3RequirementComplianceSet* FindComplianceSet(TRequirementCompliance Compliance) const;
    // rcStrict when the user's selected system is GfE2014, else rcSafety.
    TRequirementCompliance DefaultRequirementComplianceSystem() const;
    int SystemCount() const { return int(ComplianceSetDictionary.size()); }
    // Appends the names of the levels present, strict first.
    void ComplianceSetNames(QStringList& sl) const;
    QString TestReport() const;

private:
    QString FBootFileName;
    std::map<TRequirementCompliance, std::unique_ptr<T3RequirementComplianceSet>> ComplianceSetDictionary;
    T3RequirementComplianceSet* FActiveComplianceSet = nullptr;
    std::unique_ptr<T3RequirementComplianceSet> FStandInSet;
};

// The program's compliance system; created by start-up, nullptr before.
std::unique_ptr<T3RequirementComplianceSystem>& GRequirementComplianceSystem();
