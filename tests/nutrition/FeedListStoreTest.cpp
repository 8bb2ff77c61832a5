// Accepting the feed list window's open feed: the checks, the store of own feeds on the
// stand-in server and in the offline user-feed collection, and the lists that get it.

#include "foundation/translation/uTranslationOrganizor.h"
#include "common/ShippedTexts.h"
#include "common/DevServer.h"
#include "common/FeedWindowTestSupport.h"
#include "common/RecordingFeedListLookup.h"
#include "common/RecordingNotifier.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "nutrition/feeds/uServerFeeds.h"
#include "nutrition/feedpages/uFeedListStore.h"
#include "nutrition/requirements/uEnergyProtein.h"

#include <QDir>
#include <cmath>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

constexpr int KStoreUser = 1002;


class FeedStoreTestBase : public FeedWindowTest {
protected:
    void SetUp() override
    {
        FeedWindowTest::SetUp();
        UserAccount().UserID = KStoreUser;
        Lookup.MyFeedsFeedlist = MyFeeds.get();
    }

    // A new own feed of the new-feed page: no ID, dry matter 50 %.
    static std::unique_ptr<TFeed> NewOwnFeed(const QString& name)
    {
        auto feed = MakeFeed(0, name, hay, MyFeedsBrand, ownersource, 50.0);
        feed->SetOrigin(44);
        SetValue(*feed, QStringLiteral("Energy"), 4.25, nsUserdefined);
        SetValue(*feed, QStringLiteral("Protein"), 45.5, nsUserdefined);
        SetValue(*feed, QStringLiteral("Calcium"), 2.125, nsTemplated);
        return feed->GetFeedCopy();
    }

    static TFeedListWindowModel::TFeedControls ControlsOf(const TFeed& feed)
    {
        TFeedListWindowModel::TFeedControls controls;
        controls.Name = feed.FeedName();
        controls.DryMatter = feed.DryMatter();
        controls.FeedTypeIndex = static_cast<int>(feed.FeedType());
        controls.UserText = feed.UserText();
        controls.UserTextReadOnly = false;
        return controls;
    }

    // Opens a new feed in Model and accepts it as the page shows it.
    static TAcceptOutcome AcceptNew(TFeedListWindowModel& model, const QString& name, double price = 0.0)
    {
        model.SetEdFeed(NewOwnFeed(name));
        model.InitialOriginForEdFeed = 44;
        model.EdFeedTempFeedPrice = price;
        return AcceptEdFeed(model, ControlsOf(*model.EdFeed()));
    }

    TRecordingNotifier Notifier{TDialogAnswer::Yes};
    TRecordingFeedListLookup Lookup;
    std::unique_ptr<TFeedList> MyFeeds = MakeList(QStringLiteral("My feeds"), {}, lkUser);
    std::unique_ptr<TFeedList> Stable = MakeList(QStringLiteral("Yard"), {Oats}, lkStable);
};

// ---- online, against the stand-in ----

class FeedStoreOnlineTest : public TFeedWindowStandInTest<FeedStoreTestBase> {
protected:
    void TearDown() override
    {
        SetHttpTimeScale(1);
        TDevServerProcess::RestoreClient();
        FeedStoreTestBase::TearDown();
    }

