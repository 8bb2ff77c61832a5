// Base64: any text decodes without harm; any bytes come back from their encoding.

#include "FuzzSupport.h"
#include "foundation/text/uBase64.h"

LYNVALE_FUZZ_TARGET(base64)(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes = FuzzBytes(Data, Size);
    const QByteArray decoded = DecodeBase64Bytes(QString::fromLatin1(bytes));
    DecodeBase64Text(QString::fromUtf8(bytes));
    FUZZ_CHECK(DecodeBase64Bytes(EncodeBase64Bytes(bytes)) == bytes, QString::fromLatin1(bytes.toHex()));
    FUZZ_CHECK(DecodeBase64Bytes(EncodeBase64Bytes(decoded)) == decoded, QString::fromLatin1(decoded.toHex()));
    return 0;
}
