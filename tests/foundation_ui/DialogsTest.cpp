/*
 * Tests of the program's widget helpers: question dialogs, name checks, file helpers, clipboard
 * output, opening addresses, focus and ending the program. A modal dialog blocks its caller inside
 * its own event loop, so each dialog test first creates a TModalAnswerer, which presses a named
 * button or Escape, or a TModalKeyPress. It then calls the dialog and checks both the returned
 * result and what the answerer saw. Two tests install their own language organizer through
 * GLanguageOrganizer() and reset it at the end, so later tests read the default texts again.
 * TRecordingNotifier collects the messages the helpers report, and the clipboard tests set
 * TPreferences folder overrides and clear them again before checking the clipboard.
 */
#include "common/TestFiles.h"
#include "common/ui/ModalAnswerer.h"
#include "common/RecordingNotifier.h"
#include "foundation/ui/VCLRoutinesWidgets.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/translation/TranslatedMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Presses Key (with Modifiers) on the next modal box; a box the key leaves open goes after
// half a second, and the box's result tells.
class TModalKeyPress {
public:
    // The timer fires every 10 ms, but only while an event loop runs, which here is the dialog's
    // own exec. The first time a QDialog is the active modal widget, the key is pressed once. If
    // that box is still open after more than 50 polls (50 × 10 ms, about half a second), it is
    // ended. With no box at all, polling stops after more than 500 polls, about five seconds.
    explicit TModalKeyPress(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        // The lambda captures this, so the object must outlive the dialog call; the timer is a
        // member and stops with the object.
        QObject::connect(&FTimer, &QTimer::timeout, [this, Key, Modifiers] {
            // qobject_cast gives null both when no modal widget is active and when it is not a
            // QDialog; a QMessageBox counts as a QDialog.
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Pressed keeps this to a single key per object, even if the box stays open after the
            // key.
            if (box && !Pressed) {
                Pressed = true;
                // Makes the box the active window first, so the key reaches it as a user's key
                // would in the active window.
                QApplication::setActiveWindow(box);
                QTest::keyClick(box, Key, Modifiers);
            } else if (box && ++FPolls > 50) {
                // Ends the modal loop with -1, a value the buttons in these tests do not return,
                // so a key that left the box open shows as a wrong result instead of a hanging
                // test.
                box->done(-1);
            } else if (!box && ++FPolls > 500) {
                // Stopping the timer ends polling when no box ever appears.
                FTimer.stop();
            }
        });
        // 10 ms is the poll interval that the 50 and 500 limits above are counted in.
        FTimer.start(10);
    }
    // Read by tests to confirm that the answer came from the key sent and not from the box being
    // ended.
    bool Pressed = false;

private:
    QTimer FTimer;
    int FPolls = 0;
};

// Returns "<missing>" when the file cannot be opened, so a check for any expected content fails
// with a readable value.
QByteArray ReadAll(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}


// Receives the addresses handed to the desktop.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses are appended in the order they are opened. setUrlHandler names the slot as a
    // string, so Open must be a slot, which needs Q_OBJECT and the moc include at the end of the
    // file.
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl& url) { Urls << url; }
};

} // namespace

