// The exercise page's energy panel and the young-horse page's weight-gain picture.
#include "horsewindows/horse/frmHorse.h"
#include "horsewindows/horse/frmHorseActions.h"

#include "foundation/core/LynvaleClock.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "register/horse/uHorse.h"
#include "register/horsewindow/uHorseExercise.h"
#include "register/horsewindow/uHorseProperties.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>

namespace {

QString ET(const char* Key) { return TranslateText(QString::fromLatin1(Key)); }

} // namespace

void TfrmHorse::ShowTrainingEnergy()
{
    if (!FHO || !FProperties || !FActions || !FActions->lblTrainingEnergyRequirement)
        return;
    TActionWidgets& a = *FActions;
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
    ShowCategoryInformation(FProperties->Copy.SelectedCategory);
}

void TfrmHorse::GetExerciseStatusForWorkLoad(double WorkLoad, TExerciseStatus& StatusRec)
{
    if (!FHO)
        return;
    const QString maintenance = StatusRec.MaintenanceRequirementText;
    try {
        StatusRec = ExerciseStatusForWorkLoad(*FHO, WorkLoad);
    } catch (const std::exception& e) {
        StatusRec.WorkFactor = WorkLoad;
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
    }
    StatusRec.MaintenanceRequirementText = maintenance;
}

void TfrmHorse::DrawTrainingEnergyGraphic()
{
    if (!FHO || !FProperties || !FActions || !FActions->imgTraining || FHO->FeedList->Count() == 0)
        return;
    QLabel* image = FActions->imgTraining;
    const double roughage = RoughageShare(*FHO->FeedList);
    double requirement = 0;
    {
        const THorseEnergyStateScope keep(*FHO);
        FHO->Data.AnimalCategory = acTraining;
        FHO->Data.UserDefWorkFactor = FProperties->Copy.SelectedUserdefinedWorkIntensity;
        requirement = HorseEnergyRequirement(*FHO);
    }
    const double intake = FHO->GetIntake(QStringLiteral("Energy"));
    image->setPixmap(QPixmap::fromImage(
        ::DrawTrainingEnergyGraphic(image->width(), image->height(), intake, requirement, roughage,
                                    TrainingRequirementCaption(FProperties->Copy.SelectedUserdefinedWorkIntensity))));
    image->setToolTip(TrainingBarHint(roughage));
    image->setAccessibleName(TrainingBarHint(roughage));
}

void TfrmHorse::DrawWeightGainControl(int Delta)
{
    if (!FHO || !FProperties || !FActions || !FActions->imgGainControl ||
        FProperties->Copy.SelectedCategory != acYoung)
        return;
    TActionWidgets& a = *FActions;
    THorsePropertyCopy& c = FProperties->Copy;
    const double theoretical = TheoreticalGainCurve(DateTimeToDelphiSerial(ClockNow()),
                                                    DateToDelphiSerial(dtpBirthDate->date()),
                                                    c.SelectedExpectedAdultWeight);
    if (a.WeightGainBitmap.isNull())
        a.WeightGainBitmap = QImage(a.imgGainControl->size(), QImage::Format_RGB32);
    const TGainControl gain = StepWeightGain(c.SelectedUserDefinedWeightGain, Delta, theoretical,
                                             a.WeightGainBitmap.width());
    c.SelectedUserDefinedWeightGain = gain.Gain;
    a.WeightGainBitmap = ::DrawWeightGainControl(a.WeightGainBitmap.width(), a.WeightGainBitmap.height(), gain);
    a.imgGainControl->setPixmap(QPixmap::fromImage(a.WeightGainBitmap));
    a.gbGainControls->setTitle(ET("AdjustGainTargetForNextPeriodTxt"));
    a.lblBWGainNow->setText(FProperties->GainText(true));
    a.imgGainControl->setAccessibleDescription(FProperties->GainText(false));
    a.lblLastBWGain->setText(LastPeriodsWeightGainText(*FHO));
    ShowCategoryInformation(acYoung);
}

void TfrmHorse::ShowTrainedHorseAllocation()
{
    if (!FHO || !FActions || !FActions->lblRationEnergyContent)
        return;
    const QString ration = RationEnergyText(*FHO);
    FActions->lblRationEnergyNowText->setVisible(!ration.isEmpty());
    FActions->lblRationEnergyContent->setText(ration);
}
