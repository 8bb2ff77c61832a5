/*
 * Works the stable's horse groups and their activities for the groups page: names are asked
 * through a caller-supplied asker until free, groups and activities are added, renamed and
 * deleted, an activity edit is checked and applied, and two feed reports are built as rows of text
 * and rendered to HTML. Adding, renaming and deleting a group, and adding an activity, end in
 * NotifyChanged(TStableChange::Groups); DeleteGroupActivity and ControlsToActivity do not notify.
 * Each activity holds a horse whose ration feeds the reports, and deleting a group or an activity
 * first makes any open window of that horse let go of it. Report rows are padded to the report's
 * column count.
 */
#include "uStableGroups.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/report/heads/HtmlPageHeads.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/text/uNameRoutines.h"
#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/seams/IHorseWindows.h"
#include "register/stable/uHorseGroups.h"
#include "register/stable/uStable.h"

#include <QLocale>

#include <algorithm>
#include <map>

namespace {


// Deletion matches names through CompareNamesAsciiNoCase rather than exact equality.
bool SameGroupName(const QString& A, const QString& B) { return CompareNamesAsciiNoCase(A, B) == 0; }

QString NameCaption(const QString& Proposal) { return T("RenameTxt") + QStringLiteral(" \"") + Proposal + u'"'; }

QString Num(int Precision, int Digits, double Value) { return FloatToTextNoExponent(Precision, Digits, Value); }

QString Currency() { return UserCurrencySymbol(); }
int MoneyDecimals() { return UserCurrencyDecimals(); }

// The feeds of a ration the report lists: known to the feed collection, above 0 kg, by
// type and then name.
QList<int> ReportFeedIDs(const TFeedList& Ration)
{
    QList<int> ids;
    // GetFeedIDsTypeSortedAsIDList supplies the type-then-name order, and the filter keeps that
    // order while dropping feeds without info and those at 0 kg or below.
    Ration.GetFeedIDsTypeSortedAsIDList(ids);
    QList<int> listed;
    for (int id : ids)
        if (const TFeedInfo* info = Ration.GetInfo(id); info && info->Kilo() > 0)
            listed << id;
    return listed;
}

QString GroupFeedName(const TFeedList& Ration, int FeedID)
{
    const TFeedProperties* p = Ration.FeedCollectionProperty(FeedID);
    // A feed missing from the feed collection shows an empty name instead of failing.
    return p ? p->FeedName : QString();
}

QString PeriodText(const QDate& Start, const QDate& End) { return GroupDateText(Start) + QStringLiteral(" - ") + GroupDateText(End); }

// Every row filled to Columns texts with Fill.
void PadRows(QList<QStringList>& Rows, int Columns, const QString& Fill)
{
    // Rows longer than Columns stay as they are; only short rows grow.
    for (QStringList& row : Rows)
        while (row.size() < Columns)
            row << Fill;
}

// The open windows of Horse let go of it and close unasked.
void CloseHorseWindows(THorse* Horse)
{
    IHorseWindows* windows = HorseWindows();
    // Nothing happens when no horse-window service exists, or when neither a normal nor a
    // new-horse window holds the horse.
    if (Horse && windows && (windows->HasHorseWindow(Horse) || windows->HasNewHorseWindow(Horse)))
        windows->HorseFreed(Horse);
}

} // namespace

// ---- names ---------------------------------------------------------------------------------

QString GroupDateText(const QDate& Date) { return QLocale::c().toString(Date, GFormatSettings().ShortDateFormat); }

QString ActivityNodeText(const THorseGroupActivity& Activity)
{
    // Reads as "<name> <start> - <end>", both dates in the short date format through
    // GroupDateText.
    return Activity.ActivityName + u' ' + PeriodText(Activity.StartDate, Activity.EndDate());
}

QString AskNewGroupName(const QString& Proposal, const std::function<bool(const QString&)>& Taken,
                        const TGroupNameAsker& Ask)
{
    // Loops until it has a usable name: an empty or taken answer asks again with the same
    // proposal.
    for (;;) {
        // Without an asker the answer counts as cancelled, so the proposal is returned without
        // asking.
        const std::optional<QString> answer = Ask ? Ask(NameCaption(Proposal), T("NameTxt"), Proposal) : std::nullopt;
        // A cancelled dialog is checked as if the proposal had been entered.
        const QString name = answer ? answer->trimmed() : Proposal;
        if (!name.isEmpty() && !Taken(name))
            return name;
        if (!answer)
            return Proposal; // the proposal is free: Cancel always ends
    }
}

