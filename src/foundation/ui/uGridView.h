#pragma once
// The program's data-entry grid (the horse and feed windows): Tab and Shift+Tab go from cell
// to cell as in any table (in a grid with cells to type in, from one such cell to the next),
// and leave the grid after its last cell (before its first) for the next control, as in a
// dialog, also from an open editor, whose edit is committed first; in a grid without Tab
// navigation, Tab in an editor commits it and leaves the grid as Tab does outside the editor.
// Reached by the keyboard without a current cell, the grid makes its first cell to type in
// current. A click on the current cell edits it a double-click time later, unless a key comes
// first: what is typed then starts the edit (no digit is lost to the waiting edit). Enter
// moves to the next row through MoveToNextRow. What an edit's commit has to tell the user
// is told once the commit and the editor's close are over.
//
// How an edit ends. Every way out of an editor (Return or Enter, Tab, Escape, a click or the
// focus elsewhere, a move of the current cell, CommitEdit) ends it in the grid at once, in
// one order: the editor is closed first, then what was typed in it is stored, then the end's
// move is made (the next cell, Enter's row). Nothing of an edit waits in the event queue (the
// item view's own Return queues the commit and the close with the editor in hand: the grid
// takes Return before it). So whatever the store sets off — the page rebuilding the grid, a
// model reset, a server call whose event loop runs what is queued — finds no editor open and
// no commit or close of one pending, and the move is made on the grid as the store left it.
// Keys and clicks that reach the grid's window while an end is under way (an event loop run
// by the store) wait, and are handed on once the move is made: to the cell it has made
// current, as typing ahead in a spreadsheet.
//
// Its one cell editor for numbers is TNumberCellDelegate; its one commit is CommitEdit,
// which every way out of an edit (a close, a save, a page or language change, a command)
// runs first (CommitOpenEdits).

#include "foundation/ui/EditCommit.h"

#include <QBasicTimer>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

class TGridView : public QTableView {
public:
    explicit TGridView(QWidget* Parent = nullptr);
    ~TGridView() override;

    bool IsEditing() const { return state() == EditingState; }
    // An open editor closed, what was typed in it kept (an editor nothing was typed into
    // changes nothing). What the commit tells the user is told before this returns, once
    // the editor has closed, so a question that follows comes after it, not over it.
    void CommitEdit();
    // The width Column's content asks for.
    int ContentWidth(int Column) const { return sizeHintForColumn(Column); }
    // The cell's editor opened (the view's public edit, which the override below hides).
    void edit(const QModelIndex& Index) { QTableView::edit(Index); }

protected:
    bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
    void commitData(QWidget* Editor) override;
    QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
    bool focusNextPrevChild(bool Next) override;
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void timerEvent(QTimerEvent* Event) override;
    // Hidden with its page (a page change, not the screen's minimising): what is typed in
    // an open editor is committed, as the focus that leaves with the page may not say so.
    void hideEvent(QHideEvent* Event) override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;

private:
    // An edit being ended: its editor (closed, not yet deleted), cell and delegate, and what
    // the end asks for.
    struct TEditEnd {
        QPointer<QWidget> Editor;
        QPersistentModelIndex Cell;
        QPointer<QAbstractItemDelegate> Delegate;
        int Row = -1;
        int Column = -1;
        QAbstractItemDelegate::EndEditHint Hint = QAbstractItemDelegate::NoHint;
        bool Store = false;
        std::shared_ptr<QKeyEvent> Enter; // the Return or Enter that ended it
    };
    // Input held while an end is under way, with where it was going.
    struct THeldInput {
        QPointer<QWidget> Receiver;
        std::unique_ptr<QEvent> Event;
    };

