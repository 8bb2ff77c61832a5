// The shared input dialogs driven like a user would (offscreen), and the name-conflict
// loop with a scripted asker.
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "common/RecordingNotifier.h"
#include "foundation/ui/frmEditDlg.h"
#include "foundation/ui/frmMemoDlg.h"
#include "foundation/ui/frmPickString.h"
#include "foundation/ui/uInputDate.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/uNameConflictFormWidgets.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs Action on the next modal dialog once it is shown. Should the action leave the
// dialog open, it is rejected after a while, so that a failing test never hangs.
class TModalDriver : public QObject {
public:
    // The timer starts here, so the driver must exist before exec(). Its 10 ms polls then run
    // inside the dialog's own event loop.
    explicit TModalDriver(std::function<void(QDialog*)> action) : FAction(std::move(action))
    {
        connect(&FTimer, &QTimer::timeout, this, &TModalDriver::Poll);
        FTimer.start(10);
    }
    // Set once the action has run. Tests read it to prove that a dialog was shown at all.
    bool Ran = false;

private:
    // Each poll falls into one of three phases. With no visible modal dialog, it counts idle and
    // stops after 500 polls. While the dialog is not yet active, it waits up to 300 polls, then
    // runs the action anyway. Once the action has run and the dialog is still open, it rejects the
    // dialog after 100 more polls.
    void Poll()
    {
        // If the active modal widget is not a QDialog, the cast gives null and the poll counts as
        // idle.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (++FIdle > 500)
                FTimer.stop();
            return;
        }
        if (!Ran) {
            // Focus and key input reach the dialog only once it is the active window,
            // which can take a few polls on a loaded machine.
            if (!dialog->isActiveWindow() && ++FWaitActive < 300)
                return;
            Ran = true;
            // The action runs only once. If it closes the dialog, later polls find none and only
            // count idle time.
            FAction(dialog);
            return;
        }
        if (++FStuck > 100) {
            // Rejecting makes exec() return Rejected, so a test whose action left the dialog open
            // fails instead of waiting.
            dialog->reject();
            FTimer.stop();
        }
    }

    std::function<void(QDialog*)> FAction;
    QTimer FTimer;
    // Polls spent waiting for the dialog to become active.
    int FWaitActive = 0;
    // Polls with no visible modal dialog. It is never reset, so it also ends the timer after the
    // dialog has closed.
    int FIdle = 0;
    // Polls since the action ran with the dialog still open.
    int FStuck = 0;
};

// A user's double-click: a click, then the second press that the system reports as
// a double-click.
void DoubleClick(QWidget* widget, const QPoint& pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
}

class SharedDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed clock on 5 March 2024 and the dd/MM/yyyy short form make date checks
        // reproducible. The warning then reads 05/03/2024.
        SetFixedClock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        GFormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    }
};

} // namespace

