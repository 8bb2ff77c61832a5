#pragma once
// Where the horse and stable windows stand, for the register's layout of its windows
// and the main window's tree commands.
// The window side registers it with the other roles (HorseStableWindowRoles.h).

class THorse;
class TStable;

// Where a horse's or stable's window stands within the main window.
class IWindowPlacement {
public:
    virtual ~IWindowPlacement() = default;

    // Whether the window is visible, and whether it is neither minimized nor maximized.
    virtual bool IsHorseWindowVisible(const THorse* Horse) = 0;
    virtual bool IsHorseWindowNormalState(const THorse* Horse) = 0;
    virtual bool IsStableWindowVisible(const TStable* Stable) = 0;
    virtual bool IsStableWindowNormalState(const TStable* Stable) = 0;
    // The top-left corner of the window within the main window (Left and Top are left as
    // they are without one).
    virtual void HorseWindowPosition(const THorse* Horse, int& Left, int& Top) = 0;
    virtual void StableWindowPosition(const TStable* Stable, int& Left, int& Top) = 0;
    // Moves the window to Left, Top within the main window.
    virtual void PlaceHorseWindow(const THorse* Horse, int Left, int Top) = 0;
    virtual void PlaceStableWindow(const TStable* Stable, int Left, int Top) = 0;
};

// The registered placement; null until start-up registers it.
IWindowPlacement* WindowPlacement();
