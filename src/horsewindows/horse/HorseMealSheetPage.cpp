/*
 * Shows and edits how the horse's ration is split into meals. One THorseMealSheet (FSheet) feeds
 * two grids: a read-only feeds grid and an editable meals grid. The page also has distribution
 * buttons, step buttons, meal times, an on-demand meal chart and a starch and sugar per meal view.
 * Refresh points FSheet at the current horse and reloads both models. Edits from buttons or the
 * spinner run under TOwnCommand and are then shown by AfterChange, which updates values, button
 * states and the starch view without a reload; HorseChanged chooses between the two. The grids
 * share their scroll position and current row; ActiveCellChanged keeps the rows in step, guarded
 * by FSyncingRows.
 */
#include "HorseMealSheetPage.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uHtmlView.h"
#include "foundation/ui/VCLRoutinesWidgets.h"
#include "foundation/ui/uGridView.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "output/ui/web/uWebViewHelper.h"
#include "register/draw/uMealChart.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/reports/uHorseReports.h"
#include "register/seams/IStableWindows.h"
#include "register/stable/uStable.h"
#include "register/ui/horse/uHorseStableWindowBook.h"
#include "register/ui/mealchart/uMealChartPrint.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This is each meal column's width; SizeGrids adds 20 to the grid. With 4 meals the grid is
// 4*80+20 = 340 wide.
constexpr int KMealColumnWidth = 80;
// The meal chart's size: its table text is about a twentieth of its height.
constexpr int KMealChartMinimumWidth = 480;
// DrawChart clamps width*9/20 between these heights. At width 480 that gives 216, raised to 240;
// at 700 it gives 315; at 900 it gives 405, cut to 360.
constexpr int KMealChartMinimumHeight = 240;
constexpr int KMealChartMaximumHeight = 360;

} // namespace

THorseMealSheetPage::THorseMealSheetPage(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpMealSheet, Page, THorseChange::Ration)
{
    auto* layout = new QHBoxLayout(Page);
    auto* left = new QVBoxLayout;
    left->addLayout(BuildGrids(Page));
    gbFeedDistribution = NewNamed<QGroupBox>(Page, "gbFeedDistribution");
    NewButtons(gbFeedDistribution,
               {{&btnFordelLikt, "btnFordelLikt"}, {&btnGiResten, "btnGiResten"}, {&btnNullstill, "btnNullstill"}},
               new QHBoxLayout(gbFeedDistribution));
    left->addWidget(gbFeedDistribution);
    // The meal chart under the grids, where it has the width to be read.
    paMealSheet = NewNamed<QFrame>(Page, "paMealSheet");
    auto* chart = new QVBoxLayout(paMealSheet);
    chart->setContentsMargins(0, 0, 0, 0);
    imgMealSheet = NewNamed<QLabel>(paMealSheet, "imgMealSheet");
    chart->addWidget(imgMealSheet, 0, Qt::AlignLeft | Qt::AlignTop);
    left->addWidget(paMealSheet);
    // The starch and sugar per meal under its header, the header's copy button beside it.
    auto* starchHeader = new QHBoxLayout;
    paStarchHeader = NewHeader(Page, "paStarchHeader");
    starchHeader->addWidget(paStarchHeader, 1);
    btnCopyStarchPerMealToClipBoard = NewNamed<QPushButton>(Page, "btnCopyStarchPerMealToClipBoard");
    starchHeader->addWidget(btnCopyStarchPerMealToClipBoard);
    left->addLayout(starchHeader);
    wbStarch = CreateHtmlView(Page);
    wbStarch->setObjectName(QStringLiteral("wbStarch"));
    // The starch view has a floor of 160 and stretch 1, so it takes the left column's leftover
    // height.
    wbStarch->setMinimumHeight(160);
    left->addWidget(wbStarch, 1);
    // The grid column gets three parts of the width and the side column one.
    layout->addLayout(left, 3);
    layout->addLayout(BuildSide(Page), 1);
    ConnectHandlers();
}

