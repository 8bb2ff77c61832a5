// The user's backups on the server without a window: post, list, download and install
// against the stand-in, and the readers of the list reply and of a downloaded backup.
#include "shell/backup/uVarnholdBackupData.h"

#include "common/BackupStandInSupport.h"
#include "EnglishTexts.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerCall.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "common/ShippedTexts.h"
#include "common/ScriptedHttpPeer.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/UserPreferences.h"
#include "shell/backup/uBackup.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The exact first line a downloaded backup gets.
const QByteArray Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

class VarnholdBackupTest : public TBackupStandInTest {
protected:
    void SetUp() override
    {
        TBackupStandInTest::SetUp();
        ASSERT_TRUE(Root.IsValid());
        UseEnglishTexts();
        UserAccount().UserID = 1002;
    }
    void TearDown() override
    {
        // The timeout scale is restored here too, so a test that stops before its own reset cannot
        // leave it scaled.
        SetHttpTimeScale(1.0);
        TBackupStandInTest::TearDown();
    }

    TTempDataRoot Root;
    TBackupMainWindow Main;
    TRecordingNotifier Notifier;
};

// What a list or download names when the server has no backup file for it.
QString NotFoundText() { return T("BackupFileTxt") + u' ' + T("NotFoundOnServerTxt"); }

// Everything after the first '\n'. With no newline, indexOf gives -1 and the whole text is
// returned. Comparing from the second line on ignores the declaration, which the download
// replaces.
QByteArray AfterFirstLine(const QByteArray& Text)
{
    return Text.mid(Text.indexOf('\n') + 1);
}

} // namespace

TEST_F(VarnholdBackupTest, APostedBackupIsListedAndComesBackWithTheUtf8Declaration)
{
    const TBackupPostResult post = PostVarnholdBackup();
    ASSERT_TRUE(post.Saved) << post.LogText.toStdString();
    // A saved post logs the saved line, a blank line and the select-task text.
    EXPECT_EQ(post.LogText, QStringLiteral("Backup saved on server !\r\n\r\n") + SelectTaskText());
    // The export is written once, to the user backup file in the temp folder.
    EXPECT_EQ(Main.Calls, QStringList{QStringLiteral("MakeExportBackupFile ") + UserBackupFileName()});
    EXPECT_EQ(UserBackupFileName(), TPreferences::TempFolder() + QStringLiteral("UserBackup.xml"));

    const TBackupListFetch list = FetchBackupList();
    ASSERT_TRUE(list.Answered200) << list.Message.toStdString();
    ASSERT_TRUE(list.Reading.Error.isEmpty()) << list.Reading.Error.toStdString();
    ASSERT_EQ(list.Reading.Entries.size(), 1);
    const TBackupListEntry entry = list.Reading.Entries.first();
    // The list entry carries today's date and the exact size of the posted document.
    EXPECT_EQ(entry.Date, QDate::currentDate());
    EXPECT_EQ(entry.Size, Main.Document.size());

    // The stored document is the posted file byte for byte; the download replaces only
    // its declaration line.
    const TBackupDownload download = DownloadVarnholdBackup(entry.ID);
    ASSERT_TRUE(download.Ready) << download.Message.toStdString();
    EXPECT_EQ(download.FileName, QFileInfo(DownloadedBackupFileName(entry.ID)).absoluteFilePath());
    EXPECT_TRUE(download.FileName.endsWith(QStringLiteral("/VarnholdBackupFileID%1.xml").arg(entry.ID)));
    const QByteArray file = ReadFileBytes(download.FileName);
    // The first line ends in CR LF and is exactly the UTF-8 declaration.
    EXPECT_EQ(file.left(file.indexOf("\r\n")), Declaration);
    EXPECT_EQ(AfterFirstLine(file), AfterFirstLine(Main.Document));
    EXPECT_EQ(download.LogText, QStringLiteral("Backup received\r\nFile name: ") + download.FileName + QStringLiteral("\r\n"));
    EXPECT_TRUE(Notifier.Messages.isEmpty());
}

