// The HTTP layer with a window on screen: clicks during a request or a wait are held back.
#include "foundation/server/LynvaleHttp.h"
#include "common/ScriptedHttpPeer.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class HttpLayer : public ::testing::Test {
protected:
    void SetUp() override { SetHttpTimeScale(0.02); } // answer time-out 300 ms
    void TearDown() override
    {
        SetHttpTimeScale(1.0);
        SetHttpWaitHook(nullptr);
    }
    TScriptedHttpPeer Peer;
};

} // namespace

TEST_F(HttpLayer, AClickDuringARequestOrAWaitDoesNotReachTheWindow)
{
    QPushButton button("Save");
    button.resize(120, 40);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    int clicksDuringCall = 0;
    bool inCall = false;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (inCall)
            ++clicksDuringCall;
    });
    auto clickSoon = [&] {
        QTimer::singleShot(30, &button, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
    };

    Peer.Script({TScriptedHttpPeer::TAction::Hang});
    clickSoon();
    inCall = true;
    const THttpResult r = HttpGet(Peer.BaseUrl() + "slow/");
    inCall = false;
    EXPECT_TRUE(r.TimedOut);

    clickSoon();
    inCall = true;
    HttpWait(5000); // 100 ms at this time scale
    inCall = false;
    EXPECT_EQ(clicksDuringCall, 0);
    EXPECT_FALSE(THttpInputBlocker::Active());

    int clicksAfter = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicksAfter; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicksAfter, 1);
}
