/*
 * Defines placeholder MDI children and two window books that create them and look them up. Each
 * TPlaceholderWindow holds raw pointers to at most one horse, stable or feed list. Instead of
 * doing real work, its counters record retranslations, control stores and renames. The
 * horse/stable book marks its windows through Book and recognises only those. The feed-list book
 * recognises windows whose Book is null. Installing creates both books over one MDI area and
 * registers them through the setters, unless other books are already registered; the program-state
 * reset unregisters and frees them.
 */
#include "PlaceholderWindows.h"

#include "foundation/core/ProgramState.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>

#include <memory>

namespace {

// qobject_cast returns null for a null pointer or for any other type of window. Every lookup below
// therefore ignores foreign windows.
TPlaceholderWindow* AsWindow(QObject* Window) { return qobject_cast<TPlaceholderWindow*>(Window); }

}

TPlaceholderWindow::TPlaceholderWindow(QMdiArea& Area, const QString& AKindKey, const QString& Name)
    : KindKey(AKindKey)
    , ObjectName(Name)
{
    // Closing deletes the window, after which it drops out of the area's subWindowList.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("lblObject"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(320, 200);
    setWidget(label);
    setWindowTitle(Name);
    // Retranslate fills the label for the first time. The counter is then reset, so it counts only
    // the retranslations that come later.
    Retranslate();
    RetranslateCount = 0;
    Area.addSubWindow(this);
}

void TPlaceholderWindow::Retranslate()
{
    ++RetranslateCount;
    // The label reads the translated kind, then ": ", then the name. A non-label widget is
    // skipped, but the count still rises.
    if (auto* label = qobject_cast<QLabel*>(widget()))
        label->setText(TranslateText(KindKey) + QStringLiteral(": ") + ObjectName);
}

void TPlaceholderWindow::Release()
{
    // The pointers are cleared before close, so the book's WindowClosed and any lookup during
    // closing already find no object.
    Horse = nullptr;
    Stable = nullptr;
    List = nullptr;
    close();
}

void TPlaceholderWindow::closeEvent(QCloseEvent* Event)
{
    // The book is told first. Clearing Book afterwards means the window no longer counts as the
    // book's. The base handler then accepts the close, which deletes the window.
    if (Book)
        Book->WindowClosed(this);
    Book = nullptr;
    Horse = nullptr;
    Stable = nullptr;
    List = nullptr;
    QMdiSubWindow::closeEvent(Event);
}

// ---- horses and stables --------------------------------------------------------------------

TPlaceholderHorseStableWindows::~TPlaceholderHorseStableWindows()
{
    // FArea becomes null once the area is destroyed, and then there are no windows to detach.
    if (!FArea)
        return;
    // Clearing Book on every window this book made stops their closeEvent from calling a destroyed
    // book.
    for (QMdiSubWindow* s : FArea->subWindowList())
        if (TPlaceholderWindow* w = AsWindow(s); w && w->Book == this)
            w->Book = nullptr;
}

TPlaceholderWindow* TPlaceholderHorseStableWindows::MakeWindow(const QString& KindKey, const QString& Name)
{
    auto* w = new TPlaceholderWindow(*FArea, KindKey, Name);
    w->Book = this;
    return w;
}

QObject* TPlaceholderHorseStableWindows::CreateHorseWindow(THorse* Horse)
{
    // A missing area or horse yields no window.
    if (!FArea || !Horse)
        return nullptr;
    TPlaceholderWindow* w = MakeWindow(QStringLiteral("HorseTxt"), Horse->Name());
    w->Horse = Horse;
    return w;
}

QObject* TPlaceholderHorseStableWindows::CreateStableWindow(TStable* Stable)
{
    if (!FArea || !Stable)
        return nullptr;
    TPlaceholderWindow* w = MakeWindow(QStringLiteral("StableTxt"), Stable->Name());
    w->Stable = Stable;
    return w;
}

void TPlaceholderHorseStableWindows::SetHorseWindowCaption(QObject* Window, const THorse* Horse)
{
    TPlaceholderWindow* w = AsWindow(Window);
    // With an owner stable the caption becomes "name [stable]", for example "A [B]" for horse A in
    // stable B. Otherwise it is just the horse's name.
    if (w && Horse)
        w->setWindowTitle(Horse->OwnerStablePtr
                              ? Horse->Name() + QStringLiteral(" [") + Horse->OwnerStablePtr->Name() + QStringLiteral("]")
                              : Horse->Name());
}

