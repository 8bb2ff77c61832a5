#include "register/horse/YoungBirthDate.h"

#include "foundation/core/LynvaleClock.h"

#include <gtest/gtest.h>

TEST(YoungBirthDate, ThreeYearsBackAndNowAreInvalid)
{
    const QDateTime now(QDate(2026, 5, 20), QTime(14, 30));
    SetFixedClock(now);
    const QDate today = now.date();
    const struct {
        QDateTime Date;
        bool Invalid;
    } cases[] = {
        {QDateTime(today.addDays(-1095), QTime(0, 0)), true},
        {QDateTime(today.addDays(-1094), QTime(0, 0)), false},
        {now.addSecs(-60), false},
        {now, true},
        {now.addDays(1), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBirthDateOfYoungInvalid(c.Date), c.Invalid) << c.Date.toString(Qt::ISODate).toStdString();
}
