/*
 * Checks the shared picture lists, the program icon and EnlargeImagePicture. HasPicture and
 * DrawPicture are static members of TdmImageLists, while Image20 and Image40 are read from the
 * instance that dmImageLists() returns. The tests check which indices must have a picture at 20
 * and 40 pixels, and that all other indices give null icons. They also check that pictures with
 * different meanings differ, that the program icon draws at the usual sizes, and that
 * EnlargeImagePicture scales an image and puts the result on the clipboard.
 */
#include "foundation/ui/images/uImageLists.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Whether some pixel of Picture is drawn.
bool Drawn(const QImage& Picture)
{
    // Scans row by row and returns at the first pixel with nonzero alpha, so a fully transparent
    // picture gives false. An image with no rows also gives false.
    for (int y = 0; y < Picture.height(); ++y)
        for (int x = 0; x < Picture.width(); ++x)
            if (qAlpha(Picture.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

TEST(ImageLists, EveryUsedNumberHasItsPictureInBothSizesEmptyIconsElsewhere)
{
    TdmImageLists& lists = dmImageLists();
    // The numbers the windows and the tool bars use.
    for (int index : {1,  2,  3,  5,  8,  10, 12, 14, 16, 17, 21, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35,
                      48, 50, 51, 52, 53, 54, 56, 57, 58, 59, 60, 61, 62, 69, 71, 72, 73, 77, 83, 85, 86, 87, 88,
                      90, 91, 94, 95, 101, KImageHelp, KImageSearch, KImageUpdateFeeds, KImagePrepareOffline,
                      KImageWarning, KImageFeedEditor, KImageSettings, KImageLanguage, KImageCloseWindows,
                      KImageExit})
        EXPECT_TRUE(TdmImageLists::HasPicture(index)) << index;
    // Walks every index from 0 to KImageCount - 1 and checks both cases. An index without a
    // picture must give a null 20-pixel icon. An index with a picture must draw at both sizes.
    for (int index = 0; index < TdmImageLists::KImageCount; ++index) {
        if (!TdmImageLists::HasPicture(index)) {
            EXPECT_TRUE(lists.Image20(index).isNull()) << index;
            continue;
        }
        // The theme icons come from the program's resources: a missing file draws nothing.
        for (int size : {20, 40}) {
            const QImage picture = TdmImageLists::DrawPicture(index, size);
            // DrawPicture must return a square of exactly the size asked for, for example 40x40
            // for size 40.
            EXPECT_EQ(picture.size(), QSize(size, size)) << index;
            EXPECT_TRUE(Drawn(picture)) << index << " at " << size;
        }
        // Asking the icon for a pixmap at its own size shows that it holds a usable image there,
        // not only that it is non-null.
        EXPECT_EQ(lists.Image20(index).pixmap(20, 20).size(), QSize(20, 20)) << index;
        EXPECT_EQ(lists.Image40(index).pixmap(40, 40).size(), QSize(40, 40)) << index;
    }
    // Negative indices, indices at or past KImageCount, and indices in range that have no picture
    // (0 and 99 here) must all give a null icon.
    for (int index : {-1, 0, 99, TdmImageLists::KImageCount, 5000})
        EXPECT_TRUE(lists.Image20(index).isNull()) << index;
}

TEST(ImageLists, PicturesOfDifferentMeaningDiffer)
{
    // Every comparison uses the 20-pixel drawing. QImage inequality compares size, format and
    // pixel data, so one differing pixel is enough.
    const auto picture = [](int Index) { return TdmImageLists::DrawPicture(Index, 20); };
    EXPECT_NE(picture(24), picture(25));
    EXPECT_NE(picture(26), picture(28));
    EXPECT_NE(picture(27), picture(29));
    EXPECT_NE(picture(24), picture(95)); // a web stable
    // The four state colours.
    const QList<int> dots{59, 60, 61, 62};
    // Compares each ordered pair of distinct dots, which makes 4 * 3 = 12 comparisons.
    for (int a : dots)
        for (int b : dots)
            if (a != b) {
                EXPECT_NE(picture(a), picture(b)) << a << " " << b;
            }
    // The tool bar's pictures are all different.
    const QList<int> tools{3, 2, 8, 16, 69, 85, 87, 88, KImageHelp, KImageSearch, KImageUpdateFeeds,
                           KImagePrepareOffline, KImageWarning, KImageFeedEditor, KImageSettings, KImageLanguage,
                           KImageCloseWindows, KImageExit};
    // j starts after i, so each unordered pair of the 18 tool bar indices is compared once: 18 *
    // 17 / 2 = 153 comparisons.
    for (qsizetype i = 0; i < tools.size(); ++i)
        for (qsizetype j = i + 1; j < tools.size(); ++j)
            EXPECT_NE(picture(tools[i]), picture(tools[j])) << tools[i] << " " << tools[j];
}

TEST(ImageLists, TheProgramHasAnIconInTheUsualSizes)
{
    const QIcon icon = ProgramIcon();
    // An icon size that comes back empty or fully transparent fails the check.
    for (int size : {16, 32, 48, 256})
        EXPECT_TRUE(Drawn(icon.pixmap(size, size).toImage())) << size;
}

TEST(ImageLists, EnlargeImagePictureScalesOntoTheClipboard)
{
    // A 10x8 white image with its top-left 5x4 block red, so the red-white edge lands at a known
    // place after scaling.
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The temporary QPainter is destroyed at the end of this statement, which ends the painting
    // before the image is read.
    QPainter(&image).fillRect(0, 0, 5, 4, Qt::red);
    const QImage enlarged = EnlargeImagePicture(image, 2);
    // 10x8 times 2 gives 20x16. ASSERT stops the test here, because the pixel reads below assume
    // this size.
    ASSERT_EQ(enlarged.size(), QSize(20, 16));
    // The result has 24 bits per pixel, unlike the 32-bit source.
    EXPECT_EQ(enlarged.depth(), 24);
    // The red block covers columns 0 to 4 and rows 0 to 3. Scaled by 2, it covers 0 to 9 and 0 to
    // 7, so (9,7) is its last red pixel and (10,8) is the first white one. Each pixel must become
    // a 2x2 block with no blending at the edge.
    EXPECT_EQ(QColor(enlarged.pixel(9, 7)), QColor(Qt::red));
    EXPECT_EQ(QColor(enlarged.pixel(10, 8)), QColor(Qt::white));
    // Besides being returned, the enlarged 20x16 image must be on the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(20, 16));
    // A null image and a factor of 0 both give a null result.
    EXPECT_TRUE(EnlargeImagePicture(QImage(), 2).isNull());
    EXPECT_TRUE(EnlargeImagePicture(image, 0).isNull());
}
