#include "IHorseStableWindows.h"
#include "foundation/core/ProgramState.h"

namespace {
IHorseStableWindows*& Registered()
{
    static IHorseStableWindows* windows = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { windows = nullptr; });
    (void)resetRegistered;
    return windows;
}
} // namespace

IHorseStableWindows* HorseStableWindows() { return Registered(); }
void SetHorseStableWindows(IHorseStableWindows* Windows) { Registered() = Windows; }
void ResetHorseStableWindows() { Registered() = nullptr; }
