#include "LynvaleClock.h"
#include "foundation/core/ProgramState.h"

#include <algorithm>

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

QDate ClockToday()
{
    if (const auto& clock = ClockFunction())
        return clock().date();
    // The local date-time consults the time zone (a file check) on every call; readers
    // ask for today once per record, so the system clock's date is kept for at most a
    // second and never past the local midnight it was read before.
    thread_local qint64 validFrom = 0;
    thread_local qint64 validUntil = 0;
    thread_local QDate today;
    const qint64 utc = QDateTime::currentMSecsSinceEpoch();
    if (utc >= validFrom && utc < validUntil)
        return today;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(utc);
    today = now.date();
    validFrom = utc;
    validUntil = utc + std::min<qint64>(1000, 86400000 - now.time().msecsSinceStartOfDay());
    return today;
}

void SetClock(TClockFunction clock) { ClockFunction() = std::move(clock); }

void SetFixedClock(const QDateTime& moment)
{
    SetClock([moment] { return moment; });
}

void ResetClock() { ClockFunction() = nullptr; }