// Escape answers No on a yes/no box, Cancel on boxes that have Cancel, and Close on the Continue
// box.
TEST(QuestionDialogs, ReturnTheResultOfTheButtonPressed)
{
    using TDialog = std::function<int()>;
    const TDialog yesNo = [] { return YesNoDialog("Horse", "Delete?", "Delete Balder?"); };
    const TDialog yesCancel = [] { return YesCancelDialog("Horse", "Save?", "Save Balder?"); };
    // Both the caption and the informative text here are passed as keys; a key with a translation
    // is shown translated.
    const TDialog yesNoCancel = [] { return YesNoCancelDialog("HorseTxt", "", "SaveTxt"); };
    const TDialog goOn = [] { return ContinueDialog("", "Offline", "Working offline"); };
    struct TCase {
        const char* What;
        TDialog Dialog;
        QString Press;   // empty: Escape
        int Expected;
    };
    // An empty Press means the answerer sends Escape instead of clicking a button.
    const QList<TCase> cases = {
        {"yes/no: yes", yesNo, TranslateText("YesTxt"), mrYes},
        {"yes/no: no", yesNo, TranslateText("NoTxt"), mrNo},
        {"yes/no: escape", yesNo, "", mrNo},
        {"yes/cancel: yes", yesCancel, TranslateText("YesTxt"), mrYes},
        {"yes/cancel: cancel", yesCancel, TranslateText("CancelTxt"), mrCancel},
        {"yes/cancel: escape", yesCancel, "", mrCancel},
        {"yes/no/cancel: yes", yesNoCancel, TranslateText("YesTxt"), mrYes},
        {"yes/no/cancel: no", yesNoCancel, TranslateText("NoTxt"), mrNo},
        {"yes/no/cancel: cancel", yesNoCancel, TranslateText("CancelTxt"), mrCancel},
        {"yes/no/cancel: escape", yesNoCancel, "", mrCancel},
        {"continue: pressed", goOn, TranslateText("ContinueTxt"), mrClose},
        {"continue: escape", goOn, "", mrClose},
    };
    for (const TCase& c : cases) {
        // Created before the call because the dialog does not return until it is answered.
        TModalAnswerer answer(c.Press);
        EXPECT_EQ(c.Dialog(), c.Expected) << c.What;
        EXPECT_TRUE(answer.Seen.Shown) << c.What;
        // ButtonFound confirms that the button named by Press existed, so the result comes from
        // that button.
        EXPECT_TRUE(answer.Seen.ButtonFound) << c.What;
    }
}

TEST(QuestionDialogs, ShowTranslatedButtonsInOrderAndTheTextsWhereTheyBelong)
{
    {
        TModalAnswerer answer(TranslateText("NoTxt"));
        YesNoDialog("Stable", "Remove the stable?", "North yard has 4 horses <b>today</b>");
        EXPECT_EQ(answer.Seen.WindowTitle, "Stable");
        EXPECT_EQ(answer.Seen.Text, "Remove the stable?");
        // Markup in the informative text is passed through as written.
        EXPECT_EQ(answer.Seen.InformativeText, "North yard has 4 horses <b>today</b>");
        EXPECT_EQ(answer.Seen.Buttons, (QStringList{TranslateText("YesTxt"), TranslateText("NoTxt")}));
    }
    {
        TModalAnswerer answer(TranslateText("CancelTxt"));
        // A caption key with no translation is shown as written, while the informative text key is
        // translated.
        YesNoCancelDialog("NoSuchCaptionKeyTxt", "Feed list", "SaveChangedDataTxt");
        EXPECT_EQ(answer.Seen.WindowTitle, "NoSuchCaptionKeyTxt");
        EXPECT_EQ(answer.Seen.Text, "Feed list");
        EXPECT_EQ(answer.Seen.InformativeText, TranslateText("SaveChangedDataTxt"));
        EXPECT_EQ(answer.Seen.Buttons, (QStringList{TranslateText("YesTxt"), TranslateText("NoTxt"),
                                                    TranslateText("CancelTxt")}));
    }
    {
        TModalAnswerer answer(TranslateText("ContinueTxt"));
        ContinueDialog("", "", "Only text");
        // An empty caption falls back to the translation of "LynvaleTxt".
        EXPECT_EQ(answer.Seen.WindowTitle, TranslateText("LynvaleTxt"));
        EXPECT_EQ(answer.Seen.Text, "Only text");
        EXPECT_EQ(answer.Seen.Buttons, QStringList{TranslateText("ContinueTxt")});
    }
}

