// Base64: any text decodes without harm; any bytes come back from their encoding, and the
// encoding made a piece at a time (pieces of a size the first byte picks) is the same text.

#include "FuzzSupport.h"
#include "foundation/text/uBase64.h"

LYNVALE_FUZZ_TARGET(base64)(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes = FuzzBytes(Data, Size);
    const QByteArray decoded = DecodeBase64Bytes(QString::fromLatin1(bytes));
    DecodeBase64Text(QString::fromUtf8(bytes));
    FUZZ_CHECK(DecodeBase64Bytes(EncodeBase64Bytes(bytes)) == bytes, QString::fromLatin1(bytes.toHex()));
    FUZZ_CHECK(DecodeBase64Bytes(EncodeBase64Bytes(decoded)) == decoded, QString::fromLatin1(decoded.toHex()));
    const qsizetype pieceBytes = Size > 0 ? 1 + Data[0] * 2 : 1;
    QByteArray joined;
    EncodeBase64Pieces(bytes, [&joined](const QByteArray& Piece) {
        joined += Piece;
        return true;
    }, pieceBytes);
    FUZZ_CHECK(joined == EncodeBase64Bytes(bytes).toLatin1(), QString::fromLatin1(bytes.toHex()));
    return 0;
}
