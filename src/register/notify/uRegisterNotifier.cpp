/*
 * Delivers register change signals from one notifier that is created on first use. Horse changes
 * told while a TRegisterChangeBatch is open are merged per horse and emitted when the outermost
 * batch closes. Stable, feed-list, register and settings changes are emitted at once. The notifier
 * hooks feed-list changes to itself, and a program-state reset drops both the hook and the
 * notifier.
 */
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
    if (!Horse || !What)
        return;
    // Inside a batch, a horse already pending gets the new flags OR-ed in, so each horse is queued
    // once, in the order it was first told.
    if (FBatchDepth > 0) {
        for (auto& [horse, what] : FPendingHorses)
            if (horse == Horse) {
                what |= What;
                return;
            }
        FPendingHorses.emplace_back(Horse, What);
        return;
    }
    emit HorseChanged(Horse, What);
    if (What.testFlag(THorseChange::Ration))
        emit RationChanged(Horse);
}

void TRegisterNotifier::NotifyStableChanged(TStable* Stable, TStableChanges What) { emit StableChanged(Stable, What); }

void TRegisterNotifier::NotifyFeedListChanged(TFeedList* List) { emit FeedListChanged(List); }

void TRegisterNotifier::NotifyRegisterChanged() { emit RegisterChanged(); }

void TRegisterNotifier::NotifySettingsChanged() { emit SettingsChanged(); }

void TRegisterNotifier::EndBatch()
{
    if (--FBatchDepth > 0)
        return;
    // Depth is 0 here, so the replayed calls emit at once instead of queuing again. The queue is
    // moved out first, so a batch opened by a slot during replay fills a fresh vector.
    const auto pending = std::move(FPendingHorses);
    FPendingHorses.clear();
    for (const auto& [horse, what] : pending)
        NotifyHorseChanged(horse, what);
}

TRegisterChangeBatch::TRegisterChangeBatch() { ++RegisterNotifier().FBatchDepth; }

TRegisterChangeBatch::~TRegisterChangeBatch() { RegisterNotifier().EndBatch(); }

namespace {

std::unique_ptr<TRegisterNotifier>& NotifierSlot()
{
    static std::unique_ptr<TRegisterNotifier> notifier;
    // Registered once, on the first call. It removes the feed-list hook so feed-list changes stop
    // reaching a notifier, then destroys the notifier; the next RegisterNotifier call builds a
    // fresh one.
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
