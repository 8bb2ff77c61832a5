#include "IServerMirror.h"

#include "foundation/core/ProgramState.h"

namespace {

IServerMirror*& Registered()
{
    static IServerMirror* mirror = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { mirror = nullptr; });
    (void)resetRegistered;
    return mirror;
}

}

IServerMirror* RegisteredServerMirror() { return Registered(); }

void SetServerMirror(IServerMirror* Mirror) { Registered() = Mirror; }
