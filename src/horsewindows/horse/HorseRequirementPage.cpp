/*
 * Builds the requirement page: a tab widget whose first tab shows the horse's requirements as
 * HTML, with print, copy, save and email buttons and a ready image, plus two hidden tabs for
 * comparing requirements as a table and as a line chart. Refresh calls Window.ControlsToHorse,
 * refills the nutrient box, sets the calculation line, shows the HTML, writes it to file and marks
 * the page printable. btnCalculateClick passes the chosen parameter and nutrient to
 * DrawRequirementCurves and fills the label, memo, table and chart from the TRequirementComparison
 * it returns. A std::exception thrown on the way becomes a user message.
 */
#include "HorseRequirementPage.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorseOutputs.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "output/horsemail/uHorsemailService.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseRequirementComparison.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/reports/uHorseReports.h"
#include "shell/startup/uMainStartServices.h"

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

THorseRequirementPage::THorseRequirementPage(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpRequirements, Page,
                       THorseChange::Properties | THorseChange::Weight | THorseChange::Ration)
{
    // The page's content on a first page; the two comparison pages behind hidden tabs.
    auto* layout = new QVBoxLayout(Page);
    pcRequirements = NewNamed<QTabWidget>(Page, "pcRequirements");
    QWidget* own = NewTab(pcRequirements, "tsHorseRequirement");
    tsRequirementTests = NewTab(pcRequirements, "tsRequirementTests");
    tsRequirementGraphs = NewTab(pcRequirements, "tsRequirementGraphs");
    // Tab indices 0, 1 and 2 follow the order in which NewTab created the tabs. Only the
    // requirements tab is made visible here; the two comparison tabs are hidden.
    pcRequirements->setTabText(0, T("RequirementsTxt"));
    pcRequirements->setTabText(1, QStringLiteral("Requirement tests"));
    pcRequirements->setTabText(2, QStringLiteral("Requirement graphs"));
    pcRequirements->setTabVisible(1, false);
    pcRequirements->setTabVisible(2, false);
    layout->addWidget(pcRequirements);
    auto* ownLayout = new QVBoxLayout(own);
    ownLayout->setContentsMargins(0, 0, 0, 0);
    lblRequirementCalculation = NewInfoLabel(own, "lblRequirementCalculation");
    ownLayout->addWidget(lblRequirementCalculation);
    wbRequirements = CreateHtmlView(own);
    wbRequirements->setObjectName(QStringLiteral("wbRequirements"));
    ownLayout->addWidget(wbRequirements, 1);
    // The report's outputs in a row under it, the ready image at its end.
    auto* outputs = new QHBoxLayout;
    // Each button member is assigned through its address here and added to the outputs row, before
    // the connects below use the pointers.
    NewButtons(own, {{&btnPrint_Requirement, "btnPrint_Requirement"},
                     {&btnCopyToClipboard_Requirement, "btnCopyToClipboard_Requirement"},
                     {&btnSave_Requirement, "btnSave_Requirement"}, {&btnEmail_Requirement, "btnEmail_Requirement"}},
               outputs);
    outputs->addStretch(1);
    imgRequirementsReady = new TReadyImage(QStringLiteral("imgRequirementsReady"), own);
    outputs->addWidget(imgRequirementsReady);
    ownLayout->addLayout(outputs);
    connect(imgRequirementsReady, &TReadyImage::clicked, this, [this] { Window.PageReady(rtOverview); });
    connect(btnPrint_Requirement, &QPushButton::clicked, this, [this] { btnPrint_RequirementClick(); });
    connect(btnCopyToClipboard_Requirement, &QPushButton::clicked, this, [this] { btnCopyToClipboard_RequirementClick(); });
    connect(btnSave_Requirement, &QPushButton::clicked, this, [this] { btnSave_RequirementClick(); });
    connect(btnEmail_Requirement, &QPushButton::clicked, this, [this] { btnEmail_RequirementClick(); });
    // The comparison pages are built last because they fill the tsRequirementTests and
    // tsRequirementGraphs tabs created above.
    BuildComparisonPages();
}

