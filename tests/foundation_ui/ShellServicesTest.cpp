// The shell's services as the lower libraries see them: stand-alone answers, a
// registered shell, and the globals of the main window.
#include "common/RecordingShellServices.h"
#include "common/DevServer.h"
#include "foundation/core/ShellServices.h"
#include "foundation/server/uServerAddresses.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(ShellServices, StandAloneAnswersWithoutAShell)
{
    ResetShellServices();
    IShellServices& services = ShellServices();
    EXPECT_EQ(services.MainForm(), nullptr);
    EXPECT_FALSE(StartedOnline());
    EXPECT_FALSE(VarnholdUpdateDone());
    EXPECT_TRUE(GGuarantyFeedListName().isEmpty());
}

TEST(ShellServices, RegisteredShellAnswersUntilItGoes)
{
    {
        TRecordingShellServices shell;
        QWidget* main = shell.MakeMainForm(1500);
        EXPECT_EQ(ShellServices().MainForm(), main);
        SetStartedOnline(true);
        SetVarnholdUpdateDone(true);
    }
    EXPECT_EQ(ShellServices().MainForm(), nullptr);
    EXPECT_FALSE(StartedOnline());
    EXPECT_FALSE(VarnholdUpdateDone());
}

TEST(ShellServices, GuarantyFeedListNameOfTheCountry)
{
    const struct {
        int Country;
        const char* Name;
    } cases[] = {
        {31, "Garantie voeders"},    {33, "Aliments certifiés"},    {44, "UK Ireland Guaranty Feeds"},
        {353, "UK Ireland Guaranty Feeds"}, {45, "Danmarkslisten"}, {46, "Sverigelistan"},
        {47, "Norgeslisten"},        {49, "Deutsche Futtermittel"}, {358, "Rehut"},
        // Countries without a list of their own here, whatever the country table says.
        {1, "Guaranty Feeds"},       {34, "Guaranty Feeds"},        {420, "Guaranty Feeds"},
        {0, "Guaranty Feeds"},
    };
    for (const auto& c : cases) {
        SetGuarantyFeedListName(c.Country);
        EXPECT_EQ(GGuarantyFeedListName(), QString::fromUtf8(c.Name)) << c.Country;
    }
    ResetShellServices();
}

TEST(ShellServices, StandAloneHttpClientReachesTheServer)
{
    ResetShellServices();
    TDevServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    server.UseForClient();
    const THttpResult ping = ShellServices().VarnholdhttpNet().Get(PingURL());
    EXPECT_EQ(ping.Status, 200);
    EXPECT_TRUE(server.WaitForLogLine(QStringLiteral("GET /api/ping/")));
    const THttpResult missing = ShellServices().VarnholdhttpNet().Get(server.BaseUrl() + QStringLiteral("no/such/"));
    EXPECT_EQ(missing.Status, 404);
}

TEST(ShellServices, RecordingClientAnswersFromItsScriptFirst)
{
    TRecordingShellServices shell;
    shell.Http.Answer(503);
    shell.Http.Answer(-1);
    IHttpClient& client = ShellServices().VarnholdhttpNet();
    EXPECT_EQ(client.Get(QStringLiteral("http://127.0.0.1:9/a")).Status, 503);
    const THttpResult failed = client.Get(QStringLiteral("http://127.0.0.1:9/b"));
    EXPECT_EQ(failed.Status, -1);
    EXPECT_FALSE(failed.Answered());
    EXPECT_EQ(shell.Http.Urls, (QStringList{QStringLiteral("http://127.0.0.1:9/a"), QStringLiteral("http://127.0.0.1:9/b")}));
    EXPECT_EQ(shell.Http.Requests.first().Method, QByteArray("GET"));
    EXPECT_EQ(shell.Http.Requests.first().Timeouts.ResponseMs, DefaultHttpTimeouts().ResponseMs);
}
