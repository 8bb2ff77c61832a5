/*
 * Drives the shared progress window from frmProgress() and the wait-for-start form through their
 * public members. The progress window stays one object until FreeProgressWindow destroys it. The
 * fixture frees it after each test, so log lines and visibility do not carry into the next test.
 * Model code reports through ProgressReporter(), which reaches the window only after
 * SetProgressReporter installs it, and freeing the window removes it again.
 */
#include "common/ui/PaintCounter.h"
#include "foundation/core/ProgressReporter.h"
#include "foundation/ui/uProgress.h"
#include "foundation/ui/uWaitForStartForm.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class ProgressWindow : public ::testing::Test {
protected:
    void TearDown() override { FreeProgressWindow(); }

    static QStringList LogLines()
    {
        QStringList lines;
        // Reads the log list from the top, so the first string is the newest entry.
        for (int i = 0; i < frmProgress().lbLogg->count(); ++i)
            lines << frmProgress().lbLogg->item(i)->text();
        return lines;
    }
};
} // namespace

TEST_F(ProgressWindow, InitShowsAFreshJobAndTheLogIsNumberedNewestFirst)
{
    TfrmProgress& w = frmProgress();
    // The finished job's log must not carry over into the next Init.
    w.Init("Old job");
    w.ReportLogg("left over");
    w.JobDone();

    w.Init("Loading stables");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Loading stables");
    EXPECT_TRUE(LogLines().isEmpty());
    EXPECT_FALSE(w.btnClose->isVisible());
    EXPECT_TRUE(w.ProgressBar1->isVisible());
    EXPECT_EQ(w.lblLogg->text(), TranslateText("ActionLogTxt"));
    EXPECT_EQ(w.btnClose->text(), TranslateText("CloseTxt"));

    w.ReportTask("North yard");
    w.ReportTask("South yard");
    w.ReportLogg("3 horses read");
    w.ReportTaskProgress("Balder");
    // ReportTask and ReportLogg both add numbered lines counting up from 1, newest on top.
    // ReportTaskProgress only changes its label, which is why there are three lines, not four.
    EXPECT_EQ(LogLines(), (QStringList{"3: 3 horses read", "2: South yard", "1: North yard"}));
    EXPECT_EQ(w.lblTask->text(), "South yard");
    EXPECT_EQ(w.lblTaskProgress->text(), "Balder");

    // InitProgressBar restarts the numbering, so the next line is 1 again although three lines
    // were logged.
    w.InitProgressBar();
    w.ReportLogg("again");
    EXPECT_EQ(LogLines().first(), "1: again");
}

TEST_F(ProgressWindow, BarFollowsReportsAndAValuePastTheMaximumShowsItFull)
{
    TfrmProgress& w = frmProgress();
    w.Init("Feeds");
    w.SetMax(10);
    w.ReportProgress(4);
    EXPECT_EQ(w.ProgressBar1->value(), 4);
    // A value of 25 against a maximum of 10 is shown as the maximum, not rejected.
    w.ReportProgress(25);
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->maximum());

    w.JobDone();
    EXPECT_TRUE(w.btnClose->isVisible());
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    // Setting a maximum after JobDone shows the bar again.
    w.SetMax(20);
    EXPECT_TRUE(w.ProgressBar1->isVisible());
    EXPECT_EQ(w.ProgressBar1->maximum(), 20);
}

TEST_F(ProgressWindow, CloseButtonAndCloseRequestOnlyHideTheWindow)
{
    TfrmProgress& w = frmProgress();
    w.Init("Export");
    w.JobDone();
    QTest::mouseClick(w.btnClose, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(ProgressWindowExists());

    w.Init("Export again");
    // close() reports the close as accepted, yet the window only hides, and frmProgress() keeps
    // returning the same object.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(&frmProgress(), &w);
}

TEST_F(ProgressWindow, ModelCodeReportsThroughTheInstalledReporter)
{
    // Without a reporter, reports go nowhere.
    ProgressReporter().ReportTask("nobody sees this");
    // Reporting with no reporter installed must not create the window.
    EXPECT_FALSE(ProgressWindowExists());

    SetProgressReporter(&frmProgress());
    ProgressReporter().Init("Backup");
    ProgressReporter().ReportTask("UserData.xml");
    EXPECT_EQ(LogLines(), QStringList{"1: UserData.xml"});
    ProgressReporter().HideProgress();
    EXPECT_FALSE(frmProgress().isVisible());

    // Freeing the window uninstalls it.
    FreeProgressWindow();
    // After the window is freed, ProgressReporter() returns something that is not a TfrmProgress.
    EXPECT_EQ(dynamic_cast<TfrmProgress*>(&ProgressReporter()), nullptr);
}


// A start-up reports every stable and horse: the window is painted at most once in 50 ms
// however fast the reports come, and shows the last of them when the job is done.
TEST_F(ProgressWindow, ReportsInQuickSuccessionRepaintAtMostEvery50Ms)
{
    TfrmProgress& w = frmProgress();
    w.Init("Reading stables");
    // Pending show and paint events are handled first, so the counter sees only paints caused by
    // the reports.
    QApplication::processEvents();
    TPaintCounter counter;
    w.lblTask->installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= 2000; ++i)
        w.ReportTask(QStringLiteral("Stable %1").arg(i));
    const qint64 elapsed = clock.elapsed();
    // Allows one paint per started 50 ms. For example, a loop taking 120 ms allows 120 / 50 + 1 =
    // 3 paints.
    EXPECT_LE(counter.Paints, elapsed / 50 + 1) << elapsed << " ms";
    w.JobDone();
    // JobDone must show the last task even if its repaint was held back.
    EXPECT_EQ(w.lblTask->text(), "Stable 2000");
    EXPECT_EQ(LogLines().first(), "2000: Stable 2000");
}

TEST(WaitWindow, ShowsTheDefaultTextOrTheGivenMessage)
{
    {
        TWaitForStartForm wait;
        wait.show();
        EXPECT_EQ(wait.lblWait->text(), "Please wait while Lynvale is loading");
        // The form has a fixed 276x109 size, and the label spans its full width.
        EXPECT_EQ(wait.size(), QSize(276, 109));
        EXPECT_EQ(wait.lblWait->width(), wait.width());
        EXPECT_EQ(wait.cursor().shape(), Qt::WaitCursor);
        EXPECT_TRUE(wait.windowFlags().testFlag(Qt::FramelessWindowHint));
    }
    TWaitForStartForm wait;
    // Message is set before show() and replaces the default text, so the form reads it when shown.
    wait.Message = "Fetching feeds";
    wait.show();
    EXPECT_EQ(wait.lblWait->text(), "Fetching feeds");
}
