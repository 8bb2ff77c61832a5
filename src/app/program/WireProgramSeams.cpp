#include "WireProgramSeams.h"

#include "EMailUI.h"
#include "IMainWindowServices.h"
#include "LabDryMatterInput.h"
#include "ProgressReporter.h"
#include "ShellServices.h"
#include "UserNotifier.h"
#include "VCLRoutinesWidgets.h"
#include "frmMain.h"
#include "pers_child.h"
#include "uNameConflictFormWidgets.h"
#include "uOwnerContacts.h"
#include "uProgress.h"

void WireProgramSeams(Tmainform& MainWindow)
{
    static TWidgetUserNotifier notifier;
    SetUserNotifier(&notifier);
    SetProgressReporter(&frmProgress());
    RegisterShellServices(&MainWindow);
    SetMainWindowServices(&MainWindow);
    InstallLabDryMatterInput();
    InstallNameConflictForm();
    InstallOwnerContacts();
    InstallContactEditor();
    // The report center, the horse and stable windows, the feed list windows and the
    // server mirror keep their stand-alone answers until their windows and operations
    // are part of the program.
}
