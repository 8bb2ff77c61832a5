// The walk of the demo yard's windows (see WindowWalk.h).

#include "WindowWalk.h"

#include "feedwindows/FeedWindows.h"
#include "feedwindows/calculator/frmFeedCalculator.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "common/ScriptedTextInput.h"
#include "foundation/ui/uGridView.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/IFeedListWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// An inner window that stays open at the program's exit: the windows opened after it are
// asked and closed, and then the exit stops at it.
class TStayingWindow final : public QWidget {
protected:
    // Every close of this window is refused, so closing the inner windows or exiting the program
    // stops here; only TearDown's delete removes it.
    void closeEvent(QCloseEvent* Event) override { Event->ignore(); }
};

// True when W or any widget above it is a tool bar; IsShownField uses it to leave out the tool
// bars' own fields.
bool OnToolBar(QWidget* W)
{
    for (QWidget* w = W; w; w = w->parentWidget())
        if (qobject_cast<QToolBar*>(w))
            return true;
    return false;
}

} // namespace

// Installs itself as both the user notifier and the horse close asker, keeping those installed
// before. Instances therefore nest: the innermost one answers, and its destructor lets the outer
// one answer again. They must be destroyed in the reverse order of their creation.
TAnsweringUser::TAnsweringUser(TDialogAnswer Answer, bool ShowsMessages)
    : FAnswer(Answer), FShowsMessages(ShowsMessages), FPrevious(InstalledUserNotifier()),
      FPreviousAsker(HorseCloseAsker())
{
    SetUserNotifier(this);
    SetHorseCloseAsker(this);
}

TAnsweringUser::~TAnsweringUser()
{
    // Restored in the reverse order of the installation in the constructor.
    SetHorseCloseAsker(FPreviousAsker);
    SetUserNotifier(FPrevious);
}

// Every message is recorded; it is passed on to the notifier installed before only when
// ShowsMessages was asked for and such a notifier exists.
void TAnsweringUser::ShowMessage(const QString& Text)
{
    Messages << Text;
    if (FShowsMessages && FPrevious)
        FPrevious->ShowMessage(Text);
}

// Every question is recorded, and WhenAsked runs, before the answer is chosen, so a test can act
// at the moment a box would be on screen.
TDialogAnswer TAnsweringUser::Ask(TDialogKind Kind, const QString&, const QString& Text)
{
    Questions << Text;
    if (WhenAsked)
        WhenAsked();
    // A No given to a box that offers no No becomes Cancel, and NoNotOffered records it so the
    // test can tell.
    const bool offersNo = Kind == TDialogKind::YesNo || Kind == TDialogKind::YesNoCancel;
    if (FAnswer == TDialogAnswer::No && !offersNo) {
        NoNotOffered = true;
        return TDialogAnswer::Cancel;
    }
    return FAnswer;
}

// The horse's name is recorded as the question. A HorseClose that is set wins; otherwise Yes
// saves, No keeps the last saved horse, and any other answer cancels the close.
THorseCloseChoice TAnsweringUser::AskSaveChangedHorse(const QString& HorseName, const QStringList&, bool)
{
    Questions << HorseName;
    if (WhenAsked)
        WhenAsked();
    if (HorseClose)
        return *HorseClose;
    return FAnswer == TDialogAnswer::Yes ? hcSave : FAnswer == TDialogAnswer::No ? hcKeepLastSaved : hcCancel;
}

// A readable place for traces. For example, a QLineEdit named edName, the second of that class and
// name (Nth 1), on page 0 of pcMain gives "QLineEdit edName #1 / pcMain:0". An Nth of 0 and a
// negative Row and Column add nothing.
std::string TEditorPlace::Text() const
{
    QString text = QString::fromLatin1(Class) + u' ' + Name;
    if (Nth > 0)
        text += QStringLiteral(" #%1").arg(Nth);
    if (Row >= 0)
        text += QStringLiteral(" cell %1,%2").arg(Row).arg(Column);
    else if (Column >= 0)
        text += QStringLiteral(" column %1").arg(Column);
    for (const auto& page : Pages)
        text += QStringLiteral(" / %1:%2").arg(page.first).arg(page.second);
    if (!Opener.isEmpty())
        text += QStringLiteral(" / opened from ") + Opener + QStringLiteral(": ") + OpenerItem.join(QStringLiteral(" > "));
    return text.toStdString();
}

