#include "foundation/core/LynvaleClock.h"
#include "common/RecordingNotifier.h"

#include <gtest/gtest.h>

TEST(Clock, FixedClockIsSeenUntilReset)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7));
    SetFixedClock(moment);
    EXPECT_EQ(ClockNow(), moment);
    EXPECT_EQ(ClockToday(), QDate(2024, 3, 5));
    ResetClock();
    EXPECT_LE(qAbs(ClockNow().secsTo(QDateTime::currentDateTime())), 5);
}

TEST(UserNotifier, RecordingFakeCapturesAndAnswersInOrder)
{
    TRecordingNotifier rec(TDialogAnswer::No);
    rec.Answers = {TDialogAnswer::Yes};
    UserNotifier().ShowMessage("hello");
    EXPECT_EQ(UserNotifier().Ask(TDialogKind::YesNo, "c", "q1"), TDialogAnswer::Yes);
    EXPECT_EQ(UserNotifier().Ask(TDialogKind::YesNoCancel, "c", "q2"), TDialogAnswer::No);
    EXPECT_EQ(rec.Messages, QStringList{"hello"});
    ASSERT_EQ(rec.Questions.size(), 2);
    EXPECT_EQ(rec.Questions[1].Text, "q2");
}
