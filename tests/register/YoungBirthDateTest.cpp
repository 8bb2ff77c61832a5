#include "register/horse/YoungBirthDate.h"

#include "foundation/core/LynvaleClock.h"
#include "register/horse/uHorse.h"

#include <gtest/gtest.h>

#include <functional>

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

// The horse's date checks: three years back is today - 1095 days; a plausible date lies
// within now - 500 days and now + 1 day.
TEST(YoungBirthDate, HorseDateChecksAtTheirLimits)
{
    const QDateTime now(QDate(2026, 5, 20), QTime(14, 30));
    SetFixedClock(now);
    const QDate today = now.date();
    const auto implausible = [](const QDateTime& D) { return IsImplausibleDate(D); };
    const auto adultInvalid = [](const QDateTime& D) { return IsBirthDateOfAdultInvalid(D); };
    const auto later = [](const QDateTime& D) { return IsLaterThanThreeYearsAgo(D.date()); };
    const struct {
        const char* What;
        std::function<bool(const QDateTime&)> Check;
        QDateTime Date;
        bool Expected;
    } cases[] = {
        {"implausible: now + 1 day", implausible, now.addDays(1), false},
        {"implausible: a second later", implausible, now.addDays(1).addSecs(1), true},
        {"implausible: now", implausible, now, false},
        {"implausible: now - 376 days", implausible, now.addDays(-376), false},
        {"implausible: now - 500 days", implausible, now.addDays(-500), false},
        {"implausible: a second earlier", implausible, now.addDays(-500).addSecs(-1), true},
        {"later: today - 1095", later, QDateTime(today.addDays(-1095), QTime(23, 0)), false},
        {"later: today - 1094", later, QDateTime(today.addDays(-1094), QTime(0, 0)), true},
        {"later: today", later, now, true},
        {"adult invalid: late on today - 1095", adultInvalid, QDateTime(today.addDays(-1095), QTime(23, 59)), true},
        {"adult invalid: today - 1094", adultInvalid, QDateTime(today.addDays(-1094), QTime(0, 0)), false},
        {"adult invalid: a minute ago", adultInvalid, now.addSecs(-60), false},
        {"adult invalid: now", adultInvalid, now, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Check(c.Date), c.Expected) << c.What;
}
