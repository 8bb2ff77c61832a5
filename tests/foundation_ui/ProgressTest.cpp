#include "foundation/core/ProgressReporter.h"
#include "foundation/ui/uProgress.h"
#include "foundation/ui/uWaitForStartForm.h"
#include "foundation/translation/uTranslationOrganizor.h"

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
        for (int i = 0; i < frmProgress().lbLogg->count(); ++i)
            lines << frmProgress().lbLogg->item(i)->text();
        return lines;
    }
};
} // namespace

TEST_F(ProgressWindow, InitShowsAFreshJobAndTheLogIsNumberedNewestFirst)
{
    TfrmProgress& w = frmProgress();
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
    EXPECT_EQ(LogLines(), (QStringList{"3: 3 horses read", "2: South yard", "1: North yard"}));
    EXPECT_EQ(w.lblTask->text(), "South yard");
    EXPECT_EQ(w.lblTaskProgress->text(), "Balder");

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
    w.ReportProgress(25);
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->maximum());

    w.JobDone();
    EXPECT_TRUE(w.btnClose->isVisible());
    EXPECT_FALSE(w.ProgressBar1->isVisible());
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
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(&frmProgress(), &w);
}

TEST_F(ProgressWindow, ModelCodeReportsThroughTheInstalledReporter)
{
    // Without a reporter, reports go nowhere.
    ProgressReporter().ReportTask("nobody sees this");
    EXPECT_FALSE(ProgressWindowExists());

    SetProgressReporter(&frmProgress());
    ProgressReporter().Init("Backup");
    ProgressReporter().ReportTask("UserData.xml");
    EXPECT_EQ(LogLines(), QStringList{"1: UserData.xml"});
    ProgressReporter().HideProgress();
    EXPECT_FALSE(frmProgress().isVisible());

    // Freeing the window uninstalls it.
    FreeProgressWindow();
    EXPECT_EQ(dynamic_cast<TfrmProgress*>(&ProgressReporter()), nullptr);
}

TEST(WaitWindow, ShowsTheDefaultTextOrTheGivenMessage)
{
    {
        TWaitForStartForm wait;
        wait.show();
        EXPECT_EQ(wait.lblWait->text(), "Please wait while Lynvale is loading");
        EXPECT_EQ(wait.size(), QSize(276, 109));
        EXPECT_EQ(wait.lblWait->width(), wait.width());
        EXPECT_EQ(wait.cursor().shape(), Qt::WaitCursor);
        EXPECT_TRUE(wait.windowFlags().testFlag(Qt::FramelessWindowHint));
    }
    TWaitForStartForm wait;
    wait.Message = "Fetching feeds";
    wait.show();
    EXPECT_EQ(wait.lblWait->text(), "Fetching feeds");
}
