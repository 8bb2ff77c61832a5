// Text, number and text-file routines of ComRut, and JSON quoting.
#include "common/TestFiles.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/uJsonRoutines.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Sets the locale snapshot's decimal separator for one test and restores it.
class TDecimalSeparatorScope {
public:
    explicit TDecimalSeparatorScope(QChar separator) : FSaved(GFormatSettings())
    {
        GFormatSettings().DecimalSeparator = separator;
    }
    ~TDecimalSeparatorScope() { GFormatSettings() = FSaved; }

private:
    TFormatSettings FSaved;
};

// Expected texts are written with "."; this puts the separator under test in.
QString WithSeparator(QString text, QChar separator)
{
    text.replace(u'.', separator);
    return text;
}

const QChar KSeparators[] = {u'.', u','};


} // namespace

// ---------------------------------------------------------------------------
// Text wrappers and case

TEST(ComRutText, WrappersAndIds)
{
    EXPECT_EQ(BracketText("x"), "[x]");
    EXPECT_EQ(BracketText2("x"), "[x]");
    EXPECT_EQ(ParenText("x"), "(x)");
    EXPECT_EQ(DoubleQuoted("a\"b"), "\"a\"b\"");
    EXPECT_EQ(IdText(12), "[ID = 12]");
    EXPECT_EQ(IdText(-3), "[ID = -3]");
    EXPECT_EQ(CodeText(404), "[" + TranslateText("CodeTxt") + " = 404]");
    EXPECT_EQ(BoolToText(true), "true");
    EXPECT_EQ(BoolToText(false), "false");
}

TEST(ComRutText, FirstLetterCaseChangesOnlyAsciiLetters)
{
    struct Case {
        QString In, Upper, Lower;
    };
    const Case cases[] = {
        {"", "", ""},
        {"abc", "Abc", "abc"},
        {"ABC", "ABC", "aBC"},
        {QString::fromUtf8("éa"), QString::fromUtf8("éa"), QString::fromUtf8("éa")},
        {QString::fromUtf8("Éa"), QString::fromUtf8("Éa"), QString::fromUtf8("Éa")},
        {"1a", "1a", "1a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperFirst(c.In), c.Upper) << c.In.toStdString();
        EXPECT_EQ(LowerFirst(c.In), c.Lower) << c.In.toStdString();
    }
}

TEST(ComRutText, SpacesAndLineBreaks)
{
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(0), "");
    EXPECT_EQ(Spaces(-2), "");
    QString t = "x";
    AppendCRLFs(t, 2);
    EXPECT_EQ(t, "x\r\n\r\n");
    AppendCRLFs(1, t);
    EXPECT_EQ(t, "x\r\n\r\n\r\n");
    AppendCRLFs(t, -1);
    EXPECT_EQ(t, "x\r\n\r\n\r\n");
}

TEST(ComRutText, StripTrailingDigitsAndCommaToPoint)
{
    EXPECT_EQ(StripTrailingDigits("Stable12"), "Stable");
    EXPECT_EQ(StripTrailingDigits("Text2024"), "Text");
    EXPECT_EQ(StripTrailingDigits("12"), "");
    EXPECT_EQ(StripTrailingDigits(""), "");
    EXPECT_EQ(StripTrailingDigits("A1B2"), "A1B");
    EXPECT_EQ(CommaToPoint("1,2,3"), "1.2,3");
    EXPECT_EQ(CommaToPoint("12"), "12");
}

TEST(ComRutText, HtmlEscapeReplacesTheFiveSpecialsEvenInEntities)
{
    EXPECT_EQ(HtmlEscape("\"&'<>"), "&quot;&amp;&#39;&lt;&gt;");
    EXPECT_EQ(HtmlEscape("A &amp; B"), "A &amp;amp; B");
    EXPECT_EQ(HtmlEscape(QString::fromUtf8("Blåbær <b>")), QString::fromUtf8("Blåbær &lt;b&gt;"));
}

