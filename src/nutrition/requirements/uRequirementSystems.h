#pragma once
// The requirement systems and their equations: per system, per nutrient and per
// animal category one equation text, read from LynvaleT3Requirements.xml. The
// texts are stored and handed out unchanged; the horse register evaluates them.

#include "foundation/translation/HorseConst.h"
#include "nutrition/requirements/uEquationProgram.h"

#include <QDomElement>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// The published requirement systems, in their fixed order.
enum T3RequirementType { rtnrc2007, rtnordic, rtinra, rtdutch, rtgfe2014 };

inline constexpr T3RequirementType AllRequirementTypes[] = {rtnrc2007, rtnordic, rtinra, rtdutch,
                                                            rtgfe2014};

// The stored name of a system: "NRC2007", "NORDIC", "INRA", "CBV", "GfE2014".
QString RequirementTypeName(T3RequirementType Type);
// The system whose stored name equals Name (letters a to z without regard to
// case); rtnrc2007 when none does.
T3RequirementType RequirementTypeFromName(const QString& Name);
// As RequirementTypeFromName, but tells whether a stored name matched at all.
bool TryRequirementTypeFromName(const QString& Name, T3RequirementType& Type);
// Appends the five stored names in enumeration order.
void AddRequirementTypeNames(QStringList& Strings);

// One equation text, exactly as stored, and its compiled program (made at the first
// evaluation and kept until the text changes).
class T3NutrientEquation {
public:
    T3NutrientEquation() = default;
    explicit T3NutrientEquation(const QString& Equation) : FEquation(Equation) {}

    const QString& Equation() const { return FEquation; }
    void SetEquation(const QString& Value)
    {
        FEquation = Value;
        FProgram.reset();
    }
    // The compiled text; nullptr when the text is blank.
    const TEquationProgram* Program() const;

    // The element's text becomes the equation.
    void FromXMLNode(const QDomElement& XMLNode);
    // Indent blanks and an element "Equation" holding the text.
    void AsXML(QStringList& sl, int Indent) const;

private:
    QString FEquation;
    mutable std::shared_ptr<const TEquationProgram> FProgram;
};

// The equations of one nutrient, at most one per animal category.
class T3NutrientRequirement {
public:
    T3NutrientRequirement() = default;
    explicit T3NutrientRequirement(const QString& Nutrient) : FNutrient(Nutrient) {}

    const QString& Nutrient() const { return FNutrient; }

    bool HasCategory(TAnimalCategory AnimalCategory) const;
    // The category's equation text; empty when it has none.
    QString FindEquation(TAnimalCategory AnimalCategory) const;
    // The category's compiled equation; nullptr when it has none or a blank one.
    const TEquationProgram* FindProgram(TAnimalCategory AnimalCategory) const;
    // Stores a copy of Equation's text for the category, replacing an earlier one.
    void AddEquation(TAnimalCategory AnimalCategory, const T3NutrientEquation& Equation);
    QString Description() const;
    // The number of categories that have an equation.
    int NutrientCount() const { return int(FNutrientEquationDictionary.size()); }

    // Reads the "Equation" children of a "Nutrient" element.
    void FromXMLNode(const QDomElement& XMLNode);
    void AsXML(QStringList& sl, int Indent) const;

private:
    std::map<TAnimalCategory, T3NutrientEquation> FNutrientEquationDictionary;
    QString FNutrient;
};

// The equations of one requirement system, keyed by global nutrient name (exact).
class T3Requirement {
public:
    T3Requirement() = default;
    explicit T3Requirement(T3RequirementType RequirementType) : FRequirementType(RequirementType) {}

    T3RequirementType RequirementType() const { return FRequirementType; }
    void SetRequirementType(T3RequirementType Value) { FRequirementType = Value; }
    QString RequirementName() const { return GetRequirementName(); }
    QString GetRequirementName() const { return RequirementTypeName(FRequirementType); }
    QString GetDescription() const { return GetRequirementName(); }

    // The nutrient's equations, nullptr when absent.
    T3NutrientRequirement* FindRequirement(const QString& Key) const;
    bool HasNutrient(const QString& Nutrient) const;
    // Stores the nutrient's equations under its name; false (and nothing stored)
    // when the name is empty or already present.
    bool AddNutrientRequirement(std::unique_ptr<T3NutrientRequirement> NutrientRequirement);
    int NutrientCount() const { return int(FNutrientRequirementDictionary.size()); }

