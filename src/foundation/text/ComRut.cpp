/*
 * General helpers for text, numbers, text files, integers and dates. Numbers are formatted through
 * a private decimal form: ToDecimal gives at most 15 significant digits and an exponent,
 * RoundDecimal cuts them, and FixedText lays them out with the locale's decimal separator; the
 * public formatters and ByteSizeText build on it. Texts are read back by small hand-written
 * matchers that accept a comma for the point and give 0, an invalid date or an EConvertError
 * rather than accept part of a text. Dates use a day serial counted from Epoch(), and the epoch
 * date itself stands for no date in both directions.
 */
#include "ComRut.h"
#include "foundation/core/LowerTexts.h"
#include "foundation/core/ProgramState.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"

#include <QFile>
#include <QRegularExpression>
#include "foundation/core/SafeFiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

// ---------------------------------------------------------------------------
// Shared types

TSignificantDigits& GSignificantDigits()
{
    static TSignificantDigits value = sdDefaultDigits;
    // The reset registered on first use puts the setting back to sdDefaultDigits.
    static const bool resetRegistered = RegisterProgramStateReset([] { value = sdDefaultDigits; });
    (void)resetRegistered;
    return value;
}

void SetSignificantDigitsSetting(TSignificantDigits value) { GSignificantDigits() = value; }

TSignificantDigits GetSignificantDigitsSetting() { return GSignificantDigits(); }

// ---------------------------------------------------------------------------
// Text wrappers and case

QString BracketText(const QString& text) { return u'[' + text + u']'; }

QString BracketText2(const QString& text) { return BracketText(text); }

QString ParenText(const QString& text) { return u'(' + text + u')'; }

QString DoubleQuoted(const QString& text) { return u'"' + text + u'"'; }

// IdText(7) gives "[ID = 7]".
QString IdText(int id) { return BracketText2(QStringLiteral("ID = ") + QString::number(id)); }

QString UpperFirst(const QString& text)
{
    QString s = text;
    // Only ASCII a to z is changed; accented and other letters stay as they are, and an empty text
    // comes back empty.
    if (!s.isEmpty() && s[0] >= u'a' && s[0] <= u'z')
        s[0] = QChar(s[0].unicode() - (u'a' - u'A'));
    return s;
}

QString LowerFirst(const QString& text)
{
    QString s = text;
    // Only ASCII A to Z is lowered, the same way.
    if (!s.isEmpty() && s[0] >= u'A' && s[0] <= u'Z')
        s[0] = QChar(s[0].unicode() + (u'a' - u'A'));
    return s;
}

// A zero or negative count gives an empty text.
QString Spaces(int count) { return count > 0 ? QString(count, u' ') : QString(); }

void AppendCRLFs(QString& text, int count)
{
    for (int i = 0; i < count; ++i)
        text += QLatin1String("\r\n");
}

void AppendCRLFs(int count, QString& text) { AppendCRLFs(text, count); }

QString StripTrailingDigits(const QString& text)
{
    qsizetype n = text.size();
    // "abc123" gives "abc"; a text of digits only gives an empty text.
    while (n > 0 && text[n - 1] >= u'0' && text[n - 1] <= u'9')
        --n;
    return text.left(n);
}

QString CommaToPoint(const QString& text)
{
    QString s = text;
    // Only the first comma becomes a point: "1,234,5" gives "1.234,5".
    const qsizetype i = s.indexOf(u',');
    if (i >= 0)
        s[i] = u'.';
    return s;
}

