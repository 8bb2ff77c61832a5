// A horse export file whose ration holds a user feed this installation lacks: the feed
// is uploaded to the stand-in server and the ration moves to the server's ID; when the
// upload fails the feed gets a free local negative ID and waits offline. No entry ever
// has ID 0.
#include "UserFeedExportTestSupport.h"

#include "common/DevServer.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "common/RecordingNotifier.h"
#include "foundation/settings/UserAccount.h"
#include "register/breeds/uBreeds.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"

namespace {

class HorseExportImportTest : public TUserFeedExportTest {
protected:
    // Exports a horse whose ration holds the user feed -1 of a working collection that
    // knows it; then the importing installation's collection lacks it.
    QString ExportHorseWithUserFeed()
    {
        GFeedCollection() = std::make_shared<TFeedCollection>();
        GFeedCollection()->AddFeed(-1, UserGrainFeed(-1, QStringLiteral("Bob's oats")));
        THorse horse(QStringLiteral("Bella"));
        horse.FeedList->Add(-1, std::make_unique<TFeedInfo>(1.5, 0.9));
        TStable stable(QStringLiteral("Home"));
        horse.OwnerStablePtr = &stable;
        const QString file = horse.SaveAsExportFile(true);
        horse.OwnerStablePtr = nullptr;
        GFeedCollection() = std::make_shared<TFeedCollection>();
        GOfflineUserFeedCollection() = std::make_shared<TFeedCollection>();
        return file;
    }
};

TEST_F(HorseExportImportTest, UnknownUserFeedIsUploadedAndRenumbered)
{
    const QString file = ExportHorseWithUserFeed();
    ASSERT_FALSE(file.isEmpty());
    SetServerOnline(true);
    TRecordingNotifier notifier;
    THorse imported;
    imported.ImportFromXMLExportFile(file);
    EXPECT_TRUE(FServer.WaitForLogLine(QStringLiteral("POST /feed/userfeed_add/")));
    EXPECT_EQ(imported.Name(), QStringLiteral("Bella"));
    ASSERT_EQ(imported.FeedList->Count(), 1);
    const int id = imported.FeedList->FeedIDs().first();
    EXPECT_NE(id, 0);
    EXPECT_NE(id, -1);
    EXPECT_TRUE(GFeedCollection()->IsFeedIDInFeedDictionary(id));
    EXPECT_DOUBLE_EQ(imported.FeedList->GetKilo(id), 1.5);
    EXPECT_TRUE(GOfflineUserFeedCollection()->FeedDict().empty());
}

TEST_F(HorseExportImportTest, FailedUploadGivesALocalNegativeIdThatWaitsOffline)
{
    for (const QString& fault : {QStringLiteral("feed/userfeed_add:1:status=500"),
                                 QStringLiteral("feed/userfeed_add:1:status=403"),
                                 QStringLiteral("feed/userfeed_add:1:badbody"), QString()}) {
        const QString file = ExportHorseWithUserFeed();
        ASSERT_TRUE(FServer.ClearFaults());
        if (fault.isEmpty())
            SetServerOnline(false);
        else {
            SetServerOnline(true);
            ASSERT_TRUE(FServer.AddFault(fault));
        }
        TRecordingNotifier notifier;
        THorse imported;
        imported.ImportFromXMLExportFile(file);
        ASSERT_EQ(imported.FeedList->Count(), 1) << fault.toStdString();
        const int id = imported.FeedList->FeedIDs().first();
        EXPECT_LT(id, 0) << fault.toStdString();
        EXPECT_TRUE(GOfflineUserFeedCollection()->IsFeedIDInFeedDictionary(id)) << fault.toStdString();
        EXPECT_TRUE(GFeedCollection()->IsFeedIDInFeedDictionary(id)) << fault.toStdString();
    }
}

} // namespace
