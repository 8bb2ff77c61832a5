// The ration requests of the server mirror and the horse's ration dictionary.
#include "register/mirror/uServerMirror.h"

#include "foundation/text/LineEnds.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListTexts.h"
#include "register/horse/uHorse.h"
#include "foundation/settings/uLogs.h"
#include "nutrition/feedlists/uRationPayload.h"
#include "foundation/server/uServerAddresses.h"
#include "register/mirror/uServerMirrorReaders.h"
#include "register/mirror/uServerMirrorTransport.h"
#include "register/stable/uStable.h"
#include "register/stable/uCommitScope.h"
#include "register/stable/uStableCollection.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QSet>

#include <algorithm>

namespace {

// The user ID that THorse's ration calls below pass on, read from the account on each call.
int RationUserID() { return UserAccount().UserID; }

// Empty when the horse has no feed list, so log lines can name the ration before that check is
// made.
QString RationName(const THorse& Horse) { return Horse.FeedList ? Horse.FeedList->FeedListName : QString(); }

QString InvalidAnswerMessage(const THorse& Horse)
{
    return RationCreateFailurePrefix(Horse) + KCRLF + TranslateText(QStringLiteral("InvalidResponseFromServerTxt"));
}

// For status 500 this gives the failure prefix, then ". [", the translated code word and " =
// 500]".
QString StatusMessage(const THorse& Horse, int Status)
{
    return RationCreateFailurePrefix(Horse) + QStringLiteral(". [") + TranslateText(QStringLiteral("CodeTxt")) +
           QStringLiteral(" = %1]").arg(Status);
}

void LogInvalidJson(const THorse& Horse)
{
    ServerLog(QStringLiteral("[CreateRation] ERROR  Horse=\"%1\"  Ugyldig JSON-respons").arg(Horse.Name()));
}

} // namespace

// Built only from translated texts and the horse's name; when the horse has no feed list this
// prefix is the whole error message.
QString RationCreateFailurePrefix(const THorse& Horse)
{
    return TranslateText(QStringLiteral("HorseTxt")) + QStringLiteral(": ") + Horse.Name() + QStringLiteral(". ") +
           TranslateText(QStringLiteral("CouldNotCreateTxt")) + u' ' + TranslateTextLowerFirst(QStringLiteral("RationTxt"));
}

// ---- requests ------------------------------------------------------------------------

TServerOperationResult TServerMirror::ServerCreateHorseRation(int RationUserID, THorse& Horse)
{
    // When offline, the result goes back exactly as Init left it, and no request is made.
    TServerOperationResult result;
    result.Init(seCreate);
    if (!ServerOnline())
        return result;
    if (!Horse.FeedList) {
        result.ErrorMessage = RationCreateFailurePrefix(Horse);
        return result;
    }
    // A create is sent once through MirrorSendOnce, not through the retrying routine.
    const TServerOutcome reply = MirrorSendOnce(QStringLiteral("POST"), CreateHorseRationURL(RationUserID, Horse.ServerID()),
                                              CreateRationPayload(*Horse.FeedList));
    result.StatusCode = reply.Status;
    // Only 202 counts as accepted here, so any other status, even 200 or 201, is an error, and the
    // reply text is logged.
    if (reply.Status != 202) {
        result.ErrorMessage = StatusMessage(Horse, reply.Status);
        ServerLog(QStringLiteral("[CreateRation] ERROR Horse=\"%1\"  Status=%2  Body=\"%3\"")
                      .arg(Horse.Name())
                      .arg(reply.Status)
                      .arg(TServerHttp::ReplyText(reply)));
        return result;
    }
    TMirrorCreateReply created;
    const bool readable = ReadMirrorCreateReply(reply.Body, created);
    // The invalid-JSON log line is written only for a body that is no object or has members of the
    // wrong kind; an object that just lacks an id still fails below, but without that line.
    if (!readable || !created.IsObject)
        LogInvalidJson(Horse);
    if (!readable || !created.HasID || created.ID <= 0) {
        result.ErrorMessage = InvalidAnswerMessage(Horse);
        return result;
    }
    result.Success = true;
    result.ServerID = created.ID;
    // The new ID is stored on the feed list; in this form ext_id is optional, and a missing one
    // leaves the feed list's external ID as it was.
    Horse.FeedList->SetServerID(created.ID);
    if (created.HasExtID)
        Horse.FeedList->SetExternalServerID(created.ExtID);
    ServerLog(QStringLiteral("[CreateRation] SUCCESS  Horse=\"%1\"  Ration=\"%2\"  ServerID=%3")
                  .arg(Horse.Name(), RationName(Horse))
                  .arg(created.ID));
    // A command stores the ration's ID before it ends; elsewhere the next save does.
    ServerTookChange(QStringLiteral("ServerCreateRation "), TUnscopedSave::ByCaller);
    return result;
}

