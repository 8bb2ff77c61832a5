// Every editor of every inner window that the demo yard's main window opens (a horse, a
// stable, the stable's feed list on its prices, a feed mix), found by walking the window: its
// pages, and on each page the grids with a cell to type in and the fields (line edits, spin
// boxes, date and time editors, editable combo boxes) that are shown, enabled, not read-only
// and not on a tool bar.
//
// Typed and left in the editor, each way out (the window's close, Ctrl+F4, the program's
// exit) asks once; Yes stores exactly what was typed, No stores nothing of it. Opened (F2, a
// double-click, a click) and left untyped (Return, Tab, a click away, Escape), an editor asks
// nothing and changes no byte.
//
// The walk's rules: one cell per grid (its first cell to type in); a tab whose picking asks a
// question is a command, not a page, and is left alone; what an editor cannot take (a value
// its validator refuses) is not typed. What an editor's value is to its window is learnt as
// the user would: a value typed and committed by Return, the window closed with Yes to what
// it asks and opened again. A value the window then shows as typed is data: when the close
// asked for it, every way out must ask and store as answered; when nothing asked (the window
// stored it as the editor was left), every way out must store it unasked (no No row). A value
// the window does not show as typed (a setting of a view, a name looked up) has no typed rows.
// A close question that offers no No has no No row. A new window's or field's editors are
// found without a new test.

#include "common/ScriptedTextInput.h"
#include "common/ui/ProgramStartTest.h"
#include "common/ui/RecordingHtmlView.h"
#include "feedwindows/FeedWindows.h"
#include "feedwindows/calculator/frmFeedCalculator.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/ui/uGridView.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/stable/frmStable.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QMdiArea>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QValidator>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

QString DemoYardFile(const char* Name) { return QStringLiteral(LYNVALE_SERVER_DATA_DIR "/../../tools/demo/") + QLatin1String(Name); }

void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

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

// A shown value as the user reads it: "9,80" and "9.8" are one number.
bool SameValue(QString A, QString B)
{
    for (QString* s : {&A, &B})
        *s = s->remove(QChar(0xA0)).remove(u' ').replace(u',', u'.');
    bool numberA = false, numberB = false;
    const double a = A.toDouble(&numberA), b = B.toDouble(&numberB);
    return numberA && numberB ? qAbs(a - b) < 1e-9 : A == B;
}

// Answers every question with Answer (a question without a No is answered Cancel, and noted),
// the horse window's save question too; counts them.
class TAnsweringUser final : public IUserNotifier, public IHorseCloseAsker {
public:
    explicit TAnsweringUser(TDialogAnswer Answer) : FAnswer(Answer), FPrevious(InstalledUserNotifier())
    {
        SetUserNotifier(this);
        SetHorseCloseAsker(this);
    }
    ~TAnsweringUser() override
    {
        SetHorseCloseAsker(nullptr);
        SetUserNotifier(FPrevious);
    }
    void ShowMessage(const QString& Text) override { Messages << Text; }
    TDialogAnswer Ask(TDialogKind Kind, const QString&, const QString& Text) override
    {
        Questions << Text;
        const bool offersNo = Kind == TDialogKind::YesNo || Kind == TDialogKind::YesNoCancel;
        if (FAnswer == TDialogAnswer::No && !offersNo) {
            NoNotOffered = true;
            return TDialogAnswer::Cancel;
        }
        return FAnswer;
    }
    THorseCloseChoice AskSaveChangedHorse(const QString& HorseName, const QStringList&, bool) override
    {
        Questions << HorseName;
        return FAnswer == TDialogAnswer::Yes ? hcSave : FAnswer == TDialogAnswer::No ? hcKeepLastSaved : hcCancel;
    }
    QStringList Questions;
    QStringList Messages;
    bool NoNotOffered = false;

private:
    TDialogAnswer FAnswer;
    IUserNotifier* FPrevious;
};

