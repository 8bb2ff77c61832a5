// The date and number readers: bad text raises EConvertError (never anything else), and
// what they read is read again from its own text.

#include "FuzzSupport.h"
#include "foundation/text/ComRut.h"
#include "nutrition/feeds/Feed.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/text/uBase64.h"

#include <cmath>

LYNVALE_FUZZ_TARGET(dates_numbers)(const uint8_t* Data, size_t Size)
{
    FuzzSetUpOnce();
    // First line: the pattern for ParseDateByPattern; the rest: the text.
    const auto [pattern, text] = FuzzPatternAndText(Data, Size, QStringLiteral("DD.MM.YYYY"));

    try {
        const QDate date = ParseDateText(text);
        if (date.isValid() && date.year() <= 9999) {
            FUZZ_CHECK(ParseDateText(DateToDMYSlash(date)) == date, text);
            FUZZ_CHECK(ParseDateText(DateToYMD(date)) == date, text);
        }
    } catch (const EConvertError&) {
    }
    try {
        ParseDateByPattern(text, pattern);
    } catch (const EConvertError&) {
    }
    try {
        const QDateTime time = ParseDateTimeText(text);
        if (time.isValid() && time.date().year() >= 1000 && time.date().year() <= 9999)
            FUZZ_CHECK(ParseDateTimeText(time.toString(QStringLiteral("dd/MM/yyyy/HH/mm"))) == time, text);
    } catch (const EConvertError&) {
    }
    try {
        DecodeDateTimeText(text);
    } catch (const EConvertError&) {
    }
    try {
        const int value = StrToInt(text);
        FUZZ_CHECK(StrToInt(QString::number(value)) == value, text);
    } catch (const EConvertError&) {
    }
    StrToIntDef(text, 7);
    const double number = TextToFloat(text);
    if (std::isfinite(number))
        FUZZ_CHECK(TextToFloat(QString::number(number, 'g', 17)) == number, text);
    CsvNumberToFloat(text);
    IsNumericText(text);
    return 0;
}
