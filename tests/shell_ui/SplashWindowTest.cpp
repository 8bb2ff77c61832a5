// The splash window's labels: Start and Help run the second phase once, Help only with
// online help, Close ends the program without it.
#include "foundation/settings/uLogs.h"
#include "shell/ui/splash/frmSplash.h"

#include "foundation/core/ProgramEnd.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingNotifier.h"
#include "foundation/core/ShellServices.h"
#include "common/ui/ShotSupport.h"
#include "shell/startup/SplashPicture.h"
#include "common/TempDataRoot.h"
#include "foundation/settings/UserPreferences.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

class SplashWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Offline (the start state): no download.
        SetProgramEndHook([this](int code) { EndCodes << code; });
        MainForm.resize(300, 200);
    }
    TTempDataRoot Data;
    TRecordingNotifier Notifier;
    TRecordingMainWindowServices MainWindow;
    QWidget MainForm;
    QList<int> EndCodes;
};

TEST_F(SplashWindowTest, ADoubleClickOnStartRunsTheSecondPhaseOnce)
{
    // The cached picture of an earlier start is shown offline.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LYNVALE_SERVER_DATA_DIR "/resources/general/splash/splash.png"),
                            SplashCacheFile()));
    TfrmSplash splash(&MainForm);
    ASSERT_FALSE(splash.imgSplash->pixmap().isNull());
    EXPECT_EQ(splash.size(), QSize(805, 584));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(splash.lblStart->x(), 342);
    splash.show();
    EXPECT_EQ(MainForm.size(), QSize(795, 534));  // under the splash
    SaveShot(splash, QStringLiteral("splash"));

    QRect placed;
    MainWindow.OnInitialiserMain2 = [&] { placed = MainForm.geometry(); };
    QTest::mouseDClick(splash.lblStart, Qt::LeftButton);
    QTest::mouseClick(splash.lblWelcome, Qt::LeftButton);
    EXPECT_EQ(MainWindow.Count(QStringLiteral("InitialiserMain2")), 1);
    // The press that started is in the program log, with where it landed; none after it.
    const QStringList presses = ProgramLogLines().filter(QStringLiteral("Splash: press at"));
    ASSERT_EQ(presses.size(), 1);
    EXPECT_TRUE(presses[0].endsWith(QStringLiteral("on lblStart (the splash)"))) << presses[0].toStdString();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(placed, MainFormGeometry(QGuiApplication::primaryScreen()->size(), GUserPreferences()));
    EXPECT_TRUE(EndCodes.isEmpty());
}

// From the keyboard: Start has the focus when the splash shows, Return starts (once).
TEST_F(SplashWindowTest, ReturnOnStartRunsTheSecondPhase)
{
    TfrmSplash splash(&MainForm);
    splash.show();
    EXPECT_EQ(splash.focusWidget(), splash.lblStart);
    EXPECT_EQ(splash.lblStart->nextInFocusChain(), splash.lblHjelp);
    EXPECT_EQ(splash.lblHjelp->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(splash.lblStart, Qt::Key_Return);
    QTest::keyClick(splash.lblStart, Qt::Key_Return);
    EXPECT_EQ(MainWindow.Count(QStringLiteral("InitialiserMain2")), 1);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(EndCodes.isEmpty());
}

TEST_F(SplashWindowTest, HelpDoesNothingWithoutOnlineHelp)
{
    TfrmSplash splash(&MainForm);
    splash.show();
    QTest::mouseClick(splash.lblHjelp, Qt::LeftButton);
    EXPECT_TRUE(MainWindow.Calls.isEmpty());
    EXPECT_TRUE(splash.isVisible());

    SetOnlineHelpAvailable(true);
    QTest::mouseDClick(splash.lblHjelp, Qt::LeftButton);
    EXPECT_EQ(MainWindow.Calls, QStringList({"InitialiserMain2", "btnStartHelpClick"}));
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(SplashWindowTest, CloseEndsTheProgramWithoutTheSecondPhase)
{
    TfrmSplash splash(&MainForm);
    splash.show();
    QTest::mouseDClick(splash.lblClose, Qt::LeftButton);
    EXPECT_EQ(EndCodes, QList<int>{0});
    EXPECT_EQ(MainWindow.Count(QStringLiteral("InitialiserMain2")), 0);
    QTest::mouseClick(splash.lblStart, Qt::LeftButton);  // too late: the program is ending
    EXPECT_EQ(MainWindow.Count(QStringLiteral("InitialiserMain2")), 0);
}
