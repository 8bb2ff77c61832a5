#pragma once
// A horse's picture as the drawings show it. Pictures are read directly (JPEG, PNG, BMP
// and any other format Qt reads); no copy is ever written beside them, so the user's and
// the shared breed-picture folders stay as they are. A file that cannot be read means no
// picture.

#include <QImage>
#include <QString>

class THorse;

// The picture in FileName; a null image when the name is empty or the file cannot be read.
QImage LoadHorsePicture(const QString& FileName);
// The picture file shown on screen: the horse's active picture, else the default horse
// picture; empty when neither exists.
QString ScreenHorsePictureFile(const THorse& Horse);
// LoadHorsePicture of ScreenHorsePictureFile.
QImage ScreenHorsePicture(const THorse& Horse);
// The picture on paper: the active picture only (null without one).
QImage PrintHorsePicture(const THorse& Horse);
