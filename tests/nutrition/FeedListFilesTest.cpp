// Feed list files: the list's own file, the stream form, the mirror copy, file names
// made from list names, and the aggregate-object form.

#include "common/TestFiles.h"
#include "common/ShippedTexts.h"
#include "nutrition/feedlists/FeedListFiles.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "nutrition/feedlists/uFeedList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {



// Checks how a feed list reaches disk and comes back: the list's own XML file, the byte-stream
// form, the mirror copy kept while a list's window is open, file names built from list names, the
// object-tree form, and the export file that carries a list together with its feeds. The first
// fixture gives only a temporary data root and a recording notifier. The second also resets the
// global feed collections and saves and restores the user account and online flag around each
// test. Lists are built in memory, written, changed and read back, and the tests compare bytes,
// ids, kilos and the messages told.
std::unique_ptr<TFeedList> SampleList(const QString& name)
{
    auto list = std::make_unique<TFeedList>(name);
    list->SetLastUpdated(QDateTime(QDate(2026, 11, 30), QTime(10, 15)));
    // TFeedInfo takes kilos and then price, as the ration below reads 6 kg at 0.40. The meal
    // strings, one of them holding a comma, must come back as the same text.
    auto info = std::make_unique<TFeedInfo>(2.5, 3.0);
    info->Meals << QStringLiteral("1,5") << QStringLiteral("1");
    list->Add(12, std::move(info));
    // The negative id is added after the positive one, and the file read gives them back as -7,
    // 12.
    list->Add(-7, std::make_unique<TFeedInfo>(0.75, 0.0));
    return list;
}

}  // namespace

class FeedListFilesTest : public ::testing::Test {
protected:
    // Paths made by the file-name functions are expected to lie under this root's path.
    TTempDataRoot FRoot;
    TRecordingNotifier FNotifier;
};

TEST_F(FeedListFilesTest, ListFileRoundTripsAndKeepsTheExactName)
{
    // The ampersand, the angle brackets and a non-ASCII letter make the name need XML escaping and
    // UTF-8.
    const QString name = QStringLiteral("Oats & hay <winter> \u00F8");
    auto list = SampleList(name);
    const QString fileName = FeedListFileName(*list);
    // Both sides are compared as absolute folders with a trailing slash, so only the folder
    // matters, not the file name made from the list name.
    EXPECT_EQ(QFileInfo(fileName).absolutePath() + u'/', QFileInfo(TPreferences::FeedsFolder()).absolutePath() + u'/');
    ASSERT_TRUE(SaveFeedListToFile(*list, fileName));
    EXPECT_EQ(list->StartChecksum, list->CheckSumNow());

    const QByteArray bytes = ReadFileBytes(fileName);
    // The file starts with the declaration and a space before CRLF, with no byte-order mark,
    // unlike the stream form. The name element holds the escaped name in UTF-8.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> \r\n  <FeedList>\r\n"));
    EXPECT_TRUE(bytes.endsWith("  </FeedList>\r\n"));
    EXPECT_TRUE(bytes.contains("<Name0>Oats &amp; hay &lt;winter&gt; \xC3\xB8</Name0>"));

    TFeedList read;
    // These mix-list fields are set before the load so the test can see the load reset them to
    // false and hay, rather than leave them as they were.
    read.IsMixFeedList = true;
    read.FeedMixFeedType = concentrate;
    LoadFeedListFromFile(read, fileName);
    EXPECT_EQ(read.FeedListName, name);
    EXPECT_EQ(read.FeedIDs(), (QList<int>{-7, 12}));
    EXPECT_EQ(read.GetInfo(12)->Meals, (QStringList{"1,5", "1"}));
    EXPECT_EQ(read.LastUpdated(), list->LastUpdated());
    EXPECT_FALSE(read.IsMixFeedList);
    EXPECT_EQ(read.FeedMixFeedType, hay);
    // Writing the read list gives the same text as the original, so the round trip lost nothing.
    EXPECT_EQ(FeedListAsXMLText(read), FeedListAsXMLText(*list));
    EXPECT_TRUE(FNotifier.Messages.isEmpty());
}

TEST_F(FeedListFilesTest, FileNamesNeverLeaveTheirFolder)
{
    // Names that climb with .., hold a slash, or are empty are each tried against all four name
    // functions.
    for (const QString& name : {QStringLiteral("../../escape"), QStringLiteral(".."), QStringLiteral("a/b"),
                                QStringLiteral("")}) {
        TFeedList list(name);
        const QList<QPair<QString, QString>> paths = {
            {FeedListFileName(list), TPreferences::FeedsFolder()},
            {MirrorFileName(list), TPreferences::TempFolder()},
            {ExportImportFileName(list), TPreferences::ExportImportFolder()},
            {GlobalFeedlistFileName(list), TPreferences::FeedsDirectory()}};
        for (const auto& [path, folder] : paths) {
            // Appending x before taking absolutePath turns the folder path into the folder itself,
            // so both sides name folders.
            EXPECT_EQ(QFileInfo(path).absolutePath() + u'/', QFileInfo(folder + u'x').absolutePath() + u'/')
                << path.toStdString();
            // A path that cleanPath leaves unchanged holds no .. and no doubled separators for the
            // file system to resolve.
            EXPECT_EQ(QDir::cleanPath(path), path) << path.toStdString();
            EXPECT_TRUE(path.startsWith(FRoot.Path())) << path.toStdString();
        }
    }
    TFeedList plain(QStringLiteral("Winter hay"));
    EXPECT_EQ(FeedListObjectFileName(plain), QStringLiteral("Winter hay.xml"));
    EXPECT_TRUE(ExportImportFileName(plain).endsWith(QStringLiteral("/Winter hay_FeedsExportImport.xml")));
    // The mirror is the list's own: another list of the name never shares it.
    TFeedList namesake(QStringLiteral("Winter hay"));
    // Two lists of the same name get different mirror names, and neither name carries the list
    // name.
    EXPECT_NE(MirrorFileName(plain), MirrorFileName(namesake));
    EXPECT_FALSE(MirrorFileName(plain).contains(QStringLiteral("Winter hay")));
    EXPECT_EQ(FeedListFilePath(), TPreferences::FeedsFolder());
}

