#pragma once
// The one way the program ends itself with an exit code. By default it ends the process
// (TerminateApplication); tests install a hook that records the request instead.

#include <functional>

using TProgramEndHook = std::function<void(int ExitCode)>;

// Installs the hook that EndProgram calls; an empty hook restores the default.
void SetProgramEndHook(TProgramEndHook Hook);
// Ends the program with ExitCode through the hook. Returns only when a hook returns.
void EndProgram(int ExitCode);
