// The owner field frame on its own: suggestions chosen from the keyboard, the contact
// editor closed without a contact, the buttons whose focus is no exit, the question asked
// once for a name the user gave and never for a focus move or a window activation alone.
#include "common/RecordingNotifier.h"
#include "horsewindows/frames/uOwnerField.h"
#include "output/contacts/AdrObj.h"
#include "output/mail/EMailUI.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A page with the field, a widget the focus moves on to, and a clear button.
class OwnerFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with Kari and Ola in the register, refreshed after both adds and
        // before any page is built, so typing KA finds one entry and typing la or Ol shows a list.
        Contacts().Add(QStringLiteral("Kari"));
        Contacts().Add(QStringLiteral("Ola"));
        Contacts().RefreshNameList();
    }
    // Clearing the editor hook after each test keeps a lambda that captured the test's locals from
    // being called once those locals are gone.
    void TearDown() override { SetContactEditor({}); }

    // Each page is built fresh with the owner Ann, a name the register lacks. Every name the field
    // hands back through TakeOwner is recorded in Taken, so a test can tell a written owner from
    // one that is merely shown.
    struct TOwnerPage {
        TOwnerPage()
        {
            auto* layout = new QVBoxLayout(&Host);
            Field = new TOwnerField(&Host, QStringLiteral("edOwner"), QStringLiteral("lbOwner"));
            Next = new QLineEdit(&Host);
            Clear = new QPushButton(&Host);
            layout->addWidget(Field->Edit());
            layout->addWidget(Field->List());
            layout->addWidget(Next);
            layout->addWidget(Clear);
            Field->CurrentOwner = [this] { return Owner; };
            Field->TakeOwner = [this](const QString& Name) {
                Owner = Name;
                Taken << Name;
            };
            // A contact taken from the editor sets owner and email but adds nothing to Taken, so
            // Taken counts only plain names.
            Field->TakeContact = [this](const QString& Name, const QString& Email) {
                Owner = Name;
                Email_ = Email;
            };
            Field->FocusAfterEnter = Next;
            Field->FocusAfterChoice = Next;
            // Listing Clear here means a move of focus onto it is no exit from the field: the list
            // stays open and nothing is asked, as the no-exit test checks.
            Field->NoExitFor = {Clear};
            // The owner is shown before the window appears, so the edit starts with Ann, the name
            // the field returns to when the contact editor closes without a contact.
            Field->ShowOwner(Owner);
            Host.show();
            // The host is made the active window and the edit gets focus, so every test starts
            // with focus inside the field; the case loop asserts this before each move.
            QApplication::setActiveWindow(&Host);
            Field->Edit()->setFocus();
        }
        QWidget Host;
        TOwnerField* Field;
        QLineEdit* Next;
        QPushButton* Clear;
        QString Owner = QStringLiteral("Ann");
        QString Email_;
        QStringList Taken;
    };

    // The notifier records each question and answers No unless a test queues other answers. Once a
    // queued answer is used, No applies again, which the Cancel case relies on.
    TRecordingNotifier Notifier{TDialogAnswer::No};

    // Another window takes the activation and gives it back to the field's window.
    static void SwitchWindowAndBack(QWidget& Host)
    {
        // The other window lives only for this call. Events are processed after each activation so
        // both switches have reached the field before the caller goes on.
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&Host);
        QCoreApplication::processEvents();
    }
};

TEST_F(OwnerFieldTest, ASuggestionChosenFromTheKeyboardIsTakenAndTheExitAsksNothing)
{
    TOwnerPage page;
    QLineEdit* edit = page.Field->Edit();
    QListWidget* list = page.Field->List();
    edit->clear();
    // Only one row matches KA; Down moves focus into the list and Return takes that row, hides the
    // list and moves focus to Next.
    QTest::keyClicks(edit, QStringLiteral("KA"));
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 1);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("Kari"));
    EXPECT_EQ(page.Owner, QStringLiteral("Kari"));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), page.Next);

    // The chosen name asks nothing when the field is left; a name the register lacks,
    // typed after it, asks once the focus has moved on.
    edit->setFocus();
    // The chosen name is in the register, so leaving the field with it asks nothing.
    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Zed"));
    // A mouse-reason focus move counts as the user leaving. The question is posted to the event
    // loop, so nothing has been asked until events are processed.
    page.Next->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(Notifier.Questions.isEmpty()) << "asked inside the focus change";
    QCoreApplication::processEvents();
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions.at(0).Caption, QStringLiteral("Zed"));
    // With the default answer No, the typed name itself becomes the owner.
    EXPECT_EQ(page.Owner, QStringLiteral("Zed")); // No takes the typed name
}

