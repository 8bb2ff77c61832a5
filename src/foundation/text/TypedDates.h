#pragma once
// Dates and times as a user types them into an editor shown in Format (a Qt pattern such
// as "dd.MM.yyyy", "M/d/yyyy" or "hh:mm"): the parts in the pattern's order, with any
// separators ("20.12.2026", "20/12/2026", "5.1.2027", "7.30") or none ("20122026",
// "0730"). A date needs its day, month and a year of four digits; a time its hours and
// minutes of two digits. What is cut short, does not exist or holds other text gives an
// invalid value.

#include <QDate>
#include <QString>
#include <QTime>

QDate ReadTypedDate(const QString& Text, const QString& Format);
QTime ReadTypedTime(const QString& Text, const QString& Format);
