#include "ProgramEnd.h"

#include "foundation/core/ProgramState.h"
#include "foundation/core/VCLRoutines.h"

namespace {

TProgramEndHook& HookSlot()
{
    static TProgramEndHook hook;
    static const bool registered = RegisterProgramStateReset([] { HookSlot() = {}; });
    (void)registered;
    return hook;
}

} // namespace

void SetProgramEndHook(TProgramEndHook Hook)
{
    HookSlot() = std::move(Hook);
}

void EndProgram(int ExitCode)
{
    if (HookSlot()) {
        HookSlot()(ExitCode);
        return;
    }
    TerminateApplication(ExitCode);
}
