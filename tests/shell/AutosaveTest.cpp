// The autosave tick: its counter and label, UserData.$$$ on every tick, the automatic-backup
// copy every fifth tick with something in the tree, one message per failed write, and no
// tick inside a running request or inside the message of an earlier tick.
#include "shell/userdata/uAutosave.h"

#include "EnglishTexts.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/ScriptedHttpPeer.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class AutosaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFixedClock(QDateTime(QDate(2026, 3, 5), QTime(14, 5, 33)));
        GFormatSettings().LongTimeFormat = QStringLiteral("HH:mm:ss");
        UseEnglishTexts();
    }
    void TearDown() override
    {
        ResetFormatSettings();
        ResetClock();
    }

    TAutosaveSource Source()
    {
        return {[this] { return Content; }, [this] { return Stables; }, [this] { return Horses; }};
    }

    TTempDataRoot Root;
    QByteArray Content = "\xEF\xBB\xBF<StableCollection/>";
    int Stables = 1;
    int Horses = 3;
};

TEST_F(AutosaveTest, EveryFifthTickWritesTheAutomaticBackup)
{
    TAutosave autosave(Source());
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(autosave.Tick());
    EXPECT_EQ(autosave.LabelText(), QStringLiteral("14:05:33   #4"));
    EXPECT_EQ(ReadFileBytes(AutosaveFileName()), Content);
    EXPECT_FALSE(QFileInfo::exists(AutomaticBackupUserDataFileName()));

    Content = "fifth";
    ASSERT_TRUE(autosave.Tick());
    EXPECT_EQ(autosave.LabelText(), QStringLiteral("14:05:33   #5"));
    EXPECT_EQ(ReadFileBytes(AutomaticBackupUserDataFileName()), QByteArray("fifth"));
    EXPECT_EQ(autosave.NoSaves(), 5);
}

TEST_F(AutosaveTest, AnEmptyTreeNeverWritesTheAutomaticBackup)
{
    Stables = 0;
    Horses = 0;
    TAutosave autosave(Source());
    for (int i = 0; i < 10; ++i)
        autosave.Tick();
    EXPECT_EQ(autosave.NoSaves(), 10);
    EXPECT_FALSE(QFileInfo::exists(AutomaticBackupUserDataFileName()));
    // A horse alone is enough.
    Horses = 1;
    EXPECT_TRUE(autosave.SaveStablesAutomaticBackupFile());
}

TEST_F(AutosaveTest, AFailedWriteIsToldOnceAndTheNextTickTriesAgain)
{
    TRecordingNotifier notifier;
    ASSERT_TRUE(QDir().mkpath(AutosaveFileName())); // a folder where the file goes
    TAutosave autosave(Source());
    autosave.Tick();
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().startsWith(QStringLiteral("Error")));
    EXPECT_TRUE(notifier.Messages.first().contains(QDir::toNativeSeparators(AutosaveFileName())));

    ASSERT_TRUE(QDir().rmdir(AutosaveFileName()));
    autosave.Tick();
    EXPECT_EQ(notifier.Messages.size(), 1);
    EXPECT_EQ(ReadFileBytes(AutosaveFileName()), Content);
    EXPECT_EQ(autosave.NoSaves(), 2);
}

// A notifier whose message box lets the timer tick again while it is open.
class TReenteringNotifier : public TRecordingNotifier {
public:
    TAutosave* Autosave = nullptr;
    QList<bool> Nested;
    void ShowMessage(const QString& text) override
    {
        TRecordingNotifier::ShowMessage(text);
        Nested << Autosave->Tick();
    }
};

TEST_F(AutosaveTest, ATickWhileTheMessageOfTheLastIsOpenDoesNothing)
{
    TReenteringNotifier notifier;
    ASSERT_TRUE(QDir().mkpath(AutosaveFileName()));
    TAutosave autosave(Source());
    notifier.Autosave = &autosave;
    autosave.Tick();
    EXPECT_EQ(notifier.Nested, QList<bool>{false});
    EXPECT_EQ(notifier.Messages.size(), 1);
    EXPECT_EQ(autosave.NoSaves(), 1);
}

TEST_F(AutosaveTest, ATickDuringARequestWritesAfterItReturned)
{
    TScriptedHttpPeer peer;
    peer.Script({TScriptedHttpPeer::TAction::Hang});
    TAutosave autosave(Source());
    int held = 0;
    autosave.OnTickHeld = [&held] { ++held; };
    bool ranInside = true;
    bool writtenInside = true;
    QTimer::singleShot(20, [&] {
        ranInside = autosave.Tick();
        writtenInside = QFileInfo::exists(AutosaveFileName());
    });
    THttpTimeouts timeouts;
    timeouts.ResponseMs = 400;
    const THttpResult result = HttpGet(peer.BaseUrl() + QStringLiteral("slow"), timeouts);
    EXPECT_EQ(result.Status, HttpNetworkError);

    EXPECT_FALSE(ranInside);
    EXPECT_FALSE(writtenInside);
    EXPECT_EQ(held, 1);
    EXPECT_TRUE(autosave.TickPending());
    EXPECT_TRUE(autosave.RunPendingTick());
    EXPECT_EQ(ReadFileBytes(AutosaveFileName()), Content);
    EXPECT_EQ(autosave.NoSaves(), 1);
    EXPECT_FALSE(autosave.RunPendingTick());
}

TEST_F(AutosaveTest, RecoveryTextNamesTheCountAndTheFolders)
{
    const QString text = RecoverAutomaticBackupText(3, QStringLiteral("/r/UserDataBackup/Automatic/"),
                                                     QStringLiteral("/r/Save/UserData/"));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\n3 backup files can bring back")));
    EXPECT_TRUE(text.contains(QStringLiteral("2. Open folder /r/UserDataBackup/Automatic/\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("4. Paste it into the folder /r/Save/UserData/\r\n")));
    // the file names as this program spells them, no other system's tools
    EXPECT_TRUE(text.contains(QStringLiteral("5. Delete UserData.xml and UserData.$$$\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" to UserData.xml\r\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Windows")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("7. Restart Lynvale !")));
}

TEST_F(AutosaveTest, TheRecoveryCommandSpeaksOnlyWithAnEmptyTreeAndBackupFiles)
{
    TRecordingNotifier notifier;
    EXPECT_FALSE(miRecoverAutomaticBackup(0, 0)); // no backup files
    for (const char* name : {"UserData_OnOpen0.xml", "UserData_OnClose0.xml", "UserData.xml"})
        WriteFileBytes(TPreferences::AutomaticBackupFolder() + QString::fromLatin1(name), "x");
    WriteFileBytes(TPreferences::AutomaticBackupFolder() + QStringLiteral("notes.txt"), "x");
    EXPECT_EQ(AutomaticBackupFileCount(), 3);
    EXPECT_FALSE(miRecoverAutomaticBackup(1, 0));
    EXPECT_FALSE(miRecoverAutomaticBackup(0, 2));
    EXPECT_TRUE(notifier.Messages.isEmpty());
    EXPECT_TRUE(miRecoverAutomaticBackup(0, 0));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().contains(QStringLiteral("3 backup files")));
    EXPECT_TRUE(RecoverAutomaticBackupVisible(0, 0, 3));
    EXPECT_FALSE(RecoverAutomaticBackupVisible(1, 0, 3));
    EXPECT_FALSE(RecoverAutomaticBackupVisible(0, 0, 0));
}

} // namespace
