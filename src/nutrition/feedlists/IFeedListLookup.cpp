/*
 * Keeps the registered feed-list lookup in a function-local static pointer. The first access also
 * registers a program-state reset that clears it. FeedListLookup falls back to a lookup that finds
 * nothing, so callers never get null.
 */
#include "IFeedListLookup.h"
#include "foundation/core/ProgramState.h"
#include "nutrition/feedlists/uFeedList.h"

#include <utility>

namespace {

class TNoFeedListLookup final : public IFeedListLookup {
public:
    void GetAllFeedListNames(QStringList& List) const override { Q_UNUSED(List); }
    TFeedList* FindFeedListNode(const QString& FeedListName) const override
    {
        Q_UNUSED(FeedListName);
        return nullptr;
    }
};

IFeedListLookup*& RegisteredFeedListLookup()
{
    static IFeedListLookup* lookup = nullptr;
    // The static bool is set up only once, so the reset is registered only once, at the first
    // call.
    static const bool resetRegistered = RegisterProgramStateReset([] { lookup = nullptr; });
    (void)resetRegistered;
    return lookup;
}

} // namespace

TFeedList* IFeedListLookup::AddGlobalFeedlist(std::unique_ptr<TFeedList> FL)
{
    // Without a tree to own the list, it is freed here and the answer is null.
    FL.reset();
    return nullptr;
}

IFeedListLookup& FeedListLookup()
{
    static TNoFeedListLookup none;
    IFeedListLookup* registered = RegisteredFeedListLookup();
    return registered ? *registered : none;
}

IFeedListLookup* SetFeedListLookup(IFeedListLookup* Lookup)
{
    // The previous registration is answered, so a caller can put it back later.
    return std::exchange(RegisteredFeedListLookup(), Lookup);
}

void ResetFeedListLookup() { RegisteredFeedListLookup() = nullptr; }
