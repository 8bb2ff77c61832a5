/*
 * Builds and drives the horse window's body-weight page: a table of dated weights, a
 * body-condition correction slider for adults, a chest-girth helper with a girth calculator, and a
 * chart or HTML report of the weight curve. Edits go through register functions that change the
 * horse, such as adding, deleting, sorting, correcting and setting a weight. The page learns of
 * these changes through HorseChanged, which rebuilds the rows when their count changed and
 * otherwise only refreshes cells and chart. Refresh sets the controls from the horse with FFilling
 * raised, so the slider does not write back. When focus leaves the table, an unconfirmed last
 * weight makes the page ask the user.
 */
#include "HorseBodyWeightPage.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/EditCommit.h"
#include "foundation/ui/uHtmlView.h"
#include "foundation/ui/uGridView.h"
#include "horsewindows/frames/uReadyImage.h"
#include "horsewindows/horse/HorseOutputs.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/HorseWeightChart.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "output/horsemail/uHorsemailService.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseBodyWeight.h"
#include "register/reports/uHorseReportWriters.h"
#include "register/stable/uHorseReportFiles.h"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

THorseBodyWeightPage::THorseBodyWeightPage(IHorseWindow& HorseWindow, QWidget* Page)
    : THorseWindowPage(HorseWindow, hpBodyWeight, Page, THorseChange::Weight)
{
    setObjectName(QStringLiteral("BodyWeightPage"));
    auto* grid = new QGridLayout(Page);
    grid->setContentsMargins(6, 6, 6, 6);
    // The static_cast relies on BuildTable returning the QVBoxLayout it creates.
    auto* left = static_cast<QVBoxLayout*>(BuildTable(Page));
    left->addWidget(BuildCorrection(Page));
    // The table column spans both grid rows. The girth help therefore sits above the chart on the
    // right, and column 1 and row 1 take the spare room.
    grid->addLayout(left, 0, 0, 2, 1);
    grid->addWidget(BuildWeightHelp(Page), 0, 1);
    grid->addLayout(BuildView(Page), 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    ConnectHandlers();
}

QLayout* THorseBodyWeightPage::BuildTable(QWidget* Page)
{
    // The weights table and its buttons.
    auto* left = new QVBoxLayout;
    auto* header = NewHeader(Page, "paBodyWeightHeader");
    FCaptions.append({header, "BodyWeightTxt"});
    left->addWidget(header);
    otWeights = NewNamed<TGridView>(Page, "otWeights");
    // The model is parented to the view, so it is deleted together with the view.
    WeightsModel = new TBodyWeightsModel(otWeights);
    otWeights->setModel(WeightsModel);
    otWeights->setItemDelegate(new TWeightsDelegate(otWeights));
    // Only the weight column gets a number editor, masked by NumberMask(4, 0). The other columns
    // use the general delegate set above.
    otWeights->setItemDelegateForColumn(TBodyWeightsModel::colWeight,
                                        new TNumberCellDelegate(otWeights, QStringLiteral("nfWeight"),
                                                                [](const QModelIndex&) { return NumberMask(4, 0); }));
    otWeights->verticalHeader()->hide();
    otWeights->setSelectionBehavior(QAbstractItemView::SelectItems);
    otWeights->setSelectionMode(QAbstractItemView::SingleSelection);
    otWeights->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    otWeights->setColumnWidth(0, 100);
    otWeights->setColumnWidth(2, 35);
    // The weight column takes what the date and the check leave, with or without a scroll bar.
    otWeights->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    otWeights->setMinimumWidth(230);
    // This filter lets eventFilter see focus leaving the table and the Enter keys pressed in it.
    otWeights->installEventFilter(this);
    left->addWidget(otWeights, 1);
    auto* buttons = new QHBoxLayout;
    NewButtons(Page, {{&btnAddWeight, "btnAddWeight"}, {&btnDeleteWeight, "btnDeleteWeight"},
                      {&btnSorter, "btnSorter"}}, buttons);
    left->addLayout(buttons);
    lblCheckForControlledWeight = NewNamed<QLabel>(Page, "lblCheckForControlledWeight");
    lblCheckForControlledWeight->setWordWrap(true);
    left->addWidget(lblCheckForControlledWeight);
    return left;
}

QWidget* THorseBodyWeightPage::BuildCorrection(QWidget* Page)
{
    // The body-condition correction (adults).
    paBWAdjustments = NewNamed<QFrame>(Page, "paBWAdjustments");
    paBWAdjustments->setFrameShape(QFrame::StyledPanel);
    auto* adj = new QGridLayout(paBWAdjustments);
    auto* header = NewHeader(paBWAdjustments, "paBWAdjustmentsHeader");
    FCaptions.append({header, "BodyWeightCorrectionTxt"});
    adj->addWidget(header, 0, 0, 1, 3);
    TurboMeter = Named(new TTurboMeter(paBWAdjustments), "TurboMeter");
    // The slider runs from -50 to 50, with 0 being lblKorr0's normal condition. The spinner
    // buttons keep it inside that range.
    TurboMeter->setRange(-50, 50);
    TurboMeter->setPageStep(10);
    TurboMeter->setSingleStep(1);
    TurboMeter->setTickInterval(5);
    TurboMeter->setTickPosition(QSlider::TicksBelow);
    adj->addWidget(TurboMeter, 1, 0, 1, 2);
    const TStepButtons steps =
        NewStepButtons(paBWAdjustments, "weightCorrectionSpinnerUp", "weightCorrectionSpinnerDown", false);
    btnCorrectionUp = steps.Up;
    btnCorrectionDown = steps.Down;
    auto* spinner = new QVBoxLayout;
    spinner->addWidget(btnCorrectionUp);
    spinner->addWidget(btnCorrectionDown);
    adj->addLayout(spinner, 1, 2);
    lblKorr0 = NewNamed<QLabel>(paBWAdjustments, "lblKorr0");
    lblKorr0->setText(QStringLiteral("0"));
    lblKorr0->setAlignment(Qt::AlignCenter);
    lblKorr0->setCursor(Qt::PointingHandCursor);
    lblKorr0->setFocusPolicy(Qt::TabFocus);
    // The filter turns a click, or Space, Return or Enter on the focused label, into a reset of
    // the slider to 0.
    lblKorr0->installEventFilter(this);
    adj->addWidget(lblKorr0, 2, 0, 1, 2);
    lblBWAdjustment = NewNamed<QLabel>(paBWAdjustments, "lblBWAdjustment");
    lblBWAdjustment->setTextFormat(Qt::PlainText);
    adj->addWidget(lblBWAdjustment, 3, 0, 1, 3);
    return paBWAdjustments;
}

QWidget* THorseBodyWeightPage::BuildWeightHelp(QWidget* Page)
{
    // The weight from the chest girth and the girth calculator.
    auto* help = NewNamed<QFrame>(Page, "paWeightHelp");
    help->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QGridLayout(help);
    auto* header = NewHeader(help, "paWeightHelpHeader");
    FCaptions.append({header, "WeightHelpAndGraphicsTxt"});
    layout->addWidget(header, 0, 0, 1, 4);
    nfChestGirth = NewNamed<QLineEdit>(help, "nfChestGirth");
    // The validator lets through only digits, at most four of them. An empty box still passes, and
    // the conversion's Ok flag deals with it.
    nfChestGirth->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), nfChestGirth));
    nfChestGirth->setMaximumWidth(80);
    cbHull = NewNamed<QComboBox>(help, "cbHull");
    btnNfChestGirthOK = NewNamed<QPushButton>(help, "btnNfChestGirthOK");
    btnShowWeightHelp = NewNamed<QPushButton>(help, "btnShowWeightHelp");
    btnWeightHelpCorvel = NewNamed<QPushButton>(help, "btnWeightHelpCorvel");
    lblChestGirth = NewBuddyLabel(help, "lblChestGirth", nfChestGirth);
    layout->addWidget(lblChestGirth, 1, 0);
    layout->addWidget(nfChestGirth, 1, 1);
    QLabel* condition = NewBuddyLabel(help, "lblCondition", cbHull);
    FCaptions.append({condition, "ConditionTxt"});
    layout->addWidget(condition, 2, 0);
    layout->addWidget(cbHull, 2, 1);
    layout->addWidget(btnNfChestGirthOK, 1, 2);
    layout->addWidget(btnShowWeightHelp, 2, 2);
    layout->addWidget(btnWeightHelpCorvel, 1, 3, Qt::AlignLeft);
    paGirthCalculator = NewNamed<QFrame>(help, "paGirthCalculator");
    auto* calc = new QGridLayout(paGirthCalculator);
    calc->setContentsMargins(0, 0, 0, 0);
    cbGirthCalcWeights = NewNamed<QComboBox>(paGirthCalculator, "cbGirthCalcWeights");
    cbGirthCalcHull = NewNamed<QComboBox>(paGirthCalculator, "cbGirthCalcHull");
    lblEstimatedGirth = NewNamed<QLabel>(paGirthCalculator, "lblEstimatedGirth");
    lblEstimatedGirth->setTextFormat(Qt::PlainText);
    lblGirthCm = NewNamed<QLabel>(paGirthCalculator, "lblGirthCm");
    QLabel* calculator = NewBuddyLabel(paGirthCalculator, "lblGirthCalculator", cbGirthCalcWeights);
    QLabel* calcCondition = NewBuddyLabel(paGirthCalculator, "lblGirthCalcHull", cbGirthCalcHull);
    FCaptions.append({calculator, "CalculateGirthTxt"});
    FCaptions.append({calcCondition, "ConditionTxt"});
    calc->addWidget(calculator, 0, 0);
    calc->addWidget(cbGirthCalcWeights, 0, 1);
    calc->addWidget(calcCondition, 1, 0);
    calc->addWidget(cbGirthCalcHull, 1, 1);
    auto* estimate = new QHBoxLayout;
    estimate->addWidget(lblEstimatedGirth);
    estimate->addWidget(lblGirthCm);
    estimate->addStretch(1);
    calc->addLayout(estimate, 2, 0, 1, 3);
    calc->setColumnStretch(2, 1);
    // The calculator stays hidden until btnShowWeightHelpClick toggles it open.
    paGirthCalculator->hide();
    layout->addWidget(paGirthCalculator, 3, 0, 1, 4);
    layout->setColumnStretch(3, 1);
    return help;
}

