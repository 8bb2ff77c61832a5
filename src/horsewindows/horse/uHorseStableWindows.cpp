/*
 * Implements the window book for the program's MDI area. Each call takes a window as a QObject,
 * casts it to a horse window (TfrmHorse) or a stable window (TfrmStableInfo) and forwards to that
 * window's own method, doing nothing when the cast fails. The book holds the area through a
 * QPointer and creates both kinds of window over it, so creation returns null once the area is
 * gone. InstallHorseStableWindows keeps one book and one close-question asker in function-static
 * storage and registers both globally. It also hooks a program-state reset that unregisters and
 * destroys them.
 */
#include "uHorseStableWindows.h"

#include "foundation/core/ProgramState.h"
#include "horsewindows/horse/frmHorse.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/ui/horse/uNewHorse.h"
#include "horsewindows/horse/HorseTreatmentsPage.h"
#include "horsewindows/stable/frmStable.h"

#include <QMdiArea>

namespace {

// qobject_cast yields null for any other window type and for null input, which is what turns each
// dispatcher below into a no-op for foreign windows.
TfrmHorse* AsHorseWindow(QObject* Window) { return qobject_cast<TfrmHorse*>(Window); }
TfrmStableInfo* AsStableWindow(QObject* Window) { return qobject_cast<TfrmStableInfo*>(Window); }

} // namespace

THorseStableWindows::THorseStableWindows(QMdiArea& Area)
    : FArea(&Area)
{
}

THorseStableWindows::~THorseStableWindows()
{
    // Open horse windows no longer tell this book when they close.
    if (!FArea)
        return;
    // Stable windows are released the same way as horse windows; any other sub-window is left
    // alone.
    for (QMdiSubWindow* s : FArea->subWindowList())
        if (TfrmHorse* w = AsHorseWindow(s))
            w->ForgetBook(this);
        else if (TfrmStableInfo* st = AsStableWindow(s))
            st->ForgetBook(this);
}

TStable* THorseStableWindows::WindowStable(QObject* Window) const
{
    TfrmStableInfo* w = AsStableWindow(Window);
    return w ? w->OS() : nullptr;
}

void THorseStableWindows::StartRename(TStable* Stable)
{
    if (!Stable)
        return;
    // The stable's window is shown before it is looked up, and the rename starts only if
    // StableWindowOf then yields a stable window.
    Stable->ShowfrmStableInfo();
    if (TfrmStableInfo* w = AsStableWindow(StableWindowOf(Stable)))
        w->StartRename();
}

void THorseStableWindows::FocusNumberOfMeals(TStable* Stable)
{
    if (!Stable)
        return;
    Stable->ShowfrmStableInfo();
    if (TfrmStableInfo* w = AsStableWindow(StableWindowOf(Stable)))
        w->FocusNumberOfMeals();
}

QObject* THorseStableWindows::CreateStableWindow(TStable* Stable)
{
    if (!FArea || !Stable)
        return nullptr;
    // The new window is handed this book; the destructor later tells such windows to forget it.
    return new TfrmStableInfo(*FArea, Stable, this);
}

THorse* THorseStableWindows::WindowHorse(QObject* Window) const
{
    if (TfrmHorse* w = AsHorseWindow(Window))
        return w->HO();
    // The new-horse dialog also counts as a horse's window here, through its HO member, though no
    // other call in this class handles it.
    if (auto* n = qobject_cast<TfrmNewHorse*>(Window))
        return n->HO;
    return nullptr;
}

void THorseStableWindows::RetranslateWindow(QObject* Window)
{
    if (TfrmHorse* w = AsHorseWindow(Window))
        w->oversett();
    else if (TfrmStableInfo* st = AsStableWindow(Window))
        st->Oversett();
}

void THorseStableWindows::ControlsToObject(QObject* Window)
{
    if (TfrmHorse* w = AsHorseWindow(Window))
        w->ControlsToHorseAndRebase();
    else if (TfrmStableInfo* st = AsStableWindow(Window))
        st->ControlsToStable();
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
    // Unlike the other horse calls, this one does not show the window first; a horse with no open
    // window is ignored.
    if (TfrmHorse* w = Horse ? AsHorseWindow(HorseWindowOf(Horse)) : nullptr)
        w->ShowAllocateFeedPage();
}

void THorseStableWindows::ShowTreatmentsPage(THorse* Horse, const QString& TreatmentType)
{
    if (!Horse)
        return;
    Horse->ShowfrmHorseInfo();
    TfrmHorse* w = AsHorseWindow(HorseWindowOf(Horse));
    if (!w)
        return;
    // The treatments button is pressed first, then the page is asked for TreatmentType; a null
    // page skips that second step.
    w->btnTreatmentsClick();
    if (auto* page = static_cast<THorseTreatmentsPage*>(w->Page(hpTreatments)))
        page->ShowTreatmentType(TreatmentType);
}

QObject* THorseStableWindows::CreateHorseWindow(THorse* Horse)
{
    if (!FArea || !Horse)
        return nullptr;
    return new TfrmHorse(*FArea, Horse, this);
}

// The horse argument is not used; the window builds its caption itself.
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
    // False both when Window is no horse window and when the save fails.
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
    else if (TfrmStableInfo* st = AsStableWindow(Window))
        st->LetGo();
}

// ---- installing ----------------------------------------------------------------------------

namespace {

struct TInstalledHorseWindows {
    std::unique_ptr<THorseStableWindows> Windows;
    THorseCloseDialogAsker Asker;
};

// Function-static, so the storage is built on first call and lives until exit; the static bool's
// initializer registers the reset lambda exactly once, on that same first call.
TInstalledHorseWindows& Installed()
{
    static TInstalledHorseWindows installed;
    static const bool resetRegistered = RegisterProgramStateReset([] {
        // Each global is cleared only while it still points at this storage, so a book or asker
        // installed by other code survives the reset.
        if (installed.Windows && HorseWindows() == installed.Windows.get())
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
    // A book installed by other code wins and is left in place; if the installed book is this
    // storage's own, a new book over Area replaces it.
    if (HorseWindows() && HorseWindows() != installed.Windows.get())
        return;
    installed.Windows = std::make_unique<THorseStableWindows>(Area);
    SetHorseStableWindows(installed.Windows.get());
    SetHorseCloseAsker(&installed.Asker);
}
