// Manual backups: the dated local copy, the reminder at shut-down, and the whole-data
// backup file written and restored.
#include "shell/backup/uBackup.h"
#include "register/common/RegisterTexts.h"
#include "common/RecordingMainWindowServices.h"
#include "register/stable/uUserData.h"
#include "shell/backup/uAutomaticBackups.h"
#include "shell/userdata/uBootUserData.h"

#include "EnglishTexts.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/FullFileSystem.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/UserAccount.h"
#include "common/StableTreeRestoreTarget.h"
#include "common/StandInServerTest.h"
#include "foundation/settings/UserPreferences.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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

TEST_F(BackupTest, BackupsOfOneDayGetFoldersOfTheirOwnAndNeverReplaceAnEarlierOne)
{
    // A good register backed up, then the silent copy a restore makes of an empty one, then
    // a third with a file in the way of the second free name.
    const QString folder = TPreferences::DefaultBackupFolder();
    const struct {
        QByteArray Data;
        QString Expected;
    } backups[] = {
        {"good register", Target()},
        {"empty register", folder + QStringLiteral("Save_05_03_2026_2/")},
        {"third", folder + QStringLiteral("Save_05_03_2026_4/")},
    };
    for (const auto& b : backups) {
        SCOPED_TRACE(b.Data.constData());
        Put(QStringLiteral("UserData/UserData.xml"), b.Data);
        if (b.Data == "third")
            WriteFileBytes(folder + QStringLiteral("Save_05_03_2026_3"), "not a folder");
        GUserPreferences()->SetUserLastBackupDate(Today.addDays(-30));
        QString target;
        ASSERT_TRUE(BackupLocal(true, {}, &target));
        EXPECT_EQ(target, b.Expected);
        // the reminder counts it
        EXPECT_EQ(GUserPreferences()->UserLastBackupDate(), Today);
    }
    for (const auto& b : backups)
        EXPECT_EQ(ReadFileBytes(b.Expected + QStringLiteral("UserData/UserData.xml")), b.Data);
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("Save_05_03_2026_3")), QByteArray("not a folder"));
}

// A file larger than the pieces it is copied in comes out byte for byte.
TEST_F(BackupTest, ALargeFileIsCopiedWhole)
{
    QByteArray large(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 + i / 4093);
    Put(QStringLiteral("UserData/UserData.xml"), large);
    ASSERT_TRUE(BackupLocal(true, {}));
    EXPECT_EQ(ReadFileBytes(Target() + QStringLiteral("UserData/UserData.xml")), large);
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
    TFullFileSystem disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    TRecordingNotifier notifier;
    Put(QStringLiteral("UserData/UserData.xml"), "data");
    ASSERT_TRUE(disk.Fill()); // the copy cannot be written
    TBackupLocalHooks hooks;
    hooks.AskChoice = [] { return TBackupFolderChoice::UserSelected; };
    hooks.BrowseForFolder = [&] { return disk.Path(); };
    EXPECT_FALSE(BackupLocal(false, hooks));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().contains(QStringLiteral("UserData.xml"))) << notifier.Messages.first().toStdString();
    EXPECT_EQ(GUserPreferences()->UserLastBackupDate(), Today.addDays(-30));
}

// A disk that fills up in the middle of a backup: the files copied so far go with their
// folder, so no dated folder is left that looks like a backup to restore from.
TEST_F(BackupTest, ABackupThatFailsHalfWayLeavesNoPartialFolder)
{
    TFullFileSystem disk(256 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    TRecordingNotifier notifier;
    Put(QStringLiteral("UserData/Contacts.xml"), QByteArray(4 * 1024, 'c'));
    Put(QStringLiteral("UserData/UserData.xml"), QByteArray(400 * 1024, 'u'));
    TBackupLocalHooks hooks;
    hooks.AskChoice = [] { return TBackupFolderChoice::UserSelected; };
    hooks.BrowseForFolder = [&] { return disk.Path(); };
    EXPECT_FALSE(BackupLocal(false, hooks));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().contains(QStringLiteral("UserData.xml"))) << notifier.Messages.first().toStdString();
    EXPECT_EQ(disk.Entries(), QStringList()) << disk.Entries().join(u' ').toStdString();
    EXPECT_EQ(GUserPreferences()->UserLastBackupDate(), Today.addDays(-30));

    // An incomplete folder that cannot be removed is named for the message; it keeps its
    // incomplete name.
    const QString left = IncompleteFolderName(disk.FilePath(QStringLiteral("Save_05_03_2026/")));
    ASSERT_TRUE(QDir().mkpath(left + QStringLiteral("/UserData")));
    ASSERT_TRUE(disk.MakeReadOnly());
    EXPECT_EQ(WithoutPartialBackup(left), left);
    EXPECT_TRUE(QFileInfo(left).isDir());
}

