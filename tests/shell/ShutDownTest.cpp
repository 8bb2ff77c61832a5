// The shut-down: every step guarded and recorded, nothing written before the tree is
// loaded, the temp folder emptied of its files only, and the user's nutrient information
// written only when it was read this run.
#include "shell/shutdown/uShutDown.h"

#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramEnd.h"
#include "common/FullFileSystem.h"
#include "common/RecordingNotifier.h"
#include "common/ShippedTexts.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "register/stable/uUserData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The main window's parts as the close takes them, with one record of the calls.
class TFakeFileSteps : public IShutDownFileSteps {
public:
    // Records each call into the list it shares with the end steps, so the order across both fakes
    // is kept.
    explicit TFakeFileSteps(QStringList& Calls) : FCalls(Calls) {}
    // TreeLoaded answers with this; false acts as a close before the tree has loaded.
    bool Loaded = true;

    bool TreeLoaded() override { return Loaded; }
    void ManageAutomaticBackupOnClose() override { FCalls << QStringLiteral("ring"); }
    void BackupReminder() override { FCalls << QStringLiteral("reminder"); }
    bool SaveStablesXML(QString& Error) override
    {
        FCalls << QStringLiteral("UserData.xml");
        // Saves an empty stable list to the real UserData.xml, so a full disk or a link in the
        // user folder affects it; the real result and Error are returned.
        return ::SaveStablesXML({}, TPreferences::UserDataFolder() + QStringLiteral("UserData.xml"), &Error);
    }
    void SaveUserSettings() override { FCalls << QStringLiteral("settings"); }

private:
    QStringList& FCalls;
};

class TFakePreferencesStep : public IShutDownPreferencesStep {
public:
    // 1000 of 1920 and 700 of 1080 give the 52 and 64 percent checked below.
    QSize WindowSize() override { return {1000, 700}; }
    QSize ScreenSize() override { return {1920, 1080}; }
};

class TFakeEndSteps : public IShutDownEndSteps {
public:
    explicit TFakeEndSteps(QStringList& Calls) : FCalls(Calls) {}
    // Answers NewVersionPending; true makes the close offer the download.
    bool Pending = false;

    void SetWaitCursor(bool On) override { FCalls << (On ? QStringLiteral("cursor on") : QStringLiteral("cursor off")); }
    // Formats false as 0, so the record reads "autosave 0".
    void SetAutosaveEnabled(bool Enabled) override { FCalls << QStringLiteral("autosave %1").arg(Enabled); }
    void ReleaseTransportStables() override { FCalls << QStringLiteral("transport"); }
    bool NewVersionPending() override { return Pending; }
    void ExitForLynvaleDownload() override { FCalls << QStringLiteral("update offered"); }
    void ReleaseSingleInstanceLock() override { FCalls << QStringLiteral("lock"); }

private:
    QStringList& FCalls;
};

struct TFakeShutDownWindow {
    QStringList Calls;
    // Calls is declared first, so it is constructed before Files and End take a reference to it.
    TFakeFileSteps Files{Calls};
    TFakePreferencesStep Window;
    TFakeEndSteps End{Calls};

    // Returns the sequence so a test can read which steps ran, were skipped or failed.
    TShutDownSequence Close() { return RunFormClose(Files, Window, End); }
};

class ShutDownTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Records exit codes instead of ending the test process.
        SetProgramEndHook([this](int code) { Ends << code; });
        // Fresh preferences for each test; TearDown clears them.
        SetGUserPreferences(std::make_unique<TUserPreferences>());
    }
    void TearDown() override { SetGUserPreferences(nullptr); }

    QString UserFile(const QString& name) const { return TPreferences::UserDataFolder() + name; }

    // Gives the test its own user-data and temp folders.
    TTempDataRoot Root;
    QList<int> Ends;
};

TEST_F(ShutDownTest, StepsRunInOrderAndTheProgramEndsWithCodeZero)
{
    TFakeShutDownWindow window;
    window.End.Pending = true;
    const TShutDownSequence s = window.Close();

    // Every named step ran, in the listed order.
    EXPECT_EQ(s.StepsRun(), s.StepNames());
    EXPECT_EQ(s.StepNames(),
              QStringList({"WaitCursor", "SaveStablesXML", "ManageAutomaticBackup", "BackupReminder",
                           "CloseUserFeedListCollection", "CloseBreeds", "CloseTreatments", "SaveUserPreferences",
                           "SaveUserSettings", "AutosaveOff", "SaveContacts", "ReleaseTransportStables",
                           "CleanOutTempFolder", "SaveUserNutrientInformation", "FreeWorkingFeedCollection",
                           "RestoreCursor", "ExitForLynvaleDownload", "TerminateApplication"}));
    // Only calls that reach the fakes appear; the lock is released last, after the update is
    // offered.
    EXPECT_EQ(window.Calls, QStringList({"cursor on", "UserData.xml", "ring", "reminder", "settings", "autosave 0",
                                         "transport", "cursor off", "update offered", "lock"}));
    EXPECT_TRUE(s.StepsFailed().isEmpty());
    EXPECT_EQ(Ends, QList<int>{0});
    // The preferences are written on every close, online or not.
    EXPECT_TRUE(QFileInfo::exists(UserFile(QStringLiteral("UserPreferences.xml"))));
    // Truncated, not rounded: 1000*100/1920 is 52.08 and 700*100/1080 is 64.8.
    EXPECT_EQ(GUserPreferences()->MainScreenWidthPct(), 52);
    EXPECT_EQ(GUserPreferences()->MainScreenHeightPct(), 64);
}

