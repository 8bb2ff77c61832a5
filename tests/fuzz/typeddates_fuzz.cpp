// Dates and times as typed into an editor: any text and pattern reads as a value or none,
// and a value read is read again from the pattern's own form of it.

#include "FuzzSupport.h"
#include "foundation/text/TypedDates.h"

#include <QLocale>
#include <QRegularExpression>

LYNVALE_FUZZ_TARGET(typeddates)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    // First line: the editor's pattern; the rest: what was typed.
    const auto [pattern, text] = FuzzPatternAndText(Data, Size, QStringLiteral("dd.MM.yyyy"));
    // Patterns whose own form of a value is one that is typed: parts in digits, apart.
    static const QRegularExpression datePattern(
        QStringLiteral("^(?:dd?|MM?|yyyy)(?:[ ./-]+(?:dd?|MM?|yyyy)){2}[ ./-]*$"));
    // One hour part ("Hh" is two, and writes the hour twice); morning and afternoon only
    // with the twelve-hour "h" ("H" writes 19 beside "PM").
    static const QRegularExpression timePattern(
        QStringLiteral("^(?:HH?[ .:]+mm(?:[ .:]+ss)?|hh?[ .:]+mm(?:[ .:]+ss)?(?: ?(?:AP|ap))?)$"));

    const QDate date = ReadTypedDate(text, pattern);
    if (date.isValid() && datePattern.match(pattern).hasMatch())
        FUZZ_CHECK(ReadTypedDate(QLocale::c().toString(date, pattern), pattern) == date, text);
    const QTime time = ReadTypedTime(text, pattern);
    if (time.isValid() && timePattern.match(pattern).hasMatch())
        FUZZ_CHECK(ReadTypedTime(QLocale::c().toString(time, pattern), pattern) == time, text);
    return 0;
}
