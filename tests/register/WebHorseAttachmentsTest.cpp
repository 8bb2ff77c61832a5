// The attachments of a web horse: which diary lines name files, the picker's lines, and
// the import of an attached lab analysis as the user's feed (uploaded to the stand-in
// server, or kept locally under a free negative ID when the upload fails).
#include "common/DevServer.h"
#include "common/HorseReportTestSupport.h"
#include "common/RecordingNotifier.h"
#include "common/TestFiles.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerBase.h"
#include "foundation/text/ComRut.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uWebHorseAttachments.h"
#include "register/stable/uStable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// All attachment fixtures live under "webhorse/" in the test fixture folder.
QString AttachmentFixture(const char* Name) { return FixturePath(QStringLiteral("webhorse/") + QString::fromLatin1(Name)); }

void CopyAttachment(const char* Name, const QString& Folder)
{
    const QString target = QDir(Folder).filePath(QString::fromLatin1(Name));
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(AttachmentFixture(Name), target)) << Name;
}

TEST(WebHorseAttachments, OnlyPlainNamesInsideTheFoldersAreFoundOrOpened)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString images = root.filePath(QStringLiteral("images"));
    const QString analyses = root.filePath(QStringLiteral("analyses"));
    ASSERT_TRUE(QDir().mkpath(images) && QDir().mkpath(analyses));
    // Scan is stored with an upper-case extension, which lines must match by exact name.
    ASSERT_TRUE(QFile::copy(AttachmentFixture("Scan.pdf"), QDir(images).filePath(QStringLiteral("Scan.PDF"))));
    CopyAttachment("Oats-analysis.xml", analyses);
    // Files outside both folders that lines might reach.
    CopyAttachment("Teeth.pdf", root.path());
    // The file secret.pdf lies outside both folders. Lines reach it as "../secret.pdf" or by its
    // absolute path, and neither may be found.
    QFile::copy(AttachmentFixture("Teeth.pdf"), root.filePath(QStringLiteral("secret.pdf")));
    // A symbolic link inside the image folder points at a file outside it, so it must be neither
    // found nor counted as inside.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("Teeth.pdf")), QDir(images).filePath(QStringLiteral("Link.pdf"))));
    QFile::copy(AttachmentFixture("Star.png"), QDir(images).filePath(QStringLiteral("notes.txt")));

    // Only the exact name "Scan.PDF" and the trimmed " Oats-analysis.xml " may be found. Lines
    // with text around a name, parent steps, absolute paths, backslashes, a link, a .txt name or
    // nothing at all are skipped, and the repeated Scan.PDF counts once.
    const QStringList lines = {QStringLiteral("Scan.PDF"),     QStringLiteral("  Oats-analysis.xml "),
                               QStringLiteral("see Scan.pdf"), QStringLiteral("../secret.pdf"),
                               root.filePath(QStringLiteral("secret.pdf")), QStringLiteral("a\\b.jpg"),
                               QStringLiteral("Link.pdf"),     QStringLiteral("notes.txt"),
                               QStringLiteral("Scan.PDF"),     QString()};
    const QStringList found = FindWebHorseFiles(lines, images, analyses);
    // Each found path is the absolute path inside its folder, in the order of the lines.
    EXPECT_EQ(found, (QStringList{QDir(images).filePath(QStringLiteral("Scan.PDF")),
                                  QDir(analyses).filePath(QStringLiteral("Oats-analysis.xml"))}));
    EXPECT_TRUE(IsFileInsideFolders(found.first(), {images, analyses}));
    // A link, an outside file and a missing file all count as not inside the folders.
    EXPECT_FALSE(IsFileInsideFolders(QDir(images).filePath(QStringLiteral("Link.pdf")), {images, analyses}));
    EXPECT_FALSE(IsFileInsideFolders(root.filePath(QStringLiteral("secret.pdf")), {images, analyses}));
    EXPECT_FALSE(IsFileInsideFolders(QDir(images).filePath(QStringLiteral("Gone.pdf")), {images}));

    // A picture opened for editing: only a plain name of a file inside the image folder.
    ASSERT_TRUE(QDir().mkpath(QDir(images).filePath(QStringLiteral("sub"))));
    // The same picture is also copied into a subfolder, so that "sub/Star.png" names a real file
    // that must still be refused.
    CopyAttachment("Star.png", images);
    CopyAttachment("Star.png", QDir(images).filePath(QStringLiteral("sub")));
    // "Out.png" is a link from the image folder to a file outside it.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("Teeth.pdf")), QDir(images).filePath(QStringLiteral("Out.png"))));
    EXPECT_EQ(UserImageFileToEdit(QStringLiteral("Star.png"), images), QDir(images).filePath(QStringLiteral("Star.png")));
    // Empty, missing, parent, subfolder and link names all give an empty result.
    for (const char* name : {"", "Gone.png", "../secret.pdf", "sub/Star.png", "sub\\Star.png", "Out.png"})
        EXPECT_TRUE(UserImageFileToEdit(QString::fromLatin1(name), images).isEmpty()) << name;
    EXPECT_TRUE(UserImageFileToEdit(root.filePath(QStringLiteral("secret.pdf")), images).isEmpty());
}

