#include "uGridView.h"

#include "foundation/core/UserNotifier.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

namespace {

// Whether A comes before B as the user reads the grid (row by row).
bool ReadBefore(const QTableView& Grid, const QModelIndex& A, const QModelIndex& B)
{
    const int rowA = Grid.verticalHeader()->visualIndex(A.row());
    const int rowB = Grid.verticalHeader()->visualIndex(B.row());
    if (rowA != rowB)
        return rowA < rowB;
    return Grid.horizontalHeader()->visualIndex(A.column()) < Grid.horizontalHeader()->visualIndex(B.column());
}

} // namespace

void TGridView::commitData(QWidget* Editor)
{
    // A box opened here would run its event loop under the committing view.
    const TMessagesAfter after(TMessagesAfter::AfterEvent);
    QTableView::commitData(Editor);
}

QModelIndex TGridView::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers)
{
    const QModelIndex next = QTableView::moveCursor(Action, Modifiers);
    const QModelIndex current = currentIndex();
    if ((Action != MoveNext && Action != MovePrevious) || !current.isValid() || !next.isValid())
        return next;
    // Past the last cell the table goes round to the first: there the grid is left.
    const bool onward = Action == MoveNext ? ReadBefore(*this, current, next) : ReadBefore(*this, next, current);
    return onward ? next : QModelIndex();
}

bool TGridView::focusNextPrevChild(bool Next)
{
    // Tab on the last cell (Shift+Tab on the first) goes to the control after (before) the grid.
    if (tabKeyNavigation() && currentIndex().isValid() && !moveCursor(Next ? MoveNext : MovePrevious, Qt::NoModifier).isValid())
        return QWidget::focusNextPrevChild(Next);
    return QTableView::focusNextPrevChild(Next);
}

void TGridView::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint)
{
    const bool tab = Hint == QAbstractItemDelegate::EditNextItem || Hint == QAbstractItemDelegate::EditPreviousItem;
    const bool leaves =
        tab && !moveCursor(Hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier).isValid();
    QTableView::closeEditor(Editor, Hint);
    if (leaves && hasFocus())
        focusNextPrevChild(Hint == QAbstractItemDelegate::EditNextItem);
}

void TGridView::mousePressEvent(QMouseEvent* Event)
{
    FClickEdit.stop();
    FPressed = indexAt(Event->position().toPoint());
    // A press that ends an open edit starts none.
    FPressedCurrent = FPressed.isValid() && FPressed == currentIndex() && state() != EditingState &&
                      selectionModel() && selectionModel()->isSelected(FPressed);
    QTableView::mousePressEvent(Event);
}

void TGridView::mouseReleaseEvent(QMouseEvent* Event)
{
    const EditTriggers triggers = editTriggers();
    if (!(triggers & SelectedClicked)) {
        QTableView::mouseReleaseEvent(Event);
        return;
    }
    // The view's own waiting edit would drop a key typed meanwhile: this one gives way to it.
    const bool clicked = FPressedCurrent && Event->button() == Qt::LeftButton &&
                         indexAt(Event->position().toPoint()) == FPressed;
    setEditTriggers(triggers & ~SelectedClicked);
    QTableView::mouseReleaseEvent(Event);
    setEditTriggers(triggers);
    if (clicked && state() != EditingState)
        FClickEdit.start(QApplication::doubleClickInterval(), this);
}

void TGridView::mouseDoubleClickEvent(QMouseEvent* Event)
{
    FClickEdit.stop();
    QTableView::mouseDoubleClickEvent(Event);
}

void TGridView::keyPressEvent(QKeyEvent* Event)
{
    FClickEdit.stop();
    QTableView::keyPressEvent(Event);
}

void TGridView::focusOutEvent(QFocusEvent* Event)
{
    if (state() != EditingState)
        FClickEdit.stop();
    QTableView::focusOutEvent(Event);
}

void TGridView::timerEvent(QTimerEvent* Event)
{
    if (Event->timerId() != FClickEdit.timerId()) {
        QTableView::timerEvent(Event);
        return;
    }
    FClickEdit.stop();
    if (state() != EditingState && currentIndex() == FPressed)
        edit(currentIndex());
}

void TGridView::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    if (Current != FPressed)
        FClickEdit.stop();
    QTableView::currentChanged(Current, Previous);
}
