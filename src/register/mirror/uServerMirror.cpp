// The stable requests of the server mirror and the published pages.
#include "uServerMirror.h"
#include "foundation/settings/UserAccount.h"

#include "register/horse/uHorse.h"
#include "foundation/settings/uLogs.h"
#include "foundation/server/uServerAddresses.h"
#include "register/mirror/uServerMirrorReaders.h"
#include "register/mirror/uServerMirrorTransport.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uCommitScope.h"
#include "foundation/translation/uTranslationOrganizor.h"

TServerMirror& DefaultServerMirror()
{
    static TServerMirror mirror;
    return mirror;
}

IServerMirror& ServerMirror()
{
    IServerMirror* mirror = RegisteredServerMirror();
    return mirror ? *mirror : DefaultServerMirror();
}

IRegisterServerMirror& RegisterServerMirror() { return ServerMirror(); }

ITreeServerMirror& TreeServerMirror() { return ServerMirror(); }

// ---- stables -------------------------------------------------------------------------

TServerOperationResult TServerMirror::ServerCreateStable(int UserID, TStable& Stable)
{
    TServerOperationResult result;
    result.Init(seCreate);
    if (!ServerOnline()) {
        result.StatusCode = -1;
        return result;
    }
    const TServerOutcome reply = MirrorSendOnce(QStringLiteral("POST"), CreateStableURL(UserID), Stable.ServerPayload());
    result.StatusCode = reply.Status;
    if (reply.Failure == TServerFailure::LocalFailure)
        result.ErrorMessage = ServerFailureReason(reply);
    const auto logError = [&] {
        ServerLog(QStringLiteral("[CreateStable] ERROR , Status =  ") + QString::number(reply.Status) +
                  QStringLiteral(" Body = ") + TServerHttp::ReplyText(reply));
    };
    if (reply.Status == 409 && Stable.ServerID() <= 0) {
        // The server has a stable of exactly this name: this one lost its ID here (a
        // restored backup) and takes the server's again, never registered twice.
        TNameIdPairList pairs;
        if (ServerGetListOfStables(UserID, pairs))
            for (const TNameIdPair& pair : pairs)
                if (pair.Name == Stable.Name() && pair.ID > 0) {
                    result.Success = true;
                    result.ServerID = pair.ID;
                    Stable.SetServerID(pair.ID);
                    ServerLog(QStringLiteral("[CreateStable] FOUND  \"%1\"  ServerID=%2").arg(Stable.Name()).arg(pair.ID));
                    ServerTookChange(QStringLiteral("ServerCreateStable "), TUnscopedSave::Soon);
                    return result;
                }
    }
    if (reply.Status < 200 || reply.Status > 299) {
        logError();
        return result;
    }
    TMirrorCreateReply created;
    if (!ReadMirrorCreateReply(reply.Body, created) || !created.HasID || created.ID <= 0) {
        // Taken as success without an ID, every later registration would create it again.
        result.ErrorMessage = TranslateText(QStringLiteral("InvalidResponseFromServerTxt"));
        logError();
        return result;
    }
    result.Success = true;
    result.ServerID = created.ID;
    Stable.SetServerID(created.ID);
    if (created.HasExtID)
        Stable.SetExternalServerID(created.ExtID);
    ServerLog(QStringLiteral("[CreateStable] SUCCESS  \"%1\"  ServerID=%2").arg(Stable.Name()).arg(created.ID));
    ServerTookChange(QStringLiteral("ServerCreateStable "), TUnscopedSave::Soon);
    return result;
}

bool TServerMirror::ServerUpdateStable(int UserID, int StableID, TStable& Stable)
{
    if (!ServerOnline())
        return false;
    const TServerOutcome reply =
        MirrorSendWithRetry(QStringLiteral("PUT"), UpdateStableURL(UserID, StableID), Stable.ServerPayload());
    if (reply.Status != 204)
        return false;
    ServerTookChange(QStringLiteral("ServerUpdateStable "), TUnscopedSave::Now);
    return true;
}

