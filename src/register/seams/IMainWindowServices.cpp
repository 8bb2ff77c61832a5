/*
 * Gives the fixed warning shown when reports are opened without a horse. It also keeps the
 * registered main window services pointer in a function-local slot, which a program state reset
 * clears to null.
 */
#include "IMainWindowServices.h"

#include "foundation/core/ProgramState.h"

QString NoHorseForReportsText()
{
    return QStringLiteral("Du må velge en hest før du åpner rapporter.");
}

namespace {

IMainWindowServices*& MainWindowServicesSlot()
{
    static IMainWindowServices* services = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { services = nullptr; });
    (void)resetRegistered;
    return services;
}

}

// Null until SetMainWindowServices is called, and null again after a reset.
IMainWindowServices* RegisteredMainWindowServices() { return MainWindowServicesSlot(); }

void SetMainWindowServices(IMainWindowServices* Services) { MainWindowServicesSlot() = Services; }

void ResetMainWindowServices() { MainWindowServicesSlot() = nullptr; }
