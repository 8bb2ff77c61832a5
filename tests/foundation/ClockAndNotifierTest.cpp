#include "foundation/core/LynvaleClock.h"
#include "common/RecordingNotifier.h"
#include "foundation/core/UserNotifier.h"

#include <QCoreApplication>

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

// Messages told while a TMessagesAfter lives wait for the outermost one: shown when it ends
// (a command), or once the event loop runs again when an edit or a refresh asked for that;
// a text already waiting comes once; a question asked inside an edit is logged as a fault.
TEST(UserNotifier, MessagesWaitForTheOutermostCommandEditOrRefresh)
{
    TRecordingNotifier rec;
    {
        const TMessagesAfter command;
        UserNotifier().ShowMessage("missing");
        {
            const TMessagesAfter inner;
            UserNotifier().ShowMessage("missing");
            UserNotifier().ShowMessage("other");
        }
        EXPECT_TRUE(rec.Messages.isEmpty());
        EXPECT_TRUE(TMessagesAfter::Waiting());
        EXPECT_FALSE(TMessagesAfter::InEditOrRefresh());
    }
    EXPECT_EQ(rec.Messages, QStringList({"missing", "other"}));
    EXPECT_FALSE(TMessagesAfter::Waiting());

    rec.Messages.clear();
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        warnings << m;
    });
    {
        const TMessagesAfter edit(TMessagesAfter::AfterEvent);
        {
            const TMessagesAfter command;
            UserNotifier().ShowMessage("rest given");
        }
        EXPECT_TRUE(rec.Messages.isEmpty());
        EXPECT_TRUE(TMessagesAfter::InEditOrRefresh());
        EXPECT_EQ(UserNotifier().Ask(TDialogKind::YesNo, "caption", "asked"), TDialogAnswer::Yes);
    }
    qInstallMessageHandler(previous);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains("caption"));
    EXPECT_TRUE(rec.Messages.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.Messages, QStringList{"rest given"});
}
