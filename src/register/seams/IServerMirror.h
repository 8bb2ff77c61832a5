#pragma once
// The server copy of the user's stables, horses and rations, as the register calls it.
// The default is the mirror that talks to the server (uServerMirror.h); tests register a
// fake (SetServerMirror).

#include "uServerBase.h"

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
IServerMirror& ServerMirror();
// Registers Mirror (not owned); nullptr goes back to the server mirror.
void SetServerMirror(IServerMirror* Mirror);
