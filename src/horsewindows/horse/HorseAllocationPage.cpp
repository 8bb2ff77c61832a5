/*
 * Builds and runs the horse window's feed allocation page. On the left are the grid of the
 * ration's feeds with an editable amount column, step buttons beside it, a grazing warning, the
 * ration's profile text and the dry matter gauge. On the right are two pie chart tabs and the
 * nutrient ratio list, with the nutrient chart across the page and two ready images at its foot.
 * The grid's model follows the horse from the constructor on, and Refresh and HorseChanged both
 * pass through ShowRation. ShowRation sizes the grid, then redraws the pictures or hides them,
 * depending on whether the ration holds any feed. The step buttons change an amount through the
 * horse's ration command, and HorseChanged then redraws the page and sets which feeding tabs are
 * shown.
 */
#include "HorseAllocationPage.h"
#include "horsewindows/frames/uChartView.h"

#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/frmInfo_Child.h"
#include "foundation/ui/images/uImageLists.h"
#include "horsewindows/frames/UFramePieWidgets.h"
#include "foundation/ui/uGridView.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorseOutputs.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedReports.h"
#include "register/draw/uNutrientCharts.h"
#include "register/draw/uRationFigures.h"
#include "register/draw/uRationGraphic.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/horsepages/uHorseFeeding.h"
#include "register/horsepages/uHorseRationCommands.h"
#include "register/horsepages/uHorseWindowRoutines.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

THorseAllocationPage::THorseAllocationPage(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpAllocateFeed, Page, THorseChange::Ration | THorseChange::Properties | THorseChange::Weight)
{
    auto* grid = new QGridLayout(Page);
    paRationComposeHeader = NewHeader(Page, "paRationComposeHeader");
    grid->addWidget(paRationComposeHeader, 0, 0, 1, 2);
    // BuildGrid runs first because BuildPictures adds the coverage gauge and a closing stretch to
    // the column it returns, under the grid, the warning and the profile.
    auto* left = static_cast<QVBoxLayout*>(BuildGrid(Page));
    grid->addLayout(left, 1, 0);
    grid->addLayout(BuildPictures(Page, left), 1, 1);
    // The nutrient chart under both columns, as wide as the page, so that its names, scale
    // and legend have room; the ready images below it.
    grid->addWidget(pnlNutrients, 2, 0, 1, 2);
    // The stretch pushes both ready images to the right edge, with the feed selection image first.
    auto* ready = new QHBoxLayout;
    ready->addStretch(1);
    ready->addWidget(imgSelectFeedsInRation);
    ready->addWidget(imgAllocateFeedsReady);
    grid->addLayout(ready, 3, 0, 1, 2);
    // Column 0 takes the spare width and row 2, the nutrient chart, the spare height; the pictures
    // column and the other rows keep their size hints.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(2, 1);
    // Handlers come last: they connect to widgets both builders create, and otAllocations has a
    // selection model only after setModel.
    ConnectHandlers();
    // The grid's model follows the ration from the start, shown or not.
    FAllocation->SetHorse(Horse());
}

