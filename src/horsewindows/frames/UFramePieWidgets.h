#pragma once
// The pie frame of the horse window: a panel of 361 x 241 pixels whose label shows the
// pie picture drawn from the frame's configuration and data set.

#include "register/draw/UFramePie.h"

#include <QFrame>

#include <memory>

class QLabel;

class TFramePiePlot : public QFrame {
    Q_OBJECT
public:
    explicit TFramePiePlot(QWidget* Parent = nullptr);
    ~TFramePiePlot() override;

    // Paints the picture; ScalingFactor divides the legend's amounts (0 or less: "-").
    void DrawPiePlot(int ScalingFactor);
    // The picture last drawn.
    QImage Picture() const { return FPicture; }

    TPiePlotConfiguration PiePlotConfiguration;
    std::unique_ptr<TPlotDataSet> PlotDataset;
    QFrame* paPie = nullptr;
    QLabel* imgPie = nullptr;

private:
    QImage FPicture;
};
