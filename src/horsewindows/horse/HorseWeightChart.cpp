#include "HorseWeightChart.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/report/PictureRoutines.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/DateTimeEdits.h"
#include "register/draw/uWeightGraph.h"
#include "register/horsepages/uHorseBodyWeight.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QStyleOptionSlider>
#include <QValueAxis>

namespace {

qint64 ChartX(double Day) { return DelphiSerialToDateTime(Day).toMSecsSinceEpoch(); }

} // namespace

QString WeightDateFormat()
{
    const QString mask = T("DateMaskTxt");
    if (mask == QLatin1String("DateMaskTxt") || !mask.contains(u'd', Qt::CaseInsensitive) ||
        !mask.contains(u'y', Qt::CaseInsensitive))
        return GFormatSettings().ShortDateFormat;
    QString qt = mask;
    qt.replace(QStringLiteral("mm"), QStringLiteral("MM"), Qt::CaseSensitive);
    return qt;
}

TTurboMeter::TTurboMeter(QWidget* Parent) : QSlider(Qt::Horizontal, Parent) {}

void TTurboMeter::SetBand(int From, int To)
{
    FFrom = From;
    FTo = To;
    update();
}

void TTurboMeter::paintEvent(QPaintEvent* Event)
{
    if (FFrom != FTo) {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
        const int span = maximum() - minimum();
        auto x = [&](int V) { return groove.left() + groove.width() * (V - minimum()) / (span == 0 ? 1 : span); };
        QPainter p(this);
        p.fillRect(QRect(QPoint(x(FFrom), groove.top() - 2), QPoint(x(FTo), groove.bottom() + 2)),
                   QColor(0, 120, 215, 120));
    }
    QSlider::paintEvent(Event);
}

QWidget* TWeightsDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    if (Index.column() == TBodyWeightsModel::colDate) {
        auto* e = new TDateEdit(Parent);
        e->setDisplayFormat(WeightDateFormat());
        e->setCalendarPopup(true);
        return e;
    }
    return QStyledItemDelegate::createEditor(Parent, Option, Index);
}

QString TWeightsDelegate::displayText(const QVariant& Value, const QLocale& Locale) const
{
    if (Value.typeId() == QMetaType::QDate)
        return Value.toDate().toString(WeightDateFormat());
    return QStyledItemDelegate::displayText(Value, Locale);
}

QChartView* NewWeightChart(QWidget* Parent)
{
    auto* chart = new QChart;
    // The view owns the chart it is made with.
    auto* view = new QChartView(chart, Parent);
    view->setObjectName(QStringLiteral("VektGraf"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(400, 260);
    // Weights, the growth bands and today's theoretical weight.
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    auto* weights = new QLineSeries(chart);
    weights->setColor(Qt::red);
    weights->setPointsVisible(true);
    weights->setMarkerSize(7);
    auto* lower = new QLineSeries(chart);
    lower->setColor(Qt::blue);
    auto* upper = new QLineSeries(chart);
    upper->setColor(Qt::blue);
    auto* today = new QScatterSeries(chart);
    today->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    today->setMarkerSize(10);
    today->setColor(QColor(255, 165, 0));
    today->setBorderColor(Qt::darkGreen);
    auto* xAxis = new QDateTimeAxis(chart);
    xAxis->setObjectName(QStringLiteral("BottomAxis"));
    auto* yAxis = new QValueAxis(chart);
    yAxis->setObjectName(QStringLiteral("LeftAxis"));
    yAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    for (QXYSeries* s : std::initializer_list<QXYSeries*>{weights, lower, upper, today}) {
        chart->addSeries(s);
        s->attachAxis(xAxis);
        s->attachAxis(yAxis);
    }
    return view;
}

void ShowWeightChart(QChartView* Chart, const TWeightChartData& d)
{
    QChart* chart = Chart->chart();
    chart->setTitle(d.Title);
    const QList<QAbstractSeries*> series = chart->series();
    for (int i = 0; i < 4 && i < series.size(); ++i) {
        auto* s = static_cast<QXYSeries*>(series.at(i));
        QList<QPointF> points;
        const std::vector<QPointF>& src = d.Series[i];
        points.reserve(int(src.size()) * (i == 2 ? 2 : 1));
        for (std::size_t k = 0; k < src.size(); ++k) {
            const double x = double(ChartX(src[k].x()));
            // The upper band in stairs: each value holds until the next one's day.
            if (i == 2 && k > 0)
                points.append(QPointF(x, src[k - 1].y()));
            points.append(QPointF(x, src[k].y()));
        }
        s->replace(points);
        s->setVisible(i == 0 || d.Young);
    }
    if (auto* x = qobject_cast<QDateTimeAxis*>(chart->axes(Qt::Horizontal).value(0)))
        x->setRange(DelphiSerialToDateTime(d.BottomMin), DelphiSerialToDateTime(d.BottomMax));
    if (auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0))) {
        y->setRange(0, d.LeftMax);
        // Round steps from 0: 10, 25, 50, 100 … kg, about five of them.
        double step = 10;
        for (double s : {10.0, 25.0, 50.0, 100.0, 200.0, 250.0, 500.0, 1000.0})
            if (d.LeftMax / s <= 8) {
                step = s;
                break;
            }
        y->setTickType(QValueAxis::TicksDynamic);
        y->setTickAnchor(0);
        y->setTickInterval(step);
    }
    // The whole chart drawn again: a point taken away leaves part of its marker behind
    // otherwise.
    Chart->viewport()->update();
}

void SetWeightChartDateFormat(QChartView* Chart)
{
    if (auto* x = qobject_cast<QDateTimeAxis*>(Chart->chart()->axes(Qt::Horizontal).value(0)))
        x->setFormat(WeightDateFormat());
}

bool SaveWeightChartToPNG(QChartView* Chart, const QString& FileName)
{
    QSize size = Chart->size();
    if (size.isEmpty())
        size = QSize(KWeightGraphWidth, KWeightGraphHeight);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // Drawn through the chart's scene, so a chart not on screen draws as well.
        QChart* chart = Chart->chart();
        const QRectF whole(QPointF(0, 0), QSizeF(size));
        if (!Chart->isVisible()) {
            chart->setGeometry(whole);
            Chart->scene()->setSceneRect(whole);
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        Chart->scene()->render(&painter, whole, Chart->isVisible() ? Chart->sceneRect() : whole);
    }
    QString error;
    if (!SaveImageAsPNG(image, FileName, &error)) {
        UserNotifier().ShowMessage(T("ErrorSavingTxt") + QStringLiteral("\r\n") + FileName);
        return false;
    }
    return true;
}

