#include "uRequirementSystems.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/core/ProgramState.h"
#include "foundation/text/LineEnds.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/uLogs.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"

#include "foundation/core/SafeFiles.h"

#include <QDomDocument>

std::unique_ptr<T3RequirementSystem>& GRequirementSystem()
{
    static std::unique_ptr<T3RequirementSystem> holder;
    static const bool resetRegistered = RegisterProgramStateReset([] { holder.reset(); });
    (void)resetRegistered;
    return holder;
}

namespace {

const char* const RequirementTypeNames[] = {"NRC2007", "NORDIC", "INRA", "CBV", "GfE2014"};

const TAnimalCategory AllAnimalCategories[] = {acYoung,    acMaintenance, acTraining,
                                               acPregnant, acLactating,   acBreedingMale};

// Upper-cases the letters a to z only, for name lookups.
QString FoldAToZ(const QString& Text)
{
    QString s = Text;
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return s;
}

// The category whose key name equals Key exactly; false when none does.
bool TryAnimalCategoryFromKey(const QString& Key, TAnimalCategory& Category)
{
    for (TAnimalCategory ac : AllAnimalCategories)
        if (AnimalCategoryKeyName(ac) == Key) {
            Category = ac;
            return true;
        }
    return false;
}

// Parses FileName; the document element, or a null element when the file cannot
// be read or is no XML.
QDomElement ReadDocumentElement(const QString& FileName, QDomDocument& Doc)
{
    if (!LoadXmlDocumentFromFile(FileName, Doc))
        return {};
    return Doc.documentElement();
}

QString SystemChildText(const QDomElement& Node, const QString& Name)
{
    return Node.firstChildElement(Name).text();
}

}  // namespace

QString RequirementTypeName(T3RequirementType Type)
{
    return QString::fromLatin1(RequirementTypeNames[int(Type)]);
}

bool TryRequirementTypeFromName(const QString& Name, T3RequirementType& Type)
{
    const QString folded = FoldAToZ(Name);
    for (T3RequirementType t : AllRequirementTypes)
        if (FoldAToZ(RequirementTypeName(t)) == folded) {
            Type = t;
            return true;
        }
    return false;
}

T3RequirementType RequirementTypeFromName(const QString& Name)
{
    T3RequirementType t = rtnrc2007;
    TryRequirementTypeFromName(Name, t);
    return t;
}

void AddRequirementTypeNames(QStringList& Strings)
{
    for (T3RequirementType t : AllRequirementTypes)
        Strings << RequirementTypeName(t);
}

// ---- T3NutrientEquation ----

void T3NutrientEquation::FromXMLNode(const QDomElement& XMLNode) { SetEquation(XMLNode.text()); }

const TEquationProgram* T3NutrientEquation::Program() const
{
    if (!FProgram) {
        if (FEquation.trimmed().isEmpty())
            return nullptr;
        FProgram = std::make_shared<const TEquationProgram>(FEquation);
    }
    return FProgram.get();
}

void T3NutrientEquation::AsXML(QStringList& sl, int Indent) const
{
    sl << XmlIndent(Indent) + XmlElement(QStringLiteral("Equation"), FEquation);
}

// ---- T3NutrientRequirement ----

bool T3NutrientRequirement::HasCategory(TAnimalCategory AnimalCategory) const
{
    return FNutrientEquationDictionary.count(AnimalCategory) > 0;
}

QString T3NutrientRequirement::FindEquation(TAnimalCategory AnimalCategory) const
{
    auto it = FNutrientEquationDictionary.find(AnimalCategory);
    return it == FNutrientEquationDictionary.end() ? QString() : it->second.Equation();
}

const TEquationProgram* T3NutrientRequirement::FindProgram(TAnimalCategory AnimalCategory) const
{
    auto it = FNutrientEquationDictionary.find(AnimalCategory);
    return it == FNutrientEquationDictionary.end() ? nullptr : it->second.Program();
}

void T3NutrientRequirement::AddEquation(TAnimalCategory AnimalCategory,
                                        const T3NutrientEquation& Equation)
{
    FNutrientEquationDictionary[AnimalCategory].SetEquation(Equation.Equation());
}

QString T3NutrientRequirement::Description() const
{
    return QStringLiteral("NutrientRequirement ") + FNutrient;
}

void T3NutrientRequirement::FromXMLNode(const QDomElement& XMLNode)
{
    for (QDomElement e = XMLNode.firstChildElement(QStringLiteral("Equation")); !e.isNull();
         e = e.nextSiblingElement()) {
        if (!e.hasAttribute(QStringLiteral("Key")))
            continue;
        const QString key = e.attribute(QStringLiteral("Key"));
        TAnimalCategory ac = acYoung;
        if (!TryAnimalCategoryFromKey(key, ac)) {
            ErrorLog(QStringLiteral("Requirement equation of %1 skipped: unknown animal category \"%2\"")
                         .arg(FNutrient, key));
            continue;
        }
        const QString value = e.attribute(QStringLiteral("Value"));
        if (value.isEmpty())
            continue;
        AddEquation(ac, T3NutrientEquation(value));
    }
}

