#pragma once
// Where a horse's report files go and how they are named, counted and removed.
//
// A report file is named as uReportFileNames writes it: the kind number in two digits, the
// kind text, "_", the horse's name made path-safe, "_", the date, "_00" (a later file of
// the same day "_01", "_02" ...) and the kind's extension. A ration report the user saves
// under a name of their own has the same name up to "_00", then "_", that name and the
// kind's extension (".htm" before).
// IsHorseReportFileName recognizes exactly these names, so the reports of a horse whose
// name merely contains another horse's name (Star, Starlight, Star_Light) stay apart.

#include <QString>

class THorse;
class TStable;

// The user-reports folder, the stable's name made path-safe and "/"; created when missing.
QString StableReportFolder(const TStable& Stable);
// The owning stable's report folder; empty without an owning stable.
QString HorseReportsFolder(const THorse& Horse);
// The file name of report kind InfoFileNo (0 to 15; any other kind gives "Other" and no
// extension), without folder.
QString HorseInfoFileName(const THorse& Horse, int InfoFileNo);
// HorseReportsFolder + HorseInfoFileName.
QString PathHorseInfoFileName(const THorse& Horse, int InfoFileNo);
// The kind's name for lists; empty for kinds without one.
QString HorseReportTypeName(int HorseReportNumber);
// True when FileName (without folder) is a report of the horse named HorseName, of kind
// 0 to 15 with its kind text in any language the program holds, generated or saved by
// the user.
bool IsHorseReportFileName(const QString& FileName, const QString& HorseName);
// The number of reports the user saved for the horse under a name of their own; 0 without
// folder.
int GetHorseReportFileCount(const THorse& Horse);
// Deletes every file directly in the report folder that is one of the horse's reports;
// nothing without an owning stable. For a horse deleted for good only: copies, clones
// and horses freed at shut-down keep their namesake's files.
void DeleteReports(const THorse& Horse);

// The horse's report files follow a new name, all or none: the reports of the horse named
// OldName in Stable's report folder (IsHorseReportFileName) take NewName in their names.
// When one cannot be renamed (its new name is taken, the folder refuses), those already
// renamed go back to their old names and the user is told which file stood in the way.
// True when every report now carries NewName (also when there was none).
bool RenameHorseReportFilesAllOrNone(const TStable& Stable, const QString& OldName, const QString& NewName);
// The report folder of a stable named OldName becomes that of NewName, in one move. A
// folder of the new name that holds files, or a move that fails, leaves both folders as
// they were and is told; false then (the stable keeps its old name). True when moved,
// when there is no folder to move, or when both names share one folder.
bool MoveStableReportFolder(const QString& OldName, const QString& NewName);
