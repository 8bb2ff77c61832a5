#pragma once
// The stable window's feed-list and preselection pages without their widgets: the
// stable feed list's prices copied into the horses' rations, the update line of the
// information page, the quick feed list the stable works with and the breed preselected
// for its new horses.

#include <QString>
#include <QStringList>

class TBreed;
class TFeedList;
class TFeedListCollection;
class TStable;

// Every active horse's ration takes the stable feed list's price of each feed both hold,
// unless that price is 0; feeds the stable list lacks keep theirs. Answers the number of
// horses whose ration was looked at. A horse's open window keeps the prices through its
// "No".
int SyncStableFeedPrices(TStable& Stable);
// The stable feed list made complete and opened in its window.
void ShowStableFeedList(TStable& Stable);
// The stable feed list's window opened on its new-feed page.
void NewStableFeed(TStable& Stable);
// "UpdatedTxt: <date of the stable feed list's last update>", followed by the
// preselected breed when there is one.
QString StableFeedListUpdateText(const TStable& Stable);

// ---- quick feed list -----------------------------------------------------------------------

// The user's quick feed lists; null before start-up loads them.
TFeedListCollection* UserQuickFeedLists();
// The names of the user's quick feed lists, in the collection's order.
QStringList QuickFeedListNames();
// The stable's quick list when the user's collection still holds it; null otherwise.
const TFeedList* StableQuickFeedListSource(const TStable& Stable);
// The stable works with no quick list any more.
void DeselectStableQuickFeedList(TStable& Stable);
// The label of the quick list page: the list used, "not selected" while the user has
// lists, "missing" when he has none.
QString SelectedQuickListText(const TStable& Stable);
// The feed names of the user's list Name, by feed type and then name; empty for none.
QStringList QuickFeedListFeedNames(const QString& Name);

// ---- breed preselection ----------------------------------------------------------------------

// The breed of that global name among the standard breeds first, then the user's; null
// for an empty or unknown name.
TBreed* BreedOfGlobalName(const QString& GlobalName);
// The breed whose global name the stable keeps, among the standard breeds first, then the
// user's; null when the name is empty or unknown.
TBreed* PreselectedStableBreed(const TStable& Stable);
// The breed named CountryName (in the active country) among the user's breeds (User) or
// the standard ones becomes the stable's preselection. Null (nothing changed) when none
// has that name.
TBreed* PreselectStableBreed(TStable& Stable, const QString& CountryName, bool User);
// The label of the breed page: stable name, the heading and the breed's name, or five
// hyphens without one.
QString PreselectedBreedLabel(const TStable& Stable, const TBreed* Breed);
