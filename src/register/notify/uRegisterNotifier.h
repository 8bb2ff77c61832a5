#pragma once
// The one notifier through which the register tells its views what changed. The model's
// own setters and commands emit; windows, pages and the main tree subscribe and refresh
// themselves (a hidden page marks itself dirty and refreshes when shown). No view calls
// another view's redraw.

#include <QFlags>
#include <QObject>

#include <utility>
#include <vector>

class TFeedList;
class THorse;
class TStable;

// What of a horse changed.
enum class THorseChange : unsigned {
    Name = 1u << 0,        // name or stable: captions, tree labels
    Properties = 1u << 1,  // category, breed, sex, dates, work, physiology: the requirement moves
    Weight = 1u << 2,      // body weights and measurements
    Ration = 1u << 3,      // selected feeds, amounts, meals, pasture
    Diary = 1u << 4,       // diary text
    Treatments = 1u << 5,  // treatments
    Picture = 1u << 6,     // picture
    Owner = 1u << 7,       // owner and owner's contact
    Reports = 1u << 8,     // report files
    All = 0xffffu
};
Q_DECLARE_FLAGS(THorseChanges, THorseChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(THorseChanges)

// What of a stable changed.
enum class TStableChange : unsigned {
    Name = 1u << 0,        // name or type: captions, tree labels and pictures
    Settings = 1u << 1,    // owner, meals, feed lists, preselections
    Horses = 1u << 2,      // horses added, removed, moved, renamed, archived or back
    Groups = 1u << 3,      // horse groups and activities
    Reports = 1u << 4,     // report files
    Diary = 1u << 5,       // diary text
    All = 0xffffu
};
Q_DECLARE_FLAGS(TStableChanges, TStableChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(TStableChanges)

// The pointers and masks travel through queued connections and signal spies too.
Q_DECLARE_OPAQUE_POINTER(THorse*)
Q_DECLARE_OPAQUE_POINTER(TStable*)
Q_DECLARE_OPAQUE_POINTER(TFeedList*)
Q_DECLARE_METATYPE(THorse*)
Q_DECLARE_METATYPE(TStable*)
Q_DECLARE_METATYPE(TFeedList*)
Q_DECLARE_METATYPE(THorseChanges)
Q_DECLARE_METATYPE(TStableChanges)

class TRegisterNotifier : public QObject {
    Q_OBJECT
public:
    TRegisterNotifier();

    // Tell the views. A horse's ration change is a horse change of What Ration, and is
    // also signalled as RationChanged for views that follow only rations.
    void NotifyHorseChanged(THorse* Horse, THorseChanges What);
    void NotifyStableChanged(TStable* Stable, TStableChanges What);
    void NotifyFeedListChanged(TFeedList* List);
    // Stables or feed lists added to or removed from the register (the tree's shape).
    void NotifyRegisterChanged();
    // The user's settings that what the views compute and show depends on (requirement
    // compliance, nutrient choices and decimals, report options) changed.
    void NotifySettingsChanged();
    // Whether a change batch is open (horse changes wait for its end).
    bool InBatch() const { return FBatchDepth > 0; }

signals:
    void HorseChanged(THorse* Horse, THorseChanges What);
    void RationChanged(THorse* Horse);
    void StableChanged(TStable* Stable, TStableChanges What);
    void FeedListChanged(TFeedList* List);
    void RegisterChanged();
    void SettingsChanged();

private:
    friend class TRegisterChangeBatch;
    void EndBatch();

    int FBatchDepth = 0;
    std::vector<std::pair<THorse*, THorseChanges>> FPendingHorses;
};

// Horse changes told while a batch lives reach the views when the outermost batch ends:
// once per horse, with every part that changed. A command that sets many fields opens one.
class TRegisterChangeBatch {
public:
    TRegisterChangeBatch();
    ~TRegisterChangeBatch();
    TRegisterChangeBatch(const TRegisterChangeBatch&) = delete;
    TRegisterChangeBatch& operator=(const TRegisterChangeBatch&) = delete;
};

// The program's notifier (lives until the program ends; tests get a fresh one after each
// test, with no subscribers).
TRegisterNotifier& RegisterNotifier();
