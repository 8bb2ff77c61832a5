// Fuzz target of the stand-in server's multipart/form-data reader (build with
// server/DevMultipart.cpp). The first line of the input is the Content-Type, the rest
// the body. Checks: no crash; false leaves no parts; every part read lies in the body.
#include "FuzzSupport.h"
#include "server/DevMultipart.h"
#include "server/DevServer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

LYNVALE_FUZZ_TARGET(devmultipart)(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf('\n');
    TDevRequest request;
    request.Method = "POST";
    request.ContentType = newline < 0 ? input : input.left(newline);
    request.Body = newline < 0 ? QByteArray() : input.mid(newline + 1);
    QMap<QString, TDevFormPart> parts;
    QString why;
    const bool ok = ReadMultipartForm(request, parts, why);
    if (!ok && !parts.isEmpty())
        std::abort();
    for (const TDevFormPart& part : parts)
        if (part.Data.size() > request.Body.size())
            std::abort();
    return 0;
}