    static int UploadRequests()
    {
        int n = 0;
        for (const QString& line : Server->LogLines())
            n += line.contains(QStringLiteral("feed/userfeed_")) ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(FeedStoreOnlineTest, ANewOwnFeedIsAddedFetchedBackAndListedOnce)
{
    for (const bool userListWindow : {false, true}) {
        SCOPED_TRACE(userListWindow ? "user-feed list window" : "stable list window");
        MyFeeds->Clear();
        Notifier.Messages.clear();
        TFeedList* shown = userListWindow ? MyFeeds.get() : Stable.get();
        TFeedListWindowModel model(shown);
        const QString name = userListWindow ? QStringLiteral("Yard haylage B") : QStringLiteral("Yard haylage A");
        ASSERT_EQ(AcceptNew(model, name, 2.5), TAcceptOutcome::Done);
        EXPECT_EQ(model.EdFeed(), nullptr);

        const int id = GFeedCollection()->GetFeedID(name);
        ASSERT_NE(id, 0);
        const TFeedPtr stored = GFeedCollection()->GetFeed(id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->FeedName(), name);
        EXPECT_NEAR(stored->GetNutrientValue(QStringLiteral("Energy")), 4.25, 1e-6); // per kg feed again
        ASSERT_TRUE(shown->HasFeedID(id));
        EXPECT_EQ(shown->GetKilo(id), 0.0);
        EXPECT_EQ(shown->GetPrice(id), 2.5);
        EXPECT_EQ(MyFeeds->Count(), 1);
        EXPECT_TRUE(MyFeeds->HasFeedID(id));
        ASSERT_FALSE(Notifier.Messages.isEmpty());
        EXPECT_EQ(Notifier.Messages.last(), shown->FeedListName + QStringLiteral("\r\n\"") + name + QStringLiteral("\" ") +
                                                TranslateTextLowerFirst(QStringLiteral("AddedToFeedListTxt")));
    }
}

TEST_F(FeedStoreOnlineTest, AChangedOwnFeedIsUpdatedAndAnUnchangedOneSendsNothing)
{
    TFeedListWindowModel model(Stable.get());
    ASSERT_EQ(AcceptNew(model, QStringLiteral("Paddock hay")), TAcceptOutcome::Done);
    const int id = GFeedCollection()->GetFeedID(QStringLiteral("Paddock hay"));
    ASSERT_NE(id, 0);

    // Unchanged: nothing is sent, and the page closes.
    ASSERT_TRUE(model.OpenFeed(id));
    const int before = UploadRequests();
    Notifier.Messages.clear();
    EXPECT_EQ(AcceptEdFeed(model, ControlsOf(*model.EdFeed())), TAcceptOutcome::Done);
    EXPECT_EQ(UploadRequests(), before);
    EXPECT_TRUE(Notifier.Messages.isEmpty());
    EXPECT_EQ(model.EdFeed(), nullptr);

    // Changed: the update path, and the working collection holds the new value.
    ASSERT_TRUE(model.OpenFeed(id));
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("Protein")));
    model.DoneEdit(QStringLiteral("Protein"), 51.5);
    EXPECT_EQ(AcceptEdFeed(model, ControlsOf(*model.EdFeed())), TAcceptOutcome::Done);
    EXPECT_EQ(UploadRequests(), before + 1);
    bool updated = false;
    for (const QString& line : Server->LogLines())
        updated = updated || (line.contains(QStringLiteral("feed/userfeed_update/")) &&
                              line.contains(QStringLiteral("/%1/ ").arg(id)) && line.contains(QStringLiteral("status=204")));
    EXPECT_TRUE(updated);
    EXPECT_NEAR(GFeedCollection()->GetFeed(id)->GetNutrientValue(QStringLiteral("Protein")), 51.5, 1e-6);
    ASSERT_FALSE(Notifier.Messages.isEmpty());
    EXPECT_TRUE(Notifier.Messages.last().endsWith(TranslateTextLowerFirst(QStringLiteral("UpdatedTxt"))));
    EXPECT_EQ(MyFeeds->Count(), 1);
}

TEST_F(FeedStoreOnlineTest, ANewFeedNamedLikeACollectionFeedIsRefusedUntilRenamed)
{
    TFeedListWindowModel model(Stable.get());
    model.SetEdFeed(NewOwnFeed(QStringLiteral("OATS")));
    auto controls = ControlsOf(*model.EdFeed());
    const int before = UploadRequests();
    EXPECT_EQ(AcceptEdFeed(model, controls), TAcceptOutcome::Refused);
    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Kind, TDialogKind::Continue);
    EXPECT_EQ(Notifier.Questions[0].Caption, T("DuplicatesTxt"));
    EXPECT_EQ(Notifier.Questions[0].Text, FeedNameExistsText(QStringLiteral("OATS")));
    EXPECT_NE(model.EdFeed(), nullptr);
    EXPECT_EQ(UploadRequests(), before);

    controls.Name = QStringLiteral("Oats from the loft");
    EXPECT_EQ(AcceptEdFeed(model, controls), TAcceptOutcome::Done);
    EXPECT_NE(GFeedCollection()->GetFeedID(QStringLiteral("Oats from the loft")), 0);
}

