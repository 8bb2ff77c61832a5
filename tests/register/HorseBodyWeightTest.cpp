// The body weight page without its widgets: chart data, correction, chest girth, girth
// calculator and the weights table model.
#include "HorseTestSupport.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/horsepages/uHorseBodyWeight.h"

#include <QSignalSpy>

namespace {

// Fixture whose helpers turn dates into the Delphi serial day numbers that weighings and chart x
// values use, and build young horses with zero, one or two weighings.
class HorseBodyWeightTest : public THorseFixture {
protected:
    // Expected chart points and axis ends are built through this same conversion, so they can be
    // compared exactly with what WeightChartData returns.
    static double BwDay(const QDate& Date) { return DateToDelphiSerial(Date); }
    // Expected captions are the active language's text for a key, so the comparisons hold
    // whichever texts are loaded.
    static QString BwKey(const char* Key) { return TranslateText(QString::fromLatin1(Key)); }
    // A young horse Days old with a birth weight and one weighing today.
    static std::unique_ptr<THorse> BwYoung(int Days, int Weighings)
    {
        auto horse = MakeYoungHorse(Days);
        // With Weighings at 0 the horse has no weighings at all. At 1 it has only the 50 kg birth
        // weighing. At 2 it also has 250 kg today, which is the least a young chart needs.
        if (Weighings >= 1)
            horse->BodyWeights.Add(BwDay(horse->Data.BirthDate), 50, 1);
        if (Weighings >= 2)
            horse->BodyWeights.Add(BwDay(Today()), 250, 1);
        return horse;
    }
};

// For an adult the horse's own weight (480 here) is drawn as today's point after its earlier
// weighings, so series 0 holds the 520 kg weighing from 40 days ago followed by today's 480.
TEST_F(HorseBodyWeightTest, AdultChartShowsItsWeightsUpToFifteenDaysAhead)
{
    auto horse = MakeHorse(acMaintenance, seMale, sbWarmBlood, 480);
    horse->BodyWeights.Add(BwDay(Today().addDays(-40)), 520, 1);
    const TWeightChartData d = WeightChartData(*horse);
    ASSERT_TRUE(d.Visible);
    EXPECT_FALSE(d.Young);
    EXPECT_EQ(d.Title, horse->Name());
    ASSERT_EQ(d.Series[0].size(), 2u);
    EXPECT_EQ(d.Series[0][0], QPointF(BwDay(Today().addDays(-40)), 520));
    EXPECT_EQ(d.Series[0][1], QPointF(BwDay(Today()), 480));
    // Series 1 to 3 hold the growth bands and the theoretical point, which are drawn only for
    // young horses. An adult leaves all three empty.
    for (int s = 1; s < 4; ++s)
        EXPECT_TRUE(d.Series[s].empty()) << s;
    // The weight axis reaches 1.25 times the weight: 1.25 × 520 = 650 here, and 1.25 × 500 = 625
    // for the horse without added weighings.
    EXPECT_DOUBLE_EQ(d.LeftMax, 1.25 * 520);
    // The time axis runs 15 days past today, so today's point is not drawn on the right edge.
    EXPECT_DOUBLE_EQ(d.BottomMax, BwDay(Today()) + 15);

    // A horse without added weighings still gets one point, its own weight, so the chart stays
    // visible.
    auto single = MakeHorse(acMaintenance, seMale, sbWarmBlood, 500);
    const TWeightChartData one = WeightChartData(*single);
    ASSERT_TRUE(one.Visible);
    EXPECT_EQ(one.Series[0].size(), 1u);
    EXPECT_DOUBLE_EQ(one.LeftMax, 625);
}

// A young chart is hidden unless there are at least two weighings: one (birth only) or none both
// give Visible false.
TEST_F(HorseBodyWeightTest, YoungHorseChartNeedsTwoWeightsAndDrawsTheGrowthBands)
{
    EXPECT_FALSE(WeightChartData(*BwYoung(300, 1)).Visible);
    EXPECT_FALSE(WeightChartData(*BwYoung(300, 0)).Visible);

    // The shown span depends on age. At 300 days the chart covers 16 months from birth, at 470
    // days it covers 36 months.
    struct TCase {
        int Days;
        int MonthsShown;
    } cases[] = {{300, 16}, {470, 36}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Days);
        auto horse = BwYoung(c.Days, 2);
        const TWeightChartData d = WeightChartData(*horse);
        ASSERT_TRUE(d.Visible);
        EXPECT_TRUE(d.Young);
        const QDate birth = horse->Data.BirthDate;
        // end is the birth date plus the shown months as a serial day. The bands start at birth
        // and stop one day before end.
        const double end = BwDay(birth.addMonths(c.MonthsShown));
        EXPECT_DOUBLE_EQ(d.BottomMax, end);
        // The weight axis top is 570 for both ages, so it does not depend on the span shown.
        EXPECT_DOUBLE_EQ(d.LeftMax, 570);
        ASSERT_FALSE(d.Series[1].empty());
        ASSERT_EQ(d.Series[1].size(), d.Series[2].size());
        EXPECT_DOUBLE_EQ(d.Series[1].front().x(), BwDay(birth));
        EXPECT_DOUBLE_EQ(d.Series[1].back().x(), end - 1);
        // Point 100 is a sample inside the bands. The lower band is 95 % and the upper band 105 %
        // of the theoretical weight on that day.
        const double mid = d.Series[1][100].x();
        EXPECT_DOUBLE_EQ(d.Series[1][100].y(), 0.95 * horse->TheoreticalBodyWeight(mid));
        EXPECT_DOUBLE_EQ(d.Series[2][100].y(), 1.05 * horse->TheoreticalBodyWeight(mid));
        // Series 3 is a single point: today's theoretical weight, to set against the measured
        // points in series 0.
        ASSERT_EQ(d.Series[3].size(), 1u);
        EXPECT_EQ(d.Series[3][0], QPointF(BwDay(Today()), horse->TheoreticalBodyWeight(BwDay(Today()))));
        EXPECT_EQ(d.Series[0].size(), 2u);
        EXPECT_TRUE(d.Caption.startsWith(BwKey("GrowthCurveExplanationYoungHorseTxt")));
    }
}