TEST_F(FeedListFilesTest, AFailedSaveKeepsTheOldFileAndTheChecksum)
{
    auto list = SampleList(QStringLiteral("Kept"));
    const QString fileName = FeedListFileName(*list);
    // This first save makes the file whose bytes must survive the failed save.
    ASSERT_TRUE(SaveFeedListToFile(*list, fileName));
    const QByteArray saved = ReadFileBytes(fileName);
    // An arbitrary checksum value shows whether the failed save touches it.
    list->StartChecksum = 4711;
    const QString blocked = TPreferences::FeedsFolder() + QStringLiteral("blocked.xml");
    // A folder at the target path makes the write fail.
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(SaveFeedListToFile(*list, blocked));
    EXPECT_EQ(list->StartChecksum, 4711);
    ASSERT_EQ(FNotifier.Messages.size(), 1);
    // The one message ends with a colon, a CRLF and the path it could not write.
    EXPECT_TRUE(FNotifier.Messages.first().endsWith(QStringLiteral(": \r\n") + blocked));
    EXPECT_EQ(ReadFileBytes(fileName), saved);
}

TEST_F(FeedListFilesTest, ReadingOtherOrDamagedFiles)
{
    TFeedList list(QStringLiteral("Before"));
    list.Add(3, std::make_unique<TFeedInfo>(1.0, 1.0));
    const QString other = TPreferences::TempFolder() + QStringLiteral("other.xml");
    // A well-formed file whose root is not a feed list leaves the list's name and its one feed as
    // they were.
    WriteFileBytes(other, "<?xml version=\"1.0\"?>\r\n<FeedListCollection/>");
    LoadFeedListFromFile(list, other);
    EXPECT_EQ(list.FeedListName, QStringLiteral("Before"));
    EXPECT_EQ(list.Count(), 1);

    const QString damaged = TPreferences::TempFolder() + QStringLiteral("damaged.xml");
    WriteFileBytes(damaged, "<FeedList><Name>QQ==</Name><FeedInfoList>");
    // A cut-off file and a missing file both throw the exception the test expects, and neither
    // renames the list.
    EXPECT_THROW(LoadFeedListFromFile(list, damaged), ELynvaleException);
    EXPECT_THROW(LoadFeedListFromFile(list, TPreferences::TempFolder() + QStringLiteral("none.xml")),
                 ELynvaleException);
    EXPECT_EQ(list.FeedListName, QStringLiteral("Before"));
}

