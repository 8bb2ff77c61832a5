// Fuzz target: a horse's picture file as the drawings read it (any bytes under a
// picture name), then drawn the way the meal chart places it.
#include "FuzzSupport.h"

#include "register/draw/uDrawCanvas.h"
#include "register/draw/uHorsePicture.h"

#include <QPainter>

LYNVALE_FUZZ_TARGET(horse_picture)(const uint8_t* data, size_t size)
{
    FuzzSetUpOnce();
    const QImage picture = LoadHorsePicture(FuzzInputFile(FuzzBytes(data, size), QStringLiteral(".jpg")));
    if (picture.isNull())
        return 0;
    FUZZ_CHECK(picture.width() > 0 && picture.height() > 0, QString());
    QImage canvas = NewDrawCanvas(64, 48);
    QPainter painter;
    if (painter.begin(&canvas)) {
        const int left = RoundHalfEven(60 - double(picture.width()) / picture.height() * 20);
        if (left < 60)
            painter.drawImage(QRect(left, 2, 60 - left, 20), picture);
        painter.end();
    }
    return 0;
}
