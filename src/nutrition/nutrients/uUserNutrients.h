#pragma once
// The user's choice of the nutrients shown in ration reports and ration charts, stored
// in UserSettings.xml:
//   <Lynvale DataVersion="1">
//     <UserNutrientSettings>
//       <UserNutrients>
//         <Item><Nutrient>Energy</Nutrient><ShowInReports>2</ShowInReports>
//               <ShowInGraphs>2</ShowInGraphs></Item> ...
// The visibilities are stored as their ordinals (0 unavailable, 1 not visible, 2 visible).

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/xml/LynvaleAgregateXMLObject.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <memory>

enum TNutrientVisibility { nvUnavailable, nvNonVisible, nvVisible };
// "UnAvailable", "NonVisible", "Visible"
QString NutrientVisibilityText(TNutrientVisibility Visibility);

enum TOutputUsageType { ouReporting, ouGraphing };

class TUserNutrientInfo : public TLynvaleXMLObject {
public:
    TUserNutrientInfo() = default;
    explicit TUserNutrientInfo(const QString& ANutrientName) : FNutrientName(ANutrientName) {}

    QString NutrientName() const { return FNutrientName; }
    void SetNutrientName(const QString& Value) { FNutrientName = Value; }
    TNutrientVisibility ShowInRationReports() const { return FShowInRationReports; }
    void SetShowInRationReports(TNutrientVisibility Value) { FShowInRationReports = Value; }
    TNutrientVisibility ShowInRationGraphs() const { return FShowInRationGraphs; }
    void SetShowInRationGraphs(TNutrientVisibility Value) { FShowInRationGraphs = Value; }

    // Adds the children Nutrient, ShowInReports and ShowInGraphs.
    void ToXMLNode(QDomElement XMLNode) const override;
    // Reads the three children; a visibility that is missing, no whole number or not
    // 0, 1 or 2 raises EConvertError.
    void FromXMLNode(const QDomElement& XMLNode, int DataVersion) override;
    // Empty.
    QString GetDescription() const override;

private:
    QString FNutrientName;
    TNutrientVisibility FShowInRationReports = nvUnavailable;
    TNutrientVisibility FShowInRationGraphs = nvUnavailable;
};

class TUserNutrientInfos : public TLynvaleObjectList<TUserNutrientInfo> {
public:
    // Exact name.
    bool CompareItemAndValue(const TUserNutrientInfo& Item, const QVariant& Value) const override;
    // The item of that name (exact), or a new item of that name appended to the list.
    TUserNutrientInfo* Add(const QString& NutrientName);
    using TLynvaleObjectList<TUserNutrientInfo>::Add;
    // An item of that name exists, letter case ignored.
    bool UserNutrientInfoExists(const QString& NutrientName) const;
};

class TUserNutrients : public TLynvaleXMLObject {
public:
    TUserNutrients();
    ~TUserNutrients() override;

    TUserNutrientInfos& UserNutrientInfos() { return *FUserNutrientInfos; }
    const TUserNutrientInfos& UserNutrientInfos() const { return *FUserNutrientInfos; }
    int Count() const;

    // The list as the element "UserNutrients" below XMLNode, one Item per nutrient.
    void ToXMLNode(QDomElement XMLNode) const override;
    // Empties the list and reads the "UserNutrients" element below XMLNode.
    void FromXMLNode(const QDomElement& XMLNode, int DataVersion) override;
    // Empty.
    QString GetDescription() const override;

    // One item per nutrient of the nutrient organizer's active schema except "Sulphur":
    // shown in reports; shown in charts when the nutrient is in the schema
    // "Requirementlist", else unavailable there. Without an organizer the list is empty.
    void InitializeDefault();
    // Appends, in list order, the names whose visibility for that use is not
    // nvUnavailable.
    void GetAvailableNutrientList(TOutputUsageType OutputUsageType, QStringList& sl) const;
    // Appends, in list order, the names shown in reports / in charts.
    void GetSelectedNutrientReportingList(QStringList& sl) const;
    void GetSelectedNutrientGraphingList(QStringList& sl) const;
    // The item exists and is shown in reports / in charts.
    bool Reporting(const QString& NutrientName) const;
    bool Graphing(const QString& NutrientName) const;
    // One line per item: the name padded on the left to 20 characters,
    // "ShowInRationReport = ", the report visibility padded on the left to 30
    // characters, "ShowInRationGraph  = ", the chart visibility.
    void ReportValues(QStringList& sl) const;

private:
    std::unique_ptr<TUserNutrientInfos> FUserNutrientInfos;
};

// UserSettings.xml.
class TUserSettings : public TBaseLynvaleAgregateXMLObject {
public:
    TUserSettings();
    ~TUserSettings() override;

    TUserNutrients& UserNutrients() { return *FUserNutrients; }
    const TUserNutrients& UserNutrients() const { return *FUserNutrients; }

    // "UserSettings.xml" in the user data folder.
    static QString DefaultFileName();

protected:
    void DoToXMLDocument(QDomDocument& XMLDocument) const override;
    void DoFromXMLDocument(const QDomDocument& XMLDocument, int DataVersion) override;

private:
    std::unique_ptr<TUserNutrients> FUserNutrients;
};

// The user's settings of this run (UserSettings.xml); empty until the start-up makes them.
std::unique_ptr<TUserSettings>& GUserSettings();
