#pragma once
// Picture helpers: Base64 text of PNG pictures, picture type by file extension, PNG and
// JPEG files converted to bitmap files, and shrinking a JPEG photo with a smooth
// (bilinear) resize. Bitmaps are QImage in 24 bits per pixel (QImage::Format_RGB888).
// Every routine reports a failure through its result; none throws.

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture saved as PNG, then MemoryStreamToBase64; empty for a null image.
QString PngImageToBase64(const QImage& image);
// All bytes as Base64 ("+", "/", "=" padding) in lines of 76 characters joined by CR LF;
// empty for no bytes.
QString MemoryStreamToBase64(const QByteArray& stream);

// By extension only, letter case ignored: ".png"; ".jpg" or ".jpeg".
bool IsPngFile(const QString& fileName);
bool IsJpegFile(const QString& fileName);

// Loads the picture and saves it as a BMP file with the same name and the extension
// ".bmp" beside it. False when the file cannot be read as that picture type or the
// bitmap cannot be written.
bool PngFileToBmp(const QString& fileName);
bool JpegFileToBmp(const QString& fileName);

// False when the file does not exist or is not a readable picture; otherwise Bitmap
// holds it in 24 bits per pixel.
bool LoadJpegFileIntoBitmap(QImage& bitmap, const QString& fileName);
// Saves the bitmap as JPEG with Quality (clamped to 1 .. 100); the file is replaced
// only when the whole picture was written. False on failure or for a null bitmap.
bool SaveBitmapAsJpegFile(const QImage& bitmap, const QString& fileName, int quality);

// Fills Target (sized by the caller) with Source scaled bilinearly to Target's size, in
// 16.16 fixed point; both become 24 bits per pixel. Same sizes copy. False, with Target
// unchanged, when either picture is empty.
bool SmoothResizeBitmap(const QImage& source, QImage& target);

// When MaxWidth is less than the photo's width, writes Target as a JPEG (quality 75)
// of MaxWidth by round(MaxWidth × height / width) pixels made by SmoothResizeBitmap,
// and returns true. Nothing is written (false) when the source is missing or
// unreadable, the photo is not wider than MaxWidth, MaxWidth is below 1, or the
// target cannot be written.
bool ShrinkJpegFile(const QString& sourceFile, const QString& targetFile, int maxWidth);

// The picture as PNG bytes, written to FileName through the save routine (the old file
// stays on any failure). False for a null picture or a failed save; *Error says why.
bool SaveImageAsPNG(const QImage& Image, const QString& FileName, QString* Error = nullptr);
