// Date and time writers, readers, day serials and periods of ComRut (and
// DecodeDateTimeText of uBase64).
#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <cmath>
#include <limits>

namespace {

const QDate K5March2024(2024, 3, 5);

class TFixedClockScope {
public:
    explicit TFixedClockScope(const QDateTime& moment) { SetFixedClock(moment); }
    ~TFixedClockScope() { ResetClock(); }
};

std::string Str(const QString& s) { return s.toStdString(); }

} // namespace

// ---------------------------------------------------------------------------
// Writers

TEST(ComRutDateWriters, FixedForms)
{
    EXPECT_EQ(DateToDMYSlash(K5March2024), "05/03/2024");
    EXPECT_EQ(DateToDMYSlash(QDateTime(K5March2024, QTime(23, 59))), "05/03/2024");
    EXPECT_EQ(DateToDMYSep(u'.', K5March2024), "05.03.2024");
    EXPECT_EQ(DateToYMD(K5March2024), "2024-03-05");
    EXPECT_EQ(DateToYMD(QDateTime(K5March2024, QTime(1, 2))), "2024-03-05");
    EXPECT_EQ(DateToUnderscoreDMY(K5March2024), "_05032024_");
    EXPECT_EQ(DateTimeToDMYHN(QDateTime(K5March2024, QTime(14, 7, 59))), "05/03/2024/14/07");
    EXPECT_EQ(DateTimeToDMYHN(QDateTime(QDate(2024, 12, 31), QTime(0, 0))), "31/12/2024/00/00");
    EXPECT_EQ(DateToDMYSlash(QDate(987, 1, 2)), "02/01/0987"); // years have four digits
}

// Every writer's text reads back as the same day through its reader, whatever the year has
// as digits.
TEST(ComRutDateWriters, EveryWriterReadsBackForShortAndLongYears)
{
    struct TForm {
        const char* Name;
        std::function<QString(const QDate&)> Write;
        std::function<QDate(const QString&)> Read;
    };
    const TForm forms[] = {
        {"DMYSlash", [](const QDate& d) { return DateToDMYSlash(d); }, ParseDateText},
        {"DMYSlash date-time", [](const QDate& d) { return DateToDMYSlash(QDateTime(d, QTime(9, 30))); },
         [](const QString& t) { return ParseDateTimeText(t).date(); }},
        {"DMYSep .", [](const QDate& d) { return DateToDMYSep(u'.', d); }, ParseDateText},
        {"DMYSep -", [](const QDate& d) { return DateToDMYSep(u'-', d); }, ParseDateText},
        {"YMD", [](const QDate& d) { return DateToYMD(d); }, ParseDateText},
        {"YMD date-time", [](const QDate& d) { return DateToYMD(QDateTime(d, QTime(23, 59))); }, ParseDateText},
        {"UnderscoreDMY", [](const QDate& d) { return DateToUnderscoreDMY(d); },
         [](const QString& t) { return ParseDateByPattern(t, QStringLiteral("_DDMMYYYY_")); }},
        {"DMYHN", [](const QDate& d) { return DateTimeToDMYHN(QDateTime(d, QTime(14, 7))); },
         [](const QString& t) { return ParseDateTimeText(t).date(); }},
        {"TodayFolderName",
         [](const QDate& d) {
             TFixedClockScope clock(QDateTime(d, QTime(12, 0)));
             return TodayFolderName();
         },
         [](const QString& t) { return ParseDateByPattern(t, QStringLiteral("DD_MM_YYYY/")); }},
    };
    for (const int year : {1, 99, 225, 999, 1000, 9999}) {
        const QDate date(year, 6, 1);
        for (const TForm& form : forms) {
            const QString text = form.Write(date);
            SCOPED_TRACE(testing::Message() << form.Name << ", year " << year << ": " << Str(text));
            QDate back;
            EXPECT_NO_THROW(back = form.Read(text));
            EXPECT_EQ(back, date);
        }
    }
}

