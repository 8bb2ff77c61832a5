#pragma once
// The main window's feed commands without a window: the working feed collection fetched
// again, the user-feed list kept in step with it, the switch of the next start's feed
// update, the maintenance entries over the stables' own feed lists, the access word of
// the maintenance menu and the energy-protein country.

#include <QList>
#include <QString>

class TFeedList;
class TMainTreeServices;
class TStable;

// Online: a new working collection (values per kg dry matter) whose catalogue of the
// user's feeds the server filled replaces the working one, and Guaranty (when given) is
// refilled with the new collection's guaranty feeds. A failed or unreadable catalogue
// (reported by the collection) keeps both. Offline nothing changes. True when replaced.
bool ReloadWorkingFeedCollection(TFeedList* Guaranty);

// The tree's user-feed list, when there is one, holds exactly the working collection's
// user feeds.
void UpdateMyFeeds_FeedListFromFeedCollection(TMainTreeServices& Tree);

// Flips the user preference that skips the feed update at the next start; answers the
// message that says what the next start does.
QString ToggleFeedUpdateFromVarnhold();

// Whether Answer, its letters a-z read as A-Z, is the deployment's maintenance access
// word. Never true without a well-formed word.
bool MaintenanceAccessGranted(const QString& Answer);

// Empties each stable's own feed list; "<count> Stable feedlists cleared".
QString DeleteAllStableFeeds(const QList<TStable*>& Stables);
// Copies every feed of Guaranty into each stable's own feed list (entries present take the
// guaranty price); the message with the count, or that the guaranty list is missing.
QString AddGuarantyFeedsToStables(TFeedList* Guaranty, const QList<TStable*>& Stables);

// The energy-protein country: the user's requirement setup from Country's selection, the
// selection's default requirement made active when the requirement system holds it, and
// the country stored as the last one used. Answers the country applied.
int ApplyEPCountry(int Country);
