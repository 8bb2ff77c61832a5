/*
 * Holds the registered new-horse dialog in one slot, which the getter reads and the setter
 * overwrites.
 */
#include "INewHorseDialog.h"

#include "foundation/core/ProgramState.h"

namespace {

INewHorseDialog*& NewHorseDialogSlot()
{
    static INewHorseDialog* dialog = nullptr;
    // The reset callback puts the slot back to null.
    static const bool resetRegistered = RegisterProgramStateReset([] { dialog = nullptr; });
    (void)resetRegistered;
    return dialog;
}

}

INewHorseDialog* NewHorseDialog() { return NewHorseDialogSlot(); }

void SetNewHorseDialog(INewHorseDialog* Dialog) { NewHorseDialogSlot() = Dialog; }