// Returns the left column as a QLayout; the constructor casts it back to the QVBoxLayout made
// here.
QLayout* THorseAllocationPage::BuildGrid(QWidget* Page)
{
    auto* left = new QVBoxLayout;
    auto* gridRow = new QHBoxLayout;
    Panel18 = NewNamed<QFrame>(Page, "Panel18");
    auto* panel = new QVBoxLayout(Panel18);
    panel->setContentsMargins(0, 0, 0, 0);
    otAllocations = NewNamed<TGridView>(Panel18, "otAllocations");
    // The model is a QObject child of the grid and goes with it.
    FAllocation = new THorseAllocationModel(otAllocations);
    otAllocations->setModel(FAllocation);
    auto* amounts =
        new TNumberCellDelegate(otAllocations, QStringLiteral("OvcTCNumericField1"), THorseAllocationModel::MaskRole);
    QTableView* grid = otAllocations;
    // Enter in an amount editor hands the grid and the amount column to MoveToNextRow.
    amounts->EnterPressed = [grid] { MoveToNextRow(grid, THorseAllocationModel::colAmount); };
    otAllocations->setItemDelegateForColumn(THorseAllocationModel::colAmount, amounts);
    otAllocations->setSelectionMode(QAbstractItemView::SingleSelection);
    // A typed key, the edit key or a click on the already selected cell opens the amount editor; a
    // double-click shows the feed's nutrient report instead (see ConnectHandlers).
    otAllocations->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::SelectedClicked);
    // With no row header the width goes to the columns, and the name column takes whatever the
    // others leave.
    otAllocations->verticalHeader()->hide();
    otAllocations->horizontalHeader()->setSectionResizeMode(THorseAllocationModel::colName, QHeaderView::Stretch);
    MoveDownOnReturn(otAllocations, THorseAllocationModel::colAmount);
    panel->addWidget(otAllocations);
    gridRow->addWidget(Panel18, 1);
    const TStepButtons steps = NewStepButtons(Page, "SpinnerUp", "SpinnerDown", true);
    SpinnerUp = steps.Up;
    SpinnerDown = steps.Down;
    gridRow->addWidget(NewStepColumn(Page, "Spinner", steps));
    left->addLayout(gridRow);
    auto* warning = new QHBoxLayout;
    // The warning is a button: ConnectHandlers makes its click open the feed selection page.
    imgGrazingHorseWarning = NewNamed<QToolButton>(Page, "imgGrazingHorseWarning");
    imgGrazingHorseWarning->setIcon(dmImageLists().Image20(27));
    lblGrazingHorsewarning = NewNamed<QLabel>(Page, "lblGrazingHorsewarning");
    lblGrazingHorsewarning->setTextFormat(Qt::PlainText);
    warning->addWidget(imgGrazingHorseWarning);
    warning->addWidget(lblGrazingHorsewarning, 1);
    left->addLayout(warning);
    lblRationProfile = NewNamed<QLabel>(Page, "lblRationProfile");
    lblRationProfile->setTextFormat(Qt::PlainText);
    lblRationProfile->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Room for three text lines plus 4 pixels: at a line spacing of 16 pixels the label is at
    // least 52 pixels high.
    lblRationProfile->setMinimumHeight(3 * lblRationProfile->fontMetrics().lineSpacing() + 4);
    left->addWidget(lblRationProfile);
    return left;
}

QLayout* THorseAllocationPage::BuildPictures(QWidget* Page, QVBoxLayout* Left)
{
    // The pictures' copy buttons: the pies' in the corner of their tabs, the others beside
    // their picture.
    auto copyButton = [](QWidget* Parent, const char* Name) {
        auto* b = NewNamed<QPushButton>(Parent, Name);
        b->setIcon(dmImageLists().Image20(10));
        b->setIconSize(QSize(16, 16));
        return b;
    };
    auto* right = new QVBoxLayout;
    pcPies = NewNamed<QTabWidget>(Page, "pcPies");
    FramePiePlotComponents = Named(new TFramePiePlot, "FramePiePlotComponents");
    FramePiePlotCarb = Named(new TFramePiePlot, "FramePiePlotCarb");
    // Tab 0 holds the components pie and tab 1 the carbohydrate pie; Retranslate and the pies'
    // copy handler both rely on this order.
    for (const auto& [frame, name] : {std::pair{FramePiePlotComponents, "tsPieFeedComponents"},
                                      std::pair{FramePiePlotCarb, "tsPieCarbohydrates"}}) {
        auto* l = new QVBoxLayout(NewTab(pcPies, name));
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(frame);
    }
    btnCopyToClipboard_FeedPiesChart = copyButton(pcPies, "btnCopyToClipboard_FeedPiesChart");
    pcPies->setCornerWidget(btnCopyToClipboard_FeedPiesChart, Qt::TopRightCorner);
    right->addWidget(pcPies);
    pnlNutrients = NewNamed<QWidget>(Page, "pnlNutrients");
    auto* nutrients = new QHBoxLayout(pnlNutrients);
    nutrients->setContentsMargins(0, 0, 0, 0);
    // Drawn at its own size, so its text keeps its size at any width; shown at least at
    // 10 points (or the window's own text size) rather than the picture's 8.
    imgNutrients = NewNamed<TChartView>(pnlNutrients, "imgNutrients");
    // For example, a 9-point font gives a zoom of 10 / 8 = 1.25, and a 12-point font gives 12 / 8
    // = 1.5.
    imgNutrients->SetZoom(std::max(10.0, imgNutrients->font().pointSizeF()) / 8.0);
    imgNutrients->setMinimumHeight(200);
    nutrients->addWidget(imgNutrients, 1);
    btnCopyToClipBoard_imgNutrients = copyButton(pnlNutrients, "btnCopyToClipBoard_imgNutrients");
    nutrients->addWidget(btnCopyToClipBoard_imgNutrients, 0, Qt::AlignTop);
    // The gauge sits under the ration's summary, where the left column has room.
    paNutrientCoverage = NewNamed<QFrame>(Page, "paNutrientCoverage");
    auto* coverage = new QHBoxLayout(paNutrientCoverage);
    coverage->setContentsMargins(0, 0, 0, 0);
    imgTotalDMAllocation = NewNamed<QLabel>(paNutrientCoverage, "imgTotalDMAllocation");
    coverage->addWidget(imgTotalDMAllocation);
    btnCopyToClipboard_FeedDMAllocation = copyButton(paNutrientCoverage, "btnCopyToClipboard_FeedDMAllocation");
    coverage->addWidget(btnCopyToClipboard_FeedDMAllocation, 0, Qt::AlignTop);
    coverage->addStretch(1);
    // Added after the profile label so that the gauge sits under it; the stretch then keeps the
    // column's contents at its top.
    Left->addWidget(paNutrientCoverage);
    Left->addStretch(1);
    // The ratios under the pies.
    lbNutrientRatios = NewNamed<QListWidget>(Page, "lbNutrientRatios");
    lblNutrientRatios = NewBuddyLabel(Page, "lblNutrientRatios", lbNutrientRatios);
    right->addWidget(lblNutrientRatios);
    right->addWidget(lbNutrientRatios, 1);
    // Made here, but placed by the constructor in the row under the nutrient chart.
    imgSelectFeedsInRation = new TReadyImage(QStringLiteral("imgSelectFeedsInRation"), Page);
    imgAllocateFeedsReady = new TReadyImage(QStringLiteral("imgAllocateFeedsReady"), Page);
    return right;
}