std::optional<QString> AskGroupRename(const QString& Current, const std::function<bool(const QString&)>& Taken,
                                      const TGroupNameAsker& Ask)
{
    // Cancel, or an answer equal to the current name after trimming, ends with no rename; an empty
    // or taken name asks again.
    for (;;) {
        const std::optional<QString> answer = Ask ? Ask(NameCaption(Current), T("NameTxt"), Current) : std::nullopt;
        if (!answer)
            return std::nullopt;
        const QString name = answer->trimmed();
        // Only exact equality counts as unchanged, so changing "Foals" to "foals" goes on to the
        // Taken check.
        if (name == Current)
            return std::nullopt;
        if (!name.isEmpty() && !Taken(name))
            return name;
    }
}

THorseGroup& AddHorseGroup(TStable& Stable, const TGroupNameAsker& Ask)
{
    THorseGroups& groups = Stable.HorseGroups();
    // GetFirstFreeHorseGroupName gives the fallback that AskNewGroupName returns on Cancel.
    const QString proposal = groups.GetFirstFreeHorseGroupName(QStringLiteral("Horse group"));
    const QString name =
        AskNewGroupName(proposal, [&groups](const QString& N) { return groups.GetHorseGroupByName(N) != nullptr; }, Ask);
    auto group = std::make_unique<THorseGroup>(name);
    // The reference is taken before the unique_ptr is moved; moving the pointer does not move the
    // group, so the reference still holds after AddGroup.
    THorseGroup& added = *group;
    groups.AddGroup(std::move(group));
    Stable.NotifyChanged(TStableChange::Groups);
    return added;
}

THorseGroupActivity& AddGroupActivity(TStable& Stable, THorseGroup& Group, const TGroupNameAsker& Ask)
{
    // Read before anything is added, because only the group's first activity gets a freshly
    // initialized horse.
    const bool first = Group.ActivityCount() == 0;
    const QString proposal = Group.GetFirstFreeActivityName(QStringLiteral("Activity"));
    // The activity is made under the proposal and renamed after the answer; it joins the group
    // only at the end, so the Taken check sees only existing activities.
    std::unique_ptr<THorseGroupActivity> activity = Group.NewActivity(proposal);
    const QString name =
        AskNewGroupName(proposal, [&Group](const QString& N) { return Group.GetActivityByName(N) != nullptr; }, Ask);
    activity->ActivityName = name;
    THorse& horse = *activity->ActivityHorse;
    // The activity horse is tied to the stable before its name is set and before it joins the
    // group.
    horse.OwnerStablePtr = &Stable;
    if (first) {
        horse.InitializeNewHorse();
        horse.CreatedNowByUser = true;
        horse.SetCreatedDate(ClockToday());
    }
    // Set after ActivityName is final, the same order ControlsToActivity keeps.
    horse.SetName(activity->HorseName());
    THorseGroupActivity& added = *activity;
    Group.AddActivity(std::move(activity));
    Stable.NotifyChanged(TStableChange::Groups);
    return added;
}

bool RenameHorseGroup(TStable& Stable, THorseGroup& Group, const TGroupNameAsker& Ask)
{
    THorseGroups& groups = Stable.HorseGroups();
    const std::optional<QString> name = AskGroupRename(
        Group.GroupName,
        [&groups, &Group](const QString& N) {
            const THorseGroup* other = groups.GetHorseGroupByName(N);
            // The group being renamed is not taken by itself, so a lookup that finds only this
            // group allows the name.
            return other && other != &Group;
        },
        Ask);
    if (!name)
        return false;
    Group.GroupName = *name;
    Stable.NotifyChanged(TStableChange::Groups);
    return true;
}

bool StableHasGroup(const TStable& Stable, const THorseGroup* Group)
{
    // Compares pointers, not names; a null Group is never found.
    for (int i = 0; Group && i < Stable.HorseGroups().Count(); ++i)
        if (Stable.HorseGroups().GetHorseGroup(i) == Group)
            return true;
    return false;
}

bool GroupHasActivity(const THorseGroup& Group, const THorseGroupActivity* Activity)
{
    for (int i = 0; Activity && i < Group.ActivityCount(); ++i)
        if (Group.GetActivity(i) == Activity)
            return true;
    return false;
}

