#pragma once
// The grazing controls of the horse window's feed selection page: grazing or not, the
// hours on pasture and the pasture quality, the pasture intake line, and the pasture
// intake adjustment the allocation page runs. What they decide lives in
// register/horsewindow (uHorseGrazing).

#include <QObject>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class THorse;
class THorseFeedingPages;
class TfrmHorse;

class THorseGrazingControls : public QObject {
    Q_OBJECT
public:
    // Builds the controls into the selection page's layout, below the feed list choice.
    THorseGrazingControls(TfrmHorse& Window, THorseFeedingPages& Pages, QWidget* Page);

    void oversett();
    // rgGrazing's item: 0 not grazing, 1 on pasture. Setting another item runs rgGrazingClick.
    int GrazingItemIndex() const;
    void SetGrazingItemIndex(int Index);
    void rgGrazingClick(int Index);
    void btnQuitGrazingClick();
    void cbHoursGrazingChange();
    void rgrBeiteRikelighetClick();
    void ShowGrazingControls();
    void StartGrazing();
    void StopGrazing();
    void ResetGrazing();
    void RemoveGrazingDiet();
    void ShowPastureIntake();
    // The adjustment of a grazing horse's pasture amount; the missing pasture is told.
    void JusterBeiteInntak();
    // The end of the selected feeds' refill: the pasture picked, or grazing given up.
    void SelectedFeedsFilled();
    bool ControllingPastureSelection() const { return FControllingPastureSelection; }

    QGroupBox* rgGrazing = nullptr;
    QRadioButton* rbNotGrazing = nullptr;
    QRadioButton* rbOnPasture = nullptr;
    QGroupBox* gbAdjustGrazing = nullptr;
    QLabel* lblIntakeFreshweigt = nullptr;
    QLabel* lblTimerBeiting = nullptr;
    QComboBox* cbHoursGrazing = nullptr;
    QGroupBox* rgrBeiteRikelighet = nullptr;
    QRadioButton* rbQuality[3] = {nullptr, nullptr, nullptr};
    QPushButton* btnQuitGrazing = nullptr;
    QPushButton* btnHelpGrazing = nullptr;
    QLabel* imgGrazing = nullptr;

private:
    THorse* HO() const;
    void ShowOtherClassPanels(bool Show);
    // Only pasture feeds in the roughage tree, its first group opened.
    void ShowPastureFeedsOnly();
    void UpdateNodeIcon();

    TfrmHorse& FWindow;
    THorseFeedingPages& FPages;
    QButtonGroup* FGrazingGroup = nullptr;
    QButtonGroup* FQualityGroup = nullptr;
    bool FControllingPastureSelection = false;
    bool FSetting = false;
};