void THorseAllocationPage::ConnectHandlers()
{
    connect(SpinnerUp, &QToolButton::clicked, this, [this] { SpinnerClick(true); });
    connect(SpinnerDown, &QToolButton::clicked, this, [this] { SpinnerClick(false); });
    connect(otAllocations, &QTableView::doubleClicked, this, [this] { otAllocationsDblClick(); });
    // This fires on a change of row only, not of column; with no horse the warning stays hidden.
    connect(otAllocations->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                // The grazing warning goes with the first row.
                const bool show = Current.row() == 0 && Horse() && Horse()->IsGrazing;
                imgGrazingHorseWarning->setVisible(show);
                lblGrazingHorsewarning->setVisible(show);
            });
    connect(imgGrazingHorseWarning, &QToolButton::clicked, this, [this] { Window.ShowPage(hpSelectFeeds); });
    connect(btnCopyToClipboard_FeedPiesChart, &QPushButton::clicked, this, [this] { btnCopyToClipboard_FeedPiesChartClick(); });
    connect(btnCopyToClipBoard_imgNutrients, &QPushButton::clicked, this, [this] { btnCopyToClipBoard_imgNutrientsClick(); });
    connect(btnCopyToClipboard_FeedDMAllocation, &QPushButton::clicked, this,
            [this] { btnCopyToClipboard_FeedDMAllocationClick(); });
    // Each ready image hands PageReady its own target: rtBackToFeedSelection for the first,
    // rtRationPageOnServer for the second.
    connect(imgSelectFeedsInRation, &TReadyImage::clicked, this, [this] { Window.PageReady(rtBackToFeedSelection); });
    connect(imgAllocateFeedsReady, &TReadyImage::clicked, this, [this] { Window.PageReady(rtRationPageOnServer); });
}

void THorseAllocationPage::Retranslate()
{
    THorse* h = Horse();
    // With no horse the header shows the caption followed by a single space.
    paRationComposeHeader->setText(T("RationCompositionTxt") + u' ' + (h ? RationNameDisplayText(*h) : QString()));
    otAllocations->setAccessibleName(T("RationTxt"));
    SpinnerUp->setAccessibleName(T("UpTxt"));
    SpinnerDown->setAccessibleName(T("DownTxt"));
    lblNutrientRatios->setText(T("NutrientRatiosTxt"));
    lbNutrientRatios->setAccessibleName(T("NutrientRatiosTxt"));
    imgNutrients->setAccessibleName(T("NutrientsTxt"));
    imgGrazingHorseWarning->setAccessibleName(T("PastureTxt"));
    lblGrazingHorsewarning->setText(T("PastureTxt"));
    pcPies->setTabText(0, T("RationCompositionTxt"));
    pcPies->setTabText(1, T("CarbohydrateIntakeTxt"));
    // Each copy button's accessible name is the copy caption plus the lower-cased name of what it
    // copies, and its tooltip repeats that name.
    const std::pair<QPushButton*, const char*> copies[] = {{btnCopyToClipboard_FeedPiesChart, "ImageTxt"},
                                                           {btnCopyToClipBoard_imgNutrients, "NutrientsTxt"},
                                                           {btnCopyToClipboard_FeedDMAllocation, "DryMatterTxt"}};
    for (const auto& [button, what] : copies) {
        SetCaption(button, T("CopyTxt"));
        button->setAccessibleName(T("CopyTxt") + u' ' + TLower(what));
        button->setToolTip(button->accessibleName());
    }
    imgSelectFeedsInRation->SetHint(T("SelectFeedsTxt"));
    imgAllocateFeedsReady->SetHint(T("ClickWhenReadyTxt"));
    // Emitting the header change for all columns makes the grid read its headings again in the new
    // language.
    FAllocation->headerDataChanged(Qt::Horizontal, 0, THorseAllocationModel::colCount - 1);
}