QString HtmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Exactly these five characters are replaced; everything else, line ends included, is copied
    // as it is.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QLatin1String("&quot;"); break;
        case u'&': out += QLatin1String("&amp;"); break;
        case u'\'': out += QLatin1String("&#39;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

QString TrimControlsAndBlanks(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    // Every character at or below U+0020 counts as blank, so all ASCII control characters go too,
    // while characters above that range, such as a no-break space, stay.
    while (b < e && text[b].unicode() <= u' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= u' ')
        --e;
    return text.mid(b, e - b);
}

namespace {
QString AsciiUpper(const QString& text)
{
    QString s = text;
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return s;
}
} // namespace

bool TextIsTrue(const QString& text)
{
    // " TRUE ", "true\r\n" and "True" all count as true; "1" or "yes" do not.
    return AsciiUpper(TrimControlsAndBlanks(text)) == QLatin1String("TRUE");
}

QString BoolToText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

int TextCharCodeSum(const QString& text)
{
    quint32 sum = 0;
    for (const QChar c : text)
        sum += c.unicode();
    // The sum is kept unsigned so that overflow wraps instead of being undefined; the cast back
    // keeps the same 32 bits.
    return static_cast<int>(sum); // wraps like the 32-bit sum it stands for
}

QString NormalizeViaUtf8(const QString& text) { return QString::fromUtf8(text.toUtf8()); }

// ---------------------------------------------------------------------------
// Numbers

namespace {

// A finite value as decimal digits: |value| = 0.D1D2...Dn x 10^Exponent, at most 15
// significant digits (what a double holds reliably), no trailing zeros; zero has no
// digits.
struct TDecimal {
    QByteArray Digits;
    int Exponent = 0; // digits before the decimal point
    bool Negative = false;
};

constexpr int KMaxDigits = 15;

TDecimal ToDecimal(double value)
{
    TDecimal d;
    if (value == 0 || !std::isfinite(value))
        return d;
    d.Negative = value < 0;
    // The shortest digits that read back as the value: when they are at most 15, they are
    // the value's 15 digits rounded (any decimal of 15 digits survives a double and back,
    // subnormal values aside), found without the general formatting.
    char shortest[32];
    // Without a precision, to_chars in scientific form writes the shortest digits that read back
    // as the same double.
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, std::fabs(value), std::chars_format::scientific);
    // Below the smallest normal double this path is skipped and the general formatting further
    // down is used.
    if (written.ec == std::errc() && std::fabs(value) >= std::numeric_limits<double>::min()) {
        const std::string_view text(shortest, size_t(written.ptr - shortest));
        const size_t ePos = text.find('e');
        QByteArray digits;
        digits.reserve(KMaxDigits + 2);
        for (size_t i = 0; i < ePos && ePos != std::string_view::npos; ++i)
            if (text[i] >= '0' && text[i] <= '9')
                digits += text[i];
        int exponent = 0;
        const auto parsed = ePos == std::string_view::npos
                                ? std::from_chars_result{nullptr, std::errc::invalid_argument}
                                : std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
        // A value whose shortest form needs more than 15 digits, such as 0.1 + 0.2 with 17, falls
        // through to the rounding to 15 digits below.
        if (parsed.ec == std::errc() && !digits.isEmpty() && digits.size() <= KMaxDigits) {
            while (digits.endsWith('0'))
                digits.chop(1);
            d.Digits = digits;
            // For 125, to_chars writes "1.25e+02": digits "125" and exponent 2, so Exponent 3
            // stands for 0.125 x 10^3.
            d.Exponent = exponent + 1;
            return d;
        }
    }
    // "d.dddddddddddddde+XX" whatever the C locale says
    const QByteArray e = QByteArray::number(std::fabs(value), 'e', KMaxDigits - 1);
    const qsizetype ePos = e.indexOf('e');
    d.Digits.reserve(KMaxDigits);
    for (qsizetype i = 0; i < ePos; ++i)
        if (e[i] >= '0' && e[i] <= '9')
            d.Digits += e[i];
    // For example "1.23450000000000e+02" gives Exponent 3 and digits that shrink to "12345" once
    // the trailing zeros are chopped.
    d.Exponent = e.mid(ePos + 1).toInt() + 1;
    while (!d.Digits.isEmpty() && d.Digits.endsWith('0'))
        d.Digits.chop(1);
    if (d.Digits.isEmpty())
        d = TDecimal();
    return d;
}

// Keeps Keep significant digits, rounding half away from zero.
void RoundDecimal(TDecimal& d, int keep)
{
    // Nothing changes when at most Keep digits are stored. Keep 0 still rounds on the first digit:
    // 0.0006 kept to three decimals has Exponent -3 and keep 0, so digit 6 rounds up to "1" with
    // Exponent -2, which is 0.001.
    if (d.Digits.isEmpty() || keep >= d.Digits.size())
        return;
    // A negative Keep means every digit lies beyond the last kept place: 0.00004 with three
    // decimals has Exponent -4 and becomes zero.
    if (keep < 0) {
        d = TDecimal();
        return;
    }
    const bool up = d.Digits[keep] >= '5';
    d.Digits.truncate(keep);
    if (up) {
        qsizetype i = d.Digits.size() - 1;
        // The carry runs through the nines: "1999" kept to 3 becomes "200" and then "2"; "999"
        // kept to 2 becomes "100" with Exponent one higher, then "1".
        while (i >= 0 && d.Digits[i] == '9') {
            d.Digits[i] = '0';
            --i;
        }
        if (i < 0) {
            d.Digits.prepend('1');
            ++d.Exponent;
        } else {
            d.Digits[i] = static_cast<char>(d.Digits[i] + 1);
        }
    }
    while (!d.Digits.isEmpty() && d.Digits.endsWith('0'))
        d.Digits.chop(1);
    // Resetting to an empty TDecimal also clears Negative, so nothing shows a minus for zero.
    if (d.Digits.isEmpty())
        d = TDecimal();
}

QChar DigitAt(const TDecimal& d, int pos)
{
    // Positions outside the stored digits read as '0'. Chopped trailing zeros and the zeros
    // between the point and the first digit come back this way.
    return pos >= 0 && pos < d.Digits.size() ? QChar(QLatin1Char(d.Digits[pos])) : QChar(u'0');
}

QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

// Fixed notation with Digits decimals and at most Precision significant digits;
// exponent form when the integer part needs more than Precision digits.
QString FixedText(double value, int precision, int digits, bool* exponentForm = nullptr)
{
    if (exponentForm)
        *exponentForm = false;
    if (!std::isfinite(value))
        return NonFiniteText(value);
    // Precision is clamped to 1 to 18, but rounding never keeps more than the 15 digits ToDecimal
    // holds.
    const int p = std::clamp(precision, 1, 18);
    const int decimals = std::clamp(digits, 0, 18);
    const QChar sep = GFormatSettings().DecimalSeparator;

    TDecimal d = ToDecimal(value);
    // The kept count is the smaller of the significant-digit limit and the digits that reach the
    // last shown decimal. For 3.14159 with precision 10 and 2 decimals, Exponent is 1, so 3 digits
    // "314" are kept and printed as "3.14".
    RoundDecimal(d, std::min(std::min(p, KMaxDigits), d.Exponent + decimals));

    QString s;
    // A value rounded away entirely has lost its sign: -0.0004 with two decimals prints as 0.00.
    if (d.Negative)
        s += u'-';
    // For 123456 with precision 4, Exponent 6 exceeds 4. The digits are rounded to "1235" and
    // written "1.235E5" with the locale's separator; no decimals follow in this form.
    if (d.Exponent > p) {
        if (exponentForm)
            *exponentForm = true;
        s += QChar(QLatin1Char(d.Digits[0]));
        if (d.Digits.size() > 1) {
            s += sep;
            s += QLatin1String(d.Digits.mid(1));
        }
        s += u'E';
        s += QString::number(d.Exponent - 1);
        return s;
    }
    // For 0.05 with three decimals, Exponent is -1 and the digits are "5". The integer part is a
    // single 0, and positions -1, 0 and 1 give "050", so the result is "0.050".
    if (d.Exponent <= 0) {
        s += u'0';
    } else {
        for (int i = 0; i < d.Exponent; ++i)
            s += DigitAt(d, i);
    }
    if (decimals > 0) {
        s += sep;
        for (int i = 0; i < decimals; ++i)
            s += DigitAt(d, d.Exponent + i);
    }
    return s;
}

} // namespace

QString FloatToFixedRightAligned(int precision, int digits, double value)
{
    const QString s = FixedText(value, precision, digits);
    // Shorter texts are padded on the left to Precision characters; longer texts are returned
    // whole, not cut.
    return precision > s.size() ? QString(precision - s.size(), u' ') + s : s;
}

QString FloatToFixedRightAligned(double value, int precision, int digits)
{
    return FloatToFixedRightAligned(precision, digits, value);
}

QString FloatToTextNoExponent(int precision, int digits, double value)
{
    bool exponent = false;
    const QString s = FixedText(value, precision, digits, &exponent);
    // Only texts that FixedText would put in exponent form are rebuilt below.
    if (!exponent)
        return s;
    // Written out in plain digits: the rounded mantissa times its power of ten.
    const int p = std::clamp(precision, 1, KMaxDigits);
    // The digits are rounded to Precision and every position up to Exponent is filled, so 123456
    // with precision 4 becomes "123500". No decimal part is written in this form.
    TDecimal d = ToDecimal(value);
    RoundDecimal(d, p);
    QString out;
    if (d.Negative)
        out += u'-';
    for (int i = 0; i < d.Exponent; ++i)
        out += DigitAt(d, i);
    return out;
}

QString FloatToTextNoExponent(double value, int precision, int digits)
{
    return FloatToTextNoExponent(precision, digits, value);
}

double TruncateToDecimals(double value, int count)
{
    if (!std::isfinite(value))
        return value;
    TDecimal d = ToDecimal(value);
    // The sum is taken in 64 bits so a huge Count cannot overflow. For 3.14159 with count 2,
    // Exponent is 1 and keep is 3, so "314" is read back as 3.14; cutting digits moves negative
    // values toward zero as well.
    const qint64 keep = qint64(d.Exponent) + count;
    // When no digit reaches the kept places, as for 0.004 with count 2 (Exponent -2, keep 0), the
    // result is 0.
    if (d.Digits.isEmpty() || keep <= 0)
        return 0.0;
    if (keep < d.Digits.size())
        d.Digits.truncate(keep);
    const QByteArray text = (d.Negative ? QByteArray("-0.") : QByteArray("0.")) + d.Digits + 'e'
                            + QByteArray::number(d.Exponent);
    return text.toDouble();
}

namespace {

bool IsAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

qsizetype SkipDigits(QStringView s, qsizetype i)
{
    while (i < s.size() && IsAsciiDigit(s[i]))
        ++i;
    return i;
}

// The text is [+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?, optionally followed
// by one line feed at its end.
bool IsPlainDecimalNumber(QStringView s)
{
    // Exactly one trailing line feed is tolerated; blanks are not, so callers trim first. "5." and
    // ".5" pass, "." and "e5" fail.
    if (s.endsWith(u'\n'))
        s.chop(1);
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    const qsizetype integerEnd = SkipDigits(s, i);
    if (integerEnd > i) {
        i = integerEnd;
        if (i < s.size() && s[i] == u'.')
            i = SkipDigits(s, i + 1);
    } else {
        // Without integer digits, a point followed by at least one digit must come next, so ".",
        // "-" and "-." alone are rejected.
        if (i >= s.size() || s[i] != u'.')
            return false;
        const qsizetype fractionEnd = SkipDigits(s, i + 1);
        if (fractionEnd == i + 1)
            return false;
        i = fractionEnd;
    }
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        const qsizetype exponentEnd = SkipDigits(s, i);
        if (exponentEnd == i)
            return false;
        i = exponentEnd;
    }
    // Anything left over, such as a blank, a letter or a second point, rejects the text.
    return i == s.size();
}

// The text is " *[+-]?[0-9]+ *", optionally followed by one line feed at its end.
bool IsBlankPaddedInteger(QStringView s)
{
    if (s.endsWith(u'\n'))
        s.chop(1);
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    const qsizetype digitsEnd = SkipDigits(s, i);
    // A sign with no digits, such as "+" or " - ", is rejected.
    if (digitsEnd == i)
        return false;
    i = digitsEnd;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return i == s.size();
}

} // namespace

