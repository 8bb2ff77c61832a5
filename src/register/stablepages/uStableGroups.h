#pragma once
// The horse groups page of the stable window without a window: names of new groups and
// activities, the activity editor's write-back, deleting groups and activities (their
// model horses' windows closed first), and the two group reports as rows of text with
// their HTML copy. The window shows the rows in its list views.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class THorse;
class THorseGroup;
class THorseGroupActivity;
class TStable;

// ---- names ---------------------------------------------------------------------------------

// Asks for a line of text (caption, prompt, starting text); nothing when cancelled.
using TGroupNameAsker =
    std::function<std::optional<QString>(const QString& Caption, const QString& Prompt, const QString& Default)>;

// A date as the page shows it (the user's short date format).
QString GroupDateText(const QDate& Date);
// The tree text of an activity: its name, a blank, its start and end date.
QString ActivityNodeText(const THorseGroupActivity& Activity);

// The name loop of a new group or activity: the box offers Proposal until the answer,
// trimmed, is not empty and not Taken. Cancel takes Proposal.
QString AskNewGroupName(const QString& Proposal, const std::function<bool(const QString&)>& Taken,
                        const TGroupNameAsker& Ask);
// The rename loop: Current as the starting text; an unchanged answer or Cancel ends with
// nothing, otherwise the box returns until the answer is not empty and not Taken.
std::optional<QString> AskGroupRename(const QString& Current, const std::function<bool(const QString&)>& Taken,
                                      const TGroupNameAsker& Ask);

// A new group of Stable named through the loop (first free "Horse group" + number).
THorseGroup& AddHorseGroup(TStable& Stable, const TGroupNameAsker& Ask);
// A new activity of Group named through the loop (first free "Activity" + number); its
// horse is named after it and belongs to Stable. The group's first activity's horse is
// set up as a new horse made by the user now.
THorseGroupActivity& AddGroupActivity(TStable& Stable, THorseGroup& Group, const TGroupNameAsker& Ask);
// Renames Group through the rename loop; true when it took a new name.
bool RenameHorseGroup(TStable& Stable, THorseGroup& Group, const TGroupNameAsker& Ask);

// Whether Group is (still) one of Stable's groups, and Activity one of Group's.
bool StableHasGroup(const TStable& Stable, const THorseGroup* Group);
bool GroupHasActivity(const THorseGroup& Group, const THorseGroupActivity* Activity);
// The group whose activity Activity is; null when none of Stable's.
THorseGroup* GroupOfActivity(const TStable& Stable, const THorseGroupActivity* Activity);

// Deletes every group of that name (their activities and horses), or one activity of
// Group. Open windows of the horses that go are closed unasked first. The activity
// delete answers whether one went.
void DeleteHorseGroup(TStable& Stable, const QString& GroupName);
bool DeleteGroupActivity(THorseGroup& Group, const QString& ActivityName);

// ---- the activity editor -------------------------------------------------------------------

inline constexpr int KMaxGroupHorseCount = 9999;
// The translation keys of the editor's captions.
inline constexpr const char* KNameCaption = "NameTxt";
inline constexpr const char* KHorseCountCaption = "HorseCountTxt";
inline constexpr const char* KNotesCaption = "NotesTxt";
inline constexpr const char* KStartDateCaption = "StartDateTxt";
inline constexpr const char* KDurationCaption = "DurationInDaysTxt";
inline constexpr int KMaxActivityDuration = 3650;

struct TActivityEdit {
    QString Name;
    QString Notes;
    int HorseCount = 0;
    QDate StartDate;
    int Duration = 0;
};
// The editor's values into Activity, all of them or none: a name that is empty or used by
// another activity of Group, a count outside 0 to 9999, a duration outside 0 to 3650 or
// an invalid date writes nothing and answers the message. When the start or the duration
// changed and Group is given, the later activities follow on (AdjustActivityStartDates).
// An empty text when written.
QString ControlsToActivity(THorseGroupActivity& Activity, THorseGroup* Group, const TActivityEdit& Edit);

// ---- reports -------------------------------------------------------------------------------

inline constexpr int KActivityReportColumns = 8;
inline constexpr int KGroupReportColumns = 5;

// A report as its list view shows it: the header panel's and the label's texts and the
// rows, each with exactly Columns texts (the first is the row caption).
struct TGroupReport {
    QString Header;
    QString Label;
    int Columns = 0;
    QList<QStringList> Rows;
};

// Feed amounts and costs of one activity for the whole group and period. Group may be
// null (the header then names only the activity).
TGroupReport GenerateActivityReport(const THorseGroupActivity& Activity, const THorseGroup* Group);
// Every activity of Group with its feeds, then the feed summary of the group.
TGroupReport GenerateHorseGroupReport(const THorseGroup& Group);
// The print titles of the two reports.
QString ActivityReportPrintTitle(const THorseGroupActivity& Activity, const THorseGroup* Group);
QString GroupReportPrintTitle(const THorseGroup& Group);

// Whether every text of Row is blank.
bool IsEmptyReportRow(const QStringList& Row);
// The rows as an HTML page, appended to Lines: simple head, title bar, framed table with
// an empty header row, one line per row (runs of empty rows written once), table end and
// body end. Every text is escaped.
void ListViewAsHTML(QStringList& Lines, const QList<QStringList>& Rows, int Columns, const QString& Title);
