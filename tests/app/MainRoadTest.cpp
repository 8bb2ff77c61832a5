// The program's main road, as a user walks it: a mare opened from the tree, hay and a
// concentrate picked from her stable's feed list, their amounts typed, and what the ration covers shown in
// the coverage chart and the dry-matter gauge; an amount changed while the chart is shown
// redraws it through the register's notifier.

#include "common/ui/ProgramStartTest.h"
#include "common/RecordingNotifier.h"
#include "common/ui/RecordingHtmlView.h"
#include "common/ui/ShotSupport.h"
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/HorseAllocationPage.h"
#include "horsewindows/horse/HorseFeedSelectionPage.h"
#include "horsewindows/horse/HorseNutrientGraphPages.h"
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
    QCoreApplication::processEvents(); // the edit's commit, then the next row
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
    window->ShowPage(hpSelectFeeds);
    auto* roughages = window->findChild<QTreeWidget*>(QStringLiteral("tvRoughages"));
    auto* concentrates = window->findChild<QTreeWidget*>(QStringLiteral("tvConcentrates"));
    auto* selected = window->findChild<QListWidget*>(QStringLiteral("lbSelectedFeeds"));
    ASSERT_TRUE(roughages && concentrates && selected);
    QTreeWidgetItem* hay = RoadFeedItem(roughages, QStringLiteral("Hay, medium cut"));
    ASSERT_NE(hay, nullptr);
    RoadDoubleClick(roughages, roughages->indexFromItem(hay));
    // The stable's list holds no grain: a concentrate mix stands in for the oats.
    QTreeWidgetItem* oats = RoadFeedItem(concentrates, QStringLiteral("Brambleford Feeds Cool Mix"));
    ASSERT_NE(oats, nullptr);
    RoadDoubleClick(concentrates, concentrates->indexFromItem(oats));
    ASSERT_EQ(selected->count(), 2);
    const int hayID = selected->item(0)->data(Qt::UserRole).toInt();
    const int oatsID = selected->item(1)->data(Qt::UserRole).toInt();

    // Type 8 and 3 kg in the allocation grid.
    window->ShowPage(hpAllocateFeed);
    auto* allocation = qobject_cast<THorseAllocationPage*>(window->Page(hpAllocateFeed));
    ASSERT_NE(allocation, nullptr);
    THorseAllocationModel* model = allocation->AllocationModel();
    auto* grid = window->findChild<QTableView*>(QStringLiteral("otAllocations"));
    ASSERT_EQ(model->rowCount(), 2);
    RoadTypeAmount(grid, 0, QStringLiteral("8"));
    RoadTypeAmount(grid, 1, QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(mare->FeedList->GetKilo(hayID), 8.0);
    EXPECT_DOUBLE_EQ(mare->FeedList->GetKilo(oatsID), 3.0);

    // The gauge shows the ration's dry matter per 100 kg of her weight.
    ASSERT_GT(mare->GetLastBW(), 0);
    const double d = mare->FeedList->TotalKiloDM() * 100.0 / mare->GetLastBW();
    auto* gauge = window->findChild<QLabel*>(QStringLiteral("imgTotalDMAllocation"));
    EXPECT_TRUE(gauge->isVisible());
    EXPECT_TRUE(gauge->accessibleDescription().contains(QString::number(d, 'f', 2)))
        << gauge->accessibleDescription().toStdString() << " d=" << d;

    // Each bar of the coverage chart has the colour of the nutrient's flag.
    auto* graphs = qobject_cast<THorseNutrientGraphPages*>(window->Page(hpNutrientGraphics));
    ASSERT_NE(graphs, nullptr);
    graphs->ShowSubPage(false);
    ASSERT_TRUE(window->IsPageShown(hpNutrientGraphics));
    auto* pictures = window->findChild<QTabWidget*>(QStringLiteral("pcNutrientGraph"));
    auto* coverage = window->findChild<QWidget*>(QStringLiteral("tsForplanSoyler"));
    auto* columns = window->findChild<QLabel*>(QStringLiteral("imgReportGraphNutrientColumns"));
    ASSERT_TRUE(pictures && coverage && columns);
    const auto barsMatchTheFlags = [&] {
        const TRationFigures& figures = graphs->Figures();
        ASSERT_FALSE(figures.Nutrients.isEmpty());
        const QImage chart = columns->pixmap().toImage();
        ASSERT_FALSE(chart.isNull());
        const TCoverageChartLayout layout =
            LayoutCoverageChart(figures, pictures->tabText(pictures->indexOf(coverage)), mare->GetName());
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
    };
    barsMatchTheFlags();
    SaveShot(*window, QStringLiteral("main-road-coverage"));

    // Half a kilo of hay typed into the ration's amounts while the chart is shown: the
    // chart and what the ration covers follow at once, without a page switch.
    const QImage before = columns->pixmap().toImage();
    QStringList flagsBefore;
    for (const TNutrientFigure& f : graphs->Figures().Nutrients)
        flagsBefore << f.Nutrient + u'=' + QString::number(int(f.ChartFlag)) + u' ' + f.PercentText();
    ASSERT_TRUE(model->setData(model->index(0, THorseAllocationModel::colAmount), QStringLiteral("0.5")));
    EXPECT_DOUBLE_EQ(mare->FeedList->GetKilo(hayID), 0.5);
    EXPECT_TRUE(window->IsPageShown(hpNutrientGraphics));
    EXPECT_NE(columns->pixmap().toImage(), before);
    QStringList flagsAfter;
    for (const TNutrientFigure& f : graphs->Figures().Nutrients)
        flagsAfter << f.Nutrient + u'=' + QString::number(int(f.ChartFlag)) + u' ' + f.PercentText();
    EXPECT_NE(flagsAfter, flagsBefore);
    barsMatchTheFlags();
    // The allocation page, out of sight, shows the new amount when it is shown again.
    EXPECT_TRUE(allocation->IsDirty());
    window->ShowPage(hpAllocateFeed);
    EXPECT_FALSE(allocation->IsDirty());
    EXPECT_EQ(model->index(0, THorseAllocationModel::colAmount).data().toString(), QStringLiteral("0.50"));
    SaveShot(*window, QStringLiteral("main-road-allocation-after-chart-edit"));
}
