// The web-horse calls against the stand-in server: counts, overview, fetching a horse
// and the consultant hand-over, with the server's faults.
#include "common/StandInServerTest.h"
#include "EnglishTexts.h"

#include "nutrition/feeds/FeedCollObj.h"
#include "foundation/settings/PreferencesObj.h"
#include "common/RecordingNotifier.h"
#include "common/TempDataRoot.h"
#include "common/TestFiles.h"
#include "foundation/settings/UserAccount.h"
#include "register/horse/uHorse.h"
#include "foundation/settings/uLogs.h"
#include "foundation/server/uServerCall.h"
#include "shell/webhorse/uWebHorse.h"
#include "shell/webhorse/uWebHorseServer.h"

#include <QFile>

namespace {

constexpr int WebHorseUser = 1001;

class WebHorseServerTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        ASSERT_TRUE(FRoot.IsValid());
        UserAccount().UserID = WebHorseUser;
        ClearProgramLog();
        UseEnglishTexts();
    }
    void TearDown() override
    {
        ClearProgramLog();
        TStandInServerTest::TearDown();
    }
    static std::pair<int, int> Counts()
    {
        int total = -1, fresh = -1;
        GetVarnholdJSONWebHorseCount(WebHorseUser, total, fresh);
        return {total, fresh};
    }

    TTempDataRoot FRoot;
};

TEST_F(WebHorseServerTest, CountsComeFromTheServerAndFailuresOnlyReachTheLog)
{
    EXPECT_EQ(Counts(), std::make_pair(8, 6));
    EXPECT_TRUE(ProgramLogLines().isEmpty());

    ASSERT_TRUE(Server->AddFault("api/webhorse/count/:1:status=404"));
    EXPECT_EQ(Counts(), std::make_pair(0, 0));
    ASSERT_EQ(ProgramLogLines().size(), 1);
    EXPECT_TRUE(ProgramLogLines().first().contains(
        QStringLiteral("GetVarnholdJSONWebHorseCount failed. UserID=1001 StatusCode=404 URL=")
        + Server->BaseUrl() + QStringLiteral("api/webhorse/count/")));

    ASSERT_TRUE(Server->AddFault("api/webhorse/count/:1:badbody"));
    EXPECT_EQ(Counts(), std::make_pair(0, 0));
    ASSERT_EQ(ProgramLogLines().size(), 2);
    EXPECT_TRUE(ProgramLogLines().last().contains(
        QStringLiteral("GetVarnholdJSONWebHorseCount exception. UserID=1001 Error=Invalid JSON response.")));
}

TEST_F(WebHorseServerTest, TheOverviewLoadsAndItsFailuresLeaveAnEmptyList)
{
    TWebHorseInfoCollection horses;
    EXPECT_TRUE(horses.GetAndPrepareHorseData(WebHorseUser));
    ASSERT_EQ(horses.Count(), 8);
    EXPECT_EQ(ReadFileBytes(TPreferences::TempFolder() + QStringLiteral("JSONWebHorseOverview.txt")),
              horses.FJsonHorses.toUtf8());
    int handled = 0;
    for (const auto& [key, info] : horses.Records()) {
        EXPECT_TRUE(info->CreateDate.isValid()) << info->ID.toStdString();
        EXPECT_FALSE(info->Region.contains(u':'));
        handled += info->IsUnhandled() ? 0 : 1;
    }
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(horses.GetWebHorseName(Server->WebHorseID(QStringLiteral("WH-1001-01")).toLower()), QStringLiteral("Bella"));

    // One message each: what was not fetched and why, in the user's words (no parser
    // text); the list shown stays when there is one.
    EXPECT_EQ(horses.UnhandledCount(), 6);
    struct TFault {
        const char* Fault;
        QString Reason;
    };
    for (const TFault& fault : {TFault{"status=500", ServerStatusReasonText(500) + u'.'},
                                TFault{"status=403", ServerStatusReasonText(403) + u'.'},
                                TFault{"badbody", T("ServerAnswerUnreadableTxt")}}) {
        SCOPED_TRACE(fault.Fault);
        ASSERT_TRUE(Server->AddFault(QStringLiteral("api/webhorse/list/:1:") + QLatin1String(fault.Fault)));
        TRecordingNotifier notifier;
        TWebHorseInfoCollection failed;
        EXPECT_FALSE(failed.GetAndPrepareHorseData(WebHorseUser, true));
        EXPECT_EQ(failed.Count(), 0);
        ASSERT_EQ(notifier.Messages.size(), 1);
        EXPECT_EQ(notifier.Messages.first(), T("WebHorseOverviewNotFetchedTxt") + QStringLiteral("\r\n") + fault.Reason
                                                 + QStringLiteral("\r\n") + T("WebHorseListShownKeptTxt"));
    }
}

