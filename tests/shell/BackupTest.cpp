// Manual backups: the dated local copy, the reminder at shut-down, and the whole-data
// backup file written and restored.
#include "shell/backup/uBackup.h"

#include "EnglishTexts.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserPreferences.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QDate Today(2026, 3, 5);

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetFixedClock(QDateTime(Today, QTime(16, 0)));
        GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        UseEnglishTexts();
        auto preferences = std::make_unique<TUserPreferences>();
        preferences->SetUserBackupDayInterval(7);
        preferences->SetUserLastBackupDate(Today.addDays(-30));
        SetGUserPreferences(std::move(preferences));
    }
    void TearDown() override
    {
        SetGUserPreferences(nullptr);
        ResetFormatSettings();
        ResetClock();
    }

    static QString Save(const QString& relative) { return TPreferences::ActiveSaveFolder() + relative; }
    static void Put(const QString& relative, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(Save(relative)).path());
        WriteFileBytes(Save(relative), bytes);
    }
    static QString Target() { return TPreferences::DefaultBackupFolder() + QStringLiteral("Save_05_03_2026/"); }

    TTempDataRoot Root;
};

TEST_F(BackupTest, TwoBackupsOnOneDayShareTheFolderAndTheSecondOverwrites)
{
    Put(QStringLiteral("UserData/UserData.xml"), "first");
    QString target;
    ASSERT_TRUE(BackupLocal(true, {}, &target));
    EXPECT_EQ(target, Target());
    Put(QStringLiteral("UserData/UserData.xml"), "second");
    ASSERT_TRUE(BackupLocal(true, {}));

    EXPECT_EQ(QDir(TPreferences::DefaultBackupFolder()).entryList({QStringLiteral("Save_*")}, QDir::Dirs),
              QStringList{QStringLiteral("Save_05_03_2026")});
    EXPECT_EQ(ReadFileBytes(Target() + QStringLiteral("UserData/UserData.xml")), QByteArray("second"));
    EXPECT_EQ(GUserPreferences()->UserLastBackupDate(), Today);
}

TEST_F(BackupTest, OnlyTheFeedsFoldersOfValidCountriesThatExistAreCopied)
{
    Put(QStringLiteral("UserData/UserSettings.xml"), "settings");
    Put(QStringLiteral("Feeds/47/Hay.xml"), "hay");
    Put(QStringLiteral("Feeds/999/Odd.xml"), "odd");
    ASSERT_TRUE(BackupLocal(true, {}));
    EXPECT_EQ(QDir(Target() + QStringLiteral("Feeds")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("47")});
    EXPECT_EQ(ReadFileBytes(Target() + QStringLiteral("Feeds/47/Hay.xml")), QByteArray("hay"));
    EXPECT_EQ(ReadFileBytes(Target() + QStringLiteral("UserData/UserSettings.xml")), QByteArray("settings"));
}

TEST_F(BackupTest, AFailedCopyIsToldAndKeepsTheLastBackupDate)
{
    TRecordingNotifier notifier;
    Put(QStringLiteral("UserData/UserData.xml"), "data");
    ASSERT_TRUE(QDir().mkpath(Target() + QStringLiteral("UserData/UserData.xml"))); // cannot be replaced
    EXPECT_FALSE(BackupLocal(true, {}));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().contains(QStringLiteral("UserData.xml")));
    EXPECT_EQ(GUserPreferences()->UserLastBackupDate(), Today.addDays(-30));
}

TEST_F(BackupTest, TheChoiceDialogDecidesTheFolder)
{
    TRecordingNotifier notifier;
    Put(QStringLiteral("UserData/UserData.xml"), "data");
    TBackupLocalHooks hooks;
    hooks.AskChoice = [] { return TBackupFolderChoice::Cancel; };
    EXPECT_FALSE(BackupLocal(false, hooks));
    hooks.AskChoice = [] { return TBackupFolderChoice::UserSelected; };
    hooks.BrowseForFolder = [] { return QString(); };
    EXPECT_FALSE(BackupLocal(false, hooks));
    EXPECT_TRUE(notifier.Messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Target()));

    const QString chosen = Root.Path() + QStringLiteral("/usb");
    hooks.BrowseForFolder = [&] { return chosen; };
    QStringList calls;
    hooks.SaveAndCloseWindows = [&] { calls << QStringLiteral("windows"); };
    ASSERT_TRUE(BackupLocal(false, hooks));
    EXPECT_EQ(calls, QStringList{QStringLiteral("windows")});
    EXPECT_EQ(ReadFileBytes(chosen + QStringLiteral("/Save_05_03_2026/UserData/UserData.xml")), QByteArray("data"));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().startsWith(QStringLiteral("Back up data completed!")));
}

