// The horse requests of the server mirror and the horse's own server operations.
#include "register/mirror/uServerMirror.h"

#include "foundation/text/ComRut.h"
#include "register/seams/IMainWindowMessages.h"
#include "foundation/text/LineEnds.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "foundation/text/uJsonRoutines.h"
#include "foundation/settings/uLogs.h"
#include "foundation/text/uNameRoutines.h"
#include "foundation/server/uServerAddresses.h"
#include "register/mirror/uServerMirrorReaders.h"
#include "register/mirror/uServerMirrorTransport.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uCommitScope.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <cmath>

namespace {

QString MirrorJsonNumber(double Value)
{
    return std::isfinite(Value) ? QString::number(Value, 'g', 15) : QStringLiteral("0");
}

// "ErrorTxt updateTxt <name> [ID = n]" CR LF "[CodeTxt = status] ContactLynvaleForHelpTxt".
QString HorseFailureMessage(const THorse& Horse, const QString& Action, int Status)
{
    return TranslateText(QStringLiteral("ErrorTxt")) + u' ' + TranslateTextLowerFirst(Action) + u' ' + Horse.Name() +
           QStringLiteral(" [ID = %1]").arg(Horse.ServerID()) + KCRLF + u'[' + TranslateText(QStringLiteral("CodeTxt")) +
           QStringLiteral(" = %1] ").arg(Status) + TranslateText(QStringLiteral("ContactLynvaleForHelpTxt"));
}

int UserID() { return UserAccount().UserID; }

} // namespace

// ---- requests ------------------------------------------------------------------------

TServerOperationResult TServerMirror::ServerCreateHorse(int UserID, TStable& Stable, THorse& Horse)
{
    TServerOperationResult result;
    result.Init(seCreate);
    if (!ServerOnline()) {
        result.StatusCode = -1;
        return result;
    }
    const QString ownName = Horse.Name();
    QString nameToSend = ownName;
    for (int post = 1;; ++post) {
        Horse.SetName(nameToSend);
        const TServerOutcome reply =
            MirrorSendOnce(QStringLiteral("POST"), CreateHorseURL(UserID, Stable.ServerID()), Horse.ServerPayload());
        result.StatusCode = reply.Status;
        if (reply.Failure == TServerFailure::LocalFailure)
            result.ErrorMessage = ServerFailureReason(reply);
        const auto failed = [&] {
            ServerLog(QStringLiteral("[CreateHorse] ERROR  \"%1\"  Status=%2  Body=\"%3\"")
                          .arg(nameToSend)
                          .arg(reply.Status)
                          .arg(TServerHttp::ReplyText(reply)));
            // The server never stored the name tried: the horse keeps its own.
            Horse.SetName(ownName);
        };
        if (reply.Status >= 200 && reply.Status <= 299) {
            TMirrorCreateReply created;
            if (!ReadMirrorCreateReply(reply.Body, created) || !created.HasID || created.ID <= 0) {
                result.ErrorMessage = TranslateText(QStringLiteral("InvalidResponseFromServerTxt"));
                failed();
                return result;
            }
            result.Success = true;
            result.ServerID = created.ID;
            Horse.SetServerID(created.ID);
            if (created.HasExtID)
                Horse.SetExternalServerID(created.ExtID);
            ServerTookChange(QStringLiteral("ServerCreateHorse "), TUnscopedSave::Soon);
            ServerLog(QStringLiteral("[CreateHorse] SUCCESS  \"%1\"  ServerID=%2").arg(nameToSend).arg(created.ID));
            if (nameToSend != ownName)
                MainWindowMessages().ShowInfoToUser(TranslateText(QStringLiteral("HorseTxt")) + QStringLiteral(" \"") +
                                                    ownName + QStringLiteral("\" ") +
                                                    TranslateTextLowerFirst(QStringLiteral("RenamedToTxt")) +
                                                    QStringLiteral(" \"") + nameToSend + u'"');
            return result;
        }
        if (reply.Status != 409) {
            failed();
            return result;
        }
        ServerLog(QStringLiteral("[CreateHorse] NAME CONFLICT  \"%1\"").arg(nameToSend));
        if (post >= 2) {
            ServerLog(QStringLiteral("[CreateHorse] ERROR  Too many name conflicts for \"%1\"").arg(ownName));
            Horse.SetName(ownName);
            return result;
        }
        const QStringList local = Stable.TotalHorseNameList();
        QStringList server;
        GServerStableCollection().ServerGetListOfHorseNames(UserID, Stable, server);
        const QString newName = GetUniqueName(ownName, &local, &server);
        ServerLog(QStringLiteral("[CreateHorse] RENAMED  \"%1\" → \"%2\"").arg(nameToSend, newName));
        nameToSend = newName;
    }
}

