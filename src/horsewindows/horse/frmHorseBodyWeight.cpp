/*
 * Builds and drives the horse window's body-weight page: a table of dated weights with add, delete
 * and sort buttons, a slider for the adult body-condition correction, a chest-girth estimator with
 * a girth calculator that opens on demand, and a chart or HTML report of the weight development.
 * The page holds no horse of its own; each handler fetches the window's current horse through
 * Horse() and returns early when there is none. Handlers edit the horse's BodyWeights, then
 * RefreshBodyWeightPage, or the model's Reload plus GenerateWeightGraph, redraw the table and the
 * chart. The model's WeightsChanged and WeightMoved signals also redraw the chart and reselect
 * rows. The FFilling flag keeps the slider's valueChanged from applying a correction while the
 * page itself sets the position.
 */
#include "frmHorseBodyWeight.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/report/PictureRoutines.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uChildTexts.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/horse/frmHorse.h"
#include "register/draw/uWeightGraph.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseBodyWeight.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/stable/uHorseReportFiles.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QFrame>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScatterSeries>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>
#include <exception>

namespace {


// Shared by the header labels of the table, the correction panel and the weight-help panel so the
// three look alike.
const QString KPanelHeaderStyle =
    QStringLiteral("background-color: #CD853F; color: white; font-weight: bold; padding: 3px;");

// The date format of the table and the chart: the translated mask when there is one
// (Delphi's "mm" is the month), else the short date format.
QString DateMaskFormat()
{
    // A result equal to the key is taken as no translation. A mask lacking a day or a year part is
    // also rejected, and the locale's short date format is used instead.
    const QString mask = T("DateMaskTxt");
    if (mask == QLatin1String("DateMaskTxt") || !mask.contains(u'd', Qt::CaseInsensitive) ||
        !mask.contains(u'y', Qt::CaseInsensitive))
        return GFormatSettings().ShortDateFormat;
    // Only lower-case "mm" is replaced, since Qt reads "mm" as minutes; "dd.mm.yyyy" becomes
    // "dd.MM.yyyy", and a mask already using "MM" passes through unchanged.
    QString qt = mask;
    qt.replace(QStringLiteral("mm"), QStringLiteral("MM"), Qt::CaseSensitive);
    return qt;
}

// A QDateTimeAxis plots milliseconds since the epoch, so every x value given to the chart, points
// and axis range alike, goes through this conversion from a Delphi serial day.
qint64 ChartX(double Day) { return DelphiSerialToDateTime(Day).toMSecsSinceEpoch(); }

// A slider that paints the band from 0 to its position.
class TTurboMeter final : public QSlider {
public:
    // Always horizontal; its range, steps and ticks are set by the page's constructor.
    explicit TTurboMeter(QWidget* Parent) : QSlider(Qt::Horizontal, Parent) {}
    // Stores the band's ends in slider units and schedules a repaint; passing equal ends removes
    // the band.
    void SetBand(int From, int To)
    {
        FFrom = From;
        FTo = To;
        update();
    }

protected:
    void paintEvent(QPaintEvent* Event) override
    {
        // An empty band, such as the initial 0 to 0, paints only the plain slider.
        if (FFrom != FTo) {
            QStyleOptionSlider opt;
            initStyleOption(&opt);
            // The band is placed in the groove's pixel rectangle so it lines up with the handle's
            // travel.
            const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
            const int span = maximum() - minimum();
            // Maps a slider value to a pixel column with integer arithmetic. For the range -50..50
            // and a groove at left 10 and 200 pixels wide, value 0 gives 10 + 200 * 50 / 100 =
            // 110. A zero span is divided as 1 so a one-value range cannot divide by zero.
            auto x = [&](int V) { return groove.left() + groove.width() * (V - minimum()) / (span == 0 ? 1 : span); };
            QPainter p(this);
            // The band reaches 2 pixels above and below the groove in a translucent blue and is
            // drawn before the base paint, so the groove, handle and ticks are painted over it.
            p.fillRect(QRect(QPoint(x(FFrom), groove.top() - 2), QPoint(x(FTo), groove.bottom() + 2)),
                       QColor(0, 120, 215, 120));
        }
        QSlider::paintEvent(Event);
    }

private:
    int FFrom = 0;
    int FTo = 0;
};

// Date and kilogram editors of the weights table.
class TWeightsDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The date column edits through a calendar-popup date edit using the table's own display mask,
    // and the weight column through a whole-number spin box; any other column, such as the check
    // column, gets the default editor.
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        if (Index.column() == TBodyWeightsModel::colDate) {
            auto* e = new QDateEdit(Parent);
            e->setDisplayFormat(DateMaskFormat());
            e->setCalendarPopup(true);
            return e;
        }
        if (Index.column() == TBodyWeightsModel::colWeight) {
            auto* e = new QSpinBox(Parent);
            // 0 to 1500 kg, the same upper limit ComputeFromChestGirth applies before storing an
            // estimate.
            e->setRange(0, 1500);
            return e;
        }
        return QStyledItemDelegate::createEditor(Parent, Option, Index);
    }
    // DateMaskFormat is read on each call, so dates follow a changed translation without
    // rebuilding the delegate.
    QString displayText(const QVariant& Value, const QLocale& Locale) const override
    {
        if (Value.typeId() == QMetaType::QDate)
            return Value.toDate().toString(DateMaskFormat());
        return QStyledItemDelegate::displayText(Value, Locale);
    }
};

} // namespace

