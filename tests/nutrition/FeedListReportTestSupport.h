#pragma once
// The world of the feed list order, text and report tests: that of the feed reports
// plus a working feed collection whose feeds the tests add (the program state's reset
// takes it away after the test).

#include "nutrition/feeds/FeedCollObj.h"
#include "common/FeedReportTestSupport.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/uFeedProperties.h"

class FeedListReportTest : public FeedReportTest {
protected:
    void SetUp() override
    {
        FeedReportTest::SetUp();
        GFeedCollection() = std::make_shared<TFeedCollection>();
        GOfflineFeedCollection() = GFeedCollection();
    }

    // A feed of the working collection, with its properties.
    static std::shared_ptr<TFeed> AddFeed(int id, const QString& name, TFeedType type, int brandID = 0,
                                          TFeedSource source = guaranty, double dryMatter = 88.0)
    {
        auto feed = MakeFeed(id, name, type, brandID, source, dryMatter);
        GFeedCollection()->AddFeed(id, feed);
        return feed;
    }

    // An entry of List for a feed of the collection.
    static TFeedInfo& AddEntry(TFeedList& list, int id, double kilo, double price = 0.0)
    {
        list.Add(id, std::make_unique<TFeedInfo>(kilo, price));
        return *list.GetInfo(id);
    }
};
