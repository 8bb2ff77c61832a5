#pragma once
// The main window as the code below it sees it: seven roles, each named for what its
// callers need (program start and close, messages, the stables, the tree's search, the
// tree's selection, the feeds, backup files). The main window implements them all and
// registers itself at start-up; without a registration each role's stand-alone answers
// apply (nothing happens, empty answers, the stable collection in place of the tree), so
// no caller ever checks for a main window. The accessors live with the stand-alone
// answers (register/stable/uStandAloneMainWindow.cpp).

#include "register/seams/IBackupFiles.h"
#include "register/seams/IMainWindowFeeds.h"
#include "register/seams/IMainWindowMessages.h"
#include "register/seams/IProgramWindow.h"
#include "register/seams/IRegisterSearch.h"
#include "register/seams/IStableRegister.h"
#include "register/seams/ITreeSelection.h"

// The registered roles; a null one answers stand-alone.
struct TMainWindowRoles {
    IProgramWindow* Program = nullptr;
    IMainWindowMessages* Messages = nullptr;
    IStableRegister* Stables = nullptr;
    IRegisterSearch* Search = nullptr;
    ITreeSelection* Selection = nullptr;
    IMainWindowFeeds* Feeds = nullptr;
    IBackupFiles* Backups = nullptr;
};

const TMainWindowRoles& RegisteredMainWindowRoles();
void SetMainWindowRoles(const TMainWindowRoles& Roles);

// Registers Main (not owned) in every role.
template <class TMain>
void SetMainWindowServices(TMain* Main)
{
    SetMainWindowRoles({Main, Main, Main, Main, Main, Main, Main});
}
// Back to the stand-alone answers.
void ResetMainWindowServices();
