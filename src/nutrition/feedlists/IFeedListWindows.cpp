#include "IFeedListWindows.h"
#include "ProgramState.h"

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

void SetFeedListWindows(IFeedListWindows* Windows)
{
    Registered() = Windows;
}