// Lays the page out in a two-column grid: the table and the correction panel fill the left column
// over both rows, the girth help sits top right and the chart or report bottom right. The chart's
// series are then made and all signals connected. The page object is parented to the window; its
// texts are set later by Oversett.
THorseBodyWeightPage::THorseBodyWeightPage(TfrmHorse& Window, QWidget* Page)
    : QObject(&Window), FWindow(Window), FPage(Page)
{
    setObjectName(QStringLiteral("BodyWeightPage"));
    auto* grid = new QGridLayout(Page);
    grid->setContentsMargins(6, 6, 6, 6);

    // Left: the weights table and its buttons.
    auto* left = new QVBoxLayout;
    auto* tableHeader = new QLabel(Page);
    tableHeader->setObjectName(QStringLiteral("paBodyWeightHeader"));
    tableHeader->setStyleSheet(KPanelHeaderStyle);
    left->addWidget(tableHeader);
    otWeights = new QTableView(Page);
    otWeights->setObjectName(QStringLiteral("otWeights"));
    // The model is parented to the table view and is later pointed at a horse by SetHorse in
    // RefreshBodyWeightPage.
    WeightsModel = new TBodyWeightsModel(otWeights);
    otWeights->setModel(WeightsModel);
    otWeights->setItemDelegate(new TWeightsDelegate(otWeights));
    otWeights->verticalHeader()->hide();
    // One cell at a time is current, and typing any key starts editing it, so weights can be typed
    // straight in.
    otWeights->setSelectionBehavior(QAbstractItemView::SelectItems);
    otWeights->setSelectionMode(QAbstractItemView::SingleSelection);
    otWeights->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    // Columns 0 and 2 get fixed widths; column 1 is stretched below.
    otWeights->setColumnWidth(0, 100);
    otWeights->setColumnWidth(2, 35);
    // The weight column takes what the date and the check leave, with or without a scroll bar.
    otWeights->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    otWeights->setMinimumWidth(230);
    // The filter handles Enter navigation in the table and the check for an unconfirmed last
    // weight when focus leaves it.
    otWeights->installEventFilter(this);
    left->addWidget(otWeights, 1);
    auto* tableButtons = new QHBoxLayout;
    // Each button gets an object name because Oversett sets texts by finding children under these
    // names.
    auto button = [Page](const char* Name) {
        auto* b = new QPushButton(Page);
        b->setObjectName(QString::fromLatin1(Name));
        return b;
    };
    btnAddWeight = button("btnAddWeight");
    btnDeleteWeight = button("btnDeleteWeight");
    btnSorter = button("btnSorter");
    for (QPushButton* b : {btnAddWeight, btnDeleteWeight, btnSorter})
        tableButtons->addWidget(b);
    left->addLayout(tableButtons);
    lblCheckForControlledWeight = new QLabel(Page);
    lblCheckForControlledWeight->setObjectName(QStringLiteral("lblCheckForControlledWeight"));
    lblCheckForControlledWeight->setWordWrap(true);
    left->addWidget(lblCheckForControlledWeight);

    // The body-condition correction (adults).
    paBWAdjustments = new QFrame(Page);
    paBWAdjustments->setObjectName(QStringLiteral("paBWAdjustments"));
    paBWAdjustments->setFrameShape(QFrame::StyledPanel);
    auto* adj = new QGridLayout(paBWAdjustments);
    auto* adjHeader = new QLabel(paBWAdjustments);
    adjHeader->setObjectName(QStringLiteral("paBWAdjustmentsHeader"));
    adjHeader->setStyleSheet(KPanelHeaderStyle);
    adj->addWidget(adjHeader, 0, 0, 1, 3);
    // TurboMeter is held as a plain slider pointer; TurboMeterChange casts it back to TTurboMeter,
    // which holds only because it is made here as one.
    auto* meter = new TTurboMeter(paBWAdjustments);
    TurboMeter = meter;
    TurboMeter->setObjectName(QStringLiteral("TurboMeter"));
    // A correction position from -50 to 50; weightCorrectionSpinnerClick keeps its steps inside
    // this range.
    TurboMeter->setRange(-50, 50);
    TurboMeter->setPageStep(10);
    TurboMeter->setSingleStep(1);
    TurboMeter->setTickInterval(5);
    TurboMeter->setTickPosition(QSlider::TicksBelow);
    adj->addWidget(TurboMeter, 1, 0, 1, 2);
    auto* spinner = new QVBoxLayout;
    btnCorrectionUp = new QToolButton(paBWAdjustments);
    btnCorrectionUp->setObjectName(QStringLiteral("weightCorrectionSpinnerUp"));
    btnCorrectionUp->setArrowType(Qt::UpArrow);
    btnCorrectionDown = new QToolButton(paBWAdjustments);
    btnCorrectionDown->setObjectName(QStringLiteral("weightCorrectionSpinnerDown"));
    btnCorrectionDown->setArrowType(Qt::DownArrow);
    spinner->addWidget(btnCorrectionUp);
    spinner->addWidget(btnCorrectionDown);
    adj->addLayout(spinner, 1, 2);
    // The "0" label works as a reset button: the event filter turns a click or Space/Enter into
    // lblKorr0Click, and tab focus lets the keyboard reach it.
    lblKorr0 = new QLabel(QStringLiteral("0"), paBWAdjustments);
    lblKorr0->setObjectName(QStringLiteral("lblKorr0"));
    lblKorr0->setAlignment(Qt::AlignCenter);
    lblKorr0->setCursor(Qt::PointingHandCursor);
    lblKorr0->setFocusPolicy(Qt::TabFocus);
    lblKorr0->installEventFilter(this);
    adj->addWidget(lblKorr0, 2, 0, 1, 2);
    lblBWAdjustment = new QLabel(paBWAdjustments);
    lblBWAdjustment->setObjectName(QStringLiteral("lblBWAdjustment"));
    lblBWAdjustment->setTextFormat(Qt::PlainText);
    adj->addWidget(lblBWAdjustment, 3, 0, 1, 3);
    left->addWidget(paBWAdjustments);
    grid->addLayout(left, 0, 0, 2, 1);

    // Right top: weight from the chest girth and the girth calculator.
    auto* help = new QFrame(Page);
    help->setObjectName(QStringLiteral("paWeightHelp"));
    help->setFrameShape(QFrame::StyledPanel);
    auto* helpLayout = new QGridLayout(help);
    auto* helpHeader = new QLabel(help);
    helpHeader->setObjectName(QStringLiteral("paWeightHelpHeader"));
    helpHeader->setStyleSheet(KPanelHeaderStyle);
    helpLayout->addWidget(helpHeader, 0, 0, 1, 4);
    auto* lblChestGirth = new QLabel(help);
    lblChestGirth->setObjectName(QStringLiteral("lblChestGirth"));
    nfChestGirth = new QLineEdit(help);
    nfChestGirth->setObjectName(QStringLiteral("nfChestGirth"));
    // Accepts up to four digits, including an empty text; the conversion itself is left to
    // ChestGirthToBodyWeight.
    nfChestGirth->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), nfChestGirth));
    nfChestGirth->setMaximumWidth(80);
    lblChestGirth->setBuddy(nfChestGirth);
    auto* lblCondition = new QLabel(help);
    lblCondition->setObjectName(QStringLiteral("lblCondition"));
    cbHull = new QComboBox(help);
    cbHull->setObjectName(QStringLiteral("cbHull"));
    lblCondition->setBuddy(cbHull);
    btnNfChestGirthOK = new QPushButton(help);
    btnNfChestGirthOK->setObjectName(QStringLiteral("btnNfChestGirthOK"));
    btnShowWeightHelp = new QPushButton(help);
    btnShowWeightHelp->setObjectName(QStringLiteral("btnShowWeightHelp"));
    helpLayout->addWidget(lblChestGirth, 1, 0);
    helpLayout->addWidget(nfChestGirth, 1, 1);
    helpLayout->addWidget(lblCondition, 2, 0);
    helpLayout->addWidget(cbHull, 2, 1);
    helpLayout->addWidget(btnNfChestGirthOK, 1, 2);
    helpLayout->addWidget(btnShowWeightHelp, 2, 2);
    paGirthCalculator = new QFrame(help);
    paGirthCalculator->setObjectName(QStringLiteral("paGirthCalculator"));
    auto* calc = new QGridLayout(paGirthCalculator);
    calc->setContentsMargins(0, 0, 0, 0);
    auto* lblGirthCalculator = new QLabel(paGirthCalculator);
    lblGirthCalculator->setObjectName(QStringLiteral("lblGirthCalculator"));
    cbGirthCalcWeights = new QComboBox(paGirthCalculator);
    cbGirthCalcWeights->setObjectName(QStringLiteral("cbGirthCalcWeights"));
    lblGirthCalculator->setBuddy(cbGirthCalcWeights);
    auto* lblGirthCalcHull = new QLabel(paGirthCalculator);
    lblGirthCalcHull->setObjectName(QStringLiteral("lblGirthCalcHull"));
    cbGirthCalcHull = new QComboBox(paGirthCalculator);
    cbGirthCalcHull->setObjectName(QStringLiteral("cbGirthCalcHull"));
    lblGirthCalcHull->setBuddy(cbGirthCalcHull);
    lblEstimatedGirth = new QLabel(paGirthCalculator);
    lblEstimatedGirth->setObjectName(QStringLiteral("lblEstimatedGirth"));
    lblEstimatedGirth->setTextFormat(Qt::PlainText);
    lblGirthCm = new QLabel(paGirthCalculator);
    lblGirthCm->setObjectName(QStringLiteral("lblGirthCm"));
    calc->addWidget(lblGirthCalculator, 0, 0);
    calc->addWidget(cbGirthCalcWeights, 0, 1);
    calc->addWidget(lblGirthCalcHull, 1, 0);
    calc->addWidget(cbGirthCalcHull, 1, 1);
    auto* estimate = new QHBoxLayout;
    estimate->addWidget(lblEstimatedGirth);
    estimate->addWidget(lblGirthCm);
    estimate->addStretch(1);
    calc->addLayout(estimate, 2, 0, 1, 3);
    calc->setColumnStretch(2, 1);
    // Starts hidden; btnShowWeightHelpClick toggles it.
    paGirthCalculator->hide();
    helpLayout->addWidget(paGirthCalculator, 3, 0, 1, 4);
    helpLayout->setColumnStretch(3, 1);
    grid->addWidget(help, 0, 1);

    // Right: chart or report, with their buttons.
    auto* view = new QVBoxLayout;
    auto* viewButtons = new QHBoxLayout;
    btnShowGraph = button("btnShowGraph");
    btnShowReport = button("btnShowReport");
    btnCopyToClipBoardBWGraph = button("btnCopyToClipBoardBWGraph");
    btnPrintBodyWeights = button("btnPrintBodyWeights");
    // Printing stays off until the report has been shown once by btnShowGraphClick.
    btnPrintBodyWeights->setEnabled(false);
    btnSaveBodyWeight = button("btnSaveBodyWeight");
    btnEmail_BodyWeight = button("btnEmail_BodyWeight");
    for (QPushButton* b : {btnShowGraph, btnShowReport, btnCopyToClipBoardBWGraph, btnSaveBodyWeight,
                           btnPrintBodyWeights, btnEmail_BodyWeight})
        viewButtons->addWidget(b);
    viewButtons->addStretch(1);
    view->addLayout(viewButtons);
    paWeightGraph = new QFrame(Page);
    paWeightGraph->setObjectName(QStringLiteral("paWeightGraph"));
    auto* graphLayout = new QVBoxLayout(paWeightGraph);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    auto* chart = new QChart;
    // The view owns the chart it is made with.
    VektGraf = new QChartView(chart, paWeightGraph);
    VektGraf->setObjectName(QStringLiteral("VektGraf"));
    VektGraf->setRenderHint(QPainter::Antialiasing);
    VektGraf->setMinimumSize(400, 260);
    graphLayout->addWidget(VektGraf, 1);
    lblWeightGraph = new QLabel(paWeightGraph);
    lblWeightGraph->setObjectName(QStringLiteral("lblWeightGraph"));
    lblWeightGraph->setTextFormat(Qt::PlainText);
    lblWeightGraph->setWordWrap(true);
    graphLayout->addWidget(lblWeightGraph);
    view->addWidget(paWeightGraph, 1);
    paWBBodyWeight = new QFrame(Page);
    paWBBodyWeight->setObjectName(QStringLiteral("paWBBodyWeight"));
    auto* wbLayout = new QVBoxLayout(paWBBodyWeight);
    wbLayout->setContentsMargins(0, 0, 0, 0);
    wbBodyWeight = CreateHtmlView(paWBBodyWeight);
    wbBodyWeight->setObjectName(QStringLiteral("wbBodyWeight"));
    wbLayout->addWidget(wbBodyWeight);
    // The report panel and the chart panel take turns in the same slot; the report starts hidden.
    paWBBodyWeight->hide();
    view->addWidget(paWBBodyWeight, 1);
    grid->addLayout(view, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    // The chart: weights, the growth bands and today's theoretical weight.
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
    // Whole kilograms on the weight axis.
    yAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // The order weights, lower band, upper band, today is relied on by GenerateWeightGraph, which
    // fills series i from d.Series[i] and stairs only index 2; reordering here mismatches the
    // data.
    for (QXYSeries* s : std::initializer_list<QXYSeries*>{weights, lower, upper, today}) {
        chart->addSeries(s);
        s->attachAxis(xAxis);
        s->attachAxis(yAxis);
    }

    // Any edit of the weights in the model redraws the chart.
    connect(WeightsModel, &TBodyWeightsModel::WeightsChanged, this, [this] { GenerateWeightGraph(); });
    connect(WeightsModel, &TBodyWeightsModel::WeightMoved, this, [this](int Row) { SelectRow(Row); });
    // Moving to another row updates the girth box through EnteringRow; an invalid index, as when
    // the model is cleared, is ignored.
    connect(otWeights->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                if (Current.isValid())
                    EnteringRow(Current.row());
            });
    connect(btnAddWeight, &QPushButton::clicked, this, [this] { btnAddWeightClick(); });
    connect(btnDeleteWeight, &QPushButton::clicked, this, [this] { btnDeleteWeightClick(); });
    connect(btnSorter, &QPushButton::clicked, this, [this] { btnSorterClick(); });
    // While RefreshBodyWeightPage sets the slider from the horse, FFilling blocks this so the
    // stored correction is not reapplied.
    connect(TurboMeter, &QSlider::valueChanged, this, [this](int Position) {
        if (!FFilling)
            TurboMeterChange(Position);
    });
    connect(btnCorrectionUp, &QToolButton::clicked, this, [this] { weightCorrectionSpinnerClick(true); });
    connect(btnCorrectionDown, &QToolButton::clicked, this, [this] { weightCorrectionSpinnerClick(false); });
    // Return in the girth box runs the same conversion as the OK button.
    connect(nfChestGirth, &QLineEdit::returnPressed, this, [this] { ComputeFromChestGirth(false); });
    connect(btnNfChestGirthOK, &QPushButton::clicked, this, [this] { btnNfChestGirthOKClick(); });
    // All three boxes go to one handler, which tells them apart by the box passed. activated is
    // emitted only on a user choice, so the setCurrentIndex calls elsewhere do not trigger it.
    for (QComboBox* box : {cbHull, cbGirthCalcHull, cbGirthCalcWeights})
        connect(box, &QComboBox::activated, this, [this, box] { actBodyWeightHelpExecute(box); });
    connect(btnShowWeightHelp, &QPushButton::clicked, this, [this] { btnShowWeightHelpClick(); });
    connect(btnShowGraph, &QPushButton::clicked, this, [this] { btnShowGraphClick(false); });
    connect(btnShowReport, &QPushButton::clicked, this, [this] { btnShowGraphClick(true); });
    connect(btnCopyToClipBoardBWGraph, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setPixmap(VektGraf->grab()); });
    connect(btnPrintBodyWeights, &QPushButton::clicked, this, [this] {
        // The report is written and shown again before it is printed.
        if (THorse* h = Horse(); h && WeightDevelopmentGraphicAsHTMLFile(*h)) {
            wbBodyWeight->LoadFile(PathHorseInfoFileName(*h, 5));
            wbBodyWeight->WaitForLoaded();
        }
    });
}

