// QR codes drawn by libqrencode and read back with zxing-cpp; picture type tests,
// conversions, the bilinear resize and the shrinking of JPEG photos.
#include "foundation/report/PictureRoutines.h"
#include "foundation/report/QRCodeRoutines.h"
#include "foundation/text/uBase64.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

namespace {

// The text of the QR code in Image, or an empty text when none is found.
QString DecodeQR(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    ZXing::ImageView view(rgb.constBits(), rgb.width(), rgb.height(), ZXing::ImageFormat::RGB,
                          int(rgb.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return QString();
    return QString::fromStdString(result.text());
}

const QString KMobilePage =
    QStringLiteral("https://lynvale.example.org/horse/horse/ration/static/5f2c91ab-77e0-4c1e-9d3b-0a6b2f1c8e44/");

} // namespace

// ---------------------------------------------------------------------------
// QR codes

TEST(QRCode, VersionOneCodeHasQuietZoneAndModuleSize)
{
    // A short text fits the smallest code: 21 modules, plus 4 quiet modules a side.
    const QImage image = QRCodeToPngImage(QStringLiteral("LYNVALE"), 4);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 116);
    EXPECT_EQ(image.height(), 116);
    // A white border of 16 pixels on every side ...
    for (int i = 0; i < 116; ++i)
        for (int j = 0; j < 16; ++j) {
            ASSERT_EQ(image.pixel(i, j), qRgb(255, 255, 255)) << i << "," << j;
            ASSERT_EQ(image.pixel(j, i), qRgb(255, 255, 255)) << j << "," << i;
            ASSERT_EQ(image.pixel(i, 115 - j), qRgb(255, 255, 255));
            ASSERT_EQ(image.pixel(115 - j, i), qRgb(255, 255, 255));
        }
    // ... and the finder pattern's black corner right inside it, one module square.
    for (int x = 16; x < 20; ++x)
        for (int y = 16; y < 20; ++y)
            EXPECT_EQ(image.pixel(x, y), qRgb(0, 0, 0));
    EXPECT_EQ(DecodeQR(image), QStringLiteral("LYNVALE"));
}

TEST(QRCode, MobilePageAddressDecodesBackAndFollowsTheMatrix)
{
    TQRCodeMatrix matrix;
    ASSERT_TRUE(EncodeQRCode(KMobilePage, matrix));
    EXPECT_EQ(matrix.Rows, matrix.Columns);
    // Version v has 17 + 4v modules; the quiet zone adds 8.
    EXPECT_EQ((matrix.Columns - 8 - 17) % 4, 0);
    EXPECT_GT(matrix.Columns, 29);
    for (int i = 0; i < matrix.Columns; ++i)
        for (int q = 0; q < QRCodeQuietZone; ++q) {
            EXPECT_FALSE(matrix.IsBlack(q, i));
            EXPECT_FALSE(matrix.IsBlack(i, matrix.Columns - 1 - q));
        }

    for (int moduleSize : {3, 5}) {
        const QImage image = QRCodeToPngImage(KMobilePage, moduleSize);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), matrix.Columns * moduleSize);
        EXPECT_EQ(image.height(), matrix.Rows * moduleSize);
        EXPECT_EQ(DecodeQR(image), KMobilePage) << moduleSize;
    }
}

TEST(QRCode, TextBeyondAsciiSurvives)
{
    const QString text = QStringLiteral("Høy & kraftfôr – Česká krmiva");
    EXPECT_EQ(DecodeQR(QRCodeToPngImage(text, 4)), text);
}

TEST(QRCode, Base64PngIsWrappedAndHoldsTheCode)
{
    // A long text makes a large code, so the PNG's Base64 spans many lines.
    const QString text = KMobilePage + QStringLiteral("?note=") + QString(300, u'x');
    const QString base64 = QRCodeToBase64Png(text, 4);
    ASSERT_FALSE(base64.isEmpty());
    const QStringList lines = base64.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 2);
    for (int i = 0; i < lines.size() - 1; ++i)
        EXPECT_EQ(lines[i].size(), 76) << i;
    EXPECT_LE(lines.last().size(), 76);
    EXPECT_FALSE(base64.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9+/=\r\n]"))));

    const QByteArray png = DecodeBase64Bytes(base64);
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    EXPECT_EQ(DecodeQR(image), text);
}