// Unlike the form above, this one logs the attempt first, demands ext_id in the answer and returns
// the dictionary entry (date, name, external ID) instead of a status result; offline it returns
// nullptr with ErrorMessage left empty.
std::unique_ptr<TRationInfo> TServerMirror::ServerCreateHorseRation(int RationUserID, THorse& Horse, QString& ErrorMessage)
{
    ErrorMessage.clear();
    ServerLog(QStringLiteral("[Ration] CREATE POST  Horse=\"%1\" Name=\"%2\"").arg(Horse.Name(), RationName(Horse)));
    if (!ServerOnline()) {
        ServerLog(QStringLiteral("[Ration] CREATE SKIPPED – OFFLINE  Horse=\"%1\" Name=\"%2\"")
                      .arg(Horse.Name(), RationName(Horse)));
        return nullptr;
    }
    if (!Horse.FeedList) {
        ErrorMessage = RationCreateFailurePrefix(Horse);
        return nullptr;
    }
    TFeedList& ration = *Horse.FeedList;
    const TServerOutcome reply = MirrorSendOnce(QStringLiteral("POST"), CreateHorseRationURL(RationUserID, Horse.ServerID()),
                                              CreateRationPayload(ration));
    if (reply.Status != 202) {
        ErrorMessage = StatusMessage(Horse, reply.Status);
        ServerLog(QStringLiteral("[CreateRation] ERROR  Horse=\"%1\"  Status=%2  Body=\"%3\"")
                      .arg(Horse.Name())
                      .arg(reply.Status)
                      .arg(TServerHttp::ReplyText(reply)));
        return nullptr;
    }
    TMirrorCreateReply created;
    const bool readable = ReadMirrorCreateReply(reply.Body, created);
    // Here an unreadable answer and a non-object answer both log and set the error.
    if (!readable || !created.IsObject) {
        LogInvalidJson(Horse);
        ErrorMessage = InvalidAnswerMessage(Horse);
        return nullptr;
    }
    // An answer with a good id but no ext_id is refused, and then neither ID is stored on the
    // ration.
    if (!created.HasID || created.ID <= 0 || !created.HasExtID) {
        ErrorMessage = InvalidAnswerMessage(Horse);
        return nullptr;
    }
    ration.SetServerID(created.ID);
    ration.SetExternalServerID(created.ExtID);
    // The entry's date is the ration's last update, or today when that date is invalid.
    QDate date = ration.LastUpdated().date();
    if (!date.isValid())
        date = QDate::currentDate();
    ServerLog(QStringLiteral("[CreateRation] SUCCESS  Horse=\"%1\"  Ration=\"%2\"  ServerID=%3")
                  .arg(Horse.Name(), ration.FeedListName)
                  .arg(created.ID));
    ServerTookChange(QStringLiteral("ServerCreateRation "), TUnscopedSave::ByCaller);
    return std::make_unique<TRationInfo>(date, ration.FeedListName, created.ExtID);
}

// With RationID 0 or offline it returns false without a request. The PUT goes through the retrying
// routine, and only status 204 counts as success.
bool TServerMirror::ServerUpdateRation(int RationUserID, int RationID, TFeedList& FeedList)
{
    if (RationID == 0 || !ServerOnline())
        return false;
    const TServerOutcome reply = MirrorSendWithRetry(QStringLiteral("PUT"), UpdateHorseRationURL(RationUserID, RationID),
                                                   CreateRationPayload(FeedList));
    // The update changes nothing here: the user's file is written by the user's saves, not
    // with a window's unanswered changes in it.
    return reply.Status == 204;
}

// Checks existence with a full GET, so a non-200 status, an unreadable body or being offline all
// read as "not on the server".
bool TServerMirror::ServerHasRation(int RationUserID, int RationID)
{
    return ServerGetRation(RationUserID, RationID) != nullptr;
}

