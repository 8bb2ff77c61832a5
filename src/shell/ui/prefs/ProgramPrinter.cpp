#include "ProgramPrinter.h"

#include <QPageSetupDialog>
#include <QPrinter>

QPrinter& ProgramPrinter()
{
    // Made on first use and kept until the process ends (it may outlive the application
    // object, so it is never destroyed).
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

bool ShowPrinterSetup(QWidget* parent)
{
    QPageSetupDialog dialog(&ProgramPrinter(), parent);
    return dialog.exec() == QDialog::Accepted;
}
