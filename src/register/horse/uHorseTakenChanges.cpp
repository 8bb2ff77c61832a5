#include "uHorseTakenChanges.h"

#include "foundation/core/ProgramState.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"

#include <utility>

namespace {

THorseRationTaker& RationTakerSlot()
{
    static THorseRationTaker taker;
    static const bool resetRegistered = RegisterProgramStateReset([] { taker = nullptr; });
    (void)resetRegistered;
    return taker;
}

} // namespace

void HorseRationTakesChange(THorse& Horse, const TRationChange& Change)
{
    if (!Change || !Horse.FeedList)
        return;
    if (const THorseRationTaker& taker = RationTakerSlot())
        taker(Horse, Change);
    else
        Change(*Horse.FeedList);
}

THorseRationTaker SetHorseRationTaker(THorseRationTaker Taker)
{
    return std::exchange(RationTakerSlot(), std::move(Taker));
}
