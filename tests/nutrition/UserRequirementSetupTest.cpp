// The user requirement setup: derived from a country's selection, its texts, its
// file, and the two summary texts over the global objects.

#include "nutrition/requirements/uUserRequirementSetup.h"
#include "common/ShippedTexts.h"

#include "common/RecordingNotifier.h"
#include "RequirementTestSupport.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uRequirementCompliance.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of expected defaults for a country: the requirement types offered, in order, the one
// selected, the energy basis and unit, the protein system, and the exact one-line report that the
// setup should produce.
struct TSetupCase {
    int Country;
    QList<T3RequirementType> Offered;
    T3RequirementType Selected;
    TEnergyBasis Basis;
    TEnergyUnit Unit;
    TProteinCalculationSystem Protein;
    // Report is compared through QString::fromUtf8, so a country name with non-ASCII letters can
    // be written here as it is.
    const char* Report;
};

// gtest finds this PrintTo by argument lookup, so a failing case prints as "country N" rather than
// as the raw bytes of the struct.
void PrintTo(const TSetupCase& c, std::ostream* os) { *os << "country " << c.Country; }

class SetupForCountry : public TRequirementTestEnvironment, public testing::WithParamInterface<TSetupCase> {};

TEST_P(SetupForCountry, TakesTheCountryDefaults)
{
    const TSetupCase& c = GetParam();
    // Every case expects an energy factor of 1, so only the basis, unit and protein system change
    // from country to country.
    const auto setup = CreateUserRequirementSetup(c.Country);
    EXPECT_EQ(setup->AvailableRequirements(), c.Offered);
    EXPECT_EQ(setup->RequirementType(), c.Selected);
    EXPECT_EQ(setup->SelectedRequirementsCountry(), c.Country);
    EXPECT_EQ(setup->EnergyOutput().EBasis, c.Basis);
    EXPECT_EQ(setup->EnergyOutput().EUnit, c.Unit);
    EXPECT_EQ(setup->EnergyOutput().EFactor, 1);
    EXPECT_EQ(setup->ProteinOutput().ProteinBasis(), c.Protein);
    // The report gives display names, not enum names: for 47 the unit fe appears as "FU", and for
    // 49 the protein system DCP appears as "pcvRP".
    EXPECT_EQ(setup->ReportUserRequirementSetup(), QString::fromUtf8(c.Report));
}

// The name generator turns each case into "Country<code>", so two rows with the same country would
// give gtest two tests with the same name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupForCountry,
    testing::Values(
        TSetupCase{44, {rtnrc2007}, rtnrc2007, DE, MJ, CP, "United Kingdom, MJ DE, CP"},
        TSetupCase{47, {rtnrc2007, rtnordic}, rtnordic, NE, fe, DCP, "Norge, FU NE, DCP"},
        TSetupCase{49, {rtnrc2007, rtnordic, rtgfe2014}, rtgfe2014, ME, MJ, DCP, "Deutschland, MJ ME, pcvRP"},
        TSetupCase{46, {rtnrc2007, rtnordic}, rtnordic, ME, MJ, DCP, "Sverige, MJ ME, DCP"},
        // An account country outside the fourteen takes the "any other" selection.
        TSetupCase{32, {rtnrc2007, rtnordic, rtdutch, rtgfe2014, rtinra}, rtnrc2007, DE, MCal, CP,
                   "Belgium, MCal DE, CP"}),
    [](const testing::TestParamInfo<TSetupCase>& info) { return "Country" + std::to_string(info.param.Country); });

// Some tests here set UserAccount().Country, which is shared by every test, so TearDown resets the
// account before the base environment tears down.
class UserRequirementSetup : public TRequirementTestEnvironment {
protected:
    void TearDown() override
    {
        ResetUserAccount();
        TRequirementTestEnvironment::TearDown();
    }
};