namespace {

std::unique_ptr<TStable> GetStableWithStatus(int UserID, int StableID, int& Status)
{
    Status = 0;
    if (!ServerOnline())
        return nullptr;
    const TServerOutcome reply = MirrorSendWithRetry(QStringLiteral("GET"), GetStableURL(UserID, StableID), QString());
    Status = reply.Status;
    if (reply.Status != 200)
        return nullptr;
    return ReadMirrorStable(reply.Body);
}

}

std::unique_ptr<TStable> TServerMirror::ServerGetStable(int UserID, int StableID)
{
    int status = 0;
    return GetStableWithStatus(UserID, StableID, status);
}

bool TServerMirror::ServerHasStable(int UserID, int StableServerID)
{
    // A readable answer only: a cut one proves nothing.
    return ServerGetStable(UserID, StableServerID) != nullptr;
}

bool TServerMirror::ServerHasStable(int UserID, int StableID, int& Status)
{
    return GetStableWithStatus(UserID, StableID, Status) != nullptr;
}

bool TServerMirror::ServerDeleteStable(int UserID, TStable& Stable)
{
    return Stable.ServerID() > 0 && ServerDeleteStable(UserID, Stable.ServerID());
}

int TServerMirror::ServerStableStatus(int UserID, int StableServerID)
{
    if (!ServerOnline())
        return 0;
    return MirrorSendWithRetry(QStringLiteral("GET"), GetStableURL(UserID, StableServerID), QString()).Status;
}

bool TServerMirror::ServerGetListOfStables(int UserID, TNameIdPairList& IDList)
{
    IDList.clear();
    if (!ServerOnline())
        return false;
    const TServerOutcome reply = MirrorSendWithRetry(QStringLiteral("GET"), StableListURL(UserID), QString());
    return reply.Status == 200 && ReadMirrorStableList(reply.Body, IDList);
}

void TServerMirror::ServerGetListOfStableNames(int UserID, QStringList& ServerNames)
{
    TNameIdPairList pairs;
    if (!ServerGetListOfStables(UserID, pairs))
        return;
    for (const TNameIdPair& pair : pairs)
        ServerNames << pair.Name;
}

void TServerMirror::ServerGetListOfHorseNames(int UserID, TStable& Stable, QStringList& ServerNames)
{
    const std::unique_ptr<TStable> fetched = ServerGetStable(UserID, Stable.ServerID());
    if (fetched)
        ServerNames = fetched->ActiveHorseList();
}

bool TServerMirror::ServerDeleteStable(int UserID, int StableServerID)
{
    if (!ServerOnline())
        return false;
    if (MirrorSendWithRetry(QStringLiteral("DELETE"), DeleteStableURL(UserID, StableServerID), QString()).Status != 204)
        return false;
    ServerTookChange(QStringLiteral("ServerDeleteStable "), TUnscopedSave::ByCaller);
    return true;
}

bool TServerMirror::ServerDeleteAllStables(int UserID)
{
    TNameIdPairList pairs;
    if (!ServerGetListOfStables(UserID, pairs))
        return false;
    for (const TNameIdPair& pair : pairs)
        ServerDeleteStable(UserID, pair.ID);
    // Only a list that was read and is empty shows that every stable went.
    return ServerGetListOfStables(UserID, pairs) && pairs.isEmpty();
}

// ---- published pages -----------------------------------------------------------------

namespace {

int PostPage(const QString& ExternalID, const QString& Url, const QString& HTMLReport)
{
    if (!ServerOnline() || ExternalID.isEmpty())
        return 0;
    // The owner's token goes along, so that only the owner replaces a published page.
    const QString owned = PageOwnerURL(Url, UserAccount().UserID);
    return MirrorSendWithRetry(QStringLiteral("POST"), owned, HTMLReport, KMirrorPage).Status == 201 ? 201 : 0;
}

}

int TServerMirror::ServerPostStableHTMLReport(TStable& Stable, const QString& HTMLReport)
{
    return PostPage(Stable.ExternalServerID(), StableStaticURL(Stable.ExternalServerID()), HTMLReport);
}

int TServerMirror::ServerPostHorseHTMLReport(THorse& Horse, const QString& HTMLReport)
{
    return PostPage(Horse.ExternalServerID(), HorseStaticURL(Horse.ExternalServerID()), HTMLReport);
}
