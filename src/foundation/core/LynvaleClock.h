#pragma once
// The one source of "now" and "today". Tests replace it with a fixed time.

#include <QDate>
#include <QDateTime>
#include <functional>

using TClockFunction = std::function<QDateTime()>;

QDateTime ClockNow();
QDate ClockToday();

// Replaces the clock; an empty function restores the system clock.
void SetClock(TClockFunction clock);
// Fixes the clock at one moment (tests).
void SetFixedClock(const QDateTime& moment);
void ResetClock();
