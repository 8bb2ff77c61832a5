#pragma once
// Horse groups of a stable: a group stands for a number of like horses whose feeding is
// planned as consecutive periods (activities), each with its own model horse.

#include "foundation/xml/XmlNode.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QDomNode;
class THorse;

class THorseGroupActivity {
public:
    // A new model horse, count 0, empty texts, no start date, duration 0.
    THorseGroupActivity();
    ~THorseGroupActivity();
    THorseGroupActivity(const THorseGroupActivity&) = delete;
    THorseGroupActivity& operator=(const THorseGroupActivity&) = delete;

    std::unique_ptr<THorse> ActivityHorse;
    int HorseCount = 0;
    QString ActivityName;
    QString Notes;
    QDate StartDate;
    int Duration = 0;
    // "StartDate: <text>" when the last read found a start date it could not read (the
    // activity then has none); empty otherwise.
    QString UnreadValue;

    // StartDate + Duration days.
    QDate EndDate() const { return StartDate.addDays(Duration); }
    // The activity's name, a blank and the translated "HorseTxt".
    QString HorseName() const;

    // The Activity element: tag at Indent, children at Indent + 2.
    void AsXML(QStringList& sl, int Indent) const;
    // Raises EConvertError on a Count or Duration that is no integer; a start date that
    // cannot be read is left out and named in UnreadValue.
    void LoadfromXMLNode(const TXmlNode& ActivityNode);
    QString TestReport() const;
};

class THorseGroup {
public:
    THorseGroup();
    explicit THorseGroup(const QString& GroupName);
    ~THorseGroup();
    THorseGroup(const THorseGroup&) = delete;
    THorseGroup& operator=(const THorseGroup&) = delete;

    QString GroupName;

    int ActivityCount() const { return static_cast<int>(FActivityList.size()); }
    // The first activity's model horse; null without activities.
    THorse* GroupHorse() const;
    // The first activity's start and the last one's end; today without activities.
    QDate StartDate() const;
    QDate EndDate() const;

    void AddActivity(std::unique_ptr<THorseGroupActivity> Activity);
    // A new activity following the last one (not yet added).
    std::unique_ptr<THorseGroupActivity> NewActivity(const QString& ActivityName) const;
    // Removes the last activity with that name (ASCII case ignored); true when removed.
    bool DeleteActivity(const QString& ActivityName);
    THorseGroupActivity* GetActivity(int Index) const;
    THorseGroupActivity* GetActivityByName(const QString& ActivityName) const;
    QString GetFirstFreeActivityName(const QString& ActivityName) const;
    // Every activity after the first starts the day after the previous one ends.
    void AdjustActivityStartDates();

    void AsXML(QStringList& sl, int Indent) const;
    void LoadfromXMLNode(const TXmlNode& GroupNode);
    QString TestReport() const;

private:
    std::vector<std::unique_ptr<THorseGroupActivity>> FActivityList;
};

class THorseGroups {
public:
    THorseGroups();
    ~THorseGroups();
    THorseGroups(const THorseGroups&) = delete;
    THorseGroups& operator=(const THorseGroups&) = delete;

    void AddGroup(std::unique_ptr<THorseGroup> HorseGroupActivities);
    // Removes every group of that name (ASCII case ignored).
    void DeleteGroup(const QString& GroupName);
    int Count() const { return static_cast<int>(FHorseGroupList.size()); }
    THorseGroup* GetHorseGroup(int Index) const;
    // The last group of that name; null when none.
    THorseGroup* GetHorseGroupByName(const QString& GroupName) const;
    void GetHorseGroupNames(QStringList& sl) const;
    // AGroupName followed by the smallest number from 1 that no group has.
    QString GetFirstFreeHorseGroupName(const QString& AGroupName) const;

    void AsXML(QStringList& sl, int Indent) const;
    // A change-detection checksum of the groups: their names and order and each
    // activity's name, notes, horse count, start date and duration (the activities' model
    // horses have their own checksums in their windows); 0 without groups.
    int CheckSumNow() const;
    // Adds the HorseGroup children of a HorseGroups element.
    void LoadfromXMLNode(const TXmlNode& HorseGroupsNode);

private:
    std::vector<std::unique_ptr<THorseGroup>> FHorseGroupList;
};
