// Feed collection files: the exact bytes of the layout, the file tests and the name
// rule for files named after user-given names.

#include "common/TestFiles.h"
#include "common/ShippedTexts.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "foundation/core/Lynvale.Common.Classes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

namespace {



}  // namespace

// The empty collection's bytes are compared with the EmptyFeedCollection.xml fixture, so any
// change to the header or footer bytes must be made in that fixture too.
TEST(FeedCollectionFileLayoutTest, EmptyCollectionMatchesTheGoldenBytes)
{
    EXPECT_EQ(FeedCollectionFileBytesOfTexts({}), ReadFileBytes(FeedFilesFixture(QStringLiteral("EmptyFeedCollection.xml"))));
}

TEST(FeedCollectionFileLayoutTest, FeedsFollowBlankAndCarriageReturnSeparators)
{
    const QByteArray bytes = FeedCollectionFileBytesOfTexts(
        {QStringLiteral("  <Feed>\r\n  </Feed>\r\n"), QStringLiteral("  <Feed>\u00F8</Feed>\r\n")});
    // The layout is a BOM, then the declaration and the root tag, each followed by " \r". The
    // closing root tag has nothing after it.
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?> \r<FeedCollection> \r"
                                " \r  <Feed>\r\n  </Feed>\r\n"
                                " \r  <Feed>\xC3\xB8</Feed>\r\n"
                                "</FeedCollection>"));
}

// The table keeps two questions apart. A file counts as a collection only if its root is
// FeedCollection and it parses to the end. The second check only needs the declaration at the very
// start, after an optional BOM.
TEST(FeedCollectionFileTestsTest, RecognisesCollectionFilesAndTheirDeclaration)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString written = dir.filePath(QStringLiteral("written.xml"));
    SaveBytesToFile(written, FeedCollectionFileBytesOfTexts({}));
    const QString blankFirst = dir.filePath(QStringLiteral("blank.xml"));
    // mid(3) drops the three BOM bytes, and the blank put in front moves the declaration off the
    // first byte.
    WriteFileBytes(blankFirst, " " + FeedCollectionFileBytesOfTexts({}).mid(3));
    const QString noDeclaration = dir.filePath(QStringLiteral("nodecl.xml"));
    WriteFileBytes(noDeclaration, "<FeedCollection>\r\n</FeedCollection>");
    const QString otherRoot = dir.filePath(QStringLiteral("feeds.xml"));
    WriteFileBytes(otherRoot, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Feeds></Feeds>");
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    // The header is correct, but the root is never closed. The declaration is still first, so only
    // the collection test fails.
    WriteFileBytes(broken, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?> \r<FeedCollection> \r <Feed>");
    // This path is never created, so both checks must give false for a file that does not exist.
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));

    struct Case {
        QString file;
        bool isCollection;
        bool hasDeclarationFirst;
    };
    const QList<Case> cases = {
        {written, true, true},      {noDeclaration, true, false}, {otherRoot, false, true},
        {broken, false, true},      {missing, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFeedCollectionFile(c.file), c.isCollection) << c.file.toStdString();
        EXPECT_EQ(HasSavedEncryptedCollectionFile(c.file), c.hasDeclarationFirst) << c.file.toStdString();
    }
    // A single leading blank is enough to make the declaration check fail.
    EXPECT_FALSE(HasSavedEncryptedCollectionFile(blankFirst));
}

