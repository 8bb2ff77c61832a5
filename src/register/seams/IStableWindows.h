#pragma once
// The stable windows as the register and the main window open and ask them.
// The window side registers it with the other roles (HorseStableWindowRoles.h).

class TStable;

// Opening a stable's window and asking about it.
class IStableWindows {
public:
    virtual ~IStableWindows() = default;

    // Opens a stable window over Stable, filled from the stable and not yet shown; false
    // when none could open. Its first show puts the focus into its name field.
    virtual bool OpenStableWindow(TStable* Stable) = 0;
    // Whether a stable window is open over Stable.
    virtual bool HasStableWindow(const TStable* Stable) const = 0;
    // Shows Stable's window and brings it to the front.
    virtual void ShowStableWindow(const TStable* Stable) = 0;
    // Stable is being freed: its window lets go of it at once and closes without asking.
    virtual void StableFreed(TStable* Stable) = 0;
    // Opens Stable's window and puts the focus into its name field.
    virtual void StartRename(TStable* /*Stable*/) {}
    // Opens Stable's window (or brings it forward) on its information page with the
    // focus in the number of meals.
    virtual void FocusNumberOfMeals(TStable* /*Stable*/) {}
};

// The registered stable windows; null until start-up registers them.
IStableWindows* StableWindows();
