// The main window's autosave timer, its label, the recovery command and the backup dialogs.
#include "shell/ui/userfile/frmMainUserFile.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Fixture fixing the clock and the long time format so the label text is predictable. The hooks
// stand in for the tree with no stables, fixed XML bytes, no horses, and a stable count read live
// from Stables.
class MainUserFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed time 14:05:33 with format "HH:mm:ss" is what the label shows after the ticks.
        SetFixedClock(QDateTime(QDate(2026, 3, 5), QTime(14, 5, 33)));
        GFormatSettings().LongTimeFormat = QStringLiteral("HH:mm:ss");
        Label = new QLabel(&Window);
        TMainUserFileHooks hooks;
        hooks.TreeStables = [] { return QList<TStable*>(); };
        hooks.StablesXmlBytes = [](const QList<TStable*>&) { return QByteArray("<StableCollection/>"); };
        // Captures this, so a test that changes Stables after construction changes what the user
        // file sees.
        hooks.StableCount = [this] { return Stables; };
        hooks.HorseCount = [] { return 0; };
        UserFile = new TMainUserFile(&Window, Label, hooks);
    }
    void TearDown() override
    {
        // Restores the global format settings and clock so later tests see the normal ones.
        ResetFormatSettings();
        ResetClock();
    }

    TTempDataRoot Root;
    QMainWindow Window;
    QLabel* Label = nullptr;
    TMainUserFile* UserFile = nullptr;
    // Two stables by default, so the recovery command stays hidden until a test sets this to 0.
    int Stables = 2;
};

TEST_F(MainUserFileTest, TheTimerIsOffWhenMadeAndTicksIntoTheLabel)
{
    EXPECT_FALSE(UserFile->AutosaveEnabled());
    EXPECT_EQ(UserFile->tiAutosave->interval(), 60000);
    UserFile->SetAutosaveEnabled(true);
    EXPECT_TRUE(UserFile->AutosaveEnabled());
    // The timer slot is called directly five times. The label then shows the time and "#5", and
    // the backup file holds the hook's XML.
    for (int i = 0; i < 5; ++i)
        UserFile->tiAutosaveTimer();
    EXPECT_EQ(Label->text(), QStringLiteral("14:05:33   #5"));
    EXPECT_EQ(ReadFileBytes(AutomaticBackupUserDataFileName()), QByteArray("<StableCollection/>"));
    UserFile->SetAutosaveEnabled(false);
    EXPECT_FALSE(UserFile->AutosaveEnabled());
}

TEST_F(MainUserFileTest, TheRecoveryCommandShowsOnlyWithAnEmptyTreeAndBackupFiles)
{
    UserFile->UpdateRecoverVisibility();
    EXPECT_FALSE(UserFile->miRecoverAutomaticBackup->isVisible());
    // One file in the backup folder is needed but not enough: the tree must also be empty.
    WriteFileBytes(TPreferences::AutomaticBackupFolder() + QStringLiteral("UserData_OnOpen0.xml"), "x");
    UserFile->UpdateRecoverVisibility();
    EXPECT_FALSE(UserFile->miRecoverAutomaticBackup->isVisible()); // stables in the tree
    Stables = 0;
    UserFile->UpdateRecoverVisibility();
    EXPECT_TRUE(UserFile->miRecoverAutomaticBackup->isVisible());
    TRecordingNotifier notifier;
    UserFile->miRecoverAutomaticBackup->trigger();
    ASSERT_EQ(notifier.Messages.size(), 1);
    // After a blank line the message continues with "1 ", matching the one backup file written.
    EXPECT_TRUE(notifier.Messages.first().contains(QStringLiteral("\r\n\r\n1 ")));
}

TEST_F(MainUserFileTest, TheBackupDialogsChooseTheFolderAndTheWindowKnowsItsScreen)
{
    TRecordingNotifier notifier;
    WriteFileBytes(TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"), "data");
    // Stubs replace the dialogs: the user chooses a folder of their own, answered as Root/stick.
    UserFile->BackupChoiceAnswer = [] { return TBackupFolderChoice::UserSelected; };
    UserFile->BackupFolderAnswer = [this] { return Root.Path() + QStringLiteral("/stick"); };
    QString target;
    ASSERT_TRUE(UserFile->BackupLocal(false, &target));
    // The backup goes into a Save_ folder named after the fixed clock's day, month and year, with
    // a trailing slash.
    EXPECT_EQ(target, Root.Path() + QStringLiteral("/stick/Save_05_03_2026/"));
    // The user data folder is copied under the target as UserData/.
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("UserData/UserData.xml")));
    EXPECT_EQ(notifier.Messages.size(), 1);
    Window.resize(1000, 700);
    // WindowSize reports the main window's size as just resized.
    EXPECT_EQ(UserFile->WindowSize(), QSize(1000, 700));
    EXPECT_FALSE(UserFile->ScreenSize().isEmpty());
}

} // namespace
