// The horse window's diary page and reset menu, offscreen: the tool bar's attributes, the
// lines inserted at the top, storing and loading, printing, and the four reset commands.
#include "HorsePagesTestSupport.h"
#include "common/TestFiles.h"
#include "foundation/ui/XMLRoutinesWidgets.h"
#include "horsewindows/frames/uDiaryToolBar.h"
#include "horsewindows/horse/HorseDiaryPage.h"
#include "nutrition/feedlists/uFeedList.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/horse/uHorse.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontComboBox>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Fixture for the diary page, with helpers that open a horse's window on that page and read the
// character format at a given text position.
class HorseDiaryPageTest : public THorsePagesTest {
protected:
    // The window of Horse on its diary page.
    THorseDiaryPage* DyOpen(THorse& Horse)
    {
        // PagesOpen can give no window, and the null then goes back to the caller, so every test
        // checks the page with ASSERT_NE before using it.
        TfrmHorse* w = PagesOpen(Horse);
        if (!w)
            return nullptr;
        // The diary button is clicked first, so the diary page is the one shown when Page(hpDiary)
        // is read. qobject_cast yields null if that page is not a THorseDiaryPage.
        PagesChild<QPushButton>(w, "btnDiary")->click();
        return qobject_cast<THorseDiaryPage*>(w->Page(hpDiary));
    }
    // The character format at Position of the editor's text.
    static QTextCharFormat DyFormatAt(QTextEdit* Editor, int Position)
    {
        QTextCursor c(Editor->document());
        // QTextCursor::charFormat gives the format of the character before the cursor, so the
        // cursor is put one past Position. For example, Position 3 in "abcxy" puts the cursor at 4
        // and reads the format of 'x'.
        c.setPosition(Position + 1);
        return c.charFormat();
    }
};

TEST_F(HorseDiaryPageTest, TheDiaryStartsInBlueInTheProgramsFontAtTenPointsOrMore)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Blue")));
    THorseDiaryPage* page = DyOpen(h);
    ASSERT_NE(page, nullptr);
    auto* StandardToolBar = page->Page()->findChild<TDiaryToolBar*>();
    auto* reDiary = PagesChild<QTextEdit>(page->Page(), "reDiary");
    QTextEdit* editor = reDiary;
    // The spin box's size is the reference: it must be at least 10, and the document's default
    // font must match it.
    const int size = StandardToolBar->FontSize->value();
    EXPECT_GE(size, 10);
    EXPECT_EQ(editor->document()->defaultFont().pointSize(), size);
    EXPECT_EQ(StandardToolBar->FontName->currentFont().family(), QApplication::font().family());
    EXPECT_EQ(editor->palette().color(QPalette::Text), QColor(Qt::blue));
    // Typed text shows in blue.
    editor->setFocus();
    // One character is typed so the viewport has drawn text to grab; an empty editor would show no
    // coloured pixels.
    QTest::keyClicks(editor, QStringLiteral("n"));
    const QImage shot = editor->viewport()->grab().toImage();
    bool blue = false;
    for (int y = 0; y < shot.height() && !blue; ++y)
        for (int x = 0; x < shot.width() && !blue; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // A pixel counts as blue when its blue is over 150 and its red and green are under
            // 100. One such pixel is enough, and both loops stop as soon as it is found.
            blue = c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    EXPECT_TRUE(blue);
}

TEST_F(HorseDiaryPageTest, BoldWithoutSelectionAppliesToTheNextTypedText)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Writer")));
    THorseDiaryPage* page = DyOpen(h);
    ASSERT_NE(page, nullptr);
    auto* StandardToolBar = page->Page()->findChild<TDiaryToolBar*>();
    auto* reDiary = PagesChild<QTextEdit>(page->Page(), "reDiary");
    QTextEdit* editor = reDiary;
    editor->setPlainText(QStringLiteral("abc"));
    editor->moveCursor(QTextCursor::End);
    editor->setFocus();
    // The caret sits at the end with nothing selected, so Bold changes only the text typed next.
    // Positions 3 and 4 ('x' and 'y') become bold, while position 1 ('b') keeps its old weight.
    StandardToolBar->BoldButton->click();
    QTest::keyClicks(editor, QStringLiteral("xy"));
    ASSERT_EQ(editor->toPlainText(), QStringLiteral("abcxy"));
    EXPECT_NE(DyFormatAt(editor, 1).fontWeight(), QFont::Bold);
    EXPECT_EQ(DyFormatAt(editor, 3).fontWeight(), QFont::Bold);
    EXPECT_EQ(DyFormatAt(editor, 4).fontWeight(), QFont::Bold);

    // With a selection, the selection changes.
    QTextCursor c(editor->document());
    c.setPosition(0);
    // The selection runs from 0 to 2, so 'a' and 'b' turn italic and 'c' at position 2 stays
    // upright.
    c.setPosition(2, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
    StandardToolBar->ItalicButton->click();
    EXPECT_TRUE(DyFormatAt(editor, 0).fontItalic());
    EXPECT_TRUE(DyFormatAt(editor, 1).fontItalic());
    EXPECT_FALSE(DyFormatAt(editor, 2).fontItalic());
}

