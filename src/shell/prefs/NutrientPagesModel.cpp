#include "NutrientPagesModel.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/text/LineEnds.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/nutrients/NutrientSchema.h"
#include "foundation/settings/UserPreferences.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "register/notify/uRegisterNotifier.h"

#include <algorithm>
#include <cmath>

void ChooseNutrientErrorsInPrint(bool On)
{
    if (TUserPreferences* prefs = GUserPreferences())
        prefs->SetNutrientErrorsInPrint(On);
    RegisterNotifier().NotifySettingsChanged();
}

void ChoosePercentageDeviationInRation(bool On)
{
    if (TUserPreferences* prefs = GUserPreferences())
        prefs->SetShowPercentageDeviationInRation(On);
    RegisterNotifier().NotifySettingsChanged();
}

void ChooseSignificantDigits(TSignificantDigits Digits)
{
    SetSignificantDigitsSetting(Digits);
    if (TUserPreferences* prefs = GUserPreferences())
        prefs->SetSignificantDigits(Digits);
    RegisterNotifier().NotifySettingsChanged();
}

QStringList DecimalSelectableNutrientKeys()
{
    QStringList keys;
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    if (!organizer)
        return keys;
    const TNutrientSchema* schema = organizer->NutrientSchemas().GetNutrientSchema(QStringLiteral("GroupedNutrients"));
    if (!schema)
        return keys;
    for (const char* group : {"Macrominerals", "Microminerals", "Vitamins"})
        if (const TNutrientGroup* g = schema->GetGroup(QString::fromLatin1(group)))
            g->GetNutrientSequence(keys);
    return keys;
}

QString NutrientDisplayName(const QString& Key)
{
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    return organizer ? organizer->GetName(Key) : Key;
}

int DefaultNutrientDecimals(const QString& Key)
{
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    if (!organizer)
        return 0;
    const TNutrientElement* element = organizer->NutrientInformation().GetNutrientElement(Key);
    return element ? element->Dec() : 0;
}

int UsedNutrientDecimals(const QString& Key)
{
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    if (!organizer)
        return 0;
    const TNutrientElement* user = organizer->UserNutrientInformation().GetNutrientElement(Key);
    return user ? user->Dec() : DefaultNutrientDecimals(Key);
}

void SetUserNutrientDecimals(const QString& Key, int Decimals)
{
    TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    if (!organizer)
        return;
    const TNutrientElement* element = organizer->NutrientInformation().GetNutrientElement(Key);
    const QString baseName = element ? element->BaseName() : Key;
    const QString units = element ? element->Units() : QString();
    organizer->UserNutrientInformation().AddNutrient(
        Key, std::make_unique<TNutrientElement>(baseName, units, std::clamp(Decimals, 0, MaxUserNutrientDecimals)));
    RegisterNotifier().NotifySettingsChanged();
}

void ResetUserNutrientDecimals()
{
    if (TNutrientOrganizer* organizer = GNutrientOrganizer().get())
        organizer->UserNutrientInformation().Clear();
    RegisterNotifier().NotifySettingsChanged();
}

QList<QPair<QString, bool>> NutrientSelection(const TUserNutrients& Nutrients, TOutputUsageType Usage)
{
    QStringList names;
    Nutrients.GetAvailableNutrientList(Usage, names);
    QList<QPair<QString, bool>> selection;
    for (const QString& name : names)
        selection.append({name, Usage == ouReporting ? Nutrients.Reporting(name) : Nutrients.Graphing(name)});
    return selection;
}

void SaveNutrientSelection(TUserNutrients& Nutrients, TOutputUsageType Usage,
                           const QList<QPair<QString, bool>>& Selection)
{
    for (const auto& [name, checked] : Selection) {
        TUserNutrientInfo* info = Nutrients.UserNutrientInfos().Add(name);
        const TNutrientVisibility visibility = checked ? nvVisible : nvNonVisible;
        if (Usage == ouReporting)
            info->SetShowInRationReports(visibility);
        else
            info->SetShowInRationGraphs(visibility);
    }
    RegisterNotifier().NotifySettingsChanged();
}

QStringList ComplianceSetNames()
{
    QStringList names;
    if (const T3RequirementComplianceSystem* system = GRequirementComplianceSystem().get())
        system->ComplianceSetNames(names);
    return names;
}

QString ActiveComplianceSetName()
{
    const T3RequirementComplianceSystem* system = GRequirementComplianceSystem().get();
    return system ? system->ActiveComplianceSet()->ComplianceName() : QString();
}

void ChooseComplianceSet(const QString& Name)
{
    const TRequirementCompliance compliance = RequirementComplianceFromText(Name);
    if (T3RequirementComplianceSystem* system = GRequirementComplianceSystem().get())
        system->SetActiveComplianceSet(compliance);
    if (TUserPreferences* prefs = GUserPreferences())
        prefs->SetRequirementCompliance(compliance);
    RegisterNotifier().NotifySettingsChanged();
}

QList<TComplianceFactorRow> ComplianceFactorRows()
{
    QList<TComplianceFactorRow> rows;
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    if (!organizer)
        return rows;
    QStringList keys;
    organizer->GetNutrientSequence(keys);
    const T3RequirementComplianceSystem* system = GRequirementComplianceSystem().get();
    // The factors the requirement colours use: the active set's, a damaged factor (0,
    // negative, not a number) counting 1; without any loaded set 1 and 2.
    const T3RequirementComplianceSet* set =
        system && system->SystemCount() > 0 ? system->ActiveComplianceSet() : nullptr;
    const auto sane = [](double factor) { return std::isfinite(factor) && factor > 0 ? factor : 1.0; };
    for (const QString& key : keys) {
        TComplianceFactorRow row;
        row.Nutrient = organizer->GetName(key);
        row.OptFactor = set ? sane(set->OptFactor(key)) : 1.0;
        row.MaxFactor = set ? sane(set->Maxfactor(key)) : 2.0;
        rows.append(row);
    }
    return rows;
}

QString ComplianceHelpText()
{
    return T("ComplianceHelpHeadTxt") + KCRLF + KCRLF + T("ComplianceHelpNationalTxt") + KCRLF
           + T("ComplianceHelpNrcEnergyTxt") + KCRLF + T("ComplianceHelpNrcMineralsTxt") + KCRLF
           + T("ComplianceHelpFactorTxt") + KCRLF + T("ComplianceHelpResponsibilityTxt");
}