TEST_F(OwnerFieldTest, ContactEditorClosedWithoutAContactKeepsTheOwner)
{
    QStringList edited;
    // The editor hook records the name it is given and returns no contact, as an editor closed
    // without a contact would.
    SetContactEditor([&edited](const QString& Name) -> TContact* {
        edited << Name;
        return nullptr;
    });
    TOwnerPage page;
    page.Field->Edit()->clear();
    // Surrounding spaces are trimmed before the name reaches the editor, so " Ol " arrives as Ol.
    QTest::keyClicks(page.Field->Edit(), QStringLiteral(" Ol "));
    ASSERT_TRUE(page.Field->List()->isVisible());
    // Without a contact the field shows the previous owner again, and hides and empties the list.
    page.Field->RegisterOwner();
    EXPECT_EQ(edited, QStringList{QStringLiteral("Ol")});
    EXPECT_EQ(page.Owner, QStringLiteral("Ann"));
    EXPECT_EQ(page.Field->Edit()->text(), QStringLiteral("Ann"));
    EXPECT_FALSE(page.Field->List()->isVisible());
    EXPECT_EQ(page.Field->List()->count(), 0);
    // The owner shown again is no new name: leaving asks nothing.
    page.Next->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Notifier.Questions.isEmpty());
}

TEST_F(OwnerFieldTest, FocusOnANoExitButtonKeepsTheListAndAsksNothing)
{
    TOwnerPage page;
    page.Field->Edit()->clear();
    // Focus moving onto Clear leaves the list open and writes nothing, since Clear is listed in
    // NoExitFor.
    QTest::keyClicks(page.Field->Edit(), QStringLiteral("la"));
    ASSERT_TRUE(page.Field->List()->isVisible());
    page.Clear->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    EXPECT_TRUE(page.Field->List()->isVisible());
    EXPECT_TRUE(page.Taken.isEmpty());

    // Focus goes back to the edit first, so the move to Next is a departure from the field itself.
    // The one question is answered No, so la is taken once.
    page.Field->Edit()->setFocus(Qt::MouseFocusReason);
    page.Next->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(Notifier.Questions.size(), 1);
    EXPECT_FALSE(page.Field->List()->isVisible());
    EXPECT_EQ(page.Taken, QStringList{QStringLiteral("la")});
}

TEST_F(OwnerFieldTest, AFocusChangeTheProgramMakesAsksNothingAndTheTypedNameStays)
{
    TOwnerPage page;
    QLineEdit* edit = page.Field->Edit();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Zed"));
    // A commit's round trip: to the window and back; a page filled: the focus moved on.
    page.Host.setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    edit->setFocus(Qt::ActiveWindowFocusReason);
    QCoreApplication::processEvents();
    page.Next->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    EXPECT_TRUE(page.Taken.isEmpty());
    EXPECT_EQ(edit->text(), QStringLiteral("Zed"));
    // The user leaving it asks once.
    edit->setFocus(Qt::MouseFocusReason);
    // Tab is the user's own exit, so it asks once about Zed.
    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions.at(0).Caption, QStringLiteral("Zed"));
    EXPECT_EQ(page.Owner, QStringLiteral("Zed"));
}

