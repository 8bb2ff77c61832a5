#include "IServerMirror.h"

#include "foundation/core/ProgramState.h"
#include "register/mirror/uServerMirror.h"

namespace {

IServerMirror*& Registered()
{
    static IServerMirror* mirror = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { mirror = nullptr; });
    (void)resetRegistered;
    return mirror;
}

}

IServerMirror& ServerMirror()
{
    IServerMirror* mirror = Registered();
    return mirror ? *mirror : DefaultServerMirror();
}

void SetServerMirror(IServerMirror* Mirror) { Registered() = Mirror; }
