// Open feed lists: the start dates per country from opensource.txt.

#include "common/TestFiles.h"
#include "common/ShippedTexts.h"
#include "nutrition/feeds/uOpenSource.h"

#include "common/DevServer.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/uLogs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {


class OpenSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FRoot.IsValid());
        SetFixedClock(QDateTime(QDate(2025, 3, 7), QTime(12, 0)));
        ClearProgramLog();
    }
    void TearDown() override
    {
        ResetClock();
        ClearProgramLog();
    }

    QString Write(const QByteArray& bytes)
    {
        const QString fileName = FDir.filePath(QStringLiteral("opensource.txt"));
        WriteFileBytes(fileName, bytes);
        return fileName;
    }

    TTempDataRoot FRoot;
    TRecordingNotifier FNotifier;
    QTemporaryDir FDir;
    TOpenSourceController FController;
};

TEST_F(OpenSourceTest, NothingIsAvailableWithoutData)
{
    for (int country : {1, 44, 47, 0}) {
        EXPECT_FALSE(FController.IsOpenSourceAvailable(country));
        EXPECT_EQ(FController.LastFeedListUpdate(country), QDate(2046, 2, 21));
    }
    EXPECT_EQ(TOpenSourceController::OpenSourceFeedListFileName(47), QStringLiteral("OpenSource47.lnvf"));
    EXPECT_EQ(TOpenSourceController::FileName(), QStringLiteral("opensource.txt"));
}

TEST_F(OpenSourceTest, StartDatesPerCountryMatchTheCodeExactly)
{
    FController.LoadFromLocalFile(Write("1=01/01/2020\r\n31=01/01/2030\r\n[47] Norge=07/03/2025\r\n"
                                        "46=08/03/2025\r\n45=banana\r\n33=31/02/2020\r\nno key line\r\n"
                                        "358=01/01/2019\r\n358=01/06/2026\r\n"));
    ASSERT_TRUE(FNotifier.Messages.isEmpty());
    EXPECT_EQ(FController.OpenSourceList.size(), 9);

    struct TCase {
        int Country;
        QDate Start;
        bool Available;
    };
    const TCase cases[] = {
        {1, QDate(2020, 1, 1), true},     // 31 does not belong to 1
        {31, QDate(2030, 1, 1), false},
        {47, QDate(2025, 3, 7), true},    // on the start date
        {46, QDate(2025, 3, 8), false},   // the day after today
        {45, QDate(2046, 2, 21), false},  // unreadable date
        {33, QDate(2046, 2, 21), false},  // impossible date
        {358, QDate(2026, 6, 1), false},  // the last line wins
        {44, QDate(2046, 2, 21), false},  // no line
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Country);
        EXPECT_EQ(FController.LastFeedListUpdate(c.Country), c.Start);
        EXPECT_EQ(FController.IsOpenSourceAvailable(c.Country), c.Available);
    }
}

TEST_F(OpenSourceTest, OneLineFileIsSplitAtEachBracket)
{
    FController.LoadFromLocalFile(Write("[47] Norge=01/01/2020[46] Sverige=01/02/2020"));
    ASSERT_EQ(FController.OpenSourceList.size(), 2);
    EXPECT_EQ(FController.OpenSourceList[0], QStringLiteral("[47] Norge=01/01/2020"));
    EXPECT_EQ(FController.OpenSourceList[1], QStringLiteral("[46] Sverige=01/02/2020\r\n"));
    EXPECT_EQ(FController.LastFeedListUpdate(47), QDate(2020, 1, 1));
    EXPECT_EQ(FController.LastFeedListUpdate(46), QDate(2020, 2, 1));

    // The steps of the split go to the program log, not to the user.
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
    const QString log = ProgramLogLines().join(u'\n');
    EXPECT_TRUE(log.contains(QStringLiteral("start [47] Norge=01/01/2020[46] Sverige=01/02/2020")));
    EXPECT_TRUE(log.contains(QStringLiteral("Rests = [46] Sverige=01/02/2020")));
}

