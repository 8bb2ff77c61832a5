#pragma once
// A horse's physiological and management data (TAnimalData), stored as the AnimalData
// child of the horse's element.

#include "foundation/translation/HorseConst.h"
#include "foundation/xml/XmlNode.h"

#include <QDate>
#include <QDomNode>
#include <QString>
#include <QStringList>

class TAnimalData {
public:
    TAnimalData() = default;
    // Sample values for developer checks (dates from the clock).
    static TAnimalData CreateTest();

    QDate BirthDate;
    QDate MatingDate;   // null when none
    QDate PartusDate;   // null when none
    int GestationLength = 0;
    QDate BreedingPeriodStartDate;
    QDate BreedingPeriodEndDate;
    TSex Sex = seMale;
    QString RegNo;
    QString FathersName;
    QString MothersName;
    TAnimalCategory AnimalCategory = acYoung;
    TWorkIntensity WorkIntensity = wiLigth;
    TYoungHorseWorkIntensity YoungHorseWorkIntensity = wiYoungZeroTraining;
    TYoungHorseWeightGainRate YoungHorseWeightGainRate = wgNormal;
    double ExpectedAdultWeight = 0.0;
    double MatchWeight = 0.0;
    double ChestGirth = 0.0;
    double UserDefPastureQualityFactor = 1.0;
    int HoursOnPasture = 0;
    double UserDefMaintenanceEnergyFactor = 0.0;
    double UserDefWorkFactor = 0.0;
    bool FreeToRoam = false;
    double UserDefWeightGain = 0.0;
    double BodyConditionFactor = 0.0;
    QString ImageFileName;
    THorseImageSource HorseImageSource = hiCaveHorse;

    // Trunc(10 x the sum of the tracked fields), wrapped to 32 bits (NaN gives 0).
    int CheckSumNow() const;

    // The AnimalData element: tag at Indent, children at Indent + 2. The chest girth
    // is written as Girth (whole cm), the last child.
    void AsXML(QStringList& sl, int Indent) const;
    // Reads the children present; a missing child keeps the field. Every child is
    // read even when one is damaged: a non-integer GestationLength keeps the old value
    // and is named in *Problems (one line per damaged child). Returns false then.
    bool LoadFromXMLNode(const TXmlNode& AnimalDataNode, QStringList* Problems = nullptr);

    QString TestReport() const;
    void TestReport(QStringList& sl) const;
};
