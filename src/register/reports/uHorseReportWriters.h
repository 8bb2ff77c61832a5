#pragma once
// The writers of a horse's report files, each named and placed as uHorseReportFiles.h
// says, and the pieces they are made of.

#include <QByteArray>
#include <QString>
#include <QStringList>

class THorse;

// ---- report writers
// Each writes one report kind to PathHorseInfoFileName(kind) through the save routine,
// overwriting the day's file, and never throws. The result tells whether the file was
// written; on failure an older file stays byte for byte. A horse without an owning
// stable has no report folder and writes nothing. Pages written as one text are UTF-8
// with byte-order mark followed by CR LF; the requirement page is written line by line.
// Kinds 1, 6, 8 and 9 tell the user "ErrorSavingTxt" CR LF path CR LF reason on failure; kinds 3,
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
bool SaveHorseReportFile(const THorse& Horse, int Kind, const QByteArray& Bytes, QString* Path = nullptr,
                         QString* Reason = nullptr);
