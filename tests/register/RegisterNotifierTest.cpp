// The register's change notifier: what a change emits, and the feed lists' hook into it.
#include "nutrition/feedlists/FeedListChanges.h"
#include "register/notify/uRegisterNotifier.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(RegisterNotifierTest, ARationChangeIsAlsoAHorseChangeAndOtherChangesAreNot)
{
    TRegisterNotifier& notifier = RegisterNotifier();
    QSignalSpy horse(&notifier, &TRegisterNotifier::HorseChanged);
    QSignalSpy ration(&notifier, &TRegisterNotifier::RationChanged);
    auto* someHorse = reinterpret_cast<THorse*>(0x1000);

    notifier.NotifyHorseChanged(someHorse, THorseChange::Weight | THorseChange::Name);
    ASSERT_EQ(horse.count(), 1);
    EXPECT_EQ(ration.count(), 0);
    EXPECT_EQ(horse.at(0).at(1).value<THorseChanges>(), THorseChange::Weight | THorseChange::Name);

    notifier.NotifyHorseChanged(someHorse, THorseChange::Ration);
    EXPECT_EQ(horse.count(), 2);
    ASSERT_EQ(ration.count(), 1);
    EXPECT_EQ(ration.at(0).at(0).value<THorse*>(), someHorse);
}

TEST(RegisterNotifierTest, AFeedListChangeReachesTheNotifierOnceItExists)
{
    auto* list = reinterpret_cast<TFeedList*>(0x2000);
    FeedListChanged(list); // no notifier yet: nothing to tell, nothing breaks

    QSignalSpy lists(&RegisterNotifier(), &TRegisterNotifier::FeedListChanged);
    FeedListChanged(list);
    ASSERT_EQ(lists.count(), 1);
    EXPECT_EQ(lists.at(0).at(0).value<TFeedList*>(), list);
}

TEST(RegisterNotifierTest, ABatchTellsEachHorseOnceWhenTheOutermostBatchEnds)
{
    TRegisterNotifier& notifier = RegisterNotifier();
    QSignalSpy horse(&notifier, &TRegisterNotifier::HorseChanged);
    QSignalSpy ration(&notifier, &TRegisterNotifier::RationChanged);
    auto* star = reinterpret_cast<THorse*>(0x1000);
    auto* comet = reinterpret_cast<THorse*>(0x1010);
    {
        TRegisterChangeBatch outer;
        notifier.NotifyHorseChanged(star, THorseChange::Properties);
        {
            TRegisterChangeBatch inner;
            notifier.NotifyHorseChanged(comet, THorseChange::Weight);
            notifier.NotifyHorseChanged(star, THorseChange::Ration);
        }
        EXPECT_TRUE(notifier.InBatch());
        EXPECT_EQ(horse.count(), 0); // nothing yet: the outer batch is open
        notifier.NotifyHorseChanged(star, THorseChange::Name);
    }
    EXPECT_FALSE(notifier.InBatch());
    ASSERT_EQ(horse.count(), 2);
    EXPECT_EQ(horse.at(0).at(0).value<THorse*>(), star);
    EXPECT_EQ(horse.at(0).at(1).value<THorseChanges>(),
              THorseChange::Properties | THorseChange::Ration | THorseChange::Name);
    EXPECT_EQ(horse.at(1).at(0).value<THorse*>(), comet);
    EXPECT_EQ(horse.at(1).at(1).value<THorseChanges>(), THorseChanges(THorseChange::Weight));
    ASSERT_EQ(ration.count(), 1);
    EXPECT_EQ(ration.at(0).at(0).value<THorse*>(), star);

    // Nothing changed, or no horse: nothing is told.
    notifier.NotifyHorseChanged(star, THorseChanges());
    notifier.NotifyHorseChanged(nullptr, THorseChange::Ration);
    EXPECT_EQ(horse.count(), 2);
}
