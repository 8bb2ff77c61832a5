// Moving the user's own feeds to the stand-in server: the re-keying of one line, the
// one-time conversion of UserFeedCollection.xml (declined, completed, with a refused
// upload) and the upload of feeds made offline.
#include "shell/conversion/uUserFeedUpload.h"

#include "EnglishTexts.h"
#include "common/RecordingNotifier.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/core/ProgramEnd.h"
#include "foundation/core/ShellServices.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feedlists/FeedListFiles.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListCollection.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/nutrients/Nutrient.h"
#include "register/holder/uLNVClasses.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"
#include "register/stable/uUserData.h"
#include "shell/backup/uBackup.h"
#include "shell/tree/uMainTree.h"

#include <QDir>
#include <QFileInfo>

namespace {

// User ID for every upload in this fixture: SetUp writes it into the account, and ServerFeed reads
// back this user's feeds from the server.
constexpr int UplUser = 1002;

// Builds one of the user's own feeds with a fixed dry matter of 80.0 and a single analysed Calcium
// value. Only the ID, name, type and calcium vary, so a test can tell each feed apart after it
// comes back from the server.
std::shared_ptr<TFeed> UplFeed(int ID, const QString& Name, TFeedType Type, double Calcium)
{
    auto feed = std::make_shared<TFeed>();
    feed->SetVarnholdID(ID);
    feed->SetFeedName(Name);
    feed->SetFeedType(Type);
    feed->SetFeedSource(ownersource);
    feed->SetDryMatter(80.0);
    feed->AddNutrient(QStringLiteral("Calcium"), std::make_unique<TNutrient>(QStringLiteral("Calcium"), Calcium, nsAnalysed));
    return feed;
}

// Gets the file path of a feed list from a throwaway list of that name, so the test reads and
// writes the same file the code under test uses.
QString UplListFile(const QString& Name)
{
    TFeedList probe(Name);
    return FeedListFileName(probe);
}

// Every ID in the list gets the same feed info. An ASSERT inside this void helper returns only
// from the helper, and the calling test goes on.
void UplWriteList(const QString& Name, const QList<int>& IDs)
{
    TFeedList list(Name);
    for (int id : IDs)
        list.Add(id, std::make_unique<TFeedInfo>(2.0, 1.5));
    ASSERT_TRUE(SaveFeedListToFile(list, UplListFile(Name)));
}

// The tag text exactly as it stands in the saved files; tests look for it in the raw text to check
// which IDs were re-keyed.
QString UplTag(int ID) { return QStringLiteral("<FeedID>%1</FeedID>").arg(ID); }

}

TEST(ReplaceFeedIDInLineTest, OnlyANegativeMappedIDBetweenTheFirstTagsChanges)
{
    // Only -3 and -4 are mapped. -9 is negative but has no entry, and 17 is positive, so lines
    // naming those must come back unchanged.
    const TFeedIDMap map{{-3, 5210}, {-4, 77}};
    // The cases show that only the first <FeedID>…</FeedID> pair is looked at. A leading -9 leaves
    // a later -3 alone, and a leading -4 becomes 77 while the later -3 stays. Swapped tags, a
    // missing closing tag and the empty string come back as given, and a trailing CR LF is kept.
    const struct {
        QString Line;
        QString Expected;
    } cases[] = {
        {QStringLiteral("    <FeedID>-3</FeedID>"), QStringLiteral("    <FeedID>5210</FeedID>")},
        {QStringLiteral("    <FeedID>-3</FeedID>\r\n"), QStringLiteral("    <FeedID>5210</FeedID>\r\n")},
        {QStringLiteral("<FeedID>17</FeedID>"), QStringLiteral("<FeedID>17</FeedID>")},
        {QStringLiteral("<FeedID>x</FeedID>"), QStringLiteral("<FeedID>x</FeedID>")},
        {QStringLiteral("<FeedID>-9</FeedID>"), QStringLiteral("<FeedID>-9</FeedID>")},
        {QStringLiteral("<FeedID>-9</FeedID><FeedID>-3</FeedID>"), QStringLiteral("<FeedID>-9</FeedID><FeedID>-3</FeedID>")},
        {QStringLiteral("<FeedID>-4</FeedID><FeedID>-3</FeedID>"), QStringLiteral("<FeedID>77</FeedID><FeedID>-3</FeedID>")},
        {QStringLiteral("</FeedID>-3<FeedID>"), QStringLiteral("</FeedID>-3<FeedID>")},
        {QStringLiteral("<FeedID>-3"), QStringLiteral("<FeedID>-3")},
        {QString(), QString()},
    };
    // The QString and the byte variant run on every case, so the two must agree; streaming the
    // line names the failing case.
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceFeedIDInLine(c.Line, map), c.Expected) << c.Line.toStdString();
        EXPECT_EQ(ReplaceFeedIDInLineBytes(c.Line.toUtf8(), map), c.Expected.toUtf8()) << c.Line.toStdString();
    }
}