QLayout* THorseMealSheetPage::BuildGrids(QWidget* Page)
{
    // The two grids side by side, one vertical scroll bar for both.
    auto* grids = new QHBoxLayout;
    grids->setSpacing(0);
    otFeeds = NewNamed<TGridView>(Page, "otFeeds");
    otMealSheet = NewNamed<TGridView>(Page, "otMealSheet");
    // Both models read the same FSheet; grFeeds and grMeals choose which columns each one shows.
    FFeedsModel = new THorseMealSheetModel(FSheet, THorseMealSheetModel::grFeeds, otFeeds);
    FMealsModel = new THorseMealSheetModel(FSheet, THorseMealSheetModel::grMeals, otMealSheet);
    otFeeds->setModel(FFeedsModel);
    otMealSheet->setModel(FMealsModel);
    // Only the meals grid edits, so only it gets the number delegate; the feeds grid has no edit
    // triggers.
    FDelegate = new TNumberCellDelegate(otMealSheet, QStringLiteral("nf_MealSheet"), THorseMealSheetModel::MaskRole);
    otMealSheet->setItemDelegate(FDelegate);
    for (QTableView* t : {otFeeds, otMealSheet}) {
        t->verticalHeader()->hide();
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setSelectionBehavior(QAbstractItemView::SelectItems);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The feeds grid's own scroll bar is hidden and follows the meals grid through the connections
    // below. They do not loop, since setValue with an unchanged value emits nothing.
    otFeeds->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    otFeeds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without focus, the keyboard stays in the meals grid while the feeds grid shows the row.
    otFeeds->setFocusPolicy(Qt::NoFocus);
    otFeeds->horizontalHeader()->setSectionResizeMode(THorseMealSheetModel::colName, QHeaderView::Stretch);
    otFeeds->setMinimumWidth(320);
    otMealSheet->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    connect(otMealSheet->verticalScrollBar(), &QScrollBar::valueChanged, otFeeds->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(otFeeds->verticalScrollBar(), &QScrollBar::valueChanged, otMealSheet->verticalScrollBar(),
            &QScrollBar::setValue);
    grids->addWidget(otFeeds);
    grids->addWidget(otMealSheet);
    // The meal sheet keeps its active cell while the spinner steps.
    const TStepButtons spinner = NewStepButtons(Page, "OvcSpinner1Up", "OvcSpinner1Down", true);
    OvcSpinner1Up = spinner.Up;
    OvcSpinner1Down = spinner.Down;
    grids->addWidget(NewStepColumn(Page, "OvcSpinner1", spinner));
    return grids;
}

QLayout* THorseMealSheetPage::BuildSide(QWidget* Page)
{
    auto* right = new QVBoxLayout;
    lblMealTimesHeader = NewNamed<QLabel>(Page, "lblMealTimesHeader");
    lblMealTimes = NewInfoLabel(Page, "lblMealTimes");
    btnStableFeedingHours = NewNamed<QPushButton>(Page, "btnStableFeedingHours");
    right->addWidget(lblMealTimesHeader);
    right->addWidget(lblMealTimes);
    right->addWidget(btnStableFeedingHours);
    // The meal chart shown, printed, copied.
    NewButtons(Page, {{&btnShowMealChart, "btnShowMealChart"}, {&btnPrintMealchart, "btnPrintMealchart"},
                      {&btnCopyMealChartToClipBoard, "btnCopyMealChartToClipBoard"}},
               right);
    right->addStretch(1);
    // The ready image: back to the ration page (asking first while rests are not in a meal).
    imgMealSheetReady = new TReadyImage(QStringLiteral("imgMealSheetReady"), Page);
    right->addWidget(imgMealSheetReady, 0, Qt::AlignRight);
    // A click hands the page's completion to the window as rtMealSheetDone.
    connect(imgMealSheetReady, &TReadyImage::clicked, this, [this] { Window.PageReady(rtMealSheetDone); });
    return right;
}

void THorseMealSheetPage::ConnectHandlers()
{
    connect(btnFordelLikt, &QPushButton::clicked, this, [this] { btnFordelLiktClick(); });
    connect(btnGiResten, &QPushButton::clicked, this, [this] { btnGiRestenClick(); });
    connect(btnNullstill, &QPushButton::clicked, this, [this] { btnNullstillClick(); });
    connect(OvcSpinner1Up, &QToolButton::clicked, this, [this] { OvcSpinner1Click(true); });
    connect(OvcSpinner1Down, &QToolButton::clicked, this, [this] { OvcSpinner1Click(false); });
    connect(btnStableFeedingHours, &QPushButton::clicked, this, [this] { btnStableFeedingHoursClick(); });
    connect(btnShowMealChart, &QPushButton::clicked, this, [this] { btnShowMealChartClick(); });
    connect(btnPrintMealchart, &QPushButton::clicked, this, [this] { btnPrintMealchartClick(); });
    connect(btnCopyMealChartToClipBoard, &QPushButton::clicked, this, [this] { btnCopyMealChartToClipBoardClick(); });
    connect(btnCopyStarchPerMealToClipBoard, &QPushButton::clicked, this,
            [this] { btnCopyStarchPerMealToClipBoardClick(); });
    // The meals grid reports any cell move and the feeds grid only row moves; both lead to the
    // same row sync.
    connect(otMealSheet->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current) { ActiveCellChanged(Current.row()); });
    connect(otFeeds->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) { ActiveCellChanged(Current.row()); });
}

