// Saving a feed mix as one of the user's feeds against the stand-in server, and putting
// the saved feed into feed lists.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/DevServer.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingNotifier.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedpages/uFeedCalculator.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The user ID every test here runs as; SetUp writes it into UserAccount before any save.
constexpr int KMixUser = 1002;


// Starts each test with a two-feed mix: 6 kg of Timothy hay at price 2 and 2 kg of oats at price
// 4. It also has an empty lkUser list, "My feeds", which the recording lookup hands out as the
// user's own feeds.
class FeedMixSaveTest : public TFeedWindowStandInTest<> {
protected:
    void SetUp() override
    {
        TFeedWindowStandInTest::SetUp();
        // If the base SetUp failed fatally, the server is not usable, so the rest of the setup is
        // skipped.
        if (HasFatalFailure())
            return;
        UserAccount().UserID = KMixUser;
        Lookup.MyFeedsFeedlist = MyFeeds.get();
        Mix->IsMixFeedList = true;
        Mix->Add(TimothyHay, std::make_unique<TFeedInfo>(6.0, 2.0));
        Mix->Add(Oats, std::make_unique<TFeedInfo>(2.0, 4.0));
    }
    // Puts back an HTTP time scale a failing test may have left at 0.05, and restores the client,
    // before the base teardown runs.
    void TearDown() override
    {
        SetHttpTimeScale(1);
        TDevServerProcess::RestoreClient();
        FeedWindowTest::TearDown();
    }

    // Requests to the user-feed add and update paths so far, as "add 201" / "update 204".
    static QStringList Uploads()
    {
        QStringList r;
        for (const QString& line : Server->SettledLogLines()) {
            // The status is the word after "status=", so "... status=201 ..." gives "201". Lines
            // for other paths are skipped. The result covers the whole log, so tests compare only
            // the part after a count taken beforehand.
            const QString status = line.section(QStringLiteral("status="), 1).section(u' ', 0, 0);
            if (line.contains(QStringLiteral("feed/userfeed_add/")))
                r << QStringLiteral("add ") + status;
            else if (line.contains(QStringLiteral("feed/userfeed_update/")))
                r << QStringLiteral("update ") + status;
        }
        return r;
    }

    // The combined mix as a new upload would send it: energy per kg feed.
    double MixEnergyPerKgFeed() const
    {
        // Combines the mix into one feed and reads its Energy, the value the stored feed must
        // match if units are kept per kg feed.
        return Mix->CombineFeedListFeedsToOneFeed()->GetNutrientValue(QStringLiteral("Energy"));
    }

    // Saves as hay with the user text "Soak well". Shown keeps the name the model reports back,
    // which differs from the asked name when a free name is chosen.
    bool Save(TFeedMixSaveModel& save, const QString& name)
    {
        QString shown;
        const bool saved = save.SaveMixAsFeed(name, hay, QStringLiteral("Soak well"), shown);
        Shown = shown;
        return saved;
    }

    // Answers Yes unless a test sets Answers, and records every question and message for the
    // checks.
    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    TRecordingFeedListLookup Lookup;
    std::unique_ptr<TFeedList> MyFeeds = MakeList(QStringLiteral("My feeds"), {}, lkUser);
    std::unique_ptr<TFeedList> Mix = std::make_unique<TFeedList>(QStringLiteral("Mix"));
    QString Shown;
};

} // namespace

