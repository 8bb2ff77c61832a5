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
#include "shell/startup/uStartupSequence.h"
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
    if (!Guard.Acquire()) {
        ShowMessage(TSingleInstanceGuard::SecondInstanceText());
        return false;
    }
    SetProgramInstanceGuard(&Guard);

    MainForm = std::make_unique<Tmainform>(MakeSequence ? MakeSequence() : nullptr);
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
        return 0;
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
