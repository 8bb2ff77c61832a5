// Testing an alternative server address against the stand-in server.
#include "shell/dialogs/ServerAddressTest.h"

#include "common/RecordingNotifier.h"
#include "EnglishTexts.h"
#include "foundation/core/ShellServices.h"
#include "common/StandInServerTest.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/server/uServerBase.h"

#include <QTcpServer>

#include <gtest/gtest.h>

class ServerAddressTestTest : public TStandInServerTest {
protected:
    void SetUp() override
    {
        TStandInServerTest::SetUp();
        // Starting online lets ExpectChoiceUntouched check that testing an address never takes the
        // program offline.
        SetStartedOnline(true);
        UseEnglishTexts();
    }
    // The choice and the online state, which a test must never change.
    void ExpectChoiceUntouched()
    {
        // Every test must leave the selector at 1 and the custom URL empty; testing an address
        // only reads them.
        EXPECT_EQ(ServerURLSelector(), 1);
        EXPECT_TRUE(CustomServerURL().isEmpty());
        EXPECT_TRUE(StartedOnline());
        EXPECT_TRUE(ServerOnline());
    }
    // Records each message the code under test shows, so a test can count them and check their
    // text.
    TRecordingNotifier Notifier;
};

TEST_F(ServerAddressTestTest, AnyAnswerCountsAndTheSlashIsAdded)
{
    QString address = Server->BaseUrl();
    address.chop(1);
    EXPECT_TRUE(TestServerAddress(address));
    EXPECT_EQ(address, Server->BaseUrl());
    // The probe is a GET of status/ under the tested address.
    EXPECT_TRUE(Server->WaitForLogLine(QStringLiteral("GET /status/")));
    ASSERT_EQ(Notifier.Messages.size(), 1);
    // The single message starts with the filled-in ServerAnsweredTxt and a CRLF; more text may
    // follow.
    EXPECT_TRUE(Notifier.Messages[0].startsWith(T("ServerAnsweredTxt").arg(address) + QStringLiteral("\r\n")));

    // A 404 is an answer too.
    ASSERT_TRUE(Server->AddFault(QStringLiteral("status/:1:status=404")));
    QString again = Server->BaseUrl();
    EXPECT_TRUE(TestServerAddress(again));
    ExpectChoiceUntouched();
}

TEST_F(ServerAddressTestTest, NoServerOrNoHttpAddressFails)
{
    // Listening and then closing frees a localhost port that nothing serves, so the connection
    // attempt is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 freePort = probe.serverPort();
    probe.close();
    const QString addresses[] = {QStringLiteral("http://127.0.0.1:%1").arg(freePort),
                                 QStringLiteral("file:///etc/"), QStringLiteral("not an address")};
    // The three addresses are a port with no server, a non-HTTP scheme and text that is no URL;
    // each must fail with exactly one message naming the address.
    for (QString address : addresses) {
        Notifier.Messages.clear();
        EXPECT_FALSE(TestServerAddress(address)) << address.toStdString();
        ASSERT_EQ(Notifier.Messages.size(), 1);
        EXPECT_TRUE(Notifier.Messages[0].startsWith(T("AlternativeServerTxt").arg(address)));
        EXPECT_TRUE(Notifier.Messages[0].contains(T("AddressWrongOrNoServerTxt")));
    }
    // An empty address fails as well; its messages are not checked.
    QString empty;
    EXPECT_FALSE(TestServerAddress(empty));
    ExpectChoiceUntouched();
}