double TextToFloat(const QString& text)
{
    // The usual short number read without copies: blanks and controls trimmed, the first
    // comma a point.
    QStringView view(text);
    // Trimming narrows the view and copies nothing; every character at or below U+0020 goes, a
    // trailing line feed included.
    while (!view.isEmpty() && view.front().unicode() <= u' ')
        view = view.sliced(1);
    while (!view.isEmpty() && view.back().unicode() <= u' ')
        view.chop(1);
    // Texts of up to 40 characters are copied into stack buffers; longer ones take the general
    // path below with the same checks and conversion.
    if (view.size() <= 40) {
        char16_t wide[40];
        char narrow[40];
        bool comma = false;
        for (qsizetype i = 0; i < view.size(); ++i) {
            char16_t c = view[i].unicode();
            if (c == u',' && !comma) {
                c = u'.';
                comma = true;
            }
            wide[i] = c;
            // The narrow copy truncates characters beyond Latin-1, but it is read only after the
            // wide copy has passed the pattern, which allows ASCII alone.
            narrow[i] = char(c);
        }
        if (!IsPlainDecimalNumber(QStringView(wide, view.size())))
            return 0.0;
        bool ok = false;
        const double v = QByteArrayView(narrow, view.size()).toDouble(&ok);
        // A text that fits the pattern but overflows, such as "1e999", gives 0 like any unreadable
        // text.
        return ok && std::isfinite(v) ? v : 0.0;
    }
    const QString s = TrimControlsAndBlanks(CommaToPoint(text));
    if (!IsPlainDecimalNumber(s))
        return 0.0;
    bool ok = false;
    const double v = s.toLatin1().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

bool UnreadableNumberText(const QString& text)
{
    // Any non-zero result was read from a number, so the text is readable.
    if (TextToFloat(text) != 0.0)
        return false;
    // 0 is read for a zero and for anything that is no number; blanks are no value.
    static const QRegularExpression zero(QStringLiteral("^[+-]?(0+\\.?0*|\\.0+)$"));
    const QString t = TrimControlsAndBlanks(CommaToPoint(text));
    return !t.isEmpty() && !zero.match(t).hasMatch();
}

bool IsNumericText(const QString& text)
{
    // Only digits, commas, points and blanks may occur, in any order: "1,2.3 " passes, an empty
    // text passes, and a minus sign fails.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u' ';
    });
}

