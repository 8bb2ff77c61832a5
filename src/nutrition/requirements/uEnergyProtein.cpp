#include "uEnergyProtein.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/uLogs.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"

namespace {

// Mcal to MJ and back.
constexpr double MJPerMcal = 4.185;
constexpr double McalPerMJ = 0.23894862604540023895;

bool SameExpression(const T3EnergyObject& A, const T3EnergyObject& B)
{
    return A.EBasis == B.EBasis && A.EUnit == B.EUnit && A.EFactor == B.EFactor;
}

double ToMegajoules(double v, TEnergyUnit Unit, TEnergyBasis Basis)
{
    switch (Unit) {
    case MCal: return v * MJPerMcal;
    case fe: return v * BarleyScalingValue(Basis);
    case MJ: break;
    }
    return v;
}

double FromMegajoules(double v, TEnergyUnit Unit, TEnergyBasis Basis)
{
    switch (Unit) {
    case MCal: return v * McalPerMJ;
    case fe: return v / BarleyScalingValue(Basis);
    case MJ: break;
    }
    return v;
}

// Factor from one energy basis to another; requirements use other factors from NE.
double BasisFactor(TEnergyBasis From, TEnergyBasis To, bool Requirement)
{
    if (From == To)
        return 1.0;
    switch (From) {
    case DE: return To == ME ? 0.936 : 0.753;
    case ME: return To == DE ? 1.07 : 0.805;
    case NE:
        if (To == DE)
            return Requirement ? 1.667 : 1.33;
        return Requirement ? 1.429 : 1.24;
    }
    return 1.0;
}

double ConvertEnergy(const T3EnergyObject& Source, T3EnergyObject& Target, bool Requirement)
{
    if (SameExpression(Source, Target)) {
        Target.EValue = Source.EValue;
        return Target.EValue;
    }
    double v = ToMegajoules(Source.EValue, Source.EUnit, Source.EBasis);
    v *= BasisFactor(Source.EBasis, Target.EBasis, Requirement);
    v = FromMegajoules(v, Target.EUnit, Target.EBasis);
    if (Target.EFactor != Source.EFactor)
        v = v * Target.EFactor / Source.EFactor;
    Target.EValue = v;
    return v;
}

template <std::size_t N>
int IndexFromName(const std::array<const char*, N>& Names, const QString& Name, int Default)
{
    int result = Default;
    for (std::size_t i = 0; i < N; ++i)
        if (Name.compare(QLatin1String(Names[i]), Qt::CaseInsensitive) == 0)
            result = int(i);
    return result;
}

QString StoredName(const char* Name) { return QString::fromLatin1(Name); }

}  // namespace

QString EnergyBasisName(TEnergyBasis Basis) { return StoredName(EnergyBasisNames[Basis]); }
QString EnergyUnitName(TEnergyUnit Unit) { return StoredName(EnergyUnitNames[Unit]); }
QString ProteinSystemName(TProteinCalculationSystem System) { return StoredName(ProteinSystemNames[System]); }

TEnergyBasis EnergyBasisFromName(const QString& Name)
{
    return TEnergyBasis(IndexFromName(EnergyBasisNames, Name, ME));
}

TEnergyUnit EnergyUnitFromName(const QString& Name)
{
    return TEnergyUnit(IndexFromName(EnergyUnitNames, Name, MJ));
}

TProteinCalculationSystem ProteinSystemFromName(const QString& Name)
{
    return TProteinCalculationSystem(IndexFromName(ProteinSystemNames, Name, CP));
}

double BarleyScalingValue(TEnergyBasis Basis)
{
    switch (Basis) {
    case DE: return 12.5;
    case ME: return 11.7;
    case NE: return 9.414;
    }
    return 12.5;
}

// ---- T3EnergyObject ----

T3EnergyObject::T3EnergyObject(const QString& ADefaultCountryEPString)
{
    EBasis = DE;
    for (TEnergyBasis b : {DE, ME, NE})
        if (ADefaultCountryEPString.contains(EnergyBasisName(b)))
            EBasis = b;
    EUnit = MCal;
    for (TEnergyUnit u : {MCal, MJ, fe})
        if (ADefaultCountryEPString.contains(EnergyUnitName(u)))
            EUnit = u;
    QString digits;
    for (QChar c : ADefaultCountryEPString)
        if (c >= u'0' && c <= u'9')
            digits += c;
    bool ok = false;
    const qlonglong factor = digits.toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' holds no energy factor").arg(ADefaultCountryEPString));
    EFactor = double(factor);
    EValue = 0.0;
}