TEST_F(FeedStoreOnlineTest, AFeedOfAnotherOriginIsPostedInItsOwnUnitsPerKgDryMatter)
{
    // An own feed of origin 47 on the server.
    auto norwegian = NewOwnFeed(QStringLiteral("Fjord hay"));
    norwegian->SetOrigin(47);
    std::unique_ptr<TFeed> perDM = norwegian->GetFeedCopy();
    perDM->ExpressPerKGDM();
    const int id = UploadFeedToServer(KStoreUser, *perDM);
    ASSERT_NE(id, 0);
    norwegian->SetVarnholdID(id);
    GFeedCollection()->AddOrSetFeed(id, TFeedPtr(norwegian->GetFeedCopy()));

    TFeedListWindowModel model(Stable.get());
    // Opened and accepted unchanged: nothing is sent (the origin conversion is no change).
    ASSERT_TRUE(model.OpenFeed(id));
    EXPECT_EQ(model.EdFeed()->Origin(), 44);
    const int before = UploadRequests();
    EXPECT_EQ(AcceptEdFeed(model, ControlsOf(*model.EdFeed())), TAcceptOutcome::Done);
    EXPECT_EQ(UploadRequests(), before);

    // Energy changed: posted with origin 47 and the energy converted back.
    ASSERT_TRUE(model.OpenFeed(id));
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("Energy")));
    model.DoneEdit(QStringLiteral("Energy"), 5.0);
    std::unique_ptr<TFeed> expected = model.EdFeed()->GetFeedCopy();
    expected->ResetEPValuesToInitialOrigin(44, 47);
    Notifier.Messages.clear();
    EXPECT_EQ(AcceptEdFeed(model, ControlsOf(*model.EdFeed())), TAcceptOutcome::Done);
    EXPECT_EQ(UploadRequests(), before + 1);
    ASSERT_FALSE(Notifier.Messages.isEmpty());
    EXPECT_TRUE(Notifier.Messages.first().startsWith(T("EPValuesAreResetToOriginalUnitsTxt")));
    const TFeedPtr stored = GFeedCollection()->GetFeed(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Origin(), 47);
    // The stored values, in the units of origin 47.
    const double energy47 = expected->GetNutrient(QStringLiteral("Energy"))->Value();
    EXPECT_NEAR(stored->GetNutrient(QStringLiteral("Energy"))->Value(), energy47, 1e-3);
    EXPECT_GT(std::abs(energy47 - 5.0), 0.1);
}

