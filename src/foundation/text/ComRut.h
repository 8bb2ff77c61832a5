#pragma once
// Shared routines for text, numbers, UTF-8 text files and dates.
//
// Base64 conversions live in uBase64.h, JSON quoting in uJsonRoutines.h and the
// routines for user-given names in uNameRoutines.h; this header includes the first two
// so that one include serves most callers.

#include "foundation/text/FormatSettings.h"
#include "foundation/text/uBase64.h"
#include "foundation/text/uJsonRoutines.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// ---------------------------------------------------------------------------
// Shared types

struct TNameIdPair {
    QString Name;
    int ID = 0;
};
using TNameIdPairList = QList<TNameIdPair>;

enum TSignificantDigits { sdDefaultDigits, sdUserSelectedDigits };

// Default or user-selected decimals for nutrient values; starts as sdDefaultDigits.
TSignificantDigits& GSignificantDigits();
void SetSignificantDigitsSetting(TSignificantDigits value);
TSignificantDigits GetSignificantDigitsSetting();

// ---------------------------------------------------------------------------
// Text wrappers and case

QString BracketText(const QString& text);  // "[" + text + "]"
QString BracketText2(const QString& text); // the same
QString ParenText(const QString& text);    // "(" + text + ")"
QString DoubleQuoted(const QString& text); // text between double quotes, nothing escaped
QString IdText(int id);                    // "[ID = 12]"
// First character upper-cased when it is a to z (other letters stay).
QString UpperFirst(const QString& text);
// First character lower-cased when it is A to Z (other letters stay).
QString LowerFirst(const QString& text);
QString Spaces(int count);
// Appends Count pairs CR LF to Text. Both argument orders are in use.
void AppendCRLFs(QString& text, int count);
void AppendCRLFs(int count, QString& text);
// Text without the decimal digits at its end ("Stable12" gives "Stable", "12" gives "").
QString StripTrailingDigits(const QString& text);
// The first "," replaced by ".".
QString CommaToPoint(const QString& text);
// The five HTML specials (" & ' < >) as entities; "&amp;" is escaped again.
QString HtmlEscape(const QString& text);
// True when Text, trimmed and upper-cased (a to z), is "TRUE".
bool TextIsTrue(const QString& text);
QString BoolToText(bool value); // "true" / "false"
// Sum of the UTF-16 code units (wraps around like a 32-bit integer).
int TextCharCodeSum(const QString& text);
// Text through UTF-8 and back (a lone surrogate is replaced).
QString NormalizeViaUtf8(const QString& text);
// Trims characters up to and including the blank (controls and blanks) at both ends.
QString TrimControlsAndBlanks(const QString& text);

// ---------------------------------------------------------------------------
// Numbers. Writers use GFormatSettings().DecimalSeparator.

// Value in fixed notation with Digits decimals, rounded (half away from zero) to at
// most Precision significant digits; when the integer part needs more than Precision
// digits the result is in exponent form ("1.235E8"). Padded on the left with blanks
// to Precision characters (never cut). Both argument orders are in use: an all-int
// call is ambiguous on purpose, cast the value to double.
QString FloatToFixedRightAligned(int precision, int digits, double value);
QString FloatToFixedRightAligned(double value, int precision, int digits);
// The same conversion without padding; an exponent form is written out in plain
// digits (at most 15 significant digits, then zeros).
QString FloatToTextNoExponent(int precision, int digits, double value);
QString FloatToTextNoExponent(double value, int precision, int digits);
// Value cut (not rounded, toward zero) to Count decimals, on its decimal value of
// 15 significant digits (so 1.13 cut to 2 decimals stays 1.13).
double TruncateToDecimals(double value, int count);
// Locale-independent reader of a number typed by a user: the first "," becomes ".";
// optional sign, digits with one ".", optional exponent, surrounding blanks allowed;
// 0 when the text is not such a number.
double TextToFloat(const QString& text);
// Whether TextToFloat reads Text as 0 although it is neither blank nor a zero: a text that
// is no number.
bool UnreadableNumberText(const QString& text);
// True when every character is a digit 0-9, ",", "." or a blank (true for "").
bool IsNumericText(const QString& text);
bool IsNumericText2(const QString& text);
// "-" or "0", then the absolute value zero-padded to 6 digits: 42 -> "0000042".
QString SignedZeroPadded(int value);
// "1023 bytes", "1.00 KB", "1.00 MB", "1.00 GB", "1.00 TB" (locale separator).
QString ByteSizeText(qint64 size);