TEST_F(OpenSourceTest, MissingFileIsReportedAndChangesNothing)
{
    UseShippedTexts(44);
    FController.OpenSourceList << QStringLiteral("47=01/01/2020");
    const QString missing = FDir.filePath(QStringLiteral("gone.txt"));
    FController.LoadFromLocalFile(missing);
    EXPECT_EQ(FNotifier.Messages, QStringList{QStringLiteral("File not found: ") + missing});
    EXPECT_EQ(FController.OpenSourceList, QStringList{QStringLiteral("47=01/01/2020")});
    EXPECT_TRUE(FController.IsOpenSourceAvailable(47));

    // A folder of that name cannot be read as a file.
    FNotifier.Messages.clear();
    FController.LoadFromLocalFile(FDir.path());
    EXPECT_EQ(FNotifier.Messages.size(), 1);
    EXPECT_EQ(FController.OpenSourceList, QStringList{QStringLiteral("47=01/01/2020")});
}

TEST_F(OpenSourceTest, InitDataSavesAndReadsBack)
{
    FController.InitData();
    ASSERT_EQ(FController.OpenSourceList.size(), 14);
    EXPECT_EQ(FController.OpenSourceList.first(), QStringLiteral("[1] USA, Canada=21/02/2046"));
    EXPECT_EQ(FController.OpenSourceList.last(), QStringLiteral("[420] Czech Republic=21/02/2046"));
    FController.OpenSourceList[8] = QStringLiteral("[47] Norge=01/09/2024");

    const QString fileName = FDir.filePath(QStringLiteral("saved.txt"));
    FController.SaveToFile(fileName);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[1] USA, Canada=21/02/2046\r\n"));

    TOpenSourceController again;
    again.LoadFromLocalFile(fileName);
    EXPECT_EQ(again.OpenSourceList, FController.OpenSourceList);
    EXPECT_TRUE(again.IsOpenSourceAvailable(47));
    EXPECT_FALSE(again.IsOpenSourceAvailable(46));
}

TEST_F(OpenSourceTest, FileWithoutByteOrderMarkFromTheWindowsProgram)
{
    FController.LoadFromLocalFile(Write("[33] Fran\xe7" "e=01/01/2024\r\n[47] Norge=01/01/2030\r\n"));
    ASSERT_EQ(FController.OpenSourceList.size(), 2);
    EXPECT_EQ(FController.OpenSourceList[0], QStringLiteral("[33] Françe=01/01/2024"));
    EXPECT_TRUE(FController.IsOpenSourceAvailable(33));
}

TEST_F(OpenSourceTest, LocalCopyLivesInTheDataFolder)
{
    EXPECT_EQ(TOpenSourceController::LocalFilePath(), TPreferences::ResourcesFolder());
    EXPECT_TRUE(TOpenSourceController::LocalFileName().startsWith(FRoot.PublicDocuments()));
    EXPECT_TRUE(TOpenSourceController::LocalFileName().endsWith(QStringLiteral("/opensource.txt")));
}

TEST_F(OpenSourceTest, ControlFileIsDownloadedIntoTheDataFolder)
{
    TDevServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    server.UseForClient();

    ASSERT_TRUE(FController.DownloadAndLoad());
    EXPECT_TRUE(FNotifier.Messages.isEmpty()) << FNotifier.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(TOpenSourceController::LocalFileName()));
    EXPECT_TRUE(server.WaitForLogLine(QStringLiteral("GET /resources/general/opensource.txt")));
    // The sample: Norway from 1 September 2024, Denmark from 2030.
    EXPECT_EQ(FController.LastFeedListUpdate(47), QDate(2024, 9, 1));
    EXPECT_TRUE(FController.IsOpenSourceAvailable(47));
    EXPECT_FALSE(FController.IsOpenSourceAvailable(45));

    // A failed download keeps the stored copy and what was loaded.
    ASSERT_TRUE(server.AddFault(QStringLiteral("resources/general/opensource.txt:1:status=500")));
    const QByteArray stored = [] {
        QFile file(TOpenSourceController::LocalFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    EXPECT_FALSE(FController.DownloadAndLoad());
    EXPECT_EQ(FNotifier.Messages.size(), 1);
    QFile file(TOpenSourceController::LocalFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), stored);
    EXPECT_TRUE(FController.IsOpenSourceAvailable(47));
    TDevServerProcess::RestoreClient();
}

}  // namespace
