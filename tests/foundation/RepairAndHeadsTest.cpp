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

TEST(HtmlPageHeads, DeclareUtf8)
{
    for (const QString& head : {HtmlSimpleHead(), PlainHtmlPageHead()}) {
        EXPECT_TRUE(head.contains(QStringLiteral("utf-8"), Qt::CaseInsensitive)) << head.toStdString();
        EXPECT_FALSE(head.contains(QStringLiteral("8859"))) << head.toStdString();
        EXPECT_TRUE(head.contains(QStringLiteral("Arial")));
        EXPECT_TRUE(head.endsWith(QStringLiteral("<body bgcolor=\"#FFFFFF\">")) || head.endsWith(QStringLiteral("<body>")));
    }
}
