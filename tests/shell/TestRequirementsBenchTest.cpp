// The requirement test bench without its window, on the stand-in's sample requirement data.
#include "common/TestBenchSupport.h"

#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "register/stable/uStableCollection.h"
#include "shell/testbench/uTestRequirementsBench.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// Each test gets a fresh TRequirementTestBench, and SetUp runs UseBenchWorld first, so every test
// starts from the same world instead of what an earlier test left behind. The tests assert parts
// of that world where they rely on them: the Nordic type selected, the safety compliance level,
// two own breeds, a next negative ID of -3 and a lowest existing one of -2.
class TestRequirementsBenchTest : public ::testing::Test {
protected:
    // Runs before the fixture's body in every TEST_F, so each test's snapshots taken with
    // UserState describe this world.
    void SetUp() override { UseBenchWorld(); }

    // The number of a memo line: the first word after Prefix's end.
    static double NumberAfter(const QString& Line, const QString& Prefix)
    {
        // Finds Prefix, takes the text after it, trims it and keeps the first space-separated word
        // for TextToFloat. For example, "Training 1.01 * Maint,  12.3 MJ" with prefix "Maint,  "
        // gives "12.3 MJ", then "12.3", then 12.3. EXPECT_GE is used rather than ASSERT because
        // gtest's ASSERT macros only work in functions returning void.
        const int at = Line.indexOf(Prefix);
        EXPECT_GE(at, 0) << Line.toStdString();
        return TextToFloat(Line.mid(at + Prefix.size()).trimmed().section(QLatin1Char(' '), 0, 0));
    }

    // Keeps the matching lines in memo order and returns an empty list when none match, so callers
    // can assert the exact count, such as one Maintenance line or seven Training lines.
    static QStringList LinesStarting(const QStringList& Memo, const QString& Start)
    {
        QStringList lines;
        for (const QString& line : Memo)
            if (line.startsWith(Start))
                lines << line;
        return lines;
    }

    // A snapshot of the four pieces of global requirement state that bench commands must give
    // back. Active and Compliance are compared as pointers, so a restore that rebuilt an equal
    // object elsewhere would still fail.
    struct TUserState {
        T3RequirementType Selected;
        const T3Requirement* Active;
        const T3RequirementComplianceSet* Compliance;
        TRequirementCompliance Level;
    };
    // Calls ActiveComplianceSet twice and dereferences the second result, so an active compliance
    // set must exist whenever a snapshot is taken.
    static TUserState UserState()
    {
        return {GUserRequirementSetup()->RequirementType(), GRequirementSystem()->ActiveRequirement(),
                GRequirementComplianceSystem()->ActiveComplianceSet(),
                GRequirementComplianceSystem()->ActiveComplianceSet()->ComplianceType()};
    }
    // Compares each field on its own with When as the message. Because these are EXPECTs, every
    // changed field is reported together with the command that changed it.
    static void ExpectUserState(const TUserState& Before, const char* When)
    {
        const TUserState after = UserState();
        EXPECT_EQ(after.Selected, Before.Selected) << When;
        EXPECT_EQ(after.Active, Before.Active) << When;
        EXPECT_EQ(after.Compliance, Before.Compliance) << When;
        EXPECT_EQ(after.Level, Before.Level) << When;
    }

    // Lives for the whole test, so the horse and breed one command makes are still there for the
    // next command and for TestHorse() and TestBreed().
    TRequirementTestBench Bench;
};

// Runs both commands under each of three systems. The ASSERT on rcSafety at the top of each pass
// also proves the previous pass put the level back.
TEST_F(TestRequirementsBenchTest, LysineUnderTheSafetySetLeavesTheSafetySetActive)
{
    // The amino acids read the system's own definition; each command leaves the set as it was.
    for (const T3RequirementType system : {rtnordic, rtgfe2014, rtnrc2007}) {
        const TUserState before = UserState();
        ASSERT_EQ(before.Level, rcSafety);
        TTestBenchChoices choices;
        choices.Nutrient = QStringLiteral("Lysine");
        choices.System = system;
        const TNutrientTestResult nutrient = Bench.TestOneNutrient(choices);
        EXPECT_TRUE(nutrient.Shown);
        ExpectUserState(before, "after the nutrient test");
        const TOneHorseResult horse = Bench.TestOneHorse(choices);
        // The one-horse test gives one row per system, whatever system is chosen; the next test
        // checks the rows one by one.
        ASSERT_EQ(horse.Rows.size(), 5);
        ExpectUserState(before, "after the one-horse test");
    }
}