// A feed-list file of the feeds folder as the object tree reads it: one that holds no list
// the program can read leaves the folder under "_Error" with one message (so it is told
// once); the quick lists' file and an export are other kinds, passed over without a word;
// a list with values it cannot read is loaded, told, its bytes kept and its file written
// again with what was read: a server ID in words leaves it (told once), a price in words
// stays there as it was typed (told at each read, with the same copy).
TEST_F(FeedListFilesTest, TheTreeTellsAFileThatHoldsNoListOnceAndKeepsItsBytes)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> \r\n";
    const struct {
        const char* Name;
        QByteArray Bytes;
        TFeedListFileRead Read;
        int Messages;
        QString Told;
        // Empty by default. QByteArray::contains of an empty array is true, so the kept-bytes
        // check passes on its own where no typed value stays.
        QByteArray Kept = {}; // the typed value the file holds after the read
    } cases[] = {
        {"another top element", head + "<FeedListNotes><Note>hay prices</Note></FeedListNotes>", TFeedListFileRead::Damaged, 1,
         QStringLiteral("FeedListNotes")},
        {"a list without a name", head + "<FeedList><FeedInfoList/></FeedList>", TFeedListFileRead::Damaged, 1,
         QStringLiteral("no name")},
        {"an empty list element", head + "<FeedList/>", TFeedListFileRead::Damaged, 1, QStringLiteral("no name")},
        {"cut off", head + "<FeedList><Name>SGF5</Name><FeedInfoList>", TFeedListFileRead::Damaged, 1, QStringLiteral("garbage.xml")},
        {"bytes that are no text", head + "<FeedList>\xff\xfe\x00\x01", TFeedListFileRead::Damaged, 1, QStringLiteral("garbage.xml")},
        {"the quick lists", head + "<FeedListCollection/>", TFeedListFileRead::OtherKind, 0, QString()},
        {"an export", head + "<FeedListExport><FeedList><Name>SGF5</Name></FeedList></FeedListExport>",
         TFeedListFileRead::OtherKind, 0, QString()},
        {"a price in words",
         head + "<FeedList><Name>SGF5</Name><FeedInfoList><FeedInfo><FeedID>12</FeedID><Kilo>2</Kilo><Price>cheap</Price>"
                "</FeedInfo></FeedInfoList></FeedList>",
         TFeedListFileRead::List, 1, QStringLiteral("Hay: FeedInfo 1 (12): Price: cheap"), "<Price>cheap</Price>"},
        {"a server ID in words", head + "<FeedList><Name>SGF5</Name><ServerID>seven</ServerID></FeedList>",
         TFeedListFileRead::List, 1, QStringLiteral("Hay: ServerID: seven")},
        {"a good list", head + "<FeedList><Name>SGF5</Name></FeedList>", TFeedListFileRead::List, 0, QString()},
    };
    const QString file = TPreferences::FeedsFolder() + QStringLiteral("garbage.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case writes the same path, so the folder is emptied first; otherwise an _Error
        // copy from an earlier case would still be there.
        for (const QString& name : QDir(TPreferences::FeedsFolder()).entryList(QDir::Files))
            QFile::remove(TPreferences::FeedsFolder() + name);
        FNotifier.Messages.clear();
        WriteFileBytes(file, c.Bytes);
        TFeedList list;
        EXPECT_EQ(ReadFeedListFileForTree(list, file), c.Read);
        ASSERT_EQ(FNotifier.Messages.size(), c.Messages);
        if (c.Messages > 0) {
            EXPECT_TRUE(FNotifier.Messages.first().contains(c.Told)) << FNotifier.Messages.first().toStdString();
            // Every case that is told leaves a copy of the file's exact bytes under the name with
            // _Error appended.
            EXPECT_EQ(ReadFileBytes(file + QStringLiteral("_Error")), c.Bytes);
        }
        // Only a damaged file leaves its place; the other kinds and readable lists stay where they
        // were.
        EXPECT_EQ(QFileInfo::exists(file), c.Read != TFeedListFileRead::Damaged);
        if (c.Read != TFeedListFileRead::List) {
            // A file not read as a list leaves the list empty.
            EXPECT_EQ(list.Count(), 0);
            continue;
        }
        EXPECT_EQ(list.FeedListName, QStringLiteral("Hay"));
        EXPECT_EQ(ReadFileBytes(file).contains(c.Kept), true) << ReadFileBytes(file).toStdString();
        // Read again: only a typed value that stays is told again, and its copy serves again.
        TFeedList again;
        EXPECT_EQ(ReadFeedListFileForTree(again, file), TFeedListFileRead::List);
        // After the second read, a kept typed value is told again, so the price case goes from 1
        // to 2 messages while the server ID case stays at 1.
        EXPECT_EQ(FNotifier.Messages.size(), c.Messages * (c.Kept.isEmpty() ? 1 : 2));
        // The second read gives the same list as the first.
        EXPECT_EQ(FeedListAsXMLText(again), FeedListAsXMLText(list));
        if (!c.Kept.isEmpty()) {
            TFeedList third;
            ReadFeedListFileForTree(third, file);
            // A third read tells the same message as the second, and no file with _Error3 appended
            // appears.
            EXPECT_EQ(FNotifier.Messages.last(), FNotifier.Messages.at(FNotifier.Messages.size() - 2));
            EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("_Error3")));
        }
    }
}

