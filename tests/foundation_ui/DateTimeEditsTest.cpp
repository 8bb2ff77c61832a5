// The program's date and time editors typed into with real keys: what is typed is read
// whole at the end of the entry (no part moves on by itself, no separator skips one), a
// text that is no date of the editor's range changes nothing and is told once, Escape
// drops what was typed, and stepping and the shown form stay as Qt's editors have them.
#include "common/RecordingNotifier.h"
#include "common/ShippedTexts.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/ui/DateTimeEdits.h"
#include "foundation/ui/EditCommit.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// How an entry ends.
enum TWayOut { woReturn, woTab, woFocusAway, woEscape, woUp };

struct TTypedCase {
    const char* Typed;
    TWayOut Out;
    QDate Expected;
    int Messages;
};

class DateTimeEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseShippedTexts(47);
        SetShownDateLanguage(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        auto* layout = new QVBoxLayout(&Window);
        Date = new TDateEdit(&Window);
        Time = new TTimeEdit(&Window);
        Time->setDisplayFormat(QStringLiteral("hh:mm"));
        Other = new QLineEdit(&Window);
        for (QWidget* w : {static_cast<QWidget*>(Date), static_cast<QWidget*>(Time), static_cast<QWidget*>(Other)})
            layout->addWidget(w);
        Window.show();
        QApplication::setActiveWindow(&Window);
        QCoreApplication::processEvents();
    }
    // Editor entered as by Tab, Keys typed, the entry ended by Out; what the editor then told.
    void Type(QDateTimeEdit* Editor, const QString& Keys, TWayOut Out)
    {
        Editor->setFocus(Qt::TabFocusReason);
        const QSignalSpy changes(Editor, &QDateTimeEdit::dateTimeChanged);
        QTest::keyClicks(Editor, Keys);
        Shown = Editor->text();
        ChangedWhileTyping = changes.count();
        switch (Out) {
        case woReturn: QTest::keyClick(Editor, Qt::Key_Return); break;
        case woTab: QTest::keyClick(Editor, Qt::Key_Tab); break;
        case woFocusAway: Other->setFocus(Qt::MouseFocusReason); break;
        case woEscape: QTest::keyClick(Editor, Qt::Key_Escape); break;
        case woUp: QTest::keyClick(Editor, Qt::Key_Up); break;
        }
        TellPostedMessages();
    }

    TRecordingNotifier User;
    QWidget Window;
    TDateEdit* Date = nullptr;
    TTimeEdit* Time = nullptr;
    QLineEdit* Other = nullptr;
    QString Shown; // the editor's text before the entry ended
    qsizetype ChangedWhileTyping = 0;
};

} // namespace

TEST_F(DateTimeEditsTest, ADateTypedIsTheDateTakenOrNothingAndOneMessage)
{
    const QDate before(2026, 11, 5);
    const TTypedCase cases[] = {
        {"20.12.2026", woReturn, QDate(2026, 12, 20), 0},
        {"20.12.2026", woTab, QDate(2026, 12, 20), 0},
        {"20122026", woReturn, QDate(2026, 12, 20), 0},
        {"5.1.2027", woFocusAway, QDate(2027, 1, 5), 0},
        {"5/1/2027", woTab, QDate(2027, 1, 5), 0},
        {"05.11.2026", woReturn, before, 0},
        // Up takes what is typed, then steps its first part.
        {"20.12.2026", woUp, QDate(2026, 12, 21), 0},
        {"31.02.2026", woReturn, before, 1},
        {"20.12", woTab, before, 1},
        {"20.12.26", woFocusAway, before, 1},
        {"31.02.2026", woUp, before, 1},
        {"20.12.2026", woEscape, before, 0},
    };
    for (const TTypedCase& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + " way out " + std::to_string(c.Out));
        Date->setDate(before);
        User.Messages.clear();
        Type(Date, QString::fromLatin1(c.Typed), c.Out);
        // What was typed is shown as typed until the entry ends, and changes nothing before.
        EXPECT_EQ(Shown, QString::fromLatin1(c.Typed));
        EXPECT_EQ(ChangedWhileTyping, 0);
        EXPECT_EQ(Date->date(), c.Expected);
        EXPECT_EQ(Date->text(), c.Expected.toString(QStringLiteral("dd.MM.yyyy")));
        ASSERT_EQ(User.Messages.size(), c.Messages) << User.Messages.join(u'|').toStdString();
        if (c.Messages > 0) {
            EXPECT_TRUE(User.Messages.first().contains(QString::fromLatin1(c.Typed))) << User.Messages.first().toStdString();
        }
    }
}

