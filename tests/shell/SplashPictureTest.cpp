// The main window's first placement and the splash picture against the stand-in server.
#include "shell/startup/SplashPicture.h"

#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserPreferences.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

TEST(MainFormGeometryTest, FollowsThePreferencesWithinTheScreen)
{
    // Each case pairs a screen size and the two stored percentages with the expected rectangle.
    // For example, 95 % of 1920 is 1824 and 95 % of 1080 is 1026. The height is never above
    // Trunc(0.96 × height): 100 % of 1080 becomes 1036. A percentage of 0, a negative one or one
    // above 100 counts as 95, and 1 % of 1080 truncates 10.8 to 10.
    struct TCase {
        QSize Screen;
        int WidthPct;
        int HeightPct;
        QRect Expected;
    };
    const TCase cases[] = {
        {{1920, 1080}, 95, 95, {0, 0, 1824, 1026}},
        {{1920, 1080}, 95, 100, {0, 0, 1824, 1036}},  // cut to Trunc(0.96 × 1080)
        {{1280, 1024}, 50, 99, {0, 0, 640, 983}},     // 1013 cut to Trunc(983.04)
        {{1920, 1080}, 0, 95, {0, 0, 1824, 1026}},    // a stored 0 counts as 95
        {{1920, 1080}, 95, -5, {0, 0, 1824, 1026}},
        {{1920, 1080}, 250, 101, {0, 0, 1824, 1026}}, // above 100 counts as 95
        {{1920, 1080}, 100, 1, {0, 0, 1920, 10}},
    };
    for (const TCase& c : cases) {
        TUserPreferences preferences;
        preferences.SetMainScreenWidthPct(c.WidthPct);
        preferences.SetMainScreenHeightPct(c.HeightPct);
        EXPECT_EQ(MainFormGeometry(c.Screen, &preferences), c.Expected)
            << c.WidthPct << "/" << c.HeightPct;
    }
    // Without preferences, the width is the full screen width and the height is the 96 % cap:
    // Trunc(1036.8) = 1036 and Trunc(737.28) = 737.
    EXPECT_EQ(MainFormGeometry({1920, 1080}, nullptr), QRect(0, 0, 1920, 1036));
    EXPECT_EQ(MainFormGeometry({1366, 768}, nullptr), QRect(0, 0, 1366, 737));
}

// Fixture for the picture tests: Root supplies a temporary data root and Notifier records every
// message the code under test shows. SetUp stops the test at once when the temporary root could
// not be made.
class SplashPictureTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        ASSERT_TRUE(Root.IsValid());
    }
    TTempDataRoot Root;
    TRecordingNotifier Notifier;
};

// With the server answering, the picture comes back at the full splash size, the server's
// splash.png becomes the cached file byte for byte, and nothing is reported to the user.
TEST_F(SplashPictureTest, OnlineTheServersPictureBecomesTheCache)
{
    const QImage picture = LoadSplashPicture(true);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(SplashWidth, SplashHeight));
    EXPECT_EQ(ReadFileBytes(SplashCacheFile()),
              ReadFileBytes(TDevServerProcess::DataFolder() + QStringLiteral("/resources/general/splash/splash.png")));
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

TEST_F(SplashPictureTest, AFailedOrBrokenDownloadKeepsTheCacheByteForByte)
{
    // A small picture of our own stands as the cached one.
    QImage cached(20, 10, QImage::Format_RGB888);
    // A 20 × 10 red picture cannot be confused with the full-size server picture, so the size of
    // what is shown tells which one was used.
    cached.fill(Qt::red);
    ASSERT_TRUE(cached.save(SplashCacheFile(), "PNG"));
    const QByteArray before = ReadFileBytes(SplashCacheFile());

    // Every timeout here is 2000 ms or less, so the 4000 ms delay fault outlasts them and counts
    // as a failed download.
    const THttpTimeouts shortTimeouts{2000, 2000, 1000};
    // Each fault targets the splash path and covers one failure kind: two error statuses, a delay
    // and a broken body.
    const QStringList faults = {QStringLiteral("resources/general/splash/:1:status=404"),
                                QStringLiteral("resources/general/splash/:1:status=500"),
                                QStringLiteral("resources/general/splash/:1:delay=4000"),
                                QStringLiteral("resources/general/splash/:1:badbody")};
    for (const QString& fault : faults) {
        ASSERT_TRUE(Server->AddFault(fault));
        // Cleared each round so the one expected message belongs to this fault only.
        Notifier.Messages.clear();
        const QImage shown = LoadSplashPicture(true, shortTimeouts);
        EXPECT_EQ(shown.size(), QSize(20, 10)) << fault.toStdString();
        EXPECT_EQ(ReadFileBytes(SplashCacheFile()), before) << fault.toStdString();
        EXPECT_EQ(Notifier.Messages.size(), 1) << fault.toStdString();
        // Faults are cleared after each round so the next fault acts alone.
        ASSERT_TRUE(Server->ClearFaults());
    }
    // After four failed downloads, the offline folder holds only the cache and no leftover partial
    // file.
    EXPECT_EQ(QDir(TPreferences::OffLineFolder()).entryList(QDir::Files), QStringList{QStringLiteral("splash.png")});
}

TEST_F(SplashPictureTest, AFirstOfflineStartWritesTheWhitePictureAndTheNextShowsIt)
{
    ASSERT_FALSE(QFile::exists(SplashCacheFile()));
    // The suite's server logs the tests before this one too: only what comes after counts.
    const qsizetype earlier = Server->SettledLogLines().size();
    // Offline with no cache, nothing is shown, but a white picture of the splash size is written
    // as the cache. Both corners are checked.
    EXPECT_TRUE(LoadSplashPicture(false).isNull());
    const QImage written(SplashCacheFile());
    ASSERT_EQ(written.size(), QSize(SplashWidth, SplashHeight));
    EXPECT_EQ(written.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(written.pixelColor(SplashWidth - 1, SplashHeight - 1), QColor(Qt::white));

    // The next offline start shows that written cache.
    const QImage next = LoadSplashPicture(false);
    EXPECT_EQ(next.size(), QSize(SplashWidth, SplashHeight));
    EXPECT_TRUE(Server->SettledLogLines().mid(earlier).filter(QStringLiteral("splash")).isEmpty()); // offline: no request
}
