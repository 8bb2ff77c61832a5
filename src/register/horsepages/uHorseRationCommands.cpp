#include "uHorseRationCommands.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseFeeding.h"
#include "register/horsepages/uHorseGrazing.h"
#include "register/horsepages/uHorseRationPage.h"
#include "register/notify/uRegisterNotifier.h"
#include "register/stable/uStable.h"

#include <tuple>
#include <vector>

namespace {

// The ration's feeds with their amounts and prices: the same before and after a command
// means it changed nothing.
using TRationPrint = std::vector<std::tuple<int, double, double>>;

TRationPrint RationPrint(const TFeedList& Ration)
{
    TRationPrint print;
    for (int id : Ration.FeedIDs())
        if (const TFeedInfo* info = Ration.GetInfo(id))
            print.emplace_back(id, info->Kilo(), info->Price());
    return print;
}

// Runs Change on the ration and tells the views when the ration is not what it was.
template <typename F>
void ChangeRation(THorse& Horse, F&& Change)
{
    const TRationPrint before = RationPrint(*Horse.FeedList);
    Change(*Horse.FeedList);
    if (RationPrint(*Horse.FeedList) != before)
        TellRationChanged(Horse);
}

// After an amount edit: the ration dated now, a grazing horse's pasture intake adjusted,
// the views told once, then the missing pasture told.
void AmountsEdited(THorse& Horse)
{
    const TMessagesAfter after;
    const TRegisterChangeBatch batch;
    if (JusterBeiteInntak(Horse) == TPastureAdjustment::PastureMissing)
        UserNotifier().ShowMessage(PastureMissingText());
    Horse.FeedList->SetLastUpdated(ClockNow());
    TellRationChanged(Horse);
}

} // namespace

void TellRationChanged(THorse& Horse) { RegisterNotifier().NotifyHorseChanged(&Horse, THorseChange::Ration); }

// ---- feeds -------------------------------------------------------------------------------

bool ToggleRationFeed(THorse& Horse, TFeedList& Tree, int FeedID)
{
    bool marked = false;
    ChangeRation(Horse, [&](TFeedList& Ration) { marked = ToggleFeedInRation(Tree, Ration, FeedID); });
    return marked;
}

void ExchangeRationWithQuickList(THorse& Horse, TFeedList& Quick)
{
    ChangeRation(Horse, [&](TFeedList& Ration) { ExchangeWithQuickList(Ration, Quick); });
}

void TakeRationFeedsFrom(THorse& Horse, TFeedList& Source, bool Replace)
{
    ChangeRation(Horse, [&](TFeedList& Ration) { TakeFeedsFromList(Ration, Source, Replace); });
}

bool RemoveRationFeed(THorse& Horse, int FeedID)
{
    if (!Horse.FeedList->GetInfo(FeedID))
        return false;
    Horse.FeedList->RemoveInfo(FeedID);
    TellRationChanged(Horse);
    return true;
}

void ClearRation(THorse& Horse)
{
    ChangeRation(Horse, [](TFeedList& Ration) { Ration.Clear(); });
}

void ClearRationAmounts(THorse& Horse)
{
    ChangeRation(Horse, [](TFeedList& Ration) { Ration.ClearKilos(); });
}

bool UseLastSelectedDiet(THorse& Horse)
{
    if (!Horse.OwnerStablePtr)
        return false;
    const TFeedList& diet = Horse.OwnerStablePtr->LastSelectedDiet();
    if (diet.Count() == 0)
        return false;
    ChangeRation(Horse, [&diet](TFeedList& Ration) {
        Ration.Clear();
        const std::shared_ptr<TFeedCollection> collection = GFeedCollection();
        for (int id : diet.FeedIDs())
            if (collection && collection->HasFeed(id))
                if (std::unique_ptr<TFeedInfo> info = diet.GetInfoCopy(id))
                    Ration.Add(id, std::move(info));
    });
    return true;
}

// ---- amounts -------------------------------------------------------------------------------

bool SetRationAmount(THorse& Horse, int FeedID, double Kilo)
{
    TFeedInfo* entry = Horse.FeedList->GetInfo(FeedID);
    if (!entry || !Horse.FeedList->FeedCollectionProperty(FeedID))
        return false;
    if (entry->Kilo() == Kilo)
        return true;
    entry->SetKilo(Kilo);
    AmountsEdited(Horse);
    return true;
}

bool StepRationAmount(THorse& Horse, int FeedID, bool Up)
{
    const TFeedInfo* entry = Horse.FeedList->GetInfo(FeedID);
    const double before = entry ? entry->Kilo() : 0.0;
    if (!StepFeedAmount(*Horse.FeedList, FeedID, Up))
        return false;
    if (Horse.FeedList->GetKilo(FeedID) != before)
        AmountsEdited(Horse);
    return true;
}

void AdjustGrazingPasture(THorse& Horse)
{
    const TMessagesAfter after;
    ChangeRation(Horse, [&Horse](TFeedList&) {
        if (JusterBeiteInntak(Horse) == TPastureAdjustment::PastureMissing)
            UserNotifier().ShowMessage(PastureMissingText());
    });
}

void AddRationComments(THorse& Horse, const QStringList& Lines)
{
    const QString message = AppendRationComments(Horse.AgentMessage, Lines);
    if (message == Horse.AgentMessage)
        return;
    Horse.AgentMessage = message;
    TellRationChanged(Horse);
}

void ClearRationComments(THorse& Horse)
{
    if (Horse.AgentMessage.isEmpty())
        return;
    Horse.AgentMessage.clear();
    TellRationChanged(Horse);
}
