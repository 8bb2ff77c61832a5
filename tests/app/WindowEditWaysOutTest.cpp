// Every editor of every inner window that the demo yard's main window opens (a horse, a
// stable, the stable's feed list on its prices, a feed mix, the find window), found by
// walking the window (WindowWalk.h).
//
// Typed and left in the editor, each way out (the window's close, Ctrl+F4, the program's
// exit) asks once; Yes stores exactly what was typed, No stores nothing of it. Where the window
// has a save command (the horse's Save horse), it stores what was typed unasked: what the
// commit has to tell comes first, each message box alone, "saved" last, and the file holds the
// value when it is said. Opened (F2, a double-click, a click) and left untyped (Return, Tab, a
// click away, Escape), an editor asks nothing and changes no byte.
//
// Values: a number one step lower in its last place (higher where that would not stay above
// zero), a text with a letter added (another letter each time: a name once sent to the server
// stays taken there), a spin box or date one step, a text editor a word at its end; what an
// editor's validator refuses is not typed. A click lands on the widget under it; a key a text
// editor takes as text (Return, a Tab that is no move) is no way out of it.
//
// What an editor's value is to its window is learnt as the user would: a value typed and
// committed by Return, the window closed with Yes to what it asks and opened again. A value
// the window then shows as typed is data: when the close asked for it, every way out must ask
// and store as answered; when nothing asked (the window stored it unasked), every way out must
// store it unasked (no No row). A value the window does not show as typed (a setting of a
// view, a name looked up, a feed list's open feed, which Yes to the close drops) has no typed
// rows. A close question that offers no No has no No row. A new window's or field's editors
// are found without a new test.

#include "WindowWalk.h"

#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/stable/uStableCollection.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QValidator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// The user's files and the register as the program writes it at its end.
QMap<QString, QByteArray> UserFiles()
{
    EXPECT_TRUE(GStableCollection().SaveUserData(QStringLiteral("test ")));
    QMap<QString, QByteArray> files;
    for (QDirIterator it(TPreferences::UserDataFolder(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String(".lock")) && !path.contains(QLatin1String("/Backup")))
            files[path] = ReadFileBytes(path);
    }
    return files;
}

// The files of After that differ from Before, by name.
QStringList ChangedFiles(const QMap<QString, QByteArray>& Before, const QMap<QString, QByteArray>& After)
{
    QStringList changed;
    for (auto it = After.cbegin(); it != After.cend(); ++it)
        if (Before.value(it.key()) != it.value())
            changed << QFileInfo(it.key()).fileName();
    for (auto it = Before.cbegin(); it != Before.cend(); ++it)
        if (!After.contains(it.key()))
            changed << QFileInfo(it.key()).fileName() + QStringLiteral(" (gone)");
    return changed;
}

// A shown value as the user reads it: "9,80" and "9.8" are one number, "02.09.2026" and
// "2026-09-02" one date.
bool SameValue(QString A, QString B)
{
    const auto date = [](const QString& Text) {
        for (const char* format : {"yyyy-MM-dd", "dd.MM.yyyy", "dd/MM/yyyy"})
            if (const QDate d = QDate::fromString(Text, QLatin1String(format)); d.isValid())
                return d;
        return QDate();
    };
    if (date(A).isValid() && date(B).isValid())
        return date(A) == date(B);
    for (QString* s : {&A, &B})
        *s = s->remove(QChar(0xA0)).remove(u' ').replace(u',', u'.');
    bool numberA = false, numberB = false;
    const double a = A.toDouble(&numberA), b = B.toDouble(&numberB);
    return numberA && numberB ? qAbs(a - b) < 1e-9 : A == B;
}

