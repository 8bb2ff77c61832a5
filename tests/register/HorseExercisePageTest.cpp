// The exercise and young-horse pages' figures, texts and picture layouts (English, fixed
// clock, the requirement fixture under NRC 2007).
#include "common/HorseReportTestSupport.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/draw/uDrawCanvas.h"
#include "register/horsepages/uHorseExercise.h"

#include <cmath>
#include <stdexcept>

namespace {

// Fixture for the exercise page, built on HorseReportTest.
class HorseExercisePageTest : public HorseReportTest {};

// 10 for maintenance, scaled by the maintenance factor, and by (1 + work factor) when the
// horse trains: each figure shows which settings it was computed with.
double ExerciseFakeEnergy(THorse& Horse)
{
    // Worked examples: a factor of −0.1 gives 9. In training with work factor 0.5 and no
    // maintenance factor, 10 × 1.5 gives 15.
    double e = 10.0 * (1.0 + Horse.Data.UserDefMaintenanceEnergyFactor);
    if (Horse.Data.AnimalCategory == acTraining)
        e *= 1.0 + Horse.Data.UserDefWorkFactor;
    return e;
}

// Expected figures are formatted through the nutrient organiser, so they match the page's own unit
// and number format.
QString ExerciseEnergyUnit() { return GNutrientOrganizer()->GetUnit(QStringLiteral("Energy")); }
QString ExerciseValue(double V) { return GNutrientOrganizer()->NutrientValueString(QStringLiteral("Energy"), V); }

TEST_F(HorseExercisePageTest, FiguresAndTextsOfTheWorkFactor)
{
    auto horse = MakeHorse(QStringLiteral("Runner"), acMaintenance, 500);
    const QString u = u' ' + ExerciseEnergyUnit();
    const QString maintenance = AnimalCategoryName(acMaintenance);

    // No maintenance factor: the total with its factor of maintenance.
    TTrainingEnergyTexts texts = TrainingEnergyTexts(*horse, 0.5, ExerciseFakeEnergy);
    // Maintenance is 10, the total with work factor 0.5 is 15, and training is 15 − 10 = 5. The
    // total is then given as 15 / 10 = 1.50 times maintenance.
    EXPECT_EQ(texts.Requirement,
              TranslateText(QStringLiteral("MaintenanceTxt")) + QStringLiteral(": ") + ExerciseValue(10) + u +
                  QStringLiteral("\r\n") + TranslateText(QStringLiteral("TrainingTxt")) + QStringLiteral(": ") +
                  ExerciseValue(5) + u + QStringLiteral("\r\n") + TranslateText(QStringLiteral("TotalTxt")) +
                  QStringLiteral(": ") + ExerciseValue(15) + u + QStringLiteral(" (1.50 * ") + maintenance + u')');

    // A maintenance factor of -10 %: maintenance includes it, training does not, the total
    // is their sum.
    horse->Data.UserDefMaintenanceEnergyFactor = -0.1;
    // With the factor at −0.1, maintenance is 9. Training is still 15 − 10 = 5 from the unscaled
    // figures, and the total is 9 + 5 = 14.
    texts = TrainingEnergyTexts(*horse, 0.5, ExerciseFakeEnergy);
    const QStringList lines = texts.Requirement.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(ExerciseValue(9) + u + QStringLiteral("  (-10%)"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(ExerciseValue(5) + u)) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(": ") + ExerciseValue(14) + u)) << lines[2].toStdString();
    // A positive factor shows with its sign, so 0.2 reads " (+20%)".
    horse->Data.UserDefMaintenanceEnergyFactor = 0.2;
    EXPECT_TRUE(TrainingEnergyTexts(*horse, 0.5, ExerciseFakeEnergy)
                    .Requirement.section(QStringLiteral("\r\n"), 0, 0)
                    .endsWith(QStringLiteral(" (+20%)")));

    // With the real requirement the training total lies above maintenance.
    horse->Data.UserDefMaintenanceEnergyFactor = 0;
    const TExerciseEnergy real = ComputeExerciseEnergy(*horse, 0.5, true);
    EXPECT_GT(real.Maintenance, 0);
    EXPECT_GT(real.Total, real.Maintenance);
    // With the real requirement, work is exactly the base times the work load of 0.5.
    EXPECT_DOUBLE_EQ(real.Work, real.Base * 0.5);
}