TEST(ComRutText, TextIsTrue)
{
    const std::pair<QString, bool> cases[] = {
        {"true", true},   {"TRUE", true},   {" True\t\r\n", true}, {"yes", false},
        {"truee", false}, {"", false},      {"1", false},          {"t rue", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TextIsTrue(text), expected) << text.toStdString();
}

TEST(ComRutText, TextCharCodeSumWrapsLikeA32BitSum)
{
    EXPECT_EQ(TextCharCodeSum(""), 0);
    EXPECT_EQ(TextCharCodeSum("AB"), 65 + 66);
    EXPECT_EQ(TextCharCodeSum(QString::fromUtf8("æ")), 0xE6);
    // 40000 x 65535 does not fit in 32 bits; the sum wraps instead of overflowing
    const QString big(40000, QChar(0xFFFF));
    EXPECT_EQ(TextCharCodeSum(big), static_cast<int>(40000u * 65535u));
}

TEST(ComRutText, NormalizeViaUtf8ReplacesLoneSurrogates)
{
    EXPECT_EQ(NormalizeViaUtf8(QString::fromUtf8("Æøå hest")), QString::fromUtf8("Æøå hest"));
    const QString lone = QString("a") + QChar(0xD800) + "b";
    const QString normal = NormalizeViaUtf8(lone);
    ASSERT_EQ(normal.size(), 3);
    EXPECT_EQ(normal[0], u'a');
    EXPECT_FALSE(normal[1].isSurrogate());
    EXPECT_EQ(normal[2], u'b');
}

TEST(ComRutText, TrimControlsAndBlanks)
{
    EXPECT_EQ(TrimControlsAndBlanks(" \t\r\nBay \x01"), "Bay");
    EXPECT_EQ(TrimControlsAndBlanks(QString::fromUtf8("\u00A0Bay")), QString::fromUtf8("\u00A0Bay"));
    EXPECT_EQ(TrimControlsAndBlanks("   "), "");
}

TEST(ComRutSignificantDigits, GlobalStartsAsDefaultAndIsSettable)
{
    EXPECT_EQ(GetSignificantDigitsSetting(), sdDefaultDigits);
    SetSignificantDigitsSetting(sdUserSelectedDigits);
    EXPECT_EQ(GetSignificantDigitsSetting(), sdUserSelectedDigits);
    EXPECT_EQ(GSignificantDigits(), sdUserSelectedDigits);
    GSignificantDigits() = sdDefaultDigits;
    EXPECT_EQ(GetSignificantDigitsSetting(), sdDefaultDigits);
}

// ---------------------------------------------------------------------------
// Numbers

TEST(ComRutNumbers, FloatToFixedRightAligned)
{
    struct Case {
        double Value;
        int Precision, Digits;
        QString Expected; // "." stands for the locale's separator
    };
    const Case cases[] = {
        {12.345, 8, 2, "   12.35"},     // rounded half away from zero on the decimal value
        {-12.345, 8, 2, "  -12.35"},
        {123456789, 4, 0, "1.235E8"},   // integer part longer than Precision: exponent form, not padded
        {-123456789, 4, 0, "-1.235E8"},
        {12345.6, 4, 0, "1.235E4"},
        {9999.96, 4, 1, " 1E4"},        // rounding carries into a fifth integer digit
        {1234.5, 4, 0, "1235"},
        {123.456, 4, 2, "123.50"},      // four significant digits, then zeros
        {0, 5, 2, " 0.00"},
        {2.5, 4, 0, "   3"},
        {-2.5, 4, 0, "  -3"},
        {0.125, 6, 2, "  0.13"},
        {1.005, 6, 2, "  1.01"},
        {0.0004, 6, 3, " 0.000"},
        {-0.0004, 6, 3, " 0.000"},      // no negative zero
        {-0.006, 6, 2, " -0.01"},
        {0.6, 3, 0, "  1"},
        {1e-20, 5, 2, " 0.00"},
        {1e300, 15, 2, "          1E300"},
        {2.5, 11, 4, "     2.5000"},
    };
    for (const QChar sep : KSeparators) {
        TDecimalSeparatorScope scope(sep);
        for (const auto& c : cases) {
            const QString expected = WithSeparator(c.Expected, sep);
            EXPECT_EQ(FloatToFixedRightAligned(c.Value, c.Precision, c.Digits), expected)
                << c.Value << " p=" << c.Precision << " d=" << c.Digits << " sep=" << char(sep.unicode());
            EXPECT_EQ(FloatToFixedRightAligned(c.Precision, c.Digits, c.Value), expected);
        }
    }
}

TEST(ComRutNumbers, FloatToFixedRightAlignedNonFiniteDoesNotCrash)
{
    EXPECT_EQ(FloatToFixedRightAligned(std::numeric_limits<double>::quiet_NaN(), 5, 2), "  NAN");
    EXPECT_EQ(FloatToFixedRightAligned(-std::numeric_limits<double>::infinity(), 2, 2), "-INF");
}

TEST(ComRutNumbers, FloatToTextNoExponent)
{
    struct Case {
        double Value;
        int Precision, Digits;
        QString Expected;
    };
    const Case cases[] = {
        {1234567.8, 4, 1, "1235000"},  // 1.235E6 written out: seven digits, no decimals
        {123456789, 4, 0, "123500000"},
        {-123456789, 4, 0, "-123500000"},
        {1e20, 4, 0, "100000000000000000000"},
        {12.345, 8, 2, "12.35"},
        {2.5, 11, 4, "2.5000"},
        {0.5, 2, 0, "1"},
        {42.0, 4, 0, "42"},
        {-0.0004, 6, 3, "0.000"},
        // Values whose shortest digits are 15 or fewer, and those with 16 or 17.
        {123456789012345.0, 15, 0, "123456789012345"},
        {0.000123456789012345, 15, 18, "0.000123456789012345"},
        {1234567890123455.0, 15, 0, "1234567890123460"},
        {0.1 + 0.2, 15, 16, "0.3000000000000000"},
        {1.0000000000000002, 15, 2, "1.00"},
        {2.0 / 3.0, 15, 16, "0.6666666666666670"},
        {-2.5e-320, 3, 0, "0"},
    };
    for (const QChar sep : KSeparators) {
        TDecimalSeparatorScope scope(sep);
        for (const auto& c : cases) {
            const QString expected = WithSeparator(c.Expected, sep);
            EXPECT_EQ(FloatToTextNoExponent(c.Value, c.Precision, c.Digits), expected)
                << c.Value << " p=" << c.Precision << " d=" << c.Digits;
            EXPECT_EQ(FloatToTextNoExponent(c.Precision, c.Digits, c.Value), expected);
            EXPECT_FALSE(FloatToTextNoExponent(c.Value, c.Precision, c.Digits).contains(u'E'));
        }
    }
}

TEST(ComRutNumbers, TruncateToDecimalsCutsTowardZero)
{
    struct Case {
        double Value;
        int Count;
        double Expected;
    };
    const Case cases[] = {
        {2.999, 2, 2.99},  {-2.999, 2, -2.99}, {1.13, 2, 1.13}, // 1.13 x 100 is 112.99999... in binary
        {2.5, 0, 2.0},     {-2.5, 0, -2.0},    {-0.009, 2, 0.0}, {123.456, -1, 120.0},
        {0.1 + 0.2, 1, 0.3}, {0.0, 3, 0.0},    {1e-9, 2, 0.0},  {123456.789, 5, 123456.789},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TruncateToDecimals(c.Value, c.Count), c.Expected) << c.Value << " " << c.Count;
}

TEST(ComRutNumbers, TextToFloatReadsPointOrFirstCommaWhateverTheLocale)
{
    const std::pair<QString, double> cases[] = {
        {"3,5", 3.5},   {"3.5", 3.5},     {"1,234.5", 0},   {"", 0},       {"  7 ", 7},
        {"-2.5e3", -2500}, {"+4", 4},     {"1e5", 100000},  {".5", 0.5},   {"5.", 5},
        {"abc", 0},     {"12 500", 0},    {"3,5,6", 0},     {"inf", 0},    {"nan", 0},
        {"1e400", 0},   {"0x10", 0},      {"1.2.3", 0},     {"e5", 0},     {"-", 0},
    };
    for (const QChar sep : KSeparators) {
        TDecimalSeparatorScope scope(sep);
        for (const auto& [text, expected] : cases)
            EXPECT_DOUBLE_EQ(TextToFloat(text), expected) << text.toStdString();
    }
}

TEST(ComRutNumbers, IsNumericText)
{
    const std::pair<QString, bool> cases[] = {
        {"12 500,5", true}, {"", true},      {"1.5", true},         {"1e5", false},
        {"-5", false},      {"12a", false},  {QString::fromUtf8("１２"), false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(IsNumericText(text), expected) << text.toStdString();
        EXPECT_EQ(IsNumericText2(text), expected);
    }
}

TEST(ComRutNumbers, SignedZeroPadded)
{
    const std::pair<int, QString> cases[] = {
        {0, "0000000"},   {42, "0000042"},          {-42, "-000042"},
        {1234567, "01234567"}, {INT_MIN, "-2147483648"}, {INT_MAX, "02147483647"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(SignedZeroPadded(value), expected) << value;
}

TEST(ComRutNumbers, ByteSizeText)
{
    const std::pair<qint64, QString> cases[] = {
        {1023, "1023 bytes"},           {-5, "-5 bytes"},         {0, "0 bytes"},
        {1024, "1.00 KB"},              {1536, "1.50 KB"},        {1048575, "1024.00 KB"},
        {1048576, "1.00 MB"},           {1073741824, "1.00 GB"},  {1099511627775LL, "1024.00 GB"},
        {1099511627776LL, "1.00 TB"},   {5LL << 40, "5.00 TB"},
    };
    for (const QChar sep : KSeparators) {
        TDecimalSeparatorScope scope(sep);
        for (const auto& [size, expected] : cases)
            EXPECT_EQ(ByteSizeText(size), WithSeparator(expected, sep)) << size;
    }
}

TEST(ComRutNumbers, StrToIntIsStrict)
{
    EXPECT_EQ(StrToInt(" 42 "), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_THROW(StrToInt(""), EConvertError);
    EXPECT_THROW(StrToInt("4 2"), EConvertError);
    EXPECT_THROW(StrToInt("99999999999"), EConvertError);
    EXPECT_THROW(StrToInt("1.5"), EConvertError);
    EXPECT_EQ(StrToIntDef("x", -1), -1);
}

TEST(FormatSettings, SnapshotComesFromTheSystemLocaleAndCanBeReset)
{
    const TFormatSettings fromLocale = TFormatSettings::FromLocale(QLocale::system());
    GFormatSettings().DecimalSeparator = u'#';
    ResetFormatSettings();
    EXPECT_EQ(GFormatSettings().DecimalSeparator, fromLocale.DecimalSeparator);
    const TFormatSettings german = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.DecimalSeparator, u',');
    EXPECT_EQ(german.ThousandSeparator, u'.');
    EXPECT_FALSE(german.LongTimeFormat.contains(u't'));
}

// ---------------------------------------------------------------------------
// Text files

class ComRutFiles : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }
    QTemporaryDir FDir;
};

TEST_F(ComRutFiles, WriteUtf8TextFileWritesBomAndTextOnly)
{
    const QString text = QString::fromUtf8("Hest: Blåbær\r\nlinje 2");
    WriteUtf8TextFile(Path("a.txt"), text);
    EXPECT_EQ(ReadFileBytes(Path("a.txt")), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    EXPECT_EQ(ReadUtf8TextFile(Path("a.txt")), text);
    EXPECT_EQ(ReadUtf8TextFile2(Path("a.txt")), text);

    WriteUtf8TextFile2(Path("a.txt"), "short"); // replaces, no rest of the longer text
    EXPECT_EQ(ReadUtf8TextFile(Path("a.txt")), "short");
}

TEST_F(ComRutFiles, SaveTextAsUtf8FileEndsWithOneLineBreak)
{
    SaveTextAsUtf8File(QString::fromUtf8("Æ"), Path("b.txt"));
    EXPECT_EQ(ReadFileBytes(Path("b.txt")), QByteArray("\xEF\xBB\xBF\xC3\x86\r\n"));
}

TEST_F(ComRutFiles, ReadUtf8TextFileWithoutBomAndMissingFile)
{
    WriteFileBytes(Path("c.txt"), QByteArray("pl\xC3\xA5in"));
    EXPECT_EQ(ReadUtf8TextFile(Path("c.txt")), QString::fromUtf8("plåin"));
    EXPECT_THROW(ReadUtf8TextFile(Path("missing.txt")), ELynvaleException);
}

TEST_F(ComRutFiles, WriteIntoMissingFolderThrowsAndLeavesNothing)
{
    const QString target = Path("no/such/folder/x.txt");
    EXPECT_THROW(WriteUtf8TextFile(target, "x"), ELynvaleException);
    EXPECT_FALSE(QFile::exists(target));
}

// ---------------------------------------------------------------------------
// JSON quoting

TEST(JsonRoutines, JsonQuoteEscapesQuotesBackslashesAndControls)
{
    const std::pair<QString, QString> cases[] = {
        {"plain", "\"plain\""},
        {"a\"b", "\"a\\\"b\""},
        {"c:\\x", "\"c:\\\\x\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {QString(QChar(1)), "\"\\u0001\""},
        {QString(QChar(0x1F)), "\"\\u001f\""},
        {QString(QChar(0)), "\"\\u0000\""},
        {QString::fromUtf8("Blåbær/ok"), QString::fromUtf8("\"Blåbær/ok\"")},
        {"", "\"\""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(JsonQuote(text), expected);
        EXPECT_EQ(JsonQuote(text, TJsonEscaping::ShortForms), expected);
    }
}

TEST(JsonRoutines, EachEscapingWritesItsOwnFormsAndParsesBack)
{
    const QString horse = QString::fromUcs4(U"\U0001F40E");
    struct TCase {
        const char* What;
        QString Text;
        QString Short; // TJsonEscaping::ShortForms
        QString Line;  // TJsonEscaping::LineShortForms
        QString Ascii; // TJsonEscaping::Ascii
    };
    const TCase cases[] = {
        {"plain", "Bay 7/ok", "\"Bay 7/ok\"", "\"Bay 7/ok\"", "\"Bay 7/ok\""},
        {"empty", "", "\"\"", "\"\"", "\"\""},
        {"quote", "a\"b", "\"a\\\"b\"", "\"a\\\"b\"", "\"a\\\"b\""},
        {"backslash", "c:\\x\\", "\"c:\\\\x\\\\\"", "\"c:\\\\x\\\\\"", "\"c:\\\\x\\\\\""},
        {"line controls", "a\nb\r\tc", "\"a\\nb\\r\\tc\"", "\"a\\nb\\r\\tc\"", "\"a\\u000Ab\\u000D\\u0009c\""},
        {"backspace and form feed", "\b\f", "\"\\b\\f\"", "\"\\u0008\\u000c\"", "\"\\u0008\\u000C\""},
        {"other controls", QString(QChar(0)) + QChar(0x1B) + QChar(0x1F), "\"\\u0000\\u001b\\u001f\"",
         "\"\\u0000\\u001b\\u001f\"", "\"\\u0000\\u001B\\u001F\""},
        {"delete stays", "del\x7F", "\"del\x7F\"", "\"del\x7F\"", "\"del\x7F\""},
        {"non-ASCII", QString::fromUtf8("Bl\u00E5b\u00E6r \u20AC"), QString::fromUtf8("\"Bl\u00E5b\u00E6r \u20AC\""),
         QString::fromUtf8("\"Bl\u00E5b\u00E6r \u20AC\""), "\"Bl\\u00E5b\\u00E6r \\u20AC\""},
        {"first non-ASCII", QString(QChar(0x80)) + QChar(0xFF), QString(u'"') + QChar(0x80) + QChar(0xFF) + u'"',
         QString(u'"') + QChar(0x80) + QChar(0xFF) + u'"', "\"\\u0080\\u00FF\""},
        {"surrogate pair", horse + "!", "\"" + horse + "!\"", "\"" + horse + "!\"", "\"\\uD83D\\uDC0E!\""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(JsonQuote(c.Text), c.Short);
        const std::pair<TJsonEscaping, QString> styles[] = {
            {TJsonEscaping::ShortForms, c.Short}, {TJsonEscaping::LineShortForms, c.Line}, {TJsonEscaping::Ascii, c.Ascii}};
        for (const auto& [escaping, expected] : styles) {
            const QString quoted = JsonQuote(c.Text, escaping);
            EXPECT_EQ(quoted, expected) << int(escaping);
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(("[" + quoted + "]").toUtf8(), &error);
            ASSERT_EQ(error.error, QJsonParseError::NoError) << int(escaping) << " " << quoted.toStdString();
            EXPECT_EQ(doc.array().at(0).toString(), c.Text) << int(escaping);
        }
        for (const QChar ch : JsonQuote(c.Text, TJsonEscaping::Ascii))
            EXPECT_LT(ch.unicode(), 128);
    }
}

TEST(JsonRoutines, QuotedTextParsesBackToTheSameString)
{
    QString nasty = QString::fromUtf8("He said \"hi\" \\ ");
    for (ushort c = 0; c < 0x20; ++c)
        nasty += QChar(c);
    nasty += QString::fromUtf8("æ€\u2028");
    const QByteArray json = ("[" + JsonQuote(nasty) + "]").toUtf8();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(doc.array().at(0).toString(), nasty);
}

TEST(JsonRoutines, JsonNameValueLeavesTheValueAlone)
{
    EXPECT_EQ(JsonNameValue("name", JsonQuote("Bay")), "\"name\": \"Bay\"");
    EXPECT_EQ(JsonNameValue("count", "12"), "\"count\": 12");
    EXPECT_EQ(JsonNameValue("a\"b", "true"), "\"a\\\"b\": true");
}
