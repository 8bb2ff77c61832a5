#include "uRequirementCompliance.h"
#include "foundation/core/ProgramState.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/uLogs.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <QDomDocument>

#include <algorithm>

std::unique_ptr<T3RequirementComplianceSystem>& GRequirementComplianceSystem()
{
    static std::unique_ptr<T3RequirementComplianceSystem> holder;
    static const bool resetRegistered = RegisterProgramStateReset([] { holder.reset(); });
    (void)resetRegistered;
    return holder;
}

namespace {

double FactorFromTenths(const QDomElement& Node, const QString& Child)
{
    const QDomElement e = Node.firstChildElement(Child);
    if (e.isNull())
        throw ELynvaleException(QStringLiteral("%1 missing").arg(Child));
    bool ok = false;
    const int tenths = e.text().trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(e.text()));
    return tenths / 10.0;
}

double LookUp(const QHash<QString, double>& Dict, const QString& Nutrient) { return Dict.value(Nutrient, 1.0); }

// The level named exactly "Strict" or "Safety" (letter case ignored).
bool TryComplianceFromName(const QString& Name, TRequirementCompliance& Compliance)
{
    for (TRequirementCompliance c : {rcStrict, rcSafety})
        if (Name.trimmed().compare(RequirementComplianceText(c), Qt::CaseInsensitive) == 0) {
            Compliance = c;
            return true;
        }
    return false;
}

}  // namespace

// ---- T3RequirementComplianceSet ----

QString T3RequirementComplianceSet::GetComplianceName() const
{
    return RequirementComplianceText(FComplianceType);
}

void T3RequirementComplianceSet::AddNutrientFactors(const QString& Key, double Optfactor, double Maxfactor)
{
    if (!FOptFactorDict.contains(Key))
        FOptFactorDict.insert(Key, Optfactor);
    if (!FMaxFactorDict.contains(Key))
        FMaxFactorDict.insert(Key, Maxfactor);
}

double T3RequirementComplianceSet::OptFactor(const QString& Nutrient) const
{
    return LookUp(FOptFactorDict, Nutrient);
}

double T3RequirementComplianceSet::Maxfactor(const QString& Nutrient) const
{
    return LookUp(FMaxFactorDict, Nutrient);
}

void T3RequirementComplianceSet::FromXMLNode(const QDomElement& XMLNode)
{
    const QDomElement name = XMLNode.firstChildElement(QStringLiteral("Name"));
    if (name.isNull())
        throw ELynvaleException(QStringLiteral("Name missing"));
    const double opt = FactorFromTenths(XMLNode, QStringLiteral("OptFactor"));
    const double max = FactorFromTenths(XMLNode, QStringLiteral("MaxFactor"));
    AddNutrientFactors(name.text(), opt, max);
}

QString T3RequirementComplianceSet::ReportValues() const
{
    QStringList names = FOptFactorDict.keys();
    std::sort(names.begin(), names.end());
    QStringList lines;
    for (const QString& name : names)
        lines << name + QStringLiteral(": OptFactor = ") + FloatToTextNoExponent(FOptFactorDict.value(name), 4, 1)
                     + QStringLiteral(", MaxFactor = ") + FloatToTextNoExponent(Maxfactor(name), 4, 1);
    return lines.join(u'\n');
}

void T3RequirementComplianceSet::AsXML(QStringList& /*sl*/, int /*Indent*/) const {}

// ---- T3RequirementComplianceSystem ----

T3RequirementComplianceSystem::T3RequirementComplianceSystem()
    : FBootFileName(QStringLiteral("RequirementCompliances.xml")),
      FStandInSet(std::make_unique<T3RequirementComplianceSet>(rcSafety))
{
}

T3RequirementComplianceSet* T3RequirementComplianceSystem::FindComplianceSet(TRequirementCompliance Compliance) const
{
    auto it = ComplianceSetDictionary.find(Compliance);
    return it == ComplianceSetDictionary.end() ? nullptr : it->second.get();
}

T3RequirementComplianceSet* T3RequirementComplianceSystem::ActiveComplianceSet() const
{
    return FActiveComplianceSet ? FActiveComplianceSet : FStandInSet.get();
}

void T3RequirementComplianceSystem::SetActiveComplianceSet(TRequirementCompliance Compliance)
{
    if (T3RequirementComplianceSet* set = FindComplianceSet(Compliance))
        FActiveComplianceSet = set;
    else if (!FActiveComplianceSet)
        FStandInSet->SetComplianceType(Compliance);
}

void T3RequirementComplianceSystem::LoadFromXMLFile(const QString& FileName)
{
    QDomDocument doc;
    QDomElement root;
    if (LoadXmlDocumentFromFile(FileName, doc))
        root = doc.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("RequirementComplianceSystem")) {
        UserNotifier().ShowMessage(FileName + u'\n' + TranslateText(QStringLiteral("InvalidTxt")) + u' '
                                   + TranslateTextLowerFirst(QStringLiteral("FileTxt")));
        return;
    }
    for (QDomElement e = root.firstChildElement(QStringLiteral("RequirementComplianceSet")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("RequirementComplianceSet"))) {
        const QString name = e.firstChildElement(QStringLiteral("Name")).text();
        TRequirementCompliance level = rcSafety;
        if (!TryComplianceFromName(name, level)) {
            ErrorLog(QStringLiteral("%1: unknown compliance set \"%2\" skipped").arg(FileName, name));
            continue;
        }
        if (FindComplianceSet(level)) {
            ErrorLog(QStringLiteral("%1: repeated compliance set \"%2\" skipped").arg(FileName, name));
            continue;
        }
        auto set = std::make_unique<T3RequirementComplianceSet>(level);
        FActiveComplianceSet = set.get();
        ComplianceSetDictionary.emplace(level, std::move(set));
        const QDomElement nutrients = e.firstChildElement(QStringLiteral("Nutrients"));
        for (QDomElement n = nutrients.firstChildElement(QStringLiteral("Nutrient")); !n.isNull();
             n = n.nextSiblingElement(QStringLiteral("Nutrient"))) {
            try {
                FActiveComplianceSet->FromXMLNode(n);
            } catch (const ELynvaleException& ex) {
                ErrorLog(QStringLiteral("%1: compliance set %2, nutrient \"%3\" skipped: %4")
                             .arg(FileName, name, n.firstChildElement(QStringLiteral("Name")).text(),
                                  ex.Message()));
            }
        }
    }
}

TRequirementCompliance T3RequirementComplianceSystem::DefaultRequirementComplianceSystem() const
{
    return GUserRequirementSetup() && GUserRequirementSetup()->RequirementType() == rtgfe2014 ? rcStrict
                                                                                          : rcSafety;
}

void T3RequirementComplianceSystem::ComplianceSetNames(QStringList& sl) const
{
    for (const auto& [level, set] : ComplianceSetDictionary)
        sl << set->ComplianceName();
}

QString T3RequirementComplianceSystem::TestReport() const
{
    QString s = QStringLiteral("T3RequirementComplianceSystem.TestReport\n");
    s += QStringLiteral("Selected complianceset = ") + ActiveComplianceSet()->ComplianceName() + u'\n';
    s += QStringLiteral("Available = ") + QString::number(SystemCount()) + QStringLiteral(" sets\n\n");
    for (const auto& [level, set] : ComplianceSetDictionary)
        s += set->ComplianceName() + QStringLiteral(" \n") + set->ReportValues() + u'\n';
    return s;
}
