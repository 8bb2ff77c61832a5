// The quick-list collection: names, copies, the active list and the
// UserFeedListCollection.xml file.

#include "common/TestFiles.h"
#include "nutrition/feedlists/uFeedListCollection.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/feedlists/uFeedList.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {


std::shared_ptr<TFeedList> List(const QString& name)
{
    return std::make_shared<TFeedList>(name);
}

// The two quick lists of the golden file.
void FillGoldenCollection(TFeedListCollection& collection)
{
    auto hay = List(QStringLiteral("Hay & oats"));
    hay->SetLastUpdated(QDateTime(QDate(2026, 11, 30), QTime(10, 15)));
    auto info = std::make_unique<TFeedInfo>(2.5, 3.0);
    info->Meals << QStringLiteral("1,5") << QStringLiteral("1");
    hay->Add(12, std::move(info));

    auto mix = List(QStringLiteral("Mix <1>"));
    mix->SetLastUpdated(QDateTime(QDate(2026, 12, 1), QTime(8, 5)));
    mix->SetServerID(77);
    mix->SetExternalServerID(QStringLiteral("ext-9"));
    mix->IsMixFeedList = true;
    mix->FeedMixFeedType = concentrate;
    mix->Add(-2, std::make_unique<TFeedInfo>(0.0, 1.25));

    collection.AddFeedList(mix);
    collection.AddFeedList(hay);
}

}  // namespace

TEST(FeedListCollectionTest, StoreByExactName)
{
    TFeedListCollection collection;
    auto first = List(QStringLiteral("Quick"));
    auto second = List(QStringLiteral("Quick"));
    collection.AddFeedList(first);
    collection.AddFeedList(second);
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_EQ(collection.GetFeedList(QStringLiteral("Quick")), second);
    EXPECT_EQ(collection.GetFeedList(QStringLiteral("quick")), nullptr);
    EXPECT_FALSE(collection.HasFeedList(QStringLiteral("QUICK")));
    // The replaced list is not freed under whoever still holds it.
    EXPECT_EQ(first->FeedListName, QStringLiteral("Quick"));

    collection.RemoveFeedList(QStringLiteral("Quick"));
    collection.RemoveFeedList(QStringLiteral("absent"));
    EXPECT_EQ(collection.Count(), 0);
    EXPECT_EQ(second.use_count(), 1);
}

TEST(FeedListCollectionTest, NamesSortedWithoutCaseAndAppended)
{
    TFeedListCollection collection;
    for (const char* name : {"c", "B", "a"})
        collection.AddFeedList(List(QString::fromLatin1(name)));
    QStringList names = {QStringLiteral("kept")};
    collection.GetFeedListNameList(names);
    EXPECT_EQ(names, (QStringList{"kept", "a", "B", "c"}));
    EXPECT_EQ(collection.Testreport(), QStringLiteral("FeedListCollection\r\nCount = 3\r\na\r\nB\r\nc\r\n"));
}

TEST(FeedListCollectionTest, ActiveListMustBeInTheCollection)
{
    TFeedListCollection collection;
    auto quick = List(QStringLiteral("Quick"));
    collection.AddFeedList(quick);
    TFeedList sameName(QStringLiteral("Quick"));
    collection.SetActiveFeedList(&sameName);
    EXPECT_EQ(collection.ActiveFeedList(), quick);
    TFeedList stranger(QStringLiteral("Stranger"));
    collection.SetActiveFeedList(&stranger);
    EXPECT_EQ(collection.ActiveFeedList(), nullptr);
    collection.SetActiveFeedList(nullptr);
    EXPECT_EQ(collection.ActiveFeedList(), nullptr);
}

TEST(FeedListCollectionTest, CopyGivesFeedsAndPricesWithoutAmountsMealsOrSelection)
{
    TFeedListCollection collection;
    auto quick = List(QStringLiteral("Quick"));
    auto info = std::make_unique<TFeedInfo>(4.0, 2.5);
    info->Meals << QStringLiteral("2") << QStringLiteral("2");
    quick->Add(10, std::move(info));
    quick->Add(-3, std::make_unique<TFeedInfo>(1.0, 0.0));
    collection.AddFeedList(quick);

    TFeedList target(QStringLiteral("Stable list"));
    target.Add(99, std::make_unique<TFeedInfo>(1.0, 1.0));
    collection.GetFeedListCopy(QStringLiteral("Quick"), &target);
    EXPECT_EQ(target.FeedIDs(), (QList<int>{-3, 10}));
    EXPECT_DOUBLE_EQ(target.GetKilo(10), 0.0);
    EXPECT_DOUBLE_EQ(target.GetPrice(10), 2.5);
    EXPECT_FALSE(target.GetInfo(10)->HasMealInformation());
    EXPECT_EQ(target.SelectedCount(), 0);
    EXPECT_EQ(target.FeedListName, QStringLiteral("Stable list"));

    TFeedList untouched(QStringLiteral("Other"));
    untouched.Add(5, std::make_unique<TFeedInfo>(1.0, 1.0));
    collection.GetFeedListCopy(QStringLiteral("Unknown"), &untouched);
    collection.GetFeedListCopy(QStringLiteral("Quick"), nullptr);
    EXPECT_EQ(untouched.FeedIDs(), (QList<int>{5}));
    EXPECT_DOUBLE_EQ(untouched.GetKilo(5), 1.0);
}

