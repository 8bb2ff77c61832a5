// The quick-list collection: names, copies, the active list and the
// UserFeedListCollection.xml file.

#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "nutrition/feedlists/uFeedListCollection.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "nutrition/feedlists/uFeedList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {


// Shared ownership, because the collection and the test both hold each list and the test checks
// what outlives a replacement or a removal.
std::shared_ptr<TFeedList> List(const QString& name)
{
    return std::make_shared<TFeedList>(name);
}

// The two quick lists of the golden file.
void FillGoldenCollection(TFeedListCollection& collection)
{
    auto hay = List(QStringLiteral("Hay & oats"));
    hay->SetLastUpdated(QDateTime(QDate(2026, 11, 30), QTime(10, 15)));
    // The entry is moved into the list, which owns it from then on.
    auto info = std::make_unique<TFeedInfo>(2.5, 3.0);
    info->Meals << QStringLiteral("1,5") << QStringLiteral("1");
    hay->Add(12, std::move(info));

    auto mix = List(QStringLiteral("Mix <1>"));
    mix->SetLastUpdated(QDateTime(QDate(2026, 12, 1), QTime(8, 5)));
    mix->SetServerID(77);
    mix->SetExternalServerID(QStringLiteral("ext-9"));
    mix->IsMixFeedList = true;
    mix->FeedMixFeedType = concentrate;
    // A negative feed ID with zero kilo and only a price, so the read-back shows that such an
    // entry keeps its price.
    mix->Add(-2, std::make_unique<TFeedInfo>(0.0, 1.25));

    collection.AddFeedList(mix);
    collection.AddFeedList(hay);
}

}  // namespace

// Names are matched exactly and with case. A second list under the same name replaces the first,
// while "quick" and "QUICK" find nothing.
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

    // Removing an absent name does nothing. After "Quick" is removed the collection holds no
    // reference, so the test's handle is the only owner left.
    collection.RemoveFeedList(QStringLiteral("Quick"));
    collection.RemoveFeedList(QStringLiteral("absent"));
    EXPECT_EQ(collection.Count(), 0);
    EXPECT_EQ(second.use_count(), 1);
}

// GetFeedListNameList appends to what the list already holds and sorts the names without case:
// "kept" stays first, then a, B, c. Testreport lists them in the same order after a count line,
// each line ended by CR LF.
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

// The active list is looked up by name among the stored lists. A separate object named Quick
// selects the stored one, while an unknown name or null leaves no active list.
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

// Copying replaces the target's entries (feed 99 goes) with the source's feed IDs, listed in
// ascending order though they were added as 10 then -3. Prices come across and amounts become 0.
// Meal texts and selection are dropped, and the target keeps its own name.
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
    // An unknown source name leaves the target as it was, and a null target is ignored without
    // failing.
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
    // The saved bytes must equal the stored fixture exactly, so any change in the writer's element
    // order, escaping, indentation or line endings shows here.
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
    // Reading does not mark a list as a quick list.
    EXPECT_FALSE(mix->IsQuickFeedList);
    // Saving the read copy must give the same text as the original, so nothing is lost in the
    // round trip.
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

    // A document with another top element is skipped without an exception and without touching the
    // stored list.
    collection.LoadFromFile(write(QStringLiteral("other.xml"), "<FeedList><Name>QQ==</Name></FeedList>"));
    EXPECT_EQ(collection.Count(), 1);
    // A cut-off document and a missing file both throw ELynvaleException, and neither empties the
    // collection.
    EXPECT_THROW(collection.LoadFromFile(write(QStringLiteral("cut.xml"), "<FeedListCollection><FeedList>")),
                 ELynvaleException);
    EXPECT_THROW(collection.LoadFromFile(dir.filePath(QStringLiteral("missing.xml"))), ELynvaleException);
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_TRUE(collection.HasFeedList(QStringLiteral("Kept")));
}

