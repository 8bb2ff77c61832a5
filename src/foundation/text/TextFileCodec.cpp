#include "TextFileCodec.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/core/Lynvale.Common.Classes.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Characters of the bytes 0x80-0x9F in Windows-1252. The five bytes without a
// character (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their own code, as Windows does.
constexpr char16_t KWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool StartsWith(const QByteArray& bytes, const char* prefix, qsizetype length)
{
    return bytes.size() >= length && std::equal(prefix, prefix + length, bytes.constData());
}

QString DecodeUtf16(const QByteArray& bytes, qsizetype start, bool bigEndian)
{
    const qsizetype count = (bytes.size() - start) / 2;  // an odd last byte is dropped
    QString result(count, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + start;
    for (qsizetype i = 0; i < count; ++i, p += 2) {
        const char16_t unit = bigEndian ? char16_t((p[0] << 8) | p[1]) : char16_t((p[1] << 8) | p[0]);
        result[i] = QChar(unit);
    }
    // An unpaired surrogate becomes U+FFFD, so that what is read is what UTF-8 writes back.
    for (qsizetype i = 0; i < count; ++i) {
        const QChar c = result.at(i);
        if (c.isHighSurrogate() && i + 1 < count && result.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            result[i] = QChar(QChar::ReplacementCharacter);
    }
    return result;
}

}  // namespace

bool IsValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int trail;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the first trail byte
        if (c >= 0xC2 && c <= 0xDF) {
            trail = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            trail = 2;
            if (c == 0xE0) lo = 0xA0;        // overlong
            else if (c == 0xED) hi = 0x9F;   // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            trail = 3;
            if (c == 0xF0) lo = 0x90;        // overlong
            else if (c == 0xF4) hi = 0x8F;   // above U+10FFFF
        } else {
            return false;                    // 0x80-0xC1 and 0xF5-0xFF never start a character
        }
        if (i + trail >= n)
            return false;                    // cut off at the end
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= trail; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += trail + 1;
    }
    return true;
}

QString DecodeWindows1252(const QByteArray& bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        result[i] = QChar(b >= 0x80 && b <= 0x9F ? KWindows1252High[b - 0x80] : char16_t(b));
    }
    return result;
}

QString DecodeTextAutoDetect(const QByteArray& bytes, TTextFileEncoding* detected)
{
    TTextFileEncoding encoding;
    QString text;
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) {
        encoding = TTextFileEncoding::Utf8Bom;
        // Only our mark goes: a second U+FEFF is part of the text.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        text = decoder.decode(QByteArrayView(bytes).sliced(3));
    } else if (StartsWith(bytes, "\xFF\xFE", 2)) {
        encoding = TTextFileEncoding::Utf16LE;
        text = DecodeUtf16(bytes, 2, false);
    } else if (StartsWith(bytes, "\xFE\xFF", 2)) {
        encoding = TTextFileEncoding::Utf16BE;
        text = DecodeUtf16(bytes, 2, true);
    } else if (IsValidUtf8(bytes)) {
        encoding = TTextFileEncoding::Utf8;
        text = QString::fromUtf8(bytes);
    } else {
        encoding = TTextFileEncoding::Windows1252;
        text = DecodeWindows1252(bytes);
    }
    if (detected)
        *detected = encoding;
    return text;
}

QString ReadTextFileAutoDetect(const QString& fileName, TTextFileEncoding* detected)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ELynvaleException(LowerText("CannotOpenFileTxt", "Cannot open the file %1: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ELynvaleException(LowerText("CannotReadFileTxt", "Cannot read the file %1: %2").arg(fileName, file.errorString()));
    return DecodeTextAutoDetect(bytes, detected);
}