// The window's current horse; it may be null, which every caller checks.
THorse* THorseBodyWeightPage::Horse() const { return FWindow.HO(); }

// Rebuilds the three condition names in the current language while keeping the chosen entry. A
// fresh box has index -1 and starts at entry 1, the average condition.
void THorseBodyWeightPage::FillConditionBox(QComboBox* Box)
{
    const int index = Box->currentIndex();
    Box->clear();
    for (TBodyCondition c : {bcThin, bcAverage, bcFat})
        Box->addItem(BodyConditionName(c));
    Box->setCurrentIndex(index < 0 ? 1 : index);
}

// Sets every translated text on the page and can be run again: the condition boxes keep their
// choice, the date axis takes the current mask, and the table is told to re-read its header texts
// for columns 0 to 2.
void THorseBodyWeightPage::Oversett()
{
    const std::pair<const char*, QString> texts[] = {
        {"paBodyWeightHeader", T("BodyWeightTxt")},
        {"paBWAdjustmentsHeader", T("BodyWeightCorrectionTxt")},
        {"paWeightHelpHeader", T("WeightHelpAndGraphicsTxt")},
        {"btnAddWeight", T("NewBodyWeightTxt")},
        {"btnDeleteWeight", T("DeleteBodyWeightTxt")},
        {"btnSorter", T("SortTxt")},
        {"lblCheckForControlledWeight", T("CheckForObservedBodyWeightTxt") + QStringLiteral(" *")},
        {"lblChestGirth", T("ChestCircumferenceTxt") + QStringLiteral(" (cm)")},
        {"lblCondition", T("ConditionTxt")},
        {"lblGirthCalcHull", T("ConditionTxt")},
        {"lblGirthCalculator", T("CalculateGirthTxt")},
        {"btnShowWeightHelp", T("Help_BodyWeightTxt")},
        {"btnShowGraph", T("ShowGraphTxt")},
        {"btnShowReport", T("ShowReportTxt")},
        {"btnNfChestGirthOK", QStringLiteral("OK")},
        {"btnCopyToClipBoardBWGraph", T("CopyTxt")},
        {"btnPrintBodyWeights", T("PrintTxt")},
        {"btnSaveBodyWeight", T("SaveTxt")},
        {"btnEmail_BodyWeight", T("EmailTxt")},
    };
    // SetChildTexts finds each child of the page by the object name given in the constructor.
    SetChildTexts(FPage, texts);
    otWeights->setAccessibleName(T("BodyWeightTxt"));
    TurboMeter->setAccessibleName(T("BodyWeightCorrectionTxt"));
    VektGraf->setAccessibleName(T("BodyWeightCurveTxt"));
    btnCorrectionUp->setAccessibleName(QStringLiteral("+1"));
    btnCorrectionDown->setAccessibleName(QStringLiteral("-1"));
    lblKorr0->setAccessibleName(T("NormalConditionTxt"));
    // Until the page is shown with its horse.
    if (lblBWAdjustment->text().isEmpty())
        lblBWAdjustment->setText(T("NormalConditionTxt"));
    if (lblWeightGraph->text().isEmpty())
        lblWeightGraph->setText(T("BodyWeightCurveTxt"));
    FillConditionBox(cbHull);
    FillConditionBox(cbGirthCalcHull);
    if (auto* x = qobject_cast<QDateTimeAxis*>(VektGraf->chart()->axes(Qt::Horizontal).value(0)))
        x->setFormat(DateMaskFormat());
    WeightsModel->headerDataChanged(Qt::Horizontal, 0, 2);
}

