#include "uUserRequirementSetup.h"
#include "foundation/core/ProgramState.h"
#include "foundation/text/LineEnds.h"

#include "foundation/translation/Countries.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDomDocument>
#include "foundation/core/SafeFiles.h"

std::unique_ptr<T3UserRequirementSetup>& GUserRequirementSetup()
{
    static std::unique_ptr<T3UserRequirementSetup> holder;
    static const bool resetRegistered = RegisterProgramStateReset([] { holder.reset(); });
    (void)resetRegistered;
    return holder;
}

T3UserRequirementSetup::T3UserRequirementSetup()
    : FBootfileName(TPreferences::TempFolder() + QStringLiteral("UserRequirementSetup.xml"))
{
}

void T3UserRequirementSetup::LoadFromCountryEPSelection(const T3CountryEPSelection& CountryEPSelection)
{
    FAvailableRequirements = CountryEPSelection.AvailableRequirements();
    FSelectedRequirement = CountryEPSelection.CountryDefaultRequirementType();
    FSelectedRequirementsCountry = CountryEPSelection.CountryID();
    FSelectedEnergyOutput = T3EnergyObject(CountryEPSelection.CountryDefaultEPString());
    FSelectedProteinOutput = T3ProteinObject(CountryEPSelection.CountryDefaultEPString());
}

void T3UserRequirementSetup::GetRequirementNames(QStringList& sl) const
{
    for (T3RequirementType t : FAvailableRequirements)
        sl << RequirementTypeName(t);
}

void T3UserRequirementSetup::AsXML(int indent, QStringList& sl) const
{
    const QString inner = XmlIndent(indent + 4);
    sl << XmlIndent(indent + 2) + XmlOpenTag(QStringLiteral("UserRequirementSetup"));
    sl << inner + XmlStartTagOpen(QStringLiteral("Available"))
              + RequirementTypeListAttributes(FAvailableRequirements) + XmlEmptyTagClose();
    sl << inner + XmlElement(QStringLiteral("Selected"), RequirementTypeName(FSelectedRequirement));
    sl << inner + XmlElement(QStringLiteral("Country"), QString::number(FSelectedRequirementsCountry));
    sl << inner + XmlStartTagOpen(QStringLiteral("Energy")) + FSelectedEnergyOutput.Attributes()
              + XmlEmptyTagClose();
    sl << inner + XmlStartTagOpen(QStringLiteral("Protein")) + FSelectedProteinOutput.Attributes()
              + XmlEmptyTagClose();
    sl << XmlIndent(indent + 2) + XmlCloseTag(QStringLiteral("UserRequirementSetup"));
}

QString T3UserRequirementSetup::ReportUserRequirementSetupAsXML() const
{
    QStringList sl;
    AsXML(0, sl);
    QString s;
    for (const QString& line : sl)
        s += line + u'\n';
    return s;
}

void T3UserRequirementSetup::SaveToFile(const QString& FileName) const
{
    QStringList sl;
    AsXML(0, sl);
    if (!SaveFileAtomically(FileName, (JoinCrLfTerminated(sl)).toUtf8()))
        UserNotifier().ShowMessage(TranslateText(QStringLiteral("ErrorSavingTxt")) + u'\n' + FileName);
}

void T3UserRequirementSetup::LoadFromFile(const QString& FileName)
{
    QDomDocument doc;
    QDomElement setup;
    if (LoadXmlDocumentFromFile(FileName, doc)) {
        const QDomElement root = doc.documentElement();
        setup = root.tagName() == QLatin1String("UserRequirementSetup")
                    ? root
                    : root.firstChildElement(QStringLiteral("UserRequirementSetup"));
    }
    if (setup.isNull()) {
        UserNotifier().ShowMessage(T("CouldNotReadRequirementSetupTxt"));
        return;
    }
    LoadFromNode(setup);
}

void T3UserRequirementSetup::LoadFromNode(const QDomElement& SetupNode)
{
    const QDomElement available = SetupNode.firstChildElement(QStringLiteral("Available"));
    if (!available.isNull())
        RequirementTypeListFromAttributes(available, FAvailableRequirements);
    const QDomElement selected = SetupNode.firstChildElement(QStringLiteral("Selected"));
    if (!selected.isNull())
        FSelectedRequirement = RequirementTypeFromName(selected.text());
    ReadCountryElement(SetupNode, FSelectedRequirementsCountry);
    const QDomElement energy = SetupNode.firstChildElement(QStringLiteral("Energy"));
    if (!energy.isNull())
        FSelectedEnergyOutput.LoadFromNode(energy);
    const QDomElement protein = SetupNode.firstChildElement(QStringLiteral("Protein"));
    if (!protein.isNull())
        FSelectedProteinOutput.LoadFromNode(protein);
}

QString T3UserRequirementSetup::ReportUserRequirementSetup() const
{
    QString protein = ProteinSystemName(FSelectedProteinOutput.ProteinBasis());
    if (protein == QLatin1String("DCP") && FSelectedRequirementsCountry == 49)
        protein = QStringLiteral("pcvRP");
    return CountryNativeName(FSelectedRequirementsCountry) + QStringLiteral(", ")
           + FSelectedEnergyOutput.UnitBasisDescription() + QStringLiteral(", ") + protein;
}

std::unique_ptr<T3UserRequirementSetup> CreateUserRequirementSetup(int Country)
{
    auto setup = std::make_unique<T3UserRequirementSetup>();
    setup->LoadFromCountryEPSelection(CountryEPSelection(Country));
    return setup;
}

std::unique_ptr<T3UserRequirementSetup> CreateUserRequirementSetup()
{
    return CreateUserRequirementSetup(UserAccount().Country);
}

namespace {

QString ActiveRequirementName()
{
    const T3Requirement* active = GRequirementSystem() ? GRequirementSystem()->ActiveRequirement() : nullptr;
    return active ? active->RequirementName() : QString();
}

QString SetupReport()
{
    return GUserRequirementSetup() ? GUserRequirementSetup()->ReportUserRequirementSetup() : QString();
}

}  // namespace

QString RequirementSetupSummaryText()
{
    QString compliance;
    if (GRequirementComplianceSystem())
        compliance = RequirementComplianceCaption(GRequirementComplianceSystem()->ActiveComplianceSet()->ComplianceType());
    return SetupReport() + QStringLiteral(", ") + ActiveRequirementName() + u' ' + u'(' + compliance + u')';
}

QString RequirementSetupCalculationText()
{
    const TRequirementCompliance level =
        GUserPreferences() ? GUserPreferences()->RequirementCompliance() : rcSafety;
    return SetupReport() + u'\n' + TranslateText(QStringLiteral("CalculationOfRequirementsTxt"))
           + QStringLiteral(": ") + ActiveRequirementName() + u' ' + u'['
           + RequirementComplianceCaption(level) + u']';
}
