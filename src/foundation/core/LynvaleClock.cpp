#include "LynvaleClock.h"
#include "ProgramState.h"

namespace {
TClockFunction& ClockFunction()
{
    static TClockFunction clock;
    static const bool resetRegistered = RegisterProgramStateReset([] { ResetClock(); });
    (void)resetRegistered;
    return clock;
}
}

QDateTime ClockNow()
{
    const auto& clock = ClockFunction();
    return clock ? clock() : QDateTime::currentDateTime();
}

QDate ClockToday() { return ClockNow().date(); }

void SetClock(TClockFunction clock) { ClockFunction() = std::move(clock); }

void SetFixedClock(const QDateTime& moment)
{
    SetClock([moment] { return moment; });
}

void ResetClock() { ClockFunction() = nullptr; }