TEST_F(FeedListFilesTest, StreamFormRoundTripsAndReportsBadStreams)
{
    auto list = SampleList(QStringLiteral("Stream"));
    QByteArray stream;
    SaveFeedListToStream(*list, stream);
    // The stream form, unlike the file form, starts with a UTF-8 byte-order mark and has a blank
    // line after the declaration.
    EXPECT_TRUE(stream.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?> \r\n\r\n  <FeedList>\r\n"));
    TFeedList read;
    LoadFeedListFromStream(read, stream);
    EXPECT_EQ(read.FeedListName, QStringLiteral("Stream"));
    EXPECT_EQ(read.Count(), 2);
    EXPECT_TRUE(FNotifier.Messages.isEmpty());

    TFeedList untouched(QStringLiteral("Untouched"));
    // A cut-off stream and a stream with another root each tell one message ending " XML-stream",
    // the first with a CRLF inside, and neither renames the list.
    LoadFeedListFromStream(untouched, QByteArray("<FeedList><Name>"));
    LoadFeedListFromStream(untouched, QByteArray("<Feeds/>"));
    ASSERT_EQ(FNotifier.Messages.size(), 2);
    EXPECT_TRUE(FNotifier.Messages.at(0).contains(QStringLiteral("\r\n")));
    EXPECT_TRUE(FNotifier.Messages.at(0).endsWith(QStringLiteral(" XML-stream")));
    EXPECT_TRUE(FNotifier.Messages.at(1).endsWith(QStringLiteral(" XML-stream")));
    EXPECT_EQ(untouched.FeedListName, QStringLiteral("Untouched"));
}

TEST_F(FeedListFilesTest, DeleteMirrorRemovesOnlyTheMirror)
{
    auto list = SampleList(QStringLiteral("Mirrored"));
    ASSERT_TRUE(SaveFeedListToFile(*list, MirrorFileName(*list)));
    ASSERT_TRUE(SaveFeedListToFile(*list, FeedListFileName(*list)));
    // Only the mirror goes; the list's own file stays.
    DeleteMirrorXMLFile(*list);
    EXPECT_FALSE(QFileInfo::exists(MirrorFileName(*list)));
    EXPECT_TRUE(QFileInfo::exists(FeedListFileName(*list)));
    DeleteMirrorXMLFile(*list);  // no mirror: nothing happens
}

TEST_F(FeedListFilesTest, AggregateObjectForm)
{
    auto list = SampleList(QStringLiteral("A<B"));
    // Set so that the object form shows true for it.
    list->IsGuarantyFeedList = true;
    QStringList lines;
    // The last argument is the indent: the outer element starts with two spaces, its children with
    // four and items with six.
    FeedListAsTLynvaleXMLObjectXML(*list, lines, 2);
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.at(0), QStringLiteral("  <FeedList>"));
    EXPECT_EQ(lines.at(1), QStringLiteral("    <FeedListName>A&lt;B</FeedListName>"));
    // The time of day is the fraction of the stamp: 10:15 is 615 of 1440 minutes, 0.4270833.
    EXPECT_EQ(lines.at(2), QStringLiteral("    <DateTimeStamp>46356.4270833</DateTimeStamp>"));
    EXPECT_EQ(lines.at(3), QStringLiteral("    <IsGuarantyFeedList>true</IsGuarantyFeedList>"));
    EXPECT_EQ(lines.at(4), QStringLiteral("    <MixFeedListTagText>false</MixFeedListTagText>"));
    EXPECT_EQ(lines.at(5), QStringLiteral("    <FeedInfos>"));
    EXPECT_EQ(lines.at(6), QStringLiteral("      <Item>"));
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("    </FeedInfos>"));
    EXPECT_EQ(lines.last(), QStringLiteral("  </FeedList>"));
    // There is one Item per feed in the list.
    EXPECT_EQ(lines.filter(QStringLiteral("<Item>")).size(), 2);
}

// ---- with the feed collections ---------------------------------------------------------

#include "common/DevServer.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "FeedTestSupport.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/server/uServerBase.h"

#include <QDomDocument>

namespace {

std::shared_ptr<TFeed> NamedFeed(int id, const QString& name, TFeedType type, double dryMatter, double calcium)
{
    // Each feed carries calcium and selenium values. Negative ids become owner-sourced feeds and
    // the others guaranty feeds, all with one fixed update time.
    std::shared_ptr<TFeed> feed(MakeFeed(name, type, dryMatter, {{"Calcium", calcium}, {"Selenium", 0.3}}));
    feed->SetVarnholdID(id);
    feed->SetFeedSource(id < 0 ? ownersource : guaranty);
    feed->SetLastUpDated(QDateTime(QDate(2024, 1, 2), QTime(3, 4)));
    return feed;
}

// A ration of one server feed and two user feeds, exported from a working collection
// that knows all three; the file's name.
QString WriteRationExport()
{
    // Replaces the global working collection so that the exporting run knows all three feeds, the
    // two user feeds under -1 and -2.
    GFeedCollection() = std::make_shared<TFeedCollection>();
    GFeedCollection()->AddFeed(2001, NamedFeed(2001, QStringLiteral("Timothy hay"), hay, 86.5, 3.2));
    GFeedCollection()->AddFeed(-1, NamedFeed(-1, QStringLiteral("Bob's oats"), grain, 88.0, 0.8));
    GFeedCollection()->AddFeed(-2, NamedFeed(-2, QStringLiteral("Bob's haylage"), haylage, 55.0, 2.2));
    TFeedList ration(QStringLiteral("Bob's ration"));
    ration.Add(2001, std::make_unique<TFeedInfo>(6.0, 0.4));
    ration.Add(-1, std::make_unique<TFeedInfo>(1.5, 0.9));
    ration.Add(-2, std::make_unique<TFeedInfo>(4.0, 0.0));
    // Given a server ID so that the imports can show it dropped to 0.
    ration.SetServerID(314);
    return SaveFeedListAsExportFile(ration);
}

}  // namespace

class FeedListImportTest : public ::testing::Test {
protected:
    // Collections are reset before and after each test, and the account and online flag are
    // restored, because the tests change these globals.
    void SetUp() override
    {
        ResetFeedCollections();
        FSavedAccount = UserAccount();
        FSavedOnline = ServerOnline();
    }
    void TearDown() override
    {
        ResetFeedCollections();
        UserAccount() = FSavedAccount;
        SetServerOnline(FSavedOnline);
    }

    // The importing user's own working collection: the server feed, and a different
    // feed of their own under the number -1.
    void FreshWorkingCollection()
    {
        // -1 here is a different feed from the export's -1, so an import must not reuse that
        // number for the exported oats.
        GFeedCollection() = std::make_shared<TFeedCollection>();
        GFeedCollection()->AddFeed(2001, NamedFeed(2001, QStringLiteral("Timothy hay"), hay, 86.5, 3.2));
        GFeedCollection()->AddFeed(-1, NamedFeed(-1, QStringLiteral("My carrots"), roots, 12.0, 0.4));
        GOfflineUserFeedCollection() = std::make_shared<TFeedCollection>();
    }

