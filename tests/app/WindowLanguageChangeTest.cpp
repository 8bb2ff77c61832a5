// A change of language is a way out of an edit. Every field of the horse window's properties
// page (a horse of each category the demo yard's first stable holds) and of the stable
// window's information page, found by walking the page, is typed into as a user types over
// what it shows and left with the focus in it; the language is then changed as the user
// changes it (the language list clicked, English picked) and changed back. The field shows
// exactly what was typed in English and again in Norwegian, and the window, closed with Yes
// to what it asks and opened again, shows it still. A field only visited, through the same
// two changes, leaves the window with nothing to ask and shows what it showed.

#include "WindowWalk.h"

#include "foundation/translation/Countries.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int KEnglish = 44;

// A window of the walk and the field on the page walked in it.
struct TWalkedPage {
    const char* Window;
    std::function<QWidget*(TWindowWalkTest&)> Open;
    const char* Field;
};

// The page of Window's page control that holds the widget named Field.
QWidget* PageHolding(QWidget* Window, const char* Field)
{
    QWidget* w = Window ? Window->findChild<QWidget*>(QLatin1String(Field)) : nullptr;
    for (; w && w->parentWidget(); w = w->parentWidget())
        if (qobject_cast<QStackedWidget*>(w->parentWidget()) && qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
            return w;
    return nullptr;
}

// What a field shows, a date as its date.
std::string Value(QWidget* Field)
{
    if (auto* date = qobject_cast<QDateEdit*>(Field))
        return date->date().toString(Qt::ISODate).toStdString();
    return TWindowWalkTest::Shown(Field, TEditorPlace()).toStdString();
}

class WindowLanguageChangeTest : public TWindowWalkTest {
protected:
    // The language picked as the user picks it: the settings' page shown, the list clicked
    // (it takes the focus from the field), the language chosen.
    void PickLanguage(int Country)
    {
        Tmainform& main = Main();
        QApplication::setActiveWindow(&main);
        main.pcSystemInfo->setCurrentWidget(main.tsConfig);
        Settle();
        main.cbTranslate->setFocus(Qt::MouseFocusReason);
        Settle();
        const int row = main.cbTranslate->findText(CountryNativeName(Country));
        ASSERT_GE(row, 0);
        main.cbTranslate->setCurrentIndex(row);
        Settle();
        ASSERT_EQ(GLanguageOrganizer()->ActiveCountry(), Country);
    }

    // Typed over what Field shows, as a user types: the field clicked, what it shows selected,
    // then a date three weeks earlier (later where that is out of its range) in the form the
    // language writes it, a number one lower, a text with a letter added. The value the field
    // should then hold (Value).
    static std::string TypeOver(QWidget* Field)
    {
        ClickAt(Field, QPoint(6, Field->height() / 2), false);
        Field->setFocus(Qt::MouseFocusReason);
        Settle();
        if (auto* date = qobject_cast<QDateEdit*>(Field)) {
            QDate typed = date->date().addDays(-21);
            if (typed < date->minimumDate())
                typed = date->date().addDays(21);
            QTest::keyClicks(date, typed.toString(date->displayFormat()));
            return typed.toString(Qt::ISODate).toStdString();
        }
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(Field)) {
            const QString shown = spin->text().trimmed();
            QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(spin, QString::number(shown.toInt() > 1 ? shown.toInt() - 1 : shown.toInt() + 1));
            return spin->text().toStdString();
        }
        if (qobject_cast<QTextEdit*>(Field) || qobject_cast<QPlainTextEdit*>(Field)) {
            QTest::keyClick(Field, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(Field, QStringLiteral(" Notat"));
            return Value(Field);
        }
        QLineEdit* edit = qobject_cast<QLineEdit*>(Field);
        if (!edit)
            edit = static_cast<QComboBox*>(Field)->lineEdit();
        bool number = false;
        const int whole = edit->text().trimmed().toInt(&number);
        edit->selectAll();
        QTest::keyClicks(edit, number ? QString::number(whole - 1) : edit->text() + u'b');
        return edit->text().toStdString();
    }

    // The fields of the page the walked page's field is on, each with its place.
    QList<TEditorPlace> FieldsOf(QWidget* Window, const TWalkedPage& Walked)
    {
        QList<TEditorPlace> fields;
        QWidget* page = PageHolding(Window, Walked.Field);
        if (!page)
            return fields;
        ShowPages(Window, PlaceOf(Window, page, -1, -1).Pages);
        for (QWidget* w : page->findChildren<QWidget*>())
            if (IsShownField(w, Window))
                fields << PlaceOf(Window, w, -1, -1);
        return fields;
    }

    // The windows walked: a horse of each category the first stable holds, the stable.
    QList<TWalkedPage> Walked()
    {
        QList<TWalkedPage> walked;
        TStable* stable = FirstStable();
        if (!stable)
            return walked;
        // The horse itself, not its name: the name is one of the fields typed into.
        for (const QString& name : stable->ActiveHorseList())
            walked << TWalkedPage{"horse", [horse = stable->GetHorse(name)](TWindowWalkTest& T) -> QWidget* {
                                      horse->ShowfrmHorseInfo();
                                      return T.ActiveWindow();
                                  },
                                  "edHorseName"};
        for (const TWindowKind& kind : WalkedWindows())
            if (kind.Name == "stable")
                walked << TWalkedPage{"stable", kind.Open, "edStableName"};
        return walked;
    }
};

TEST_F(WindowLanguageChangeTest, WhatIsTypedIsKeptThroughALanguageChangeAndStoredAtTheClose)
{
    StartedOverTheDemoYard();
    const int first = GLanguageOrganizer()->ActiveCountry();
    ASSERT_NE(first, KEnglish);
    QStringList found;
    for (const TWalkedPage& walked : Walked()) {
        QWidget* window = walked.Open(*this);
        ASSERT_TRUE(window);
        const std::string title = std::string(walked.Window) + " " + window->windowTitle().toStdString() + ": ";
        const QList<TEditorPlace> fields = FieldsOf(window, walked);
        CloseQuietly(window);
        for (const TEditorPlace& place : fields) {
            found << place.Name;
            SCOPED_TRACE(title + place.Text());
            window = walked.Open(*this);
            ASSERT_TRUE(window);
            QWidget* field = Show(window, place);
            ASSERT_TRUE(field);
            std::string typed;
            {
                // What leaving the field asks is the field's own (a contact to register for an
                // owner: No, the name as typed; the birth date of a young horse: Yes).
                TAnsweringUser user(place.Name.contains(QLatin1String("Owner")) ? TDialogAnswer::No : TDialogAnswer::Yes);
                typed = TypeOver(field);
                PickLanguage(KEnglish);
                field = Show(window, place);
                ASSERT_TRUE(field);
                EXPECT_EQ(Value(field), typed) << "in English";
                PickLanguage(first);
                field = Show(window, place);
                ASSERT_TRUE(field);
                EXPECT_EQ(Value(field), typed) << "back in the first language";
            }
            {
                TAnsweringUser yes(TDialogAnswer::Yes);
                window->close();
                Settle();
            }
            window = walked.Open(*this);
            ASSERT_TRUE(window);
            field = Show(window, place);
            ASSERT_TRUE(field);
            EXPECT_EQ(Value(field), typed) << "closed with Yes and opened again";
            CloseQuietly(window);
        }
    }
    // The fields a user most often types into are among those walked.
    for (const char* name : {"edHorseName", "dtpBirthDate", "edExpectedAdultWeight", "edFathersName", "edMothersName",
                             "edHorseOwner", "edStableName", "edStableOwner", "nfNoMeals"})
        EXPECT_TRUE(found.contains(QLatin1String(name))) << name << " not walked among " << found.join(u' ').toStdString();
    EXPECT_TRUE(Watch.Boxes.isEmpty()) << Watch.Boxes.join(u'|').toStdString();
}

TEST_F(WindowLanguageChangeTest, AFieldOnlyVisitedChangesNothingThroughALanguageChange)
{
    StartedOverTheDemoYard();
    const int first = GLanguageOrganizer()->ActiveCountry();
    for (const TWalkedPage& walked : Walked()) {
        QWidget* window = walked.Open(*this);
        ASSERT_TRUE(window);
        const QList<TEditorPlace> fields = FieldsOf(window, walked);
        ASSERT_FALSE(fields.isEmpty());
        for (const TEditorPlace& place : fields) {
            SCOPED_TRACE(std::string(walked.Window) + " " + window->windowTitle().toStdString() + ": " + place.Text());
            QWidget* field = Show(window, place);
            ASSERT_TRUE(field);
            const std::string was = Value(field);
            {
                // A young horse's birth date asks before it is edited: No.
                TAnsweringUser no(TDialogAnswer::No);
                ClickAt(field, QPoint(6, field->height() / 2), false);
                Settle();
                PickLanguage(KEnglish);
                PickLanguage(first);
            }
            field = Show(window, place);
            ASSERT_TRUE(field);
            EXPECT_EQ(Value(field), was);
        }
        TAnsweringUser cancel(TDialogAnswer::Cancel);
        const QPointer<QWidget> closing(window);
        window->close();
        Settle();
        EXPECT_TRUE(cancel.Questions.isEmpty()) << cancel.Questions.join(u'|').toStdString();
        EXPECT_FALSE(closing && closing->isVisible()) << "the window stayed open";
        if (closing)
            CloseQuietly(closing);
    }
}

} // namespace
