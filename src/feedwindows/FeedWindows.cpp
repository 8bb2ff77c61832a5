#include "FeedWindows.h"

#include "feedwindows/calculator/frmFeedCalculator.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "foundation/core/ProgramState.h"
#include "foundation/ui/uMdiSubWindows.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/notify/uRegisterNotifier.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

namespace {
QMdiSubWindow* SubWindowOf(QObject* Window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Window))
        return sub;
    if (TfrmFeedListInfo* form = AsFeedListWindow(Window))
        return form->SubWindow();
    if (TfrmFeedCalculator* calculator = AsFeedCalculator(Window))
        return calculator->SubWindow();
    return nullptr;
}

std::unique_ptr<TFeedWindows>& Installed()
{
    static std::unique_ptr<TFeedWindows> installed;
    static const bool resetRegistered = RegisterProgramStateReset([] {
        if (installed && FeedListWindows() == installed.get())
            SetFeedListWindows(nullptr);
        if (installed && FeedListInnerWindows() == installed.get())
            SetFeedListInnerWindows(nullptr);
        installed.reset();
    });
    (void)resetRegistered;
    return installed;
}
} // namespace

TFeedWindows::TFeedWindows(QMdiArea& Area) : FArea(&Area), FFollower(std::make_unique<QObject>())
{
    QObject::connect(&RegisterNotifier(), &TRegisterNotifier::FeedListChanged, FFollower.get(),
                     [this](TFeedList* List) { ListChanged(List); });
}

// Windows still open no longer tell this book when they close (FAlive goes).
TFeedWindows::~TFeedWindows() = default;

QObject* TFeedWindows::CreateFeedListInfo(TFeedList* List)
{
    if (!FArea || !List)
        return nullptr;
    TfrmFeedListInfo* form = CreateFeedListWindow(List, *FArea);
    std::weak_ptr<int> alive = FAlive;
    const auto leaveBook = [this, form, alive] {
        if (!alive.expired())
            WindowClosed(form);
    };
    QObject::connect(form, &TfrmFeedListInfo::Closing, form, leaveBook);
    // A sub-window deleted without closing leaves the book before its form goes.
    QObject::connect(form->SubWindow(), &QObject::destroyed, leaveBook);
    form->SubWindow()->show();
    FArea->setActiveSubWindow(form->SubWindow());
    form->FormShow();
    return form;
}

QObject* TFeedWindows::CreateFeedCalculator(TFeedList* List)
{
    if (!FArea || !List)
        return nullptr;
    TfrmFeedCalculator* form = CreateFeedCalculatorWindow(List, *FArea);
    std::weak_ptr<int> alive = FAlive;
    const auto leaveBook = [this, form, alive] {
        if (!alive.expired())
            WindowClosed(form);
    };
    QObject::connect(form, &TfrmFeedCalculator::Closing, form, leaveBook);
    QObject::connect(form->SubWindow(), &QObject::destroyed, leaveBook);
    form->SubWindow()->show();
    FArea->setActiveSubWindow(form->SubWindow());
    form->FormShow();
    return form;
}

void TFeedWindows::BringToFront(QObject* Window) { BringSubWindowToFront(SubWindowOf(Window), true); }

void TFeedWindows::PlaceWindow(QObject* Window, int Left, int Top) { PlaceSubWindow(SubWindowOf(Window), Left, Top); }

void TFeedWindows::SetWindowCaption(QObject* Window, const QString& Caption)
{
    if (QMdiSubWindow* sub = SubWindowOf(Window))
        sub->setWindowTitle(Caption);
}

void TFeedWindows::LetGoOfList(QObject* Window, TFeedList*)
{
    if (TfrmFeedListInfo* form = AsFeedListWindow(Window)) {
        form->LetGoOfList();
        if (QMdiSubWindow* sub = form->SubWindow())
            sub->close();
        else
            form->close();
        return;
    }
    if (TfrmFeedCalculator* calculator = AsFeedCalculator(Window)) {
        calculator->LetGoOfList();
        return;
    }
}

