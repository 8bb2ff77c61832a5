/*
 * Tests how user preferences are written to and read back from an XML file in a temporary data
 * root. The fixture pins the clock to 5 March 2024 and resets the user account, server selectors
 * and program-wide significant digits around each test, so defaults that depend on the date or the
 * account country are predictable. LoadFrom writes a file holding only the given elements and
 * loads it over a defaulted object, so any element that is absent or unreadable shows up as its
 * default. ExpectSame is the field-by-field equality used to check round trips.
 */
#include "foundation/text/ComRut.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Returns true only when the file opened and every byte was written, so a short write counts as a
// failure.
bool WriteUserPrefsText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Wraps the elements in the XML declaration and the UserPreferences document element with CRLF
// line ends, the same layout the writer produces.
QByteArray PreferencesFile(const QByteArray& elements)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n  <UserPreferences>\r\n" + elements
           + "\r\n  </UserPreferences>\r\n";
}

class UserPreferencesFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.IsValid());
        // With this fixed day, the expected default last backup date of 27 February 2024 is seven
        // days, the default interval, before it (2024 is a leap year, so 5 March minus 7 lands on
        // 27 February).
        SetFixedClock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        ResetUserAccount();
        ResetServerSelectors();
        // Loading a file changes this program-wide setting, so it is reset both here and in
        // TearDown to keep one test's file from leaking into the next.
        SetSignificantDigitsSetting(sdDefaultDigits);
        FileName = TPreferences::UserDataFolder() + "UserPreferences.xml";
    }
    void TearDown() override
    {
        ResetClock();
        ResetUserAccount();
        SetSignificantDigitsSetting(sdDefaultDigits);
    }
    // Preferences with defaults, then read from a file holding Elements.
    TUserPreferences LoadFrom(const QByteArray& elements)
    {
        // Defaults go in first, so elements missing from the file keep them; EXPECT rather than
        // ASSERT is used because gtest fatal assertions need a void function.
        TUserPreferences p;
        p.InitializeDefault();
        EXPECT_TRUE(WriteUserPrefsText(FileName, PreferencesFile(elements)));
        p.LoadFromXMLFile(FileName);
        return p;
    }
    TTempDataRoot Root;
    QString FileName;
};

// Compares the stored settings one getter at a time, so a failure names the field that differs.
void ExpectSame(const TUserPreferences& a, const TUserPreferences& b)
{
    EXPECT_EQ(a.RequirementCompliance(), b.RequirementCompliance());
    EXPECT_EQ(a.UserBackupDayInterval(), b.UserBackupDayInterval());
    EXPECT_EQ(a.UserLastBackupDate(), b.UserLastBackupDate());
    EXPECT_EQ(a.MainScreenHeightPct(), b.MainScreenHeightPct());
    EXPECT_EQ(a.MainScreenWidthPct(), b.MainScreenWidthPct());
    EXPECT_EQ(a.ObjectTreeWidth(), b.ObjectTreeWidth());
    EXPECT_EQ(a.SystemInfoWidth(), b.SystemInfoWidth());
    EXPECT_EQ(a.ServerRootURL(), b.ServerRootURL());
    EXPECT_EQ(a.SignificantDigits(), b.SignificantDigits());
    EXPECT_EQ(a.ForwardReportingDays(), b.ForwardReportingDays());
    EXPECT_EQ(a.ConsultantName(), b.ConsultantName());
    EXPECT_EQ(a.ConsultantLogoFileName(), b.ConsultantLogoFileName());
    EXPECT_EQ(a.ConsultantLogoURL(), b.ConsultantLogoURL());
    EXPECT_EQ(a.ConsultantMobile(), b.ConsultantMobile());
    EXPECT_EQ(a.ConsultantMail(), b.ConsultantMail());
    EXPECT_EQ(a.ConsultantMessage(), b.ConsultantMessage());
    EXPECT_EQ(a.ConsultantCompanyName(), b.ConsultantCompanyName());
    EXPECT_EQ(a.ShowPercentageDeviationInRation(), b.ShowPercentageDeviationInRation());
    EXPECT_EQ(a.NutrientErrorsInPrint(), b.NutrientErrorsInPrint());
    EXPECT_EQ(a.ActiveSaveDirectory(), b.ActiveSaveDirectory());
    EXPECT_EQ(a.OpenSourceLastDownloadDate(), b.OpenSourceLastDownloadDate());
    EXPECT_EQ(a.DisableFeedUpdateFromVarnhold(), b.DisableFeedUpdateFromVarnhold());
    EXPECT_EQ(a.LoadLogoInReportsFromServer(), b.LoadLogoInReportsFromServer());
    EXPECT_EQ(a.LastUsedActiveLanguageID(), b.LastUsedActiveLanguageID());
    EXPECT_EQ(a.LastUsedEPCountryID(), b.LastUsedEPCountryID());
}
}

