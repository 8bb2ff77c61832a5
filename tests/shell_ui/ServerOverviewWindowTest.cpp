// The server overview window against a seeded stand-in: items carry type and IDs, a
// double-click finds its item again after the rebuild and fills the report.
#include "common/DevServer.h"
#include "common/RecordingMainWindowServices.h"
#include "common/RecordingMobilePageBuilder.h"
#include "common/RecordingNotifier.h"
#include "common/ServerOverviewSeed.h"
#include "common/ui/ShotSupport.h"
#include "common/TempDataRoot.h"
#include "shell/ui/overview/uServerOverview.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class ServerOverviewWindowTest : public TServerOverviewSeededTest {
protected:
    static void DoubleClick(QTreeWidget* Tree, QTreeWidgetItem* Item)
    {
        Tree->scrollToItem(Item);
        const QPoint at = Tree->visualItemRect(Item).center();
        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

};

TEST_F(ServerOverviewWindowTest, TreeItemsCarryIDsAndADoubleClickReports)
{
    TfrmServerOverview window;
    window.show();
    EXPECT_EQ(window.tvServerStables->topLevelItemCount(), 0);
    QTest::mouseClick(window.btnUpdateTree, Qt::LeftButton);
    ASSERT_EQ(window.tvServerStables->topLevelItemCount(), 1);
    QTreeWidgetItem* root = window.tvServerStables->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("ServerTree"));
    ASSERT_EQ(root->childCount(), 2);
    QTreeWidgetItem* mix = root->child(0)->child(0)->child(1);
    ASSERT_TRUE(mix);
    const TServerNodePath path = TfrmServerOverview::ItemPath(mix);
    EXPECT_EQ(path.NodeType, snRation);
    EXPECT_EQ(path.StableID, Seed.North->ServerID());
    EXPECT_EQ(path.HorseID, Seed.Bella->ServerID());
    EXPECT_EQ(path.RationID, Seed.OBriensMixID);
    EXPECT_TRUE(mix->isExpanded() || mix->childCount() == 0);
    EXPECT_TRUE(root->child(0)->child(0)->isExpanded());

    DoubleClick(window.tvServerStables, mix);
    // The old items went with the rebuild; the same node is selected again.
    QTreeWidgetItem* again = window.tvServerStables->currentItem();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(0), QStringLiteral("O'Brien's mix 05/03/2025 id = %1").arg(Seed.OBriensMixID));
    EXPECT_TRUE(window.meReport->toPlainText().contains(QStringLiteral("'O''Brien''s mix' 05/03/2025")));
    SaveShot(window, QStringLiteral("server_overview_ration"));

    // The root only clears the report.
    DoubleClick(window.tvServerStables, window.tvServerStables->topLevelItem(0));
    EXPECT_TRUE(window.meReport->toPlainText().isEmpty());
    EXPECT_EQ(window.tvServerStables->topLevelItem(0)->childCount(), 2);

    DoubleClick(window.tvServerStables, window.tvServerStables->topLevelItem(0)->child(0));
    EXPECT_TRUE(window.meReport->toPlainText().startsWith(QStringLiteral("North Yard  id = ")));
    ASSERT_TRUE(window.SelectedMobileStable());
    EXPECT_EQ(window.SelectedMobileStable()->Name(), QStringLiteral("North Yard"));
    SaveShot(window, QStringLiteral("server_overview_stable"));
}

TEST_F(ServerOverviewWindowTest, DeleteAllLeavesTheRootAlone)
{
    TfrmServerOverview window;
    window.show();
    window.UpdateTVServerStables();
    Notifier.Answers << TDialogAnswer::Yes;
    QTest::mouseClick(window.btnDeleteAllServerData, Qt::LeftButton);
    ASSERT_EQ(window.tvServerStables->topLevelItemCount(), 1);
    EXPECT_EQ(window.tvServerStables->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(Seed.North->ServerID(), 0);
    EXPECT_EQ(Seed.Bella->ServerID(), 0);
}

}
