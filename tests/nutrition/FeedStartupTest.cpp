// Feed system start-up: the offline collection at an offline start, its preparation
// from the stand-in server (also when the server fails or answers garbage), the global
// collection and its update, and the names text.
#include "nutrition/feeds/uFeedStartup.h"
#include "common/ShippedTexts.h"

#include "common/DevServer.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/FeedCollectionFiles.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgressReporter.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingShellServices.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/server/uServerAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The account ID set in SetUp and used to build the catalogue URL.
constexpr int SampleUser = 1002;

// Installs itself as the global progress reporter while it lives and records every call. The
// destructor uninstalls it, so later code never reports to a destroyed object.
class TRecordingProgress : public IProgressReporter {
public:
    TRecordingProgress() { SetProgressReporter(this); }
    ~TRecordingProgress() override { SetProgressReporter(nullptr); }

    void Init(const QString& caption) override { Captions << caption; }
    void ClearControls() override {}
    void InitProgressBar() override {}
    // Max stays -1 until SetMax is called, so a test can tell whether it was set at all.
    void SetMax(int max) override { Max = max; }
    void ReportTask(const QString& task) override { Tasks << task; }
    // Only the latest task-progress text is kept, so after a run it holds the final count.
    void ReportTaskProgress(const QString& text) override { TaskProgress = text; }
    void ReportLogg(const QString& line) override { Log << line; }
    void ReportProgress(int progress) override { Positions << progress; }
    void JobDone() override { ++Done; }
    void HideProgress() override { ++Hidden; }

    QStringList Captions;
    QStringList Tasks;
    QStringList Log;
    QString TaskProgress;
    QList<int> Positions;
    int Max = -1;
    int Done = 0;
    int Hidden = 0;
};

