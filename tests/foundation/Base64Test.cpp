// The Base64 codec and the stream conversions of uBase64.
#include "foundation/text/uBase64.h"
#include "foundation/text/ComRut.h"
#include "common/RecordingNotifier.h"
#include "common/TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray SomeBytes(int size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (auto& c : b)
        c = char(gen.bounded(256));
    return b;
}

} // namespace

TEST(Base64Codec, EncoderWrites76CharacterLinesJoinedByCrLf)
{
    for (const int size : {0, 1, 2, 3, 56, 57, 58, 114, 115, 300}) {
        const QByteArray bytes = SomeBytes(size, size);
        const QString text = EncodeBase64Bytes(bytes);
        const QStringList lines = text.split("\r\n");
        EXPECT_FALSE(text.endsWith("\r\n")) << size;
        EXPECT_FALSE(text.contains('\n') && !text.contains("\r\n")) << size;
        for (int i = 0; i < lines.size(); ++i) {
            if (i + 1 < lines.size())
                EXPECT_EQ(lines[i].size(), 76) << size;
            else
                EXPECT_LE(lines[i].size(), 76) << size;
        }
        EXPECT_EQ(lines.join(QString()).toLatin1(), bytes.toBase64()) << size;
    }
    // 57 bytes fill exactly one line, 58 begin a second one
    EXPECT_FALSE(EncodeBase64Bytes(SomeBytes(57, 1)).contains('\r'));
    EXPECT_EQ(EncodeBase64Bytes(SomeBytes(58, 1)).size(), 76 + 2 + 4);
    EXPECT_EQ(EncodeBase64Bytes(QByteArray()), "");
}

// The encoder's text made a piece at a time joins to the same text, whatever the sizes,
// each piece but the last ending with a whole line; a piece that answers false stops it.
TEST(Base64Codec, PiecesJoinToTheEncodersText)
{
    for (const int size : {0, 1, 56, 57, 58, 113, 114, 115, 1000, 5000}) {
        const QByteArray bytes = SomeBytes(size, 7 + size);
        const QByteArray whole = EncodeBase64Bytes(bytes).toLatin1();
        for (const qsizetype piece : {1, 57, 100, 114, 4096}) {
            QByteArrayList pieces;
            EXPECT_TRUE(EncodeBase64Pieces(bytes, [&](const QByteArray& Piece) {
                pieces << Piece;
                return true;
            }, piece));
            EXPECT_EQ(pieces.join(), whole) << size << " in pieces of " << piece;
            for (qsizetype i = 0; i + 1 < pieces.size(); ++i)
                EXPECT_EQ(pieces.at(i).split('\n').last().size(), 76) << size << " in pieces of " << piece;
        }
    }
    int pieces = 0;
    EXPECT_FALSE(EncodeBase64Pieces(SomeBytes(1000, 1), [&](const QByteArray&) { return ++pieces < 2; }, 57));
    EXPECT_EQ(pieces, 2);
}

TEST(Base64Codec, RoundTripsWhateverTheLineBreaks)
{
    for (int size = 0; size <= 200; size += 7) {
        const QByteArray bytes = SomeBytes(size, 100 + size);
        QString text = EncodeBase64Bytes(bytes);
        EXPECT_EQ(DecodeBase64Bytes(text), bytes) << size;
        text.replace("\r\n", "\n");
        EXPECT_EQ(DecodeBase64Bytes(text), bytes) << size;
        text.replace("\n", " \t ");
        EXPECT_EQ(DecodeBase64Bytes(text), bytes) << size;
    }
}

