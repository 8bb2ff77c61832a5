#include "INewHorseDialog.h"

#include "foundation/core/ProgramState.h"

namespace {

INewHorseDialog*& Registered()
{
    static INewHorseDialog* dialog = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { dialog = nullptr; });
    (void)resetRegistered;
    return dialog;
}

}

INewHorseDialog* NewHorseDialog() { return Registered(); }

void SetNewHorseDialog(INewHorseDialog* Dialog) { Registered() = Dialog; }