QLayout* THorseBodyWeightPage::BuildView(QWidget* Page)
{
    // The chart or the report, with their buttons.
    auto* view = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    NewButtons(Page, {{&btnShowGraph, "btnShowGraph"}, {&btnShowReport, "btnShowReport"},
                      {&btnCopyToClipBoardBWGraph, "btnCopyToClipBoardBWGraph"},
                      {&btnSaveBodyWeight, "btnSaveBodyWeight"}, {&btnPrintBodyWeights, "btnPrintBodyWeights"},
                      {&btnEmail_BodyWeight, "btnEmail_BodyWeight"}}, buttons);
    // Printing stays disabled until a report has been loaded into the view.
    btnPrintBodyWeights->setEnabled(false);
    buttons->addStretch(1);
    view->addLayout(buttons);
    paWeightGraph = NewNamed<QFrame>(Page, "paWeightGraph");
    auto* graph = new QVBoxLayout(paWeightGraph);
    graph->setContentsMargins(0, 0, 0, 0);
    VektGraf = NewWeightChart(paWeightGraph);
    graph->addWidget(VektGraf, 1);
    lblWeightGraph = NewInfoLabel(paWeightGraph, "lblWeightGraph");
    graph->addWidget(lblWeightGraph);
    view->addWidget(paWeightGraph, 1);
    paWBBodyWeight = NewNamed<QFrame>(Page, "paWBBodyWeight");
    auto* report = new QVBoxLayout(paWBBodyWeight);
    report->setContentsMargins(0, 0, 0, 0);
    wbBodyWeight = CreateHtmlView(paWBBodyWeight);
    wbBodyWeight->setObjectName(QStringLiteral("wbBodyWeight"));
    report->addWidget(wbBodyWeight);
    // The chart is the default view. The report panel appears only after the report button is
    // pressed.
    paWBBodyWeight->hide();
    view->addWidget(paWBBodyWeight, 1);
    // Without chart or report (no weights) the room stays below, not in the headers above.
    view->addStretch(0);
    imgBodyWeightsReady = new TReadyImage(QStringLiteral("imgBodyWeightsReady"), Page);
    view->addWidget(imgBodyWeightsReady, 0, Qt::AlignRight);
    return view;
}

