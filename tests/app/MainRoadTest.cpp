// The program's main road, as a user walks it: a mare opened from the tree, hay and a
// concentrate picked from her stable's feed list, their amounts typed, and what the ration covers shown in
// the coverage chart and the dry-matter gauge.

#include "common/ui/ProgramStartTest.h"
#include "common/RecordingNotifier.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/ShotSupport.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/frmHorseFeeding.h"
#include "horsewindows/horse/frmHorseNutrientGraphs.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/ui/uFeedTreeWidgets.h"
#include "register/draw/uNutrientCharts.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/stable/uStable.h"
#include "shell/tree/uMainTree.h"
#include "shell/tree/uObjectTree.h"
#include "shell/ui/main/frmMain.h"
#include "shell/ui/tree/tvAll.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// The first feed item of Tree whose name starts with Name, ignoring case.
QTreeWidgetItem* RoadFeedItem(QTreeWidget* Tree, const QString& Name)
{
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if (IsFeedNode(*it) && (*it)->text(0).startsWith(Name, Qt::CaseInsensitive))
            return *it;
    return nullptr;
}

void RoadDoubleClick(QAbstractItemView* View, const QModelIndex& Index)
{
    View->scrollTo(Index);
    const QPoint at = View->visualRect(Index).center();
    QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(View->viewport(), Qt::LeftButton, {}, at);
}

// Types Kilo into the amount cell of Row and ends it with Return.
void RoadTypeAmount(QTableView* Grid, int Row, const QString& Kilo)
{
    Grid->setCurrentIndex(Grid->model()->index(Row, 1));
    Grid->edit(Grid->currentIndex());
    auto* editor = Grid->findChild<QLineEdit*>(QStringLiteral("OvcTCNumericField1"));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, Kilo);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class MainRoadTest : public TProgramStartTest {
protected:
    TRecordingHtmlViews HtmlViews;
};

TEST_F(MainRoadTest, AMareFedHayAndAConcentrateShowsHerCoverageAndDryMatter)
{
    Tmainform& main = Started();
    // The sample register's horses are not on the stand-in: the program registers the mare
    // anew and says so.
    TRecordingNotifier notifier;
    THorse* mare = nullptr;
    for (TStable* stable : main.TreeStables())
        if (THorse* horse = stable->GetHorse(QStringLiteral("Saga")))
            mare = horse;
    ASSERT_NE(mare, nullptr);
    ASSERT_EQ(mare->FeedList->Count(), 0);

    // Double-click the mare in the tree.
    TObjectTree& tree = main.TreeServices().Tree();
    const QModelIndex index = tree.IndexOf(tree.HorseOwnerNode(mare));
    ASSERT_TRUE(index.isValid());
    main.tvAll->expand(index.parent());
    RoadDoubleClick(main.tvAll, index);
    auto* window = qobject_cast<TfrmHorse*>(main.mdiArea->activeSubWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->HO(), mare);

    // Tick hay and the concentrate on the feed selection page.
    window->ShowFeedingPage(QStringLiteral("tsSelectFeeds"));
    THorseFeedingPages* pages = window->FeedingPages();
    QTreeWidgetItem* hay = RoadFeedItem(pages->tvRoughages, QStringLiteral("Hay, medium cut"));
    ASSERT_NE(hay, nullptr);
    RoadDoubleClick(pages->tvRoughages, pages->tvRoughages->indexFromItem(hay));
    // The stable's list holds no grain: a concentrate mix stands in for the oats.
    QTreeWidgetItem* oats = RoadFeedItem(pages->tvConcentrates, QStringLiteral("Brambleford Cool Mix"));
    ASSERT_NE(oats, nullptr);
    RoadDoubleClick(pages->tvConcentrates, pages->tvConcentrates->indexFromItem(oats));
    ASSERT_EQ(pages->lbSelectedFeeds->count(), 2);
    const int hayID = pages->lbSelectedFeeds->item(0)->data(Qt::UserRole).toInt();
    const int oatsID = pages->lbSelectedFeeds->item(1)->data(Qt::UserRole).toInt();

    // Type 8 and 3 kg in the allocation grid.
    window->ShowFeedingPage(QStringLiteral("tsAllocateFeed"));
    THorseAllocationModel* model = pages->AllocationModel();
    ASSERT_EQ(model->rowCount(), 2);
    RoadTypeAmount(pages->otAllocations, 0, QStringLiteral("8"));
    RoadTypeAmount(pages->otAllocations, 1, QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(mare->FeedList->GetKilo(hayID), 8.0);
    EXPECT_DOUBLE_EQ(mare->FeedList->GetKilo(oatsID), 3.0);

    // The gauge shows the ration's dry matter per 100 kg of her weight.
    ASSERT_GT(mare->GetLastBW(), 0);
    const double d = mare->FeedList->TotalKiloDM() * 100.0 / mare->GetLastBW();
    EXPECT_TRUE(pages->imgTotalDMAllocation->isVisible());
    EXPECT_TRUE(pages->imgTotalDMAllocation->accessibleDescription().contains(QString::number(d, 'f', 2)))
        << pages->imgTotalDMAllocation->accessibleDescription().toStdString() << " d=" << d;

    // Each bar of the coverage chart has the colour of the nutrient's flag.
    window->ShowFeedingPage(QStringLiteral("tsNutrientGraphics"));
    THorseNutrientGraphPages* graphs = pages->NutrientGraphs();
    graphs->pcNutrientGraph->setTabVisible(graphs->pcNutrientGraph->indexOf(graphs->tsForplanSoyler), true);
    graphs->pcNutrientGraph->setCurrentWidget(graphs->tsForplanSoyler);
    const TRationFigures& figures = graphs->Figures();
    ASSERT_FALSE(figures.Nutrients.isEmpty());
    const QImage chart = graphs->imgReportGraphNutrientColumns->pixmap().toImage();
    ASSERT_FALSE(chart.isNull());
    const TCoverageChartLayout layout = LayoutCoverageChart(
        figures, graphs->pcNutrientGraph->tabText(graphs->pcNutrientGraph->indexOf(graphs->tsForplanSoyler)),
        mare->GetName());
    ASSERT_EQ(layout.Bars.size(), figures.Nutrients.size());
    int drawn = 0;
    for (const TCoverageBar& bar : layout.Bars) {
        if (bar.XEnd <= layout.X0 + 3)
            continue;
        ++drawn;
        TFlag flag = mare->GetFlag(bar.Nutrient);
        if (flag == fcRed && (bar.Nutrient == QLatin1String("Cobalt") || bar.Nutrient == QLatin1String("Vitamin_B12")))
            flag = mare->GetFlagCobaltB12Combined(bar.Nutrient) ? fcGreen : fcRed;
        const QPoint inside(layout.X0 + 2, bar.Y + layout.H / 2);
        EXPECT_EQ(chart.pixelColor(inside), ComplianceFlagColour(flag)) << bar.Nutrient.toStdString();
    }
    EXPECT_GT(drawn, 0);
    SaveShot(*window, QStringLiteral("main-road-coverage"));
}
