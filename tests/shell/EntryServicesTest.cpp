/*
 * Tests the startup services: the single-instance guard, the language and energy-protein choice
 * lists, the guaranty feed-list name, and WebURLExists. The guard takes Lynvale3.lock under the
 * data root. A live holder refuses a second guard, while a file left by an ended process is taken
 * over. A full or read-only disk gives its own failure kind and nothing is written. MoveTo must
 * leave the new root locked and the old one free, and WebURLExists is checked by counting the
 * resource requests in the server's log.
 */
#include "shell/startup/uSingleInstanceGuard.h"
#include "shell/startup/uWebURL.h"

#include "foundation/translation/Countries.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ShellServices.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerCall.h"
#include "common/FullFileSystem.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "shell/startup/uMainStartServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMap>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps the order of the codes, so the result can be compared item by item with a list's Items.
QStringList NativeNames(const QList<int>& codes)
{
    QStringList names;
    for (int code : codes)
        names << CountryNativeName(code);
    return names;
}

// The id of a process that has ended.
qint64 DeadProcessId()
{
    // Starting "true" and waiting for it to finish gives an ended process; if it reports no id
    // once finished, 999999 is returned in its place.
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return process.processId() ? process.processId() : 999999;
}

}

TEST(SingleInstanceGuard, SecondGuardIsRefusedAndTheFirstKeepsItsLock)
{
    TTempDataRoot root;
    TSingleInstanceGuard first;
    ASSERT_TRUE(first.Acquire());
    EXPECT_EQ(first.FileName(), root.DefaultRoot() + QStringLiteral("Lynvale3.lock"));
    TSingleInstanceGuard second;
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(first.Held());
    // After Release, the guard that was refused before can take the lock.
    first.Release();
    EXPECT_TRUE(second.Acquire());
}

TEST(SingleInstanceGuard, LiveOwnerAnHourOldKeepsTheLockADeadOwnersLockIsTaken)
{
    TTempDataRoot root;
    const QString lockName = root.DefaultRoot() + QStringLiteral("Lynvale3.lock");
    QDir().mkpath(root.DefaultRoot());
    {
        // A lock of this (running) process, written an hour ago.
        QLockFile live(lockName);
        // A QLockFile of this process takes the lock and its modification time is set an hour
        // back: a live owner still refuses the guard, however old the file is.
        ASSERT_TRUE(live.tryLock(0));
        QFile file(lockName);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        file.close();
        TSingleInstanceGuard guard;
        EXPECT_FALSE(guard.Acquire());
    }
    // A lock left behind by a process that no longer runs.
    WriteFileBytes(lockName, QByteArray::number(DeadProcessId()) + "\nlynvale3\n" + QSysInfo::machineHostName().toUtf8()
                                 + "\n");
    // The hand-written file names an ended process on this host in QLockFile's line layout
    // (process id, application name, host name), so this guard takes it over.
    TSingleInstanceGuard guard;
    EXPECT_TRUE(guard.Acquire());
}

