#pragma once
// The body weight page's widgets of their own: the correction bar that paints its band,
// the weights table's date and kilogram editors, and the weight chart (weights, the growth
// bands and today's theoretical weight) drawn from the data the page's model computes
// (register/horsepages/uHorseBodyWeight).

#include "foundation/ui/EditCommit.h"

#include <QSlider>

class QChartView;
struct TWeightChartData;

// The date format of the table and the chart: the translated mask when there is one,
// else the short date format.
QString WeightDateFormat();

// A slider that paints the band from 0 to its position.
class TTurboMeter final : public QSlider {
public:
    explicit TTurboMeter(QWidget* Parent);
    void SetBand(int From, int To);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    int FFrom = 0;
    int FTo = 0;
};

// The date editor of the weights table (its kilograms take the grid's number editor); a date
// opened and left as it was changes nothing (an estimate keeps its time of day).
class TWeightsDelegate final : public TChangedCellDelegate {
public:
    using TChangedCellDelegate::TChangedCellDelegate;
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    QString displayText(const QVariant& Value, const QLocale& Locale) const override;
};

// The chart of Parent named VektGraf: its four series and two axes, empty.
QChartView* NewWeightChart(QWidget* Parent);
// The chart shows Data (its caption aside).
void ShowWeightChart(QChartView* Chart, const TWeightChartData& Data);
// The chart's date axis in the date format of WeightDateFormat.
void SetWeightChartDateFormat(QChartView* Chart);
// The chart drawn into a PNG of its size (900 x 600 when it has none), also when it is not
// on screen; false (the user told) when the file could not be written.
bool SaveWeightChartToPNG(QChartView* Chart, const QString& FileName);
