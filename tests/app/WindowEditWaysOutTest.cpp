// Every editor of every inner window that the demo yard's main window opens (a horse, a
// stable, the stable's feed list on its prices, a feed mix), found by walking the window: its
// pages, and on each page the grids with a cell to type in and the fields (line edits, spin
// boxes, date and time editors, editable combo boxes, text editors) that are shown, enabled,
// not read-only and not on a tool bar.
//
// Typed and left in the editor, each way out (the window's close, Ctrl+F4, the program's
// exit) asks once; Yes stores exactly what was typed, No stores nothing of it. Where the window
// has a save command (the horse's Save horse), it stores what was typed unasked: what the
// commit has to tell comes first, each message box alone, "saved" last, and the file holds the
// value when it is said. Opened (F2, a double-click, a click) and left untyped (Return, Tab, a
// click away, Escape), an editor asks nothing and changes no byte.
//
// The walk's rules. Pages: every page of every page control, hidden ones too, shown as the
// window shows a page (its tab made visible, then picked); a tab whose picking asks a question
// is a command, and one the window turns away from opens no page now: both are left alone; a
// page control whose picking changes what the window holds (its first page other than the one
// shown picked, then the window closed with Cancel to its question: it asks) chooses the
// window's data (a horse's category): of it only the page the window shows is walked. Items: on each page, each tree's first item (the first with
// none under it) is opened as the user opens it, by a double-click, and the editors it opens
// (a horse's treatment, a feed list's feed) are walked, each shown again the same way; an
// opening that asks or changes what the window holds is a command. Grids: one cell each, the
// first to type in. Values: a number one step lower in its last place (higher where that
// would not stay above zero), a text with a letter added (another letter each time: a name
// once sent to the server stays taken there), a spin box or date one step, a text editor a
// word at its end; what an editor's validator refuses is not typed. A click lands on the
// widget under it; a key a text editor takes as text (Return, a Tab that is no move) is no way
// out of it.
//
// What an editor's value is to its window is learnt as the user would: a value typed and
// committed by Return, the window closed with Yes to what it asks and opened again. A value
// the window then shows as typed is data: when the close asked for it, every way out must ask
// and store as answered; when nothing asked (the window stored it unasked), every way out must
// store it unasked (no No row). A value the window does not show as typed (a setting of a
// view, a name looked up, a feed list's open feed, which Yes to the close drops) has no typed
// rows. A close question that offers no No has no No row. A new window's or field's editors
// are found without a new test.

#include "common/ScriptedTextInput.h"
#include "common/ui/ProgramStartTest.h"
#include "common/ui/RecordingHtmlView.h"
#include "feedwindows/FeedWindows.h"
#include "feedwindows/calculator/frmFeedCalculator.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uGridView.h"
#include "foundation/ui/EditCommit.h"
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

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QMdiArea>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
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

// Answers every question with Answer (a question without a No is answered Cancel, and noted),
// the horse window's save question too; counts them.
class TAnsweringUser final : public IUserNotifier, public IHorseCloseAsker {
public:
    // ShowsMessages: the messages are shown too, in the program's own boxes.
    explicit TAnsweringUser(TDialogAnswer Answer, bool ShowsMessages = false)
        : FAnswer(Answer), FShowsMessages(ShowsMessages), FPrevious(InstalledUserNotifier()),
          FPreviousAsker(HorseCloseAsker())
    {
        SetUserNotifier(this);
        SetHorseCloseAsker(this);
    }
    ~TAnsweringUser() override
    {
        SetHorseCloseAsker(FPreviousAsker);
        SetUserNotifier(FPrevious);
    }
    void ShowMessage(const QString& Text) override
    {
        Messages << Text;
        if (FShowsMessages && FPrevious)
            FPrevious->ShowMessage(Text);
    }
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
    bool FShowsMessages;
    IUserNotifier* FPrevious;
    IHorseCloseAsker* FPreviousAsker;
};

// An inner window that stays open at the program's exit: the windows opened after it are
// asked and closed, and then the exit stops at it.
class TStayingWindow final : public QWidget {
protected:
    void closeEvent(QCloseEvent* Event) override { Event->ignore(); }
};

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