// Row of the table's current cell, or -1 when no cell is current.
int THorseBodyWeightPage::ActiveWeightRow() const
{
    const QModelIndex current = otWeights->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Out-of-range rows are ignored, so passing rowCount() - 1 for an empty table (-1) does nothing.
// Otherwise the weight cell is made current, which emits currentRowChanged and so calls
// EnteringRow.
void THorseBodyWeightPage::SelectRow(int Row)
{
    if (Row < 0 || Row >= WeightsModel->rowCount())
        return;
    otWeights->setCurrentIndex(WeightsModel->index(Row, TBodyWeightsModel::colWeight));
}

// Reloads the whole page from the current horse. A horse without weights first gets one entry
// dated today at 500 kg, so the table, the last-weight girth and the chart always have data to
// show.
void THorseBodyWeightPage::RefreshBodyWeightPage()
{
    THorse* h = Horse();
    if (!h)
        return;
    // The slider is set under FFilling so its valueChanged does not apply the correction.
    // TurboMeterChange is then called once explicitly, because setValue emits nothing when the
    // position is unchanged, yet the band and text must still be refreshed for this horse.
    FFilling = true;
    cbHull->setCurrentIndex(h->HullIndex());
    cbGirthCalcHull->setCurrentIndex(h->HullIndex());
    if (h->BodyWeights.Count() == 0)
        h->BodyWeights.Add(DateToDelphiSerial(ClockToday()), 500, 0);
    const int position = BodyConditionCorrectionPosition(*h);
    TurboMeter->setValue(position);
    FFilling = false;
    TurboMeterChange(position);
    // The correction panel is shown only for adult horses.
    paBWAdjustments->setVisible(h->IsAdult());
    WeightsModel->SetHorse(h);
    // Selecting the last row runs EnteringRow; the next line then sets the girth from the horse's
    // last body weight in any case.
    SelectRow(WeightsModel->rowCount() - 1);
    nfChestGirth->setText(QString::number(GirthOf(h->GetLastBW())));
    GenerateWeightGraph();
}

// Used when the page comes into view: reloads it, then shows the chart view rather than the
// report.
void THorseBodyWeightPage::PageShown()
{
    RefreshBodyWeightPage();
    paWeightGraph->hide();
    btnShowGraphClick(false);
}

// Redraws the chart from WeightChartData. The chart panel is shown only when the data says so and
// the report panel is not showing.
void THorseBodyWeightPage::GenerateWeightGraph()
{
    THorse* h = Horse();
    if (!h)
        return;
    const TWeightChartData d = WeightChartData(*h);
    paWeightGraph->setVisible(d.Visible && !paWBBodyWeight->isVisibleTo(FPage));
    if (!d.Visible)
        return;
    lblWeightGraph->setText(d.Caption);
    QChart* chart = VektGraf->chart();
    chart->setTitle(d.Title);
    const QList<QAbstractSeries*> series = chart->series();
    // Series i receives d.Series[i], in the order the constructor added them; the band series and
    // today's marker are shown only for young horses.
    for (int i = 0; i < 4 && i < series.size(); ++i) {
        auto* s = static_cast<QXYSeries*>(series.at(i));
        QList<QPointF> points;
        const std::vector<QPointF>& src = d.Series[i];
        // The upper band gets nearly twice the points because of the stairs below.
        points.reserve(int(src.size()) * (i == 2 ? 2 : 1));
        for (std::size_t k = 0; k < src.size(); ++k) {
            const double x = double(ChartX(src[k].x()));
            // The upper band in stairs: each value holds until the next one's day.
            if (i == 2 && k > 0)
                points.append(QPointF(x, src[k - 1].y()));
            // For upper-band points (day 1, 300) and (day 2, 350) the list becomes (day 1, 300),
            // (day 2, 300), (day 2, 350), a flat step followed by a vertical rise.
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
        // The first step giving at most 8 intervals up to LeftMax is taken. For LeftMax 600: 60,
        // 24 and 12 intervals are too many for 10, 25 and 50, so the step is 100 with 6 intervals.
        for (double s : {10.0, 25.0, 50.0, 100.0, 200.0, 250.0, 500.0, 1000.0})
            if (d.LeftMax / s <= 8) {
                step = s;
                break;
            }
        y->setTickType(QValueAxis::TicksDynamic);
        // Anchored at 0 so ticks fall on whole multiples of the step.
        y->setTickAnchor(0);
        y->setTickInterval(step);
    }
}

// Renders the chart to a white PNG at the view's size, or at the default graph size when the view
// has no size yet. Returns false after telling the user which file could not be saved.
bool THorseBodyWeightPage::SaveWeightGraphToPNG(const QString& FileName)
{
    QSize size = VektGraf->size();
    if (size.isEmpty())
        size = QSize(KWeightGraphWidth, KWeightGraphHeight);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // Drawn through the chart's scene, so a chart not on screen draws as well.
        QChart* chart = VektGraf->chart();
        const QRectF whole(QPointF(0, 0), QSizeF(size));
        // A chart never shown has no geometry, so it and the scene are sized to the image first; a
        // visible chart is rendered from its own scene rectangle, scaled into the image.
        if (!VektGraf->isVisible()) {
            chart->setGeometry(whole);
            VektGraf->scene()->setSceneRect(whole);
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        VektGraf->scene()->render(&painter, whole, VektGraf->isVisible() ? VektGraf->sceneRect() : whole);
    }
    QString error;
    if (!SaveImageAsPNG(image, FileName, &error)) {
        UserNotifier().ShowMessage(T("ErrorSavingTxt") + QStringLiteral("\r\n") + FileName);
        return false;
    }
    return true;
}

// Needs a horse that has an owner stable; otherwise nothing is written and false is returned. The
// chart is regenerated first so the file matches the current weights.
bool THorseBodyWeightPage::SaveWeightGraphFile()
{
    THorse* h = Horse();
    if (!h || !h->OwnerStablePtr)
        return false;
    GenerateWeightGraph();
    return SaveWeightGraphToPNG(PathHorseInfoFileName(*h, 13));
}

// An exception from any handler reached here is shown to the user, and the event then takes the
// default path.
bool THorseBodyWeightPage::eventFilter(QObject* Watched, QEvent* Event)
{
    try {
        if (Watched == lblKorr0) {
            if (Event->type() == QEvent::MouseButtonRelease) {
                lblKorr0Click();
                // Returning true keeps the label from receiving the event itself.
                return true;
            }
            if (Event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(Event)->key();
                if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                    lblKorr0Click();
                    return true;
                }
            }
        } else if (Watched == otWeights) {
            if (Event->type() == QEvent::FocusOut) {
                const auto reason = static_cast<QFocusEvent*>(Event)->reason();
                QWidget* next = QApplication::focusWidget();
                // Focus moving into an editor opened inside the table still counts as inside, as
                // does the table itself.
                const bool inside = next && (next == otWeights || otWeights->isAncestorOf(next));
                // Switching windows or opening a popup, such as the date editor's calendar, is not
                // a real exit and does not raise the question.
                if (!inside && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    otWeightsExit();
            } else if (Event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(Event)->key();
                const QModelIndex current = otWeights->currentIndex();
                // Enter moves on: after the weight to the next row's date, else to the weight.
                if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
                    // On the check column, Enter toggles the tick and moves to the same row's
                    // weight, so the check can be set from the keyboard.
                    if (current.column() == TBodyWeightsModel::colObserved) {
                        const bool ticked = current.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                        WeightsModel->setData(current, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
                        otWeights->setCurrentIndex(WeightsModel->index(current.row(), TBodyWeightsModel::colWeight));
                    } else if (current.column() == TBodyWeightsModel::colWeight &&
                               current.row() + 1 < WeightsModel->rowCount()) {
                        otWeights->setCurrentIndex(WeightsModel->index(current.row() + 1, TBodyWeightsModel::colDate));
                    } else {
                        otWeights->setCurrentIndex(WeightsModel->index(current.row(), TBodyWeightsModel::colWeight));
                    }
                    // Enter is consumed so the view does not open an editor or act on it itself.
                    return true;
                }
            }
        }
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    return QObject::eventFilter(Watched, Event);
}

// The weight is rounded to the nearest whole kilogram: 512.6 kg is looked up as 513. Without a
// horse the result is 0.
int THorseBodyWeightPage::GirthOf(double Weight) const
{
    // Under the condition the page shows: a horse whose condition factor was never set
    // would otherwise get the largest girth for any weight.
    THorse* h = Horse();
    return h ? ExpectedChestGirth(*h, int(std::nearbyint(Weight)), h->HullIndex()) : 0;
}

// Shows the girth for the weight in the row moved to. For a young horse row 0 is skipped, and a
// weight not above the birth weight leaves the box as it was.
void THorseBodyWeightPage::EnteringRow(int Row)
{
    THorse* h = Horse();
    if (!h || (!h->IsAdult() && Row < 1))
        return;
    const TWeight* w = h->BodyWeights.GetWeight(Row);
    if (w && w->Weight > h->BirthWeight())
        nfChestGirth->setText(QString::number(GirthOf(w->Weight)));
}

// When focus leaves the table and an adult horse's last weight is not registered as 1, the user is
// asked to confirm it. On Yes it is marked, the model reloads and the last row is selected again.
void THorseBodyWeightPage::otWeightsExit()
{
    THorse* h = Horse();
    if (!h)
        return;
    TWeight* last = h->BodyWeights.GetLast();
    if (!last || last->WeightRegistration == 1 || !h->IsAdult())
        return;
    const TDialogAnswer answer =
        UserNotifier().Ask(TDialogKind::YesNo, T("UncheckedWeightsAreNotSavedTxt"),
                           T("BodyweightIsNotCheckedTxt") + QStringLiteral("\r\n") + T("CheckNowTxt") + QStringLiteral(" ?"));
    if (answer == TDialogAnswer::Yes) {
        last->WeightRegistration = 1;
        WeightsModel->Reload();
        SelectRow(WeightsModel->rowCount() - 1);
    }
}

// Adds an entry for today at the horse's expected adult weight, or for a young horse at its
// theoretical weight for today, sorts by date and reloads the page, which selects the last row.
void THorseBodyWeightPage::btnAddWeightClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    const double today = DateToDelphiSerial(ClockToday());
    h->BodyWeights.Add(today, h->IsAdult() ? h->Data.ExpectedAdultWeight : h->TheoreticalBodyWeight(today), 0);
    h->BodyWeights.SortByDate();
    RefreshBodyWeightPage();
    otWeights->setFocus();
}

// Deletes the selected row; with no selection or no weights the user is told there is nothing to
// delete. Deleting the only weight leaves the list empty, and the refresh then adds the default
// 500 kg entry again.
void THorseBodyWeightPage::btnDeleteWeightClick()
{
    THorse* h = Horse();
    const int row = ActiveWeightRow();
    if (!h || row < 0 || h->BodyWeights.Count() == 0) {
        UserNotifier().ShowMessage(T("NothingToDeleteTxt"));
        return;
    }
    h->BodyWeights.Delete(row);
    RefreshBodyWeightPage();
}

// Sorts the weights by date, reloads the table and redraws the chart, without the full page
// refresh.
void THorseBodyWeightPage::btnSorterClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    h->BodyWeights.SortByDate();
    WeightsModel->Reload();
    GenerateWeightGraph();
}

// Applies the slider position to the horse through ApplyBodyConditionCorrection and shows the
// result: the highlighted band, the text, and red text when the state asks for it.
void THorseBodyWeightPage::TurboMeterChange(int Position)
{
    THorse* h = Horse();
    if (!h)
        return;
    const TCorrectionState s = ApplyBodyConditionCorrection(*h, Position);
    static_cast<TTurboMeter*>(TurboMeter)->SetBand(s.SelectionStart, s.SelectionEnd);
    lblBWAdjustment->setText(s.Text);
    lblBWAdjustment->setStyleSheet(s.Red ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
}

// setValue(0) already applies the correction through valueChanged when the position changes; the
// explicit call also refreshes the band and text when the slider was already at 0 and no signal
// comes.
void THorseBodyWeightPage::lblKorr0Click() { TurboMeter->setValue(0); TurboMeterChange(0); }

// Steps the position by one within -50..50; the change reaches the horse through valueChanged. At
// 50 an Up press keeps 50, setValue emits nothing and nothing is reapplied.
void THorseBodyWeightPage::weightCorrectionSpinnerClick(bool Up)
{
    int position = TurboMeter->value();
    if (Up && position < 50)
        ++position;
    else if (!Up && position >= -49)
        --position;
    TurboMeter->setValue(std::clamp(position, -50, 50));
}

void THorseBodyWeightPage::btnNfChestGirthOKClick() { ComputeFromChestGirth(true); }

void THorseBodyWeightPage::ComputeFromChestGirth(bool)
{
    THorse* h = Horse();
    if (!h)
        return;
    // The girth text and the chosen condition are turned into a weight; a failed conversion shows
    // its own message and stops.
    const TGirthWeight r = ChestGirthToBodyWeight(*h, nfChestGirth->text(), cbHull->currentIndex());
    if (!r.Ok) {
        UserNotifier().ShowMessage(r.Message);
        return;
    }
    const TDialogAnswer answer = UserNotifier().Ask(
        TDialogKind::YesNo, T("BodyWeightTxt"),
        T("NewBodyWeightTxt") + u' ' + QString::number(r.Weight, 'f', 0) + QStringLiteral(" kg\r\n") + T("AcceptTxt") +
            u'?');
    if (answer != TDialogAnswer::Yes)
        return;
    // The table's own range: an estimate outside it is no weight to keep.
    TWeight* w = h->BodyWeights.GetWeight(ActiveWeightRow());
    if (w && r.Weight > 0 && r.Weight <= 1500)
        w->Weight = r.Weight;
    // Sorting also reloads the table and redraws the chart, so the changed weight shows.
    btnSorterClick();
}

// A new condition in the girth box recomputes a weight from the entered girth, or says the girth
// is missing. A choice in either calculator box instead shows the expected girth for the chosen
// weight and condition.
void THorseBodyWeightPage::actBodyWeightHelpExecute(QObject* Sender)
{
    THorse* h = Horse();
    if (!h)
        return;
    if (Sender == cbHull) {
        if (!nfChestGirth->text().trimmed().isEmpty())
            ComputeFromChestGirth(false);
        else
            UserNotifier().ShowMessage(T("ChestCircumferenceTxt") + u' ' + TLower("MissingTxt"));
        return;
    }
    const int weight = GirthCalculatorEntryWeight(cbGirthCalcWeights->currentText());
    const int girth = ExpectedChestGirth(*h, weight, cbGirthCalcHull->currentIndex());
    lblEstimatedGirth->setText(h->AdultOrYoungText() + QStringLiteral(", ") + TLower("CalculatedChestCircumferenceTxt"));
    lblGirthCm->setText(QString::number(girth) + QStringLiteral(" cm"));
    lblGirthCm->show();
}

void THorseBodyWeightPage::btnShowWeightHelpClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    // A second press hides the calculator again and stops here.
    paGirthCalculator->setVisible(!paGirthCalculator->isVisibleTo(FPage));
    if (!paGirthCalculator->isVisibleTo(FPage))
        return;
    // On opening, both condition boxes are set to the horse's condition and the girth box to the
    // girth for its last weight.
    cbHull->setCurrentIndex(h->HullIndex());
    cbGirthCalcHull->setCurrentIndex(h->HullIndex());
    // Without weights the girth box stays empty.
    nfChestGirth->setText(h->BodyWeights.Count() > 0 ? QString::number(GirthOf(h->GetLastBW())) : QString());
    const TGirthCalculatorEntries e = GirthCalculatorEntries(*h);
    cbGirthCalcWeights->clear();
    cbGirthCalcWeights->addItems(e.Entries);
    // The entries and the preselected one come from GirthCalculatorEntries for this horse.
    cbGirthCalcWeights->setCurrentIndex(e.Selected);
    lblEstimatedGirth->setText(h->AdultOrYoungText() + QStringLiteral(", ") + TLower("CalculatedTxt") + u' ' +
                               TLower("ChestCircumferenceTxt") + QStringLiteral(": ") + nfChestGirth->text().trimmed() +
                               QStringLiteral(" cm"));
    // The centimetre label stays hidden until a calculator choice fills it in
    // actBodyWeightHelpExecute.
    lblGirthCm->hide();
}

// Each press regenerates the chart and writes both the PNG and the HTML report, so either view
// shows current data. The chart button always returns to the chart; the report button toggles
// between report and chart.
void THorseBodyWeightPage::btnShowGraphClick(bool Report)
{
    THorse* h = Horse();
    if (!h)
        return;
    GenerateWeightGraph();
    SaveWeightGraphFile();
    WeightDevelopmentGraphicAsHTMLFile(*h);
    if (!Report) {
        paWBBodyWeight->hide();
        // With the report hidden, redrawing makes the chart panel visible again, as
        // GenerateWeightGraph shows it only while the report is hidden.
        GenerateWeightGraph();
        return;
    }
    if (paWBBodyWeight->isVisibleTo(FPage)) {
        paWBBodyWeight->hide();
        GenerateWeightGraph();
        return;
    }
    paWeightGraph->hide();
    paWBBodyWeight->show();
    // The report has now been written and shown, so printing is allowed.
    btnPrintBodyWeights->setEnabled(true);
    wbBodyWeight->LoadFile(PathHorseInfoFileName(*h, 5));
}

// ---- the window's calls ----------------------------------------------------------------------

void TfrmHorse::GenerateWeightGraph() { FBodyWeightPage->GenerateWeightGraph(); }

// The window's chart calls are passed straight to the body-weight page, which holds the chart.
bool TfrmHorse::SaveWeightGraphToPNG(const QString& FileName) { return FBodyWeightPage->SaveWeightGraphToPNG(FileName); }
