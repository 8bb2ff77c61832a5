/*
 * Implements horse groups as nested owned lists: the groups list owns its groups, each group owns
 * its activities in order, and each activity owns its model horse. Name lookups ignore ASCII case
 * and return the last match. Writing and reading follow the same nesting, with names and notes
 * going through Base64. NewActivity and AdjustActivityStartDates keep the activities one after
 * another in time, and CheckSumNow hashes the groups' fields so that changes can be noticed.
 */
#include "uHorseGroups.h"

#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/xml/XMLRoutines.h"
#include "foundation/text/uBase64.h"
#include "register/horse/uHorse.h"
#include "register/stable/HorseDict.h"
#include "foundation/text/uNameRoutines.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/xml/XmlNode.h"
#include <QLocale>

namespace {

bool SameName(const QString& a, const QString& b) { return CompareNamesAsciiNoCase(a, b) == 0; }

// The C locale with the program's short date format, so only that format string decides the text
// and not the system locale.
QString GroupShortDate(const QDate& Date) { return QLocale::c().toString(Date, GFormatSettings().ShortDateFormat); }

QString ChildText(const TXmlNode& Node, const QString& Tag) { return Node.firstChildElement(Tag).text(); }

// An integer child; missing or empty reads 0, anything else that is no integer raises.
int ChildInteger(const TXmlNode& Node, const QString& Tag)
{
    // The trim makes whitespace-only text count as empty, so it reads 0.
    const QString text = ChildText(Node, Tag).trimmed();
    return text.isEmpty() ? 0 : StrToInt(text);
}

}

// ---- THorseGroupActivity --------------------------------------------------------------

THorseGroupActivity::THorseGroupActivity() : ActivityHorse(std::make_unique<THorse>()) {}

THorseGroupActivity::~THorseGroupActivity() = default;

QString THorseGroupActivity::HorseName() const
{
    return ActivityName + QStringLiteral(" ") + TranslateText(QStringLiteral("HorseTxt"));
}

void THorseGroupActivity::AsXML(QStringList& sl, int Indent) const
{
    const QString in = XmlIndent(Indent + 2);
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("Activity"));
    // Name and notes are Base64-encoded so any characters survive in the element text; the start
    // date is written by DateToDMYSlash and read back by ParseDateText.
    sl << in + XmlElement(QStringLiteral("Name"), EncodeBase64Text(ActivityName));
    sl << in + XmlElement(QStringLiteral("Description"), EncodeBase64Text(Notes));
    sl << in + XmlElement(QStringLiteral("Count"), QString::number(HorseCount));
    sl << in + XmlElement(QStringLiteral("StartDate"), DateToDMYSlash(StartDate));
    sl << in + XmlElement(QStringLiteral("Duration"), QString::number(Duration));
    // The model horse is nested inside Activity in the same form the whole save gives a stable's
    // horses.
    THorseCollection::HorseAsWrittenXML(*ActivityHorse, sl, Indent + 2);
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("Activity"));
}

void THorseGroupActivity::LoadfromXMLNode(const TXmlNode& ActivityNode)
{
    ActivityName = DecodeBase64Text(ChildText(ActivityNode, QStringLiteral("Name")));
    Notes = DecodeBase64Text(ChildText(ActivityNode, QStringLiteral("Description")));
    // Name and notes are already replaced when a bad Count or Duration raises here, so a failed
    // read leaves the activity partly changed.
    HorseCount = ChildInteger(ActivityNode, QStringLiteral("Count"));
    Duration = ChildInteger(ActivityNode, QStringLiteral("Duration"));
    const QString start = ChildText(ActivityNode, QStringLiteral("StartDate")).trimmed();
    // Cleared before the parse, so an activity that is read again keeps no old note.
    UnreadValue.clear();
    try {
        StartDate = start.isEmpty() ? QDate() : ParseDateText(start);
    } catch (const EConvertError&) {
        StartDate = QDate();
        UnreadValue = QStringLiteral("StartDate: ") + start;
    }
    const TXmlNode horse = ActivityNode.firstChildElement(QStringLiteral("Horse"));
    // Without a Horse child the current model horse stays as it is.
    if (!horse.isNull())
        ActivityHorse->LoadFromXMLNode(horse);
}

QString THorseGroupActivity::TestReport() const
{
    QStringList lines;
    lines << ActivityName << QStringLiteral("Horses = ") + QString::number(HorseCount)
          << QStringLiteral("Start = ") + GroupShortDate(StartDate)
          << QStringLiteral("Duration = ") + QString::number(Duration) + QStringLiteral(" days") << QString()
          << HorseName();
    // The lines are joined with CR LF, and one more CR LF ends the last line.
    return JoinCrLf(lines) + KCRLF;
}

