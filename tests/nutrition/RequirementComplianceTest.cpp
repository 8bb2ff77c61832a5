// Compliance sets: factors in tenths, the last set read active, defaults of 1.0,
// a stand-in set when there is no compliance file, and the sample file.

#include "nutrition/requirements/uRequirementCompliance.h"

#include "common/RecordingNotifier.h"
#include "RequirementTestSupport.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <gtest/gtest.h>

namespace {

QString Fixture(const char* Name)
{
    return QStringLiteral(LYNVALE_FIXTURES_DIR "/requirements/") + QString::fromLatin1(Name);
}

TEST(ComplianceSet, FactorsOfANutrientWithoutEntryAreOne)
{
    T3RequirementComplianceSet set(rcSafety);
    EXPECT_EQ(set.OptFactor("Calcium"), 1.0);
    EXPECT_EQ(set.Maxfactor("Calcium"), 1.0);
    set.AddNutrientFactors("Calcium", 1.1, 3.0);
    set.AddNutrientFactors("Calcium", 1.5, 5.0);  // the first pair stays
    EXPECT_EQ(set.OptFactor("Calcium"), 1.1);
    EXPECT_EQ(set.Maxfactor("Calcium"), 3.0);
    EXPECT_EQ(set.OptFactor("calcium"), 1.0);  // names compared exactly

    set.SetOptfactor("Calcium", 1.2);
    EXPECT_EQ(set.OptFactor("Calcium"), 1.2);
    EXPECT_EQ(set.Maxfactor("Calcium"), 3.0);
    set.SetMaxfactor("Zinc", 4.0);
    EXPECT_EQ(set.OptFactor("Zinc"), 1.0);
    EXPECT_EQ(set.Maxfactor("Zinc"), 4.0);
    EXPECT_EQ(set.ComplianceName(), "Safety");
    EXPECT_EQ(T3RequirementComplianceSet(rcStrict).ComplianceName(), "Strict");
}

class ComplianceFile : public TRequirementTestEnvironment {
protected:
    T3RequirementComplianceSystem System;
};

TEST_F(ComplianceFile, FactorsAreTenthsAndTheLastSetReadIsActive)
{
    System.LoadFromXMLFile(Fixture("RequirementCompliances.xml"));
    EXPECT_EQ(System.SystemCount(), 2);
    const T3RequirementComplianceSet* safety = System.FindComplianceSet(rcSafety);
    ASSERT_NE(safety, nullptr);
    EXPECT_DOUBLE_EQ(safety->OptFactor("Calcium"), 1.1);  // listed twice: the first pair
    EXPECT_DOUBLE_EQ(safety->Maxfactor("Calcium"), 3.0);
    EXPECT_DOUBLE_EQ(safety->OptFactor("Selenium"), 1.2);
    EXPECT_DOUBLE_EQ(safety->Maxfactor("Selenium"), 3.5);
    EXPECT_EQ(safety->OptFactor("Iron"), 1.0);
    EXPECT_EQ(safety->Maxfactor("Iron"), 1.0);
    ASSERT_NE(System.FindComplianceSet(rcStrict), nullptr);
    EXPECT_DOUBLE_EQ(System.FindComplianceSet(rcStrict)->Maxfactor("Calcium"), 2.0);
    EXPECT_EQ(System.ActiveComplianceSet(), System.FindComplianceSet(rcStrict));
}

TEST_F(ComplianceFile, BadEntriesAreSkippedWithAnErrorLogLineAndTheRestLoads)
{
    System.LoadFromXMLFile(Fixture("RequirementCompliances.xml"));
    const T3RequirementComplianceSet* safety = System.FindComplianceSet(rcSafety);
    // "1.5" is no whole number of tenths; Zinc lacks its maximum.
    EXPECT_EQ(safety->OptFactor("Copper"), 1.0);
    EXPECT_EQ(safety->OptFactor("Zinc"), 1.0);
    // The misspelt "Strikt" did not become a safety set; the second "Safety" did not
    // replace the first.
    EXPECT_DOUBLE_EQ(safety->OptFactor("Calcium"), 1.1);
    const QString log = ErrorLogText();
    for (const char* expected : {"\"Copper\"", "\"Zinc\"", "\"Strikt\"", "\"Safety\""})
        EXPECT_TRUE(log.contains(QLatin1String(expected))) << expected << "\n" << log.toStdString();
}

TEST_F(ComplianceFile, ActivatingALevelThatIsMissingKeepsTheActiveSet)
{
    System.LoadFromXMLFile(Fixture("SafetyOnly.xml"));
    System.SetActiveComplianceSet(rcStrict);
    EXPECT_EQ(System.ActiveComplianceSet(), System.FindComplianceSet(rcSafety));
    EXPECT_EQ(System.ActiveComplianceSet()->ComplianceName(), "Safety");

    System.LoadFromXMLFile(Fixture("RequirementCompliances.xml"));  // adds the strict set
    System.SetActiveComplianceSet(rcSafety);
    EXPECT_EQ(System.ActiveComplianceSet()->ComplianceType(), rcSafety);
    QStringList names;
    System.ComplianceSetNames(names);
    EXPECT_EQ(names, (QStringList{"Strict", "Safety"}));
}

TEST_F(ComplianceFile, WithoutAFileThereIsStillAnActiveSetWithFactorsOne)
{
    EXPECT_EQ(System.SystemCount(), 0);
    T3RequirementComplianceSet* active = System.ActiveComplianceSet();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->OptFactor("Calcium"), 1.0);
    EXPECT_EQ(active->Maxfactor("Calcium"), 1.0);
    QStringList names;
    System.ComplianceSetNames(names);
    EXPECT_TRUE(names.isEmpty());