// An inner window that stays open at the program's exit: the windows opened after it are
// asked and closed, and then the exit stops at it.
class TStayingWindow final : public QWidget {
protected:
    void closeEvent(QCloseEvent* Event) override { Event->ignore(); }
};

// Where an editor is: the pages to show (tab widget, page, outer first), the widget (its
// class, name and place among the window's widgets of both) and, for a grid, the cell.
struct TEditorPlace {
    QList<QPair<QString, int>> Pages;
    QByteArray Class;
    QString Name;
    int Nth = 0;
    int Row = -1;
    int Column = -1;
    std::string Text() const
    {
        QString text = QString::fromLatin1(Class) + u' ' + Name;
        if (Nth > 0)
            text += QStringLiteral(" #%1").arg(Nth);
        if (Row >= 0)
            text += QStringLiteral(" cell %1,%2").arg(Row).arg(Column);
        for (const auto& page : Pages)
            text += QStringLiteral(" / %1:%2").arg(page.first).arg(page.second);
        return text.toStdString();
    }
};

bool OnToolBar(QWidget* W)
{
    for (QWidget* w = W; w; w = w->parentWidget())
        if (qobject_cast<QToolBar*>(w))
            return true;
    return false;
}

bool IsShownField(QWidget* W, QWidget* Window)
{
    if (!W->isVisibleTo(Window) || !W->isEnabled() || OnToolBar(W) ||
        qobject_cast<QAbstractItemView*>(W->parentWidget() ? W->parentWidget()->parentWidget() : nullptr))
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(W))
        // A spin box's or a combo box's own line edit is that field's.
        return !edit->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(W->parentWidget()) && !qobject_cast<QComboBox*>(W->parentWidget());
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(W))
        return !spin->isReadOnly();
    if (auto* box = qobject_cast<QComboBox*>(W))
        return box->isEditable();
    return false;
}

// The first cell of Grid to type in, shown; invalid when none.
QModelIndex FirstCellToType(const TGridView* Grid)
{
    const QAbstractItemModel* model = Grid->model();
    if (!model || Grid->editTriggers() == QAbstractItemView::NoEditTriggers)
        return QModelIndex();
    for (int r = 0; r < model->rowCount(Grid->rootIndex()); ++r)
        for (int c = 0; c < model->columnCount(Grid->rootIndex()); ++c) {
            const QModelIndex cell = model->index(r, c, Grid->rootIndex());
            if ((cell.flags() & Qt::ItemIsEditable) && !Grid->isRowHidden(r) && !Grid->isColumnHidden(c))
                return cell;
        }
    return QModelIndex();
}

class WindowEditWaysOutTest : public TProgramStartTest {
public:
    struct TWindowKind {
        const char* Name;
        std::function<QWidget*(WindowEditWaysOutTest&)> Open;
    };