QString T3EnergyObject::Attributes() const
{
    return XmlAttribute(QStringLiteral("Basis"), EnergyBasisName(EBasis))
           + XmlAttribute(QStringLiteral("Unit"), EnergyUnitName(EUnit))
           + XmlAttribute(QStringLiteral("Factor"), FloatToTextNoExponent(EFactor, 4, 0));
}

void T3EnergyObject::LoadFromNode(const QDomElement& Node)
{
    if (Node.hasAttribute(QStringLiteral("Basis")))
        EBasis = EnergyBasisFromName(Node.attribute(QStringLiteral("Basis")));
    if (Node.hasAttribute(QStringLiteral("Unit")))
        EUnit = EnergyUnitFromName(Node.attribute(QStringLiteral("Unit")));
    if (Node.hasAttribute(QStringLiteral("Factor")))
        EFactor = TextToFloat(Node.attribute(QStringLiteral("Factor")));
}

QString T3EnergyObject::UnitBasisDescription() const
{
    return EnergyUnitName(EUnit) + u' ' + EnergyBasisName(EBasis);
}

QString T3EnergyObject::Description() const
{
    return FloatToTextNoExponent(EValue * EFactor, 6, 2) + u' ' + UnitBasisDescription();
}

QString T3EnergyObject::FullDescription() const
{
    return TranslateText(QStringLiteral("ValueTxt")) + u' ' + Description();
}

// ---- T3ProteinObject ----

T3ProteinObject::T3ProteinObject(const QString& ADefaultCountryEPString)
    : FProteinBasis(ADefaultCountryEPString.contains(QLatin1String("DCP")) ? DCP : CP)
{
}

void T3ProteinObject::LoadFromEPString(const QString& ACountryDefaultEPString)
{
    const QStringList words = ACountryDefaultEPString.split(u' ', Qt::SkipEmptyParts);
    FProteinBasis = ProteinSystemFromName(words.isEmpty() ? QString() : words.last());
}

QString T3ProteinObject::Attributes() const
{
    return XmlAttribute(QStringLiteral("Basis"), ProteinSystemName(FProteinBasis));
}

void T3ProteinObject::LoadFromNode(const QDomElement& Node)
{
    if (Node.hasAttribute(QStringLiteral("Basis")))
        FProteinBasis = ProteinSystemFromName(Node.attribute(QStringLiteral("Basis")));
}

QString T3ProteinObject::Description() const
{
    return FloatToTextNoExponent(FProteinValue, 6, 2) + u' ' + ProteinSystemName(FProteinBasis);
}

QString T3ProteinObject::FullDescription() const
{
    return TranslateText(QStringLiteral("ValueTxt")) + u' ' + Description();
}

// ---- Conversions ----

double ConvertEnergyValue(const T3EnergyObject& Source, T3EnergyObject& Target)
{
    return ConvertEnergy(Source, Target, false);
}

double ConvertEnergyRequirement(const T3EnergyObject& Source, T3EnergyObject& Target)
{
    return ConvertEnergy(Source, Target, true);
}

double ConvertFeedEnergyByRegression(TFeedType FeedType, const T3EnergyObject& Source, T3EnergyObject& Target)
{
    if (SameExpression(Source, Target)) {
        Target.EValue = Source.EValue;
        return Target.EValue;
    }
    double v = Source.EValue;
    if (Source.EUnit == MCal)
        v *= MJPerMcal;
    else if (Source.EUnit == fe)
        v *= 11.7;

    // To metabolizable energy.
    if (Source.EBasis == DE)
        v = FeedType == haylage ? 0.8636 * v - 0.5889 : 0.8569 * v - 0.1757;
    else if (Source.EBasis == NE)
        v = 1.542 * v + 0.328 - 0.024 * v * v;

    // From metabolizable energy.
    if (Target.EBasis == DE)
        v = FeedType == haylage ? 1.158 * v + 0.682 : 1.167 * v + 0.205;
    else if (Target.EBasis == NE)
        v = 0.59 * v - 0.051 + 0.00121 * v * v;

    return FromMegajoules(v, Target.EUnit, Target.EBasis);
}

