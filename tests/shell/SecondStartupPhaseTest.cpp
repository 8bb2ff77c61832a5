#include "shell/startup/uSecondStartupPhase.h"

#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/core/ProgramEnd.h"
#include "common/RecordingDesktop.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "common/RecordingShellServices.h"
#include "common/ScriptedHttpPeer.h"
#include "common/StandInServerTest.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserAccount.h"
#include "register/breeds/uBreed.h"
#include "register/breeds/uBreeds.h"
#include "shell/startup/uMainStartServices.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/server/uServerBase.h"
#include "foundation/server/uServerCall.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/nutrients/uUserNutrients.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Settings XML cut off inside an element, so it cannot be parsed. It triggers the set-aside path.
const QByteArray KSettingsDamaged = "<?xml version=\"1.0\"?><UserNutrientSettings><oops>";


}

class SecondStartupPhaseTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        if (HasFatalFailure())
            return;
        // End codes are recorded here instead of ending the process, so a test can assert that the
        // phase would have quit.
        SetProgramEndHook([this](int code) { EndCodes << code; });
        UserAccount().UserID = 1002;
        UserAccount().Name = QStringLiteral("Ann Rider");
        UserAccount().Country = 44;
        SetServerOnline(true);
        // A working collection exists after the first phase.
        GFeedCollection() = std::make_shared<TFeedCollection>();
        Main.StableCountValue = 2;
        Main.HorseCountValue = 5;
        // The usage report is stored in this per-user folder. Emptying it means the body read
        // later comes from this test's report.
        QDir(RawUsageFolder()).removeRecursively();
    }
    void TearDown() override
    {
        // Both hooks are reset before the base tear-down, so later tests are not ended early or
        // slowed.
        SetProgramEndHook({});
        SetHttpTimeScale(1.0);
        TStandInServerTest::TearDown();
    }
    // The stand-in's request lines holding Text, once every earlier request is logged
    // (the probe that makes sure of it and the fault set-up aside).
    int Requests(const QString& Text = QStringLiteral("/"))
    {
        EXPECT_EQ(ServerCall(PlainServerCall(Server->BaseUrl() + QStringLiteral("status/"))).Status, 200);
        EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("GET /status/")));
        int n = 0;
        for (const QString& line : Server->LogLines())
            n += line.contains(Text) && !line.contains(QStringLiteral("/status/"))
                         && !line.contains(QStringLiteral("_devserver/"))
                     ? 1
                     : 0;
        return n;
    }
    QString RawUsageFolder() const { return Server->StateFolder() + QStringLiteral("/use_log/raw/1002/"); }
    // This is the offline copy of the default treatments file, which RefreshDefaultTreatments
    // replaces only on a good answer.
    static QString TreatmentsCopy() { return TPreferences::OffLineFolder() + QStringLiteral("DefaultTreatments.xml"); }
    // The start of a failed-report message: the activity line with the user's name, then the error
    // line up to the status.
    QString UsageHead() const
    {
        return T("ActivityTxt") + QStringLiteral(": Ann Rider\r\n") + T("ErrorTxt") + QStringLiteral(" POST = ");
    }

    TTempDataRoot Root;
    TRecordingNotifier Notifier;
    TRecordingShellServices Shell;
    TRecordingDesktop Desktop;
    TRecordingMainWindowServices Main;
    QList<int> EndCodes;
};

// Main.OnBootTvAll runs when the tree is booted. Recording whether the settings file exists at
// that moment shows the settings were written before the tree.
TEST_F(SecondStartupPhaseTest, FirstOnlineStartRunsTheStepsInOrderAndReportsTheUsage)
{
    const QString settingsFile = TUserSettings::DefaultFileName();
    ASSERT_FALSE(QFileInfo::exists(settingsFile));
    bool settingsBeforeTree = false;
    Main.OnBootTvAll = [&] { settingsBeforeTree = QFileInfo::exists(settingsFile); };

    TSecondStartupPhase phase(Main);
    phase.InitialiserMain2();

    EXPECT_TRUE(settingsBeforeTree);
    ASSERT_TRUE(GUserSettings());
    // StepsRun lists the steps in the order they ran. An online first start runs all ten, from the
    // settings to the usage report.
    EXPECT_EQ(phase.StepsRun(),
              (QStringList{"InitializeUserSettings", "RefreshDefaultTreatments",
                           "ConvertToVersion340", "UploadOffLineUserFeeds", "InitTreatments",
                           "BootTvAllFromStablesXMLFile", "ManageAutomaticBackup",
                           "SetHorseAndStableControlVisibility", "ShowLynvaleOverview", "PostUsageReport"}));
    // Only three steps reach the main window, and the backup is called with 0.
    EXPECT_EQ(Main.Calls, (QStringList{"BootTvAllFromStablesXMLFile", "ManageAutomaticBackup 0",
                                       "SetHorseAndStableControlVisibility"}));
    // No folder the program does not use: the documents folder gets no "Save".
    EXPECT_FALSE(QFileInfo::exists(TPreferences::DefaultSaveDirectory()));
    // The server's text, stored in UTF-8.
    QByteArray sample = ReadFileBytes(TDevServerProcess::DataFolder() + "/resources/general/DefaultTreatments.xml");
    // The server's file may start with a three-byte marker that the stored copy lacks, so it is
    // removed before the byte comparison.
    if (sample.startsWith("\xEF\xBB\xBF"))
        sample.remove(0, 3);
    EXPECT_EQ(ReadFileBytes(TreatmentsCopy()), sample);
    // On a successful start, the overview is the only message shown.
    ASSERT_EQ(Notifier.Messages, QStringList{LynvaleOverviewText(Main)});
    // The server got the body exactly as built.
    EXPECT_EQ(ReadFileBytes(RawUsageFolder() + "1.body"), UsageReportBody(2, 5, GFeedCollection()->UserFeedCount()));
    // A successful start keeps the server online and records no end code.
    EXPECT_TRUE(ServerOnline());
    EXPECT_TRUE(EndCodes.isEmpty());
}

