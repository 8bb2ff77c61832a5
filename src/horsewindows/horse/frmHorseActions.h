#pragma once
// The controls the page flow, the exercise panels and the properties page's actions add
// to the horse window's pages.

#include "horsewindows/horse/frmHorse.h"

#include <QString>

class QFrame;
class QGroupBox;
class QLabel;
class QTableView;
class THorseAllocationViewModel;
class QPushButton;
class QToolButton;
class TLevelLabel;
class TReadyImage;
class QWidget;

struct TfrmHorse::TActionWidgets {
    // exercise page
    QLabel* lblTrainingEnergyRequirement = nullptr;
    QLabel* lblRationEnergyNowText = nullptr;
    QLabel* lblRationEnergyContent = nullptr;
    QLabel* imgTraining = nullptr;
    QToolButton* spExerciseLevelUp = nullptr;
    QToolButton* spExerciseLevelDown = nullptr;
    QPushButton* btnTrainingHelp = nullptr;
    // exercise page: the ration's amounts in a second grid over the allocation page's model
    QFrame* paFedTrainedHorse = nullptr;
    QTableView* otAllocations2 = nullptr;
    THorseAllocationViewModel* FAllocation2 = nullptr;
    QToolButton* Spinner2Up = nullptr;
    QToolButton* Spinner2Down = nullptr;
    // young-horse page
    QGroupBox* gbGainControls = nullptr;
    QLabel* imgGainControl = nullptr;
    QToolButton* spGainChangeUp = nullptr;
    QToolButton* spGainChangeDown = nullptr;
    QLabel* lblBWGainNow = nullptr;
    QLabel* lblLastBWGain = nullptr;
    TLevelLabel* lblTheoretical = nullptr;
    QPushButton* btnWeightGainHelp = nullptr;
    // breed panel
    QPushButton* btnEditBreedData = nullptr;
    QPushButton* btnBreedOk = nullptr;
    QPushButton* btnBreedCancel = nullptr;
    QPushButton* btnMyBreeds = nullptr;
    QString FallbackBreedName;
    // properties page
    QPushButton* btnEditBWData = nullptr;
    QWidget* paCurrentHorseData = nullptr;
    QComboBox* cbPregnancyMonth = nullptr;
    QComboBox* cbLactationMonth = nullptr;
    // picture page
    QPushButton* btnImportUserImage = nullptr;
    QPushButton* btnRemoveImage = nullptr;
    QPushButton* btnUseDefaultBreedImage = nullptr;
    QPushButton* btnReloadUserHorseImage = nullptr;
    QPushButton* btnEditUserHorseImage = nullptr;
    QImage WeightGainBitmap; // kept from the first draw on
};
