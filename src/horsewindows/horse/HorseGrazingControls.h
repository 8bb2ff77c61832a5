#pragma once
// The grazing controls of the feed selection page: grazing or not, the hours on pasture
// and the pasture quality, and the pasture intake line. What they decide and change lives
// in register/horsepages (uHorseGrazing); they show the page's trees as the grazing
// needs them (pasture feeds only while a pasture is being picked).

#include <QObject>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class THorse;
class THorseFeedSelectionPage;

class THorseGrazingControls : public QObject {
    Q_OBJECT
public:
    // The controls of Page (the selection page's widget), in a row of their own.
    THorseGrazingControls(THorseFeedSelectionPage& Page, QWidget* Parent);

    QHBoxLayout* Row() const { return FRow; }
    void Retranslate();
    // rgGrazing's item: 0 not grazing, 1 on pasture. Setting another item runs rgGrazingClick.
    int GrazingItemIndex() const;
    void SetGrazingItemIndex(int Index);
    void rgGrazingClick(int Index);
    void btnQuitGrazingClick();
    void cbHoursGrazingChange();
    void rgrBeiteRikelighetClick();
    void ShowGrazingControls();
    // The end of the selected feeds' refill: the pasture picked, or grazing given up.
    void SelectedFeedsFilled();
    bool ControllingPastureSelection() const { return FControllingPastureSelection; }

private:
    THorse* HO() const;
    void StartGrazing();
    void StopGrazing();
    void ResetGrazing();
    void RemoveGrazingDiet();
    void ShowPastureIntake(const QString& Line);
    void ShowOtherClassPanels(bool Show);
    // Only pasture feeds in the roughage tree, its first group opened.
    void ShowPastureFeedsOnly();
    void UpdateNodeIcon();

    THorseFeedSelectionPage& FPage;
    QHBoxLayout* FRow = nullptr;
    QButtonGroup* FGrazingGroup = nullptr;
    QButtonGroup* FQualityGroup = nullptr;
    bool FControllingPastureSelection = false;
    bool FSetting = false;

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
};