TEST(WebHorseAttachments, PickerGroupsAnalysesBeforeImages)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString images = root.filePath(QStringLiteral("images"));
    const QString analyses = root.filePath(QStringLiteral("analyses"));
    ASSERT_TRUE(QDir().mkpath(images) && QDir().mkpath(analyses));
    CopyAttachment("Star.png", images);
    CopyAttachment("Teeth.pdf", analyses);
    CopyAttachment("Scan.pdf", analyses);
    const QString star = QDir(images).filePath(QStringLiteral("Star.png"));
    const QString teeth = QDir(analyses).filePath(QStringLiteral("Teeth.pdf"));
    const QString scan = QDir(analyses).filePath(QStringLiteral("Scan.pdf"));
    const QString gone = QDir(analyses).filePath(QStringLiteral("Gone.pdf"));

    // The analyses group comes first and the images second, each under a blank line and a heading.
    // Scan is listed before Teeth though it was passed after it, and the missing file is dropped.
    EXPECT_EQ(WebHorsePickerLines({star, teeth, gone, scan}, images),
              (QStringList{QString(), TranslateText(QStringLiteral("FilesWithFeedAnalysesTxt")), scan, teeth, QString(),
                           TranslateText(QStringLiteral("HorseImageTxt")), star}));
    EXPECT_EQ(WebHorsePickerLines({star}, images),
              (QStringList{QString(), TranslateText(QStringLiteral("HorseImageTxt")), star}));
    // A list of only missing files gives no lines, not even a heading.
    EXPECT_TRUE(WebHorsePickerLines({gone}, images).isEmpty());
    // The extension is matched regardless of case, input order is kept, and the file need not
    // exist.
    EXPECT_EQ(WebHorseFilesOfKind({star, teeth, QStringLiteral("/x/A.PDF")}, QStringLiteral(".pdf")),
              (QStringList{teeth, QStringLiteral("/x/A.PDF")}));
}

TEST(WebHorseAttachments, ImportedFeedNameTakesTheFirstFreeNumber)
{
    TFeedCollection collection;
    auto add = [&](int Id, const char* Name) {
        auto feed = std::make_shared<TFeed>();
        feed->SetVarnholdID(Id);
        feed->SetFeedName(QString::fromLatin1(Name));
        collection.AddFeed(Id, feed);
    };
    // The name is the owner, an underscore and the feed name. On a clash the first free number is
    // appended.
    EXPECT_EQ(ImportedFeedName(collection, QStringLiteral("Ann"), QStringLiteral("Oats")), QStringLiteral("Ann_Oats"));
    add(-1, "Ann_Oats");
    EXPECT_EQ(ImportedFeedName(collection, QStringLiteral("Ann"), QStringLiteral("Oats")), QStringLiteral("Ann_Oats1"));
    // Names clash regardless of case, so "ann_oats1" blocks "Ann_Oats1" and the next free name is
    // "Ann_Oats2".
    add(-2, "ann_oats1");
    EXPECT_EQ(ImportedFeedName(collection, QStringLiteral("Ann"), QStringLiteral("Oats")), QStringLiteral("Ann_Oats2"));
    // Owner and feed name are trimmed before they are joined.
    EXPECT_EQ(ImportedFeedName(collection, QStringLiteral(" Ann"), QStringLiteral("Oats ")), QStringLiteral("Ann_Oats2"));
}

