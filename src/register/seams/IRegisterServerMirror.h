#pragma once
// What the register's stables, stable collection and horses (and the tree's command that
// moves a horse to another stable) ask of the server copy: creating and updating stables,
// horses and rations, a stable's published page, the names on the server. The server
// mirror fills it (IServerMirror.h).

#include "foundation/server/uServerBase.h"
#include "foundation/text/ComRut.h"

#include <QString>
#include <QStringList>

class THorse;
class TStable;

class IRegisterServerMirror {
public:
    virtual ~IRegisterServerMirror() = default;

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
};

// The registered mirror, else the server mirror. Never null.
IRegisterServerMirror& RegisterServerMirror();