    // A stable's list "Winter" with 6 kg of the timothy hay at 0.40, as stored, in English.
    void StoredWinterList(TFeedList& List)
    {
        UseShippedTexts(44);
        FreshWorkingCollection();
        List.FeedListName = QStringLiteral("Winter");
        List.IsStableFeedList = true;
        List.Add(2001, std::make_unique<TFeedInfo>(6.0, 0.4));
        // Bringing StartChecksum level with the list marks the list as stored.
        List.StartChecksum = List.CheckSumNow();
    }

    TFeedTestEnvironment FEnvironment;
    TUserAccount FSavedAccount;
    bool FSavedOnline = false;
};

TEST_F(FeedListImportTest, ExportFileCarriesTheListWithItsFeedsPerKgDryMatter)
{
    const QString fileName = WriteRationExport();
    EXPECT_TRUE(fileName.endsWith(QStringLiteral("/Bob's ration_FeedsExportImport.xml")));
    // The export tells one message: the list name, "saved as", a CRLF and the path.
    ASSERT_EQ(FEnvironment.Notifier.Messages.size(), 1);
    EXPECT_EQ(FEnvironment.Notifier.Messages.at(0), QStringLiteral("Bob's ration saved as:\r\n") + fileName);
    EXPECT_TRUE(IsXMLExportFile(fileName));

    const QByteArray bytes = ReadFileBytes(fileName);
    // An export file starts with a UTF-8 byte-order mark and the FeedListExport root.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<FeedListExport>\r\n  <FeedList>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</FeedListExport>\r\n"));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(bytes));
    const auto feeds = ReadFeedCollectionElement(document.documentElement().firstChildElement("FeedCollection"));
    ASSERT_EQ(feeds.size(), 3u);
    for (const auto& feed : feeds)
        if (feed->VarnholdID() == -2) {
            // Feeds in the export are per kg dry matter: the haylage's 2.2 calcium at 55 dry
            // matter becomes 2.2 × 100 / 55 = 4.0.
            EXPECT_NEAR(feed->GetNutrient(QStringLiteral("Calcium"))->Value(), 2.2 * 100 / 55, 0.001);
        }
    // The working collection's own feeds are not converted.
    EXPECT_DOUBLE_EQ(GFeedCollection()->FeedDict().at(-2)->GetNutrient(QStringLiteral("Calcium"))->Value(), 2.2);

    TFeedList plain(QStringLiteral("Plain"));
    ASSERT_TRUE(SaveFeedListToFile(plain, FeedListFileName(plain)));
    // A list's own file and a half-written export are both told apart from a real export.
    EXPECT_FALSE(IsXMLExportFile(FeedListFileName(plain)));
    const QString damaged = TPreferences::TempFolder() + QStringLiteral("damaged.xml");
    SaveBytesToFile(damaged, bytes.left(bytes.size() / 2));
    EXPECT_FALSE(IsXMLExportFile(damaged));
}

TEST_F(FeedListImportTest, OfflineImportGivesFreeLocalIdsAndNeverTakesAnotherFeedsNumber)
{
    const QString fileName = WriteRationExport();
    FreshWorkingCollection();
    SetServerOnline(false);

    TFeedList imported;
    ImportFromXMLExportFile(imported, fileName);
    EXPECT_EQ(imported.FeedListName, QStringLiteral("Bob's ration"));
    EXPECT_EQ(imported.ServerID(), 0);
    ASSERT_EQ(imported.Count(), 3);
    EXPECT_DOUBLE_EQ(imported.GetKilo(2001), 6.0);
    // My carrots keep -1; Bob's two feeds get -2 and -3.
    EXPECT_EQ(GFeedCollection()->FeedDict().at(-1)->FeedName(), QStringLiteral("My carrots"));
    QStringList names;
    for (const int id : imported.FeedIDs()) {
        if (id == 2001)
            continue;
        // The two exported user feeds get ids below -1 and are registered in both the working and
        // the offline collection.
        EXPECT_LT(id, -1);
        ASSERT_TRUE(GFeedCollection()->HasFeedProperty(id)) << id;
        names << GFeedCollection()->FeedDict().at(id)->FeedName();
        EXPECT_TRUE(GOfflineUserFeedCollection()->IsFeedIDInFeedDictionary(id));
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{"Bob's haylage", "Bob's oats"}));
    const TFeedInfo* oats = nullptr;
    for (const int id : imported.FeedIDs())
        if (id < 0 && GFeedCollection()->FeedDict().at(id)->FeedName() == QStringLiteral("Bob's oats"))
            oats = imported.GetInfo(id);
    ASSERT_TRUE(oats);
    // The kilos travel with the renumbered feed.
    EXPECT_DOUBLE_EQ(oats->Kilo(), 1.5);
    // Held per kg feed again in the working collection.
    for (const int id : imported.FeedIDs())
        if (id < 0 && GFeedCollection()->FeedDict().at(id)->FeedName() == QStringLiteral("Bob's haylage")) {
            // Back in the working collection the value is per kg feed again: 4.0 × 55 / 100 = 2.2.
            EXPECT_NEAR(GFeedCollection()->FeedDict().at(id)->GetNutrient(QStringLiteral("Calcium"))->Value(), 2.2,
                        0.001);
        }
}