// ---- showing -------------------------------------------------------------------------------

void THorseAllocationPage::Refresh()
{
    THorse* h = Horse();
    Window.ControlsToHorse();
    // The pasture is adjusted only for a grazing horse whose ration already holds some feed.
    if (h->IsGrazing && h->FeedList->TotalKiloFeed() > 0)
        AdjustGrazingPasture(*h);
    // The model takes the horse only after the two steps above, so its rows show the horse as
    // those steps leave it.
    FAllocation->SetHorse(h);
    ShowRation();
    // The cursor starts on the first row's amount so that typing goes straight into it; an empty
    // grid keeps its cursor.
    if (FAllocation->rowCount() > 0)
        otAllocations->setCurrentIndex(FAllocation->index(0, THorseAllocationModel::colAmount));
    otAllocations->setFocus();
}

void THorseAllocationPage::HorseChanged(THorseChanges)
{
    // The redraw comes first, then the tab visibility, which is read from the horse as it stands
    // now.
    ShowRation();
    // An amount can make the ration usable (or not): the feeding tabs follow.
    const THorseFeedingTabs tabs = FeedingTabVisibility(*Horse());
    const std::pair<THorsePage, bool> shown[] = {{hpRequirements, tabs.Requirements},
                                                 {hpAllocateFeed, tabs.AllocateFeed},
                                                 {hpRation, tabs.Ration},
                                                 {hpMobileRation, tabs.MakeMobileRation},
                                                 {hpMealSheet, tabs.MealSheet}};
    for (const auto& [page, visible] : shown)
        Window.SetPageTabVisible(page, visible);
}

void THorseAllocationPage::ShowRation()
{
    THorse* h = Horse();
    const int rowHeight = otAllocations->verticalHeader()->defaultSectionSize();
    const int rows = FAllocation->rowCount() + 1; // with the heading
    // Example with a row height of 30: three feeds give 4 rows and a height of 30 × 4 + 12 = 132;
    // ten feeds give 11 rows, capped at 9 × 30 = 270.
    Panel18->setFixedHeight(rows > 8 ? 9 * rowHeight : rowHeight * rows + 12);
    UpdateNutrientCoverageVisibility();
    // Without any feed the chart, profile and gauge are hidden and not redrawn, but the ratio list
    // is still refilled below.
    const bool fed = h->FeedList->TotalKiloFeed() > 0;
    pnlNutrients->setVisible(fed);
    if (fed)
        DrawRationComposition();
    lblRationProfile->setVisible(fed);
    imgTotalDMAllocation->setVisible(fed);
    if (fed)
        DrawDryMatterGauge();
    FillNutrientRatioList();
    paRationComposeHeader->setText(T("RationCompositionTxt") + u' ' + RationNameDisplayText(*h));
    // Here the warning follows IsGrazing whatever row is current; only a later row change hides it
    // for rows other than the first.
    imgGrazingHorseWarning->setVisible(h->IsGrazing);
    lblGrazingHorsewarning->setVisible(h->IsGrazing);
}

void THorseAllocationPage::DrawRationComposition()
{
    THorse* h = Horse();
    // The shown tab is noted here and set back at the end, so that redrawing the pies leaves the
    // user on the tab they chose.
    const int shownPie = pcPies->currentIndex();
    imgNutrients->ShowRationGraphic(*h);
    TRationComposition c = RationComposition(*h);
    lblRationProfile->setVisible(c.ProfileVisible);
    if (c.Summary)
        lblRationProfile->setText(*c.Summary);
    FramePiePlotCarb->PiePlotConfiguration = c.CarbConfiguration;
    // The datasets are moved out of c into the frames; c is not read again after this.
    FramePiePlotCarb->PlotDataset = std::make_unique<TPlotDataSet>(std::move(c.Carbohydrates));
    // The carbohydrate pie is drawn with the composition's scaling, while the components pie is
    // drawn at scale 1.
    FramePiePlotCarb->DrawPiePlot(c.CarbScaling);
    FramePiePlotComponents->PiePlotConfiguration = c.ComponentsConfiguration;
    FramePiePlotComponents->PlotDataset = std::make_unique<TPlotDataSet>(std::move(c.Components));
    FramePiePlotComponents->DrawPiePlot(1);
    pcPies->setCurrentIndex(shownPie);
}

