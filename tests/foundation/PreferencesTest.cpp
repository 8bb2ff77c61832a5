#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/uLogs.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {
bool WriteText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

class Preferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.IsValid());
        SetStartCountry(44);
    }
    void TearDown() override { SetStartCountry(44); }
    TTempDataRoot Root;
};
}

TEST_F(Preferences, FolderTreeAppearsUnderTheDefaultRoot)
{
    const QString r = Root.DefaultRoot();
    const QString data = Root.PublicDocuments() + "/Lynvale3/lynvale_data3/";
    struct Case {
        const char* Name;
        std::function<QString()> Folder;
        QString Expected;
    };
    const Case cases[] = {
        {"Lynvale3DefaultRootFolder", &TPreferences::Lynvale3DefaultRootFolder, r},
        {"Lynvale3RootFolder", &TPreferences::Lynvale3RootFolder, r},
        {"TempFolder", &TPreferences::TempFolder, r + "Temp/"},
        {"TempMobileTestingFolder", &TPreferences::TempMobileTestingFolder, r + "Temp/Mobile_Testing/"},
        {"RequirementTestsFolder", &TPreferences::RequirementTestsFolder, r + "Temp/RequirementTests/"},
        {"OffLineFolder", &TPreferences::OffLineFolder, r + "OffLine/"},
        {"WebHorseFolder", &TPreferences::WebHorseFolder, r + "WebHorses/"},
        {"DefaultBackupFolder", &TPreferences::DefaultBackupFolder, r + "UserDataBackup/"},
        {"AutomaticBackupFolder", &TPreferences::AutomaticBackupFolder, r + "UserDataBackup/Automatic/"},
        {"LynvaleSaveFolder", &TPreferences::LynvaleSaveFolder, r + "Save/"},
        {"ActiveSaveFolder", &TPreferences::ActiveSaveFolder, r + "Save/"},
        {"ActiveSaveDirectory", &TPreferences::ActiveSaveDirectory, r + "Save/"},
        {"ExportImportFolder", &TPreferences::ExportImportFolder, r + "Save/ExportImport/"},
        {"UserDataFolder", &TPreferences::UserDataFolder, r + "Save/UserData/"},
        {"UserDataImageFolder", &TPreferences::UserDataImageFolder, r + "Save/UserData/Images/"},
        {"UserReportsFolder", &TPreferences::UserReportsFolder, r + "Save/UserReports/"},
        {"UserCSVFilesFolder", &TPreferences::UserCSVFilesFolder, r + "Save/UserReports/ExcelFiles/"},
        {"FeedsFolder", &TPreferences::FeedsFolder, r + "Save/Feeds/44/"},
        {"BreedImagesFolder", &TPreferences::BreedImagesFolder, data + "breedimages/"},
        {"LogosFolder", &TPreferences::LogosFolder, data + "logos/"},
        {"ResourcesFolder", &TPreferences::ResourcesFolder, data + "resources/"},
        {"GuidesFolder", [] { return TPreferences::GuidesFolder(); }, data + "guides/"},
        {"GuidesFolder(Calcium)", [] { return TPreferences::GuidesFolder("Calcium"); }, data + "guides/Calcium/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Folder(), c.Expected) << c.Name;
        EXPECT_TRUE(QFileInfo(c.Expected).isDir()) << c.Name << " was not created";
    }
}

TEST_F(Preferences, NamesThatAreNotCreated)
{
    const QString pub = Root.PublicDocuments();
    const QString docs = Root.Documents() + "/";
    const QString common = pub + "/Lynvale_data3/";
    struct Case {
        const char* Name;
        std::function<QString()> Folder;
        QString Expected;
    };
    const Case cases[] = {
        {"LynvaleOverridesFolder", &TPreferences::LynvaleOverridesFolder, pub + "/Lynvale3/"},
        {"LynvaleDataFolder", &TPreferences::LynvaleDataFolder, pub + "/Lynvale3/lynvale_data3/"},
        {"DefaultSaveDirectory", &TPreferences::DefaultSaveDirectory, docs + "Save/"},
        {"DefaultBackupDirectory", &TPreferences::DefaultBackupDirectory, docs + "Lynvale_Backup/"},
        {"CommonDocumentsFolder", &TPreferences::CommonDocumentsFolder, common},
        {"ResourcesDirectory", &TPreferences::ResourcesDirectory, common + "Resources/"},
        {"Imagesdirectory", &TPreferences::Imagesdirectory, common + "Images/"},
        {"SymbolsDirectory", &TPreferences::SymbolsDirectory, common + "Images/symbols/"},
        {"BreedImagesDirectory", &TPreferences::BreedImagesDirectory, common + "Images/breedimages/"},
        {"UserMyDocumentsFolder", &TPreferences::UserMyDocumentsFolder, docs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Folder(), c.Expected) << c.Name;
        if (c.Expected != docs) {
            EXPECT_FALSE(QFileInfo::exists(c.Expected)) << c.Name << " should not be created";
        }
    }
    // FeedsDirectory names the feeds folder but makes only the save folder.
    SetStartCountry(47);
    const QString feeds = TPreferences::FeedsDirectory();
    EXPECT_EQ(feeds, Root.DefaultRoot() + "Save/Feeds/47/");
    EXPECT_FALSE(QFileInfo::exists(feeds));
    EXPECT_TRUE(QFileInfo(Root.DefaultRoot() + "Save/").isDir());
    EXPECT_EQ(TPreferences::FeedsFolder(), feeds);
    EXPECT_TRUE(QFileInfo(feeds).isDir());

    EXPECT_EQ(TPreferences::TempTreatmentHTMLFile(), Root.DefaultRoot() + "Temp/htmltreatments.htm");
    EXPECT_EQ(TPreferences::TreatmentsRegisterFileName(),
              pub + "/Lynvale3/lynvale_data3/resources/treatmentregister47.txt");
    EXPECT_EQ(TPreferences::GuarantyFeedFile(), "");
    EXPECT_EQ(RootConfigFileName(), pub + "/Lynvale3/Lynvale3Root.xml");
}

TEST_F(Preferences, OverrideRootCarriesTheTree)
{
    const QString root = Root.Path() + "/Data/Lynvale3Root/";
    SetRootOverrideActive(true);
    SetRootOverrideFolder(root);
    EXPECT_EQ(TPreferences::Lynvale3RootFolder(), root);
    EXPECT_EQ(TPreferences::UserDataFolder(), root + "Save/UserData/");
    EXPECT_TRUE(QFileInfo(root + "Save/UserData/").isDir());
    EXPECT_EQ(TPreferences::DefaultSaveDirectory(), root + "Save/");
    EXPECT_EQ(TPreferences::DefaultBackupDirectory(), root + "Lynvale_Backup/");
    EXPECT_EQ(TPreferences::Lynvale3DefaultRootFolder(), Root.DefaultRoot());
}

TEST_F(Preferences, RootOverrideFile)
{
    const QString dataRoot = Root.Path() + "/Elsewhere/Lynvale3Root";
    struct Case {
        const char* Why;
        QByteArray Content;  // empty: no file
        bool Active;
        QString Folder;
        bool Logged = false;  // a line in the error log names the file
    };
    const Case cases[] = {
        {"no file", QByteArray(), false, ""},
        {"a root", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LynvaleOverrides>\r\n<RootFolder>"
                       + dataRoot.toUtf8() + "/</RootFolder>\r\n</LynvaleOverrides>\r\n",
         true, dataRoot + "/"},
        {"any root element, blanks and no final slash",
         "<Whatever><RootFolder>\t " + dataRoot.toUtf8() + "\r\n</RootFolder></Whatever>", true,
         dataRoot + "/"},
        {"only blanks", "<LynvaleOverrides><RootFolder>   </RootFolder></LynvaleOverrides>", false, ""},
        {"no RootFolder", "<LynvaleOverrides><Other>x</Other></LynvaleOverrides>", false, ""},
        {"malformed", "<LynvaleOverrides><RootFolder>/x</Root", false, "", true},
        {"relative path", "<LynvaleOverrides><RootFolder>Data/L</RootFolder></LynvaleOverrides>", false, "", true},
    };
    for (const Case& c : cases) {
        QFile::remove(RootConfigFileName());
        if (!c.Content.isEmpty()) {
            ASSERT_TRUE(WriteText(RootConfigFileName(), c.Content));
        }
        SetRootOverrideFolder("stale/");
        SetRootOverrideActive(false);
        QFile::remove(ErrorLogFileName());
        ASSERT_NO_THROW(LoadRootOverride()) << c.Why;
        QFile log(ErrorLogFileName());
        const bool logged = log.open(QIODevice::ReadOnly)
                            && QString::fromUtf8(log.readAll()).contains(RootConfigFileName());
        EXPECT_EQ(logged, c.Logged) << c.Why;
        EXPECT_EQ(RootOverrideActive(), c.Active) << c.Why;
        EXPECT_EQ(RootOverrideFolder(), c.Folder) << c.Why;
        if (c.Active) {
            EXPECT_TRUE(QFileInfo(c.Folder).isDir()) << c.Why;
            EXPECT_EQ(TPreferences::TempFolder(), c.Folder + "Temp/");
        } else {
            EXPECT_EQ(TPreferences::TempFolder(), Root.DefaultRoot() + "Temp/") << c.Why;
        }
    }
}

TEST_F(Preferences, FolderThatCannotBeMadeIsReportedAndStillReturned)
{
    TRecordingNotifier notifier;
    ASSERT_TRUE(WriteText(Root.Documents() + "/Lynvale3", "a file where the root should be"));
    const QString temp = TPreferences::TempFolder();
    EXPECT_EQ(temp, Root.DefaultRoot() + "Temp/");
    ASSERT_FALSE(notifier.Messages.isEmpty());
    EXPECT_TRUE(notifier.Messages.first().startsWith("Error creating folder\r\n"));
    EXPECT_TRUE(notifier.Messages.first().endsWith("\r\n"));
}

TEST_F(Preferences, FileUrls)
{
    EXPECT_EQ(TPreferences::ToFileUrl("/tmp/a.html"), "file:///tmp/a.html");
    EXPECT_EQ(TPreferences::ToFileUrl("C:\\Temp\\a.html"), "file:///C:/Temp/a.html");
    EXPECT_EQ(TPreferences::ToFileUrl("a.html"), "file:///a.html");
    EXPECT_EQ(TPreferences::ToFileUrl("/tmp/a b#1.html"), "file:///tmp/a%20b%231.html");
}

TEST_F(Preferences, StartCountryFromTheAccount)
{
    ResetUserAccount();
    const int fromLocale = DetermineStartCountry();
    EXPECT_NE(fromLocale, 353);
    UserAccount().SignedIn = true;
    UserAccount().Country = 47;
    EXPECT_EQ(DetermineStartCountry(), 47);
    UserAccount().Country = 353;
    EXPECT_EQ(DetermineStartCountry(), 44);
    UserAccount().Country = 39;  // not a country of the program
    EXPECT_EQ(DetermineStartCountry(), fromLocale);
    ResetUserAccount();
}

TEST_F(Preferences, UserAccountFile)
{
    ResetUserAccount();
    EXPECT_FALSE(LoadUserAccount());
    EXPECT_EQ(UserAccount().UserID, 0);
    EXPECT_FALSE(UserAccount().SignedIn);

    ASSERT_TRUE(WriteText(UserAccountFileName(),
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserAccount>\n"
                          "  <UserID>4711</UserID>\n  <Country>49</Country>\n"
                          "  <Email>a@b.test</Email>\n  <Name>Anna &amp; Co</Name>\n"
                          "  <OrganisationID>x12</OrganisationID>\n"
                          "  <OrganisationName>Stall Nord</OrganisationName>\n</UserAccount>\n"));
    EXPECT_TRUE(LoadUserAccount());
    EXPECT_TRUE(UserAccount().SignedIn);
    EXPECT_EQ(UserAccount().UserID, 4711);
    EXPECT_EQ(UserAccount().Country, 49);
    EXPECT_EQ(UserAccount().Email, "a@b.test");
    EXPECT_EQ(UserAccount().Name, "Anna & Co");
    EXPECT_EQ(UserAccount().OrganisationID, 0) << "a value that is not a number keeps its default";
    EXPECT_EQ(UserAccount().OrganisationName, "Stall Nord");

    ASSERT_TRUE(WriteText(UserAccountFileName(), "<UserAccount><UserID>1</User"));
    EXPECT_FALSE(LoadUserAccount());
    EXPECT_EQ(UserAccount().UserID, 0);
    EXPECT_FALSE(UserAccount().SignedIn);
    ResetUserAccount();
}

TEST_F(Preferences, MoveFolderContentsKeepsTheSourceAndAsksBeforeReplacing)
{
    const QString src = Root.Path() + "/Old/";
    const QString dst = Root.Path() + "/New/";
    ASSERT_TRUE(WriteText(src + "a.xml", "new a"));
    ASSERT_TRUE(WriteText(src + ".hidden", "h"));
    ASSERT_TRUE(WriteText(src + "Save/UserData/UserData.xml", "data"));
    ASSERT_TRUE(WriteText(dst + "a.xml", "old a"));
    ASSERT_TRUE(WriteText(dst + "Save/other.txt", "other"));

    TRecordingNotifier notifier(TDialogAnswer::Yes);
    ASSERT_TRUE(WriteText(src + "Save/keep.txt", "source keep"));
    ASSERT_TRUE(WriteText(dst + "Save/keep.txt", "target keep"));
    EXPECT_TRUE(MoveFolderContents(src, dst));
    ASSERT_EQ(notifier.Questions.size(), 2);
    EXPECT_EQ(ReadFileIfAny(dst + "a.xml"), "new a") << "replaced after Yes";
    EXPECT_EQ(ReadFileIfAny(dst + ".hidden"), "h");
    EXPECT_EQ(ReadFileIfAny(dst + "Save/UserData/UserData.xml"), "data");
    EXPECT_EQ(ReadFileIfAny(dst + "Save/keep.txt"), "source keep");
    EXPECT_EQ(ReadFileIfAny(dst + "Save/other.txt"), "other") << "folders are merged";
    EXPECT_TRUE(QFileInfo(src).isDir()) << "the source folder itself stays";
    EXPECT_EQ(QDir(src).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    EXPECT_EQ(QDir(dst).entryList(QDir::Files | QDir::Hidden).filter("replaced").size(), 0);

    // No keeps both files where they are.
    ASSERT_TRUE(WriteText(src + "c.xml", "c1"));
    ASSERT_TRUE(WriteText(dst + "c.xml", "c0"));
    notifier.Answers = {TDialogAnswer::No};
    EXPECT_TRUE(MoveFolderContents(src, dst));
    EXPECT_EQ(ReadFileIfAny(src + "c.xml"), "c1");
    EXPECT_EQ(ReadFileIfAny(dst + "c.xml"), "c0");
    QFile::remove(src + "c.xml");

    // Cancel stops and reports failure; nothing is lost.
    ASSERT_TRUE(WriteText(src + "b.xml", "b1"));
    ASSERT_TRUE(WriteText(dst + "b.xml", "b0"));
    notifier.Answers = {TDialogAnswer::Cancel};
    EXPECT_FALSE(MoveFolderContents(src, dst));
    EXPECT_EQ(ReadFileIfAny(src + "b.xml"), "b1");
    EXPECT_EQ(ReadFileIfAny(dst + "b.xml"), "b0");

    EXPECT_FALSE(MoveFolderContents(src, src + "Save/")) << "not into itself";
    EXPECT_FALSE(MoveFolderContents(Root.Path() + "/Missing", dst));
}

TEST_F(Preferences, CopyFolderFilesTakesFoldersWholeAndPatternsFilesOnly)
{
    const QString src = Root.Path() + "/Lynvale3/Save";
    ASSERT_TRUE(WriteText(src + "/UserData/UserData.xml", "data"));
    ASSERT_TRUE(WriteText(src + "/a.xml", "a"));
    ASSERT_TRUE(WriteText(src + "/b.txt", "b"));
    const QString target = Root.Path() + "/Root/";

    EXPECT_TRUE(CopyFolderFiles(src + "/", target));
    EXPECT_EQ(ReadFileIfAny(target + "Save/UserData/UserData.xml"), "data");
    EXPECT_EQ(ReadFileIfAny(src + "/UserData/UserData.xml"), "data") << "the source stays";

    TRecordingNotifier notifier(TDialogAnswer::Yes);
    const QString flat = Root.Path() + "/Flat/";
    EXPECT_TRUE(CopyFolderFiles(src + "/*.xml", flat));
    EXPECT_EQ(QDir(flat).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"a.xml"});
    EXPECT_TRUE(CopyFolderFiles(src + "/*", flat));
    EXPECT_EQ(QDir(flat).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"a.xml", "b.txt"}))
        << "files only: UserData is not copied";

    ASSERT_TRUE(WriteText(flat + "b.txt", "changed"));
    notifier.Answers = {TDialogAnswer::No};
    EXPECT_TRUE(CopyFolderFiles(src + "/b.txt", flat));
    EXPECT_EQ(ReadFileIfAny(flat + "b.txt"), "changed");
    notifier.Answers = {TDialogAnswer::Yes};
    EXPECT_TRUE(CopyFolderFiles(src + "/b.txt", flat));
    EXPECT_EQ(ReadFileIfAny(flat + "b.txt"), "b");

    EXPECT_FALSE(CopyFolderFiles(Root.Path() + "/Missing", flat));
    EXPECT_FALSE(CopyFolderFiles(src, src + "/UserData")) << "not into itself";
}

