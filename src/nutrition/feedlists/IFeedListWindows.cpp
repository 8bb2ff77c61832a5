#include "IFeedListWindows.h"

namespace {
IFeedListWindows*& Registered()
{
    static IFeedListWindows* windows = nullptr;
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