TEST_F(FeedMixSaveTest, TheMixIsUploadedOnceAndOverwritingKeepsValuesPerKgDryMatter)
{
    TFeedMixSaveModel save(*Mix);
    const QStringList before = Uploads();
    ASSERT_TRUE(Save(save, QStringLiteral("Yard mix")));
    EXPECT_FALSE(Save(save, QStringLiteral("Yard mix"))); // unchanged: nothing sent
    EXPECT_EQ(Uploads().mid(before.size()), QStringList({QStringLiteral("add 201")}));
    EXPECT_TRUE(save.MixSavedAndUnchanged());
    const int id = save.HorseFeedID();
    ASSERT_NE(id, 0);
    const auto stored = save.HorseFeed();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->FeedName(), QStringLiteral("Yard mix"));
    EXPECT_EQ(stored->UserText(), QStringLiteral("Soak well"));
    EXPECT_EQ(stored->FeedSource(), ownersource);
    // As stored and read back (the file keeps a few decimals); a unit mix-up is off by the
    // dry matter's factor.
    EXPECT_NEAR(stored->GetNutrientValue(QStringLiteral("Energy")), MixEnergyPerKgFeed(), 1e-3);
    EXPECT_TRUE(MyFeeds->HasFeedID(id));
    EXPECT_EQ(save.DefaultFeedName(), QStringLiteral("Yard mix"));

    // Changed, saved under the same name, Yes: that feed is updated, in the same units as
    // a new upload.
    Mix->GetInfo(Oats)->SetKilo(6.0);
    // Changing the oats amount ends the saved-and-unchanged state. The next save's name differs
    // from the stored one only in case and is treated as the same feed, so the overwrite question
    // is asked once.
    EXPECT_FALSE(save.MixSavedAndUnchanged());
    Notifier.Answers = {TDialogAnswer::Yes};
    ASSERT_TRUE(Save(save, QStringLiteral("yard MIX")));
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Text, T("OverWriteExistingFeedTxt") + QStringLiteral("?"));
    EXPECT_EQ(Uploads().mid(before.size()), QStringList({QStringLiteral("add 201"), QStringLiteral("update 204")}));
    EXPECT_EQ(save.HorseFeedID(), id);
    EXPECT_NEAR(save.HorseFeed()->GetNutrientValue(QStringLiteral("Energy")), MixEnergyPerKgFeed(), 1e-3);
    EXPECT_NEAR(save.HorseFeed()->DryMatter(), Mix->FeedMixDryMatter(), 1e-3);

    // Changed again, No: a new feed under the first free name.
    Mix->GetInfo(Oats)->SetKilo(1.0);
    Notifier.Answers = {TDialogAnswer::No};
    // The free name is taken before the save, because afterwards the save itself has used that
    // name.
    const QString freeName = GFeedCollection()->GetFirstFreeFeedName(QStringLiteral("yard MIX"));
    ASSERT_TRUE(Save(save, QStringLiteral("yard MIX")));
    EXPECT_NE(save.HorseFeedID(), id);
    EXPECT_EQ(save.HorseFeedName(), freeName);
    EXPECT_EQ(Shown, freeName);
    EXPECT_EQ(Uploads().mid(before.size()).last(), QStringLiteral("add 201"));
}

TEST_F(FeedMixSaveTest, ANameTakenByAFeedThatIsNotTheUsersOwnAsksForAnother)
{
    TFeedMixSaveModel save(*Mix);
    const QStringList before = Uploads();
    EXPECT_FALSE(Save(save, QStringLiteral("OATS")));
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    EXPECT_EQ(Notifier.Messages, QStringList({T("ProvideNewNameTxt")}));
    EXPECT_EQ(Uploads(), before);
    EXPECT_FALSE(save.MixSavedAndUnchanged());

    // An own feed of that name: overwritten on Yes, a new name asked for on No.
    Notifier.Messages.clear();
    Notifier.Answers = {TDialogAnswer::No};
    EXPECT_FALSE(Save(save, QStringLiteral("My oats")));
    EXPECT_EQ(Notifier.Messages, QStringList({T("ProvideNewNameTxt")}));
    EXPECT_EQ(Uploads(), before);
}

