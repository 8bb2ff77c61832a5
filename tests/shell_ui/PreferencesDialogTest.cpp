// The preferences dialog: pages by command, the diagnostics page and the proxy page.
#include "shell/ui/prefs/frmPreferences.h"
#include "shell/ui/prefs/PrefsPages.h"
#include "shell/ui/prefs/PrefsContentPages.h"

#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingDesktop.h"
#include "common/ui/ShotSupport.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/uProxyParams.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

// Tests drive the single preferences dialog through ShowPreferences and frmPreferences: which tab
// each command opens, how the close button answers Return, Escape and a click, how the diagnostics
// page lists, tests and opens folders, and how the proxy page shows, saves and resets settings.
// The fixture holds a temporary data root, a notifier that records messages and hands out queued
// answers, and a desktop that records the URLs it was asked to open. After each click the tests
// read these recorders to see what the dialog did. The dialog outlives each ShowPreferences call,
// so state such as ActivePageWhenReturning carries from one call to the next.
class PreferencesDialogTest : public ::testing::Test {
protected:
    // The local folders the desktop was asked to open.
    QStringList Opened() const
    {
        QStringList folders;
        // Each recorded URL is turned into a local path so the list compares directly with
        // TPreferences::TempFolder().
        for (const QUrl& url : Desktop.Opened)
            folders << url.toLocalFile();
        return folders;
    }
    // Selects row Row of the folder list.
    static void SelectRow(TDiagnosticsPage& page, int row)
    {
        // Clearing first leaves only the given row selected, whatever selection mode the table
        // uses.
        page.vlPathDiagnostics->clearSelection();
        page.vlPathDiagnostics->selectRow(row);
    }
    TTempDataRoot Data;
    TRecordingNotifier Notifier;
    TRecordingDesktop Desktop;
};

TEST_F(PreferencesDialogTest, CommandsSelectPagesAndTheReturnPageWinsOnce)
{
    EXPECT_FALSE(PreferencesDialogExists());
    // This command opens the dialog on the quick feed lists page, not on the first tab.
    ShowPreferences(TPrefsCommand::QuickFeedListButton);
    TfrmPreferences& dialog = frmPreferences();
    EXPECT_FALSE(dialog.isModal());
    // ASSERT stops the test here, before tabText is read at indexes 6 and 7, if the tab count
    // differs.
    ASSERT_EQ(dialog.pcPrefs->count(), 8);
    // The user's own settings first, the diagnostics last.
    EXPECT_EQ(dialog.pcPrefs->tabText(0), QStringLiteral("ConsultantTxt/OrganisationTxt"));
    EXPECT_EQ(dialog.pcPrefs->tabText(6), QStringLiteral("AdvancedSettingsTxt"));
    EXPECT_EQ(dialog.pcPrefs->tabText(7), QStringLiteral("DiagnosticsTxt"));
    EXPECT_EQ(dialog.ActivePage(), TPrefsPage::QuickFeedLists);
    EXPECT_EQ(dialog.width(), 1200);

    ShowPreferences(TPrefsCommand::SettingsButton);
    EXPECT_EQ(&frmPreferences(), &dialog);  // one dialog for the run
    EXPECT_EQ(dialog.ActivePage(), TPrefsPage::ConsultantOrganisation);
    EXPECT_EQ(dialog.pcPrefs->currentIndex(), 0);
    ShowPreferences(TPrefsCommand::DiagnosticsMenu);
    EXPECT_EQ(dialog.ActivePage(), TPrefsPage::Diagnostics);

    // The return page overrides the command once: the first AdvancedMenu call lands on
    // QuickFeedLists and clears the value, and the second goes to AdvancedSettings as the command
    // asks.
    dialog.ActivePageWhenReturning = TPrefsPage::QuickFeedLists;
    ShowPreferences(TPrefsCommand::AdvancedMenu);
    EXPECT_EQ(dialog.ActivePage(), TPrefsPage::QuickFeedLists);
    EXPECT_FALSE(dialog.ActivePageWhenReturning.has_value());
    ShowPreferences(TPrefsCommand::AdvancedMenu);
    EXPECT_EQ(dialog.ActivePage(), TPrefsPage::AdvancedSettings);
}

TEST_F(PreferencesDialogTest, TheCloseButtonAnswersReturnAndEscape)
{
    // Each pass reopens the same dialog, which the previous key press hid.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        ShowPreferences(TPrefsCommand::SettingsButton);
        TfrmPreferences& dialog = frmPreferences();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ASSERT_TRUE(dialog.btnClosePreferences->isVisible());
        EXPECT_EQ(dialog.btnClosePreferences->text(), QStringLiteral("CloseTxt"));
        EXPECT_TRUE(dialog.btnClosePreferences->isDefault());
        // Focus sits inside a page rather than on the button, so the key reaches the dialog's own
        // default-button and escape handling.
        dialog.tsConsultantOrganisation->setFocus();
        QTest::keyClick(&dialog, key);
        // Streaming the key reports which of the two keys left the dialog visible.
        EXPECT_FALSE(dialog.isVisible()) << key;
    }
    ShowPreferences(TPrefsCommand::SettingsButton);
    frmPreferences().btnClosePreferences->click();
    EXPECT_FALSE(frmPreferences().isVisible());
}

