// Testing a saved feed mix on a horse: the stable and horse choice by name, the feed put
// into the ration, and the horse window shown on its allocation page.

#include "common/RecordingHorseStableWindows.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "foundation/server/uServerBase.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "register/feedpages/uFeedMixHorseTest.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"

#include <gtest/gtest.h>

namespace {

// A negative feed ID for the tested mix. Comet's ration already holds it and Bella's does not.
constexpr int KMixFeed = -1000007;

class FeedMixHorseTest : public testing::Test {
protected:
    // Bella starts with no feed list. Comet's list holds the mix at 3 kg and price 1.0, plus feed
    // 7. Services.Tree lists both stables; clearing it at 310 makes the choice disappear, so
    // stables are found through it.
    void SetUp() override
    {
        SetServerOnline(false);
        Yard.AddHorse(std::make_unique<THorse>(QStringLiteral("Bella")));
        auto comet = std::make_unique<THorse>(QStringLiteral("Comet"));
        comet->FeedList = std::make_unique<TFeedList>();
        comet->FeedList->Add(KMixFeed, std::make_unique<TFeedInfo>(3.0, 1.0));
        comet->FeedList->Add(7, std::make_unique<TFeedInfo>(2.0, 0.0));
        Yard.AddHorse(std::move(comet));
        Services.Tree = {&Yard, &Empty};
    }

    // Translates a key as the code under test does, so expected messages match without fixed
    // wording.
    static QString HorseT(const char* key) { return TranslateText(QString::fromLatin1(key)); }

    TTempDataRoot Root;
    // Answers Yes unless Answers says otherwise, so the questions Test asks are accepted by
    // default.
    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    TRecordingMainWindowServices Services;
    TRecordingHorseStableWindows Windows;
    TStable Yard{QStringLiteral("Yard")};
    TStable Empty{QStringLiteral("Empty barn")};
    TFeedMixHorseTest Test;
};

} // namespace

TEST_F(FeedMixHorseTest, AStableWithoutActiveHorsesGivesTheMessageAndNoHorse)
{
    QStringList horses;
    // The empty stable has no horses, so SelectStable returns false with an empty list and reports
    // the stable name with the no-horses text.
    EXPECT_FALSE(Test.SelectStable(QStringLiteral("Empty barn"), horses));
    EXPECT_TRUE(horses.isEmpty());
    EXPECT_EQ(Notifier.Messages, QStringList({QStringLiteral("Empty barn: ") + HorseT("NoHorsesAvailableTxt")}));
    // With no stable chosen the horse choice fails, the caption shows the not-selected text, and
    // Test refuses and opens no window.
    EXPECT_FALSE(Test.SelectHorse(QStringLiteral("Bella")));
    EXPECT_EQ(Test.Horse(), nullptr);
    EXPECT_EQ(Test.TestCaption(), HorseT("HorseNotSelectedTxt"));
    EXPECT_FALSE(Test.Test(KMixFeed, QStringLiteral("Yard mix"), false, 0.0));
    EXPECT_TRUE(Windows.AllocatePageHorses.isEmpty());
}

TEST_F(FeedMixHorseTest, TestingPutsTheFeedIntoTheRationAndShowsTheAllocationPage)
{
    QStringList horses;
    ASSERT_TRUE(Test.SelectStable(QStringLiteral("Yard"), horses));
    EXPECT_EQ(horses, QStringList({QStringLiteral("Bella"), QStringLiteral("Comet")}));
    ASSERT_TRUE(Test.SelectHorse(QStringLiteral("Bella")));
    EXPECT_EQ(Test.TestCaption(), HorseT("TestTxt") + QStringLiteral(": Bella"));

    // Cancel adds nothing.
    Notifier.Answers = {TDialogAnswer::Cancel};
    // A Cancel to the question leaves Bella's ration without the feed and opens no window.
    EXPECT_FALSE(Test.Test(KMixFeed, QStringLiteral("Yard mix"), true, 2.5));
    THorse* bella = Yard.GetHorse(QStringLiteral("Bella"));
    EXPECT_TRUE(!bella->FeedList || !bella->FeedList->HasFeedID(KMixFeed));
    EXPECT_TRUE(Windows.AllocatePageHorses.isEmpty());

    // This time the question is accepted. Bella's new entry gets 0 kg and, with the price box on,
    // the price 2.5. Her horse window opens on the allocation page. The question names the mix,
    // the horse and the stable.
    ASSERT_TRUE(Test.Test(KMixFeed, QStringLiteral("Yard mix"), true, 2.5));
    ASSERT_TRUE(bella->FeedList);
    EXPECT_EQ(bella->FeedList->GetKilo(KMixFeed), 0.0);
    EXPECT_EQ(bella->FeedList->GetPrice(KMixFeed), 2.5);
    EXPECT_EQ(Windows.AllocatePageHorses, QList<THorse*>({bella}));
    EXPECT_TRUE(Windows.Calls.contains(QStringLiteral("OpenHorseWindow")));
    const auto& question = Notifier.Questions.last();
    EXPECT_EQ(question.Kind, TDialogKind::YesCancel);
    EXPECT_TRUE(question.Text.contains(QStringLiteral("Yard mix")));
    EXPECT_TRUE(question.Text.contains(QStringLiteral("Bella")));
    EXPECT_TRUE(question.Text.contains(QStringLiteral("Yard")));

    // A ration that holds the feed keeps its amount and its other feeds; without the
    // price box the price stays.
    ASSERT_TRUE(Test.SelectHorse(QStringLiteral("Comet")));
    // Comet already holds the feed, so no second entry is made (Count stays 2). With the price box
    // off, its 3 kg and price 1.0 are kept.
    ASSERT_TRUE(Test.Test(KMixFeed, QStringLiteral("Yard mix"), false, 2.5));
    THorse* comet = Yard.GetHorse(QStringLiteral("Comet"));
    EXPECT_EQ(comet->FeedList->GetKilo(KMixFeed), 3.0);
    EXPECT_EQ(comet->FeedList->GetPrice(KMixFeed), 1.0);
    EXPECT_EQ(comet->FeedList->Count(), 2);
    EXPECT_EQ(Windows.AllocatePageHorses.last(), comet);
}

TEST_F(FeedMixHorseTest, AHorseDeletedSinceItsChoiceGetsNothing)
{
    QStringList horses;
    ASSERT_TRUE(Test.SelectStable(QStringLiteral("Yard"), horses));
    ASSERT_TRUE(Test.SelectHorse(QStringLiteral("Bella")));
    // Bella is deleted after being chosen, so Test finds no horse and reports the not-selected
    // text. The earlier messages are cleared so only this one is compared.
    ASSERT_TRUE(Yard.DeleteHorse(QStringLiteral("Bella")));
    Notifier.Messages.clear();
    EXPECT_FALSE(Test.Test(KMixFeed, QStringLiteral("Yard mix"), false, 0.0));
    EXPECT_EQ(Notifier.Messages, QStringList({HorseT("HorseNotSelectedTxt")}));
    EXPECT_TRUE(Windows.AllocatePageHorses.isEmpty());

    // A stable gone since its choice is no choice either.
    ASSERT_TRUE(Test.SelectHorse(QStringLiteral("Comet")));
    // After the tree is emptied, Horse() is null although Comet was chosen, so the choice is
    // looked up by name on each use.
    Services.Tree.clear();
    EXPECT_EQ(Test.Horse(), nullptr);
    EXPECT_FALSE(Test.Test(KMixFeed, QStringLiteral("Yard mix"), false, 0.0));
}