TEST(Base64Codec, DecoderSkipsStrayCharacters)
{
    const std::pair<QString, QByteArray> cases[] = {
        {"SGVsbG8=", "Hello"},
        {"SGVs\r\nbG8=", "Hello"},
        {"  SG Vs-bG8*", "Hello"},            // no padding, strays anywhere
        {"SGVsbG8=\r\n", "Hello"},
        {"SGVsbG8=SGVsbG8=", "HelloHello"},   // padding ends a group
        {QString::fromUtf8("SGVs\u00E6bG8="), "Hello"},
        {"Q", ""},                            // bits that complete no byte are dropped
        {"", ""},
        {"====", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DecodeBase64Bytes(text), expected) << text.toStdString();
}

TEST(Base64Texts, TextConversionsUseUtf8)
{
    EXPECT_EQ(EncodeBase64Text("Hest"), "SGVzdA==");
    const QString name = QString::fromUtf8("Blåbær \"Bay\" <1>");
    EXPECT_EQ(DecodeBase64Text(EncodeBase64Text(name)), name);
    EXPECT_EQ(QByteArray::fromBase64(EncodeBase64Text(name).toLatin1()), name.toUtf8());
    // U+FEFF opening a text is the text's, not a byte-order mark to drop.
    for (const QString& marked : {QChar(0xFEFF) + name, QString(2, QChar(0xFEFF))})
        EXPECT_EQ(DecodeBase64Text(EncodeBase64Text(marked)), marked);

    QString stream = "old content";
    Base64ToStringStream(EncodeBase64Text(name), stream);
    EXPECT_EQ(stream, name);
}

TEST(Base64Streams, StreamToBase64AndBack)
{
    const QByteArray bytes = SomeBytes(150, 7);
    EXPECT_EQ(StreamToBase64(QByteArray()), "");
    EXPECT_EQ(StreamToBase64Text(QByteArray()), "");
    EXPECT_EQ(StreamToBase64(bytes), EncodeBase64Bytes(bytes));
    EXPECT_EQ(StreamToBase64Text(bytes), EncodeBase64Bytes(bytes));

    QByteArray stream = "previous content that must go";
    Base64ToStream(StreamToBase64(bytes), stream);
    EXPECT_EQ(stream, bytes);
    Base64ToStream("", stream);
    EXPECT_TRUE(stream.isEmpty());
}

TEST(Base64Streams, TextToStreamDecodesOnlyPaddedBase64)
{
    const std::pair<QString, QByteArray> cases[] = {
        {"SGVzdA==", "Hest"},
        {"  SGVzdA==\r\n", "Hest"},
        {"SGVzdA", "SGVzdA"},               // unpadded: taken as plain text
        {"Hay = good", "Hay = good"},
        {QString::fromUtf8("Grønn"), QByteArray("Gr\xC3\xB8nn")},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        QByteArray stream = "old";
        TextToStream(text, stream);
        EXPECT_EQ(stream, expected) << text.toStdString();
    }
}

TEST(Base64Streams, StreamToStringsSplitsLinesAndReplacesTheList)
{
    struct Case {
        QByteArray Bytes;
        QStringList Expected;
    };
    const Case cases[] = {
        {"a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\xEF\xBB\xBF\xC3\xA6", {QString::fromUtf8("æ")}},
        {"Gr\xF8nn\r\n", {QString::fromUtf8("Grønn")}}, // Windows-1252
        {"", {}},
        {"\r\n", {""}},
    };
    for (const auto& c : cases) {
        QStringList list{"old"};
        StreamToStrings(c.Bytes, list);
        EXPECT_EQ(list, c.Expected) << c.Bytes.toStdString();
    }
}

TEST(Base64Streams, NormalizeUtf8StreamDropsTrailingZeros)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {QByteArray("abc\0\0", 5), "abc"},
        {QByteArray("\0\0", 2), ""},
        {QByteArray("a\0b\0", 4), QByteArray("a\0b", 3)},
        {QByteArray("\xC3\xA6\0", 3), "\xC3\xA6"},
        {QByteArray("x\xFF"), "x\xEF\xBF\xBD"}, // invalid byte becomes U+FFFD
        {QByteArray(), QByteArray()},
    };
    for (const auto& [in, expected] : cases) {
        QByteArray stream = in;
        NormalizeUtf8Stream(stream);
        EXPECT_EQ(stream, expected) << in.toHex().toStdString();
    }
}

TEST(Base64Texts, IsBase64Text)
{
    const std::pair<QString, bool> cases[] = {
        {"SGVz\r\ndA==", true}, {"  SGVzdA==  ", true}, {"abc+/09", true},
        {"", false},           {" \r\n ", false},       {"SGVz-dA==", false},
        {"SGVz dA==", false},  {"SGVz_dA", false},      {QString::fromUtf8("æ"), false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsBase64Text(text), expected) << text.toStdString();
    EXPECT_TRUE(IsBase64Text(EncodeBase64Bytes(SomeBytes(200, 3))));
}

class Base64Files : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }
    QTemporaryDir FDir;
    TRecordingNotifier FNotifier;
};

TEST_F(Base64Files, SaveBase64ToFileWritesTheDecodedBytes)
{
    const QByteArray bytes = SomeBytes(500, 9);
    SaveBase64ToFile(Path("a.bin"), EncodeBase64Bytes(bytes));
    EXPECT_EQ(ReadFileBytes(Path("a.bin")), bytes);
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
}

TEST_F(Base64Files, SaveBase64ToFileReportsAFailureAndReturns)
{
    const QString target = Path("missing/folder/a.bin");
    EXPECT_NO_THROW(SaveBase64ToFile(target, "SGVzdA=="));
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_TRUE(FNotifier.Messages[0].startsWith("Could not save file:\r\n" + target + "\r\n"));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(Base64Files, SaveBase64ImageToFileKeepsThePicture)
{
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));

    SaveBase64ImageToFile(Path("horse.png"), EncodeBase64Bytes(png));
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
    const QImage loaded(Path("horse.png"));
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded.size(), QSize(7, 5));
    EXPECT_EQ(loaded.pixelColor(3, 2), QColor(Qt::red));
}

TEST_F(Base64Files, SaveBase64ImageToFileRejectsWhatIsNoPicture)
{
    const QString target = Path("broken.png");
    EXPECT_NO_THROW(SaveBase64ImageToFile(target, EncodeBase64Text("not a picture at all")));
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_TRUE(FNotifier.Messages[0].startsWith("Could not save image:\r\n" + target + "\r\n"));
    EXPECT_FALSE(QFile::exists(target));
}