TEST_F(ShutDownTest, WithoutAPendingUpdateNothingIsOfferedAndTheProgramStillEnds)
{
    TFakeShutDownWindow window;
    window.Close();
    EXPECT_FALSE(window.Calls.contains(QStringLiteral("update offered")));
    EXPECT_EQ(Ends, QList<int>{0});
}

TEST_F(ShutDownTest, BeforeTheTreeIsLoadedNoUserFileIsWritten)
{
    // The old file must stay byte for byte, since no save runs.
    WriteFileBytes(UserFile(QStringLiteral("UserData.xml")), "the user's stables");
    TFakeShutDownWindow window;
    window.Files.Loaded = false;
    const TShutDownSequence s = window.Close();

    EXPECT_EQ(ReadFileBytes(UserFile(QStringLiteral("UserData.xml"))), QByteArray("the user's stables"));
    EXPECT_FALSE(QFileInfo::exists(UserFile(QStringLiteral("UserPreferences.xml"))));
    // Only the cursor, autosave, transport and lock calls remain; nothing is offered because no
    // update is pending.
    EXPECT_EQ(window.Calls, QStringList({"cursor on", "autosave 0", "transport", "cursor off", "lock"}));
    EXPECT_TRUE(s.StepsSkipped().contains(QStringLiteral("SaveStablesXML")));
    EXPECT_EQ(Ends, QList<int>{0});
}

TEST_F(ShutDownTest, AFailingStepIsReportedAndTheLaterStepsRun)
{
    TRecordingNotifier notifier;
    // A folder where the preferences file goes: its save cannot replace it.
    ASSERT_TRUE(QDir().mkpath(UserFile(QStringLiteral("UserPreferences.xml"))));
    TFakeShutDownWindow window;
    const TShutDownSequence s = window.Close();

    EXPECT_EQ(s.StepsFailed(), QStringList{QStringLiteral("SaveUserPreferences")});
    // The failure shows exactly one message.
    ASSERT_EQ(notifier.Messages.size(), 1);
    // The file, in the user's words; the step is the log's.
    EXPECT_TRUE(notifier.Messages.first().contains(UserFile(QStringLiteral("UserPreferences.xml"))));
    EXPECT_FALSE(notifier.Messages.first().contains(QStringLiteral("SaveUserPreferences")));
    // The settings and lock calls show that steps after the failure still ran, and the exit code
    // stays 0.
    EXPECT_TRUE(window.Calls.contains(QStringLiteral("settings")));
    EXPECT_TRUE(window.Calls.contains(QStringLiteral("lock")));
    EXPECT_EQ(Ends, QList<int>{0});
}

