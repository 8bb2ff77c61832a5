#include "WireProgramSeams.h"

#include "output/mail/EMailUI.h"
#include "feedwindows/FeedWindows.h"
#include "feedwindows/editor/frmFeedEditor.h"
#include "nutrition/feedlists/IFeedListLookup.h"
#include "register/seams/MainWindowServices.h"
#include "output/ui/reportcenter/LNVReportCenter.h"
#include "nutrition/ui/dialogs/LabDryMatterInput.h"
#include "output/ui/mail/MailForm.h"
#include "horsewindows/horse/uHorseStableWindows.h"
#include "foundation/core/ProgressReporter.h"
#include "foundation/core/ShellServices.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "shell/ui/main/frmMain.h"
#include "shell/ui/main/TextInputDialog.h"
#include "output/ui/contacts/pers_child.h"
#include "shell/ui/tree/tvAll.h"
#include "output/mobile/uHTMLMobile.h"
#include "foundation/ui/images/uImageLists.h"
#include "shell/tree/uMainTree.h"
#include "register/ui/horse/uNewHorse.h"
#include "foundation/ui/uNameConflictFormWidgets.h"
#include "output/contacts/uOwnerContacts.h"
#include "foundation/ui/uProgress.h"
#include "output/mail/uStableMail.h"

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
    InstallFeedWindows(*MainWindow.mdiArea);
    InstallFeedEditor(&MainWindow);
    InstallHorseStableWindows(*MainWindow.mdiArea);
    InstallReportCenter();
    InstallTextInputDialog();
}