TEST(ComRutDateWriters, NoDateIsWrittenAsDayZero)
{
    EXPECT_EQ(DateToDMYSlash(QDate()), "30/12/1899");
    EXPECT_EQ(DateToYMD(QDate()), "1899-12-30");
    EXPECT_EQ(DateTimeToDMYHN(QDateTime()), "30/12/1899/00/00");
    // and read back as no date
    EXPECT_TRUE(ParseDateText(DateToDMYSlash(QDate())).isNull());
}

TEST(ComRutDateWriters, TodayFolderNameUsesTheClock)
{
    TFixedClockScope clock(QDateTime(K5March2024, QTime(14, 7)));
    EXPECT_EQ(TodayFolderName(), "05_03_2024/");
}

TEST(ComRutDateWriters, SecondsToHHMM)
{
    const std::pair<int, QString> cases[] = {
        {3725, "01:02"}, {360000, "100:00"}, {59, "00:00"}, {0, "00:00"},
        {3600, "01:00"}, {-3725, "-01:02"},  {INT_MAX, "596523:14"}, {INT_MIN, "-596523:14"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(SecondsToHHMM(seconds), expected) << seconds;
}

// ---------------------------------------------------------------------------
// Readers

TEST(ComRutDateReaders, ParseDateTextReadsDayFirstAndYearFirst)
{
    const std::pair<QString, QDate> cases[] = {
        {"05/03/2024", K5March2024},         {"05.03.2024", K5March2024},
        {"05-03-2024", K5March2024},         {"2024-03-05", K5March2024},
        {"2024-03-05T10:11:12Z", K5March2024}, {"29/02/2024", QDate(2024, 2, 29)},
        // no date: a zero part, day zero itself, an empty text
        {"00/00/0000", QDate()}, {"05/00/2024", QDate()}, {"0000-03-05", QDate()},
        {"30/12/1899", QDate()}, {"", QDate()},          {"   ", QDate()},
    };
    for (const auto& [text, expected] : cases) {
        const QDate d = ParseDateText(text);
        EXPECT_EQ(d, expected) << Str(text);
        EXPECT_EQ(d.isNull(), expected.isNull()) << Str(text);
    }
}

TEST(ComRutDateReaders, ParseDateTextRejectsMalformedAndImpossibleDates)
{
    const QString bad[] = {"31/02/2024", "29/02/2023", "05/13/2024", "5/3/2024", "05/03/24",
                           "ab/03/2024", "2024-3-5",   "2024/03",    "x"};
    for (const auto& text : bad)
        EXPECT_THROW(ParseDateText(text), EConvertError) << Str(text);
}

TEST(ComRutDateReaders, ParseDateByPattern)
{
    struct Case {
        QString Text, Pattern;
        QDate Expected;
    };
    const Case cases[] = {
        {"20240305", "YYYYMMDD", K5March2024},
        {"05.03.2024", "DD.MM.YYYY", K5March2024},
        {"05.03.2024", "DD.MM.YYYYYYYY", K5March2024}, // pattern beyond the text adds nothing
        {"x5.03.2024", "DD.MM.YYYY", K5March2024},     // only digits are collected
        {"05.03.2024", "DD.MM.", QDate()},             // no year
        {"00.03.2024", "DD.MM.YYYY", QDate()},
        {"", "DD.MM.YYYY", QDate()},
        {"2024", "YYYYMMDD", QDate()},
    };
    for (const auto& c : cases) {
        const QDate d = ParseDateByPattern(c.Text, c.Pattern);
        EXPECT_EQ(d, c.Expected) << Str(c.Text) << " " << Str(c.Pattern);
        EXPECT_EQ(d.isNull(), c.Expected.isNull());
    }
    EXPECT_THROW(ParseDateByPattern("31.02.2024", "DD.MM.YYYY"), EConvertError);
    EXPECT_THROW(ParseDateByPattern("05.03.99999999999", "DD.MM.YYYYYYYYYYY"), EConvertError);
}

TEST(ComRutDateReaders, ParseDateTimeText)
{
    const std::pair<QString, QDateTime> cases[] = {
        {"05/03/2024", QDateTime(K5March2024, QTime(0, 0))},
        {"05/03/2024 14:07", QDateTime(K5March2024, QTime(14, 7))},
        {"  05/03/2024 14:07\r\n", QDateTime(K5March2024, QTime(14, 7))},
        {"05-03-2024T23:59:30", QDateTime(K5March2024, QTime(23, 59))}, // seconds are not read
        {"30/12/1899 00:01", QDateTime(QDate(1899, 12, 30), QTime(0, 1))},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseDateTimeText(text), expected) << Str(text);
    EXPECT_FALSE(ParseDateTimeText("30/12/1899").isValid()); // day zero: no date

    const QString bad[] = {"",           "05/03/202",   "05/03/2024 14", "05/03/2024 25:00",
                           "31/02/2024", "05/03/2024 1x:07", "00/00/0000", "05/03/2024 14:60"};
    for (const auto& text : bad)
        EXPECT_THROW(ParseDateTimeText(text), EConvertError) << Str(text);
}

TEST(ComRutDateReaders, DecodeDateTimeText)
{
    const std::pair<QString, QDateTime> cases[] = {
        {"5-3-2024 14:07", QDateTime(K5March2024, QTime(14, 7))},
        {"05-03-2024 09:05", QDateTime(K5March2024, QTime(9, 5))},
        {"31-12-1999 23:59", QDateTime(QDate(1999, 12, 31), QTime(23, 59))},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DecodeDateTimeText(text), expected) << Str(text);
    EXPECT_FALSE(DecodeDateTimeText("30-12-1899 00:00").isValid());

    const QString bad[] = {"",          "5/3/2024 14:07", "5-3-2024",        "31-2-2024 10:00",
                           "5-3-2024 24:00", "x-3-2024 10:00", "5-3-2024 14:07:33", "5-3-2024 14"};
    for (const auto& text : bad)
        EXPECT_THROW(DecodeDateTimeText(text), EConvertError) << Str(text);
}

TEST(ComRutDateReaders, ErrorsCarryTheText)
{
    try {
        ParseDateText("31/02/2024");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_TRUE(e.Message().contains("31/02/2024"));
    }
}

// ---------------------------------------------------------------------------
// Day serials

TEST(ComRutDaySerial, ConvertsBothWays)
{
    const std::pair<QDateTime, double> cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(12, 0)), 0.5},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2.0},
        {QDateTime(K5March2024, QTime(0, 0)), 45356.0},
        {QDateTime(K5March2024, QTime(18, 0)), 45356.75},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25}, // the time stays a positive fraction
        {QDateTime(QDate(1899, 12, 29), QTime(0, 0)), -1.0},
    };
    for (const auto& [dateTime, serial] : cases) {
        EXPECT_DOUBLE_EQ(DateTimeToDelphiSerial(dateTime), serial) << Str(dateTime.toString(Qt::ISODate));
        EXPECT_EQ(DelphiSerialToDateTime(serial), dateTime) << serial;
    }
    EXPECT_DOUBLE_EQ(DateToDelphiSerial(K5March2024), 45356.0);
    EXPECT_EQ(DelphiSerialToDate(45356.99), K5March2024);
    EXPECT_EQ(DelphiSerialToDate(45356.0), K5March2024);
}

