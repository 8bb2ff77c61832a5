/*
 * Fills a combo with the three feed sources in Norwegian, dropping the item that was there, then
 * selects the source of the given feed, or the first entry when no feed is given.
 */
#include "nutrition/ui/combos/FeedGroupCombo.h"

#include "common/ShippedTexts.h"

#include "nutrition/feeds/Feed.h"

#include <QComboBox>

#include <gtest/gtest.h>

TEST(FeedGroupCombo, ListsTheSourcesAndSelectsTheFeeds)
{
    UseShippedTexts(47);
    QComboBox combo;
    combo.addItem(QStringLiteral("left over"));
    FillFeedGroupCombo(&combo, nullptr);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Garantert fôr"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Åpen fôrliste"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Eget fôr"));
    EXPECT_EQ(combo.currentIndex(), 0);
    TFeed feed;
    feed.SetFeedSource(ownersource);
    FillFeedGroupCombo(&combo, &feed);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), 2);
}
