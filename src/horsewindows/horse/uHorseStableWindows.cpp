#include "uHorseStableWindows.h"

#include "foundation/core/ProgramState.h"
#include "horsewindows/horse/frmHorse.h"
#include "register/horse/uHorse.h"
#include "register/ui/horse/uNewHorse.h"
#include "shell/ui/tree/PlaceholderWindows.h"

#include <QMdiArea>

namespace {

TfrmHorse* AsHorseWindow(QObject* Window) { return qobject_cast<TfrmHorse*>(Window); }

} // namespace

THorseStableWindows::THorseStableWindows(QMdiArea& Area)
    : FArea(&Area), FStables(std::make_unique<TPlaceholderHorseStableWindows>(Area))
{
}

THorseStableWindows::~THorseStableWindows()
{
    // Open horse windows no longer tell this book when they close.
    if (!FArea)
        return;
    for (QMdiSubWindow* s : FArea->subWindowList())
        if (TfrmHorse* w = AsHorseWindow(s))
            w->ForgetBook(this);
}

bool THorseStableWindows::OpenStableWindow(TStable* Stable) { return FStables->OpenStableWindow(Stable); }
bool THorseStableWindows::HasStableWindow(const TStable* Stable) const { return FStables->HasStableWindow(Stable); }
void THorseStableWindows::ShowStableWindow(const TStable* Stable) { FStables->ShowStableWindow(Stable); }
bool THorseStableWindows::IsStableWindowVisible(const TStable* Stable) { return FStables->IsStableWindowVisible(Stable); }
bool THorseStableWindows::IsStableWindowNormalState(const TStable* Stable)
{
    return FStables->IsStableWindowNormalState(Stable);
}
void THorseStableWindows::StableWindowPosition(const TStable* Stable, int& Left, int& Top)
{
    FStables->StableWindowPosition(Stable, Left, Top);
}
void THorseStableWindows::PlaceStableWindow(const TStable* Stable, int Left, int Top)
{
    FStables->PlaceStableWindow(Stable, Left, Top);
}
void THorseStableWindows::StableToControls(const TStable* Stable, const QString& Name, const QString& DiaryText)
{
    FStables->StableToControls(Stable, Name, DiaryText);
}
void THorseStableWindows::StableFreed(TStable* Stable) { FStables->StableFreed(Stable); }
void THorseStableWindows::UpdateHorseLists(TStable* Stable) { FStables->UpdateHorseLists(Stable); }
TStable* THorseStableWindows::WindowStable(QObject* Window) const { return FStables->WindowStable(Window); }
void THorseStableWindows::StartRename(TStable* Stable) { FStables->StartRename(Stable); }

THorse* THorseStableWindows::WindowHorse(QObject* Window) const
{
    if (TfrmHorse* w = AsHorseWindow(Window))
        return w->HO();
    if (auto* n = qobject_cast<TfrmNewHorse*>(Window))
        return n->HO;
    return FStables->WindowHorse(Window);
}

void THorseStableWindows::RetranslateWindow(QObject* Window)
{
    if (TfrmHorse* w = AsHorseWindow(Window))
        w->oversett();
    else
        FStables->RetranslateWindow(Window);
}

void THorseStableWindows::ControlsToObject(QObject* Window)
{
    if (TfrmHorse* w = AsHorseWindow(Window))
        w->ControlsToHorseAndRebase();
    else
        FStables->ControlsToObject(Window);
}

void THorseStableWindows::StartRename(THorse* Horse)
{
    if (!Horse)
        return;
    Horse->ShowfrmHorseInfo();
    if (TfrmHorse* w = AsHorseWindow(HorseWindowOf(Horse)))
        w->StartRename();
}

void THorseStableWindows::ShowAllocateFeedPage(THorse* Horse)
{
    if (TfrmHorse* w = Horse ? AsHorseWindow(HorseWindowOf(Horse)) : nullptr)
        w->ShowAllocateFeedPage();
}

QObject* THorseStableWindows::CreateHorseWindow(THorse* Horse)
{
    if (!FArea || !Horse)
        return nullptr;
    return new TfrmHorse(*FArea, Horse, this);
}

void THorseStableWindows::SetHorseWindowCaption(QObject* Window, const THorse*)
{
    if (TfrmHorse* w = AsHorseWindow(Window))
        w->SetScreenCaption();
}

void THorseStableWindows::GenerateWindowWeightGraph(QObject* Window)
{
    if (TfrmHorse* w = AsHorseWindow(Window))
        w->GenerateWeightGraph();
}

bool THorseStableWindows::SaveWindowWeightGraphToPNG(QObject* Window, const QString& FileName)
{
    TfrmHorse* w = AsHorseWindow(Window);
    return w && w->SaveWeightGraphToPNG(FileName);
}

QStringList THorseStableWindows::WindowDiaryLines(QObject* Window)
{
    TfrmHorse* w = AsHorseWindow(Window);
    return w ? w->DiaryLines() : QStringList();
}

void THorseStableWindows::LetGoOf(QObject* Window)
{
    if (TfrmHorse* w = AsHorseWindow(Window))
        w->LetGo();
}

// ---- installing ----------------------------------------------------------------------------

namespace {

struct TInstalledHorseWindows {
    std::unique_ptr<THorseStableWindows> Windows;
    THorseCloseDialogAsker Asker;
};

TInstalledHorseWindows& Installed()
{
    static TInstalledHorseWindows installed;
    static const bool resetRegistered = RegisterProgramStateReset([] {
        if (installed.Windows && HorseStableWindows() == installed.Windows.get())
            SetHorseStableWindows(nullptr);
        if (HorseCloseAsker() == &installed.Asker)
            SetHorseCloseAsker(nullptr);
        installed.Windows.reset();
    });
    (void)resetRegistered;
    return installed;
}

} // namespace

void InstallHorseStableWindows(QMdiArea& Area)
{
    TInstalledHorseWindows& installed = Installed();
    if (HorseStableWindows() && HorseStableWindows() != installed.Windows.get())
        return;
    installed.Windows = std::make_unique<THorseStableWindows>(Area);
    SetHorseStableWindows(installed.Windows.get());
    SetHorseCloseAsker(&installed.Asker);
}