void TPlaceholderHorseStableWindows::FillStableWindow(QObject* Window, const QString& Name, const QString&)
{
    // The diary text is ignored. Only the caption changes, and the label keeps the name given at
    // creation.
    if (TPlaceholderWindow* w = AsWindow(Window))
        w->setWindowTitle(Name);
}

void TPlaceholderHorseStableWindows::LetGoOf(QObject* Window)
{
    if (TPlaceholderWindow* w = AsWindow(Window))
        w->Release();
}

THorse* TPlaceholderHorseStableWindows::WindowHorse(QObject* Window) const
{
    TPlaceholderWindow* w = AsWindow(Window);
    // Windows of another book, or of a book that is gone, yield null.
    return w && w->Book == this ? w->Horse : nullptr;
}

TStable* TPlaceholderHorseStableWindows::WindowStable(QObject* Window) const
{
    TPlaceholderWindow* w = AsWindow(Window);
    return w && w->Book == this ? w->Stable : nullptr;
}

void TPlaceholderHorseStableWindows::RetranslateWindow(QObject* Window)
{
    if (WindowHorse(Window) || WindowStable(Window))
        AsWindow(Window)->Retranslate();
}

void TPlaceholderHorseStableWindows::ControlsToObject(QObject* Window)
{
    if (WindowHorse(Window) || WindowStable(Window))
        ++AsWindow(Window)->ControlsStoredCount;
}

void TPlaceholderHorseStableWindows::StartRename(THorse* Horse)
{
    // Nothing happens unless OpenHorseWindow reports an open window for the horse.
    if (!Horse || !OpenHorseWindow(Horse))
        return;
    ShowHorseWindow(Horse);
    // Every placeholder window of this horse in the area is counted, whichever book made it.
    if (FArea)
        for (QMdiSubWindow* s : FArea->subWindowList())
            if (TPlaceholderWindow* w = AsWindow(s); w && w->Horse == Horse)
                ++w->RenameCount;
}

void TPlaceholderHorseStableWindows::StartRename(TStable* Stable)
{
    if (!Stable || !OpenStableWindow(Stable))
        return;
    ShowStableWindow(Stable);
    if (FArea)
        for (QMdiSubWindow* s : FArea->subWindowList())
            if (TPlaceholderWindow* w = AsWindow(s); w && w->Stable == Stable)
                ++w->RenameCount;
}

// ---- feed lists ----------------------------------------------------------------------------

TPlaceholderWindow* TPlaceholderFeedListWindows::Newest(const TFeedList* List, bool Calculator) const
{
    if (!FArea || !List)
        return nullptr;
    // Scanning creation order from the back makes the most recently created window with the same
    // list and kind win.
    const QList<QMdiSubWindow*> windows = FArea->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        TPlaceholderWindow* w = AsWindow(*it);
        if (w && w->List == List && w->Calculator == Calculator)
            return w;
    }
    return nullptr;
}

QObject* TPlaceholderFeedListWindows::ShowFeedListInfo(TFeedList* List)
{
    if (!FArea || !List)
        return nullptr;
    TPlaceholderWindow* w = Newest(List, false);
    // An info window is reused when one exists. Otherwise one is created for the list.
    if (!w) {
        w = new TPlaceholderWindow(*FArea, QStringLiteral("FeedListTxt"), List->FeedListName);
        w->List = List;
    }
    w->setWindowTitle(List->FeedListName);
    // Every call moves the info window to the area's top-left corner and activates it.
    w->move(0, 0);
    w->show();
    FArea->setActiveSubWindow(w);
    return w;
}

QObject* TPlaceholderFeedListWindows::ShowFeedCalculator(TFeedList* List)
{
    if (!FArea || !List)
        return nullptr;
    // Each call creates a new calculator window. FeedCalculatorOf and BringFeedCalculatorForward
    // then find the newest one.
    auto* w = new TPlaceholderWindow(*FArea, QStringLiteral("FeedMixTxt"), List->FeedListName);
    w->List = List;
    w->Calculator = true;
    w->show();
    FArea->setActiveSubWindow(w);
    return w;
}