// A lock that cannot be written is told apart from one a running program holds: a full
// disk, also under the lock a crashed program left, is no second program; a read-only
// folder is neither. Nothing is written.
TEST(SingleInstanceGuard, ALockThatCannotBeWrittenIsNoRunningProgram)
{
    // Each case says which lock is on the disk before it is filled or made read-only, and which
    // failure kind the guard must report.
    const struct {
        const char* Name;
        bool CrashedLock;
        bool RunningLock;
        bool ReadOnly;
        TSingleInstanceGuard::TFailure Failure;
    } cases[] = {
        {"full to the last byte", false, false, false, TSingleInstanceGuard::lfNoRoom},
        {"full, the lock of a crashed program left", true, false, false, TSingleInstanceGuard::lfNoRoom},
        {"full, the lock of a running program", false, true, false, TSingleInstanceGuard::lfHeldByRunningProgram},
        {"read-only", false, false, true, TSingleInstanceGuard::lfNotWritable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh disk and data root; where the disk cannot be mounted, the whole
        // test is skipped.
        TFullFileSystem disk;
        if (!disk.Mounted())
            GTEST_SKIP() << disk.SkipReason().toStdString();
        TTempDataRoot root;
        // The special folders are pointed at the disk, so the guard's lock lands in its Lynvale3
        // folder, the path TriedFileName must report.
        TPreferences::SetSpecialFolderOverrides(disk.Path(), root.PublicDocuments());
        const QString folder = disk.Path() + QStringLiteral("/Lynvale3/");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lockName = folder + TSingleInstanceGuard::LockBaseName();
        std::unique_ptr<QLockFile> running;
        // Lock files are made before the disk is filled or made read-only, since they could not be
        // written afterwards.
        if (c.CrashedLock)
            WriteFileBytes(lockName, QByteArray::number(DeadProcessId()) + "\nlynvale3\n"
                                         + QSysInfo::machineHostName().toUtf8() + "\n");
        if (c.RunningLock) {
            running = std::make_unique<QLockFile>(lockName);
            ASSERT_TRUE(running->tryLock(0));
        }
        if (c.ReadOnly) {
            ASSERT_TRUE(disk.MakeReadOnly());
        } else {
            ASSERT_TRUE(disk.Fill());
        }
        // The bytes of every file under the folder are taken now, so the check after Acquire can
        // show that the guard changed nothing.
        const QMap<QString, QByteArray> before = FileBytesUnder(folder);

        TSingleInstanceGuard guard;
        EXPECT_FALSE(guard.Acquire());
        EXPECT_FALSE(guard.Held());
        EXPECT_EQ(guard.Failure(), c.Failure);
        EXPECT_EQ(guard.TriedFileName(), lockName);
        // Only the read-only case is checked for a message, and it must name the lock path in
        // native separators.
        if (c.Failure == TSingleInstanceGuard::lfNotWritable) {
            EXPECT_TRUE(guard.NotWritableText().contains(QDir::toNativeSeparators(lockName)));
        }
        EXPECT_EQ(FilesWrittenSince(before, folder), QStringList());
        if (running)
            running->unlock();
    }
}

TEST(SingleInstanceGuard, MoveToLocksTheNewRootAndFreesTheOld)
{
    TTempDataRoot root;
    TSingleInstanceGuard guard;
    ASSERT_TRUE(guard.Acquire());
    const QString newRoot = root.Path() + QStringLiteral("/Other/Lynvale3Root/");
    ASSERT_TRUE(guard.MoveTo(newRoot));
    EXPECT_EQ(guard.FileName(), newRoot + QStringLiteral("Lynvale3.lock"));
    // After MoveTo the guard holds the lock under the new root: a fresh QLockFile can take the old
    // lock but not the new one.
    QLockFile old(root.DefaultRoot() + QStringLiteral("Lynvale3.lock"));
    EXPECT_TRUE(old.tryLock(0));
    QLockFile moved(newRoot + QStringLiteral("Lynvale3.lock"));
    EXPECT_FALSE(moved.tryLock(0));
}

TEST(StartupInitialisers, LanguageAndEnergyProteinLists)
{
    // With 47 asked for and 44 selected, 47 comes first and 44 sits at index 5.
    const TChoiceList languages = TranslationLanguageList(47, 44);
    EXPECT_EQ(languages.Items, NativeNames({47, 31, 33, 34, 36, 44, 45, 46, 48, 49, 358, 420}));
    EXPECT_EQ(languages.SelectedIndex, 5);
    // A country without a language of its own starts with English.
    EXPECT_EQ(TranslationLanguageList(1, 44).Items.first(), CountryNativeName(44));

    // 36 gives 13 items with 36 first; 47 gives 12 items, with 47 present just once and selected
    // at index 0.
    const TChoiceList ep36 = EnergyProteinCountryList(36);
    EXPECT_EQ(ep36.Items.size(), 13);
    EXPECT_EQ(ep36.Items.first(), CountryNativeName(36));
    EXPECT_TRUE(ep36.Enabled);
    const TChoiceList ep47 = EnergyProteinCountryList(47);
    EXPECT_EQ(ep47.Items.size(), 12);
    EXPECT_EQ(ep47.Items.count(CountryNativeName(47)), 1);
    EXPECT_EQ(ep47.SelectedIndex, 0);
}

TEST(StartupInitialisers, GuarantyFeedListName)
{
    const struct {
        int Country;
        const char* Name;
    } cases[] = {{353, "UK Ireland Guaranty Feeds"}, {44, "UK Ireland Guaranty Feeds"}, {1, "Guaranty Feeds"},
                 {47, "Norgeslisten"}, {49, "Deutsche Futtermittel"}};
    // 353 and 44 share the UK Ireland name, while 1 gets the plain name.
    for (const auto& c : cases) {
        SetGuarantyFeedListName(c.Country);
        EXPECT_EQ(GGuarantyFeedListName(), QString::fromUtf8(c.Name)) << c.Country;
    }
}

class WebURLExistsTest : public TStandInServerTest {
protected:
    // The time scale is put back even when a test ends early, before the server fixture is torn
    // down.
    void TearDown() override
    {
        SetHttpTimeScale(1.0);
        TStandInServerTest::TearDown();
    }
    // The stand-in's request lines under resources/, once every earlier request is logged.
    int ResourceRequests()
    {
        // A status call is made and its log line awaited before counting the lines that contain
        // /resources/; the status call itself is not counted.
        EXPECT_EQ(ServerCall(PlainServerCall(Server->BaseUrl() + QStringLiteral("status/"))).Status, 200);
        EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("GET /status/")));
        return static_cast<int>(Server->LogLines().filter(QStringLiteral("/resources/")).size());
    }
};

TEST_F(WebURLExistsTest, OnlyA200Counts)
{
    const int before = ResourceRequests();
    // An empty URL returns false without making any request, so the count stays the same.
    EXPECT_FALSE(WebURLExists(QString()));
    EXPECT_EQ(ResourceRequests(), before);

    EXPECT_TRUE(WebURLExists(TPreferences::VarnholdGeneralResourceURL(QStringLiteral("DefaultTreatments.xml"))));
    EXPECT_FALSE(WebURLExists(TPreferences::VarnholdGeneralResourceURL(QStringLiteral("NoSuchFile.xml"))));
    SetHttpTimeScale(0.005); // the plain call's minute: 300 ms
    // The 3000 ms delay is ten times the scaled 300 ms limit, so an existing file is reported as
    // missing.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("resources/general/DefaultTreatments.xml:1:delay=3000")));
    EXPECT_FALSE(WebURLExists(TPreferences::VarnholdGeneralResourceURL(QStringLiteral("DefaultTreatments.xml"))));
    SetHttpTimeScale(1.0);
    // Three resource requests are counted: the found file, the missing one and the delayed one;
    // the empty URL added none.
    EXPECT_EQ(ResourceRequests() - before, 3);
}
