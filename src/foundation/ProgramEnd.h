#pragma once
// The one way the program ends itself: EndProgram tells the application to quit with the
// exit code (the message loop ends). Tests install a hook that records the end instead.

#include <functional>

using TProgramEndHook = std::function<void(int ExitCode)>;

// Ends the program through the installed hook, else through the application's exit.
void EndProgram(int ExitCode);
// Installs Hook; an empty hook restores the application's exit.
void SetProgramEndHook(TProgramEndHook Hook);
// Back to the application's exit (tests).
void ResetProgramEnd();
