#include "foundation/ui/XMLRoutinesWidgets.h"
#include "common/TestFiles.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

}  // namespace

TEST(XmlStreams, Memos)
{
    QPlainTextEdit memo;
    LoadMemoFromUtf8Stream(QByteArray("Line one\r\nLine two \xC3\xA6\r\n\r\nLast"), &memo);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Line one\nLine two \u00e6\n\nLast"));
    EXPECT_EQ(memo.document()->blockCount(), 4);

    QByteArray stream("old content that must go");
    SaveMemoToUtf8Stream(&memo, stream);
    EXPECT_EQ(stream, QByteArray("Line one\r\nLine two \xC3\xA6\r\n\r\nLast"));

    LoadMemoFromUtf8Stream(QByteArray(), &memo);
    EXPECT_TRUE(memo.toPlainText().isEmpty());
    SaveMemoToUtf8Stream(&memo, stream);
    EXPECT_TRUE(stream.isEmpty());
}

TEST(XmlStreams, RichTextRoundTripKeepsFormatting)
{
    QTextEdit source;
    source.setPlainText(QStringLiteral("Plain "));
    QTextCursor cursor(source.document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("bold & <b>\u00e6</b>"), bold);

    QByteArray stream;
    SaveRichEditToStream(stream, &source);
    ASSERT_FALSE(stream.isEmpty());

    QTextEdit target;
    LoadRichEditFromStream(stream, &target);
    EXPECT_EQ(target.toPlainText(), QStringLiteral("Plain bold & <b>\u00e6</b>"));
    QTextCursor check(target.document());
    check.setPosition(8);  // inside "bold"
    EXPECT_EQ(check.charFormat().fontWeight(), QFont::Bold);
    check.setPosition(3);  // inside "Plain"
    EXPECT_NE(check.charFormat().fontWeight(), QFont::Bold);
}

TEST(XmlStreams, LegacyRtfShowsItsTextAndOtherTextIsLiteral)
{
    QTextEdit edit;
    LoadRichEditFromStream(ReadFileIfAny(LYNVALE_FIXTURES_DIR "/legacy-note.rtf"), &edit);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Blakken: h\u00f8y 6 kg\nPris \u20ac12\tper s\u00e6kk {ok}"));

    // The mark is case-sensitive: a text beginning "{\RTF" is shown as it is.
    LoadRichEditFromStream(QByteArray("{\\RTF1 not rich}"), &edit);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("{\\RTF1 not rich}"));

    // A plain note that happens to hold markup is not taken for HTML.
    LoadRichEditFromStream(QByteArray("Give <b>2 kg</b> & water\r\nDaily"), &edit);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Give <b>2 kg</b> & water\nDaily"));

    LoadRichEditFromStream(QByteArray(), &edit);
    EXPECT_TRUE(edit.toPlainText().isEmpty());
}