TEST(ComRutDaySerial, ZeroIsNoDate)
{
    EXPECT_FALSE(DelphiSerialToDateTime(0).isValid());
    EXPECT_FALSE(DelphiSerialToDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());
    EXPECT_FALSE(DelphiSerialToDateTime(1e300).isValid());
    EXPECT_DOUBLE_EQ(DateTimeToDelphiSerial(QDateTime()), 0.0);
    EXPECT_DOUBLE_EQ(DateToDelphiSerial(QDate()), 0.0);
    EXPECT_TRUE(DelphiSerialToDate(0).isNull());
    EXPECT_TRUE(DelphiSerialToDate(0.5).isNull()); // the day of serial 0
}

TEST(ComRutDaySerial, FractionRoundsToMillisecondsWithCarry)
{
    EXPECT_EQ(DelphiSerialToDateTime(45356.9999999999), QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    const QDateTime withMs(K5March2024, QTime(14, 7, 5, 123));
    EXPECT_EQ(DelphiSerialToDateTime(DateTimeToDelphiSerial(withMs)), withMs);
}

// ---------------------------------------------------------------------------
// Periods

namespace {
QDateTime Midnight(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }
QDateTime EndOf(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(23, 59, 59, 999)); }
} // namespace

TEST(ComRutTimeScope, RangesOnAWednesdayInA30DayMonth)
{
    TFixedClockScope clock(QDateTime(QDate(2024, 4, 17), QTime(10, 30))); // Wednesday
    struct Case {
        TTimeScope Scope;
        QDateTime First, Second;
    };
    const Case cases[] = {
        {tsToDay, Midnight(2024, 4, 17), Midnight(2024, 4, 17)},
        {tsYesterDay, Midnight(2024, 4, 16), Midnight(2024, 4, 16)},
        {tsThisWeek, Midnight(2024, 4, 17), Midnight(2024, 4, 10)},
        {tsLastWeek, EndOf(2024, 4, 14), Midnight(2024, 4, 8)},
        {tsThisMonth, EndOf(2024, 4, 30), Midnight(2024, 4, 1)},
        {tsLastMonth, EndOf(2024, 3, 31), Midnight(2024, 3, 1)},
        {tsLastThreeMonths, Midnight(2024, 4, 17), EndOf(2024, 1, 31)},
        {tsLast100, Midnight(2024, 4, 17), Midnight(2024, 4, 17)},
        {tsLast300, Midnight(2024, 4, 17), Midnight(2024, 4, 17)},
        {tsAll, Midnight(2024, 4, 17), Midnight(2014, 4, 20)},
    };
    for (const auto& c : cases) {
        QDateTime first, second;
        TimeScopeToDateRange(c.Scope, first, second);
        EXPECT_EQ(first, c.First) << "scope " << int(c.Scope);
        EXPECT_EQ(second, c.Second) << "scope " << int(c.Scope);
        EXPECT_GE(first, second) << "scope " << int(c.Scope); // First is the later bound
    }
}