    // The equation of that nutrient and category; empty when there is none.
    QString GetNutrientEquation(const QString& NutrientName, TAnimalCategory ac) const;
    // Its compiled program; nullptr when there is none or a blank one.
    const TEquationProgram* GetNutrientProgram(const QString& NutrientName, TAnimalCategory ac) const;
    // Appends "name = equation" for each name of NutrientList, in order.
    void GetNutrientEquationValuePairs(TAnimalCategory ac, const QStringList& NutrientList,
                                       QStringList& sl) const;
    // Appends "category display name = equation" for the six categories.
    void GetCategoryEquationValuePairs(const QString& NutrientName, QStringList& sl) const;

    // Reads the "Nutrients" child of a "Requirement" element (or of a
    // "RequirementSystem" root holding one system's nutrients).
    void FromXMLNode(const QDomElement& XMLNode);
    void AsXML(QStringList& sl, int Indent) const;
    // Reads a file whose root "RequirementSystem" names one system and holds its
    // "Nutrients"; a wrong root is reported and nothing is read.
    void LoadFromXMLFile(const QString& FileName);

private:
    std::map<QString, std::unique_ptr<T3NutrientRequirement>> FNutrientRequirementDictionary;
    // The same by hash: every requirement looks its nutrient up.
    QHash<QString, T3NutrientRequirement*> FNutrientLookup;
    T3RequirementType FRequirementType = rtnrc2007;
};

// The catalogue of requirement systems, at most one per type.
class T3RequirementSystem {
public:
    T3RequirementSystem() = default;
    explicit T3RequirementSystem(const QString& ARequirementSystemName)
        : FRequirementSystemName(ARequirementSystemName) {}

    const QString& RequirementSystemName() const { return FRequirementSystemName; }

    // The requirement of that type, nullptr when absent.
    T3Requirement* FindRequirement(T3RequirementType RequirementType) const;
    T3Requirement* GetRequirement(const QString& RequirementName) const;
    // Stores Requirement under Key, releasing one stored there before.
    void AddRequirement(T3RequirementType Key, std::unique_ptr<T3Requirement> Requirement);
    int RequirementCount() const { return int(FRequirementDictionary.size()); }
    // Appends the stored names of the types present, in enumeration order.
    void GetRequirementNames(QStringList& sl) const;
    QString GetDescription() const;

    T3Requirement* ActiveRequirement() const { return FActiveRequirement; }
    // Makes the catalogue's own requirement of Value's type active, or none when
    // the catalogue has no requirement of that type (or Value is nullptr).
    void SetActiveRequirement(const T3Requirement* Value);

    // The "NRC2007" equation of that nutrient and category; empty when missing.
    QString GetNrcFallback(const QString& Nutrient, TAnimalCategory ac) const;
    // Its compiled program; nullptr when missing or blank.
    const TEquationProgram* GetNrcFallbackProgram(const QString& Nutrient, TAnimalCategory ac) const;

    // Reads LynvaleT3Requirements.xml. A wrong root is reported and nothing is
    // read; unknown system names, unknown category keys and repeated systems or
    // nutrients are skipped with a line in the error log.
    void LoadFromXMLFile(const QString& FileName);
    // Reads the "Requirements" of a "RequirementSystem" element and notes each
    // system read in the program log.
    void FromXMLNode(const QDomElement& XMLNode, int DataVersion);
    void AsXML(QStringList& sl, int Indent) const;
    // Writes the catalogue (UTF-8, whole file replaced at once); notes it in the
    // program log. Fails with ELynvaleException when the file cannot be written.
    void SaveToXMLFile(const QString& FileName) const;

private:
    void ReadRequirements(const QDomElement& RequirementsElement, const QString& Source,
                          bool LogLoaded);

    std::map<T3RequirementType, std::unique_ptr<T3Requirement>> FRequirementDictionary;
    T3Requirement* FActiveRequirement = nullptr;
    QString FRequirementSystemName;
};

// The program's catalogue; created by start-up, empty (nullptr) before.
std::unique_ptr<T3RequirementSystem>& GRequirementSystem();