TEST_F(HorseExercisePageTest, TheHorseIsPutBackOnEveryPath)
{
    auto horse = MakePregnantMare();
    horse->Data.UserDefWorkFactor = 0.2;
    horse->Data.UserDefMaintenanceEnergyFactor = 0.05;

    // A requirement that fails on its second or third call, while the horse is changed.
    for (int failAt : {1, 2, 3}) {
        SCOPED_TRACE(failAt);
        int calls = 0;
        // Counts calls so that the throw falls on the first, second or third requirement
        // computation. This checks the horse is put back whichever step fails.
        auto failing = [&](THorse& H) {
            if (++calls == failAt)
                throw ELynvaleException(QStringLiteral("requirement failed"));
            return ExerciseFakeEnergy(H);
        };
        EXPECT_THROW(ComputeExerciseEnergy(*horse, 0.7, true, failing), ELynvaleException);
        EXPECT_EQ(horse->Data.AnimalCategory, acPregnant);
        EXPECT_DOUBLE_EQ(horse->Data.UserDefWorkFactor, 0.2);
        EXPECT_DOUBLE_EQ(horse->Data.UserDefMaintenanceEnergyFactor, 0.05);
        // The counter is reset so that ExerciseStatusForWorkLoad fails at the same call number as
        // ComputeExerciseEnergy did.
        calls = 0;
        EXPECT_THROW(ExerciseStatusForWorkLoad(*horse, 0.7, failing), ELynvaleException);
        EXPECT_EQ(horse->Data.AnimalCategory, acPregnant);
        EXPECT_DOUBLE_EQ(horse->Data.UserDefWorkFactor, 0.2);
    }

    // The frame's record: category and factors as before, text only without a maintenance factor.
    TExerciseStatus status = ExerciseStatusForWorkLoad(*horse, 0.3, ExerciseFakeEnergy);
    // The status carries the requested 0.3, while the horse keeps its stored 0.2.
    EXPECT_DOUBLE_EQ(status.WorkFactor, 0.3);
    EXPECT_TRUE(status.TrainingEnergyRequirementText.isEmpty());
    EXPECT_EQ(horse->Data.AnimalCategory, acPregnant);
    horse->Data.UserDefMaintenanceEnergyFactor = 0;
    // The factor shown is 1 + 0.3 = 1.30, although for a pregnant mare the figure is maintenance
    // alone, 10.
    status = ExerciseStatusForWorkLoad(*horse, 0.3, ExerciseFakeEnergy);
    // Pregnant, not training: the total is maintenance alone.
    EXPECT_TRUE(status.TrainingEnergyRequirementText.endsWith(ExerciseValue(10) + u' ' + ExerciseEnergyUnit() +
                                                               QStringLiteral(" (1.30 * ") +
                                                               AnimalCategoryName(acMaintenance) + u')'))
        << status.TrainingEnergyRequirementText.toStdString();
    EXPECT_TRUE(status.RationEnergyText.isEmpty()); // no feeds
    EXPECT_DOUBLE_EQ(horse->Data.UserDefWorkFactor, 0.2);

    // The page's texts leave the horse as stored: its category and work factor.
    TrainingEnergyTexts(*horse, 0.6, ExerciseFakeEnergy);
    EXPECT_EQ(horse->Data.AnimalCategory, acPregnant);
    EXPECT_DOUBLE_EQ(horse->Data.UserDefWorkFactor, 0.2);
}

TEST_F(HorseExercisePageTest, RationEnergyAndRoughageShare)
{
    // The ration energy is summed per feed: 9 × 1.9 + 2 × 3.0 = 17.1 + 6.0 = 23.10, shown with two
    // decimals and the energy unit.
    auto mare = MakeMare();
    // 9 kg hay at 1.9 and 2 kg oats at 3.0.
    EXPECT_EQ(RationEnergyText(*mare), QStringLiteral("23.10 ") + ExerciseEnergyUnit());
    const TTrainingEnergyTexts texts = TrainingEnergyTexts(*mare, 0.2, ExerciseFakeEnergy);
    EXPECT_TRUE(texts.RationEnergyShown);
    // Hay is the roughage: 9 of 11.08 kg as fed, all at 88 % dry matter.
    EXPECT_NEAR(RoughageShare(*mare->FeedList), 9.0 * 100 / 11.08, 1e-9);
    // The hint gives the roughage share with one decimal, 25 → (25.0%). It names roughage as green
    // and concentrate as yellow.
    EXPECT_EQ(TrainingBarHint(25), TranslateText(QStringLiteral("GreenTxt")) + QStringLiteral(": ") +
                                       TranslateText(QStringLiteral("RoughageTxt")) + QStringLiteral(" (25.0%), ") +
                                       TranslateText(QStringLiteral("YellowTxt")) + QStringLiteral(": ") +
                                       TranslateText(QStringLiteral("ConcentrateTxt")));

    auto empty = MakeHorse(QStringLiteral("Empty"), acMaintenance, 500);
    // An empty feed list gives a share of 0 rather than a division by zero, and the ration energy
    // is not shown.
    EXPECT_DOUBLE_EQ(RoughageShare(*empty->FeedList), 0);
    EXPECT_FALSE(TrainingEnergyTexts(*empty, 0.2, ExerciseFakeEnergy).RationEnergyShown);
}