TEST(RequirementCompliance, TextsBothWays)
{
    // Parsing is case-insensitive on the whole word only: "Strictly", the empty text and older
    // names such as NRC-2007 all fall back to rcSafety.
    EXPECT_EQ(RequirementComplianceText(rcStrict), "Strict");
    EXPECT_EQ(RequirementComplianceText(rcSafety), "Safety");
    struct Case {
        const char* Text;
        TRequirementCompliance Expected;
    };
    const Case cases[] = {{"Strict", rcStrict}, {"strict", rcStrict}, {"STRICT", rcStrict},
                          {"safety", rcSafety}, {"Safety", rcSafety}, {"Strictly", rcSafety},
                          {"", rcSafety},       {"NRC-2007", rcSafety}};
    for (const Case& c : cases)
        EXPECT_EQ(RequirementComplianceFromText(c.Text), c.Expected) << c.Text;
}

TEST_F(UserPreferencesFile, DefaultsWriteAndReadBackEqual)
{
    TUserPreferences written;
    EXPECT_EQ(written.BootFileName(), "UserPreferences.xml");
    // A fresh object holds zeros until InitializeDefault fills in the real defaults.
    EXPECT_EQ(written.UserBackupDayInterval(), 0) << "nothing set before the defaults";
    written.InitializeDefault();
    EXPECT_EQ(written.RequirementCompliance(), rcSafety);
    EXPECT_EQ(written.UserBackupDayInterval(), 7);
    EXPECT_EQ(written.ForwardReportingDays(), 14);
    EXPECT_EQ(written.UserLastBackupDate(), QDate(2024, 2, 27));
    EXPECT_EQ(written.MainScreenHeightPct(), 95);
    EXPECT_EQ(written.ServerRootURL(), ServerBaseURL());
    EXPECT_TRUE(written.ShowPercentageDeviationInRation());
    written.SaveToXMLFile(FileName);

    TUserPreferences read;
    read.LoadFromXMLFile(FileName);
    ExpectSame(read, written);

    // The saved file starts with a UTF-8 BOM and the declaration, uses CRLF line ends and
    // four-space indentation, writes dates as dd/MM/yyyy and booleans as -1 for true and 0 for
    // false, and ends with a blank line after the closing tag.
    const QByteArray bytes = ReadFileIfAny(FileName);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "  <UserPreferences>\r\n    <RequirementCompliance>Safety<"));
    EXPECT_TRUE(bytes.contains("\r\n    <LastBackup>27/02/2024</LastBackup>\r\n"));
    EXPECT_TRUE(bytes.contains("<ShowPercentageDeviationInRation>-1<"));
    EXPECT_TRUE(bytes.contains("<NutrientErrorsInPrint>0<"));
    EXPECT_TRUE(bytes.endsWith("    <LastUsedEPCountryID>0</LastUsedEPCountryID>\r\n"
                               "  </UserPreferences>\r\n\r\n"));
}

TEST_F(UserPreferencesFile, EverySettingSurvivesARestart)
{
    TUserPreferences written;
    written.InitializeDefault();
    written.SetRequirementCompliance(rcStrict);
    written.SetUserBackupDayInterval(3);
    written.SetUserLastBackupDate(QDate(2023, 12, 31));
    written.SetMainScreenHeightPct(80);
    written.SetMainScreenWidthPct(70);
    written.SetObjectTreeWidth(312);
    written.SetSystemInfoWidth(341);
    written.SetServerRootURL("https://custom.test/");
    written.SetForwardReportingDays(30);
    // Markup characters, quotes, a text that already holds an entity and a non-ASCII letter must
    // all read back unchanged.
    written.SetConsultantName("Hay & Oats <Ltd> \"Nord\"");
    written.SetConsultantLogoFileName("logo.png");
    written.SetConsultantLogoURL("media/logos/7.png");
    written.SetConsultantMobile("+47 123");
    written.SetConsultantMail("c@d.test");
    written.SetConsultantMessage("Line one &amp; two");
    written.SetConsultantCompanyName("Stall Ås");
    written.SetShowPercentageDeviationInRation(false);
    written.SetNutrientErrorsInPrint(true);
    written.SetActiveSaveDirectory("/data/save/");
    written.SetOpenSourceLastDownloadDate(QDate(2024, 1, 2));
    written.SetDisableFeedUpdateFromVarnhold(true);
    written.SetLoadLogoInReportsFromServer(true);
    written.SetLastUsedActiveLanguageID(47);
    written.SetLastUsedEPCountryID(46);
    // Significant digits are not stored in the object itself; saving takes the program-wide
    // setting, and loading writes it back to the program.
    SetSignificantDigitsSetting(sdUserSelectedDigits);
    written.SaveToXMLFile(FileName);
    EXPECT_EQ(written.SignificantDigits(), sdUserSelectedDigits) << "taken from the program";

    // The setting is put back to the default before reading, so the check after loading proves
    // that the file restored it.
    SetSignificantDigitsSetting(sdDefaultDigits);
    TUserPreferences read;
    read.InitializeDefault();
    read.LoadFromXMLFile(FileName);
    ExpectSame(read, written);
    EXPECT_EQ(GetSignificantDigitsSetting(), sdUserSelectedDigits) << "the file sets the program's digits";
    EXPECT_TRUE(ReadFileIfAny(FileName).contains("<NutrientErrorsInPrint>-1<"));
}

