/*
 * Tests the logs kept by uLogs. Daily server and error logs are named by date under
 * Documents/Lynvale3/Temp, and a program log is kept in memory and mirrored to ProgramLog.txt. The
 * fixture points the special folders into a temporary directory and clears the in-memory program
 * log before and after each test. Each test fixes the clock with SetFixedClock so that file names
 * and stamps are predictable, and TearDown restores the clock. Write failures are provoked by
 * creating folders where the files would go.
 */
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "foundation/settings/uLogs.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class Logs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.isValid());
        // The Documents and Public overrides send every log file into Root, inside the temporary
        // directory.
        TPreferences::SetSpecialFolderOverrides(Root.filePath("Documents"), Root.filePath("Public"));
        // The program log stays in memory between tests; clearing it makes line counts start from
        // zero.
        ClearProgramLog();
    }
    void TearDown() override
    {
        TPreferences::ClearSpecialFolderOverrides();
        ResetClock();
        ClearProgramLog();
    }
    // The trailing slash lets tests append file names directly.
    QString Temp() const { return Root.filePath("Documents/Lynvale3/Temp/"); }

    static QByteArray ReadAll(const QString& fileName)
    {
        QFile f(fileName);
        // A marker string, not empty bytes, is returned so that a missing file cannot pass for an
        // empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir Root;
};

} // namespace

TEST_F(Logs, DailyLogsStartWithAMarkAndAnEmptyLineAndTakeOneLinePerEntry)
{
    SetFixedClock(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9)));
    EXPECT_EQ(ServerLogFileName(), Temp() + "lnv_serverlog_2025-03-07.txt");
    EXPECT_EQ(ErrorLogFileName(), Temp() + "lnv_errorlog_2025-03-07.txt");

    // Even an empty entry writes a line with the stamp and two blanks. The file begins once with
    // the leading bytes and CRLF; each entry is the stamp, two blanks, the text and CRLF, in
    // UTF-8.
    ServerLog("");
    ServerLog(QStringLiteral("--- Lynvale start, version \"3.50-7\""));
    // The new time is still 7 March, so this entry joins the same file.
    SetFixedClock(QDateTime(QDate(2025, 3, 7), QTime(23, 59, 59)));
    ServerLog(QStringLiteral("Grå hest lagret"));
    EXPECT_EQ(ReadAll(Temp() + "lnv_serverlog_2025-03-07.txt"),
              "\xEF\xBB\xBF\r\n"
              "2025-03-07 14:05:09  \r\n"
              "2025-03-07 14:05:09  --- Lynvale start, version \"3.50-7\"\r\n"
              + QStringLiteral("2025-03-07 23:59:59  Grå hest lagret\r\n").toUtf8());

    // After midnight the entries go to the next day's file.
    SetFixedClock(QDateTime(QDate(2025, 3, 8), QTime(0, 0, 1)));
    ServerLog("next day");
    ErrorLog("disk full");
    EXPECT_EQ(ReadAll(Temp() + "lnv_serverlog_2025-03-08.txt"), "\xEF\xBB\xBF\r\n2025-03-08 00:00:01  next day\r\n");
    EXPECT_EQ(ReadAll(Temp() + "lnv_errorlog_2025-03-08.txt"), "\xEF\xBB\xBF\r\n2025-03-08 00:00:01  disk full\r\n");
    // Nothing was sent to the error log on 7 March, so that day's file never appeared; a file is
    // made only when an entry is written to it.
    EXPECT_FALSE(QFile::exists(Temp() + "lnv_errorlog_2025-03-07.txt"));
}

