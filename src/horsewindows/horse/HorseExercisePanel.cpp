/*
 * Builds and drives the exercise and weight-gain controls of the horse's properties: energy texts,
 * a training picture and level step buttons on the exercise tab, a ration amount grid under them,
 * and a gain picture between two arrows on the young-horse tab. Everything it shows is read from
 * the properties model's Copy and the horse behind it; the gain arrows and the theoretical label
 * write the user's gain back into Copy. The level buttons change nothing here and only emit
 * LevelStep; the grid's steppers change the ration through its command. Errors from the energy and
 * status computations are shown to the user rather than passed on.
 */
#include "HorseExercisePanel.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "foundation/ui/uGridView.h"
#include "horsewindows/frames/uLevelLabel.h"
#include "horsewindows/horse/HorsePageWidgets.h"
#include "horsewindows/horse/IHorseWindow.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/horsepages/uHorseExercise.h"
#include "register/horsepages/uHorseProperties.h"
#include "register/horsepages/uHorseRationCommands.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

// BirthDate is called each time a gain curve is computed, so it reads the current date; the
// stretch after the grid pushes the exercise widgets to the top.
THorseExercisePanel::THorseExercisePanel(IHorseWindow& HorseWindow, THorsePropertiesModel& Model,
                                         std::function<QDate()> BirthDate, QWidget* ExerciseTab, QVBoxLayout* Column,
                                         QWidget* YoungTab, QGridLayout* YoungGrid)
    : QObject(ExerciseTab), Window(HorseWindow), FModel(Model), FBirthDate(std::move(BirthDate))
{
    BuildExercise(ExerciseTab, Column);
    BuildGrid(ExerciseTab, Column);
    Column->addStretch(1);
    BuildGain(YoungTab, YoungGrid);
}

void THorseExercisePanel::BuildExercise(QWidget* Tab, QVBoxLayout* Column)
{
    // The energy figures, the energy bar and the level spinner.
    lblTrainingEnergyRequirement = NewInfoLabel(Tab, "lblTrainingEnergyRequirement");
    lblRationEnergyNowText = NewInfoLabel(Tab, "lblRationEnergyNowText");
    lblRationEnergyContent = NewInfoLabel(Tab, "lblRationEnergyContent");
    imgTraining = NewNamed<QLabel>(Tab, "imgTraining");
    // The training picture is drawn at this label's width and height, so this fixed size is the
    // picture's size.
    imgTraining->setFixedSize(320, 70);
    const TStepButtons steps = NewStepButtons(Tab, "spExerciseLevelUp", "spExerciseLevelDown", false);
    spExerciseLevelUp = steps.Up;
    spExerciseLevelDown = steps.Down;
    btnTrainingHelp = NewNamed<QPushButton>(Tab, "btnTrainingHelp");
    auto* spin = new QHBoxLayout;
    spin->addWidget(spExerciseLevelUp);
    spin->addWidget(spExerciseLevelDown);
    spin->addStretch(1);
    spin->addWidget(btnTrainingHelp);
    // The casts give one initializer list of QWidget pointers for the loop.
    for (QWidget* w : {static_cast<QWidget*>(lblTrainingEnergyRequirement), static_cast<QWidget*>(lblRationEnergyNowText),
                       static_cast<QWidget*>(lblRationEnergyContent), static_cast<QWidget*>(imgTraining)})
        Column->addWidget(w);
    Column->addLayout(spin);
    // The level is not changed here; the owner handles LevelStep with +1 or -1.
    connect(spExerciseLevelUp, &QToolButton::clicked, this, [this] { emit LevelStep(1); });
    connect(spExerciseLevelDown, &QToolButton::clicked, this, [this] { emit LevelStep(-1); });
    connect(btnTrainingHelp, &QPushButton::clicked, this, [this] { Window.ShowHelp(htTraining); });
}