TEST_F(SecondStartupPhaseTest, UsageReportBodyIsByteForByte)
{
    // The body is compared byte for byte: a three-byte prefix, the JSON with its " : " spacing,
    // then CRLF.
    EXPECT_EQ(UsageReportBody(2, 5, 3),
              QByteArray("\xEF\xBB\xBF{\"version\" : \"3.50-7\",\"StableCount\" : 2,\"HorseCount\" : 5,"
                         "\"UserFeedCount\" : 3}\r\n"));
}

TEST_F(SecondStartupPhaseTest, FailedUsageReportIsShownAndNothingElseChanges)
{
    TSecondStartupPhase phase(Main);
    {
        // A server that answers 500 with its reason.
        TScriptedHttpPeer peer;
        // The peer answers every request with status 500 and a plain-text reason.
        peer.Answer = TScriptedHttpPeer::HttpAnswer(500, "store is full", "text/plain");
        TDevServerProcess::PointClientAt(peer.Port());
        const QString base = ServerBaseURL();
        phase.PostUsageReport();
        Server->UseForClient();
        ASSERT_EQ(Notifier.Messages.size(), 1);
        ASSERT_EQ(peer.Requests.size(), 1);
        const QByteArray request = peer.Requests[0];
        // The head runs up to the blank line and keeps the last header's CRLF, so the content-type
        // line can be matched with CRLF on both sides. It is lowercased so header case does not
        // matter.
        const QByteArray head = request.left(request.indexOf("\r\n\r\n") + 2);
        EXPECT_TRUE(request.startsWith("POST /use_log/add/1002/")) << request.toStdString();
        EXPECT_TRUE(head.toLower().contains("\r\ncontent-type: application/json\r\n")) << head.toStdString();
        // The address carries a fresh token on each call: the one sent is named.
        const QString url = base + QString::fromUtf8(request.mid(6, request.indexOf(' ', 5) - 6));
        // The message is the head, the status 500, the URL, then the server's reason on the status
        // line.
        EXPECT_EQ(Notifier.Messages[0].toStdString(),
                  (UsageHead() + QStringLiteral("500\r\nURL = ") + url + QStringLiteral("\r\n ")
                   + T("StatusTxt") + QStringLiteral(" = store is full"))
                      .toStdString());
        EXPECT_TRUE(ServerOnline());
    }

    // A time-out of the stand-in: the head, then the error; no retry. The report waits
    // 15 s for its answer (1.5 s here), not the plain calls' minute (6 s here).
    Notifier.Messages.clear();
    // Counting before the call lets the difference show that exactly one report was sent.
    const int before = Requests(QStringLiteral("/use_log/add/"));
    // The injected delay of 3000 on the report path outlasts the report's scaled wait, so the
    // report times out.
    SetHttpTimeScale(0.1);
    ASSERT_TRUE(Server->AddFault(QStringLiteral("use_log/add/:1:delay=3000")));
    phase.PostUsageReport();
    // The scale is restored before the counting probe below, so that probe gets the normal wait.
    SetHttpTimeScale(1.0);
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].startsWith(UsageHead() + QStringLiteral("\r\n"))) << Notifier.Messages[0].toStdString();
    // Something follows the head and the line break: the error text of the time-out.
    EXPECT_GT(Notifier.Messages[0].size(), (UsageHead() + QStringLiteral("\r\n")).size());
    EXPECT_EQ(Requests(QStringLiteral("/use_log/add/")) - before, 1);
    EXPECT_TRUE(ServerOnline());
}

