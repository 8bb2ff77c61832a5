#pragma once
// The horse windows as the register opens and asks them.
// The window side registers it with the other roles (HorseStableWindowRoles.h).

#include <QString>
#include <QStringList>

class THorse;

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

// The registered horse windows; null until start-up registers them.
IHorseWindows* HorseWindows();
