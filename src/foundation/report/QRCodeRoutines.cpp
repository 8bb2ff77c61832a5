#include "QRCodeRoutines.h"

#include "foundation/report/PictureRoutines.h"

#include <QPainter>
#include "foundation/core/SafeFiles.h"

#include <qrencode.h>

#include <memory>

bool EncodeQRCode(const QString& text, TQRCodeMatrix& matrix)
{
    matrix = TQRCodeMatrix();
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return false;
    // Version 0 lets the encoder pick the smallest version; QR_MODE_8 as the hint with
    // case sensitivity makes it split the text into numeric, alphanumeric and byte runs.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    if (!code)
        return false;
    const int width = code->width;
    const int size = width + 2 * QRCodeQuietZone;
    matrix.Rows = size;
    matrix.Columns = size;
    matrix.Black.fill(false, size * size);
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            if (code->data[y * width + x] & 1)
                matrix.Black[(y + QRCodeQuietZone) * size + (x + QRCodeQuietZone)] = true;
    return true;
}

QImage QRCodeToPngImage(const QString& text, int moduleSize)
{
    TQRCodeMatrix matrix;
    if (moduleSize < 1 || !EncodeQRCode(text, matrix))
        return QImage();
    QImage image(matrix.Columns * moduleSize, matrix.Rows * moduleSize, QImage::Format_RGB888);
    if (image.isNull())
        return QImage();
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int row = 0; row < matrix.Rows; ++row)
        for (int column = 0; column < matrix.Columns; ++column)
            if (matrix.IsBlack(row, column))
                painter.fillRect(column * moduleSize, row * moduleSize, moduleSize, moduleSize, Qt::black);
    painter.end();
    return image;
}

QImage QRCodeToBitmapFile(const QString& text, const QString& fileName)
{
    TQRCodeMatrix matrix;
    if (!EncodeQRCode(text, matrix))
        return QImage();
    QImage bitmap(matrix.Columns, matrix.Rows, QImage::Format_RGB888);
    for (int row = 0; row < matrix.Rows; ++row)
        for (int column = 0; column < matrix.Columns; ++column)
            bitmap.setPixel(column, row, matrix.IsBlack(row, column) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    if (!SaveFileAtomically(fileName, [&bitmap](QIODevice& file) { return bitmap.save(&file, "BMP"); }))
        return QImage();
    return bitmap;
}

QString QRCodeToBase64Png(const QString& text, int moduleSize)
{
    const QImage image = QRCodeToPngImage(text, moduleSize);
    if (image.isNull())
        return QString();
    return PngImageToBase64(image);
}