// Offline, nothing is requested and the treatment refresh and usage report are skipped, but the
// tree is still booted and the overview shown.
TEST_F(SecondStartupPhaseTest, OfflineStartSendsNothingAndStillShowsTheOverview)
{
    SetServerOnline(false);
    const int before = Requests();
    TSecondStartupPhase phase(Main);
    phase.InitialiserMain2();
    EXPECT_EQ(Requests(), before) << Server->LogLines().join(u'\n').toStdString();
    EXPECT_EQ(Notifier.Messages, QStringList{LynvaleOverviewText(Main)});
    EXPECT_FALSE(phase.StepsRun().contains("PostUsageReport"));
    EXPECT_FALSE(phase.StepsRun().contains("RefreshDefaultTreatments"));
    EXPECT_TRUE(Main.Calls.contains("BootTvAllFromStablesXMLFile"));
}

TEST_F(SecondStartupPhaseTest, FailedOrGarbledTreatmentsKeepTheCopy)
{
    // A known copy is rewritten before each fault. A 500, a slow answer or an unreadable body each
    // make the refresh return false and leave these bytes unchanged.
    const QByteArray copy = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<Treatments><Country/></Treatments>\r\n";
    SetHttpTimeScale(0.005); // the plain call's minute: 300 ms
    for (const char* fault : {":1:status=500", ":1:delay=3000", ":1:badbody"}) {
        WriteFileBytes(TreatmentsCopy(), copy);
        ASSERT_TRUE(Server->AddFault(QStringLiteral("resources/general/DefaultTreatments.xml") + fault));
        EXPECT_FALSE(RefreshDefaultTreatments()) << fault;
        EXPECT_EQ(ReadFileBytes(TreatmentsCopy()), copy) << fault;
        // Faults are cleared each round, so every round sees only its own fault.
        ASSERT_TRUE(Server->ClearFaults());
    }
    SetHttpTimeScale(1.0);
    // With no fault and the normal time scale, the refresh succeeds and replaces the copy.
    EXPECT_TRUE(RefreshDefaultTreatments());
    EXPECT_NE(ReadFileBytes(TreatmentsCopy()), copy);
}

// An unreadable settings file is renamed with "_Error" appended and keeps its bytes, the message
// ends with that new name, and the defaults written in its place load without an exception.
TEST_F(SecondStartupPhaseTest, DamagedSettingsAreSetAsideAndDefaultsWritten)
{
    const QString file = TUserSettings::DefaultFileName();
    WriteFileBytes(file, KSettingsDamaged);
    TSecondStartupPhase phase(Main);
    phase.InitializeUserSettings();
    ASSERT_EQ(Notifier.Messages.size(), 1);
    EXPECT_TRUE(Notifier.Messages[0].endsWith(file + QStringLiteral("_Error"))) << Notifier.Messages[0].toStdString();
    EXPECT_EQ(ReadFileBytes(file + QStringLiteral("_Error")), KSettingsDamaged);
    ASSERT_TRUE(GUserSettings());
    TUserSettings reread;
    EXPECT_NO_THROW(reread.LoadFromFile(file));
}

TEST_F(SecondStartupPhaseTest, OverviewLinesFollowTheRegister)
{
    Main.StableCountValue = 0;
    Main.HorseCountValue = 0;
    // The header is the program name, the version with its first letter lowercased, the build,
    // then the user with ID, then a blank line.
    const QString head = T("LynvaleTxt") + QStringLiteral(" ") + TranslateTextLowerFirst(QStringLiteral("VersionTxt"))
                         + QStringLiteral(" 3.50 - build 07\r\nAnn Rider ID [1002]\r\n\r\n");
    const QString feeds = QStringLiteral("0 ") + T("UserDefinedFeedsTxt") + QStringLiteral(" 0 ") + T("GuarantyFeedsTxt");
    EXPECT_EQ(LynvaleOverviewText(Main), head + QStringLiteral("0 ") + TranslateNoun(QStringLiteral("StablesTxt")) + QStringLiteral(" 0 ")
                                             + T("HorsesTxt") + QStringLiteral("\r\n\r\n") + feeds + QStringLiteral("\r\n"));

    // Feed lists with a count of 0 get no line, so only the global and quick counts appear, each
    // as a translated noun after its number.
    Main.FeedListCounts = {{KFeedListGlobal, 2}, {KFeedListFeedMix, 0}, {KFeedListQuick, 1}};
    GUserBreeds() = std::make_unique<TBreeds>();
    // One user breed takes the singular noun "BreedTxt", and two take "BreedsTxt".
    GUserBreeds()->AddBreed(TBreed::CreateUserDefined(QStringLiteral("Fjord cross"), -1));
    QStringList lines = LynvaleOverviewText(Main).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(7), (QStringList{QStringLiteral("2 ") + TranslateNoun(QStringLiteral("FeedListsTxt")),
                                         QStringLiteral("1 ") + TranslateNoun(QStringLiteral("QuickFeedListTxt")),
                                         QStringLiteral("1 ") + TranslateNoun(QStringLiteral("FavouriteTxt")) + u' '
                                             + TranslateNoun(QStringLiteral("BreedTxt"))}));
    GUserBreeds()->AddBreed(TBreed::CreateUserDefined(QStringLiteral("Pony cross"), -2));
    lines = LynvaleOverviewText(Main).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.last(), QStringLiteral("2 ") + TranslateNoun(QStringLiteral("FavouriteTxt")) + u' '
                                + TranslateNoun(QStringLiteral("BreedsTxt")));
}