TEST_F(UserRequirementSetup, FollowsTheAccountCountryAndAcceptsOneOutsideTheTable)
{
    // With no argument, CreateUserRequirementSetup takes its country from the account.
    UserAccount().Country = 358;
    EXPECT_EQ(CreateUserRequirementSetup()->ReportUserRequirementSetup(), "Finland, MJ ME, DCP");
    UserAccount().Country = 61;
    // Country 61 has no row of its own, yet the setup keeps 61 as its country while it offers the
    // five "any other" types and selects rtnrc2007.
    const auto setup = CreateUserRequirementSetup();
    EXPECT_EQ(setup->SelectedRequirementsCountry(), 61);
    EXPECT_EQ(setup->AvailableRequirements().size(), 5);
    EXPECT_EQ(setup->RequirementType(), rtnrc2007);
}

TEST_F(UserRequirementSetup, StartsEmptyWithItsBootFileInTheTempFolder)
{
    // A setup built directly offers nothing, holds the DE/MCal/CP defaults, and names its boot
    // file in the temp folder.
    T3UserRequirementSetup setup;
    EXPECT_TRUE(setup.AvailableRequirements().isEmpty());
    EXPECT_EQ(setup.EnergyOutput().EBasis, DE);
    EXPECT_EQ(setup.EnergyOutput().EUnit, MCal);
    EXPECT_EQ(setup.ProteinOutput().ProteinBasis(), CP);
    EXPECT_EQ(setup.BootFileName(), TempFolderPath() + "UserRequirementSetup.xml");

    QStringList names;
    // GetRequirementNames fills the given list with the names of the offered types, in the order
    // they are offered.
    CreateUserRequirementSetup(31)->GetRequirementNames(names);
    EXPECT_EQ(names, (QStringList{"NRC2007", "NORDIC", "CBV"}));
}

TEST_F(UserRequirementSetup, ElementForm)
{
    const auto setup = CreateUserRequirementSetup(47);
    // Exact text: indented by two spaces, the offered types written as Value0, Value1 and so on,
    // the selected type by name, and the unit written as FU.
    EXPECT_EQ(setup->ReportUserRequirementSetupAsXML(), "  <UserRequirementSetup>\n"
                                                        "    <Available Value0=\"NRC2007\" Value1=\"NORDIC\" />\n"
                                                        "    <Selected>NORDIC</Selected>\n"
                                                        "    <Country>47</Country>\n"
                                                        "    <Energy Basis=\"NE\" Unit=\"FU\" Factor=\"1\" />\n"
                                                        "    <Protein Basis=\"DCP\" />\n"
                                                        "  </UserRequirementSetup>\n");
}

TEST_F(UserRequirementSetup, SavedFileReadsBack)
{
    const auto saved = CreateUserRequirementSetup(49);
    // Saving to the boot file and then loading it into a fresh object should give back each part
    // of the setup.
    saved->SaveToFile(saved->BootFileName());

    T3UserRequirementSetup read;
    read.LoadFromFile(saved->BootFileName());
    EXPECT_EQ(read.AvailableRequirements(), saved->AvailableRequirements());
    EXPECT_EQ(read.RequirementType(), rtgfe2014);
    EXPECT_EQ(read.SelectedRequirementsCountry(), 49);
    EXPECT_EQ(read.EnergyOutput().EBasis, ME);
    EXPECT_EQ(read.EnergyOutput().EUnit, MJ);
    EXPECT_EQ(read.ProteinOutput().ProteinBasis(), DCP);
}

