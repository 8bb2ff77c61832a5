// The diagnostics page's folder list and storage test, the proxy page's save and the
// preferences commands' pages.
#include "shell/prefs/DiagnosticsPaths.h"
#include "shell/prefs/PreferencesPages.h"
#include "shell/prefs/ProxySettingsPage.h"

#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "EnglishTexts.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/uProxyParams.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// The page has 20 rows in a fixed order. A row with an empty name is a spacer with an empty path,
// and every named row has a path.
TEST(DiagnosticsPathsTest, ListsTheFoldersInThePagesOrder)
{
    // The root, save, temporary and user folders are compared against paths under this temporary
    // data root.
    TTempDataRoot data;
    const QList<TPathRow> rows = ListPathRows();
    ASSERT_EQ(rows.size(), 20);
    const QStringList names = {
        "Lynvale Root folder", "Lynvale Save folder", "Lynvale Feeds folder", "Lynvale ExportImport folder",
        "Lynvale Temporary storage folder", "", "Lynvale User data folder",
        "Lynvale Userdefined horse images folder", "Lynvale User reports folder",
        "Lynvale User default backup folder", "Lynvale XML-feedanalyses reports", "",
        "Lynvale Common resources root", "Lynvale Common resources folder", "Lynvale Breed images",
        "Lynvale Logos", "Lynvale Executable folder", "", "Lynvale WebHorse folder",
        "Lynvale Redirection folder"};
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Name, names[i]) << i;
        EXPECT_EQ(rows[i].Path.isEmpty(), names[i].isEmpty()) << i;
    }
    EXPECT_EQ(rows[0].Path, data.DefaultRoot());
    // The temporary storage folder is "Temp/" directly under the default root.
    EXPECT_EQ(rows[4].Path, data.DefaultRoot() + QStringLiteral("Temp/"));
    EXPECT_EQ(rows[6].Path, TPreferences::UserDataFolder());
    EXPECT_EQ(rows[19].Path, RootConfigFolder());
    EXPECT_TRUE(QDir(rows[18].Path).exists());  // asking for a folder makes it
}

// TestStorage tries to write in the given folder and reports the outcome. A success leaves the
// folder exactly as it was.
TEST(DiagnosticsPathsTest, StorageTest)
{
    TTempDataRoot data;
    const QString folder = data.Path() + QStringLiteral("/Writable/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The success text is the available line, CRLF, then the folder path.
    EXPECT_EQ(TestStorage(folder), QStringLiteral("FolderTxt availableTxt\r\n") + folder);
    EXPECT_TRUE(QDir(folder).isEmpty());

    // The user's own Test.txt is left alone.
    WriteFileBytes(folder + QStringLiteral("Test.txt"), "mine");
    // With a Test.txt already present, the check still succeeds and leaves that file's content and
    // the folder's file list unchanged.
    EXPECT_TRUE(TestStorage(folder).startsWith(QStringLiteral("FolderTxt availableTxt")));
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("Test.txt")), QByteArray("mine"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Test.txt")});

    // A file in place of the folder fails even for the superuser.
    const QString notAFolder = data.Path() + QStringLiteral("/plain-file");
    WriteFileBytes(notAFolder, "x");
    // The path ends in a slash but names a plain file, so the result starts with the not-available
    // error line and continues after it.
    const QString failed = TestStorage(notAFolder + u'/');
    EXPECT_TRUE(failed.startsWith(QStringLiteral("ErrorTxt FolderTxt not available for input\r\n"))) << failed.toStdString();

    // An empty row is no selection: nothing is written in the working folder.
    const QStringList before = QDir::current().entryList(QDir::Files);
    // An empty path gives the select text, and the working folder's file list is compared before
    // and after to show nothing was written.
    EXPECT_EQ(TestStorage(QString()), QStringLiteral("SelectTestPathTxt"));
    EXPECT_EQ(QDir::current().entryList(QDir::Files), before);
}

// The fixture sets English texts for T(), a temporary data root, and a notifier that records
// messages and questions and hands out scripted answers.
class ProxySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { UseEnglishTexts(); }
    TTempDataRoot Data;
    TRecordingNotifier Notifier;
};

