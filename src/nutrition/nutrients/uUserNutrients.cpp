#include "uUserNutrients.h"
#include "foundation/core/ProgramState.h"

#include "foundation/text/ComRut.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/settings/PreferencesObj.h"

namespace {

const QString KUserNutrient = QStringLiteral("Nutrient");
const QString KShowInReports = QStringLiteral("ShowInReports");
const QString KShowInGraphs = QStringLiteral("ShowInGraphs");
const QString KUserNutrients = QStringLiteral("UserNutrients");
const QString KUserNutrientSettings = QStringLiteral("UserNutrientSettings");

void AddTextChild(QDomElement& Parent, const QString& Tag, const QString& Text)
{
    QDomDocument document = Parent.ownerDocument();
    QDomElement child = document.createElement(Tag);
    child.appendChild(document.createTextNode(Text));
    Parent.appendChild(child);
}

TNutrientVisibility ReadVisibility(const QDomElement& Node, const QString& Tag)
{
    const QDomElement child = Node.firstChildElement(Tag);
    if (child.isNull())
        throw EConvertError(QStringLiteral("%1 is missing").arg(Tag));
    const int value = StrToInt(child.text());
    if (value < nvUnavailable || value > nvVisible)
        throw EConvertError(QStringLiteral("%1 = %2 is no visibility").arg(Tag).arg(value));
    return static_cast<TNutrientVisibility>(value);
}

}  // namespace

QString NutrientVisibilityText(TNutrientVisibility Visibility)
{
    switch (Visibility) {
    case nvUnavailable:
        return QStringLiteral("UnAvailable");
    case nvNonVisible:
        return QStringLiteral("NonVisible");
    case nvVisible:
        return QStringLiteral("Visible");
    }
    return QString();
}

// ---- TUserNutrientInfo ------------------------------------------------------------------

void TUserNutrientInfo::ToXMLNode(QDomElement XMLNode) const
{
    AddTextChild(XMLNode, KUserNutrient, FNutrientName);
    AddTextChild(XMLNode, KShowInReports, QString::number(FShowInRationReports));
    AddTextChild(XMLNode, KShowInGraphs, QString::number(FShowInRationGraphs));
}

void TUserNutrientInfo::FromXMLNode(const QDomElement& XMLNode, int DataVersion)
{
    (void)DataVersion;
    FNutrientName = XMLNode.firstChildElement(KUserNutrient).text();
    FShowInRationReports = ReadVisibility(XMLNode, KShowInReports);
    FShowInRationGraphs = ReadVisibility(XMLNode, KShowInGraphs);
}

QString TUserNutrientInfo::GetDescription() const { return QString(); }

// ---- TUserNutrientInfos -----------------------------------------------------------------

bool TUserNutrientInfos::CompareItemAndValue(const TUserNutrientInfo& Item, const QVariant& Value) const
{
    return Item.NutrientName() == Value.toString();
}

TUserNutrientInfo* TUserNutrientInfos::Add(const QString& NutrientName)
{
    if (TUserNutrientInfo* item = Find(NutrientName))
        return item;
    return Add(std::make_unique<TUserNutrientInfo>(NutrientName));
}