// The program's read of its quick-list file. A file that does not parse or has another
// top element is set aside under "_Error" with one message (the collection stays empty
// and is not to replace it); a value that cannot be read is told with the others, the
// untouched bytes kept beside the file, and the rest loaded, never a word taken for 0 in
// silence. A feed number or server ID in words leaves the list and is told once; an
// amount in words stays in the file as it was typed (the entry reads 0), so it is told
// again at the next read, with the same copy.
TEST(FeedListCollectionTest, TheQuickListFileKeepsWhatItCannotReadAndSaysSoOnce)
{
    // The notifier's Messages collect what each read reports; each case expects exactly one
    // message per read.
    TTempDataRoot root;
    TRecordingNotifier notifier;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    const QByteArray goodList = "<FeedList><Name>R29vZA==</Name><FeedInfoList><FeedInfo><FeedID>7</FeedID><Kilo>1,5</Kilo>"
                                "<Price>2</Price></FeedInfo></FeedInfoList></FeedList>";
    // Appends a readable entry, feed 13 with 4 kg, after whatever entries a case adds. Each case
    // can then check that good data beside the bad still loads.
    const auto hayWith = [](const QByteArray& Fields, const QByteArray& Info) {
        return "<FeedList><Name>SGF5</Name>" + Fields + "<FeedInfoList>" + Info + "<FeedInfo><FeedID>13</FeedID>"
               "<Kilo>4</Kilo></FeedInfo></FeedInfoList></FeedList>";
    };
    // SetAside tells whether the whole file is moved away, and Lists counts the lists loaded. Told
    // is text the single message must contain, and HayEntries counts the entries in the hay list.
    // KeptText is the typed value the next save must still hold.
    const struct {
        const char* Name;
        QByteArray Bytes;
        bool SetAside;
        int Lists;
        QString Told;
        int HayEntries;
        QByteArray KeptText; // what the saved file holds of the typed value; empty: nothing
    } cases[] = {
        {"cut off", head + "<FeedListCollection><FeedList>", true, 0, QStringLiteral("UserFeedListCollection.xml"), 0, {}},
        {"another top element", head + "<FeedLists>" + goodList + "</FeedLists>", true, 0, QStringLiteral("FeedLists"), 0, {}},
        {"an amount in words",
         head + "<FeedListCollection>" + goodList + hayWith("", "<FeedInfo><FeedID>12</FeedID><Kilo>two and a half</Kilo>"
                                                          "<Price>3</Price></FeedInfo>") + "</FeedListCollection>",
         false, 2, QStringLiteral("Hay: FeedInfo 1 (12): Kilo: two and a half"), 2, "<Kilo>two and a half</Kilo>"},
        {"a price with its unit",
         head + "<FeedListCollection>" + hayWith("", "<FeedInfo><FeedID>12</FeedID><Kilo>1</Kilo><Price>3 kr &amp; more</Price></FeedInfo>")
             + "</FeedListCollection>",
         false, 1, QStringLiteral("Hay: FeedInfo 1 (12): Price: 3 kr & more"), 2, "<Price>3 kr &amp; more</Price>"},
        {"a feed number in words",
         head + "<FeedListCollection>" + hayWith("", "<FeedInfo><FeedID>twelve</FeedID><Kilo>2</Kilo></FeedInfo>")
             + "</FeedListCollection>",
         false, 1, QStringLiteral("Hay: FeedInfo 1: FeedID: twelve"), 1, {}},
        {"a server ID and date in words",
         head + "<FeedListCollection>" + hayWith("<ServerID>seven</ServerID><LastUpdated>yesterday</LastUpdated>", "")
             + "</FeedListCollection>",
         false, 1, QStringLiteral("Hay: ServerID: seven"), 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        notifier.Messages.clear();
        const QString file = dir.filePath(QStringLiteral("UserFeedListCollection.xml"));
        // Clears the directory before each case, so no _Error copy left by an earlier case is
        // taken for this one's.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
        WriteFileBytes(file, c.Bytes);
        TFeedListCollection lists;
        lists.LoadQuickListFile(file);
        ASSERT_EQ(notifier.Messages.size(), 1);
        EXPECT_TRUE(notifier.Messages.first().contains(c.Told)) << notifier.Messages.first().toStdString();
        EXPECT_TRUE(notifier.Messages.first().contains(file + QStringLiteral("_Error"))) << notifier.Messages.first().toStdString();
        // In every case, set aside or not, the _Error copy holds the file's original bytes
        // unchanged.
        EXPECT_EQ(ReadFileBytes(file + QStringLiteral("_Error")), c.Bytes);
        EXPECT_EQ(lists.KeepsDamagedFileAside(), c.SetAside);
        // Only a set-aside file is gone from its place; otherwise it stays where it was.
        EXPECT_EQ(QFileInfo::exists(file), !c.SetAside);
        EXPECT_EQ(lists.Count(), c.Lists);
        // Wherever the hay list loaded, its readable entry 13 keeps its 4 kg beside any bad entry.
        if (const auto hay = lists.GetFeedList(QStringLiteral("Hay"))) {
            EXPECT_EQ(hay->Count(), c.HayEntries);
            EXPECT_DOUBLE_EQ(hay->GetKilo(13), 4.0);
        }
        if (c.SetAside)
            continue;
        // What is saved now holds the typed value, or reads without a word.
        lists.Savetofile(file);
        // An empty KeptText is contained in any bytes, so for those cases the silent re-read below
        // is what shows the dropped value is gone.
        EXPECT_EQ(ReadFileBytes(file).contains(c.KeptText), true) << ReadFileBytes(file).toStdString();
        TFeedListCollection again;
        again.LoadQuickListFile(file);
        EXPECT_EQ(again.Count(), c.Lists);
        // A dropped feed number or server ID is no longer in the saved file, so the second read
        // finds nothing to report and the count stays at one.
        if (c.KeptText.isEmpty()) {
            EXPECT_EQ(notifier.Messages.size(), 1);
            continue;
        }
        // A typed amount stays in the file, so the second read reports it again.
        ASSERT_EQ(notifier.Messages.size(), 2);
        EXPECT_TRUE(notifier.Messages.last().contains(c.Told)) << notifier.Messages.last().toStdString();
        // A second read of the same bytes takes the copy that holds them.
        again.Savetofile(file);
        TFeedListCollection third;
        third.LoadQuickListFile(file);
        ASSERT_EQ(notifier.Messages.size(), 3);
        // The third read's message matches the second word for word, and no copy named _Error3
        // appears, so identical bytes reuse the copy already made.
        EXPECT_EQ(notifier.Messages[2], notifier.Messages[1]);
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("_Error3")));
        // A value set in the program takes the typed text's place.
        again.GetFeedList(QStringLiteral("Hay"))->GetInfo(12)->SetKilo(2.5);
        again.GetFeedList(QStringLiteral("Hay"))->GetInfo(12)->SetPrice(4);
        again.Savetofile(file);
        EXPECT_FALSE(ReadFileBytes(file).contains(c.KeptText));
    }
}

#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"

// BuildFeedSortDict rebuilds the global dictionary from the list. Only feeds known to the global
// collection get an entry with ID, name, type and group; the stale entry is removed and the
// unknown feed 77 is skipped.
TEST(FeedSortDictTest, HoldsTheListsKnownFeedsWithTheirGroups)
{
    // A fresh global collection, so feeds set by other tests do not enter the dictionary.
    GFeedCollection() = std::make_shared<TFeedCollection>();
    // The expected groups follow the type: hay 0, grain 1, vitamin-mineral mix 2, medical 3.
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
    // After the collections are reset no feed is known, so a rebuild leaves the dictionary empty.
    ResetFeedCollections();
    BuildFeedSortDict(list);
    EXPECT_TRUE(GFeedSortDict().empty());
}