TEST_F(ProxySettingsTest, SavingReplacingAndDeletingTheUsersSettings)
{
    // The program's default proxy parameters turned into edit texts. A port of 0 appears as "0".
    const TProxyEdits defaults = ProxyEditsOf(ProxyParams());
    EXPECT_EQ(defaults.Port, QStringLiteral("0"));

    // The defaults while no user settings exist: a user object with those values.
    EXPECT_EQ(SaveUserProxySettings(defaults), TProxySaveResult::Saved);
    // Saving the defaults while no user object exists creates one and asks no question.
    ASSERT_TRUE(UserProxyParams());
    EXPECT_EQ(UserProxyParams()->ProxyPort(), 0);
    EXPECT_TRUE(Notifier.Questions.isEmpty());

    // Other values replace them, trimmed.
    EXPECT_EQ(SaveUserProxySettings({" proxy.example.org ", "8080", " anne ", " secret "}), TProxySaveResult::Saved);
    // The four edits are server, port, user name and password, each trimmed before it is stored.
    EXPECT_EQ(UserProxyParams()->ProxyServer(), QStringLiteral("proxy.example.org"));
    EXPECT_EQ(UserProxyParams()->ProxyPort(), 8080);
    EXPECT_EQ(UserProxyParams()->ProxyUserName(), QStringLiteral("anne"));
    EXPECT_EQ(UserProxyParams()->ProxyPassWord(), QStringLiteral("secret"));
    // Once a user object exists, the page shows it in place of the program defaults.
    EXPECT_EQ(&ShownProxyParams(), UserProxyParams().get());

    // A port that is no whole number changes nothing.
    EXPECT_EQ(SaveUserProxySettings({"x", "80a", "", ""}), TProxySaveResult::BadPort);
    // A BadPort result keeps port 8080, and the message quotes the rejected text "80a".
    EXPECT_EQ(UserProxyParams()->ProxyPort(), 8080);
    EXPECT_TRUE(Notifier.Messages.last().contains(QStringLiteral("80a")));

    // The defaults again ask; No keeps, Yes deletes the object and the file.
    WriteFileBytes(UserProxySettingsFile(), UserProxyParams()->GetAsXml().toUtf8());
    // Answers are used in order: the first save of the defaults gets No and is Kept, the second
    // gets Yes and is Deleted.
    Notifier.Answers << TDialogAnswer::No << TDialogAnswer::Yes;
    EXPECT_EQ(SaveUserProxySettings(defaults), TProxySaveResult::Kept);
    EXPECT_TRUE(UserProxyParams());
    EXPECT_TRUE(QFile::exists(UserProxySettingsFile()));
    EXPECT_EQ(SaveUserProxySettings(defaults), TProxySaveResult::Deleted);
    EXPECT_FALSE(UserProxyParams());
    EXPECT_FALSE(QFile::exists(UserProxySettingsFile()));
    ASSERT_EQ(Notifier.Questions.size(), 2);
    // The question carries the proxy caption, and its text must not show the password.
    EXPECT_EQ(Notifier.Questions[0].Caption, T("ProxySettingsTxt"));
    EXPECT_FALSE(Notifier.Questions[0].Text.contains(QStringLiteral("secret")));
    // After the deletion, the page shows the program defaults again.
    EXPECT_EQ(&ShownProxyParams(), &ProxyParams());
}

// Some pages are reached by several commands: the save-folder and diagnostics menus both open
// Diagnostics, and the settings button and company menu both open the consultant page.
TEST(PreferencesPagesTest, EachCommandOpensItsPage)
{
    const std::pair<TPrefsCommand, TPrefsPage> cases[] = {
        {TPrefsCommand::SettingsButton, TPrefsPage::ConsultantOrganisation},
        {TPrefsCommand::SaveFolderMenu, TPrefsPage::Diagnostics},
        {TPrefsCommand::DiagnosticsMenu, TPrefsPage::Diagnostics},
        {TPrefsCommand::QuickFeedListButton, TPrefsPage::QuickFeedLists},
        {TPrefsCommand::QuickFeedListMenu, TPrefsPage::QuickFeedLists},
        {TPrefsCommand::CompanyMenu, TPrefsPage::ConsultantOrganisation},
        {TPrefsCommand::NutrientsMenu, TPrefsPage::Nutrients},
        {TPrefsCommand::AdvancedMenu, TPrefsPage::AdvancedSettings},
        {TPrefsCommand::BreedsMenu, TPrefsPage::UserBreeds},
        {TPrefsCommand::TreatmentsMenu, TPrefsPage::Treatments},
        {TPrefsCommand::NewTreatmentButton, TPrefsPage::Treatments},
    };
    // The command is cast to int so that a failing row can be identified in the output.
    for (const auto& [command, page] : cases)
        EXPECT_EQ(PageForCommand(command), page) << int(command);
}