TEST_F(HorseDiaryPageTest, FollowingTheSelectionChangesNoText)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Quiet")));
    THorseDiaryPage* page = DyOpen(h);
    ASSERT_NE(page, nullptr);
    auto* StandardToolBar = page->Page()->findChild<TDiaryToolBar*>();
    auto* reDiary = PagesChild<QTextEdit>(page->Page(), "reDiary");
    QTextEdit* editor = reDiary;
    editor->clear();
    QTextCursor c(editor->document());
    QTextCharFormat serif;
    // The two runs are "serif " at positions 0 to 5 (14 pt, bold) and "sans" at 6 to 9 (11 pt).
    serif.setFontFamilies({QStringLiteral("DejaVu Serif")});
    serif.setFontPointSize(14);
    serif.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("serif "), serif);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("DejaVu Sans")});
    plain.setFontPointSize(11);
    c.insertText(QStringLiteral("sans"), plain);
    // The modified flag is cleared, so any format written back by the tool bar would show here and
    // also in the HTML compared below.
    editor->document()->setModified(false);
    const QString before = editor->toHtml();

    // The caret moves between the two runs: the bar follows and writes nothing back.
    for (int position : {2, 8, 3, 9}) {
        QTextCursor at(editor->document());
        at.setPosition(position);
        editor->setTextCursor(at);
    }
    EXPECT_EQ(StandardToolBar->FontSize->value(), 11);
    EXPECT_FALSE(StandardToolBar->BoldButton->isChecked());
    EXPECT_EQ(editor->toHtml(), before);
    EXPECT_FALSE(editor->document()->isModified());
}

TEST_F(HorseDiaryPageTest, RationAddedToAnEmptyDiaryGivesItsLinesAndOneEmptyLine)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Fed")));
    THorseDiaryPage* page = DyOpen(h);
    ASSERT_NE(page, nullptr);
    auto* reDiary = PagesChild<QTextEdit>(page->Page(), "reDiary");
    auto* btnAddRation = PagesChild<QToolButton>(page->Page(), "btnAddRation");
    auto* btnAddDate = PagesChild<QToolButton>(page->Page(), "btnAddDate");
    reDiary->clear();
    reDiary->document()->setModified(false);
    QStringList lines;
    // These are the lines the ration button is expected to insert, so the test needs at least one.
    h.GetHorseFeedingInfo(lines);
    ASSERT_FALSE(lines.isEmpty());
    btnAddRation->click();
    // In an empty diary the lines are followed by one newline. For lines "A" and "B" the text
    // becomes "A\nB\n": the two lines and one empty line.
    EXPECT_EQ(reDiary->toPlainText(), lines.join(u'\n') + u'\n');
    EXPECT_TRUE(reDiary->document()->isModified());

    // Above existing text: the lines, an empty line, the old text.
    reDiary->setPlainText(QStringLiteral("Old note"));
    // The date button also inserts at the top. With one existing line, this gives exactly three
    // blocks: the date line, an empty line and the old note.
    btnAddDate->click();
    const QStringList shown = reDiary->toPlainText().split(u'\n');
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.at(0).startsWith(PagesText("NotesTxt") + u' '));
    EXPECT_EQ(shown.at(1), QString());
    EXPECT_EQ(shown.at(2), QStringLiteral("Old note"));
}