TEST_F(FeedListImportTest, ImportOfKnownFeedsUploadsNothingAndKeepsTheIds)
{
    TDevServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    server.UseForClient();
    const QString fileName = WriteRationExport();  // the same working collection imports it
    UserAccount().UserID = 1002;
    SetServerOnline(true);
    TFeedList imported;
    ImportFromXMLExportFile(imported, fileName);
    // Because the working collection already knows every feed, the ids come back unchanged, in
    // ascending order, and the server sees no userfeed_add request.
    EXPECT_EQ(imported.FeedIDs(), (QList<int>{-2, -1, 2001}));
    EXPECT_EQ(imported.ServerID(), 0);
    EXPECT_EQ(GFeedCollection()->FeedCount(), 3);
    EXPECT_TRUE(server.LogLines().filter(QStringLiteral("userfeed_add")).isEmpty());
}

TEST_F(FeedListImportTest, OnlineImportUploadsTheUnknownFeedsAndRenumbers)
{
    TDevServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    server.UseForClient();
    const QString fileName = WriteRationExport();
    FreshWorkingCollection();
    UserAccount().UserID = 1002;
    SetServerOnline(true);

    TFeedList imported;
    ImportFromXMLExportFile(imported, fileName);
    // Two uploads are expected, one per unknown feed, and each is waited for in the server's log.
    EXPECT_TRUE(server.WaitForLogLine(QStringLiteral("POST /feed/userfeed_add/")));
    EXPECT_TRUE(server.WaitForLogLine(QStringLiteral("POST /feed/userfeed_add/")));
    EXPECT_EQ(server.LogLines().filter(QStringLiteral("userfeed_add")).size(), 2);
    ASSERT_EQ(imported.Count(), 3);
    EXPECT_TRUE(imported.HasFeedID(2001));
    // The exported user feeds get new ids: -2 is not kept, and -1 stays with My carrots.
    EXPECT_FALSE(imported.HasFeedID(-2));
    for (const int id : imported.FeedIDs()) {
        EXPECT_NE(id, -1);
        EXPECT_TRUE(GFeedCollection()->IsFeedIDInFeedDictionary(id)) << id;
    }
    EXPECT_EQ(GFeedCollection()->FeedDict().at(-1)->FeedName(), QStringLiteral("My carrots"));
    // The uploaded feeds are not put into the offline collection.
    EXPECT_TRUE(GOfflineUserFeedCollection()->FeedDict().empty());
}

TEST_F(FeedListImportTest, ImportOfOtherOrDamagedFilesSaysSoAndChangesNothing)
{
    FreshWorkingCollection();
    TFeedList list(QStringLiteral("Mine"));
    list.Add(2001, std::make_unique<TFeedInfo>(1.0, 1.0));
    ASSERT_TRUE(SaveFeedListToFile(list, FeedListFileName(list)));
    const QString damaged = TPreferences::TempFolder() + QStringLiteral("damaged.xml");
    // An export cut short after its opening elements.
    SaveBytesToFile(damaged, "\xEF\xBB\xBF<FeedListExport>\r\n  <FeedList>");
    for (const QString& file : {FeedListFileName(list), damaged}) {
        ImportFromXMLExportFile(list, file);
        ASSERT_FALSE(FEnvironment.Notifier.Messages.isEmpty());
        EXPECT_TRUE(FEnvironment.Notifier.Messages.last().startsWith(
            QStringLiteral("Could not open xml-file\r\n") + file));
    }
    // Neither file changes the list.
    EXPECT_EQ(list.FeedIDs(), (QList<int>{2001}));
    EXPECT_EQ(list.FeedListName, QStringLiteral("Mine"));
}

TEST_F(FeedListImportTest, MirrorUndoesChangesAndWithdrawsNewUserFeeds)
{
    UseShippedTexts(44);
    FreshWorkingCollection();
    GUserFeedCollection() = std::make_shared<TFeedCollection>();
    GUserFeedCollection()->AddFeed(-5, NamedFeed(-5, QStringLiteral("Kept own"), hay, 85.0, 3.0));
    GUserFeedCollection()->AddFeed(-9, NamedFeed(-9, QStringLiteral("Made in the window"), hay, 85.0, 3.0));
    TFeedList list(QStringLiteral("Winter"));
    list.Add(2001, std::make_unique<TFeedInfo>(6.0, 0.4));
    list.Add(-5, std::make_unique<TFeedInfo>(1.0, 0.0));
    ASSERT_TRUE(SaveFeedListToFile(list, MirrorFileName(list)));
    const QString saved = FeedListAsXMLText(list);

    list.GetInfo(2001)->SetKilo(9.0);
    list.RemoveInfo(-5);
    list.Add(-9, std::make_unique<TFeedInfo>(2.0, 0.0));
    // The reload undoes the kilo change, the removal and the added -9 feed. The -9 feed also
    // leaves the user collection, while -5, which is in the mirror, stays there.
    ReloadMirrorXML(list);
    EXPECT_EQ(FeedListAsXMLText(list), saved);
    EXPECT_FALSE(GUserFeedCollection()->IsFeedIDInFeedDictionary(-9));
    EXPECT_TRUE(GUserFeedCollection()->IsFeedIDInFeedDictionary(-5));

    DeleteMirrorXMLFile(list);
    list.GetInfo(2001)->SetKilo(1.0);
    ReloadMirrorXML(list);  // no mirror: nothing happens
    EXPECT_DOUBLE_EQ(list.GetKilo(2001), 1.0);

    // A damaged mirror is told as no backup file, and the list keeps its kilos.
    SaveBytesToFile(MirrorFileName(list), "<FeedList><Name>");
    ReloadMirrorXML(list);
    ASSERT_EQ(FEnvironment.Notifier.Messages.size(), 1);
    EXPECT_EQ(FEnvironment.Notifier.Messages.at(0), QStringLiteral("There is no backup file\r\n") + MirrorFileName(list));
    EXPECT_DOUBLE_EQ(list.GetKilo(2001), 1.0);
}