TEST(QuestionDialogs, ButtonsAndCaptionKeysFollowTheActiveLanguage)
{
    // Country 44 holds the full set of texts and country 47 only some, and 47 is made active. A
    // text missing from the active country is then taken from country 44, as the checks below
    // show.
    auto organizer = std::make_unique<TLanguageOrganizer>();
    TLanguageTranslation& en = organizer->AddCountry(44);
    en.Add("YesTxt", "Yes");
    en.Add("NoTxt", "No");
    en.Add("CancelTxt", "Cancel");
    en.Add("ContinueTxt", "Continue");
    en.Add("LynvaleTxt", "Lynvale");
    TLanguageTranslation& nb = organizer->AddCountry(47);
    nb.Add("YesTxt", "Ja");
    nb.Add("NoTxt", "Nei");
    nb.Add("FeedListTxt", "Fôrliste");
    nb.Add("SaveChangedDataTxt", "Lagre endrede data");
    organizer->SetActiveCountry(47);
    // The global organizer takes ownership; the reset at the end of the test restores the default
    // texts.
    GLanguageOrganizer() = std::move(organizer);

    {
        TModalAnswerer answer("Nei");
        EXPECT_EQ(YesNoCancelDialog("FeedListTxt", "Høy og kraftfôr", "SaveChangedDataTxt"), mrNo);
        EXPECT_EQ(answer.Seen.WindowTitle, QStringLiteral("Fôrliste"));
        EXPECT_EQ(answer.Seen.Text, QStringLiteral("Høy og kraftfôr"));
        EXPECT_EQ(answer.Seen.InformativeText, "Lagre endrede data");
        // Cancel has no Norwegian text here: the English one shows.
        EXPECT_EQ(answer.Seen.Buttons, (QStringList{"Ja", "Nei", "Cancel"}));
    }
    {
        // "ContinueTxt" and "LynvaleTxt" exist only for country 44, so the English words show.
        TModalAnswerer answer("Continue");
        EXPECT_EQ(ContinueDialog("", "", "Offline"), mrClose);
        EXPECT_EQ(answer.Seen.WindowTitle, "Lynvale");
        EXPECT_EQ(answer.Seen.Buttons, QStringList{"Continue"});
    }
    GLanguageOrganizer().reset();
}

// Each button of a question has a letter no other button of it has, and Alt with that
// letter presses it; a caption's own "&" stays a character.
TEST(QuestionDialogs, EveryButtonHasALetterOfItsOwnThatPressesIt)
{
    auto organizer = std::make_unique<TLanguageOrganizer>();
    TLanguageTranslation& en = organizer->AddCountry(44);
    en.Add("YesTxt", "Yes");
    // The "&" in this caption must stay a visible character and not become a mnemonic marker.
    en.Add("NoTxt", "No & never");
    en.Add("CancelTxt", "Cancel");
    organizer->SetActiveCountry(44);
    GLanguageOrganizer() = std::move(organizer);
    {
        TModalAnswerer answer("Cancel");
        EXPECT_EQ(YesNoCancelDialog("HorseTxt", "", "SaveTxt"), mrCancel);
        EXPECT_EQ(answer.Seen.Buttons, (QStringList{"Yes", "No & never", "Cancel"}));
        ASSERT_EQ(answer.Seen.Letters.size(), 3);
        // Each letter here is its caption's first letter, lower case; none of the three repeats
        // another.
        EXPECT_EQ(answer.Seen.Letters, (QList<QChar>{u'y', u'n', u'c'}));
    }
    // Alt and the letter of each button press it.
    const struct {
        Qt::Key Key;
        int Expected;
    } cases[] = {{Qt::Key_Y, mrYes}, {Qt::Key_N, mrNo}, {Qt::Key_C, mrCancel}};
    for (const auto& c : cases) {
        // Alt plus the letter reaches the box through TModalKeyPress, and the dialog's result
        // shows which button it pressed.
        const TModalKeyPress press(c.Key, Qt::AltModifier);
        EXPECT_EQ(YesNoCancelDialog("HorseTxt", "", "SaveTxt"), c.Expected) << char(c.Key);
    }
    GLanguageOrganizer().reset();
}

