#include "IMainWindowServices.h"

#include "foundation/core/ProgramState.h"

QString NoHorseForReportsText()
{
    return QStringLiteral("Du må velge en hest før du åpner rapporter.");
}

namespace {

IMainWindowServices*& Registered()
{
    static IMainWindowServices* services = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { services = nullptr; });
    (void)resetRegistered;
    return services;
}

}

IMainWindowServices* RegisteredMainWindowServices() { return Registered(); }

void SetMainWindowServices(IMainWindowServices* Services) { Registered() = Services; }

void ResetMainWindowServices() { Registered() = nullptr; }