THorseGroup* GroupOfActivity(const TStable& Stable, const THorseGroupActivity* Activity)
{
    // Searches every group and its activities in turn; null when Activity is null or no group
    // holds it.
    for (int i = 0; Activity && i < Stable.HorseGroups().Count(); ++i)
        if (THorseGroup* group = Stable.HorseGroups().GetHorseGroup(i); GroupHasActivity(*group, Activity))
            return group;
    return nullptr;
}

void DeleteHorseGroup(TStable& Stable, const QString& GroupName)
{
    THorseGroups& groups = Stable.HorseGroups();
    // The windows of every group that matches the name are closed before DeleteGroup runs, so no
    // window still holds a horse of a deleted group.
    for (int g = 0; g < groups.Count(); ++g) {
        THorseGroup* group = groups.GetHorseGroup(g);
        if (!SameGroupName(group->GroupName, GroupName))
            continue;
        for (int a = 0; a < group->ActivityCount(); ++a)
            CloseHorseWindows(group->GetActivity(a)->ActivityHorse.get());
    }
    groups.DeleteGroup(GroupName);
    Stable.NotifyChanged(TStableChange::Groups);
}

bool DeleteGroupActivity(THorseGroup& Group, const QString& ActivityName)
{
    // DeleteActivity takes the last activity of the name.
    for (int a = Group.ActivityCount() - 1; a >= 0; --a) {
        // Searching from the back finds the activity that DeleteActivity removes, and the break
        // closes only that activity's windows.
        if (SameGroupName(Group.GetActivity(a)->ActivityName, ActivityName)) {
            CloseHorseWindows(Group.GetActivity(a)->ActivityHorse.get());
            break;
        }
    }
    // DeleteActivity runs even when no activity matched and gives the answer; no change
    // notification is sent here.
    return Group.DeleteActivity(ActivityName);
}

// ---- the activity editor -------------------------------------------------------------------

QString ControlsToActivity(THorseGroupActivity& Activity, THorseGroup* Group, const TActivityEdit& Edit)
{
    // Checks run in order and the first failure is returned as a message; nothing changes until
    // every check passes, so an empty answer means the edit was applied.
    const QString name = Edit.Name.trimmed();
    if (name.isEmpty())
        return T("NameTxt") + QStringLiteral(": ") + TLower("MissingTxt");
    if (Group) {
        // Another activity of the same group with that name refuses the edit; the activity keeping
        // its own name passes.
        const THorseGroupActivity* other = Group->GetActivityByName(name);
        if (other && other != &Activity)
            return name + QStringLiteral(": ") + T("AlreadyPresentTxt");
    }
    // 0 is a count and a duration like any other: an activity stored with it keeps it.
    if (Edit.HorseCount < 0 || Edit.HorseCount > KMaxGroupHorseCount)
        return QStringLiteral("'%1' ").arg(Edit.HorseCount) + T(KHorseCountCaption) + QStringLiteral(": 0 - ") +
               QString::number(KMaxGroupHorseCount);
    if (Edit.Duration < 0 || Edit.Duration > KMaxActivityDuration)
        return QStringLiteral("'%1' ").arg(Edit.Duration) + T(KDurationCaption) + QStringLiteral(": 0 - ") +
               QString::number(KMaxActivityDuration);
    if (!Edit.StartDate.isValid())
        return T(KStartDateCaption) + QStringLiteral(": ") + TLower("MissingTxt");

    // Computed before the fields are overwritten; only a change of start date or duration makes
    // the group realign the activity start dates.
    const bool datesChanged = Edit.StartDate != Activity.StartDate || Edit.Duration != Activity.Duration;
    Activity.ActivityName = name;
    // The horse's name is refreshed after ActivityName so that it follows a rename.
    Activity.ActivityHorse->SetName(Activity.HorseName());
    Activity.Notes = Edit.Notes;
    Activity.HorseCount = Edit.HorseCount;
    Activity.StartDate = Edit.StartDate;
    Activity.Duration = Edit.Duration;
    if (datesChanged && Group)
        Group->AdjustActivityStartDates();
    return QString();
}

// ---- reports -------------------------------------------------------------------------------

