/*
 * Keeps one registration slot for each window interface, a function-local static pointer per
 * template instance; the getters read it and the setters replace it, handing back the previous
 * pointer. Each slot registers a program-state reset once, on first use, which sets it back to
 * null.
 */
#include "IFeedListWindows.h"
#include "foundation/core/ProgramState.h"

#include <utility>

namespace {
template <class TWindows>
TWindows*& RegisteredFeedWindowsSlot()
{
    static TWindows* windows = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { windows = nullptr; });
    (void)resetRegistered;
    return windows;
}
} // namespace

IFeedListWindows* FeedListWindows() { return RegisteredFeedWindowsSlot<IFeedListWindows>(); }

IFeedListWindows* SetFeedListWindows(IFeedListWindows* Windows)
{
    return std::exchange(RegisteredFeedWindowsSlot<IFeedListWindows>(), Windows);
}

IFeedListInnerWindows* FeedListInnerWindows() { return RegisteredFeedWindowsSlot<IFeedListInnerWindows>(); }

IFeedListInnerWindows* SetFeedListInnerWindows(IFeedListInnerWindows* Windows)
{
    return std::exchange(RegisteredFeedWindowsSlot<IFeedListInnerWindows>(), Windows);
}
