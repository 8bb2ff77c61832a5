// Fuzz target of the stand-in server's HTTP request reader (build with
// server/DevRequestReader.cpp). The first byte sets the size of the pieces the input
// arrives in. Checks: the requests and the refusal read piece by piece are those read
// from the whole input at once; no body exceeds the limit; nothing is read after a
// refusal, which is 400, 413 or 431.
#include "FuzzSupport.h"
#include "server/DevRequestReader.h"
#include "server/DevServer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Requests read (method, target, body, keep-alive) and the refusal status, as one text.
QByteArray ReadAll(const QByteArray& input, qsizetype piece)
{
    TDevRequestReader reader;
    QByteArray trace;
    qsizetype offset = 0;
    for (;;) {
        if (offset < input.size()) {
            reader.Append(input.mid(offset, piece));
            offset += piece;
        }
        const TDevRequestReader::TStep step = reader.Read();
        (void)reader.TakeContinue();
        if (step == TDevRequestReader::TStep::Refused) {
            const int status = reader.RefusalStatus();
            if (status != 400 && status != 413 && status != 431)
                std::abort();
            if (reader.Read() != TDevRequestReader::TStep::Refused || reader.HasBuffered())
                std::abort();
            return trace + "refused " + QByteArray::number(status);
        }
        if (step == TDevRequestReader::TStep::Request) {
            const QByteArray method = reader.Method();
            const QByteArray target = reader.Target();
            const bool keepAlive = reader.KeepAlive();
            const TDevRequest request = reader.TakeRequest();
            if (request.Body.size() > TDevRequestReader::MaxBodySize || request.Method != method
                || request.Path.startsWith(u'/'))
                std::abort();
            trace += method + ' ' + target + ' ' + QByteArray::number(request.Body.size()) + ' '
                     + request.Body.toHex() + (keepAlive ? " keep\n" : " close\n");
            continue;
        }
        if (offset >= input.size())
            return trace + "more";
    }
}

} // namespace

LYNVALE_FUZZ_TARGET(devhttp)(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const qsizetype piece = 1 + data[0] % 16;
    const QByteArray whole = ReadAll(input, qMax<qsizetype>(1, input.size()));
    const QByteArray pieces = ReadAll(input, piece);
    if (whole != pieces)
        std::abort();
    return 0;
}