class WebHorseFeedImportTest : public HorseReportTest {
protected:
    static void SetUpTestSuite()
    {
        ImportServer = std::make_unique<TDevServerProcess>();
        ASSERT_TRUE(ImportServer->Start()) << ImportServer->Error().toStdString();
    }
    // Resetting the pointer destroys the server process object after the suite's last test.
    static void TearDownTestSuite() { ImportServer.reset(); }
    void SetUp() override
    {
        HorseReportTest::SetUp();
        ImportServer->UseForClient();
        ASSERT_TRUE(ImportServer->ClearFaults());
        UserAccount().UserID = 1001;
        // A fresh offline collection means local IDs and names from earlier tests cannot affect
        // this one.
        GOfflineUserFeedCollection() = std::make_shared<TFeedCollection>();
        QDir().mkpath(TPreferences::MyFeedAnalysesFolder());
        QDir().mkpath(TPreferences::OffLineFolder());
    }
    void TearDown() override
    {
        SetServerOnline(false);
        TDevServerProcess::RestoreClient();
        HorseReportTest::TearDown();
    }
    // A web horse of Ann in a stable, with the attachments named.
    THorse& WebHorse(std::initializer_list<const char*> Files)
    {
        // Each call replaces the stable and so destroys the horse from any earlier call. The
        // returned reference holds only until the next call.
        FStable = std::make_unique<TStable>(QStringLiteral("Yard"));
        auto horse = std::make_unique<THorse>(QStringLiteral("Bella"));
        horse->HorseOwner = QStringLiteral("Ann");
        horse->WebHorseFileNames = std::make_unique<QStringList>();
        for (const char* name : Files) {
            const QString path = QDir(TPreferences::MyFeedAnalysesFolder()).filePath(QString::fromLatin1(name));
            // A name without a fixture, such as Broken.xml, is only listed, and the test writes
            // that file itself.
            if (QFile::exists(AttachmentFixture(name))) {
                QFile::remove(path);
                EXPECT_TRUE(QFile::copy(AttachmentFixture(name), path));
            }
            *horse->WebHorseFileNames << path;
        }
        // The reference is taken before the horse moves into the stable, which then owns it.
        THorse& h = *horse;
        FStable->AddHorse(std::move(horse));
        return h;
    }
    static inline std::unique_ptr<TDevServerProcess> ImportServer;
    std::unique_ptr<TStable> FStable;
};

TEST_F(WebHorseFeedImportTest, UploadedFeedJoinsRationAndStableWithTheServersId)
{
    // Online, the import uploads the analysis, and the test expects exactly one add request in the
    // server log.
    SetServerOnline(true);
    THorse& horse = WebHorse({"Oats-analysis.xml"});
    TRecordingNotifier notifier;
    EXPECT_EQ(ImportWebHorseFeedAnalyses(horse), 1);
    const QStringList log = ImportServer->SettledLogLines();
    EXPECT_EQ(log.filter(QStringLiteral("POST /feed/userfeed_add/")).size(), 1) << log.join(u'\n').toStdString();
    ASSERT_EQ(horse.FeedList->Count(), 1);
    const int id = horse.FeedList->FeedIDs().first();
    EXPECT_NE(id, 0);
    // The new ID reaches both the horse's ration and the stable's feed list.
    EXPECT_TRUE(horse.OwnerStablePtr->StableFeedList().GetInfo(id));
    // A successful upload leaves nothing in the offline collection.
    EXPECT_TRUE(GOfflineUserFeedCollection()->FeedDict().empty());
    // The catalogue fetched again knows the feed under the server's ID.
    ASSERT_TRUE(GFeedCollection()->GetFeedProperties(id));
    EXPECT_EQ(GFeedCollection()->GetFeedID(QStringLiteral("Ann_Oats")), id);
    // One message names the feed with its server ID and does not say the feed was kept locally.
    ASSERT_EQ(notifier.Messages.size(), 1) << notifier.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(notifier.Messages.first().contains(QStringLiteral("Ann_Oats [ID = %1]").arg(id)))
        << notifier.Messages.first().toStdString();
    EXPECT_FALSE(notifier.Messages.first().contains(TranslateText(QStringLiteral("FeedKeptLocallyTxt"))));
}