// The declaration replaces only a real XML declaration. Without one it is put in front, using the
// document's own line end (LF in case 1). Text after the declaration on the same line is moved to
// a new CR LF line. The mark before the declaration is dropped. A processing instruction is kept
// as a line of its own, and empty input gives the declaration and CR LF.
TEST_F(VarnholdBackupTest, TheDeclarationReplacesOnlyADeclarationLine)
{
    const struct {
        const char* Name;
        QByteArray In;
        QByteArray Out;
    } cases[] = {
        {"other declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<LNVUserDataExport/>\r\n",
         Declaration + "\r\n<LNVUserDataExport/>\r\n"},
        {"no declaration keeps the root's start tag", "<LNVUserDataExport>\n<A/>\n</LNVUserDataExport>\n",
         Declaration + "\n<LNVUserDataExport>\n<A/>\n</LNVUserDataExport>\n"},
        {"document on the declaration's line", "<?xml version='1.0'?><LNVUserDataExport/>",
         Declaration + "\r\n<LNVUserDataExport/>"},
        {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<LNVUserDataExport/>", Declaration + "\n<LNVUserDataExport/>"},
        {"a processing instruction is no declaration", "<?xml-stylesheet href=\"a\"?>\r\n<LNVUserDataExport/>",
         Declaration + "\r\n<?xml-stylesheet href=\"a\"?>\r\n<LNVUserDataExport/>"},
        {"empty", "", Declaration + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WithUtf8Declaration(c.In), c.Out);
    }
    // A document with the export root counts as usable. One with another root is refused with a
    // reason, and so is an export root that is never closed.
    EXPECT_TRUE(IsUsableBackupDocument(WithUtf8Declaration(cases[1].In)));
    QString why;
    EXPECT_FALSE(IsUsableBackupDocument("<?xml version=\"1.0\"?><StableCollection/>", &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(IsUsableBackupDocument("<LNVUserDataExport><StableExportCollection>", &why));
}

TEST_F(VarnholdBackupTest, TheListReaderStopsAtTheFirstFaultAndKeepsTheEntriesBefore)
{
    // A well-formed row with a numeric id, a plain date and a whole size.
    const QByteArray good = R"({"id": 7, "timestamp": "2024-05-03", "size": 1536})";
    // IDs, sizes and dates given as strings, even padded and quoted, are accepted. Once a row is
    // bad, reading stops with an error and keeps the rows before it, as "time after the date" and
    // "element not an object" leave one entry. Zero IDs, negative or fractional sizes, impossible
    // dates and numeric timestamps all count as bad.
    const struct {
        const char* Name;
        QByteArray Body;
        bool IsArray;
        int Entries;
        bool Error;
    } cases[] = {
        {"empty array", "[]", true, 0, false},
        {"two rows", "[" + good + R"(, {"id": "8", "timestamp": " \"2024-5-4\" ", "size": "800"}])", true, 2, false},
        {"time after the date", "[" + good + R"(, {"id": 8, "timestamp": "2024-05-03 10:15:00", "size": 1}])", true, 1, true},
        {"not JSON", "<html>", false, 0, true},
        {"not an array", good, false, 0, true},
        {"element not an object", "[" + good + ", 5]", true, 1, true},
        {"missing size", R"([{"id": 7, "timestamp": "2024-05-03"}])", true, 0, true},
        {"fractional size", R"([{"id": 7, "timestamp": "2024-05-03", "size": 1.5}])", true, 0, true},
        {"negative size", R"([{"id": 7, "timestamp": "2024-05-03", "size": -1}])", true, 0, true},
        {"id zero", R"([{"id": 0, "timestamp": "2024-05-03", "size": 1}])", true, 0, true},
        {"impossible date", R"([{"id": 7, "timestamp": "2024-02-30", "size": 1}])", true, 0, true},
        {"timestamp a number", R"([{"id": 7, "timestamp": 20240503, "size": 1}])", true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBackupListReading r = ReadBackupList(c.Body);
        EXPECT_EQ(r.IsArray, c.IsArray);
        EXPECT_EQ(r.Entries.size(), c.Entries);
        EXPECT_EQ(!r.Error.isEmpty(), c.Error) << r.Error.toStdString();
    }
    const TBackupListReading two = ReadBackupList(cases[1].Body);
    ASSERT_EQ(two.Entries.size(), 2);
    EXPECT_EQ(two.Entries[0].ID, 7);
    EXPECT_EQ(two.Entries[0].Date, QDate(2024, 5, 3));
    EXPECT_EQ(two.Entries[0].Size, 1536);
    // A string ID is kept as its text.
    EXPECT_EQ(two.Entries[1].IDText, QStringLiteral("8"));
    EXPECT_EQ(two.Entries[1].Date, QDate(2024, 5, 4));
    // The error text is a fixed heading, CR LF, then the reason.
    EXPECT_EQ(BackupListErrorText(QStringLiteral("why")), QStringLiteral("Error Invalid information (JSON)\r\nwhy"));
}

// A refused post is one report: not sent, what the status means, the data unchanged (no
// temporary file's path, no body of the server's answer).
TEST_F(VarnholdBackupTest, ARefusedPostIsLoggedWithWhatTheStatusMeans)
{
    ASSERT_TRUE(Server->AddFault(QStringLiteral("lynvale/create_backup_lynvale/:1:status=500")));
    const TBackupPostResult post = PostVarnholdBackup();
    EXPECT_FALSE(post.Saved);
    // The refused post logs four parts in order: not sent, the status reason, a period, and data
    // unchanged. The reason names both the code and its standard phrase.
    EXPECT_EQ(post.LogText, T("BackupNotSentToServerTxt") + QStringLiteral("\r\n") + ServerStatusReasonText(500)
                                + QStringLiteral(".\r\n") + T("DataOnComputerUnchangedTxt"));
    EXPECT_TRUE(post.LogText.contains(QStringLiteral("(500 Internal Server Error)"))) << post.LogText.toStdString();

    // A server that took the connection and never answered: how much was on its way.
    SetHttpTimeScale(0.02);
    ASSERT_TRUE(Server->AddFault(QStringLiteral("lynvale/create_backup_lynvale/:1:delay=3000")));
    const TBackupPostResult late = PostVarnholdBackup();
    EXPECT_FALSE(late.Saved);
    EXPECT_TRUE(late.LogText.startsWith(T("BackupNotSentToServerTxt") + QStringLiteral("\r\n"))) << late.LogText.toStdString();
    // The size on its way is shown as megabytes with one decimal, followed by the exact byte
    // count.
    EXPECT_TRUE(late.LogText.contains(T("ConnectionEndedWhileSendingBackupTxt")
                                          .arg(QStringLiteral("0.0 MB (%1 ").arg(Main.Document.size()) + T("BytesTxt") + u')')))
        << late.LogText.toStdString();
    EXPECT_FALSE(late.LogText.contains(QStringLiteral("(500"))) << "no status without an answer";
    EXPECT_TRUE(late.LogText.endsWith(T("TryAgainWhenServerReachableTxt")));
    SetHttpTimeScale(1.0);

    // A backup file that was not written is not posted (nor an old one in its place).
    const qsizetype stored = FetchBackupList().Reading.Entries.size(); // the late post may have arrived
    // An empty Document means the export writes no file, and the post must stop before sending.
    Main.Document.clear();
    const TBackupPostResult unwritten = PostVarnholdBackup();
    EXPECT_FALSE(unwritten.Saved);
    EXPECT_TRUE(unwritten.LogText.startsWith(QStringLiteral("The backup file could not be written")));
    EXPECT_EQ(FetchBackupList().Reading.Entries.size(), stored);
}

// The server gone: one report that says so and that the data stays, in the user's
// language; an export that fetches its feeds from the lost server stops at the first, says
// nothing of its own and sends nothing.
TEST_F(VarnholdBackupTest, ABackupWithTheServerGoneIsOneReportInTheUsersLanguage)
{
    UseShippedTexts(47);
    // The full report: not sent, connection refused, data unchanged, try again, joined by CR LF.
    const QString report = T("BackupNotSentToServerTxt") + QStringLiteral("\r\n") + T("ServerRefusedConnectionTxt")
                           + QStringLiteral("\r\n") + T("DataOnComputerUnchangedTxt") + QStringLiteral("\r\n")
                           + T("TryAgainWhenServerReachableTxt");
    // The client is pointed at a port nobody listens on, so every call fails to connect.
    TDevServerProcess::PointClientAt(ClosedPort());
    const TBackupPostResult post = PostVarnholdBackup();
    EXPECT_FALSE(post.Saved);
    EXPECT_EQ(post.LogText, report);
    // The report names neither the temp folder nor the sent-so-far text.
    EXPECT_FALSE(post.LogText.contains(TPreferences::TempFolder()));
    EXPECT_FALSE(post.LogText.contains(T("ConnectionEndedWhileSendingBackupTxt").section(QStringLiteral("%1"), 0, 0)));

    // The export fetches three feeds: the first finds no server, the others are not sent.
    int fetches = 0;
    // Three feed fetches in one call series. After the first fails, the series stops and the rest
    // are not sent; the loop still counts each step.
    Main.DuringExport = [&fetches] {
        TServerCallSeries series; // as the export's own
        for (int feed : {3110, 3111, 3112}) {
            ++fetches;
            if (!ServerCall(PlainServerCall(ServerBaseURL() + QStringLiteral("feed/userget/%1/").arg(feed))).Ok())
                UserNotifier().ShowMessage(QStringLiteral("feed %1 failed").arg(feed));
        }
        EXPECT_TRUE(series.Stopped());
    };
    const TBackupPostResult fetching = PostVarnholdBackup();
    // All three steps ran, but the notifier stayed silent, and the post's log is the same single
    // report.
    EXPECT_EQ(fetches, 3);
    EXPECT_EQ(fetching.LogText, report);
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join(u'|').toStdString();
    // The closing backup shows that same report exactly once.
    ServerBackupOnClosing();
    EXPECT_EQ(Notifier.Messages, QStringList{report});
    Main.DuringExport = nullptr;
}

// A backup over the server's limit is refused (413) and told as such, with both sizes,
// not as a lost connection.
TEST_F(VarnholdBackupTest, ABackupOverTheServersLimitIsToldWithBothSizes)
{
    // Just over the limit, and far over it (past four times the limit): the server reads
    // and drops the whole body before it closes, so its answer arrives in both cases.
    for (const int megabytes : {33, 150}) {
        SCOPED_TRACE(megabytes);
        // 33 MB is just over the 32 MB limit, and 150 MB is more than four times over it.
        Main.Document = DocumentOfSize(megabytes * 1024 * 1024);
        const TBackupPostResult post = PostVarnholdBackup();
        EXPECT_FALSE(post.Saved);
        EXPECT_TRUE(post.LogText.contains(T("BackupLargerThanServerAcceptsTxt").arg(QStringLiteral("%1.0 MB").arg(megabytes))))
            << post.LogText.toStdString();
        // The server's limit is shown as 32.0 MB with its exact byte count and the status code
        // 413.
        EXPECT_TRUE(post.LogText.contains(T("ServerTakesAtMostTxt").arg(QStringLiteral("32.0 MB (33,554,432 ") + T("BytesTxt"))
                                          + QStringLiteral(") (413)")))
            << post.LogText.toStdString();
        // Neither the generic reason for 413 nor the unknown-status text is used.
        EXPECT_FALSE(post.LogText.contains(ServerStatusReasonText(413))) << post.LogText.toStdString();
        EXPECT_FALSE(post.LogText.contains(T("UnknownErrorStatusTxt").section(u'(', 0, 0).trimmed())) << post.LogText.toStdString();
        EXPECT_TRUE(FetchBackupList().Reading.Entries.isEmpty());
    }
    // Cleared so the next post in this test exports nothing large.
    Main.Document.clear();
    QFile::remove(UserBackupFileName());

    // A status no table knows is named by its number.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("lynvale/create_backup_lynvale/:1:status=418")));
    Main.Document = SampleBackupDocument();
    const TBackupPostResult odd = PostVarnholdBackup();
    EXPECT_TRUE(odd.LogText.contains(ServerStatusReasonText(418))) << odd.LogText.toStdString();
}

// The limit a refusal for size names is kept with the user preferences (so for the next
// run too): a backup larger than it is sent only when the user answers Yes to the question
// that says so; a backup the server takes over it makes the program forget it.
TEST_F(VarnholdBackupTest, TheServersLimitIsKeptAndALargerBackupIsAskedForFirst)
{
    SetGUserPreferences(std::make_unique<TUserPreferences>());
    TUserPreferences& preferences = *GUserPreferences();
    // 32 MiB, the limit the refusal for size names: 33,554,432 bytes.
    const qint64 limit = 32 * 1024 * 1024;
    // Counts posts from the server's settled log lines, so the check below compares accepted and
    // refused posts alike.
    const auto posts = [] { return Server->SettledLogLines().filter(QStringLiteral("POST /lynvale/create_backup_lynvale/")).size(); };

    // The first oversized post asks nothing because no limit is known yet; its refusal stores the
    // limit in the preferences.
    Main.Document = DocumentOfSize(33 * 1024 * 1024);
    EXPECT_FALSE(PostVarnholdBackup().Saved);
    EXPECT_TRUE(Notifier.Questions.isEmpty());
    EXPECT_EQ(preferences.ServerBackupMaxBytes(), limit);
    const QString file = TPreferences::UserDataFolder() + QStringLiteral("UserPreferences.xml");
    // The save and load round trip shows the limit lasts into the next run.
    preferences.SaveToXMLFile(file);
    TUserPreferences read;
    read.LoadFromXMLFile(file);
    EXPECT_EQ(read.ServerBackupMaxBytes(), limit);

    // Over the limit: asked first; No sends nothing, also at the close (and says no more).
    const qsizetype sent = posts();
    // One No for the post and one for the closing backup. Neither sends, and neither adds a
    // message.
    Notifier.Answers = {TDialogAnswer::No, TDialogAnswer::No};
    const TBackupPostResult declined = PostVarnholdBackup();
    EXPECT_FALSE(declined.Saved);
    EXPECT_TRUE(declined.Declined);
    ASSERT_EQ(Notifier.Questions.size(), 1);
    // 33 MiB is 34,603,008 bytes; the question names both sizes.
    EXPECT_TRUE(Notifier.Questions[0].Text.contains(QStringLiteral("33.0 MB (34,603,008 bytes)")))
        << Notifier.Questions[0].Text.toStdString();
    EXPECT_TRUE(Notifier.Questions[0].Text.contains(QStringLiteral("32.0 MB (33,554,432 bytes)")));
    ServerBackupOnClosing();
    EXPECT_EQ(Notifier.Questions.size(), 2);
    EXPECT_TRUE(Notifier.Messages.isEmpty()) << Notifier.Messages.join(u'\n').toStdString();
    EXPECT_EQ(posts(), sent);

    // Under the limit: sent without a question; the limit stays.
    Main.Document = SampleBackupDocument();
    EXPECT_TRUE(PostVarnholdBackup().Saved);
    EXPECT_EQ(Notifier.Questions.size(), 2);
    EXPECT_EQ(preferences.ServerBackupMaxBytes(), limit);

    // A server that takes more than it said: Yes sends, and the limit is forgotten.
    preferences.SetServerBackupMaxBytes(100);
    Notifier.Answers = {TDialogAnswer::Yes};
    EXPECT_TRUE(PostVarnholdBackup().Saved);
    EXPECT_EQ(Notifier.Questions.size(), 3);
    EXPECT_EQ(preferences.ServerBackupMaxBytes(), 0);
    SetGUserPreferences(nullptr);
}

TEST_F(VarnholdBackupTest, ListFailuresAreMessagesWithTheStatusOrTheError)
{
    // An unknown user gets 403; the message is the status line, CR LF, and the not-found text.
    UserAccount().UserID = 4242; // not a user of the server: 403
    const TBackupListFetch refused = FetchBackupList();
    EXPECT_FALSE(refused.Answered200);
    EXPECT_EQ(refused.Message, QStringLiteral("Error 403\r\n") + NotFoundText());

    UserAccount().UserID = 1002;
    SetHttpTimeScale(0.02);
    // A delayed answer: the message starts with the error's text and ends with the not-found text.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("lynvale/backup_list/:1:delay=3000")));
    const TBackupListFetch late = FetchBackupList();
    EXPECT_FALSE(late.Answered200);
    EXPECT_TRUE(late.Message.endsWith(QStringLiteral("\r\n") + NotFoundText()));
    EXPECT_FALSE(late.Message.startsWith(QStringLiteral("\r\n"))) << "the error's text comes first";
}

TEST_F(VarnholdBackupTest, AFailedOrGarbledDownloadLeavesNoFile)
{
    UserAccount().UserID = 1001;
    // 41 and 42 belong to the current user 1001, and 43 to user 1002. 42 holds a document that is
    // not a whole-data backup.
    SeedBackups({{41, 1001, "2024-05-03", SampleBackupDocument()},
                 {42, 1001, "2024-05-04", "<?xml version=\"1.0\"?>\r\n<StableCollection/>\r\n"},
                 {43, 1002, "2024-05-05", SampleBackupDocument()}});
    const struct {
        const char* Name;
        int ID;
        QString Fault;
        QString Message;
    } cases[] = {
        {"unknown", 999, QString(), QStringLiteral("Error 404")},
        {"another user's", 43, QString(), QStringLiteral("Error 403")},
        {"server fault", 41, QStringLiteral("lynvale/get_backup/:1:status=500"), QStringLiteral("Error 500")},
        {"cut body", 41, QStringLiteral("lynvale/get_backup/:1:badbody"), QStringLiteral("The backup received")},
        {"not a whole-data backup", 42, QString(), QStringLiteral("The backup received")},
    };
    // Each failure gives a message with its own opening and leaves no downloaded file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Fault.isEmpty()) {
            ASSERT_TRUE(Server->AddFault(c.Fault));
        }
        // Cleared for each case, so messages from one case never carry into the next.
        Notifier.Messages.clear();
        const TBackupDownload download = DownloadVarnholdBackup(c.ID);
        EXPECT_FALSE(download.Ready);
        EXPECT_TRUE(download.Message.startsWith(c.Message)) << download.Message.toStdString();
        EXPECT_FALSE(QFile::exists(DownloadedBackupFileName(c.ID)));
    }
    // No failed download reaches the main window.
    EXPECT_TRUE(Main.Calls.isEmpty());
    // The same backup downloads when the server answers properly.
    EXPECT_TRUE(DownloadVarnholdBackup(41).Ready);
}