    // It takes the level the user chose.
    System.SetActiveComplianceSet(rcStrict);
    EXPECT_EQ(System.ActiveComplianceSet()->ComplianceType(), rcStrict);
    System.SetActiveComplianceSet(rcSafety);
    EXPECT_EQ(System.ActiveComplianceSet()->ComplianceName(), "Safety");
}

TEST_F(ComplianceFile, WrongRootIsReportedAndNothingRead)
{
    TRecordingNotifier notifier;
    const QString file = TempFile("Compliance.xml");
    WriteText(file, "<RequirementComplianceSet><Name>Strict</Name></RequirementComplianceSet>");
    System.LoadFromXMLFile(file);
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_EQ(notifier.Messages[0],
              file + "\n" + TranslateText("InvalidTxt") + " " + TranslateTextLowerFirst("FileTxt"));
    EXPECT_EQ(System.SystemCount(), 0);
}

TEST_F(ComplianceFile, DefaultLevelFollowsTheSelectedSystem)
{
    GUserRequirementSetup() = CreateUserRequirementSetup(49);
    EXPECT_EQ(System.DefaultRequirementComplianceSystem(), rcStrict);
    GUserRequirementSetup()->SetRequirementType(rtdutch);
    EXPECT_EQ(System.DefaultRequirementComplianceSystem(), rcSafety);
    GUserRequirementSetup().reset();
    EXPECT_EQ(System.DefaultRequirementComplianceSystem(), rcSafety);
}

TEST_F(ComplianceFile, TestReportListsEverySetWithoutChangingTheActiveOne)
{
    System.LoadFromXMLFile(Fixture("SafetyOnly.xml"));
    System.FindComplianceSet(rcSafety)->SetOptfactor("Biotin", 1.5);
    const QString report = System.TestReport();
    EXPECT_TRUE(report.startsWith("T3RequirementComplianceSystem.TestReport\nSelected complianceset = Safety\n"
                                  "Available = 1 sets\n\nSafety \n"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("Biotin: OptFactor = 1.5, MaxFactor = 1.0\nCalcium: OptFactor = 1.1, MaxFactor = 3.0"))
        << report.toStdString();
}

TEST_F(ComplianceFile, SampleFileHoldsAStrictAndASafetySet)
{
    System.LoadFromXMLFile(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/RequirementCompliances.xml"));
    EXPECT_TRUE(ErrorLogText().isEmpty()) << ErrorLogText().toStdString();
    ASSERT_EQ(System.SystemCount(), 2);
    const T3RequirementComplianceSet* strict = System.FindComplianceSet(rcStrict);
    const T3RequirementComplianceSet* safety = System.FindComplianceSet(rcSafety);
    EXPECT_GE(strict->NutrientCount(), 25);
    for (const char* name : {"Energy", "Protein", "Calcium", "Copper", "Selenium", "Vitamin_A"}) {
        SCOPED_TRACE(name);
        const QString nutrient = QString::fromLatin1(name);
        // Strict uses requirements as computed; safety adds a margin of at most half.
        EXPECT_EQ(strict->OptFactor(nutrient), 1.0);
        EXPECT_GE(safety->OptFactor(nutrient), 1.0);
        EXPECT_LE(safety->OptFactor(nutrient), 1.5);
        EXPECT_GT(strict->Maxfactor(nutrient), 1.0);
        EXPECT_GT(safety->Maxfactor(nutrient), safety->OptFactor(nutrient));
    }
}

}  // namespace
