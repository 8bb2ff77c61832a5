// The horse collection: keys, look-ups, name and ID lists, and its XML element.
#include "StableTestSupport.h"

#include "foundation/core/Lynvale.Common.Classes.h"

#include <QDomDocument>
#include <QSet>

namespace {

using HorseCollectionTest = StableFixture;

// Twenty horses get twenty different keys within 0..MaxKey, and each key gives back its own
// horse's name.
TEST_F(HorseCollectionTest, EveryHorseGetsItsOwnKey)
{
    THorseCollection collection;
    QSet<int> keys;
    for (int i = 0; i < 20; ++i) {
        const int key = collection.AddHorse(Horse(QStringLiteral("Horse %1").arg(i)));
        EXPECT_GE(key, 0);
        EXPECT_LE(key, THorseCollection::MaxKey);
        keys.insert(key);
        EXPECT_EQ(collection.GetHorseName(key), QStringLiteral("Horse %1").arg(i));
    }
    EXPECT_EQ(keys.size(), 20);
    EXPECT_EQ(collection.TotalCount(), 20);

    // The key is looked up by name before removal. Removing a key that is no longer present leaves
    // the count at 19.
    const int key = collection.GetHorseID(QStringLiteral("Horse 5"));
    collection.RemoveHorse(key);
    EXPECT_FALSE(collection.HasHorse(key));
    EXPECT_EQ(collection.TotalCount(), 19);
    collection.RemoveHorse(key); // no longer used: nothing happens
    EXPECT_EQ(collection.TotalCount(), 19);
}

// Keys run from 0 to MaxKey, so the collection holds MaxKey + 1 horses. One more throws
// ELynvaleException and adds nothing.
TEST_F(HorseCollectionTest, FullCollectionRefusesWithAnError)
{
    THorseCollection collection;
    for (int i = 0; i <= THorseCollection::MaxKey; ++i)
        collection.AddHorse(std::make_unique<THorse>());
    EXPECT_EQ(collection.TotalCount(), THorseCollection::MaxKey + 1);
    EXPECT_THROW(collection.AddHorse(std::make_unique<THorse>()), ELynvaleException);
    EXPECT_EQ(collection.TotalCount(), THorseCollection::MaxKey + 1);
}

// An empty collection answers −1 or nullptr. Name look-ups match case exactly and return the later
// of two horses with the same name. The server-ID look-up returns the earlier horse with ID 5.
TEST_F(HorseCollectionTest, LookUpsAreExactAndTheLastOfEqualNamesWins)
{
    THorseCollection collection;
    EXPECT_EQ(collection.GetHorseID(QStringLiteral("Twin")), -1);
    EXPECT_EQ(collection.FindHorseKeyByServerID(5), -1);
    EXPECT_EQ(collection.GetHorse(QStringLiteral("Twin")), nullptr);

    auto first = Horse(QStringLiteral("Twin"));
    first->SetServerID(5);
    const int firstKey = collection.AddHorse(std::move(first));
    auto second = Horse(QStringLiteral("Twin"));
    second->SetServerID(5);
    const int secondKey = collection.AddHorse(std::move(second));

    EXPECT_EQ(collection.GetHorseID(QStringLiteral("Twin")), secondKey);
    EXPECT_EQ(collection.GetHorse(QStringLiteral("Twin")), collection.GetHorse(secondKey));
    EXPECT_EQ(collection.FindHorseKeyByServerID(5), firstKey);
    EXPECT_FALSE(collection.HasHorse(QStringLiteral("twin")));
    EXPECT_EQ(collection.GetHorse(QStringLiteral("TWIN")), nullptr);
    // A key with no horse gives an empty name rather than an error.
    EXPECT_TRUE(collection.GetHorseName(12345).isEmpty());
}

// TotalHorseNames holds 3 names for 4 horses: "Apple" and "apple" count once, and the list is
// sorted without regard to case (apple, banana, Cherry). The active list keeps the order of adding
// and both spellings. The archived banana appears only in the archived list.
TEST_F(HorseCollectionTest, NameAndIdLists)
{
    THorseCollection collection;
    EXPECT_TRUE(collection.TotalHorseNames().isEmpty());
    EXPECT_EQ(collection.ArchivedCount(), 0);

    auto cherry = Horse(QStringLiteral("Cherry"));
    cherry->SetServerID(30);
    const int cherryKey = collection.AddHorse(std::move(cherry));
    auto banana = Horse(QStringLiteral("banana"), true);
    banana->SetServerID(20);
    collection.AddHorse(std::move(banana));
    const int appleKey = collection.AddHorse(Horse(QStringLiteral("Apple")));
    collection.AddHorse(Horse(QStringLiteral("apple")));

    const QStringList total = collection.TotalHorseNames();
    ASSERT_EQ(total.size(), 3);
    EXPECT_EQ(total.at(0).toLower(), QStringLiteral("apple"));
    EXPECT_EQ(total.mid(1), QStringList({QStringLiteral("banana"), QStringLiteral("Cherry")}));
    EXPECT_EQ(collection.ActiveHorseNames(),
              QStringList({QStringLiteral("Cherry"), QStringLiteral("Apple"), QStringLiteral("apple")}));
    EXPECT_EQ(collection.ArchivedHorseNames(), QStringList({QStringLiteral("banana")}));
    EXPECT_EQ(collection.ActiveCount(), 3);
    EXPECT_EQ(collection.ArchivedCount(), 1);
    EXPECT_EQ(collection.TotalHorseCount(), 4);

    // Starting from one entry, the list ends with two entries for three active horses, Cherry
    // second.
    QStringList active = {QStringLiteral("old")};
    collection.GetHorseList(active);
    ASSERT_EQ(active.size(), 2);
    EXPECT_EQ(active.at(1), QStringLiteral("Cherry"));

    // The 7 already in the list does not remain. The result holds the server IDs in the order
    // added here, and the apples, which have no server ID set, are not in it.
    QList<int> ids = {7};
    collection.GetServerHorseIdList(ids);
    EXPECT_EQ(ids, QList<int>({30, 20}));

    // With true the list ends with Cherry's server ID 30. With false it holds keys in name order,
    // again ending with Cherry's.
    QList<int> sorted = {1};
    collection.GetHorseIdListNameSorted(sorted, true);
    ASSERT_EQ(sorted.size(), 4);
    EXPECT_EQ(sorted.first(), 1);
    EXPECT_EQ(sorted.last(), 30);
    sorted.clear();
    collection.GetHorseIdListNameSorted(sorted, false);
    EXPECT_EQ(sorted.last(), cherryKey);
    EXPECT_TRUE(sorted.contains(appleKey));
}

TEST_F(HorseCollectionTest, WrittenAndReadTheHorsesComeBack)
{
    THorseCollection empty;
    QStringList emptyLines;
    empty.HorseDictAsXML(emptyLines, 4);
    // The indent argument is a count of spaces, so 4 indents both tags, and an empty collection
    // writes only the open and close lines.
    EXPECT_EQ(emptyLines, QStringList({QStringLiteral("    <HorseCollection>"), QStringLiteral("    </HorseCollection>")}));

    THorseCollection collection;
    collection.AddHorse(Eating(QStringLiteral("Bella Co"), 101, 2.0, 1.5));
    auto archived = Horse(QStringLiteral("Old"), true);
    archived->SetServerID(44);
    collection.AddHorse(std::move(archived));

    for (bool exportForm : {false, true}) {
        QStringList lines;
        if (exportForm)
            collection.HorseDictAsExportXML(lines, 2);
        else
            collection.HorseDictAsXML(lines, 2);
        EXPECT_EQ(lines.first(), QStringLiteral("  <HorseCollection>"));
        EXPECT_EQ(lines.last(), QStringLiteral("  </HorseCollection>"));
        // Only the export form writes FeedListExport lines, which the loop checks against each
        // form.
        EXPECT_EQ(lines.filter(QStringLiteral("FeedListExport")).isEmpty(), !exportForm);

        QDomDocument doc;
        // The lines are joined with CRLF into one document so that QDomDocument can parse them
        // back.
        ASSERT_TRUE(doc.setContent(lines.join(QStringLiteral("\r\n"))));
        THorseCollection read;
        read.LoadFromXMLNode(doc.documentElement());
        ASSERT_EQ(read.TotalCount(), 2);
        EXPECT_EQ(read.ActiveHorseNames(), QStringList({QStringLiteral("Bella Co")}));
        EXPECT_EQ(read.ArchivedHorseNames(), QStringList({QStringLiteral("Old")}));
        ASSERT_NE(read.GetHorse(QStringLiteral("Old")), nullptr);
        ASSERT_NE(read.GetHorse(QStringLiteral("Bella Co")), nullptr);
        // The export form carries no server IDs.
        EXPECT_EQ(read.GetHorse(QStringLiteral("Old"))->ServerID(), exportForm ? 0 : 44);
        EXPECT_DOUBLE_EQ(read.GetHorse(QStringLiteral("Bella Co"))->FeedList->GetKilo(101), 2.0);

        // Read twice: every horse twice, each under its own key.
        read.LoadFromXMLNode(doc.documentElement());
        EXPECT_EQ(read.TotalCount(), 4);
        const QList<int> keys = read.Keys();
        // The second read adds copies rather than replacing, and every copy gets a fresh key, so
        // there are four different keys.
        EXPECT_EQ(QSet<int>(keys.begin(), keys.end()).size(), 4);
    }
}

// The reader skips elements that are not Horse (Note, Other) and goes on to the next Horse, so
// both horses load.
TEST_F(HorseCollectionTest, ReaderFollowsHorseSiblingsOnly)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<HorseCollection><Note/><Horse><Name0>A</Name0></Horse>"
                                              "<Other/><Horse><Name0>B</Name0></Horse></HorseCollection>")));
    THorseCollection read;
    read.LoadFromXMLNode(doc.documentElement());
    EXPECT_EQ(read.TotalCount(), 2);
}

} // namespace
