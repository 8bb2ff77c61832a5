#include "foundation/report/heads/HtmlPageHeads.h"
#include "foundation/text/repair/RepairUtf8.h"

#include "common/RecordingNotifier.h"
#include "common/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RepairDoubleUtf8, RepairsDoubledLinesAndKeepsRightOnes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("names.txt"));
    // "Ã¸" written in UTF-8 is "ø" encoded twice; the second line is right already, the
    // third would not decode again.
    WriteFileBytes(file, "\xEF\xBB\xBF" "Bl\xC3\x83\xC2\xB8kk\r\nBl\xC3\xB8kk\r\n\xC3\x83 alone\r\n");
    EXPECT_TRUE(RepairDoubleUtf8File(file));
    EXPECT_EQ(ReadFileBytes(file), QByteArray("\xEF\xBB\xBF" "Bl\xC3\xB8kk\r\nBl\xC3\xB8kk\r\n\xC3\x83 alone\r\n"));

    TRecordingNotifier notifier;
    const QString missing = dir.filePath(QStringLiteral("none.txt"));
    EXPECT_FALSE(RepairDoubleUtf8File(missing));
    EXPECT_EQ(notifier.Messages, QStringList{QStringLiteral("File not found: ") + missing});
}

// A byte-order mark inside the text is a character like any other: a line that starts with
// one (or with one encoded twice) keeps it, and so does a second mark after the file's own.
TEST(RepairDoubleUtf8, KeepsByteOrderMarksInsideTheText)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("marks.txt"));
    const struct {
        QByteArray Before;
        QByteArray After;
    } cases[] = {
        {"one\r\n\xEF\xBB\xBFtwo\r\n", "one\r\n\xEF\xBB\xBFtwo\r\n"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "first\r\n", "\xEF\xBB\xBF\xEF\xBB\xBF" "first\r\n"},
        {"one\n\xC3\xAF\xC2\xBB\xC2\xBF" "Bl\xC3\x83\xC2\xB8kk\n", "one\n\xEF\xBB\xBF" "Bl\xC3\xB8kk\n"},
    };
    for (const auto& c : cases) {
        WriteFileBytes(file, c.Before);
        EXPECT_TRUE(RepairDoubleUtf8File(file));
        EXPECT_EQ(ReadFileBytes(file).toHex(' ').toStdString(), c.After.toHex(' ').toStdString());
    }
    EXPECT_EQ(RepairDoubleUtf8Line(QString::fromLatin1("\xEF\xBB\xBFx")), QStringLiteral("\uFEFFx"));
}

TEST(HtmlPageHeads, DeclareUtf8)
{
    for (const QString& head : {HtmlSimpleHead(), PlainHtmlPageHead()}) {
        EXPECT_TRUE(head.contains(QStringLiteral("utf-8"), Qt::CaseInsensitive)) << head.toStdString();
        EXPECT_FALSE(head.contains(QStringLiteral("8859"))) << head.toStdString();
        EXPECT_TRUE(head.contains(QStringLiteral("Arial")));
        EXPECT_TRUE(head.endsWith(QStringLiteral("<body bgcolor=\"#FFFFFF\">")) || head.endsWith(QStringLiteral("<body>")));
    }
}
