#pragma once
// The horse's picture files as the properties page handles them: where a stored picture
// name points, and a picture the user chose stored into the user's picture folder.

#include "foundation/translation/HorseConst.h"

#include <QString>

class TBreed;

// The user's picture of that stored name: its file name only (a Windows path or "../"
// from another user's file reaches no further than the user's picture folder), inside
// TPreferences::UserDataImageFolder. Empty for an empty name.
QString UserHorsePictureFile(const QString& StoredName);
// The breed's picture in the breed picture folder, its name matched without regard to
// case; empty when there is none.
QString BreedHorsePictureFile(const TBreed* Breed);
// The file shown for a picture of Kind and Name (default, breed or user picture); empty
// when that file does not exist.
QString HorsePictureFileOf(THorseImageSource Kind, const QString& Name);

// The longest side of a stored photo that is not a PNG.
inline constexpr int KStoredPictureWidth = 277;

struct TStoredPicture {
    bool Stored = false;
    QString Name;  // the stored name: the horse's name and the source's extension
    QString Path;  // the file written
    QString Error; // the message to show when nothing was stored
};
// Source stored as the picture of the horse HorseName, whose current picture is
// CurrentName. A PNG stays a PNG; any other picture becomes a JPEG (quality 75) at most
// 277 pixels wide. Another horse's picture of the same name is never overwritten: a free
// name "Star (2).jpg" is taken. Nothing is written when Source cannot be read.
TStoredPicture StoreUserHorsePicture(const QString& Source, const QString& HorseName, const QString& CurrentName);
