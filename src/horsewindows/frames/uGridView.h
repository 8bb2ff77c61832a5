#pragma once
// The horse window's grids: Tab and Shift+Tab go from cell to cell as in any table, and
// leave the grid after its last cell (before its first) for the next control, as in a
// dialog, also from an open editor, whose edit is committed first. A click on the current
// cell edits it a double-click time later, unless a key comes first: what is typed then
// starts the edit (no digit is lost to the waiting edit). What an edit's commit has to
// tell the user is told once the commit and the editor's close are over.

#include <QBasicTimer>
#include <QPersistentModelIndex>
#include <QTableView>

class TGridView : public QTableView {
public:
    explicit TGridView(QWidget* Parent = nullptr) : QTableView(Parent) {}

protected:
    void commitData(QWidget* Editor) override;
    QModelIndex moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers) override;
    bool focusNextPrevChild(bool Next) override;
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void timerEvent(QTimerEvent* Event) override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;

private:
    // The click's edit, waiting for a double-click that may follow.
    QBasicTimer FClickEdit;
    QPersistentModelIndex FPressed;
    bool FPressedCurrent = false;
};