void THorseBodyWeightPage::ConnectHandlers()
{
    // When the model reports a moved weight, the selection follows it to its new row.
    connect(WeightsModel, &TBodyWeightsModel::WeightMoved, this, [this](int Row) { SelectRow(Row); });
    connect(otWeights->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Current) {
                if (Current.isValid())
                    EnteringRow(Current.row());
            });
    connect(btnAddWeight, &QPushButton::clicked, this, [this] { btnAddWeightClick(); });
    connect(btnDeleteWeight, &QPushButton::clicked, this, [this] { btnDeleteWeightClick(); });
    connect(btnSorter, &QPushButton::clicked, this, [this] { btnSorterClick(); });
    connect(TurboMeter, &QSlider::valueChanged, this, [this](int Position) {
        // FFilling is true while Refresh sets the slider, so showing the stored value does not
        // apply it to the horse again.
        if (!FFilling)
            TurboMeterChange(Position);
    });
    connect(btnCorrectionUp, &QToolButton::clicked, this, [this] { weightCorrectionSpinnerClick(true); });
    connect(btnCorrectionDown, &QToolButton::clicked, this, [this] { weightCorrectionSpinnerClick(false); });
    // Return computes a girth the user typed (the OK button any girth shown).
    connect(nfChestGirth, &QLineEdit::returnPressed, this, [this] {
        // ShownValueChanged compares the box with what NoteShownValue last recorded. Pressing
        // Return on an unchanged girth therefore asks nothing.
        if (!ShownValueChanged(nfChestGirth))
            return;
        NoteShownValue(nfChestGirth);
        ComputeFromChestGirth();
    });
    connect(btnNfChestGirthOK, &QPushButton::clicked, this, [this] { btnNfChestGirthOKClick(); });
    // All three combo boxes share one handler, which tells them apart by the box passed as sender.
    for (QComboBox* box : {cbHull, cbGirthCalcHull, cbGirthCalcWeights})
        connect(box, &QComboBox::activated, this, [this, box] { actBodyWeightHelpExecute(box); });
    connect(btnShowWeightHelp, &QPushButton::clicked, this, [this] { btnShowWeightHelpClick(); });
    connect(btnWeightHelpCorvel, &QPushButton::clicked, this, [this] { Window.ShowHelp(htWeightCalculator); });
    connect(btnShowGraph, &QPushButton::clicked, this, [this] { btnShowGraphClick(false); });
    connect(btnShowReport, &QPushButton::clicked, this, [this] { btnShowGraphClick(true); });
    connect(btnCopyToClipBoardBWGraph, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setPixmap(VektGraf->grab()); });
    connect(btnPrintBodyWeights, &QPushButton::clicked, this, [this] { btnPrintBodyWeightsClick(); });
    connect(btnSaveBodyWeight, &QPushButton::clicked, this, [this] { emit SaveRequested(); });
    connect(btnEmail_BodyWeight, &QPushButton::clicked, this, [this] {
        if (THorse* h = Horse())
            SendHorseMail([h] { THorseEmailer::SendBodyWeight(*h); });
    });
    connect(imgBodyWeightsReady, &TReadyImage::clicked, this, [this] { Window.PageReady(rtBodyWeightReturn); });
}

