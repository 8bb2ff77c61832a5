#pragma once
// The exercise and young-horse pages of the horse window without their widgets: the
// energy figures of a work factor and their texts, the energy bar of the exercise page
// and the weight-gain slider of the young-horse page, each as a layout the window draws.

#include "foundation/translation/HorseConst.h"

#include <QImage>
#include <QString>

#include <functional>

class TFeedList;
class THorse;

// The energy requirement of the horse as it stands; the figures below call it with the
// horse's category and factors changed for the time of one figure.
using TEnergyRequirement = std::function<double(THorse&)>;
double HorseEnergyRequirement(THorse& Horse);

// Keeps the horse's category, work factor and maintenance factor and puts them back when
// it ends, whatever way the block is left.
class THorseEnergyStateScope {
public:
    explicit THorseEnergyStateScope(THorse& Horse);
    ~THorseEnergyStateScope();
    THorseEnergyStateScope(const THorseEnergyStateScope&) = delete;
    THorseEnergyStateScope& operator=(const THorseEnergyStateScope&) = delete;

private:
    THorse& FHorse;
    TAnimalCategory FCategory;
    double FWorkFactor;
    double FMaintenanceFactor;
};

struct TExerciseEnergy {
    double Total = 0.0;       // with the work factor f (as training when asked)
    double Maintenance = 0.0; // maintenance, work factor 0, the user's maintenance factor kept
    double Base = 0.0;        // as Maintenance without the maintenance factor
    double Work = 0.0;        // Base x f
};

// The energy figures of work factor F. AsTraining computes the total with the category
// set to training. The horse is as before afterwards, also when Requirement throws.
TExerciseEnergy ComputeExerciseEnergy(THorse& Horse, double F, bool AsTraining,
                                      const TEnergyRequirement& Requirement = HorseEnergyRequirement);

// " " + the energy unit.
QString EnergyUnitText();
// The requirement text of the exercise page for figures E of work factor F and the
// horse's maintenance factor.
QString TrainingEnergyText(const TExerciseEnergy& E, double F, double MaintenanceFactor);
// Only the form without a maintenance factor: the exercise frame's text.
QString TrainingEnergyTextWithoutMaintenanceFactor(const TExerciseEnergy& E, double F);
// The ration's energy with two decimals and the unit; empty when the ration weighs 0 kg.
QString RationEnergyText(const THorse& Horse);
// "RequirementsTxt: 1.50 * maintenance": the label over the energy bar.
QString TrainingRequirementCaption(double F);

// What the exercise page shows after a change of the work factor F. The horse keeps its
// category and work factor.
struct TTrainingEnergyTexts {
    QString Requirement;        // lblTrainingEnergyRequirement
    bool RationEnergyShown = false;
    QString RationEnergy;       // lblRationEnergyContent
};
TTrainingEnergyTexts TrainingEnergyTexts(THorse& Horse, double F,
                                         const TEnergyRequirement& Requirement = HorseEnergyRequirement);
// The record the exercise frame of the pregnant mare's page shows for WorkLoad.
TExerciseStatus ExerciseStatusForWorkLoad(THorse& Horse, double WorkLoad,
                                          const TEnergyRequirement& Requirement = HorseEnergyRequirement);

// ---- the energy bar of the exercise page

// Dry matter of the roughage feeds in per cent of the ration's dry matter; 0 without any.
double RoughageShare(const TFeedList& Ration);

struct TTrainingBarLayout {
    double Scale = 0.0;     // pixels per per cent of the requirement: width / 125
    int Mark100 = 0;        // x of the 100 % line
    int BarTop = 0, BarBottom = 0;
    bool HasBar = false;    // only with a requirement above 0
    bool Red = false;       // 126 % or more: one red bar
    int GreenEnd = 0;       // the roughage part, from 0
    int YellowStart = 0;    // the concentrate part
    int YellowEnd = 0;
    int RedEnd = 0;
};
// Intake and Requirement of energy, the roughage share in per cent, the caption's line
// height TextHeight.
TTrainingBarLayout TrainingBarLayout(int Width, int TextHeight, double Intake, double Requirement, double Roughage);
// "GreenTxt: RoughageTxt (R%), YellowTxt: ConcentrateTxt".
QString TrainingBarHint(double Roughage);
// The picture of the energy bar, Width x Height, with the caption over it.
QImage DrawTrainingEnergyGraphic(int Width, int Height, double Intake, double Requirement, double Roughage,
                                 const QString& Caption);
// The exercise page's energy bar for work factor F: the ration's energy against the
// horse's requirement as a training horse of F (the horse as before afterwards); a null
// picture for a ration without feeds.
QImage TrainingEnergyPicture(THorse& Horse, double F, int Width, int Height);

// ---- the weight-gain slider of the young-horse page

struct TGainControl {
    double Gain = 0.0;    // the chosen gain after the step, kg per day
    bool HasMarker = false; // false without a theoretical gain: bands and centre line only
    double PixelsPerKg = 0.0;
    int Half = 0;
    int Centre = 0;
    int MarkerX = 0;
};
// Moves Gain by Delta pixels against the theoretical gain Theoretical on a slider Width
// pixels wide; a gain 0.75 x Theoretical or more away is held at 1.75 or 0.25 times it.
TGainControl StepWeightGain(double Gain, int Delta, double Theoretical, int Width);
QImage DrawWeightGainControl(int Width, int Height, const TGainControl& Control);
// "LastPeriodsWeightGainTxt from-to: 0.55 KgPerDayTxt" while the horse was updated before
// today, else empty.
QString LastPeriodsWeightGainText(const THorse& Horse);