TEST(QuestionDialogs, WidgetNotifierAnswersThroughTheDialogs)
{
    // The notifier maps each TDialogKind to one of the dialogs and its modal result to a
    // TDialogAnswer.
    TWidgetUserNotifier notifier;
    struct TCase {
        TDialogKind Kind;
        QString Press;
        TDialogAnswer Expected;
    };
    const QList<TCase> cases = {
        {TDialogKind::YesNo, TranslateText("YesTxt"), TDialogAnswer::Yes},
        {TDialogKind::YesNo, TranslateText("NoTxt"), TDialogAnswer::No},
        {TDialogKind::YesCancel, TranslateText("CancelTxt"), TDialogAnswer::Cancel},
        {TDialogKind::YesNoCancel, TranslateText("NoTxt"), TDialogAnswer::No},
        {TDialogKind::YesNoCancel, "", TDialogAnswer::Cancel},
        {TDialogKind::Continue, TranslateText("ContinueTxt"), TDialogAnswer::Ok},
        {TDialogKind::ContinueCancel, TranslateText("ContinueTxt"), TDialogAnswer::Ok},
        {TDialogKind::ContinueCancel, TranslateText("CancelTxt"), TDialogAnswer::Cancel},
        {TDialogKind::ContinueCancel, "", TDialogAnswer::Cancel},
    };
    for (const TCase& c : cases) {
        TModalAnswerer answer(c.Press);
        // The caption is passed through as the window title unchanged.
        EXPECT_EQ(notifier.Ask(c.Kind, "Horse", "Keep Balder?"), c.Expected);
        EXPECT_EQ(answer.Seen.WindowTitle, "Horse");
    }
    // ShowMessage's box is answered by its "OK" button, and the markup in the message reaches the
    // box's text as written.
    TModalAnswerer ok("OK");
    notifier.ShowMessage("Saved <i>all</i>");
    EXPECT_EQ(ok.Seen.Text, "Saved <i>all</i>");
    EXPECT_TRUE(ok.Seen.ButtonFound);
}

// A question whose Yes gives something up (closing without the user's data saved): Return
// and Escape answer No, only pressing Yes answers Yes.
TEST(QuestionDialogs, AYesThatGivesSomethingUpIsNeverTheDefault)
{
    TWidgetUserNotifier notifier;
    {
        TModalAnswerer answer(TranslateText("YesTxt"));
        // Pressing Yes explicitly still answers Yes, and the buttons keep the order Yes, No.
        EXPECT_EQ(notifier.Ask(TDialogKind::YesNoDefaultNo, "Lynvale", "Close without saving?"), TDialogAnswer::Yes);
        EXPECT_EQ(answer.Seen.Buttons, (QStringList{TranslateText("YesTxt"), TranslateText("NoTxt")}));
    }
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // Neither Return nor Escape may reach Yes.
        const TModalKeyPress press(key);
        EXPECT_EQ(notifier.Ask(TDialogKind::YesNoDefaultNo, "Lynvale", "Close without saving?"), TDialogAnswer::No)
            << key;
        // This confirms that the No came from the key itself.
        EXPECT_TRUE(press.Pressed);
    }
}

TEST(NameChecks, IllegalCharactersAreReportedInOrderOfOccurrence)
{
    // Collects the messages the name check reports while it lives.
    TRecordingNotifier rec;
    // Spaces, "|", parentheses and letters beyond ASCII are all accepted, and nothing is reported.
    EXPECT_TRUE(CheckIllegalNameChars("Balder | Brun (2019) æøå"));
    EXPECT_TRUE(rec.Messages.isEmpty());

    EXPECT_FALSE(CheckIllegalNameChars("ration.xml"));
    ASSERT_EQ(rec.Messages.size(), 1);
    // The message is the translated label, ": ", the name, CRLF, each refused character followed
    // by a space, two more spaces and the translated hint. For "ration.xml" that gives ".   ".
    EXPECT_EQ(rec.Messages[0], TranslateText("IllegalNameTxt") + ": ration.xml\r\n.   "
                                   + TranslateText("IllegalTxt"));

    EXPECT_FALSE(CheckIllegalNameChars("a/b:c/d"));
    // Characters are listed in the order they occur, repeats included: "a/b:c/d" gives "/ : /" and
    // then the trailing spaces.
    EXPECT_TRUE(rec.Messages[1].contains("\r\n/ : /   "));
    // Each character of this set alone makes a name fail.
    for (const QChar c : QStringLiteral("\"$%&*+,./:;<>?\\"))
        EXPECT_FALSE(CheckIllegalNameChars(QString("x") + c)) << QString(c).toStdString();
}