// SaveBytesToFile reports a failure by throwing ELynvaleException rather than returning a flag.
// Callers that want a bool must catch it.
TEST(FeedCollectionFileTestsTest, AFailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("kept.xml"));
    SaveBytesToFile(fileName, "old");
    // A folder of that name cannot be replaced by a file.
    const QString blocked = dir.filePath(QStringLiteral("folder.xml"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_THROW(SaveBytesToFile(blocked, "new"), ELynvaleException);
    // A save into a missing parent folder throws as well, rather than succeeding.
    EXPECT_THROW(SaveBytesToFile(dir.filePath(QStringLiteral("no/such/dir/x.xml")), "new"), ELynvaleException);
    // The failing saves aim at other paths, so this only confirms that an earlier successful save
    // is left byte for byte.
    EXPECT_EQ(ReadFileBytes(fileName), QByteArray("old"));
}

// Names that need no change come back unchanged, including blanks, "&", non-ASCII letters, a
// leading ".." followed by more text, and underscores.
TEST(SafeFileNamePartTest, NamesBecomeOneHarmlessFileNamePart)
{
    const QStringList plain = {QStringLiteral("Hay 2024"), QStringLiteral("H\u00F8y & kraftf\u00F4r"),
                               QStringLiteral("..x"), QStringLiteral("a_b")};
    for (const QString& name : plain)
        EXPECT_EQ(SafeFileNamePart(name), name);

    const QStringList unsafe = {QStringLiteral("../../etc/passwd"), QStringLiteral(".."), QStringLiteral(""),
                                QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral(" c:x "),
                                QStringLiteral("tab\there")};
    QStringList results;
    // Each unsafe name must map to a non-empty part with no slash or backslash that is not "..".
    // No two of them may map to the same part.
    for (const QString& name : unsafe) {
        const QString safe = SafeFileNamePart(name);
        EXPECT_FALSE(safe.contains(u'/')) << safe.toStdString();
        EXPECT_FALSE(safe.contains(u'\\')) << safe.toStdString();
        EXPECT_NE(safe, QStringLiteral(".."));
        EXPECT_FALSE(safe.isEmpty());
        EXPECT_FALSE(results.contains(safe)) << "collision: " << safe.toStdString();
        results << safe;
    }
    // "a_b" is already plain and comes back as itself. Simply swapping "/" for "_" would therefore
    // make "a/b" collide with it.
    EXPECT_NE(SafeFileNamePart(QStringLiteral("a/b")), SafeFileNamePart(QStringLiteral("a_b")));
    // The mapping must be deterministic, because the same name has to find the same file again.
    EXPECT_EQ(SafeFileNamePart(QStringLiteral("a/b")), SafeFileNamePart(QStringLiteral("a/b")));
}

// ---- forms over feeds ----------------------------------------------------------------

#include "FeedTestSupport.h"

#include <QDomDocument>

namespace {

// Public-source feed with a template, a brand and user text holding "&". The round trip must
// return that text unchanged. The fixed update time keeps the saved bytes equal to the fixture.
std::unique_ptr<TFeed> TimothyHay()
{
    auto feed = MakeFeed(QStringLiteral("Timothy hay"), hay, 86.5, {{"Calcium", 3.2}, {"Phosphorus", 2.1}});
    feed->SetVarnholdID(2001);
    feed->SetBrandID(1);
    feed->SetFeedTemplate(TemplateFeed_HayMediumCut);
    feed->SetFeedSource(publicsource);
    feed->SetUserText(QStringLiteral("Table & notes"));
    feed->SetLastUpDated(QDateTime(QDate(2023, 6, 12), QTime(9, 30)));
    return feed;
}

// Owner-source feed with a negative ID and "<" and ">" in its name. The file must escape them and
// read them back as written.
std::unique_ptr<TFeed> OwnHaylage()
{
    auto feed = MakeFeed(QStringLiteral("Own haylage <2>"), haylage, 55.0, {{"Calcium", 4.0}});
    feed->SetVarnholdID(-3);
    feed->SetBrandID(6);
    feed->SetFeedSource(ownersource);
    feed->SetCarotenRich(true);
    feed->SetLastUpDated(QDateTime(QDate(2024, 2, 1), QTime(8, 0)));
    return feed;
}

}  // namespace

// Each test gets a fresh temporary folder. Messages reported during the test collect in
// FEnvironment.Notifier.
class FeedCollectionFeedsTest : public ::testing::Test {
protected:
    TFeedTestEnvironment FEnvironment;
    QTemporaryDir FDir;
};

TEST_F(FeedCollectionFeedsTest, TwoFeedsMatchTheGoldenFileAndReadBack)
{
    const auto own = OwnHaylage();
    const auto timothy = TimothyHay();
    const QString fileName = FDir.filePath(QStringLiteral("OffLineFeedCollection.xml"));
    // The feeds are saved in the order given, own first. The read-back indexes below rely on that
    // order.
    SaveBytesToFile(fileName, FeedCollectionFileBytes(QList<const TFeed*>{own.get(), timothy.get()}));
    // SaveToFile in the collection test is held to this same fixture, so both ways of saving must
    // give identical bytes.
    EXPECT_EQ(ReadFileBytes(fileName), ReadFileBytes(FeedFilesFixture(QStringLiteral("TwoFeedCollection.xml"))));

    const auto feeds = ReadFeedCollectionFile(fileName);
    ASSERT_EQ(feeds.size(), 2u);
    EXPECT_EQ(feeds[0]->VarnholdID(), -3);
    EXPECT_EQ(feeds[0]->FeedName(), QStringLiteral("Own haylage <2>"));
    EXPECT_TRUE(feeds[0]->CarotenRich());
    EXPECT_EQ(feeds[1]->VarnholdID(), 2001);
    EXPECT_EQ(feeds[1]->UserText(), QStringLiteral("Table & notes"));
    EXPECT_DOUBLE_EQ(feeds[1]->GetNutrient(QStringLiteral("Phosphorus"))->Value(), 2.1);
    // The whole XML of the read feed equals the original's, so no field is lost on the way through
    // the file.
    EXPECT_EQ(feeds[1]->FeedAsXMLString(), timothy->FeedAsXMLString());
    EXPECT_TRUE(FEnvironment.Notifier.Messages.isEmpty());
}

TEST_F(FeedCollectionFeedsTest, MissingOtherAndDamagedFiles)
{
    UseShippedTexts(44);
    // A missing file gives an empty list and no message at all.
    EXPECT_TRUE(ReadFeedCollectionFile(FDir.filePath(QStringLiteral("none.xml"))).empty());
    EXPECT_TRUE(FEnvironment.Notifier.Messages.isEmpty());

    const QString feedsRoot = FDir.filePath(QStringLiteral("feeds.xml"));
    SaveBytesToFile(feedsRoot, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Feeds><Feed/></Feeds>");
    // A readable file with another root is rejected, and one message names that root element.
    EXPECT_TRUE(ReadFeedCollectionFile(feedsRoot).empty());
    ASSERT_EQ(FEnvironment.Notifier.Messages.size(), 1);
    EXPECT_EQ(FEnvironment.Notifier.Messages.at(0),
              QStringLiteral("Error in ") + feedsRoot + QStringLiteral("\r\nThe file holds another kind of document: Feeds"));

    const QString cut = FDir.filePath(QStringLiteral("cut.xml"));
    const QByteArray whole = ReadFileBytes(FeedFilesFixture(QStringLiteral("TwoFeedCollection.xml")));
    // Half the fixture ends inside an element, so the parser fails and the second message starts
    // with the file's path.
    SaveBytesToFile(cut, whole.left(whole.size() / 2));
    EXPECT_TRUE(ReadFeedCollectionFile(cut).empty());
    ASSERT_EQ(FEnvironment.Notifier.Messages.size(), 2);
    EXPECT_TRUE(FEnvironment.Notifier.Messages.at(1).startsWith(
        QStringLiteral("Could not read the feed collection file\r\n") + cut + QStringLiteral("\r\n")));

    const QString empty = FDir.filePath(QStringLiteral("empty.xml"));
    SaveBytesToFile(empty, FeedCollectionFileBytes(QList<const TFeed*>{}));
    // A valid but empty collection is not an error, and the message count stays at 2.
    EXPECT_TRUE(ReadFeedCollectionFile(empty).empty());
    EXPECT_EQ(FEnvironment.Notifier.Messages.size(), 2);
}

TEST_F(FeedCollectionFeedsTest, EmbeddedElementObjectExportCsvAndFeedFiles)
{
    const auto own = OwnHaylage();
    const auto timothy = TimothyHay();
    const QList<const TFeed*> feeds{own.get(), timothy.get()};

    QStringList lines;
    // The root is indented by the given 4 spaces and each Feed by 2 more. Joined with CR LF, the
    // lines parse as a document that the element reader turns back into both feeds.
    FeedCollectionElementLines(lines, 4, feeds);
    EXPECT_EQ(lines.first(), QStringLiteral("    <FeedCollection>"));
    EXPECT_EQ(lines.at(1), QStringLiteral("      <Feed>"));
    EXPECT_EQ(lines.last(), QStringLiteral("    </FeedCollection>"));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(lines.join(QStringLiteral("\r\n"))));
    EXPECT_EQ(ReadFeedCollectionElement(document.documentElement()).size(), 2u);

    const QByteArray objectXml = FeedCollectionObjectXMLBytes(QStringLiteral("C.xml"),
                                                              QDateTime(QDate(1900, 1, 1), QTime(12, 0)), feeds);
    // The timestamp is written as a day count with seven decimals. 1900-01-01 at noon gives 2.5,
    // so day zero falls two days before that date.
    EXPECT_TRUE(objectXml.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<FeedCollection>\r\n"
                                     "  <CollFileName>C.xml</CollFileName>\r\n"
                                     "  <DateTimeStamp>2.5000000</DateTimeStamp>\r\n  <Feeds>\r\n    <Item>\r\n"));
    EXPECT_TRUE(objectXml.endsWith("  </Feeds>\r\n</FeedCollection>\r\n"));

    // true selects the per-kg-DM header. There are two header lines, then one line per feed in the
    // order given, so Timothy hay is the fourth line.
    const QStringList csv = FeedCollectionCSVLines(feeds, true);
    ASSERT_EQ(csv.size(), 4);
    EXPECT_TRUE(csv.at(0).startsWith(QStringLiteral("VALUES PER KG DM ->;")));
    EXPECT_TRUE(csv.at(1).startsWith(QStringLiteral("FeedName;Brand;")));
    EXPECT_TRUE(csv.at(3).startsWith(QStringLiteral("Timothy hay;")));

    // The twin has the same name as Timothy hay. The second file written under that name gets its
    // ID in brackets, so nothing is overwritten and the function returns 3.
    auto twin = TimothyHay();
    twin->SetVarnholdID(2002);
    // The folder ends in a slash because the checks below build the file paths by appending names
    // to it.
    const QString folder = FDir.path() + u'/';
    EXPECT_EQ(WriteFeedFiles(folder, {own.get(), timothy.get(), twin.get()}), 3);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files).size(), 3);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Timothy hay.xml")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Timothy hay [2002].xml")));
    TFeed single;
    EXPECT_TRUE(single.LoadFeedFromXMLFile(folder + QStringLiteral("Timothy hay [2002].xml")));
    EXPECT_EQ(single.VarnholdID(), 2002);
}

