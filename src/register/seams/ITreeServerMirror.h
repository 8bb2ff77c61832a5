#pragma once
// The checks, registration and deletes behind the main window's tree, which the backup's
// restore (what is still on the server), the mobile pages (a horse's rations) and a
// horse's own server delete also call. The stand-alone answers here are those of an
// offline server (nothing is sent). The server mirror fills it (IServerMirror.h).

#include <QStringList>

class THorse;
class TStable;

class ITreeServerMirror {
public:
    virtual ~ITreeServerMirror() = default;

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

// The registered mirror, else the server mirror. Never null.
ITreeServerMirror& TreeServerMirror();
