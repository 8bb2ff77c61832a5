#include "ProgramPrinter.h"
#include "foundation/core/ProgramState.h"

#include <QPageSetupDialog>
#include <QPrinter>

QPrinter& ProgramPrinter()
{
    // Made on first use and kept until the process ends (it may outlive the application
    // object, so it is never destroyed at exit); a program-state reset gives a new one.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    static const bool resetRegistered = RegisterProgramStateReset([] { delete printer; printer = new QPrinter(QPrinter::HighResolution); });
    (void)resetRegistered;
    return *printer;
}

bool ShowPrinterSetup(QWidget* parent)
{
    QPageSetupDialog dialog(&ProgramPrinter(), parent);
    return dialog.exec() == QDialog::Accepted;
}