TEST(ComRutTimeScope, WeekAndMonthEdges)
{
    struct Case {
        QDate Today;
        TTimeScope Scope;
        QDateTime First, Second;
    };
    const Case cases[] = {
        {QDate(2024, 4, 15), tsLastWeek, EndOf(2024, 4, 14), Midnight(2024, 4, 8)}, // Monday
        {QDate(2024, 4, 21), tsLastWeek, EndOf(2024, 4, 14), Midnight(2024, 4, 8)}, // Sunday
        {QDate(2024, 1, 3), tsLastWeek, EndOf(2023, 12, 31), Midnight(2023, 12, 25)},
        {QDate(2024, 1, 10), tsLastMonth, EndOf(2023, 12, 31), Midnight(2023, 12, 1)},
        {QDate(2024, 3, 1), tsLastMonth, EndOf(2024, 2, 29), Midnight(2024, 2, 1)},
        {QDate(2024, 2, 10), tsThisMonth, EndOf(2024, 2, 29), Midnight(2024, 2, 1)},
        {QDate(2023, 2, 28), tsThisMonth, EndOf(2023, 2, 28), Midnight(2023, 2, 1)},
        {QDate(2024, 12, 31), tsThisMonth, EndOf(2024, 12, 31), Midnight(2024, 12, 1)},
    };
    for (const auto& c : cases) {
        TFixedClockScope clock(QDateTime(c.Today, QTime(8, 0)));
        QDateTime first, second;
        TimeScopeToDateRange(c.Scope, first, second);
        EXPECT_EQ(first, c.First) << Str(c.Today.toString(Qt::ISODate)) << " scope " << int(c.Scope);
        EXPECT_EQ(second, c.Second) << Str(c.Today.toString(Qt::ISODate)) << " scope " << int(c.Scope);
    }
}