double ConvertFeedProteinByRegression(TFeedType FeedType, const T3ProteinObject& Source,
                                      const T3ProteinObject& Target)
{
    const double v = Source.ProteinValue();
    double result = v;
    if (Source.ProteinBasis() != Target.ProteinBasis()) {
        const bool toCP = Target.ProteinBasis() == CP;
        if (RoughageFeedClass.Contains(FeedType))
            result = toCP ? 1.047 * v + 38.41 : 0.955 * v - 36.69;
        else
            result = toCP ? 1.0526 * v + 27.021 : 0.95 * v - 25.67;
    }
    return result < 0 ? 0.0 : result;
}

double ConvertRequirementProteinValue(const T3ProteinObject& Source, const T3ProteinObject& Target)
{
    double result = Source.ProteinValue();
    if (Source.ProteinBasis() != Target.ProteinBasis())
        result *= Target.ProteinBasis() == CP ? 2.07 : 0.483;
    return result < 0 ? 0.0 : result;
}

// ---- Country selections ----

T3CountryEPSelection::T3CountryEPSelection(int Country) : FCountryID(Country)
{
    switch (Country) {
    case 1:
        FAvailableRequirements = {rtnrc2007};
        FCountryDefaultRequirementType = rtnrc2007;
        FCountryDefaultEPString = QStringLiteral("DE MCAL 1 CP");
        break;
    case 31:
        FAvailableRequirements = {rtnrc2007, rtnordic, rtdutch};
        FCountryDefaultRequirementType = rtnordic;
        FCountryDefaultEPString = QStringLiteral("NE FU 1 DCP");
        break;
    case 33:
        FAvailableRequirements = {rtnrc2007, rtnordic, rtinra};
        FCountryDefaultRequirementType = rtnordic;
        FCountryDefaultEPString = QStringLiteral("NE FU 1 DCP");
        break;
    case 34:
    case 36:
    case 44:
    case 48:
    case 420:
    case 353:
        FAvailableRequirements = {rtnrc2007};
        FCountryDefaultRequirementType = rtnrc2007;
        FCountryDefaultEPString = QStringLiteral("DE MJ 1 CP");
        break;
    case 45:
    case 47:
        FAvailableRequirements = {rtnrc2007, rtnordic};
        FCountryDefaultRequirementType = rtnordic;
        FCountryDefaultEPString = QStringLiteral("NE FU 1 DCP");
        break;
    case 46:
    case 358:
        FAvailableRequirements = {rtnrc2007, rtnordic};
        FCountryDefaultRequirementType = rtnordic;
        FCountryDefaultEPString = QStringLiteral("ME MJ 1 DCP");
        break;
    case 49:
        FAvailableRequirements = {rtnrc2007, rtnordic, rtgfe2014};
        FCountryDefaultRequirementType = rtgfe2014;
        FCountryDefaultEPString = QStringLiteral("ME MJ 1 DCP");
        break;
    default:
        FAvailableRequirements = {rtnrc2007, rtnordic, rtdutch, rtgfe2014, rtinra};
        FCountryDefaultRequirementType = rtnrc2007;
        FCountryDefaultEPString = QStringLiteral("DE MCAL 1 CP");
        break;
    }
}

TProteinCalculationSystem T3CountryEPSelection::GetCountryDefaultProteinCalculationSystem() const
{
    return FCountryDefaultEPString.contains(QLatin1String("DCP")) ? DCP : CP;
}

void T3CountryEPSelection::AsXML(int indent, QStringList& sl) const
{
    sl << XmlIndent(indent + 2) + XmlOpenTag(QStringLiteral("UserRequirementSetup"));
    sl << XmlIndent(indent + 4) + XmlElement(QStringLiteral("Country"), QString::number(FCountryID));
    sl << XmlIndent(indent + 4) + XmlStartTagOpen(QStringLiteral("Available"))
              + RequirementTypeListAttributes(FAvailableRequirements) + XmlEmptyTagClose();
    sl << XmlIndent(indent + 2) + XmlCloseTag(QStringLiteral("UserRequirementSetup"));
}