// ---- THorseGroup ----------------------------------------------------------------------

THorseGroup::THorseGroup() = default;

THorseGroup::THorseGroup(const QString& AGroupName) : GroupName(AGroupName) {}

THorseGroup::~THorseGroup() = default;

THorse* THorseGroup::GroupHorse() const
{
    return FActivityList.empty() ? nullptr : FActivityList.front()->ActivityHorse.get();
}

QDate THorseGroup::StartDate() const
{
    // An empty group reports today from the program clock as both its start and its end.
    return FActivityList.empty() ? ClockToday() : FActivityList.front()->StartDate;
}

QDate THorseGroup::EndDate() const { return FActivityList.empty() ? ClockToday() : FActivityList.back()->EndDate(); }

void THorseGroup::AddActivity(std::unique_ptr<THorseGroupActivity> Activity)
{
    if (Activity)
        FActivityList.push_back(std::move(Activity));
}

std::unique_ptr<THorseGroupActivity> THorseGroup::NewActivity(const QString& ActivityName) const
{
    auto activity = std::make_unique<THorseGroupActivity>();
    activity->ActivityName = ActivityName;
    // Every new activity runs 14 days; the first of a group gets 10 horses and starts today.
    activity->Duration = 14;
    if (FActivityList.empty()) {
        activity->HorseCount = 10;
        activity->StartDate = ClockToday();
        return activity;
    }
    // Later activities copy the first one's model horse and horse count and start the day after
    // the last one ends: a last start of 1 March with Duration 14 ends on 15 March, so the new one
    // starts on 16 March.
    const THorseGroupActivity& first = *FActivityList.front();
    const THorseGroupActivity& last = *FActivityList.back();
    first.ActivityHorse->TransferValuesToClonedHorse(*activity->ActivityHorse);
    activity->HorseCount = first.HorseCount;
    activity->StartDate = last.StartDate.addDays(last.Duration + 1);
    return activity;
}

