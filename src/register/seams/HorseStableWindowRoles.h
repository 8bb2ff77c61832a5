#pragma once
// How the register opens and drives the horse and stable windows, which live in the
// horse windows library above this one, in four roles: the horse windows (IHorseWindows.h),
// the stable windows (IStableWindows.h), where a window stands (IWindowPlacement.h) and the
// main window's questions about an inner window (IHorseStableInnerWindows.h).
// The window side implements them all, keeps the book of which window is open over which
// horse or stable, and registers itself at start-up (SetHorseStableWindows); tests
// register a fake. Without one no window opens.
//
// Every call names the horse or the stable; the model holds no window. A call about a
// horse or stable without an open window does nothing and answers false, nothing or an
// empty list. The windows follow their horse and stable through the register's notifier.

#include "register/seams/IHorseStableInnerWindows.h"
#include "register/seams/IHorseWindows.h"
#include "register/seams/IStableWindows.h"
#include "register/seams/IWindowPlacement.h"

#include <cstddef>

// Registers Windows (not owned) in each role it fills; nullptr unregisters them all.
void SetHorseStableWindows(IHorseWindows* Horses, IStableWindows* Stables, IWindowPlacement* Placement,
                           IHorseStableInnerWindows* Inner);
template <class TWindows>
void SetHorseStableWindows(TWindows* Windows)
{
    SetHorseStableWindows(Windows, Windows, Windows, Windows);
}
inline void SetHorseStableWindows(std::nullptr_t) { SetHorseStableWindows(nullptr, nullptr, nullptr, nullptr); }