void THorseMealSheetPage::Retranslate()
{
    gbFeedDistribution->setTitle(T("FeedDistributionTxt"));
    btnFordelLikt->setText(T("DistributeEquallyTxt"));
    btnGiResten->setText(T("GiveRestTxt"));
    btnNullstill->setText(T("ResetTxt"));
    lblMealTimesHeader->setText(T("MealTimesTxt"));
    btnStableFeedingHours->setText(T("ChangeMealTimesTxt"));
    btnShowMealChart->setText(T("MealChartTxt"));
    SetCaption(btnPrintMealchart, T("PrintTxt") + u' ' + TranslateNoun(QStringLiteral("MealsTxt")));
    btnPrintMealchart->setToolTip(T("PrintTxt"));
    SetCaption(btnCopyMealChartToClipBoard, T("CopyTxt") + u' ' + TranslateNoun(QStringLiteral("MealChartTxt")));
    btnCopyMealChartToClipBoard->setToolTip(T("CopyToClipBoardTxt"));
    paStarchHeader->setText(T("NutrientsTxt") + u' ' + TLower("PerMealTxt"));
    // The button reads as the two nutrients it copies.
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    // Without a nutrient organizer, the caption falls back to fixed English names.
    SetCaption(btnCopyStarchPerMealToClipBoard,
               organizer ? organizer->GetName(QStringLiteral("Starch")) + QStringLiteral(" + ") +
                               organizer->GetName(QStringLiteral("Sugar"))
                         : QStringLiteral("Starch + Sugar"));
    btnCopyStarchPerMealToClipBoard->setToolTip(T("CopyToClipBoardTxt"));
    btnCopyStarchPerMealToClipBoard->setAccessibleName(T("CopyTxt") + QStringLiteral(": ") +
                                                       btnCopyStarchPerMealToClipBoard->text());
    otFeeds->setAccessibleName(T("FeedsTxt"));
    otMealSheet->setAccessibleName(T("MealSheetTxt"));
    OvcSpinner1Up->setAccessibleName(T("UpTxt"));
    OvcSpinner1Down->setAccessibleName(T("DownTxt"));
    imgMealSheet->setAccessibleName(T("MealChartTxt"));
    imgMealSheetReady->SetHint(T("ClickWhenReadyTxt"));
    // Headers are refreshed after a language change. The meals model only refreshes when it has
    // columns, since 0..-1 is not a range.
    FFeedsModel->headerDataChanged(Qt::Horizontal, 0, THorseMealSheetModel::colFeedsCount - 1);
    if (FMealsModel->columnCount() > 0)
        FMealsModel->headerDataChanged(Qt::Horizontal, 0, FMealsModel->columnCount() - 1);
}