TEST_F(TestRequirementsBenchTest, OneHorseOverAllSystemsKeepsTheUsersSystemAndRequirements)
{
    // The user's own horse and its requirements for five nutrients are recorded before the bench
    // runs. The comparison at the end shows the bench computes on its own horse, not on this one.
    auto usersHorse = MakeUsersHorse();
    const QStringList nutrients = {QStringLiteral("Energy"), QStringLiteral("Protein"), QStringLiteral("Lysine"),
                                   QStringLiteral("Calcium"), QStringLiteral("Vitamin_A")};
    QList<double> before;
    for (const QString& n : nutrients)
        before << usersHorse->GetRequirement(n);
    const TUserState state = UserState();
    ASSERT_EQ(state.Selected, rtnordic);
    ASSERT_EQ(state.Active, GRequirementSystem()->FindRequirement(rtnordic));
    // The setup's energy output is also global state that the bench must leave untouched.
    const double energyOutput = GUserRequirementSetup()->EnergyOutput().EValue;

    for (const QString& n : {QStringLiteral("Energy"), QStringLiteral("Protein"), QStringLiteral("Calcium")}) {
        TTestBenchChoices choices;
        choices.Nutrient = n;
        choices.Category = QStringLiteral("Training");
        const TOneHorseResult result = Bench.TestOneHorse(choices);

        ASSERT_EQ(result.Columns, QStringList({"System", "Unit", "Value"}));
        ASSERT_EQ(result.Rows.size(), 5);
        int i = 0;
        // Rows follow the order of AllRequirementTypes, so row i belongs to the i-th type. Each
        // row's Value must end in a space plus that same unit, so the number and its unit agree.
        for (const T3RequirementType type : AllRequirementTypes) {
            EXPECT_EQ(result.Rows[i].System, RequirementTypeName(type));
            EXPECT_EQ(result.Rows[i].Unit, TestBenchUnit(n, type));
            EXPECT_TRUE(result.Rows[i].Value.endsWith(QLatin1Char(' ') + TestBenchUnit(n, type)))
                << result.Rows[i].Value.toStdString();
            ++i;
        }
        ExpectUserState(state, "after a one-horse test");
    }
    EXPECT_EQ(GUserRequirementSetup()->EnergyOutput().EValue, energyOutput);
    for (int i = 0; i < nutrients.size(); ++i)
        EXPECT_DOUBLE_EQ(usersHorse->GetRequirement(nutrients[i]), before[i]) << nutrients[i].toStdString();
    // The test horse joined no stable.
    EXPECT_EQ(GStableCollection().TotalCount(), 0);
    ASSERT_NE(Bench.TestHorse(), nullptr);
    EXPECT_EQ(Bench.TestHorse()->OwnerStablePtr, nullptr);
    EXPECT_EQ(Bench.TestHorse()->GetName(), QStringLiteral("TestHorse"));
}

TEST_F(TestRequirementsBenchTest, CbvRowIsCbvsOwnEnergyNotInras)
{
    // Each row under its own system's definition: the CBV row is CBV's energy, which differs
    // from INRA's, and it is energy whatever the nutrient.
    TTestBenchChoices choices;
    // No nutrient is set here, so this first run is the energy run the test name refers to.
    choices.Category = QStringLiteral("Maintenance");
    const TOneHorseResult energy = Bench.TestOneHorse(choices);
    ASSERT_EQ(energy.Rows.size(), 5);
    // Compares only the first word of each Value, which is the number before the unit, so rows 2
    // and 3 must differ in value, not only in unit.
    EXPECT_NE(energy.Rows[2].Value.section(' ', 0, 0), energy.Rows[3].Value.section(' ', 0, 0));
    EXPECT_EQ(energy.Rows[3].Unit, QStringLiteral("EWpa"));

    choices.Nutrient = QStringLiteral("Protein");
    // Same category with Protein chosen; row 3 must still carry the same number as in the energy
    // run.
    const TOneHorseResult protein = Bench.TestOneHorse(choices);
    // Shown with the decimals of the nutrient chosen.
    EXPECT_NEAR(TextToFloat(protein.Rows[3].Value.section(' ', 0, 0)),
                TextToFloat(energy.Rows[3].Value.section(' ', 0, 0)), 0.5);
    // The tolerance of 0.5 allows for rounding to fewer decimals; for example, 4.62 shown as 5 is
    // off by 0.38.
    EXPECT_EQ(protein.Rows[3].Unit, QStringLiteral("g DCP"));
}

