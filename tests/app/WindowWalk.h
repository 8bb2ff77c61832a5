#pragma once
// The demo yard's inner windows walked as a user finds his way through them: each window
// opened as the user opens it (a horse, a stable, the stable's feed list on its prices, a
// feed mix, the find window), and in it every editor, found by walking the window: its pages,
// and on each page the grids with a cell to type in and the fields (line edits, spin boxes,
// date and time editors, editable combo boxes, text editors) that are shown, enabled, not
// read-only and not on a tool bar. A test that looks for other editors (a grid's date
// columns) walks the same way and notes its own on each page.
//
// The walk's rules. Pages: every page of every page control, hidden ones too, shown as the
// window shows a page (its tab made visible, then picked); a tab whose picking asks a question
// is a command, and one the window turns away from opens no page now: both are left alone; a
// page control whose picking changes what the window holds (its first page other than the one
// shown picked, then the window closed with Cancel to its question: it asks) chooses the
// window's data (a horse's category): of it only the page the window shows is walked, or,
// where the test asks, each page in the window as that choice leaves it. Items:
// on each page, each tree's first item (the first with none under it) is opened as the user
// opens it, by a double-click, and the editors it opens (a horse's treatment, a feed list's
// feed) are walked, each shown again by opening that item (by its texts: the first item may
// change as records are made); an opening that asks or changes what the window holds is a
// command. Grids: one cell each, the first to type in.

#include "BoxWatch.h"

#include "common/ui/ProgramStartTest.h"
#include "common/ui/RecordingHtmlView.h"
#include "foundation/core/UserNotifier.h"
#include "register/horsepages/uHorseWindowClose.h"

#include <QList>
#include <QMdiSubWindow>
#include <QModelIndex>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QWidgetList>

#include <functional>
#include <optional>
#include <span>
#include <string>

class QTreeWidget;
class QTreeWidgetItem;
class TFeedList;
class TGridView;
class TStable;

// Answers every question with Answer (a question without a No is answered Cancel, and noted),
// the horse window's save question too; counts them.
class TAnsweringUser final : public IUserNotifier, public IHorseCloseAsker {
public:
    // ShowsMessages: the messages are shown too, in the program's own boxes.
    explicit TAnsweringUser(TDialogAnswer Answer, bool ShowsMessages = false);
    ~TAnsweringUser() override;
    TAnsweringUser(const TAnsweringUser&) = delete;
    TAnsweringUser& operator=(const TAnsweringUser&) = delete;
    void ShowMessage(const QString& Text) override;
    TDialogAnswer Ask(TDialogKind Kind, const QString& Caption, const QString& Text) override;
    THorseCloseChoice AskSaveChangedHorse(const QString& HorseName, const QStringList& Choices, bool AllowDelete) override;
    QStringList Questions;
    QStringList Messages;
    bool NoNotOffered = false;
    // The horse window's save question answered so, where set (else as Answer is).
    std::optional<THorseCloseChoice> HorseClose;
    // Run as each question is asked, before it is answered.
    std::function<void()> WhenAsked;

private:
    TDialogAnswer FAnswer;
    bool FShowsMessages;
    IUserNotifier* FPrevious;
    IHorseCloseAsker* FPreviousAsker;
};

// A page of a page control: the control's name and the page's index.
using TPage = QPair<QString, int>;

// Where an editor is: the pages to show (outer first), the widget (its class, name and place
// among the window's widgets of both) and, for a grid, the cell, or the column alone (Row -1).
struct TEditorPlace {
    QList<TPage> Pages;
    // The tree whose first item opens the editor (a double-click), if one does, the item (its
    // text and its parents' texts, top first) and the pages that show the tree.
    QString Opener;
    QStringList OpenerItem;
    QList<TPage> OpenerPages;
    QByteArray Class;
    QString Name;
    int Nth = 0;
    int Row = -1;
    int Column = -1;
    std::string Text() const;
};

