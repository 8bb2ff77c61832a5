// The exercise page's energy panel and amount grid, and the young-horse page's
// weight-gain picture.
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/frmHorseActions.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "horsewindows/frames/uMaskedCellDelegate.h"
#include "horsewindows/horse/frmHorseFeeding.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/horsepages/uHorseAllocation.h"
#include "register/horsepages/uHorseExercise.h"
#include "register/horsepages/uHorseFeeding.h"
#include "register/horsepages/uHorseProperties.h"

#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {


// The amount editor's object name in the exercise page's grid.
const QString KExerciseAmountEditor = QStringLiteral("otallocationsNumField2");

// Moves Grid's active cell one row down, from the last row back to the first.
void MoveToNextExerciseRow(QTableView* Grid)
{
    // A missing model counts as zero rows, and then nothing moves.
    QAbstractItemModel* model = Grid->model();
    const int rows = model ? model->rowCount() : 0;
    if (rows == 0)
        return;
    const QModelIndex current = Grid->currentIndex();
    // The row wraps: with 5 rows and current row 4, the next row is 0; with no current cell (row
    // -1), row 0 is chosen.
    const int row = current.row() + 1 >= rows ? 0 : current.row() + 1;
    Grid->setCurrentIndex(
        model->index(row, current.isValid() ? current.column() : int(THorseAllocationModel::colAmount)));
    Grid->viewport()->update();
}

// Return on the grid itself (no editor open) moves down as Enter in the editor does.
class TExerciseGridKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    // Only Return and Enter on the grid itself are consumed; every other key and event passes on.
    // While an editor is open, keys reach the editor rather than the grid, so the delegate's
    // EnterPressed handles that case.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (auto* grid = qobject_cast<QTableView*>(Watched); grid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                MoveToNextExerciseRow(grid);
                return true;
            }
        }
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

