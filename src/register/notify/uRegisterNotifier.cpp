#include "uRegisterNotifier.h"

#include "foundation/core/ProgramState.h"
#include "nutrition/feedlists/FeedListChanges.h"

#include <memory>

TRegisterNotifier::TRegisterNotifier()
{
    qRegisterMetaType<THorse*>();
    qRegisterMetaType<TStable*>();
    qRegisterMetaType<TFeedList*>();
    qRegisterMetaType<THorseChanges>();
    qRegisterMetaType<TStableChanges>();
}

void TRegisterNotifier::NotifyHorseChanged(THorse* Horse, THorseChanges What)
{
    emit HorseChanged(Horse, What);
    if (What.testFlag(THorseChange::Ration))
        emit RationChanged(Horse);
}

void TRegisterNotifier::NotifyStableChanged(TStable* Stable, TStableChanges What) { emit StableChanged(Stable, What); }

void TRegisterNotifier::NotifyFeedListChanged(TFeedList* List) { emit FeedListChanged(List); }

void TRegisterNotifier::NotifyRegisterChanged() { emit RegisterChanged(); }

namespace {

std::unique_ptr<TRegisterNotifier>& NotifierSlot()
{
    static std::unique_ptr<TRegisterNotifier> notifier;
    static const bool resetRegistered = RegisterProgramStateReset([] {
        SetFeedListChangeHook(nullptr);
        notifier.reset();
    });
    (void)resetRegistered;
    return notifier;
}

} // namespace

TRegisterNotifier& RegisterNotifier()
{
    auto& notifier = NotifierSlot();
    if (!notifier) {
        notifier = std::make_unique<TRegisterNotifier>();
        SetFeedListChangeHook([](TFeedList* List) { RegisterNotifier().NotifyFeedListChanged(List); });
    }
    return *notifier;
}