// Each test gets its own server process, a temporary data root, English texts, the upload user,
// the online state, and a program-end hook that records exit codes instead of ending the process.
class UserFeedUploadTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        // A server of its own: the uploads of one test do not meet another's.
        Server = std::make_unique<TDevServerProcess>();
        // The server starts before the base SetUp. If it cannot start, the ASSERT returns before
        // the base SetUp runs.
        ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
        TStandInServerTest::SetUp();
        ASSERT_TRUE(Root.IsValid());
        UseEnglishTexts();
        SetStartCountry(1);
        SetGuarantyFeedListName(1);
        UserAccount().UserID = UplUser;
        SetServerOnline(true);
        // Pauses between feed moves are switched off for these tests.
        SetFeedMovePausesEnabled(false);
        // The conversion's end of the program lands in EndCodes. Tests expect {0} where the
        // program would end, and an empty list where it would not.
        SetProgramEndHook([this](int Code) { EndCodes << Code; });
        // The three folders that Snapshot reads are made here, so they exist even in tests that
        // write nothing to them.
        QDir().mkpath(TPreferences::FeedsFolder());
        QDir().mkpath(TPreferences::UserDataFolder());
        QDir().mkpath(TPreferences::OffLineFolder());
    }
    void TearDown() override
    {
        // The hook, the online state and the global LNV classes and feed collections are reset
        // before the base TearDown, so the next test's server starts against empty state.
        SetProgramEndHook({});
        SetServerOnline(false);
        ResetLnvClasses();
        ResetFeedCollections();
        TStandInServerTest::TearDown();
    }

    // The user's data naming the feeds -1 (hay), -2 (medical) and -3 (roots): a stable whose
    // list holds -1 and -2 and whose horse eats all three, a feed list of -1 and -3, a quick
    // list of -2, and the guaranty and own-feeds lists holding -1.
    void WriteUserData()
    {
        // While the user's data is written, the global collection holds the three own feeds; it is
        // replaced by an empty one at the end.
        GFeedCollection() = std::make_shared<TFeedCollection>();
        for (const auto& feed : Feeds())
            GFeedCollection()->AddFeed(feed->VarnholdID(), feed);
        TStable stable(QStringLiteral("Home"));
        stable.StableFeedList().Add(-1, std::make_unique<TFeedInfo>(0.0, 1.0));
        stable.StableFeedList().Add(-2, std::make_unique<TFeedInfo>(0.0, 2.0));
        auto horse = std::make_unique<THorse>(QStringLiteral("Star"));
        for (int id : {-1, -2, -3})
            horse->FeedList->Add(id, std::make_unique<TFeedInfo>(3.0, 1.0));
        stable.AddHorse(std::move(horse));
        // The stable file names -1 and -2 in the stable's list and -1, -2 and -3 in the horse's
        // list, so every local ID appears in the user data.
        ASSERT_TRUE(SaveStablesXML({&stable}, UserDataFileName()));
        UplWriteList(QStringLiteral("Winter"), {-1, -3});
        // The guaranty and own-feeds lists both hold -1. The conversion test later expects these
        // two files to stay byte for byte as written here.
        UplWriteList(GGuarantyFeedListName(), {-1});
        UplWriteList(TMainTreeServices::GetMyFeedsFeedlistName(), {-1});
        TFeedListCollection quick;
        auto list = std::make_shared<TFeedList>(QStringLiteral("Quick"));
        list->Add(-2, std::make_unique<TFeedInfo>(1.0, 1.0));
        quick.AddFeedList(list);
        // The quick list goes to its own collection file, separate from the named feed-list files.
        quick.Savetofile(UserFeedListCollectionFileName());
        // The online start's working collection: the server's catalogue only.
        GFeedCollection() = std::make_shared<TFeedCollection>();
    }
    static QList<std::shared_ptr<TFeed>> Feeds()
    {
        // Each call builds new feed objects, so a test can change what it gets without touching
        // another call's feeds.
        return {UplFeed(-1, QStringLiteral("Own hay"), hay, 4.0), UplFeed(-2, QStringLiteral("Own salve"), medical, 8.0),
                UplFeed(-3, QStringLiteral("Own beet"), roots, 2.0)};
    }
    // Saves List as a user feed file at FileName. An empty list still writes a file, and the first
    // test shows HasLocalUserFeeds treats such a file as no local feeds.
    static void WriteFeedFile(const QString& FileName, const QList<std::shared_ptr<TFeed>>& List)
    {
        TFeedCollection c;
        c.SetCollFileName(FileName);
        for (const auto& feed : List)
            c.AddFeed(feed->VarnholdID(), feed);
        ASSERT_TRUE(SaveUserFeedsToFile(c));
    }
    static TFeedMoveHooks Hooks()
    {
        TFeedMoveHooks hooks;
        // The local backup runs with window closing and the wait cursor as no-ops. BackupLocal's
        // result is passed back, and Target receives whatever BackupLocal writes to it.
        hooks.BackupLocalSilent = [](QString* Target) {
            TBackupLocalHooks backup;
            backup.SaveAndCloseWindows = [] {};
            backup.WaitCursor = [](bool) {};
            return BackupLocal(true, backup, Target);
        };
        return hooks;
    }
    // The files of the user's data, by name.
    static QMap<QString, QByteArray> Snapshot()
    {
        // Maps each absolute path to its bytes, for the files directly in the three folders and
        // not in their subfolders. Two equal snapshots mean no file there was changed, added or
        // removed.
        QMap<QString, QByteArray> files;
        for (const QString& folder : {TPreferences::FeedsFolder(), TPreferences::UserDataFolder(), TPreferences::OffLineFolder()})
            for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files))
                files.insert(fi.absoluteFilePath(), ReadFileBytes(fi.absoluteFilePath()));
        return files;
    }
    static std::shared_ptr<TFeed> ServerFeed(int ID)
    {
        // A fresh collection filled from the server for UplUser, so the result shows what the
        // server holds rather than the global collection. It is null when the server has no feed
        // with that ID.
        TFeedCollection fresh;
        EXPECT_TRUE(fresh.PopulateUserFeedPropertiesDictionary(UplUser));
        return fresh.GetFeed(ID);
    }
    int Uploads()
    {
        // Counts only accepted uploads: POST lines to userfeed_add that logged status 201. Refused
        // tries are not counted.
        int n = 0;
        for (const QString& line : Server->LogLines())
            n += line.contains(QStringLiteral("POST /feed/userfeed_add/")) && line.contains(QStringLiteral("status=201")) ? 1 : 0;
        return n;
    }

    // Temporary data root that all preference folders point into; SetUp asserts it is valid.
    TTempDataRoot Root;
    // Records the questions and messages shown and hands out the scripted Answers in order.
    TRecordingNotifier Notifier;
    QList<int> EndCodes;
};