TEST_F(FeedStoreOnlineTest, AFailedUploadOrFetchBackAddsNothingAndKeepsTheFeedOpen)
{
    SetHttpTimeScale(0.05);
    const char* faults[] = {"feed/userfeed_add/:1:status=500", "feed/userfeed_add/:1:delay=10000",
                            "feed/userfeed_add/:1:badbody", "feed/userget/:1:status=404"};
    int n = 0;
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        const QString name = QStringLiteral("Faulty feed %1").arg(++n);
        TFeedListWindowModel model(Stable.get());
        model.SetEdFeed(NewOwnFeed(name));
        model.InitialOriginForEdFeed = 44;
        const int checksum = model.EdFeed()->CheckSumNow();
        const auto feedsBefore = GFeedCollection()->FeedDict().size();
        const int stableBefore = Stable->Count();
        Notifier.Messages.clear();
        ASSERT_TRUE(Server->AddFault(QString::fromLatin1(fault)));
        EXPECT_EQ(AcceptEdFeed(model, ControlsOf(*model.EdFeed())), TAcceptOutcome::Failed);
        EXPECT_FALSE(Notifier.Messages.isEmpty());
        ASSERT_NE(model.EdFeed(), nullptr);
        EXPECT_EQ(model.EdFeed()->VarnholdID(), 0);
        EXPECT_EQ(model.EdFeed()->CheckSumNow(), checksum);
        EXPECT_NEAR(model.EdFeed()->GetNutrientValue(QStringLiteral("Energy")), 4.25, 1e-9); // still per kg feed
        EXPECT_EQ(GFeedCollection()->FeedDict().size(), feedsBefore);
        EXPECT_EQ(GFeedCollection()->GetFeedID(name), 0);
        EXPECT_EQ(Stable->Count(), stableBefore);
        EXPECT_EQ(MyFeeds->Count(), 0);
        ASSERT_TRUE(Server->ClearFaults());
    }
}

TEST_F(FeedStoreOnlineTest, ACommercialFeedMadeOwnIsStoredAsANewFeed)
{
    TFeedListWindowModel model(Stable.get());
    ASSERT_TRUE(model.OpenFeed(SportMuesli));
    const int makerChecksum = Fixture(SportMuesli)->CheckSumNow();
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("Calcium"), 6));
    model.DoneEdit(QStringLiteral("Calcium"), 6.5);
    auto controls = ControlsOf(*model.EdFeed());
    // The maker's name is taken: the new-feed rule applies.
    EXPECT_EQ(AcceptEdFeed(model, controls), TAcceptOutcome::Refused);
    controls.Name = QStringLiteral("My sport muesli");
    EXPECT_EQ(AcceptEdFeed(model, controls), TAcceptOutcome::Done);
    EXPECT_TRUE(Server->LogLines().join(u'\n').contains(QStringLiteral("feed/userfeed_add/")));
    const int id = GFeedCollection()->GetFeedID(QStringLiteral("My sport muesli"));
    ASSERT_NE(id, 0);
    EXPECT_NE(id, SportMuesli);
    EXPECT_EQ(GFeedCollection()->GetFeed(id)->FeedSource(), ownersource);
    EXPECT_EQ(Fixture(SportMuesli)->CheckSumNow(), makerChecksum);
    EXPECT_EQ(Fixture(SportMuesli)->FeedSource(), guaranty);
}

// ---- offline ----

namespace {

class FeedStoreOfflineTest : public FeedStoreTestBase {
protected:
    void SetUp() override
    {
        FeedStoreTestBase::SetUp();
        // No local feeds: the first offline feed is -1.
        for (int id : {MyHaylage, MyOats, MyMix})
            GFeedCollection()->RemoveFeed(id);
        QDir().mkpath(TPreferences::OffLineFolder());
    }

    static std::vector<int> FileIDs()
    {
        std::vector<int> ids;
        for (const auto& feed : ReadFeedCollectionFile(OfflineUserFeedFileName()))
            ids.push_back(feed->VarnholdID());
        return ids;
    }
};

} // namespace