// Notes every message box that opens while it lives (its text, how many boxes were open with
// it, the register file as it then stood) and closes it, each after a few looks.
class TMessageBoxWatch final {
public:
    struct TSeen {
        QString Text;
        int Open = 0;
        QByteArray UserData;
    };
    TMessageBoxWatch()
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Look(); });
        FTimer.start(5);
    }
    // Until no box is open nor comes within a while.
    void WaitUntilNoneOpen()
    {
        for (int quiet = 0; quiet < 20;) {
            QTest::qWait(10);
            quiet = OpenBoxes().isEmpty() ? quiet + 1 : 0;
        }
    }
    QList<TSeen> Seen;

private:
    static QList<QMessageBox*> OpenBoxes()
    {
        QList<QMessageBox*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                boxes << box;
        return boxes;
    }
    void Look()
    {
        const QList<QMessageBox*> boxes = OpenBoxes();
        // A box gone or closed is done with (the next may take its address).
        FOpen.removeIf([&](const TOpenBox& Box) { return !Box.Box || !boxes.contains(Box.Box.data()); });
        for (QMessageBox* box : boxes) {
            auto it = std::find_if(FOpen.begin(), FOpen.end(), [box](const TOpenBox& Open) { return Open.Box == box; });
            if (it == FOpen.end()) {
                Seen << TSeen{box->text(), 0, ReadFileBytes(UserDataFileName())};
                it = FOpen.insert(FOpen.end(), TOpenBox{box, Seen.size() - 1, 0});
            }
            Seen[it->Index].Open = std::max(Seen[it->Index].Open, int(boxes.size()));
            if (++it->Looks == 4) {
                if (QAbstractButton* button = box->defaultButton() ? box->defaultButton() : box->escapeButton())
                    button->click();
                else
                    box->close();
            }
        }
    }
    struct TOpenBox {
        QPointer<QMessageBox> Box;
        qsizetype Index = 0;
        int Looks = 0;
    };
    QTimer FTimer;
    QList<TOpenBox> FOpen;
};