TEST(QRCode, BitmapFileHasOnePixelPerModule)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("qr.bmp"));
    const QImage bitmap = QRCodeToBitmapFile(KMobilePage, fileName);
    ASSERT_FALSE(bitmap.isNull());
    TQRCodeMatrix matrix;
    ASSERT_TRUE(EncodeQRCode(KMobilePage, matrix));
    EXPECT_EQ(bitmap.width(), matrix.Columns);
    EXPECT_EQ(bitmap.height(), matrix.Rows);

    QImage fromFile(fileName, "BMP");
    ASSERT_FALSE(fromFile.isNull());
    ASSERT_EQ(fromFile.size(), bitmap.size());
    // A 24-bit BMP: the bit count in the file's header.
    QFile raw(fileName);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray header = raw.read(30);
    ASSERT_EQ(header.size(), 30);
    EXPECT_TRUE(header.startsWith("BM"));
    EXPECT_EQ(uchar(header[28]) | (uchar(header[29]) << 8), 24);
    for (int y = 0; y < matrix.Rows; ++y)
        for (int x = 0; x < matrix.Columns; ++x)
            ASSERT_EQ(fromFile.pixel(x, y), matrix.IsBlack(y, x) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    // Scaled up without smoothing, the file's picture is a readable code.
    EXPECT_EQ(DecodeQR(fromFile.scaled(fromFile.size() * 4)), KMobilePage);
}

TEST(QRCode, FailuresGiveEmptyResults)
{
    QTemporaryDir dir;
    const QString tooLong(8000, u'a');
    EXPECT_TRUE(QRCodeToPngImage(QString(), 4).isNull());
    EXPECT_TRUE(QRCodeToPngImage(tooLong, 4).isNull());
    EXPECT_TRUE(QRCodeToPngImage(QStringLiteral("x"), 0).isNull());
    EXPECT_TRUE(QRCodeToBase64Png(tooLong, 4).isEmpty());
    const QString fileName = dir.filePath(QStringLiteral("none.bmp"));
    EXPECT_TRUE(QRCodeToBitmapFile(tooLong, fileName).isNull());
    EXPECT_FALSE(QFileInfo::exists(fileName));
    // A folder that does not exist cannot take the file.
    EXPECT_TRUE(QRCodeToBitmapFile(QStringLiteral("x"), dir.filePath(QStringLiteral("no/such/qr.bmp"))).isNull());
}

// ---------------------------------------------------------------------------
// Picture files

TEST(PictureFiles, TypeByExtension)
{
    struct TCase {
        const char* Name;
        bool Png;
        bool Jpeg;
    };
    const TCase cases[] = {
        {"logo.png", true, false},      {"LOGO.PNG", true, false},     {"logo.png.bak", false, false},
        {"photo.jpg", false, true},     {"photo.JPEG", false, true},   {"photo.Jpeg", false, true},
        {"photo.jpe", false, false},    {"png", false, false},         {"dir.png/photo", false, false},
        {"", false, false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsPngFile(QString::fromUtf8(c.Name)), c.Png) << c.Name;
        EXPECT_EQ(IsJpegFile(QString::fromUtf8(c.Name)), c.Jpeg) << c.Name;
    }
}

TEST(PictureFiles, MemoryStreamToBase64)
{
    EXPECT_EQ(MemoryStreamToBase64(QByteArray()), QString());
    EXPECT_EQ(MemoryStreamToBase64(QByteArray("\xfb\xff", 2)), QStringLiteral("+/8="));
    EXPECT_EQ(PngImageToBase64(QImage()), QString());
}

