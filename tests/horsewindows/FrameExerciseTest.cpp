// The exercise level frame: slider, level labels, step buttons and what it reports.
#include "foundation/translation/HorseConst.h"
#include "horsewindows/frames/uLevelLabel.h"
#include "horsewindows/frames/uFrameExercise.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Builds a status with the given work factor and fixed energy texts; ExerciseDataFromTheHorse
// expects these texts on the frame's two energy labels.
TExerciseStatus FrameStatus(double Factor)
{
    TExerciseStatus s;
    s.WorkFactor = Factor;
    s.TrainingEnergyRequirementText = QStringLiteral("12 MJ");
    s.RationEnergyText = QStringLiteral("10 MJ");
    return s;
}

// Collects the second argument of each FrameExerciseChanged emission as a double, in emission
// order; the first argument is the sender, which LabelsAndStepButtons checks against the frame.
QList<double> FrameReported(const QSignalSpy& Spy)
{
    QList<double> values;
    for (const QList<QVariant>& call : Spy)
        values << call.at(1).toDouble();
    return values;
}

// A slider position stands for a level of a hundredth of it: 41 is reported as 0.41, 125 as 1.25.
// At the ends the buttons keep the position but still report (down at 1 gives 0.01, up at 125
// gives 1.25). With the inverted slider, Page Down from 1 moves a page step of 20 to 21.
TEST(FrameExerciseTest, LabelsAndStepButtons)
{
    struct TCase {
        const char* Name;
        int Start;
        std::function<void(TFrameExercise&)> Act;
        int Position;
        QList<double> Reported;
    } cases[] = {
        {"intense label", 1, [](TFrameExercise& f) { QTest::mouseClick(f.lblIntense, Qt::LeftButton); }, 100, {1.0, 1.0}},
        {"minimal label at 1", 1, [](TFrameExercise& f) { QTest::mouseClick(f.lbl0, Qt::LeftButton); }, 1, {0.01}},
        {"down at 1", 1, [](TFrameExercise& f) { f.btnDown->click(); }, 1, {0.01}},
        {"up at 125", 125, [](TFrameExercise& f) { f.btnUp->click(); }, 125, {1.25}},
        {"up at 40", 40, [](TFrameExercise& f) { f.btnUp->click(); }, 41, {0.41, 0.41}},
        {"page down key", 1, [](TFrameExercise& f) { QTest::keyClick(f.tbFrameExerciseLevel, Qt::Key_PageDown); }, 21, {0.21}},
    };
    for (const TCase& c : cases) {
        TFrameExercise frame;
        frame.tbFrameExerciseLevel->setValue(c.Start);
        // The spy is attached after the start value is set, so only what the action itself reports
        // is counted.
        QSignalSpy spy(&frame, &TFrameExercise::FrameExerciseChanged);
        c.Act(frame);
        EXPECT_EQ(frame.tbFrameExerciseLevel->value(), c.Position) << c.Name;
        EXPECT_EQ(FrameReported(spy), c.Reported) << c.Name;
        // Asserted before first() is read, because first() on an empty spy is not allowed.
        ASSERT_FALSE(spy.isEmpty()) << c.Name;
        EXPECT_EQ(spy.first().at(0).value<QObject*>(), &frame);
        EXPECT_DOUBLE_EQ(frame.GetExerciseLevel(), c.Reported.last()) << c.Name;
    }
}

// Factor 1.5 is held at the maximum 125 and reported as 1.25. Factor 0.333 moves the slider to 33
// and reports 0.33, but from 33 nothing moves, nothing is reported, and the level keeps the
// unrounded 0.333. Factor 0.0 puts the slider at 1: from 1 nothing is reported and the level is
// 0.0, while from 50 the move reports 0.01. Factor 0.125 gives 12.
TEST(FrameExerciseTest, ExerciseDataFromTheHorse)
{
    struct TCase {
        int Start;
        double Factor;
        int Position;
        QList<double> Reported;
        double Level;
    } cases[] = {
        {1, 1.5, 125, {1.25}, 1.25},   {10, 0.333, 33, {0.33}, 0.33}, {33, 0.333, 33, {}, 0.333},
        {1, 0.0, 1, {}, 0.0},          {50, 0.0, 1, {0.01}, 0.01},    {1, 0.125, 12, {0.12}, 0.12},
    };
    for (const TCase& c : cases) {
        TFrameExercise frame;
        frame.tbFrameExerciseLevel->setValue(c.Start);
        QSignalSpy spy(&frame, &TFrameExercise::FrameExerciseChanged);
        frame.SetExerciseDataFromHorse(FrameStatus(c.Factor));
        EXPECT_EQ(frame.tbFrameExerciseLevel->value(), c.Position) << c.Factor;
        EXPECT_EQ(FrameReported(spy), c.Reported) << c.Factor;
        EXPECT_DOUBLE_EQ(frame.GetExerciseLevel(), c.Level) << c.Factor;
        EXPECT_EQ(frame.lblTrainingEnergyRequirement->text(), QStringLiteral("12 MJ"));
        EXPECT_EQ(frame.lblRationEnergy->text(), QStringLiteral("10 MJ"));
    }
}

TEST(FrameExerciseTest, SliderLayout)
{
    TFrameExercise frame;
    QSlider* s = frame.tbFrameExerciseLevel;
    EXPECT_EQ(s->orientation(), Qt::Vertical);
    EXPECT_EQ(s->minimum(), 1);
    EXPECT_EQ(s->maximum(), 125);
    EXPECT_EQ(s->pageStep(), 20);
    EXPECT_EQ(s->tickInterval(), 25);
    EXPECT_TRUE(s->invertedAppearance());
    EXPECT_TRUE(frame.btnUp->autoRepeat());
    EXPECT_TRUE(frame.btnDown->autoRepeat());
    // The frame is given a size and shown so that the labels are laid out before their geometries
    // are compared.
    frame.resize(403, 246);
    frame.show();
    // The minimal label stands above the intense one, beside the slider's top.
    EXPECT_LT(frame.lbl0->geometry().top(), frame.lblIntense->geometry().top());
    EXPECT_FALSE(s->accessibleName().isEmpty());
}

} // namespace