TEST_F(DateTimeEditsTest, TheLanguagesFormAndTheEditorsRange)
{
    // English: the date is written day/month/year.
    SetShownDateLanguage(QLocale(QLocale::English, QLocale::UnitedKingdom));
    auto* english = new TDateEdit(&Window);
    english->show();
    english->setDate(QDate(2026, 11, 5));
    Type(english, QStringLiteral("20/12/2026"), woReturn);
    EXPECT_EQ(english->date(), QDate(2026, 12, 20));
    EXPECT_EQ(english->text(), QStringLiteral("20/12/2026"));
    EXPECT_TRUE(User.Messages.isEmpty());

    // A date outside the editor's range is refused with the range.
    Date->setDateRange(QDate(2000, 1, 1), QDate(2026, 12, 15));
    Date->setDate(QDate(2012, 5, 14));
    Type(Date, QStringLiteral("20.12.2026"), woTab);
    EXPECT_EQ(Date->date(), QDate(2012, 5, 14));
    ASSERT_EQ(User.Messages.size(), 1);
    EXPECT_TRUE(User.Messages.first().contains(QStringLiteral("15.12.2026")));
}

TEST_F(DateTimeEditsTest, KeysOtherThanTypingKeepQtsWays)
{
    Date->setDate(QDate(2026, 11, 5));
    // Entered by Tab the day is selected; Up steps it, Tab goes on to the month.
    Date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Date, Qt::Key_Up);
    EXPECT_EQ(Date->date(), QDate(2026, 11, 6));
    QTest::keyClick(Date, Qt::Key_Tab);
    QTest::keyClick(Date, Qt::Key_Up);
    EXPECT_EQ(Date->date(), QDate(2026, 12, 6));
    EXPECT_TRUE(Date->hasFocus());

    // Backspace edits the text shown: the day selected goes, the day typed comes in its place.
    Other->setFocus(Qt::TabFocusReason);
    Date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Date, Qt::Key_Backspace);
    QTest::keyClicks(Date, QStringLiteral("20"));
    EXPECT_EQ(Date->text(), QStringLiteral("20.12.2026"));
    QTest::keyClick(Date, Qt::Key_Return);
    EXPECT_EQ(Date->date(), QDate(2026, 12, 20));

    // A commit at a way out of the window reads what is typed, as Return does.
    QTest::keyClicks(Date, QStringLiteral("1.2.2027"));
    EXPECT_TRUE(TakeTypedDateTime(Date));
    EXPECT_EQ(Date->date(), QDate(2027, 2, 1));
    EXPECT_TRUE(User.Messages.isEmpty());
}

TEST_F(DateTimeEditsTest, TimesTypedAsTheLanguageWritesThem)
{
    const struct {
        const char* Typed;
        QTime Expected;
    } cases[] = {
        {"7:30", QTime(7, 30)}, {"0730", QTime(7, 30)}, {"19.00", QTime(19, 0)}, {"730", QTime(7, 30)},
        {"7", QTime(12, 0)},    {"25:00", QTime(12, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Time->setTime(QTime(12, 0));
        User.Messages.clear();
        Type(Time, QString::fromLatin1(c.Typed), woReturn);
        EXPECT_EQ(Time->time(), c.Expected);
        EXPECT_EQ(User.Messages.size(), c.Expected == QTime(12, 0) ? 1 : 0);
    }
}

// In a dialog, Return with a date taken goes on to the default button; with a text that is
// no date it does not, so the dialog does not take the date shown for the one typed.
TEST_F(DateTimeEditsTest, ReturnInADialogGoesOnOnlyWithADate)
{
    for (const bool valid : {false, true}) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* date = new TDateEdit(&dialog);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        layout->addWidget(date);
        layout->addWidget(ok);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        date->setDate(QDate(2026, 11, 5));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QCoreApplication::processEvents();
        date->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(date, valid ? QStringLiteral("20.12.2026") : QStringLiteral("31.02.2026"));
        QTest::keyClick(date, Qt::Key_Return);
        TellPostedMessages();
        EXPECT_EQ(dialog.result(), valid ? QDialog::Accepted : QDialog::Rejected) << valid;
        EXPECT_EQ(date->date(), valid ? QDate(2026, 12, 20) : QDate(2026, 11, 5));
    }
}