TEST_F(UserFeedUploadTest, NothingIsAskedWithTheMarkerOrWithoutLocalFeeds)
{
    // A file with no feeds is the same as no local feeds, so the conversion neither runs nor asks.
    WriteFeedFile(LocalUserFeedFileName(), {});
    EXPECT_FALSE(HasLocalUserFeeds());
    EXPECT_FALSE(ConvertToVersion340(Hooks()));

    WriteFeedFile(LocalUserFeedFileName(), Feeds());
    QDir().mkpath(ConversionFolder());
    // With the conversion marker present, the conversion is skipped even though the file now holds
    // three feeds.
    WriteFileBytes(ConversionMarkerFileName(), "done");
    EXPECT_FALSE(ConvertToVersion340(Hooks()));

    EXPECT_TRUE(Notifier.Questions.isEmpty());
    EXPECT_TRUE(EndCodes.isEmpty());
    // Neither skipped case deletes the local feed file.
    EXPECT_TRUE(QFileInfo::exists(LocalUserFeedFileName()));
}

TEST_F(UserFeedUploadTest, DecliningEndsTheProgramAndChangesNoFile)
{
    WriteUserData();
    WriteFeedFile(LocalUserFeedFileName(), Feeds());
    const auto before = Snapshot();
    // The single yes/no question is answered No.
    Notifier.Answers = {TDialogAnswer::No};

    EXPECT_TRUE(ConvertToVersion340(Hooks()));

    ASSERT_EQ(Notifier.Questions.size(), 1);
    EXPECT_EQ(Notifier.Questions[0].Kind, TDialogKind::YesNo);
    ASSERT_EQ(Notifier.Messages.size(), 1);
    // The one message opens with the termination text followed by CR LF.
    EXPECT_TRUE(Notifier.Messages[0].startsWith(TranslateText(QStringLiteral("LynvaleTerminatesTxt")) + QStringLiteral("\r\n")));
    EXPECT_EQ(EndCodes, QList<int>{0});
    // Declining leaves every file in the three folders as it was, and the conversion folder is
    // never created.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(ConversionFolder()));
    EXPECT_EQ(Uploads(), 0);
}

