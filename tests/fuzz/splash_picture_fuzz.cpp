// Fuzz target: the splash picture as the server sends it.
#include "FuzzSupport.h"
#include "shell/startup/SplashPicture.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

LYNVALE_FUZZ_TARGET(splash_picture)(const uint8_t* data, size_t size)
{
    const QImage picture =
        DecodeSplashPicture(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    (void)picture.isNull();
    return 0;
}
