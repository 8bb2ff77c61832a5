#pragma once
// How the register opens and drives the horse and stable windows, which live in the
// horse windows library above this one. That side implements the interface, keeps the
// book of which window is open over which horse or stable, and registers itself at
// start-up; tests register a fake. Without one no window opens.
//
// Every call names the horse or the stable; the model holds no window. A call about a
// horse or stable without an open window does nothing and answers false, nothing or an
// empty list.

#include <QString>
#include <QStringList>

class QObject;

class THorse;
class TStable;

class IHorseStableWindows {
public:
    virtual ~IHorseStableWindows() = default;

    // ---- horse windows
    // Opens a horse window over Horse, an MDI child of the main window, not yet shown;
    // false when none could open.
    virtual bool OpenHorseWindow(THorse* Horse) = 0;
    // Whether a horse window is open over Horse.
    virtual bool HasHorseWindow(const THorse* Horse) const = 0;
    // Shows Horse's window and brings it to the front.
    virtual void ShowHorseWindow(const THorse* Horse) = 0;
    // Whether Horse's window is visible, and whether it is neither minimized nor maximized.
    virtual bool IsHorseWindowVisible(const THorse* Horse) = 0;
    virtual bool IsHorseWindowNormalState(const THorse* Horse) = 0;
    // The top-left corner of Horse's window within the main window (Left and Top are
    // left as they are without one).
    virtual void HorseWindowPosition(const THorse* Horse, int& Left, int& Top) = 0;
    // Moves Horse's window to Left, Top within the main window.
    virtual void PlaceHorseWindow(const THorse* Horse, int Left, int Top) = 0;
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
    // Opens Horse's window (or brings it forward) on its treatments page.
    virtual void ShowTreatmentsPage(THorse* /*Horse*/) {}

    // ---- stable windows
    // Opens a stable window over Stable, not yet filled or shown; false when none could open.
    virtual bool OpenStableWindow(TStable* Stable) = 0;
    // Whether a stable window is open over Stable.
    virtual bool HasStableWindow(const TStable* Stable) const = 0;
    // Shows Stable's window and brings it to the front.
    virtual void ShowStableWindow(const TStable* Stable) = 0;
    // Whether Stable's window is visible, and whether it is neither minimized nor maximized.
    virtual bool IsStableWindowVisible(const TStable* Stable) = 0;
    virtual bool IsStableWindowNormalState(const TStable* Stable) = 0;
    // The top-left corner of Stable's window within the main window (Left and Top are
    // left as they are without one).
    virtual void StableWindowPosition(const TStable* Stable, int& Left, int& Top) = 0;
    // Moves Stable's window to Left, Top within the main window.
    virtual void PlaceStableWindow(const TStable* Stable, int Left, int Top) = 0;
    // Puts Name into the name field and caption of Stable's window and DiaryText into its
    // diary editor, then moves the focus to the name field.
    virtual void StableToControls(const TStable* Stable, const QString& Name, const QString& DiaryText) = 0;
    // Stable is being freed: its window lets go of it at once and closes without asking.
    virtual void StableFreed(TStable* Stable) = 0;
    // Stable's open window refills its lists of horses.
    virtual void UpdateHorseLists(TStable* /*Stable*/) {}
    // Opens Stable's window (or brings it forward) on its information page with the
    // focus in the number of meals.
    virtual void FocusNumberOfMeals(TStable* /*Stable*/) {}

    // ---- any window
    // Calls on a window found among the main window's inner windows; they do nothing and
    // answer null for a window that is not a horse or stable window.
    // The horse of a horse or new-horse window.
    virtual THorse* WindowHorse(QObject* /*Window*/) const { return nullptr; }
    // The stable of a stable window.
    virtual TStable* WindowStable(QObject* /*Window*/) const { return nullptr; }
    // Puts Window's captions into the active language.
    virtual void RetranslateWindow(QObject* /*Window*/) {}
    // Stores what the user typed into Window's controls into its horse or stable.
    virtual void ControlsToObject(QObject* /*Window*/) {}
    // Opens Horse's or Stable's window and puts the focus into its name field.
    virtual void StartRename(THorse* /*Horse*/) {}
    virtual void StartRename(TStable* /*Stable*/) {}
};

// The registered windows; null until start-up registers them (nothing opens then).
IHorseStableWindows* HorseStableWindows();
// Registers Windows (not owned); nullptr unregisters.
void SetHorseStableWindows(IHorseStableWindows* Windows);
// Back to no windows (tests).
void ResetHorseStableWindows();
