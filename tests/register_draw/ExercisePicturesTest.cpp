// The exercise page's energy bar and the young-horse page's weight-gain slider, probed
// pixel by pixel.
#include "DrawTestSupport.h"

#include "register/horsepages/uHorseExercise.h"

namespace {

TEST(ExercisePicturesTest, EnergyBarSplitsRoughageAndConcentrate)
{
    const int h = TextHeightIn([](QPainter& Painter) { Painter.setFont(CanvasFont(8)); });
    const int y = h + 22; // the middle of the bar

    // 100 % covered, 40 % of it roughage: 2 pixels per per cent.
    const QImage split = DrawTrainingEnergyGraphic(250, 80, 100, 100, 40, QStringLiteral("Requirement"));
    ASSERT_EQ(split.size(), QSize(250, 80));
    EXPECT_PIXEL(split, 40, y, Qt::green);
    EXPECT_PIXEL(split, 150, y, Qt::yellow);
    EXPECT_PIXEL(split, 220, y, Qt::white);
    EXPECT_PIXEL(split, 200, 79, Qt::red); // the 100 % line reaches the bottom
    // The caption ends left of the 100 % line.
    EXPECT_TRUE(IsBlank(split, QRect(196, 0, 3, h)));
    EXPECT_FALSE(IsBlank(split, QRect(0, 2, 195, h)));

    // 126 %: one red bar to 252, past the line.
    const QImage over = DrawTrainingEnergyGraphic(250, 80, 126, 100, 40, QString());
    EXPECT_PIXEL(over, 40, y, Qt::red);
    EXPECT_PIXEL(over, 230, y, Qt::red);

    // No requirement: the line alone.
    const QImage none = DrawTrainingEnergyGraphic(250, 80, 50, 0, 40, QString());
    EXPECT_TRUE(IsBlank(none, QRect(0, h + 12, 198, 20)));
}

TEST(ExercisePicturesTest, GainSliderBandsAndMarker)
{
    const int w = 198; // a sixth is 33
    const int height = 60;
    const QImage centred = DrawWeightGainControl(w, height, StepWeightGain(0.8, 0, 0.8, w));
    EXPECT_PIXEL(centred, 10, 30, Qt::red);
    EXPECT_PIXEL(centred, 50, 30, Qt::yellow);
    EXPECT_PIXEL(centred, 80, 30, Qt::green);
    EXPECT_PIXEL(centred, 180, 30, Qt::red);
    EXPECT_PIXEL(centred, 99, 4, Qt::black); // the centre line above the marker
    EXPECT_PIXEL(centred, 101, 15, Qt::red); // the marker is 5 pixels wide
    EXPECT_PIXEL(centred, 99, height - 9, Qt::red);

    // Past the growth curve: bands and centre line, no marker.
    const QImage plain = DrawWeightGainControl(w, height, StepWeightGain(0.8, 2, 0, w));
    EXPECT_PIXEL(plain, 99, 15, Qt::black);
    EXPECT_PIXEL(plain, 101, 15, Qt::white);
}

} // namespace