TGroupReport GenerateActivityReport(const THorseGroupActivity& Activity, const THorseGroup* Group)
{
    TGroupReport report;
    report.Columns = KActivityReportColumns;
    const QString period = PeriodText(Activity.StartDate, Activity.EndDate());
    report.Header = (Group ? Group->GroupName + QStringLiteral(",  ") : QString()) + Activity.ActivityName + u' ' + period;
    report.Label = Activity.ActivityName + QStringLiteral(". ") + period;

    const QString money = Currency();
    const int decimals = MoneyDecimals();
    // The count and the days become double here, so products such as cost * n * d are computed in
    // floating point.
    const double n = Activity.HorseCount;
    const double d = Activity.Duration;
    const QString group = QStringLiteral("[Group]");
    report.Rows << QStringList{T("FeedTxt"),
                               money + QStringLiteral("/kg"),
                               money + u'/' + T("HorseTxt"),
                               money + u'/' + T("DayTxt") + group,
                               money + u' ' + T("TotalTxt"),
                               T("KgPerDayTxt") + u'[' + T("HorseTxt") + u']',
                               T("KgPerDayTxt") + group,
                               QStringLiteral("kg ") + T("TotalTxt")};
    const TFeedList& ration = *Activity.ActivityHorse->FeedList;
    for (int id : ReportFeedIDs(ration)) {
        // Dereferenced without a check because ReportFeedIDs kept only feeds that have info.
        const TFeedInfo& info = *ration.GetInfo(id);
        const double kilo = info.Kilo();
        const double cost = info.FeedCostForAllocation();
        // With 10 horses for 30 days and a feed of 2 kg costing 0.5 per horse and day, the row
        // shows 5 per day for the group, 150 in total, 20 kg per day and 600 kg in total.
        report.Rows << QStringList{GroupFeedName(ration, id),
                                   Num(5, decimals, info.Price()),
                                   Num(5, decimals, cost),
                                   Num(4, 0, cost * n),
                                   Num(5, decimals, cost * n * d),
                                   Num(6, 3, kilo),
                                   Num(6, 2, n * kilo),
                                   Num(7, 0, n * kilo * d)};
    }
    // An empty row separates the feed rows from the totals; padding later fills it with empty
    // cells.
    report.Rows << QStringList();
    const double price = ration.RationPrice();
    const double kilos = ration.TotalKiloFeed();
    // The totals use the ration's price and total kilos, with a blank in the per-kg price column.
    report.Rows << QStringList{T("TotalTxt"),        QStringLiteral(" "),  Num(5, 3, price),
                               Num(5, 0, price * n),  Num(5, 0, price * n * d), Num(5, 2, kilos),
                               Num(6, 1, kilos * n),  Num(6, 0, kilos * n * d)};
    PadRows(report.Rows, report.Columns, QString());
    return report;
}

TGroupReport GenerateHorseGroupReport(const THorseGroup& Group)
{
    TGroupReport report;
    report.Columns = KGroupReportColumns;
    report.Header = T("HorseGroupTxt") + QStringLiteral(": ") + Group.GroupName;
    report.Label = report.Header + QStringLiteral(", ") + PeriodText(Group.StartDate(), Group.EndDate());

    const QString money = Currency();
    const int decimals = MoneyDecimals();
    const QString group = QStringLiteral("[Group]");
    // The summary: kilos and costs per feed over every activity, and every feed in one list
    // for the type-and-name order.
    struct TSum {
        double Kilos = 0;
        double Cost = 0;
    };
    std::map<int, TSum> sums;
    // A scratch list receives each feed once, with the kilos and price of the first activity that
    // holds it; it serves only to order the summary through ReportFeedIDs.
    TFeedList all;
    for (int a = 0; a < Group.ActivityCount(); ++a) {
        const THorseGroupActivity& activity = *Group.GetActivity(a);
        const double n = activity.HorseCount;
        const double d = activity.Duration;
        report.Rows << QStringList{activity.ActivityName + u' ' +
                                   PeriodText(activity.StartDate, activity.StartDate.addDays(activity.Duration))};
        report.Rows << QStringList{QString::number(activity.HorseCount) + u' ' + T("HorsesTxt") + QStringLiteral(", ") +
                                   QString::number(activity.Duration) + u' ' + T("DaysTxt")};
        report.Rows << QStringList{T("FeedTxt"), money + QStringLiteral("/kg"), money + u'/' + T("PeriodTxt") + group,
                                   T("KgPerDayTxt") + group, QStringLiteral("kg/") + T("PeriodTxt") + group};
        const TFeedList& ration = *activity.ActivityHorse->FeedList;
        for (int id : ReportFeedIDs(ration)) {
            const TFeedInfo& info = *ration.GetInfo(id);
            const double kilo = info.Kilo();
            const double cost = info.FeedCostForAllocation();
            report.Rows << QStringList{GroupFeedName(ration, id), Num(5, decimals, info.Price()),
                                       Num(5, decimals, cost * n * d), Num(6, 2, n * kilo), Num(7, 0, n * kilo * d)};
            // sums[id] starts at zero on first use, and each activity adds its whole-period kilos
            // and cost, so 600 kg and then 300 kg make 900 kg for that feed.
            TSum& sum = sums[id];
            sum.Kilos += n * kilo * d;
            sum.Cost += cost * n * d;
            if (!all.HasFeedID(id))
                all.Add(id, std::make_unique<TFeedInfo>(kilo, info.Price()));
        }
        // Each activity ends with an empty row; ListViewAsHTML collapses runs of empty rows to
        // one.
        report.Rows << QStringList();
    }
    report.Rows << QStringList();
    report.Rows << QStringList{T("FeedSummaryTxt") + QStringLiteral(": ") + Group.GroupName,
                               T("FeedTxt") + QStringLiteral(", ") + TLower("TotalTxt"),
                               T("CostTxt") + QStringLiteral(", ") + TLower("TotalTxt")};
    // One decimal fewer than money normally shows, never below none.
    const int summaryDecimals = std::max(0, decimals - 1);
    for (int id : ReportFeedIDs(all)) {
        // Every id from ReportFeedIDs(all) was added while sums was filled, so this lookup finds
        // an existing entry.
        const TSum& sum = sums[id];
        report.Rows << QStringList{GroupFeedName(all, id), Num(7, 0, sum.Kilos) + QStringLiteral(" kg"),
                                   Num(5, summaryDecimals, sum.Cost) + u' ' + money};
    }
    // Padding with a space still leaves rows empty for IsEmptyReportRow, which trims each cell.
    PadRows(report.Rows, report.Columns, QStringLiteral(" "));
    return report;
}

