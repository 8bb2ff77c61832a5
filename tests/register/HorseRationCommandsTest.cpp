// The ration's commands of the horse window's pages: each tells the views once, with What
// Ration, when the ration really changed and not at all when it did not; an amount typed
// dates the ration.
#include "common/HorseReportTestSupport.h"

#include "foundation/core/LynvaleClock.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/horsepages/uHorseRationCommands.h"
#include "register/notify/uRegisterNotifier.h"

#include <QSignalSpy>

#include <functional>

namespace {

// The fixture adds only a lookup of a feed's id by its name; the mare, the notifier and the clock
// come from HorseReportTest.
class HorseRationCommandsTest : public HorseReportTest {
protected:
    // The ration's feed of that name.
    static int FeedOf(const THorse& Horse, const QString& Name)
    {
        // Walks the ration's ids in FeedIDs order and returns the first whose feed has that name;
        // an id for which GetFeed gives nothing is skipped.
        for (int id : Horse.FeedList->FeedIDs())
            if (const auto feed = Horse.FeedList->GetFeed(id); feed && feed->FeedName() == Name)
                return id;
        // 0 stands for a name not in the ration, so ASSERT_TRUE(hay && oats) stops the test if the
        // mare lacks either feed.
        return 0;
    }
};

TEST_F(HorseRationCommandsTest, EachCommandTellsOnceAndOnlyOnARealChange)
{
    auto mare = MakeMare();
    THorse& h = *mare;
    const int hay = FeedOf(h, QStringLiteral("Meadow hay"));
    const int oats = FeedOf(h, QStringLiteral("Oats"));
    ASSERT_TRUE(hay && oats);
    // Both spies listen on the one shared RegisterNotifier; every case expects the same count from
    // each, so HorseChanged and RationChanged must go out together.
    QSignalSpy told(&RegisterNotifier(), &TRegisterNotifier::HorseChanged);
    QSignalSpy rations(&RegisterNotifier(), &TRegisterNotifier::RationChanged);

    struct TCase {
        const char* Name;
        std::function<void()> Run;
        // How many signals each spy must catch during one Run.
        int Told;
    } cases[] = {
        {"amount typed", [&] { EXPECT_TRUE(SetRationAmount(h, hay, 7.5)); }, 1},
        {"the same amount again", [&] { EXPECT_TRUE(SetRationAmount(h, hay, 7.5)); }, 0},
        {"an unknown feed", [&] { EXPECT_FALSE(SetRationAmount(h, 987654, 2)); }, 0},
        {"a spinner step", [&] { EXPECT_TRUE(StepRationAmount(h, oats, true)); }, 1},
        {"a step below nothing", [&] {
             // Oats is first set to 0 so that the step down has nothing below it; the spies are
             // cleared here to drop whatever that setting sent, so only the step is counted. It
             // must send nothing even though StepRationAmount returns true.
             EXPECT_TRUE(SetRationAmount(h, oats, 0));
             told.clear();
             rations.clear();
             EXPECT_TRUE(StepRationAmount(h, oats, false));
         }, 0},
        {"comments added", [&] { AddRationComments(h, {QStringLiteral("Water first")}); }, 1},
        {"no comments added", [&] { AddRationComments(h, {}); }, 0},
        {"comments cleared", [&] { ClearRationComments(h); }, 1},
        {"nothing to clear", [&] { ClearRationComments(h); }, 0},
        {"a feed removed", [&] { EXPECT_TRUE(RemoveRationFeed(h, oats)); }, 1},
        {"a feed not held", [&] { EXPECT_FALSE(RemoveRationFeed(h, oats)); }, 0},
        {"the amounts cleared", [&] { ClearRationAmounts(h); }, 1},
        {"the amounts cleared again", [&] { ClearRationAmounts(h); }, 0},
        {"the ration cleared", [&] { ClearRation(h); }, 1},
        {"an empty ration cleared", [&] { ClearRation(h); }, 0},
    };
    // The cases run in order on the same horse, and each leans on the state the one before left.
    // For example, "the same amount again" is no change only because hay is already 7.5, and "a
    // feed not held" works only because oats was just removed.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        told.clear();
        rations.clear();
        c.Run();
        EXPECT_EQ(told.size(), c.Told);
        EXPECT_EQ(rations.size(), c.Told);
        // Each HorseChanged carries the horse itself and exactly the Ration flag, with no other
        // change bit set.
        for (const QList<QVariant>& signal : told) {
            EXPECT_EQ(signal.at(0).value<THorse*>(), &h);
            EXPECT_EQ(signal.at(1).value<THorseChanges>(), THorseChanges(THorseChange::Ration));
        }
    }
}

TEST_F(HorseRationCommandsTest, AnAmountTypedDatesTheRationAndABatchTellsOnce)
{
    auto mare = MakeMare();
    THorse& h = *mare;
    const int hay = FeedOf(h, QStringLiteral("Meadow hay"));
    const int oats = FeedOf(h, QStringLiteral("Oats"));
    // An old date is set first, so that the fresh date written by typing an amount can be seen.
    h.FeedList->SetLastUpdated(QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
    QSignalSpy told(&RegisterNotifier(), &TRegisterNotifier::HorseChanged);

    ASSERT_TRUE(SetRationAmount(h, hay, 6));
    // Up to 5 seconds are allowed between the command and ClockNow.
    EXPECT_LE(qAbs(h.FeedList->LastUpdated().secsTo(ClockNow())), 5);
    EXPECT_DOUBLE_EQ(h.FeedList->GetKilo(hay), 6);

    // Several amounts in one batch: the views hear of the horse once, at its end.
    told.clear();
    {
        // While the batch object lives, HorseChanged is held back. Its end at the closing brace
        // sends one signal for both amounts.
        const TRegisterChangeBatch batch;
        SetRationAmount(h, hay, 5);
        SetRationAmount(h, oats, 1);
        EXPECT_TRUE(told.isEmpty());
    }
    EXPECT_EQ(told.size(), 1);
}

} // namespace