void T3NutrientRequirement::AsXML(QStringList& sl, int Indent) const
{
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("Nutrient"));
    sl << XmlIndent(Indent + 2) + XmlElement(QStringLiteral("Name"), FNutrient);
    for (const auto& [ac, equation] : FNutrientEquationDictionary)
        sl << XmlIndent(Indent + 2) + XmlStartTagOpen(QStringLiteral("Equation"))
                  + XmlAttribute(QStringLiteral("Key"), AnimalCategoryKeyName(ac))
                  + XmlAttribute(QStringLiteral("Value"), equation.Equation())
                  + XmlEmptyTagClose();
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("Nutrient"));
}

// ---- T3Requirement ----

T3NutrientRequirement* T3Requirement::FindRequirement(const QString& Key) const { return FNutrientLookup.value(Key); }

bool T3Requirement::HasNutrient(const QString& Nutrient) const { return FNutrientLookup.contains(Nutrient); }

bool T3Requirement::AddNutrientRequirement(std::unique_ptr<T3NutrientRequirement> NutrientRequirement)
{
    if (!NutrientRequirement || NutrientRequirement->Nutrient().isEmpty()
        || HasNutrient(NutrientRequirement->Nutrient()))
        return false;
    const QString key = NutrientRequirement->Nutrient();
    FNutrientLookup.insert(key, NutrientRequirement.get());
    FNutrientRequirementDictionary.emplace(key, std::move(NutrientRequirement));
    return true;
}

QString T3Requirement::GetNutrientEquation(const QString& NutrientName, TAnimalCategory ac) const
{
    const T3NutrientRequirement* nr = FindRequirement(NutrientName);
    return nr ? nr->FindEquation(ac) : QString();
}

const TEquationProgram* T3Requirement::GetNutrientProgram(const QString& NutrientName, TAnimalCategory ac) const
{
    const T3NutrientRequirement* nr = FindRequirement(NutrientName);
    return nr ? nr->FindProgram(ac) : nullptr;
}

void T3Requirement::GetNutrientEquationValuePairs(TAnimalCategory ac, const QStringList& NutrientList,
                                                  QStringList& sl) const
{
    for (const QString& name : NutrientList)
        sl << name + QStringLiteral(" = ") + GetNutrientEquation(name, ac);
}

void T3Requirement::GetCategoryEquationValuePairs(const QString& NutrientName, QStringList& sl) const
{
    for (TAnimalCategory ac : AllAnimalCategories)
        sl << AnimalCategoryName(ac) + QStringLiteral(" = ") + GetNutrientEquation(NutrientName, ac);
}

void T3Requirement::FromXMLNode(const QDomElement& XMLNode)
{
    const QDomElement nutrients = XMLNode.firstChildElement(QStringLiteral("Nutrients"));
    if (nutrients.isNull())
        return;
    for (QDomElement e = nutrients.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = SystemChildText(e, QStringLiteral("Name"));
        auto nr = std::make_unique<T3NutrientRequirement>(name);
        nr->FromXMLNode(e);
        if (name.isEmpty())
            continue;
        if (HasNutrient(name)) {
            ErrorLog(QStringLiteral("Requirement %1: repeated nutrient \"%2\" skipped")
                         .arg(GetRequirementName(), name));
            continue;
        }
        AddNutrientRequirement(std::move(nr));
    }
}

void T3Requirement::AsXML(QStringList& sl, int Indent) const
{
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("Requirement"));
    sl << XmlIndent(Indent + 2) + XmlElement(QStringLiteral("Name"), GetRequirementName());
    sl << XmlIndent(Indent + 2) + XmlOpenTag(QStringLiteral("Nutrients"));
    for (const auto& [name, nr] : FNutrientRequirementDictionary)
        nr->AsXML(sl, Indent + 4);
    sl << XmlIndent(Indent + 2) + XmlCloseTag(QStringLiteral("Nutrients"));
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("Requirement"));
}

void T3Requirement::LoadFromXMLFile(const QString& FileName)
{
    QDomDocument doc;
    const QDomElement root = ReadDocumentElement(FileName, doc);
    if (root.isNull() || root.tagName() != QLatin1String("RequirementSystem")) {
        UserNotifier().ShowMessage(FileName + QStringLiteral(": ") + T("NotARequirementSystemFileTxt"));
        return;
    }
    const QString name = SystemChildText(root, QStringLiteral("Name"));
    T3RequirementType t = rtnrc2007;
    if (!TryRequirementTypeFromName(name, t)) {
        ErrorLog(QStringLiteral("%1: unknown requirement system \"%2\", nothing read").arg(FileName, name));
        return;
    }
    FRequirementType = t;
    FromXMLNode(root);
}

// ---- T3RequirementSystem ----

T3Requirement* T3RequirementSystem::FindRequirement(T3RequirementType RequirementType) const
{
    auto it = FRequirementDictionary.find(RequirementType);
    return it == FRequirementDictionary.end() ? nullptr : it->second.get();
}