// UserData.xml that cannot be written (its disk is full) is asked about once, with the
// reason in the user's language. No stops the close there (nothing later runs, the program
// goes on), and once room is made the next close saves and ends with code 0; Yes closes
// without it: the later steps run and the program ends with code 1.
TEST_F(ShutDownTest, AFailedSaveOfTheStablesLetsTheUserStayOrCloseKnowingly)
{
    TFullFileSystem disk;
    // Without a mountable full disk, the test is skipped, not failed.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    // Shipped texts are loaded so the question carries the disk-full reason in the user's
    // language, checked below.
    UseShippedTexts(47);
    const QString target = disk.FilePath(QStringLiteral("UserData.xml"));
    WriteFileBytes(target, "the user's stables");
    const QString fileName = UserFile(QStringLiteral("UserData.xml"));
    QFile::remove(fileName);
    // UserData.xml in the user folder becomes a link to the file on the full disk, so the save
    // writes there.
    ASSERT_TRUE(QFile::link(target, fileName));
    ASSERT_TRUE(disk.Fill());
    // Every question is answered No until Answers changes.
    TRecordingNotifier notifier(TDialogAnswer::No);

    TFakeShutDownWindow stay;
    const TShutDownSequence stayed = stay.Close();
    EXPECT_TRUE(stayed.Stopped());
    // The close stops right after the failed save and no exit code is recorded.
    EXPECT_EQ(stayed.StepsRun().last(), QStringLiteral("SaveStablesXML"));
    EXPECT_TRUE(Ends.isEmpty());
    // Asked before any backup is made or offered: staying repeats nothing at the next close.
    EXPECT_EQ(stay.Calls, QStringList({"cursor on", "UserData.xml", "cursor off"}));
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join(u'|').toStdString();
    ASSERT_EQ(notifier.Questions.size(), 1);
    // Return and Escape stay.
    EXPECT_EQ(notifier.Questions.first().Kind, TDialogKind::YesNoDefaultNo);
    const QString question = notifier.Questions.first().Text;
    EXPECT_TRUE(question.contains(QStringLiteral("Det er ikke mer plass på disken"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QDir::toNativeSeparators(fileName))) << question.toStdString();
    // The failed save leaves the existing content intact.
    EXPECT_EQ(ReadFileBytes(target), QByteArray("the user's stables"));

    // Removing the filler makes room for the next save.
    ASSERT_TRUE(QFile::remove(disk.FilePath(QStringLiteral(".filler"))));
    TFakeShutDownWindow again;
    const TShutDownSequence closed = again.Close();
    EXPECT_FALSE(closed.Stopped());
    EXPECT_EQ(closed.StepsRun(), closed.StepNames());
    EXPECT_EQ(Ends, QList<int>{0});
    EXPECT_TRUE(ReadFileBytes(target).contains("StableCollection"));
    // The successful close asked nothing more.
    EXPECT_EQ(notifier.Questions.size(), 1);

    Ends.clear();
    // Old content back, disk full again, and this time the user answers Yes.
    WriteFileBytes(target, "the user's stables");
    ASSERT_TRUE(disk.Fill());
    notifier.Answers = {TDialogAnswer::Yes};
    TFakeShutDownWindow leave;
    const TShutDownSequence left = leave.Close();
    EXPECT_FALSE(left.Stopped());
    EXPECT_EQ(left.StepsRun(), left.StepNames());
    // The ring's copy from memory is still made; no backup of the files is offered.
    EXPECT_TRUE(leave.Calls.contains(QStringLiteral("ring")));
    EXPECT_FALSE(leave.Calls.contains(QStringLiteral("reminder")));
    EXPECT_EQ(notifier.Questions.size(), 2);
    EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join(u'|').toStdString();
    // The stables are still unwritten, yet the program ends, with code 1.
    EXPECT_EQ(ReadFileBytes(target), QByteArray("the user's stables"));
    EXPECT_EQ(Ends, QList<int>{1});
}

TEST_F(ShutDownTest, AStepThatRaisesAnythingDoesNotStopTheSequence)
{
    TRecordingNotifier notifier;
    TShutDownSequence s;
    QStringList ran;
    // A std exception and a thrown int both count as failures; the exception's text reaches the
    // user's message.
    s.Add(QStringLiteral("a"), [&] { ran << "a"; throw std::runtime_error("disk gone"); });
    s.Add(QStringLiteral("b"), [&] { ran << "b"; throw 42; });
    s.Add(QStringLiteral("c"), [&] { ran << "c"; });
    s.Run(true);
    EXPECT_EQ(ran, QStringList({"a", "b", "c"}));
    EXPECT_EQ(s.StepsFailed(), QStringList({"a", "b"}));
    ASSERT_EQ(notifier.Messages.size(), 2);
    EXPECT_TRUE(notifier.Messages.first().contains(QStringLiteral("disk gone")));
}

TEST(MainScreenPercentTest, TruncatingPercentagesOfTheScreen)
{
    struct TCase {
        int Size, Screen, Expected;
    };
    // 1919 of 1920 is 99.95, truncated to 99; a zero screen gives 0 rather than dividing by zero,
    // and a zero size also gives 0.
    for (const TCase& c : {TCase{1000, 1920, 52}, TCase{700, 1080, 64}, TCase{1920, 1920, 100}, TCase{1919, 1920, 99},
                           TCase{500, 0, 0}, TCase{0, 1080, 0}})
        EXPECT_EQ(MainScreenPercent(c.Size, c.Screen), c.Expected) << c.Size << " of " << c.Screen;
}

TEST_F(ShutDownTest, TheAlternativeServerIsStoredAndTheLanguageOnlyWhenTranslationsWereLoaded)
{
    TUserPreferences& p = *GUserPreferences();
    p.SetLastUsedActiveLanguageID(47);
    // The alternative server is stored as the root URL; an empty one stores an empty URL.
    SetAlternativeServer(QStringLiteral("http://127.0.0.1:9/"));
    StoreMainWindowPreferences(p, {1000, 700}, {1920, 1080});
    EXPECT_EQ(p.ServerRootURL(), QStringLiteral("http://127.0.0.1:9/"));
    EXPECT_EQ(p.LastUsedActiveLanguageID(), 47); // no translations this run: kept
    SetAlternativeServer(QString());
    StoreMainWindowPreferences(p, {1000, 700}, {1920, 1080});
    EXPECT_EQ(p.ServerRootURL(), QString());
    // Restores the global server selection for later tests.
    ResetServerSelectors();
}

TEST_F(ShutDownTest, CleanOutTempFolderRemovesFilesAndLinksButNeverTheirTargets)
{
    const QString temp = TPreferences::TempFolder();
    WriteFileBytes(temp + QStringLiteral("ServerLog.txt"), "log");
    WriteFileBytes(temp + QStringLiteral(".hidden"), "hidden");
    ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("Mobile_Testing")));
    WriteFileBytes(temp + QStringLiteral("Mobile_Testing/page.html"), "page");
    const QString outside = Root.Path() + QStringLiteral("/precious.txt");
    WriteFileBytes(outside, "keep me");
    ASSERT_TRUE(QDir().mkpath(Root.Path() + QStringLiteral("/folder")));
    WriteFileBytes(Root.Path() + QStringLiteral("/folder/inside.txt"), "keep me too");
    ASSERT_TRUE(QFile::link(outside, temp + QStringLiteral("link-to-file")));
    ASSERT_TRUE(QFile::link(Root.Path() + QStringLiteral("/folder"), temp + QStringLiteral("link-to-folder")));
    // The third link points at a path that does not exist.
    ASSERT_TRUE(QFile::link(Root.Path() + QStringLiteral("/gone"), temp + QStringLiteral("dangling")));

    // Files, hidden files and all three links go; the subfolder and its page stay, and no link
    // target is touched.
    CleanOutTempFolder();

    const QDir dir(temp);
    // QDir::System is included so dangling links would be listed too.
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Mobile_Testing")});
    EXPECT_TRUE(QFileInfo::exists(temp + QStringLiteral("Mobile_Testing/page.html")));
    EXPECT_EQ(ReadFileBytes(outside), QByteArray("keep me"));
    EXPECT_EQ(ReadFileBytes(Root.Path() + QStringLiteral("/folder/inside.txt")), QByteArray("keep me too"));
}