TEST_F(UserRequirementSetup, ReadsAChildOfAnotherRootAndAppendsOnEveryRead)
{
    const QString file = TempFile("Wrapped.xml");
    // The setup element sits under a root of another name, and its Selected is written in lower
    // case as "inra"; the read still finds rtinra.
    WriteText(file, "<Lynvale><UserRequirementSetup><Available Value0=\"NRC2007\" Value1=\"INRA\"/>"
                    "<Selected>inra</Selected><Country>33</Country></UserRequirementSetup></Lynvale>");
    T3UserRequirementSetup read;
    read.LoadFromFile(file);
    EXPECT_EQ(read.AvailableRequirements(), (QList<T3RequirementType>{rtnrc2007, rtinra}));
    EXPECT_EQ(read.RequirementType(), rtinra);
    EXPECT_EQ(read.SelectedRequirementsCountry(), 33);
    // Parts that are absent stay as they were.
    EXPECT_EQ(read.EnergyOutput().EUnit, MCal);

    // A second load of the same file appends to the offered list instead of replacing it, so the
    // two entries become four.
    read.LoadFromFile(file);
    EXPECT_EQ(read.AvailableRequirements(), (QList<T3RequirementType>{rtnrc2007, rtinra, rtnrc2007, rtinra}));
}

TEST_F(UserRequirementSetup, UnreadableFilesAreReported)
{
    // English shipped texts are loaded so the messages can be compared word for word.
    UseShippedTexts(44);
    TRecordingNotifier notifier;
    T3UserRequirementSetup read;
    const QString file = TempFile("NoSetup.xml");
    WriteText(file, "<Lynvale><Other/></Lynvale>");
    // A file with no setup element and a file that does not exist each add the same single
    // message.
    read.LoadFromFile(file);
    read.LoadFromFile(TempFile("Missing.xml"));
    EXPECT_EQ(notifier.Messages, (QStringList{"Could not read the requirement set-up file",
                                              "Could not read the requirement set-up file"}));

    // A file that cannot be written is reported and the program goes on.
    CreateUserRequirementSetup(44)->SaveToFile(TempFile("NoSuchFolder/Setup.xml"));
    // The failed save adds a third message, which ends in a newline followed by the path that
    // could not be written.
    ASSERT_EQ(notifier.Messages.size(), 3);
    EXPECT_TRUE(notifier.Messages[2].endsWith("\n" + TempFile("NoSuchFolder/Setup.xml")));
}

TEST_F(UserRequirementSetup, SummaryTextsNameSystemAndCompliance)
{
    UseShippedTexts(44);
    // Each summary is built from the global setup, requirement system and compliance system, so
    // all three are set up here, with NORDIC as the active requirement.
    GUserRequirementSetup() = CreateUserRequirementSetup(47);
    GRequirementSystem() = std::make_unique<T3RequirementSystem>();
    GRequirementSystem()->AddRequirement(rtnordic, std::make_unique<T3Requirement>(rtnordic));
    GRequirementSystem()->SetActiveRequirement(GRequirementSystem()->FindRequirement(rtnordic));
    GRequirementComplianceSystem() = std::make_unique<T3RequirementComplianceSystem>();
    GRequirementComplianceSystem()->LoadFromXMLFile(QStringLiteral(LYNVALE_FIXTURES_DIR "/requirements/SafetyOnly.xml"));
    SetUserCompliancePreference(rcStrict);

    // Summary: the setup report, then the active requirement and the compliance in brackets. The
    // calculation text puts the report on one line and, on the next, the translated label, the
    // requirement and the user's preference.
    EXPECT_EQ(RequirementSetupSummaryText(), "Norge, FU NE, DCP, NORDIC (Safety margin)");
    EXPECT_EQ(RequirementSetupCalculationText(),
              "Norge, FU NE, DCP\n" + TranslateText("CalculationOfRequirementsTxt") + ": NORDIC [Strict]");
    // The compliance shows in the language in use; the setup's own names stay.
    GLanguageOrganizer()->SetActiveCountry(47);
    // After the language changes to 47, the label and the compliance are translated while the
    // country, unit, basis and protein text stay as they were.
    EXPECT_EQ(RequirementSetupSummaryText(), "Norge, FU NE, DCP, NORDIC (Sikkerhetsmargin)");
    EXPECT_EQ(RequirementSetupCalculationText(), "Norge, FU NE, DCP\nBeregning av behov: NORDIC [Streng]");
}

}  // namespace
