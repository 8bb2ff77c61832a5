#pragma once
// A fake server mirror: every call is recorded as "<operation> <object name>"; results
// come from queues filled by the test (an empty queue answers as the server does on
// success: a create gives the next server ID, an update true, a post 201). A create that
// succeeds stores its ID in the object, as the real mirror does. Registers itself while
// it lives.

#include "register/seams/IServerMirror.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <QList>
#include <QStringList>

class TRecordingServerMirror : public IServerMirror {
public:
    TRecordingServerMirror() { SetServerMirror(this); }
    ~TRecordingServerMirror() override { SetServerMirror(nullptr); }
    TRecordingServerMirror(const TRecordingServerMirror&) = delete;
    TRecordingServerMirror& operator=(const TRecordingServerMirror&) = delete;

    TServerOperationResult ServerCreateStable(int UserID, TStable& Stable) override
    {
        Record(QStringLiteral("ServerCreateStable "), UserID, Stable.Name());
        TServerOperationResult r = NextCreate(CreateStableResults);
        if (r.Success) {
            Stable.SetServerID(r.ServerID);
            Stable.SetExternalServerID(QStringLiteral("ext%1").arg(r.ServerID));
        }
        return r;
    }
    bool ServerUpdateStable(int UserID, int StableID, TStable& Stable) override
    {
        Record(QStringLiteral("ServerUpdateStable "), UserID, Stable.Name() + QStringLiteral(" %1").arg(StableID));
        return UpdateStableResults.isEmpty() ? true : UpdateStableResults.takeFirst();
    }
    int ServerPostStableHTMLReport(TStable& Stable, const QString& HTMLReport) override
    {
        Record(QStringLiteral("ServerPostStableHTMLReport "), UserAccountNotUsed, Stable.Name());
        PostedPages << HTMLReport;
        return PostResults.isEmpty() ? 201 : PostResults.takeFirst();
    }
    void ServerGetListOfStableNames(int UserID, QStringList& ServerNames) override
    {
        Record(QStringLiteral("ServerGetListOfStableNames"), UserID, QString());
        ServerNames << ServerStableNames;
    }
    // The names of ServerStableNames with ID 0, then ServerStables.
    bool ServerGetListOfStables(int UserID, TNameIdPairList& IDList) override
    {
        Record(QStringLiteral("ServerGetListOfStables"), UserID, QString());
        IDList.clear();
        for (const QString& name : ServerStableNames)
            IDList.append(TNameIdPair{name, 0});
        IDList << ServerStables;
        return true;
    }
    TNameIdPairList ServerStables;
    void ServerGetListOfHorseNames(int UserID, TStable& Stable, QStringList& ServerNames) override
    {
        Record(QStringLiteral("ServerGetListOfHorseNames "), UserID, Stable.Name());
        if (HorseNamesAvailable)
            ServerNames = ServerHorseNames;
    }
    TServerOperationResult ServerCreateHorse(int UserID, TStable& Stable, THorse& Horse) override
    {
        Record(QStringLiteral("ServerCreateHorse "), UserID, Stable.Name() + QStringLiteral("/") + Horse.Name());
        TServerOperationResult r = NextCreate(CreateHorseResults);
        if (r.Success)
            Horse.SetServerID(r.ServerID);
        return r;
    }
    TServerOperationResult ServerCreateHorseRation(int UserID, THorse& Horse) override
    {
        Record(QStringLiteral("ServerCreateHorseRation "), UserID, Horse.Name());
        return NextCreate(CreateRationResults);
    }
    void UpdateServerRationNames(THorse& Horse, QStringList& ServerNames) override
    {
        Calls << QStringLiteral("UpdateServerRationNames ") + Horse.Name();
        ServerNames << ServerRationNames;
    }

    // A failed create with Status.
    static TServerOperationResult Failure(int Status)
    {
        TServerOperationResult r;
        r.Init(seCreate);
        r.StatusCode = Status;
        return r;
    }
    // A successful create giving ID.
    static TServerOperationResult Created(int ID)
    {
        TServerOperationResult r;
        r.Init(seCreate);
        r.Success = true;
        r.StatusCode = 201;
        r.ServerID = ID;
        return r;
    }

    int Count(const QString& Prefix) const
    {
        int n = 0;
        for (const QString& c : Calls)
            n += c.startsWith(Prefix) ? 1 : 0;
        return n;
    }

    QStringList Calls;
    QList<int> UserIDs;
    QList<TServerOperationResult> CreateStableResults;
    QList<TServerOperationResult> CreateHorseResults;
    QList<TServerOperationResult> CreateRationResults;
    QList<bool> UpdateStableResults;
    QList<int> PostResults;
    QStringList PostedPages;
    QStringList ServerStableNames;
    QStringList ServerHorseNames;
    QStringList ServerRationNames;
    bool HorseNamesAvailable = true;
    int NextServerID = 1000;

    // ---- checks, registration and deletes behind the main window's tree: a check
    // answers the next queued status (200 when the queue is empty); a registration
    // gives the horse (and a stable without ID) the next server ID.
    bool ServerHasStable(int UserID, int StableID, int& Status) override
    {
        Record(QStringLiteral("ServerHasStable "), UserID, QString::number(StableID));
        Status = HasStatuses.isEmpty() ? 200 : HasStatuses.takeFirst();
        return Status == 200;
    }
    bool ServerHasHorse(int UserID, int HorseID, int& Status) override
    {
        Record(QStringLiteral("ServerHasHorse "), UserID, QString::number(HorseID));
        Status = HasStatuses.isEmpty() ? 200 : HasStatuses.takeFirst();
        return Status == 200;
    }
    void RegisterHorseOnServer(THorse& Horse, QStringList& ErrorList) override
    {
        Calls << QStringLiteral("RegisterHorseOnServer ") + Horse.Name();
        if (Horse.OwnerStablePtr && Horse.OwnerStablePtr->ServerID() <= 0)
            Horse.OwnerStablePtr->SetServerID(NextServerID++);
        Horse.SetServerID(NextServerID++);
        ErrorList << QStringLiteral("not shown");
    }
    bool ServerUpdateOfRationDictionary(THorse& Horse) override
    {
        Calls << QStringLiteral("ServerUpdateOfRationDictionary ") + Horse.Name();
        return true;
    }
    bool ServerDeleteStable(int UserID, TStable& Stable) override
    {
        Record(QStringLiteral("ServerDeleteStable "), UserID, Stable.Name());
        return true;
    }
    using ITreeServerMirror::ServerDeleteHorse;
    // Answers the next queued status (204 when the queue is empty).
    bool ServerDeleteHorse(int UserID, THorse& Horse, int& Status) override
    {
        Record(QStringLiteral("ServerDeleteHorse "), UserID, Horse.Name());
        Status = DeleteHorseStatuses.isEmpty() ? 204 : DeleteHorseStatuses.takeFirst();
        return Status == 204;
    }
    QList<int> HasStatuses;
    QList<int> DeleteHorseStatuses;

private:
    static constexpr int UserAccountNotUsed = -1;

    void Record(const QString& What, int UserID, const QString& Name)
    {
        Calls << What + Name;
        UserIDs << UserID;
    }
    TServerOperationResult NextCreate(QList<TServerOperationResult>& Queue)
    {
        if (!Queue.isEmpty())
            return Queue.takeFirst();
        return Created(NextServerID++);
    }
};
