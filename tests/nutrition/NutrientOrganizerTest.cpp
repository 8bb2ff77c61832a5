// The nutrient organizer: loading, sequences, names, units, decimals and formatted values.

#include "common/TestFiles.h"
#include "common/ShippedTexts.h"
#include "nutrition/nutrients/NutrientOrganizer.h"

#include "foundation/text/ComRut.h"
#include "common/RecordingNotifier.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The small fixture supplies the seven nutrients the first test lists, a Short schema and country
// 47 names such as Jern and Kalsium, and many expectations below depend on its contents.
const QString KSmallFile = QStringLiteral(LYNVALE_FIXTURES_DIR "/NutrientOrganizer-small.xml");


// Each test starts from the small file loaded with country 44 and schema AllNutrients, no user
// requirement setup and default significant digits. Both settings are global, so TearDown resets
// them again to keep them from reaching the next test.
class NutrientOrganizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GetName, GetUnit and GetDec change with this global setup, so it is cleared before
        // loading to keep an earlier test from leaking into this one.
        GUserRequirementSetup().reset();
        SetSignificantDigitsSetting(sdDefaultDigits);
        FOrganizer.LoadfromXMLFile(KSmallFile);
        // FNotifier is a member built before SetUp runs, so it already collects the load messages
        // here.
        ASSERT_TRUE(FNotifier.Messages.isEmpty()) << FNotifier.Messages.join(u'\n').toStdString();
        FOrganizer.SetActiveParameters(44, QStringLiteral("AllNutrients"));
    }
    void TearDown() override
    {
        GUserRequirementSetup().reset();
        SetSignificantDigitsSetting(sdDefaultDigits);
    }

    // The setup of Country with the system, energy unit and protein system replaced.
    static void UseSetup(int country, T3RequirementType system, TEnergyUnit unit, TProteinCalculationSystem protein)
    {
        // Starts from the country's default setup and then overrides three settings, so each case
        // can combine a country with any system, energy unit and protein basis.
        GUserRequirementSetup() = CreateUserRequirementSetup(country);
        GUserRequirementSetup()->SetRequirementType(system);
        GUserRequirementSetup()->EnergyOutput().EUnit = unit;
        GUserRequirementSetup()->ProteinOutput().SetProteinBasis(protein);
    }

    // Declared before FOrganizer, so it is built first and outlives the organizer, and its
    // messages cover every load.
    TRecordingNotifier FNotifier;
    TNutrientOrganizer FOrganizer;
};

TEST_F(NutrientOrganizerTest, LoadsSequencesAndActiveParameters)
{
    QStringList all;
    FOrganizer.GetNutrientSequence(all);
    // GetNutrientSequence gives the active schema's order, while GetAllNutrientsSequence appends
    // to the list it is given instead of clearing it, as the kept entry shows.
    EXPECT_EQ(all, QStringList({"Energy", "Protein", "Calcium", "Sulphur", "Iron", "Selenium", "Starch"}));
    QStringList viaAll{QStringLiteral("kept")};
    FOrganizer.GetAllNutrientsSequence(viaAll);
    EXPECT_EQ(viaAll, QStringList({"kept", "Energy", "Protein", "Calcium", "Sulphur", "Iron", "Selenium", "Starch"}));

    // An unknown schema and a country without names change nothing.
    FOrganizer.SetActiveParameters(47, QStringLiteral("Short"));
    FOrganizer.SetActiveParameters(33, QStringLiteral("NoSuchSchema"));
    EXPECT_EQ(FOrganizer.GetActiveCountry(), 47);
    EXPECT_EQ(FOrganizer.NutrientSchemas().ActiveSchema(), QStringLiteral("Short"));

    QStringList shown{QStringLiteral("stale")};
    // Here the list is cleared first, and country 47 names replace globals where it has them:
    // Short holds Iron then Energy, giving Jern and the unchanged Energy.
    FOrganizer.GetNutrientSequenceForActiveCountry(shown);
    EXPECT_EQ(shown, QStringList({"Jern", "Energy"}));

    QStringList xml;
    FOrganizer.GetNutrientSequenceAsXML(xml);
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_TRUE(xml.first().startsWith(QStringLiteral("<NutrientSchema")));
    EXPECT_TRUE(FOrganizer.HasNutrientElement(QStringLiteral("Iron")));
    // HasNutrientElement compares names with case, like the catalogue underneath it.
    EXPECT_FALSE(FOrganizer.HasNutrientElement(QStringLiteral("iron")));
    EXPECT_EQ(FOrganizer.GetGlobalNutrientName(QStringLiteral("Jern")), QStringLiteral("Iron"));
}

