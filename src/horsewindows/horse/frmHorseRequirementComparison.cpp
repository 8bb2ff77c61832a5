/*
 * Splits the horse window's requirement page into a tab control. The page's existing widgets move
 * onto the first tab, and two hidden tabs hold a requirement test table and a chart.
 * btnCalculateClick passes the checked parameter index and the nutrient name to
 * DrawRequirementCurves. It then fills the memo, the tree and a newly built chart from the
 * returned TRequirementComparison. Exceptions from the computation are shown to the user instead
 * of leaving the click handler.
 */
#include "frmHorseRequirementComparison.h"

#include "foundation/core/UserNotifier.h"
#include "horsewindows/horse/frmHorse.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseRequirementComparison.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <exception>

namespace {

// Gives Widget its object name and returns it, so creation, naming and assignment fit in one
// expression.
template <typename W>
W* ComparisonNamed(W* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

} // namespace

// The object is parented to Page and lives as long as the page.
THorseRequirementComparisonPages::THorseRequirementComparisonPages(TfrmHorse& Window, QWidget* Page)
    : QObject(Page), FWindow(Window)
{
    // The page's own content moves onto the first, visible page.
    QLayout* pageLayout = Page->layout();
    pcRequirements = ComparisonNamed(new QTabWidget(Page), "pcRequirements");
    tsHorseRequirement = ComparisonNamed(new QWidget, "tsHorseRequirement");
    auto* own = new QVBoxLayout(tsHorseRequirement);
    own->setContentsMargins(0, 0, 0, 0);
    // Every item leaves the page's own layout, and its widget is re-added to the first tab, where
    // wbRequirements gets stretch 1 to fill the height. Deleting the item frees only the layout
    // item; the widget lives on in the new layout. Items without a widget are dropped.
    while (pageLayout && pageLayout->count() > 0) {
        QLayoutItem* item = pageLayout->takeAt(0);
        if (QWidget* w = item->widget())
            own->addWidget(w, w->objectName() == QLatin1String("wbRequirements") ? 1 : 0);
        delete item;
    }
    tsRequirementTests = ComparisonNamed(new QWidget, "tsRequirementTests");
    tsRequirementGraphs = ComparisonNamed(new QWidget, "tsRequirementGraphs");
    pcRequirements->addTab(tsHorseRequirement, QStringLiteral("Requirement"));
    pcRequirements->addTab(tsRequirementTests, QStringLiteral("Requirement tests"));
    pcRequirements->addTab(tsRequirementGraphs, QStringLiteral("Requirement graphs"));
    // Only the first tab is visible; the test and graph tabs exist but stay hidden.
    pcRequirements->setTabVisible(1, false);
    pcRequirements->setTabVisible(2, false);
    // When Page has no layout, pcRequirements is a child of Page but is not placed in any layout.
    if (pageLayout)
        pageLayout->addWidget(pcRequirements);

    auto* tests = new QHBoxLayout(tsRequirementTests);
    auto* left = new QVBoxLayout;
    lblReportedNutrient = ComparisonNamed(new QLabel(tsRequirementTests), "lblReportedNutrient");
    meParameterInfo = ComparisonNamed(new QPlainTextEdit(tsRequirementTests), "meParameterInfo");
    meParameterInfo->setReadOnly(true);
    meParameterInfo->setMaximumHeight(80);
    lvReport = ComparisonNamed(new QTreeWidget(tsRequirementTests), "lvReport");
    lvReport->setRootIsDecorated(false);
    lvReport->setAccessibleName(QStringLiteral("Requirement tests"));
    left->addWidget(lblReportedNutrient);
    left->addWidget(meParameterInfo);
    left->addWidget(lvReport, 1);
    tests->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    btnCalculate = ComparisonNamed(new QPushButton(QStringLiteral("Calculate"), tsRequirementTests), "btnCalculate");
    rgParameter = ComparisonNamed(new QGroupBox(tsRequirementTests), "rgParameter");
    auto* parameters = new QVBoxLayout(rgParameter);
    // Each radio button's id equals its index in RequirementComparisonParameterNames, so checkedId
    // is the parameter index passed to the computation.
    FParameterGroup = new QButtonGroup(this);
    const QStringList names = RequirementComparisonParameterNames();
    for (int i = 0; i < names.size(); ++i) {
        auto* b = new QRadioButton(names.at(i), rgParameter);
        b->setObjectName(QStringLiteral("rbParameter%1").arg(i));
        parameters->addWidget(b);
        FParameterGroup->addButton(b, i);
    }
    // This needs at least one parameter name; the first parameter starts checked.
    FParameterGroup->button(0)->setChecked(true);
    cbNutrientName = ComparisonNamed(new QComboBox(tsRequirementTests), "cbNutrientName");
    cbNutrientName->setEditable(true);
    // The editable combo shows placeholder text until FillNutrientNames replaces it.
    cbNutrientName->setEditText(QStringLiteral("Nutrient"));
    cbNutrientName->setAccessibleName(QStringLiteral("Nutrient"));
    btnDebug5Requirements = ComparisonNamed(new QPushButton(QStringLiteral("Debug 5 requirements"), tsRequirementTests),
                                            "btnDebug5Requirements");
    right->addWidget(btnCalculate);
    right->addWidget(rgParameter);
    right->addWidget(cbNutrientName);
    right->addWidget(btnDebug5Requirements);
    right->addStretch(1);
    tests->addLayout(right);

    auto* graphs = new QVBoxLayout(tsRequirementGraphs);
    ReqChart = ComparisonNamed(new QChartView(tsRequirementGraphs), "ReqChart");
    ReqChart->setRenderHint(QPainter::Antialiasing);
    ReqChart->setAccessibleName(QStringLiteral("Requirement graphs"));
    graphs->addWidget(ReqChart);

    connect(btnCalculate, &QPushButton::clicked, this, [this] { btnCalculateClick(); });
    connect(btnDebug5Requirements, &QPushButton::clicked, this, [this] { btnDebug5RequirementsClick(); });
}

void THorseRequirementComparisonPages::FillNutrientNames()
{
    // The list is cleared first and stays empty when there is no nutrient organizer.
    cbNutrientName->clear();
    if (!GNutrientOrganizer())
        return;
    QStringList names;
    GNutrientOrganizer()->GetNutrientSequence(names);
    cbNutrientName->addItems(names);
    if (!names.isEmpty())
        cbNutrientName->setCurrentIndex(0);
}

void THorseRequirementComparisonPages::btnCalculateClick()
{
    THorse* h = FWindow.HO();
    if (!h)
        return;
    // checkedId is -1 when no button is checked, and std::max turns that into parameter 0.
    RequirementTestType = std::max(0, FParameterGroup->checkedId());
    try {
        // The window's controls go into the horse before the computation, so the curves use
        // current values.
        FWindow.ControlsToHorse();
        const TRequirementComparison c = DrawRequirementCurves(*h, RequirementTestType, cbNutrientName->currentText());
        // A negative value means this comparison set no work intensity, and the last one is kept.
        if (c.SelectedUserdefinedWorkIntensity >= 0)
            SelectedUserdefinedWorkIntensity = c.SelectedUserdefinedWorkIntensity;
        // The setup line goes to a label found by name anywhere in the window and is skipped when
        // there is none.
        if (auto* setup = FWindow.findChild<QLabel*>(QStringLiteral("lblRequirementCalculation")))
            setup->setText(c.SetupLine);
        lblReportedNutrient->setText(cbNutrientName->currentText());
        meParameterInfo->setPlainText(c.Memo);

        lvReport->clear();
        // Columns and headers come from the result. Each column is 70 wide, the first is
        // left-aligned and the rest are centred; the data rows use the same alignment.
        lvReport->setColumnCount(c.Columns.size());
        lvReport->setHeaderLabels(c.Columns);
        for (int i = 0; i < c.Columns.size(); ++i) {
            lvReport->setColumnWidth(i, 70);
            lvReport->headerItem()->setTextAlignment(i, i == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
        }
        for (const QStringList& row : c.Rows) {
            auto* item = new QTreeWidgetItem(lvReport, row);
            for (int i = 1; i < row.size(); ++i)
                item->setTextAlignment(i, Qt::AlignHCenter);
        }

        // A new chart is built on each calculation, with axis ranges and titles taken from the
        // result.
        auto* chart = new QChart;
        chart->legend()->setAlignment(Qt::AlignTop);
        auto* x = new QValueAxis;
        auto* y = new QValueAxis;
        x->setRange(c.XMin, c.XMax);
        y->setRange(c.YMin, c.YMax);
        x->setTitleText(c.BottomTitle);
        y->setTitleText(c.LeftTitle);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (const TComparisonSeries& s : c.Series) {
            auto* series = new QLineSeries;
            series->setObjectName(s.Title);
            series->setName(s.LegendText);
            series->setPointsVisible(true);
            if (s.Color.isValid())
                series->setColor(s.Color);
            for (const QPointF& p : s.Points)
                series->append(p);
            chart->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
            // A series with InLegend false is still drawn, but its legend marker is hidden.
            for (QLegendMarker* marker : chart->legend()->markers(series))
                marker->setVisible(s.InLegend);
        }
        chart->legend()->show();
        // QChartView::setChart releases ownership of the previous chart without deleting it, so it
        // is deleted here after the swap.
        QChart* old = ReqChart->chart();
        ReqChart->setChart(chart);
        delete old;
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
}

void THorseRequirementComparisonPages::btnDebug5RequirementsClick()
{
    THorse* h = FWindow.HO();
    if (!h)
        return;
    try {
        // Shows each message from Debug5Requirements in turn, one dialog per message.
        for (const QString& message : Debug5Requirements(*h))
            UserNotifier().ShowMessage(message);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
}
