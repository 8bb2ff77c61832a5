// The chart view: the ration bar graphic painted at the view's size (text at its font's
// size whatever the size), scrolling when the view is smaller than the chart's least size.
#include "common/HorseReportTestSupport.h"
#include "common/ui/ShotSupport.h"
#include "horsewindows/frames/uChartView.h"
#include "nutrition/nutrients/uUserNutrients.h"
#include "register/draw/uDrawCanvas.h"
#include "register/draw/uRationGraphic.h"

#include <QApplication>
#include <QScrollBar>

namespace {

class ChartViewTest : public HorseReportTest {
protected:
    void SetUp() override
    {
        HorseReportTest::SetUp();
        for (const char* key : {"Energy", "Protein", "Calcium", "Phosphorus", "Magnesium", "Sodium", "Copper", "Zinc",
                                "Selenium", "Vitamin_A"})
            GUserSettings()->UserNutrients().UserNutrientInfos().Add(QString::fromLatin1(key))->SetShowInRationGraphs(
                nvVisible);
    }

    static QImage Shown(TChartView& View)
    {
        return View.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

TEST_F(ChartViewTest, RationGraphicIsPaintedAtTheViewsSizeAndScrollsBelowItsLeastSize)
{
    auto mare = MakeMare();
    const QSize least = LeastRationGraphicsSize(*mare);
    TChartView view;
    view.ShowRationGraphic(*mare);
    view.show();

    struct TCase {
        QSize ViewSize;
        bool Scrolls;
    } cases[] = {{QSize(367, 200), true}, {QSize(least.width() + 400, least.height() + 150), false}};
    QImage legendAt[2];
    QImage namesAt[2];
    for (int i = 0; i < 2; ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.ViewSize.width());
        view.resize(c.ViewSize);
        QApplication::processEvents();
        const QSize canvas = view.CanvasSize();
        if (c.Scrolls) {
            EXPECT_EQ(canvas, least.expandedTo(view.viewport()->size()));
            EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
        } else {
            EXPECT_EQ(canvas, view.viewport()->size());
            EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
            EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
        }
        // What the view paints is the graphic drawn at its canvas size, nothing scaled.
        SaveShot(view, QStringLiteral("chartview-ration-%1x%2").arg(c.ViewSize.width()).arg(c.ViewSize.height()));
        const QImage shown = Shown(view);
        ASSERT_EQ(shown.size(), canvas);
        EXPECT_TRUE(shown == RenderRationGraphic(*mare, canvas.width(), canvas.height()));
        EXPECT_TRUE(view.Picture() == shown);
        // The legend's first words and the nutrients' names are the same pixels at both sizes.
        legendAt[i] = shown.copy(0, 0, least.width() / 4, 17);
        namesAt[i] = shown.copy(0, 0, 40, least.height());
    }
    EXPECT_TRUE(legendAt[0] == legendAt[1]);
    EXPECT_TRUE(namesAt[0] == namesAt[1]);

    view.Clear();
    EXPECT_TRUE(view.Picture().isNull());
}
