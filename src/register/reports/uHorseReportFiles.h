#pragma once
// Where a horse's report files go and how they are named, counted and removed.
//
// A report file is named: the kind number in two digits, the kind text, "_", the horse's
// name made path-safe (SafeFileNamePart), "_", today's date in the user's short date
// format without "." and "/", "_00" and the kind's extension. A ration report the user
// saves under a name of their own has the same name up to "_00", then "_", that name and
// ".htm". IsHorseReportFileName recognizes exactly these names, so the reports of a
// horse whose name merely contains another horse's name (Star, Starlight, Star_Light)
// stay apart.

#include <QByteArray>
#include <QString>
#include <QStringList>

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
// 0 to 15 in the active translation, generated or saved by the user.
bool IsHorseReportFileName(const QString& FileName, const QString& HorseName);
// The number of ration reports the user saved for the horse (".htm"); 0 without folder.
int GetHorseReportFileCount(const THorse& Horse);
// Deletes every file directly in the report folder that is one of the horse's reports;
// nothing without an owning stable. For a horse deleted for good only: copies, clones
// and horses freed at shut-down keep their namesake's files.
void DeleteReports(const THorse& Horse);

// ---- report writers (uHorseReportWriters.cpp)
// Each writes one report kind to PathHorseInfoFileName(kind) through the save routine,
// overwriting the day's file, and never throws. The result tells whether the file was
// written; on failure an older file stays byte for byte. A horse without an owning
// stable has no report folder and writes nothing. Pages written as one text are UTF-8
// with byte-order mark followed by CR LF; the requirement page is written line by line.
// Kinds 1, 6, 8 and 9 tell the user "ErrorSavingTxt" CR LF path on failure; kinds 3,
// 4 and 5 fail silently.
// Kind 1, the feeding plan; the flag is passed on to the page.
bool LagForplanAsHTMLFil(THorse& Horse, bool NutrientErrorTextIncluded);
// Kind 9, the extended feeding plan.
bool LagForplanExtendedAsHTMLFil(THorse& Horse, bool NutrientErrorTextIncluded);
// Kind 8, the simple ration page.
bool LagRationSimpleAsHtmlFil(THorse& Horse);
// Kind 3, the requirement page, split at every CR, LF or CR LF and written line by CR LF.
bool RequirementsAsHTMLFile(THorse& Horse);
// Kind 4, the meal chart, line by line.
bool MealChartAsHtmlFile(THorse& Horse);
// Kind 5, the body weight page; with the graph when the kind-13 PNG file exists.
bool WeightDevelopmentGraphicAsHTMLFile(THorse& Horse);
// Kind 6, the treatment list; returns the path, also when writing failed.
QString TreatmentListAsHTMLFile(THorse& Horse, bool* Written = nullptr);
// Kind 0: returns its path; while the horse window is open the window's diary is
// written there as RTF ("CouldNotSaveTxt:" CR LF path on failure). Without a window
// nothing is written.
QString HorseDiaryAsRtfFile(THorse& Horse, bool* Written = nullptr);
// The number of the web horse's attachment names whose extension (from the last ".",
// dot included) is Extension, letter case ignored; 0 for a horse not from the web.
int WebHorseFileCount(const THorse& Horse, const QString& Extension);

// ---- pieces of the writers, for the other report kinds
// BOM, Text, CR LF.
QByteArray ReportTextBytes(const QString& Text);
// BOM, then Text split at every CR, LF or CR LF (a final line break ends the last line,
// it adds none), each line followed by CR LF.
QByteArray ReportLineBytes(const QString& Text);
// BOM, each line followed by CR LF.
QByteArray ReportLinesBytes(const QStringList& Lines);
// Lines as a small RTF document: one "\par" per line; "\", "{" and "}" escaped, a tab
// as "\tab", other control characters dropped, everything beyond ASCII as "\uN?".
QByteArray DiaryLinesAsRtf(const QStringList& Lines);
// Saves Bytes to the horse's report file of Kind; false without a report folder or when
// the save failed. Path receives the full path.
bool SaveHorseReportFile(const THorse& Horse, int Kind, const QByteArray& Bytes, QString* Path = nullptr);