TEST(FeedListCollectionTest, FileMatchesTheGoldenBytesAndReadsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TFeedListCollection collection;
    FillGoldenCollection(collection);
    const QString fileName = dir.filePath(QStringLiteral("UserFeedListCollection.xml"));
    collection.Savetofile(fileName);
    EXPECT_EQ(ReadFileBytes(fileName), ReadFileBytes(FeedFilesFixture(QStringLiteral("UserFeedListCollection.xml"))));

    TFeedListCollection read;
    read.LoadFromFile(fileName);
    ASSERT_EQ(read.Count(), 2);
    const auto hay = read.GetFeedList(QStringLiteral("Hay & oats"));
    const auto mix = read.GetFeedList(QStringLiteral("Mix <1>"));
    ASSERT_TRUE(hay && mix);
    EXPECT_EQ(hay->LastUpdated(), QDateTime(QDate(2026, 11, 30), QTime(10, 15)));
    EXPECT_DOUBLE_EQ(hay->GetKilo(12), 2.5);
    EXPECT_EQ(hay->GetInfo(12)->Meals, (QStringList{"1,5", "1"}));
    EXPECT_FALSE(hay->IsMixFeedList);
    EXPECT_TRUE(mix->IsMixFeedList);
    EXPECT_EQ(mix->FeedMixFeedType, concentrate);
    EXPECT_EQ(mix->ServerID(), 77);
    EXPECT_EQ(mix->ExternalServerID(), QStringLiteral("ext-9"));
    EXPECT_DOUBLE_EQ(mix->GetPrice(-2), 1.25);
    EXPECT_FALSE(mix->IsQuickFeedList);
    EXPECT_EQ(read.FeedListCollectionAsXMLString(), collection.FeedListCollectionAsXMLString());
}

TEST(FeedListCollectionTest, OtherDocumentsAndDamagedFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return dir.filePath(name);
    };
    TFeedListCollection collection;
    collection.AddFeedList(List(QStringLiteral("Kept")));

    collection.LoadFromFile(write(QStringLiteral("other.xml"), "<FeedList><Name>QQ==</Name></FeedList>"));
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_THROW(collection.LoadFromFile(write(QStringLiteral("cut.xml"), "<FeedListCollection><FeedList>")),
                 ELynvaleException);
    EXPECT_THROW(collection.LoadFromFile(dir.filePath(QStringLiteral("missing.xml"))), ELynvaleException);
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_TRUE(collection.HasFeedList(QStringLiteral("Kept")));
}

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"

TEST(FeedSortDictTest, HoldsTheListsKnownFeedsWithTheirGroups)
{
    GFeedCollection() = std::make_shared<TFeedCollection>();
    const struct {
        int id;
        const char* name;
        TFeedType type;
        int group;
    } known[] = {{3, "Oats", grain, 1}, {-4, "Own hay", hay, 0}, {9, "Mineral", vitminmix, 2},
                 {11, "Remedy", medical, 3}};
    TFeedList list(QStringLiteral("Tree"));
    for (const auto& k : known) {
        GFeedCollection()->SetFeedProperties(
            k.id, std::make_shared<TFeedProperties>(k.id, 6, QString::fromLatin1(k.name), k.type, guaranty, QDateTime()));
        list.Add(k.id, std::make_unique<TFeedInfo>());
    }
    list.Add(77, std::make_unique<TFeedInfo>());  // unknown to the catalogue
    GFeedSortDict()[500] = std::make_unique<TFeedSortItem>();

    BuildFeedSortDict(list);
    auto& dictionary = GFeedSortDict();
    EXPECT_EQ(dictionary.size(), 4u);
    EXPECT_EQ(dictionary.count(500), 0u);
    EXPECT_EQ(dictionary.count(77), 0u);
    for (const auto& k : known) {
        ASSERT_EQ(dictionary.count(k.id), 1u) << k.id;
        const TFeedSortItem& item = *dictionary.at(k.id);
        EXPECT_EQ(item.FeedID, k.id);
        EXPECT_EQ(item.FeedName, QString::fromLatin1(k.name));
        EXPECT_EQ(item.FeedType, k.type);
        EXPECT_EQ(item.FeedGroupID, k.group);
    }
    ResetFeedCollections();
    BuildFeedSortDict(list);
    EXPECT_TRUE(GFeedSortDict().empty());
}
