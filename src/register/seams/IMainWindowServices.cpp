#include "IMainWindowServices.h"
#include "ProgramState.h"

namespace {

class TStandAloneMainWindow final : public IMainWindowServices {
public:
    void InitialiserMain2() override {}
    void btnStartHelpClick() override {}
    void SetAutosaveEnabled(bool) override {}
    void FormClose() override {}
    void Oversett() override {}
    int VisibleStableScreenCount() override { return 1; }
};

IMainWindowServices*& Registered()
{
    static IMainWindowServices* services = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { services = nullptr; });
    (void)resetRegistered;
    return services;
}

}

IMainWindowServices& MainWindowServices()
{
    static TStandAloneMainWindow standAlone;
    IMainWindowServices* services = Registered();
    return services ? *services : standAlone;
}

void SetMainWindowServices(IMainWindowServices* Services) { Registered() = Services; }

void ResetMainWindowServices() { Registered() = nullptr; }
