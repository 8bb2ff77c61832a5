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
// Its one cell editor for numbers is TNumberCellDelegate; its one commit is CommitEdit,
// which every way out of an edit (a close, a save, a page or language change, a command)
// runs first (CommitOpenEdits).

#include "foundation/ui/EditCommit.h"

#include <QBasicTimer>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class TGridView : public QTableView {
public:
    explicit TGridView(QWidget* Parent = nullptr) : QTableView(Parent) {}

    bool IsEditing() const { return state() == EditingState; }
    // An open editor closed, what was typed in it kept (an editor nothing was typed into
    // changes nothing). What the commit tells the user is told before this returns, once
    // the editor has closed, so a question that follows comes after it, not over it.
    void CommitEdit();
    // The width Column's content asks for.
    int ContentWidth(int Column) const { return sizeHintForColumn(Column); }

protected:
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
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;

private:
    // The click's edit, waiting for a double-click that may follow.
    QBasicTimer FClickEdit;
    QPersistentModelIndex FPressed;
    bool FPressedCurrent = false;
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
    // When set: runs after Enter's edit has been committed and its editor closed (e.g. the
    // next row made the current one), and the Enter goes no further.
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