TEST_F(BackupTest, TheReminderAsksFromTheIntervalOnAndADeclineCountsAsABackup)
{
    struct TCase {
        int DaysAgo;
        bool Asks;
    };
    for (const TCase& c : {TCase{7, true}, TCase{6, false}, TCase{30, true}}) {
        TRecordingNotifier notifier(TDialogAnswer::No);
        GUserPreferences()->SetUserLastBackupDate(Today.addDays(-c.DaysAgo));
        EXPECT_EQ(BackupReminder({}), c.Asks) << c.DaysAgo;
        EXPECT_EQ(notifier.Questions.size(), c.Asks ? 1 : 0);
        EXPECT_EQ(GUserPreferences()->UserLastBackupDate(), c.Asks ? Today : Today.addDays(-c.DaysAgo));
    }
}

TEST_F(BackupTest, AcceptingTheReminderMakesBothBackups)
{
    TRecordingNotifier notifier(TDialogAnswer::Yes);
    QStringList calls;
    TBackupReminderHooks hooks;
    hooks.BackupLocalSilent = [&] { calls << QStringLiteral("local"); return BackupLocal(true, {}); };
    hooks.ServerBackup = [&] { calls << QStringLiteral("server"); };
    EXPECT_TRUE(BackupReminder(hooks));
    EXPECT_EQ(calls, QStringList({"local", "server"}));
    ASSERT_EQ(notifier.Questions.size(), 1);
    EXPECT_TRUE(notifier.Questions.first().Text.contains(QStringLiteral("Last backup > 7 ")));
    EXPECT_EQ(GUserPreferences()->UserLastBackupDate(), Today);
}

TEST(DuplicateStableNameTest, DashesGrowUntilTheNameIsFree)
{
    QStringList taken{QStringLiteral("North")};
    const auto exists = [&taken](const QString& n) { return taken.contains(n); };
    EXPECT_EQ(DuplicateStableName(QStringLiteral("North"), exists), QStringLiteral("North -Dup"));
    taken << QStringLiteral("North -Dup");
    EXPECT_EQ(DuplicateStableName(QStringLiteral("North"), exists), QStringLiteral("North --Dup"));
}

// The main window as a restore sees it.
class TFakeRestoreTarget : public IBackupRestoreTarget {
public:
    QList<TStable*> Tree;
    std::vector<std::unique_ptr<TFeedList>> Lists;
    QStringList Calls;

    void SetAutosaveEnabled(bool Enabled) override { Calls << QStringLiteral("autosave %1").arg(Enabled); }
    void SetWaitCursor(bool) override {}
    QString BackupPresentData() override
    {
        QString target;
        return BackupLocal(true, {}, &target) ? target : QString();
    }
    void SaveAndCloseWindows() override { Calls << QStringLiteral("windows"); }
    QList<TStable*> TreeStables() override { return Tree; }
    void ClearTreeForRestore() override
    {
        Calls << QStringLiteral("clear");
        Tree.clear();
        Lists.clear();
    }
    QString GetMyFeedsFeedlistName() override { return QStringLiteral("My feeds"); }
    void AddGlobalFeedlist(std::unique_ptr<TFeedList> FeedList) override { Lists.push_back(std::move(FeedList)); }
    bool StableNameExists(const QString& Name) override
    {
        for (const TStable* s : Tree)
            if (s->Name() == Name)
                return true;
        return false;
    }
    void AddStableToRunningLynvale(TStable* Stable) override
    {
        GStableCollection().AddStable(std::unique_ptr<TStable>(Stable));
        Tree << Stable;
    }
    void UpdatetvAllIconsVer3() override { Calls << QStringLiteral("icons"); }

    QStringList Names() const
    {
        QStringList names;
        for (const TStable* s : Tree)
            names << s->Name();
        return names;
    }
};

