#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/text/ComRut.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TDecodeCase {
    const char* Label;
    QByteArray Bytes;
    QString Expected;
    TTextFileEncoding Encoding;
};

QByteArray Bytes(const char* data, qsizetype size) { return QByteArray(data, size); }

}  // namespace

TEST(TextFileCodec, DecodesByBomThenUtf8ThenWindows1252)
{
    const QString hoy = QStringLiteral("H\u00f8y \u20ac");
    const TDecodeCase cases[] = {
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + hoy.toUtf8(), hoy, TTextFileEncoding::Utf8Bom},
        {"UTF-8 mark then a second U+FEFF", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\xEF\xBF\xBF"),
         QStringLiteral("\ufeffx\uffff"), TTextFileEncoding::Utf8Bom},
        {"UTF-16 LE with BOM", Bytes("\xFF\xFEH\0\xF8\0y\0 \0\xAC\x20", 12), hoy, TTextFileEncoding::Utf16LE},
        {"UTF-16 BE with BOM", Bytes("\xFE\xFF\0H\0\xF8\0y\0 \x20\xAC", 12), hoy, TTextFileEncoding::Utf16BE},
        {"UTF-16 LE odd last byte dropped", Bytes("\xFF\xFEO\0K\0!", 7), QStringLiteral("OK"), TTextFileEncoding::Utf16LE},
        {"plain ASCII", QByteArray("Hay & Oats\r\n"), QStringLiteral("Hay & Oats\r\n"), TTextFileEncoding::Utf8},
        {"UTF-8 without BOM", hoy.toUtf8(), hoy, TTextFileEncoding::Utf8},
        {"four-byte UTF-8", QByteArray("\xF0\x9F\x90\x8E"), QString::fromUtf8("\xF0\x9F\x90\x8E"), TTextFileEncoding::Utf8},
        {"empty", QByteArray(), QString(), TTextFileEncoding::Utf8},
        {"Windows-1252 letters", QByteArray("H\xF8y og \xE6rter"), QStringLiteral("H\u00f8y og \u00e6rter"),
         TTextFileEncoding::Windows1252},
        {"Windows-1252 0x80-0x9F", QByteArray("\x80 \x96 \x9F \x8A"), QStringLiteral("\u20ac \u2013 \u0178 \u0160"),
         TTextFileEncoding::Windows1252},
        {"UTF-8 cut off at the end", QByteArray("ab\xC3"), QStringLiteral("ab\u00c3"), TTextFileEncoding::Windows1252},
        {"overlong UTF-8", QByteArray("\xC0\xAF"), QStringLiteral("\u00c0\u00af"), TTextFileEncoding::Windows1252},
        {"encoded surrogate", QByteArray("\xED\xA0\x80"), QStringLiteral("\u00ed\u00a0\u20ac"),
         TTextFileEncoding::Windows1252},
    };
    for (const TDecodeCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TTextFileEncoding detected{};
        EXPECT_EQ(DecodeTextAutoDetect(c.Bytes, &detected), c.Expected);
        EXPECT_EQ(detected, c.Encoding);
    }
}

TEST(TextFileCodec, Utf8ValidationFollowsTheStandardRanges)
{
    const struct {
        QByteArray Bytes;
        bool Valid;
    } cases[] = {
        {QByteArray(""), true},
        {QByteArray("\x7F"), true},
        {QByteArray("\xC2\x80"), true},
        {QByteArray("\xC1\xBF"), false},                  // overlong two-byte form
        {QByteArray("\xE0\xA0\x80"), true},
        {QByteArray("\xE0\x9F\xBF"), false},              // overlong three-byte form
        {QByteArray("\xED\x9F\xBF"), true},               // U+D7FF
        {QByteArray("\xED\xA0\x80"), false},              // U+D800, a surrogate
        {QByteArray("\xEF\xBF\xBD"), true},
        {QByteArray("\xF0\x90\x80\x80"), true},
        {QByteArray("\xF0\x8F\xBF\xBF"), false},          // overlong four-byte form
        {QByteArray("\xF4\x8F\xBF\xBF"), true},           // U+10FFFF
        {QByteArray("\xF4\x90\x80\x80"), false},          // above U+10FFFF
        {QByteArray("\xF5\x80\x80\x80"), false},
        {QByteArray("\x80"), false},                      // lone trail byte
        {QByteArray("\xE2\x82"), false},                  // cut off
        {QByteArray("\xE2\x82\x41"), false},              // bad trail byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes.toHex().constData());
        EXPECT_EQ(IsValidUtf8(c.Bytes), c.Valid);
    }
}

TEST(TextFileCodec, Windows1252TableMatchesTheCodePage)
{
    EXPECT_EQ(DecodeWindows1252("\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xFF"),
              QStringLiteral("\u20ac\u0081\u008d\u008f\u0090\u009d\u0178\u00a0\u00ff"));

    // Where the platform carries its own converter, every byte must agree with it.
    QStringDecoder reference("windows-1252");
    if (!reference.isValid())
        GTEST_SKIP() << "no Windows-1252 converter on this platform to compare with";
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        QStringDecoder decoder("windows-1252");
        EXPECT_EQ(DecodeWindows1252(byte), decoder.decode(byte).operator QString()) << "byte " << b;
    }
}

TEST(TextFileCodec, ReadsFilesAndNamesTheMissingOne)
{
    TTextFileEncoding detected{};
    const QString text =
        ReadTextFileAutoDetect(QStringLiteral(LYNVALE_FIXTURES_DIR "/UserSettings-windows1252.xml"), &detected);
    EXPECT_EQ(detected, TTextFileEncoding::Windows1252);
    EXPECT_TRUE(text.contains(QStringLiteral("<Title>H\u00f8y og \u00e6rter \u20ac 12 \u2013 Gr\u00fcnfutter</Title>")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n")));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("NoSuchFile.xml"));
    try {
        ReadTextFileAutoDetect(missing);
        FAIL() << "a missing file must raise an error";
    } catch (const ELynvaleException& e) {
        EXPECT_TRUE(e.Message().contains(missing));
    }
}

TEST(TextFileCodec, Utf16UnpairedSurrogatesBecomeReplacementCharactersAndRoundTrip)
{
    TTextFileEncoding detected{};
    const QString text =
        ReadTextFileAutoDetect(QStringLiteral(LYNVALE_FIXTURES_DIR "/text/LoneSurrogate-utf16le.txt"), &detected);
    EXPECT_EQ(detected, TTextFileEncoding::Utf16LE);
    EXPECT_EQ(text, QStringLiteral("A\uFFFD=Txt\r\nB\uFFFD=\U0001F434\r\n"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("copy.txt"));
    WriteUtf8TextFile(copy, text);
    EXPECT_EQ(ReadTextFileAutoDetect(copy), text);

    // Big-endian and a surrogate at the very end.
    EXPECT_EQ(DecodeTextAutoDetect(Bytes("\xFE\xFF\0A\xDB\xFF", 6)), QStringLiteral("A\uFFFD"));
}
