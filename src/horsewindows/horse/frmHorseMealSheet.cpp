/*
 * Builds the horse window's meal sheet page: a feed-name grid and a per-meal amount grid side by
 * side, both backed by models over the one FSheet, so they show the same rows. The grids stay
 * aligned through linked scroll bars and a row-sync handler guarded by FSyncingRows. Amounts
 * change by editing a meal cell, by the spinner arrows or by the three distribution buttons; every
 * path ends in AfterChange, which refreshes both models, recomputes the button states, hides the
 * now stale meal chart and redraws the starch and sugar per meal view. Refresh binds FSheet to the
 * window's current horse and reloads and sizes both grids; the grids show that horse's data only
 * after it has run.
 */
#include "frmHorseMealSheet.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uHtmlView.h"
#include "horsewindows/frames/uMaskedCellDelegate.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/frmHorse.h"
#include "nutrition/common/FeedConst.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseWindowRoutines.h"
#include "register/reports/uHorseReports.h"
#include "register/stable/uStable.h"
#include "register/seams/IHorseStableWindows.h"
#include "register/ui/horse/uHorseStableWindowBook.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


// Names the widget and hands the same pointer back, so creating and naming fit in one expression.
template <typename W>
W* MealNamed(W* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// Pixel width of each meal column; SizeGrids also derives the meal grid's total width from it.
constexpr int KMealColumnWidth = 80;

} // namespace