// Follows the first item at each level, from the first top-level item down to a leaf, collecting
// column 0's texts. An empty tree gives an empty path.
QStringList FirstItemPath(QTreeWidget* Tree)
{
    QTreeWidgetItem* item = Tree->topLevelItemCount() > 0 ? Tree->topLevelItem(0) : nullptr;
    QStringList path;
    for (; item; item = item->childCount() > 0 ? item->child(0) : nullptr)
        path << item->text(0);
    return path;
}

// Matches the path level by level against column 0's texts. When a level has no item with the
// text, its first item is taken instead, so the result is null only when a level has no items at
// all.
QTreeWidgetItem* ItemAt(QTreeWidget* Tree, const QStringList& Path)
{
    QTreeWidgetItem* item = nullptr;
    for (const QString& text : Path) {
        const int count = item ? item->childCount() : Tree->topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* child = item ? item->child(i) : Tree->topLevelItem(i);
            if (child->text(0) == text)
                next = child;
        }
        // An item renamed since (a horse's name at the root) is the first, as it was.
        if (!next && count > 0)
            next = item ? item->child(0) : Tree->topLevelItem(0);
        if (!next)
            return nullptr;
        item = next;
    }
    return item;
}

// Clicks and then double-clicks the item's centre in the viewport, as a user opens it. An empty
// path or a path with no item gives false, and nothing is clicked.
bool OpenItem(QTreeWidget* Tree, const QStringList& Path)
{
    QTreeWidgetItem* item = Path.isEmpty() ? nullptr : ItemAt(Tree, Path);
    if (!item)
        return false;
    Tree->scrollToItem(item);
    // Lets the scroll take effect first; otherwise the item's rectangle would be its position
    // before scrolling.
    QCoreApplication::processEvents();
    const QPoint at = Tree->visualItemRect(item).center();
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, {}, at);
    return true;
}

bool OpenFirstItem(QTreeWidget* Tree) { return OpenItem(Tree, FirstItemPath(Tree)); }