bool TUserNutrientInfos::UserNutrientInfoExists(const QString& NutrientName) const
{
    for (const TUserNutrientInfo* item : *this)
        if (item->NutrientName().compare(NutrientName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// ---- TUserNutrients ---------------------------------------------------------------------

TUserNutrients::TUserNutrients() : FUserNutrientInfos(std::make_unique<TUserNutrientInfos>()) {}

TUserNutrients::~TUserNutrients() = default;

int TUserNutrients::Count() const { return FUserNutrientInfos->Count(); }

void TUserNutrients::ToXMLNode(QDomElement XMLNode) const { FUserNutrientInfos->ToXMLNode(XMLNode, KUserNutrients); }

void TUserNutrients::FromXMLNode(const QDomElement& XMLNode, int DataVersion)
{
    FUserNutrientInfos->FromXMLNode(XMLNode, DataVersion, KUserNutrients);
}

QString TUserNutrients::GetDescription() const { return QString(); }

void TUserNutrients::InitializeDefault()
{
    FUserNutrientInfos->Clear();
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    if (!organizer)
        return;
    QStringList active;
    organizer->GetNutrientSequence(active);
    QStringList charted;
    if (organizer->NutrientSchemas().HasSchema(QStringLiteral("Requirementlist")))
        organizer->NutrientSchemas().GetNutrientSchema(QStringLiteral("Requirementlist"))->GetNutrientSequence(charted);
    for (const QString& name : active) {
        if (name == QLatin1String("Sulphur"))
            continue;
        TUserNutrientInfo* item = FUserNutrientInfos->Add(name);
        item->SetShowInRationReports(nvVisible);
        item->SetShowInRationGraphs(charted.contains(name) ? nvVisible : nvUnavailable);
    }
}

void TUserNutrients::GetAvailableNutrientList(TOutputUsageType OutputUsageType, QStringList& sl) const
{
    for (const TUserNutrientInfo* item : *FUserNutrientInfos) {
        const TNutrientVisibility v =
            OutputUsageType == ouReporting ? item->ShowInRationReports() : item->ShowInRationGraphs();
        if (v != nvUnavailable)
            sl << item->NutrientName();
    }
}

void TUserNutrients::GetSelectedNutrientReportingList(QStringList& sl) const
{
    for (const TUserNutrientInfo* item : *FUserNutrientInfos)
        if (item->ShowInRationReports() == nvVisible)
            sl << item->NutrientName();
}

void TUserNutrients::GetSelectedNutrientGraphingList(QStringList& sl) const
{
    for (const TUserNutrientInfo* item : *FUserNutrientInfos)
        if (item->ShowInRationGraphs() == nvVisible)
            sl << item->NutrientName();
}

bool TUserNutrients::Reporting(const QString& NutrientName) const
{
    const TUserNutrientInfo* item = FUserNutrientInfos->Find(NutrientName);
    return item && item->ShowInRationReports() == nvVisible;
}

bool TUserNutrients::Graphing(const QString& NutrientName) const
{
    const TUserNutrientInfo* item = FUserNutrientInfos->Find(NutrientName);
    return item && item->ShowInRationGraphs() == nvVisible;
}

void TUserNutrients::ReportValues(QStringList& sl) const
{
    for (const TUserNutrientInfo* item : *FUserNutrientInfos)
        sl << item->NutrientName().rightJustified(20, u' ') + QStringLiteral("ShowInRationReport = ")
                  + NutrientVisibilityText(item->ShowInRationReports()).rightJustified(30, u' ')
                  + QStringLiteral("ShowInRationGraph  = ") + NutrientVisibilityText(item->ShowInRationGraphs());
}

// ---- TUserSettings ----------------------------------------------------------------------

TUserSettings::TUserSettings() : FUserNutrients(std::make_unique<TUserNutrients>()) {}

TUserSettings::~TUserSettings() = default;

QString TUserSettings::DefaultFileName() { return TPreferences::UserDataFolder() + QStringLiteral("UserSettings.xml"); }

void TUserSettings::DoToXMLDocument(QDomDocument& XMLDocument) const
{
    QDomElement settings = XMLDocument.createElement(KUserNutrientSettings);
    XMLDocument.documentElement().appendChild(settings);
    FUserNutrients->ToXMLNode(settings);
}

void TUserSettings::DoFromXMLDocument(const QDomDocument& XMLDocument, int DataVersion)
{
    FUserNutrients->FromXMLNode(XMLDocument.documentElement().firstChildElement(KUserNutrientSettings), DataVersion);
}

std::unique_ptr<TUserSettings>& GUserSettings()
{
    static std::unique_ptr<TUserSettings> settings;
    static const bool reset = RegisterProgramStateReset([] { settings.reset(); });
    (void)reset;
    return settings;
}