THorseMealSheetPage::THorseMealSheetPage(TfrmHorse& Window, QWidget* Page)
    : QObject(Page), FWindow(Window), FPage(Page)
{
    auto* layout = new QHBoxLayout(Page);

    // The two grids side by side, one vertical scroll bar for both.
    auto* grids = new QHBoxLayout;
    grids->setSpacing(0);
    otFeeds = MealNamed(new QTableView(Page), "otFeeds");
    otMealSheet = MealNamed(new QTableView(Page), "otMealSheet");
    // Both models are built over FSheet, one in feeds mode and one in meals mode, so the two grids
    // show the same rows.
    FFeedsModel = new THorseMealSheetModel(FSheet, THorseMealSheetModel::grFeeds, otFeeds);
    FMealsModel = new THorseMealSheetModel(FSheet, THorseMealSheetModel::grMeals, otMealSheet);
    otFeeds->setModel(FFeedsModel);
    otMealSheet->setModel(FMealsModel);
    // The masked delegate's editor name, nf_MealSheet, is what StopEditing looks for.
    otMealSheet->setItemDelegate(new TMaskedCellDelegate(QStringLiteral("nf_MealSheet"), THorseMealSheetModel::MaskRole, otMealSheet));
    for (QTableView* t : {otFeeds, otMealSheet}) {
        t->verticalHeader()->hide();
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setSelectionBehavior(QAbstractItemView::SelectItems);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The feeds grid has no scroll bar of its own; it follows the meal grid through the two
    // connections below.
    otFeeds->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    otFeeds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    otFeeds->setFocusPolicy(Qt::NoFocus);
    otFeeds->horizontalHeader()->setSectionResizeMode(THorseMealSheetModel::colName, QHeaderView::Stretch);
    otFeeds->setMinimumWidth(320);
    otMealSheet->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    // The link runs both ways; setValue with an unchanged value emits nothing, so the pair does
    // not loop.
    connect(otMealSheet->verticalScrollBar(), &QScrollBar::valueChanged, otFeeds->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(otFeeds->verticalScrollBar(), &QScrollBar::valueChanged, otMealSheet->verticalScrollBar(),
            &QScrollBar::setValue);
    grids->addWidget(otFeeds);
    grids->addWidget(otMealSheet);

    OvcSpinner1 = MealNamed(new QWidget(Page), "OvcSpinner1");
    auto* spin = new QVBoxLayout(OvcSpinner1);
    spin->setContentsMargins(0, 0, 0, 0);
    OvcSpinner1Up = MealNamed(new QToolButton(OvcSpinner1), "OvcSpinner1Up");
    OvcSpinner1Down = MealNamed(new QToolButton(OvcSpinner1), "OvcSpinner1Down");
    OvcSpinner1Up->setArrowType(Qt::UpArrow);
    OvcSpinner1Down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {OvcSpinner1Up, OvcSpinner1Down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus); // the meal sheet keeps its active cell
        spin->addWidget(b);
    }
    spin->addStretch(1);
    grids->addWidget(OvcSpinner1);

    auto* left = new QVBoxLayout;
    left->addLayout(grids);
    gbFeedDistribution = MealNamed(new QGroupBox(Page), "gbFeedDistribution");
    auto* buttons = new QHBoxLayout(gbFeedDistribution);
    btnFordelLikt = MealNamed(new QPushButton(gbFeedDistribution), "btnFordelLikt");
    btnGiResten = MealNamed(new QPushButton(gbFeedDistribution), "btnGiResten");
    btnNullstill = MealNamed(new QPushButton(gbFeedDistribution), "btnNullstill");
    for (QPushButton* b : {btnFordelLikt, btnGiResten, btnNullstill}) {
        buttons->addWidget(b);
        // All three buttons share one handler, which branches on the button passed in.
        connect(b, &QPushButton::clicked, this, [this, b] { btnFordelLiktClick(b); });
    }
    left->addWidget(gbFeedDistribution);
    wbStarch = CreateHtmlView(Page);
    wbStarch->setObjectName(QStringLiteral("wbStarch"));
    wbStarch->setMinimumHeight(160);
    left->addWidget(wbStarch, 1);
    layout->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    lblMealTimesHeader = MealNamed(new QLabel(Page), "lblMealTimesHeader");
    lblMealTimes = MealNamed(new QLabel(Page), "lblMealTimes");
    lblMealTimes->setTextFormat(Qt::PlainText);
    lblMealTimes->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    btnStableFeedingHours = MealNamed(new QPushButton(Page), "btnStableFeedingHours");
    right->addWidget(lblMealTimesHeader);
    right->addWidget(lblMealTimes);
    right->addWidget(btnStableFeedingHours);
    paMealSheet = MealNamed(new QFrame(Page), "paMealSheet");
    auto* chart = new QVBoxLayout(paMealSheet);
    chart->setContentsMargins(0, 0, 0, 0);
    imgMealSheet = MealNamed(new QLabel(paMealSheet), "imgMealSheet");
    chart->addWidget(imgMealSheet);
    right->addWidget(paMealSheet);
    // Draws the meal chart into imgMealSheet; connected where the chart routine lives.
    btnShowMealChart = MealNamed(new QPushButton(Page), "btnShowMealChart");
    right->addWidget(btnShowMealChart);
    right->addStretch(1);
    // The ready image: back to the ration page (asking first while rests are not in a meal).
    imgMealSheetReady = new TReadyImage(QStringLiteral("imgMealSheetReady"), Page);
    right->addWidget(imgMealSheetReady, 0, Qt::AlignRight);
    layout->addLayout(right, 1);
    connect(imgMealSheetReady, &TReadyImage::clicked, this,
            [this] { FWindow.actPageReadyExecute(imgMealSheetReady->objectName()); });

    connect(OvcSpinner1Up, &QToolButton::clicked, this, [this] { OvcSpinner1Click(true); });
    connect(OvcSpinner1Down, &QToolButton::clicked, this, [this] { OvcSpinner1Click(false); });
    connect(btnStableFeedingHours, &QPushButton::clicked, this, [this] { btnStableFeedingHoursClick(); });
    // A current-cell change in either grid goes to ActiveCellChanged, which moves the other grid
    // to the same row.
    connect(otMealSheet->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current) { ActiveCellChanged(Current.row()); });
    connect(otFeeds->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) { ActiveCellChanged(Current.row()); });
    // Called by the meals model after an edit: an optional message for the user, then the common
    // refresh.
    FMealsModel->MealEdited = [this](const QString& Message) {
        if (!Message.isEmpty())
            UserNotifier().ShowMessage(Message);
        AfterChange();
    };
}

THorseMealSheetPage::~THorseMealSheetPage()
{
    // The meals model may outlive this object and its callback captures this, so the callback is
    // cleared first.
    if (FMealsModel)
        FMealsModel->MealEdited = nullptr;
}

