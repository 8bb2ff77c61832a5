#pragma once
// The window side's book of which horse window, new-horse window and stable window is
// open over which horse or stable. The horse windows library derives from it, makes and
// handles the windows, and registers the object in the four roles of
// HorseStableWindowRoles.h; the new-horse dialog books itself while it is open.
//
// Windows are held by QPointer: a window that is deleted leaves the book by itself. A
// window that closes tells the book (WindowClosed).

#include "register/seams/HorseStableWindowRoles.h"

#include <QObject>
#include <QPointer>

#include <map>

class THorseStableWindowBook : public IHorseWindows,
                               public IStableWindows,
                               public IWindowPlacement,
                               public IHorseStableInnerWindows {
public:
    THorseStableWindowBook() = default;
    ~THorseStableWindowBook() override = default;
    THorseStableWindowBook(const THorseStableWindowBook&) = delete;
    THorseStableWindowBook& operator=(const THorseStableWindowBook&) = delete;

    // ---- the roles: each call goes to the object's window; without one it does nothing
    // and answers false, nothing or an empty list.
    // A horse or stable that has a window keeps it (no second window opens).
    bool OpenHorseWindow(THorse* Horse) override;
    bool HasHorseWindow(const THorse* Horse) const override;
    void ShowHorseWindow(const THorse* Horse) override;
    bool IsHorseWindowVisible(const THorse* Horse) override;
    bool IsHorseWindowNormalState(const THorse* Horse) override;
    void HorseWindowPosition(const THorse* Horse, int& Left, int& Top) override;
    void PlaceHorseWindow(const THorse* Horse, int Left, int Top) override;
    void SetScreenCaption(const THorse* Horse) override;
    void GenerateWeightGraph(const THorse* Horse) override;
    bool SaveWeightGraphToPNG(const THorse* Horse, const QString& FileName) override;
    QStringList DiaryLines(const THorse* Horse) override;
    bool HasNewHorseWindow(const THorse* Horse) const override;
    // The horse window is told to let go (LetGoOf); a new-horse dialog lets go of the
    // horse and is rejected. Both leave the book first.
    void HorseFreed(THorse* Horse) override;
    bool OpenStableWindow(TStable* Stable) override;
    bool HasStableWindow(const TStable* Stable) const override;
    void ShowStableWindow(const TStable* Stable) override;
    bool IsStableWindowVisible(const TStable* Stable) override;
    bool IsStableWindowNormalState(const TStable* Stable) override;
    void StableWindowPosition(const TStable* Stable, int& Left, int& Top) override;
    void PlaceStableWindow(const TStable* Stable, int Left, int Top) override;
    void StableFreed(TStable* Stable) override;

    // The open windows over Horse or Stable; null when none is open.
    QObject* HorseWindowOf(const THorse* Horse) const;
    QObject* NewHorseWindowOf(const THorse* Horse) const;
    QObject* StableWindowOf(const TStable* Stable) const;

    // Window, a new-horse window over Horse, is open; it replaces one booked before.
    void NewHorseWindowOpened(const THorse* Horse, QObject* Window);
    // Window tells that it closes: it leaves the book. A window the book does not hold,
    // or null, changes nothing.
    void WindowClosed(QObject* Window);

protected:
    // The window makers and handlers of the deriving window side.
    virtual QObject* CreateHorseWindow(THorse* Horse) = 0;
    virtual QObject* CreateStableWindow(TStable* Stable) = 0;
    // By default a window is an inner window of the MDI area (QMdiSubWindow).
    virtual void BringToFront(QObject* Window);
    virtual bool IsVisible(QObject* Window);
    virtual bool IsNormalState(QObject* Window);
    virtual void WindowPosition(QObject* Window, int& Left, int& Top);
    virtual void PlaceWindow(QObject* Window, int Left, int Top);
    // Sets the caption of Window, Horse's window.
    virtual void SetHorseWindowCaption(QObject* Window, const THorse* Horse) = 0;
    virtual void GenerateWindowWeightGraph(QObject* Window) = 0;
    virtual bool SaveWindowWeightGraphToPNG(QObject* Window, const QString& FileName) = 0;
    virtual QStringList WindowDiaryLines(QObject* Window) = 0;
    // Window must let go of its horse or stable at once and close without asking.
    virtual void LetGoOf(QObject* Window) = 0;

private:
    struct THorseWindows {
        QPointer<QObject> Info;
        QPointer<QObject> NewHorse;
    };

    // Drops the entries whose windows are all gone.
    void DropEmpty();

    std::map<const THorse*, THorseWindows> FHorses;
    std::map<const TStable*, QPointer<QObject>> FStables;
};

// The registered horse and stable windows when they keep this book; null otherwise.
THorseStableWindowBook* RegisteredHorseStableWindowBook();
