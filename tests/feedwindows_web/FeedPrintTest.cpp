// Printing a feed's analysis opens the information window with the feed's complete
// nutrient table, captioned with the feed's name as the user typed it.

#include "common/FeedWindowTestSupport.h"
#include "common/RecordingNotifier.h"
#include "feedwindows/FeedWindows.h"
#include "feedwindows/feedlist/frmFeedList.h"
#include "feedwindows/feedlist/FeedListCopyPage.h"
#include "feedwindows/feedlist/FeedListFeedPage.h"
#include "feedwindows/feedlist/FeedListNewFeedPage.h"
#include "feedwindows/feedlist/FeedListSummaryPage.h"
#include "foundation/ui/frmInfo_Child.h"
#include "nutrition/ui/uFeedTreeWidgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class FeedPrintTest : public FeedWindowTest {
protected:
    // Matching windows are gathered into QPointers before any is deleted. If deleting one also
    // deletes another, that pointer becomes null, and deleting null does nothing.
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TInfo_Child*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        FeedWindowTest::TearDown();
    }
    TRecordingNotifier Notifier{TDialogAnswer::Yes};
};

// Returns every top-level TInfo_Child that exists now, visible or not.
QList<TInfo_Child*> InfoWindows()
{
    QList<TInfo_Child*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* info = qobject_cast<TInfo_Child*>(w))
            windows << info;
    return windows;
}

} // namespace

// The feed is opened from the summary page's roughage tree and renamed in the name field without
// saving. Printing must then open one visible info window titled with the typed name.
TEST_F(FeedPrintTest, PrintOpensTheInformationWindow)
{
    QMdiArea area;
    InstallFeedWindows(area);
    auto list = MakeList(QStringLiteral("Own list"), {MyHaylage});
    list->ShowfrmFeedListInfo();
    TfrmFeedListInfo* w = AsFeedListWindow(FeedListWindows()->FeedListInfoOf(list.get()));
    ASSERT_NE(w, nullptr);
    QTreeWidgetItem* item = FindFeedNode(w->SummaryPage->tvRoughages, MyHaylage);
    ASSERT_NE(item, nullptr);
    w->SummaryPage->OpenFeedOfItem(item);
    w->FeedPage->edNewEditFeedName->setText(QStringLiteral("Haylage, first cut"));
    // No info window exists before the click, so the count after it comes from printing alone.
    ASSERT_TRUE(InfoWindows().isEmpty());

    w->FeedPage->btnEdFeedPrint->click();
    const QList<TInfo_Child*> windows = InfoWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("Haylage, first cut"));
    EXPECT_TRUE(windows[0]->isVisible());
    // The typed name has also reached the edited feed in the window's model.
    EXPECT_EQ(w->Model().EdFeed()->FeedName(), QStringLiteral("Haylage, first cut"));
    EXPECT_TRUE(Notifier.Messages.isEmpty());

    // The same teardown order as the other window tests: release the list, close the windows, then
    // flush deferred deletes.
    w->LetGoOfList();
    area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