THorse* THorseMealSheetPage::HO() const { return FWindow.HO(); }

void THorseMealSheetPage::oversett()
{
    gbFeedDistribution->setTitle(T("FeedDistributionTxt"));
    btnFordelLikt->setText(T("DistributeEquallyTxt"));
    btnGiResten->setText(T("GiveRestTxt"));
    btnNullstill->setText(T("ResetTxt"));
    lblMealTimesHeader->setText(T("MealTimesTxt"));
    btnStableFeedingHours->setText(T("ChangeMealTimesTxt"));
    btnShowMealChart->setText(T("MealChartTxt"));
    otFeeds->setAccessibleName(T("FeedsTxt"));
    otMealSheet->setAccessibleName(T("MealSheetTxt"));
    OvcSpinner1Up->setAccessibleName(T("UpTxt"));
    OvcSpinner1Down->setAccessibleName(T("DownTxt"));
    imgMealSheet->setAccessibleName(T("MealChartTxt"));
    // Header text is re-read so translated titles appear; the meals model is told only when it has
    // columns, since 0 columns would give the range 0 to -1.
    FFeedsModel->headerDataChanged(Qt::Horizontal, 0, THorseMealSheetModel::colFeedsCount - 1);
    if (FMealsModel->columnCount() > 0)
        FMealsModel->headerDataChanged(Qt::Horizontal, 0, FMealsModel->columnCount() - 1);
}

void THorseMealSheetPage::Refresh()
{
    THorse* h = HO();
    if (h)
        FWindow.actTabcontrolsExecute(tpMealSheet);
    FSheet.SetHorse(h);
    // With no horse, or when the sheet cannot refresh, the grids are not reloaded and keep their
    // old contents.
    if (!h || !FSheet.Refresh())
        return;
    paMealSheet->hide();
    lblMealTimes->setText(MealHoursText(h->MealHours));
    // Repaints are held off while both models reload and the grids are resized.
    otFeeds->setUpdatesEnabled(false);
    otMealSheet->setUpdatesEnabled(false);
    FFeedsModel->Reload();
    FMealsModel->Reload();
    SizeGrids();
    otFeeds->setUpdatesEnabled(true);
    otMealSheet->setUpdatesEnabled(true);
    // The first meal cell becomes current when there are meals, otherwise the first feed row; with
    // no rows nothing is selected.
    if (FSheet.RowCount() > 0 && FSheet.MealCount() > 0) {
        otMealSheet->setCurrentIndex(FMealsModel->index(0, 0));
        if (otMealSheet->isVisible())
            otMealSheet->setFocus();
    } else if (FSheet.RowCount() > 0) {
        otFeeds->setCurrentIndex(FFeedsModel->index(0, 0));
    }
    btnFordelLikt->setEnabled(true);
    btnGiResten->setEnabled(true);
    // The distribution buttons are hidden entirely when the horse has no meals.
    gbFeedDistribution->setVisible(FSheet.MealCount() > 0);
    ShowStarchAndSugarPerMeal();
    paMealSheet->show();
}

void THorseMealSheetPage::SizeGrids()
{
    const int rowHeight = otFeeds->verticalHeader()->defaultSectionSize();
    const int rows = FSheet.RowCount() + 1; // with the heading
    // Rows include the heading and at most ten are shown: with a row height of 30, four feeds give
    // 5 × 30 + 5 = 155, while twelve feeds give 13 rows, capped at 10 × 30 + 5 = 305.
    const int height = rows > 9 ? 10 * rowHeight + 5 : rowHeight * rows + 5;
    otFeeds->setFixedHeight(height);
    otMealSheet->setFixedHeight(height);
    const int meals = FSheet.MealCount();
    for (int c = 0; c < meals; ++c)
        otMealSheet->setColumnWidth(c, KMealColumnWidth);
    // Three meals give 3 × 80 + 20 = 260 pixels.
    otMealSheet->setFixedWidth(meals * KMealColumnWidth + 20);
}

