#include "uBase64.h"
#include "foundation/core/LowerTexts.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/text/TextFileCodec.h"
#include "foundation/core/UserNotifier.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QImageReader>
#include "foundation/core/SafeFiles.h"

#include <algorithm>

namespace {

constexpr int KLineLength = 76;

// 0..63 for a character of the alphabet, -1 for any other.
int Base64Value(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

// A text's own bytes: a leading EF BB BF is its character U+FEFF, which
// QString::fromUtf8 would take for a byte-order mark and drop.
QString DecodeUtf8(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

} // namespace

QString EncodeBase64Bytes(const QByteArray& bytes)
{
    const QByteArray plain = bytes.toBase64();
    QString out;
    out.reserve(plain.size() + plain.size() / KLineLength * 2);
    for (qsizetype i = 0; i < plain.size(); i += KLineLength) {
        if (i > 0)
            out += QLatin1String("\r\n");
        out += QLatin1String(plain.mid(i, KLineLength));
    }
    return out;
}

bool EncodeBase64Pieces(const QByteArray& bytes, const std::function<bool(const QByteArray& Piece)>& piece,
                        qsizetype pieceBytes)
{
    // Whole lines of input per part: 57 bytes make a line of 76 characters.
    constexpr qsizetype lineInput = KLineLength / 4 * 3;
    const qsizetype partInput = std::max<qsizetype>(1, pieceBytes / lineInput) * lineInput;
    QByteArray part;
    for (qsizetype from = 0; from < bytes.size(); from += partInput) {
        const QByteArray plain =
            QByteArray::fromRawData(bytes.constData() + from, std::min(partInput, bytes.size() - from)).toBase64();
        part.resize(0);
        part.reserve(plain.size() + plain.size() / KLineLength * 2 + 2);
        for (qsizetype i = 0; i < plain.size(); i += KLineLength) {
            if (from > 0 || i > 0)
                part += "\r\n";
            part.append(plain.constData() + i, std::min<qsizetype>(KLineLength, plain.size() - i));
        }
        if (!piece(part))
            return false;
    }
    return true;
}

QByteArray DecodeBase64Bytes(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 3 / 4);
    quint32 bits = 0;
    int count = 0;
    for (const QChar c : text) {
        if (c == u'=') {
            // padding ends a group: its left-over bits are filler
            bits = 0;
            count = 0;
            continue;
        }
        const int v = Base64Value(c.unicode());
        if (v < 0)
            continue;
        bits = (bits << 6) | quint32(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += char((bits >> count) & 0xFF);
        }
    }
    return out;
}

QString EncodeBase64Text(const QString& text) { return EncodeBase64Bytes(text.toUtf8()); }

QString DecodeBase64Text(const QString& text) { return DecodeUtf8(DecodeBase64Bytes(text)); }

QString StreamToBase64Text(const QByteArray& stream) { return EncodeBase64Bytes(stream); }

QString StreamToBase64(const QByteArray& stream) { return EncodeBase64Bytes(stream); }

void Base64ToStream(const QString& text, QByteArray& stream) { stream = DecodeBase64Bytes(text); }

void Base64ToStringStream(const QString& text, QString& stream) { stream = DecodeBase64Text(text); }

void TextToStream(const QString& text, QByteArray& stream)
{
    if (TrimControlsAndBlanks(text).endsWith(u'='))
        stream = DecodeBase64Bytes(text);
    else
        stream = text.toUtf8();
}

void StreamToStrings(const QByteArray& stream, QStringList& strings)
{
    strings.clear();
    const QString text = DecodeTextAutoDetect(stream);
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        strings.append(text.mid(start, i - start));
        if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
}

void NormalizeUtf8Stream(QByteArray& stream)
{
    qsizetype n = stream.size();
    while (n > 0 && stream[n - 1] == '\0')
        --n;
    QString text = DecodeUtf8(stream.left(n));
    while (!text.isEmpty() && text.endsWith(QChar(u'\0')))
        text.chop(1);
    stream = text.toUtf8();
}

bool IsBase64Text(const QString& text)
{
    QString s = text;
    s.remove(u'\r');
    s.remove(u'\n');
    s = TrimControlsAndBlanks(s);
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (Base64Value(c.unicode()) < 0 && c != u'=')
            return false;
    return true;
}

void SaveBase64ToFile(const QString& fileName, const QString& base64Text)
{
    QString error;
    if (SaveFileAtomically(fileName, DecodeBase64Bytes(base64Text), &error))
        return;
    UserNotifier().ShowMessage(LowerText("CouldNotSaveFileTxt", "Could not save file:") + QStringLiteral("\r\n") + fileName + QStringLiteral("\r\n")
                               + error);
}

void SaveBase64ImageToFile(const QString& fileName, const QString& base64Text)
{
    QByteArray bytes = DecodeBase64Bytes(base64Text);
    QString reason;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (reader.format().isEmpty() || reader.read().isNull())
            reason = reader.errorString();
    }
    if (reason.isEmpty()) {
        if (SaveFileAtomically(fileName, bytes, &reason))
            return;
    }
    UserNotifier().ShowMessage(LowerText("CouldNotSaveImageTxt", "Could not save image:") + QStringLiteral("\r\n") + fileName + QStringLiteral("\r\n")
                               + reason);
}

QDateTime DecodeDateTimeText(const QString& text)
{
    auto bad = [&text](const QString& why) {
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time: %2").arg(text, why));
    };
    auto number = [&](const QString& part) {
        try {
            return StrToInt(part);
        } catch (const EConvertError&) {
            bad(QStringLiteral("'%1' is not a number").arg(part));
        }
        return 0;
    };
    const qsizetype dash1 = text.indexOf(u'-');
    const qsizetype dash2 = dash1 < 0 ? -1 : text.indexOf(u'-', dash1 + 1);
    if (dash2 < 0)
        bad(QStringLiteral("day, month and year must be separated by \"-\""));
    const qsizetype blank = text.indexOf(u' ', dash2 + 1);
    if (blank < 0)
        bad(QStringLiteral("the time is missing"));
    const int day = number(text.left(dash1));
    const int month = number(text.mid(dash1 + 1, dash2 - dash1 - 1));
    const int year = number(text.mid(dash2 + 1, 4));
    const int hour = number(text.mid(blank + 1, 2));
    const int minute = number(text.mid(blank + 4, 5));
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    if (!date.isValid() || year < 1 || !time.isValid())
        bad(QStringLiteral("no such day or time"));
    const QDateTime result(date, time);
    return DateTimeToDelphiSerial(result) == 0 ? QDateTime() : result;
}