TEST_F(FeedMixSaveTest, AFailedUploadLeavesTheMixUnsavedAndASecondPressSucceeds)
{
    int round = 0;
    // Two faults are tried: a 500 answer, and a 10-second delay that times out under the scaled
    // clock.
    for (const char* fault : {"feed/userfeed_add/:1:status=500", "feed/userfeed_add/:1:delay=10000"}) {
        SCOPED_TRACE(fault);
        const QString name = QStringLiteral("Failing mix %1").arg(++round);
        // Each round raises the oats amount, so the mix differs from the one the previous round
        // saved. Each round also uses a fresh name.
        Mix->GetInfo(Oats)->SetKilo(Mix->GetKilo(Oats) + 1.0);
        TFeedMixSaveModel save(*Mix);
        Notifier.Messages.clear();
        ASSERT_TRUE(Server->AddFault(QString::fromLatin1(fault)));
        SetHttpTimeScale(0.05); // the delayed answer times out in a blink
        EXPECT_FALSE(Save(save, name));
        SetHttpTimeScale(1.0);
        EXPECT_FALSE(Notifier.Messages.isEmpty());
        EXPECT_FALSE(save.MixSavedAndUnchanged());
        EXPECT_EQ(save.HorseFeedID(), 0);
        // The failed upload leaves no feed under the name and the ID at 0, so the second press is
        // a plain add.
        EXPECT_EQ(GFeedCollection()->GetFeedID(name), 0);
        ASSERT_TRUE(Server->ClearFaults());

        const QStringList before = Uploads();
        ASSERT_TRUE(Save(save, name));
        EXPECT_EQ(Uploads().mid(before.size()), QStringList({QStringLiteral("add 201")}));
        EXPECT_TRUE(save.MixSavedAndUnchanged());
    }
}

TEST_F(FeedMixSaveTest, TheSavedFeedGoesIntoTickedListsOnceWithThePriceAndTopLevelListsAreWritten)
{
    QDir().mkpath(FeedListFilePath());
    auto yard = MakeList(QStringLiteral("Yard"), {}, lkStable);
    auto winter = MakeList(QStringLiteral("Winter"), {});
    Lookup.TreeFeedLists = {{QStringLiteral("Yard"), yard.get()}, {QStringLiteral("Winter"), winter.get()}};
    TFeedMixSaveModel save(*Mix);
    ASSERT_TRUE(Save(save, QStringLiteral("List mix")));
    const int id = save.HorseFeedID();
    winter->Add(id, std::make_unique<TFeedInfo>(1.5, 0.5));
    // Both list files are removed, so the checks below show which lists AddToFeedLists writes.
    QFile::remove(FeedListFileName(*winter));
    QFile::remove(FeedListFileName(*yard));

    save.TakeMixPrice();
    // The price per kg is the mean weighted by kilos: (6·2 + 2·4)/8 = 20/8 = 2.5.
    EXPECT_DOUBLE_EQ(save.OutPriceFeedMix, (6.0 * 2.0 + 2.0 * 4.0) / 8.0);
    const QString report = save.AddToFeedLists({QStringLiteral("Yard"), QStringLiteral("Winter")}, true);
    EXPECT_TRUE(Notifier.Questions.isEmpty() || Notifier.Questions.last().Caption != T("SaveToTxt") + QStringLiteral("?"));
    // Winter already held the feed at 1.5 kg and price 0.5. Adding it again keeps a single entry
    // and its amount but takes the new price of 2.5.
    EXPECT_EQ(winter->Count(), 1);
    EXPECT_EQ(winter->GetKilo(id), 1.5);
    EXPECT_DOUBLE_EQ(winter->GetPrice(id), 2.5);
    EXPECT_TRUE(yard->HasFeedID(id));
    EXPECT_DOUBLE_EQ(yard->GetPrice(id), 2.5);
    // Winter's file is written again, while Yard's file is not.
    EXPECT_TRUE(QFile::exists(FeedListFileName(*winter)));
    EXPECT_FALSE(QFile::exists(FeedListFileName(*yard)));
    EXPECT_TRUE(report.contains(QStringLiteral("\"List mix\"")));
    EXPECT_TRUE(report.contains(QStringLiteral("My feeds")));
    // The report names the feed in quotes, mentions My feeds, and ends with the ticked lists
    // joined by CRLF in the order given.
    EXPECT_TRUE(report.endsWith(QStringLiteral("Yard\r\nWinter")));

    // Without the price box the price stays.
    winter->SetPrice(id, 0.75);
    save.AddToFeedLists({QStringLiteral("Winter")}, false);
    EXPECT_EQ(winter->GetPrice(id), 0.75);
}
