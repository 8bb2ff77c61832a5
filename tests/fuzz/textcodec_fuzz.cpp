// The text-file codec: any bytes decode; what is read is what UTF-8 writes back.

#include "FuzzSupport.h"
#include "foundation/text/TextFileCodec.h"

LYNVALE_FUZZ_TARGET(textcodec)(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes = FuzzBytes(Data, Size);
    TTextFileEncoding detected{};
    const QString text = DecodeTextAutoDetect(bytes, &detected);
    const bool hasBom = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!hasBom && IsValidUtf8(bytes))
        FUZZ_CHECK(text == QString::fromUtf8(bytes), text);
    // Written back as UTF-8 with its mark and read again: the same text.
    const QByteArray written = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    FUZZ_CHECK(IsValidUtf8(text.toUtf8()), text);
    FUZZ_CHECK(DecodeTextAutoDetect(written) == text, text);
    DecodeWindows1252(bytes);
    return 0;
}
