#include "foundation/ui/images/uImageLists.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

TEST(ImageLists, DrawnPicturesForTheUsedNumbersEmptyIconsElsewhere)
{
    TdmImageLists& lists = dmImageLists();
    for (int index : {1, 3, 5, 8, 10, 12, 16, 23, 24, 25, 26, 27, 28, 30, 32, 33, 34, 48, 50, 51, 52, 53, 54, 56, 57, 58,
                      59, 60, 62, 83, 85, 91, 94, 95}) {
        EXPECT_FALSE(lists.Image20(index).isNull()) << index;
        EXPECT_EQ(lists.Image40(index).availableSizes().value(0), QSize(40, 40)) << index;
        // Not a blank square: some pixel is drawn.
        const QImage picture = TdmImageLists::DrawPicture(index, 20);
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_TRUE(drawn) << index;
    }
    for (int index : {-1, 0, 2, 29, 99, 100, 5000})
        EXPECT_TRUE(lists.Image20(index).isNull()) << index;
    // Pictures of different meaning differ.
    EXPECT_NE(TdmImageLists::DrawPicture(24, 20), TdmImageLists::DrawPicture(25, 20));
    EXPECT_NE(TdmImageLists::DrawPicture(26, 20), TdmImageLists::DrawPicture(28, 20));
}

TEST(ImageLists, EnlargeImagePictureScalesOntoTheClipboard)
{
    QImage image(10, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, 5, 4, Qt::red);
    const QImage enlarged = EnlargeImagePicture(image, 2);
    ASSERT_EQ(enlarged.size(), QSize(20, 16));
    EXPECT_EQ(enlarged.depth(), 24);
    EXPECT_EQ(QColor(enlarged.pixel(9, 7)), QColor(Qt::red));
    EXPECT_EQ(QColor(enlarged.pixel(10, 8)), QColor(Qt::white));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(20, 16));
    EXPECT_TRUE(EnlargeImagePicture(QImage(), 2).isNull());
    EXPECT_TRUE(EnlargeImagePicture(image, 0).isNull());
}
