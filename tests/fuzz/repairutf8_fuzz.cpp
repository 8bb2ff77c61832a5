// Double-UTF-8 repair: any line comes back whole or repaired, never longer; a repaired line
// encodes to the bytes it was read from.

#include "FuzzSupport.h"
#include "foundation/text/repair/RepairUtf8.h"

LYNVALE_FUZZ_TARGET(repairutf8)(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes = FuzzBytes(Data, Size);
    for (const QString& line : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        const QString repaired = RepairDoubleUtf8Line(line);
        FUZZ_CHECK(repaired.size() <= line.size(), line);
        if (repaired != line)
            FUZZ_CHECK(repaired.toUtf8() == line.toLatin1(), line);
    }
    return 0;
}