    void TearDown() override
    {
        delete FStaying.data();
        ResetClock();
        TProgramStartTest::TearDown();
    }
    Tmainform& StartedOverTheDemoYard()
    {
        SetFixedClock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        WriteFileBytes(UserAccountFileName(), ReadFileBytes(DemoYardFile("UserAccount.xml")));
        EXPECT_TRUE(Program.Start());
        WriteFileBytes(UserDataFileName(), ReadFileBytes(DemoYardFile("UserData.xml")));
        {
            TRecordingNotifier notifier;
            Program.Splash->lblStartDblClick();
        }
        Tmainform& main = *Program.MainForm;
        main.resize(1600, 970);
        QApplication::setActiveWindow(&main);
        Settle();
        // A box that opens is noted and closed: no test waits on one.
        QObject::connect(&FWatchdog, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                Boxes << modal->metaObject()->className() + QStringLiteral(" ") + modal->windowTitle();
                modal->close();
            }
        });
        FWatchdog.start(300);
        // The first inner window: the program's exit stops at it.
        auto* staying = new TStayingWindow;
        FStaying = main.mdiArea->addSubWindow(staying);
        FStaying->show();
        Settle();
        return main;
    }
    Tmainform& Main() { return *Program.MainForm; }
    TStable* FirstStable()
    {
        for (TStable* stable : Main().TreeStables())
            if (!stable->ActiveHorseList().isEmpty())
                return stable;
        return nullptr;
    }
    // A mix of the first stable's feed list's first two feeds, 3.5 and 6.66667 kg, saved
    // (made once, by the File menu's command).
    TFeedList* Mix()
    {
        if (FMix)
            return FMix;
        TStable* stable = FirstStable();
        const QList<int> feeds = stable ? stable->StableFeedList().FeedIDs() : QList<int>();
        if (feeds.size() < 2)
            return nullptr;
        {
            TScriptedTextInput name({QStringLiteral("Testblanding")});
            Main().Action(QStringLiteral("miNewFeedMix"))->trigger();
        }
        QWidget* window = ActiveWindow();
        FMix = FeedListInnerWindows() ? FeedListInnerWindows()->WindowFeedList(window) : nullptr;
        if (!FMix)
            return nullptr;
        // An amount of more than two decimals (a mix once scaled): the total field shows it rounded.
        FMix->Add(feeds[0], std::make_unique<TFeedInfo>(3.5, 2.0));
        FMix->Add(feeds[1], std::make_unique<TFeedInfo>(6.66667, 4.0));
        EXPECT_TRUE(SaveFeedListToFile(*FMix, FeedListFileName(*FMix)));
        FMix->StartChecksum = FMix->CheckSumNow();
        CloseQuietly(window);
        return FMix;
    }
    QWidget* ActiveWindow()
    {
        Settle();
        // The main window active again (a box may have taken that): its focus is the user's.
        QApplication::setActiveWindow(&Main());
        Settle();
        return Main().mdiArea->activeSubWindow();
    }

    // The window's pages walked (each tab of each page control, once): every editor shown on
    // one of them, with its place.
    QList<TEditorPlace> EditorsOf(QWidget* Window)
    {
        QList<TEditorPlace> found;
        QSet<QPair<QString, int>> picked;
        TAnsweringUser user(TDialogAnswer::Cancel);
        const auto collect = [&] {
            Settle();
            for (QWidget* w : Window->findChildren<QWidget*>()) {
                TEditorPlace place;
                if (auto* grid = dynamic_cast<TGridView*>(w)) {
                    if (!grid->isVisibleTo(Window))
                        continue;
                    const QModelIndex cell = FirstCellToType(grid);
                    if (!cell.isValid())
                        continue;
                    place.Row = cell.row();
                    place.Column = cell.column();
                } else if (!IsShownField(w, Window)) {
                    continue;
                }
                place = PlaceOf(Window, w, place.Row, place.Column);
                bool known = false;
                for (const TEditorPlace& p : found)
                    known = known || (p.Class == place.Class && p.Name == place.Name && p.Nth == place.Nth);
                if (!known)
                    found << place;
            }
        };
        // The page controls of Scope (not those within one of its pages) each page by page,
        // and within each page its own page controls.
        std::function<void(QWidget*)> walk = [&](QWidget* Scope) {
            collect();
            for (QTabWidget* tabs : Scope->findChildren<QTabWidget*>()) {
                bool nested = false;
                for (QWidget* w = tabs->parentWidget(); w && w != Scope; w = w->parentWidget())
                    nested = nested || qobject_cast<QTabWidget*>(w);
                if (nested || !tabs->isVisibleTo(Window))
                    continue;
                for (int i = 0; i < tabs->count(); ++i) {
                    const QPair<QString, int> page{tabs->objectName(), i};
                    if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i) || picked.contains(page))
                        continue;
                    picked << page;
                    const int was = tabs->currentIndex();
                    const qsizetype asked = user.Questions.size();
                    tabs->setCurrentIndex(i);
                    Settle();
                    if (user.Questions.size() > asked) {
                        // A command, not a page.
                        tabs->setCurrentIndex(was);
                        Settle();
                        continue;
                    }
                    walk(tabs->widget(i));
                }
            }
        };
        walk(Window);
        return found;
    }
    // Place of W in Window.
    static TEditorPlace PlaceOf(QWidget* Window, QWidget* W, int Row, int Column)
    {
        TEditorPlace place;
        place.Class = W->metaObject()->className();
        place.Name = W->objectName();
        place.Row = Row;
        place.Column = Column;
        for (QWidget* other : Window->findChildren<QWidget*>(place.Name)) {
            if (other == W)
                break;
            if (other->metaObject()->className() == place.Class)
                ++place.Nth;
        }
        for (QWidget* child = W, *parent = W->parentWidget(); parent && parent != Window; child = parent, parent = parent->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(parent))
                if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                    place.Pages.prepend({tabs->objectName(), tabs->indexOf(child)});
        return place;
    }
    // The editor at Place in Window, its page shown and the window active; null when gone.
    static QWidget* Show(QWidget* Window, const TEditorPlace& Place)
    {
        const QPointer<QWidget> window(Window);
        for (const auto& page : Place.Pages)
            if (auto* tabs = window ? window->findChild<QTabWidget*>(page.first) : nullptr) {
                tabs->setCurrentIndex(page.second);
                Settle();
            }
        if (!window)
            return nullptr;
        int nth = 0;
        for (QWidget* w : Window->findChildren<QWidget*>(Place.Name))
            if (w->metaObject()->className() == Place.Class && nth++ == Place.Nth)
                return w->isVisible() ? w : nullptr;
        return nullptr;
    }
    static QModelIndex CellOf(QWidget* Editor, const TEditorPlace& Place)
    {
        auto* grid = static_cast<QAbstractItemView*>(Editor);
        return grid->model()->index(Place.Row, Place.Column, grid->rootIndex());
    }
    // What the editor at Place shows.
    static QString Shown(QWidget* Editor, const TEditorPlace& Place)
    {
        if (Place.Row >= 0)
            return CellOf(Editor, Place).data(Qt::DisplayRole).toString();
        if (auto* edit = qobject_cast<QLineEdit*>(Editor))
            return edit->text();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(Editor))
            return spin->text();
        return static_cast<QComboBox*>(Editor)->currentText();
    }
    // Another value than Text that a number editor with Validator takes (one step in Text's
    // last place), or Text and a letter for a text without validator; empty when none.
    static QString OtherValue(const QString& Text, const QValidator* Validator)
    {
        QString typed;
        const QString plain = QString(Text).remove(QChar(0xA0)).remove(u' ').replace(u',', u'.');
        bool number = false;
        const double value = plain.toDouble(&number);
        if (number || plain.isEmpty()) {
            const int point = int(plain.indexOf(u'.'));
            const int decimals = point < 0 ? 0 : int(plain.size()) - point - 1;
            typed = QString::number(value + std::pow(10.0, -decimals), 'f', decimals);
        } else if (!Validator) {
            typed = Text + u'x';
        }
        if (Validator && !typed.isEmpty()) {
            int at = 0;
            if (Validator->validate(typed, at) != QValidator::Acceptable)
                return QString();
        }
        return typed;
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
            QTest::keyClick(cell, Qt::Key_Up);
            return qobject_cast<QAbstractSpinBox*>(cell) ? static_cast<QAbstractSpinBox*>(cell)->text() : QString();
        }
        QTest::mouseClick(Editor, Qt::LeftButton);
        Editor->setFocus(Qt::MouseFocusReason);
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(Editor)) {
            QTest::keyClick(spin, Qt::Key_Up);
            return spin->text();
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
    // Yes and No.
    void ExpectEveryTypedValueAskedAndStoredAsAnswered(const TWindowKind& Kind)
    {
        StartedOverTheDemoYard();
        QWidget* window = Kind.Open(*this);
        ASSERT_TRUE(window);
        const QList<TEditorPlace> editors = EditorsOf(window);
        ASSERT_FALSE(editors.isEmpty());
        CloseQuietly(window);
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
            const TEditorKind kind = KindOf(Kind, place);
            if (kind == ekSetting)
                continue;
            for (const TWayOut& way : ways)
                for (const TDialogAnswer answer : {TDialogAnswer::Yes, TDialogAnswer::No}) {
                    if (kind == ekStoredOnLeaving && answer == TDialogAnswer::No)
                        continue;
                    SCOPED_TRACE(place.Text() + ", " + way.Name + (answer == TDialogAnswer::Yes ? ", Yes" : ", No"));
                    window = Kind.Open(*this);
                    ASSERT_TRUE(window);
                    QWidget* editor = Show(window, place);
                    if (!editor) {
                        ADD_FAILURE() << "not found again";
                        CloseQuietly(window);
                        continue;
                    }
                    const QString before = Shown(editor, place);
                    const auto files = UserFiles();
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
                    }
                    window = Kind.Open(*this);
                    ASSERT_TRUE(window);
                    editor = Show(window, place);
                    ASSERT_TRUE(editor);
                    const QString after = Shown(editor, place);
                    if (answer == TDialogAnswer::Yes) {
                        EXPECT_TRUE(SameValue(after, typed)) << "typed " << typed.toStdString() << ", shown " << after.toStdString();
                    } else {
                        EXPECT_TRUE(SameValue(after, before)) << "was " << before.toStdString() << ", shown " << after.toStdString();
                        const QStringList changed = ChangedFiles(files, UserFiles());
                        EXPECT_TRUE(changed.isEmpty()) << changed.join(u' ').toStdString();
                    }
                    CloseQuietly(window);
                }
        }
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
    }

    // What an editor's value is to its window, as seen when the user commits a value by
    // Return and closes the window (Yes to its question): data the close asks for, data
    // stored as the editor is left (asked for by no close: no No row), or a value the window
    // does not keep as typed (a setting of the view, a name looked up): no typed rows.
    enum TEditorKind { ekAsked, ekStoredOnLeaving, ekSetting };
    TEditorKind KindOf(const TWindowKind& Kind, const TEditorPlace& Place)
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
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Return);
        Settle();
        window->close();
        Settle();
        const bool asked = !user.Questions.isEmpty();
        window = Kind.Open(*this);
        editor = window ? Show(window, Place) : nullptr;
        const bool kept = editor && SameValue(Shown(editor, Place), typed);
        if (window)
            CloseQuietly(window);
        // What a value the user committed opens (a contact to register) is the window's own.
        Boxes.clear();
        return !kept ? ekSetting : asked ? ekAsked : ekStoredOnLeaving;
    }

    // Each editor of the window Kind opened each way and left each way untyped.
    void ExpectEveryUntypedVisitAsksAndChangesNothing(const TWindowKind& Kind)
    {
        StartedOverTheDemoYard();
        QWidget* window = Kind.Open(*this);
        ASSERT_TRUE(window);
        const QList<TEditorPlace> editors = EditorsOf(window);
        ASSERT_FALSE(editors.isEmpty());
        // Visited as opened.
        CloseQuietly(window);
        window = Kind.Open(*this);
        ASSERT_TRUE(window);
        const auto files = UserFiles();
        TAnsweringUser user(TDialogAnswer::Cancel);
        // A window a visit opens (a double-click on a feed shows its report) is closed again.
        const QList<QMdiSubWindow*> inner = Main().mdiArea->subWindowList();
        const QWidgetList tops = QApplication::topLevelWidgets();
        const auto closeOpened = [&] {
            for (QMdiSubWindow* w : Main().mdiArea->subWindowList())
                if (!inner.contains(w))
                    w->close();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!tops.contains(w) && w->isVisible())
                    w->close();
            Settle();
        };
        for (const TEditorPlace& place : editors) {
            QWidget* editor = Show(window, place);
            if (!editor) {
                ADD_FAILURE() << place.Text() << ": not found again";
                continue;
            }
            const bool cell = place.Row >= 0;
            struct TOpening {
                const char* Name;
                std::function<void()> Open;
            };
            const QPoint at = cell ? static_cast<QAbstractItemView*>(editor)->visualRect(CellOf(editor, place)).center()
                                   : editor->rect().center();
            QWidget* clicked = cell ? static_cast<QAbstractItemView*>(editor)->viewport() : editor;
            const TOpening openings[] = {
                {"F2", [editor] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editor, Qt::Key_F2); }},
                {"a double-click", [clicked, at] { QTest::mouseDClick(clicked, Qt::LeftButton, {}, at); }},
                {"a click", [clicked, at] {
                     QTest::mouseClick(clicked, Qt::LeftButton, {}, at);
                     QTest::qWait(QApplication::doubleClickInterval() + 50);
                 }},
            };
            QWidget* elsewhere = window->findChild<QTabBar*>();
            struct TLeaving {
                const char* Name;
                std::function<void()> Leave;
            };
            const auto key = [](Qt::Key Key) {
                return [Key] {
                    if (QWidget* focus = QApplication::focusWidget())
                        QTest::keyClick(focus, Key);
                };
            };
            const TLeaving leavings[] = {
                {"Return", key(Qt::Key_Return)},
                {"Tab", key(Qt::Key_Tab)},
                {"a click away", [elsewhere] { elsewhere->setFocus(Qt::MouseFocusReason); }},
                {"Escape", key(Qt::Key_Escape)},
            };
            for (const TOpening& opening : openings)
                for (const TLeaving& leaving : leavings) {
                    SCOPED_TRACE(place.Text() + ", " + opening.Name + ", " + leaving.Name);
                    editor = Show(window, place);
                    ASSERT_TRUE(editor);
                    if (cell) {
                        auto* grid = static_cast<QAbstractItemView*>(editor);
                        grid->setFocus(Qt::OtherFocusReason);
                        grid->setCurrentIndex(CellOf(editor, place));
                    } else {
                        editor->setFocus(Qt::OtherFocusReason);
                    }
                    Settle();
                    opening.Open();
                    Settle();
                    leaving.Leave();
                    Settle();
                    // An editor Tab opened in the next cell: closed as it came.
                    if (QWidget* focus = QApplication::focusWidget(); focus && cell && editor->isAncestorOf(focus) && focus != editor)
                        QTest::keyClick(focus, Qt::Key_Escape);
                    Settle();
                    closeOpened();
                    EXPECT_TRUE(user.Questions.isEmpty()) << user.Questions.join(u'|').toStdString();
                    user.Questions.clear();
                }
        }
        window->close();
        Settle();
        EXPECT_TRUE(user.Questions.isEmpty()) << "the close asked: " << user.Questions.join(u'|').toStdString();
        const QStringList changed = ChangedFiles(files, UserFiles());
        EXPECT_TRUE(changed.isEmpty()) << changed.join(u' ').toStdString();
        EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'|').toStdString();
    }

    // Window closed whatever it holds, asking nothing of the test.
    static void CloseQuietly(QWidget* Window)
    {
        TAnsweringUser no(TDialogAnswer::No);
        const QPointer<QWidget> window(Window);
        Window->close();
        Settle();
        if (window && window->isVisible()) {
            TAnsweringUser yes(TDialogAnswer::Yes);
            window->close();
            Settle();
        }
    }

    // No browser engine: the windows' views record what they show.
    TRecordingHtmlViews FViews;
    QPointer<QMdiSubWindow> FStaying;
    TFeedList* FMix = nullptr;
    QTimer FWatchdog;
    QStringList Boxes;
};