TEST_F(FeedListImportTest, AListUndoesOnlyToTheCopyMadeForIt)
{
    UseShippedTexts(44);
    FreshWorkingCollection();
    TFeedList list(QStringLiteral("Winter"));
    list.Add(2001, std::make_unique<TFeedInfo>(6.0, 0.4));
    // A copy another run left under the list's name, and the copy of another list of the
    // same name: neither is this list's.
    TFeedList stale(QStringLiteral("Winter"));
    stale.Add(-1, std::make_unique<TFeedInfo>(1.0, 0.0));
    // Both a file in the temp folder named after the list and the mirror of another list with the
    // same name are passed over, so the reload changes nothing.
    ASSERT_TRUE(SaveFeedListToFile(stale, TPreferences::TempFolder() + QStringLiteral("Winter.xml")));
    ASSERT_TRUE(SaveMirrorXMLFile(stale));
    list.GetInfo(2001)->SetKilo(9.0);
    ReloadMirrorXML(list);
    EXPECT_EQ(list.FeedIDs(), QList<int>{2001});
    EXPECT_DOUBLE_EQ(list.GetKilo(2001), 9.0);

    // Its own copy is found after a rename, and the list keeps its new name.
    ASSERT_TRUE(SaveMirrorXMLFile(list));
    list.FeedListName = QStringLiteral("Spring");
    list.GetInfo(2001)->SetKilo(2.0);
    ReloadMirrorXML(list);
    EXPECT_DOUBLE_EQ(list.GetKilo(2001), 9.0);
    EXPECT_EQ(list.FeedListName, QStringLiteral("Spring"));
    // The other list's mirror is not removed.
    EXPECT_TRUE(QFile::exists(MirrorFileName(stale)));
    EXPECT_TRUE(FEnvironment.Notifier.Messages.isEmpty());
}

// A list whose window is open (it has a mirror) stored to its file as the window shows it
// by another command (the tree's save): the window's No goes back to that save, not to the
// opening.
TEST_F(FeedListImportTest, ASaveOfAnOpenListIsWhatItsNoGoesBackTo)
{
    UseShippedTexts(44);
    FreshWorkingCollection();
    TFeedList list(QStringLiteral("Winter"));
    list.Add(2001, std::make_unique<TFeedInfo>(6.0, 0.4));
    ASSERT_TRUE(SaveMirrorXMLFile(list)); // the window opens
    list.GetInfo(2001)->SetKilo(9.0);
    // For a list that has a mirror, this store renews the mirror, so the reload gives 9 kg, not
    // the 6 kg the window opened with.
    ASSERT_TRUE(StoreFeedListToFile(list, FeedListFileName(list)));
    list.GetInfo(2001)->SetKilo(3.0);
    ReloadMirrorXML(list);
    EXPECT_DOUBLE_EQ(list.GetKilo(2001), 9.0);

    // A list without a window has no mirror to write.
    TFeedList closed(QStringLiteral("Summer"));
    // SaveFeedListToFile writes no mirror for a list that has none.
    ASSERT_TRUE(SaveFeedListToFile(closed, FeedListFileName(closed)));
    EXPECT_FALSE(QFile::exists(MirrorFileName(closed)));
}

// The list as its window's No would make it (the mirror under the list's name and of its
// kind), read without touching the list, only while the window is open; a change the
// window has not stored is one made since the mirror.
TEST_F(FeedListImportTest, TheListAsLastStoredIsItsMirrorWhileItsWindowIsOpen)
{
    TFeedList list;
    StoredWinterList(list);
    // With no mirror nothing counts as unstored, and right after the mirror is made nothing does
    // either.
    EXPECT_FALSE(HasUnstoredWindowChange(list));
    ASSERT_TRUE(SaveMirrorXMLFile(list));
    EXPECT_FALSE(HasUnstoredWindowChange(list));
    list.GetInfo(2001)->SetKilo(9.0);
    list.FeedListName = QStringLiteral("Spring");
    EXPECT_TRUE(HasUnstoredWindowChange(list));

    // The copy takes the list's current name together with the mirror's contents and kind, while
    // the list itself keeps its 9 kg.
    const std::unique_ptr<TFeedList> stored = LastStoredCopy(list);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->FeedListName, QStringLiteral("Spring"));
    EXPECT_TRUE(stored->IsStableFeedList);
    EXPECT_DOUBLE_EQ(stored->GetKilo(2001), 6.0);
    EXPECT_DOUBLE_EQ(list.GetKilo(2001), 9.0);
    EXPECT_TRUE(ReloadMirrorXML(list));
    EXPECT_EQ(FeedListAsXMLText(list), FeedListAsXMLText(*stored));

    // The copy is kept in memory too: a file spoilt meanwhile does not matter; gone with the
    // window, there is nothing to go back to, and nothing is told.
    SaveBytesToFile(MirrorFileName(list), "<FeedList><Name>");
    // The copy is served from memory even though the file is now spoilt.
    ASSERT_TRUE(LastStoredCopy(list));
    EXPECT_DOUBLE_EQ(LastStoredCopy(list)->GetKilo(2001), 6.0);
    // Once the mirror is gone, no change counts as unstored, there is no copy, the reload returns
    // false and nothing is told.
    DeleteMirrorXMLFile(list);
    list.GetInfo(2001)->SetKilo(1.0);
    EXPECT_FALSE(HasUnstoredWindowChange(list));
    EXPECT_FALSE(LastStoredCopy(list));
    EXPECT_FALSE(ReloadMirrorXML(list));
    EXPECT_TRUE(FEnvironment.Notifier.Messages.isEmpty());
}

