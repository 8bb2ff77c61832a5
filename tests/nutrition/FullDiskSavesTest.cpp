// The main saves of the feed side on a full disk: each fails, says so, and leaves the
// user's file byte for byte and no temporary file.

#include "common/FullFileSystem.h"
#include "FeedTestSupport.h"
#include "common/RecordingNotifier.h"
#include "common/TestFiles.h"

#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/UserPreferences.h"
#include "nutrition/feeds/uBrands.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "nutrition/nutrients/uUserNutrients.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A save under test: Save writes the file; it returns true when the save said it
// succeeded, and raised errors count as a reported failure.
struct TSaveCase {
    const char* Name;
    const char* FileName;
    std::function<bool(const QString&)> Save;
    bool ShowsMessage = false;  // says so through the notifier (else: raises)
};

bool Raises(const std::function<void()>& save)
{
    try {
        save();
        return true;
    } catch (const ELynvaleException&) {
        return false;
    }
}

std::shared_ptr<TFeedCollection> TwoFeeds()
{
    auto collection = std::make_shared<TFeedCollection>();
    auto own = MakeFeed(QStringLiteral("Own haylage"), haylage, 55.0, {{"Calcium", 4.0}});
    own->SetVarnholdID(-3);
    collection->AddFeed(-3, TFeedPtr(std::move(own)));
    auto timothy = MakeFeed(QStringLiteral("Timothy hay"), hay, 86.5, {{"Calcium", 3.2}});
    timothy->SetVarnholdID(2001);
    collection->AddFeed(2001, TFeedPtr(std::move(timothy)));
    return collection;
}

std::shared_ptr<TFeedList> SampleSharedList()
{
    auto list = std::make_shared<TFeedList>(QStringLiteral("Winter"));
    list->Add(2001, std::make_unique<TFeedInfo>(2.5, 3.0));
    list->Add(-3, std::make_unique<TFeedInfo>(0.75, 0.0));
    return list;
}

std::vector<TSaveCase> MainSaves()
{
    return {
        {"user feeds", "OffLineUserFeedCollection.xml",
         [](const QString& file) {
             auto collection = TwoFeeds();
             collection->SetCollFileName(file);
             return SaveUserFeedsToFile(*collection);
         },
         true},
        {"feed list file", "Winter.xml",
         [](const QString& file) {
             auto list = SampleSharedList();
             return SaveFeedListToFile(*list, file);
         },
         true},
        {"list collection", "UserFeedListCollection.xml",
         [](const QString& file) {
             TFeedListCollection lists;
             lists.AddFeedList(SampleSharedList());
             return Raises([&] { lists.Savetofile(file); });
         }},
        {"UserSettings", "UserSettings.xml",
         [](const QString& file) {
             TUserSettings settings;
             settings.UserNutrients().InitializeDefault();
             return Raises([&] { settings.SaveToFile(file, true); });
         }},
        {"UserPreferences", "UserPreferences.xml",
         [](const QString& file) {
             TUserPreferences preferences;
             preferences.InitializeDefault();
             return Raises([&] { preferences.SaveToXMLFile(file); });
         }},
        {"brand collection", "BrandCollection.xml",
         [](const QString& file) {
             TBrands brands;
             brands.AddBrand(3, std::make_unique<TBrand>(3, QStringLiteral("Oats & Barley")));
             return Raises([&] { brands.SaveToXMLFile(file); });
         }},
        {"offline feed collection", "OffLineFeedCollection.xml",
         [](const QString& file) {
             auto collection = TwoFeeds();
             return Raises([&] { SaveToNamedFileCleartext(*collection, file); });
         }},
    };
}

}  // namespace

TEST(FullDiskSavesTest, EachMainSaveFailsCleanlyOnAFullDisk)
{
    TFeedTestEnvironment environment;
    TRecordingNotifier notifier;
    for (const TSaveCase& save : MainSaves()) {
        SCOPED_TRACE(save.Name);
        TFullFileSystem disk;
        if (!disk.Mounted())
            GTEST_SKIP() << disk.SkipReason().toStdString();
        const QString fileName = disk.FilePath(QString::fromLatin1(save.FileName));
        ASSERT_TRUE(save.Save(fileName));
        const QByteArray original = ReadFileBytes(fileName);
        ASSERT_FALSE(original.isEmpty());
        ASSERT_TRUE(disk.Fill());
        const QStringList entries = disk.Entries();
        notifier.Messages.clear();

        EXPECT_FALSE(save.Save(fileName)) << "a save on a full disk said it succeeded";
        EXPECT_EQ(notifier.Messages.size(), save.ShowsMessage ? 1 : 0) << notifier.Messages.join(u'|').toStdString();
        EXPECT_EQ(ReadFileBytes(fileName), original);
        EXPECT_EQ(disk.Entries(), entries);
    }
}
