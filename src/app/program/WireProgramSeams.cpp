#include "WireProgramSeams.h"

#include "EMailUI.h"
#include "IFeedListLookup.h"
#include "IMainWindowServices.h"
#include "LNVReportCenter.h"
#include "LabDryMatterInput.h"
#include "MailForm.h"
#include "PlaceholderWindows.h"
#include "ProgressReporter.h"
#include "ShellServices.h"
#include "UserNotifier.h"
#include "VCLRoutinesWidgets.h"
#include "frmMain.h"
#include "pers_child.h"
#include "tvAll.h"
#include "uHTMLMobile.h"
#include "uImageLists.h"
#include "uMainTree.h"
#include "uNewHorse.h"
#include "uNameConflictFormWidgets.h"
#include "uOwnerContacts.h"
#include "uProgress.h"
#include "uStableMail.h"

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
    InstallMobilePageBuilder();
    InstallContactEditor();
    InstallNewHorseDialog();
    InstallStableMail();
    InstallMailWindow();
    SetFeedListLookup(&MainWindow.TreeServices());
    SetTreeImageProvider([](int ImageIndex) { return dmImageLists().Image20(ImageIndex); });
    // Stand-in stable, horse and feed-list windows until their window libraries register theirs.
    InstallPlaceholderObjectWindows(*MainWindow.mdiArea);
    InstallReportCenter();
}