bool IsNumericText2(const QString& text) { return IsNumericText(text); }

QString SignedZeroPadded(int value)
{
    const qint64 v = value;
    // A sign character and six digits: -42 gives "-000042", 42 gives "0000042". The value is
    // widened to 64 bits so that the lowest int can be negated.
    return QString(v < 0 ? u'-' : u'0') + QStringLiteral("%1").arg(v < 0 ? -v : v, 6, 10, QChar(u'0'));
}

QString ByteSizeText(qint64 size)
{
    constexpr qint64 KB = 1024;
    constexpr qint64 MB = KB * 1024;
    constexpr qint64 GB = MB * 1024;
    constexpr qint64 TB = GB * 1024;
    // Sizes below 1024 use the translated word for bytes. Larger sizes get two decimals in binary
    // units through FixedText, so 1536 gives "1.50 KB" with the locale's separator.
    if (size < KB)
        return QString::number(size) + u' ' + LowerText("BytesTxt", "bytes");
    if (size < MB)
        return FixedText(double(size) / KB, 15, 2) + QStringLiteral(" KB");
    if (size < GB)
        return FixedText(double(size) / MB, 15, 2) + QStringLiteral(" MB");
    // Terabytes are checked before the gigabyte case that takes the rest.
    if (size >= TB)
        return FixedText(double(size) / TB, 15, 2) + QStringLiteral(" TB");
    return FixedText(double(size) / GB, 15, 2) + QStringLiteral(" GB");
}