// A copy stopped at any point, as a kill stops it (before each file, and once every file is
// there but before the folder has its name), leaves no folder that passes for a backup:
// only the folder's incomplete name, which the next backup into that folder removes
// before it takes the day's name.
TEST_F(BackupTest, ACopyStoppedAtAnyFileLeavesNothingThatPassesForABackup)
{
    const struct {
        QString File;
        QByteArray Bytes;
    } files[] = {
        {QStringLiteral("UserData/Contacts.xml"), "contacts"},
        {QStringLiteral("UserData/My feeds.xml"), "feed list"},
        {QStringLiteral("UserData/UserAccount.xml"), "account"},
        {QStringLiteral("UserData/UserData.xml"), "register"},
        {QStringLiteral("Feeds/47/Hay.xml"), "hay"},
    };
    for (const auto& f : files)
        Put(f.File, f.Bytes);
    const QDir folder(TPreferences::DefaultBackupFolder());
    const auto entries = [&folder] {
        return folder.entryList({QStringLiteral("*Save_*")}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    struct TStopped {};
    for (int stopAt = 0; stopAt <= int(std::size(files)); ++stopAt) {
        SCOPED_TRACE(stopAt);
        TBackupLocalHooks hooks;
        hooks.CopyStep = [stopAt](int Copied) {
            if (Copied == stopAt)
                throw TStopped();
        };
        EXPECT_THROW(BackupLocal(true, hooks), TStopped);
        EXPECT_EQ(entries(), QStringList{QStringLiteral(".Save_05_03_2026.lnvpartial~")});
        EXPECT_EQ(GUserPreferences()->UserLastBackupDate(), Today.addDays(-30));
    }
    QString target;
    ASSERT_TRUE(BackupLocal(true, {}, &target));
    EXPECT_EQ(target, Target());
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Save_05_03_2026")});
    for (const auto& f : files)
        EXPECT_EQ(ReadFileBytes(Target() + f.File), f.Bytes) << f.File.toStdString();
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

// The backup file: its rows in order (stables sorted by name, case ignored, each followed by
// an empty line; then the feed lists), UTF-8 with byte-order mark and CR LF; it is written
// through the save routine, so a disk that fills up keeps the file that was there.
TEST_F(BackupTest, TheBackupFileHoldsItsRowsInOrderAndAFullDiskKeepsTheFileBefore)
{
    TRecordingNotifier notifier;
    std::vector<std::unique_ptr<TStable>> stables;
    QList<TStable*> raw;
    for (const char* name : {"north", "Birch", "alder"}) {
        stables.push_back(std::make_unique<TStable>(QString::fromLatin1(name)));
        stables.back()->AddHorse(std::make_unique<THorse>(QString::fromLatin1(name) + QStringLiteral(" horse")));
        raw << stables.back().get();
    }
    TFeedList oats(QStringLiteral("Oats list"));
    oats.Add(12, std::make_unique<TFeedInfo>(2.0, 3.0));
    const QString file = Root.Path() + QStringLiteral("/UserBackup.xml");
    ASSERT_TRUE(MakeExportBackupFile(file, raw, {&oats}));
    const QByteArray bytes = ReadFileBytes(file);
    const QByteArray head = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LNVUserDataExport>\r\n"
                            "  <StableExportCollection>\r\n";
    ASSERT_EQ(bytes.left(head.size()).toStdString(), head.toStdString());
    EXPECT_TRUE(bytes.endsWith("\r\n  </FeedListExport>\r\n</LNVUserDataExport>\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n") || bytes.contains("\r\r") || bytes.count("\n") != bytes.count("\r\n"));
    const qsizetype alder = bytes.indexOf("<StableName0>alder</StableName0>");
    const qsizetype birch = bytes.indexOf("<StableName0>Birch</StableName0>");
    const qsizetype north = bytes.indexOf("<StableName0>north</StableName0>");
    const qsizetype close = bytes.indexOf("\r\n  </StableExportCollection>\r\n  <FeedListExport>\r\n");
    EXPECT_TRUE(alder > 0 && alder < birch && birch < north && north < close) << bytes.toStdString();
    EXPECT_EQ(bytes.count("</Stable>\r\n\r\n"), 3);
    EXPECT_TRUE(bytes.contains("<Name0>Oats list</Name0>"));
    EXPECT_TRUE(notifier.Messages.isEmpty());

    TFullFileSystem disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    const QString full = disk.FilePath(QStringLiteral("UserBackup.xml"));
    WriteFileBytes(full, "the backup before");
    ASSERT_TRUE(disk.Fill());
    EXPECT_FALSE(MakeExportBackupFile(full, raw, {&oats}));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().contains(full)) << notifier.Messages.first().toStdString();
    EXPECT_EQ(ReadFileBytes(full), QByteArray("the backup before"));
    EXPECT_EQ(disk.Entries(), (QStringList{QStringLiteral(".filler"), QStringLiteral("UserBackup.xml")}));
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
class TFakeRestoreTarget : public TStableTreeRestoreTarget {
public:
    QStringList Calls;

    void SetAutosaveEnabled(bool Enabled) override { Calls << QStringLiteral("autosave %1").arg(Enabled); }
    void SetWaitCursor(bool) override {}
    QString BackupPresentData() override
    {
        QString target;
        return BackupLocal(true, {}, &target) ? target : QString();
    }
    void SaveAndCloseWindows() override { Calls << QStringLiteral("windows"); }
    void ClearTreeForRestore() override
    {
        Calls << QStringLiteral("clear");
        TStableTreeRestoreTarget::ClearTreeForRestore();
    }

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
    EXPECT_EQ(target.Calls, QStringList({"autosave 0", "windows", "clear", "autosave 1"}));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(ReadFileBytes(Target() + QStringLiteral("UserData/UserData.xml")), QByteArray("before the restore"));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().contains(QDir::toNativeSeparators(Target())));
}

TEST_F(RestoreTest, FeedListsReplaceTheUserListsOfTheirNameButTheOwnFeedsListStaysOut)
{
    TRecordingNotifier notifier;
    TFakeRestoreTarget target;
    TFeedList mine(QStringLiteral("My list"));
    mine.Add(12, std::make_unique<TFeedInfo>(3.0, 0.0));
    const QString file = FeedListFileName(mine);
    ASSERT_TRUE(SaveFeedListToFile(mine, file));
    const QByteArray before = ReadFileBytes(file);

    ASSERT_TRUE(LoadVarnholdBackupFile(BackupFile({"North"}, {"My list", "My feeds"}), Today, target));

    // The tree builds its feed-list nodes from the files again: one "My list", the backup's.
    EXPECT_TRUE(target.Lists.empty());
    TFeedList restored;
    LoadFeedListFromFile(restored, file);
    EXPECT_EQ(restored.FeedListName, QStringLiteral("My list"));
    EXPECT_EQ(restored.Count(), 0);
    EXPECT_FALSE(restored.IsGuarantyFeedList);
    EXPECT_EQ(QDir(TPreferences::FeedsFolder()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
    // the user's list is in the local backup made first
    const QString kept = Target() + QStringLiteral("Feeds/") + QFileInfo(file).dir().dirName() + u'/' + QFileInfo(file).fileName();
    EXPECT_EQ(ReadFileBytes(kept), before);
    EXPECT_EQ(target.Names(), QStringList{QStringLiteral("North")});
}

// The stand-in holds "North" and its horse; "Gone" and its horse are unknown to it.
class RestoreStandInTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        if (HasFatalFailure())
            return;
        SetFixedClock(QDateTime(Today, QTime(16, 0)));
        UseEnglishTexts();
        UserAccount().UserID = 1001;
        SetServerOnline(true);
    }
    void TearDown() override
    {
        SetServerOnline(false);
        ResetClock();
        TStandInServerTest::TearDown();
    }
    TTempDataRoot Root;
};

TEST_F(RestoreStandInTest, RestoredStablesAndHorsesKeepTheServerIdsTheServerStillHas)
{
    TRecordingNotifier notifier;
    TFakeRestoreTarget target;
    auto north = std::make_unique<TStable>(QStringLiteral("North"));
    ASSERT_TRUE(GServerStableCollection().ServerCreateStable(1001, *north).Success);
    auto bella = std::make_unique<THorse>(QStringLiteral("Bella"));
    ASSERT_TRUE(GServerStableCollection().ServerCreateHorse(1001, *north, *bella).Success);
    const int northId = north->ServerID();
    const int bellaId = bella->ServerID();
    ASSERT_GT(northId, 0);
    ASSERT_GT(bellaId, 0);
    north->AddHorse(std::move(bella));
    auto gone = std::make_unique<TStable>(QStringLiteral("Gone"));
    gone->SetServerID(987654);
    auto ghost = std::make_unique<THorse>(QStringLiteral("Ghost"));
    ghost->SetServerID(876543);
    gone->AddHorse(std::move(ghost));

    // The backup file: the same stables and horses, written without server IDs.
    QList<TStable*> raw{north.get(), gone.get()};
    const QString file = Root.Path() + QStringLiteral("/backup.xml");
    ASSERT_TRUE(MakeExportBackupFile(file, raw, {}));
    target.AddStableToRunningLynvale(north.release());
    target.AddStableToRunningLynvale(gone.release());

    ASSERT_TRUE(LoadVarnholdBackupFile(file, Today, target));

    ASSERT_EQ(target.Names(), QStringList({"Gone", "North"}));
    const TStable* restoredGone = target.Tree.at(0);
    const TStable* restoredNorth = target.Tree.at(1);
    EXPECT_EQ(restoredNorth->ServerID(), northId);
    ASSERT_NE(restoredNorth->GetHorse(QStringLiteral("Bella")), nullptr);
    EXPECT_EQ(restoredNorth->GetHorse(QStringLiteral("Bella"))->ServerID(), bellaId);
    EXPECT_EQ(restoredGone->ServerID(), 0);
    ASSERT_NE(restoredGone->GetHorse(QStringLiteral("Ghost")), nullptr);
    EXPECT_EQ(restoredGone->GetHorse(QStringLiteral("Ghost"))->ServerID(), 0);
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

namespace {

// A register of Stables stables of two horses each, as UserData.xml holds it.
QByteArray Register(const QStringList& Stables)
{
    TStableCollection collection;
    for (const QString& name : Stables) {
        auto stable = std::make_unique<TStable>(name);
        stable->AddHorse(std::make_unique<THorse>(name + QStringLiteral(" one")));
        stable->AddHorse(std::make_unique<THorse>(name + QStringLiteral(" two")));
        collection.AddStable(std::move(stable));
    }
    QStringList sl;
    MakeStablesXML(collection.Stables(), sl);
    return LinesAsUtf8BomBytes(sl);
}

void PutBackup(const QString& Name, const QByteArray& Bytes, const QDateTime& Saved)
{
    const QString file = TPreferences::AutomaticBackupFolder() + Name;
    WriteFileBytes(file, Bytes);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(Saved, QFileDevice::FileModificationTime));
}

QStringList CollectionNames()
{
    QStringList names;
    for (const TStable* s : GStableCollection().Stables())
        names << s->Name();
    names.sort();
    return names;
}

} // namespace

class AutomaticBackupRecoveryTest : public RestoreTest {
protected:
    void SetUp() override
    {
        RestoreTest::SetUp();
        SetServerOnline(false);
        const QDateTime noon(Today, QTime(12, 0));
        PutBackup(QStringLiteral("UserData_OnClose0.xml"), Register({"Older"}), noon.addDays(-2));
        PutBackup(QStringLiteral("UserData_OnOpen3.xml"), Register({"Newest", "Second"}), noon);
        PutBackup(QStringLiteral("UserData.xml"), "<StableCollection><Stable>", noon.addSecs(3600)); // cut off
    }
    TRecordingMainWindowServices Window;
};

TEST_F(AutomaticBackupRecoveryTest, TheReadableBackupsAreListedNewestFirstWithWhatTheyHold)
{
    const QList<TAutomaticBackup> backups = ReadableAutomaticBackups();
    ASSERT_EQ(backups.size(), 2);
    EXPECT_EQ(QFileInfo(backups[0].FileName).fileName(), QStringLiteral("UserData_OnOpen3.xml"));
    EXPECT_EQ(backups[0].Stables, 2);
    EXPECT_EQ(backups[0].Horses, 4);
    EXPECT_EQ(QFileInfo(backups[1].FileName).fileName(), QStringLiteral("UserData_OnClose0.xml"));
    EXPECT_EQ(AutomaticBackupCaption(backups[0]), QStringLiteral("05/03/2026 12:00   2 stables, 4 horses   UserData_OnOpen3.xml"));
}

TEST_F(AutomaticBackupRecoveryTest, TheChosenBackupIsRestoredAfterAYesAndTheDataBeforeIsKept)
{
    Put(QStringLiteral("UserData/UserData.xml"), "the register before");
    struct TCase {
        const char* Name;
        int Pick;
        TDialogAnswer Answer;
        QStringList Stables;
    };
    const TCase cases[] = {
        {"no pick", -1, TDialogAnswer::Yes, {}},
        {"a No", 1, TDialogAnswer::No, {}},
        {"the older after a Yes", 1, TDialogAnswer::Yes, {"Older"}},
        {"the newest after a Yes", 0, TDialogAnswer::Yes, {"Newest", "Second"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (TStable* s : GStableCollection().Stables())
            GStableCollection().RemoveStable(s);
        TRecordingNotifier notifier(c.Answer);
        TFakeRestoreTarget target;
        QStringList offered;
        const bool restored = RecoverAutomaticBackup(target, [&](const QStringList& Items) {
            offered = Items;
            return c.Pick;
        });
        ASSERT_EQ(offered.size(), 2);
        EXPECT_TRUE(offered[0].endsWith(QStringLiteral("UserData_OnOpen3.xml")));
        EXPECT_EQ(restored, !c.Stables.isEmpty());
        EXPECT_EQ(CollectionNames(), c.Stables);
        if (!restored)
            continue;
        EXPECT_EQ(ReadFileBytes(Save(QStringLiteral("UserData/UserData.xml"))),
                  Register(c.Stables)); // the tree's file is the backup now
        EXPECT_TRUE(target.Calls.contains(QStringLiteral("clear")));
        EXPECT_EQ(target.Calls.last(), QStringLiteral("autosave 1"));
        ASSERT_FALSE(notifier.Messages.isEmpty());
        EXPECT_TRUE(notifier.Messages.last().contains(QStringLiteral("Save_05_03_2026"))) << notifier.Messages.last().toStdString();
    }
    // the first restore's silent backup kept the register as it was
    EXPECT_EQ(ReadFileBytes(Target() + QStringLiteral("UserData/UserData.xml")), QByteArray("the register before"));
}

TEST_F(AutomaticBackupRecoveryTest, WithoutAReadableBackupTheTextNamesTheFoldersOfThisSystem)
{
    for (const QString& name : {QStringLiteral("UserData_OnClose0.xml"), QStringLiteral("UserData_OnOpen3.xml")})
        QFile::remove(TPreferences::AutomaticBackupFolder() + name);
    TRecordingNotifier notifier;
    TFakeRestoreTarget target;
    EXPECT_FALSE(RecoverAutomaticBackup(target, [](const QStringList&) { return 0; }));
    ASSERT_EQ(notifier.Messages.size(), 1);
    const QString text = notifier.Messages.first();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(TPreferences::AutomaticBackupFolder()))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(TPreferences::UserDataFolder()))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Userdata.xml")));
    EXPECT_FALSE(text.contains(QStringLiteral("Windows")));
}

TEST_F(AutomaticBackupRecoveryTest, AfterADamagedStartTheNewestReadableBackupIsOffered)
{
    const QByteArray damaged = Register({"Lost"}).left(200);
    Put(QStringLiteral("UserData/UserData.xml"), damaged);
    for (const TDialogAnswer answer : {TDialogAnswer::No, TDialogAnswer::Yes}) {
        SCOPED_TRACE(answer == TDialogAnswer::Yes ? "Yes" : "No");
        if (answer == TDialogAnswer::Yes)
            Put(QStringLiteral("UserData/UserData.xml"), damaged);
        TRecordingNotifier notifier(answer);
        LoadUserDataAtStartUp();
        const QString kept = LastUserDataLoadReport().ErrorCopy;
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_EQ(ReadFileBytes(kept), damaged);
        TFakeRestoreTarget target;
        EXPECT_EQ(OfferAutomaticBackupAfterDamagedStart(target), answer == TDialogAnswer::Yes);
        ASSERT_EQ(notifier.Questions.size(), 1);
        const QString question = notifier.Questions.first().Text;
        EXPECT_TRUE(question.contains(QDir::toNativeSeparators(kept))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("UserData_OnOpen3.xml"))) << question.toStdString();
        EXPECT_EQ(CollectionNames(), answer == TDialogAnswer::Yes ? QStringList({"Newest", "Second"}) : QStringList());
        EXPECT_EQ(ReadFileBytes(kept), damaged);
    }
}

namespace {

// The same stables as Register(Stables) gives, in the layout the register's own saves write.
QByteArray RegisterAsSaved(const QStringList& Stables, const QString& FileName)
{
    TStableCollection collection;
    for (const QString& name : Stables) {
        auto stable = std::make_unique<TStable>(name);
        stable->AddHorse(std::make_unique<THorse>(name + QStringLiteral(" one")));
        stable->AddHorse(std::make_unique<THorse>(name + QStringLiteral(" two")));
        collection.AddStable(std::move(stable));
    }
    QDir().mkpath(QFileInfo(FileName).path());
    collection.SaveStableCollectionToLocalDisk(FileName);
    return ReadFileBytes(FileName);
}

void SetSaved(const QString& FileName, const QDateTime& Saved)
{
    QFile f(FileName);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(Saved, QFileDevice::FileModificationTime));
}

} // namespace