// A page of a page control: the control's name and the page's index.
using TPage = QPair<QString, int>;

// Where an editor is: the pages to show (outer first), the widget (its class, name and place
// among the window's widgets of both) and, for a grid, the cell.
struct TEditorPlace {
    QList<TPage> Pages;
    // The tree whose first item opens the editor (a double-click), if one does, and the
    // pages that show the tree.
    QString Opener;
    QList<TPage> OpenerPages;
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
        if (!Opener.isEmpty())
            text += QStringLiteral(" / opened from ") + Opener;
        return text.toStdString();
    }
};

// The first item of Tree without items under it, opened as the user opens it: shown (its
// branch unfolded) and double-clicked; false when the tree has none.
bool OpenFirstItem(QTreeWidget* Tree)
{
    QTreeWidgetItem* item = Tree->topLevelItemCount() > 0 ? Tree->topLevelItem(0) : nullptr;
    while (item && item->childCount() > 0)
        item = item->child(0);
    if (!item)
        return false;
    Tree->scrollToItem(item);
    QCoreApplication::processEvents();
    const QPoint at = Tree->visualItemRect(item).center();
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, {}, at);
    return true;
}

// A click as the user's lands: on the widget under At (in W's coordinates), a field's own
// line edit, a grid's viewport or the editor open in it.
void ClickAt(QWidget* W, QPoint At, bool Double)
{
    QWidget* target = W->childAt(At) ? W->childAt(At) : W;
    const QPoint at = target->mapFrom(W, At);
    if (Double)
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

bool OnToolBar(QWidget* W)
{
    for (QWidget* w = W; w; w = w->parentWidget())
        if (qobject_cast<QToolBar*>(w))
            return true;
    return false;
}

bool IsTextEditor(const QWidget* W)
{
    return qobject_cast<const QTextEdit*>(W) || qobject_cast<const QPlainTextEdit*>(W);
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
    if (auto* text = qobject_cast<QTextEdit*>(W))
        return !text->isReadOnly();
    if (auto* text = qobject_cast<QPlainTextEdit*>(W))
        return !text->isReadOnly();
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
        // The window's save command, where it has one.
        std::function<void(QWidget*)> Save = {};
    };

    void TearDown() override
    {
        delete FStaying.data();
        TProgramStartTest::TearDown();
    }
    Tmainform& StartedOverTheDemoYard()
    {
        Tmainform& main = TProgramStartTest::StartedOverTheDemoYard();
        // A box that opens is noted and closed: no test waits on one.
        QObject::connect(&FWatchdog, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                Boxes << modal->metaObject()->className() + QStringLiteral(" ") + (box ? box->text() : modal->windowTitle());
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

    // The window's pages walked (each tab of each page control, once, hidden tabs too): every
    // editor shown on one of them, with its place. Window is the window open at the end.
    QList<TEditorPlace> EditorsOf(const TWindowKind& Kind, QWidget*& Window)
    {
        QList<TEditorPlace> found;
        QSet<TPage> picked;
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
                place.Opener = FOpener;
                if (!FOpener.isEmpty())
                    place.OpenerPages = FOpenerPages;
                bool known = false;
                for (const TEditorPlace& p : found)
                    known = known || (p.Class == place.Class && p.Name == place.Name && p.Nth == place.Nth);
                if (!known)
                    found << place;
            }
        };
        // The window opened anew on Pages.
        QPointer<QWidget> open(Window);
        const auto reopen = [&](const QList<TPage>& Pages) {
            if (open)
                CloseQuietly(open);
            Window = open = Kind.Open(*this);
            if (Window)
                ShowPages(Window, Pages);
            return Window != nullptr;
        };
        // The page Pages shows: its trees' first items opened, each in a window opened anew;
        // the editors one opens are noted with it. An item whose opening asks a question or
        // changes what the window holds (its close then asks) is a command and is left alone.
        QSet<QString> opened;
        const auto openItems = [&](const QList<TPage>& Pages) {
            QStringList trees;
            for (QTreeWidget* tree : Window->findChildren<QTreeWidget*>())
                if (tree->isVisibleTo(Window) && !opened.contains(tree->objectName()) &&
                    PlaceOf(Window, tree, -1, -1).Pages == Pages)
                    trees << tree->objectName();
            for (const QString& name : trees) {
                opened << name;
                auto* tree = Window->findChild<QTreeWidget*>(name);
                const QList<QMdiSubWindow*> inner = Main().mdiArea->subWindowList();
                const QWidgetList tops = QApplication::topLevelWidgets();
                const qsizetype asked = user.Questions.size();
                const qsizetype known = found.size();
                if (!tree || !OpenFirstItem(tree))
                    continue;
                Settle();
                CloseWindowsOpenedSince(inner, tops);
                FOpener = name;
                FOpenerPages = Pages;
                if (user.Questions.size() == asked)
                    collect();
                FOpener.clear();
                bool command = user.Questions.size() > asked;
                if (!command && found.size() > known) {
                    const qsizetype before = user.Questions.size();
                    Window->close();
                    Settle();
                    command = user.Questions.size() > before;
                }
                if (command)
                    found.resize(known);
                // What the opening did in the window goes with it.
                if (!reopen(Pages))
                    return;
            }
        };
        // The page Pages shows, its items opened, then its page controls (not those within one
        // of its pages) each page by page, and within each page its own page controls.
        std::function<void(const QList<TPage>&)> walk = [&](const QList<TPage>& Pages) {
            collect();
            openItems(Pages);
            QWidget* scope = Pages.isEmpty() ? Window : PageWidget(Window, Pages.last());
            if (!scope)
                return;
            QStringList controls;
            for (QTabWidget* tabs : scope->findChildren<QTabWidget*>()) {
                bool nested = false;
                for (QWidget* w = tabs->parentWidget(); w && w != scope; w = w->parentWidget())
                    nested = nested || qobject_cast<QTabWidget*>(w);
                if (!nested && tabs->isVisibleTo(Window))
                    controls << tabs->objectName();
            }
            for (const QString& name : controls) {
                // Whether picking another page than the shown one was tried, and changed what
                // the window holds.
                bool probed = false;
                bool choices = false;
                for (int i = 0;; ++i) {
                    auto* tabs = Window ? Window->findChild<QTabWidget*>(name) : nullptr;
                    if (!tabs || i >= tabs->count())
                        break;
                    const TPage page{name, i};
                    const int was = tabs->currentIndex();
                    if (!tabs->isTabEnabled(i) || picked.contains(page) || (choices && i != was))
                        continue;
                    picked << page;
                    const qsizetype asked = user.Questions.size();
                    ShowPages(Window, {page});
                    if (user.Questions.size() > asked || tabs->currentIndex() != i) {
                        // A command, or a page the window does not open now.
                        if (!reopen(Pages))
                            return;
                        continue;
                    }
                    if (i != was && !probed) {
                        // Closed with Cancel to its question: a window that asks holds what the
                        // pick chose.
                        probed = true;
                        const qsizetype before = user.Questions.size();
                        Window->close();
                        Settle();
                        choices = user.Questions.size() > before;
                        if (!reopen(choices ? Pages : Pages + QList<TPage>{page}))
                            return;
                        if (choices)
                            continue;
                    }
                    walk(Pages + QList<TPage>{page});
                }
            }
        };
        walk({});
        return found;
    }
    static QWidget* PageWidget(QWidget* Window, const TPage& Page)
    {
        auto* tabs = Window->findChild<QTabWidget*>(Page.first);
        return tabs ? tabs->widget(Page.second) : nullptr;
    }
    // Pages shown, outer first, as the window shows a page: its tab made visible, then picked.
    static void ShowPages(QWidget* Window, const QList<TPage>& Pages)
    {
        const QPointer<QWidget> window(Window);
        for (const TPage& page : Pages)
            if (auto* tabs = window ? window->findChild<QTabWidget*>(page.first) : nullptr) {
                tabs->setTabVisible(page.second, true);
                tabs->setCurrentIndex(page.second);
                Settle();
            }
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
        // An editor an item opens: on the page the item opened, or opened anew.
        if (Place.Opener.isEmpty() || CurrentPages(Window, Place.Pages))
            ShowPages(Window, Place.Pages);
        const auto find = [&]() -> QWidget* {
            int nth = 0;
            for (QWidget* w : window ? window->findChildren<QWidget*>(Place.Name) : QList<QWidget*>())
                if (w->metaObject()->className() == Place.Class && nth++ == Place.Nth)
                    return w->isVisible() ? w : nullptr;
            return nullptr;
        };
        if (QWidget* editor = find(); editor || Place.Opener.isEmpty() || !window)
            return editor;
        ShowPages(Window, Place.OpenerPages);
        auto* tree = window ? window->findChild<QTreeWidget*>(Place.Opener) : nullptr;
        if (tree && tree->isVisible() && OpenFirstItem(tree))
            Settle();
        return find();
    }
    // Whether Window shows Pages (each one the current page of its control).
    static bool CurrentPages(QWidget* Window, const QList<TPage>& Pages)
    {
        for (const TPage& page : Pages) {
            auto* tabs = Window->findChild<QTabWidget*>(page.first);
            if (!tabs || tabs->currentIndex() != page.second)
                return false;
        }
        return true;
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
        if (auto* text = qobject_cast<QTextEdit*>(Editor))
            return text->toPlainText();
        if (auto* text = qobject_cast<QPlainTextEdit*>(Editor))
            return text->toPlainText();
        return static_cast<QComboBox*>(Editor)->currentText();
    }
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

    // The program started, the editors of a window Kind found, the window closed again.
    QList<TEditorPlace> StartedAndEditorsOf(const TWindowKind& Kind)
    {
        StartedOverTheDemoYard();
        QWidget* window = Kind.Open(*this);
        if (!window)
            return {};
        const QList<TEditorPlace> editors = EditorsOf(Kind, window);
        CloseQuietly(window);
        return editors;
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

    // The windows opened since Inner and Tops were taken closed again.
    void CloseWindowsOpenedSince(const QList<QMdiSubWindow*>& Inner, const QWidgetList& Tops)
    {
        for (QMdiSubWindow* w : Main().mdiArea->subWindowList())
            if (!Inner.contains(w))
                w->close();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!Tops.contains(w) && w->isVisible())
                w->close();
        Settle();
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
    // The tree whose item the walk has just opened, and the pages that show it.
    QString FOpener;
    QList<TPage> FOpenerPages;
    QTimer FWatchdog;
    QStringList Boxes;
};

// The windows the demo yard's main window opens, each opened as the user opens it.
const WindowEditWaysOutTest::TWindowKind KWindows[] = {
    {"horse",
     [](WindowEditWaysOutTest& T) -> QWidget* {
         TStable* stable = T.FirstStable();
         if (!stable)
             return nullptr;
         stable->GetHorse(stable->ActiveHorseList().first())->ShowfrmHorseInfo();
         return T.ActiveWindow();
     },
     // The menu's Save horse.
     [](QWidget* W) {
         if (auto* save = W->findChild<QAction*>(QStringLiteral("miSaveHorse")))
             save->trigger();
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
         TProgramStartTest::Settle();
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
         TProgramStartTest::Settle();
         edit->click();
         TProgramStartTest::Settle();
         for (int i = 0; i < brands->count() && prices->model()->rowCount() == 0; ++i) {
             brands->setCurrentRow(i);
             emit brands->itemActivated(brands->item(i));
             TProgramStartTest::Settle();
         }
         return window;
     }},
    {"feed mix", [](WindowEditWaysOutTest& T) -> QWidget* {
         // A mix of the stable list's first two feeds, saved; opened on its mixing page.
         TFeedList* mix = T.Mix();
         if (!mix)
             return nullptr;
         mix->OpenFeedCalculator();
         TProgramStartTest::Settle();
         TfrmFeedCalculator* calculator =
             InstalledFeedWindows() ? AsFeedCalculator(InstalledFeedWindows()->FeedCalculatorOf(mix)) : nullptr;
         if (!calculator)
             return nullptr;
         calculator->btnFeedMixlistOKClick();
         T.ActiveWindow();
         return calculator->SubWindow() ? static_cast<QWidget*>(calculator->SubWindow()) : calculator;
     }},
    {"find horse", [](WindowEditWaysOutTest& T) -> QWidget* {
         T.Main().ShowFindHorse();
         return T.ActiveWindow();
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



