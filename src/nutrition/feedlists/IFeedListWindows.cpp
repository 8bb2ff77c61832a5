#include "IFeedListWindows.h"
#include "foundation/core/ProgramState.h"

#include <QObject>

#include <utility>

namespace {
IFeedListWindows*& RegisteredFeedListWindows()
{
    static IFeedListWindows* windows = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { windows = nullptr; });
    (void)resetRegistered;
    return windows;
}
} // namespace

IFeedListWindows* FeedListWindows()
{
    return RegisteredFeedListWindows();
}

IFeedListWindows* SetFeedListWindows(IFeedListWindows* Windows)
{
    return std::exchange(RegisteredFeedListWindows(), Windows);
}

QObject* IFeedListWindows::ShowQuickFeedListWindow(TFeedList* List, const TQuickListWindowOptions& Options,
                                                   std::function<void()> Closed)
{
    QObject* window = ShowFeedListInfo(List);
    if (!window)
        return nullptr;
    pcFormChange(window, Options.ActivePage);
    cbDonorFeedListChange(window, Options.DonorNames, Options.DonorIndex);
    if (Closed)
        QObject::connect(window, &QObject::destroyed, window, [Closed]() { Closed(); });
    return window;
}