TEST_F(WebHorseServerTest, AWebHorseIsFetchedAsAHorseOrLeftOut)
{
    GFeedCollection() = std::make_shared<TFeedCollection>();
    auto horse = GetWebHorseFromServer(Server->WebHorseID(QStringLiteral("WH-1001-02")), true, QStringLiteral("Storm"));
    ASSERT_NE(horse, nullptr);
    EXPECT_EQ(horse->Name(), QStringLiteral("Storm"));
    EXPECT_EQ(horse->WebHorseVarnholdID, Server->WebHorseID(QStringLiteral("WH-1001-02")));
    QStringList analyses;
    horse->GetWebHorseFiles(QStringLiteral(".xml"), analyses);
    EXPECT_FALSE(analyses.isEmpty());

    // An unknown horse and another status are left out without a message.
    EXPECT_EQ(GetWebHorseFromServer(QStringLiteral("WH-0000-00"), true, QStringLiteral("None")), nullptr);
    ASSERT_TRUE(Server->AddFault("api/webhorse/get/:1:status=500"));
    EXPECT_EQ(GetWebHorseFromServer(Server->WebHorseID(QStringLiteral("WH-1001-02")), true, QStringLiteral("Storm")), nullptr);

    // A cut document is reported with the fetch-error message.
    ASSERT_TRUE(Server->AddFault("api/webhorse/get/:1:badbody"));
    TRecordingNotifier notifier;
    EXPECT_EQ(GetWebHorseFromServer(Server->WebHorseID(QStringLiteral("WH-1001-02")), true, QStringLiteral("Storm")), nullptr);
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().startsWith(
        QStringLiteral("Storm:\r\n") + T("ErrorLoadingWebHorseTxt") + QStringLiteral("\r\nID = ")
        + Server->WebHorseID(QStringLiteral("WH-1001-02")) + QStringLiteral("\r\n")))
        << notifier.Messages.first().toStdString();
    GFeedCollection().reset();
}

TEST_F(WebHorseServerTest, TakingOverAndGivingBackChangeTheServersCounts)
{
    THorse horse;
    horse.SetName(QStringLiteral("Bella"));
    horse.WebHorseVarnholdID = Server->WebHorseID(QStringLiteral("WH-1001-01"));
    ASSERT_TRUE(PostWebHorseConsultant(horse, false));
    EXPECT_EQ(Counts(), std::make_pair(8, 5));
    TWebHorseInfoCollection horses;
    horses.GetAndPrepareHorseData(WebHorseUser);
    for (const auto& [key, info] : horses.Records())
        if (info->ID == horse.WebHorseVarnholdID) {
            EXPECT_FALSE(info->Consultant.isEmpty());
            EXPECT_TRUE(info->HandledDate.isValid());
        }
    ASSERT_TRUE(PostWebHorseConsultant(horse, true));
    EXPECT_EQ(Counts(), std::make_pair(8, 6));

    ASSERT_TRUE(Server->AddFault("api/webhorse/update_consultant/:1:status=500"));
    TRecordingNotifier notifier;
    EXPECT_FALSE(PostWebHorseConsultant(horse, false));
    ASSERT_EQ(notifier.Messages.size(), 1);
    EXPECT_TRUE(notifier.Messages.first().startsWith(T("HorseTxt") + QStringLiteral(" Bella: ") + T("ServerDidNotReceiveDataTxt") + QStringLiteral("\r\n\r\n500\r\n\r\n")));
    EXPECT_EQ(Counts(), std::make_pair(8, 6));

    // The program sends its user's token: another user cannot take the horse over.
    UserAccount().UserID = 1003;
    EXPECT_FALSE(PostWebHorseConsultant(horse, false));
    UserAccount().UserID = WebHorseUser;
    EXPECT_EQ(Counts(), std::make_pair(8, 6));
    EXPECT_EQ(notifier.Messages.size(), 2);
    notifier.Messages.clear();

    // An unknown horse is refused by the server.
    horse.WebHorseVarnholdID = QStringLiteral("WH-9999-99");
    EXPECT_FALSE(PostWebHorseConsultant(horse, false));
    EXPECT_EQ(notifier.Messages.size(), 1);
}

} // namespace