// A mirror whose file cannot be written (a full disk) is kept in memory: nothing is told at
// the opening, the window's change still counts as unstored, and No goes back to it.
TEST_F(FeedListImportTest, AMirrorItsFileCannotTakeIsKeptInMemory)
{
    TFeedList list;
    StoredWinterList(list);
    // A folder where the file goes: every write of it fails.
    ASSERT_TRUE(QDir().mkpath(MirrorFileName(list)));

    // Saving the mirror still succeeds and tells nothing, because the copy lives in memory.
    EXPECT_TRUE(SaveMirrorXMLFile(list));
    list.SetPrice(2001, 0.5);

    EXPECT_TRUE(HasUnstoredWindowChange(list));
    const std::unique_ptr<TFeedList> stored = LastStoredCopy(list);
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->GetPrice(2001), 0.4);
    EXPECT_TRUE(ReloadMirrorXML(list));
    EXPECT_DOUBLE_EQ(list.GetPrice(2001), 0.4);
    EXPECT_TRUE(FEnvironment.Notifier.Messages.isEmpty());
    DeleteMirrorXMLFile(list);
    EXPECT_FALSE(ReloadMirrorXML(list));
    // Removes the folder made in the mirror's place.
    ASSERT_TRUE(QDir(MirrorFileName(list)).removeRecursively());
}

TEST_F(FeedListImportTest, BackupImportReusesCompatibleUserFeedsAndGivesOthersFreeIds)
{
    const QString fileName = WriteRationExport();
    FreshWorkingCollection();
    GUserFeedCollection() = std::make_shared<TFeedCollection>();
    // The same oats as in the backup, kept here under -7.
    GUserFeedCollection()->AddFeed(-7, NamedFeed(-7, QStringLiteral("Bob's oats"), grain, 88.0, 0.8));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(ReadFileBytes(fileName)));

    TFeedList restored;
    // Restores the list from the export's root element.
    LoadFromXMLExportNode(restored, document.documentElement());
    EXPECT_TRUE(restored.HasFeedID(2001));
    EXPECT_TRUE(restored.HasFeedID(-7));
    // The exported oats match the user's -7 feed, so the list uses -7 with the export's 1.5 kg.
    EXPECT_DOUBLE_EQ(restored.GetKilo(-7), 1.5);
    ASSERT_EQ(restored.Count(), 3);
    for (const int id : restored.FeedIDs())
        if (id != 2001 && id != -7) {
            EXPECT_LT(id, -7);  // below every local ID
            EXPECT_EQ(GUserFeedCollection()->FeedDict().at(id)->FeedName(), QStringLiteral("Bob's haylage"));
        }
    EXPECT_EQ(GFeedCollection()->FeedDict().at(-1)->FeedName(), QStringLiteral("My carrots"));
    EXPECT_TRUE(FEnvironment.Notifier.Messages.size() <= 1);  // only the export's own message
}

TEST_F(FeedListImportTest, BackupImportWithoutUserFeedCollectionKeepsTheFeedsAsOfflineFeeds)
{
    const QString fileName = WriteRationExport();
    FreshWorkingCollection();
    // The offline collection is given a file name so that its contents can be read back after the
    // import.
    GOfflineUserFeedCollection()->SetCollFileName(TPreferences::OffLineFolder() +
                                                QStringLiteral("OffLineUserFeedCollection.xml"));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(ReadFileBytes(fileName)));

    TFeedList restored;
    LoadFromXMLExportNode(restored, document.documentElement());
    ASSERT_EQ(restored.Count(), 3);
    for (const int id : restored.FeedIDs()) {
        if (id == 2001)
            continue;
        EXPECT_LT(id, -1);
        EXPECT_TRUE(GFeedCollection()->IsFeedIDInFeedDictionary(id)) << id;
        EXPECT_TRUE(GOfflineUserFeedCollection()->IsFeedIDInFeedDictionary(id)) << id;
    }
    EXPECT_EQ(GFeedCollection()->FeedDict().at(-1)->FeedName(), QStringLiteral("My carrots"));
    // The offline collection's file holds the two exported user feeds.
    EXPECT_EQ(ReadFeedCollectionFile(GOfflineUserFeedCollection()->CollFileName()).size(), 2u);
}
