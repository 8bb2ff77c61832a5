// Dates and times read as the user types them, in the order of the editor's pattern.
#include "foundation/text/TypedDates.h"

#include <gtest/gtest.h>

namespace {

struct TTypedDateCase {
    const char* Format;
    const char* Typed;
    QDate Expected; // null: no date
};

struct TTypedTimeCase {
    const char* Format;
    const char* Typed;
    QTime Expected; // invalid: no time
};

} // namespace

TEST(ReadTypedDate, ThePartsInThePatternsOrderWithAnySeparatorOrNone)
{
    const TTypedDateCase cases[] = {
        // Norwegian: the forms users type, with and without separators.
        {"dd.MM.yyyy", "20.12.2026", QDate(2026, 12, 20)},
        {"dd.MM.yyyy", "20122026", QDate(2026, 12, 20)},
        {"dd.MM.yyyy", "5.1.2027", QDate(2027, 1, 5)},
        {"dd.MM.yyyy", " 05.01.2027 ", QDate(2027, 1, 5)},
        {"dd.MM.yyyy", "20/12/2026", QDate(2026, 12, 20)},
        {"dd.MM.yyyy", "20-12-2026", QDate(2026, 12, 20)},
        {"dd.MM.yyyy", "20 12 2026", QDate(2026, 12, 20)},
        {"dd.MM.yyyy", "20.12.2026.", QDate(2026, 12, 20)},
        {"dd.MM.yyyy", "29.2.2028", QDate(2028, 2, 29)},
        // British English, and a month-first pattern.
        {"dd/MM/yyyy", "20/12/2026", QDate(2026, 12, 20)},
        {"dd/MM/yyyy", "5/1/2027", QDate(2027, 1, 5)},
        {"dd/MM/yyyy", "20122026", QDate(2026, 12, 20)},
        {"M/d/yyyy", "12/20/2026", QDate(2026, 12, 20)},
        {"M/d/yyyy", "1/5/2027", QDate(2027, 1, 5)},
        {"M/d/yyyy", "12202026", QDate(2026, 12, 20)},
        {"yyyy-MM-dd", "2026-12-20", QDate(2026, 12, 20)},
        {"yyyy. MM. dd.", "20261220", QDate(2026, 12, 20)},
        // A day's name in the pattern is not typed.
        {"ddd dd.MM.yyyy", "20.12.2026", QDate(2026, 12, 20)},
        // Dates that do not exist.
        {"dd.MM.yyyy", "31.02.2026", QDate()},
        {"dd.MM.yyyy", "29.02.2026", QDate()},
        {"dd.MM.yyyy", "20.13.2026", QDate()},
        {"dd.MM.yyyy", "00.12.2026", QDate()},
        {"dd.MM.yyyy", "32122026", QDate()},
        // Cut short: no year, a year of fewer than four digits, too few digits.
        {"dd.MM.yyyy", "20.12", QDate()},
        {"dd.MM.yyyy", "20.12.26", QDate()},
        {"dd.MM.yyyy", "20.12.202", QDate()},
        {"dd.MM.yyyy", "201226", QDate()},
        {"dd.MM.yyyy", "2012202", QDate()},
        {"dd.MM.yyyy", "", QDate()},
        {"dd.MM.yyyy", "..", QDate()},
        // Too much, or other text.
        {"dd.MM.yyyy", "20.12.20261", QDate()},
        {"dd.MM.yyyy", "201220261", QDate()},
        {"dd.MM.yyyy", "120.12.2026", QDate()},
        {"dd.MM.yyyy", "20.12.2026.1", QDate()},
        {"dd.MM.yyyy", "20.des.2026", QDate()},
        {"dd.MM.yyyy", "2O.12.2026", QDate()},
        // A pattern without the three parts reads no date.
        {"MM.yyyy", "12.2026", QDate()},
    };
    for (const TTypedDateCase& c : cases)
        EXPECT_EQ(ReadTypedDate(QString::fromUtf8(c.Typed), QString::fromLatin1(c.Format)), c.Expected)
            << c.Format << " typed \"" << c.Typed << '"';
}

TEST(ReadTypedTime, HoursAndMinutesWithAnySeparatorOrNone)
{
    const TTypedTimeCase cases[] = {
        {"hh:mm", "7:30", QTime(7, 30)},
        {"hh:mm", "07:30", QTime(7, 30)},
        {"hh:mm", "0730", QTime(7, 30)},
        {"hh:mm", "730", QTime(7, 30)},
        {"hh:mm", "19.00", QTime(19, 0)},
        {"hh:mm", "1900", QTime(19, 0)},
        {"hh:mm", "0:00", QTime(0, 0)},
        {"hh:mm", "23:59", QTime(23, 59)},
        {"HH:mm:ss", "19:00:30", QTime(19, 0, 30)},
        {"HH:mm:ss", "190030", QTime(19, 0, 30)},
        {"HH:mm:ss", "19:00", QTime(19, 0)},
        {"h:mm AP", "7:30 PM", QTime(19, 30)},
        {"h:mm AP", "12:15am", QTime(0, 15)},
        {"h:mm AP", "19:30", QTime(19, 30)},
        // Times that do not exist.
        {"hh:mm", "24:00", QTime()},
        {"hh:mm", "7:60", QTime()},
        {"hh:mm", "2500", QTime()},
        {"h:mm AP", "13:30 PM", QTime()},
        // Cut short, too much or other text.
        {"hh:mm", "7", QTime()},
        {"hh:mm", "19", QTime()},
        {"hh:mm", "7:3", QTime()},
        {"hh:mm", "", QTime()},
        {"hh:mm", "07300", QTime()},
        {"hh:mm", "7:30:15", QTime()},
        {"hh:mm", "7:30 PM", QTime()},
        {"hh:mm", "kl 7", QTime()},
    };
    for (const TTypedTimeCase& c : cases)
        EXPECT_EQ(ReadTypedTime(QString::fromUtf8(c.Typed), QString::fromLatin1(c.Format)), c.Expected)
            << c.Format << " typed \"" << c.Typed << '"';
}
