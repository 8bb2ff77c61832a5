// The server-backup window against the stand-in: the list, the download by double-click,
// the install panel and what failures leave behind.
#include "shell/ui/backup/frmVarnholdBackupData.h"

#include "common/BackupStandInSupport.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedHttpPeer.h"
#include "common/ui/ShotSupport.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "shell/backup/uVarnholdBackupData.h"
#include "foundation/server/uServerCall.h"

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class VarnholdBackupWindowTest : public TBackupStandInTest {
protected:
    // Runs the base setup first. It then requires the temporary root to be valid before loading
    // translations from the server data folder, choosing country 44 and setting user ID 1003, the
    // owner ID that every seeded backup in these tests carries.
    void SetUp() override
    {
        TBackupStandInTest::SetUp();
        ASSERT_TRUE(Root.IsValid());
        GLanguageOrganizer() = LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
        GLanguageOrganizer()->SetActiveCountry(44);
        UserAccount().UserID = 1003;
    }

    // Returns the three column texts of top-level row Index, or an empty list when there is no
    // such row, so a missing row fails the comparison instead of dereferencing null.
    static QStringList Row(const TfrmVarnholdBackupData& Form, int Index)
    {
        const QTreeWidgetItem* item = Form.lvSelectBackup->topLevelItem(Index);
        return item ? QStringList{item->text(0), item->text(1), item->text(2)} : QStringList();
    }
    // A single click at the row's centre comes before the double-click, so the row is selected
    // when the double-click arrives. The point comes from the item's visual rect, so the row must
    // exist and be laid out.
    static void DoubleClickRow(TfrmVarnholdBackupData& Form, int Index)
    {
        QTreeWidget* list = Form.lvSelectBackup;
        const QPoint at = list->visualItemRect(list->topLevelItem(Index)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Temporary data root; SetUp asserts that it is valid before anything else runs.
    TTempDataRoot Root;
    // Records the calls made to the main window, in order; only the install tests read it.
    TBackupMainWindow Main;
    // Collects the messages shown to the user; successful paths expect it to stay empty.
    TRecordingNotifier Notifier;
};

} // namespace

// Two backups of 1536 and 800 bytes drive the sizes shown: 1536 is 1.5 × 1024 and is shown as
// "1.50 KB", while 800 is shown in bytes. The seeded date "2024-05-03" is shown as 03/05/2024.
TEST_F(VarnholdBackupWindowTest, ListDownloadAndInstall)
{
    SeedBackups({{501, 1003, "2024-05-03", DocumentOfSize(1536)}, {502, 1003, "2024-05-04", DocumentOfSize(800)}});
    TfrmVarnholdBackupData form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Backup on server: Stables + horses + feed lists"));
    EXPECT_EQ(form.meLogg->toPlainText(), QStringLiteral("Select task"));
    EXPECT_FALSE(form.paGetBackupfile->isVisible());
    EXPECT_FALSE(form.paActivateBackup->isVisible());
    EXPECT_TRUE(form.paControls->isVisible());
    EXPECT_EQ(form.btnPostBackupXML->text(), QStringLiteral("Backup to server"));

    // Listing reveals the download panel; the checks below pin whole-row selection, no editing and
    // a centred size column.
    form.btnGetUserBackupList->click();
    EXPECT_TRUE(form.paGetBackupfile->isVisible());
    QTreeWidget* list = form.lvSelectBackup;
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Backup date"));
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(list->topLevelItem(0)->textAlignment(2), int(Qt::AlignCenter));
    EXPECT_EQ(Row(form, 0), (QStringList{"501", "03/05/2024", "1.50 KB"}));
    EXPECT_EQ(Row(form, 1), (QStringList{"502", "04/05/2024", "800 bytes"}));
    EXPECT_EQ(form.meLogg->toPlainText(),
              QStringLiteral("2 Available backup files\nDouble-click to download backup"));

    // A double-click below the last row changes nothing.
    const QPoint below(10, list->visualItemRect(list->topLevelItem(1)).bottom() + 20);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(form.BackupID, 0);
    EXPECT_FALSE(form.paActivateBackup->isVisible());

    DoubleClickRow(form, 0);
    EXPECT_EQ(form.BackupID, 501);
    EXPECT_EQ(form.BackupDate, QDate(2024, 5, 3));
    // The downloaded file must hold the whole 1536-byte document, starting with the XML
    // declaration and root element. The install panel then replaces the controls and both task
    // buttons.
    const QString file = DownloadedBackupFileName(501);
    const QByteArray written = ReadFileBytes(file);
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LNVUserDataExport>"));
    EXPECT_EQ(written.size(), 1536);
    EXPECT_TRUE(form.paActivateBackup->isVisible());
    EXPECT_FALSE(form.paControls->isVisible());
    EXPECT_FALSE(form.btnPostBackupXML->isVisible());
    EXPECT_FALSE(form.btnGetUserBackupList->isVisible());
    EXPECT_EQ(form.lblSelectedBackup->text(), QStringLiteral("Selected backup: ID = 501, Date = 03/05/2024"));
    EXPECT_TRUE(form.meLogg->toPlainText().contains(QStringLiteral("File name: ")));
    EXPECT_TRUE(form.meLogg->toPlainText().endsWith(TranslateText(QStringLiteral("BackupLine3Txt"))));
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join(QStringLiteral(" | ")).toStdString();
    SaveShot(form, QStringLiteral("server-backups-install"));

    // Install makes exactly two main-window calls in this order: an export into the default backup
    // folder with the BeforeServerBackupInstall_ prefix, then a load of the downloaded file's
    // absolute path with the ISO backup date. The window then closes.
    form.btnInstallBackup->click();
    ASSERT_EQ(Main.Calls.size(), 2);
    EXPECT_TRUE(Main.Calls[0].startsWith(QStringLiteral("MakeExportBackupFile ") + TPreferences::DefaultBackupFolder()
                                         + QStringLiteral("BeforeServerBackupInstall_")));
    EXPECT_EQ(Main.Calls[1], QStringLiteral("LoadVarnholdBackupFile ") + QFileInfo(file).absoluteFilePath()
                                 + QStringLiteral(" 2024-05-03"));
    EXPECT_FALSE(form.isVisible());
}

// With nothing seeded the first list is empty. A post then creates one backup, which the next
// listing shows dated today in dd/MM/yyyy.
TEST_F(VarnholdBackupWindowTest, PostThenListAndTheListsOddReplies)
{
    TfrmVarnholdBackupData form;
    form.show();
    form.btnGetUserBackupList->click();
    EXPECT_EQ(form.lvSelectBackup->topLevelItemCount(), 0);
    EXPECT_TRUE(form.meLogg->toPlainText().startsWith(QStringLiteral("0 Available backup files")));

    form.btnPostBackupXML->click();
    EXPECT_TRUE(form.meLogg->toPlainText().contains(QStringLiteral("Backup saved on server !")));
    form.btnGetUserBackupList->click();
    ASSERT_EQ(form.lvSelectBackup->topLevelItemCount(), 1);
    EXPECT_EQ(Row(form, 0)[1], QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    SaveShot(form, QStringLiteral("server-backups-list"));

    // A timestamp with a time: the JSON message, the rows before it stay.
    SeedBackups({{601, 1003, "2024-05-03", DocumentOfSize(900)}, {602, 1003, "2024-05-04 10:15:00", DocumentOfSize(900)},
                 {603, 1003, "2024-05-05", DocumentOfSize(900)}});
    // Of the three seeded rows only 601 stays listed, and exactly one message reaches the
    // notifier.
    form.btnGetUserBackupList->click();
    ASSERT_EQ(Notifier.Messages.size(), 1);
    // Only the prefix is compared: the list error text built from an empty string.
    EXPECT_TRUE(Notifier.Messages[0].startsWith(BackupListErrorText(QString())));
    EXPECT_EQ(form.lvSelectBackup->topLevelItemCount(), 1);
    EXPECT_EQ(Row(form, 0)[0], QStringLiteral("601"));

    // A refused list keeps the rows it had.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("lynvale/backup_list/:1:status=403")));
    form.btnGetUserBackupList->click();
    ASSERT_EQ(Notifier.Messages.size(), 2);
    // The refusal message joins the error text and status 403 with CRLF, then the backup-file and
    // not-found texts separated by a space. The single row from before is still there.
    EXPECT_EQ(Notifier.Messages[1], T("ErrorTxt") + QStringLiteral(" 403\r\n") + T("BackupFileTxt") + u' ' + T("NotFoundOnServerTxt"));
    EXPECT_EQ(form.lvSelectBackup->topLevelItemCount(), 1);

    // A 500 on creating a backup is reported in the window's log as the status reason text.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("lynvale/create_backup_lynvale/:1:status=500")));
    form.btnPostBackupXML->click();
    EXPECT_TRUE(form.meLogg->toPlainText().contains(ServerStatusReasonText(500)));
}

// "Backup to server" with the server gone (a Norwegian user): one report in the window's
// log in the user's language, no box; Escape and Ctrl+W close the window.
TEST_F(VarnholdBackupWindowTest, TheServerGoneIsOneReportAndTheKeysClose)
{
    // Country 47 is chosen and the client is pointed at a closed port before the form exists, so
    // the post cannot connect.
    GLanguageOrganizer()->SetActiveCountry(47);
    TDevServerProcess::PointClientAt(ClosedPort());
    TfrmVarnholdBackupData form;
    form.show();
    form.btnPostBackupXML->click();
    // The log keeps the select-task line and adds four lines, each joined with a plain \n; the
    // notifier stays empty.
    EXPECT_EQ(form.meLogg->toPlainText(), SelectTaskText() + QStringLiteral("\n") + T("BackupNotSentToServerTxt")
                                              + QStringLiteral("\n") + T("ServerRefusedConnectionTxt")
                                              + QStringLiteral("\n") + T("DataOnComputerUnchangedTxt")
                                              + QStringLiteral("\n") + T("TryAgainWhenServerReachableTxt"));
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join(QStringLiteral(" | ")).toStdString();

    // Both keys are tried on the same form. show(), setActiveWindow and setFocus reopen and focus
    // the form, so the second key reaches a visible window after the first has closed it.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        form.show();
        QApplication::setActiveWindow(&form);
        form.btnGetUserBackupList->setFocus();
        QTest::keyClick(form.btnGetUserBackupList, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(VarnholdBackupWindowTest, AFailedDownloadOffersNoInstall)
{
    // Two backups are listed first. The rows must be on screen before 702's file is removed from
    // server state, so that its later download answers 404 while the row is still shown.
    SeedBackups({{701, 1003, "2024-05-03", DocumentOfSize(900)}, {702, 1003, "2024-05-04", DocumentOfSize(900)}});
    TfrmVarnholdBackupData form;
    form.show();
    form.btnGetUserBackupList->click();
    ASSERT_EQ(form.lvSelectBackup->topLevelItemCount(), 2);
    // Gone from the server after the list was fetched: 404.
    ASSERT_TRUE(QFile::remove(BackupState() + QStringLiteral("/1003/702.xml")));

    const struct {
        const char* Name;
        int Row;
        QString Fault;
    } cases[] = {
        {"404", 1, QString()},
        {"500", 0, QStringLiteral("lynvale/get_backup/:1:status=500")},
        {"cut body", 0, QStringLiteral("lynvale/get_backup/:1:badbody")},
    };
    // For each case the notifier is cleared, so exactly one message per failure is counted. The
    // fault, when there is one, is added just before the double-click it should hit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Fault.isEmpty()) {
            ASSERT_TRUE(Server->AddFault(c.Fault));
        }
        Notifier.Messages.clear();
        DoubleClickRow(form, c.Row);
        EXPECT_EQ(Notifier.Messages.size(), 1);
        EXPECT_FALSE(form.paActivateBackup->isVisible());
        EXPECT_TRUE(form.paControls->isVisible());
        EXPECT_FALSE(QFile::exists(DownloadedBackupFileName(form.BackupID)));
    }
    // With no successful download, the install handler makes no main-window call and the window
    // stays open; cancel then closes it.
    form.btnInstallBackupClick();
    EXPECT_TRUE(Main.Calls.isEmpty());
    EXPECT_TRUE(form.isVisible());
    form.btnCancelInstallClick();
    EXPECT_FALSE(form.isVisible());
}