void ReadCountryElement(const QDomElement& Node, int& Country)
{
    const QDomElement country = Node.firstChildElement(QStringLiteral("Country"));
    if (country.isNull())
        return;
    bool ok = false;
    const int code = country.text().trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a country code").arg(country.text()));
    Country = code;
}

void T3CountryEPSelection::LoadFromNode(const QDomElement& SetupNode)
{
    ReadCountryElement(SetupNode, FCountryID);
    const QDomElement available = SetupNode.firstChildElement(QStringLiteral("Available"));
    if (!available.isNull())
        RequirementTypeListFromAttributes(available, FAvailableRequirements);
}

QString T3CountryEPSelection::ReportEPSelection() const
{
    QString s = QStringLiteral("Reporting T3CountryEPSelection\n");
    s += QStringLiteral("Country = ") + QString::number(FCountryID) + u'\n';
    s += RequirementTypeListAttributes(FAvailableRequirements) + u'\n';
    s += QStringLiteral("Default requirement = ") + RequirementTypeName(FCountryDefaultRequirementType) + u'\n';
    s += QStringLiteral("CountryDefaults = ") + FCountryDefaultEPString + u'\n';
    return s;
}

const std::map<int, T3CountryEPSelection>& GCountryEPSelections()
{
    static const std::map<int, T3CountryEPSelection> selections = [] {
        std::map<int, T3CountryEPSelection> m;
        for (int code : {1, 31, 33, 34, 36, 44, 45, 46, 47, 48, 49, 353, 358, 420})
            m.emplace(code, T3CountryEPSelection(code));
        return m;
    }();
    return selections;
}

T3CountryEPSelection CountryEPSelection(int Country)
{
    const auto& all = GCountryEPSelections();
    auto it = all.find(Country);
    return it != all.end() ? it->second : T3CountryEPSelection(Country);
}

bool SameCountryDefaultEPString(int CountryA, int CountryB)
{
    return CountryEPSelection(CountryA).CountryDefaultEPString().compare(
               CountryEPSelection(CountryB).CountryDefaultEPString(), Qt::CaseInsensitive)
           == 0;
}

const std::map<T3RequirementType, T3EnergyObject>& GRequirementTypeEnergyObjects()
{
    static const std::map<T3RequirementType, T3EnergyObject> objects = {
        {rtnrc2007, T3EnergyObject(DE, MCal, 1.0, 0.0)}, {rtnordic, T3EnergyObject(NE, MCal, 1.0, 0.0)},
        {rtinra, T3EnergyObject(NE, fe, 1.0, 0.0)},      {rtdutch, T3EnergyObject(NE, fe, 1.0, 0.0)},
        {rtgfe2014, T3EnergyObject(ME, MJ, 1.0, 0.0)},
    };
    return objects;
}

const std::map<T3RequirementType, T3ProteinObject>& GRequirementTypeProteinObjects()
{
    static const std::map<T3RequirementType, T3ProteinObject> objects = {
        {rtnrc2007, T3ProteinObject(CP, 0.0)},  {rtnordic, T3ProteinObject(DCP, 0.0)},
        {rtinra, T3ProteinObject(DCP, 0.0)},    {rtdutch, T3ProteinObject(DCP, 0.0)},
        {rtgfe2014, T3ProteinObject(DCP, 0.0)},
    };
    return objects;
}

QString RequirementTypeListAttributes(const QList<T3RequirementType>& List)
{
    QString s;
    for (int i = 0; i < List.size(); ++i)
        s += XmlAttribute(QStringLiteral("Value") + QString::number(i), RequirementTypeName(List[i]));
    return s;
}

void RequirementTypeListFromAttributes(const QDomElement& Node, QList<T3RequirementType>& List)
{
    const int count = Node.attributes().count();
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Value") + QString::number(i);
        if (!Node.hasAttribute(name))
            continue;
        const QString value = Node.attribute(name);
        T3RequirementType t = rtnrc2007;
        if (TryRequirementTypeFromName(value, t))
            List << t;
        else
            ErrorLog(QStringLiteral("Unknown requirement system \"%1\" in %2 skipped").arg(value, Node.tagName()));
    }
}