// The click goes to the deepest child under the point, with the point mapped into that child's
// coordinates, so the inner part of a compound widget gets it as it would from the mouse.
void ClickAt(QWidget* W, QPoint At, bool Double)
{
    QWidget* target = W->childAt(At) ? W->childAt(At) : W;
    const QPoint at = target->mapFrom(W, At);
    if (Double)
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

// Either kind of multi-line text editor counts, rich or plain.
bool IsTextEditor(const QWidget* W)
{
    return qobject_cast<const QTextEdit*>(W) || qobject_cast<const QPlainTextEdit*>(W);
}

// A field a user can type into on the shown window: visible within Window, enabled, not on a tool
// bar, and not inside an item view. Each kind must then also be writable: a line edit not
// read-only, a spin box not read-only, a combo box editable, a text editor not read-only. Any
// other widget is not a field.
bool IsShownField(QWidget* W, QWidget* Window)
{
    // A widget whose parent's parent is an item view sits in that view's viewport, as a cell's
    // editor does; the grid is noted for it instead.
    if (!W->isVisibleTo(Window) || !W->isEnabled() || OnToolBar(W) ||
        qobject_cast<QAbstractItemView*>(W->parentWidget() ? W->parentWidget()->parentWidget() : nullptr))
        return false;
    // A line edit that belongs to a spin box or a combo box is skipped here, because its owner is
    // noted as the field.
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

// The first cell that is editable and whose row and column are both shown, scanning row by row
// under the root index. An invalid index means there is no model, the grid has no edit triggers,
// or no cell qualifies.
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

// Notes each visible grid at its first typeable cell, and each other widget that passes
// IsShownField. A place whose class, name and Nth are already in Found is skipped, so noting a
// page again adds nothing, even if the earlier note had other pages or another opener.
void NoteShownEditors(QWidget* Window, QList<TEditorPlace>& Found)
{
    for (QWidget* w : Window->findChildren<QWidget*>()) {
        int row = -1;
        int column = -1;
        if (auto* grid = dynamic_cast<TGridView*>(w)) {
            if (!grid->isVisibleTo(Window))
                continue;
            const QModelIndex cell = FirstCellToType(grid);
            if (!cell.isValid())
                continue;
            row = cell.row();
            column = cell.column();
        } else if (!IsShownField(w, Window)) {
            continue;
        }
        const TEditorPlace place = TWindowWalkTest::PlaceOf(Window, w, row, column);
        const bool known = std::any_of(Found.cbegin(), Found.cend(), [&place](const TEditorPlace& P) {
            return P.Class == place.Class && P.Name == place.Name && P.Nth == place.Nth;
        });
        if (!known)
            Found << place;
    }
}

// The staying inner window is deleted before the base tear-down, because its own close never goes
// through.
void TWindowWalkTest::TearDown()
{
    delete FStaying.data();
    TProgramStartTest::TearDown();
}

// The watch is started before the staying window is added, and the staying window is the first
// inner window. Windows opened later by a test therefore come after it.
Tmainform& TWindowWalkTest::StartedOverTheDemoYard(int Width, int Height)
{
    Tmainform& main = TProgramStartTest::StartedOverTheDemoYard(Width, Height);
    Watch.Start();
    // The first inner window: the program's exit stops at it.
    auto* staying = new TStayingWindow;
    FStaying = main.mdiArea->addSubWindow(staying);
    FStaying->show();
    Settle();
    return main;
}

// The first stable in the tree with at least one active horse, or null when there is none. The
// horse windows and Mix depend on it.
TStable* TWindowWalkTest::FirstStable()
{
    for (TStable* stable : Main().TreeStables())
        if (!stable->ActiveHorseList().isEmpty())
            return stable;
    return nullptr;
}

// The mix is built once per fixture and cached in FMix. It needs at least two feeds on the first
// stable's feed list and a feed list window for the new mix; otherwise null is returned.
TFeedList* TWindowWalkTest::Mix()
{
    if (FMix)
        return FMix;
    TStable* stable = FirstStable();
    const QList<int> feeds = stable ? stable->StableFeedList().FeedIDs() : QList<int>();
    if (feeds.size() < 2)
        return nullptr;
    {
        // Kept in its own scope, so the scripted name answers only the text prompt of the new-mix
        // action.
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
    EXPECT_TRUE(StoreFeedListToFile(*FMix, FeedListFileName(*FMix))); // as its window stores it
    // The stored state is recorded as the list's starting checksum right after the file is
    // written, before its window is closed.
    FMix->StartChecksum = FMix->CheckSumNow();
    CloseQuietly(window);
    return FMix;
}

// Returns the main window's active inner window after events settle; this can be null when no
// inner window is active.
QWidget* TWindowWalkTest::ActiveWindow()
{
    Settle();
    // The main window active again (a box may have taken that): its focus is the user's.
    QApplication::setActiveWindow(&Main());
    Settle();
    return Main().mdiArea->activeSubWindow();
}

// Walks every page of the window that can be reached, noting its editors through Note, and returns
// them in the order found. Window is a reference because the walk closes and reopens the window,
// and the caller gets the last one opened. Every question during the walk is answered Cancel.
// Choices decides whether pages whose pick changes what the window holds are walked too.
QList<TEditorPlace> TWindowWalkTest::EditorsOf(const TWindowKind& Kind, QWidget*& Window, const TNoteEditors& Note, bool Choices)
{
    QList<TEditorPlace> found;
    QSet<TPage> picked;
    TAnsweringUser user(TDialogAnswer::Cancel);
    // The editors shown now noted; those an item's opening shows, with the tree, the item and
    // the pages that show the tree.
    const auto collect = [&](const QString& Opener = {}, const QStringList& Item = {}, const QList<TPage>& OpenerPages = {}) {
        Settle();
        // Only the entries added by this call get the opener, its item and the pages that show its
        // tree.
        const qsizetype known = found.size();
        Note(Window, found);
        for (qsizetype i = known; i < found.size(); ++i) {
            found[i].Opener = Opener;
            found[i].OpenerItem = Item;
            found[i].OpenerPages = OpenerPages;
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
    // For each tree on exactly these pages that has not been tried yet, its first item is opened
    // and any windows this opens are closed. When no question came up, the editors are noted. When
    // new editors were found, a close of the window tests whether the opening changed what it
    // holds. A question in either case makes the item a command, and its editors are dropped.
    const auto openItems = [&](const QList<TPage>& Pages) {
        QStringList trees;
        for (QTreeWidget* tree : Window->findChildren<QTreeWidget*>())
            if (tree->isVisibleTo(Window) && !opened.contains(tree->objectName()) &&
                PlaceOf(Window, tree, -1, -1).Pages == Pages)
                trees << tree->objectName();
        // Trees are kept by name, because each reopen replaces the window and its widgets.
        for (const QString& name : trees) {
            opened << name;
            auto* tree = Window->findChild<QTreeWidget*>(name);
            const QList<QMdiSubWindow*> inner = Main().mdiArea->subWindowList();
            const QWidgetList tops = QApplication::topLevelWidgets();
            const qsizetype asked = user.Questions.size();
            const qsizetype known = found.size();
            const QStringList item = tree ? FirstItemPath(tree) : QStringList();
            if (!tree || !OpenItem(tree, item))
                continue;
            Settle();
            CloseWindowsOpenedSince(inner, tops);
            if (user.Questions.size() == asked)
                collect(name, item, Pages);
            bool command = user.Questions.size() > asked;
            if (!command && found.size() > known) {
                const qsizetype before = user.Questions.size();
                Window->close();
                Settle();
                command = user.Questions.size() > before;
            }
            // Drops the editors noted for a command item, so no place depends on running it.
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
            // The tab widget is looked up again for each index, because a reopen in the last round
            // may have replaced the window.
            for (int i = 0;; ++i) {
                auto* tabs = Window ? Window->findChild<QTabWidget*>(name) : nullptr;
                if (!tabs || i >= tabs->count())
                    break;
                const TPage page{name, i};
                const int was = tabs->currentIndex();
                // Skips disabled tabs, pages already walked, and, once a pick is known to change
                // what the window holds, every other page unless Choices asks for them.
                if (!tabs->isTabEnabled(i) || picked.contains(page) || (choices && i != was && !Choices))
                    continue;
                picked << page;
                const qsizetype asked = user.Questions.size();
                ShowPages(Window, {page});
                // A question, or a current index other than the one asked for, means the page was
                // not simply shown, so the window is opened anew on Pages.
                if (user.Questions.size() > asked || tabs->currentIndex() != i) {
                    // A command, or a page the window does not open now.
                    if (!reopen(Pages))
                        return;
                    continue;
                }
                // Only the first pick of another page is probed with a close answered Cancel. A
                // question means the pick changed what the window holds; the window is then
                // reopened either on Pages, skipping the page, or on the page itself when Choices
                // is set.
                if (i != was && !probed) {
                    // Closed with Cancel to its question: a window that asks holds what the
                    // pick chose.
                    probed = true;
                    const qsizetype before = user.Questions.size();
                    Window->close();
                    Settle();
                    choices = user.Questions.size() > before;
                    if (!reopen(choices && !Choices ? Pages : Pages + QList<TPage>{page}))
                        return;
                    if (choices && !Choices)
                        continue;
                }
                walk(Pages + QList<TPage>{page});
            }
            // The choices walked: the window as it was, opened anew.
            if (choices && Choices && !reopen(Pages))
                return;
        }
    };
    walk({});
    return found;
}

// Null when there is no tab widget of that name, or when the index is out of its range.
QWidget* TWindowWalkTest::PageWidget(QWidget* Window, const TPage& Page)
{
    auto* tabs = Window->findChild<QTabWidget*>(Page.first);
    return tabs ? tabs->widget(Page.second) : nullptr;
}

// Pages are shown in order, outermost first, and each is made visible if hidden. The guarded
// pointer stops the loop from using a window that closed while settling.
void TWindowWalkTest::ShowPages(QWidget* Window, const QList<TPage>& Pages)
{
    const QPointer<QWidget> window(Window);
    for (const TPage& page : Pages)
        if (auto* tabs = window ? window->findChild<QTabWidget*>(page.first) : nullptr) {
            tabs->setTabVisible(page.second, true);
            tabs->setCurrentIndex(page.second);
            Settle();
        }
}

// Nth counts the earlier widgets of the same name and class in findChildren order, so Find picks
// the matching widget in a newly opened window. Pages are prepended while walking up, so they run
// from outer to inner. For example, a field on page 2 of an inner control that is on page 0 of an
// outer one gives outer:0, then inner:2.
TEditorPlace TWindowWalkTest::PlaceOf(QWidget* Window, QWidget* W, int Row, int Column)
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

// An editor opened by a tree's item has its pages shown only if they are already current, that is,
// while the item's editor is still on screen. If it is not found, the opener's pages are shown,
// the item is opened again, and the editor is looked up once more. Null when the window has gone.
QWidget* TWindowWalkTest::Show(QWidget* Window, const TEditorPlace& Place)
{
    const QPointer<QWidget> window(Window);
    // An editor an item opens: on the page the item opened, or opened anew.
    if (Place.Opener.isEmpty() || CurrentPages(Window, Place.Pages))
        ShowPages(Window, Place.Pages);
    if (QWidget* editor = window ? Find(window, Place) : nullptr; editor || Place.Opener.isEmpty() || !window)
        return editor;
    ShowPages(Window, Place.OpenerPages);
    auto* tree = window ? window->findChild<QTreeWidget*>(Place.Opener) : nullptr;
    if (tree && tree->isVisible() && OpenItem(tree, Place.OpenerItem))
        Settle();
    return window ? Find(window, Place) : nullptr;
}

// Takes the Nth widget of the place's name and class, in the same order PlaceOf counted, and gives
// null when that widget is hidden.
QWidget* TWindowWalkTest::Find(QWidget* Window, const TEditorPlace& Place)
{
    int nth = 0;
    for (QWidget* w : Window->findChildren<QWidget*>(Place.Name))
        if (w->metaObject()->className() == Place.Class && nth++ == Place.Nth)
            return w->isVisible() ? w : nullptr;
    return nullptr;
}

// True only when every page is the current one of its tab widget; an empty list is true.
bool TWindowWalkTest::CurrentPages(QWidget* Window, const QList<TPage>& Pages)
{
    for (const TPage& page : Pages) {
        auto* tabs = Window->findChild<QTabWidget*>(page.first);
        if (!tabs || tabs->currentIndex() != page.second)
            return false;
    }
    return true;
}

// Only used for places with a row, whose editor is the item view itself.
QModelIndex TWindowWalkTest::CellOf(QWidget* Editor, const TEditorPlace& Place)
{
    auto* grid = static_cast<QAbstractItemView*>(Editor);
    return grid->model()->index(Place.Row, Place.Column, grid->rootIndex());
}

// A place with a row reads its cell's display text. Any editor not of the listed kinds is taken to
// be a combo box.
QString TWindowWalkTest::Shown(QWidget* Editor, const TEditorPlace& Place)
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

// Starts over the demo yard, walks one window of Kind and closes it again; an empty list means the
// window did not open.
QList<TEditorPlace> TWindowWalkTest::StartedAndEditorsOf(const TWindowKind& Kind)
{
    StartedOverTheDemoYard();
    QWidget* window = Kind.Open(*this);
    if (!window)
        return {};
    const QList<TEditorPlace> editors = EditorsOf(Kind, window);
    CloseQuietly(window);
    return editors;
}

// Closes the inner windows not in Inner and the visible top-level windows not in Tops, then
// settles.
void TWindowWalkTest::CloseWindowsOpenedSince(const QList<QMdiSubWindow*>& Inner, const QWidgetList& Tops)
{
    for (QMdiSubWindow* w : Main().mdiArea->subWindowList())
        if (!Inner.contains(w))
            w->close();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!Tops.contains(w) && w->isVisible())
            w->close();
    Settle();
}

// Closed first with No; a window that is still shown after that is closed with Yes. The guarded
// pointer covers a window deleted by its first close.
void TWindowWalkTest::CloseQuietly(QWidget* Window)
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

// The windows the demo yard's main window opens, each opened as the user opens it.
std::span<const TWindowWalkTest::TWindowKind> WalkedWindows()
{
    // Static, so the returned span stays valid after the call.
    static const TWindowWalkTest::TWindowKind windows[] = {
        {"horse",
         [](TWindowWalkTest& T) -> QWidget* {
             // The horse window of the first active horse of the first stable.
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
        {"stable", [](TWindowWalkTest& T) -> QWidget* {
             TStable* stable = T.FirstStable();
             if (!stable)
                 return nullptr;
             stable->ShowfrmStableInfo();
             return T.ActiveWindow();
         }},
        {"stable feed list", [](TWindowWalkTest& T) -> QWidget* {
             // The stable's feed list window, opened on the page with the price edit button, with
             // price editing started.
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
             // The inner window that holds the list, when there is one; otherwise the list window
             // itself.
             QWidget* window = list && list->SubWindow() ? static_cast<QWidget*>(list->SubWindow()) : list;
             auto* pages = window ? window->findChild<QTabWidget*>(QStringLiteral("pcForm")) : nullptr;
             auto* edit = window ? window->findChild<QPushButton*>(QStringLiteral("btnEditPricesCurrentFeedList")) : nullptr;
             auto* brands = window ? window->findChild<QListWidget*>(QStringLiteral("lbFeedListBrands")) : nullptr;
             auto* prices = window ? window->findChild<QAbstractItemView*>(QStringLiteral("otFeedprices")) : nullptr;
             // When any part of the price page is missing, the window is returned as it opened.
             if (!pages || !edit || !brands || !prices)
                 return window;
             for (int i = 0; i < pages->count(); ++i)
                 if (pages->widget(i)->isAncestorOf(edit))
                     pages->setCurrentIndex(i);
             TProgramStartTest::Settle();
             edit->click();
             TProgramStartTest::Settle();
             // Brands are picked one by one, each also activated, until one fills the price grid;
             // the loop stops at the first brand that does.
             for (int i = 0; i < brands->count() && prices->model()->rowCount() == 0; ++i) {
                 brands->setCurrentRow(i);
                 emit brands->itemActivated(brands->item(i));
                 TProgramStartTest::Settle();
             }
             return window;
         }},
        {"feed mix", [](TWindowWalkTest& T) -> QWidget* {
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
             // The calculator's inner window, when there is one, is what the walk treats as the
             // window.
             return calculator->SubWindow() ? static_cast<QWidget*>(calculator->SubWindow()) : calculator;
         }},
        {"find horse", [](TWindowWalkTest& T) -> QWidget* {
             // Opened through the main window, as its menu opens it.
             T.Main().ShowFindHorse();
             return T.ActiveWindow();
         }},
    };
    return windows;
}
