#pragma once
// How the register opens and drives the horse and stable windows, which live in the
// horse windows library above this one. That library implements the interface and
// registers it at start-up; tests register a fake. Without one no window opens.
//
// A window is handed back as a QObject; the horse or stable keeps it in a QPointer,
// so a deleted window clears the reference by itself. A window that closes tells its
// horse or stable (THorse::HorseInfoClosed, TStable::StableInfoClosed).

#include <QString>
#include <QStringList>

class QObject;
class THorse;
class TStable;

class IHorseStableWindows {
public:
    virtual ~IHorseStableWindows() = default;

    // A new horse window over Horse, an MDI child of the main window, not yet shown.
    virtual QObject* CreateHorseWindow(THorse* Horse) = 0;
    // A new stable window over Stable, filled from the stable, not yet shown.
    virtual QObject* CreateStableWindow(TStable* Stable) = 0;
    // Shows Window and brings it to the front.
    virtual void BringToFront(QObject* Window) = 0;
    // Whether Window is visible, and whether it is neither minimized nor maximized.
    virtual bool IsVisible(QObject* Window) = 0;
    virtual bool IsNormalState(QObject* Window) = 0;
    // The top-left corner of Window within the main window.
    virtual void WindowPosition(QObject* Window, int& Left, int& Top) = 0;
    // Moves Window to Left, Top within the main window.
    virtual void PlaceWindow(QObject* Window, int Left, int Top) = 0;
    // Sets a horse window's caption from its horse's and stable's names.
    virtual void SetScreenCaption(QObject* Window) = 0;
    // Refills a horse window's weight chart from its horse's weights.
    virtual void GenerateWeightGraph(QObject* Window) = 0;
    // Draws a horse window's weight chart into a PNG file; true when saved.
    virtual bool SaveWeightGraphToPNG(QObject* Window, const QString& FileName) = 0;
    // The lines of a horse window's diary editor (empty when none).
    virtual QStringList DiaryLines(QObject* Window) = 0;
    // Puts Name into a stable window's name field and caption and DiaryText into its
    // diary editor, then moves the focus to the name field.
    virtual void StableToControls(QObject* Window, const QString& Name, const QString& DiaryText) = 0;
    // The window's horse or stable is being freed: let go of it and close unasked.
    virtual void ObjectFreed(QObject* Window) = 0;
};

// The registered windows; null until start-up registers them (nothing opens then).
IHorseStableWindows* HorseStableWindows();
// Registers Windows (not owned); nullptr unregisters.
void SetHorseStableWindows(IHorseStableWindows* Windows);
// Back to no windows (tests).
void ResetHorseStableWindows();