TEST_F(ShutDownTest, CleanOutFileDeletesAFileAndLeavesAFolder)
{
    const QString file = UserFile(QStringLiteral("x.xml"));
    WriteFileBytes(file, "x");
    CleanOutFile(file);
    EXPECT_FALSE(QFileInfo::exists(file));
    CleanOutFile(file); // absent: nothing
    ASSERT_TRUE(QDir().mkpath(file));
    // A folder at the path is left in place.
    CleanOutFile(file);
    EXPECT_TRUE(QFileInfo(file).isDir());
}

TEST_F(ShutDownTest, UserNutrientInformationIsWrittenOrDeletedOnlyWhenReadThisRun)
{
    // A fresh organizer that holds no elements.
    GNutrientOrganizer() = std::make_unique<TNutrientOrganizer>();
    const QString file = UserNutrientInformationFileName();
    struct TCase {
        TUserNutrientFileState State;
        bool Remains;
    };
    // Loaded and Absent let the step write; with nothing held the file is gone. Failed and NotRead
    // leave the damaged file alone.
    for (const TCase& c : {TCase{TUserNutrientFileState::Loaded, false}, TCase{TUserNutrientFileState::Absent, false},
                           TCase{TUserNutrientFileState::Failed, true}, TCase{TUserNutrientFileState::NotRead, true}}) {
        WriteFileBytes(file, "<NutrientInfo>damaged");
        UserNutrientInformationFileState() = c.State;
        SaveUserNutrientInformationStep(); // no elements held
        EXPECT_EQ(QFileInfo::exists(file), c.Remains) << static_cast<int>(c.State);
    }
    // Reset so later tests don't see this organizer.
    GNutrientOrganizer().reset();
}

TEST_F(ShutDownTest, StartUpRecordsWhatItFoundOfTheNutrientFile)
{
    // False gives Absent; true with a count of 0 gives Failed, and true with 3 gives Loaded.
    NoteUserNutrientInformationRead(false, 0);
    EXPECT_EQ(UserNutrientInformationFileState(), TUserNutrientFileState::Absent);
    NoteUserNutrientInformationRead(true, 0);
    EXPECT_EQ(UserNutrientInformationFileState(), TUserNutrientFileState::Failed);
    NoteUserNutrientInformationRead(true, 3);
    EXPECT_EQ(UserNutrientInformationFileState(), TUserNutrientFileState::Loaded);
}

} // namespace