TEST(PictureFiles, PngAndJpegConvertToBitmapBeside)
{
    QTemporaryDir dir;
    QImage picture(30, 20, QImage::Format_RGB888);
    picture.fill(QColor(10, 120, 230));
    const QString png = dir.filePath(QStringLiteral("logo.v2.png"));
    const QString jpeg = dir.filePath(QStringLiteral("photo.JPG"));
    ASSERT_TRUE(picture.save(png, "PNG"));
    ASSERT_TRUE(picture.save(jpeg, "JPEG"));

    EXPECT_TRUE(PngFileToBmp(png));
    QImage bmp(dir.filePath(QStringLiteral("logo.v2.bmp")), "BMP");
    ASSERT_FALSE(bmp.isNull());
    EXPECT_EQ(bmp.size(), QSize(30, 20));
    EXPECT_EQ(bmp.pixel(5, 5), qRgb(10, 120, 230));

    EXPECT_TRUE(JpegFileToBmp(jpeg));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("photo.bmp"))));

    // A file that is not a picture is a failure, not an exception, and writes nothing.
    const QString fake = dir.filePath(QStringLiteral("fake.png"));
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    EXPECT_FALSE(PngFileToBmp(fake));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("fake.bmp"))));
    EXPECT_FALSE(JpegFileToBmp(dir.filePath(QStringLiteral("missing.jpg"))));
}

TEST(PictureFiles, LoadAndSaveJpeg)
{
    QTemporaryDir dir;
    QImage bitmap;
    EXPECT_FALSE(LoadJpegFileIntoBitmap(bitmap, dir.filePath(QStringLiteral("missing.jpg"))));
    EXPECT_TRUE(bitmap.isNull());

    QImage picture(64, 48, QImage::Format_RGB888);
    picture.fill(Qt::darkGreen);
    const QString fileName = dir.filePath(QStringLiteral("out.jpg"));
    EXPECT_TRUE(SaveBitmapAsJpegFile(picture, fileName, 90));
    ASSERT_TRUE(LoadJpegFileIntoBitmap(bitmap, fileName));
    EXPECT_EQ(bitmap.size(), QSize(64, 48));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB888);

    EXPECT_FALSE(SaveBitmapAsJpegFile(QImage(), dir.filePath(QStringLiteral("null.jpg")), 75));
    EXPECT_FALSE(SaveBitmapAsJpegFile(picture, dir.filePath(QStringLiteral("no/such/out.jpg")), 75));
}

// ---------------------------------------------------------------------------
// Bilinear resize

TEST(SmoothResize, TwoByTwoToFourByFourKeepsTopLeft)
{
    QImage source(2, 2, QImage::Format_RGB888);
    source.setPixel(0, 0, qRgb(200, 10, 60));
    source.setPixel(1, 0, qRgb(0, 0, 0));
    source.setPixel(0, 1, qRgb(255, 255, 255));
    source.setPixel(1, 1, qRgb(90, 90, 90));
    QImage target(4, 4, QImage::Format_RGB888);
    ASSERT_TRUE(SmoothResizeBitmap(source, target));
    EXPECT_EQ(target.size(), QSize(4, 4));
    EXPECT_EQ(target.pixel(0, 0), qRgb(200, 10, 60));
}

TEST(SmoothResize, UniformPictureStaysUniformAtAnySize)
{
    const QSize sizes[][2] = {
        {{5, 3}, {17, 11}}, {{17, 11}, {5, 3}}, {{1, 1}, {3, 3}}, {{1, 7}, {9, 2}}, {{8, 8}, {8, 1}},
        {{3, 3}, {1, 1}},
    };
    for (const auto& pair : sizes) {
        QImage source(pair[0], QImage::Format_RGB888);
        source.fill(QColor(37, 128, 255));
        QImage target(pair[1], QImage::Format_RGB888);
        ASSERT_TRUE(SmoothResizeBitmap(source, target)) << pair[0].width() << "x" << pair[0].height();
        ASSERT_EQ(target.size(), pair[1]);
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                ASSERT_EQ(target.pixel(x, y), qRgb(37, 128, 255)) << x << "," << y;
    }
}