void THorseAllocationPage::DrawDryMatterGauge()
{
    // The gauge of the horse at its size (400 x 110 when it has none); hidden when the
    // ration has no feeds or the horse no body weight.
    QLabel* label = imgTotalDMAllocation;
    const TRationFigures figures = ComputeRationFigures(*Horse());
    // The label is emptied as well as hidden, so an old gauge cannot reappear when ShowRation next
    // shows the label.
    if (!figures.DryMatter.Shown) {
        label->clear();
        label->hide();
        return;
    }
    // setFixedSize also sets the minimum width, so this sizing runs only once; each later draw
    // lays the gauge out for the label's current width and height.
    if (label->minimumWidth() == 0)
        label->setFixedSize(400, 110);
    const TDryMatterGaugeLayout layout = LayoutDryMatterGauge(figures.DryMatter, label->width(), label->height());
    label->setPixmap(QPixmap::fromImage(PaintChartLayout(layout)));
    // The gauge is only a picture, so its three texts go into the accessible description, one per
    // line.
    label->setAccessibleDescription(figures.DryMatter.Intake + u'\n' + figures.DryMatter.Status + u'\n' +
                                    figures.DryMatter.Advice);
    label->show();
}

void THorseAllocationPage::UpdateNutrientCoverageVisibility()
{
    // Unlike ShowRation, this checks for a horse, so with none it simply hides the three widgets.
    const bool fed = Horse() && Horse()->FeedList->TotalKiloFeed() > 0;
    paNutrientCoverage->setVisible(fed);
    lbNutrientRatios->setVisible(fed);
    lblNutrientRatios->setVisible(fed);
}

void THorseAllocationPage::FillNutrientRatioList()
{
    lbNutrientRatios->clear();
    if (THorse* h = Horse())
        lbNutrientRatios->addItems(NutrientRatioLines(*h->FeedList));
}

// ---- handlers ------------------------------------------------------------------------------

void THorseAllocationPage::SpinnerClick(bool Up)
{
    THorse* h = Horse();
    // With no horse or an empty ration the step buttons do nothing.
    if (!h || FAllocation->rowCount() == 0)
        return;
    // Editing stops without taking what was typed.
    static_cast<TNumberCellDelegate*>(otAllocations->itemDelegateForColumn(THorseAllocationModel::colAmount))
        ->DropOpenEditor();
    // The focus goes back to the grid, away from the button that was just clicked.
    otAllocations->setFocus();
    int row = otAllocations->currentIndex().row();
    // With no valid current row, the first row is stepped and made current.
    if (row < 0 || row >= FAllocation->rowCount()) {
        row = 0;
        otAllocations->setCurrentIndex(FAllocation->index(0, THorseAllocationModel::colAmount));
    }
    // The ration's command tells the views: this page redraws with them.
    if (const int id = FAllocation->FeedIDOfRow(row))
        StepRationAmount(*h, id, Up);
}

void THorseAllocationPage::otAllocationsDblClick()
{
    THorse* h = Horse();
    // An id of 0, whether from no horse or from no feed at that row, opens nothing.
    const int id = h ? FAllocation->FeedIDOfRow(otAllocations->currentIndex().row()) : 0;
    if (id == 0)
        return;
    // A feed id that is no longer in the feed list opens nothing.
    if (const std::shared_ptr<TFeed> feed = h->FeedList->GetFeed(id))
        ShowHtmlWindow(ReportComplete_NutrientValuesAsHTML(*feed), feed->FeedName(), wtMedium, false);
}

void THorseAllocationPage::btnCopyToClipboard_FeedPiesChartClick()
{
    // Copies the pie on the tab that is shown: tab 0 the components pie, any other tab the
    // carbohydrate pie.
    CopyWidgetPicture(pcPies->currentIndex() == 0 ? FramePiePlotComponents : FramePiePlotCarb);
}

void THorseAllocationPage::btnCopyToClipBoard_imgNutrientsClick()
{
    if (imgTotalDMAllocation->isVisible())
        CopyWidgetPicture(imgNutrients);
}

void THorseAllocationPage::btnCopyToClipboard_FeedDMAllocationClick()
{
    // The gauge is hidden when the ration has no feed or DrawDryMatterGauge had nothing to show,
    // and then nothing is copied.
    if (imgTotalDMAllocation->isVisible())
        CopyWidgetPicture(imgTotalDMAllocation);
}
