#pragma once
// The nutrient tables' grids: the program's grid (foundation/ui/uGridView) over a nutrient
// table model, with its number editor taking the nutrient's decimals (asking the rules
// before it opens).
// Enter ends an edit and moves to the next row (after the last, the first), as Enter
// without an editor does; a click on a name or unit cell moves to the row's value; Tab
// goes on to the next control.

#include "nutrition/feedpages/NutrientTable.h"

class QWidget;
class TGridView;

// A grid named Name under Parent over Model, sized to show every row.
TGridView* NewNutrientGrid(QWidget* Parent, const char* Name, TNutrientTableModel* Model);
