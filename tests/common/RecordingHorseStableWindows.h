/*
 * Windows is the book: each entry pairs a QObject, held through a QPointer so a deleted window
 * reads as gone, with the horse or stable it is over and the counts the calls leave on it. Every
 * lookup by horse or stable goes through OpenOf, which matches only live windows over exactly that
 * object and of that kind, ordinary or new-horse. Opening reuses a live window, and a new one
 * stays invisible until it is shown or a rename raises it. Freeing a horse or stable clears the
 * window's object but keeps its entry and QObject, whereas CloseHorseWindow clears and deletes.
 * The destructor deletes every window object still alive.
 */
#pragma once
// A fake of the horse and stable windows: each window is a plain QObject that records
// what it was made for; every call that changes something is recorded. The fake keeps
// which window is open over which horse or stable as the window side does.
// CloseHorseWindow acts as a closing window does: leaves the book and is deleted.
// Registers itself in every role while it lives.

#include "register/seams/HorseStableWindowRoles.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <utility>

class TRecordingHorseStableWindows : public IHorseWindows,
                                     public IStableWindows,
                                     public IWindowPlacement,
                                     public IHorseStableInnerWindows {
public:
    struct TWindow {
        // Reads null once the object is deleted, which takes the window out of every lookup.
        QPointer<QObject> Window;
        // At most one of Horse and Stable is set; both are null once the window was let go or
        // closed, so it is never found by object again.
        const THorse* Horse = nullptr;
        const TStable* Stable = nullptr;
        // Marks a window made by OpenNewHorseWindow, which OpenOf tells apart from an ordinary
        // window over the same horse.
        bool NewHorse = false;
        int Left = 0;
        int Top = 0;
        int RaiseCount = 0;
        int CaptionCount = 0;
        // False until Raise; no call in this class clears it.
        bool Visible = false;
        bool Normal = true;
        bool ToldFreed = false;
        int RetranslateCount = 0;
        int ControlsStoredCount = 0;
        int RenameCount = 0;
        // No call writes it; DiaryLines only reads it.
        QStringList Diary;
        QString Caption;
    };

    TRecordingHorseStableWindows() { SetHorseStableWindows(this); }
    ~TRecordingHorseStableWindows() override
    {
        // The registration is cleared to null, not restored.
        SetHorseStableWindows(nullptr);
        // Windows already deleted read as null through the QPointer, and deleting null does
        // nothing.
        for (TWindow& w : Windows)
            delete w.Window.data();
    }
    TRecordingHorseStableWindows(const TRecordingHorseStableWindows&) = delete;
    TRecordingHorseStableWindows& operator=(const TRecordingHorseStableWindows&) = delete;

    // ---- horses
    bool OpenHorseWindow(THorse* Horse) override
    {
        Calls << QStringLiteral("OpenHorseWindow");
        // A live ordinary window over the horse is reused and the call still answers true; a
        // new-horse window over it does not count.
        if (HasHorseWindow(Horse))
            return true;
        TWindow w;
        w.Window = new QObject;
        w.Horse = Horse;
        Windows.append(w);
        return true;
    }
    bool HasHorseWindow(const THorse* Horse) const override { return HorseWindowOf(Horse) != nullptr; }
    void ShowHorseWindow(const THorse* Horse) override
    {
        Calls << QStringLiteral("ShowHorseWindow");
        // Raising adds to RaiseCount and makes the window visible; with no ordinary window open
        // nothing changes.
        Raise(OpenOf(Horse, nullptr, false));
    }
    bool IsHorseWindowVisible(const THorse* Horse) override
    {
        const TWindow* w = OpenOf(Horse, nullptr, false);
        return w && w->Visible;
    }
    bool IsHorseWindowNormalState(const THorse* Horse) override
    {
        const TWindow* w = OpenOf(Horse, nullptr, false);
        return w && w->Normal;
    }
    void HorseWindowPosition(const THorse* Horse, int& Left, int& Top) override
    {
        // With no window open, Left and Top keep what the caller put in them.
        Position(OpenOf(Horse, nullptr, false), Left, Top);
    }
    void PlaceHorseWindow(const THorse* Horse, int Left, int Top) override
    {
        Calls << QStringLiteral("PlaceHorseWindow");
        Place(OpenOf(Horse, nullptr, false), Left, Top);
    }
    void SetScreenCaption(const THorse* Horse) override
    {
        Calls << QStringLiteral("SetScreenCaption");
        if (TWindow* w = OpenOf(Horse, nullptr, false))
            ++w->CaptionCount;
    }
    void GenerateWeightGraph(const THorse*) override { Calls << QStringLiteral("GenerateWeightGraph"); }
    bool SaveWeightGraphToPNG(const THorse*, const QString& FileName) override
    {
        // Always fails; the file name is only recorded.
        Calls << QStringLiteral("SaveWeightGraphToPNG ") + FileName;
        return false;
    }
    QStringList DiaryLines(const THorse* Horse) override
    {
        const TWindow* w = OpenOf(Horse, nullptr, false);
        return w ? w->Diary : QStringList();
    }
    // Only windows from OpenNewHorseWindow count here.
    bool HasNewHorseWindow(const THorse* Horse) const override { return OpenOf(Horse, nullptr, true) != nullptr; }
    void HorseFreed(THorse* Horse) override
    {
        Calls << QStringLiteral("HorseFreed");
        // Both the ordinary and the new-horse window over the horse let go of it, and their
        // objects stay alive.
        LetGo(OpenOf(Horse, nullptr, false));
        LetGo(OpenOf(Horse, nullptr, true));
    }
    void ShowAllocateFeedPage(THorse* Horse) override
    {
        Calls << QStringLiteral("ShowAllocateFeedPage");
        AllocatePageHorses << Horse;
    }

    // ---- stables
    bool OpenStableWindow(TStable* Stable) override
    {
        Calls << QStringLiteral("OpenStableWindow");
        if (HasStableWindow(Stable))
            return true;
        TWindow w;
        w.Window = new QObject;
        w.Stable = Stable;
        Windows.append(w);
        return true;
    }
    bool HasStableWindow(const TStable* Stable) const override { return StableWindowOf(Stable) != nullptr; }
    void ShowStableWindow(const TStable* Stable) override
    {
        Calls << QStringLiteral("ShowStableWindow");
        Raise(OpenOf(nullptr, Stable, false));
    }
    bool IsStableWindowVisible(const TStable* Stable) override
    {
        const TWindow* w = OpenOf(nullptr, Stable, false);
        return w && w->Visible;
    }
    bool IsStableWindowNormalState(const TStable* Stable) override
    {
        const TWindow* w = OpenOf(nullptr, Stable, false);
        return w && w->Normal;
    }
    void StableWindowPosition(const TStable* Stable, int& Left, int& Top) override
    {
        Position(OpenOf(nullptr, Stable, false), Left, Top);
    }
    void PlaceStableWindow(const TStable* Stable, int Left, int Top) override
    {
        Calls << QStringLiteral("PlaceStableWindow");
        Place(OpenOf(nullptr, Stable, false), Left, Top);
    }
    void StableFreed(TStable* Stable) override
    {
        Calls << QStringLiteral("StableFreed");
        // Stable windows are always ordinary ones, so a single LetGo covers them.
        LetGo(OpenOf(nullptr, Stable, false));
    }

    // ---- any window
    THorse* WindowHorse(QObject* Window) const override
    {
        const TWindow* w = FindConst(Window);
        // The book holds const pointers while the interface answers mutable ones.
        return w ? const_cast<THorse*>(w->Horse) : nullptr;
    }
    TStable* WindowStable(QObject* Window) const override
    {
        const TWindow* w = FindConst(Window);
        // Answers null for a horse window and for a window that was let go.
        return w && !w->Horse ? const_cast<TStable*>(w->Stable) : nullptr;
    }
    void RetranslateWindow(QObject* Window) override
    {
        Calls << QStringLiteral("RetranslateWindow");
        if (TWindow* w = Find(Window))
            ++w->RetranslateCount;
    }
    void ControlsToObject(QObject* Window) override
    {
        Calls << QStringLiteral("ControlsToObject");
        if (TWindow* w = Find(Window))
            ++w->ControlsStoredCount;
    }
    void StartRename(THorse* Horse) override
    {
        Calls << QStringLiteral("StartRename horse");
        // Renaming opens or reuses the ordinary window first, then raises it and counts the
        // rename; Calls gets "StartRename horse" then "OpenHorseWindow".
        OpenHorseWindow(Horse);
        if (TWindow* w = OpenOf(Horse, nullptr, false)) {
            Raise(w);
            ++w->RenameCount;
        }
    }
    void StartRename(TStable* Stable) override
    {
        Calls << QStringLiteral("StartRename stable");
        // Same order as for a horse, with "OpenStableWindow" after "StartRename stable".
        OpenStableWindow(Stable);
        if (TWindow* w = OpenOf(nullptr, Stable, false)) {
            Raise(w);
            ++w->RenameCount;
        }
    }

    // ---- what tests do and look up
    // A new-horse window over Horse opens, as the new-horse dialog does.
    QObject* OpenNewHorseWindow(const THorse* Horse)
    {
        // Unlike OpenHorseWindow, this always adds a window, records no call and leaves the window
        // invisible.
        TWindow w;
        w.Window = new QObject;
        w.Horse = Horse;
        w.NewHorse = true;
        Windows.append(w);
        return w.Window.data();
    }
    // The window closes: it leaves the book and is deleted.
    void CloseHorseWindow(QObject* Window)
    {
        // Works for any window in the book, stable windows included; the QPointer then reads null,
        // so closing the same object again finds nothing.
        if (TWindow* w = Find(Window)) {
            w->Horse = nullptr;
            w->Stable = nullptr;
            delete w->Window.data();
        }
    }
    // Only ordinary windows count; a horse with only a new-horse window gives null.
    QObject* HorseWindowOf(const THorse* Horse) const
    {
        const TWindow* w = OpenOf(Horse, nullptr, false);
        return w ? w->Window.data() : nullptr;
    }
    QObject* StableWindowOf(const TStable* Stable) const
    {
        const TWindow* w = OpenOf(nullptr, Stable, false);
        return w ? w->Window.data() : nullptr;
    }
    TWindow* Find(const QObject* Window)
    {
        // Deleted windows are skipped, so a closed window's address is never matched again.
        for (TWindow& w : Windows)
            if (w.Window && w.Window.data() == Window)
                return &w;
        return nullptr;
    }

    QList<TWindow> Windows;
    QStringList Calls;
    // The horses whose window was shown on the allocation page, in order.
    QList<THorse*> AllocatePageHorses;

private:
    const TWindow* FindConst(const QObject* Window) const
    {
        for (const TWindow& w : Windows)
            if (w.Window && w.Window.data() == Window)
                return &w;
        return nullptr;
    }
    // The open window over Horse or Stable of that kind; null when none.
    const TWindow* OpenOf(const THorse* Horse, const TStable* Stable, bool NewHorse) const
    {
        // With no object asked for there is nothing to match; this keeps windows that were let go,
        // with both pointers null, from answering a null query.
        if (!Horse && !Stable)
            return nullptr;
        // The first live match wins; OpenHorseWindow and OpenStableWindow keep at most one live
        // ordinary window per horse or stable.
        for (const TWindow& w : Windows)
            if (w.Window && w.Horse == Horse && w.Stable == Stable && w.NewHorse == NewHorse)
                return &w;
        return nullptr;
    }
    TWindow* OpenOf(const THorse* Horse, const TStable* Stable, bool NewHorse)
    {
        // The mutable overload reuses the const search and casts the answer back.
        return const_cast<TWindow*>(std::as_const(*this).OpenOf(Horse, Stable, NewHorse));
    }
    static void Raise(TWindow* w)
    {
        if (w) {
            ++w->RaiseCount;
            w->Visible = true;
        }
    }
    static void Position(const TWindow* w, int& Left, int& Top)
    {
        if (w) {
            Left = w->Left;
            Top = w->Top;
        }
    }
    static void Place(TWindow* w, int Left, int Top)
    {
        if (w) {
            w->Left = Left;
            w->Top = Top;
        }
    }
    // The window lets go of its object and leaves the book; the test deletes it.
    static void LetGo(TWindow* w)
    {
        // The entry and its QObject stay; only the link to the object goes, and ToldFreed records
        // that the window was told.
        if (w) {
            w->ToldFreed = true;
            w->Horse = nullptr;
            w->Stable = nullptr;
        }
    }
};
