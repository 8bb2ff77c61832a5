#pragma once
// The server copy of the user's stables, horses and rations, in the two parts its callers
// use: the register's (IRegisterServerMirror.h) and the main window tree's
// (ITreeServerMirror.h). The default is the mirror that talks to the server
// (register/mirror/uServerMirror.h); tests register a fake of both (SetServerMirror).

#include "register/seams/IRegisterServerMirror.h"
#include "register/seams/ITreeServerMirror.h"

class IServerMirror : public IRegisterServerMirror, public ITreeServerMirror {
};

// The registered mirror, else the server mirror. Never null. (uServerMirror.cpp, beside
// the server mirror.)
IServerMirror& ServerMirror();
// The registered mirror; null when none is registered.
IServerMirror* RegisteredServerMirror();
// Registers Mirror (not owned); nullptr goes back to the server mirror.
void SetServerMirror(IServerMirror* Mirror);