TEST_F(VarnholdBackupTest, InstallWritesTheSafetyCopyFirstAndNamesIt)
{
    // The fixed clock sets the date-time stamp in the safety copy's name.
    SetFixedClock(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    const QString downloaded = DownloadedBackupFileName(41);
    ASSERT_TRUE(SaveFileAtomically(downloaded, SampleBackupDocument()));

    const TBackupInstall install = InstallVarnholdBackup(downloaded, QDate(2024, 5, 3));
    const QString copy = TPreferences::DefaultBackupFolder() + QStringLiteral("BeforeServerBackupInstall_2026-03-05_140709.xml");
    EXPECT_TRUE(install.Installed);
    EXPECT_EQ(install.SafetyCopy, QFileInfo(copy).absoluteFilePath());
    // The safety copy holds the export of the present data, written before the backup is loaded.
    EXPECT_EQ(ReadFileBytes(copy), Main.Document);
    // The order is the export to the copy first, then the load of the downloaded file with the
    // backup's date.
    EXPECT_EQ(Main.Calls, (QStringList{QStringLiteral("MakeExportBackupFile ") + copy,
                                       QStringLiteral("LoadVarnholdBackupFile ") + downloaded + QStringLiteral(" 2024-05-03")}));
    ASSERT_EQ(Notifier.Messages.size(), 1);
    // The one message ends with the copy's path.
    EXPECT_TRUE(Notifier.Messages.first().endsWith(install.SafetyCopy));

    // A second install in the same second keeps the first copy.
    const TBackupInstall again = InstallVarnholdBackup(downloaded, QDate(2024, 5, 3));
    EXPECT_TRUE(again.Installed);
    EXPECT_NE(again.SafetyCopy, install.SafetyCopy);
    ResetClock();
}

TEST_F(VarnholdBackupTest, NoSafetyCopyOrNoFileInstallsNothing)
{
    const QString downloaded = DownloadedBackupFileName(41);
    ASSERT_TRUE(SaveFileAtomically(downloaded, SampleBackupDocument()));
    // With an empty Document the export writes no copy, so the backup must not be loaded.
    Main.Document.clear();
    const TBackupInstall failed = InstallVarnholdBackup(downloaded, QDate(2024, 5, 3));
    EXPECT_FALSE(failed.Installed);
    EXPECT_EQ(Main.Count(QStringLiteral("LoadVarnholdBackupFile ") + downloaded + QStringLiteral(" 2024-05-03")), 0);
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages.first().startsWith(QStringLiteral("The copy of your present data could not be written")));

    Main.Calls.clear();
    // A download file that was never written makes no call to the main window at all.
    EXPECT_FALSE(InstallVarnholdBackup(DownloadedBackupFileName(77), QDate(2024, 5, 3)).Installed);
    EXPECT_TRUE(Main.Calls.isEmpty());
}

