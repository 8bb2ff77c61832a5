#include "uGridView.h"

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

bool Editable(const QModelIndex& Index) { return Index.isValid() && (Index.flags() & Qt::ItemIsEditable); }

// Whether the grid has a cell the user can type in.
bool HasEditableCell(const QTableView& Grid)
{
    const QAbstractItemModel* model = Grid.model();
    if (!model || Grid.editTriggers() == QAbstractItemView::NoEditTriggers)
        return false;
    for (int r = 0; r < model->rowCount(Grid.rootIndex()); ++r)
        for (int c = 0; c < model->columnCount(Grid.rootIndex()); ++c)
            if (Editable(model->index(r, c, Grid.rootIndex())))
                return true;
    return false;
}

// The cell after (Step 1) or before (Step -1) Current as the user reads the grid, passing
// over hidden rows and columns and over cells nobody can type in; none past the last cell.
QModelIndex NextEditableCell(const QTableView& Grid, const QModelIndex& Current, int Step)
{
    const QAbstractItemModel* model = Grid.model();
    const QHeaderView* rows = Grid.verticalHeader();
    const QHeaderView* columns = Grid.horizontalHeader();
    const int rowCount = model->rowCount(Grid.rootIndex());
    const int columnCount = model->columnCount(Grid.rootIndex());
    int row = rows->visualIndex(Current.row());
    int column = columns->visualIndex(Current.column());
    for (;;) {
        column += Step;
        if (column < 0 || column >= columnCount) {
            column = Step > 0 ? 0 : columnCount - 1;
            row += Step;
        }
        if (row < 0 || row >= rowCount)
            return QModelIndex();
        const int logicalRow = rows->logicalIndex(row);
        const int logicalColumn = columns->logicalIndex(column);
        if (Grid.isRowHidden(logicalRow) || Grid.isColumnHidden(logicalColumn))
            continue;
        const QModelIndex index = model->index(logicalRow, logicalColumn, Grid.rootIndex());
        if (Editable(index))
            return index;
    }
}

// The first cell the user can type in, as the grid is read.
QModelIndex FirstEditableCell(const QTableView& Grid)
{
    const QAbstractItemModel* model = Grid.model();
    if (!model || model->rowCount(Grid.rootIndex()) == 0 || model->columnCount(Grid.rootIndex()) == 0)
        return QModelIndex();
    const QModelIndex first = model->index(Grid.verticalHeader()->logicalIndex(0),
                                           Grid.horizontalHeader()->logicalIndex(0), Grid.rootIndex());
    return Editable(first) ? first : NextEditableCell(Grid, first, 1);
}

} // namespace

QModelIndex TGridView::moveCursor(CursorAction Action, Qt::KeyboardModifiers Modifiers)
{
    const QModelIndex current = currentIndex();
    // Tab and Shift+Tab go from one cell the user can type in to the next (a read-only
    // column such as the unit is passed over); after the last the grid is left.
    if ((Action == MoveNext || Action == MovePrevious) && current.isValid() && HasEditableCell(*this))
        return NextEditableCell(*this, current, Action == MoveNext ? 1 : -1);
    const QModelIndex next = QTableView::moveCursor(Action, Modifiers);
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

void TGridView::focusInEvent(QFocusEvent* Event)
{
    // Reached by the keyboard without a current cell: the first cell to type in becomes
    // current (and shown so), so that what is typed goes there.
    if (Event->reason() != Qt::MouseFocusReason && !currentIndex().isValid() && selectionModel()) {
        const QModelIndex first = HasEditableCell(*this) ? FirstEditableCell(*this) : QModelIndex();
        if (first.isValid())
            selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
    }
    QTableView::focusInEvent(Event);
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