TEST_F(UserFeedUploadTest, ConversionUploadsReKeysReportsAndEnds)
{
    WriteUserData();
    WriteFeedFile(LocalUserFeedFileName(), Feeds());
    // Read before the conversion, so they can be compared byte for byte afterwards.
    const QByteArray guaranty = ReadFileBytes(UplListFile(GGuarantyFeedListName()));
    const QByteArray myFeeds = ReadFileBytes(UplListFile(TMainTreeServices::GetMyFeedsFeedlistName()));

    EXPECT_TRUE(ConvertToVersion340(Hooks()));

    EXPECT_EQ(EndCodes, QList<int>{0});
    EXPECT_FALSE(QFileInfo::exists(LocalUserFeedFileName()));
    // The report lists each local ID and its server ID as "old - > new", one pair per CR LF line.
    const QString report = QString::fromUtf8(ReadFileBytes(ConversionReportFileName()));
    ASSERT_TRUE(report.contains(QStringLiteral("IDDictionary:"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("All userfeed IDs syncronized with server")));
    QMap<int, int> map;
    for (const QString& line : report.split(QStringLiteral("\r\n")))
        if (line.contains(QStringLiteral(" - > ")))
            map.insert(line.section(QStringLiteral(" - > "), 0, 0).toInt(), line.section(QStringLiteral(" - > "), 1).toInt());
    // QMap keys come out in ascending order, so this says exactly the three local feeds were
    // mapped.
    ASSERT_EQ(map.keys(), (QList<int>{-3, -2, -1}));
    // One accepted upload for each of the three feeds.
    EXPECT_EQ(Uploads(), 3);

    // Hay stays hay; medical and roots go up as concentrate, all as the user's own.
    const std::pair<int, TFeedType> types[] = {{-1, hay}, {-2, concentrate}, {-3, concentrate}};
    // Each server feed is read back through the new ID the report gave it.
    for (const auto& [oldID, type] : types) {
        const auto feed = ServerFeed(map.value(oldID));
        ASSERT_TRUE(feed) << oldID;
        EXPECT_EQ(feed->FeedType(), type) << oldID;
    }

    const QString userData = QString::fromUtf8(ReadFileBytes(UserDataFileName()));
    const QString winter = QString::fromUtf8(ReadFileBytes(UplListFile(QStringLiteral("Winter"))));
    const QString quick = QString::fromUtf8(ReadFileBytes(UserFeedListCollectionFileName()));
    // In the user data every old tag is gone and every new one is present: the stable's list and
    // the horse's list were both re-keyed.
    for (int oldID : {-1, -2, -3}) {
        EXPECT_FALSE(userData.contains(UplTag(oldID))) << oldID;
        EXPECT_TRUE(userData.contains(UplTag(map.value(oldID)))) << oldID;
    }
    EXPECT_TRUE(winter.contains(UplTag(map.value(-1))));
    EXPECT_TRUE(winter.contains(UplTag(map.value(-3))));
    EXPECT_FALSE(winter.contains(UplTag(-1)));
    EXPECT_TRUE(quick.contains(UplTag(map.value(-2))));
    EXPECT_FALSE(quick.contains(UplTag(-2)));
    // These two lists still hold -1, unchanged, even though the other lists were re-keyed.
    EXPECT_EQ(ReadFileBytes(UplListFile(GGuarantyFeedListName())), guaranty);
    EXPECT_EQ(ReadFileBytes(UplListFile(TMainTreeServices::GetMyFeedsFeedlistName())), myFeeds);

    // The conversion leaves a converted user-data file and a copy of UserData.xml in the
    // conversion folder.
    EXPECT_TRUE(QFileInfo::exists(ConvertedUserDataFileName()));
    EXPECT_TRUE(QFileInfo::exists(ConversionFolder() + QStringLiteral("UserData/UserData.xml")));
    // The conversion never writes its marker: the deleted source keeps it from running again.
    EXPECT_FALSE(QFileInfo::exists(ConversionMarkerFileName()));
    EXPECT_FALSE(HasLocalUserFeeds());
}

TEST_F(UserFeedUploadTest, AFeedTheServerRefusesTwiceStaysInTheFileUnderItsOldID)
{
    WriteUserData();
    WriteFeedFile(LocalUserFeedFileName(), Feeds());
    // The first upload (-3, in ID order) is answered 500 on both tries.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("feed/userfeed_add/:2:status=500")));

    EXPECT_TRUE(ConvertToVersion340(Hooks()));

    // Only the two feeds that were not refused are counted as uploaded.
    EXPECT_EQ(Uploads(), 2);
    // The messages name the refused feed by its name.
    EXPECT_TRUE(Notifier.Messages.join(u'|').contains(T("FeedNotSentInTwoTriesTxt").arg(QStringLiteral("Own beet"))));
    // The local file is kept with only the refused feed in it.
    std::vector<std::unique_ptr<TFeed>> left = ReadFeedCollectionFile(LocalUserFeedFileName());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->VarnholdID(), -3);
    // Kept as the user had it, not as it would have gone up.
    EXPECT_EQ(left[0]->FeedType(), roots);
    const QString userData = QString::fromUtf8(ReadFileBytes(UserDataFileName()));
    const QString winter = QString::fromUtf8(ReadFileBytes(UplListFile(QStringLiteral("Winter"))));
    // The refused feed's old tag stays in the user data while the two uploaded ones are re-keyed,
    // so the data still names a feed that exists.
    EXPECT_TRUE(userData.contains(UplTag(-3)));
    EXPECT_FALSE(userData.contains(UplTag(-1)));
    EXPECT_FALSE(userData.contains(UplTag(-2)));
    EXPECT_TRUE(winter.contains(UplTag(-3)));
    EXPECT_FALSE(winter.contains(UplTag(-1)));
    // The next online start offers the conversion for the feed left.
    EXPECT_TRUE(HasLocalUserFeeds());
}

