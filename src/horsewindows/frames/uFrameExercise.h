#pragma once
// The exercise level frame: a vertical slider from 1 to 125 (the work factor times 100,
// minimum at the top), the named levels beside it as clickable labels, two step buttons,
// and the energy of that exercise against what the ration provides. Every change of the
// level is reported through FrameExerciseChanged.

#include "foundation/translation/HorseConst.h"

#include <QFrame>

class QLabel;
class QSlider;
class QToolButton;
class TLevelLabel;

class TFrameExercise : public QFrame {
    Q_OBJECT
public:
    explicit TFrameExercise(QWidget* Parent = nullptr);

    // Captions of the labels in the active language.
    void Oversett();
    // The level from the horse: the slider moves (and reports) only when the rounded
    // hundredfold differs from its position; the two value labels take the status's texts.
    void SetExerciseDataFromHorse(const TExerciseStatus& ExerciseStatus);
    double GetExerciseLevel() const { return FExerciseLevel; }

    QSlider* tbFrameExerciseLevel = nullptr;
    TLevelLabel* lbl0 = nullptr;
    TLevelLabel* lblLight = nullptr;
    TLevelLabel* lblModerate = nullptr;
    TLevelLabel* lblHard = nullptr;
    TLevelLabel* lblIntense = nullptr;
    QLabel* lblEnergyRequirement = nullptr;
    QLabel* lblTrainingEnergyRequirement = nullptr;
    QLabel* lblRationProvidesNow = nullptr;
    QLabel* lblRationEnergy = nullptr;
    QToolButton* btnUp = nullptr;
    QToolButton* btnDown = nullptr;

signals:
    void FrameExerciseChanged(QObject* Sender, double NewValue);

private:
    void LevelChanged();
    void SetPosition(int Position);

    double FExerciseLevel = 0.0;
};
