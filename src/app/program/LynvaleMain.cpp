#include "LynvaleMain.h"

#include "foundation/core/ProgramEnd.h"
#include "foundation/core/VCLRoutines.h"
#include "foundation/settings/uLogs.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/WebBrowserRoutines.h"
#include "foundation/ui/images/uImageLists.h"
#include "app/program/WireProgramSeams.h"
#include "shell/ui/main/frmMain.h"
#include "shell/ui/splash/frmSplash.h"
#include "shell/startup/StartRoomWatch.h"
#include "shell/startup/uStartupSequence.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/ui/uWaitForStartForm.h"

#include <QApplication>
#include <QFontDatabase>

TLynvaleProgram::TLynvaleProgram()
    : ShowMessage([](const QString& Text) { ShowClassicMessage(Text); })
{
}

TLynvaleProgram::~TLynvaleProgram()
{
    Splash.reset();
    MainForm.reset();
    if (ProgramInstanceGuard() == &Guard)
        SetProgramInstanceGuard(nullptr);
}

bool TLynvaleProgram::Start()
{
    std::unique_ptr<TStartupSequence> sequence = MakeSequence ? MakeSequence() : std::make_unique<TStartupSequence>();
    if (!Guard.Acquire()) {
        switch (Guard.Failure()) {
        case TSingleInstanceGuard::lfNoRoom:
            // Before the translations: the message speaks the language of the start country.
            LoadUserAccount();
            SetStartCountry(StartupCountryOf(sequence->LocaleId(), UserAccount()));
            ShowMessage(DiskFullMessage(DiskFullFolderOf(Guard.TriedFileName())));
            break;
        case TSingleInstanceGuard::lfNotWritable:
            ShowMessage(Guard.NotWritableText());
            break;
        default:
            ShowMessage(TSingleInstanceGuard::SecondInstanceText());
            break;
        }
        return false;
    }
    SetProgramInstanceGuard(&Guard);

    MainForm = std::make_unique<Tmainform>(std::move(sequence));
    WireProgramSeams(*MainForm);
    // The wait window stays until the splash is up (its picture may come from the server):
    // from the first window to the splash the screen is never without one of the program's.
    TWaitForStartForm wait;
    wait.show();
    QApplication::processEvents();
    MainForm->FormCreate();
    wait.repaint();
    Splash = std::make_unique<TfrmSplash>(MainForm.get());
    Splash->show();
    return true;
}

int RunLynvaleProgram()
{
    // The engine reads its flags when the first web view starts it.
    const QString sandboxLine = PrepareBrowserEngineSandbox();
    QApplication::setApplicationName(QStringLiteral("Lynvale"));
    // No display name: the window system would append it to every window title.
    QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QApplication::setWindowIcon(ProgramIcon());

    TLynvaleProgram program;
    // The lock is given back before the process ends, however it ends.
    SetProgramEndHook([&program](int ExitCode) {
        program.Guard.Release();
        TerminateApplication(ExitCode);
    });
    if (!program.Start())
        // A second program ends as asked; one that could not lock its data root could not start.
        return program.Guard.Failure() == TSingleInstanceGuard::lfHeldByRunningProgram ? 0 : 1;
    if (!sandboxLine.isEmpty())
        ProgramLog(sandboxLine);
    const int code = QApplication::exec();
    program.Guard.Release();
    return code;
}

int LynvaleMain(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RegisterHtmlPageScheme();
    QApplication app(argc, argv);
    return RunLynvaleProgram();
}