TEST(SmoothResize, GradientStaysOrdered)
{
    // A left-to-right ramp enlarged keeps its order and its end values.
    QImage source(5, 2, QImage::Format_RGB888);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 2; ++y)
            source.setPixel(x, y, qRgb(x * 60, x * 60, x * 60));
    QImage target(23, 4, QImage::Format_RGB888);
    ASSERT_TRUE(SmoothResizeBitmap(source, target));
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(qRed(target.pixel(0, y)), 0);
        EXPECT_GE(qRed(target.pixel(22, y)), 228);
        for (int x = 1; x < 23; ++x)
            EXPECT_GE(qRed(target.pixel(x, y)), qRed(target.pixel(x - 1, y))) << x;
    }
}

TEST(SmoothResize, EmptyPicturesAreRefused)
{
    QImage source(4, 4, QImage::Format_RGB888);
    source.fill(Qt::red);
    QImage empty;
    EXPECT_FALSE(SmoothResizeBitmap(source, empty));
    EXPECT_TRUE(empty.isNull());
    QImage target(4, 4, QImage::Format_RGB888);
    target.fill(Qt::blue);
    EXPECT_FALSE(SmoothResizeBitmap(QImage(), target));
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 255));
}

TEST(SmoothResize, SameSizeIsACopy)
{
    QImage source(3, 2, QImage::Format_ARGB32);
    source.fill(qRgb(1, 2, 3));
    source.setPixel(2, 1, qRgb(200, 100, 50));
    QImage target(3, 2, QImage::Format_RGB888);
    ASSERT_TRUE(SmoothResizeBitmap(source, target));
    EXPECT_EQ(target.format(), QImage::Format_RGB888);
    EXPECT_EQ(target.pixel(2, 1), qRgb(200, 100, 50));
}

// ---------------------------------------------------------------------------
// Shrinking photos

TEST(ShrinkJpeg, WidePhotoShrinksNarrowPhotoIsLeftAlone)
{
    QTemporaryDir dir;
    QImage photo(4000, 3000, QImage::Format_RGB888);
    photo.fill(Qt::white);
    {
        QPainter p(&photo);
        p.fillRect(0, 0, 2000, 3000, Qt::black);
    }
    const QString big = dir.filePath(QStringLiteral("big.jpg"));
    ASSERT_TRUE(photo.save(big, "JPEG"));
    const QString small = dir.filePath(QStringLiteral("small.jpg"));
    ASSERT_TRUE(ShrinkJpegFile(big, small, 800));
    QImage shrunk(small, "JPEG");
    ASSERT_FALSE(shrunk.isNull());
    EXPECT_EQ(shrunk.size(), QSize(800, 600));
    EXPECT_LT(qRed(shrunk.pixel(100, 300)), 40);
    EXPECT_GT(qRed(shrunk.pixel(700, 300)), 215);

    const QString narrow = dir.filePath(QStringLiteral("narrow.jpg"));
    ASSERT_TRUE(QImage(640, 480, QImage::Format_RGB888).save(narrow, "JPEG"));
    const QString notWritten = dir.filePath(QStringLiteral("not-written.jpg"));
    EXPECT_FALSE(ShrinkJpegFile(narrow, notWritten, 800));
    EXPECT_FALSE(ShrinkJpegFile(narrow, notWritten, 640));
    EXPECT_FALSE(QFileInfo::exists(notWritten));
}

TEST(ShrinkJpeg, MissingOrDamagedSourceWritesNothing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("t.jpg"));
    EXPECT_FALSE(ShrinkJpegFile(dir.filePath(QStringLiteral("missing.jpg")), target, 100));
    const QString damaged = dir.filePath(QStringLiteral("damaged.jpg"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xff\xd8\xff\xe0 truncated");
    f.close();
    EXPECT_FALSE(ShrinkJpegFile(damaged, target, 100));
    EXPECT_FALSE(ShrinkJpegFile(damaged, target, 0));
    EXPECT_FALSE(QFileInfo::exists(target));
}