// The program ended after an autosave tick without writing UserData.xml: UserData.$$$ is
// newer and holds other stables. The start keeps it before the read replaces it and
// offers it once; an older copy, or one of the same stables in the autosave's layout, is
// left alone.
TEST_F(AutomaticBackupRecoveryTest, ANewerAutosaveCopyIsKeptBeforeTheStartReplacesItAndOffered)
{
    const QString registerFile = Save(QStringLiteral("UserData/UserData.xml"));
    const QString autosave = Save(QStringLiteral("UserData/UserData.$$$"));
    const QDateTime noon(Today, QTime(12, 0));
    const QByteArray homeAndBarn = Register({"Home", "Barn"});
    const struct {
        const char* Name;
        QByteArray Register; // none when null
        QByteArray Autosave;
        int Minutes;         // the autosave's time after the register's
        bool Kept;
    } cases[] = {
        {"an older copy", Register({"Home"}), homeAndBarn, -10, false},
        {"the same stables in another layout", RegisterAsSaved({"Barn", "Home"}, registerFile), homeAndBarn, 10, false},
        {"a newer copy of other stables", Register({"Home"}), homeAndBarn, 10, true},
        {"a copy without register file", QByteArray(), homeAndBarn, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const QString& name : QDir(TPreferences::AutomaticBackupFolder()).entryList({QStringLiteral("UserData_Autosave*")}))
            QFile::remove(TPreferences::AutomaticBackupFolder() + name);
        QFile::remove(registerFile);
        if (!c.Register.isNull()) {
            Put(QStringLiteral("UserData/UserData.xml"), c.Register);
            SetSaved(registerFile, noon);
        }
        Put(QStringLiteral("UserData/UserData.$$$"), c.Autosave);
        SetSaved(autosave, noon.addSecs(60 * c.Minutes));

        TRecordingNotifier notifier(TDialogAnswer::No);
        const QString kept = KeepNewerAutosaveCopy();
        EXPECT_EQ(!kept.isEmpty(), c.Kept);
        TFakeRestoreTarget target;
        EXPECT_FALSE(OfferAutomaticBackupAfterDamagedStart(target));
        EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join(u'\n').toStdString();
        ASSERT_EQ(notifier.Questions.size(), c.Kept ? 1 : 0);
        if (!c.Kept)
            continue;
        EXPECT_TRUE(QFileInfo(kept).fileName().startsWith(QStringLiteral("UserData_Autosave_"))) << kept.toStdString();
        EXPECT_EQ(ReadFileBytes(kept), c.Autosave);
        EXPECT_EQ(QFileInfo(kept).lastModified(), noon.addSecs(60 * c.Minutes));
        EXPECT_TRUE(notifier.Questions.first().Text.contains(QDir::toNativeSeparators(kept)))
            << notifier.Questions.first().Text.toStdString();
        // Told once.
        EXPECT_FALSE(OfferAutomaticBackupAfterDamagedStart(target));
        EXPECT_EQ(notifier.Questions.size(), 1);
    }

    // Yes restores the copy's stables; the start's read then made UserData.$$$ the register.
    Put(QStringLiteral("UserData/UserData.xml"), Register({"Home"}));
    SetSaved(registerFile, noon);
    Put(QStringLiteral("UserData/UserData.$$$"), homeAndBarn);
    SetSaved(autosave, noon.addSecs(600));
    ASSERT_FALSE(KeepNewerAutosaveCopy().isEmpty());
    {
        TRecordingNotifier notifier(TDialogAnswer::No);
        LoadUserDataAtStartUp();
        EXPECT_EQ(ReadFileBytes(autosave), Register({"Home"}));
    }
    TRecordingNotifier notifier(TDialogAnswer::Yes);
    TFakeRestoreTarget target;
    target.Tree = GStableCollection().Stables();
    EXPECT_TRUE(OfferAutomaticBackupAfterDamagedStart(target));
    EXPECT_EQ(CollectionNames(), QStringList({"Barn", "Home"}));
}