// A 0 kg adult, and a young horse expecting 0 kg as an adult, must still get a positive weight
// range and a time range of non-zero width.
TEST_F(HorseBodyWeightTest, ZeroWeightsKeepARangeOnTheWeightAxis)
{
    auto adult = MakeHorse(acMaintenance, seMale, sbWarmBlood, 0);
    adult->BodyWeights.Add(BwDay(Today()), 0, 0);
    auto young = BwYoung(300, 2);
    young->Data.ExpectedAdultWeight = 0;
    for (THorse* h : {adult.get(), young.get()}) {
        const TWeightChartData d = WeightChartData(*h);
        ASSERT_TRUE(d.Visible);
        EXPECT_GT(d.LeftMax, 0);
        EXPECT_GT(d.BottomMax, d.BottomMin);
    }
}

TEST_F(HorseBodyWeightTest, GirthCalculatorEntriesFollowTheExpectedAdultWeight)
{
    // For an adult expecting 500 kg the entries run from 300 to 700 in steps of 10, which is (700
    // − 300) / 10 + 1 = 41 entries. A young horse expecting 500 kg steps by 20 (50, 70 … 610). A
    // weight between entries selects the lower one here (505 → 500, 45 → 40). A weight below the
    // list, or no weighing, selects the first entry.
    struct TCase {
        const char* Name;
        bool Young;
        double ExpectedWeight;
        double LastWeight; // 0: no weights
        int Count;         // -1: not checked
        const char* First;
        const char* Second;
        const char* Last;
        const char* Selected;
    } cases[] = {
        {"adult 500", false, 500, 505, 41, "300 kg", "310 kg", "700 kg", "500 kg"},
        {"adult, light", false, 500, 120, 41, "300 kg", "310 kg", "700 kg", "300 kg"},
        {"adult, no weights", false, 500, 0, 41, "300 kg", "310 kg", "700 kg", "300 kg"},
        {"young 500", true, 500, 250, -1, "50 kg", "70 kg", "610 kg", "250 kg"},
        {"young 300", true, 300, 45, -1, "30 kg", "40 kg", "400 kg", "40 kg"},
        {"adult, none expected", false, 0, 100, -1, "10 kg", "20 kg", "200 kg", "100 kg"},
        {"young, none expected", true, 0, 1, -1, "10 kg", "20 kg", "100 kg", "10 kg"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Adults are made with weight 0, so only the weighing added below, if any, decides which
        // entry is selected.
        auto horse = c.Young ? MakeYoungHorse(300) : MakeHorse(acMaintenance, seMale, sbWarmBlood, 0);
        horse->Data.ExpectedAdultWeight = c.ExpectedWeight;
        if (c.LastWeight > 0)
            horse->BodyWeights.Add(BwDay(Today()), c.LastWeight, 1);
        const TGirthCalculatorEntries e = GirthCalculatorEntries(*horse);
        ASSERT_GE(e.Entries.size(), 2);
        // The entry count is checked only for the adult cases with an expected weight. The other
        // cases check the ends and the selection.
        if (c.Count >= 0) {
            EXPECT_EQ(e.Entries.size(), c.Count);
        }
        EXPECT_EQ(e.Entries.first(), QLatin1String(c.First));
        EXPECT_EQ(e.Entries.at(1), QLatin1String(c.Second));
        EXPECT_EQ(e.Entries.last(), QLatin1String(c.Last));
        ASSERT_GE(e.Selected, 0);
        EXPECT_EQ(e.Entries.at(e.Selected), QLatin1String(c.Selected));
    }
    // GirthCalculatorEntryWeight reads the number back out of an entry string, so "480 kg" gives
    // 480.
    EXPECT_EQ(GirthCalculatorEntryWeight(QStringLiteral("480 kg")), 480);
}

// ExpectedChestGirth tries a body condition on the horse but leaves BodyConditionFactor at 1.0.
// Thin and fat still give different girths, and the thin one is at least KMinChestGirth.
TEST_F(HorseBodyWeightTest, ExpectedGirthLeavesTheHorseAsItWas)
{
    auto horse = MakeHorse(acMaintenance, seMale, sbWarmBlood, 500);
    horse->Data.BodyConditionFactor = 1.0;
    const int thin = ExpectedChestGirth(*horse, 500, bcThin);
    const int fat = ExpectedChestGirth(*horse, 500, bcFat);
    EXPECT_DOUBLE_EQ(horse->Data.BodyConditionFactor, 1.0);
    EXPECT_NE(thin, fat);
    EXPECT_GE(thin, KMinChestGirth);
}

// The position is clamped to −50..50 and stored as a fraction in UserDefMaintenanceEnergyFactor
// (35 → 0.35, 80 → 0.50). It is labelled slimming below 0 and fattening above 0, each in red with
// the percentage. At 0 it reads normal, with no percentage and not in red. The selection runs from
// the position to 0, whichever is lower first.
TEST_F(HorseBodyWeightTest, CorrectionBarStoresAndLabelsTheFactor)
{
    struct TCase {
        int Position;
        const char* Key;
        const char* Percent;
        bool Red;
        int From, To;
        double Stored;
    } cases[] = {
        {-20, "HorseSlimmingTxt", " 20%", true, -20, 0, -0.20},
        {0, "NormalConditionTxt", "", false, 0, 0, 0.0},
        {35, "HorseFatteningTxt", " 35%", true, 0, 35, 0.35},
        {80, "HorseFatteningTxt", " 50%", true, 0, 50, 0.50},
        {-51, "HorseSlimmingTxt", " 50%", true, -50, 0, -0.50},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Position);
        auto horse = MakeHorse(acMaintenance, seMale, sbWarmBlood, 500);
        const TCorrectionState s = ApplyBodyConditionCorrection(*horse, c.Position);
        EXPECT_EQ(s.Text, BwKey(c.Key) + QLatin1String(c.Percent));
        EXPECT_EQ(s.Red, c.Red);
        EXPECT_EQ(s.SelectionStart, c.From);
        EXPECT_EQ(s.SelectionEnd, c.To);
        EXPECT_DOUBLE_EQ(horse->Data.UserDefMaintenanceEnergyFactor, c.Stored);
        // Reading the position back gives the clamped value, so 80 returns 50 and −51 returns −50.
        EXPECT_EQ(BodyConditionCorrectionPosition(*horse), std::clamp(c.Position, -50, 50));
    }
}