// A copy of the stand-in's sample data whose feed catalogue holds Count small feeds
// (IDs 8001 up, names "Sample feed N"), so that a whole preparation stays quick.
class TSmallFeedData {
public:
    // Copies the whole sample data folder, deletes each XML file directly in its feeds folder,
    // then writes one feeds.xml with count generated feeds. Odd i gives Hay and even i gives
    // Grain, and Calcium equals i. For example, i = 11 gives "Sample feed 11" with VarnholdID
    // 8011.
    explicit TSmallFeedData(int count)
    {
        CopyFolder(TDevServerProcess::DataFolder(), FDir.path());
        QDir feeds(FDir.filePath(QStringLiteral("feeds")));
        // With the shipped catalogue files removed, the server can only see the generated
        // catalogue.
        for (const QString& name : feeds.entryList({QStringLiteral("*.xml")}, QDir::Files))
            feeds.remove(name);
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Feeds>\n");
        for (int i = 1; i <= count; ++i)
            xml += QStringLiteral("<Feed><FeedName>Sample feed %1</FeedName><BrandID>1044</BrandID>"
                                  "<FeedSource>Publicsource</FeedSource><Origin>44</Origin>"
                                  "<FeedType>%2</FeedType><DryMatter>87.00</DryMatter>"
                                  "<Updated>01/02/2024/10/00</Updated><VarnholdID>%3</VarnholdID>"
                                  "<Nutrients><Nutrient Name=\"Calcium\" Value=\"%4\" Source=\"Analysed\"/>"
                                  "</Nutrients></Feed>\n")
                       .arg(i)
                       .arg(i % 2 ? QStringLiteral("Hay") : QStringLiteral("Grain"))
                       .arg(8000 + i)
                       .arg(i);
        xml += QStringLiteral("</Feeds>\n");
        QFile file(feeds.filePath(QStringLiteral("feeds.xml")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
    }
    QString Path() const { return FDir.path(); }

private:
    // Copies recursively, descending into each subfolder. QFile::copy does not overwrite an
    // existing target, so this relies on a fresh target folder.
    static void CopyFolder(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        const QDir source(from);
        for (const QFileInfo& info : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = QDir(to).filePath(info.fileName());
            if (info.isDir())
                CopyFolder(info.filePath(), target);
            else
                QFile::copy(info.filePath(), target);
        }
    }
    // The temporary directory and its whole copy are deleted together with this object.
    QTemporaryDir FDir;
};

// Start-up state common to every case: a temporary data root, no collections, the
// sample user, a recording notifier, progress display and program end.
class FeedStartupTest : public ::testing::Test {
protected:
    // Each test starts from the same state. The preparation pause is 0 so preparation does not
    // wait. Program end is replaced by a recorder, so a failing start is checked without ending
    // the test process. The server starts out offline.
    void SetUp() override
    {
        ASSERT_TRUE(Root.IsValid());
        ResetFeedCollections();
        ResetUserAccount();
        UserAccount().UserID = SampleUser;
        SetOfflinePreparationPauseMs(0);
        SetFeedStartupProgramEnd([this](int code) { ExitCodes << code; });
        SetServerOnline(false);
    }
    // Clears the recording end, puts the pause back to 3000 ms and resets the same globals as
    // SetUp, so no state carries into the next test.
    void TearDown() override
    {
        SetFeedStartupProgramEnd({});
        SetOfflinePreparationPauseMs(3000);
        ResetFeedCollections();
        ResetUserAccount();
        SetServerOnline(false);
    }

    // Starts the stand-in on a catalogue of SampleFeedCount small feeds.
    void StartServer()
    {
        // Data is declared before Server, so the server member is destroyed before the folder it
        // serves is deleted.
        Data = std::make_unique<TSmallFeedData>(SampleFeedCount);
        Server = std::make_unique<TDevServerProcess>(QStringList{QStringLiteral("--data"), Data->Path()});
        ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
        Server->UseForClient();
        SetServerOnline(true);
    }
    // The number of feeds in the stand-in's catalogue for the sample user.
    int CatalogueSize()
    {
        const THttpResult r = HttpGet(UserGuarantyFeedListURL(SampleUser));
        // Counts the top-level members of the guaranty feed list object. A failed request or a
        // body that is not an object gives 0.
        return QJsonDocument::fromJson(r.Body).object().size();
    }
    // Puts the fixture offline file in place and returns its bytes.
    QByteArray PlaceOfflineFile()
    {
        // The old file is removed first because QFile::copy will not overwrite. Owner read/write
        // is then set so later steps can replace the copy. The bytes are returned so a test can
        // show the file was left untouched.
        const QString target = OfflineFeedCollectionFileName();
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(FixturePath("feedstartup/OffLineFeedCollection.xml"), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return ReadFileBytes(target);
    }

    TTempDataRoot Root;
    TRecordingNotifier Notifier;
    TRecordingProgress Progress;
    TRecordingShellServices Shell;
    // 105 feeds give 10 progress-bar positions (105 / 10) and 2 log lines (1 + 105 / 100) in the
    // preparation test.
    static constexpr int SampleFeedCount = 105;
    std::unique_ptr<TSmallFeedData> Data;
    std::unique_ptr<TDevServerProcess> Server;
    // Each code passed to the program-end hook, in call order.
    QList<int> ExitCodes;
};

} // namespace

// ---- names text ----------------------------------------------------------------------

TEST(FeedStartupNamesTest, AtMostThirtyNamesAreShown)
{
    // Up to 30 names are shown, one per line. From 31 on, the first 30 are shown followed by a
    // "not shown" line, so 100 names give 31 lines.
    struct TCase {
        int Count;
        int Lines;
        bool NotShownLine;
    };
    for (const TCase& c : {TCase{0, 0, false}, TCase{1, 1, false}, TCase{30, 30, false},
                           TCase{31, 31, true}, TCase{100, 31, true}}) {
        SCOPED_TRACE(c.Count);
        QStringList names;
        for (int i = 1; i <= c.Count; ++i)
            names << QStringLiteral("Feed %1").arg(i);
        const QString text = FeedNamesText(names);
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // Every line ends with CR LF, so split leaves one trailing empty entry, which is removed
        // before counting. Zero names give an empty text, which also splits into a single empty
        // entry.
        EXPECT_TRUE(lines.takeLast().isEmpty()); // every line ends with a line break
        EXPECT_EQ(lines.size(), c.Lines);
        if (c.Count > 0) {
            EXPECT_EQ(lines.first(), QStringLiteral("Feed 1"));
        }
        if (c.NotShownLine) {
            EXPECT_EQ(lines.at(29), QStringLiteral("Feed 30"));
            EXPECT_EQ(lines.last(), QStringLiteral("Feeds 30.... not shown"));
        }
    }
}

// Built from the global collection's properties, and empty while there is no global collection. 31
// properties give 30 names plus the "not shown" line.
TEST_F(FeedStartupTest, GlobalFeedNamesTextOfTheCatalogue)
{
    EXPECT_TRUE(GlobalFeedNamesText().isEmpty()); // no global collection
    GGlobalFeedCollection() = std::make_shared<TFeedCollection>();
    for (int id = 1; id <= 31; ++id)
        GGlobalFeedCollection()->SetFeedProperties(
            id, std::make_shared<TFeedProperties>(id, 5, QStringLiteral("Feed %1").arg(id), hay, guaranty,
                                                  QDateTime()));
    const QStringList lines = GlobalFeedNamesText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines.last(), QStringLiteral("Feeds 30.... not shown"));
}

// ---- offline start -------------------------------------------------------------------

TEST_F(FeedStartupTest, OfflineStartMakesTheOfflineFileTheWorkingCollection)
{
    PlaceOfflineFile();
    GFeedCollection() = std::make_shared<TFeedCollection>(); // one built earlier goes
    ASSERT_TRUE(LoadOfflineFeedCollection());
    ASSERT_NE(GOfflineFeedCollection(), nullptr);
    // After loading, the working and offline globals point to the same collection object.
    EXPECT_EQ(GFeedCollection(), GOfflineFeedCollection());
    EXPECT_EQ(GOfflineFeedCollection()->CollFileName(), OfflineFeedCollectionFileName());
    EXPECT_EQ(GFeedCollection()->FeedCount(), 2);
    const TFeedPtr oats = GFeedCollection()->GetFeed(7002);
    ASSERT_NE(oats, nullptr);
    EXPECT_EQ(oats->FeedName(), QStringLiteral("Stored oats"));
    EXPECT_NE(GFeedCollection()->GetFeedProperties(7001), nullptr);
    EXPECT_TRUE(ExitCodes.isEmpty());
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

// With no offline file, the call returns false, shows one message, calls program end with code 1
// and leaves both globals null. The offline global set beforehand is cleared as well.
TEST_F(FeedStartupTest, OfflineStartWithoutTheFileSaysSoAndEndsWithAFailureCode)
{
    UseShippedTexts(44);
    GOfflineFeedCollection() = std::make_shared<TFeedCollection>();
    EXPECT_FALSE(LoadOfflineFeedCollection());
    EXPECT_EQ(ExitCodes, QList<int>{1});
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages.first().startsWith(
        QStringLiteral("Lynvale cannot find the feed database for working offline.\r\n"
                       "Please start Lynvale again with internet access and prepare for working offline.\r\n")));
    EXPECT_EQ(GOfflineFeedCollection(), nullptr);
    EXPECT_EQ(GFeedCollection(), nullptr);
}

// A truncated XML file does not end the start. The reader reports it through the notifier, and
// loading goes on with an empty collection and no program end.
TEST_F(FeedStartupTest, OfflineStartWithADamagedFileGoesOnWithAnEmptyCollection)
{
    QFile file(OfflineFeedCollectionFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<FeedCollection><Feed><FeedName>cut");
    file.close();
    ASSERT_TRUE(LoadOfflineFeedCollection());
    ASSERT_NE(GFeedCollection(), nullptr);
    EXPECT_EQ(GFeedCollection()->FeedCount(), 0);
    EXPECT_FALSE(Notifier.Messages.isEmpty()); // the reader reported it
    EXPECT_TRUE(ExitCodes.isEmpty());
}

// Without the fixture's hook, FeedStartupProgramEnd ends the process with the given code. The
// threadsafe death-test style runs the check in a newly started run of the test binary.
TEST(FeedStartupEndTest, TheDefaultEndLeavesTheProcessWithCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FeedStartupProgramEnd(1), ::testing::ExitedWithCode(1), "");
}

// ---- preparing for offline work ------------------------------------------------------

TEST_F(FeedStartupTest, PreparationWritesEveryCatalogueFeedToTheOfflineFile)
{
    // Preparation downloads every catalogue feed into a separate offline collection and writes the
    // offline file, leaving the working collection in place.
    StartServer();
    const int n = CatalogueSize();
    ASSERT_EQ(n, SampleFeedCount);
    auto working = std::make_shared<TFeedCollection>();
    GFeedCollection() = working;

    ASSERT_TRUE(PrepareOfflineFeedCollection());
    EXPECT_EQ(GFeedCollection(), working); // the working collection stays
    ASSERT_NE(GOfflineFeedCollection(), nullptr);
    EXPECT_EQ(GOfflineFeedCollection()->FeedCount(), n);
    EXPECT_TRUE(IsFeedCollectionFile(OfflineFeedCollectionFileName()));
    // The written file is recognised as a collection file and was saved encrypted.
    EXPECT_TRUE(HasSavedEncryptedCollectionFile(OfflineFeedCollectionFileName()));

    // The file alone gives the same feeds at the next offline start.
    SetServerOnline(false);
    // Loading offline now reads all n feeds from the file alone. 8011 is the eleventh generated
    // feed.
    ASSERT_TRUE(LoadOfflineFeedCollection());
    EXPECT_EQ(GFeedCollection()->FeedCount(), n);
    const TFeedPtr feed = GFeedCollection()->GetFeed(8011);
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->FeedName(), QStringLiteral("Sample feed 11"));

