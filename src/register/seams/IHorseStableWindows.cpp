/*
 * Holds one registered IHorseStableWindows pointer in a function-local slot. HorseStableWindows
 * reads it, SetHorseStableWindows sets it, and ResetHorseStableWindows or a program state reset
 * clears it.
 */
#include "IHorseStableWindows.h"
#include "foundation/core/ProgramState.h"

namespace {
IHorseStableWindows*& HorseStableWindowsSlot()
{
    static IHorseStableWindows* windows = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { windows = nullptr; });
    (void)resetRegistered;
    return windows;
}
} // namespace

IHorseStableWindows* HorseStableWindows() { return HorseStableWindowsSlot(); }
void SetHorseStableWindows(IHorseStableWindows* Windows) { HorseStableWindowsSlot() = Windows; }
void ResetHorseStableWindows() { HorseStableWindowsSlot() = nullptr; }