TEST_F(UserPreferencesFile, CountryFortyNineDefaultsToStrict)
{
    // With account country 49 the default becomes rcStrict, so this must be set before
    // InitializeDefault.
    UserAccount().Country = 49;
    TUserPreferences p;
    p.InitializeDefault();
    EXPECT_EQ(p.RequirementCompliance(), rcStrict);
}

TEST_F(UserPreferencesFile, ComplianceFromTheFileAndTheOlderElement)
{
    struct Case {
        const char* Why;
        int AccountCountry;
        QByteArray Elements;
        TRequirementCompliance Expected;
    };
    // The older RequirementSystemNameTagText element maps NRC-2007 to strict and NRC-Safety to
    // safety, except in country 49 where it also gives strict. An unknown word in the newer
    // element gives safety even in country 49. When both elements are present, the newer one
    // decides.
    const Case cases[] = {
        {"lower-case safety", 44, "<RequirementCompliance>safety</RequirementCompliance>", rcSafety},
        {"lower-case strict", 44, "<RequirementCompliance>strict</RequirementCompliance>", rcStrict},
        {"other word", 49, "<RequirementCompliance>loose</RequirementCompliance>", rcSafety},
        {"older NRC-2007", 44, "<RequirementSystemNameTagText>NRC-2007</RequirementSystemNameTagText>", rcStrict},
        {"older NRC-Safety", 44, "<RequirementSystemNameTagText>NRC-Safety</RequirementSystemNameTagText>", rcSafety},
        {"older NRC-Safety in 49", 49, "<RequirementSystemNameTagText>NRC-Safety</RequirementSystemNameTagText>", rcStrict},
        {"newer element wins", 44,
         "<RequirementSystemNameTagText>NRC-2007</RequirementSystemNameTagText>"
         "<RequirementCompliance>Safety</RequirementCompliance>",
         rcSafety},
    };
    for (const Case& c : cases) {
        // The country is set before each load because both the default and the mapping of the
        // older element depend on it.
        UserAccount().Country = c.AccountCountry;
        EXPECT_EQ(LoadFrom(c.Elements).RequirementCompliance(), c.Expected) << c.Why;
    }
}

TEST_F(UserPreferencesFile, UnreadableValuesKeepTheirDefaults)
{
    // Non-numeric text, a malformed date, an impossible 31 February and a Digits value of 7 leave
    // their defaults, while the readable ForwardReportingDays of 12 is taken.
    const TUserPreferences p = LoadFrom(
        "<BackupInterval>weekly</BackupInterval><ForwardReportingDays>12</ForwardReportingDays>"
        "<ScreenHeight>9x</ScreenHeight><LastBackup>someday</LastBackup><Digits>7</Digits>"
        "<NutrientErrorsInPrint>perhaps</NutrientErrorsInPrint>"
        "<OpenSourceLastDownloadDate>31/02/2024</OpenSourceLastDownloadDate>");
    EXPECT_EQ(p.UserBackupDayInterval(), 7);
    EXPECT_EQ(p.ForwardReportingDays(), 12);
    EXPECT_EQ(p.MainScreenHeightPct(), 95);
    EXPECT_EQ(p.UserLastBackupDate(), QDate(2024, 2, 27));
    EXPECT_EQ(p.SignificantDigits(), sdDefaultDigits);
    EXPECT_FALSE(p.NutrientErrorsInPrint());
    EXPECT_FALSE(p.OpenSourceLastDownloadDate().isValid());
    // Unlike the other elements, a missing server address does not keep its default; the URL
    // becomes empty.
    EXPECT_EQ(p.ServerRootURL(), "") << "a missing server address empties it";
    EXPECT_EQ(ServerKindOfURL(p.ServerRootURL()), 1) << "which counts as production";
}

