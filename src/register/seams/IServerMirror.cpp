#include "IServerMirror.h"

#include "ProgramState.h"

namespace {

// Answers as the server operations do while the program is offline.
class TStandAloneServerMirror final : public IServerMirror {
public:
    TServerOperationResult ServerCreateStable(int, TStable&) override { return Offline(); }
    bool ServerUpdateStable(int, int, TStable&) override { return false; }
    int ServerPostStableHTMLReport(TStable&, const QString&) override { return 0; }
    void ServerGetListOfStableNames(int, QStringList&) override {}
    void ServerGetListOfHorseNames(int, TStable&, QStringList&) override {}
    TServerOperationResult ServerCreateHorse(int, TStable&, THorse&) override { return Offline(); }
    TServerOperationResult ServerCreateHorseRation(int, THorse&) override
    {
        TServerOperationResult r;
        r.Init(seCreate);
        return r;
    }
    void UpdateServerRationNames(THorse&, QStringList&) override {}

private:
    static TServerOperationResult Offline()
    {
        TServerOperationResult r;
        r.Init(seCreate);
        r.StatusCode = -1;
        return r;
    }
};

IServerMirror*& Registered()
{
    static IServerMirror* mirror = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { mirror = nullptr; });
    (void)resetRegistered;
    return mirror;
}

}

IServerMirror& ServerMirror()
{
    static TStandAloneServerMirror standAlone;
    IServerMirror* mirror = Registered();
    return mirror ? *mirror : standAlone;
}

void SetServerMirror(IServerMirror* Mirror) { Registered() = Mirror; }
