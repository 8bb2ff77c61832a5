// The stable collection's operations on the server copy that IServerMirror does not carry.
#include "register/mirror/uServerMirror.h"

#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

// Each method here passes its arguments to a mirror and returns the answer as it comes. Most use
// DefaultServerMirror(); the creates that return TServerOperationResult use
// RegisterServerMirror(), and ServerHasHorse uses TreeServerMirror().
std::unique_ptr<TStable> TStableCollection::ServerGetStable(int UserID, int StableID)
{
    return DefaultServerMirror().ServerGetStable(UserID, StableID);
}

bool TStableCollection::ServerHasStable(int UserID, int StableServerID)
{
    return DefaultServerMirror().ServerHasStable(UserID, StableServerID);
}

bool TStableCollection::ServerGetListOfStables(int UserID, TNameIdPairList& IDList)
{
    return DefaultServerMirror().ServerGetListOfStables(UserID, IDList);
}

bool TStableCollection::ServerDeleteStable(int UserID, int StableServerID)
{
    return DefaultServerMirror().ServerDeleteStable(UserID, StableServerID);
}

bool TStableCollection::ServerDeleteAllStables(int UserID) { return DefaultServerMirror().ServerDeleteAllStables(UserID); }

TServerOperationResult TStableCollection::ServerCreateHorse(int UserID, TStable& Stable, THorse& Horse)
{
    // Goes through RegisterServerMirror, not the default mirror used by the other horse calls.
    return RegisterServerMirror().ServerCreateHorse(UserID, Stable, Horse);
}

int TStableCollection::ServerUpdateHorse(int UserID, int HorseID, THorse& Horse)
{
    return DefaultServerMirror().ServerUpdateHorse(UserID, HorseID, Horse);
}

std::unique_ptr<THorse> TStableCollection::ServerGetHorse(int UserID, int HorseID)
{
    return DefaultServerMirror().ServerGetHorse(UserID, HorseID);
}

bool TStableCollection::ServerHasHorse(int UserID, int HorseID)
{
    // The status filled in by TreeServerMirror is dropped, and callers get only yes or no.
    int status = 0;
    return TreeServerMirror().ServerHasHorse(UserID, HorseID, status);
}

int TStableCollection::ServerDeleteHorse(int UserID, int HorseID)
{
    return DefaultServerMirror().ServerDeleteHorse(UserID, HorseID);
}

TServerOperationResult TStableCollection::ServerCreateHorseRation(int UserID, THorse& Horse)
{
    // The create that returns a status result goes through RegisterServerMirror, while the
    // overload below, which returns the dictionary entry, uses the default mirror.
    return RegisterServerMirror().ServerCreateHorseRation(UserID, Horse);
}

std::unique_ptr<TRationInfo> TStableCollection::ServerCreateHorseRation(int UserID, THorse& Horse, QString& ErrorMessage)
{
    return DefaultServerMirror().ServerCreateHorseRation(UserID, Horse, ErrorMessage);
}

bool TStableCollection::ServerUpdateRation(int UserID, int RationID, TFeedList& FeedList)
{
    return DefaultServerMirror().ServerUpdateRation(UserID, RationID, FeedList);
}

bool TStableCollection::ServerHasRation(int UserID, int RationID)
{
    return DefaultServerMirror().ServerHasRation(UserID, RationID);
}

std::unique_ptr<TFeedList> TStableCollection::ServerGetRation(int UserID, int RationID)
{
    return DefaultServerMirror().ServerGetRation(UserID, RationID);
}

// Returns the raw HTTP status; THorse::ServerDeleteRation turns it into a bool by checking for
// 204.
int TStableCollection::ServerDeleteRation(int UserID, int RationID)
{
    return DefaultServerMirror().ServerDeleteRation(UserID, RationID);
}

int TStableCollection::ServerPostHorseHTMLReport(THorse& Horse, const QString& HTMLReport)
{
    // Returns the raw status; THorse::PostMobileSingleHorseHtml counts only 201 as posted.
    return DefaultServerMirror().ServerPostHorseHTMLReport(Horse, HTMLReport);
}
