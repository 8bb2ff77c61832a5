/*
 * Builds the grid that shows a nutrient table model and lets only its value column be typed into.
 * NewNutrientGrid gives the grid a number-cell delegate and settles its selection, edit triggers,
 * header sizing and a height fitted to the row count. The delegate takes its decimals from the
 * row's nutrient key and asks the model's BeginEdit before an edit opens. A currentChanged handler
 * keeps the current cell in the value column, so Return and the Enter callback always step from
 * one value cell to the next.
 */
#include "NutrientTableWidgets.h"

#include "foundation/ui/uGridView.h"

#include <QHeaderView>

// ---- the grid -----------------------------------------------------------------------------

TGridView* NewNutrientGrid(QWidget* Parent, const char* Name, TNutrientTableModel* Model)
{
    auto* grid = new TGridView(Parent);
    grid->setObjectName(QString::fromLatin1(Name));
    // Only the value cells are typed in, with the nutrient's decimals, once the rules allow.
    auto* values = new TNumberCellDelegate(grid, QStringLiteral("nfNutrientValue"), [Model](const QModelIndex& Index) {
        // The row's key picks the decimals handed to NumberMask along with 8, so each row can show
        // a different precision.
        return NumberMask(8, NutrientValueDecimals(Model->KeyOfRow(Index.row())));
    });
    // The column test comes first, so BeginEdit is asked only for value cells; when it answers
    // false the editor stays closed.
    values->CanEdit = [Model](const QModelIndex& Index) {
        return Index.column() == TNutrientTableModel::colValue && Model->BeginEdit(Index.row());
    };
    values->NameColumn = TNutrientTableModel::colName;
    values->EnterPressed = [grid] { MoveToNextRow(grid, TNutrientTableModel::colValue); };
    grid->setItemDelegate(values);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With SingleSelection and SelectItems the current cell is the only selection, and the handler
    // below keeps it in the value column.
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    // Tab leaves the grid for the next control instead of walking cells.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    // A row is the font height plus 6 pixels, e.g. 14 + 6 = 20.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setMinimumWidth(240);
    // Ignored width and Fixed height, with both scroll bars off: the layout sets the width, and
    // FitGridHeight sets a height that shows every row.
    grid->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The model is set before the header resize modes, since the header has sections only once the
    // model gives it columns.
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
                         // An invalid index is ignored. Moving to the value sibling emits
                         // currentChanged again, but that index is in the value column, so the
                         // handler stops there.
                         if (Current.isValid() && Current.column() != TNutrientTableModel::colValue)
                             grid->setCurrentIndex(Current.siblingAtColumn(TNutrientTableModel::colValue));
                     });
    return grid;
}