TEST_F(UserPreferencesFile, DatesInEveryWrittenForm)
{
    // Day-first dates with slash, dot or dash separators and ISO year-first dates all read as the
    // same day.
    for (const char* text : {"05/03/2024", "05.03.2024", "05-03-2024", "2024-03-05"}) {
        const TUserPreferences p = LoadFrom(QByteArray("<LastBackup>") + text + "</LastBackup>");
        EXPECT_EQ(p.UserLastBackupDate(), QDate(2024, 3, 5)) << text;
    }
    const TUserPreferences zero =
        LoadFrom("<OpenSourceLastDownloadDate>30/12/1899</OpenSourceLastDownloadDate>");
    EXPECT_FALSE(zero.OpenSourceLastDownloadDate().isValid()) << "day 0 means no date";
}

TEST_F(UserPreferencesFile, DamagedOrForeignFiles)
{
    // The notifier records each message raised during loading, so the count shows which failures
    // are reported.
    TRecordingNotifier notifier;
    ASSERT_TRUE(WriteUserPrefsText(FileName, "<UserPreferences><BackupInterval>3</Backup"));
    TUserPreferences p;
    p.InitializeDefault();
    p.LoadFromXMLFile(FileName);
    // A file that cannot be parsed leaves every setting as it was, reports exactly one message
    // naming the renamed copy, and moves the file to the _Error name.
    EXPECT_EQ(p.UserBackupDayInterval(), 7);
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages[0].endsWith(FileName + "_Error"));
    EXPECT_FALSE(QFileInfo::exists(FileName));
    EXPECT_TRUE(QFileInfo::exists(FileName + "_Error"));

    // A well-formed file with a different document element, and a file that does not exist, are
    // both skipped without any message.
    ASSERT_TRUE(WriteUserPrefsText(FileName, "<Preferences><BackupInterval>3</BackupInterval></Preferences>"));
    p.LoadFromXMLFile(FileName);
    EXPECT_EQ(p.UserBackupDayInterval(), 7) << "another document element is ignored";
    p.LoadFromXMLFile(FileName + ".missing");
    EXPECT_EQ(p.UserBackupDayInterval(), 7);
    EXPECT_EQ(notifier.Messages.size(), 1);
}

TEST_F(UserPreferencesFile, AsXmlIndents)
{
    TUserPreferences p;
    p.InitializeDefault();
    // Indent 0 puts the document element at the left margin, with children two spaces in. The
    // count is 25 element lines, the two tags, and two empty strings left after splitting on the
    // trailing CRLF pair.
    const QStringList lines = p.AsXML(0).split("\r\n");
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "<UserPreferences>");
    EXPECT_EQ(lines[1], "  <RequirementCompliance>Safety</RequirementCompliance>");
    EXPECT_EQ(lines[lines.size() - 3], "</UserPreferences>");
    EXPECT_EQ(lines.size(), 25 + 2 + 2);
}

TEST_F(UserPreferencesFile, OrganisationImage)
{
    TUserPreferences p;
    p.InitializeDefault();
    const QString base = ServerBaseURL();
    p.SetConsultantLogoURL("media/logos/7.png");
    // An argument of 0 gives no image; a nonzero one builds an img tag from the server base and
    // the logo path.
    EXPECT_EQ(p.GetOrganisationImageURL(0), "");
    EXPECT_EQ(p.GetOrganisationImageURL(5), "<img src=\"" + base + "media/logos/7.png\">");
    // The NoLogoSelected marker switches to the default organisation logo address, which is
    // written as a self-closing tag.
    p.SetConsultantLogoURL("NoLogoSelected");
    const QString fallback = p.GetOrganisationImageURL(5);
    EXPECT_EQ(fallback, "<img src=\"" + base + "organisations/logo_url/"
                            + DeploymentSettings().DefaultOrganisationLogoID + "\"/>");
    p.SetConsultantLogoURL("x\"><script>");
    // A logo path carrying markup must never put a script tag into the produced HTML.
    EXPECT_FALSE(p.GetOrganisationImageURL(5).contains("<script>"));
}

TEST(UserPreferencesGlobal, InstalledAndFreed)
{
    // The global holds the preferences through a unique_ptr; installing nullptr releases the
    // current object.
    SetGUserPreferences(nullptr);
    EXPECT_EQ(GUserPreferences(), nullptr);
    SetGUserPreferences(std::make_unique<TUserPreferences>());
    ASSERT_NE(GUserPreferences(), nullptr);
    EXPECT_EQ(GUserPreferences()->BootFileName(), "UserPreferences.xml");
    SetGUserPreferences(nullptr);
    EXPECT_EQ(GUserPreferences(), nullptr);
}
