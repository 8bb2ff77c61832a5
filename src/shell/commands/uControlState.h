#pragma once
// Which commands of the main window fit the tree's selection, and the web-horse button's
// counts: a pure rule from what is selected to what is enabled, and a throttle that asks
// the server for the counts at most once a minute.

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// What the rule reads.
struct TControlStateInput {
    bool Online = false;
    bool HasSelection = false;
    bool SelectedIsStable = false;
    bool SelectedIsStableFeedList = false;
    bool SelectedIsFeedList = false;          // any feed-list node (a stable's list too)
    bool SelectedIsGuarantyFeedList = false;
    bool SelectedStableIsNormal = true;       // meaningful when a stable is selected
    int StableCount = 0;
    int HorseCount = 0;
    int AutomaticBackupFileCount = 0;
    int WebHorseTotal = 0;
    int WebHorseNew = 0;
};

// What the rule sets; an empty optional leaves that control as it is.
struct TControlState {
    bool NewStableEnabled = true;
    std::optional<bool> DeleteStableEnabled;     // miMainDeleteStable
    std::optional<bool> NewHorseEnabled;         // btnNewHorse
    std::optional<bool> NewFeedEnabled;          // btnNewFeed
    std::optional<bool> ResetObjectEnabled;      // popResetObjectProperties
    std::optional<QString> WebHorseHint;         // btnWebHorse (online only)
    std::optional<int> WebHorseImage;            // 88 with new web horses, else 87
    bool RecoverVisible = false;                 // miRecoverAutomaticBackup
};

TControlState ControlStateFor(const TControlStateInput& Input);

// Asks for the web-horse counts through Fetch at most once in 60 seconds (ClockNow);
// calls in between answer the last counts.
class TWebHorseCountThrottle {
public:
    using TFetch = std::function<void(int& Total, int& New)>;
    explicit TWebHorseCountThrottle(TFetch Fetch);

    void Counts(int& Total, int& New);
    int Requests() const { return FRequests; }

private:
    TFetch FFetch;
    QDateTime FLast;
    int FTotal = 0;
    int FNew = 0;
    int FRequests = 0;
};