void TFeedWindows::pcFormChange(TFeedList* List, TFeedListPage Page)
{
    if (TfrmFeedListInfo* form = AsFeedListWindow(FeedListInfoOf(List)))
        form->pcFormChange(Page);
}

void TFeedWindows::cbDonorFeedListChange(TFeedList* List, const QStringList& DonorNames, int Index)
{
    if (TfrmFeedListInfo* form = AsFeedListWindow(FeedListInfoOf(List)))
        form->cbDonorFeedListChange(DonorNames, Index);
}

TFeedList* TFeedWindows::WindowFeedList(QObject* Window) const
{
    if (TfrmFeedListInfo* form = AsFeedListWindow(Window))
        return form->List();
    if (TfrmFeedCalculator* calculator = AsFeedCalculator(Window))
        return calculator->FeedMixList();
    return nullptr;
}

bool TFeedWindows::IsFeedCalculator(QObject* Window) const
{
    return AsFeedCalculator(Window) != nullptr;
}

void TFeedWindows::RetranslateWindow(QObject* Window)
{
    if (TfrmFeedListInfo* form = AsFeedListWindow(Window)) {
        form->Oversett();
        form->InternationalizeNameOfFeedNodes();
    }
    if (TfrmFeedCalculator* calculator = AsFeedCalculator(Window))
        calculator->Oversett();
}

void TFeedWindows::ControlsToFeed(TFeedList* List)
{
    if (TfrmFeedListInfo* form = AsFeedListWindow(FeedListInfoOf(List)))
        form->ControlsToFeed();
}

void TFeedWindows::ListChanged(TFeedList* List)
{
    // Only a new name concerns the windows here; their pages follow the list themselves.
    for (QObject* window : {FeedListInfoOf(List), FeedCalculatorOf(List)})
        if (QMdiSubWindow* sub = SubWindowOf(window); sub && sub->windowTitle() != List->FeedListName)
            ListRenamed(window);
}

void TFeedWindows::ListRenamed(QObject* Window)
{
    if (TfrmFeedCalculator* calculator = AsFeedCalculator(Window)) {
        if (TFeedList* list = calculator->FeedMixList()) {
            SetWindowCaption(calculator, list->FeedListName);
            calculator->Oversett();
        }
        return;
    }
    TfrmFeedListInfo* form = AsFeedListWindow(Window);
    if (!form || !form->List())
        return;
    SetWindowCaption(form, form->List()->FeedListName);
    form->ShowFeedListSummary();
}

bool TFeedWindows::ShowQuickFeedListWindow(TFeedList* List, const TQuickListWindowOptions& Options,
                                           std::function<void()> Closed)
{
    TfrmFeedListInfo* form = ShowFeedListInfo(List) ? AsFeedListWindow(FeedListInfoOf(List)) : nullptr;
    if (!form)
        return false;
    form->ApplyQuickListOptions(Options);
    form->pcFormChange(Options.ActivePage);
    form->cbDonorFeedListChange(Options.DonorNames, Options.DonorIndex);
    if (Closed) {
        // Once, however the window goes.
        auto once = std::make_shared<std::function<void()>>(std::move(Closed));
        QObject::connect(form, &QObject::destroyed, [once] {
            if (*once) {
                auto run = std::move(*once);
                *once = nullptr;
                run();
            }
        });
    }
    return true;
}

void InstallFeedWindows(QMdiArea& Area)
{
    std::unique_ptr<TFeedWindows>& installed = Installed();
    if (installed && FeedListWindows() == installed.get())
        SetFeedListWindows(nullptr);
    if (installed && FeedListInnerWindows() == installed.get())
        SetFeedListInnerWindows(nullptr);
    installed = std::make_unique<TFeedWindows>(Area);
    SetFeedListWindows(installed.get());
    SetFeedListInnerWindows(installed.get());
}

TFeedWindows* InstalledFeedWindows()
{
    return Installed().get();
}
