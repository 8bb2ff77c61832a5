#include "YoungBirthDate.h"

#include "foundation/core/LynvaleClock.h"

bool IsBirthDateOfYoungInvalid(const QDateTime& BirthDate)
{
    const QDateTime now = ClockNow();
    const QDateTime oldest(now.date().addDays(-1095), QTime(0, 0), now.timeSpec());
    return BirthDate <= oldest || BirthDate >= now;
}