void THorseMealSheetPage::Refresh()
{
    THorse* h = Horse();
    // The tab rule is applied before FSheet is given the horse. When FSheet.Refresh returns false,
    // the page is left as it was.
    Window.ApplyTabRule(tpMealSheet);
    FSheet.SetHorse(h);
    if (!FSheet.Refresh())
        return;
    // The whole chart frame stays hidden during the reload and is shown again at the end.
    paMealSheet->hide();
    // A chart drawn before may no longer match: the buttons draw it anew.
    imgMealSheet->clear();
    imgMealSheet->hide();
    // This undoes the fixed size DrawChart set, so a later chart can be drawn at the room the
    // label then gets.
    imgMealSheet->setMinimumSize(0, 0);
    imgMealSheet->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    lblMealTimes->setText(MealHoursText(h->MealHours));
    // Updates are off while both models reload and the grids are resized, so they paint once at
    // the end.
    otFeeds->setUpdatesEnabled(false);
    otMealSheet->setUpdatesEnabled(false);
    FFeedsModel->Reload();
    FMealsModel->Reload();
    SizeGrids();
    otFeeds->setUpdatesEnabled(true);
    otMealSheet->setUpdatesEnabled(true);
    // The first meal cell becomes current when there are meals, else the first feed row. Focus
    // moves only when the grid is visible.
    if (FSheet.RowCount() > 0 && FSheet.MealCount() > 0) {
        otMealSheet->setCurrentIndex(FMealsModel->index(0, 0));
        if (otMealSheet->isVisible())
            otMealSheet->setFocus();
    } else if (FSheet.RowCount() > 0) {
        otFeeds->setCurrentIndex(FFeedsModel->index(0, 0));
    }
    btnFordelLikt->setEnabled(true);
    btnGiResten->setEnabled(true);
    // Without meals there is nothing to distribute, so the group is hidden.
    gbFeedDistribution->setVisible(FSheet.MealCount() > 0);
    ShowStarchAndSugarPerMeal();
    paMealSheet->show();
}

// With the same horse and the same number of ration feeds, only the values are updated. Another
// horse, or a feed added or removed, reloads the whole page.
void THorseMealSheetPage::HorseChanged(THorseChanges)
{
    // A meal typed in the grid comes back here; a ration of other feeds is shown anew.
    if (FSheet.Horse() == Horse() && FSheet.RowCount() == Horse()->FeedList->Count())
        AfterChange();
    else
        Refresh();
}

void THorseMealSheetPage::SizeGrids()
{
    // The height is rows+1 (with the heading) times the row height, plus 5, up to ten rows. With a
    // row height of 30, 4 feeds give 155 and 12 feeds give 305, the rest scrolling.
    const int rows = FSheet.RowCount() + 1; // with the heading
    const int rowHeight = otFeeds->verticalHeader()->defaultSectionSize();
    const int height = rows > 9 ? 10 * rowHeight + 5 : rowHeight * rows + 5;
    otFeeds->setFixedHeight(height);
    otMealSheet->setFixedHeight(height);
    const int meals = FSheet.MealCount();
    for (int c = 0; c < meals; ++c)
        otMealSheet->setColumnWidth(c, KMealColumnWidth);
    otMealSheet->setFixedWidth(meals * KMealColumnWidth + 20);
}