TEST_F(OwnerFieldTest, TheFocusTheContactEditorTakesAfterEnterAsksNothingMore)
{
    // The contacts window takes the focus while it is open.
    TOwnerPage page;
    TContact made(QStringLiteral("Zed Zeta"));
    made.Email = QStringLiteral("zed@example.org");
    int opened = 0;
    // The editor hook moves focus to Next while it runs, as an opened window would. That focus
    // change happens inside the handling of the Yes answer and must not raise a second question.
    SetContactEditor([&](const QString&) {
        ++opened;
        page.Next->setFocus();
        return &made;
    });
    page.Field->Edit()->setText(QStringLiteral("Zed"));
    // Yes opens the contact editor; its contact supplies both owner and email through TakeContact.
    Notifier.Answers = {TDialogAnswer::Yes};
    QTest::keyClick(page.Field->Edit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(page.Owner, QStringLiteral("Zed Zeta"));
    EXPECT_EQ(page.Email_, QStringLiteral("zed@example.org"));
}

TEST_F(OwnerFieldTest, AShownNameTheRegisterLacksAsksNothingWhateverTheFocusOrTheWindowDoes)
{
    struct TCase {
        const char* Name;
        std::function<void(TOwnerPage&)> Move;
    };
    // Each case moves focus away from a page that still shows Ann. Every case ends with focus on
    // Next, by Tab, a click, Enter with FocusAfterEnter, or repeated moves in and out.
    const TCase cases[] = {
        {"Tab", [](TOwnerPage& P) { QTest::keyClick(P.Field->Edit(), Qt::Key_Tab); }},
        {"click elsewhere", [](TOwnerPage& P) { QTest::mouseClick(P.Next, Qt::LeftButton); }},
        {"Enter", [](TOwnerPage& P) { QTest::keyClick(P.Field->Edit(), Qt::Key_Return); }},
        {"window switched, then Tab",
         [](TOwnerPage& P) {
             SwitchWindowAndBack(P.Host);
             QTest::keyClick(P.Field->Edit(), Qt::Key_Tab);
         }},
        {"three times in and out",
         [](TOwnerPage& P) {
             for (int i = 0; i < 3; ++i) {
                 P.Field->Edit()->setFocus();
                 QTest::keyClick(P.Field->Edit(), Qt::Key_Tab);
                 QCoreApplication::processEvents();
             }
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh page per case keeps one case's state out of the next.
        TOwnerPage page; // shows "Ann", not a contact
        ASSERT_EQ(QApplication::focusWidget(), page.Field->Edit());
        c.Move(page);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Notifier.Questions.isEmpty());
        EXPECT_TRUE(page.Taken.isEmpty());
        EXPECT_EQ(page.Owner, QStringLiteral("Ann"));
        EXPECT_EQ(QApplication::focusWidget(), page.Next);
        // Questions are cleared so that a failure in one case does not show up again in the cases
        // after it.
        Notifier.Questions.clear();
    }
}

TEST_F(OwnerFieldTest, ATypedNameTheRegisterLacksIsAskedAboutOnceAfterTheFocusMoved)
{
    TContact made(QStringLiteral("Zed Zeta"));
    made.Email = QStringLiteral("zed@example.org");
    SetContactEditor([&made](const QString&) { return &made; });
    // Each answer is tried on a fresh page; SCOPED_TRACE labels failures with the answer's integer
    // value.
    for (const TDialogAnswer answer : {TDialogAnswer::No, TDialogAnswer::Yes, TDialogAnswer::Cancel}) {
        SCOPED_TRACE(int(answer));
        Notifier.Questions.clear();
        // Only the first question gets this answer; later ones get the default No.
        Notifier.Answers = {answer};
        TOwnerPage page;
        QLineEdit* edit = page.Field->Edit();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Zed"));
        QTest::keyClick(edit, Qt::Key_Tab);
        // The Tab alone asks nothing yet: the question waits for the event loop.
        EXPECT_TRUE(Notifier.Questions.isEmpty()) << "asked inside the focus change";
        QCoreApplication::processEvents();
        ASSERT_EQ(Notifier.Questions.size(), 1);
        EXPECT_EQ(Notifier.Questions.at(0).Kind, TDialogKind::YesNoCancel);
        EXPECT_EQ(Notifier.Questions.at(0).Caption, QStringLiteral("Zed"));

        // Cancel writes nothing and returns focus to the edit with Zed still typed. A window
        // switch is no exit, and the next Tab asks again, this time answered No.
        if (answer == TDialogAnswer::Cancel) {
            // Nothing written, the focus back in the field; a window switch asks nothing,
            // leaving the field asks again.
            EXPECT_EQ(page.Owner, QStringLiteral("Ann"));
            EXPECT_TRUE(page.Taken.isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), edit);
            EXPECT_EQ(edit->text(), QStringLiteral("Zed"));
            SwitchWindowAndBack(page.Host);
            EXPECT_EQ(Notifier.Questions.size(), 1);
            QTest::keyClick(edit, Qt::Key_Tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(Notifier.Questions.size(), 2);
            EXPECT_EQ(page.Owner, QStringLiteral("Zed")); // the default answer now: No
            continue;
        }
        // Yes takes the editor's contact name, No the typed name.
        const QString owner = answer == TDialogAnswer::Yes ? QStringLiteral("Zed Zeta") : QStringLiteral("Zed");
        EXPECT_EQ(page.Owner, owner);
        EXPECT_EQ(edit->text(), owner);
        EXPECT_EQ(QApplication::focusWidget(), page.Next);
        // The answered name asks nothing more: in and out, a window switch, Enter, the
        // same name typed again.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Tab);
        SwitchWindowAndBack(page.Host);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, owner);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(Notifier.Questions.size(), 1);
        // Another name asks again.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Zoe"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(Notifier.Questions.size(), 2);
        EXPECT_EQ(Notifier.Questions.at(1).Caption, QStringLiteral("Zoe"));
        EXPECT_EQ(page.Owner, QStringLiteral("Zoe"));
    }
    // The hook is cleared here because it captures made, which lives only in this test body.
    SetContactEditor({});
}

} // namespace