TEST_F(UserFeedUploadTest, OffLineFeedsGoUpAsStoredAndEveryOtherByteStays)
{
    WriteUserData();
    // UserData.xml as the Windows program wrote it: byte-order mark and CR LF.
    QByteArray userData = ReadFileBytes(UserDataFileName());
    // Turning CR LF into LF first keeps line ends that are already CR LF from becoming CR CR LF
    // when every LF is widened.
    userData.replace("\r\n", "\n").replace("\n", "\r\n");
    // The mark is added only when missing, so it is never doubled.
    if (!userData.startsWith("\xEF\xBB\xBF"))
        userData.prepend("\xEF\xBB\xBF");
    WriteFileBytes(UserDataFileName(), userData);
    const QList<std::shared_ptr<TFeed>> made = {UplFeed(-1, QStringLiteral("Own hay"), hay, 4.0),
                                                UplFeed(-3, QStringLiteral("Own beet"), roots, 2.0)};
    // The offline file holds -1 and -3. The user data also names -2, which is not offline and must
    // stay as it is.
    WriteFeedFile(OffLineUserFeedFileName(), made);
    // The offline library holds one feed of the catalogue.
    {
        TFeedCollection library;
        library.AddFeed(3001, UplFeed(3001, QStringLiteral("Meadow hay"), hay, 3.0));
        SaveToNamedFileCleartext(library, OffLineFeedCollectionFileName());
    }
    // Fresh global LNV classes whose in-memory quick list holds -3.
    GLnvClasses() = std::make_unique<TLnvClasses>();
    auto quick = std::make_shared<TFeedList>(QStringLiteral("Quick"));
    quick->Add(-3, std::make_unique<TFeedInfo>(1.0, 1.0));
    GLnvClasses()->UserFeedListCollection->AddFeedList(quick);
    ASSERT_TRUE(OffLineUserFeedsExist());

    const TFeedIDMap map = UploadOffLineUserFeeds();

    // Keys in ascending order: both offline feeds were uploaded.
    ASSERT_EQ(map.keys(), (QList<int>{-3, -1}));
    EXPECT_FALSE(QFileInfo::exists(OffLineUserFeedFileName()));
    // Uploaded as read: the values per kg dry matter come back unchanged, types too.
    for (const auto& feed : made) {
        const auto up = ServerFeed(map.value(feed->VarnholdID()));
        ASSERT_TRUE(up);
        EXPECT_EQ(up->FeedName(), feed->FeedName());
        EXPECT_EQ(up->FeedType(), feed->FeedType());
        // The stored value is per kg dry matter: no second conversion on the way up.
        EXPECT_DOUBLE_EQ(up->GetNutrientDMValue(QStringLiteral("Calcium")), feed->GetNutrientValue(QStringLiteral("Calcium")));
        EXPECT_DOUBLE_EQ(up->DryMatter(), feed->DryMatter());
    }
    // The expected file is the written bytes with only the -1 and -3 tags swapped, so the mark,
    // the CR LF ends and the -2 tag must survive unchanged.
    QByteArray expected = userData;
    expected.replace(UplTag(-1).toUtf8(), UplTag(map.value(-1)).toUtf8());
    expected.replace(UplTag(-3).toUtf8(), UplTag(map.value(-3)).toUtf8());
    EXPECT_EQ(ReadFileBytes(UserDataFileName()), expected);
    const QString winter = QString::fromUtf8(ReadFileBytes(UplListFile(QStringLiteral("Winter"))));
    EXPECT_TRUE(winter.contains(UplTag(map.value(-1))));
    EXPECT_TRUE(winter.contains(UplTag(map.value(-3))));
    // The quick lists in memory follow (they are saved from memory at the end).
    EXPECT_TRUE(quick->HasFeedID(map.value(-3)));
    EXPECT_FALSE(quick->HasFeedID(-3));
    // The offline library keeps its feed and gains the two.
    std::vector<std::unique_ptr<TFeed>> library = ReadFeedCollectionFile(OffLineFeedCollectionFileName());
    QList<int> ids;
    for (const auto& feed : library)
        ids << feed->VarnholdID();
    std::sort(ids.begin(), ids.end());
    QList<int> want{3001, map.value(-1), map.value(-3)};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(ids, want);
}