TEST_F(SharedDialogs, StringEditReturnsTheTypedText)
{
    TfrmStringEdit dialog;
    EXPECT_TRUE(dialog.DefaultName().isEmpty());
    // The expected button texts are the text keys, such as CancelTxt. OK is expected as is.
    EXPECT_EQ(dialog.btnCancel->text(), QStringLiteral("CancelTxt"));
    EXPECT_EQ(dialog.btnOK->text(), QStringLiteral("OK"));
    dialog.setWindowTitle(QStringLiteral("New stable"));
    dialog.SetExplanation(QStringLiteral("<b>Name</b> of the stable"));
    dialog.SetDefaultName(QStringLiteral("Stable"));

    bool hadFocus = false;
    // Focus is recorded before anything is typed. selectAll lets the typing replace the default
    // name.
    TModalDriver driver([&](QDialog*) {
        hadFocus = dialog.edText->hasFocus();
        dialog.edText->selectAll();
        QTest::keyClicks(dialog.edText, QStringLiteral("North barn"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(hadFocus);
    // After OK, DefaultName returns what was typed, not the default set before.
    EXPECT_EQ(dialog.DefaultName(), QStringLiteral("North barn"));
    // Texts from outside are shown as they are, never as markup.
    EXPECT_EQ(dialog.lblExplanation->textFormat(), Qt::PlainText);

    // The same dialog is shown again. Cancel gives Rejected.
    TModalDriver cancel([&](QDialog*) { QTest::mouseClick(dialog.btnCancel, Qt::LeftButton); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

TEST_F(SharedDialogs, SharedInstancesAreMadeAgainWhenMissing)
{
    TfrmStringEdit* first = frmStringEdit();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(frmStringEdit(), first);
    // After the shared instance is deleted, the next call must return a non-null instance again,
    // so the accessor has to notice the deletion.
    delete first;
    TfrmStringEdit* second = frmStringEdit();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(frmPickFromStringList(), nullptr);
    EXPECT_NE(frmMemo(), nullptr);
    EXPECT_NE(frmInputDate(), nullptr);
}

TEST_F(SharedDialogs, PickListDoubleClickPicksTheItemUnderTheMouse)
{
    TfrmPickFromStringList dialog;
    dialog.SelectOneElementText = QStringLiteral("Pick a feed list");
    dialog.lbSelectionStrings->addItems({QStringLiteral("Hay"), QStringLiteral("Oats"), QStringLiteral("Beet")});

    TModalDriver driver([&](QDialog*) {
        QListWidget* list = dialog.lbSelectionStrings;
        // visualItemRect is in viewport coordinates, so the double-click goes to the viewport at
        // the centre of the second item, Oats.
        const QRect rect = list->visualItemRect(list->item(1));
        DoubleClick(list->viewport(), rect.center());
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // The double-click both picks the string and accepts the dialog.
    EXPECT_EQ(dialog.SelectedString, QStringLiteral("Oats"));
    EXPECT_EQ(dialog.lblSelectOneElement->text(), QStringLiteral("Pick a feed list"));
    EXPECT_EQ(dialog.btnCancel->text(), QStringLiteral("CancelTxt"));
    EXPECT_EQ(dialog.lbSelectionStrings->toolTip(), QStringLiteral("DblClickToSelectTxt"));
}

TEST_F(SharedDialogs, PickListIgnoresDoubleClickBelowTheItemsAndCancelKeepsTheLastPick)
{
    TfrmPickFromStringList dialog;
    // The tall dialog leaves empty list space below the two items to click on.
    dialog.resize(300, 400);
    dialog.SelectedString = QStringLiteral("Earlier");
    dialog.lbSelectionStrings->addItems({QStringLiteral("Hay"), QStringLiteral("Oats")});

    bool stayedOpen = false;
    TModalDriver driver([&](QDialog* shown) {
        QListWidget* list = dialog.lbSelectionStrings;
        const QRect last = list->visualItemRect(list->item(1));
        // A point three item heights below the last item. itemAt confirms that no item is there.
        const QPoint below(last.center().x(), last.bottom() + 3 * last.height());
        ASSERT_EQ(list->itemAt(below), nullptr);
        DoubleClick(list->viewport(), below);
        // result() still being 0 shows the double-click neither accepted nor closed the dialog.
        stayedOpen = shown->isVisible() && dialog.result() == 0;
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(stayedOpen);
    // Cancel leaves SelectedString at its value from before the dialog.
    EXPECT_EQ(dialog.SelectedString, QStringLiteral("Earlier"));
}

TEST_F(SharedDialogs, MemoTextsAndResults)
{
    TfrmMemo dialog;
    // Creation texts are replaced by the show-time texts.
    EXPECT_EQ(dialog.lblExplanation->text(), QStringLiteral("EditTxt commentTxt"));
    EXPECT_EQ(dialog.btnOK->text(), QStringLiteral("ReadyTxt"));
    EXPECT_TRUE(dialog.Lines().isEmpty());

    dialog.SetLines({QStringLiteral("Line one")});
    TModalDriver ok([&](QDialog*) {
        EXPECT_EQ(dialog.lblExplanation->text(), QStringLiteral("EditCommentsTxt"));
        EXPECT_EQ(dialog.btnOK->text(), QStringLiteral("OK"));
        EXPECT_EQ(dialog.btnClear->text(), QStringLiteral("ResetTxt"));
        // The cursor moves to the end, so Return starts a new line after the existing one.
        dialog.meTekst->moveCursor(QTextCursor::End);
        QTest::keyClick(dialog.meTekst, Qt::Key_Return);
        QTest::keyClicks(dialog.meTekst, QStringLiteral("Line two"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // Lines returns one string per line of the editor.
    EXPECT_EQ(dialog.Lines(), QStringList({QStringLiteral("Line one"), QStringLiteral("Line two")}));

    TModalDriver clear([&](QDialog*) {
        QTest::mouseClick(dialog.btnClear, Qt::LeftButton);
        // Clear empties the editor at once and does not close the dialog.
        EXPECT_TRUE(dialog.meTekst->toPlainText().isEmpty());
        QTest::keyClicks(dialog.meTekst, QStringLiteral("Fresh"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.Lines(), QStringList({QStringLiteral("Fresh")}));

    TModalDriver cancel([&](QDialog*) {
        QTest::keyClicks(dialog.meTekst, QStringLiteral(" typed"));
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // After Cancel, Lines is empty. It holds neither the earlier Fresh text nor the newly typed
    // text.
    EXPECT_TRUE(dialog.Lines().isEmpty());

    dialog.SetLines({QStringLiteral("Kept?")});
    // Escape rejects like Cancel and again leaves Lines empty, although SetLines was called just
    // before.
    TModalDriver escape([&](QDialog*) { QTest::keyClick(dialog.meTekst, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(dialog.Lines().isEmpty());
}

TEST_F(SharedDialogs, InputDateAcceptsTodayAndRefusesTomorrow)
{
    TfrmInputDate dialog;
    dialog.SetDate(QDate(2024, 3, 5));
    TModalDriver today([&](QDialog*) {
        // No warning is shown while the date is the fixed today.
        EXPECT_TRUE(dialog.Panel1->text().isEmpty());
        EXPECT_EQ(dialog.btnOK->text(), QStringLiteral("ReadyTxt"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.Date(), QDate(2024, 3, 5));
    // WarningText holds today in the short form set in SetUp: 05/03/2024.
    EXPECT_EQ(dialog.WarningText(), QStringLiteral("IllegalTxt dateTxt (dateTxt > 05/03/2024)"));

    bool openAfterOk = false;
    QString stripAfterOk;
    QString stripAfterChangeBack;
    QString stripAfterChangeForward;
    TModalDriver tomorrow([&](QDialog* shown) {
        // Moving the date forward shows the warning at once, and moving it back clears it. The
        // strip is then cleared by hand, so the check after OK proves that OK itself refilled it.
        dialog.dtpDate->setDate(QDate(2024, 3, 6));
        stripAfterChangeForward = dialog.Panel1->text();
        dialog.dtpDate->setDate(QDate(2024, 3, 4));
        stripAfterChangeBack = dialog.Panel1->text();
        dialog.dtpDate->setDate(QDate(2024, 3, 6));
        dialog.Panel1->clear();
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
        // OK with a future date must leave the dialog open.
        openAfterOk = shown->isVisible();
        stripAfterOk = dialog.Panel1->text();
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(stripAfterOk, dialog.WarningText());
    EXPECT_EQ(stripAfterChangeForward, dialog.WarningText());
    EXPECT_TRUE(stripAfterChangeBack.isEmpty());
}

// Each showing is as wide as its caller's title needs, and no wider than the last one needs.
TEST_F(SharedDialogs, InputDateKeepsEachCallersTitleWhole)
{
    TfrmInputDate dialog;
    dialog.SetDate(QDate(2024, 3, 5));
    const QString titles[] = {QStringLiteral("Behandling dato for en lang behandling"), QStringLiteral("Dato")};
    // Two titles, long then short, so the second showing also checks that the dialog narrows
    // again.
    for (const QString& title : titles) {
        SCOPED_TRACE(title.toStdString());
        dialog.setWindowTitle(title);
        int width = 0;
        TModalDriver shown([&](QDialog* Shown) {
            width = Shown->width();
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        });
        dialog.exec();
        EXPECT_GE(width, TitleWidth(dialog));
        // The dialog may be at most 40 pixels wider than the larger of the title width and the
        // layout's minimum width.
        EXPECT_LE(width, std::max(TitleWidth(dialog), dialog.layout()->minimumSize().width()) + 40);
    }
}

// At a change of language the date boxes open in windows take the new language's form;
// a box with a form of its own keeps it.
TEST_F(SharedDialogs, DateBoxesFollowTheShownDateForm)
{
    // SetShownDateLanguage sets GFormatSettings().ShortDateFormat, which is read back here as the
    // Norwegian form.
    SetShownDateLanguage(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    const QString norwegian = GFormatSettings().ShortDateFormat;
    QWidget window;
    auto* birth = new QDateEdit(QDate(2012, 5, 14), &window);
    birth->setDisplayFormat(norwegian);
    auto* own = new QDateEdit(QDate(2012, 5, 14), &window);
    own->setDisplayFormat(QStringLiteral("yyyy-MM"));

    SetShownDateLanguage(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // FollowShownDateForm gets the old form. Boxes showing exactly that form take the current one,
    // so birth changes and own, with yyyy-MM, does not.
    FollowShownDateForm(norwegian);
    EXPECT_EQ(birth->text(), QStringLiteral("14/05/2012"));
    // Only the shown text changes. The date value stays the same.
    EXPECT_EQ(birth->date(), QDate(2012, 5, 14));
    EXPECT_EQ(own->displayFormat(), QStringLiteral("yyyy-MM"));

    const QString english = GFormatSettings().ShortDateFormat;
    SetShownDateLanguage(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    // The same switch in the other direction gives the Norwegian text.
    FollowShownDateForm(english);
    EXPECT_EQ(birth->text(), QStringLiteral("14.05.2012"));
}

TEST_F(SharedDialogs, NameConflictDialogOffersTheSuggestion)
{
    QString caption;
    QString offered;
    QString instruction;
    TModalDriver driver([&](QDialog* shown) {
        caption = shown->windowTitle();
        auto* form = qobject_cast<TfrmNameConflict*>(shown);
        ASSERT_NE(form, nullptr);
        offered = form->edNewName->text();
        instruction = form->lblNameChangeInstruction->text();
        form->edNewName->clear();
        // The typed name has blanks on both sides. The check below expects it trimmed.
        QTest::keyClicks(form->edNewName, QStringLiteral("  Bay mare  "));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    // accepted starts non-empty, so the checks show that Execute overwrites it.
    QString accepted = QStringLiteral("stale");
    EXPECT_TRUE(TfrmNameConflict::Execute(QStringLiteral("Old"), QStringLiteral("Bay (2)"), accepted));
    EXPECT_EQ(accepted, QStringLiteral("Bay mare"));
    EXPECT_EQ(caption, QStringLiteral("ProposedNameTxt: \"Bay (2)\""));
    EXPECT_EQ(offered, QStringLiteral("Bay (2)"));
    EXPECT_EQ(instruction, QStringLiteral("AdjustTxt orTxt provideNewNameTxt"));

    TModalDriver cancel([&](QDialog* shown) {
        QTest::mouseClick(qobject_cast<TfrmNameConflict*>(shown)->btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(TfrmNameConflict::Execute(QStringLiteral("Old"), QStringLiteral("Bay"), accepted));
    // On cancel, the out value is cleared rather than left as it was.
    EXPECT_TRUE(accepted.isEmpty());
}

// ---------------------------------------------------------------------------
// The name-conflict loop

namespace {
// One scripted reply. Ok false means the user cancelled, and Text is the name typed.
struct TAnswer {
    bool Ok;
    QString Text;
};

struct TConflictCase {
    const char* Title;
    QString Proposed;
    QStringList Local;
    QStringList Server;
    QList<TAnswer> Answers;
    QString Expected;
    QStringList ExpectedSuggestions; // what each question offered
    // The number of messages the notifier must have recorded for the case.
    int ExpectedMessages;
};
} // namespace

TEST(ResolveNameConflict, LoopsUntilTheNameIsValidAndFree)
{
    const QString long51(51, u'n');
    const QString long50(50, u'n');
    // Take "taken in other case". BAY matches Bay ignoring case, so it is refused, and the next
    // offer skips the taken (2) and bay (3) to BAY (4). In "too long", the 51-character name
    // brings one message and is offered again unchanged. In "sanitised", / and ? become _, ends
    // are trimmed and inner runs of blanks shrink to one.
    const TConflictCase cases[] = {
        {"free at once", "Bay", {"Bay"}, {}, {{true, "Bay mare"}}, "Bay mare", {"Bay"}, 0},
        {"cancelled", "Bay", {"Bay"}, {}, {{false, ""}}, "", {"Bay"}, 0},
        {"cancelled later", "Bay", {"Bay"}, {}, {{true, "Bay"}, {false, ""}}, "", {"Bay", "Bay (2)"}, 0},
        {"taken in other case", "Bay", {"Bay", "Bay (2)"}, {"bay (3)"}, {{true, "BAY"}, {true, "BAY (4)"}},
         "BAY (4)", {"Bay", "BAY (4)"}, 0},
        {"taken on the server", "x", {}, {"Grey"}, {{true, "grey"}, {true, "grey (2)"}}, "grey (2)",
         {"x", "grey (2)"}, 0},
        {"too long, asked again with it", "Bay", {}, {}, {{true, long51}, {true, long50}}, long50,
         {"Bay", long51}, 1},
        {"only blanks", "Bay", {}, {}, {{true, "   "}, {true, "Chestnut"}}, "Chestnut", {"Bay", ""}, 1},
        {"sanitised", "Bay", {}, {}, {{true, "  a/b  c?  "}}, "a_b c_", {"Bay"}, 0},
        {"sanitised then taken", "Bay", {"a_b"}, {}, {{true, "a/b"}, {true, "a_b (2)"}}, "a_b (2)",
         {"Bay", "a_b (2)"}, 0},
    };
    for (const TConflictCase& c : cases) {
        // A fresh notifier for each case, so the message counts belong to that case alone.
        TRecordingNotifier notifier;
        QList<TAnswer> answers = c.Answers;
        QStringList suggestions;
        // Plays the user: records each suggestion and hands out the next scripted answer. It fails
        // the test if asked more often than the script allows.
        const auto asker = [&](const QString& oldName, const QString& suggested, QString& accepted) {
            EXPECT_EQ(oldName, QStringLiteral("Old name"));
            suggestions << suggested;
            if (answers.isEmpty()) {
                ADD_FAILURE() << c.Title << ": asked too often";
                return false;
            }
            const TAnswer answer = answers.takeFirst();
            accepted = answer.Ok ? answer.Text : QString();
            return answer.Ok;
        };
        const QString result = ResolveNameConflict(QStringLiteral("Old name"), c.Proposed, c.Local, c.Server, asker);
        EXPECT_EQ(result, c.Expected) << c.Title;
        EXPECT_EQ(suggestions, c.ExpectedSuggestions) << c.Title;
        // Every scripted answer must have been used.
        EXPECT_TRUE(answers.isEmpty()) << c.Title;
        EXPECT_EQ(notifier.Messages.size(), c.ExpectedMessages) << c.Title;
    }
}

TEST(ResolveNameConflict, ValidationMessagesReachTheUser)
{
    TRecordingNotifier notifier;
    // The first answer is 51 characters, one over the limit, so exactly one message is expected.
    QList<QString> answers{QString(51, u'x'), QStringLiteral("ok")};
    const auto asker = [&](const QString&, const QString&, QString& accepted) {
        accepted = answers.takeFirst();
        return true;
    };
    // The English texts for this test, so that the message is the sentence with its limit.
    auto before = std::move(GLanguageOrganizer());
    GLanguageOrganizer() = LanguageOrganizerFromResourceFolder(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/translations"));
    GLanguageOrganizer()->SetActiveCountry(44);
    EXPECT_EQ(ResolveNameConflict(QString(), QStringLiteral("p"), {}, {}, asker), QStringLiteral("ok"));
    // The expected message is built from the same text with 50 filled in, before the organizer is
    // restored.
    const QString told = TranslateText(QStringLiteral("NameTooLongTxt")).arg(50);
    GLanguageOrganizer() = std::move(before);
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_EQ(notifier.Messages[0], told);
    EXPECT_TRUE(told.contains(QStringLiteral("50"))) << told.toStdString();
}

TEST(ResolveNameConflict, DefaultAskerIsTheDialog)
{
    // Makes the dialog the asker that ResolveNameConflict uses when it is given none.
    InstallNameConflictForm();
    TModalDriver driver([](QDialog* shown) {
        auto* form = qobject_cast<TfrmNameConflict*>(shown);
        ASSERT_NE(form, nullptr);
        form->edNewName->setText(QStringLiteral("Paddock"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    // Field is taken locally, so the dialog is asked, and Paddock is free.
    EXPECT_EQ(ResolveNameConflict(QStringLiteral("Old"), QStringLiteral("Field"), {QStringLiteral("Field")}, {}),
              QStringLiteral("Paddock"));
    // Shows that the result came through the dialog.
    EXPECT_TRUE(driver.Ran);
}

TEST(TestStringsWindow, ShowsTextsModeless)
{
    TfrmTestStringsInListbox window;
    window.ShowString(QStringLiteral("one"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.lbShowStr->count(), 1);
    // A list replaces the earlier content, so the count is 3, not 4.
    window.ShowString(QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    ASSERT_EQ(window.lbShowStr->count(), 3);
    EXPECT_EQ(window.lbShowStr->item(2)->text(), QStringLiteral("c"));
    // The window is placed 50 pixels from the top.
    EXPECT_EQ(window.y(), 50);
}
