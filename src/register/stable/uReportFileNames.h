#pragma once
// The one place where a report file's name is written and read back, for the stable's
// reports and the horses' alike:
//
//   the kind number in two digits, the kind text, "_", the owner's name (the stable's or the
//   horse's, made path-safe), "_", the date (ReportFileDate), then for a horse's report "_"
//   and the day's number in two digits ("_00" for the first file of a day) and, for a ration
//   report the user saved under a name of their own, "_" and that name; then the extension.
//
// The date has one form whatever the language or the locale, so that a name written before
// a change of either is still read as the report it is.

#include <QDate>
#include <QString>

#include <optional>

// The date as a report file's name carries it: day, month and year in digits (ddMMyyyy).
QString ReportFileDate(const QDate& Date);

// The file name of a report of kind Number about the owner named OwnerName, written on Date;
// DayNumber < 0 writes none (the stable's reports). Extension with its dot, or empty.
QString ReportFileName(int Number, const QString& KindText, const QString& OwnerName, const QDate& Date,
                       int DayNumber, const QString& Extension);

// A report file name read back.
struct TReportFileNameParts {
    int Number = -1;
    QString KindText;  // as the name carries it, in whichever language wrote it
    QString DateText;  // as the name carries it
    QDate Date;        // null when DateText is no date of the form above nor of an older
                       // form (a short date of the user's, the system's or a language's
                       // locale without "." and "/", month names and all)
    int DayNumber = -1; // -1 without one
    QString UserName;   // the name the user gave a saved ration report; empty otherwise
    QString Extension;  // with its dot; empty without one
};

// The parts of FileName (without folder) when it is a report file of the owner named
// OwnerName: two digits first, then the kind text, "_" + the owner's path-safe name + "_",
// a date text without "_", "." or "/", and then either the extension, or "_" + two digits
// (+ "_" + a name of the user's) + the extension. Nullopt for any other name, such as a
// report of an owner whose name merely begins with OwnerName ("Star", "Star_Light").
std::optional<TReportFileNameParts> ParseReportFileName(const QString& FileName, const QString& OwnerName);

// What a report file is as the report trees show it, the same whatever language wrote the
// name: its date in the shown language's short form (the name's own date text when it is
// no date), " (2)", " (3)" ... from the day's second file on, and " - " + the name the user
// gave a saved report.
QString ReportFileShownText(const TReportFileNameParts& Parts);
// The order of the report trees: newest first (by date, then by the day's number), names
// without a date last; FileNameA and FileNameB decide the rest.
bool ReportFileNewerFirst(const TReportFileNameParts& A, const QString& FileNameA, const TReportFileNameParts& B,
                          const QString& FileNameB);
