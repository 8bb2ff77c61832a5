#include "IHorseStableWindows.h"

namespace {
IHorseStableWindows*& Registered()
{
    static IHorseStableWindows* windows = nullptr;
    return windows;
}
} // namespace

IHorseStableWindows* HorseStableWindows() { return Registered(); }
void SetHorseStableWindows(IHorseStableWindows* Windows) { Registered() = Windows; }
void ResetHorseStableWindows() { Registered() = nullptr; }