// The two copies are compared a block at a time: large copies of the same bytes are left
// alone (even when they would not read as a register), and a difference in the last block
// or in the size is found.
TEST_F(AutomaticBackupRecoveryTest, LargeCopiesAreComparedToTheirLastBlock)
{
    const QString registerFile = Save(QStringLiteral("UserData/UserData.xml"));
    const QString autosave = Save(QStringLiteral("UserData/UserData.$$$"));
    const QDateTime noon(Today, QTime(12, 0));
    QStringList names;
    for (int i = 0; i < 600; ++i)
        names << QStringLiteral("Stable %1").arg(i, 4, 10, QLatin1Char('0'));
    const QByteArray large = Register(names);
    constexpr qsizetype KBlock = 64 * 1024;
    ASSERT_GT(large.size(), 8 * KBlock);
    // The last stable's name (in its last block) as long, and longer.
    const qsizetype at = large.lastIndexOf("Stable 0599");
    ASSERT_GE(at, (large.size() - 1) / KBlock * KBlock) << "in the last block";
    const QByteArray lastRenamed = QByteArray(large).replace(at, 11, "Stable 0600");
    const QByteArray lastLonger = QByteArray(large).replace(at, 11, "Stable 05990");
    const QByteArray cutOff = large.left(large.size() - 100);

    const struct {
        const char* Name;
        QByteArray Register;
        QByteArray Autosave;
        bool Kept;
    } cases[] = {
        {"the same bytes", large, large, false},
        {"the same bytes that do not read as a register", cutOff, cutOff, false},
        {"another name in the last block", large, lastRenamed, true},
        {"a longer name in the last block", large, lastLonger, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const QString& name : QDir(TPreferences::AutomaticBackupFolder()).entryList({QStringLiteral("UserData_Autosave*")}))
            QFile::remove(TPreferences::AutomaticBackupFolder() + name);
        Put(QStringLiteral("UserData/UserData.xml"), c.Register);
        SetSaved(registerFile, noon);
        Put(QStringLiteral("UserData/UserData.$$$"), c.Autosave);
        SetSaved(autosave, noon.addSecs(600));
        TRecordingNotifier notifier(TDialogAnswer::No);
        const QString kept = KeepNewerAutosaveCopy();
        EXPECT_EQ(!kept.isEmpty(), c.Kept);
        EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join(u'\n').toStdString();
        if (c.Kept) {
            EXPECT_EQ(ReadFileBytes(kept), c.Autosave);
        }
    }
}