// Feeds made offline take IDs the server never gives its user feeds (-1 up, below the local
// ones in use), not the next ones below the user's server feeds: those the server may give
// another feed meanwhile. Here it does, so an offline ID taken below the user's server
// feed would have named that feed too; the upload gives each offline feed its own server
// ID and the user's data follows.
TEST_F(UserFeedUploadTest, OfflineFeedIDsNeverMeetTheServersAndTheUploadReKeysThem)
{
    // The user's catalogue holds a feed the server gave.
    TFeedCollection upload;
    // The test's own upload puts one feed on the server for UplUser; the ASSERT checks that its ID
    // is at most KFirstServerUserFeedID.
    upload.AddFeed(-1, UplFeed(-1, QStringLiteral("Server hay"), hay, 4.0));
    const int serverHay = upload.AddUserFeedToServer(UplUser, -1);
    ASSERT_LT(serverHay, KFirstServerUserFeedID + 1);
    GFeedCollection() = std::make_shared<TFeedCollection>();
    // The global collection now knows the server feed, as after an online start.
    ASSERT_TRUE(GFeedCollection()->PopulateUserFeedPropertiesDictionary(UplUser));
    ASSERT_TRUE(GFeedCollection()->HasFeedProperty(serverHay));

    // Offline, two feeds are made.
    SetServerOnline(false);
    // Each offline ID is taken and then kept before the next is asked for. The checks show the
    // first lies between KFirstServerUserFeedID and 0, and the second is one lower.
    const int beetID = FirstFreeLocalFeedID();
    KeepUserFeedMadeOffline(*UplFeed(beetID, QStringLiteral("Offline beet"), roots, 2.0), beetID);
    const int oatsID = FirstFreeLocalFeedID();
    KeepUserFeedMadeOffline(*UplFeed(oatsID, QStringLiteral("Offline oats"), grain, 1.0), oatsID);
    EXPECT_GT(beetID, KFirstServerUserFeedID);
    EXPECT_LT(beetID, 0);
    EXPECT_EQ(oatsID, beetID - 1);

    // Meanwhile the server gives the IDs below the user's feed to another user's feeds.
    SetServerOnline(true);
    // Two uploads by user 1003 get serverHay - 1 and serverHay - 2, the IDs just below the user's
    // server feed.
    for (int i = 1; i <= 2; ++i) {
        TFeedCollection other;
        other.AddFeed(-1, UplFeed(-1, QStringLiteral("Someone's hay %1").arg(i), hay, 3.0));
        EXPECT_EQ(other.AddUserFeedToServer(1003, -1), serverHay - i);
    }

    // The user's data names the offline feeds and the server's one.
    TStable stable(QStringLiteral("Home"));
    auto horse = std::make_unique<THorse>(QStringLiteral("Star"));
    // The horse names the server feed and both offline feeds.
    for (int id : {serverHay, beetID, oatsID})
        horse->FeedList->Add(id, std::make_unique<TFeedInfo>(2.0, 1.0));
    stable.AddHorse(std::move(horse));
    ASSERT_TRUE(SaveStablesXML({&stable}, UserDataFileName()));

    // The next online start.
    ResetFeedCollections();
    GFeedCollection() = std::make_shared<TFeedCollection>();
    ASSERT_TRUE(GFeedCollection()->PopulateUserFeedPropertiesDictionary(UplUser));
    const TFeedIDMap map = UploadOffLineUserFeeds();
    // oatsID is below beetID, so it is the first key.
    ASSERT_EQ(map.keys(), (QList<int>{oatsID, beetID}));
    const QString userData = QString::fromUtf8(ReadFileBytes(UserDataFileName()));
    for (const auto& [id, name] : {std::pair{beetID, QStringLiteral("Offline beet")}, std::pair{oatsID, QStringLiteral("Offline oats")}}) {
        const int now = map.value(id);
        // Each new ID lies below the two the other user took, and the server and the global
        // collection both know it under the offline feed's name.
        EXPECT_LE(now, serverHay - 3);
        ASSERT_TRUE(ServerFeed(now)) << now;
        EXPECT_EQ(ServerFeed(now)->FeedName(), name);
        EXPECT_EQ(GFeedCollection()->GetFeedProperties(now)->FeedName, name);
        EXPECT_TRUE(userData.contains(UplTag(now)));
        EXPECT_FALSE(userData.contains(UplTag(id)));
    }
    EXPECT_TRUE(userData.contains(UplTag(serverHay)));
    // The other user's feed IDs never appear in this user's data.
    for (int i = 1; i <= 2; ++i)
        EXPECT_FALSE(userData.contains(UplTag(serverHay - i)));
    EXPECT_FALSE(QFileInfo::exists(OffLineUserFeedFileName()));
}