QObject* TPlaceholderFeedListWindows::FeedListInfoOf(const TFeedList* List) const { return Newest(List, false); }

QObject* TPlaceholderFeedListWindows::FeedCalculatorOf(const TFeedList* List) const { return Newest(List, true); }

void TPlaceholderFeedListWindows::BringFeedCalculatorForward(TFeedList* List)
{
    // Newest returns null when FArea is null, so FArea is used here only after a window was found.
    if (TPlaceholderWindow* w = Newest(List, true)) {
        w->show();
        FArea->setActiveSubWindow(w);
    }
}

void TPlaceholderFeedListWindows::ListDestroyed(TFeedList* List)
{
    if (!FArea || !List)
        return;
    // subWindowList returns a copy, and a delete-on-close window is deleted later rather than at
    // once. Releasing each match while the loop runs therefore leaves the loop's list usable. Both
    // info and calculator windows of the list are released.
    for (QMdiSubWindow* s : FArea->subWindowList()) {
        TPlaceholderWindow* w = AsWindow(s);
        if (w && w->List == List)
            w->Release();
    }
}

TFeedList* TPlaceholderFeedListWindows::WindowFeedList(QObject* Window) const
{
    TPlaceholderWindow* w = AsWindow(Window);
    // Only windows without a book count as feed-list windows. A horse or stable window whose book
    // is gone has a null List, so it still yields null.
    return w && !w->Book ? w->List : nullptr;
}

bool TPlaceholderFeedListWindows::IsFeedCalculator(QObject* Window) const
{
    return WindowFeedList(Window) && AsWindow(Window)->Calculator;
}

void TPlaceholderFeedListWindows::RetranslateWindow(QObject* Window)
{
    if (WindowFeedList(Window))
        AsWindow(Window)->Retranslate();
}

void TPlaceholderFeedListWindows::ControlsToFeed(QObject* Window)
{
    if (WindowFeedList(Window))
        ++AsWindow(Window)->ControlsStoredCount;
}

void TPlaceholderFeedListWindows::ListRenamed(QObject* Window)
{
    // The caption and the label's name are both taken from the list, and Retranslate then rebuilds
    // the label text.
    if (TFeedList* list = WindowFeedList(Window)) {
        AsWindow(Window)->setWindowTitle(list->FeedListName);
        AsWindow(Window)->ObjectName = list->FeedListName;
        AsWindow(Window)->Retranslate();
    }
}

// ---- installing ----------------------------------------------------------------------------

namespace {

// Owns the books this file installs, for as long as they stay installed.
struct TInstalled {
    std::unique_ptr<TPlaceholderHorseStableWindows> HorseStable;
    std::unique_ptr<TPlaceholderFeedListWindows> FeedLists;
};

TInstalled& Installed()
{
    static TInstalled installed;
    // The reset unregisters a book only while it is still the one registered, which leaves books
    // registered by others in place. It then frees both books.
    static const bool resetRegistered = RegisterProgramStateReset([] {
        if (installed.HorseStable && HorseStableWindows() == installed.HorseStable.get())
            SetHorseStableWindows(nullptr);
        if (installed.FeedLists && FeedListWindows() == installed.FeedLists.get())
            SetFeedListWindows(nullptr);
        installed.HorseStable.reset();
        installed.FeedLists.reset();
    });
    (void)resetRegistered;
    return installed;
}

}

void InstallPlaceholderObjectWindows(QMdiArea& Area)
{
    TInstalled& installed = Installed();
    // A new book is made only when the slot is empty or holds this file's previous book. Assigning
    // it destroys that previous book, which detaches its open windows. When another book is
    // registered, nothing is installed for that kind.
    if (!HorseStableWindows() || HorseStableWindows() == installed.HorseStable.get()) {
        installed.HorseStable = std::make_unique<TPlaceholderHorseStableWindows>(Area);
        SetHorseStableWindows(installed.HorseStable.get());
    }
    if (!FeedListWindows() || FeedListWindows() == installed.FeedLists.get()) {
        installed.FeedLists = std::make_unique<TPlaceholderFeedListWindows>(Area);
        SetFeedListWindows(installed.FeedLists.get());
    }
}
