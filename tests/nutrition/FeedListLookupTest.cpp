// The feed lists of the main window's tree as the nutrition windows look them up:
// nothing without a registered tree, the registered tree's answers while it lives.
#include "nutrition/feedlists/IFeedListLookup.h"
#include "common/RecordingFeedListLookup.h"
#include "nutrition/feedlists/uFeedList.h"

#include <gtest/gtest.h>

#include <memory>

TEST(FeedListLookup, FindsNothingWithoutATree)
{
    QStringList names{QStringLiteral("kept")};
    FeedListLookup().GetAllFeedListNames(names);
    EXPECT_EQ(names, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(FeedListLookup().FindFeedListNode(QStringLiteral("Hay")), nullptr);
}

TEST(FeedListLookup, RegisteredTreeAnswersUntilItGoes)
{
    TFeedList listA(QStringLiteral("Quick list"));
    TFeedList listB(QStringLiteral("Stable feeds"));
    {
        TRecordingFeedListLookup outer;
        outer.TreeFeedLists = {{QStringLiteral("Outer"), &listA}};
        {
            TRecordingFeedListLookup tree;
            tree.TreeFeedLists = {{QStringLiteral("Quick list"), &listA},
                                  {QStringLiteral("Stable feeds"), &listB},
                                  {QStringLiteral("Quick list"), &listB}};
            QStringList names;
            FeedListLookup().GetAllFeedListNames(names);
            EXPECT_EQ(names, (QStringList{QStringLiteral("Quick list"), QStringLiteral("Stable feeds"),
                                          QStringLiteral("Quick list")}));
            // The first node in tree order wins; letter case counts.
            EXPECT_EQ(FeedListLookup().FindFeedListNode(QStringLiteral("Quick list")), &listA);
            EXPECT_EQ(FeedListLookup().FindFeedListNode(QStringLiteral("quick list")), nullptr);
            EXPECT_EQ(tree.FindRequests,
                      (QStringList{QStringLiteral("Quick list"), QStringLiteral("quick list")}));
        }
        // The tree registered before comes back.
        EXPECT_EQ(FeedListLookup().FindFeedListNode(QStringLiteral("Outer")), &listA);
    }
    EXPECT_EQ(FeedListLookup().FindFeedListNode(QStringLiteral("Outer")), nullptr);
}

TEST(FeedListLookup, ProgramStateResetUnregisters)
{
    TFeedList list(QStringLiteral("Hay"));
    auto tree = std::make_unique<TRecordingFeedListLookup>();
    tree->TreeFeedLists = {{QStringLiteral("Hay"), &list}};
    ASSERT_EQ(FeedListLookup().FindFeedListNode(QStringLiteral("Hay")), &list);
    ResetFeedListLookup();
    EXPECT_EQ(FeedListLookup().FindFeedListNode(QStringLiteral("Hay")), nullptr);
}