void THorseExercisePanel::BuildGrid(QWidget* Tab, QVBoxLayout* Column)
{
    // The ration's amounts in a grid of their own, typed and stepped as on the allocation page.
    paFedTrainedHorse = NewNamed<QFrame>(Tab, "paFedTrainedHorse");
    auto* row = new QHBoxLayout(paFedTrainedHorse);
    row->setContentsMargins(0, 0, 0, 0);
    // The view shows FAllocation through FAllocation2; rows, indexes and feed IDs are read through
    // FAllocation2.
    QTableView* grid = otAllocations2 = NewNamed<TGridView>(paFedTrainedHorse, "otAllocations2");
    FAllocation = new THorseAllocationModel(grid);
    FAllocation2 = new THorseAllocationViewModel(FAllocation, QStringLiteral("FeedNameTxt"), grid);
    grid->setModel(FAllocation2);
    // Amount cells are typed through the number delegate using the mask role; Enter moves to the
    // next row's amount cell.
    auto* amounts =
        new TNumberCellDelegate(grid, QStringLiteral("otallocationsNumField2"), THorseAllocationModel::MaskRole);
    amounts->EnterPressed = [grid] { MoveToNextRow(grid, THorseAllocationModel::colAmount); };
    grid->setItemDelegateForColumn(THorseAllocationModel::colAmount, amounts);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on typing, the edit key or a click on the selected cell; a double click alone
    // does not start it.
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(THorseAllocationModel::colName, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(THorseAllocationModel::colAmount, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(THorseAllocationModel::colUnit, QHeaderView::ResizeToContents);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MoveDownOnReturn(grid, THorseAllocationModel::colAmount);
    row->addWidget(grid, 1);
    const TStepButtons steps = NewStepButtons(paFedTrainedHorse, "Spinner2Up", "Spinner2Down", true);
    Spinner2Up = steps.Up;
    Spinner2Down = steps.Down;
    row->addWidget(NewStepColumn(paFedTrainedHorse, "Spinner2", steps));
    Column->addWidget(paFedTrainedHorse);
    // Hidden until a training horse's ration holds more than zero kilos.
    paFedTrainedHorse->hide();
    connect(Spinner2Up, &QToolButton::clicked, this, [this] { Spinner2Click(true); });
    connect(Spinner2Down, &QToolButton::clicked, this, [this] { Spinner2Click(false); });
}

void THorseExercisePanel::BuildGain(QWidget* Tab, QGridLayout* Grid)
{
    // The gain picture between its two arrows, the texts below it at their full height.
    gbGainControls = NewNamed<QGroupBox>(Tab, "gbGainControls");
    auto* g = new QVBoxLayout(gbGainControls);
    imgGainControl = NewNamed<QLabel>(gbGainControls, "imgGainControl");
    imgGainControl->setFixedSize(240, 40);
    const TStepButtons steps =
        NewStepButtons(gbGainControls, "spGainChangeUp", "spGainChangeDown", false, Qt::RightArrow, Qt::LeftArrow);
    spGainChangeUp = steps.Up;
    spGainChangeDown = steps.Down;
    lblBWGainNow = NewInfoLabel(gbGainControls, "lblBWGainNow");
    lblBWGainNow->setWordWrap(false); // two lines of its own
    lblLastBWGain = NewInfoLabel(gbGainControls, "lblLastBWGain");
    lblTheoretical = NewNamed<TLevelLabel>(gbGainControls, "lblTheoretical");
    lblTheoretical->setStyleSheet(QStringLiteral("color: #0000C0;"));
    btnWeightGainHelp = NewNamed<QPushButton>(gbGainControls, "btnWeightGainHelp");
    auto* picture = new QHBoxLayout;
    picture->addWidget(spGainChangeDown);
    picture->addWidget(imgGainControl);
    picture->addWidget(spGainChangeUp);
    picture->addStretch(1);
    g->addLayout(picture);
    for (QWidget* text : {static_cast<QWidget*>(lblBWGainNow), static_cast<QWidget*>(lblTheoretical),
                          static_cast<QWidget*>(lblLastBWGain)}) {
        // Minimum vertical policy keeps each text at its full height instead of squeezing it.
        text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        g->addWidget(text);
    }
    g->addWidget(btnWeightGainHelp, 0, Qt::AlignRight);
    g->addStretch(1);
    // Beside the young-horse choices, under the category text: the page has the width,
    // not the height, for it.
    Grid->addWidget(gbGainControls, 1, 1, 2, 1);
    // Grid row 2 takes the spare height, so the gain box's second row grows rather than the
    // others.
    Grid->setRowStretch(2, 1);
    // The arrows step by +2 and -2; a delta of 0 only redraws.
    connect(spGainChangeUp, &QToolButton::clicked, this, [this] { DrawWeightGainControl(2); });
    connect(spGainChangeDown, &QToolButton::clicked, this, [this] { DrawWeightGainControl(-2); });
    connect(lblTheoretical, &TLevelLabel::clicked, this, [this] { lblTheoreticalClick(); });
    connect(btnWeightGainHelp, &QPushButton::clicked, this, [this] { Window.ShowHelp(htWeightGain); });
}

void THorseExercisePanel::Retranslate()
{
    btnTrainingHelp->setText(T("HelpTxt"));
    btnWeightGainHelp->setText(T("HelpTxt"));
    lblRationEnergyNowText->setText(T("RationEnergyTxt") + u':');
    lblTheoretical->setText(T("TheoreticalGainTxt"));
    imgTraining->setAccessibleName(T("RationEnergyTxt"));
    imgGainControl->setAccessibleName(T("AdjustGainTargetForNextPeriodTxt"));
    spExerciseLevelUp->setAccessibleName(T("ExerciseTxt") + QStringLiteral(" +"));
    spExerciseLevelDown->setAccessibleName(T("ExerciseTxt") + QStringLiteral(" -"));
    spGainChangeUp->setAccessibleName(T("TheoreticalGainTxt") + QStringLiteral(" +"));
    spGainChangeDown->setAccessibleName(T("TheoreticalGainTxt") + QStringLiteral(" -"));
    otAllocations2->setAccessibleName(T("RationTxt"));
    Spinner2Up->setAccessibleName(T("UpTxt"));
    Spinner2Down->setAccessibleName(T("DownTxt"));
}

// ---- showing -------------------------------------------------------------------------------

void THorseExercisePanel::Refresh()
{
    const THorsePropertyCopy& c = FModel.Copy;
    // The gain box is visible only for the advanced gain rate, whatever the category.
    gbGainControls->setVisible(c.SelectedYoungHorseWeightGainRate == wgAdvanced);
    if (c.SelectedCategory == acYoung)
        DrawWeightGainControl(0);
    if (c.SelectedCategory == acTraining) {
        ShowTrainingEnergy();
        ShowTrainedHorseAllocation();
    }
}

void THorseExercisePanel::RationChanged()
{
    // The grid's model follows the ration itself; the energy follows it here.
    if (FModel.Copy.SelectedCategory != acTraining)
        return;
    // Only for training horses: the grid is shown while the ration holds any kilos.
    paFedTrainedHorse->setVisible(FModel.Horse().FeedList->TotalKiloFeed() > 0);
    ShowTrainingEnergy();
}

void THorseExercisePanel::YoungHorseChoice()
{
    THorsePropertyCopy& c = FModel.Copy;
    // Unless the rate is advanced, the user's gain is reset to the horse's theoretical gain for
    // now; advanced keeps what the user set.
    if (c.SelectedYoungHorseWeightGainRate != wgAdvanced)
        c.SelectedUserDefinedWeightGain = YoungHorseTheoreticalGain(FModel.Horse(), DateTimeToDelphiSerial(ClockNow()));
    gbGainControls->setVisible(c.SelectedYoungHorseWeightGainRate == wgAdvanced);
}

void THorseExercisePanel::ShowTrainingEnergy()
{
    // A failure in the texts or the drawing is shown to the user; the category text is still
    // signalled afterwards.
    try {
        const TTrainingEnergyTexts texts = TrainingEnergyTexts(FModel.Horse(), FModel.Copy.SelectedUserdefinedWorkIntensity);
        lblTrainingEnergyRequirement->setText(texts.Requirement);
        lblRationEnergyNowText->setVisible(texts.RationEnergyShown);
        lblRationEnergyContent->setText(texts.RationEnergy);
        // Cleared when no ration energy is shown, so an old picture does not stay.
        if (texts.RationEnergyShown)
            DrawTrainingEnergyGraphic();
        else
            imgTraining->clear();
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    emit CategoryTextChanged(FModel.Copy.SelectedCategory);
}

TExerciseStatus THorseExercisePanel::ExerciseStatusFor(double WorkLoad)
{
    TExerciseStatus status;
    try {
        status = ExerciseStatusForWorkLoad(FModel.Horse(), WorkLoad);
    } catch (const std::exception& e) {
        status.WorkFactor = WorkLoad;
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    return status;
}

void THorseExercisePanel::DrawTrainingEnergyGraphic()
{
    THorse& h = FModel.Horse();
    const QImage picture = TrainingEnergyPicture(h, FModel.Copy.SelectedUserdefinedWorkIntensity, imgTraining->width(),
                                                 imgTraining->height());
    // A null picture leaves the previous pixmap and hint in place.
    if (picture.isNull())
        return;
    imgTraining->setPixmap(QPixmap::fromImage(picture));
    // The hint comes from the ration's roughage share and replaces the accessible name Retranslate
    // set.
    const QString hint = TrainingBarHint(RoughageShare(*h.FeedList));
    imgTraining->setToolTip(hint);
    imgTraining->setAccessibleName(hint);
}

void THorseExercisePanel::DrawWeightGainControl(int Delta)
{
    THorsePropertyCopy& c = FModel.Copy;
    if (c.SelectedCategory != acYoung)
        return;
    // The theoretical gain is computed from now, the birth date and the expected adult weight.
    const double theoretical = TheoreticalGainCurve(DateTimeToDelphiSerial(ClockNow()), DateToDelphiSerial(FBirthDate()),
                                                    c.SelectedExpectedAdultWeight);
    // The bitmap is made once at the label's size (240 by 40); after that, each draw reuses the
    // width and height of the last one.
    if (FWeightGainBitmap.isNull())
        FWeightGainBitmap = QImage(imgGainControl->size(), QImage::Format_RGB32);
    // The step works from the current gain, the delta, the theoretical gain and the picture width;
    // the gain it returns is stored back into Copy.
    const TGainControl gain =
        StepWeightGain(c.SelectedUserDefinedWeightGain, Delta, theoretical, FWeightGainBitmap.width());
    c.SelectedUserDefinedWeightGain = gain.Gain;
    // The leading :: calls the free drawing function, not this method of the same name.
    FWeightGainBitmap = ::DrawWeightGainControl(FWeightGainBitmap.width(), FWeightGainBitmap.height(), gain);
    imgGainControl->setPixmap(QPixmap::fromImage(FWeightGainBitmap));
    gbGainControls->setTitle(T("AdjustGainTargetForNextPeriodTxt"));
    // The same gain text in two forms: GainText(true) for the label, GainText(false) for the
    // picture's description.
    lblBWGainNow->setText(FModel.GainText(true));
    imgGainControl->setAccessibleDescription(FModel.GainText(false));
    lblLastBWGain->setText(LastPeriodsWeightGainText(FModel.Horse()));
    emit CategoryTextChanged(acYoung);
}

void THorseExercisePanel::lblTheoreticalClick()
{
    THorsePropertyCopy& c = FModel.Copy;
    // Clicking the theoretical label sets the user's gain to the curve's value, then redraws
    // without a step.
    c.SelectedUserDefinedWeightGain = TheoreticalGainCurve(DateTimeToDelphiSerial(ClockNow()),
                                                           DateToDelphiSerial(FBirthDate()), c.SelectedExpectedAdultWeight);
    DrawWeightGainControl(0);
}

void THorseExercisePanel::ShowTrainedHorseAllocation()
{
    THorse& h = FModel.Horse();
    paFedTrainedHorse->setVisible(h.FeedList->TotalKiloFeed() > 0);
    // The model is given the horse only when it shows another one; otherwise it just refreshes.
    if (FAllocation->Horse() != &h)
        FAllocation->SetHorse(&h);
    else
        FAllocation->Refresh();
    // Every feed's row in view up to nine rows; more scroll.
    FitGridHeight(otAllocations2, 9);
    // The first row's amount cell is made current, so steps and typing start there.
    if (FAllocation->rowCount() > 0)
        otAllocations2->setCurrentIndex(FAllocation2->index(0, THorseAllocationModel::colAmount));
}

void THorseExercisePanel::Spinner2Click(bool Up)
{
    QTableView* grid = otAllocations2;
    // With no rows the steppers do nothing.
    if (FAllocation2->rowCount() == 0)
        return;
    // Editing stops without taking what was typed.
    static_cast<TNumberCellDelegate*>(grid->itemDelegateForColumn(THorseAllocationModel::colAmount))->DropOpenEditor();
    grid->setFocus();
    int row = grid->currentIndex().row();
    // With no valid current row the first row is used and made current.
    if (row < 0 || row >= FAllocation2->rowCount()) {
        row = 0;
        grid->setCurrentIndex(FAllocation2->index(0, THorseAllocationModel::colAmount));
    }
    // The ration's command tells the views; this panel's energy follows with the page.
    if (const int id = FAllocation2->FeedIDOfRow(row))
        StepRationAmount(FModel.Horse(), id, Up);
}