TEST_F(FeedStoreOfflineTest, NewFeedsGetMinusOneThenMinusTwoAndAnAcceptedOneIsReplaced)
{
    TFeedListWindowModel model(Stable.get());
    ASSERT_EQ(AcceptNew(model, QStringLiteral("Offline hay")), TAcceptOutcome::Done);
    ASSERT_EQ(AcceptNew(model, QStringLiteral("Offline oats")), TAcceptOutcome::Done);
    EXPECT_EQ(GFeedCollection()->GetFeedID(QStringLiteral("Offline hay")), -1);
    EXPECT_EQ(GFeedCollection()->GetFeedID(QStringLiteral("Offline oats")), -2);
    EXPECT_EQ(FileIDs(), (std::vector<int>{-2, -1}));
    EXPECT_TRUE(Stable->HasFeedID(-1) && Stable->HasFeedID(-2));
    EXPECT_TRUE(MyFeeds->HasFeedID(-1) && MyFeeds->HasFeedID(-2));

    ASSERT_TRUE(model.OpenFeed(-1));
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("Protein")));
    model.DoneEdit(QStringLiteral("Protein"), 60.0);
    auto controls = ControlsOf(*model.EdFeed());
    controls.Name = QStringLiteral("Offline hay, second cut");
    Notifier.Messages.clear();
    ASSERT_EQ(AcceptEdFeed(model, controls), TAcceptOutcome::Done);
    EXPECT_EQ(FileIDs(), (std::vector<int>{-2, -1}));
    EXPECT_EQ(GFeedCollection()->GetFeed(-1)->FeedName(), QStringLiteral("Offline hay, second cut"));
    ASSERT_EQ(Notifier.Messages.size(), 1);
    const QString message = Notifier.Messages[0];
    EXPECT_TRUE(message.startsWith(QStringLiteral("2 ") + T("OffLineTxt"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("] Offline hay, second cut")));
    EXPECT_TRUE(message.contains(QStringLiteral("] Offline oats")));
}

TEST_F(FeedStoreOfflineTest, AnEarlierRunsFileIsKeptAndADamagedOneMovedAside)
{
    // An earlier run left -1 and -2.
    {
        TFeedCollection earlier;
        earlier.SetCollFileName(OfflineUserFeedFileName());
        for (int id : {-1, -2}) {
            auto feed = NewOwnFeed(QStringLiteral("Earlier %1").arg(-id));
            feed->SetVarnholdID(id);
            earlier.AddFeed(id, TFeedPtr(feed.release()));
        }
        ASSERT_TRUE(SaveUserFeedsToFile(earlier));
    }
    TFeedListWindowModel model(Stable.get());
    ASSERT_EQ(AcceptNew(model, QStringLiteral("Third offline feed")), TAcceptOutcome::Done);
    EXPECT_EQ(GFeedCollection()->GetFeedID(QStringLiteral("Third offline feed")), -3);
    EXPECT_EQ(FileIDs(), (std::vector<int>{-3, -2, -1}));

    // A damaged file: renamed, and a fresh collection started.
    ResetFeedCollections();
    GFeedCollection() = std::make_shared<TFeedCollection>();
    ASSERT_TRUE(SaveFileAtomically(OfflineUserFeedFileName(), QByteArray("<FeedCollection><Feed>")));
    Notifier.Messages.clear();
    ASSERT_EQ(AcceptNew(model, QStringLiteral("After the damage")), TAcceptOutcome::Done);
    EXPECT_TRUE(QFile::exists(OfflineUserFeedFileName() + QStringLiteral("_Error")));
    EXPECT_EQ(FileIDs(), (std::vector<int>{-1}));
    ASSERT_EQ(Notifier.Messages.size(), 2);
    EXPECT_TRUE(Notifier.Messages[0].contains(QStringLiteral("_Error")));
}

TEST_F(FeedStoreOfflineTest, ServerFeedsAndFailedSavesStoreNothing)
{
    // An own feed of the server cannot be changed offline.
    auto serverFeed = NewOwnFeed(QStringLiteral("Server feed"));
    serverFeed->SetVarnholdID(4321);
    GFeedCollection()->AddOrSetFeed(4321, TFeedPtr(serverFeed->GetFeedCopy()));
    TFeedListWindowModel model(Stable.get());
    ASSERT_TRUE(model.OpenFeed(4321));
    ASSERT_TRUE(model.BeginEdit(QStringLiteral("Protein")));
    model.DoneEdit(QStringLiteral("Protein"), 70.0);
    EXPECT_EQ(AcceptEdFeed(model, ControlsOf(*model.EdFeed())), TAcceptOutcome::Failed);
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].startsWith(T("FeedCanNotBeChangedInOfflineModeTxt")));
    EXPECT_FALSE(QFile::exists(OfflineUserFeedFileName()));
    model.DropEdFeed();

    // A folder where the file belongs: the error, nothing added, no success message.
    ASSERT_TRUE(QDir().mkpath(OfflineUserFeedFileName()));
    const auto feedsBefore = GFeedCollection()->FeedDict().size();
    Notifier.Messages.clear();
    EXPECT_EQ(AcceptNew(model, QStringLiteral("Unsaved feed")), TAcceptOutcome::Failed);
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].startsWith(T("CouldNotSaveTxt")));
    EXPECT_EQ(GFeedCollection()->FeedDict().size(), feedsBefore);
    EXPECT_EQ(OfflineUserFeedCollection().FeedCount(), 0);
    EXPECT_FALSE(Stable->HasFeedID(-1));
    EXPECT_EQ(MyFeeds->Count(), 0);
    EXPECT_NE(model.EdFeed(), nullptr);
}

