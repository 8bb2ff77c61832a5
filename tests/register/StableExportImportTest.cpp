// A stable export file whose horses eat two user feeds, imported into a fresh data root
// against the stand-in server: each feed is uploaded once and every list moves to the
// server's IDs; offline or with refused uploads the feeds get local IDs and wait in the
// offline user-feed collection; a failed refresh of the user's feed list keeps the
// catalogue.
#include "UserFeedExportTestSupport.h"

#include "common/DevServer.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "common/RecordingNotifier.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/xml/XMLRoutines.h"
#include "register/stable/HorseDict.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "foundation/server/uServerBase.h"
#include "register/stable/uStable.h"

#include <QDomDocument>

#include <algorithm>
#include <memory>

namespace {

class StableExportImportTest : public TUserFeedExportTest {
protected:
    // The export file of a stable whose two horses eat the user feeds -1 and -2; the
    // importing side then starts with empty feed collections but for the catalogue entry 101.
    QByteArray ExportStable()
    {
        QByteArray bytes;
        {
            GFeedCollection() = std::make_shared<TFeedCollection>();
            GFeedCollection()->AddFeed(-1, UserGrainFeed(-1, QStringLiteral("Bob's oats")));
            GFeedCollection()->AddFeed(-2, UserGrainFeed(-2, QStringLiteral("Bob's haylage")));
            TStable stable(QStringLiteral("Home"));
            stable.SetServerID(40);
            stable.StableFeedList().Add(-1, std::make_unique<TFeedInfo>(0.0, 0.9));
            stable.StableFeedList().Add(-2, std::make_unique<TFeedInfo>(0.0, 0.4));
            for (const char* name : {"Bella", "Comet"}) {
                auto horse = std::make_unique<THorse>(QString::fromLatin1(name));
                horse->FeedList->Add(-1, std::make_unique<TFeedInfo>(1.5, 0.9));
                horse->FeedList->Add(-2, std::make_unique<TFeedInfo>(6.0, 0.4));
                stable.AddHorse(std::move(horse));
            }
            bytes = ReadFileBytes(stable.SaveAsExportFile(true));
        }
        ResetFeedCollections();
        GFeedCollection() = std::make_shared<TFeedCollection>();
        GFeedCollection()->SetFeedProperties(101, std::make_shared<TFeedProperties>(101, 0, QStringLiteral("Hay"), hay,
                                                                                     guaranty, QDateTime()));
        GOfflineUserFeedCollection() = std::make_shared<TFeedCollection>();
        return bytes;
    }

    static std::unique_ptr<TStable> Import(const QByteArray& Bytes)
    {
        QDomDocument document;
        EXPECT_TRUE(document.setContent(Bytes));
        auto stable = std::make_unique<TStable>();
        stable->LoadFromXMLNode(document.documentElement());
        return stable;
    }

    int Uploads()
    {
        int n = 0;
        for (const QString& line : FServer.LogLines())
            n += line.contains(QStringLiteral("POST /feed/userfeed_add/")) ? 1 : 0;
        return n;
    }

    // Every list of the stable holds the same two feeds, with the amounts exported.
    static QList<int> SameTwoFeedsEverywhere(TStable& Stable)
    {
        const QList<int> ids = Stable.StableFeedList().FeedIDs();
        EXPECT_EQ(ids.size(), 2);
        EXPECT_EQ(Stable.HorseCollection().TotalCount(), 2);
        Stable.HorseCollection().ForEach([&](THorse& h) {
            QList<int> horseIDs = h.FeedList->FeedIDs();
            std::sort(horseIDs.begin(), horseIDs.end());
            QList<int> sorted = ids;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(horseIDs, sorted) << h.Name().toStdString();
            double kilos = 0;
            for (int id : horseIDs)
                kilos += h.FeedList->GetKilo(id);
            EXPECT_DOUBLE_EQ(kilos, 7.5) << h.Name().toStdString();
        });
        for (int id : ids)
            EXPECT_NE(id, 0);
        return ids;
    }
};

TEST_F(StableExportImportTest, UserFeedsAreUploadedOnceAndEveryListRenumbered)
{
    const QByteArray file = ExportStable();
    ASSERT_TRUE(file.contains("<FeedListExport>"));
    ASSERT_FALSE(file.contains("<ServerID>40</ServerID>"));
    SetServerOnline(true);
    auto stable = Import(file);
    EXPECT_EQ(stable->Name(), QStringLiteral("Home"));
    const QList<int> ids = SameTwoFeedsEverywhere(*stable);
    for (int id : ids) {
        EXPECT_NE(id, -1);
        EXPECT_NE(id, -2);
        EXPECT_TRUE(GFeedCollection()->IsFeedIDInFeedDictionary(id));
    }
    EXPECT_EQ(Uploads(), 2);
    EXPECT_TRUE(GOfflineUserFeedCollection()->FeedDict().empty());
}

TEST_F(StableExportImportTest, RefusedOrOfflineUploadsKeepTheFeedsUnderLocalIds)
{
    for (const QString& fault : {QStringLiteral("feed/userfeed_add:9:status=500"), QString()}) {
        SCOPED_TRACE(fault.toStdString());
        const QByteArray file = ExportStable();
        ASSERT_TRUE(FServer.ClearFaults());
        SetServerOnline(!fault.isEmpty());
        if (!fault.isEmpty()) {
            ASSERT_TRUE(FServer.AddFault(fault));
        }
        TRecordingNotifier notifier;
        auto stable = Import(file);
        const QList<int> ids = SameTwoFeedsEverywhere(*stable);
        QStringList names;
        for (int id : ids) {
            EXPECT_LT(id, 0);
            ASSERT_TRUE(GOfflineUserFeedCollection()->IsFeedIDInFeedDictionary(id));
            names << GOfflineUserFeedCollection()->GetFeed(id)->FeedName();
            EXPECT_TRUE(GFeedCollection()->IsFeedIDInFeedDictionary(id));
        }
        names.sort();
        EXPECT_EQ(names, QStringList({"Bob's haylage", "Bob's oats"}));
    }
}

TEST_F(StableExportImportTest, FailedRefreshOfTheUserFeedListKeepsTheCatalogue)
{
    for (const QString& fault : {QStringLiteral("feed/userlist_json:1:status=500"), QStringLiteral("feed/userlist_json:1:badbody")}) {
        SCOPED_TRACE(fault.toStdString());
        const QByteArray file = ExportStable();
        ASSERT_TRUE(FServer.ClearFaults());
        ASSERT_TRUE(FServer.AddFault(fault));
        SetServerOnline(true);
        TRecordingNotifier notifier;
        auto stable = Import(file);
        EXPECT_TRUE(FServer.WaitForLogLine(QStringLiteral("GET /feed/userlist_json/")));
        EXPECT_TRUE(GFeedCollection()->HasFeedProperty(101));
        // The uploads went through: the feeds have the server's IDs and wait nowhere.
        for (int id : SameTwoFeedsEverywhere(*stable)) {
            EXPECT_NE(id, -1);
            EXPECT_NE(id, -2);
        }
        EXPECT_TRUE(GOfflineUserFeedCollection()->FeedDict().empty());
        EXPECT_EQ(notifier.Messages.size(), 1);
    }
}

} // namespace