namespace {

// What the DOM makes of a backup: a register holding a stable or a horse, and how many.
struct TDomCount {
    bool Readable = false;
    int Stables = 0;
    int Horses = 0;
};

TDomCount DomCount(const QByteArray& Bytes)
{
    TDomCount count;
    QDomDocument document;
    if (!document.setContent(Bytes) || document.documentElement().tagName() != QStringLiteral("StableCollection"))
        return count;
    const QDomElement root = document.documentElement();
    for (QDomElement s = root.firstChildElement(QStringLiteral("Stable")); !s.isNull();
         s = s.nextSiblingElement(QStringLiteral("Stable"))) {
        ++count.Stables;
        const QDomElement horses = s.firstChildElement(QStringLiteral("HorseCollection"));
        for (QDomElement h = horses.firstChildElement(QStringLiteral("Horse")); !h.isNull();
             h = h.nextSiblingElement(QStringLiteral("Horse")))
            ++count.Horses;
    }
    count.Readable = count.Stables > 0 || count.Horses > 0;
    return count;
}

} // namespace

// The list reads a backup as a stream and keeps only the register's upper levels, yet tells
// a cut, damaged or foreign file apart exactly as reading it whole into the DOM does.
TEST_F(AutomaticBackupRecoveryTest, EachBackupIsListedAsTheDomReadsIt)
{
    const QByteArray good = Register({"North", "South"});
    const qsizetype south = good.indexOf("U291dGg="); // "South" as the file holds it
    ASSERT_GT(south, 0);
    const auto replaced = [](QByteArray Bytes, qsizetype At, const QByteArray& With) { return Bytes.replace(At, With.size(), With); };
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    const struct {
        const char* Name;
        QByteArray Bytes;
        bool Readable;
    } cases[] = {
        {"the main window's layout", good, true},
        {"the register's own layout", RegisterAsSaved({"North", "South"}, Save(QStringLiteral("UserData/Layout.xml"))), true},
        {"cut in the middle", good.left(good.size() / 2), false},
        {"cut before the closing tag", good.left(good.lastIndexOf("</StableCollection>")), false},
        {"a wrong byte in a stable", replaced(good, south, "\xFF"), false},
        {"a control character in a stable", replaced(good, south, "\x01"), false},
        {"an unknown reference", replaced(good, south, "&nb;"), false},
        {"text behind the document element", good + "x", false},
        {"another document element", declaration + "<StableList><Stable/></StableList>", false},
        {"an empty register", declaration + "<StableCollection><FileVersion>3.50</FileVersion></StableCollection>", false},
        {"a stable in a comment", "<StableCollection><!-- <Stable/> --></StableCollection>", false},
        {"an empty file", QByteArray(), false},
        {"white space only", " \r\n", false},
        {"a document type", declaration + "<!DOCTYPE StableCollection>\r\n<StableCollection><Stable/></StableCollection>", true},
        {"a processing instruction", declaration + "<?note x?><StableCollection><Stable/><Stable/></StableCollection>", true},
        {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><StableCollection><Stable><StableName0>N\xF8rd</StableName0>"
                    "<HorseCollection><Horse/></HorseCollection></Stable></StableCollection>", true},
        {"a prefixed name", "<StableCollection xmlns:x=\"urn:x\"><x:Stable/><Stable><HorseCollection><x:Horse/><Horse/>"
                            "</HorseCollection></Stable></StableCollection>", true},
        {"horses in a second collection", "<StableCollection><Stable><HorseCollection><Horse/></HorseCollection>"
                                          "<HorseCollection><Horse/><Horse/></HorseCollection></Stable></StableCollection>", true},
        {"horses outside a collection", "<StableCollection><Horse/><Stable><Horse/><HorseCollection><Horse/></HorseCollection>"
                                        "</Stable></StableCollection>", true},
        {"a horse in character data", "<StableCollection><Stable><HorseCollection><![CDATA[<Horse/>]]></HorseCollection>"
                                      "</Stable></StableCollection>", true},
    };
    const QString file = TPreferences::AutomaticBackupFolder() + QStringLiteral("UserData_OnOpen7.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFileBytes(file, c.Bytes);
        const TDomCount dom = DomCount(c.Bytes);
        ASSERT_EQ(dom.Readable, c.Readable);
        TAutomaticBackup backup;
        EXPECT_EQ(ReadAutomaticBackup(file, backup), dom.Readable);
        const QList<TAutomaticBackup> listed = ReadableAutomaticBackups();
        const bool inList = std::any_of(listed.begin(), listed.end(),
                                        [&file](const TAutomaticBackup& b) { return QFileInfo(b.FileName) == QFileInfo(file); });
        EXPECT_EQ(inList, dom.Readable);
        if (!dom.Readable)
            continue;
        EXPECT_EQ(backup.FileName, file);
        EXPECT_EQ(backup.Stables, dom.Stables);
        EXPECT_EQ(backup.Horses, dom.Horses);
    }
}

