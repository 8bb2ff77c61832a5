#pragma once
// The user's number and date conventions, taken once from the system locale.
// Number and date writers that follow the user's locale read them from here, so a
// test can set the separators it needs and every writer follows.

#include <QChar>
#include <QLocale>
#include <QString>

struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QString ShortDateFormat = QStringLiteral("dd/MM/yyyy"); // Qt date pattern
    QString LongDateFormat = QStringLiteral("dddd, d MMMM yyyy");
    QString LongTimeFormat = QStringLiteral("HH:mm:ss"); // Qt time pattern

    static TFormatSettings FromLocale(const QLocale& locale);
};

// The program's snapshot, taken from QLocale::system() at first use. Writable: tests
// (and start-up) may change single fields.
TFormatSettings& GFormatSettings();
// Takes the snapshot again from the system locale.
void ResetFormatSettings();