// ---- a feed collection's files ---------------------------------------------------------

#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/settings/PreferencesObj.h"

// Loading adds feeds into a collection that is not empty. An ID already held keeps its feed ("Held
// before" survives), and unrelated ID 55 stays. The ID list comes back in ascending order.
TEST_F(FeedCollectionFeedsTest, CollectionFileRoundTripsIntoAnEmptyCollectionAndLoadingAdds)
{
    TFeedCollection collection;
    collection.AddFeed(-3, TFeedPtr(OwnHaylage()));
    collection.AddFeed(2001, TFeedPtr(TimothyHay()));
    collection.SetCollFileName(FDir.filePath(QStringLiteral("GlobalFeedCollection.xml")));
    SaveToFile(collection);
    EXPECT_EQ(ReadFileBytes(collection.CollFileName()), ReadFileBytes(FeedFilesFixture(QStringLiteral("TwoFeedCollection.xml"))));
    EXPECT_TRUE(HasSavedCollectionFile(collection));
    // A file written by SaveToFile passes both file checks and the collection test.
    EXPECT_TRUE(HasSavedEncryptedCollectionFile(collection));
    EXPECT_TRUE(IsFeedCollectionFile(collection.CollFileName()));

    TFeedCollection read;
    auto kept = TimothyHay();
    kept->SetFeedName(QStringLiteral("Held before"));
    read.AddFeed(2001, TFeedPtr(std::move(kept)));
    read.AddFeed(55, TFeedPtr(TimothyHay()));
    LoadFromFileClearText(read, collection.CollFileName());
    QList<int> ids;
    read.GetFeedIDList(ids);
    EXPECT_EQ(ids, (QList<int>{-3, 55, 2001}));
    EXPECT_EQ(read.FeedDict().at(2001)->FeedName(), QStringLiteral("Held before"));
    EXPECT_EQ(read.FeedDict().at(-3)->FeedAsXMLString(), collection.FeedDict().at(-3)->FeedAsXMLString());
    // Loading a feed also creates its properties entry.
    EXPECT_TRUE(read.HasFeedProperty(-3));

    QStringList lines;
    // Indented by 2, this yields one <Feed> line for each of the two feeds.
    FeedCollectionAsXML(collection, lines, 2);
    EXPECT_EQ(lines.filter(QStringLiteral("<Feed>")).size(), 2);
    EXPECT_TRUE(FEnvironment.Notifier.Messages.isEmpty());
}