class WindowEditWaysOutTest : public TWindowWalkTest {
public:
    // Another value than Text that an editor with Validator takes: a number one step lower in
    // its last place (higher where that would not be above zero), a text with a letter added
    // (another each time: no text is typed twice); empty when the validator refuses it.
    static QString OtherValue(const QString& Text, const QValidator* Validator)
    {
        static int letter = 0;
        const QString plain = QString(Text).remove(QChar(0xA0)).remove(u' ').replace(u',', u'.');
        bool number = false;
        const double value = plain.toDouble(&number);
        QString typed = Text + QChar(u'a' + letter++ % 26);
        if (number || plain.isEmpty()) {
            const int point = int(plain.indexOf(u'.'));
            const int decimals = point < 0 ? 0 : int(plain.size()) - point - 1;
            const double step = std::pow(10.0, -decimals);
            typed = QString::number(value - step > step / 2 ? value - step : value + step, 'f', decimals);
        }
        int at = 0;
        if (Validator && Validator->validate(typed, at) != QValidator::Acceptable)
            return QString();
        return typed;
    }
    // A step of a spin box (Up, else Down where Up changes nothing): what it then shows, or
    // empty when neither changes it.
    static QString Stepped(QAbstractSpinBox* Spin)
    {
        const QString was = Spin->text();
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
            QTest::keyClick(Spin, key);
            if (Spin->text() != was)
                return Spin->text();
        }
        return QString();
    }
    // Typed into the editor (a grid's cell opened by F2) and left there: what it shows, or
    // empty when it takes nothing.
    static QString TypeAndLeave(QWidget* Editor, const TEditorPlace& Place)
    {
        if (Place.Row >= 0) {
            auto* grid = static_cast<QAbstractItemView*>(Editor);
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentIndex(CellOf(Editor, Place));
            QTest::keyClick(grid, Qt::Key_F2);
            QWidget* cell = QApplication::focusWidget();
            if (!cell || !grid->isAncestorOf(cell))
                return QString();
            if (auto* edit = qobject_cast<QLineEdit*>(cell)) {
                const QString typed = OtherValue(edit->text(), edit->validator());
                if (!typed.isEmpty() && typed.startsWith(edit->text()) && !edit->text().isEmpty()) {
                    edit->end(false);
                    QTest::keyClicks(edit, typed.mid(edit->text().size()));
                } else if (!typed.isEmpty()) {
                    QTest::keyClicks(edit, typed);
                }
                return typed;
            }
            auto* spin = qobject_cast<QAbstractSpinBox*>(cell);
            return spin ? Stepped(spin) : QString();
        }
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(Editor)) {
            // Clicked on the start of its text (a date's first part).
            ClickAt(spin, QPoint(spin->rect().left() + 4, spin->height() / 2), false);
            spin->setFocus(Qt::MouseFocusReason);
            return Stepped(spin);
        }
        ClickAt(Editor, Editor->rect().center(), false);
        Editor->setFocus(Qt::MouseFocusReason);
        if (IsTextEditor(Editor)) {
            // A word added at the text's end.
            QTest::keyClick(Editor, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(Editor, OtherValue(QStringLiteral("Notat"), nullptr).prepend(u' '));
            return Shown(Editor, Place);
        }
        QLineEdit* edit = qobject_cast<QLineEdit*>(Editor);
        if (!edit)
            edit = static_cast<QComboBox*>(Editor)->lineEdit();
        const QString typed = OtherValue(edit->text(), edit->validator());
        if (typed.isEmpty())
            return QString();
        if (typed.startsWith(edit->text()) && !edit->text().isEmpty()) {
            // A letter added to the text.
            edit->end(false);
            QTest::keyClicks(edit, typed.mid(edit->text().size()));
        } else {
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        return typed;
    }

    // Each editor of the window Kind opens, typed and left, through each way out answered
    // Yes and No, and through the window's save command.
    void ExpectEveryTypedValueAskedAndStoredAsAnswered(const TWindowKind& Kind)
    {
        const QList<TEditorPlace> editors = StartedAndEditorsOf(Kind);
        ASSERT_FALSE(editors.isEmpty());
        QWidget* window = nullptr;
        struct TWayOut {
            const char* Name;
            std::function<void(QWidget*)> Leave;
        };
        const TWayOut ways[] = {
            {"the window's close", [](QWidget* W) { W->close(); }},
            {"Ctrl+F4",
             [](QWidget* W) {
                 QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : W, Qt::Key_F4, Qt::ControlModifier);
             }},
            {"the program's exit", [this](QWidget*) { Main().close(); }},
        };
        for (const TEditorPlace& place : editors) {
            // The window each row begins with: the one the last check opened.
            QPointer<QWidget> open;
            const TEditorKind kind = KindOf(Kind, place, open);
            if (kind == ekSetting)
                continue;
            const auto opened = [&]() -> QWidget* {
                if (!open || !open->isVisible())
                    open = Kind.Open(*this);
                return open;
            };
            for (const TWayOut& way : ways)
                for (const TDialogAnswer answer : {TDialogAnswer::Yes, TDialogAnswer::No}) {
                    if (kind == ekStoredOnLeaving && answer == TDialogAnswer::No)
                        continue;
                    SCOPED_TRACE(place.Text() + ", " + way.Name + (answer == TDialogAnswer::Yes ? ", Yes" : ", No"));
                    window = opened();
                    ASSERT_TRUE(window);
                    QWidget* editor = Show(window, place);
                    if (!editor) {
                        ADD_FAILURE() << "not found again";
                        CloseQuietly(window);
                        continue;
                    }
                    const QString before = Shown(editor, place);
                    // What No must leave as it is.
                    const auto files = answer == TDialogAnswer::No ? UserFiles() : QMap<QString, QByteArray>();
                    QString typed;
                    {
                        TAnsweringUser user(answer);
                        typed = TypeAndLeave(editor, place);
                        if (typed.isEmpty()) {
                            // Nothing it takes.
                            CloseQuietly(window);
                            break;
                        }
                        way.Leave(window);
                        Settle();
                        EXPECT_EQ(user.Questions.size(), kind == ekAsked ? 1 : 0) << user.Questions.join(u'|').toStdString();
                        if (user.NoNotOffered) {
                            // No No to answer: the window stays; closed unsaved by Yes.
                            TAnsweringUser yes(TDialogAnswer::Yes);
                            window->close();
                            Settle();
                            continue;
                        }
                        EXPECT_FALSE(open && open->isVisible()) << "the window stayed open";
                    }
                    editor = Show(opened(), place);
                    ASSERT_TRUE(editor);
                    const QString after = Shown(editor, place);
                    if (answer == TDialogAnswer::Yes) {
                        EXPECT_TRUE(SameValue(after, typed)) << "typed " << typed.toStdString() << ", shown " << after.toStdString();
                    } else {
                        EXPECT_TRUE(SameValue(after, before)) << "was " << before.toStdString() << ", shown " << after.toStdString();
                        const QStringList changed = ChangedFiles(files, UserFiles());
                        EXPECT_TRUE(changed.isEmpty()) << changed.join(u' ').toStdString();
                    }
                }
            if (Kind.Save)
                ExpectTypedValueSavedByTheSaveCommand(Kind, place, opened());
            if (open)
                CloseQuietly(open);
        }
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
    }

    // The value typed into the editor at Place in Window, left there, and the window's save
    // command: nothing asked, what the commit tells shown first, each message alone, "saved"
    // said last, of a file that then holds the value; the window then closes unasked.
    void ExpectTypedValueSavedByTheSaveCommand(const TWindowKind& Kind, const TEditorPlace& Place, QWidget* Window)
    {
        SCOPED_TRACE(Place.Text() + ", the save command");
        ASSERT_TRUE(Window);
        // The boxes are this row's to answer.
        FWatchdog.stop();
        const std::unique_ptr<QTimer, void (*)(QTimer*)> watching(&FWatchdog, [](QTimer* T) { T->start(300); });
        QWidget* editor = Show(Window, Place);
        ASSERT_TRUE(editor);
        TAnsweringUser user(TDialogAnswer::Cancel, true);
        const QString typed = TypeAndLeave(editor, Place);
        ASSERT_FALSE(typed.isEmpty());
        TMessageBoxWatch boxes;
        Kind.Save(Window);
        Settle();
        boxes.WaitUntilNoneOpen();
        EXPECT_TRUE(user.Questions.isEmpty()) << user.Questions.join(u'|').toStdString();
        ASSERT_FALSE(boxes.Seen.isEmpty()) << "nothing said";
        for (const TMessageBoxWatch::TSeen& box : boxes.Seen)
            EXPECT_EQ(box.Open, 1) << box.Text.toStdString() << ": " << box.Open << " boxes open at once";
        const QString saved = TranslateTextLowerFirst(QStringLiteral("SavedTxt"));
        for (qsizetype i = 0; i < boxes.Seen.size(); ++i)
            EXPECT_EQ(boxes.Seen[i].Text.contains(saved), i == boxes.Seen.size() - 1)
                << "message " << i + 1 << " of " << boxes.Seen.size() << ": " << boxes.Seen[i].Text.toStdString();
        // What the program writes at its end is what the file held when "saved" was said.
        EXPECT_EQ(UserFiles().value(UserDataFileName()), boxes.Seen.constLast().UserData) << "written after \"saved\"";
        {
            TAnsweringUser asked(TDialogAnswer::Cancel);
            Window->close();
            Settle();
            EXPECT_TRUE(asked.Questions.isEmpty())
                << "the close after the save asked: " << asked.Questions.join(u'|').toStdString();
        }
        if (Window && Window->isVisible())
            CloseQuietly(Window);
        QWidget* window = Kind.Open(*this);
        ASSERT_TRUE(window);
        editor = Show(window, Place);
        ASSERT_TRUE(editor);
        const QString after = Shown(editor, Place);
        EXPECT_TRUE(SameValue(after, typed)) << "typed " << typed.toStdString() << ", shown " << after.toStdString();
        CloseQuietly(window);
    }

    // What an editor's value is to its window, as seen when the user commits a value by
    // Return and closes the window (Yes to its question): data the close asks for, data
    // stored as the editor is left (asked for by no close: no No row), or a value the window
    // does not keep as typed (a setting of the view, a name looked up): no typed rows. Open is
    // the window opened to see it.
    enum TEditorKind { ekAsked, ekStoredOnLeaving, ekSetting };
    TEditorKind KindOf(const TWindowKind& Kind, const TEditorPlace& Place, QPointer<QWidget>& Open)
    {
        QWidget* window = Kind.Open(*this);
        QWidget* editor = window ? Show(window, Place) : nullptr;
        if (!editor) {
            if (window)
                CloseQuietly(window);
            return ekSetting;
        }
        TAnsweringUser user(TDialogAnswer::Yes);
        const QString typed = TypeAndLeave(editor, Place);
        if (typed.isEmpty()) {
            CloseQuietly(window);
            return ekSetting;
        }
        if (QWidget* focus = QApplication::focusWidget(); focus && !IsTextEditor(focus))
            QTest::keyClick(focus, Qt::Key_Return);
        Settle();
        window->close();
        Settle();
        const bool asked = !user.Questions.isEmpty();
        window = Kind.Open(*this);
        editor = window ? Show(window, Place) : nullptr;
        const bool kept = editor && SameValue(Shown(editor, Place), typed);
        // What a value the user committed opens (a contact to register) is the window's own.
        Boxes.clear();
        if (!kept) {
            if (window)
                CloseQuietly(window);
            return ekSetting;
        }
        Open = window;
        return asked ? ekAsked : ekStoredOnLeaving;
    }

    // Each editor of the window Kind opened each way and left each way untyped.
    void ExpectEveryUntypedVisitAsksAndChangesNothing(const TWindowKind& Kind)
    {
        const QList<TEditorPlace> editors = StartedAndEditorsOf(Kind);
        ASSERT_FALSE(editors.isEmpty());
        // Visited as opened; a window that a visit closes (Escape in the find window) is opened again.
        QPointer<QWidget> window = Kind.Open(*this);
        ASSERT_TRUE(window);
        const auto opened = [&]() -> QWidget* {
            if (!window || !window->isVisible())
                window = Kind.Open(*this);
            return window;
        };
        const auto files = UserFiles();
        TAnsweringUser user(TDialogAnswer::Cancel);
        // A window a visit opens (a double-click on a feed shows its report) is closed again.
        const QList<QMdiSubWindow*> inner = Main().mdiArea->subWindowList();
        const QWidgetList tops = QApplication::topLevelWidgets();
        const auto closeOpened = [&] { CloseWindowsOpenedSince(inner, tops); };
        for (const TEditorPlace& place : editors) {
            const bool cell = place.Row >= 0;
            // Where the editor is clicked: its cell's middle, or its own.
            const auto at = [&place, cell](QWidget* Editor) {
                if (!cell)
                    return Editor->rect().center();
                auto* grid = static_cast<QAbstractItemView*>(Editor);
                return grid->viewport()->mapTo(Editor, grid->visualRect(CellOf(Editor, place)).center());
            };
            struct TOpening {
                const char* Name;
                std::function<void(QWidget*)> Open;
            };
            const TOpening openings[] = {
                {"F2", [](QWidget* Editor) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Editor, Qt::Key_F2); }},
                {"a double-click", [at](QWidget* Editor) { ClickAt(Editor, at(Editor), true); }},
                {"a click", [at, cell](QWidget* Editor) {
                     ClickAt(Editor, at(Editor), false);
                     // A grid opens a selected cell's editor once no double-click can follow.
                     if (cell)
                         QTest::qWait(QApplication::doubleClickInterval() + 50);
                 }},
            };
            struct TLeaving {
                const char* Name;
                std::function<void(QWidget*)> Leave;
            };
            const auto key = [](Qt::Key Key) {
                return [Key](QWidget*) {
                    if (QWidget* focus = QApplication::focusWidget())
                        QTest::keyClick(focus, Key);
                };
            };
            const TLeaving leavings[] = {
                {"Return", key(Qt::Key_Return)},
                {"Tab", key(Qt::Key_Tab)},
                {"a click away", [](QWidget* Window) {
                     if (QWidget* elsewhere = Window ? Window->findChild<QTabBar*>() : nullptr)
                         elsewhere->setFocus(Qt::MouseFocusReason);
                     else if (Window)
                         Window->setFocus(Qt::MouseFocusReason);
                 }},
                {"Escape", key(Qt::Key_Escape)},
            };
            // A key a text editor takes as text (Return, a Tab that is no move) is typing there.
            const auto typing = [](QWidget* Editor, const TLeaving& Leaving) {
                const bool tab = qstrcmp(Leaving.Name, "Tab") == 0;
                if (!IsTextEditor(Editor) || (!tab && qstrcmp(Leaving.Name, "Return") != 0))
                    return false;
                auto* text = qobject_cast<QTextEdit*>(Editor);
                return !tab || !(text ? text->tabChangesFocus() : static_cast<QPlainTextEdit*>(Editor)->tabChangesFocus());
            };
            for (const TOpening& opening : openings)
                for (const TLeaving& leaving : leavings) {
                    SCOPED_TRACE(place.Text() + ", " + opening.Name + ", " + leaving.Name);
                    ASSERT_TRUE(opened());
                    QWidget* editor = Show(window, place);
                    if (!editor) {
                        ADD_FAILURE() << "not found again";
                        continue;
                    }
                    if (typing(editor, leaving))
                        continue;
                    if (cell) {
                        auto* grid = static_cast<QAbstractItemView*>(editor);
                        grid->setFocus(Qt::OtherFocusReason);
                        grid->setCurrentIndex(CellOf(editor, place));
                    } else {
                        editor->setFocus(Qt::OtherFocusReason);
                    }
                    Settle();
                    opening.Open(editor);
                    Settle();
                    leaving.Leave(window);
                    Settle();
                    // An editor Tab opened in the next cell: closed as it came.
                    if (QWidget* focus = QApplication::focusWidget(); focus && cell && window && editor->isAncestorOf(focus) && focus != editor)
                        QTest::keyClick(focus, Qt::Key_Escape);
                    Settle();
                    closeOpened();
                    EXPECT_TRUE(user.Questions.isEmpty()) << user.Questions.join(u'|').toStdString();
                    user.Questions.clear();
                }
        }
        if (window)
            window->close();
        Settle();
        EXPECT_TRUE(user.Questions.isEmpty()) << "the close asked: " << user.Questions.join(u'|').toStdString();
        const QStringList changed = ChangedFiles(files, UserFiles());
        EXPECT_TRUE(changed.isEmpty()) << changed.join(u' ').toStdString();
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
    }
};

class WindowEditWaysOutTableTest : public WindowEditWaysOutTest, public ::testing::WithParamInterface<int> {
protected:
    const TWindowKind& Kind() const { return WalkedWindows()[GetParam()]; }
};

TEST_P(WindowEditWaysOutTableTest, ATypedValueIsAskedForAtEveryWayOutAndStoredAsAnswered)
{
    ExpectEveryTypedValueAskedAndStoredAsAnswered(Kind());
}

TEST_P(WindowEditWaysOutTableTest, AnEditorVisitedUntypedAsksNothingAndChangesNoByte)
{
    ExpectEveryUntypedVisitAsksAndChangesNothing(Kind());
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowEditWaysOutTableTest, ::testing::Range(0, int(WalkedWindows().size())),
                         [](const ::testing::TestParamInfo<int>& Info) {
                             QString name = QString::fromLatin1(WalkedWindows()[Info.param].Name);
                             return name.replace(u' ', u'_').toStdString();
                         });

} // namespace



