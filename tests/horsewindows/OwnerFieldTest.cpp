// The owner field frame on its own: suggestions chosen from the keyboard, the contact
// editor closed without a contact, the buttons whose focus is no exit, and Enter marking
// the owner handled before the contact editor runs.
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

namespace {

// A page with the field, a widget the focus moves on to, and a clear button.
class OwnerFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Contacts().Add(QStringLiteral("Kari"));
        Contacts().Add(QStringLiteral("Ola"));
        Contacts().RefreshNameList();
    }
    void TearDown() override { SetContactEditor({}); }

    struct TOwnerPage {
        explicit TOwnerPage(TOwnerFieldOptions Options)
        {
            auto* layout = new QVBoxLayout(&Host);
            Field = new TOwnerField(&Host, QStringLiteral("edOwner"), QStringLiteral("lbOwner"), Options);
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
            Field->TakeContact = [this](const QString& Name, const QString& Email) {
                Owner = Name;
                Email_ = Email;
            };
            Field->FocusAfterEnter = Next;
            Field->FocusAfterChoice = Next;
            Field->NoExitFor = {Clear};
            Host.show();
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

    TRecordingNotifier Notifier{TDialogAnswer::No};
};

TEST_F(OwnerFieldTest, ASuggestionChosenFromTheKeyboardIsTakenAndTheExitAsksNothing)
{
    TOwnerPage page({});
    QLineEdit* edit = page.Field->Edit();
    QListWidget* list = page.Field->List();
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

    // Back in the field with a name the register lacks: the first exit after the choice
    // asks nothing, the next one does.
    edit->setFocus();
    edit->setText(QStringLiteral("Zed"));
    page.Next->setFocus();
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    edit->setFocus();
    page.Next->setFocus();
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions.at(0).Caption, QStringLiteral("Zed"));
    EXPECT_EQ(page.Owner, QStringLiteral("Zed")); // No takes the typed name
}

TEST_F(OwnerFieldTest, ContactEditorClosedWithoutAContactKeepsTheOwner)
{
    for (const bool handledBefore : {false, true}) {
        SCOPED_TRACE(handledBefore);
        QStringList edited;
        SetContactEditor([&edited](const QString& Name) -> TContact* {
            edited << Name;
            return nullptr;
        });
        TOwnerPage page({.HandledBeforeTaking = handledBefore});
        page.Owner = QStringLiteral("Ann");
        QTest::keyClicks(page.Field->Edit(), QStringLiteral(" Ol "));
        ASSERT_TRUE(page.Field->List()->isVisible());
        page.Field->RegisterOwner();
        EXPECT_EQ(edited, QStringList{QStringLiteral("Ol")});
        EXPECT_EQ(page.Owner, QStringLiteral("Ann"));
        EXPECT_EQ(page.Field->Edit()->text(), QStringLiteral("Ann"));
        EXPECT_FALSE(page.Field->List()->isVisible());
        EXPECT_EQ(page.Field->List()->count(), 0);
    }
}

TEST_F(OwnerFieldTest, FocusOnANoExitButtonKeepsTheListAndAsksNothing)
{
    TOwnerPage page({});
    QTest::keyClicks(page.Field->Edit(), QStringLiteral("la"));
    ASSERT_TRUE(page.Field->List()->isVisible());
    page.Clear->setFocus();
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    EXPECT_TRUE(page.Field->List()->isVisible());
    EXPECT_TRUE(page.Taken.isEmpty());

    page.Field->Edit()->setFocus();
    page.Next->setFocus();
    EXPECT_EQ(Notifier.Questions.size(), 1);
    EXPECT_FALSE(page.Field->List()->isVisible());
    EXPECT_EQ(page.Taken, QStringList{QStringLiteral("la")});
}

TEST_F(OwnerFieldTest, EnterMarksTheOwnerHandledBeforeTheContactEditorRuns)
{
    // The contacts window takes the focus while it is open.
    TOwnerPage page({.HandledBeforeTaking = true});
    TContact made(QStringLiteral("Zed Zeta"));
    made.Email = QStringLiteral("zed@example.org");
    int opened = 0;
    SetContactEditor([&](const QString&) {
        ++opened;
        page.Next->setFocus();
        return &made;
    });
    page.Field->Edit()->setText(QStringLiteral("Zed"));
    Notifier.Answers = {TDialogAnswer::Yes};
    QTest::keyClick(page.Field->Edit(), Qt::Key_Return);
    EXPECT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(page.Owner, QStringLiteral("Zed Zeta"));
    EXPECT_EQ(page.Email_, QStringLiteral("zed@example.org"));
}

} // namespace