class RestoreTest : public BackupTest {
protected:
    // A backup file of the given stables (each with one horse) and feed lists.
    QString BackupFile(const QStringList& stableNames, const QStringList& listNames)
    {
        std::vector<std::unique_ptr<TStable>> stables;
        QList<TStable*> raw;
        for (const QString& name : stableNames) {
            stables.push_back(std::make_unique<TStable>(name));
            stables.back()->AddHorse(std::make_unique<THorse>(name + QStringLiteral(" horse")));
            raw << stables.back().get();
        }
        std::vector<std::unique_ptr<TFeedList>> lists;
        QList<TFeedList*> rawLists;
        for (const QString& name : listNames) {
            lists.push_back(std::make_unique<TFeedList>(name));
            rawLists << lists.back().get();
        }
        const QString file = Root.Path() + QStringLiteral("/backup.xml");
        EXPECT_TRUE(MakeExportBackupFile(file, raw, rawLists));
        return file;
    }
};

TEST_F(RestoreTest, TheFileReplacesTheStablesShownAndTheOldDataIsKept)
{
    TRecordingNotifier notifier;
    Put(QStringLiteral("UserData/UserData.xml"), "before the restore");
    TFakeRestoreTarget target;
    target.AddStableToRunningLynvale(new TStable(QStringLiteral("Old")));
    const QString file = BackupFile({"North", "North", "south"}, {});

    ASSERT_TRUE(LoadVarnholdBackupFile(file, Today, target));

    EXPECT_EQ(target.Names(), QStringList({"North", "North -Dup", "south"}));
    EXPECT_FALSE(GStableCollection().HasStable(QStringLiteral("Old")));
    EXPECT_EQ(GStableCollection().TotalCount(), 3);
    EXPECT_EQ(target.Tree.at(1)->GetStableFeedListName(), target.Tree.at(1)->StableFeedList().FeedListName);
    EXPECT_TRUE(target.Tree.at(0)->HasHorse(QStringLiteral("North horse")));
    EXPECT_EQ(target.Calls, QStringList({"autosave 0", "windows", "clear", "autosave 1", "icons"}));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(ReadFileBytes(Target() + QStringLiteral("UserData/UserData.xml")), QByteArray("before the restore"));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().contains(QDir::toNativeSeparators(Target())));
}

TEST_F(RestoreTest, FeedListsGetTheirBackupNameAndSafeFilesButTheOwnFeedsListStaysOut)
{
    TRecordingNotifier notifier;
    TFakeRestoreTarget target;
    ASSERT_TRUE(LoadVarnholdBackupFile(BackupFile({"North"}, {"My list", "My feeds"}), Today, target));

    ASSERT_EQ(target.Lists.size(), 1u);
    const TFeedList& list = *target.Lists.front();
    EXPECT_EQ(list.FeedListName, QStringLiteral("My list_Backup05/03/2026"));
    EXPECT_FALSE(list.IsGuarantyFeedList);
    const QFileInfo file(FeedListFileName(list));
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.absolutePath() + u'/', QFileInfo(TPreferences::FeedsFolder()).absoluteFilePath());
    EXPECT_EQ(target.Names(), QStringList{QStringLiteral("North")});
}

TEST_F(RestoreTest, AFileWithoutFeedListsRestoresOnlyStables)
{
    TRecordingNotifier notifier;
    TFakeRestoreTarget target;
    ASSERT_TRUE(LoadVarnholdBackupFile(BackupFile({"North", "Beta"}, {}), Today, target));
    EXPECT_TRUE(target.Lists.empty());
    EXPECT_EQ(target.Names(), QStringList({"Beta", "North"}));
}

TEST_F(RestoreTest, AFileThatIsNoBackupChangesNothingAndSaysSo)
{
    TRecordingNotifier notifier;
    TFakeRestoreTarget target;
    target.AddStableToRunningLynvale(new TStable(QStringLiteral("Old")));
    const QString broken = Root.Path() + QStringLiteral("/broken.xml");
    for (const QByteArray& bytes : {QByteArray("<LNVUserDataExport><StableExportCollection>"),
                                    QByteArray("<?xml version=\"1.0\"?><Other/>")}) {
        WriteFileBytes(broken, bytes);
        EXPECT_FALSE(LoadVarnholdBackupFile(broken, Today, target));
    }
    EXPECT_FALSE(LoadVarnholdBackupFile(Root.Path() + QStringLiteral("/missing.xml"), Today, target));
    EXPECT_EQ(notifier.Messages.size(), 3);
    EXPECT_TRUE(target.Calls.isEmpty());
    EXPECT_EQ(target.Names(), QStringList{QStringLiteral("Old")});
    EXPECT_FALSE(QFileInfo::exists(Target()));
}

} // namespace