// A start that ends before the user answered for the kept copy (a kill while the question is
// open, or before it came) has left it recorded on disk: every next start asks again, until
// the user answers; a start that ended before UserData.$$$ was replaced keeps no second copy.
TEST_F(AutomaticBackupRecoveryTest, AStartEndedBeforeTheAnswerIsAskedAgainByTheNext)
{
    const QString registerFile = Save(QStringLiteral("UserData/UserData.xml"));
    const QString autosave = Save(QStringLiteral("UserData/UserData.$$$"));
    const QDateTime noon(Today, QTime(12, 0));
    const QByteArray home = Register({"Home"});
    const QByteArray homeAndBarn = Register({"Home", "Barn"});
    const auto keptCopies = [] {
        return QDir(TPreferences::AutomaticBackupFolder()).entryList({QStringLiteral("UserData_Autosave_*.xml")});
    };
    // What a process held in memory goes with its end.
    const auto ended = [] {
        for (TStable* s : GStableCollection().Stables())
            GStableCollection().RemoveStable(s);
        LastKeptAutosaveCopy().clear();
    };
    // The start's steps up to the question.
    const auto startUpToTheQuestion = [&ended] {
        ended();
        KeepNewerAutosaveCopy();
        LoadUserDataAtStartUp();
    };
    const struct {
        const char* Name;
        bool EndedBeforeTheStartCopy;
        TDialogAnswer Answer;
        QStringList Stables;
    } cases[] = {
        {"ended at the question, then No", false, TDialogAnswer::No, {"Home"}},
        {"ended at the question, then Yes", false, TDialogAnswer::Yes, {"Barn", "Home"}},
        {"ended before UserData.$$$ was replaced", true, TDialogAnswer::No, {"Home"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(TPreferences::AutomaticBackupFolder()).removeRecursively();
        Put(QStringLiteral("UserData/UserData.xml"), home);
        SetSaved(registerFile, noon);
        Put(QStringLiteral("UserData/UserData.$$$"), homeAndBarn);
        SetSaved(autosave, noon.addSecs(600));

        // The first start keeps the copy and records it before it goes on, then ends.
        ended();
        QString kept;
        {
            TRecordingNotifier notifier(TDialogAnswer::No);
            kept = KeepNewerAutosaveCopy();
            ASSERT_FALSE(kept.isEmpty());
            EXPECT_EQ(ReadFileBytes(KeptAutosaveCopyRecordFileName()), QFileInfo(kept).fileName().toUtf8());
            EXPECT_EQ(UnansweredAutosaveCopy(), kept);
            if (!c.EndedBeforeTheStartCopy) {
                LoadUserDataAtStartUp();
                EXPECT_EQ(ReadFileBytes(autosave), home);
            }
            EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join(u'\n').toStdString();
        }

        // Every next start asks until answered, about the same copy.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            TRecordingNotifier notifier(TDialogAnswer::No);
            startUpToTheQuestion();
            EXPECT_EQ(LastKeptAutosaveCopy(), kept);
            EXPECT_EQ(ReadFileBytes(autosave), home);
        }
        {
            TRecordingNotifier notifier(c.Answer);
            TFakeRestoreTarget target;
            target.Tree = GStableCollection().Stables();
            EXPECT_EQ(OfferAutomaticBackupAfterDamagedStart(target), c.Answer == TDialogAnswer::Yes);
            ASSERT_EQ(notifier.Questions.size(), 1);
            EXPECT_TRUE(notifier.Questions.first().Text.contains(QDir::toNativeSeparators(kept)))
                << notifier.Questions.first().Text.toStdString();
            EXPECT_EQ(CollectionNames(), c.Stables);
        }
        EXPECT_EQ(keptCopies(), QStringList({QFileInfo(kept).fileName()}));
        EXPECT_EQ(ReadFileBytes(kept), homeAndBarn);
        // Answered: the next start says nothing.
        EXPECT_FALSE(QFileInfo::exists(KeptAutosaveCopyRecordFileName()));
        TRecordingNotifier notifier(TDialogAnswer::Yes);
        startUpToTheQuestion();
        TFakeRestoreTarget target;
        EXPECT_FALSE(OfferAutomaticBackupAfterDamagedStart(target));
        EXPECT_TRUE(notifier.Questions.isEmpty());
        EXPECT_TRUE(notifier.Messages.isEmpty()) << notifier.Messages.join(u'\n').toStdString();
    }
}

// The record names a copy in the automatic-backup folder and nothing else.
TEST(KeptAutosaveCopyRecordTest, OnlyTheNameOfAKeptCopyIsRead)
{
    const struct {
        QByteArray Bytes;
        QString Name;
    } cases[] = {
        {"UserData_Autosave_2026-03-05_120000.xml", QStringLiteral("UserData_Autosave_2026-03-05_120000.xml")},
        {"UserData_Autosave_2026-03-05_120000_2.xml\r\n", QStringLiteral("UserData_Autosave_2026-03-05_120000_2.xml")},
        {"../UserData_Autosave_2026-03-05_120000.xml", QString()},
        {"/etc/UserData_Autosave_2026-03-05_120000.xml", QString()},
        {"UserData_OnOpen3.xml", QString()},
        {"UserData_Autosave_2026-03-05_120000.xml\nUserData_Autosave_2026-03-05_120001.xml", QString()},
        {"UserData_Autosave_2026-03-05_120000.xml" + QByteArray(300, ' '), QString()},
        {QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes.toStdString());
        EXPECT_EQ(KeptAutosaveCopyNameFromRecord(c.Bytes), c.Name);
    }
}