T3Requirement* T3RequirementSystem::GetRequirement(const QString& RequirementName) const
{
    return FindRequirement(RequirementTypeFromName(RequirementName));
}

void T3RequirementSystem::AddRequirement(T3RequirementType Key, std::unique_ptr<T3Requirement> Requirement)
{
    auto it = FRequirementDictionary.find(Key);
    if (it != FRequirementDictionary.end() && FActiveRequirement == it->second.get())
        FActiveRequirement = nullptr;
    FRequirementDictionary[Key] = std::move(Requirement);
}

void T3RequirementSystem::GetRequirementNames(QStringList& sl) const
{
    for (const auto& [type, requirement] : FRequirementDictionary)
        sl << RequirementTypeName(type);
}

QString T3RequirementSystem::GetDescription() const
{
    QString s = QStringLiteral("RequirementSystem ") + FRequirementSystemName + u'\n';
    QStringList names;
    GetRequirementNames(names);
    for (const QString& n : names)
        s += n + u'\n';
    return s;
}

void T3RequirementSystem::SetActiveRequirement(const T3Requirement* Value)
{
    FActiveRequirement = Value ? FindRequirement(Value->RequirementType()) : nullptr;
}

QString T3RequirementSystem::GetNrcFallback(const QString& Nutrient, TAnimalCategory ac) const
{
    const T3Requirement* nrc = FindRequirement(rtnrc2007);
    return nrc ? nrc->GetNutrientEquation(Nutrient, ac) : QString();
}

const TEquationProgram* T3RequirementSystem::GetNrcFallbackProgram(const QString& Nutrient, TAnimalCategory ac) const
{
    const T3Requirement* nrc = FindRequirement(rtnrc2007);
    return nrc ? nrc->GetNutrientProgram(Nutrient, ac) : nullptr;
}

void T3RequirementSystem::ReadRequirements(const QDomElement& RequirementsElement, const QString& Source,
                                           bool LogLoaded)
{
    for (QDomElement e = RequirementsElement.firstChildElement(QStringLiteral("Requirement")); !e.isNull();
         e = e.nextSiblingElement()) {
        const QString name = SystemChildText(e, QStringLiteral("Name"));
        T3RequirementType t = rtnrc2007;
        if (!TryRequirementTypeFromName(name, t)) {
            ErrorLog(QStringLiteral("%1: unknown requirement system \"%2\" skipped").arg(Source, name));
            continue;
        }
        if (FindRequirement(t)) {
            ErrorLog(QStringLiteral("%1: repeated requirement system \"%2\" skipped").arg(Source, name));
            continue;
        }
        auto requirement = std::make_unique<T3Requirement>(t);
        requirement->FromXMLNode(e);
        if (LogLoaded)
            ProgramLog(QStringLiteral("Loaded ") + requirement->RequirementName());
        AddRequirement(t, std::move(requirement));
    }
}

void T3RequirementSystem::LoadFromXMLFile(const QString& FileName)
{
    QDomDocument doc;
    const QDomElement root = ReadDocumentElement(FileName, doc);
    if (root.isNull() || root.tagName() != QLatin1String("RequirementSystem")) {
        UserNotifier().ShowMessage(FileName + QStringLiteral(": ") + T("NotARequirementSystemFileTxt"));
        return;
    }
    const QDomElement name = root.firstChildElement(QStringLiteral("Name"));
    if (name.isNull())
        return;
    FRequirementSystemName = name.text();
    const QDomElement requirements = root.firstChildElement(QStringLiteral("Requirements"));
    if (!requirements.isNull())
        ReadRequirements(requirements, FileName, false);
}

void T3RequirementSystem::FromXMLNode(const QDomElement& XMLNode, int /*DataVersion*/)
{
    const QDomElement name = XMLNode.firstChildElement(QStringLiteral("Name"));
    if (!name.isNull())
        FRequirementSystemName = name.text();
    for (QDomElement e = XMLNode.firstChildElement(QStringLiteral("Requirements")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Requirements")))
        ReadRequirements(e, XMLNode.tagName(), true);
}

void T3RequirementSystem::AsXML(QStringList& sl, int Indent) const
{
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("RequirementSystem"));
    sl << XmlIndent(Indent + 2) + XmlElement(QStringLiteral("Name"), FRequirementSystemName);
    sl << XmlIndent(Indent + 2) + XmlOpenTag(QStringLiteral("Requirements"));
    for (const auto& [type, requirement] : FRequirementDictionary)
        requirement->AsXML(sl, Indent + 4);
    sl << XmlIndent(Indent + 2) + XmlCloseTag(QStringLiteral("Requirements"));
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("RequirementSystem"));
}

void T3RequirementSystem::SaveToXMLFile(const QString& FileName) const
{
    QStringList sl;
    AsXML(sl, 0);
    QString error;
    if (!SaveFileAtomically(FileName, (JoinCrLfTerminated(sl)).toUtf8(), &error))
        throw ELynvaleException(T("CouldNotSaveTxt") + u' ' + FileName + QStringLiteral(": ") + error);
    ProgramLog(QStringLiteral("Saved ") + FRequirementSystemName + u' ' + FileName);
}