int TServerMirror::ServerUpdateHorse(int UserID, int HorseID, THorse& Horse)
{
    if (!ServerOnline())
        return 0;
    const QString body = QStringLiteral("{\"name\" : ") + JsonQuote(Horse.Name()) + u'}';
    const TServerOutcome reply = MirrorSendWithRetry(QStringLiteral("PUT"), UpdateHorseURL(UserID, HorseID), body);
    if (reply.Status == 204)
        ServerTookChange(QStringLiteral("ServerUpdateHorse "), TUnscopedSave::Now);
    return reply.Status;
}

namespace {

std::unique_ptr<THorse> GetHorseWithStatus(int UserID, int HorseID, int& Status)
{
    Status = 0;
    if (!ServerOnline())
        return nullptr;
    const TServerOutcome reply = MirrorSendWithRetry(QStringLiteral("GET"), GetHorseURL(UserID, HorseID), QString());
    Status = reply.Status;
    if (reply.Status != 200)
        return nullptr;
    return ReadMirrorHorse(reply.Body);
}

}

std::unique_ptr<THorse> TServerMirror::ServerGetHorse(int UserID, int HorseID)
{
    int status = 0;
    return GetHorseWithStatus(UserID, HorseID, status);
}

bool TServerMirror::ServerHasHorse(int UserID, int HorseID)
{
    return ServerGetHorse(UserID, HorseID) != nullptr;
}

bool TServerMirror::ServerHasHorse(int UserID, int HorseID, int& Status)
{
    return GetHorseWithStatus(UserID, HorseID, Status) != nullptr;
}

void TServerMirror::RegisterHorseOnServer(THorse& Horse, QStringList& ErrorList) { Horse.RegisterHorseOnServer(ErrorList); }

bool TServerMirror::ServerUpdateOfRationDictionary(THorse& Horse) { return Horse.ServerUpdateOfRationDictionary(); }

bool TServerMirror::ServerDeleteHorse(int UserID, THorse& Horse, int& Status)
{
    Status = Horse.ServerID() > 0 ? ServerDeleteHorse(UserID, Horse.ServerID()) : 0;
    return Status == 204;
}

int TServerMirror::ServerDeleteHorse(int UserID, int HorseID)
{
    if (!ServerOnline())
        return 0;
    const int status = MirrorSendWithRetry(QStringLiteral("DELETE"), DeleteHorseURL(UserID, HorseID), QString()).Status;
    if (status == 204)
        ServerTookChange(QStringLiteral("ServerDeleteHorse "), TUnscopedSave::ByCaller);
    return status;
}

// ---- the horse's payload -------------------------------------------------------------

QString THorse::ServerMealsPayload() const
{
    QStringList items;
    for (int i = 0; i < MealHours.size(); ++i) {
        bool ok = false;
        const int seconds = MealHours.at(i).trimmed().toInt(&ok);
        items << QStringLiteral("{\"index\":%1,\"seconds\":%2}").arg(i + 1).arg(ok ? seconds : 0);
    }
    return u'[' + items.join(u',') + u']';
}

QString THorse::ServerBodyWeightPayload() const
{
    QStringList items;
    for (int i = 0; i < BodyWeights.Count(); ++i) {
        const TWeight* w = BodyWeights.GetWeight(i);
        items << QStringLiteral("{\"date\":") + JsonQuote(DateToYMD(DelphiSerialToDate(w->Date)), TJsonEscaping::Ascii) +
                     QStringLiteral(",\"weight\":") + MirrorJsonNumber(w->Weight) + u'}';
    }
    return u'[' + items.join(u',') + u']';
}

