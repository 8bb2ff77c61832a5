#include "UFramePie.h"

#include "foundation/text/FormatSettings.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/draw/uDrawCanvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

TPlotData::TPlotData(const QString& AName, double AValue, const QColor& AColor)
    : Name(AName), Value(AValue), Color(AColor)
{
}

TPlotData::TPlotData(const QString& AName, double AValue, const QColor& AColor, const QString& ANutrientText,
                     const QColor& ANutrientColor)
    : Name(AName), Value(AValue), Color(AColor), NutrientText(ANutrientText), NutrientColor(ANutrientColor)
{
}

namespace {

bool SameNameAscii(const QString& A, const QString& B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        char16_t a = A.at(i).unicode();
        char16_t b = B.at(i).unicode();
        if (a >= u'a' && a <= u'z')
            a = char16_t(a - 32);
        if (b >= u'a' && b <= u'z')
            b = char16_t(b - 32);
        if (a != b)
            return false;
    }
    return true;
}

int TruncatedInt(double Value)
{
    if (!std::isfinite(Value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(Value), -2147483647.0, 2147483647.0));
}

QString FixedText(double Value, int Decimals)
{
    return QString::number(Value, 'f', Decimals).replace(u'.', GFormatSettings().DecimalSeparator);
}

QPoint PointAt(const QPoint& Centre, double Radius, int Degrees)
{
    const double t = Degrees * std::numbers::pi / 180.0;
    return QPoint(RoundHalfEven(Centre.x() + Radius * std::cos(t)), RoundHalfEven(Centre.y() - Radius * std::sin(t)));
}

} // namespace

double TPlotDataSet::SumNutrients() const
{
    double sum = 0;
    for (const auto& d : List)
        sum += d->Value;
    return sum;
}

double TPlotDataSet::Value(const QString& Nutrient) const
{
    double value = 0;
    for (const auto& d : List)
        if (SameNameAscii(d->Name, Nutrient))
            value = d->Value;
    return value;
}

int TPlotDataSet::pct(const QString& Nutrient) const
{
    const double sum = SumNutrients();
    return sum == 0 ? 0 : TruncatedInt(Value(Nutrient) * 100 / sum);
}

int TPlotDataSet::Angle(const QString& Nutrient) const
{
    const double sum = SumNutrients();
    return sum == 0 ? 0 : TruncatedInt(Value(Nutrient) * 100 / sum * 3.6);
}

