#include "IMobilePageBuilder.h"

#include "foundation/core/ProgramState.h"

namespace {

IMobilePageBuilder*& Registered()
{
    static IMobilePageBuilder* builder = nullptr;
    static const bool resetRegistered = RegisterProgramStateReset([] { builder = nullptr; });
    (void)resetRegistered;
    return builder;
}

}

IMobilePageBuilder* MobilePageBuilder() { return Registered(); }

void SetMobilePageBuilder(IMobilePageBuilder* Builder) { Registered() = Builder; }
