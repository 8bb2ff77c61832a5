#pragma once
// The user's number and date conventions, taken once from the system locale.
// Number and date writers that follow the user's locale read them from here, so a
// test can set the separators it needs and every writer follows.

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>

struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QString ShortDateFormat = QStringLiteral("dd/MM/yyyy"); // Qt date pattern
    QString LongDateFormat = QStringLiteral("dddd, d MMMM yyyy");
    QString LongTimeFormat = QStringLiteral("HH:mm:ss"); // Qt time pattern
    // The locale whose month and day names the long dates shown carry.
    QLocale DateLocale = QLocale::system();

    static TFormatSettings FromLocale(const QLocale& locale);
};

// The program's snapshot, taken from QLocale::system() at first use. Writable: tests
// (and start-up) may change single fields.
TFormatSettings& GFormatSettings();
// Takes the snapshot again from the system locale.
void ResetFormatSettings();
// The dates shown follow the user-interface language: the short and long date forms and
// the names of months and days become Language's; the numbers keep the system's.
void SetShownDateLanguage(const QLocale& language);
// A date as shown: the short form with the shown language's names.
QString ShownDateText(const QDate& date);
// A date in the long form of the shown language ("tirsdag 15. desember 2026").
QString LongDateText(const QDate& date);
