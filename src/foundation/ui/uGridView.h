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

#include <QBasicTimer>
#include <QPersistentModelIndex>
#include <QTableView>

class TGridView : public QTableView {
public:
    explicit TGridView(QWidget* Parent = nullptr) : QTableView(Parent) {}

    bool IsEditing() const { return state() == EditingState; }
    // An open editor closed, what was typed in it kept.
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

// Grid's active cell one row down, from the last row back to the first; a grid without an
// active cell starts in Column.
void MoveToNextRow(QTableView* Grid, int Column);
// Return and Enter on Grid (no editor open) move the active cell as MoveToNextRow.
void MoveDownOnReturn(QTableView* Grid, int Column);
// Grid's height for its rows up to Rows, with its heading (more scroll).
void FitGridHeight(QTableView* Grid, int Rows);
