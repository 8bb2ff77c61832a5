#include "uChartView.h"

#include "register/draw/uDrawCanvas.h"
#include "register/draw/uRationGraphic.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

class TChartView::TCanvas final : public QWidget {
public:
    explicit TCanvas(QWidget* Parent) : QWidget(Parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setBackgroundRole(QPalette::Base);
    }

    void Paint(QPainter& Painter, int Width, int Height) const
    {
        PrepareCanvasPainter(Painter);
        if (!Draw) {
            Painter.fillRect(0, 0, Width, Height, palette().base());
            return;
        }
        if (Zoom == 1.0) {
            Draw(Painter, Width, Height);
            return;
        }
        // Drawn on a canvas Zoom times smaller, magnified to fill this one.
        Painter.scale(Zoom, Zoom);
        Draw(Painter, static_cast<int>(std::ceil(Width / Zoom)), static_cast<int>(std::ceil(Height / Zoom)));
    }

    TDraw Draw;
    QSize Least; // as shown (zoomed)
    double Zoom = 1.0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Paint(painter, width(), height());
    }
};

TChartView::TChartView(QWidget* Parent) : QScrollArea(Parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FCanvas = new TCanvas(this);
    setWidget(FCanvas);
}

void TChartView::SetChart(TDraw Draw, QSize Least)
{
    FCanvas->Draw = std::move(Draw);
    FLeast = Least;
    FCanvas->Least = FCanvas->Draw ? (QSizeF(Least) * FCanvas->Zoom).toSize().expandedTo(QSize(1, 1)) : QSize();
    FCanvas->setMinimumSize(FCanvas->Least.isValid() ? FCanvas->Least : QSize(0, 0));
    updateGeometry();
    FCanvas->update();
}

void TChartView::ShowRationGraphic(THorse& Horse)
{
    THorse* horse = &Horse;
    SetChart([horse](QPainter& Painter, int Width, int Height) { DrawGraphicRationImage(*horse, Painter, Width, Height); },
             LeastRationGraphicsSize(Horse));
}

void TChartView::Clear() { SetChart({}, QSize()); }

void TChartView::SetZoom(double Zoom)
{
    FCanvas->Zoom = std::clamp(Zoom, 1.0, 4.0);
    SetChart(std::move(FCanvas->Draw), FLeast);
}

QSize TChartView::CanvasSize() const { return FCanvas->size(); }

QImage TChartView::Picture() const
{
    if (!FCanvas->Draw)
        return {};
    const QSize size = FCanvas->size().expandedTo(FCanvas->Least);
    QImage image = NewDrawCanvas(size.width(), size.height());
    QPainter painter;
    if (BeginCanvasPainter(painter, &image)) {
        FCanvas->Paint(painter, image.width(), image.height());
        painter.end();
    }
    return image;
}

QSize TChartView::sizeHint() const
{
    if (!FCanvas->Least.isValid())
        return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return FCanvas->Least + QSize(frame, frame);
}