TEST_F(FeedCollectionFeedsTest, UserFeedsAreSavedPerKgDryMatterAndAFailedSaveKeepsTheOldFile)
{
    TFeedCollection collection;
    // The collection is per kg feed. The saved file must still be per kg DM, and the collection in
    // memory must stay as it was.
    collection.SetFeedsExpressedPerKgDM(false);
    collection.AddFeed(-3, TFeedPtr(OwnHaylage()));   // 55 % dry matter, Calcium 4 per kg feed
    collection.AddFeed(2001, TFeedPtr(TimothyHay()));
    collection.SetCollFileName(FDir.filePath(QStringLiteral("OffLineUserFeedCollection.xml")));
    ASSERT_TRUE(SaveUserFeedsToFile(collection));
    EXPECT_DOUBLE_EQ(collection.FeedDict().at(-3)->GetNutrient(QStringLiteral("Calcium"))->Value(), 4.0);

    const auto feeds = ReadFeedCollectionFile(collection.CollFileName());
    // Only the user feed, with negative ID -3, is written, so the public feed 2001 is not in the
    // file.
    ASSERT_EQ(feeds.size(), 1u);
    EXPECT_EQ(feeds[0]->VarnholdID(), -3);
    // 4 per kg feed at 55 % dry matter is 4 × 100 / 55 ≈ 7.273 per kg DM.
    EXPECT_NEAR(feeds[0]->GetNutrient(QStringLiteral("Calcium"))->Value(), 4.0 * 100 / 55, 0.001);

    const QByteArray before = ReadFileBytes(collection.CollFileName());
    const QString blocked = FDir.filePath(QStringLiteral("blocked.xml"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    collection.SetCollFileName(blocked);
    // On failure the function returns false and reports one message with the path, instead of
    // throwing. The file saved before is left untouched.
    EXPECT_FALSE(SaveUserFeedsToFile(collection));
    ASSERT_EQ(FEnvironment.Notifier.Messages.size(), 1);
    EXPECT_TRUE(FEnvironment.Notifier.Messages.at(0).startsWith(QStringLiteral("Could not save: \r\n") + blocked));
    EXPECT_EQ(ReadFileBytes(FDir.filePath(QStringLiteral("OffLineUserFeedCollection.xml"))), before);
}

TEST_F(FeedCollectionFeedsTest, CsvSkipsCatalogueOnlyFeedsAndFeedFilesGoToTheSaveFolder)
{
    TFeedCollection collection;
    collection.AddFeed(2001, TFeedPtr(TimothyHay()));
    // An entry that has properties but no feed is catalogue-only, and it must stay out of the CSV
    // and the feed files.
    collection.SetFeedProperties(3005, std::make_shared<TFeedProperties>(3005, 7, QStringLiteral("Only listed"),
                                                                         concentrate, guaranty, QDateTime()));
    const QString csv = FDir.filePath(QStringLiteral("feeds.csv"));
    SaveAsCSVFile(collection, csv, false);
    // The lines end in CR LF, so splitting on '\n' leaves a trailing "\r" on each line and an
    // empty piece after the last one.
    const QList<QByteArray> lines = ReadFileBytes(csv).split('\n');
    ASSERT_EQ(lines.size(), 4);  // two header lines, one feed, nothing after the last CR LF
    EXPECT_TRUE(lines.at(0).startsWith("VALUES PER KG FEED ->;"));
    EXPECT_TRUE(lines.at(2).startsWith("Timothy hay;"));
    EXPECT_TRUE(lines.at(2).endsWith("\r"));
    EXPECT_FALSE(ReadFileBytes(csv).contains("Only listed"));
    EXPECT_FALSE(ReadFileBytes(csv).startsWith("\xEF\xBB\xBF"));

    // The files go to the active save folder, and the message counts only feeds actually written,
    // here 1.
    WriteIndividualXMLFeedFiles(collection);
    EXPECT_TRUE(QFileInfo::exists(TPreferences::ActiveSaveFolder() + QStringLiteral("Timothy hay.xml")));
    ASSERT_EQ(FEnvironment.Notifier.Messages.size(), 1);
    EXPECT_EQ(FEnvironment.Notifier.Messages.at(0),
              QStringLiteral("1 files saved in ") + TPreferences::ActiveSaveFolder());

    collection.SetCollFileName(QStringLiteral("C.xml"));
    // The object XML is written to the fixed FeedCollectionObjectXMLFileName path and carries the
    // collection's file name.
    SaveAsTLynvaleXMLObjectXML(collection);
    EXPECT_TRUE(ReadFileBytes(FeedCollectionObjectXMLFileName()).contains("<CollFileName>C.xml</CollFileName>"));
}
