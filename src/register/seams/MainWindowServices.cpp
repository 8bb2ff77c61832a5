/*
 * Keeps the registered main-window roles in one function-local slot that the setter, the reader
 * and the reset all share; a program-state reset also empties the slot back to all-null roles.
 */
#include "MainWindowServices.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include "foundation/core/ProgramState.h"

QString NoHorseForReportsText()
{
    return T("SelectHorseBeforeReportsTxt");
}

namespace {

TMainWindowRoles& MainWindowRolesSlot()
{
    static TMainWindowRoles roles;
    static const bool resetRegistered = RegisterProgramStateReset([] { roles = {}; });
    (void)resetRegistered;
    return roles;
}

} // namespace

const TMainWindowRoles& RegisteredMainWindowRoles() { return MainWindowRolesSlot(); }

void SetMainWindowRoles(const TMainWindowRoles& Roles) { MainWindowRolesSlot() = Roles; }

void ResetMainWindowServices() { MainWindowRolesSlot() = {}; }