void THorseRequirementPage::BuildComparisonPages()
{
    auto* tests = new QHBoxLayout(tsRequirementTests);
    auto* left = new QVBoxLayout;
    lblReportedNutrient = NewNamed<QLabel>(tsRequirementTests, "lblReportedNutrient");
    meParameterInfo = NewNamed<QPlainTextEdit>(tsRequirementTests, "meParameterInfo");
    meParameterInfo->setReadOnly(true);
    meParameterInfo->setMaximumHeight(80);
    lvReport = NewNamed<QTreeWidget>(tsRequirementTests, "lvReport");
    lvReport->setRootIsDecorated(false);
    lvReport->setAccessibleName(QStringLiteral("Requirement tests"));
    left->addWidget(lblReportedNutrient);
    left->addWidget(meParameterInfo);
    left->addWidget(lvReport, 1);
    tests->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    btnCalculate = NewNamed<QPushButton>(tsRequirementTests, "btnCalculate");
    btnCalculate->setText(QStringLiteral("Calculate"));
    rgParameter = NewNamed<QGroupBox>(tsRequirementTests, "rgParameter");
    auto* parameters = new QVBoxLayout(rgParameter);
    // Each radio button's id in the group is its index in names, so checkedId later gives that
    // index directly.
    FParameterGroup = new QButtonGroup(this);
    const QStringList names = RequirementComparisonParameterNames();
    for (int i = 0; i < names.size(); ++i) {
        auto* b = new QRadioButton(names.at(i), rgParameter);
        b->setObjectName(QStringLiteral("rbParameter%1").arg(i));
        parameters->addWidget(b);
        FParameterGroup->addButton(b, i);
    }
    // The first parameter starts checked, so a calculation has a parameter even if the user picks
    // none.
    FParameterGroup->button(0)->setChecked(true);
    cbNutrientName = NewNamed<QComboBox>(tsRequirementTests, "cbNutrientName");
    cbNutrientName->setEditable(true);
    // The placeholder "Nutrient" stays as the edit text until FillNutrientNames replaces the box's
    // items on a refresh.
    cbNutrientName->setEditText(QStringLiteral("Nutrient"));
    cbNutrientName->setAccessibleName(QStringLiteral("Nutrient"));
    btnDebug5Requirements = NewNamed<QPushButton>(tsRequirementTests, "btnDebug5Requirements");
    btnDebug5Requirements->setText(QStringLiteral("Debug 5 requirements"));
    for (QWidget* w : {static_cast<QWidget*>(btnCalculate), static_cast<QWidget*>(rgParameter),
                       static_cast<QWidget*>(cbNutrientName), static_cast<QWidget*>(btnDebug5Requirements)})
        right->addWidget(w);
    right->addStretch(1);
    tests->addLayout(right);
    auto* graphs = new QVBoxLayout(tsRequirementGraphs);
    ReqChart = NewNamed<QChartView>(tsRequirementGraphs, "ReqChart");
    ReqChart->setRenderHint(QPainter::Antialiasing);
    ReqChart->setAccessibleName(QStringLiteral("Requirement graphs"));
    graphs->addWidget(ReqChart);
    connect(btnCalculate, &QPushButton::clicked, this, [this] { btnCalculateClick(); });
    connect(btnDebug5Requirements, &QPushButton::clicked, this, [this] { btnDebug5RequirementsClick(); });
}

void THorseRequirementPage::Retranslate()
{
    pcRequirements->setTabText(0, T("RequirementsTxt"));
    imgRequirementsReady->SetHint(T("ClickWhenReadyTxt"));
    const std::pair<QPushButton*, QString> outputs[] = {{btnPrint_Requirement, T("PrintTxt")},
                                                        {btnCopyToClipboard_Requirement, T("CopyTxt")},
                                                        {btnSave_Requirement, T("SaveTxt")},
                                                        {btnEmail_Requirement, T("EmailTxt")}};
    for (const auto& [button, text] : outputs)
        SetCaption(button, text);
    // Tooltips are set apart from the captions; the copy tooltip uses a longer text than its
    // caption, and the email tooltip uses the upper-first form of the translation.
    btnPrint_Requirement->setToolTip(T("PrintTxt"));
    btnCopyToClipboard_Requirement->setToolTip(T("CopyToClipBoardTxt"));
    btnSave_Requirement->setToolTip(T("SaveTxt"));
    btnEmail_Requirement->setToolTip(TranslateTextUpperFirst(QStringLiteral("EmailTxt")));
}

void THorseRequirementPage::SetEmailEnabled(bool Enabled) { btnEmail_Requirement->setEnabled(Enabled); }