// The bar spans 125 % across the width: 250 / 125 = 2 pixels per per cent, so the 100 % mark is at
// 200. The last argument, 40, makes the green part 40 % of the intake. At 125.9 %, green ends at
// 125.9 × 0.4 × 2 = 100.72 → 101 and yellow at 251.8 → 252. From 126 % on, one red bar ends at 126
// × 2 = 252, however high the intake. With no requirement there is no bar.
TEST_F(HorseExercisePageTest, TrainingBarLayout)
{
    const int width = 250; // 2 pixels per per cent
    const double s = width / 125.0;
    struct TCase {
        const char* Name;
        double Intake;
        double Requirement;
        bool HasBar;
        bool Red;
        int GreenEnd;
        int YellowEnd;
        int RedEnd;
    } cases[] = {
        {"125.9 %: the split bar", 125.9, 100, true, false, RoundHalfEven(125.9 * 0.4 * s), RoundHalfEven(125.9 * s), 0},
        {"126 %: one red bar", 126, 100, true, true, 0, 0, RoundHalfEven(126 * s)},
        {"far above", 300, 100, true, true, 0, 0, RoundHalfEven(126 * s)},
        {"half", 50, 100, true, false, RoundHalfEven(20 * s), RoundHalfEven(50 * s), 0},
        {"no requirement", 50, 0, false, false, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTrainingBarLayout l = TrainingBarLayout(width, 14, c.Intake, c.Requirement, 40);
        EXPECT_EQ(l.Mark100, RoundHalfEven(100 * s));
        EXPECT_EQ(l.BarTop, 26);
        EXPECT_EQ(l.BarBottom, 46);
        EXPECT_EQ(l.HasBar, c.HasBar);
        EXPECT_EQ(l.Red, c.Red);
        if (!c.HasBar)
            continue;
        if (c.Red) {
            EXPECT_EQ(l.RedEnd, c.RedEnd);
        } else {
            EXPECT_EQ(l.GreenEnd, c.GreenEnd);
            // Yellow starts one pixel before the green end, so the two parts overlap by one pixel.
            EXPECT_EQ(l.YellowStart, c.GreenEnd - 1);
            EXPECT_EQ(l.YellowEnd, c.YellowEnd);
        }
    }
}

// Here half = 100 and k = 100 / (0.75 × 0.8) ≈ 166.7 pixels per kg a day, so each pixel of Delta
// changes the gain by 1 / k. The gain is held between 0.25 a and 1.75 a, that is 0.2 to 1.4. The
// marker sits at half + (gain − a) × k, so the top gives 100 + 0.75 a k = 200. With a theoretical
// gain of 0 or below, the gain is left as it was and there is no marker.
TEST_F(HorseExercisePageTest, WeightGainStepIsHeldWithinItsBand)
{
    const int width = 200;
    const int half = width / 2;
    const double a = 0.8;
    const double k = half / (0.75 * a);
    struct TCase {
        const char* Name;
        double Gain;
        int Delta;
        double Theoretical;
        double ExpectedGain;
        bool Marker;
        int MarkerX;
    } cases[] = {
        {"pushed 0.75 a up", 1.75 * a - 2 / k, 2, a, 1.75 * a, true, 2 * half},
        {"pushed past the top", 1.7 * a, 40, a, 1.75 * a, true, 2 * half},
        {"pushed 0.75 a down", 0.25 * a + 2 / k, -2, a, 0.25 * a, true, 0},
        {"redraw only", a, 0, a, a, true, half},
        {"one step up", a, 2, a, a + 2 / k, true, half + 2},
        {"no theoretical gain", 0.6, 2, 0, 0.6, false, 0},
        {"negative theoretical gain", 0.6, -2, -0.1, 0.6, false, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TGainControl g = StepWeightGain(c.Gain, c.Delta, c.Theoretical, width);
        EXPECT_NEAR(g.Gain, c.ExpectedGain, 1e-9);
        EXPECT_EQ(g.HasMarker, c.Marker);
        // The gain must stay finite even when the theoretical gain is 0, where k would otherwise
        // divide by zero.
        EXPECT_TRUE(std::isfinite(g.Gain));
        if (c.Marker) {
            EXPECT_EQ(g.MarkerX, c.MarkerX);
        }
    }
}

TEST_F(HorseExercisePageTest, LastPeriodsGainOnlyForAnEarlierUpdate)
{
    auto foal = MakeYoungHorse();
    foal->LastPeriodsWeightGain = 0.555;
    foal->SetLastUpdated(QDate(2026, 2, 1));
    // The text runs from the last update to the fixed clock's date, and the gain is shown with two
    // decimals, 0.555 as 0.56.
    EXPECT_EQ(LastPeriodsWeightGainText(*foal), TranslateText(QStringLiteral("LastPeriodsWeightGainTxt")) +
                                                    QStringLiteral(" 01/02/2026-05/03/2026: 0.56 ") +
                                                    TranslateText(QStringLiteral("KgPerDayTxt")));
    // An update today, or no valid update date, gives no period and so no text.
    foal->SetLastUpdated(ClockToday());
    EXPECT_TRUE(LastPeriodsWeightGainText(*foal).isEmpty());
    foal->SetLastUpdated(QDate());
    EXPECT_TRUE(LastPeriodsWeightGainText(*foal).isEmpty());
}

} // namespace