// Integer text (surrounding blanks allowed, optional sign); anything else throws
// EConvertError.
int StrToInt(const QString& text);
int StrToIntDef(const QString& text, int defaultValue);

// ---------------------------------------------------------------------------
// Text files

// The whole file decoded as UTF-8 (a UTF-8 BOM skipped). Throws ELynvaleException when
// the file cannot be read.
QString ReadUtf8TextFile(const QString& fileName);
QString ReadUtf8TextFile2(const QString& fileName);
// Replaces the file (SaveFileAtomically) with a UTF-8 BOM and Text; nothing added at the end.
// Throws ELynvaleException when the file cannot be written.
void WriteUtf8TextFile(const QString& fileName, const QString& text);
void WriteUtf8TextFile2(const QString& fileName, const QString& text);
// The same with one CR LF after Text (a one-line text file).
void SaveTextAsUtf8File(const QString& text, const QString& fileName);
// Files whose encoding is not declared (BOM, else UTF-8, else Windows-1252) are read
// with ReadTextFileAutoDetect / DecodeTextAutoDetect of TextFileCodec.h.

// ---------------------------------------------------------------------------
// Dates and times. A null QDate / invalid QDateTime is the value 0, "no date"; the
// writers write it as that day, 30/12/1899, and the readers give it back for that day.

enum TTimeScope {
    tsToDay,
    tsYesterDay,
    tsThisWeek,
    tsLastWeek,
    tsThisMonth,
    tsLastMonth,
    tsLastThreeMonths,
    tsLast100,
    tsLast300,
    tsAll
};

// Day serials: days since 1899-12-30, the time of day as the fraction (negative
// serials keep the time as a positive fraction: -1.25 is 1899-12-29 06:00).
double DateTimeToDelphiSerial(const QDateTime& dateTime); // invalid gives 0
QDateTime DelphiSerialToDateTime(double serial);          // 0 (or NaN) gives invalid
double DateToDelphiSerial(const QDate& date);             // null gives 0
QDate DelphiSerialToDate(double serial);                  // time dropped; 0 gives null

// Writers (fixed forms, no locale).
QString DateToDMYSep(QChar separator, const QDate& date);   // dd + sep + mm + sep + year
QString DateToDMYSlash(const QDate& date);                  // 05/03/2024
QString DateToDMYSlash(const QDateTime& dateTime);
QString DateToYMD(const QDate& date);                       // 2024-03-05
QString DateToYMD(const QDateTime& dateTime);
QString DateToUnderscoreDMY(const QDate& date);             // _05032024_
QString DateTimeToDMYHN(const QDateTime& dateTime);         // 05/03/2024/14/07
QString TodayFolderName();                                  // 05_03_2024/ (ClockToday)
QString SecondsToHHMM(int seconds);                         // 3725 -> 01:02

// Readers. Malformed parts, impossible dates and too short texts throw EConvertError.
// "dd?mm?yyyy" when the third character is "-", "." or "/", else "yyyy?mm?dd";
// a null date when day, month or year is 0.
QDate ParseDateText(const QString& text);
// Pattern marks the day, month and year digits with D, M and Y ("DD.MM.YYYY",
// "YYYYMMDD"); a null date when a part is missing or 0.
QDate ParseDateByPattern(const QString& text, const QString& pattern);
// "dd?mm?yyyy" (midnight) or "dd?mm?yyyy?hh?nn", trimmed; seconds 0.
QDateTime ParseDateTimeText(const QString& text);

// Periods of record lists, with today from ClockToday(). First is always the later
// bound and Second the earlier one (see the .cpp for each scope).
void TimeScopeToDateRange(TTimeScope scope, QDateTime& first, QDateTime& second);
