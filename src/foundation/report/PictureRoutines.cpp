#include "PictureRoutines.h"

#include "foundation/text/uBase64.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include "foundation/core/SafeFiles.h"

#include <algorithm>
#include <cmath>

namespace {

bool HasExtension(const QString& fileName, std::initializer_list<const char*> extensions)
{
    const QString suffix = QFileInfo(fileName).suffix();
    for (const char* extension : extensions)
        if (suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool ReadPicture(const QString& fileName, const char* format, QImage& image)
{
    if (!QFileInfo::exists(fileName))
        return false;
    QImageReader reader(fileName, format);
    reader.setDecideFormatFromContent(true);
    QImage loaded = reader.read();
    if (loaded.isNull())
        return false;
    image = loaded.convertToFormat(QImage::Format_RGB888);
    return !image.isNull();
}

bool WritePicture(const QImage& image, const QString& fileName, const char* format, int quality)
{
    if (image.isNull())
        return false;
    return SaveFileAtomically(fileName, [&](QIODevice& file) {
        QImageWriter writer(&file, format);
        if (quality >= 0)
            writer.setQuality(quality);
        return writer.write(image);
    });
}

QString BesideAsBmp(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".bmp"));
}

bool PictureFileToBmp(const QString& fileName, const char* format)
{
    QImage image;
    if (!ReadPicture(fileName, format, image))
        return false;
    return WritePicture(image, BesideAsBmp(fileName), "BMP", -1);
}

// (a + b / 2) div b for non-negative a and positive b.
qint64 RoundedDiv(qint64 a, qint64 b) { return (a + b / 2) / b; }

} // namespace

QString PngImageToBase64(const QImage& image)
{
    if (image.isNull())
        return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QString();
    return MemoryStreamToBase64(bytes);
}

QString MemoryStreamToBase64(const QByteArray& stream)
{
    return stream.isEmpty() ? QString() : EncodeBase64Bytes(stream);
}

bool IsPngFile(const QString& fileName) { return HasExtension(fileName, {"png"}); }
bool IsJpegFile(const QString& fileName) { return HasExtension(fileName, {"jpg", "jpeg"}); }

bool PngFileToBmp(const QString& fileName) { return PictureFileToBmp(fileName, "png"); }
bool JpegFileToBmp(const QString& fileName) { return PictureFileToBmp(fileName, "jpeg"); }

bool LoadJpegFileIntoBitmap(QImage& bitmap, const QString& fileName)
{
    return ReadPicture(fileName, "jpeg", bitmap);
}

bool SaveBitmapAsJpegFile(const QImage& bitmap, const QString& fileName, int quality)
{
    return WritePicture(bitmap, fileName, "jpeg", std::clamp(quality, 1, 100));
}

bool SmoothResizeBitmap(const QImage& source, QImage& target)
{
    if (source.isNull() || target.isNull() || source.width() < 1 || source.height() < 1
        || target.width() < 1 || target.height() < 1)
        return false;
    const QImage s = source.convertToFormat(QImage::Format_RGB888);
    if (s.size() == target.size()) {
        target = s;
        return true;
    }
    QImage d(target.size(), QImage::Format_RGB888);
    if (d.isNull())
        return false;

    const int sw = s.width(), sh = s.height(), dw = d.width(), dh = d.height();
    const qint64 stepX = RoundedDiv(qint64(sw - 1) * 65536, dw);
    const qint64 stepY = RoundedDiv(qint64(sh - 1) * 65536, dh);

    qint64 yp = 0;
    for (int r = 0; r < dh; ++r) {
        // Rounding of the steps may carry the last position onto the last source row
        // or column; the neighbours are clamped so no read passes the picture.
        const int rowA = int(std::min<qint64>(yp >> 16, sh - 1));
        const int rowB = std::min(rowA + 1, sh - 1);
        const uchar* a = s.constScanLine(rowA);
        const uchar* b = s.constScanLine(rowB);
        uchar* out = d.scanLine(r);
        const qint64 fy = yp & 65535;
        const qint64 wa = 65536 - fy;
        const qint64 wb = fy + 1;
        qint64 xp = 0;
        for (int c = 0; c < dw; ++c) {
            const int t = int(std::min<qint64>(xp >> 16, sw - 1));
            const int t1 = std::min(t + 1, sw - 1);
            const qint64 fx = xp & 65535;
            const qint64 w2 = std::llrint(double(fx * wa) / 65536.0);
            const qint64 w1 = wa - w2;
            const qint64 w4 = std::llrint(double(fx * wb) / 65536.0);
            const qint64 w3 = wb - w4;
            for (int channel = 0; channel < 3; ++channel) {
                const qint64 value = (w1 * a[3 * t + channel] + w2 * a[3 * t1 + channel]
                                      + w3 * b[3 * t + channel] + w4 * b[3 * t1 + channel])
                                     >> 16;
                out[3 * c + channel] = uchar(std::min<qint64>(value, 255));
            }
            xp += stepX;
        }
        yp += stepY;
    }
    target = d;
    return true;
}

bool ShrinkJpegFile(const QString& sourceFile, const QString& targetFile, int maxWidth)
{
    QImage photo;
    if (maxWidth < 1 || !LoadJpegFileIntoBitmap(photo, sourceFile))
        return false;
    if (maxWidth >= photo.width())
        return false;
    const int height = std::max(1, int(std::llrint(double(maxWidth) * photo.height() / photo.width())));
    QImage shrunk(maxWidth, height, QImage::Format_RGB888);
    if (!SmoothResizeBitmap(photo, shrunk))
        return false;
    return SaveBitmapAsJpegFile(shrunk, targetFile, 75);
}

bool SaveImageAsPNG(const QImage& Image, const QString& FileName, QString* Error)
{
    if (Image.isNull()) {
        if (Error)
            *Error = QStringLiteral("No picture to save");
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !Image.save(&buffer, "PNG")) {
        if (Error)
            *Error = QStringLiteral("The picture could not be encoded as PNG");
        return false;
    }
    buffer.close();
    return SaveFileAtomically(FileName, bytes, Error);
}