TEST_F(NutrientOrganizerTest, FilesThatAreNoOrganizerAreReported)
{
    UseShippedTexts(44);
    QTemporaryDir dir;
    const QString missingChildren = dir.filePath(QStringLiteral("partial.xml"));
    WriteFileBytes(missingChildren,
              "<NutrientOrganizer><NutrientInfo><NutrientElement Name=\"Iron\" Unit=\"mg\" Decimals=\"0\"/>"
              "</NutrientInfo></NutrientOrganizer>");
    TNutrientOrganizer partial;
    partial.LoadfromXMLFile(missingChildren);
    // The two missing parts each give a message, but the load goes on, so Iron is still read.
    EXPECT_EQ(FNotifier.Messages, QStringList({"The nutrient table lacks its part NutrientNames", "The nutrient table lacks its part NutrientSchemas"}));
    EXPECT_TRUE(partial.HasNutrientElement(QStringLiteral("Iron")));

    const QString wrongRoot = dir.filePath(QStringLiteral("root.xml"));
    WriteFileBytes(wrongRoot, "<NutrientInfo/>");
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    WriteFileBytes(broken, "<NutrientOrganizer><NutrientInfo>");
    const QString badDecimals = dir.filePath(QStringLiteral("decimals.xml"));
    WriteFileBytes(badDecimals,
              "<NutrientOrganizer><NutrientInfo><NutrientElement Name=\"Iron\" Unit=\"mg\" Decimals=\"many\"/>"
              "</NutrientInfo></NutrientOrganizer>");
    // Wrong root, unfinished XML, non-numeric Decimals and a missing file each end in one "Not
    // valid" message naming the file. The Decimals case shows that the EConvertError a node load
    // throws does not escape LoadfromXMLFile.
    for (const QString& file : {wrongRoot, broken, badDecimals, dir.filePath(QStringLiteral("none.xml"))}) {
        SCOPED_TRACE(file.toStdString());
        FNotifier.Messages.clear();
        TNutrientOrganizer organizer;
        organizer.LoadfromXMLFile(file);
        ASSERT_EQ(FNotifier.Messages.size(), 1);
        EXPECT_TRUE(FNotifier.Messages[0].contains(QStringLiteral("Not valid NutrientOrganizer-file")));
        EXPECT_TRUE(FNotifier.Messages[0].contains(file));
        EXPECT_FALSE(organizer.HasNutrientElement(QStringLiteral("Energy")));
    }
}

TEST_F(NutrientOrganizerTest, SavedOrganizerReadsBackTheSame)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("NutrientOrganizer.xml"));
    // The reread organizer uses country 47 while FOrganizer keeps 44. The sequences still match
    // because they hold global names, and the names, units and decimals come back from the file.
    FOrganizer.SaveToXMLFile(fileName);
    TNutrientOrganizer again;
    again.LoadfromXMLFile(fileName);
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
    again.SetActiveParameters(47, QStringLiteral("AllNutrients"));
    QStringList a, b;
    FOrganizer.GetNutrientSequence(a);
    again.GetNutrientSequence(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(again.GetName(QStringLiteral("Calcium")), QStringLiteral("Kalsium"));
    EXPECT_EQ(again.GetUnit(QStringLiteral("Iron")), QStringLiteral("mg"));
    EXPECT_EQ(again.GetDec(QStringLiteral("Sulphur")), 2);
}

