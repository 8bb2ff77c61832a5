// The requirement comparison on the fixture catalogue: the table, one curve per system
// and run, the axes and the memo, and the horse, the requirement state and the breeds
// exactly as before afterwards, also when a computation throws.
#include "common/HorseReportTestSupport.h"

#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uRequirementSystems.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "register/breeds/uBreeds.h"
#include "register/horsepages/uHorseRequirementComparison.h"

#include <stdexcept>

namespace {

class HorseRequirementComparisonTest : public HorseReportTest {
protected:
    // Snapshot of everything a comparison may change temporarily: the horse's checksum and XML,
    // the selected requirement type, the active requirement and the number of user breeds.
    struct TComparedState {
        int Checksum;
        QString HorseXml;
        T3RequirementType Selected;
        const T3Requirement* Active;
        int UserBreeds;
    };
    static TComparedState State(const THorse& Horse)
    {
        QStringList xml;
        Horse.HorseAsXML(xml, 0);
        // The breed count is -1 when there is no breed list, so a list that appears or disappears
        // is also caught.
        return {Horse.CheckSumNow(), xml.join(u'\n'), GUserRequirementSetup()->RequirementType(),
                GRequirementSystem()->ActiveRequirement(), GUserBreeds() ? GUserBreeds()->Count() : -1};
    }
    static void ExpectSameState(const TComparedState& Before, const THorse& Horse)
    {
        const TComparedState after = State(Horse);
        EXPECT_EQ(after.Checksum, Before.Checksum);
        // The XML is compared as std::string so that a failure prints both texts.
        EXPECT_EQ(after.HorseXml.toStdString(), Before.HorseXml.toStdString());
        EXPECT_EQ(after.Selected, Before.Selected);
        EXPECT_EQ(after.Active, Before.Active);
        EXPECT_EQ(after.UserBreeds, Before.UserBreeds);
    }
};

TEST_F(HorseRequirementComparisonTest, BodyWeightGivesOneRowAndCurvePerSystem)
{
    auto horse = MakeMare();
    const TRequirementComparison c = DrawRequirementCurves(*horse, cpBodyWeight, QStringLiteral("Calcium"));
    // The first column is "System", followed by nine weights from 200 to 1200 kg, which gives nine
    // points per curve.
    ASSERT_EQ(c.Columns.size(), 10);
    EXPECT_EQ(c.Columns.first(), QStringLiteral("System"));
    EXPECT_EQ(c.Columns.at(1), QStringLiteral("200 kg"));
    EXPECT_EQ(c.Columns.last(), QStringLiteral("1200 kg"));
    QStringList names;
    GRequirementSystem()->GetRequirementNames(names);
    ASSERT_EQ(names.size(), 5);
    ASSERT_EQ(c.Rows.size(), 5);
    ASSERT_EQ(c.Series.size(), 5);
    // The curve colours follow the order of the requirement systems.
    const QColor colours[] = {Qt::red, Qt::blue, Qt::green, Qt::gray, Qt::yellow};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.Rows.at(i).first(), names.at(i));
        EXPECT_EQ(c.Rows.at(i).size(), 10);
        EXPECT_EQ(c.Series.at(i).LegendText, names.at(i));
        EXPECT_EQ(c.Series.at(i).Title, QStringLiteral("Series%1").arg(i));
        EXPECT_EQ(c.Series.at(i).Color, colours[i]);
        EXPECT_TRUE(c.Series.at(i).InLegend);
        ASSERT_EQ(c.Series.at(i).Points.size(), 9);
        EXPECT_DOUBLE_EQ(c.Series.at(i).Points.first().x(), 200);
    }
    // NRC 2007 a constant 30; Nordic 0.05 per kg.
    const int nrc = names.indexOf(QStringLiteral("NRC2007"));
    const int nordic = names.indexOf(QStringLiteral("NORDIC"));
    ASSERT_GE(nrc, 0);
    ASSERT_GE(nordic, 0);
    EXPECT_DOUBLE_EQ(c.Series.at(nrc).Points.at(3).y(), 30);
    EXPECT_DOUBLE_EQ(c.Series.at(nordic).Points.at(8).y(), 60);
    EXPECT_DOUBLE_EQ(c.XMin, 200);
    EXPECT_DOUBLE_EQ(c.XMax, 1200);
    EXPECT_DOUBLE_EQ(c.YMin, 0);
    EXPECT_EQ(c.BottomTitle, TranslateText(QStringLiteral("BodyWeightTxt")) + QStringLiteral(", kg"));
    EXPECT_TRUE(c.LeftTitle.startsWith(QStringLiteral("Calcium, ")));
    EXPECT_TRUE(c.Memo.contains(TranslateText(QStringLiteral("NutrientTxt")) + QStringLiteral(" Calcium")));
}

