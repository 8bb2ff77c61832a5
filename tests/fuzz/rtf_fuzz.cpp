// The RTF-to-text reader: any bytes give some text, never a crash or a hang.

#include "FuzzSupport.h"
#include "foundation/xml/XMLRoutines.h"

LYNVALE_FUZZ_TARGET(rtf)(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes = FuzzBytes(Data, Size);
    RtfToPlainText(bytes);
    RtfToPlainText(QByteArray("{\\rtf1 ") + bytes + '}');
    return 0;
}
