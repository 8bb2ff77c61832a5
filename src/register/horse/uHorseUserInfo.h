#pragma once
// A horse's care dates and care lists (THorseUserInfo), stored as the HorseUserInfo
// child of the horse's element. Only stored and read back.

#include "foundation/xml/XmlNode.h"

#include <QDate>
#include <QDomNode>
#include <QString>
#include <QStringList>

class THorseUserInfo {
public:
    THorseUserInfo() = default;
    static THorseUserInfo CreateTest();

    QDate NextShoeing;
    QDate NextWorming;
    QDate NextVaccination;
    QDate FirstRacingDate;
    QStringList slVaccinations;
    QStringList slShoeing;
    QStringList slWorming;
    QStringList slTrainingSessions;
    QStringList slVetTreatments;

    void AsXML(QStringList& sl, int Indent) const;
    // Nothing for a node without children; otherwise every date and list is replaced
    // (missing ones become null or empty). A damaged date reads as null and is named
    // in *Problems; returns false then.
    bool LoadFromXMLNode(const TXmlNode& HorseUserInfoNode, QStringList* Problems = nullptr);
    QString TestReport() const;
};
