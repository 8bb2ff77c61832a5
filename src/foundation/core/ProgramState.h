#pragma once
// One program state: every global, hook slot and shared dialog registers how it goes back
// to its start value, and ResetProgramState() puts them all back (tests do so after each
// test).

#include <functional>

// Adds Reset to the resets that ResetProgramState runs; returns true so that it can set a
// static flag beside the global it resets.
bool RegisterProgramStateReset(std::function<void()> Reset);
// Runs every registered reset, in the order of registration.
void ResetProgramState();
