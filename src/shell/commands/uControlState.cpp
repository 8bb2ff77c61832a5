#include "uControlState.h"

#include "foundation/core/LynvaleClock.h"
#include "shell/commands/uMainCaptions.h"
#include "shell/userdata/uAutosave.h"

TControlState ControlStateFor(const TControlStateInput& Input)
{
    TControlState state;
    if (Input.Online) {
        state.WebHorseHint = WebHorseHint(Input.WebHorseTotal, Input.WebHorseNew);
        state.WebHorseImage = Input.WebHorseNew > 0 ? 88 : 87;
    }
    // Offline as well: a lost register can be recovered without the server.
    state.RecoverVisible = RecoverAutomaticBackupVisible(Input.StableCount, Input.HorseCount, Input.AutomaticBackupFileCount);
    if (Input.HasSelection) {
        const bool stable = Input.SelectedIsStable || Input.SelectedIsStableFeedList;
        state.DeleteStableEnabled = stable;
        state.NewHorseEnabled = stable;
        state.NewFeedEnabled = (Input.SelectedIsFeedList && !Input.SelectedIsGuarantyFeedList) || Input.SelectedIsStable;
        state.ResetObjectEnabled = Input.SelectedIsStable && !Input.SelectedStableIsNormal;
    } else {
        // Nothing selected: no stable to delete.
        state.DeleteStableEnabled = false;
        if (Input.StableCount == 0)
            state.NewHorseEnabled = false;
    }
    return state;
}

TWebHorseCountThrottle::TWebHorseCountThrottle(TFetch Fetch) : FFetch(std::move(Fetch)) {}

void TWebHorseCountThrottle::Counts(int& Total, int& New)
{
    const QDateTime now = ClockNow();
    if (!FLast.isValid() || FLast.secsTo(now) >= 60 || now < FLast) {
        int total = 0;
        int fresh = 0;
        if (FFetch)
            FFetch(total, fresh);
        ++FRequests;
        FTotal = total;
        FNew = fresh;
        FLast = now;
    }
    Total = FTotal;
    New = FNew;
}
