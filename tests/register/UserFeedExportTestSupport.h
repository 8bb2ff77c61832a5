#pragma once
// Export files whose rations hold the user's own feeds, imported against a stand-in server
// that each test starts for itself, as user 1002 in the treatment tests' world.

#include "TreatmentTestSupport.h"

#include "common/DevServer.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feeds/Feed.h"

#include <memory>

// A user feed of grain with 88 % dry matter.
inline std::shared_ptr<TFeed> UserGrainFeed(int id, const QString& name)
{
    auto feed = std::make_shared<TFeed>();
    feed->SetVarnholdID(id);
    feed->SetFeedName(name);
    feed->SetFeedType(grain);
    feed->SetDryMatter(88.0);
    return feed;
}

class TUserFeedExportTest : public TreatmentWorldTest {
protected:
    void SetUp() override
    {
        TreatmentWorldTest::SetUp();
        ASSERT_TRUE(FServer.Start()) << FServer.Error().toStdString();
        FServer.UseForClient();
        UserAccount().UserID = 1002;
    }
    void TearDown() override
    {
        TDevServerProcess::RestoreClient();
        TreatmentWorldTest::TearDown();
    }

    TDevServerProcess FServer;
};
