#include "uGridView.h"

#include "foundation/core/UserNotifier.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include <algorithm>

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
// Return on a grid (no editor open) moves down as Enter in its editor does.
class TMoveDownOnReturn final : public QObject {
public:
    TMoveDownOnReturn(QTableView* Grid, int Column) : QObject(Grid), FColumn(Column) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (auto* grid = qobject_cast<QTableView*>(Watched); grid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                MoveToNextRow(grid, FColumn);
                return true;
            }
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    int FColumn;
};

} // namespace

void TGridView::CommitEdit()
{
    if (state() != EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    commitData(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Told now the editor has closed, before the way out of the edit goes on.
    TellPostedMessages();
}

void TGridView::commitData(QWidget* Editor)
{
    // A box opened here would run its event loop under the committing view.
    const TMessagesAfter after(TMessagesAfter::AfterEvent);
    QTableView::commitData(Editor);
}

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
    if (tab && !tabKeyNavigation()) {
        // Tab belongs to the dialog here: the edit is kept and the grid left.
        QTableView::closeEditor(Editor, QAbstractItemDelegate::NoHint);
        if (hasFocus())
            QWidget::focusNextPrevChild(Hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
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

// ---- the number editor ------------------------------------------------------------------------

QString NumberMask(int Whole, int Decimals)
{
    QString mask(Whole, u'#');
    if (Decimals > 0)
        mask += u'.' + QString(Decimals, u'#');
    return mask;
}

QString MaskedNumberPattern(const QString& Mask)
{
    const int point = int(Mask.indexOf(u'.'));
    const int whole = point < 0 ? int(Mask.size()) : point;
    QString pattern = QStringLiteral("\\d{0,%1}").arg(whole);
    if (point >= 0)
        pattern += QStringLiteral("([.,]\\d{0,%1})?").arg(Mask.size() - point - 1);
    return pattern;
}

TNumberCellDelegate::TNumberCellDelegate(QAbstractItemView* View, const QString& EditorName,
                                         std::function<QString(const QModelIndex&)> Mask)
    : QStyledItemDelegate(View), FEditorName(EditorName), FMask(std::move(Mask))
{
}

TNumberCellDelegate::TNumberCellDelegate(QAbstractItemView* View, const QString& EditorName, int MaskRole)
    : TNumberCellDelegate(View, EditorName, [MaskRole](const QModelIndex& Index) { return Index.data(MaskRole).toString(); })
{
}

QWidget* TNumberCellDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const
{
    if (CanEdit && !CanEdit(Index))
        return nullptr;
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(FEditorName);
    const QString pattern = MaskedNumberPattern(FMask ? FMask(Index) : QString());
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setAlignment(Qt::AlignRight);
    if (NameColumn >= 0)
        edit->setAccessibleName(Index.siblingAtColumn(NameColumn).data(Qt::DisplayRole).toString());
    return edit;
}

void TNumberCellDelegate::DropOpenEditor()
{
    auto* view = qobject_cast<QAbstractItemView*>(parent());
    if (!view)
        return;
    const QList<QLineEdit*> editors = view->viewport()->findChildren<QLineEdit*>(FEditorName, Qt::FindDirectChildrenOnly);
    for (QLineEdit* editor : editors) {
        if (editor->isHidden())
            continue;
        // Unwatched first: the focus leaving it on its way out commits nothing.
        editor->removeEventFilter(this);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TNumberCellDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
    // The grid shown anew while the user types keeps what is typed.
    auto* edit = static_cast<QLineEdit*>(Editor);
    if (edit->isModified())
        return;
    const QVariant value = Index.data(Qt::EditRole);
    edit->setText(value.typeId() == QMetaType::QString ? value.toString() : Index.data(Qt::DisplayRole).toString());
    edit->selectAll();
}

void TNumberCellDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    // Only what was typed is stored: an editor left as it was opened changes nothing.
    auto* edit = static_cast<QLineEdit*>(Editor);
    if (edit->isModified())
        Model->setData(Index, QString(edit->text()).replace(u',', u'.'), Qt::EditRole);
}

bool TNumberCellDelegate::eventFilter(QObject* Editor, QEvent* Event)
{
    // A click into an editor nothing was typed into yet (one Tab opened) leaves its text
    // selected, so that what is typed replaces what the cell shows.
    if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick) {
        auto* edit = qobject_cast<QLineEdit*>(Editor);
        if (edit && !edit->isModified()) {
            edit->setFocus(Qt::MouseFocusReason);
            edit->selectAll();
            return true;
        }
    }
    // A click on a button that takes no focus hands the focus to the window's frame: the
    // edit stays open for that button to take or drop (a spinner drops it).
    if (Event->type() == QEvent::FocusOut) {
        auto* editor = qobject_cast<QWidget*>(Editor);
        QWidget* now = QApplication::focusWidget();
        if (editor && now && now->isAncestorOf(editor) && (now->isWindow() || qobject_cast<QMdiSubWindow*>(now)))
            return false;
    }
    const bool enter = Event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Enter);
    // On Enter the base queues the commit and the editor's close; the next row is queued
    // behind them, so the row changes only once the edit is committed and no queued call
    // is left holding an editor the move has closed.
    const bool handled = QStyledItemDelegate::eventFilter(Editor, Event);
    if (enter && EnterPressed)
        QMetaObject::invokeMethod(this, [next = EnterPressed] { next(); }, Qt::QueuedConnection);
    return handled || (enter && EnterPressed);
}

// ---- rows ---------------------------------------------------------------------------------------

void MoveToNextRow(QTableView* Grid, int Column)
{
    QAbstractItemModel* model = Grid->model();
    const int rows = model ? model->rowCount() : 0;
    if (rows == 0)
        return;
    const QModelIndex current = Grid->currentIndex();
    const int row = current.row() + 1 >= rows ? 0 : current.row() + 1;
    Grid->setCurrentIndex(model->index(row, current.isValid() ? current.column() : Column));
    Grid->viewport()->update();
}

void MoveDownOnReturn(QTableView* Grid, int Column) { Grid->installEventFilter(new TMoveDownOnReturn(Grid, Column)); }

void FitGridHeight(QTableView* Grid, int Rows)
{
    const int shown = std::min(Grid->model() ? Grid->model()->rowCount() : 0, Rows);
    Grid->setFixedHeight(Grid->horizontalHeader()->sizeHint().height() + shown * Grid->verticalHeader()->defaultSectionSize() +
                         2 * Grid->frameWidth());
}