// Accepting the update stops the phase with end code 0, opens the installer URL and shows the exit
// message. Nothing else reaches the main window or the server.
TEST_F(SecondStartupPhaseTest, AcceptedUpdateOpensTheInstallerAndStopsThePhase)
{
    SetNewVersionAvailable(true);
    Main.UpdateAccepted = true;
    const int before = Requests();
    TSecondStartupPhase phase(Main);
    phase.InitialiserMain2();
    EXPECT_TRUE(phase.Stopped());
    EXPECT_EQ(EndCodes, QList<int>{0});
    ASSERT_EQ(Desktop.Opened.size(), 1);
    EXPECT_EQ(Desktop.Opened[0].toString(), InstallerURL());
    EXPECT_TRUE(InstallerURL().endsWith(QStringLiteral("/install/installlnv3.exe")));
    EXPECT_EQ(Notifier.Messages,
              QStringList{T("LynvaleTerminatesTxt") + u'\r' + T("DownloadNewVersionTxt")});
    // No registration, backup or report after the update was taken.
    EXPECT_EQ(Main.Calls, QStringList{"ShowProgramUpdateWindow"});
    EXPECT_EQ(Requests(), before);
}

// Declining the update shows the update window first and then runs the rest of the phase as usual.
TEST_F(SecondStartupPhaseTest, DeclinedUpdateGoesOn)
{
    SetNewVersionAvailable(true);
    Main.UpdateAccepted = false;
    TSecondStartupPhase phase(Main);
    phase.InitialiserMain2();
    EXPECT_FALSE(phase.Stopped());
    EXPECT_TRUE(EndCodes.isEmpty());
    EXPECT_TRUE(Desktop.Opened.isEmpty());
    EXPECT_EQ(Main.Calls.first(), QStringLiteral("ShowProgramUpdateWindow"));
    EXPECT_TRUE(Main.Calls.contains("BootTvAllFromStablesXMLFile"));
    EXPECT_TRUE(phase.StepsRun().contains("PostUsageReport"));
}

// The upload steps are replaced with recorders. The conversion returns ends, which tells the phase
// whether the program must stop.
TEST_F(SecondStartupPhaseTest, FeedMovesRunOnlineOnlyAndAConversionThatEndsStopsThePhase)
{
    QStringList moves;
    TSecondStartupPhase::TFeedUploadSteps steps;
    bool ends = false;
    steps.ConvertToVersion340 = [&] {
        moves << QStringLiteral("convert");
        return ends;
    };
    steps.UploadOffLineUserFeeds = [&] { moves << QStringLiteral("upload"); };

    // While offline, BootAsVersion3 runs neither the conversion nor the upload.
    SetServerOnline(false);
    {
        TSecondStartupPhase phase(Main);
        phase.SetFeedUploadSteps(steps);
        phase.BootAsVersion3();
    }
    EXPECT_TRUE(moves.isEmpty());

    SetServerOnline(true);
    {
        TSecondStartupPhase phase(Main);
        phase.SetFeedUploadSteps(steps);
        phase.BootAsVersion3();
        EXPECT_FALSE(phase.Stopped());
    }
    // Online, both run, conversion first.
    EXPECT_EQ(moves, (QStringList{"convert", "upload"}));

    // A conversion that asked for the end: no tree, no backup, no usage report.
    moves.clear();
    ends = true;
    Main.Calls.clear();
    // When the conversion asks for the end, the phase stops right after it: the step list ends
    // there and no main-window call is made.
    TSecondStartupPhase phase(Main);
    phase.SetFeedUploadSteps(steps);
    phase.InitialiserMain2();
    EXPECT_TRUE(phase.Stopped());
    EXPECT_EQ(moves, QStringList{"convert"});
    EXPECT_TRUE(Main.Calls.isEmpty()) << Main.Calls.join(u'|').toStdString();
    EXPECT_FALSE(phase.StepsRun().contains(QStringLiteral("PostUsageReport")));
    EXPECT_EQ(phase.StepsRun().constLast(), QStringLiteral("ConvertToVersion340"));
}