TEST(NameChecks, ReplaceTurnsIllegalCharactersIntoUnderscores)
{
    // Each refused character becomes one underscore; "|" is left as it is.
    EXPECT_EQ(ReplaceIllegalNameChars("a/b:c"), "a_b_c");
    EXPECT_EQ(ReplaceIllegalNameChars("a|b"), "a|b");
    // "." "<" ">" "?" each turn into "_", giving "Hest 1_2 _ny__".
    EXPECT_EQ(ReplaceIllegalNameChars("Hest 1.2 <ny>?"), "Hest 1_2 _ny__");
    // A slash-like character outside ASCII is not in the refused set and stays.
    EXPECT_EQ(ReplaceIllegalNameChars(QString::fromUtf8("Grå\u2215hest")), QString::fromUtf8("Grå\u2215hest"));
}

TEST(FileHelpers, RenameChangesTheFileNameOnlyAndReportsFailures)
{
    // The temporary folder and everything in it are removed when root goes out of scope.
    QTemporaryDir root;
    // The folder's own name holds the text too; it must stay as it is.
    const QString folder = root.filePath("old_data");
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteFileBytes(folder + "/old_stable.xml", "a");
    WriteFileBytes(folder + "/horse_old_old.xml", "b");
    WriteFileBytes(folder + "/other.xml", "c");
    WriteFileBytes(folder + "/new_taken.xml", "kept");
    WriteFileBytes(folder + "/old_taken.xml", "d");
    TRecordingNotifier rec;

    // "horse_old_old" becoming "horse_new_old" shows that only the first occurrence in a file name
    // is replaced, and the folder name "old_data" is left untouched.
    RenameFilesContaining(folder, "old", "new");

    EXPECT_EQ(ReadAll(folder + "/new_stable.xml"), "a");
    EXPECT_EQ(ReadAll(folder + "/horse_new_old.xml"), "b");
    EXPECT_EQ(ReadAll(folder + "/other.xml"), "c");
    EXPECT_TRUE(QDir(folder).exists());
    // A target that exists is not overwritten; the failure is reported.
    EXPECT_EQ(ReadAll(folder + "/new_taken.xml"), "kept");
    EXPECT_EQ(ReadAll(folder + "/old_taken.xml"), "d");
    ASSERT_EQ(rec.Messages.size(), 1);
    // The failure message is the translated error words, CRLF and the full path of the file that
    // stayed.
    EXPECT_EQ(rec.Messages[0], TranslateText("ErrorTxt") + " " + TranslateText("RenamingIllegalTxt")
                                   + "\r\n" + folder + "/old_taken.xml");

    // A new text with a folder separator cannot move a file elsewhere.
    RenameFilesContaining(folder, "other", "../escaped");
    EXPECT_EQ(ReadAll(folder + "/other.xml"), "c");
    EXPECT_FALSE(QFile::exists(root.filePath("escaped.xml")));
    // The refused rename is reported as one more message.
    EXPECT_EQ(rec.Messages.size(), 2);

    // A folder that does not exist reports nothing.
    RenameFilesContaining(root.filePath("missing"), "a", "b");
    EXPECT_EQ(rec.Messages.size(), 2);
}

TEST(FileHelpers, ForceFolderCreatesParentsAndReportsWhatItCannotCreate)
{
    QTemporaryDir root;
    TRecordingNotifier rec;
    // All missing parents are created in one call, and an empty path neither creates nor reports
    // anything.
    ForceFolder(root.filePath("a/b/c"));
    EXPECT_TRUE(QDir(root.filePath("a/b/c")).exists());
    ForceFolder("");
    EXPECT_TRUE(rec.Messages.isEmpty());

    WriteFileBytes(root.filePath("file"), "x");
    // A path under an existing file cannot be created; the report is an untranslated text followed
    // by the path and CRLF.
    ForceFolder(root.filePath("file/sub"));
    ASSERT_EQ(rec.Messages.size(), 1);
    EXPECT_EQ(rec.Messages[0], "Error creating folder\r\n" + root.filePath("file/sub") + "\r\n");
}

