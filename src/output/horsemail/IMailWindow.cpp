#include "IMailWindow.h"

#include "foundation/core/ProgramState.h"

namespace {

IMailWindow*& Installed()
{
    static IMailWindow* window = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { window = nullptr; });
    (void)resetRegistered;
    return window;
}

} // namespace

IMailWindow* MailWindow() { return Installed(); }

void SetMailWindow(IMailWindow* Window) { Installed() = Window; }