void THorseMealSheetPage::ActiveCellChanged(int Row)
{
    // Setting one grid's current index emits the other grid's signal; the flag stops that
    // re-entry. A row of -1 (no current cell) is ignored.
    if (FSyncingRows || Row < 0)
        return;
    FSyncingRows = true;
    if (otFeeds->currentIndex().row() != Row)
        otFeeds->setCurrentIndex(FFeedsModel->index(Row, THorseMealSheetModel::colName));
    // The meals grid keeps its column and uses column 0 when it has none.
    if (otMealSheet->currentIndex().row() != Row && FSheet.MealCount() > 0)
        otMealSheet->setCurrentIndex(FMealsModel->index(Row, std::max(0, otMealSheet->currentIndex().column())));
    FSyncingRows = false;
    // The sheet decides from the entered row which distribution buttons are enabled.
    const THorseMealSheet::TButtonStates states = FSheet.ButtonsOnRowEntered(Row);
    btnFordelLikt->setEnabled(states.DistributeEqually);
    btnGiResten->setEnabled(states.GiveRest);
    otMealSheet->viewport()->update();
}

void THorseMealSheetPage::UpdateMealSheetButtons()
{
    paMealSheet->hide(); // the picture no longer matches
    // After an edit, the button states come from the sheet for the meals grid's current row.
    const THorseMealSheet::TButtonStates states = FSheet.ButtonsAfterChange(otMealSheet->currentIndex().row());
    btnFordelLikt->setEnabled(states.DistributeEqually);
    btnGiResten->setEnabled(states.GiveRest);
}

void THorseMealSheetPage::AfterChange()
{
    FFeedsModel->ValuesChanged();
    FMealsModel->ValuesChanged();
    UpdateMealSheetButtons();
    ShowStarchAndSugarPerMeal();
}

void THorseMealSheetPage::ShowStarchAndSugarPerMeal()
{
    wbStarch->SetHtml(NutrientIntakePerMealAsHtml(*Horse(), {QStringLiteral("Starch"), QStringLiteral("Sugar")},
                                                  RoughageFeedClass + ConcentrateFeedClass + VitMinFeedClass, true,
                                                  false));
}

void THorseMealSheetPage::OvcSpinner1Click(bool Up)
{
    const QModelIndex current = otMealSheet->currentIndex();
    if (!Horse() || !current.isValid())
        return;
    // Any open cell editor is dropped before the sheet changes under it.
    FDelegate->DropOpenEditor();
    const TOwnCommand own(*this);
    // The guard covers only the sheet change; when Spin reports no change, the views are left
    // alone.
    if (FSheet.Spin(current.row(), current.column(), Up))
        AfterChange();
}

void THorseMealSheetPage::Distribute(const std::function<void(int Row, int Column)>& Change, bool Step)
{
    FDelegate->DropOpenEditor();
    const QModelIndex current = otMealSheet->currentIndex();
    // The row comes from the meals grid's current cell, or else from the feeds grid. Nothing
    // happens without a horse, a row or any meal.
    const int row = current.isValid() ? current.row() : otFeeds->currentIndex().row();
    if (!Horse() || row < 0 || FSheet.MealCount() == 0)
        return;
    const int column = std::max(0, current.column());
    {
        // The guard is scoped to Change alone, so it ends before AfterChange shows the result.
        const TOwnCommand own(*this);
        Change(row, column);
    }
    if (Step)
        otMealSheet->setCurrentIndex(FMealsModel->index(std::min(row + 1, FSheet.RowCount() - 1), column));
    AfterChange();
    otMealSheet->setFocus();
}

void THorseMealSheetPage::btnFordelLiktClick()
{
    // Distributing equally ignores the column and works on the whole row.
    Distribute([this](int Row, int) { FSheet.DistributeEqually(Row); }, true);
}

void THorseMealSheetPage::btnGiRestenClick()
{
    Distribute([this](int Row, int Column) { FSheet.GiveRest(Row, Column); }, true);
}