TPieLayout PiePlotLayout(const TPiePlotConfiguration& Configuration, const TPlotDataSet& DataSet, int Width,
                         int Height, int ScalingFactor)
{
    TPieLayout l;
    const QImage canvas = NewDrawCanvas(Width, Height);
    l.Width = canvas.width();
    l.Height = canvas.height();
    const QFontMetrics normal(CanvasFont(Configuration.FontSize), &canvas);
    const QFontMetrics bold(CanvasFont(Configuration.FontSize, true), &canvas);
    const int th = normal.height();
    l.TextHeight = th;

    l.Legend = Configuration.SHowVariableExplanations;
    if (l.Legend) {
        l.Radius = l.Width / 8;
        l.Centre = QPoint(l.Width / 2, (l.Height - l.Height / 6) / 2);
    } else {
        l.Radius = l.Width / 6;
        l.Centre = QPoint(l.Width / 2, (l.Height - th) / 2 + th);
    }
    l.TitleAt = QPoint(l.Centre.x() - bold.horizontalAdvance(Configuration.Plotheader) / 2, th / 3);

    int s = 0;
    for (int i = 0; i < DataSet.Count(); ++i) {
        const TPlotData& d = *DataSet.List.at(size_t(i));
        TPieSliceLayout slice;
        const int a = DataSet.Angle(d.Name);
        slice.StartAngle = s;
        slice.EndAngle = i == DataSet.Count() - 1 ? 360 : s + a;
        slice.MiddleAngle = s + a / 2;
        slice.Color = d.Color;
        slice.LeaderFrom = PointAt(l.Centre, 0.85 * l.Radius, slice.MiddleAngle);
        slice.LeaderTo = PointAt(l.Centre, 1.15 * l.Radius, slice.MiddleAngle);
        slice.Label = d.Name + u' ' + FixedText(DataSet.Value(d.Name) / 1000, 3) + QStringLiteral(" kg/d");
        const int m = slice.MiddleAngle;
        slice.LabelAt = slice.LeaderTo;
        if (m <= 360) {
            if (m >= 91 && m <= 270) {
                slice.RightAligned = true;
                slice.LabelAt.rx() -= normal.horizontalAdvance(slice.Label);
            }
            slice.LabelAt.ry() -= th / 2;
        }
        // A long label is moved in rather than run past the picture's edge.
        const int labelWidth = normal.horizontalAdvance(slice.Label);
        slice.LabelAt.setX(std::max(2, std::min(slice.LabelAt.x(), l.Width - labelWidth - 2)));
        l.Slices << slice;
        s += a;
    }

    if (l.Legend) {
        l.LegendLineY = l.Height - 3 * th - th / 2;
        int widest1 = 0;
        int widest2 = 0;
        for (int i = 0; i < DataSet.Count(); ++i) {
            const TPlotData& d = *DataSet.List.at(size_t(i));
            TPieLegendRow row;
            row.Name = d.Name + QStringLiteral(": ");
            // Without a positive body weight there is no amount per kg to give.
            row.Amount = ScalingFactor > 0 ? FixedText(d.Value / ScalingFactor, 2) + QStringLiteral(" g/kg ") +
                                                 TranslateText(QStringLiteral("BodyWeightShortTxt"))
                                           : QStringLiteral("-");
            row.Text = d.NutrientText;
            row.TextColor = d.NutrientColor;
            row.Y = l.LegendLineY + th / 5 + i * th;
            widest1 = std::max(widest1, normal.horizontalAdvance(row.Name));
            widest2 = std::max(widest2, normal.horizontalAdvance(row.Amount));
            l.Rows << row;
        }
        l.Column1X = 5;
        l.Column2X = 5 + widest1 + 5;
        l.Column3X = l.Column2X + widest2 + 10;
    }
    return l;
}

QImage DrawPiePlot(const TPiePlotConfiguration& Configuration, const TPlotDataSet& DataSet, int Width, int Height,
                   int ScalingFactor)
{
    const TPieLayout l = PiePlotLayout(Configuration, DataSet, Width, Height, ScalingFactor);
    QImage image = NewDrawCanvas(l.Width, l.Height);
    QPainter p;
    if (!BeginCanvasPainter(p, &image))
        return image;
    const QFont normal = CanvasFont(Configuration.FontSize);
    p.setFont(normal);
    CanvasRectangle(p, 0, 0, l.Width, l.Height);

    p.setFont(CanvasFont(Configuration.FontSize, true));
    CanvasTextOut(p, l.TitleAt.x(), l.TitleAt.y(), Configuration.Plotheader);
    p.setFont(normal);

    const QRect box(l.Centre.x() - l.Radius, l.Centre.y() - l.Radius, 2 * l.Radius, 2 * l.Radius);
    for (const TPieSliceLayout& slice : l.Slices) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(slice.Color);
        const int span = slice.EndAngle - slice.StartAngle;
        if (span != 0)
            p.drawPie(box, slice.StartAngle * 16, span * 16);
        p.drawLine(slice.LeaderFrom, slice.LeaderTo);
        // The label on a white cell.
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(Qt::white);
        CanvasTextOut(p, slice.LabelAt.x(), slice.LabelAt.y(), slice.Label);
        p.setBackgroundMode(Qt::TransparentMode);
    }

    if (l.Legend) {
        p.setPen(QPen(Qt::black, 1));
        CanvasLine(p, 0, l.LegendLineY, l.Width, l.LegendLineY);
        for (const TPieLegendRow& row : l.Rows) {
            p.setPen(Qt::black);
            CanvasTextOut(p, l.Column1X, row.Y, row.Name);
            CanvasTextOut(p, l.Column2X, row.Y, row.Amount);
            p.setPen(row.TextColor);
            CanvasTextOut(p, l.Column3X, row.Y, row.Text);
        }
    }
    p.end();
    return image;
}
