#include "uGridView.h"

#include "foundation/core/UserNotifier.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QHideEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextEdit>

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

// An event filter that hands what it sees to a function.
class TGridEventTap final : public QObject {
public:
    using TTap = std::function<bool(QObject*, QEvent*)>;
    TGridEventTap(QObject* Parent, TTap Tap) : QObject(Parent), FTap(std::move(Tap)) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override { return FTap(Watched, Event); }

private:
    TTap FTap;
};

bool IsReturn(const QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(Event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsHeldInput(const QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

// A line edit's text its validator cannot take is mended where the validator can; whether
// the text can be taken now (as the item view asks before it commits).
bool FixedUp(QWidget* Editor)
{
    auto* edit = qobject_cast<QLineEdit*>(Editor);
    if (!edit || edit->hasAcceptableInput())
        return true;
    if (const QValidator* validator = edit->validator()) {
        QString text = edit->text();
        validator->fixup(text);
        edit->setText(text);
    }
    return edit->hasAcceptableInput();
}

// What Enter does in a cell of Delegate once its edit has ended; nothing when unset.
std::function<void()> EnterMoveOf(QAbstractItemDelegate* Delegate)
{
    if (auto* numbers = dynamic_cast<TNumberCellDelegate*>(Delegate))
        return numbers->EnterPressed;
    if (auto* changed = dynamic_cast<TChangedCellDelegate*>(Delegate))
        return changed->EnterPressed;
    return {};
}

} // namespace

TGridView::TGridView(QWidget* Parent) : QTableView(Parent)
{
    FEditorKeys = new TGridEventTap(this, [this](QObject* Watched, QEvent* Event) {
        auto* editor = qobject_cast<QWidget*>(Watched);
        return editor && IsReturn(Event) && EditorReturn(editor, static_cast<QKeyEvent*>(Event));
    });
    FInputHold = new TGridEventTap(this, [this](QObject* Watched, QEvent* Event) { return HoldInput(Watched, Event); });
}

TGridView::~TGridView()
{
    if (FEnding > 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(FInputHold);
}

bool TGridView::Owns(const QWidget* Editor) const
{
    return Editor && Editor == FEditor && FEditorCell.isValid() && indexWidget(FEditorCell) == Editor;
}

bool TGridView::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event)
{
    if (!QTableView::edit(Index, Trigger, Event))
        return false;
    const QModelIndex cell = model() ? model()->buddy(Index) : Index;
    if (QWidget* editor = indexWidget(cell); editor && editor != FEditor) {
        FEditor = editor;
        FEditorCell = cell;
        // After the delegate's own filter, so that this one sees the editor's keys first.
        editor->installEventFilter(FEditorKeys);
    }
    return true;
}

bool TGridView::EditorReturn(QWidget* Editor, QKeyEvent* Event)
{
    if (!Owns(Editor) || qobject_cast<QTextEdit*>(Editor) || qobject_cast<QPlainTextEdit*>(Editor))
        return false;
    // A text the editor cannot take keeps the editor open, as with the view's own Return.
    if (!FixedUp(Editor))
        return true;
    // The editor takes the key first (a spin box reads its text), then the edit ends here;
    // the key goes no further (Enter's move is the end's).
    static_cast<QObject*>(Editor)->event(Event);
    if (Owns(Editor))
        EndEdit(Editor, QAbstractItemDelegate::SubmitModelCache, true, Event);
    Event->accept();
    return true;
}

void TGridView::CommitEdit()
{
    if (!EndOpenEdit())
        return;
    // Told now the editor has closed, before the way out of the edit goes on.
    TellPostedMessages();
}

bool TGridView::EndOpenEdit()
{
    if (state() != EditingState)
        return false;
    QWidget* editor = Owns(FEditor) ? FEditor.data() : indexWidget(currentIndex());
    if (!editor)
        return false;
    if (Owns(editor)) {
        EndEdit(editor, QAbstractItemDelegate::NoHint, true);
    } else {
        QTableView::commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    return true;
}

void TGridView::commitData(QWidget* Editor)
{
    // The delegate's close comes next: what was typed is stored once the editor has closed.
    if (Owns(Editor)) {
        FCommitAsked = Editor;
        return;
    }
    // The grid's editor released meanwhile (its rows were rebuilt): it has no cell to store to.
    if (Editor && Editor == FEditor)
        return;
    // A box opened here would run its event loop under the committing view.
    const TMessagesAfter after(TMessagesAfter::AfterEvent);
    QTableView::commitData(Editor);
}

void TGridView::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint)
{
    const bool store = Editor && Editor == FCommitAsked;
    FCommitAsked = nullptr;
    if (Owns(Editor)) {
        EndEdit(Editor, Hint, store);
        return;
    }
    // The grid's editor released meanwhile (its rows were rebuilt): nothing is left to close.
    if (Editor && Editor == FEditor)
        return;
    // An editor the grid did not open.
    if (store)
        QTableView::commitData(Editor);
    QTableView::closeEditor(Editor, Hint);
}

void TGridView::EndEdit(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint, bool Store, const QKeyEvent* Enter)
{
    TEditEnd end;
    end.Editor = Editor;
    end.Cell = FEditorCell;
    end.Delegate = itemDelegateForIndex(FEditorCell);
    end.Row = FEditorCell.row();
    end.Column = FEditorCell.column();
    end.Hint = Hint;
    end.Store = Store;
    if (Enter)
        end.Enter = std::make_shared<QKeyEvent>(QEvent::KeyPress, Enter->key(), Enter->modifiers(), Enter->text());
    FEditor = nullptr;
    FEditorCell = QPersistentModelIndex();
    Editor->removeEventFilter(FEditorKeys);
    BeginEnd();
    // Closed first: the editor leaves the view (deleted once the event loop runs again) and
    // its cell shows the value. The end's hint comes after the store.
    QTableView::closeEditor(Editor, QAbstractItemDelegate::NoHint);
    // Within a move of the current cell the store waits for the move to be over.
    if (FCurrentChanging) {
        FEndAfterMove = std::move(end);
        return;
    }
    FinishEdit(end);
}

void TGridView::FinishEdit(const TEditEnd& End)
{
    const QPointer<TGridView> self(this);
    if (End.Store && End.Editor && End.Delegate && End.Cell.isValid() && model()) {
        // A box opened here would run its event loop under the committing view.
        const TMessagesAfter after(TMessagesAfter::AfterEvent);
        End.Delegate->setModelData(End.Editor, model(), End.Cell);
    }
    if (!self)
        return;
    // The store may have rebuilt the grid: a current cell it took away is the edited one again.
    QAbstractItemModel* m = model();
    const bool cellThere = m && End.Row >= 0 && End.Column >= 0 && End.Row < m->rowCount(rootIndex()) &&
                           End.Column < m->columnCount(rootIndex());
    const QModelIndex edited = cellThere ? m->index(End.Row, End.Column, rootIndex()) : QModelIndex();
    if (!currentIndex().isValid() && edited.isValid())
        setCurrentIndex(edited);
    // The move goes on from the cell edited, unless the store placed the current cell itself.
    const bool onEdited = edited.isValid() && currentIndex() == edited;
    MoveByHint(End.Hint, onEdited);
    if (self && End.Enter && onEdited) {
        if (const std::function<void()> move = EnterMoveOf(End.Delegate.data())) {
            move();
        } else {
            QKeyEvent again(QEvent::KeyPress, End.Enter->key(), End.Enter->modifiers(), End.Enter->text());
            FPassingOwnKey = true;
            QCoreApplication::sendEvent(this, &again);
            if (self)
                FPassingOwnKey = false;
        }
    }
    if (self)
        FinishEnd();
}

void TGridView::MoveByHint(QAbstractItemDelegate::EndEditHint Hint, bool OnEdited)
{
    const bool tab = Hint == QAbstractItemDelegate::EditNextItem || Hint == QAbstractItemDelegate::EditPreviousItem;
    if (tab && !tabKeyNavigation()) {
        // Tab belongs to the dialog here: the grid is left.
        if (hasFocus())
            QWidget::focusNextPrevChild(Hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    if (tab && !OnEdited)
        return;
    const bool leaves =
        tab && !moveCursor(Hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier).isValid();
    // The view's own end without an editor: the next cell and its editor, or the model's
    // submit or revert.
    QTableView::closeEditor(nullptr, Hint);
    if (leaves && hasFocus())
        focusNextPrevChild(Hint == QAbstractItemDelegate::EditNextItem);
}

void TGridView::BeginEnd()
{
    if (FEnding++ == 0 && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(FInputHold);
}

void TGridView::FinishEnd()
{
    if (--FEnding > 0)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(FInputHold);
    // What waited is handed on in order: keys to where typing goes now, clicks where they were made.
    const QPointer<TGridView> self(this);
    while (self && FEnding == 0 && !FHeld.empty()) {
        THeldInput held = std::move(FHeld.front());
        FHeld.pop_front();
        const bool key = held.Event->type() == QEvent::KeyPress || held.Event->type() == QEvent::KeyRelease;
        QWidget* to = key ? QApplication::focusWidget() : nullptr;
        if (!to || to->window() != window())
            to = held.Receiver;
        if (to)
            QCoreApplication::sendEvent(to, held.Event.get());
    }
}

bool TGridView::HoldInput(QObject* Receiver, QEvent* Event)
{
    if (FEnding == 0 || FPassingOwnKey || !IsHeldInput(Event))
        return false;
    auto* widget = qobject_cast<QWidget*>(Receiver);
    if (!widget || widget->window() != window())
        return false;
    FHeld.push_back({widget, std::unique_ptr<QEvent>(Event->clone())});
    Event->accept();
    return true;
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
    // Not while an edit ends: the click's edit comes after it.
    if (FEnding > 0) {
        FClickEdit.start(10, this);
        return;
    }
    if (state() != EditingState && currentIndex() == FPressed)
        edit(currentIndex());
}

void TGridView::hideEvent(QHideEvent* Event)
{
    // What the commit has to tell comes once the page change is over.
    if (!Event->spontaneous() && IsEditing() && FEnding == 0 && !CommitsNothing(this))
        EndOpenEdit();
    QTableView::hideEvent(Event);
}

void TGridView::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    if (Current != FPressed)
        FClickEdit.stop();
    // The view commits and closes an editor the move leaves; its store waits until the move
    // is over, so that a rebuild it sets off comes after the move, not inside it.
    if (FCurrentChanging) {
        QTableView::currentChanged(Current, Previous);
        return;
    }
    const QPointer<TGridView> self(this);
    FCurrentChanging = true;
    QTableView::currentChanged(Current, Previous);
    if (!self)
        return;
    FCurrentChanging = false;
    if (FEndAfterMove) {
        const TEditEnd end = std::move(*FEndAfterMove);
        FEndAfterMove.reset();
        FinishEdit(end);
    }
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
    // Return and Enter end the edit in the program's grid before they get here.
    return QStyledItemDelegate::eventFilter(Editor, Event);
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