TEST_F(UserFeedUploadTest, AfterARefusedOffLineUploadOnlyThatFeedIsSentAgain)
{
    WriteUserData();
    WriteFeedFile(OffLineUserFeedFileName(), {UplFeed(-1, QStringLiteral("Own hay"), hay, 4.0),
                                               UplFeed(-3, QStringLiteral("Own beet"), roots, 2.0)});
    // The first upload is refused once; the checks below show which feed that leaves.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("feed/userfeed_add/:1:status=500")));

    const TFeedIDMap first = UploadOffLineUserFeeds();

    // Only -1 was uploaded; -3 stays in the offline file, and the user data keeps its tag.
    ASSERT_EQ(first.keys(), QList<int>{-1});
    std::vector<std::unique_ptr<TFeed>> left = ReadFeedCollectionFile(OffLineUserFeedFileName());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->VarnholdID(), -3);
    EXPECT_TRUE(QString::fromUtf8(ReadFileBytes(UserDataFileName())).contains(UplTag(-3)));

    // The second call sends only the feed left over, so two uploads are accepted in all.
    const TFeedIDMap second = UploadOffLineUserFeeds();
    EXPECT_EQ(second.keys(), QList<int>{-3});
    EXPECT_EQ(Uploads(), 2);
    EXPECT_FALSE(QFileInfo::exists(OffLineUserFeedFileName()));
}

