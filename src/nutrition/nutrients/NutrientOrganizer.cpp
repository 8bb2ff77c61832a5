#include "NutrientOrganizer.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/core/ProgramState.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/xml/XMLRoutines.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <algorithm>

namespace {

const QString KOrganizerEnergy = QStringLiteral("Energy");
const QString KOrganizerProtein = QStringLiteral("Protein");
const QString KNotValid = QStringLiteral("Not valid NutrientOrganizer-file");

const T3UserRequirementSetup* Setup() { return GUserRequirementSetup().get(); }

QString ProteinName(TProteinCalculationSystem System, int Country)
{
    const bool crude = System == CP;
    switch (Country) {
    case 33:
        return crude ? QStringLiteral("Proteines (CP)") : QStringLiteral("Proteines (MADC)");
    case 49:
        return crude ? QStringLiteral("Protein (RP)") : QStringLiteral("Protein (pcvRp)");
    case 358:
        return crude ? QStringLiteral("Valkuainen (RV)") : QStringLiteral("Valkuainen (SRV)");
    default:
        return crude ? QStringLiteral("Protein (CP)") : QStringLiteral("Protein (DCP)");
    }
}

QString FeedUnitName(T3RequirementType System, int Country)
{
    switch (System) {
    case rtnrc2007:
        return QStringLiteral("FU");
    case rtnordic:
        switch (Country) {
        case 1:
        case 34:
        case 36:
        case 44:
            return QStringLiteral("FU");
        case 31:
            return QStringLiteral("EWpa");
        case 33:
            return QStringLiteral("UFC");
        case 45:
            return QStringLiteral("fe");
        case 47:
            return QStringLiteral("FEh");
        default:
            return QString();
        }
    default:
        return QString();
    }
}

// The least decimals of a nutrient in feed tables; -1 when the nutrient has none.
int FixedFeedDecimals(const QString& Key)
{
    static const QStringList one = {QStringLiteral("Lysine"),     QStringLiteral("Potassium"),
                                    QStringLiteral("Sulphur"),    QStringLiteral("Copper"),
                                    QStringLiteral("Vitamin_B1"), QStringLiteral("Vitamin_B2"),
                                    QStringLiteral("Vitamin_B6"), QStringLiteral("Folic_acid"),
                                    QStringLiteral("Biotin"),     QStringLiteral("Vitamin_C")};
    static const QStringList two = {QStringLiteral("Calcium"), QStringLiteral("Phosphorus"),
                                    QStringLiteral("Magnesium"), QStringLiteral("Sodium"),
                                    QStringLiteral("Chlor"),   QStringLiteral("Cobalt"),
                                    QStringLiteral("Iodine"),  QStringLiteral("Vitamin_B12")};
    if (one.contains(Key))
        return 1;
    if (two.contains(Key))
        return 2;
    if (Key == QLatin1String("Selenium"))
        return 3;
    return -1;
}

}  // namespace

TNutrientOrganizer::TNutrientOrganizer()
    : FBootFileName(QStringLiteral("NutrientOrganizer.xml")),
      FNutrientSchemas(std::make_unique<TNutrientSchemas>()),
      FNutrientInformation(std::make_unique<TNutrientInfo>()),
      FUserNutrientInformation(std::make_unique<TNutrientInfo>())
{
}

TNutrientOrganizer::~TNutrientOrganizer() = default;

// ---- files --------------------------------------------------------------------------------

void TNutrientOrganizer::LoadfromXMLFile(const QString& FileName)
{
    QDomDocument document;
    QString error;
    if (!LoadXmlDocumentFromFile(FileName, document, &error)) {
        UserNotifier().ShowMessage(KNotValid + u'\n' + FileName + u'\n' + error);
        return;
    }
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("NutrientOrganizer")) {
        UserNotifier().ShowMessage(FileName + QStringLiteral(": ") + KNotValid);
        return;
    }
    try {
        LoadfromXMLNode(root);
    } catch (const ELynvaleException& e) {
        UserNotifier().ShowMessage(KNotValid + u'\n' + FileName + u'\n' + e.Message());
    }
}

void TNutrientOrganizer::LoadfromXMLNode(const QDomElement& NutrientOrganizerNode)
{
    const QDomElement info = NutrientOrganizerNode.firstChildElement(QStringLiteral("NutrientInfo"));
    const QDomElement names = NutrientOrganizerNode.firstChildElement(QStringLiteral("NutrientNames"));
    const QDomElement schemas = NutrientOrganizerNode.firstChildElement(QStringLiteral("NutrientSchemas"));
    if (info.isNull())
        UserNotifier().ShowMessage(T("NutrientPartMissingTxt").arg(QStringLiteral("NutrientInfo")));
    else
        FNutrientInformation->LoadNutrientElementsFromXMLNode(info);
    if (names.isNull())
        UserNotifier().ShowMessage(T("NutrientPartMissingTxt").arg(QStringLiteral("NutrientNames")));
    else
        FNutrientInformation->LoadCountryNutrientNamesFromXMLNode(names);
    if (schemas.isNull())
        UserNotifier().ShowMessage(T("NutrientPartMissingTxt").arg(QStringLiteral("NutrientSchemas")));
    else
        FNutrientSchemas->LoadFromSchemasNode(schemas);
}

void TNutrientOrganizer::GetNutrientOrganizerAsXML(QStringList& sl, int Indent) const
{
    sl << Spaces(Indent) + QStringLiteral("<NutrientOrganizer>");
    FNutrientInformation->GetNutrientInfoAsXML(sl, Indent + 2);
    sl << QString();
    FNutrientSchemas->GetNutrientSchemasAsXML(sl, Indent + 2);
    sl << Spaces(Indent) + QStringLiteral("</NutrientOrganizer>");
}