    // The open editor closed and what was typed stored (CommitEdit without telling what
    // the store has to tell); false when none was open.
    bool EndOpenEdit();
    // Editor is the one open in the grid (opened here, not released since).
    bool Owns(const QWidget* Editor) const;
    // Return or Enter typed in the grid's editor.
    bool EditorReturn(QWidget* Editor, QKeyEvent* Event);
    // The edit of Editor ended (the store only when Store); see the header's note.
    void EndEdit(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint, bool Store, const QKeyEvent* Enter = nullptr);
    void FinishEdit(const TEditEnd& End);
    // The end's move: the next cell (Tab), the model's submit or revert.
    void MoveByHint(QAbstractItemDelegate::EndEditHint Hint, bool OnEdited);
    // Input to the grid's window held while an end is under way, and handed on after.
    bool HoldInput(QObject* Receiver, QEvent* Event);
    void BeginEnd();
    void FinishEnd();

    // The click's edit, waiting for a double-click that may follow.
    QBasicTimer FClickEdit;
    QPersistentModelIndex FPressed;
    bool FPressedCurrent = false;
    // The editor open in the grid and its cell.
    QPointer<QWidget> FEditor;
    QPersistentModelIndex FEditorCell;
    // The editor whose commit its delegate has asked for; its close follows.
    QPointer<QWidget> FCommitAsked;
    // Return and Enter of the editors, taken before their delegates.
    QObject* FEditorKeys = nullptr;
    // Ends under way, and the input that waits for them.
    int FEnding = 0;
    QObject* FInputHold = nullptr;
    std::deque<THeldInput> FHeld;
    bool FPassingOwnKey = false;
    // A move of the current cell under way, and the store of the edit it closed.
    bool FCurrentChanging = false;
    std::optional<TEditEnd> FEndAfterMove;
};

// The grid's one cell editor, for numbers: a line edit that takes what the cell's mask
// allows, each "#" a digit, "." the decimal point (typed as "." or ","), e.g. "####.##". It
// opens with the cell's text selected and keeps it so through clicks into it until something
// is typed, so what is typed replaces what the cell shows. Only an editor typed into
// commits, handing the model the typed text with "." as the decimal point; one opened and
// left as it was (Return, Tab, a click away) changes nothing. What is typed stays while the
// grid is shown anew.
class TNumberCellDelegate final : public QStyledItemDelegate {
public:
    // Editors in View are named EditorName; Mask gives a cell's mask.
    TNumberCellDelegate(QAbstractItemView* View, const QString& EditorName,
                        std::function<QString(const QModelIndex&)> Mask);
    // The mask read from the cell under MaskRole.
    TNumberCellDelegate(QAbstractItemView* View, const QString& EditorName, int MaskRole);

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

    // When set: asked before a cell's editor opens; false leaves the cell closed.
    std::function<bool(const QModelIndex&)> CanEdit;
    // When set: runs once Enter has ended the edit in the grid (what was typed stored, the
    // editor closed) with the cell edited current, e.g. the next row made the current one;
    // without it the Enter goes on to the grid as a Return pressed there.
    std::function<void()> EnterPressed;
    // The column whose text names the edited row to a screen reader; -1 for none.
    int NameColumn = -1;
    // The editor open in the view closed without taking what was typed in it.
    void DropOpenEditor();

protected:
    bool eventFilter(QObject* Editor, QEvent* Event) override;

private:
    QString FEditorName;
    std::function<QString(const QModelIndex&)> FMask;
};

// The mask of Whole digits, then Decimals after the point ("####.##"; "####" without).
QString NumberMask(int Whole, int Decimals);
// The pattern of the texts a mask allows: "###.##" → up to three digits, then optionally a
// point or comma and up to two digits.
QString MaskedNumberPattern(const QString& Mask);

// Grid's active cell one row down, from the last row back to the first; a grid without an
// active cell starts in Column.
void MoveToNextRow(QTableView* Grid, int Column);
// Return and Enter on Grid (no editor open) move the active cell as MoveToNextRow.
void MoveDownOnReturn(QTableView* Grid, int Column);
// Grid's height for its rows up to Rows, with its heading (more scroll).
void FitGridHeight(QTableView* Grid, int Rows);
