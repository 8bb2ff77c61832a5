#include "UFramePieWidgets.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
constexpr int KPanelWidth = 361;
constexpr int KPanelHeight = 241;
} // namespace

TFramePiePlot::TFramePiePlot(QWidget* Parent) : QFrame(Parent), PlotDataset(std::make_unique<TPlotDataSet>())
{
    setObjectName(QStringLiteral("FramePiePlot"));
    setFixedSize(367, 245);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 2, 3, 2);
    paPie = new QFrame(this);
    paPie->setObjectName(QStringLiteral("paPie"));
    paPie->setFrameShape(QFrame::NoFrame);
    paPie->setFixedSize(KPanelWidth, KPanelHeight);
    auto* inner = new QVBoxLayout(paPie);
    inner->setContentsMargins(0, 0, 0, 0);
    imgPie = new QLabel(paPie);
    imgPie->setObjectName(QStringLiteral("imgPie"));
    inner->addWidget(imgPie);
    layout->addWidget(paPie);
}

TFramePiePlot::~TFramePiePlot() = default;

void TFramePiePlot::DrawPiePlot(int ScalingFactor)
{
    if (!PlotDataset)
        PlotDataset = std::make_unique<TPlotDataSet>();
    FPicture = ::DrawPiePlot(PiePlotConfiguration, *PlotDataset, paPie->width(), paPie->height(), ScalingFactor);
    imgPie->setPixmap(QPixmap::fromImage(FPicture));
    imgPie->setAccessibleName(PiePlotConfiguration.Plotheader);
    imgPie->show();
}