void TNutrientOrganizer::SaveToXMLFile(const QString& FileName) const
{
    QStringList sl;
    GetNutrientOrganizerAsXML(sl, 0);
    WriteUtf8TextFile(FileName, JoinCrLfTerminated(sl));
}

// ---- country and schema -----------------------------------------------------------------

int TNutrientOrganizer::GetActiveCountry() const { return FNutrientInformation->ActiveCountry(); }

void TNutrientOrganizer::SetActiveCountry(int CountryNo) { FNutrientInformation->SetActiveCountry(CountryNo); }

void TNutrientOrganizer::SetActiveParameters(int Country, const QString& SchemaName)
{
    if (FNutrientInformation->HasCountryInfo(Country))
        FNutrientInformation->SetActiveCountry(Country);
    if (FNutrientSchemas->HasSchema(SchemaName))
        FNutrientSchemas->SetActiveSchema(SchemaName);
}

void TNutrientOrganizer::GetNutrientSequence(QStringList& sl) const
{
    if (const TNutrientSchema* schema = FNutrientSchemas->GetNutrientSchema(FNutrientSchemas->ActiveSchema()))
        schema->GetNutrientSequence(sl);
}

void TNutrientOrganizer::GetAllNutrientsSequence(QStringList& sl) const
{
    if (const TNutrientSchema* schema = FNutrientSchemas->GetNutrientSchema(QStringLiteral("AllNutrients")))
        schema->GetNutrientSequence(sl);
}

void TNutrientOrganizer::GetNutrientSequenceAsXML(QStringList& sl) const
{
    if (const TNutrientSchema* schema = FNutrientSchemas->GetNutrientSchema(FNutrientSchemas->ActiveSchema()))
        schema->GetNutrientSchemaAsXML(sl, 0);
}

void TNutrientOrganizer::GetNutrientSequenceForActiveCountry(QStringList& sl) const
{
    sl.clear();
    QStringList keys;
    GetNutrientSequence(keys);
    for (const QString& key : keys)
        sl << GetName(key);
}

// ---- per nutrient -----------------------------------------------------------------------

bool TNutrientOrganizer::HasNutrientElement(const QString& Key) const
{
    return FNutrientInformation->HasNutrientelement(Key);
}

QString TNutrientOrganizer::GetGlobalNutrientName(const QString& NutrientName) const
{
    return FNutrientInformation->GetGlobalNutrientName(NutrientName);
}

QString TNutrientOrganizer::GetName(const QString& Key) const
{
    const T3UserRequirementSetup* setup = Setup();
    if (Key == KOrganizerProtein && setup)
        return ProteinName(setup->ProteinOutput().ProteinBasis(), setup->SelectedRequirementsCountry());
    return FNutrientInformation->GetDisplayName(Key);
}

QString TNutrientOrganizer::GetUnit(const QString& Key) const
{
    const T3UserRequirementSetup* setup = Setup();
    if (Key == KOrganizerEnergy && setup) {
        const TEnergyUnit unit = setup->EnergyOutput().EUnit;
        if (unit == fe)
            return FeedUnitName(setup->RequirementType(), setup->SelectedRequirementsCountry());
        return EnergyUnitName(unit);
    }
    const TNutrientElement* element = FNutrientInformation->GetNutrientElement(Key);
    return element ? element->Units() : QString();
}

int TNutrientOrganizer::GetDec(const QString& Key) const
{
    const TNutrientElement* element = FNutrientInformation->GetNutrientElement(Key);
    if (Key.isEmpty() || !element)
        return 2;
    if (Key == KOrganizerEnergy)
        if (const T3UserRequirementSetup* setup = Setup())
            return setup->EnergyOutput().EUnit == fe ? 2 : 1;
    return element->Dec();
}

int TNutrientOrganizer::GetUserDecimals(const QString& Key) const
{
    if (const TNutrientElement* element = FUserNutrientInformation->GetNutrientElement(Key))
        return element->Dec();
    return GetDec(Key);
}

int TNutrientOrganizer::GetPrecision(const QString& Key) const
{
    if (GSignificantDigits() == sdUserSelectedDigits || Key == KOrganizerProtein || Key == KOrganizerEnergy)
        return 3;
    return 2;
}

int TNutrientOrganizer::GetFeedDisplayDecimals(const QString& Key) const
{
    const int fixed = FixedFeedDecimals(Key);
    return std::max(fixed >= 0 ? fixed : GetDec(Key), GetUserDecimals(Key));
}

QString TNutrientOrganizer::NutrientValueString(const QString& Key, double Value) const
{
    int precision = 4;
    int decimals = 2;
    if (FNutrientInformation->HasNutrientelement(Key)) {
        precision = GetPrecision(Key);
        decimals = GetUserDecimals(Key);
        if (Key == KOrganizerEnergy)
            if (const T3UserRequirementSetup* setup = Setup())
                decimals = setup->EnergyOutput().EUnit == fe ? 2 : 1;
    }
    return TrimControlsAndBlanks(FloatToTextNoExponent(precision, decimals, Value));
}

QString TNutrientOrganizer::NutrientValueUnitString(const QString& Key, double Value) const
{
    return NutrientValueString(Key, Value) + u' ' + GetUnit(Key);
}

std::unique_ptr<TNutrientOrganizer>& GNutrientOrganizer()
{
    static std::unique_ptr<TNutrientOrganizer> organizer;
    static const bool resetRegistered = RegisterProgramStateReset([] { organizer.reset(); });
    (void)resetRegistered;
    return organizer;
}
