#pragma once
// The panels the properties page adds to two of its category pages: on the exercise page
// the energy of the chosen work against what the ration provides, with the ration's
// amounts in a grid of their own (typed and stepped through the ration's commands), and
// on the young-horse page the weight-gain picture with its steps. What they compute lives
// in register/horsepages (uHorseExercise); the working copy is the properties model's.

#include "foundation/translation/HorseConst.h"

#include <QDate>
#include <QImage>
#include <QObject>

#include <functional>

class IHorseWindow;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;
class THorseAllocationModel;
class THorseAllocationViewModel;
class THorsePropertiesModel;
class TLevelLabel;

class THorseExercisePanel : public QObject {
    Q_OBJECT
public:
    // The exercise panel into Column of ExerciseTab, the gain group into YoungGrid of
    // YoungTab; Model's working copy is shown, BirthDate the date the page shows.
    THorseExercisePanel(IHorseWindow& HorseWindow, THorsePropertiesModel& Model, std::function<QDate()> BirthDate,
                        QWidget* ExerciseTab, QVBoxLayout* Column, QWidget* YoungTab, QGridLayout* YoungGrid);

    void Retranslate();
    // The page was loaded: the panel of the copy's category shown.
    void Refresh();
    // The ration changed: the amounts and the ration's energy shown again.
    void RationChanged();
    void ShowTrainingEnergy();
    // The copy's young-horse choice changed: the gain of the rate taken, the gain group
    // shown for the advanced rate.
    void YoungHorseChoice();
    // The exercise frame's status for WorkLoad: the energy of that work (the pregnant mare's frame).
    TExerciseStatus ExerciseStatusFor(double WorkLoad);
    // Moves the chosen gain by Delta pixels (0: redraw) and draws the gain picture.
    void DrawWeightGainControl(int Delta);
    void lblTheoreticalClick();
    // One spinner step on the exercise grid's active row.
    void Spinner2Click(bool Up);

signals:
    // The category's text is to be shown again.
    void CategoryTextChanged(TAnimalCategory Category);
    // The level spinner asked the slider to move by Delta.
    void LevelStep(int Delta);

private:
    void BuildExercise(QWidget* Tab, QVBoxLayout* Column);
    void BuildGrid(QWidget* Tab, QVBoxLayout* Column);
    void BuildGain(QWidget* Tab, QGridLayout* Grid);
    void DrawTrainingEnergyGraphic();
    void ShowTrainedHorseAllocation();

    IHorseWindow& Window;
    THorsePropertiesModel& FModel;
    std::function<QDate()> FBirthDate;
    THorseAllocationModel* FAllocation = nullptr;
    THorseAllocationViewModel* FAllocation2 = nullptr;
    QImage FWeightGainBitmap; // kept from the first draw on

    QLabel* lblTrainingEnergyRequirement = nullptr;
    QLabel* lblRationEnergyNowText = nullptr;
    QLabel* lblRationEnergyContent = nullptr;
    QLabel* imgTraining = nullptr;
    QToolButton* spExerciseLevelUp = nullptr;
    QToolButton* spExerciseLevelDown = nullptr;
    QPushButton* btnTrainingHelp = nullptr;
    QFrame* paFedTrainedHorse = nullptr;
    QTableView* otAllocations2 = nullptr;
    QToolButton* Spinner2Up = nullptr;
    QToolButton* Spinner2Down = nullptr;
    QGroupBox* gbGainControls = nullptr;
    QLabel* imgGainControl = nullptr;
    QToolButton* spGainChangeUp = nullptr;
    QToolButton* spGainChangeDown = nullptr;
    QLabel* lblBWGainNow = nullptr;
    QLabel* lblLastBWGain = nullptr;
    TLevelLabel* lblTheoretical = nullptr;
    QPushButton* btnWeightGainHelp = nullptr;
};