void THorseBodyWeightPage::FillConditionBox(QComboBox* Box)
{
    // The index is kept across the refill, so retranslating does not lose the chosen condition. A
    // box never filled has index -1 and starts at entry 1, which is bcAverage.
    const int index = Box->currentIndex();
    Box->clear();
    for (TBodyCondition c : {bcThin, bcAverage, bcFat})
        Box->addItem(BodyConditionName(c));
    Box->setCurrentIndex(index < 0 ? 1 : index);
}

void THorseBodyWeightPage::Retranslate()
{
    // FCaptions holds every label and header registered while the page was built, each with its
    // translation key.
    for (const auto& [label, key] : FCaptions)
        label->setText(T(key));
    lblChestGirth->setText(T("ChestCircumferenceTxt") + QStringLiteral(" (cm)"));
    lblCheckForControlledWeight->setText(T("CheckForObservedBodyWeightTxt") + QStringLiteral(" *"));
    const std::pair<QPushButton*, QString> buttons[] = {
        {btnAddWeight, T("NewBodyWeightTxt")},     {btnDeleteWeight, T("DeleteBodyWeightTxt")},
        {btnSorter, T("SortTxt")},                 {btnShowWeightHelp, T("Help_BodyWeightTxt")},
        {btnShowGraph, T("ShowGraphTxt")},         {btnShowReport, T("ShowReportTxt")},
        {btnNfChestGirthOK, QStringLiteral("OK")}, {btnCopyToClipBoardBWGraph, T("CopyTxt")},
        {btnPrintBodyWeights, T("PrintTxt")},      {btnSaveBodyWeight, T("SaveTxt")},
        {btnEmail_BodyWeight, T("EmailTxt")}};
    for (const auto& [button, text] : buttons)
        SetCaption(button, text);
    SetHelpCaption(btnWeightHelpCorvel, htWeightCalculator);
    btnWeightHelpCorvel->setToolTip(T("CalculateFromGirthTxt"));
    otWeights->setAccessibleName(T("BodyWeightTxt"));
    TurboMeter->setAccessibleName(T("BodyWeightCorrectionTxt"));
    VektGraf->setAccessibleName(T("BodyWeightCurveTxt"));
    btnCorrectionUp->setAccessibleName(QStringLiteral("+1"));
    btnCorrectionDown->setAccessibleName(QStringLiteral("-1"));
    lblKorr0->setAccessibleName(T("NormalConditionTxt"));
    imgBodyWeightsReady->SetHint(T("ClickWhenReadyTxt"));
    // Until the page is shown with its horse.
    if (lblBWAdjustment->text().isEmpty())
        lblBWAdjustment->setText(T("NormalConditionTxt"));
    if (lblWeightGraph->text().isEmpty())
        lblWeightGraph->setText(T("BodyWeightCurveTxt"));
    FillConditionBox(cbHull);
    FillConditionBox(cbGirthCalcHull);
    SetWeightChartDateFormat(VektGraf);
    // Tells the view to fetch the three column headers again in the new language.
    WeightsModel->headerDataChanged(Qt::Horizontal, 0, 2);
}