// The first item of Tree without items under it: its text and its parents' texts, top first;
// empty when the tree has none.
QStringList FirstItemPath(QTreeWidget* Tree);
// The item of Tree at Path, a step whose text is not found taken as the first item there (the
// first item renamed); null when none.
QTreeWidgetItem* ItemAt(QTreeWidget* Tree, const QStringList& Path);
// The item at Path opened as the user opens it: shown (its branch unfolded) and
// double-clicked; false when the tree has none there.
bool OpenItem(QTreeWidget* Tree, const QStringList& Path);
// The first item of Tree without items under it opened; false when the tree has none.
bool OpenFirstItem(QTreeWidget* Tree);
// A click as the user's lands: on the widget under At (in W's coordinates), a field's own
// line edit, a grid's viewport or the editor open in it.
void ClickAt(QWidget* W, QPoint At, bool Double);
bool IsTextEditor(const QWidget* W);
// W is a field the walk takes: shown, enabled, not read-only, not on a tool bar, not a grid's
// open editor, not a spin box's or combo box's own line edit.
bool IsShownField(QWidget* W, QWidget* Window);
// The first cell of Grid to type in, shown; invalid when none.
QModelIndex FirstCellToType(const TGridView* Grid);

// A step of a walk: the editors the window shows now noted in Found, each once.
using TNoteEditors = std::function<void(QWidget* Window, QList<TEditorPlace>& Found)>;
// The grids with a cell to type in (the first) and the fields IsShownField takes.
void NoteShownEditors(QWidget* Window, QList<TEditorPlace>& Found);

class TWindowWalkTest : public TProgramStartTest {
public:
    struct TWindowKind {
        std::string Name;
        std::function<QWidget*(TWindowWalkTest&)> Open;
        // The window's save command, where it has one.
        std::function<void(QWidget*)> Save = {};
    };

    void TearDown() override;
    // Started over the demo yard with a watch that notes and closes every box that opens, and
    // a first inner window the program's exit stops at.
    Tmainform& StartedOverTheDemoYard(int Width = 1600, int Height = 970);
    Tmainform& Main() { return *Program.MainForm; }
    // The first stable with active horses.
    TStable* FirstStable();
    // A mix of the first stable's feed list's first two feeds, 3.5 and 6.66667 kg, saved
    // (made once, by the File menu's command).
    TFeedList* Mix();
    // The main window made active again (a box may have taken that): its active inner window.
    QWidget* ActiveWindow();

    // The window's pages walked (each tab of each page control, once, hidden tabs too): every
    // editor Note notes on one of them, with its place. Choices: the pages of a control that
    // chooses the window's data walked too. Window is the window open at the end.
    QList<TEditorPlace> EditorsOf(const TWindowKind& Kind, QWidget*& Window, const TNoteEditors& Note = NoteShownEditors,
                                  bool Choices = false);
    // The program started, the editors of a window Kind found, the window closed again.
    QList<TEditorPlace> StartedAndEditorsOf(const TWindowKind& Kind);

    static QWidget* PageWidget(QWidget* Window, const TPage& Page);
    // Pages shown, outer first, as the window shows a page: its tab made visible, then picked.
    static void ShowPages(QWidget* Window, const QList<TPage>& Pages);
    // Place of W in Window.
    static TEditorPlace PlaceOf(QWidget* Window, QWidget* W, int Row, int Column);
    // The editor at Place in Window, its page shown and the window active; null when gone.
    static QWidget* Show(QWidget* Window, const TEditorPlace& Place);
    // The widget at Place among Window's widgets, if shown; null when none.
    static QWidget* Find(QWidget* Window, const TEditorPlace& Place);
    // Whether Window shows Pages (each one the current page of its control).
    static bool CurrentPages(QWidget* Window, const QList<TPage>& Pages);
    static QModelIndex CellOf(QWidget* Editor, const TEditorPlace& Place);
    // What the editor at Place shows.
    static QString Shown(QWidget* Editor, const TEditorPlace& Place);

    // The windows opened since Inner and Tops were taken closed again.
    void CloseWindowsOpenedSince(const QList<QMdiSubWindow*>& Inner, const QWidgetList& Tops);
    // Window closed whatever it holds, asking nothing of the test.
    static void CloseQuietly(QWidget* Window);

    // No browser engine: the windows' views record what they show.
    TRecordingHtmlViews FViews;
    QPointer<QMdiSubWindow> FStaying;
    TFeedList* FMix = nullptr;
    TBoxWatch Watch;
};

// The windows the demo yard's main window opens, each opened as the user opens it.
std::span<const TWindowWalkTest::TWindowKind> WalkedWindows();