TEST_F(VarnholdBackupTest, TheClosingReminderPostsWithoutAWindowAndTellsAFailure)
{
    auto preferences = std::make_unique<TUserPreferences>();
    // A seven-day interval with the last backup a month ago makes the closing reminder due.
    preferences->SetUserBackupDayInterval(7);
    preferences->SetUserLastBackupDate(QDate::currentDate().addDays(-30));
    SetGUserPreferences(std::move(preferences));
    TBackupReminderHooks hooks;
    hooks.BackupLocalSilent = [] { return true; };
    hooks.ServerBackup = [] { ServerBackupOnClosing(); };
    // The reminder posts through the closing path, with no window; exactly one backup is stored
    // and nothing is shown.
    ASSERT_TRUE(BackupReminder(hooks));
    EXPECT_EQ(FetchBackupList().Reading.Entries.size(), 1);
    EXPECT_TRUE(Notifier.Messages.isEmpty());

    // A refused closing backup is reported in one message that names the 503 status and its
    // reason.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("lynvale/create_backup_lynvale/:1:status=503")));
    ServerBackupOnClosing();
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages.first().contains(ServerStatusReasonText(503)));
    EXPECT_TRUE(Notifier.Messages.first().contains(QStringLiteral("(503 Service Unavailable)")));
    SetGUserPreferences(nullptr);
}