std::unique_ptr<TFeedList> TServerMirror::ServerGetRation(int RationUserID, int RationID)
{
    if (!ServerOnline())
        return nullptr;
    // Any status but 200 gives nullptr; the body is read with the requested RationID as the
    // ration's server ID.
    const TServerOutcome reply = MirrorSendWithRetry(QStringLiteral("GET"), GetHorseRationURL(RationUserID, RationID), QString());
    if (reply.Status != 200)
        return nullptr;
    return ReadMirrorRation(reply.Body, RationID);
}

// Returns 0 offline without a request, otherwise the raw status; THorse::ServerDeleteRation
// compares it to 204.
int TServerMirror::ServerDeleteRation(int RationUserID, int RationID)
{
    if (!ServerOnline())
        return 0;
    return MirrorSendWithRetry(QStringLiteral("DELETE"), DeleteHorseRationURL(RationUserID, RationID), QString()).Status;
}

// Appends to ServerNames without clearing it. If refreshing the dictionary fails (the horse has no
// server ID, or the GET fails), the names already in the horse's dictionary are appended anyway.
void TServerMirror::UpdateServerRationNames(THorse& Horse, QStringList& ServerNames)
{
    ServerLog(QStringLiteral("[RationName] FETCH SERVERNAMES  Horse=\"%1\"").arg(Horse.Name()));
    if (!ServerOnline()) {
        ServerLog(QStringLiteral("[RationName] OFFLINE – no server names fetched"));
        return;
    }
    Horse.ServerUpdateOfRationDictionary();
    for (const auto& entry : Horse.RationDictionary())
        ServerNames << entry.second->FName;
    ServerLog(QStringLiteral("[RationName] SERVERNAMES COUNT=%1").arg(ServerNames.size()));
}

// ---- the horse's rations -------------------------------------------------------------

TServerOperationResult THorse::ServerHorseRationCreate()
{
    // Offline, a fresh create result is returned without going through the stable collection.
    if (!ServerOnline()) {
        TServerOperationResult result;
        result.Init(seCreate);
        return result;
    }
    return GServerStableCollection().ServerCreateHorseRation(RationUserID(), *this);
}

// The outcome shows only in the logs and the dictionary. On success the new entry is stored; on
// failure a line naming the owner stable is logged, and the error log gets it only when an error
// text exists, which is not the case offline.
void THorse::CreateRationOnServer()
{
    const QString rationName = RationName(*this);
    ServerLog(QStringLiteral("[Ration] CREATE START  Horse=\"%1\" RationName=\"%2\"").arg(Name(), rationName));
    QString error;
    std::unique_ptr<TRationInfo> info = GServerStableCollection().ServerCreateHorseRation(RationUserID(), *this, error);
    if (info) {
        // The external ID is copied before info is moved into the dictionary, because info is
        // empty after the move.
        const QString ext = info->FExternalID;
        // A non-null info means the feed list existed and the create just set its ServerID, so the
        // entry is keyed by the new ration ID; an entry with the same key is replaced.
        FRationDictionary[FeedList->ServerID()] = std::move(info);
        ServerLog(QStringLiteral("[Ration] CREATE SUCCESS  Horse=\"%1\"  Name=\"%2\"  ExtID=\"%3\"")
                      .arg(Name(), rationName, ext));
        return;
    }
    const QString line = QStringLiteral("[Ration] CREATE FAILED  STABLE=\"%1\"  Horse=\"%2\"  Name=\"%3\"")
                             .arg(OwnerStablePtr ? OwnerStablePtr->Name() : QString(), Name(), rationName);
    ServerLog(line);
    if (!error.isEmpty())
        ErrorLog(line + KCRLF + error);
}

bool THorse::ServerUpdateRation(int RationID)
{
    // False with no feed list, and then no request is sent.
    return FeedList && GServerStableCollection().ServerUpdateRation(RationUserID(), RationID, *FeedList);
}

std::unique_ptr<TFeedList> THorse::ServerGetRation(int RationID)
{
    return GServerStableCollection().ServerGetRation(RationUserID(), RationID);
}

bool THorse::ServerDeleteRation(int RationID)
{
    // True only for 204; offline the mirror returns 0, which gives false.
    return GServerStableCollection().ServerDeleteRation(RationUserID(), RationID) == 204;
}

