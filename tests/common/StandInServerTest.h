#pragma once
// A test fixture with one stand-in server for the whole suite: each test finds it
// running, the program's addresses pointed at it and no faults scripted. Fixtures that
// need more set-up override SetUp, call this one first and stop on a fatal failure.

#include "common/DevServer.h"
#include "foundation/server/LynvaleHttp.h"
#include "foundation/server/uServerBase.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/settings/PreferencesObj.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

// The stand-in's sample user 1001 (its backups and most of its web horses).
constexpr int KSampleUser = 1001;

class TStandInServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Server = std::make_unique<TDevServerProcess>();
        ASSERT_TRUE(Server->Start()) << Server->Error().toStdString();
    }
    static void TearDownTestSuite() { Server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(Server && Server->Running());
        Server->UseForClient();
        ASSERT_TRUE(Server->ClearFaults());
    }
    void TearDown() override { TDevServerProcess::RestoreClient(); }

    static inline std::unique_ptr<TDevServerProcess> Server;
};

// A test of one user's data against the stand-in: the data root's user-data and temp
// folders made, the user set, the program offline until the test goes online, and no
// waits between retries. The deriving fixture holds the data root (TTempDataRoot).
class TUserStandInTest : public TStandInServerTest {
protected:
    explicit TUserStandInTest(int User = KSampleUser) : FUser(User) {}

    void SetUp() override
    {
        TStandInServerTest::SetUp();
        if (HasFatalFailure())
            return;
        QDir().mkpath(TPreferences::UserDataFolder());
        QDir().mkpath(TPreferences::TempFolder());
        UserAccount().UserID = FUser;
        SetServerOnline(false);
        SetHttpWaitHook([](int) {});
    }
    void TearDown() override
    {
        SetHttpWaitHook({});
        SetHttpTimeScale(1);
        TStandInServerTest::TearDown();
    }

private:
    int FUser;
};