TEST_F(UserFeedUploadTest, DamagedFilesAreReportedAndNothingIsDeleted)
{
    // A cut-off document: the Feed element and the root are never closed.
    WriteFileBytes(LocalUserFeedFileName(), "<?xml version=\"1.0\"?><FeedCollection><Feed>");
    WriteFileBytes(OffLineUserFeedFileName(), "<?xml version=\"1.0\"?><FeedCollection><Feed>");

    // Neither call sends anything, asks anything or ends the program; each shows one message.
    EXPECT_FALSE(ConvertToVersion340(Hooks()));
    EXPECT_TRUE(UploadOffLineUserFeeds().isEmpty());

    EXPECT_EQ(Notifier.Messages.size(), 2);
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    EXPECT_TRUE(EndCodes.isEmpty());
    EXPECT_EQ(Uploads(), 0);
    // Set aside under their "_Error" names, kept whole.
    EXPECT_TRUE(QFileInfo::exists(LocalUserFeedFileName() + QStringLiteral("_Error")));
    EXPECT_TRUE(QFileInfo::exists(OffLineUserFeedFileName() + QStringLiteral("_Error")));
}

TEST_F(UserFeedUploadTest, AStableTheConversionCannotReadKeepsUserDataWholeAndReKeyedByLine)
{
    WriteUserData();
    QByteArray userData = ReadFileBytes(UserDataFileName());
    // indexOf gives -1 when the tag is absent; the check also requires some text before the tag.
    const qsizetype stable = userData.indexOf("<Stable>");
    ASSERT_GT(stable, 0);
    // 8 is the length of "<Stable>", so the element with non-numeric text goes in just inside the
    // stable's start tag.
    userData.insert(stable + 8, "<ServerID>x</ServerID>");
    WriteFileBytes(UserDataFileName(), userData);
    WriteFeedFile(LocalUserFeedFileName(), Feeds());

    EXPECT_TRUE(ConvertToVersion340(Hooks()));

    QMap<int, int> map;
    const QString report = QString::fromUtf8(ReadFileBytes(ConversionReportFileName()));
    for (const QString& line : report.split(QStringLiteral("\r\n")))
        if (line.contains(QStringLiteral(" - > ")))
            map.insert(line.section(QStringLiteral(" - > "), 0, 0).toInt(), line.section(QStringLiteral(" - > "), 1).toInt());
    // All three feeds still get server IDs although the stable cannot be read.
    ASSERT_EQ(map.size(), 3);
    // The expected result is the damaged file with only the tags replaced. The user data and the
    // converted file must both equal it, so the unreadable element stays as written.
    QByteArray expected = userData;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        expected.replace(UplTag(it.key()).toUtf8(), UplTag(it.value()).toUtf8());
    EXPECT_EQ(ReadFileBytes(UserDataFileName()), expected);
    EXPECT_EQ(ReadFileBytes(ConvertedUserDataFileName()), expected);
}
