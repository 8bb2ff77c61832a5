#pragma once
// The commands that change a horse's ration from the horse window's pages: feeds ticked,
// taken from a list, removed or cleared, amounts typed or stepped. Each tells the views
// once (a horse change of What Ration), and only when the ration really changed; amount
// edits also date the ration and adjust a grazing horse's pasture intake.

#include <QString>
#include <QStringList>

class TFeedList;
class THorse;

// ---- feeds

// Toggles FeedID in Tree's marks and the ration (ToggleFeedInRation); every ration feed
// ends marked. The new mark; false when Tree does not hold FeedID.
bool ToggleRationFeed(THorse& Horse, TFeedList& Tree, int FeedID);
// The ration's feeds become the quick list's (amounts and prices along).
void ExchangeRationWithQuickList(THorse& Horse, TFeedList& Quick);
// Every feed of Source into the ration (a held feed takes only its price); Replace
// empties the ration first.
void TakeRationFeedsFrom(THorse& Horse, TFeedList& Source, bool Replace);
// The feed of FeedID leaves the ration; false when the ration does not hold it.
bool RemoveRationFeed(THorse& Horse, int FeedID);
// Every feed leaves the ration.
void ClearRation(THorse& Horse);
// Every amount of the ration becomes 0; the feeds stay.
void ClearRationAmounts(THorse& Horse);
// The stable's last selected diet becomes the ration, as far as the feed collection knows
// its feeds. False (nothing changed) without a stable or a diet.
bool UseLastSelectedDiet(THorse& Horse);

// ---- amounts

// FeedID gets Kilo kilograms; false when the ration or the working collection does not
// know the feed. An amount as it was changes nothing.
bool SetRationAmount(THorse& Horse, int FeedID, double Kilo);
// One spinner step on FeedID's amount (StepFeedAmount); false when the feed is unknown.
bool StepRationAmount(THorse& Horse, int FeedID, bool Up);
// The adviser's comments Lines added to the ration sheet's message; none adds nothing.
void AddRationComments(THorse& Horse, const QStringList& Lines);
void ClearRationComments(THorse& Horse);

// A grazing horse's pasture intake adjusted to the rest of the ration (JusterBeiteInntak);
// a missing pasture told to the user.
void AdjustGrazingPasture(THorse& Horse);

// ---- telling

// The views are told that Horse's ration changed.
void TellRationChanged(THorse& Horse);