TEST_F(WebHorseFeedImportTest, FailedUploadKeepsTheFeedUnderAFreeLocalId)
{
    // The three server faults and the empty case, which runs offline, must all end with the feed
    // kept under a negative local ID.
    for (const QString& fault : {QStringLiteral("feed/userfeed_add:1:status=500"),
                                 QStringLiteral("feed/userfeed_add:1:status=403"),
                                 QStringLiteral("feed/userfeed_add:1:delay=4000"), QString()}) {
        SCOPED_TRACE(fault.toStdString());
        ASSERT_TRUE(ImportServer->ClearFaults());
        // Each round starts with an empty offline collection, so IDs from the previous round do
        // not carry over.
        GOfflineUserFeedCollection() = std::make_shared<TFeedCollection>();
        SetServerOnline(!fault.isEmpty());
        if (!fault.isEmpty()) {
            ASSERT_TRUE(ImportServer->AddFault(fault));
        }
        THorse& horse = WebHorse({"Oats-analysis.xml"});
        TRecordingNotifier notifier;
        // At 0.01 scale the 4000 delay outlasts the client's timers, and the scale goes back to
        // normal right after the import.
        SetHttpTimeScale(0.01);
        EXPECT_EQ(ImportWebHorseFeedAnalyses(horse), 1);
        SetHttpTimeScale(1);
        ASSERT_EQ(horse.FeedList->Count(), 1);
        const int id = horse.FeedList->FeedIDs().first();
        EXPECT_LT(id, 0);
        EXPECT_TRUE(horse.OwnerStablePtr->StableFeedList().GetInfo(id));
        EXPECT_TRUE(GOfflineUserFeedCollection()->IsFeedIDInFeedDictionary(id));
        // The local feed sits in both the offline collection and the global collection, and the
        // last message shows its ID and the kept-locally note.
        EXPECT_TRUE(GFeedCollection()->IsFeedIDInFeedDictionary(id));
        ASSERT_FALSE(notifier.Messages.isEmpty());
        EXPECT_TRUE(notifier.Messages.last().contains(IdText(id)));
        EXPECT_TRUE(notifier.Messages.last().contains(TranslateText(QStringLiteral("FeedKeptLocallyTxt"))));
    }
}

TEST_F(WebHorseFeedImportTest, UnreadableFileStopsTheImportAndKeepsTheFeedsBefore)
{
    SetServerOnline(false);
    THorse& horse = WebHorse({"Oats-analysis.xml", "Scan.pdf", "Broken.xml", "Oats-analysis.xml"});
    // A file holding only "<Feed>" cannot be read as an analysis.
    SaveFileAtomically(QDir(TPreferences::MyFeedAnalysesFolder()).filePath(QStringLiteral("Broken.xml")), "<Feed>");
    TRecordingNotifier notifier;
    // The first oats analysis is imported before the broken file stops the run, so the later oats
    // copy is not imported and the count is 1.
    EXPECT_EQ(ImportWebHorseFeedAnalyses(horse), 1);
    EXPECT_EQ(horse.FeedList->Count(), 1);
    // No ration entry is left under ID 0.
    EXPECT_FALSE(horse.FeedList->GetInfo(0));
    ASSERT_FALSE(notifier.Messages.isEmpty());
    EXPECT_TRUE(notifier.Messages.last().startsWith(TranslateText(QStringLiteral("ErrorImportingTxt"))));
    // The error message begins with the import error text and ends with the broken file's name.
    EXPECT_TRUE(notifier.Messages.last().endsWith(QStringLiteral("Broken.xml")));

    // Without attachments nothing is imported.
    THorse bare(QStringLiteral("Bare"));
    // A horse whose attachment list was never set imports nothing and returns 0.
    EXPECT_EQ(ImportWebHorseFeedAnalyses(bare), 0);
}

} // namespace
