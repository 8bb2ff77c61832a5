#pragma once
// A chart drawn at the size it is shown at: the chart's own drawing routine paints the
// visible area directly (text at its font's size, never a picture scaled to fit), at
// least at the chart's least size, beyond which the view scrolls. A zoom above 1 draws the
// chart that many times larger (its text too), still filling the visible area.

#include <QImage>
#include <QScrollArea>
#include <QSize>

#include <functional>

class QPainter;
class THorse;

class TChartView : public QScrollArea {
    Q_OBJECT
public:
    // Draws the chart over (0, 0) .. (Width, Height) of Painter.
    using TDraw = std::function<void(QPainter& Painter, int Width, int Height)>;

    explicit TChartView(QWidget* Parent = nullptr);

    // Shows the chart Draw paints, on a canvas as large as the visible area and at least
    // Least; an empty Draw shows nothing.
    void SetChart(TDraw Draw, QSize Least);
    // The horse's ration bar graphic.
    void ShowRationGraphic(THorse& Horse);
    void Clear();
    // The chart drawn Zoom (1 to 4) times its size; 1 at first.
    void SetZoom(double Zoom);

    // The chart as it is shown now (the whole canvas), for copying and saving; null
    // without a chart.
    QImage Picture() const;
    // The size the chart is drawn at now.
    QSize CanvasSize() const;

    QSize sizeHint() const override;

private:
    class TCanvas;
    TCanvas* FCanvas = nullptr;
    QSize FLeast; // the chart's least size at zoom 1
};