// ---------------------------------------------------------------------------
// Text files

namespace {

const QByteArray& Utf8Bom()
{
    static const QByteArray bom("\xEF\xBB\xBF", 3);
    return bom;
}

QByteArray ReadWholeFile(const QString& fileName)
{
    QFile file(fileName);
    // Failures to open or to read become an ELynvaleException that carries the file name and Qt's
    // error text.
    if (!file.open(QIODevice::ReadOnly))
        throw ELynvaleException(LowerText("CannotOpenFileTxt", "Cannot open the file %1: %2").arg(fileName, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ELynvaleException(LowerText("CannotReadFileTxt", "Cannot read the file %1: %2").arg(fileName, file.errorString()));
    return bytes;
}

void SaveWholeFile(const QString& fileName, const QByteArray& bytes)
{
    QString error;
    // A failed save throws with the reason given by SaveFileAtomically.
    if (!SaveFileAtomically(fileName, bytes, &error))
        throw ELynvaleException(LowerText("CannotWriteFileTxt", "Cannot write the file %1: %2").arg(fileName, error));
}

} // namespace

QString ReadUtf8TextFile(const QString& fileName)
{
    QByteArray bytes = ReadWholeFile(fileName);
    // A leading byte-order mark is dropped; a file without one is read as UTF-8 all the same.
    if (bytes.startsWith(Utf8Bom()))
        bytes.remove(0, Utf8Bom().size());
    return QString::fromUtf8(bytes);
}

QString ReadUtf8TextFile2(const QString& fileName) { return ReadUtf8TextFile(fileName); }

void WriteUtf8TextFile(const QString& fileName, const QString& text)
{
    // The byte-order mark is always written, and no line end is added, unlike SaveTextAsUtf8File,
    // which also appends CR LF and takes its arguments in the other order.
    SaveWholeFile(fileName, Utf8Bom() + text.toUtf8());
}

void WriteUtf8TextFile2(const QString& fileName, const QString& text) { WriteUtf8TextFile(fileName, text); }

void SaveTextAsUtf8File(const QString& text, const QString& fileName)
{
    SaveWholeFile(fileName, Utf8Bom() + text.toUtf8() + QByteArray("\r\n"));
}

// ---------------------------------------------------------------------------
// Integers read from texts

int StrToInt(const QString& text)
{
    // Blanks and controls are trimmed from both ends, so "\t12\r\n" reads as 12.
    const QString s = TrimControlsAndBlanks(text);
    bool ok = false;
    int v = 0;
    // Trimmed, so this is exactly [+-]?[0-9]+
    if (IsBlankPaddedInteger(s))
        v = s.toInt(&ok);
    // An empty text, a sign alone or a value beyond int, such as "99999999999", fails toInt and
    // throws.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

int StrToIntDef(const QString& text, int defaultValue)
{
    // Only EConvertError is turned into the default.
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        return defaultValue;
    }
}

// ---------------------------------------------------------------------------
// Dates and times

namespace {

constexpr qint64 KMsecsPerDay = 86400000;

const QDate& Epoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

// An invalid date is written out as the epoch, which the date readers in turn read as no date.
QDate OrEpoch(const QDate& date) { return date.isValid() ? date : Epoch(); }

// Two(7) gives "07"; values of 100 and more keep all their digits.
QString Two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

// Four digits at least, so the readers' fixed positions find the whole year (0225).
QString Year(int n) { return n < 0 ? QString::number(n) : QStringLiteral("%1").arg(n, 4, 10, QChar(u'0')); }

[[noreturn]] void BadDate(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
}

// A part of a date text read as an integer; too short texts and non-numbers throw.
int DatePart(const QString& text, qsizetype from, qsizetype length)
{
    // A text too short to hold the part counts as an invalid date, not as a zero.
    if (from + length > text.size())
        BadDate(text);
    bool ok = false;
    const QString part = text.mid(from, length);
    int v = 0;
    if (IsBlankPaddedInteger(part))
        v = part.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid date: '%2' is not a number").arg(text, part));
    return v;
}

QDate MakeDate(int year, int month, int day, const QString& text)
{
    const QDate date(year, month, day);
    // Years below 1 are rejected even where QDate would accept them.
    if (!date.isValid() || year < 1)
        BadDate(text);
    // The epoch date stands for no date and comes back invalid, the counterpart of OrEpoch.
    return date == Epoch() ? QDate() : date;
}

QDateTime EndOfDay(const QDate& date) { return QDateTime(date, QTime(23, 59, 59, 999)); }

QDateTime StartOfDay(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

} // namespace

double DateTimeToDelphiSerial(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0.0;
    const qint64 days = Epoch().daysTo(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / KMsecsPerDay;
    // Days before the epoch count down with the time subtracted, so the day before at 06:00 is
    // -1.25 rather than -0.75.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime DelphiSerialToDateTime(double serial)
{
    // Zero, non-finite values and values beyond 1e8 days give an invalid date-time; zero, the
    // epoch at midnight, stands for no date.
    if (serial == 0 || !std::isfinite(serial) || std::fabs(serial) > 1e8)
        return QDateTime();
    qint64 days = static_cast<qint64>(std::trunc(serial));
    // The fraction's size is taken whatever the sign, so -1.25 gives day -1 at 06:00, the inverse
    // of the serial above. Rounding to milliseconds can reach a whole day, which is carried into
    // the day count.
    qint64 msecs = std::llround(std::fabs(serial - double(days)) * KMsecsPerDay);
    if (msecs >= KMsecsPerDay) {
        msecs -= KMsecsPerDay;
        ++days;
    }
    const QDate date = Epoch().addDays(days);
    if (!date.isValid())
        return QDateTime();
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

double DateToDelphiSerial(const QDate& date)
{
    return date.isValid() ? double(Epoch().daysTo(date)) : 0.0;
}

QDate DelphiSerialToDate(double serial)
{
    // The date part as DelphiSerialToDateTime finds it, without building a local
    // date-time (that consults the time zone on every call).
    if (serial == 0 || !std::isfinite(serial) || std::fabs(serial) > 1e8)
        return QDate();
    qint64 days = static_cast<qint64>(std::trunc(serial));
    // The same carry to the next day as in DelphiSerialToDateTime keeps both functions on the same
    // date.
    if (std::llround(std::fabs(serial - double(days)) * KMsecsPerDay) >= KMsecsPerDay)
        ++days;
    const QDate date = Epoch().addDays(days);
    // A serial that lands on the epoch date is no date here, whatever its time part.
    return date == Epoch() ? QDate() : date;
}

QString DateToDMYSep(QChar separator, const QDate& date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    OrEpoch(date).getDate(&year, &month, &day);
    // Negative years take the slower general path, keeping their minus sign.
    if (year < 0)
        return Two(day) + separator + Two(month) + separator + Year(year);
    // Built in place (the register's files hold many dates): "dd/mm/yyyy", the year at
    // least four digits.
    char16_t text[24];
    int n = 0;
    text[n++] = char16_t(u'0' + day / 10);
    text[n++] = char16_t(u'0' + day % 10);
    text[n++] = separator.unicode();
    text[n++] = char16_t(u'0' + month / 10);
    text[n++] = char16_t(u'0' + month % 10);
    text[n++] = separator.unicode();
    char16_t digits[12];
    int count = 0;
    // The year's digits are collected last first, at least four of them, so year 225 gives "0225";
    // the loop below copies them back in order.
    for (int rest = year; rest > 0 || count < 4; rest /= 10)
        digits[count++] = char16_t(u'0' + rest % 10);
    while (count > 0)
        text[n++] = digits[--count];
    return QString(reinterpret_cast<const QChar*>(text), n);
}

QString DateToDMYSlash(const QDate& date) { return DateToDMYSep(u'/', date); }

QString DateToDMYSlash(const QDateTime& dateTime) { return DateToDMYSlash(dateTime.date()); }

QString DateToYMD(const QDate& date)
{
    const QDate d = OrEpoch(date);
    return Year(d.year()) + u'-' + Two(d.month()) + u'-' + Two(d.day());
}

QString DateToYMD(const QDateTime& dateTime) { return DateToYMD(dateTime.date()); }

QString DateToUnderscoreDMY(const QDate& date)
{
    const QDate d = OrEpoch(date);
    // The form is "_ddmmyyyy_", with no separators inside.
    return u'_' + Two(d.day()) + Two(d.month()) + Year(d.year()) + u'_';
}

QString DateTimeToDMYHN(const QDateTime& dateTime)
{
    // An invalid date-time is written as the epoch at 00:00, in the form "dd/mm/yyyy/hh/nn".
    const QTime t = dateTime.isValid() ? dateTime.time() : QTime(0, 0);
    return DateToDMYSep(u'/', dateTime.date()) + u'/' + Two(t.hour()) + u'/' + Two(t.minute());
}

// Today's date as "dd_mm_yyyy" followed by a slash, a folder part of a path.
QString TodayFolderName() { return DateToDMYSep(u'_', ClockToday()) + u'/'; }

QString SecondsToHHMM(int seconds)
{
    const qint64 s = seconds;
    const qint64 a = s < 0 ? -s : s;
    // Hours do not wrap at 24, so 90000 seconds gives "25:00", and leftover seconds are dropped;
    // the value is widened so that the lowest int can be negated.
    return (s < 0 ? QStringLiteral("-") : QString())
           + QStringLiteral("%1:%2").arg(a / 3600, 2, 10, QChar(u'0')).arg((a % 3600) / 60, 2, 10, QChar(u'0'));
}

QDate ParseDateText(const QString& text)
{
    // The form the program writes, "dd/mm/yyyy", read without copies.
    const auto digit = [&text](qsizetype i) { return text[i] >= u'0' && text[i] <= u'9'; };
    const auto value = [&text](qsizetype i) { return int(text[i].unicode() - u'0'); };
    // Exactly ten characters, with '-', '.' or '/' at position 2 and digits in the day, month and
    // year places, take the quick path.
    if (text.size() == 10 && (text[2] == u'-' || text[2] == u'.' || text[2] == u'/') && digit(0) && digit(1) &&
        digit(3) && digit(4) && digit(6) && digit(7) && digit(8) && digit(9)) {
        const int day = value(0) * 10 + value(1);
        const int month = value(3) * 10 + value(4);
        const int year = value(6) * 1000 + value(7) * 100 + value(8) * 10 + value(9);
        // A zero day, month or year gives no date rather than an error.
        if (day == 0 || month == 0 || year == 0)
            return QDate();
        return MakeDate(year, month, day, text);
    }
    // An empty or blank text is no date, not an error.
    if (TrimControlsAndBlanks(text).isEmpty())
        return QDate();
    int day = 0;
    int month = 0;
    int year = 0;
    const QChar third = text.size() > 2 ? text[2] : QChar();
    // With a separator third, the parts are read at positions 0, 3 and 6; otherwise the text is
    // read year first at positions 0, 5 and 8. The characters between the parts are not checked.
    if (third == u'-' || third == u'.' || third == u'/') {
        day = DatePart(text, 0, 2);
        month = DatePart(text, 3, 2);
        year = DatePart(text, 6, 4);
    } else {
        year = DatePart(text, 0, 4);
        month = DatePart(text, 5, 2);
        day = DatePart(text, 8, 2);
    }
    if (day == 0 || month == 0 || year == 0)
        return QDate();
    return MakeDate(year, month, day, text);
}

QDate ParseDateByPattern(const QString& text, const QString& pattern)
{
    auto collect = [&](QChar letter) {
        QString digits;
        // Digits come from the positions where the pattern holds the letter, and other characters
        // there are skipped: with pattern "DD.MM.YYYY" the day comes from positions 0 and 1. A
        // part without digits is 0, which makes the result no date.
        const qsizetype n = std::min(text.size(), pattern.size());
        for (qsizetype i = 0; i < n; ++i)
            if (pattern[i] == letter && text[i] >= u'0' && text[i] <= u'9')
                digits += text[i];
        if (digits.isEmpty())
            return 0;
        bool ok = false;
        const int v = digits.toInt(&ok);
        // A run of digits too long for int is an invalid date.
        if (!ok)
            BadDate(text);
        return v;
    };
    const int day = collect(u'D');
    const int month = collect(u'M');
    const int year = collect(u'Y');
    if (day == 0 || month == 0 || year == 0)
        return QDate();
    return MakeDate(year, month, day, text);
}

QDateTime ParseDateTimeText(const QString& text)
{
    const QString t = TrimControlsAndBlanks(text);
    // The text must start with "dd?mm?yyyy"; any length other than 10 also needs hours and minutes
    // at positions 11 and 14.
    const int day = DatePart(t, 0, 2);
    const int month = DatePart(t, 3, 2);
    const int year = DatePart(t, 6, 4);
    int hour = 0;
    int minute = 0;
    if (t.size() != 10) {
        hour = DatePart(t, 11, 2);
        minute = DatePart(t, 14, 2);
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    if (!date.isValid() || year < 1 || !time.isValid())
        BadDate(text);
    // Only the epoch at midnight is no date-time; the epoch at any other time is kept.
    if (date == Epoch() && time == QTime(0, 0))
        return QDateTime();
    return QDateTime(date, time);
}

// The bounds of each period. First is the later bound, Second the earlier one, for
// every scope:
//   tsLastWeek   the previous calendar week (weeks begin on Monday): First its Sunday
//                at 23:59:59.999, Second its Monday at midnight;
//   tsLastMonth  the previous calendar month: First its last day at 23:59:59.999,
//                Second its first day at midnight.
// tsLast100 and tsLast300 give today twice; their callers replace both bounds.
void TimeScopeToDateRange(TTimeScope scope, QDateTime& first, QDateTime& second)
{
    const QDate today = ClockToday();
    switch (scope) {
    case tsToDay:
    case tsLast100:
    case tsLast300:
        first = second = StartOfDay(today);
        break;
    case tsYesterDay:
        first = second = StartOfDay(today.addDays(-1));
        break;
    case tsThisWeek:
        first = StartOfDay(today);
        // The current week here is a rolling seven days: today and a week earlier, both at
        // midnight.
        second = StartOfDay(today.addDays(-7));
        break;
    case tsLastWeek: {
        // dayOfWeek is 1 for Monday, so 1 - dayOfWeek reaches this week's Monday and the extra -7
        // the Monday before; on a Wednesday (3) that is 9 days back.
        const QDate monday = today.addDays(1 - today.dayOfWeek() - 7);
        first = EndOfDay(monday.addDays(6));
        second = StartOfDay(monday);
        break;
    }
    case tsThisMonth: {
        const QDate firstDay(today.year(), today.month(), 1);
        first = EndOfDay(firstDay.addMonths(1).addDays(-1));
        second = StartOfDay(firstDay);
        break;
    }
    case tsLastMonth: {
        const QDate firstDay = QDate(today.year(), today.month(), 1).addMonths(-1);
        first = EndOfDay(firstDay.addMonths(1).addDays(-1));
        second = StartOfDay(firstDay);
        break;
    }
    case tsLastThreeMonths: {
        const QDate firstDay(today.year(), today.month(), 1);
        first = StartOfDay(today);
        // Second is the last moment of the current month moved back 90 days, and First is today at
        // midnight.
        second = EndOfDay(firstDay.addMonths(1).addDays(-1)).addDays(-90);
        break;
    }
    case tsAll:
        first = StartOfDay(today);
        // All means the last 3650 days, counted from today at midnight.
        second = StartOfDay(today.addDays(-3650));
        break;
    }
}