bool THorseGroup::DeleteActivity(const QString& ActivityName)
{
    // The search runs backwards so that the last of equal names is removed; std::next(it).base()
    // is the forward iterator to the element it points at.
    for (auto it = FActivityList.rbegin(); it != FActivityList.rend(); ++it) {
        if (SameName((*it)->ActivityName, ActivityName)) {
            FActivityList.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

THorseGroupActivity* THorseGroup::GetActivity(int Index) const
{
    // An index out of range gives null instead of failing.
    if (Index < 0 || Index >= ActivityCount())
        return nullptr;
    return FActivityList[static_cast<size_t>(Index)].get();
}

THorseGroupActivity* THorseGroup::GetActivityByName(const QString& ActivityName) const
{
    // No early return, so the last match wins, as in DeleteActivity.
    THorseGroupActivity* found = nullptr;
    for (const auto& activity : FActivityList)
        if (SameName(activity->ActivityName, ActivityName))
            found = activity.get();
    return found;
}

QString THorseGroup::GetFirstFreeActivityName(const QString& ActivityName) const
{
    // Numbering starts at 1 even when the bare name is free: Phase with Phase1 and Phase2 taken
    // gives Phase3.
    for (int i = 1;; ++i) {
        const QString name = ActivityName + QString::number(i);
        if (!GetActivityByName(name))
            return name;
    }
}

void THorseGroup::AdjustActivityStartDates()
{
    // Runs front to back, so a changed end moves every later activity in turn, while the first
    // keeps its start; e.g. a first activity from 1 March for 14 days ends on 15 March, so the
    // second starts on 16 March.
    for (size_t i = 1; i < FActivityList.size(); ++i) {
        const QDate start = FActivityList[i - 1]->EndDate().addDays(1);
        if (FActivityList[i]->StartDate != start)
            FActivityList[i]->StartDate = start;
    }
}

void THorseGroup::AsXML(QStringList& sl, int Indent) const
{
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("HorseGroup"));
    sl << XmlIndent(Indent + 2) + XmlElement(QStringLiteral("Name"), EncodeBase64Text(GroupName));
    for (const auto& activity : FActivityList)
        activity->AsXML(sl, Indent + 2);
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("HorseGroup"));
}

void THorseGroup::LoadfromXMLNode(const TXmlNode& GroupNode)
{
    GroupName = DecodeBase64Text(ChildText(GroupNode, QStringLiteral("Name")));
    // Activities are appended to those already in the group; the list is not cleared first.
    for (TXmlNode e = GroupNode.firstChildElement(QStringLiteral("Activity")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Activity"))) {
        auto activity = std::make_unique<THorseGroupActivity>();
        activity->LoadfromXMLNode(e);
        AddActivity(std::move(activity));
    }
}

QString THorseGroup::TestReport() const
{
    QStringList lines;
    lines << QStringLiteral("Name = ") + GroupName << QStringLiteral("Activities = ") + QString::number(ActivityCount());
    QString text = JoinCrLf(lines) + KCRLF;
    // The header text already ends in CR LF, so the extra CR LF puts a blank line before each
    // activity.
    for (const auto& activity : FActivityList)
        text += KCRLF + activity->TestReport();
    return text;
}

// ---- THorseGroups ---------------------------------------------------------------------

THorseGroups::THorseGroups() = default;

THorseGroups::~THorseGroups() = default;

void THorseGroups::AddGroup(std::unique_ptr<THorseGroup> HorseGroupActivities)
{
    if (HorseGroupActivities)
        FHorseGroupList.push_back(std::move(HorseGroupActivities));
}

void THorseGroups::DeleteGroup(const QString& GroupName)
{
    // Removes every group with a matching name, while the lookups find only the last one.
    std::erase_if(FHorseGroupList, [&](const auto& g) { return SameName(g->GroupName, GroupName); });
}

THorseGroup* THorseGroups::GetHorseGroup(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FHorseGroupList[static_cast<size_t>(Index)].get();
}

THorseGroup* THorseGroups::GetHorseGroupByName(const QString& GroupName) const
{
    THorseGroup* found = nullptr;
    for (const auto& group : FHorseGroupList)
        if (SameName(group->GroupName, GroupName))
            found = group.get();
    return found;
}

void THorseGroups::GetHorseGroupNames(QStringList& sl) const
{
    // Appends to sl without clearing it, in list order and with the names as stored.
    for (const auto& group : FHorseGroupList)
        sl << group->GroupName;
}

QString THorseGroups::GetFirstFreeHorseGroupName(const QString& AGroupName) const
{
    for (int i = 1;; ++i) {
        const QString name = AGroupName + QString::number(i);
        if (!GetHorseGroupByName(name))
            return name;
    }
}

void THorseGroups::AsXML(QStringList& sl, int Indent) const
{
    sl << XmlIndent(Indent) + XmlOpenTag(QStringLiteral("HorseGroups"));
    for (const auto& group : FHorseGroupList)
        group->AsXML(sl, Indent + 2);
    sl << XmlIndent(Indent) + XmlCloseTag(QStringLiteral("HorseGroups"));
}

void THorseGroups::LoadfromXMLNode(const TXmlNode& HorseGroupsNode)
{
    // Groups are appended to those already present.
    for (TXmlNode e = HorseGroupsNode.firstChildElement(QStringLiteral("HorseGroup")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("HorseGroup"))) {
        auto group = std::make_unique<THorseGroup>();
        group->LoadfromXMLNode(e);
        AddGroup(std::move(group));
    }
}

int THorseGroups::CheckSumNow() const
{
    if (FHorseGroupList.empty())
        return 0;
    // FNV-1a over every field in order, so that a swap or a moved character counts too.
    quint32 hash = 2166136261u;
    // Each character's 16-bit code is xored in and multiplied by the FNV prime, and a 0xFFFF
    // marker closes every field, so moving a character from one field to the next changes the
    // hashed sequence.
    const auto mix = [&hash](const QString& Text) {
        for (const QChar c : Text) {
            hash = (hash ^ c.unicode()) * 16777619u;
        }
        hash = (hash ^ 0xFFFFu) * 16777619u; // the end of a field
    };
    for (const auto& group : FHorseGroupList) {
        mix(group->GroupName);
        for (int a = 0; a < group->ActivityCount(); ++a) {
            const THorseGroupActivity* activity = group->GetActivity(a);
            mix(activity->ActivityName);
            mix(activity->Notes);
            mix(QString::number(activity->HorseCount));
            // The start date is hashed as its Julian day number in decimal text, like the other
            // numbers.
            mix(QString::number(activity->StartDate.toJulianDay()));
            mix(QString::number(activity->Duration));
        }
        // A marker closes each group, so moving an activity into the next group changes the
        // sequence.
        mix(QStringLiteral("/group"));
    }
    // The unsigned hash is cast to int, so values above 2147483647 come out negative.
    return static_cast<int>(hash);
}
