/*
 * Holds the registered server mirror in one slot; RegisteredServerMirror returns it as stored,
 * null when none is set.
 */
#include "IServerMirror.h"

#include "foundation/core/ProgramState.h"

namespace {

IServerMirror*& ServerMirrorSlot()
{
    static IServerMirror* mirror = nullptr;
    // A program-state reset empties the slot too.
    static const bool resetRegistered = RegisterProgramStateReset([] { mirror = nullptr; });
    (void)resetRegistered;
    return mirror;
}

}

IServerMirror* RegisteredServerMirror() { return ServerMirrorSlot(); }

void SetServerMirror(IServerMirror* Mirror) { ServerMirrorSlot() = Mirror; }
