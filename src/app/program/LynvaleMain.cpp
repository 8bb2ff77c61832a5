#include "LynvaleMain.h"

#include "ProgramEnd.h"
#include "VCLRoutines.h"
#include "VCLRoutinesWidgets.h"
#include "WebBrowserRoutines.h"
#include "WireProgramSeams.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "uStartupSequence.h"
#include "uWaitForStartForm.h"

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
    {
        TWaitForStartForm wait;
        wait.show();
        QApplication::processEvents();
        MainForm->FormCreate();
        wait.repaint();
    }
    Splash = std::make_unique<TfrmSplash>(MainForm.get());
    Splash->show();
    return true;
}

int RunLynvaleProgram()
{
    QApplication::setApplicationName(QStringLiteral("Lynvale"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lynvale"));
    QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));

    TLynvaleProgram program;
    // The lock is given back before the process ends, however it ends.
    SetProgramEndHook([&program](int ExitCode) {
        program.Guard.Release();
        TerminateApplication(ExitCode);
    });
    if (!program.Start())
        return 0;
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
