#pragma once
// The nutrient tables' grids: the program's grid (foundation/ui/uGridView) over a nutrient
// table model, with a value editor that takes only numbers with the nutrient's decimals.
// Enter ends an edit and moves to the next row (after the last, the first), as Enter
// without an editor does; a click on a name or unit cell moves to the row's value; Tab
// goes on to the next control.

#include "nutrition/feedpages/NutrientTable.h"

#include <QStyledItemDelegate>

class QTableView;
class TGridView;

// The value editor: a line edit taking at most eight digits before the separator and the
// nutrient's decimals after it. It asks the rules before it opens.
class TNutrientValueDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TNutrientValueDelegate(QTableView* Grid);
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;

protected:
    bool eventFilter(QObject* Editor, QEvent* Event) override;

private:
    QTableView* FGrid;
};

// A grid named Name under Parent over Model, sized to show every row.
TGridView* NewNutrientGrid(QWidget* Parent, const char* Name, TNutrientTableModel* Model);