TEST_F(TestRequirementsBenchTest, TwoTestsThenClosingLeaveTheUsersBreedsAsTheyWere)
{
    // The data root is only needed for the JSON save further down; the bench world supplies the
    // breeds.
    const TTempDataRoot root;
    QStringList namesBefore;
    QList<int> idsBefore;
    for (const TBreedPtr& b : GUserBreeds()->GetBreeds()) {
        namesBefore << b->GlobalName;
        idsBefore << b->BreedID;
    }
    const int nextBefore = GUserBreeds()->NextNegativeID;
    const int minBefore = GUserBreeds()->MinExistingNegativeID;
    ASSERT_EQ(nextBefore, -3);
    ASSERT_EQ(minBefore, -2);
    // Compares names and IDs as ordered lists, plus both counters, so a reordered, renumbered or
    // added breed counts as a change.
    const auto expectBreedsAsBefore = [&](const char* When) {
        QStringList names;
        QList<int> ids;
        for (const TBreedPtr& b : GUserBreeds()->GetBreeds()) {
            names << b->GlobalName;
            ids << b->BreedID;
        }
        EXPECT_EQ(names, namesBefore) << When;
        EXPECT_EQ(ids, idsBefore) << When;
        EXPECT_EQ(GUserBreeds()->NextNegativeID, nextBefore) << When;
        EXPECT_EQ(GUserBreeds()->MinExistingNegativeID, minBefore) << When;
    };

    TTestBenchChoices choices;
    choices.System = rtgfe2014;
    // The first test uses a nutrient test under a different system than the user's. Its test breed
    // must be gone once the command returns.
    ASSERT_TRUE(Bench.TestOneNutrient(choices).Shown);
    expectBreedsAsBefore("after the first test");

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UserBreeds.json"));
    // Saving the user's breeds right after the first test shows what would be persisted: the own
    // breed, and no test breed left over.
    ASSERT_TRUE(GUserBreeds()->SaveUserBreedsToJSONFile(file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray json = saved.readAll();
    EXPECT_TRUE(json.contains("Own breed 2"));
    EXPECT_FALSE(json.contains("TestBreed"));

    // The second test's horse had its test breed while the command ran.
    const TOneHorseResult second = Bench.TestOneHorse(choices);
    EXPECT_TRUE(second.HorseData.join(QLatin1Char('\n')).contains(QStringLiteral("TestBreed")))
        << second.HorseData.join(QLatin1Char('\n')).toStdString();
    // The test breed took ID -3, the value the counter held. Yet the counter is -3 again in the
    // check that follows, so the bench gives back the ID it used.
    ASSERT_NE(Bench.TestBreed(), nullptr);
    EXPECT_EQ(Bench.TestBreed()->BreedID, -3);
    expectBreedsAsBefore("after the second test");

    // Closing drops the bench's horse; the breeds must still match the snapshot afterwards.
    Bench.DiscardTestHorse();
    EXPECT_EQ(Bench.TestHorse(), nullptr);
    expectBreedsAsBefore("after closing");
}

TEST_F(TestRequirementsBenchTest, TestBreedTakesAFreeIdWhenTheCounterPointsAtAnOwnBreed)
{
    // A counter behind the collection (an edited file) must not let the test breed stand
    // in for, or remove, the user's breed of that ID.
    GUserBreeds()->NextNegativeID = -2;
    // With the counter set to -2, the bench must skip the own breed's ID. It takes -3, keeps the
    // own breed under -2 with its name, and removes its breed afterwards, so Count stays 2. The
    // counter keeps the edited -2 it was given rather than being corrected.
    TTestBenchChoices choices;
    Bench.TestOneHorse(choices);
    ASSERT_NE(Bench.TestBreed(), nullptr);
    EXPECT_EQ(Bench.TestBreed()->BreedID, -3);
    ASSERT_NE(GUserBreeds()->GetBreed(-2), nullptr);
    EXPECT_EQ(GUserBreeds()->GetBreed(-2)->GlobalName, QStringLiteral("Own breed 2"));
    EXPECT_EQ(GUserBreeds()->Count(), 2);
    EXPECT_EQ(GUserBreeds()->NextNegativeID, -2);
}

TEST_F(TestRequirementsBenchTest, TrainingEnergyGivesSevenLinesPerBloodTypeNoneBelowMaintenance)
{
    // SCOPED_TRACE labels every failure with the system's name, because the loop runs the same
    // checks three times.
    for (const T3RequirementType system : {rtnrc2007, rtnordic, rtgfe2014}) {
        SCOPED_TRACE(RequirementTypeName(system).toStdString());
        TTestBenchChoices choices;
        choices.Category = QStringLiteral("Training");
        choices.System = system;
        const TNutrientTestResult result = Bench.TestOneNutrient(choices);
        ASSERT_TRUE(result.Shown);
        EXPECT_EQ(result.Header, QStringLiteral("Requirement ") + RequirementTypeName(system));
        // Each memo starts with the energy category line and has exactly one Maintenance line,
        // whose number is the reference. It also has seven Training lines with factors from 1.01
        // to 2.00 of maintenance. None may fall below the reference, and the 2.00 line must be
        // above it.
        for (const QStringList& memo : result.Memos) {
            EXPECT_EQ(memo.value(0), QStringLiteral("Energy ") + AnimalCategoryName(acTraining));
            const QStringList maintenance = LinesStarting(memo, QStringLiteral("Maintenance "));
            ASSERT_EQ(maintenance.size(), 1) << memo.join('\n').toStdString();
            const double reference = NumberAfter(maintenance[0], QStringLiteral("Maintenance "));
            EXPECT_GT(reference, 0);
            const QStringList training = LinesStarting(memo, QStringLiteral("Training "));
            ASSERT_EQ(training.size(), 7) << memo.join('\n').toStdString();
            EXPECT_TRUE(training[0].startsWith(QStringLiteral("Training 1.01 * Maint,  ")));
            EXPECT_TRUE(training[6].startsWith(QStringLiteral("Training 2.00 * Maint,  ")));
            for (const QString& line : training)
                EXPECT_GE(NumberAfter(line, QStringLiteral("Maint,  ")), reference) << line.toStdString();
            EXPECT_GT(NumberAfter(training[6], QStringLiteral("Maint,  ")), reference);
        }
    }
}

TEST_F(TestRequirementsBenchTest, YoungHorseFollowsTheHeavyColdBloodCurveOnlyAbove600Kg)
{
    // Two growth curves that give a share of adult weight, in percent, from an age in days. The
    // test recomputes the 365-day body weight as round(curve * Weight / 100) instead of copying a
    // number.
    const auto curve = [](double Days, bool Heavy) {
        return Heavy ? 96.5 - 87.5 * std::exp(-0.007185 * std::pow(Days, 0.8026))
                     : 109.8 - 99.2 * std::exp(-0.00396 * std::pow(Days, 0.907));
    };
    struct TCase {
        int Index;
        double Weight;
        bool ColdHeavy;
    };
    // Each case pairs a body-weight index with the weight the bench is expected to take from it,
    // and says whether that weight is heavy enough for the second curve.
    for (const TCase c : {TCase{6, 700, true}, TCase{4, 500, false}}) {
        SCOPED_TRACE(c.Weight);
        TTestBenchChoices choices;
        choices.Category = QStringLiteral("Young");
        choices.BodyWeightIndex = c.Index;
        const TNutrientTestResult result = Bench.TestOneNutrient(choices);
        ASSERT_TRUE(result.Shown);
        for (int memo = 0; memo < 3; ++memo) {
            const QStringList young = LinesStarting(result.Memos[memo], QStringLiteral("Young horse "));
            // Nine Young horse lines per memo; the sixth one (index 5) is the 365-day line.
            ASSERT_EQ(young.size(), 9);
            ASSERT_TRUE(young[5].startsWith(QStringLiteral("Young horse 365d,  BW "))) << young[5].toStdString();
            // Only the cold-blood memo of the heavy breed takes the second curve.
            const bool heavy = c.ColdHeavy && memo == 0;
            const double expected = std::round(curve(365, heavy) * c.Weight / 100);
            EXPECT_EQ(NumberAfter(young[5], QStringLiteral("BW ")), expected) << young[5].toStdString();
            // This check makes sure the two curves round to different weights here, so the
            // equality above really tells which curve was used.
            EXPECT_NE(expected, std::round(curve(365, !heavy) * c.Weight / 100));
            EXPECT_EQ(LinesStarting(result.Memos[memo], QStringLiteral("Maintenance ")).size(), 1);
        }
    }
}

TEST_F(TestRequirementsBenchTest, StallionUnderMaintenanceGivesTheBodyWeightSeriesOfTheBreedingMale)
{
    TTestBenchChoices choices;
    choices.Category = QStringLiteral("Maintenance");
    // The Stallion flag together with the Maintenance category makes the bench compute for a
    // breeding male.
    choices.Stallion = true;
    choices.System = rtnordic;
    const TNutrientTestResult result = Bench.TestOneNutrient(choices);
    ASSERT_TRUE(result.Shown);
    for (const QStringList& memo : result.Memos) {
        EXPECT_EQ(memo.value(0), QStringLiteral("Energy ") + AnimalCategoryName(acBreedingMale));
        const QStringList lines = LinesStarting(memo, QStringLiteral("Body weight "));
        ASSERT_EQ(lines.size(), 8) << memo.join('\n').toStdString();
        double previous = 0;
        // The eight lines must run from 100 kg to 800 kg in steps of 100, with strictly rising
        // values. Starting previous at 0 also requires the first value to be positive.
        for (int i = 0; i < 8; ++i) {
            EXPECT_TRUE(lines[i].startsWith(QStringLiteral("Body weight %1kg,  ").arg((i + 1) * 100)));
            const double value = NumberAfter(lines[i], QStringLiteral("kg,  "));
            EXPECT_GT(value, previous) << lines[i].toStdString();
            previous = value;
        }
    }
    // The flag also sets the test horse's category and sex, not only the memo headings.
    ASSERT_NE(Bench.TestHorse(), nullptr);
    EXPECT_EQ(Bench.TestHorse()->Data.AnimalCategory, acBreedingMale);
    EXPECT_EQ(Bench.TestHorse()->Data.Sex, seMale);

    // The breeding-male category chooses "Stallion".
    TTestBenchChoices stallion;
    stallion.Category = QStringLiteral("Stallion");
    // The choices are passed as a variable and the flag is checked afterwards, so the command
    // writes its choice back into the caller's TTestBenchChoices.
    Bench.TestOneNutrient(stallion);
    EXPECT_TRUE(stallion.Stallion);
}

TEST_F(TestRequirementsBenchTest, InraAndCbvAreRefusedByTheNutrientTestWithTheMessageOnly)
{
    for (const T3RequirementType system : {rtinra, rtdutch}) {
        // A new notifier each pass, so the message check sees only this system's message.
        const TRecordingNotifier notifier;
        const TUserState before = UserState();
        TTestBenchChoices choices;
        choices.System = system;
        // A refused system gives no header and empty memos, and exactly one message. The user's
        // state and the two own breeds must be left untouched, so no test breed may be left behind
        // either.
        const TNutrientTestResult result = Bench.TestOneNutrient(choices);
        EXPECT_FALSE(result.Shown);
        EXPECT_TRUE(result.Header.isEmpty());
        for (const QStringList& memo : result.Memos)
            EXPECT_TRUE(memo.isEmpty());
        EXPECT_EQ(notifier.Messages, QStringList{RequirementTypeName(system) + QStringLiteral(" not implemented")});
        ExpectUserState(before, "after a refused test");
        EXPECT_EQ(GUserBreeds()->Count(), 2);
    }
}

TEST_F(TestRequirementsBenchTest, ScopesPutTheUsersStateBackWhenAComputationFails)
{
    // Sets Nordic as the active requirement first, so the snapshot below holds a known requirement
    // for the scopes to restore.
    GRequirementSystem()->SetActiveRequirement(GRequirementSystem()->FindRequirement(rtnordic));
    const TUserState before = UserState();
    const int countBefore = GUserBreeds()->Count();
    int testBreedID = 0;
    try {
        // Both scopes are destroyed while the exception unwinds, the breed scope first because it
        // was declared last. Between them they must remove the added breed and restore all three
        // pieces of requirement state changed below.
        const TRequirementStateScope state;
        TTestBreedScope breeds;
        auto breed = TBreed::CreateUserDefined(QStringLiteral("TestBreed"), 0);
        breeds.Add(breed);
        testBreedID = breed->BreedID;
        ASSERT_EQ(GUserBreeds()->GetBreed(testBreedID), breed.get());
        GUserRequirementSetup()->SetRequirementType(rtdutch);
        GRequirementSystem()->SetActiveRequirement(GRequirementSystem()->FindRequirement(rtdutch));
        GRequirementComplianceSystem()->SetActiveComplianceSet(rcStrict);
        throw std::runtime_error("computation failed");
    } catch (const std::runtime_error&) {
    }
    // The breed took the counter's -3. After unwinding, the counter is -3 again and the lowest
    // existing ID is still -2.
    EXPECT_EQ(testBreedID, -3);
    ExpectUserState(before, "after the exception");
    EXPECT_EQ(GUserBreeds()->Count(), countBefore);
    EXPECT_FALSE(GUserBreeds()->HasBreed(testBreedID));
    EXPECT_EQ(GUserBreeds()->NextNegativeID, -3);
    EXPECT_EQ(GUserBreeds()->MinExistingNegativeID, -2);
}

TEST_F(TestRequirementsBenchTest, PregnancyAndLactationListTheirSevenDaysAfterTheMaintenanceHeader)
{
    struct TCase {
        const char* Category;
        const char* Prefix;
        int FirstDay;
        int LastDay;
    };
    // Each case gives the category, the line prefix, and the first and last days expected among
    // its seven lines.
    for (const TCase c : {TCase{"Pregnant", "Pregnant ", 180, 335}, TCase{"Lactating", "Lactating ", 15, 183}}) {
        SCOPED_TRACE(c.Category);
        TTestBenchChoices choices;
        choices.Category = QString::fromLatin1(c.Category);
        choices.Nutrient = QStringLiteral("Protein");
        choices.System = rtnordic;
        const TNutrientTestResult result = Bench.TestOneNutrient(choices);
        ASSERT_TRUE(result.Shown);
        // Only the third memo is checked. It has eleven lines: a header, three lines (weight with
        // blood type, maintenance, and an unchecked fourth), then seven day lines, of which
        // memo[4] is the first and memo[10] the last.
        const QStringList& memo = result.Memos[2];
        ASSERT_EQ(memo.size(), 1 + 3 + 7) << memo.join('\n').toStdString();
        EXPECT_EQ(memo[1], QStringLiteral("500kg, ") + BloodTypeName(btFullBlood));
        EXPECT_TRUE(memo[2].startsWith(QStringLiteral("Maintenance "))) << memo[2].toStdString();
        EXPECT_TRUE(memo[2].endsWith(QStringLiteral(" g DCP  ")));
        const QString prefix = QString::fromLatin1(c.Prefix);
        EXPECT_TRUE(memo[4].startsWith(prefix + QString::number(c.FirstDay) + QStringLiteral("d  ")));
        EXPECT_TRUE(memo[10].startsWith(prefix + QString::number(c.LastDay) + QStringLiteral("d  ")));
    }
}

} // namespace