TEST_F(HorseRequirementComparisonTest, MissingEquationsLysineAndEnergy)
{
    auto horse = MakeMare();
    // Biotin has no equations, so every value cell reads "--" and every point is 0.
    const TRequirementComparison biotin = DrawRequirementCurves(*horse, cpBodyWeight, QStringLiteral("Biotin"));
    for (const QStringList& row : biotin.Rows)
        for (int i = 1; i < row.size(); ++i)
            EXPECT_EQ(row.at(i), QStringLiteral("--"));
    for (const TComparisonSeries& s : biotin.Series)
        for (const QPointF& p : s.Points)
            EXPECT_EQ(p.y(), 0);

    const TRequirementComparison lysine = DrawRequirementCurves(*horse, cpTraining, QStringLiteral("Lysine"));
    ASSERT_FALSE(lysine.Series.isEmpty());
    EXPECT_DOUBLE_EQ(lysine.Series.first().Points.first().y(), 5.5);
    EXPECT_EQ(lysine.Columns.at(1), QStringLiteral("1.01 * M"));
    // For the training run the selected work intensity is 1.0, and the first column is headed
    // "1.01 * M".
    EXPECT_NEAR(lysine.SelectedUserdefinedWorkIntensity, 1.0, 1e-12);

    const TRequirementComparison energy = DrawRequirementCurves(*horse, cpBodyWeight, QStringLiteral("Energy"));
    // Only the energy memo ends with the user requirement setup; the biotin memo does not contain
    // it.
    EXPECT_TRUE(energy.Memo.endsWith(QStringLiteral("Energy ") + GUserRequirementSetup()->ReportUserRequirementSetup()));
    EXPECT_EQ(energy.LeftTitle,
              QStringLiteral("Energy, ") + GUserRequirementSetup()->EnergyOutput().UnitBasisDescription());
    EXPECT_FALSE(biotin.Memo.contains(GUserRequirementSetup()->ReportUserRequirementSetup()));
}

TEST_F(HorseRequirementComparisonTest, SexAndBloodTypeRuns)
{
    auto horse = MakeMare();
    const TRequirementComparison sex = DrawRequirementCurves(*horse, cpSex, QStringLiteral("Calcium"));
    // Two runs, each with a one-cell label row and a row per system: 2 × (1 + 5) = 12 rows. The 10
    // curves are 2 × 5, and only the first five are put in the legend.
    ASSERT_EQ(sex.Rows.size(), 12);
    EXPECT_EQ(sex.Rows.at(0), QStringList{TranslateText(QStringLiteral("StallionTxt"))});
    EXPECT_EQ(sex.Rows.at(6), QStringList{TranslateText(QStringLiteral("FemaleTxt"))});
    ASSERT_EQ(sex.Series.size(), 10);
    int inLegend = 0;
    for (const TComparisonSeries& s : sex.Series)
        inLegend += s.InLegend ? 1 : 0;
    EXPECT_EQ(inLegend, 5);
    EXPECT_FALSE(sex.Series.at(7).Color.isValid()); // beyond the five: the chart's own
    EXPECT_GT(sex.YMin, 0);

    // With the breed: three runs, and the temporary breed gone afterwards.
    const TComparedState before = State(*horse);
    const TRequirementComparison blood = DrawRequirementCurves(*horse, cpBloodType, QStringLiteral("Calcium"));
    // Three runs give 3 × 6 = 18 rows and 3 × 5 = 15 curves. The state check then shows that the
    // temporary breed was removed.
    EXPECT_EQ(blood.Rows.size(), 18);
    EXPECT_EQ(blood.Series.size(), 15);
    ExpectSameState(before, *horse);

    // Without a breed only the columns.
    horse->BreedID = 0;
    const TRequirementComparison none = DrawRequirementCurves(*horse, cpBloodType, QStringLiteral("Calcium"));
    EXPECT_EQ(none.Columns.size(), 6);
    EXPECT_TRUE(none.Rows.isEmpty());
    EXPECT_TRUE(none.Series.isEmpty());
}

TEST_F(HorseRequirementComparisonTest, HorseAndRequirementStateComeBackOnEveryPath)
{
    // This loops over every parameter from cpBodyWeight to cpBloodType as ints, so it needs those
    // enum values to run without gaps.
    for (int parameter = cpBodyWeight; parameter <= cpBloodType; ++parameter) {
        SCOPED_TRACE(parameter);
        auto horse = MakeMare();
        const TComparedState before = State(*horse);
        DrawRequirementCurves(*horse, parameter, QStringLiteral("Protein"));
        ExpectSameState(before, *horse);

        int calls = 0;
        // The injected computation throws on its third call, partway through a run. The state
        // check after it shows that the horse and the requirement state are put back on the
        // exception path too.
        EXPECT_THROW(DrawRequirementCurves(*horse, parameter, QStringLiteral("Calcium"),
                                           [&calls](THorse&, const T3Requirement&, const QString&) -> double {
                                               if (++calls == 3)
                                                   throw std::runtime_error("injected");
                                               return 1;
                                           }),
                     std::runtime_error);
        ExpectSameState(before, *horse);
    }
}

TEST_F(HorseRequirementComparisonTest, EnergyCheckOfTheFiveSystems)
{
    auto horse = MakeMare();
    const T3Requirement* active = GRequirementSystem()->ActiveRequirement();
    // Gives two messages. The second has one "  Calc " entry for each of the five systems, and the
    // active requirement is the same afterwards.
    const QStringList messages = Debug5Requirements(*horse);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("EnergyRequirementValue Svar = ")));
    EXPECT_EQ(messages.last().count(QStringLiteral("  Calc ")), 5);
    EXPECT_EQ(GRequirementSystem()->ActiveRequirement(), active);
}

} // namespace