void THorseBodyWeightPage::SetEmailEnabled(bool Enabled) { btnEmail_BodyWeight->setEnabled(Enabled); }

// ---- showing -------------------------------------------------------------------------------

int THorseBodyWeightPage::ActiveWeightRow() const
{
    const QModelIndex current = otWeights->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void THorseBodyWeightPage::SelectRow(int Row)
{
    // An out-of-range row is ignored. For example, rowCount() - 1 gives -1 on an empty list, and
    // nothing gets selected.
    if (Row < 0 || Row >= WeightsModel->rowCount())
        return;
    otWeights->setCurrentIndex(WeightsModel->index(Row, TBodyWeightsModel::colWeight));
}

void THorseBodyWeightPage::Refresh()
{
    THorse* h = Horse();
    // The slider is set inside the FFilling window. Its valueChanged signal then skips
    // TurboMeterChange, so displaying does not change the horse.
    FFilling = true;
    cbHull->setCurrentIndex(h->HullIndex());
    cbGirthCalcHull->setCurrentIndex(h->HullIndex());
    EnsureBodyWeight(*h);
    const int position = BodyConditionCorrectionPosition(*h);
    TurboMeter->setValue(position);
    FFilling = false;
    // Shown as stored: the bar's whole percent is the horse's only once the user moves it.
    ShowCorrection(BodyConditionCorrectionState(position));
    // The correction panel is shown only for adults.
    paBWAdjustments->setVisible(h->IsAdult());
    ShowWeights();
}

void THorseBodyWeightPage::ShowWeights()
{
    THorse* h = Horse();
    WeightsModel->SetHorse(h);
    // Making the last row current fires currentRowChanged, which runs EnteringRow for that row.
    SelectRow(WeightsModel->rowCount() - 1);
    if (h->BodyWeights.Count() > 0) {
        // The girth shown is the one expected for the last weight under the page's condition.
        ShowChestGirth(GirthOf(h->GetLastBW()));
    } else {
        nfChestGirth->clear();
        // The emptied box is recorded as the shown value, so Return does nothing until a girth is
        // typed.
        NoteShownValue(nfChestGirth);
    }
    GenerateWeightGraph();
}

void THorseBodyWeightPage::HorseChanged(THorseChanges)
{
    // A weight added or deleted: the rows anew, the last one current (a list the user
    // emptied stays empty until the page is shown again); else the cells and the chart.
    THorse* h = Horse();
    if (WeightsModel->rowCount() != h->BodyWeights.Count()) {
        ShowWeights();
        // When the last weight has been deleted, the page is also marked dirty.
        if (h->BodyWeights.Count() == 0)
            MarkDirty();
        return;
    }
    // With an unchanged row count, only the cell values and the chart are refreshed. The current
    // row stays where it is.
    WeightsModel->ValuesChanged();
    GenerateWeightGraph();
}

void THorseBodyWeightPage::OnShown()
{
    // The chart panel is hidden first. btnShowGraphClick(false) then decides its visibility anew
    // through GenerateWeightGraph.
    paWeightGraph->hide();
    btnShowGraphClick(false);
}

void THorseBodyWeightPage::HideReport() { paWBBodyWeight->hide(); }

void THorseBodyWeightPage::GenerateWeightGraph()
{
    THorse* h = Horse();
    if (!h)
        return;
    const TWeightChartData d = WeightChartData(*h);
    // The chart shows only when there is data and the report is not up. isVisibleTo(Page()) reads
    // the report panel's own state, even while the page itself is hidden.
    paWeightGraph->setVisible(d.Visible && !paWBBodyWeight->isVisibleTo(Page()));
    if (!d.Visible)
        return;
    lblWeightGraph->setText(d.Caption);
    ShowWeightChart(VektGraf, d);
}

bool THorseBodyWeightPage::SaveWeightGraphToPNG(const QString& FileName) { return SaveWeightChartToPNG(VektGraf, FileName); }

bool THorseBodyWeightPage::SaveWeightGraphFile()
{
    THorse* h = Horse();
    // A horse without OwnerStablePtr gets no chart file, and the call returns false.
    if (!h || !h->OwnerStablePtr)
        return false;
    // The chart is drawn again first, so the saved PNG matches the horse's current weights.
    GenerateWeightGraph();
    return SaveWeightGraphToPNG(PathHorseInfoFileName(*h, 13));
}

// ---- keys ----------------------------------------------------------------------------------

bool THorseBodyWeightPage::eventFilter(QObject* Watched, QEvent* Event)
{
    // An exception from a handler is shown to the user. The event still goes on to the base class
    // filter.
    try {
        if (Watched == lblKorr0) {
            const bool key = Event->type() == QEvent::KeyPress &&
                             (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space ||
                              static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Return ||
                              static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Enter);
            if (Event->type() == QEvent::MouseButtonRelease || key) {
                lblKorr0Click();
                // Returning true consumes the event, so the label does nothing else with it.
                return true;
            }
        } else if (Watched == otWeights) {
            if (Event->type() == QEvent::FocusOut) {
                const auto reason = static_cast<QFocusEvent*>(Event)->reason();
                QWidget* next = QApplication::focusWidget();
                // Focus moving to the table itself or to one of its children, such as a cell
                // editor, does not count as leaving.
                const bool inside = next && (next == otWeights || otWeights->isAncestorOf(next));
                // Asked once the focus has moved and the commit of the cell left is over, about
                // the weight left behind: not about one the click that took the focus adds.
                if (!inside && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                    LastWeightUnobserved())
                    QMetaObject::invokeMethod(this, [this] { otWeightsExit(); }, Qt::QueuedConnection);
            } else if (Event->type() == QEvent::KeyPress && WeightsKey(static_cast<QKeyEvent*>(Event))) {
                return true;
            }
        }
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    return THorseWindowPage::eventFilter(Watched, Event);
}

bool THorseBodyWeightPage::WeightsKey(QKeyEvent* Event)
{
    const int key = Event->key();
    const QModelIndex current = otWeights->currentIndex();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !current.isValid())
        return false;
    // Enter moves on: after the weight to the next row's date, else to the weight.
    if (current.column() == TBodyWeightsModel::colObserved) {
        // Enter on the check column toggles the check mark and then moves to that row's weight.
        const bool ticked = current.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        WeightsModel->setData(current, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        otWeights->setCurrentIndex(WeightsModel->index(current.row(), TBodyWeightsModel::colWeight));
    } else if (current.column() == TBodyWeightsModel::colWeight && current.row() + 1 < WeightsModel->rowCount()) {
        otWeights->setCurrentIndex(WeightsModel->index(current.row() + 1, TBodyWeightsModel::colDate));
    } else {
        otWeights->setCurrentIndex(WeightsModel->index(current.row(), TBodyWeightsModel::colWeight));
    }
    return true;
}

// ---- handlers ------------------------------------------------------------------------------

int THorseBodyWeightPage::GirthOf(double Weight) const
{
    // Under the condition the page shows: a horse whose condition factor was never set
    // would otherwise get the largest girth for any weight.
    THorse* h = Horse();
    // The weight is rounded to the nearest whole kilogram before the lookup, so 512.6 becomes 513.
    return h ? ExpectedChestGirth(*h, int(std::nearbyint(Weight)), h->HullIndex()) : 0;
}

void THorseBodyWeightPage::EnteringRow(int Row)
{
    THorse* h = Horse();
    // A young horse's first row, and any weight not above the birth weight, leave the girth box as
    // it is.
    if (!h || (!h->IsAdult() && Row < 1))
        return;
    const TWeight* w = h->BodyWeights.GetWeight(Row);
    if (w && w->Weight > h->BirthWeight())
        ShowChestGirth(GirthOf(w->Weight));
}

void THorseBodyWeightPage::ShowChestGirth(int Girth)
{
    nfChestGirth->setText(QString::number(Girth));
    NoteShownValue(nfChestGirth);
}

bool THorseBodyWeightPage::LastWeightUnobserved() const
{
    THorse* h = Horse();
    const TWeight* last = h ? h->BodyWeights.GetLast() : nullptr;
    // A weight the program made up is nobody's weighing to confirm.
    return last && !last->MadeUp && last->WeightRegistration != 1 && h->IsAdult();
}

void THorseBodyWeightPage::otWeightsExit()
{
    THorse* h = Horse();
    if (!h || !LastWeightUnobserved())
        return;
    const TDialogAnswer answer = UserNotifier().Ask(
        TDialogKind::YesNo, T("UncheckedWeightsAreNotSavedTxt"),
        T("BodyweightIsNotCheckedTxt") + QStringLiteral("\r\n") + T("CheckNowTxt") + QStringLiteral(" ?"));
    // The last row is selected again only when the register actually marked the weight as
    // observed.
    if (answer == TDialogAnswer::Yes && MarkLastWeightObserved(*h))
        SelectRow(WeightsModel->rowCount() - 1);
}

void THorseBodyWeightPage::btnAddWeightClick()
{
    if (THorse* h = Horse()) {
        AddBodyWeightToday(*h);
        // Focus goes back to the table so the user can type straight into it.
        otWeights->setFocus();
    }
}

void THorseBodyWeightPage::btnDeleteWeightClick()
{
    THorse* h = Horse();
    // ActiveWeightRow gives -1 when no cell is current. A refused or impossible delete shows a
    // single message.
    if (!h || !DeleteBodyWeight(*h, ActiveWeightRow()))
        UserNotifier().ShowMessage(T("NothingToDeleteTxt"));
}

void THorseBodyWeightPage::btnSorterClick()
{
    if (THorse* h = Horse())
        SortBodyWeights(*h);
}

void THorseBodyWeightPage::TurboMeterChange(int Position)
{
    THorse* h = Horse();
    if (!h)
        return;
    // The register applies the position and returns the band, text and colour that ShowCorrection
    // displays.
    ShowCorrection(ApplyBodyConditionCorrection(*h, Position));
}

void THorseBodyWeightPage::ShowCorrection(const TCorrectionState& State)
{
    TurboMeter->SetBand(State.SelectionStart, State.SelectionEnd);
    lblBWAdjustment->setText(State.Text);
    // Red text flags the state the register marks as Red; otherwise the text is black.
    lblBWAdjustment->setStyleSheet(State.Red ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
}

void THorseBodyWeightPage::lblKorr0Click()
{
    TurboMeter->setValue(0);
    // setValue(0) emits nothing when the slider is already at 0, so the change is applied
    // explicitly to show and store the normal condition anyway.
    TurboMeterChange(0);
}

void THorseBodyWeightPage::weightCorrectionSpinnerClick(bool Up)
{
    int position = TurboMeter->value();
    // The position is bounded at both ends. For example, Down at -49 gives -50, and Down at -50
    // stays at -50. The resulting valueChanged signal applies the new position through
    // TurboMeterChange.
    if (Up && position < 50)
        ++position;
    else if (!Up && position >= -49)
        --position;
    TurboMeter->setValue(std::clamp(position, -50, 50));
}

void THorseBodyWeightPage::btnNfChestGirthOKClick() { ComputeFromChestGirth(); }

void THorseBodyWeightPage::ComputeFromChestGirth()
{
    THorse* h = Horse();
    if (!h)
        return;
    // The girth text is converted under the condition chosen in cbHull, not the horse's stored
    // one.
    const TGirthWeight r = ChestGirthToBodyWeight(*h, nfChestGirth->text(), cbHull->currentIndex());
    if (!r.Ok) {
        UserNotifier().ShowMessage(r.Message);
        return;
    }
    // The estimate is shown rounded to whole kilograms and is stored only after the user answers
    // Yes.
    const TDialogAnswer answer = UserNotifier().Ask(TDialogKind::YesNo, T("BodyWeightTxt"),
                                                    T("NewBodyWeightTxt") + u' ' + QString::number(r.Weight, 'f', 0) +
                                                        QStringLiteral(" kg\r\n") + T("AcceptTxt") + u'?');
    if (answer != TDialogAnswer::Yes)
        return;
    // The table's own range: an estimate outside it is no weight to keep.
    const TRegisterChangeBatch batch;
    // The estimate replaces the weight of the current row. ActiveWeightRow passes -1 when no cell
    // is current.
    SetBodyWeightOfRow(*h, ActiveWeightRow(), r.Weight);
    SortBodyWeights(*h);
}

void THorseBodyWeightPage::actBodyWeightHelpExecute(QObject* Sender)
{
    THorse* h = Horse();
    if (!h)
        return;
    if (Sender == cbHull) {
        // Choosing a condition converts the girth again. An empty girth box only prompts for the
        // missing value.
        if (!nfChestGirth->text().trimmed().isEmpty())
            ComputeFromChestGirth();
        else
            UserNotifier().ShowMessage(T("ChestCircumferenceTxt") + u' ' + TLower("MissingTxt"));
        return;
    }
    // The calculator works the other way round: from the weight picked in its list and its own
    // condition box, it gives the expected girth.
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
    // The button toggles the calculator. When the calculator is closing, nothing else is reset.
    paGirthCalculator->setVisible(!paGirthCalculator->isVisibleTo(Page()));
    if (!paGirthCalculator->isVisibleTo(Page()))
        return;
    cbHull->setCurrentIndex(h->HullIndex());
    cbGirthCalcHull->setCurrentIndex(h->HullIndex());
    // Without weights the girth box stays empty.
    nfChestGirth->setText(h->BodyWeights.Count() > 0 ? QString::number(GirthOf(h->GetLastBW())) : QString());
    const TGirthCalculatorEntries e = GirthCalculatorEntries(*h);
    cbGirthCalcWeights->clear();
    cbGirthCalcWeights->addItems(e.Entries);
    // The register supplies both the weight entries and which of them starts selected.
    cbGirthCalcWeights->setCurrentIndex(e.Selected);
    lblEstimatedGirth->setText(h->AdultOrYoungText() + QStringLiteral(", ") + TLower("CalculatedTxt") + u' ' +
                               TLower("ChestCircumferenceTxt") + QStringLiteral(": ") + nfChestGirth->text().trimmed() +
                               QStringLiteral(" cm"));
    // The centimetre label stays hidden until one of the calculator's boxes is used.
    lblGirthCm->hide();
}

void THorseBodyWeightPage::btnShowGraphClick(bool Report)
{
    THorse* h = Horse();
    if (!h)
        return;
    GenerateWeightGraph();
    // The PNG and the HTML report are written before either view is chosen, so the report always
    // reflects the current weights.
    SaveWeightGraphFile();
    WeightDevelopmentGraphicAsHTMLFile(*h);
    // The Chart button, or the Report button while the report is already showing, hides the report
    // and shows the chart. The Report button therefore toggles between the two views.
    if (!Report || paWBBodyWeight->isVisibleTo(Page())) {
        paWBBodyWeight->hide();
        GenerateWeightGraph();
        return;
    }
    paWeightGraph->hide();
    paWBBodyWeight->show();
    // Once a report has been loaded, it can be printed.
    btnPrintBodyWeights->setEnabled(true);
    wbBodyWeight->LoadFile(PathHorseInfoFileName(*h, 5));
}

void THorseBodyWeightPage::btnPrintBodyWeightsClick()
{
    // The report is written and shown again before it is printed.
    if (THorse* h = Horse(); h && WeightDevelopmentGraphicAsHTMLFile(*h)) {
        wbBodyWeight->LoadFile(PathHorseInfoFileName(*h, 5));
        // Waiting for the load means the print does not catch a page that is still being filled.
        wbBodyWeight->WaitForLoaded();
    }
    // When writing fails, the view prints the report it already holds.
    PrintHtmlView(wbBodyWeight, Window.DialogParent());
}
