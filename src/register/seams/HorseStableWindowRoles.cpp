/*
 * Keeps the four window roles in one function-local record. The getters read from that record, and
 * SetHorseStableWindows replaces all four roles at once. A program state reset sets every role
 * back to null.
 */
#include "HorseStableWindowRoles.h"
#include "foundation/core/ProgramState.h"

namespace {

struct THorseStableWindowRoles {
    IHorseWindows* Horses = nullptr;
    IStableWindows* Stables = nullptr;
    IWindowPlacement* Placement = nullptr;
    IHorseStableInnerWindows* Inner = nullptr;
};

// The record is built on first use. That same first call registers the reset once, so any getter
// or setter arms it.
THorseStableWindowRoles& HorseStableWindowRoles()
{
    static THorseStableWindowRoles roles;
    static const bool resetRegistered = RegisterProgramStateReset([] { roles = {}; });
    (void)resetRegistered;
    return roles;
}

} // namespace

IHorseWindows* HorseWindows() { return HorseStableWindowRoles().Horses; }
IStableWindows* StableWindows() { return HorseStableWindowRoles().Stables; }
IWindowPlacement* WindowPlacement() { return HorseStableWindowRoles().Placement; }
IHorseStableInnerWindows* HorseStableInnerWindows() { return HorseStableWindowRoles().Inner; }

void SetHorseStableWindows(IHorseWindows* Horses, IStableWindows* Stables, IWindowPlacement* Placement,
                           IHorseStableInnerWindows* Inner)
{
    // The whole record is assigned at once, so a role passed as null is unregistered even if it
    // was set before.
    HorseStableWindowRoles() = {Horses, Stables, Placement, Inner};
}
