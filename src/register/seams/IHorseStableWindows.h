#pragma once
// How the register opens and drives the horse and stable windows, which live in the
// horse windows library above this one, in four roles: the horse windows, the stable
// windows, where a window stands, and the main window's questions about an inner window.
// The window side implements them all, keeps the book of which window is open over which
// horse or stable, and registers itself at start-up (SetHorseStableWindows); tests
// register a fake. Without one no window opens.
//
// Every call names the horse or the stable; the model holds no window. A call about a
// horse or stable without an open window does nothing and answers false, nothing or an
// empty list. The windows follow their horse and stable through the register's notifier.

#include <QString>
#include <QStringList>

#include <cstddef>

class QObject;

class THorse;
class TStable;

// Opening a horse's window and asking about it.
class IHorseWindows {
public:
    virtual ~IHorseWindows() = default;

    // Opens a horse window over Horse, an MDI child of the main window, not yet shown;
    // false when none could open.
    virtual bool OpenHorseWindow(THorse* Horse) = 0;
    // Whether a horse window is open over Horse.
    virtual bool HasHorseWindow(const THorse* Horse) const = 0;
    // Shows Horse's window and brings it to the front.
    virtual void ShowHorseWindow(const THorse* Horse) = 0;
    // Sets Horse's window caption from the horse's and its stable's names.
    virtual void SetScreenCaption(const THorse* Horse) = 0;
    // Refills the weight chart of Horse's window from the horse's weights.
    virtual void GenerateWeightGraph(const THorse* Horse) = 0;
    // Draws the weight chart of Horse's window into a PNG file; true when saved.
    virtual bool SaveWeightGraphToPNG(const THorse* Horse, const QString& FileName) = 0;
    // The lines of the diary editor of Horse's window.
    virtual QStringList DiaryLines(const THorse* Horse) = 0;
    // Whether a new-horse window is open over Horse.
    virtual bool HasNewHorseWindow(const THorse* Horse) const = 0;
    // Horse is being freed: its horse and new-horse windows let go of it at once and
    // close without asking.
    virtual void HorseFreed(THorse* Horse) = 0;
    // Shows Horse's window on its feeding page's allocation tab (nothing without a window).
    virtual void ShowAllocateFeedPage(THorse* /*Horse*/) {}
    // Opens Horse's window (or brings it forward) on its treatments page, with the
    // treatments of TreatmentType unfolded and selected when it names one.
    virtual void ShowTreatmentsPage(THorse* /*Horse*/, const QString& /*TreatmentType*/) {}
    // Opens Horse's window and puts the focus into its name field.
    virtual void StartRename(THorse* /*Horse*/) {}
};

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

// The registered windows of each role; null until start-up registers them (nothing opens
// then).
IHorseWindows* HorseWindows();
IStableWindows* StableWindows();
IWindowPlacement* WindowPlacement();
IHorseStableInnerWindows* HorseStableInnerWindows();

// Registers Windows (not owned) in each role it fills; nullptr unregisters them all.
void SetHorseStableWindows(IHorseWindows* Horses, IStableWindows* Stables, IWindowPlacement* Placement,
                           IHorseStableInnerWindows* Inner);
template <class TWindows>
void SetHorseStableWindows(TWindows* Windows)
{
    SetHorseStableWindows(Windows, Windows, Windows, Windows);
}
inline void SetHorseStableWindows(std::nullptr_t) { SetHorseStableWindows(nullptr, nullptr, nullptr, nullptr); }
// Back to no windows (tests).
void ResetHorseStableWindows();