TEST(FileHelpers, TextFileRoutines)
{
    QTemporaryDir root;
    const QString name = root.filePath("notes.txt");
    WriteFileBytes(name, QStringLiteral("første\nandre\r\ntredje").toUtf8());
    // The result is the file name, CRLF and the text exactly as stored, and a missing file gives
    // an empty string.
    EXPECT_EQ(FileNameAndText(name), name + "\r\n" + QStringLiteral("første\nandre\r\ntredje"));
    EXPECT_EQ(FileNameAndText(root.filePath("none.txt")), "");

    // The resaved file gets a byte-order mark, and every line end, including a new last one,
    // becomes CRLF.
    ResaveAsUtf8File(name);
    EXPECT_EQ(ReadAll(name), "\xEF\xBB\xBF" + QStringLiteral("første\r\nandre\r\ntredje\r\n").toUtf8());
    ResaveAsUtf8File(name); // a byte-order mark is not doubled
    EXPECT_EQ(ReadAll(name), "\xEF\xBB\xBF" + QStringLiteral("første\r\nandre\r\ntredje\r\n").toUtf8());

    TRecordingNotifier rec;
    // A missing file is reported by path and not created.
    ResaveAsUtf8File(root.filePath("none.txt"));
    EXPECT_EQ(rec.Messages, QStringList{"File not found: " + root.filePath("none.txt")});

    // Lines are copied byte for byte, whatever their encoding.
    const QString source = root.filePath("legacy.txt");
    WriteFileBytes(source, "Hest\xE6\nline2\rline3");
    CopyTextFileLines(source, root.filePath("copy.txt"));
    // LF, a lone CR and an unterminated last line all come out as CRLF, and the non-ASCII byte is
    // copied unchanged.
    EXPECT_EQ(ReadAll(root.filePath("copy.txt")), "Hest\xE6\r\nline2\r\nline3\r\n");
    // A missing source throws, and no target file is left behind.
    EXPECT_THROW(CopyTextFileLines(root.filePath("none.txt"), root.filePath("c2.txt")), ELynvaleException);
    EXPECT_FALSE(QFile::exists(root.filePath("c2.txt")));
}

// A short message keeps its box's title whole: the box leaves room for the title beside the
// window's icon and its three title bar buttons.
TEST(Dialogs, AShortMessageBoxIsAsWideAsItsTitle)
{
    TModalAnswerer answer(QStringLiteral("OK"));
    ShowClassicMessage(QStringLiteral("Skriver ut..."));
    ASSERT_TRUE(answer.Seen.Shown);
    QFont bold = QApplication::font("QMessageBox");
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // One title bar unit is the larger of the style's title bar height and the bold font's height
    // plus 4.
    const int bar = std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), metrics.height() + 4);
    // Four units leave room for the icon and the three title bar buttons beside the title.
    EXPECT_GE(answer.Seen.Width, metrics.horizontalAdvance(answer.Seen.WindowTitle) + 4 * bar);
}

TEST(Clipboard, HtmlFormatHasTheFixedHeaderAndTheUtf8Bytes)
{
    const QByteArray data = HtmlClipboardData("abc");
    // The header is always 105 bytes: 13 for the version line, 22 for StartHTML, 20 for EndHTML,
    // 26 for StartFragment and 24 for EndFragment. Each offset is written with ten digits.
    EXPECT_EQ(data.size(), 108);
    EXPECT_EQ(data, "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000108\r\n"
                    "StartFragment:0000000105\r\nEndFragment:0000000108\r\nabc");
    // Offsets count UTF-8 bytes, so "æ", two bytes, ends at 107.
    EXPECT_EQ(HtmlClipboardData(QStringLiteral("æ")).size(), 105 + 2);
}

TEST(Clipboard, HtmlIsSavedToTheTempFolderAndPutOnTheClipboardInBothForms)
{
    QTemporaryDir root;
    // The overrides move TempFolder() into the temporary folder; they are cleared before the
    // clipboard checks so later tests see the defaults.
    TPreferences::SetSpecialFolderOverrides(root.filePath("Documents"), root.filePath("Public"));
    const QString html = QStringLiteral("<b>Fôr</b>");
    HtmlFileToClipboard(html);
    // The saved file is UTF-8 with a byte-order mark and a closing CRLF.
    EXPECT_EQ(ReadAll(TPreferences::TempFolder() + "HTMLToClipboard.html"),
              "\xEF\xBB\xBF" + html.toUtf8() + "\r\n");
    TPreferences::ClearSpecialFolderOverrides();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->html(), html);
    // The custom clipboard format holds exactly the header-wrapped bytes of the same HTML.
    EXPECT_EQ(data->data(HtmlClipboardFormat), HtmlClipboardData(html));
}