TEST_F(FeedStoreOfflineTest, TheFileHoldsValuesPerKgDryMatterThatReadBackAsAccepted)
{
    TFeedListWindowModel model(Stable.get());
    model.SetEdFeed(NewOwnFeed(QStringLiteral("Round trip hay")));
    const std::unique_ptr<TFeed> accepted = model.EdFeed()->GetFeedCopy();
    ASSERT_EQ(AcceptEdFeed(model, ControlsOf(*accepted)), TAcceptOutcome::Done);

    auto feeds = ReadFeedCollectionFile(OfflineUserFeedFileName());
    ASSERT_EQ(feeds.size(), 1u);
    // Per kg dry matter in the file (dry matter 50 %: twice the value per kg feed).
    EXPECT_NEAR(feeds[0]->GetNutrientValue(QStringLiteral("Energy")), 8.5, 1e-9);
    feeds[0]->ExpressPerKGFeed();
    for (const auto& [key, nutrient] : accepted->NutrientDict())
        EXPECT_NEAR(feeds[0]->GetNutrientValue(key), nutrient->Value(), 1e-9) << key.toStdString();
    for (const auto& [key, nutrient] : accepted->NutrientDict())
        EXPECT_NEAR(GFeedCollection()->GetFeed(-1)->GetNutrientValue(key), nutrient->Value(), 1e-9)
            << key.toStdString();
}

TEST_F(FeedStoreOfflineTest, AcceptChecksComeFirst)
{
    UseShippedTexts(44);
    TFeedListWindowModel model(Stable.get());
    EXPECT_EQ(AcceptEdFeed(model, {}), TAcceptOutcome::NoFeed);
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].startsWith(QStringLiteral("No feed is selected.")));

    // A guaranty feed works like Cancel; a public feed is refused but closes.
    ASSERT_TRUE(model.OpenFeed(Oats));
    EXPECT_EQ(AcceptEdFeed(model, ControlsOf(*model.EdFeed())), TAcceptOutcome::Cancelled);
    model.DropEdFeed();
    ASSERT_TRUE(model.OpenFeed(BeetPulp));
    model.EdFeed()->SetDryMatter(70.0);
    Notifier.Messages.clear();
    EXPECT_EQ(AcceptEdFeed(model, ControlsOf(*model.EdFeed())), TAcceptOutcome::Done);
    EXPECT_EQ(Notifier.Messages, QStringList{QStringLiteral("Feeds of the open feed lists cannot be changed in Lynvale yet")});

    // Dry matter outside 0 - 100 is refused with the interval message.
    model.SetEdFeed(NewOwnFeed(QStringLiteral("Wet feed")));
    for (double dm : {0.0, 100.5}) {
        auto controls = ControlsOf(*model.EdFeed());
        controls.DryMatter = dm;
        Notifier.Messages.clear();
        EXPECT_EQ(AcceptEdFeed(model, controls), TAcceptOutcome::Refused) << dm;
        EXPECT_EQ(Notifier.Messages, QStringList{TFeedListWindowModel::DryMatterIntervalMessage()});
    }
}
