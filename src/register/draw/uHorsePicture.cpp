/*
 * Reads horse pictures into images. LoadHorsePicture reads a single file. The screen functions
 * fall back from the active picture to the default breed picture, while the print function uses
 * the active picture only. A missing or unreadable file gives a null image.
 */
#include "uHorsePicture.h"

#include "foundation/translation/HorseConst.h"
#include "foundation/settings/PreferencesObj.h"
#include "register/horse/uHorse.h"

#include <QFileInfo>
#include <QImageReader>

QImage LoadHorsePicture(const QString& FileName)
{
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return QImage();
    QImageReader reader(FileName);
    // Applies the file's orientation tag, so the picture appears the right way up.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return QImage();
    return image;
}

QString ScreenHorsePictureFile(const THorse& Horse)
{
    const QString active = Horse.ActiveImageFileName();
    if (!active.isEmpty() && QFileInfo(active).isFile())
        return active;
    const QString fallback = DefaultHorsePicture(TPreferences::BreedImagesFolder());
    return !fallback.isEmpty() && QFileInfo(fallback).isFile() ? fallback : QString();
}

QImage ScreenHorsePicture(const THorse& Horse) { return LoadHorsePicture(ScreenHorsePictureFile(Horse)); }

QImage PrintHorsePicture(const THorse& Horse) { return LoadHorsePicture(Horse.ActiveImageFileName()); }