// A report page with the classic head: its bytes are UTF-8 and the copy says so, and a
// text editor or a spreadsheet gets the text, a line per row, the cells apart by tabs.
TEST(Clipboard, HtmlGoesOutAsUtf8WithItsPlainTextBeside)
{
    QTemporaryDir root;
    TPreferences::SetSpecialFolderOverrides(root.filePath("Documents"), root.filePath("Public"));
    const QString html = QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>"
        "<body><h3>Bella&nbsp;- behov</h3><table><tr><th>N\u00e6ringsstoff</th><th>Behov</th></tr>"
        "<tr><td>Energi</td><td>65.3 MJ</td></tr><tr><td colspan=\"2\">Kalsium<br>mangler</td></tr></table>"
        "<p>Fra &lt;stallen&gt;</p></body></html>");
    HtmlFileToClipboard(html);
    TPreferences::ClearSpecialFolderOverrides();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The declared character set in the head is rewritten to utf-8 to match the bytes.
    EXPECT_TRUE(data->html().contains(QStringLiteral("content=\"text/html; charset=utf-8\"")));
    EXPECT_FALSE(data->html().contains(QStringLiteral("iso-8859-1")));
    EXPECT_TRUE(data->html().contains(QStringLiteral("N\u00e6ringsstoff")));
    EXPECT_EQ(data->data(HtmlClipboardFormat), HtmlClipboardData(data->html()));
    // In the plain text, "&nbsp;" becomes a space, cells are joined by tabs, rows by newlines,
    // "<br>" becomes a space and entities are decoded.
    EXPECT_EQ(data->text(), QStringLiteral("Bella - behov\nN\u00e6ringsstoff\tBehov\nEnergi\t65.3 MJ\n"
                                           "Kalsium mangler\nFra <stallen>"));

    // A head that declares its set in the short form, and one that declares none.
    EXPECT_EQ(HtmlDeclaringUtf8(QStringLiteral("<head><META CHARSET='windows-1252'></head>")),
              QStringLiteral("<head><META CHARSET='utf-8'></head>"));
    // "charset=" outside a meta tag is not rewritten.
    EXPECT_EQ(HtmlDeclaringUtf8(QStringLiteral("<p>charset=latin1</p>")), QStringLiteral("<p>charset=latin1</p>"));
}

// Reports lay their tables out in an outer table: the plain text still has a line per
// innermost row, not a whole nested table on the outer row's one line.
TEST(Clipboard, PlainTextOfNestedTablesHasALinePerInnermostRow)
{
    const QString html = QStringLiteral(
        "<table><tr><td><b>Rasjon</b><table><tr><th>F\u00f4r</th><th>kg</th></tr>"
        "<tr><td>H\u00f8y</td><td>7.50</td></tr></table></td>"
        "<td><table><tr><th>N\u00e6ringsstoff</th><th>Dekning</th></tr><tr><td>Energi</td><td>102 %</td></tr>"
        "<tr><td>Kalsium</td><td><table><tr><td>Ca</td><td>41 g</td></tr></table></td></tr></table></td></tr>"
        "<tr><td>Sum</td><td>2 f\u00f4rmidler</td></tr></table>");
    // Each innermost row becomes its own line, and the outer cell's loose text "Rasjon" gets a
    // line of its own.
    EXPECT_EQ(HtmlPlainText(html).split(u'\n'),
              QStringList({QStringLiteral("Rasjon"), QStringLiteral("F\u00f4r\tkg"), QStringLiteral("H\u00f8y\t7.50"),
                           QStringLiteral("N\u00e6ringsstoff\tDekning"), QStringLiteral("Energi\t102 %"),
                           QStringLiteral("Kalsium"), QStringLiteral("Ca\t41 g"),
                           QStringLiteral("Sum\t2 f\u00f4rmidler")}));
}

TEST(Clipboard, TextIsPutOnTheClipboardAndShown)
{
    TRecordingNotifier rec;
    CopyTextToClipboardAndShow("Balder 450 kg");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Balder 450 kg");
    // The text is also reported once as a message.
    EXPECT_EQ(rec.Messages, QStringList{"Balder 450 kg"});
}

