#include "ProgramState.h"

#include <vector>

namespace {

std::vector<std::function<void()>>& Resets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}

} // namespace

bool RegisterProgramStateReset(std::function<void()> Reset)
{
    if (Reset)
        Resets().push_back(std::move(Reset));
    return true;
}

void ResetProgramState()
{
    // A reset may touch a global that registers its own reset on first use: go by index.
    for (std::size_t i = 0; i < Resets().size(); ++i)
        Resets()[i]();
}
