// The one save routine: full disk, read-only folder, a folder in the file's place.

#include "common/FullFileSystem.h"
#include "common/ShippedTexts.h"
#include "common/TestFiles.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/Lynvale.Common.Classes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

namespace {

const QByteArray kOriginal = "original content\r\n";
const QByteArray kNew = "the new content, longer than the original\r\n";

void WriteOriginal(const QString& FileName)
{
    ASSERT_TRUE(SaveFileAtomically(FileName, kOriginal));
    ASSERT_EQ(ReadFileBytes(FileName), kOriginal);
}

}  // namespace

TEST(SafeFilesTest, AFullDiskFailsReportsAndKeepsTheOriginal)
{
    TFullFileSystem disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    const QString fileName = disk.FilePath(QStringLiteral("UserFeeds.xml"));
    WriteOriginal(fileName);
    ASSERT_TRUE(disk.Fill());
    const QStringList before = disk.Entries();

    // Small (buffered) and large writes, the bytes and the streaming form.
    for (const QByteArray& content : {kNew, QByteArray(100 * 1024, 'n')}) {
        QString error;
        EXPECT_FALSE(SaveFileAtomically(fileName, content, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ReadFileBytes(fileName), kOriginal);
        EXPECT_EQ(disk.Entries(), before);

        error.clear();
        EXPECT_FALSE(SaveFileAtomically(
            fileName, [&content](QIODevice& device) { return device.write(content) == content.size(); }, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ReadFileBytes(fileName), kOriginal);
        EXPECT_EQ(disk.Entries(), before);
    }
    try {
        SaveFileAtomicallyOrRaise(fileName, kNew);
        ADD_FAILURE() << "a save on a full disk raised nothing";
    } catch (const ELynvaleException& e) {
        EXPECT_TRUE(QString(e.Message()).startsWith(QStringLiteral("Could not save file:\r\n") + fileName + QStringLiteral("\r\n")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(ReadFileBytes(fileName), kOriginal);
    EXPECT_EQ(disk.Entries(), before);
}

// A save that finds no room is told to the no-room hook, once, with the file's name (the
// bytes form, the streaming form and a copy); a save refused for another reason or given up
// by its writer is not. The file system is seen to have no room only while it is full.
TEST(SafeFilesTest, OnlyASaveWithoutRoomIsToldToTheNoRoomHook)
{
    TFullFileSystem disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString source = elsewhere.filePath(QStringLiteral("UserData.$$$"));
    WriteFileBytes(source, QByteArray(20 * 1024, 's'));
    const QString fileName = disk.FilePath(QStringLiteral("UserPreferences.xml"));
    WriteOriginal(fileName);
    QStringList told;
    SetSaveNoRoomHook([&told](const QString& Name) { told << Name; });

    EXPECT_FALSE(SaveFileAtomically(fileName, [](QIODevice& Device) { Device.write("half"); return false; }));
    EXPECT_FALSE(FileSystemHasNoRoom(fileName));
    EXPECT_TRUE(told.isEmpty());

    ASSERT_TRUE(disk.Fill());
    EXPECT_TRUE(FileSystemHasNoRoom(fileName));
    // A name not made yet: the nearest folder above it.
    EXPECT_TRUE(FileSystemHasNoRoom(disk.FilePath(QStringLiteral("Save/UserData/UserData.xml"))));
    const std::function<bool()> saves[] = {
        [&] { return SaveFileAtomically(fileName, kNew); },
        [&] { return SaveFileAtomically(fileName, QByteArray(100 * 1024, 'n')); },
        [&] { return SaveFileAtomically(fileName, [](QIODevice& Device) { return Device.write(kNew) == kNew.size(); }); },
        [&] { return SaveFileCopy(source, fileName); },
    };
    for (const auto& save : saves) {
        told.clear();
        EXPECT_FALSE(save());
        EXPECT_EQ(told, QStringList{fileName});
        EXPECT_EQ(ReadFileBytes(fileName), kOriginal);
    }

    ASSERT_TRUE(QFile::remove(disk.FilePath(QStringLiteral(".filler"))));
    ASSERT_TRUE(disk.MakeReadOnly());
    told.clear();
    EXPECT_FALSE(SaveFileAtomically(fileName, kNew));
    EXPECT_FALSE(FileSystemHasNoRoom(fileName));
    EXPECT_TRUE(told.isEmpty());
    SetSaveNoRoomHook({});
}

// A disk that fills part way through a write: the file system takes the first part of a
// block and refuses the rest. That is a full disk like any other, whatever the writer
// makes of the short write: the save fails, the no-room hook hears of it once, the reason
// is the program's own text in the user's language, and the old file stays.
TEST(SafeFilesTest, ADiskThatFillsInsideAWriteIsAFullDisk)
{
    TFullFileSystem disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    UseShippedTexts(47);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QByteArray big(200 * 1024, 'n');
    const QString source = elsewhere.filePath(QStringLiteral("UserData.$$$"));
    WriteFileBytes(source, big);
    const QString fileName = disk.FilePath(QStringLiteral("UserData.xml"));
    WriteOriginal(fileName);
    ASSERT_TRUE(disk.Fill(48 * 1024));
    const QStringList before = disk.Entries();
    QStringList told;
    SetSaveNoRoomHook([&told](const QString& Name) { told << Name; });

    struct TCase {
        const char* Name;
        std::function<bool(QString*)> Save;
    };
    const TCase cases[] = {
        {"the bytes at once", [&](QString* Error) { return SaveFileAtomically(fileName, big, Error); }},
        {"a writer that looks at what its writes return",
         [&](QString* Error) {
             return SaveFileAtomically(
                 fileName,
                 [&big](QIODevice& Device) {
                     for (qsizetype at = 0; at < big.size(); at += 64 * 1024)
                         if (Device.write(big.mid(at, 64 * 1024)) != qMin<qsizetype>(64 * 1024, big.size() - at))
                             return false;
                     return true;
                 },
                 Error);
         }},
        {"a writer that does not",
         [&](QString* Error) {
             return SaveFileAtomically(fileName, [&big](QIODevice& Device) { Device.write(big); return true; }, Error);
         }},
        {"small writes through the buffer",
         [&](QString* Error) {
             return SaveFileAtomically(
                 fileName,
                 [&big](QIODevice& Device) {
                     for (qsizetype at = 0; at < big.size(); at += 1000)
                         Device.write(big.mid(at, 1000));
                     return true;
                 },
                 Error);
         }},
        {"a copy", [&](QString* Error) { return SaveFileCopy(source, fileName, Error); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        told.clear();
        QString error;
        EXPECT_FALSE(c.Save(&error));
        EXPECT_EQ(error, QStringLiteral("Det er ikke mer plass på disken"));
        EXPECT_EQ(told, QStringList{fileName});
        EXPECT_EQ(ReadFileBytes(fileName), kOriginal);
        EXPECT_EQ(disk.Entries(), before);
    }
    SetSaveNoRoomHook({});
}

TEST(SafeFilesTest, AReadOnlyFolderFailsAndKeepsTheOriginal)
{
    // Root writes past folder permissions: a read-only mount is the read-only folder there.
    TFullFileSystem disk;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && !disk.Mounted())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    const QString folder = asRoot ? disk.Path() : dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fileName = folder + QStringLiteral("/UserSettings.xml");
    WriteOriginal(fileName);
    if (asRoot)
        ASSERT_TRUE(disk.MakeReadOnly());
    else
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    QString error;
    EXPECT_FALSE(SaveFileAtomically(fileName, kNew, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFileBytes(fileName), kOriginal);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("UserSettings.xml")});
    if (!asRoot)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(SafeFilesTest, AFolderInTheFilesPlaceFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString blocked = dir.filePath(QStringLiteral("blocked.xml"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    QString error;
    EXPECT_FALSE(SaveFileAtomically(blocked, kNew, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(SafeFilesTest, AnAbandonedOrRaisingStreamingSaveKeepsTheOriginal)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("list.xml"));
    WriteOriginal(fileName);
    QString error;
    EXPECT_FALSE(SaveFileAtomically(
        fileName, [](QIODevice& device) { device.write("half"); return false; }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFileBytes(fileName), kOriginal);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.xml")});
    EXPECT_TRUE(SaveFileAtomically(fileName, kNew));
    EXPECT_EQ(ReadFileBytes(fileName), kNew);
    // A writer that raises: the save ends, the file is let go and the exception comes back.
    EXPECT_THROW(SaveFileThroughWriter(
                     fileName, [](QIODevice& device) -> bool { device.write("half"); throw ELynvaleException(QStringLiteral("disk gone")); },
                     &error),
                 ELynvaleException);
    EXPECT_EQ(ReadFileBytes(fileName), kNew);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.xml")});
    WriteOriginal(fileName);
    EXPECT_TRUE(SaveFileThroughWriter(
        fileName, [](QIODevice& device) { return device.write(kNew.left(5)) == 5 && device.write(kNew.mid(5)) > 0; },
        &error));
    EXPECT_EQ(ReadFileBytes(fileName), kNew);
}

// A copy through the save routine: the source's bytes whole, across its blocks; a source
// that cannot be read leaves the target as it was and says why.
TEST(SafeFilesTest, ACopyIsSavedWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("UserData.$$$"));
    const QString target = dir.filePath(QStringLiteral("copy.xml"));
    QByteArray large;
    for (int i = 0; large.size() < 200 * 1024 + 17; ++i)
        large += QByteArray::number(i) + ' ';
    for (const QByteArray& bytes : {large, QByteArray()}) {
        WriteOriginal(target);
        ASSERT_TRUE(SaveFileAtomically(source, bytes));
        EXPECT_TRUE(SaveFileCopy(source, target));
        EXPECT_EQ(ReadFileBytes(target), bytes);
    }
    WriteOriginal(target);
    QString error;
    EXPECT_FALSE(SaveFileCopy(dir.filePath(QStringLiteral("missing")), target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadFileBytes(target), kOriginal);
    EXPECT_FALSE(SaveFileCopy(dir.path(), target, &error)); // a folder reads as nothing
    EXPECT_EQ(ReadFileBytes(target), kOriginal);
    QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, QStringList({QStringLiteral("UserData.$$$"), QStringLiteral("copy.xml")}));
}

// A save leaves no temporary file, keeps the old file's permissions, and writes through a
// link to its target, the link staying a link.
TEST(SafeFilesTest, ASaveKeepsPermissionsAndLinksAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("UserData.xml"));
    WriteOriginal(fileName);
    ASSERT_TRUE(QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QString link = dir.filePath(QStringLiteral("Linked.xml"));
    ASSERT_TRUE(QFile::link(fileName, link));

    ASSERT_TRUE(SaveFileAtomically(link, kNew));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(fileName), kNew);
    EXPECT_EQ(QFile::permissions(fileName), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList({QStringLiteral("Linked.xml"), QStringLiteral("UserData.xml")}));
}

// A folder filled under its incomplete name takes its own name only where nothing has it:
// never over another folder, an empty one included (a plain rename would replace that).
TEST(SafeFilesTest, ACompletedFolderNeverTakesTheNameOfAnother)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Save_05_03_2026/"));
    const QString incomplete = IncompleteFolderName(folder);
    EXPECT_EQ(incomplete, dir.filePath(QStringLiteral(".Save_05_03_2026.lnvpartial~")));
    ASSERT_TRUE(QDir().mkpath(incomplete));
    WriteFileBytes(incomplete + QStringLiteral("/UserData.xml"), kNew);

    ASSERT_TRUE(QDir().mkpath(folder));
    QString error;
    EXPECT_FALSE(CompleteFolder(incomplete, folder, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_EQ(ReadFileBytes(incomplete + QStringLiteral("/UserData.xml")), kNew);

    ASSERT_TRUE(QDir().rmdir(folder));
    EXPECT_TRUE(CompleteFolder(incomplete, folder, &error)) << error.toStdString();
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("UserData.xml")), kNew);
    EXPECT_FALSE(QFileInfo::exists(incomplete));
}