// Only a whole number from 64 to 360 cm is stored. Empty text, letters and a number too large for
// an int are refused just as 63 and 361 are.
TEST_F(HorseBodyWeightTest, OnlyAGirthWithinTheIntervalIsStored)
{
    struct TCase {
        const char* Text;
        bool Ok;
    } cases[] = {{"63", false}, {"64", true}, {"200", true}, {"360", true}, {"361", false},
                 {"", false},   {"12a", false}, {"99999999999", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        auto horse = MakeHorse(acMaintenance, seMale, sbWarmBlood, 500);
        horse->Data.ChestGirth = 150;
        horse->Data.BodyConditionFactor = 1.0;
        const TGirthWeight r = ChestGirthToBodyWeight(*horse, QLatin1String(c.Text), bcThin);
        EXPECT_EQ(r.Ok, c.Ok);
        if (c.Ok) {
            // On success the girth is the parsed text and bcThin sets the factor to 1.05. The
            // returned weight is what the horse calculates from these new values.
            EXPECT_DOUBLE_EQ(horse->Data.ChestGirth, QByteArray(c.Text).toInt());
            EXPECT_DOUBLE_EQ(horse->Data.BodyConditionFactor, 1.05);
            EXPECT_DOUBLE_EQ(r.Weight, horse->CalculateBodyWeight());
            EXPECT_TRUE(r.Message.isEmpty());
        } else {
            // On refusal nothing is written: girth and factor keep their earlier 150 and 1.0.
            EXPECT_DOUBLE_EQ(horse->Data.ChestGirth, 150);
            EXPECT_DOUBLE_EQ(horse->Data.BodyConditionFactor, 1.0);
            EXPECT_TRUE(r.Message.startsWith(BwKey("ChestCircumferenceTxt")));
        }
    }
    // The refusal message ends with the allowed range, so a user sees " 64 - 360 cm".
    auto horse = MakeHorse(acMaintenance, seMale, sbWarmBlood, 500);
    EXPECT_TRUE(ChestGirthToBodyWeight(*horse, QStringLiteral("361"), bcAverage)
                    .Message.endsWith(QStringLiteral(" 64 - 360 cm")));
}

// Editing a date re-sorts the weighings by date. WeightMoved reports the row where the edited
// weighing now sits, so a view can keep it selected.
TEST_F(HorseBodyWeightTest, DateEditSortsTheWeightsAndTheRowFollows)
{
    auto horse = MakeHorse(acMaintenance, seMale, sbWarmBlood, 0);
    horse->BodyWeights.Add(BwDay(Today().addDays(-20)), 480, 1);
    horse->BodyWeights.Add(BwDay(Today().addDays(-10)), 490, 1);
    // This weighing has registration 0, so the observed mark can later be set on it.
    horse->BodyWeights.Add(BwDay(Today()), 500, 0);
    TBodyWeightsModel model;
    model.SetHorse(horse.get());
    ASSERT_EQ(model.rowCount(), 3);
    QSignalSpy moved(&model, &TBodyWeightsModel::WeightMoved);

    // The latest weight moved before the others: it becomes the first row.
    ASSERT_TRUE(model.setData(model.index(2, TBodyWeightsModel::colDate), Today().addDays(-30)));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 0);
    EXPECT_EQ(model.data(model.index(0, TBodyWeightsModel::colWeight)).toInt(), 500);
    // After the move the latest weighing by date is the 490 kg one from 10 days ago, so GetLastBW
    // goes by date and not by the order of adding.
    EXPECT_DOUBLE_EQ(horse->GetLastBW(), 490);

    // Weight and observed mark are written in place; out-of-range weights refused.
    EXPECT_TRUE(model.setData(model.index(0, TBodyWeightsModel::colObserved), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(horse->BodyWeights.GetWeight(0)->WeightRegistration, 1);
    // 1501 kg is refused and leaves the weight unchanged, while 510 is written straight into the
    // weighing.
    EXPECT_FALSE(model.setData(model.index(0, TBodyWeightsModel::colWeight), 1501));
    EXPECT_TRUE(model.setData(model.index(0, TBodyWeightsModel::colWeight), 510));
    EXPECT_DOUBLE_EQ(horse->BodyWeights.GetWeight(0)->Weight, 510);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), BwKey("DateTxt"));
    // The weight column says its unit.
    EXPECT_EQ(model.headerData(TBodyWeightsModel::colWeight, Qt::Horizontal).toString(), QStringLiteral("kg"));
}

} // namespace