// Needs a horse with a positive server ID and a feed list. If the server still has the ration, it
// is updated and true is returned whatever the PUT answered. Otherwise a new ration is created: a
// ration ID of 12 that the GET no longer finds is replaced by the created ID, and true means the
// feed list now has a positive ID.
bool THorse::EnsureRationOnServer()
{
    if (FServerID <= 0 || !FeedList)
        return false;
    const int rationID = FeedList->ServerID();
    if (rationID > 0 && GServerStableCollection().ServerHasRation(RationUserID(), rationID)) {
        ServerUpdateRation(rationID);
        return true;
    }
    CreateRationOnServer();
    return FeedList->ServerID() > 0;
}

// Replaces the whole dictionary with copies of a freshly fetched horse's entries, since fetched is
// destroyed on return; on any failure the dictionary is left as it is.
bool THorse::ServerUpdateOfRationDictionary()
{
    if (FServerID <= 0)
        return false; // never on the server: nothing to ask
    const std::unique_ptr<THorse> fetched = GServerStableCollection().ServerGetHorse(RationUserID(), FServerID);
    if (!fetched)
        return false;
    FRationDictionary.clear();
    for (const auto& entry : fetched->RationDictionary())
        FRationDictionary[entry.first] = TRationInfo::CreateCopy(*entry.second);
    return true;
}

// Goes through the register mirror, not the stable collection.
void THorse::UpdateServerRationNames(QStringList& ServerNames) { RegisterServerMirror().UpdateServerRationNames(*this, ServerNames); }

// Returns the first entry in dictionary order whose name matches without regard to case (for
// example "winter" matches "Winter"), and 0 when none matches.
int THorse::GetRationID(const QString& RationName) const
{
    for (const auto& entry : FRationDictionary)
        if (entry.second->FName.compare(RationName, Qt::CaseInsensitive) == 0)
            return entry.first;
    return 0;
}

// Keeps the entry with the latest date; only a strictly later date replaces it, so among equal
// dates the first in dictionary order wins. An empty dictionary gives 0.
int THorse::GetLastServerRationCreationID() const
{
    int id = 0;
    QDate latest;
    for (const auto& entry : FRationDictionary)
        if (id == 0 || entry.second->FDate > latest) {
            id = entry.first;
            latest = entry.second->FDate;
        }
    return id;
}

// Lists entries in ascending date order. A date shared by n entries appears n times in dates, and
// each time the first entry with that date not yet listed is taken, so entries with equal dates
// follow dictionary order. IDs of 0 or less are left out.
void THorse::GetRationNameIDList(TNameIdPairList& List) const
{
    List.clear();
    QList<QDate> dates;
    for (const auto& entry : FRationDictionary)
        dates << entry.second->FDate;
    std::sort(dates.begin(), dates.end());
    QSet<int> listed;
    for (const QDate& date : dates)
        for (const auto& entry : FRationDictionary)
            if (entry.first > 0 && entry.second->FDate == date && !listed.contains(entry.first)) {
                listed.insert(entry.first);
                List << TNameIdPair{entry.second->FName, entry.first};
                break;
            }
}

// Each entry costs one ration GET; entries the server does not return, and all entries when
// offline, get only their heading line.
QString THorse::ReportRationDictionaryContent()
{
    QStringList lines;
    lines << TranslateText(QStringLiteral("OverViewTxt")) + QStringLiteral(": ") + TranslateText(QStringLiteral("RationsTxt"));
    lines << Name() + QStringLiteral(" [ID = %1]").arg(FServerID);
    lines << QStringLiteral("%1 ").arg(FRationDictionary.size()) + TranslateText(QStringLiteral("RationsTxt")) + u' ' +
                 TranslateTextLowerFirst(QStringLiteral("SavedTxt"));
    lines << QString();
    for (const auto& entry : FRationDictionary) {
        lines << TranslateText(QStringLiteral("RationTxt")) + QStringLiteral(" \"") + entry.second->FName +
                     QStringLiteral("\" [ID = %1] ").arg(entry.first) + DateToDMYSlash(entry.second->FDate);
        if (const std::unique_ptr<TFeedList> ration = ServerGetRation(entry.first))
            lines << ReportInfos(*ration);
    }
    return JoinCrLf(lines);
}
