#include "ProgramEnd.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {
TProgramEndHook& Hook()
{
    static TProgramEndHook hook;
    return hook;
}
}

void EndProgram(int ExitCode)
{
    if (Hook()) {
        Hook()(ExitCode);
        return;
    }
    if (QCoreApplication::instance())
        QCoreApplication::exit(ExitCode);
    else
        std::exit(ExitCode);
}

void SetProgramEndHook(TProgramEndHook NewHook) { Hook() = std::move(NewHook); }

void ResetProgramEnd() { Hook() = TProgramEndHook(); }
