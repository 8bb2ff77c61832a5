/*
 * Holds the registered mobile page builder in one slot, which the getter reads and the setter
 * overwrites.
 */
#include "IMobilePageBuilder.h"

#include "foundation/core/ProgramState.h"

namespace {

IMobilePageBuilder*& MobilePageBuilderSlot()
{
    static IMobilePageBuilder* builder = nullptr;
    // The static initialiser runs once, so the callback that empties the slot is registered only
    // on first use.
    static const bool resetRegistered = RegisterProgramStateReset([] { builder = nullptr; });
    (void)resetRegistered;
    return builder;
}

}

IMobilePageBuilder* MobilePageBuilder() { return MobilePageBuilderSlot(); }

void SetMobilePageBuilder(IMobilePageBuilder* Builder) { MobilePageBuilderSlot() = Builder; }
