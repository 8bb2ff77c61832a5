#pragma once
// The server's copy of the user's stables, horses and rations: every request of it and
// the default server mirror (ServerMirror()). A create is one request; every other call
// goes through the retrying routine with the main window's retry indicator shown while it
// waits. Nothing is sent while the program works offline; each operation then gives its
// offline result. An answer that cannot be read is a failed operation.
//
// The register calls these through TStableCollection (on GServerStableCollection()) and
// THorse; the operations of IServerMirror go through RegisterServerMirror() and
// TreeServerMirror(), so tests can put a fake in their place.

#include "foundation/text/ComRut.h"
#include "register/seams/IServerMirror.h"
#include "foundation/server/uServerBase.h"

#include <QString>
#include <QStringList>

#include <memory>

class TFeedList;
class THorse;
class TRationInfo;
class TStable;

class TServerMirror final : public IServerMirror {
public:
    // ---- stables
    TServerOperationResult ServerCreateStable(int UserID, TStable& Stable) override;
    bool ServerUpdateStable(int UserID, int StableID, TStable& Stable) override;
    std::unique_ptr<TStable> ServerGetStable(int UserID, int StableID);
    bool ServerHasStable(int UserID, int StableServerID);
    // The status of the stable's GET (0 offline, -1 no answer).
    int ServerStableStatus(int UserID, int StableServerID);
    // IDList is cleared first; false when the list could not be read (offline included).
    bool ServerGetListOfStables(int UserID, TNameIdPairList& IDList) override;
    void ServerGetListOfStableNames(int UserID, QStringList& ServerNames) override;
    void ServerGetListOfHorseNames(int UserID, TStable& Stable, QStringList& ServerNames) override;
    bool ServerDeleteStable(int UserID, int StableServerID);
    bool ServerDeleteAllStables(int UserID);

    // ---- horses
    TServerOperationResult ServerCreateHorse(int UserID, TStable& Stable, THorse& Horse) override;
    int ServerUpdateHorse(int UserID, int HorseID, THorse& Horse);
    std::unique_ptr<THorse> ServerGetHorse(int UserID, int HorseID);
    bool ServerHasHorse(int UserID, int HorseID);
    int ServerDeleteHorse(int UserID, int HorseID);

    // ---- rations
    TServerOperationResult ServerCreateHorseRation(int UserID, THorse& Horse) override;
    std::unique_ptr<TRationInfo> ServerCreateHorseRation(int UserID, THorse& Horse, QString& ErrorMessage);
    bool ServerUpdateRation(int UserID, int RationID, TFeedList& FeedList);
    bool ServerHasRation(int UserID, int RationID);
    std::unique_ptr<TFeedList> ServerGetRation(int UserID, int RationID);
    int ServerDeleteRation(int UserID, int RationID);
    void UpdateServerRationNames(THorse& Horse, QStringList& ServerNames) override;

    // ---- published pages: 201 when the server took the page, else 0
    int ServerPostStableHTMLReport(TStable& Stable, const QString& HTMLReport) override;
    int ServerPostHorseHTMLReport(THorse& Horse, const QString& HTMLReport);

    // ---- the main window tree's checks, registration and deletes
    // Status: the GET's status (0 offline, -1 no answer); true only for a readable 200.
    bool ServerHasStable(int UserID, int StableID, int& Status) override;
    bool ServerHasHorse(int UserID, int HorseID, int& Status) override;
    void RegisterHorseOnServer(THorse& Horse, QStringList& ErrorList) override;
    bool ServerUpdateOfRationDictionary(THorse& Horse) override;
    bool ServerDeleteStable(int UserID, TStable& Stable) override;
    using ITreeServerMirror::ServerDeleteHorse;
    bool ServerDeleteHorse(int UserID, THorse& Horse, int& Status) override;
};

// The mirror that talks to the server (the default of ServerMirror()).
TServerMirror& DefaultServerMirror();

// "HorseTxt: <name>. CouldNotCreateTxt rationTxt": the start of a failed ration create's message.
QString RationCreateFailurePrefix(const THorse& Horse);