TEST_F(NutrientOrganizerTest, SampleServerFileLoadsWhole)
{
    TNutrientOrganizer organizer;
    // The shipped server file must load without messages and list 35 nutrients, which is
    // GlobalNutrientCount, since Ash sits at index 34.
    organizer.LoadfromXMLFile(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/NutrientOrganizer.xml"));
    EXPECT_TRUE(FNotifier.Messages.isEmpty()) << FNotifier.Messages.join(u'\n').toStdString();
    QStringList all;
    organizer.GetAllNutrientsSequence(all);
    EXPECT_EQ(all.size(), 35);
    EXPECT_TRUE(organizer.NutrientSchemas().HasSchema(QStringLiteral("Requirementlist")));
}

// Protein names, energy units and energy decimals follow the user's requirement setup.
TEST_F(NutrientOrganizerTest, NamesAndUnitsFollowTheRequirementSetup)
{
    struct TCase {
        int Country;
        T3RequirementType System;
        TEnergyUnit Unit;
        TProteinCalculationSystem Protein;
        const char* ProteinName;
        const char* EnergyUnit;
        const char* Energy;  // NutrientValueString("Energy", 1.2345)
    };
    // Each row pairs a country, a requirement system and an energy unit with the expected protein
    // name and energy unit. Some fe rows expect an empty unit, for example 358 with rtnordic,
    // while 358 with rtnrc2007 gives FU.
    const TCase cases[] = {
        {33, rtnordic, fe, DCP, "Proteines (MADC)", "UFC", "1.23"},
        {33, rtnrc2007, MCal, CP, "Proteines (CP)", "MCal", "1.2"},
        {49, rtgfe2014, MJ, DCP, "Protein (pcvRp)", "MJ", "1.2"},
        {49, rtnrc2007, MJ, CP, "Protein (RP)", "MJ", "1.2"},
        {358, rtnordic, fe, DCP, "Valkuainen (SRV)", "", "1.23"},
        {358, rtnrc2007, fe, CP, "Valkuainen (RV)", "FU", "1.23"},
        {45, rtnordic, fe, DCP, "Protein (DCP)", "fe", "1.23"},
        {46, rtnordic, fe, DCP, "Protein (DCP)", "", "1.23"},
        {47, rtnordic, fe, DCP, "Protein (DCP)", "FEh", "1.23"},
        {31, rtnordic, fe, DCP, "Protein (DCP)", "EWpa", "1.23"},
        {44, rtnordic, fe, CP, "Protein (CP)", "FU", "1.23"},
        {1, rtnrc2007, MCal, CP, "Protein (CP)", "MCal", "1.2"},
        {33, rtinra, fe, DCP, "Proteines (MADC)", "", "1.23"},
        {49, rtgfe2014, fe, DCP, "Protein (pcvRp)", "", "1.23"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "country " << c.Country << " system " << c.System << " unit " << c.Unit);
        UseSetup(c.Country, c.System, c.Unit, c.Protein);
        EXPECT_EQ(FOrganizer.GetName(QStringLiteral("Protein")), QString::fromUtf8(c.ProteinName));
        EXPECT_EQ(FOrganizer.GetUnit(QStringLiteral("Energy")), QString::fromUtf8(c.EnergyUnit));
        // 1.2345 shows as 1.23 with fe and as 1.2 with MJ or MCal, in line with GetDec giving 2
        // for fe and 1 otherwise.
        EXPECT_EQ(FOrganizer.NutrientValueString(QStringLiteral("Energy"), 1.2345), QString::fromUtf8(c.Energy));
        EXPECT_EQ(FOrganizer.GetDec(QStringLiteral("Energy")), c.Unit == fe ? 2 : 1);
        // Other keys are not touched by the setup.
        EXPECT_EQ(FOrganizer.GetName(QStringLiteral("Iron")), QStringLiteral("Iron"));
        EXPECT_EQ(FOrganizer.GetUnit(QStringLiteral("Protein")), QStringLiteral("g"));
        // Protein and Iron round to significant digits rather than decimals: 123.45 with three
        // digits gives 123, and 123.4 with two gives 120.
        EXPECT_EQ(FOrganizer.NutrientValueString(QStringLiteral("Protein"), 123.45), QStringLiteral("123"));
        EXPECT_EQ(FOrganizer.NutrientValueUnitString(QStringLiteral("Iron"), 123.4), QStringLiteral("120 mg"));
    }
}

TEST_F(NutrientOrganizerTest, WithoutASetupEnergyAndProteinAreLikeOtherKeys)
{
    // SetUp left the setup null, so Protein shows its catalogue name and Energy its catalogue unit
    // and decimals.
    ASSERT_EQ(GUserRequirementSetup(), nullptr);
    EXPECT_EQ(FOrganizer.GetName(QStringLiteral("Protein")), QStringLiteral("Crude protein"));
    EXPECT_EQ(FOrganizer.GetUnit(QStringLiteral("Energy")), QStringLiteral("MJ"));
    EXPECT_EQ(FOrganizer.GetDec(QStringLiteral("Energy")), 1);
    EXPECT_EQ(FOrganizer.NutrientValueString(QStringLiteral("Energy"), 12.3456), QStringLiteral("12.3"));
    // Keys the catalogue lacks.
    EXPECT_EQ(FOrganizer.GetDec(QStringLiteral("Unobtainium")), 2);
    EXPECT_EQ(FOrganizer.GetDec(QString()), 2);
    EXPECT_EQ(FOrganizer.GetUnit(QStringLiteral("Unobtainium")), QString());
    EXPECT_EQ(FOrganizer.GetName(QStringLiteral("Unobtainium")), QStringLiteral("Unobtainium"));
    EXPECT_EQ(FOrganizer.NutrientValueString(QStringLiteral("Unobtainium"), 1234.5678), QStringLiteral("1235.00"));
    EXPECT_EQ(FOrganizer.NutrientValueString(QStringLiteral("Unobtainium"), 0.123456), QStringLiteral("0.12"));
}

TEST_F(NutrientOrganizerTest, PrecisionMeansSignificantDigits)
{
    // Under the default setting Iron has 2 significant digits, so 123.4 shows as 120, and
    // Calcium's 4.56 shows as 4.6.
    EXPECT_EQ(FOrganizer.GetPrecision(QStringLiteral("Iron")), 2);
    EXPECT_EQ(FOrganizer.GetPrecision(QStringLiteral("Protein")), 3);
    EXPECT_EQ(FOrganizer.GetPrecision(QStringLiteral("Energy")), 3);
    EXPECT_EQ(FOrganizer.NutrientValueString(QStringLiteral("Iron"), 123.4), QStringLiteral("120"));
    EXPECT_EQ(FOrganizer.NutrientValueString(QStringLiteral("Calcium"), 4.56), QStringLiteral("4.6"));

    // The user-selected setting raises Iron to 3 digits, so 123.4 now shows as 123; TearDown
    // restores the default.
    SetSignificantDigitsSetting(sdUserSelectedDigits);
    EXPECT_EQ(FOrganizer.GetPrecision(QStringLiteral("Iron")), 3);
    EXPECT_EQ(FOrganizer.NutrientValueString(QStringLiteral("Iron"), 123.4), QStringLiteral("123"));
}

TEST_F(NutrientOrganizerTest, UserDecimalsAndFeedTableDecimals)
{
    // User decimals live in a separate TNutrientInfo owned by the organizer, reached by reference
    // so these additions take effect.
    TNutrientInfo& user = FOrganizer.UserNutrientInformation();
    user.AddNutrient(QStringLiteral("Calcium"), std::make_unique<TNutrientElement>(QStringLiteral("Calcium"), QStringLiteral("g"), 3));
    user.AddNutrient(QStringLiteral("Iron"), std::make_unique<TNutrientElement>(QStringLiteral("Iron"), QStringLiteral("mg"), 0));
    user.AddNutrient(QStringLiteral("Energy"), std::make_unique<TNutrientElement>(QStringLiteral("Energy"), QStringLiteral("MJ"), 3));

    struct TCase {
        const char* Key;
        int UserDecimals;
        int FeedDecimals;
    };
    const TCase cases[] = {
        {"Calcium", 3, 3},   // fixed 2, the user's 3 wins
        {"Sulphur", 2, 2},   // fixed 1 (listed before the 2s), catalogue 2
        {"Selenium", 2, 3},  // fixed 3
        {"Iron", 0, 0},      // no fixed value: the catalogue's 0
        {"Starch", 0, 0},
        {"Unknown", 2, 2},
    };
    // GetUserDecimals takes the user entry, otherwise the catalogue's, otherwise 2.
    // GetFeedDisplayDecimals also weighs a fixed value per key, as the notes on the cases explain.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(FOrganizer.GetUserDecimals(QString::fromUtf8(c.Key)), c.UserDecimals);
        EXPECT_EQ(FOrganizer.GetFeedDisplayDecimals(QString::fromUtf8(c.Key)), c.FeedDecimals);
    }
    // Lowering Calcium's user entry to 0 lets the fixed 2 win, so the larger of the fixed value
    // and the user's value is used.
    user.AddNutrient(QStringLiteral("Calcium"), std::make_unique<TNutrientElement>(QStringLiteral("Calcium"), QStringLiteral("g"), 0));
    EXPECT_EQ(FOrganizer.GetFeedDisplayDecimals(QStringLiteral("Calcium")), 2);

    // The user's 3 energy decimals give way to the energy unit's.
    UseSetup(44, rtnrc2007, MJ, CP);
    // With a setup present, the MJ unit gives 1 decimal, so 12.3456 shows as 12.3 while
    // GetUserDecimals still reports the stored 3.
    EXPECT_EQ(FOrganizer.NutrientValueString(QStringLiteral("Energy"), 12.3456), QStringLiteral("12.3"));
    EXPECT_EQ(FOrganizer.GetUserDecimals(QStringLiteral("Energy")), 3);
}

}  // namespace
