// The pages of the two-picture printout: the picture spans 20 to 80 % of the width,
// its height by the picture's ratio and the page's share rule.
#include "DrawTestSupport.h"

#include "register/horsepages/uHorseOutputs.h"

#include <QImage>
#include <QPainter>

namespace {

// The bounding box of the pixels of Colour.
QRect ColourBox(const QImage& Page, QRgb Colour)
{
    QRect box;
    for (int y = 0; y < Page.height(); ++y)
        for (int x = 0; x < Page.width(); ++x)
            if (Page.pixel(x, y) == Colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(PicturePrintPage, PictureSpansTheMiddleSixtyPercentWithItsShareOfHeight)
{
    const int w = 500;
    const int h = 700;
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    struct TCase {
        double Share;
        int Bottom; // exclusive
    } cases[] = {{0.60, 56 + 150}, {0.65, 56 + 163}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Share);
        QImage page(w, h, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            PaintPicturePage(painter, w, h, QStringLiteral("Bo - Columns"), picture, c.Share);
        }
        const QRect box = ColourBox(page, QColor(200, 0, 0).rgb());
        EXPECT_EQ(box, QRect(QPoint(100, 56), QPoint(399, c.Bottom - 1)));
        EXPECT_EQ(PicturePrintRect(w, h, 400, 200, c.Share), box);
        // The frame of the title is drawn in black above the picture.
        EXPECT_EQ(page.pixel(50, 30), QColor(Qt::black).rgb());
        EXPECT_EQ(page.pixel(300, 21), QColor(Qt::black).rgb());
        EXPECT_EQ(page.pixel(300, 51), QColor(Qt::white).rgb());
    }
}

// A picture taller than the page allows ends at 97 % of its height, narrower, in its
// proportions and in the middle.
TEST(PicturePrintPage, ATallPictureKeepsItsProportionsOnThePage)
{
    const QRect box = PicturePrintRect(500, 700, 200, 800, 0.60);
    EXPECT_EQ(box.top(), 56);
    EXPECT_EQ(box.bottom(), 679 - 1);
    EXPECT_NEAR(double(box.height()) / box.width(), 800.0 / 200.0, 0.05);
    EXPECT_EQ(box.left() + box.right(), 100 + 399);
}

} // namespace
