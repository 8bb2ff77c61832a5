#include "NutrientTableWidgets.h"

#include "foundation/ui/uGridView.h"

#include <QDoubleValidator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

// ---- the editor ---------------------------------------------------------------------------

TNutrientValueDelegate::TNutrientValueDelegate(QTableView* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

QWidget* TNutrientValueDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem&,
                                              const QModelIndex& Index) const
{
    auto* model = qobject_cast<TNutrientTableModel*>(const_cast<QAbstractItemModel*>(Index.model()));
    if (!model || Index.column() != TNutrientTableModel::colValue || !model->BeginEdit(Index.row()))
        return nullptr;
    auto* editor = new QLineEdit(Parent);
    auto* validator = new QDoubleValidator(0.0, 99999999.0, NutrientValueDecimals(model->KeyOfRow(Index.row())), editor);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(ProgramNumberLocale());
    editor->setValidator(validator);
    editor->setAlignment(Qt::AlignRight);
    editor->setAccessibleName(model->data(model->index(Index.row(), TNutrientTableModel::colName), Qt::DisplayRole).toString());
    return editor;
}

void TNutrientValueDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(Editor)) {
        edit->setText(Index.data(Qt::DisplayRole).toString());
        edit->selectAll();
    }
}

void TNutrientValueDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(Editor))
        if (!edit->text().trimmed().isEmpty())
            Model->setData(Index, edit->text(), Qt::EditRole);
}

bool TNutrientValueDelegate::eventFilter(QObject* Editor, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            auto* editor = qobject_cast<QWidget*>(Editor);
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            // Queued: the grid closes the editor first.
            QMetaObject::invokeMethod(
                FGrid, [grid = FGrid] { MoveToNextRow(grid, TNutrientTableModel::colValue); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(Editor, Event);
}

// ---- the grid -----------------------------------------------------------------------------

TGridView* NewNutrientGrid(QWidget* Parent, const char* Name, TNutrientTableModel* Model)
{
    auto* grid = new TGridView(Parent);
    grid->setObjectName(QString::fromLatin1(Name));
    grid->setItemDelegate(new TNutrientValueDelegate(grid));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setMinimumWidth(240);
    grid->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setModel(Model);
    grid->horizontalHeader()->setSectionResizeMode(TNutrientTableModel::colName, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(TNutrientTableModel::colValue, QHeaderView::Fixed);
    grid->horizontalHeader()->setSectionResizeMode(TNutrientTableModel::colUnit, QHeaderView::ResizeToContents);
    grid->setColumnWidth(TNutrientTableModel::colValue, 80);
    FitGridHeight(grid, Model->rowCount());
    MoveDownOnReturn(grid, TNutrientTableModel::colValue);
    // Only the value cells are entered: a name or unit cell gives way to its row's value.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, grid,
                     [grid](const QModelIndex& Current) {
                         if (Current.isValid() && Current.column() != TNutrientTableModel::colValue)
                             grid->setCurrentIndex(Current.siblingAtColumn(TNutrientTableModel::colValue));
                     });
    return grid;
}
