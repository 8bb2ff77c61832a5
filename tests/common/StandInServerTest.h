#pragma once
// A test fixture with one stand-in server for the whole suite: each test finds it
// running, the program's addresses pointed at it and no faults scripted. Fixtures that
// need more set-up override SetUp, call this one first and stop on a fatal failure.

#include "common/DevServer.h"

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