TEST_F(Logs, AnEntryThatCannotBeWrittenIsLostWithoutDisturbingTheCaller)
{
    SetFixedClock(QDateTime(QDate(2025, 3, 7), QTime(8, 0)));
    TRecordingNotifier rec;
    // A folder where the files should be: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(Temp() + "lnv_serverlog_2025-03-07.txt"));
    ASSERT_TRUE(QDir().mkpath(Temp() + "lnv_errorlog_2025-03-07.txt"));
    ASSERT_TRUE(QDir().mkpath(Temp() + "ProgramLog.txt"));
    EXPECT_NO_THROW(ServerLog("lost"));
    EXPECT_NO_THROW(ErrorLog("lost"));
    EXPECT_NO_THROW(ProgramLog("kept in memory"));
    EXPECT_EQ(ProgramLogLines().size(), 1);
    EXPECT_TRUE(rec.Messages.isEmpty());
}

// Each level adds five blanks after the stamp's separating blank, so level 2 gives ten and a
// negative level adds none. The stamp is the system locale's short date and long time, and the
// file holds the lines in the local 8-bit encoding, joined and ended by CRLF.
TEST_F(Logs, ProgramLogIndentsFiveBlanksALevelAndRewritesTheWholeFile)
{
    const QDateTime moment(QDate(2025, 3, 7), QTime(9, 30, 15));
    SetFixedClock(moment);
    const QLocale locale = QLocale::system();
    const QString stamp = locale.toString(moment.date(), QLocale::ShortFormat) + " "
                          + locale.toString(moment.time(), QLocale::LongFormat);

    ProgramLog("Folders prepared");
    ProgramLogIndent(2, "x");
    ProgramLogIndent(-1, "negative level counts as none");
    const QStringList lines = ProgramLogLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], stamp + " Folders prepared");
    EXPECT_EQ(lines[1], stamp + " " + QString(10, u' ') + "x");
    EXPECT_EQ(lines[2], stamp + " negative level counts as none");
    EXPECT_EQ(QString::fromLocal8Bit(ReadAll(Temp() + "ProgramLog.txt")), lines.join("\r\n") + "\r\n");
}

namespace {
// The file's identity on disk: a file written anew (and renamed into place) gets another.
ino_t Inode(const QString& FileName)
{
    struct stat info {};
    // A failed stat gives 0, which the test treats as no file.
    return ::stat(QFile::encodeName(FileName).constData(), &info) == 0 ? info.st_ino : 0;
}
} // namespace

// Each line goes to the end of the one open file; a new run (or a removed file) starts the
// file again with the run's lines.
TEST_F(Logs, ProgramLogAppendsEachLineToTheOneOpenFile)
{
    SetFixedClock(QDateTime(QDate(2025, 3, 7), QTime(9, 30, 15)));
    const QString file = Temp() + "ProgramLog.txt";
    QDir().mkpath(Temp());
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("a line of the run before\r\n");
    }

    ProgramLog("first");
    const ino_t inode = Inode(file);
    ASSERT_NE(inode, ino_t(0));
    for (int i = 0; i < 50; ++i)
        ProgramLogIndent(1, QStringLiteral("line %1").arg(i));
    EXPECT_EQ(Inode(file), inode);
    const QStringList lines = ProgramLogLines();
    ASSERT_EQ(lines.size(), 51);
    // The earlier run's line is gone: the file holds only this run's 51 lines.
    EXPECT_EQ(QString::fromLocal8Bit(ReadAll(file)), lines.join("\r\n") + "\r\n");

    // After the file is removed, the next entry writes it again with every line of the run, not
    // only the newest.
    ASSERT_TRUE(QFile::remove(file));
    ProgramLog("after the file was removed");
    EXPECT_EQ(QString::fromLocal8Bit(ReadAll(file)), ProgramLogLines().join("\r\n") + "\r\n");

    // ClearProgramLog acts as a new run, and the file starts over holding only the next line.
    ClearProgramLog();
    ProgramLog("the next run");
    EXPECT_EQ(QString::fromLocal8Bit(ReadAll(file)), ProgramLogLines().join("\r\n") + "\r\n");
    EXPECT_EQ(ProgramLogLines().size(), 1);
}
