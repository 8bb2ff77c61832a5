#include "FeedListChanges.h"

#include "foundation/core/ProgramState.h"

namespace {

std::function<void(TFeedList*)>& FeedListChangeHook()
{
    static std::function<void(TFeedList*)> hook;
    static const bool resetRegistered = RegisterProgramStateReset([] { hook = nullptr; });
    (void)resetRegistered;
    return hook;
}

} // namespace

void FeedListChanged(TFeedList* List)
{
    if (FeedListChangeHook())
        FeedListChangeHook()(List);
}

void SetFeedListChangeHook(std::function<void(TFeedList*)> Hook) { FeedListChangeHook() = std::move(Hook); }