TEST_F(PreferencesDialogTest, DiagnosticsListTestAndOpen)
{
    ShowPreferences(TPrefsCommand::DiagnosticsMenu);
    TDiagnosticsPage& page = *frmPreferences().tsDiagnostics;
    // Before a listing is asked for, the table is hidden and testing is disabled.
    EXPECT_TRUE(page.vlPathDiagnostics->isHidden());
    EXPECT_FALSE(page.btnTestStorage->isEnabled());

    // Without a list the buttons ask for a selection.
    page.OpenFolderClick();
    EXPECT_EQ(Notifier.Messages.last(), QStringLiteral("SelectTestPathTxt"));

    QTest::mouseClick(page.btnListPaths, Qt::LeftButton);
    ASSERT_TRUE(page.vlPathDiagnostics->isVisible());
    // The listing always has 20 rows, and some of them are empty, such as row 5.
    EXPECT_EQ(page.vlPathDiagnostics->rowCount(), 20);
    EXPECT_TRUE(page.btnTestStorage->isEnabled());
    EXPECT_TRUE(page.btnOpenFolder->isEnabled());
    SaveShot(frmPreferences(), QStringLiteral("preferences-diagnostics"));

    SelectRow(page, 4);  // Temp
    QTest::mouseClick(page.btnTestStorage, Qt::LeftButton);
    // The message is the folder caption keys, a CR LF pair, then the tested path.
    EXPECT_EQ(Notifier.Messages.last(), QStringLiteral("FolderTxt availableTxt\r\n") + TPreferences::TempFolder());
    QTest::mouseClick(page.btnOpenFolder, Qt::LeftButton);
    EXPECT_EQ(Opened(), QStringList{TPreferences::TempFolder()});

    // An empty row counts as no selection: the same prompt comes back and no new folder is opened,
    // so Opened stays at one entry.
    SelectRow(page, 5);  // an empty row
    QTest::mouseClick(page.btnTestStorage, Qt::LeftButton);
    EXPECT_EQ(Notifier.Messages.last(), QStringLiteral("SelectTestPathTxt"));
    QTest::mouseClick(page.btnOpenFolder, Qt::LeftButton);
    EXPECT_EQ(Opened().size(), 1);

    // Leaving the page hides the list.
    frmPreferences().SetActivePage(TPrefsPage::Nutrients);
    EXPECT_TRUE(page.vlPathDiagnostics->isHidden());
    EXPECT_FALSE(page.btnOpenFolder->isEnabled());
}

TEST_F(PreferencesDialogTest, ProxyPageShowsSavesAndResets)
{
    ShowPreferences(TPrefsCommand::AdvancedMenu);
    TAdvancedSettingsPage& page = *frmPreferences().tsAdvancedSettings;
    EXPECT_EQ(page.edProxyPassword->echoMode(), QLineEdit::Password);
    // An unset port shows as 0, not as an empty field.
    EXPECT_EQ(page.edProxyPort->text(), QStringLiteral("0"));
    // Every field has its caption beside it, from the translations (their keys here).
    auto* form = page.gbProxySettings->findChild<QFormLayout*>();
    ASSERT_TRUE(form);
    const std::pair<QLineEdit*, QString> captions[] = {{page.edProxyServer, QStringLiteral("ProxyServerNameTxt")},
                                                       {page.edProxyPort, QStringLiteral("ProxyPortTxt")},
                                                       {page.edProxyUsername, QStringLiteral("ProxyUserNameTxt")},
                                                       {page.edProxyPassword, QStringLiteral("ProxyPasswordTxt")}};
    for (const auto& [field, caption] : captions) {
        auto* label = qobject_cast<QLabel*>(form->labelForField(field));
        ASSERT_TRUE(label) << caption.toStdString();
        EXPECT_EQ(label->text(), caption);
    }

    page.edProxyServer->setText(QStringLiteral("proxy.example.org"));
    page.edProxyPort->setText(QStringLiteral("3128"));
    page.edProxyPassword->setText(QStringLiteral("secret"));
    // Saving with a server and port filled in creates the user proxy params, and the port text
    // 3128 is parsed into the integer 3128.
    QTest::mouseClick(page.btnSaveUserProxySettings, Qt::LeftButton);
    ASSERT_TRUE(UserProxyParams());
    EXPECT_EQ(UserProxyParams()->ProxyPort(), 3128);
    // The summary label must not show the typed password.
    EXPECT_FALSE(page.lblCurrentProxysetting->text().contains(QStringLiteral("secret")));
    SaveShot(frmPreferences(), QStringLiteral("preferences-proxy"));

    // Reset only clears the fields. The saved params remain until an empty form is saved and the
    // question it raises is answered.
    QTest::mouseClick(page.btnResetDefault, Qt::LeftButton);
    EXPECT_EQ(page.edProxyServer->text(), QString());
    EXPECT_EQ(page.edProxyPort->text(), QStringLiteral("0"));
    // The answer is queued before the click because the notifier hands out queued answers when the
    // question is asked.
    Notifier.Answers << TDialogAnswer::Yes;
    QTest::mouseClick(page.btnSaveUserProxySettings, Qt::LeftButton);
    EXPECT_FALSE(UserProxyParams());
    EXPECT_EQ(Notifier.Questions.size(), 1);

    // Coming back to the page shows the user's settings when there are any.
    UserProxyParams() = std::make_unique<TProxyParams>(QString(), 8080, QStringLiteral("p.example"), QString());
    frmPreferences().SetActivePage(TPrefsPage::Diagnostics);
    frmPreferences().SetActivePage(TPrefsPage::AdvancedSettings);
    EXPECT_EQ(page.edProxyPort->text(), QStringLiteral("8080"));
}