void THorseRequirementPage::Refresh()
{
    THorse* h = Horse();
    // ControlsToHorse is called before anything reads h, so the text and HTML below are built
    // after it.
    Window.ControlsToHorse();
    FillNutrientNames();
    // When a requirement system is loaded, the line describes its setup; otherwise it shows the
    // feed list's info text.
    lblRequirementCalculation->setText(RequirementSystemLoaded() ? RequirementSetupCalculationText()
                                                                 : h->FeedList->InfoStreng());
    wbRequirements->SetHtml(RequirementsAsHTML(*h));
    // The same requirements are written to a file as well as shown; only after both is the page
    // marked as having printable output.
    RequirementsAsHTMLFile(*h);
    FHasPrintableOutPut = true;
}

void THorseRequirementPage::FillNutrientNames()
{
    // Items are cleared first so that repeated refreshes do not add duplicates. Without a nutrient
    // organizer the list stays empty.
    cbNutrientName->clear();
    if (!GNutrientOrganizer())
        return;
    QStringList names;
    GNutrientOrganizer()->GetNutrientSequence(names);
    cbNutrientName->addItems(names);
    // Index 0 selects the first nutrient in the organizer's sequence.
    if (!names.isEmpty())
        cbNutrientName->setCurrentIndex(0);
}

// ---- the report's outputs ------------------------------------------------------------------

bool THorseRequirementPage::btnPrint_RequirementClick() { return PrintHtmlView(wbRequirements, Window.DialogParent()); }

void THorseRequirementPage::btnCopyToClipboard_RequirementClick()
{
    // Kept as it was: the page's HTML replaces the picture on the clipboard.
    if (THorse* h = Horse())
        HtmlFileToClipboard(RequirementsAsHTML(*h));
}

void THorseRequirementPage::btnSave_RequirementClick()
{
    // Each output builds the HTML again from the current horse rather than reading it from the
    // view. Without a horse, nothing happens.
    if (THorse* h = Horse())
        SaveReportAskingName(*h, RequirementsAsHTML(*h), 3);
}

void THorseRequirementPage::btnEmail_RequirementClick()
{
    // The send is passed in as a lambda, so SendHorseMail decides whether and when THorseEmailer
    // runs; the lambda holds the horse's pointer.
    if (THorse* h = Horse())
        SendHorseMail([h] { THorseEmailer::SendRequirements(*h); });
}

// ---- comparison ----------------------------------------------------------------------------

void THorseRequirementPage::btnCalculateClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    // checkedId is -1 when no button is checked, and the max turns that into 0, the first
    // parameter.
    RequirementTestType = std::max(0, FParameterGroup->checkedId());
    try {
        Window.ControlsToHorse();
        const TRequirementComparison c = DrawRequirementCurves(*h, RequirementTestType, cbNutrientName->currentText());
        // A negative intensity means the comparison chose none, so the previous selection is kept.
        if (c.SelectedUserdefinedWorkIntensity >= 0)
            SelectedUserdefinedWorkIntensity = c.SelectedUserdefinedWorkIntensity;
        lblRequirementCalculation->setText(c.SetupLine);
        lblReportedNutrient->setText(cbNutrientName->currentText());
        meParameterInfo->setPlainText(c.Memo);

        // Clearing deletes the previous rows before the columns are reset to this comparison's
        // headers.
        lvReport->clear();
        lvReport->setColumnCount(c.Columns.size());
        lvReport->setHeaderLabels(c.Columns);
        // Every column is 70 pixels wide; the first header is left-aligned and the others are
        // centred.
        for (int i = 0; i < c.Columns.size(); ++i) {
            lvReport->setColumnWidth(i, 70);
            lvReport->headerItem()->setTextAlignment(i, i == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
        }
        for (const QStringList& row : c.Rows) {
            // Each row becomes an item owned by the tree. Cells from the second onward are
            // centred, and the first cell keeps the default alignment.
            auto* item = new QTreeWidgetItem(lvReport, row);
            for (int i = 1; i < row.size(); ++i)
                item->setTextAlignment(i, Qt::AlignHCenter);
        }

        ShowComparisonChart(c);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
}

void THorseRequirementPage::btnDebug5RequirementsClick()
{
    THorse* h = Horse();
    if (!h)
        return;
    try {
        // Each message is shown in turn, in the order Debug5Requirements returns them.
        for (const QString& message : Debug5Requirements(*h))
            UserNotifier().ShowMessage(message);
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
}

void THorseRequirementPage::ShowComparisonChart(const TRequirementComparison& c)
{
    // A new chart is built on every call rather than the current one being updated.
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
        // An invalid colour leaves the series with the chart's default colour.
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
    // The old chart is taken before setChart and deleted after it, because setChart releases the
    // previous chart instead of deleting it.
    QChart* old = ReqChart->chart();
    ReqChart->setChart(chart);
    delete old;
}
