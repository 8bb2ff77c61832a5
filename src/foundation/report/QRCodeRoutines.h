#pragma once
// QR codes of a text (a mobile ration page's address) as a picture, a bitmap file or
// Base64 PNG text. The code is made by libqrencode with automatic mode selection and
// error-correction level L; the module matrix carries a quiet zone of four modules on
// every side.

#include <QImage>
#include <QString>
#include <QVector>

// The module matrix of one code, quiet zone included.
struct TQRCodeMatrix {
    int Rows = 0;
    int Columns = 0;
    QVector<bool> Black; // row by row

    bool IsBlack(int row, int column) const { return Black.at(row * Columns + column); }
};

constexpr int QRCodeQuietZone = 4;

// Encodes Text (as UTF-8). False, with an empty matrix, when the text cannot be encoded
// (empty, or too long for the largest code).
bool EncodeQRCode(const QString& text, TQRCodeMatrix& matrix);

// Columns × ModuleSize by Rows × ModuleSize pixels, white, each black module a black
// square of ModuleSize pixels. A null image when the text cannot be encoded or the
// module size is below 1.
QImage QRCodeToPngImage(const QString& text, int moduleSize);
// One pixel per module (black 000000, white FFFFFF), 24 bits per pixel, saved as a BMP
// file and returned. A null image (and no file) when encoding or saving fails.
QImage QRCodeToBitmapFile(const QString& text, const QString& fileName);
// PngImageToBase64 of QRCodeToPngImage; empty when the code cannot be made.
QString QRCodeToBase64Png(const QString& text, int moduleSize);