// The windows the demo yard's main window opens, each opened as the user opens it.
const WindowEditWaysOutTest::TWindowKind KWindows[] = {
    {"horse", [](WindowEditWaysOutTest& T) -> QWidget* {
         TStable* stable = T.FirstStable();
         if (!stable)
             return nullptr;
         stable->GetHorse(stable->ActiveHorseList().first())->ShowfrmHorseInfo();
         return T.ActiveWindow();
     }},
    {"stable", [](WindowEditWaysOutTest& T) -> QWidget* {
         TStable* stable = T.FirstStable();
         if (!stable)
             return nullptr;
         stable->ShowfrmStableInfo();
         return T.ActiveWindow();
     }},
    {"stable feed list", [](WindowEditWaysOutTest& T) -> QWidget* {
         TStable* stable = T.FirstStable();
         if (!stable)
             return nullptr;
         // On its price page, the prices of the first brand that has some to edit.
         stable->StableFeedList().ShowfrmFeedListInfo();
         Settle();
         TfrmFeedListInfo* list = InstalledFeedWindows()
                                      ? AsFeedListWindow(InstalledFeedWindows()->FeedListInfoOf(&stable->StableFeedList()))
                                      : nullptr;
         T.ActiveWindow();
         QWidget* window = list && list->SubWindow() ? static_cast<QWidget*>(list->SubWindow()) : list;
         auto* pages = window ? window->findChild<QTabWidget*>(QStringLiteral("pcForm")) : nullptr;
         auto* edit = window ? window->findChild<QPushButton*>(QStringLiteral("btnEditPricesCurrentFeedList")) : nullptr;
         auto* brands = window ? window->findChild<QListWidget*>(QStringLiteral("lbFeedListBrands")) : nullptr;
         auto* prices = window ? window->findChild<QAbstractItemView*>(QStringLiteral("otFeedprices")) : nullptr;
         if (!pages || !edit || !brands || !prices)
             return window;
         for (int i = 0; i < pages->count(); ++i)
             if (pages->widget(i)->isAncestorOf(edit))
                 pages->setCurrentIndex(i);
         Settle();
         edit->click();
         Settle();
         for (int i = 0; i < brands->count() && prices->model()->rowCount() == 0; ++i) {
             brands->setCurrentRow(i);
             emit brands->itemActivated(brands->item(i));
             Settle();
         }
         return window;
     }},
    {"feed mix", [](WindowEditWaysOutTest& T) -> QWidget* {
         // A mix of the stable list's first two feeds, saved; opened on its mixing page.
         TFeedList* mix = T.Mix();
         if (!mix)
             return nullptr;
         mix->OpenFeedCalculator();
         Settle();
         TfrmFeedCalculator* calculator =
             InstalledFeedWindows() ? AsFeedCalculator(InstalledFeedWindows()->FeedCalculatorOf(mix)) : nullptr;
         if (!calculator)
             return nullptr;
         calculator->btnFeedMixlistOKClick();
         T.ActiveWindow();
         return calculator->SubWindow() ? static_cast<QWidget*>(calculator->SubWindow()) : calculator;
     }},
};

class WindowEditWaysOutTableTest : public WindowEditWaysOutTest, public ::testing::WithParamInterface<int> {
protected:
    const TWindowKind& Kind() const { return KWindows[GetParam()]; }
};

TEST_P(WindowEditWaysOutTableTest, ATypedValueIsAskedForAtEveryWayOutAndStoredAsAnswered)
{
    ExpectEveryTypedValueAskedAndStoredAsAnswered(Kind());
}

TEST_P(WindowEditWaysOutTableTest, AnEditorVisitedUntypedAsksNothingAndChangesNoByte)
{
    ExpectEveryUntypedVisitAsksAndChangesNothing(Kind());
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowEditWaysOutTableTest, ::testing::Range(0, int(std::size(KWindows))),
                         [](const ::testing::TestParamInfo<int>& Info) {
                             QString name = QString::fromLatin1(KWindows[Info.param].Name);
                             return name.replace(u' ', u'_').toStdString();
                         });

} // namespace