// Builds a hidden panel holding the amount grid and an up/down spinner into Column. The grid shows
// a view model over the feeding page's allocation model, so edits here change the same data.
// Without FFeeding or FActions nothing is built, and the later methods that test these widgets
// return early.
void TfrmHorse::BuildExerciseAllocationGrid(QWidget* Page, QVBoxLayout* Column)
{
    if (!FFeeding || !FActions || !Page || !Column)
        return;
    TActionWidgets& a = *FActions;
    a.paFedTrainedHorse = new QFrame(Page);
    a.paFedTrainedHorse->setObjectName(QStringLiteral("paFedTrainedHorse"));
    auto* row = new QHBoxLayout(a.paFedTrainedHorse);
    row->setContentsMargins(0, 0, 0, 0);
    a.otAllocations2 = new QTableView(a.paFedTrainedHorse);
    a.otAllocations2->setObjectName(QStringLiteral("otAllocations2"));
    a.FAllocation2 = new THorseAllocationViewModel(FFeeding->AllocationModel(), QStringLiteral("FeedNameTxt"),
                                                   a.otAllocations2);
    a.otAllocations2->setModel(a.FAllocation2);
    // Only the amount column gets this editor delegate; its editors carry KExerciseAmountEditor as
    // object name, which Spinner2Click uses to find open editors.
    auto* amounts = new TMaskedCellDelegate(KExerciseAmountEditor, THorseAllocationModel::MaskRole, a.otAllocations2);
    QTableView* grid = a.otAllocations2;
    // Enter inside the editor moves down the same way as Return on the grid.
    amounts->EnterPressed = [grid] { MoveToNextExerciseRow(grid); };
    grid->setItemDelegateForColumn(THorseAllocationModel::colAmount, amounts);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers start editing on typing, on the edit key, or on a click on the selected cell.
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(THorseAllocationModel::colName, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(THorseAllocationModel::colAmount, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(THorseAllocationModel::colUnit, QHeaderView::ResizeToContents);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter is parented to the grid and is deleted with it.
    grid->installEventFilter(new TExerciseGridKeys(grid));
    row->addWidget(grid, 1);
    auto* spinner = new QWidget(a.paFedTrainedHorse);
    spinner->setObjectName(QStringLiteral("Spinner2"));
    auto* spin = new QVBoxLayout(spinner);
    spin->setContentsMargins(0, 0, 0, 0);
    a.Spinner2Up = new QToolButton(spinner);
    a.Spinner2Up->setObjectName(QStringLiteral("Spinner2Up"));
    a.Spinner2Up->setArrowType(Qt::UpArrow);
    a.Spinner2Down = new QToolButton(spinner);
    a.Spinner2Down->setObjectName(QStringLiteral("Spinner2Down"));
    a.Spinner2Down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {a.Spinner2Up, a.Spinner2Down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus); // the grid keeps its active row
        spin->addWidget(b);
    }
    spin->addStretch(1);
    row->addWidget(spinner);
    Column->addWidget(a.paFedTrainedHorse);
    // The panel stays hidden until ShowTrainedHorseAllocation finds a ration with kilos.
    a.paFedTrainedHorse->hide();

    // The edited row's number is ignored; every amount edit refreshes the energy figures.
    a.FAllocation2->AmountEdited = [this](int) { otAllocations2DoneEdit(); };
    connect(a.Spinner2Up, &QToolButton::clicked, this, [this] { Spinner2Click(true); });
    connect(a.Spinner2Down, &QToolButton::clicked, this, [this] { Spinner2Click(false); });
}

void TfrmHorse::ShowTrainingEnergy()
{
    if (!FHO || !FProperties || !FActions || !FActions->lblTrainingEnergyRequirement)
        return;
    TActionWidgets& a = *FActions;
    // Texts are built from the horse and the selected work intensity and category; the graphic is
    // drawn only when the ration energy is shown, otherwise the picture is cleared.
    try {
        const TTrainingEnergyTexts texts = TrainingEnergyTexts(*FHO, FProperties->Copy.SelectedUserdefinedWorkIntensity,
                                                               FProperties->Copy.SelectedCategory);
        a.lblTrainingEnergyRequirement->setText(texts.Requirement);
        a.lblRationEnergyNowText->setVisible(texts.RationEnergyShown);
        a.lblRationEnergyContent->setText(texts.RationEnergy);
        if (texts.RationEnergyShown)
            DrawTrainingEnergyGraphic();
        else
            a.imgTraining->clear();
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    // Category information is shown even when the energy texts threw.
    ShowCategoryInformation(FProperties->Copy.SelectedCategory);
}

void TfrmHorse::GetExerciseStatusForWorkLoad(double WorkLoad, TExerciseStatus& StatusRec)
{
    if (!FHO)
        return;
    // The caller's maintenance text is saved because the whole record is replaced below, and
    // restored afterwards in both outcomes.
    const QString maintenance = StatusRec.MaintenanceRequirementText;
    try {
        StatusRec = ExerciseStatusForWorkLoad(*FHO, WorkLoad);
    } catch (const std::exception& e) {
        // On failure only WorkFactor is set and the rest of the caller's record is kept.
        StatusRec.WorkFactor = WorkLoad;
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    StatusRec.MaintenanceRequirementText = maintenance;
}

void TfrmHorse::DrawTrainingEnergyGraphic()
{
    // With an empty feed list nothing is drawn and the previous picture stays.
    if (!FHO || !FProperties || !FActions || !FActions->imgTraining || FHO->FeedList->Count() == 0)
        return;
    QLabel* image = FActions->imgTraining;
    const double roughage = RoughageShare(*FHO->FeedList);
    double requirement = 0;
    {
        // The category and work factor are set only inside this block, while keep is alive; the
        // intake is read after the block ends.
        const THorseEnergyStateScope keep(*FHO);
        FHO->Data.AnimalCategory = acTraining;
        FHO->Data.UserDefWorkFactor = FProperties->Copy.SelectedUserdefinedWorkIntensity;
        requirement = HorseEnergyRequirement(*FHO);
    }
    const double intake = FHO->GetIntake(QStringLiteral("Energy"));
    // The picture is drawn at the label's current size.
    image->setPixmap(QPixmap::fromImage(
        ::DrawTrainingEnergyGraphic(image->width(), image->height(), intake, requirement, roughage,
                                    TrainingRequirementCaption(FProperties->Copy.SelectedUserdefinedWorkIntensity))));
    image->setToolTip(TrainingBarHint(roughage));
    image->setAccessibleName(TrainingBarHint(roughage));
}

void TfrmHorse::DrawWeightGainControl(int Delta)
{
    // Only the young-horse category draws the gain picture.
    if (!FHO || !FProperties || !FActions || !FActions->imgGainControl ||
        FProperties->Copy.SelectedCategory != acYoung)
        return;
    TActionWidgets& a = *FActions;
    THorsePropertyCopy& c = FProperties->Copy;
    const double theoretical = TheoreticalGainCurve(DateTimeToDelphiSerial(ClockNow()),
                                                    DateToDelphiSerial(dtpBirthDate->date()),
                                                    c.SelectedExpectedAdultWeight);
    // The bitmap is created once at the label's size; later calls keep that size even if the label
    // is resized.
    if (a.WeightGainBitmap.isNull())
        a.WeightGainBitmap = QImage(a.imgGainControl->size(), QImage::Format_RGB32);
    const TGainControl gain = StepWeightGain(c.SelectedUserDefinedWeightGain, Delta, theoretical,
                                             a.WeightGainBitmap.width());
    // The stepped gain is written back to the property copy before the picture and texts are made
    // from it.
    c.SelectedUserDefinedWeightGain = gain.Gain;
    a.WeightGainBitmap = ::DrawWeightGainControl(a.WeightGainBitmap.width(), a.WeightGainBitmap.height(), gain);
    a.imgGainControl->setPixmap(QPixmap::fromImage(a.WeightGainBitmap));
    a.gbGainControls->setTitle(T("AdjustGainTargetForNextPeriodTxt"));
    a.lblBWGainNow->setText(FProperties->GainText(true));
    a.imgGainControl->setAccessibleDescription(FProperties->GainText(false));
    a.lblLastBWGain->setText(LastPeriodsWeightGainText(*FHO));
    ShowCategoryInformation(acYoung);
}

void TfrmHorse::ShowTrainedHorseAllocation()
{
    if (!FHO || !FFeeding || !FActions || !FActions->paFedTrainedHorse)
        return;
    TActionWidgets& a = *FActions;
    // The panel is shown only when the ration has more than zero kilos in total.
    a.paFedTrainedHorse->setVisible(FHO->FeedList->TotalKiloFeed() > 0);
    THorseAllocationModel* model = FFeeding->AllocationModel();
    // The shared model is rebound when it still holds another horse, otherwise only refreshed.
    if (model->Horse() != FHO)
        model->SetHorse(FHO);
    else
        model->Refresh();
    // Every feed's row in view up to nine rows; more scroll.
    QTableView* grid = a.otAllocations2;
    grid->setAccessibleName(T("RationTxt"));
    a.Spinner2Up->setAccessibleName(T("UpTxt"));
    a.Spinner2Down->setAccessibleName(T("DownTxt"));
    // With 12 feeds, rows is 9, so the height is the header plus 9 default row heights plus the
    // frame on both sides.
    const int rows = std::min(model->rowCount(), 9);
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() +
                         rows * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth());
    // The first row's amount cell is made current, so the spinner and Return have a row to act on.
    if (model->rowCount() > 0)
        grid->setCurrentIndex(a.FAllocation2->index(0, THorseAllocationModel::colAmount));
}

void TfrmHorse::otAllocations2DoneEdit()
{
    // The shared model ran the allocation page's steps after the edit already (the
    // ration's date, pasture, pies, gauge, ratios, tabs): this page's energy figures follow.
    if (FHO && FActions)
        ShowTrainingEnergy();
}

void TfrmHorse::Spinner2Click(bool Up)
{
    if (!FHO || !FFeeding || !FActions || !FActions->otAllocations2)
        return;
    TActionWidgets& a = *FActions;
    QTableView* grid = a.otAllocations2;
    if (a.FAllocation2->rowCount() == 0)
        return;
    // Editing stops without taking what was typed.
    for (QLineEdit* editor : grid->findChildren<QLineEdit*>(KExerciseAmountEditor))
        emit grid->itemDelegateForColumn(THorseAllocationModel::colAmount)
            ->closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The spinner buttons never take focus, so focus is returned to the grid here.
    grid->setFocus();
    int row = grid->currentIndex().row();
    // With no valid current row, the first row is used and made current.
    if (row < 0 || row >= a.FAllocation2->rowCount()) {
        row = 0;
        grid->setCurrentIndex(a.FAllocation2->index(0, THorseAllocationModel::colAmount));
    }
    const int id = a.FAllocation2->FeedIDOfRow(row);
    // A row without a feed id, or a step that StepFeedAmount refuses, ends the click with no
    // updates.
    if (id == 0 || !StepFeedAmount(*FHO->FeedList, id, Up))
        return;
    // The allocation is told of the change first, then the feeding page's post-edit steps, the
    // reset menu and the energy figures run in that order.
    a.FAllocation2->Allocation()->AmountsChanged();
    FFeeding->AfterAllocationEdit();
    UpdateResetMenu();
    ShowTrainingEnergy();
}