QString ActivityReportPrintTitle(const THorseGroupActivity& Activity, const THorseGroup* Group)
{
    return (Group ? Group->GroupName + QStringLiteral(", ") : QString()) + u' ' + Activity.ActivityName + u' ' +
           PeriodText(Activity.StartDate, Activity.EndDate());
}

QString GroupReportPrintTitle(const THorseGroup& Group)
{
    return Group.GroupName + QStringLiteral(", ") + PeriodText(Group.StartDate(), Group.EndDate());
}

bool IsEmptyReportRow(const QStringList& Row)
{
    // A row of spaces only, or one with no cells at all, counts as empty.
    return std::all_of(Row.begin(), Row.end(), [](const QString& T) { return T.trimmed().isEmpty(); });
}

void ListViewAsHTML(QStringList& Lines, const QList<QStringList>& Rows, int Columns, const QString& Title)
{
    Lines << HtmlSimpleHead();
    Lines << HtmlTitleBarNoRule(Title, QString());
    Lines << HtmlFramedTableStart();
    Lines << HtmlHeaderRowStart();
    // Both reports carry their headings in the rows: the header cells stay empty.
    Lines << QStringLiteral("<th width=\"25%\" colspan=\"1\" align=\"left\"></th>");
    // others is at least 1, so the division never divides by zero; with 8 columns each of the 7
    // others gets 75 / 7 = 10 percent through integer division.
    const int others = std::max(1, Columns - 1);
    for (int c = 1; c < Columns; ++c)
        Lines << QStringLiteral("<th width=\"%1%\" colspan=\"1\" align=\"center\"></th>").arg(75 / others);
    Lines << HtmlRowEnd();
    bool lastEmpty = false;
    for (const QStringList& row : Rows) {
        const bool empty = IsEmptyReportRow(row);
        // A run of empty rows renders as one.
        if (empty && lastEmpty)
            continue;
        lastEmpty = empty;
        QString line = QStringLiteral("<tr bgcolor=#FFFFFF><td align=\"left\">") +
                       (empty ? QString() : HtmlEscape(row.value(0))) + QStringLiteral("</td>");
        for (int c = 1; c < Columns; ++c)
            line += empty ? QStringLiteral("<td align=\"center\">&nbsp;</td>")
                          : QStringLiteral("<td align=\"center\">") + HtmlEscape(row.value(c)) + QStringLiteral("</td>");
        Lines << line + QStringLiteral("</tr>");
    }
    Lines << HtmlFramedTableEnd();
    Lines << HtmlBodyEnd();
}
