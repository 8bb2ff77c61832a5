#include "IFeedListWindows.h"
#include "ProgramState.h"

#include <utility>

namespace {
IFeedListWindows*& Registered()
{
    static IFeedListWindows* windows = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { windows = nullptr; });
    (void)resetRegistered;
    return windows;
}
} // namespace

IFeedListWindows* FeedListWindows()
{
    return Registered();
}

IFeedListWindows* SetFeedListWindows(IFeedListWindows* Windows)
{
    return std::exchange(Registered(), Windows);
}
