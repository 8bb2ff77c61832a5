#pragma once
// What the horse window's ration history and report tree list: the horse's server
// rations by ID, and its report files grouped by kind with their short display names.

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class THorse;
class TRationInfo;

// One server ration of the horse, as the history lists it.
struct TRationHistoryEntry {
    int RationID = 0;
    const TRationInfo* Info = nullptr; // owned by the horse
    QString Text;
};
// The horse's ration records in ascending order of server ID, each with its text:
// "NameTxt" + " \"" + name + "\", " + dd/MM/yyyy + " id=" + ID.
std::vector<TRationHistoryEntry> RationHistoryEntries(const THorse& Horse);

// The proposed name (without folder and extension) of a history ration printed or saved:
// the daily-ration report's name with today's date replaced by RationDate.
QString HistoryRationFileName(const THorse& Horse, const QDate& RationDate);

// The files of Folder matching any of Patterns (wildcards, letter case ignored), each full
// path once, sorted.
QStringList GetFilesForPatterns(const QString& Folder, const QStringList& Patterns);

// A report file's name without extension as text: with a three-character suffix ("_00",
// "_01") the eight characters before it (the date), then the suffix unless it is "_00";
// otherwise the part between the last two "_", "_" and what follows the last one.
QString ReportFileDisplayName(const QString& Name);

struct THorseReportFile {
    QString Text;     // ReportFileShownText
    QString FilePath; // full path
    bool Picture = false;
};
struct THorseReportGroup {
    int Kind = 0;
    QString Name; // HorseReportTypeName
    std::vector<THorseReportFile> Files;
};
// The report files of the horse in its stable's report folder (".htm", ".html", ".png"
// whose names are the horse's own reports), grouped by kind in order of first
// appearance of the sorted paths, newest first within a kind (ReportFileNewerFirst). The feeding plan (kind 1) is never listed; with
// RationSheetsOnly only the simple and extended ration sheets (kinds 8 and 9). Empty
// without a stable or folder.
std::vector<THorseReportGroup> HorseReportGroups(const THorse& Horse, bool RationSheetsOnly);