namespace {
// Installs a translation organizer with the given country active for one test.
class TActiveLanguage {
public:
    explicit TActiveLanguage(int country)
    {
        auto organizer = std::make_unique<TLanguageOrganizer>();
        organizer->AddCountry(44);
        if (country != 44)
            organizer->AddCountry(country);
        organizer->SetActiveCountry(country);
        GLanguageOrganizer() = std::move(organizer);
    }
    ~TActiveLanguage() { GLanguageOrganizer().reset(); }
    TLanguageOrganizer& Organizer() { return *GLanguageOrganizer(); }
};
}

TEST_F(Preferences, ActiveCountryFollowsTheTranslations)
{
    SetStartCountry(46);
    EXPECT_EQ(TPreferences::ActiveCountry(), 46);
    {
        TActiveLanguage language(47);
        EXPECT_EQ(TPreferences::ActiveCountry(), 47);
        EXPECT_TRUE(TPreferences::FeedsFolder().endsWith("/Save/Feeds/47/"));
    }
    EXPECT_EQ(TPreferences::ActiveCountry(), 46);
}

TEST_F(Preferences, FeedAnalysesFolderIsNamedInTheActiveLanguageAndStaysInTheSaveFolder)
{
    const QString save = Root.DefaultRoot() + "Save/";
    TActiveLanguage language(47);
    language.Organizer().SetTranslationForCountry("MyFeedAnalysesTxt", "Mine foranalyser", 47);
    language.Organizer().SetTranslationForCountry("MyFeedAnalysesTxt", "My feed analyses", 44);
    EXPECT_EQ(TPreferences::MyFeedAnalysesFolder(), save + "Mine foranalyser/");
    language.Organizer().SetActiveCountry(44);
    EXPECT_EQ(TPreferences::MyFeedAnalysesFolder(), save + "My feed analyses/");

    struct Case {
        const char* Text;
        const char* Folder;
    };
    const Case cases[] = {
        {"../../Outside", ".._.._Outside"},
        {"..", "MyFeedAnalyses"},
        {" . ", "MyFeedAnalyses"},
        {"a\\b/c", "a_b_c"},
        {"Tab\there", "Tab_here"},
    };
    for (const Case& c : cases) {
        language.Organizer().SetTranslationForCountry("MyFeedAnalysesTxt", c.Text, 44);
        const QString folder = TPreferences::MyFeedAnalysesFolder();
        EXPECT_EQ(folder, save + c.Folder + "/") << c.Text;
        EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(save).absolutePath() + "/" + c.Folder)
            << c.Text;
    }
    EXPECT_FALSE(QFileInfo::exists(Root.DefaultRoot() + "Outside"));
}

