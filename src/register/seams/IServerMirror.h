#pragma once
// The server copy of the user's stables, horses and rations, as the register calls it.
// The default is the mirror that talks to the server (register/mirror/uServerMirror.h);
// tests register a fake (SetServerMirror).

#include "foundation/server/uServerBase.h"
#include "foundation/text/ComRut.h"

#include <QString>
#include <QStringList>

class THorse;
class TStable;

class IServerMirror {
public:
    virtual ~IServerMirror() = default;

    // Creates Stable on the server for UserID; on success Stable's server IDs are set.
    virtual TServerOperationResult ServerCreateStable(int UserID, TStable& Stable) = 0;
    // Sends Stable's payload to the server copy StableID; true on success.
    virtual bool ServerUpdateStable(int UserID, int StableID, TStable& Stable) = 0;
    // Posts HTMLReport as Stable's public page; 201 on success, 0 otherwise.
    virtual int ServerPostStableHTMLReport(TStable& Stable, const QString& HTMLReport) = 0;
    // Adds the names of the user's stables on the server to ServerNames.
    virtual void ServerGetListOfStableNames(int UserID, QStringList& ServerNames) = 0;
    // The user's stables on the server by name and ID; IDList is cleared first; false
    // when the list could not be read (offline included).
    virtual bool ServerGetListOfStables(int UserID, TNameIdPairList& IDList) = 0;
    // Replaces ServerNames by the active horses of Stable's server copy; unchanged when
    // the copy cannot be read.
    virtual void ServerGetListOfHorseNames(int UserID, TStable& Stable, QStringList& ServerNames) = 0;
    // Creates Horse on the server under Stable; on success the horse's server IDs are set.
    virtual TServerOperationResult ServerCreateHorse(int UserID, TStable& Stable, THorse& Horse) = 0;
    // Creates Horse's ration on the server.
    virtual TServerOperationResult ServerCreateHorseRation(int UserID, THorse& Horse) = 0;
    // Adds the names of Horse's rations on the server to ServerNames.
    virtual void UpdateServerRationNames(THorse& Horse, QStringList& ServerNames) = 0;

    // ---- checks, registration and deletes behind the main window's tree; the
    // stand-alone answers here are those of an offline server (nothing is sent)
    // Whether the server knows stable StableID of UserID; Status is the answer's HTTP
    // status (200 known, 404 not known), -1 for a failed exchange, 0 when nothing was sent.
    virtual bool ServerHasStable(int UserID, int StableID, int& Status)
    {
        (void)UserID;
        (void)StableID;
        Status = 0;
        return false;
    }
    virtual bool ServerHasHorse(int UserID, int HorseID, int& Status)
    {
        (void)UserID;
        (void)HorseID;
        Status = 0;
        return false;
    }
    // Creates Horse on the server (its stable first when that has no server ID) with its
    // ration; the error texts go to ErrorList.
    virtual void RegisterHorseOnServer(THorse& Horse, QStringList& ErrorList) { (void)Horse, (void)ErrorList; }
    // Replaces Horse's ration records by those of its server copy; true when the server's
    // horse came back (false leaves the records as they were).
    virtual bool ServerUpdateOfRationDictionary(THorse& Horse) { return (void)Horse, false; }
    // Deletes the server copies of Stable (its horses and rations go with it) and Horse.
    virtual bool ServerDeleteStable(int UserID, TStable& Stable) { return (void)UserID, (void)Stable, false; }
    // Status: the DELETE's status (204 deleted), -1 for a failed exchange, 0 when nothing
    // was sent.
    virtual bool ServerDeleteHorse(int UserID, THorse& Horse, int& Status)
    {
        (void)UserID;
        (void)Horse;
        Status = 0;
        return false;
    }
    bool ServerDeleteHorse(int UserID, THorse& Horse)
    {
        int status = 0;
        return ServerDeleteHorse(UserID, Horse, status);
    }
};

// The registered mirror, else the server mirror. Never null. (uServerMirror.cpp, beside
// the server mirror.)
IServerMirror& ServerMirror();
// The registered mirror; null when none is registered.
IServerMirror* RegisteredServerMirror();
// Registers Mirror (not owned); nullptr goes back to the server mirror.
void SetServerMirror(IServerMirror* Mirror);
