#pragma once
// The main window's calls on the horse and stable windows among its inner windows.
// The window side registers it with the other roles (HorseStableWindowRoles.h).

class QObject;
class THorse;
class TStable;

// The main window's calls on a window found among its inner windows; they do nothing and
// answer null for a window that is not a horse or stable window.
class IHorseStableInnerWindows {
public:
    virtual ~IHorseStableInnerWindows() = default;

    // The horse of a horse or new-horse window.
    virtual THorse* WindowHorse(QObject* /*Window*/) const { return nullptr; }
    // The stable of a stable window.
    virtual TStable* WindowStable(QObject* /*Window*/) const { return nullptr; }
    // Puts Window's captions into the active language.
    virtual void RetranslateWindow(QObject* /*Window*/) {}
    // Stores what the user typed into Window's controls into its horse or stable.
    virtual void ControlsToObject(QObject* /*Window*/) {}
};

// The registered inner-window calls; null until start-up registers them.
IHorseStableInnerWindows* HorseStableInnerWindows();