void THorseMealSheetPage::ActiveCellChanged(int Row)
{
    // Setting the other grid's current index fires this handler again; FSyncingRows makes that
    // nested call return at once.
    if (FSyncingRows || Row < 0)
        return;
    FSyncingRows = true;
    if (otFeeds->currentIndex().row() != Row)
        otFeeds->setCurrentIndex(FFeedsModel->index(Row, THorseMealSheetModel::colName));
    if (otMealSheet->currentIndex().row() != Row && FSheet.MealCount() > 0)
        otMealSheet->setCurrentIndex(
            FMealsModel->index(Row, std::max(0, otMealSheet->currentIndex().column())));
    FSyncingRows = false;
    // Button states come from the sheet for the row just entered.
    const THorseMealSheet::TButtonStates states = FSheet.ButtonsOnRowEntered(Row);
    btnFordelLikt->setEnabled(states.DistributeEqually);
    btnGiResten->setEnabled(states.GiveRest);
    // The whole viewport is repainted because the new row can change how other cells are drawn.
    otMealSheet->viewport()->update();
}

void THorseMealSheetPage::UpdateMealSheetButtons()
{
    paMealSheet->hide(); // the picture no longer matches
    // States after a change are computed for the meal grid's current row.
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
    // Covers the roughage, concentrate and vitamin-mineral feed classes together; without a horse
    // the view keeps its last page.
    if (THorse* h = HO())
        wbStarch->SetHtml(NutrientIntakePerMealAsHtml(*h, {QStringLiteral("Starch"), QStringLiteral("Sugar")},
                                                      RoughageFeedClass + ConcentrateFeedClass + VitMinFeedClass,
                                                      true, false));
}

void THorseMealSheetPage::StopEditing()
{
    // An open editor is closed without taking what was typed.
    for (QLineEdit* editor : otMealSheet->findChildren<QLineEdit*>(QStringLiteral("nf_MealSheet")))
        emit otMealSheet->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void THorseMealSheetPage::OvcSpinner1Click(bool Up)
{
    const QModelIndex current = otMealSheet->currentIndex();
    if (!current.isValid())
        return;
    // An open editor is closed first so the amount it holds does not land on top of the spin.
    StopEditing();
    // When the sheet reports no change the views are left as they are.
    if (!FSheet.Spin(current.row(), current.column(), Up))
        return;
    AfterChange();
}

void THorseMealSheetPage::btnFordelLiktClick(QPushButton* Sender)
{
    StopEditing();
    const QModelIndex current = otMealSheet->currentIndex();
    // The row comes from the meal grid, or from the feeds grid when the meal grid has no current
    // cell.
    const int row = current.isValid() ? current.row() : otFeeds->currentIndex().row();
    if (row < 0 || FSheet.MealCount() == 0)
        return;
    // Without a current column, column 0 is used.
    const int column = std::max(0, current.column());
    if (Sender == btnFordelLikt || Sender == btnGiResten) {
        if (Sender == btnFordelLikt)
            FSheet.DistributeEqually(row);
        else
            FSheet.GiveRest(row, column);
        // Moves down one row, clamped to the last row: with 3 rows, row 2 stays on row 2.
        const int next = std::min(row + 1, FSheet.RowCount() - 1);
        otMealSheet->setCurrentIndex(FMealsModel->index(next, column));
    } else if (Sender == btnNullstill) {
        FSheet.Reset(row);
    }
    AfterChange();
    // Focus goes back to the meal grid so keyboard editing can continue.
    otMealSheet->setFocus();
}

void THorseMealSheetPage::btnStableFeedingHoursClick()
{
    THorse* h = HO();
    TStable* stable = h ? h->OwnerStablePtr : nullptr;
    if (!stable)
        return;
    THorseStableWindowBook* book = RegisteredHorseStableWindowBook();
    if (book)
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
    // This window closes once its click has returned: nothing of it runs after.
    QMetaObject::invokeMethod(
        &FWindow, [window = QPointer<TfrmHorse>(&FWindow)] {
            // The QPointer is null if the window was destroyed before the queued call ran, and
            // then nothing is closed.
            if (window)
                window->close();
        },
        Qt::QueuedConnection);
}