    // Progress: the bar every tenth feed, the log every hundredth.
    EXPECT_EQ(Progress.Max, n);
    // With n = 105 the bar gets 10 positions, at 10, 20 and so on up to 100. The last 5 feeds move
    // it no further.
    ASSERT_EQ(Progress.Positions.size(), n / 10);
    for (int i = 0; i < Progress.Positions.size(); ++i)
        EXPECT_EQ(Progress.Positions.at(i), 10 * (i + 1));
    // 1 + 105 / 100 = 2 log lines, the first naming the total.
    EXPECT_EQ(Progress.Log.size(), 1 + n / 100);
    EXPECT_TRUE(Progress.Log.first().contains(QString::number(n)));
    EXPECT_EQ(Progress.TaskProgress, QStringLiteral("%1/%1").arg(n));
    EXPECT_TRUE(Progress.Tasks.last().contains(QStringLiteral(": %1 ").arg(n)));
    EXPECT_EQ(Progress.Done, 1);
    EXPECT_GE(Progress.Hidden, 1);
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

// Each fault makes preparation return false. The stored offline file stays byte for byte, the
// previous offline global stays, and the last message carries the not-prepared text.
TEST_F(FeedStartupTest, AFailedOrGarbledPreparationKeepsTheStoredOfflineFile)
{
    StartServer();
    const int n = CatalogueSize();
    struct TCase {
        const char* Name;
        QString Fault;
    };
    const QList<TCase> cases = {
        {"catalogue refused", QStringLiteral("feed/userlist_json/:1:status=500")},
        {"catalogue garbled", QStringLiteral("feed/userlist_json/:1:badbody")},
        {"most downloads fail", QStringLiteral("feed/userget/:%1:status=503").arg(n / 2 + 1)},
        {"feed records garbled", QStringLiteral("feed/userget/:%1:badbody").arg(n)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh file and a fresh previous collection for each case, so each case shows for
        // itself that its fault leaves both untouched.
        const QByteArray stored = PlaceOfflineFile();
        auto previous = std::make_shared<TFeedCollection>();
        GOfflineFeedCollection() = previous;
        Notifier.Messages.clear();
        // Faults left over from an earlier case are cleared before this case's fault is added.
        ASSERT_TRUE(Server->ClearFaults());
        ASSERT_TRUE(Server->AddFault(c.Fault));

        EXPECT_FALSE(PrepareOfflineFeedCollection());
        EXPECT_EQ(ReadFileBytes(OfflineFeedCollectionFileName()), stored);
        EXPECT_EQ(GOfflineFeedCollection(), previous);
        ASSERT_FALSE(Notifier.Messages.isEmpty());
        EXPECT_TRUE(Notifier.Messages.last().contains(TranslateText("OfflineFeedsNotPreparedTxt")));
    }
    ASSERT_TRUE(Server->ClearFaults());
}

// Three failed downloads still let preparation succeed, without those feeds. For example, 105
// catalogue feeds become 102, both in memory and in the file.
TEST_F(FeedStartupTest, PreparationWithAFewFailedDownloadsLeavesGaps)
{
    StartServer();
    const int n = CatalogueSize();
    ASSERT_TRUE(Server->AddFault(QStringLiteral("feed/userget/:3:status=500")));
    ASSERT_TRUE(PrepareOfflineFeedCollection());
    EXPECT_EQ(GOfflineFeedCollection()->FeedCount(), n - 3);
    EXPECT_EQ(static_cast<int>(ReadFeedCollectionFile(OfflineFeedCollectionFileName()).size()), n - 3);
    EXPECT_EQ(Notifier.Messages.size(), 3); // one per failed download
}

// ---- the global collection -----------------------------------------------------------

TEST_F(FeedStartupTest, GlobalCollectionIsFetchedSavedAndReadBack)
{
    // A first online run with no local file fetches the whole catalogue. It sets the update-done
    // flag, keeps values per kg DM, makes one property entry per feed, ends the report list with
    // the count and saves the file encrypted.
    StartServer();
    InitGlobalFeedCollection();
    ASSERT_NE(GGlobalFeedCollection(), nullptr);
    const int count = GGlobalFeedCollection()->FeedCount();
    ASSERT_EQ(count, SampleFeedCount);
    EXPECT_TRUE(VarnholdUpdateDone());
    EXPECT_EQ(GGlobalFeedCollection()->CollFileName(), GlobalFeedCollectionFileName());
    EXPECT_TRUE(GGlobalFeedCollection()->FeedsExpressedPerKgDM());
    EXPECT_EQ(GGlobalFeedCollection()->FeedPropertyCount(), count);
    ASSERT_FALSE(GGlobalFeedCollection()->ReportList.isEmpty());
    EXPECT_TRUE(GGlobalFeedCollection()->ReportList.last().startsWith(
        QStringLiteral("FeedCollection has %1 feeds AFTER VarnholdUPDATE\r").arg(count)));
    EXPECT_TRUE(HasSavedEncryptedCollectionFile(GlobalFeedCollectionFileName()));
    EXPECT_GE(Progress.Hidden, 1);
    const QByteArray saved = ReadFileBytes(GlobalFeedCollectionFileName());

    // Second run: read from the file; nothing newer on the server, so nothing is
    // written and the flag says no feeds were fetched.
    SetVarnholdUpdateDone(false);
    InitGlobalFeedCollection();
    EXPECT_EQ(GGlobalFeedCollection()->FeedCount(), count);
    EXPECT_FALSE(VarnholdUpdateDone());
    EXPECT_TRUE(GGlobalFeedCollection()->ReportList.first().startsWith(
        QStringLiteral("FeedCollection loaded from local file with %1 feeds").arg(count)));
    // Identical bytes show that the second run did not write the file.
    EXPECT_EQ(ReadFileBytes(GlobalFeedCollectionFileName()), saved);
}

// A stored global file meets a failing feed list, either status 500 or a body that is not JSON.
// The file's two feeds stay in use and the file keeps its bytes. The update-done flag is set true
// beforehand and ends false.
TEST_F(FeedStartupTest, AFailedFeedOrderListNeverReplacesTheStoredGlobalFile)
{
    const QString file = GlobalFeedCollectionFileName();
    ASSERT_TRUE(QFile::copy(FixturePath("feedstartup/OffLineFeedCollection.xml"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray stored = ReadFileBytes(file);
    StartServer();
    for (const QString& fault : {QStringLiteral("feed/userlist/:1:status=500"),
                                 QStringLiteral("feed/userlist/:1:badbody")}) {
        SCOPED_TRACE(fault.toStdString());
        ASSERT_TRUE(Server->ClearFaults());
        ASSERT_TRUE(Server->AddFault(fault));
        SetVarnholdUpdateDone(true);
        InitGlobalFeedCollection();
        EXPECT_FALSE(VarnholdUpdateDone());
        EXPECT_EQ(GGlobalFeedCollection()->FeedCount(), 2);
        EXPECT_EQ(ReadFileBytes(file), stored);
    }
    ASSERT_TRUE(Server->ClearFaults());
}

// When offline, or online with updates turned off in the preferences, the two feeds come from the
// file. The update-done flag is left as set, and no progress caption is shown.
TEST_F(FeedStartupTest, GlobalCollectionOfflineOrWithUpdatesOffComesFromTheFileAlone)
{
    const QString file = GlobalFeedCollectionFileName();
    ASSERT_TRUE(QFile::copy(FixturePath("feedstartup/OffLineFeedCollection.xml"), file));
    struct TCase {
        const char* Name;
        bool Online;
        bool UpdatesOff;
    };
    for (const TCase& c : {TCase{"offline", false, false}, TCase{"updates off", true, true}}) {
        SCOPED_TRACE(c.Name);
        auto preferences = std::make_unique<TUserPreferences>();
        preferences->SetDisableFeedUpdateFromVarnhold(c.UpdatesOff);
        // Preferences are replaced for each case and reset to null after the loop, so later tests
        // do not see them.
        SetGUserPreferences(std::move(preferences));
        SetServerOnline(c.Online);
        SetVarnholdUpdateDone(true);
        InitGlobalFeedCollection();
        EXPECT_EQ(GGlobalFeedCollection()->FeedCount(), 2);
        EXPECT_TRUE(VarnholdUpdateDone()); // untouched
        EXPECT_TRUE(Progress.Captions.isEmpty());
    }
    SetGUserPreferences(nullptr);
}

// Rebuilding drops property entries that have no held feed, such as 99. It then makes one entry
// per held feed, named from that feed.
TEST_F(FeedStartupTest, RebuildGlobalFeedPropertiesFollowsTheHeldFeeds)
{
    GGlobalFeedCollection() = std::make_shared<TFeedCollection>();
    GGlobalFeedCollection()->SetCollFileName(FixturePath("feedstartup/OffLineFeedCollection.xml"));
    // Reads the file named by CollFileName into the global collection.
    LoadGlobalFeedCollectionFile();
    ASSERT_EQ(GGlobalFeedCollection()->FeedCount(), 2);
    GGlobalFeedCollection()->SetFeedProperties(
        99, std::make_shared<TFeedProperties>(99, 5, QStringLiteral("Stale"), hay, guaranty, QDateTime()));
    RebuildGlobalFeedProperties();
    EXPECT_EQ(GGlobalFeedCollection()->FeedPropertyCount(), 2);
    EXPECT_EQ(GGlobalFeedCollection()->GetFeedProperties(99), nullptr);
    ASSERT_NE(GGlobalFeedCollection()->GetFeedProperties(7001), nullptr);
    EXPECT_EQ(GGlobalFeedCollection()->GetFeedProperties(7001)->FeedName, QStringLiteral("Stored timothy hay"));
}