TEST_F(HorseDiaryPageTest, StoredDiaryKeepsItsBoldRunAndALegacyNoteShowsItsText)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Kept")));
    THorseDiaryPage* page = DyOpen(h);
    ASSERT_NE(page, nullptr);
    auto* reDiary = PagesChild<QTextEdit>(page->Page(), "reDiary");
    reDiary->clear();
    QTextCursor c(reDiary->document());
    c.insertText(QStringLiteral("plain "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("strong"), bold);
    reDiary->document()->setModified(true);
    TfrmHorse* w = PagesOpen(h);
    w->ControlsToHorse();
    QTextEdit back;
    // The stored diary is loaded into a separate editor to check the round trip. "plain " covers
    // positions 0 to 5, so position 8 is inside "strong" and must be bold, while position 1 must
    // not be.
    LoadRichEditFromStream(h.DiaryRTF(), &back);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("plain strong"));
    EXPECT_EQ(DyFormatAt(&back, 8).fontWeight(), QFont::Bold);
    EXPECT_NE(DyFormatAt(&back, 1).fontWeight(), QFont::Bold);

    auto legacy = MakeMare(QStringLiteral("Legacy"));
    // The expected text holds a tab, braces and non-ASCII letters, so loading the legacy note must
    // give these back as plain characters.
    legacy->DiaryRTF() = ReadFileIfAny(LYNVALE_FIXTURES_DIR "/legacy-note.rtf");
    THorse& old = PagesAdd(std::move(legacy), QStringLiteral("Old yard"));
    THorseDiaryPage* oldPage = DyOpen(old);
    ASSERT_NE(oldPage, nullptr);
    EXPECT_EQ(PagesChild<QTextEdit>(oldPage->Page(), "reDiary")->toPlainText(), QStringLiteral("Blakken: h\u00f8y 6 kg\nPris \u20ac12\tper s\u00e6kk {ok}"));
}

TEST_F(HorseDiaryPageTest, PrintingGivesAPdfTitledWithTheHorse)
{
    THorse& h = PagesAdd(MakeMare(QStringLiteral("Printed")));
    THorseDiaryPage* page = DyOpen(h);
    ASSERT_NE(page, nullptr);
    auto* StandardToolBar = page->Page()->findChild<TDiaryToolBar*>();
    auto* reDiary = PagesChild<QTextEdit>(page->Page(), "reDiary");
    reDiary->setPlainText(QStringLiteral("Shod today"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("diary.pdf"));
    // The program's shared printer is sent to a PDF file in the temporary directory, so nothing
    // goes to a real device.
    QPrinter& printer = ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    int asked = 0;
    // The printer question is replaced by one that counts its calls and accepts, and the click
    // must ask it exactly once.
    SetPrintDialogFunc([&asked](QPrinter*, QWidget*) {
        ++asked;
        return true;
    });
    StandardToolBar->btnPrintDiary->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(printer.docName(), PagesText("DiaryTxt") + QStringLiteral(": Printed"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The title as the PDF's document title, in UTF-16 with byte-order mark.
    QByteArray title("\xFE\xFF");
    for (QChar ch : PagesText("DiaryTxt") + QStringLiteral(": Printed")) {
        title.append(char(ch.unicode() >> 8));
        title.append(char(ch.unicode() & 0xFF));
    }
    // The title is searched for in the raw file bytes, inside the PDF's /Title entry.
    EXPECT_TRUE(bytes.contains("/Title (" + title + ")"));

    // A cancelled printer question prints nothing.
    SetPrintDialogFunc([](QPrinter*, QWidget*) { return false; });
    // When the question is cancelled, btnPrintDiaryClick returns false.
    EXPECT_FALSE(page->btnPrintDiaryClick());
}

TEST_F(HorseDiaryPageTest, ResetCommandsChangeTheRationAndShowTheirPage)
{
    struct TCase {
        const char* Action;
        THorsePage Page;
    } cases[] = {{"miResetFeedAmounts", hpAllocateFeed}, {"miResetFeedChoices", hpSelectFeeds}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Action);
        // The action name also serves as the horse's name and second argument, so each case works
        // on a horse of its own.
        THorse& h = PagesAdd(MakeMare(QString::fromLatin1(c.Action)), QString::fromLatin1(c.Action));
        TfrmHorse* w = PagesOpen(h);
        ASSERT_NE(w, nullptr);
        const int feeds = h.FeedList->Count();
        ASSERT_GT(feeds, 0);
        auto* action = PagesChild<QAction>(w, c.Action);
        ASSERT_NE(action, nullptr);
        auto* menu = qobject_cast<QMenu*>(action->parent());
        ASSERT_NE(menu, nullptr);
        // The menu's aboutToShow is emitted by hand, so whatever the menu sets up when it opens is
        // in place before the action's enabled state is checked.
        emit menu->aboutToShow();
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_TRUE(w->IsPageShown(c.Page));
        // Resetting the amounts keeps every feed but brings the total kilos to zero. Resetting the
        // choices empties the feed list.
        if (QLatin1String(c.Action) == QLatin1String("miResetFeedAmounts")) {
            EXPECT_EQ(h.FeedList->Count(), feeds);
            EXPECT_DOUBLE_EQ(h.FeedList->TotalKiloFeed(), 0);
        } else {
            EXPECT_EQ(h.FeedList->Count(), 0);
        }
    }
}

} // namespace
