#include "uHorseStableWindowBook.h"

#include "foundation/ui/uMdiSubWindows.h"
#include "register/ui/horse/uNewHorse.h"

#include <QMdiSubWindow>

bool THorseStableWindowBook::OpenHorseWindow(THorse* Horse)
{
    if (!Horse)
        return false;
    if (HasHorseWindow(Horse))
        return true;
    DropEmpty();
    QObject* window = CreateHorseWindow(Horse);
    if (!window)
        return false;
    FHorses[Horse].Info = window;
    return true;
}

bool THorseStableWindowBook::HasHorseWindow(const THorse* Horse) const { return HorseWindowOf(Horse) != nullptr; }

void THorseStableWindowBook::ShowHorseWindow(const THorse* Horse)
{
    if (QObject* window = HorseWindowOf(Horse))
        BringToFront(window);
}

bool THorseStableWindowBook::IsHorseWindowVisible(const THorse* Horse)
{
    QObject* window = HorseWindowOf(Horse);
    return window && IsVisible(window);
}

bool THorseStableWindowBook::IsHorseWindowNormalState(const THorse* Horse)
{
    QObject* window = HorseWindowOf(Horse);
    return window && IsNormalState(window);
}

void THorseStableWindowBook::HorseWindowPosition(const THorse* Horse, int& Left, int& Top)
{
    if (QObject* window = HorseWindowOf(Horse))
        WindowPosition(window, Left, Top);
}

void THorseStableWindowBook::PlaceHorseWindow(const THorse* Horse, int Left, int Top)
{
    if (QObject* window = HorseWindowOf(Horse))
        PlaceWindow(window, Left, Top);
}

void THorseStableWindowBook::SetScreenCaption(const THorse* Horse)
{
    if (QObject* window = HorseWindowOf(Horse))
        SetHorseWindowCaption(window, Horse);
}

void THorseStableWindowBook::GenerateWeightGraph(const THorse* Horse)
{
    if (QObject* window = HorseWindowOf(Horse))
        GenerateWindowWeightGraph(window);
}

bool THorseStableWindowBook::SaveWeightGraphToPNG(const THorse* Horse, const QString& FileName)
{
    QObject* window = HorseWindowOf(Horse);
    return window && SaveWindowWeightGraphToPNG(window, FileName);
}

QStringList THorseStableWindowBook::DiaryLines(const THorse* Horse)
{
    QObject* window = HorseWindowOf(Horse);
    return window ? WindowDiaryLines(window) : QStringList();
}

bool THorseStableWindowBook::HasNewHorseWindow(const THorse* Horse) const
{
    return NewHorseWindowOf(Horse) != nullptr;
}

void THorseStableWindowBook::HorseFreed(THorse* Horse)
{
    const auto it = FHorses.find(Horse);
    if (it == FHorses.end())
        return;
    // Out of the book first: a window that closes while letting go finds nothing.
    const THorseWindows windows = it->second;
    FHorses.erase(it);
    if (windows.Info)
        LetGoOf(windows.Info.data());
    if (windows.NewHorse) {
        if (auto* dialog = qobject_cast<TfrmNewHorse*>(windows.NewHorse.data()))
            dialog->HorseFreed();
        else
            LetGoOf(windows.NewHorse.data());
    }
}

bool THorseStableWindowBook::OpenStableWindow(TStable* Stable)
{
    if (!Stable)
        return false;
    if (HasStableWindow(Stable))
        return true;
    DropEmpty();
    QObject* window = CreateStableWindow(Stable);
    if (!window)
        return false;
    FStables[Stable] = window;
    return true;
}

bool THorseStableWindowBook::HasStableWindow(const TStable* Stable) const { return StableWindowOf(Stable) != nullptr; }

void THorseStableWindowBook::ShowStableWindow(const TStable* Stable)
{
    if (QObject* window = StableWindowOf(Stable))
        BringToFront(window);
}

bool THorseStableWindowBook::IsStableWindowVisible(const TStable* Stable)
{
    QObject* window = StableWindowOf(Stable);
    return window && IsVisible(window);
}

bool THorseStableWindowBook::IsStableWindowNormalState(const TStable* Stable)
{
    QObject* window = StableWindowOf(Stable);
    return window && IsNormalState(window);
}

void THorseStableWindowBook::StableWindowPosition(const TStable* Stable, int& Left, int& Top)
{
    if (QObject* window = StableWindowOf(Stable))
        WindowPosition(window, Left, Top);
}

void THorseStableWindowBook::PlaceStableWindow(const TStable* Stable, int Left, int Top)
{
    if (QObject* window = StableWindowOf(Stable))
        PlaceWindow(window, Left, Top);
}

void THorseStableWindowBook::StableFreed(TStable* Stable)
{
    const auto it = FStables.find(Stable);
    if (it == FStables.end())
        return;
    const QPointer<QObject> window = it->second;
    FStables.erase(it);
    if (window)
        LetGoOf(window.data());
}

QObject* THorseStableWindowBook::HorseWindowOf(const THorse* Horse) const
{
    const auto it = FHorses.find(Horse);
    return it == FHorses.end() ? nullptr : it->second.Info.data();
}

QObject* THorseStableWindowBook::NewHorseWindowOf(const THorse* Horse) const
{
    const auto it = FHorses.find(Horse);
    return it == FHorses.end() ? nullptr : it->second.NewHorse.data();
}

QObject* THorseStableWindowBook::StableWindowOf(const TStable* Stable) const
{
    const auto it = FStables.find(Stable);
    return it == FStables.end() ? nullptr : it->second.data();
}

void THorseStableWindowBook::NewHorseWindowOpened(const THorse* Horse, QObject* Window)
{
    if (!Horse || !Window)
        return;
    DropEmpty();
    FHorses[Horse].NewHorse = Window;
}

void THorseStableWindowBook::WindowClosed(QObject* Window)
{
    if (!Window)
        return;
    for (auto& [horse, windows] : FHorses) {
        if (windows.Info.data() == Window)
            windows.Info.clear();
        if (windows.NewHorse.data() == Window)
            windows.NewHorse.clear();
    }
    for (auto& [stable, window] : FStables)
        if (window.data() == Window)
            window.clear();
    DropEmpty();
}

void THorseStableWindowBook::DropEmpty()
{
    std::erase_if(FHorses, [](const auto& entry) { return !entry.second.Info && !entry.second.NewHorse; });
    std::erase_if(FStables, [](const auto& entry) { return !entry.second; });
}

THorseStableWindowBook* RegisteredHorseStableWindowBook()
{
    return dynamic_cast<THorseStableWindowBook*>(HorseWindows());
}

void THorseStableWindowBook::BringToFront(QObject* Window) { BringSubWindowToFront(qobject_cast<QMdiSubWindow*>(Window)); }
bool THorseStableWindowBook::IsVisible(QObject* Window) { return IsSubWindowVisible(qobject_cast<QMdiSubWindow*>(Window)); }
bool THorseStableWindowBook::IsNormalState(QObject* Window)
{
    return IsSubWindowNormalState(qobject_cast<QMdiSubWindow*>(Window));
}
void THorseStableWindowBook::WindowPosition(QObject* Window, int& Left, int& Top)
{
    SubWindowPosition(qobject_cast<QMdiSubWindow*>(Window), Left, Top);
}
void THorseStableWindowBook::PlaceWindow(QObject* Window, int Left, int Top)
{
    PlaceSubWindow(qobject_cast<QMdiSubWindow*>(Window), Left, Top);
}