void THorseMealSheetPage::btnNullstillClick()
{
    // Reset does not step, so the cleared row stays current.
    Distribute([this](int Row, int) { FSheet.Reset(Row); }, false);
}

void THorseMealSheetPage::btnStableFeedingHoursClick()
{
    THorse* h = Horse();
    TStable* stable = h ? h->OwnerStablePtr : nullptr;
    if (!stable)
        return;
    // Other horses' windows of the same stable are closed first; this window is closed later
    // through CloseLater.
    if (THorseStableWindowBook* book = RegisteredHorseStableWindowBook())
        for (const QString& name : stable->ActiveHorseList()) {
            THorse* other = stable->GetHorse(name);
            if (other && other != h)
                if (auto* window = qobject_cast<QMdiSubWindow*>(book->HorseWindowOf(other)))
                    window->close(); // a cancelled question keeps it open
        }
    // The stable window's number of meals takes the focus.
    if (IStableWindows* windows = StableWindows())
        windows->FocusNumberOfMeals(stable);
    else
        stable->ShowfrmStableInfo();
    Window.CloseLater();
}

// ---- the meal chart ---------------------------------------------------------------------------

QImage THorseMealSheetPage::DrawChart()
{
    // At the picture's size, never below a readable one: then as wide as the grids'
    // column, in the proportions of a landscape sheet's upper part.
    QSize size = imgMealSheet->size();
    // A hidden or small label gets a size derived from the distribution group's width. At a group
    // width of 700 that is 700x315; at 300 it is 480x240.
    if (size.width() < KMealChartMinimumWidth || size.height() < KMealChartMinimumHeight) {
        const int width = std::max(KMealChartMinimumWidth, gbFeedDistribution->width());
        size = QSize(width, std::clamp(width * 9 / 20, KMealChartMinimumHeight, KMealChartMaximumHeight));
    }
    const QImage chart = DrawMealchart(*Horse(), size);
    // A fixed size keeps the label at the drawn chart's size until Refresh releases it.
    imgMealSheet->setFixedSize(size);
    imgMealSheet->setPixmap(QPixmap::fromImage(chart));
    paMealSheet->show();
    imgMealSheet->show();
    return chart;
}

void THorseMealSheetPage::btnShowMealChartClick()
{
    if (!Horse())
        return;
    DrawChart();
    // Besides the picture on the page, the chart is also written as an HTML file.
    MealChartAsHtmlFile(*Horse());
}

void THorseMealSheetPage::btnPrintMealchartClick()
{
    // Printed on the printer the user chooses, as the window's other prints are.
    if (Horse() && AskPrinter(&ProgramPrinter(), Window.DialogParent()))
        PrintMealchart(*Horse(), &ProgramPrinter());
}

void THorseMealSheetPage::btnCopyMealChartToClipBoardClick()
{
    if (!Horse())
        return;
    // Shown as on the page, copied at least at a size where it can be read.
    const QImage shown = DrawChart();
    // expandedTo raises each side to at least 600x400. A shown 700x315 chart is redrawn at
    // 700x400; an 800x400 one is copied as shown.
    const QSize readable = shown.size().expandedTo(QSize(600, 400));
    QApplication::clipboard()->setImage(shown.size() == readable ? shown : DrawMealchart(*Horse(), readable));
    // DrawChart showed the frame; it is hidden again after the copy.
    paMealSheet->hide();
}

void THorseMealSheetPage::btnCopyStarchPerMealToClipBoardClick()
{
    // The clipboard gets the starch and sugar per meal for AllFeedTypesClass, with other flags
    // than the page's own view.
    if (Horse())
        HtmlFileToClipboard(NutrientIntakePerMealAsHtml(*Horse(), {QStringLiteral("Starch"), QStringLiteral("Sugar")},
                                                        AllFeedTypesClass, true, true));
}