TEST_F(Preferences, ResourceAndHelpAddresses)
{
    const QString R = DeploymentSettings().ResourceBaseURL;
    const QString H = DeploymentSettings().HelpBaseURL + "index.php/";
    EXPECT_EQ(TPreferences::HelpBase(), H);
    {
        TActiveLanguage language(47);
        struct Case {
            const char* Name;
            std::function<QString()> Address;
            QString Expected;
        };
        const Case cases[] = {
            {"NationalWebPage", &TPreferences::NationalWebPage, H + "nb/"},
            {"CorvelManualPath", &TPreferences::CorvelManualPath, H + "nb/3manual"},
            {"CorvelContactsHelp", &TPreferences::CorvelContactsHelp, H + "nb/3manual/3other/3contactbook"},
            {"CorvelEmailHelp", &TPreferences::CorvelEmailHelp, H + "nb/3manual/3mail"},
            {"LocalInfofilePath", &TPreferences::LocalInfofilePath, H + "nb/manual"},
            {"StartInfoFileName", &TPreferences::StartInfoFileName, H + "nb/manual/start/demoversion"},
            {"AboutFilePath", &TPreferences::AboutFilePath, H + "nb/about"},
            {"NormsFilePath", &TPreferences::NormsFilePath, H + "nb/articles/norms-requirements/"},
            {"DigestionFilePath", &TPreferences::DigestionFilePath, H + "nb/articles/digestion/"},
            {"TopicOfTheMonthURL", &TPreferences::TopicOfTheMonthURL, H + "nb/articles/topic-of-the-month"},
            {"NewsURL", &TPreferences::NewsURL, H + "nb/start/3news"},
            {"FirstStartHelpURL", &TPreferences::FirstStartHelpURL, H + "nb/start/3help"},
            {"ProgramVersionFeatures", &TPreferences::ProgramVersionFeatures, H + "nb/program/3compare-features"},
            {"LatestVersionInfoURL", &TPreferences::LatestVersionInfoURL, H + "nb/program/3latest-version"},
            {"QuickFeedsHelpStableURL", &TPreferences::QuickFeedsHelpStableURL, H + "nb/3manual/3profeatures/3stablequickfeed"},
            {"QuickFeedListHelpURL", &TPreferences::QuickFeedListHelpURL, H + "nb/3manual/3profeatures/3quickfeedlist"},
            {"DecimalsHelpURL", &TPreferences::DecimalsHelpURL, H + "nb/3manual/3profeatures/3decimalsettings"},
            {"UserBreedsHelpURL", &TPreferences::UserBreedsHelpURL, H + "nb/3manual/3profeatures/3my-breeds"},
            {"VarnholdArticlesURL", [] { return TPreferences::VarnholdArticlesURL("12-x"); }, H + "nb/links/12-x"},
            {"URLUpdate", &TPreferences::URLUpdate, H + "nb/links/324-new-version"},
            {"JoomlaTreatmentInfo", &TPreferences::JoomlaTreatmentInfo, H + "nb/3manual/3treatments/"},
            {"JoomlaGuidesURL", &TPreferences::JoomlaGuidesURL, H + "nb/"},
            {"VarnholdGeneralResourceURL", [] { return TPreferences::VarnholdGeneralResourceURL("a.png"); }, R + "general/a.png"},
            {"VarnholdSplashResourceURL", [] { return TPreferences::VarnholdSplashResourceURL("s.jpg"); }, R + "general/splash/s.jpg"},
            {"VarnholdGuidesResourceURL", [] { return TPreferences::VarnholdGuidesResourceURL("Calcium", "guide.pdf"); }, R + "guides/calcium/guide.pdf"},
            {"VarnholdNationalResourceURL", [] { return TPreferences::VarnholdNationalResourceURL("n.txt"); }, R + "47/n.txt"},
            {"Varnhold_lynvale_data_resourceURL", [] { return TPreferences::Varnhold_lynvale_data_resourceURL("r.xml"); }, R + "lynvale_data/resources/r.xml"},
            {"VarnholdImagesResourceURL", [] { return TPreferences::VarnholdImagesResourceURL("i.png"); }, R + "images/i.png"},
            {"VarnholdLogosResourceURL", [] { return TPreferences::VarnholdLogosResourceURL("l.png"); }, R + "logos/l.png"},
            {"VarnholdBrandURLs", [] { return TPreferences::VarnholdBrandURLs("b.png"); }, R + "brands/b.png"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.Address(), c.Expected) << c.Name;
        EXPECT_EQ(TPreferences::EnglishCorvelFallBackURL(H + "nb/3manual/3mail"), H + "en/3manual/3mail");
        EXPECT_EQ(TPreferences::EnglishCorvelFallBackURL("https://other.test/x"), "https://other.test/x");
    }
    for (int country : {48, 36, 420}) {
        TActiveLanguage language(country);
        EXPECT_EQ(TPreferences::CorvelManualPath(), H + "en/3manual") << country;
        EXPECT_EQ(TPreferences::VarnholdNationalResourceURL("f"), R + QString::number(country) + "/f");
    }
    TActiveLanguage german(49);
    EXPECT_EQ(TPreferences::NationalWebPage(), H + "de/");
}