QString THorse::ServerPayload() const
{
    return QStringLiteral("{\"name\":") + JsonQuote(Name(), TJsonEscaping::Ascii) + QStringLiteral(",\"gender\":") +
           JsonQuote(Data.Sex == seMale ? QStringLiteral("M") : QStringLiteral("F"), TJsonEscaping::Ascii) +
           QStringLiteral(",\"date_of_birth\":") + JsonQuote(DateToYMD(Data.BirthDate), TJsonEscaping::Ascii) +
           QStringLiteral(",\"breed_id\":") + QString::number(BreedID) + QStringLiteral(",\"meal_hours\":") +
           ServerMealsPayload() + QStringLiteral(",\"weight_list\":") + ServerBodyWeightPayload() + u'}';
}

// ---- the horse's operations ----------------------------------------------------------

TServerOperationResult THorse::ServerCreate(int StableServerID)
{
    (void)StableServerID; // the owner stable's current ID goes into the path
    TServerOperationResult result;
    result.Init(seCreate);
    if (!ServerOnline() || !OwnerStablePtr)
        return result;
    return GServerStableCollection().ServerCreateHorse(UserID(), *OwnerStablePtr, *this);
}

void THorse::ServerUpdateHorse()
{
    const int status = GServerStableCollection().ServerUpdateHorse(UserID(), FServerID, *this);
    if (status != 204)
        UserNotifier().ShowMessage(HorseFailureMessage(*this, QStringLiteral("UpdateTxt"), status));
}

void THorse::ServerDelete()
{
    int status = 0;
    if (FServerID <= 0 || !TreeServerMirror().ServerHasHorse(UserID(), FServerID, status))
        return;
    if (!TreeServerMirror().ServerDeleteHorse(UserID(), *this, status))
        UserNotifier().ShowMessage(HorseFailureMessage(*this, QStringLiteral("DeleteTxt"), status));
}

std::unique_ptr<THorse> THorse::ServerGetHorse(int HorseID)
{
    return GServerStableCollection().ServerGetHorse(UserID(), HorseID);
}

bool THorse::AdoptServerCopyByName()
{
    if (FServerID > 0 || !OwnerStablePtr || OwnerStablePtr->ServerID() <= 0 || !ServerOnline())
        return false;
    const TStable& stable = *OwnerStablePtr;
    const std::unique_ptr<TStable> server = DefaultServerMirror().ServerGetStable(UserID(), stable.ServerID());
    const THorse* same = server ? server->GetHorse(Name()) : nullptr;
    if (!same || same->ServerID() <= 0)
        return false;
    for (const QString& name : stable.TotalHorseNameList())
        if (const THorse* local = stable.GetHorse(name); local && local != this && local->ServerID() == same->ServerID())
            return false;
    FServerID = same->ServerID();
    ServerLog(QStringLiteral("[CreateHorse] FOUND  \"%1\"  ServerID=%2").arg(Name()).arg(FServerID));
    return true;
}

void THorse::RegisterHorseOnServer(QStringList& ErrorList)
{
    if (!ServerOnline() || !OwnerStablePtr)
        return;
    TStable& stable = *OwnerStablePtr;
    if (stable.ServerID() > 0) {
        // Only a server that says it lacks the stable makes it new; a failed question
        // must not cost the stable its server ID.
        const int status = DefaultServerMirror().ServerStableStatus(UserID(), stable.ServerID());
        if (status == 404)
            stable.SetServerID(0);
        else if (status != 200) {
            ErrorList << QStringLiteral("Stable \"%1\": [%2 = %3]")
                             .arg(stable.Name(), TranslateText(QStringLiteral("CodeTxt")))
                             .arg(status);
            return;
        }
    }
    if (stable.ServerID() == 0) {
        const TServerOperationResult created = stable.ServerCreate();
        if (!created.Success) {
            ErrorList << QStringLiteral("Stable \"%1\": %2").arg(stable.Name(), created.ErrorMessage);
            return;
        }
        stable.SetServerID(created.ServerID);
    }
    if (FServerID != 0 || AdoptServerCopyByName())
        return;
    if (FeedList && !FeedList->LastUpdated().isValid())
        FeedList->SetLastUpdated(ClockNow());
    const TServerOperationResult created = ServerCreate(stable.ServerID());
    if (!created.Success) {
        ErrorList << QStringLiteral("Stable \"%1\", Horse \"%2\": %3").arg(stable.Name(), Name(), created.ErrorMessage);
        return;
    }
    FServerID = created.ServerID;
    CreateRationOnServer();
}