TEST(Clipboard, EnlargedImageOnlyForAPictureAndAPositiveFactor)
{
    QGuiApplication::clipboard()->setText("untouched");
    QLabel empty;
    CopyEnlargedImageToClipboard(&empty, 3);
    QPixmap picture(10, 4);
    picture.fill(Qt::red);
    QLabel image;
    image.setPixmap(picture);
    CopyEnlargedImageToClipboard(&image, 0);
    // Neither a label without a picture nor a factor of 0 replaced the text put there first.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "untouched");

    CopyEnlargedImageToClipboard(&image, 3);
    const QImage copied = QGuiApplication::clipboard()->image();
    // 10 × 4 scaled by 3 gives 30 × 12, and the red bottom-right pixel at (29, 11) shows that the
    // whole picture was scaled.
    EXPECT_EQ(copied.size(), QSize(30, 12));
    EXPECT_EQ(copied.pixelColor(29, 11), QColor(Qt::red));
}

TEST(Clipboard, BrowserImageIsCopiedSavedAndAnnouncedWhenADocumentIsShown)
{
    QTemporaryDir root;
    TRecordingNotifier rec;
    QTextBrowser browser;
    browser.resize(200, 100);
    CopyBrowserImageToClipboard(&browser, root.filePath("none.jpg"));
    EXPECT_TRUE(rec.Messages.isEmpty());
    // With no document shown, nothing is copied, saved or reported.
    EXPECT_FALSE(QFile::exists(root.filePath("none.jpg")));

    WriteFileBytes(root.filePath("page.html"), "<html><body><h1>Ration</h1></body></html>");
    browser.setSource(QUrl::fromLocalFile(root.filePath("page.html")));
    CopyBrowserImageToClipboard(&browser, root.filePath("page.jpg"));
    EXPECT_EQ(rec.Messages, QStringList{TranslateText(QStringLiteral("PictureCopiedToClipboardTxt"))});
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(200, 100));
    // The image taken is the browser's own size, 200 × 100, both on the clipboard and in the saved
    // file.
    EXPECT_EQ(QImage(root.filePath("page.jpg")).size(), QSize(200, 100));
}

TEST(Browser, WebAndMailAddressesOpenAsGivenAndAnythingElseAsAFile)
{
    TUrlCatcher catcher;
    // Handlers route every opened address to the catcher, so nothing is opened on the desktop;
    // they are removed before the checks.
    for (const char* scheme : {"https", "http", "mailto", "file"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    TOpenDefaultBrowser::Open("https://example.org/manual?x=1");
    TOpenDefaultBrowser::Open("mailto:a@example.org");
    TOpenDefaultBrowser::Open("/tmp/report file.html");
    TOpenDefaultBrowser::Open("javascript:alert(1)");
    for (const char* scheme : {"https", "http", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
    ASSERT_EQ(catcher.Urls.size(), 4);
    EXPECT_EQ(catcher.Urls[0], QUrl("https://example.org/manual?x=1"));
    EXPECT_EQ(catcher.Urls[1], QUrl("mailto:a@example.org"));
    // A plain path is turned into a file address, and its space is kept.
    EXPECT_EQ(catcher.Urls[2], QUrl::fromLocalFile("/tmp/report file.html"));
    // A scheme outside web, mail and file addresses is not passed on as given but opened as a
    // local file address.
    EXPECT_TRUE(catcher.Urls[3].isLocalFile());
}

TEST(Focus, SafeSetFocusOnlyFocusesAControlThatCanTakeIt)
{
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* disabled = new QLineEdit(&window);
    disabled->move(0, 30);
    disabled->setEnabled(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    SafeSetFocus(first);
    EXPECT_TRUE(first->hasFocus());
    SafeSetFocus(disabled);
    // A disabled control is refused, so the focus stays where it was.
    EXPECT_TRUE(first->hasFocus());
    // Passes only if the call returns for a null control.
    SafeSetFocus(nullptr);
}

TEST(Program, TerminateApplicationEndsTheProcessWithExitCodeZero)
{
    // The threadsafe style re-runs the test binary for the death test, which is the safer choice
    // once Qt has started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The process must exit with code 0; the empty pattern accepts any output on stderr.
    EXPECT_EXIT(TerminateApplication(), ::testing::ExitedWithCode(0), "");
}

#include "DialogsTest.moc"
