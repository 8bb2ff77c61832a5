#pragma once
// The grazing controls of the feed selection page: grazing or not, the hours on pasture
// and the pasture quality, and the pasture intake line. What they decide and change lives
// in register/horsepages (uHorseGrazing), whose commands tell the views (the main tree's
// grazing icon too); they show the page's trees as the grazing needs them (pasture feeds
// only while a pasture is being picked).

#include <QList>
#include <QObject>

#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class QTreeWidget;
class TFeedList;
class THorse;

// What the grazing controls need of the page they sit on.
class IGrazingHost {
public:
    virtual ~IGrazingHost() = default;
    virtual THorse* GrazingHorse() const = 0;
    virtual void ShowGrazingHelp() = 0;
    // The list the feed trees show; null when it is gone.
    virtual TFeedList* TreeFeedList() const = 0;
    // The trees refilled from the list chosen, and the roughage tree's marks set.
    virtual void actSelectFeedlistExecute() = 0;
    virtual void MarkRoughagesSelected() = 0;
    virtual void FillSelectedFeedsList() = 0;
    virtual QTreeWidget* RoughageTree() const = 0;
    // The trees and headers of the feed classes other than roughage.
    virtual QList<QWidget*> OtherClassPanels() const = 0;
    // While the returned guard lives, what the grazing commands change is shown by the
    // controls themselves, not by the page's refresh.
    virtual std::shared_ptr<void> OwnCommand() = 0;
};

class THorseGrazingControls : public QObject {
    Q_OBJECT
public:
    // The controls of Host's page, built under Parent in a row of their own.
    THorseGrazingControls(IGrazingHost& Host, QWidget* Parent);

    QHBoxLayout* Row() const { return FRow; }
    void Retranslate();
    // rgGrazing's item: 0 not grazing, 1 on pasture. Setting another item runs rgGrazingClick.
    // AskWhenShown (the page's refresh, before the page is painted): a question about the
    // missing pasture waits until the window is shown and painted.
    int GrazingItemIndex() const;
    void SetGrazingItemIndex(int Index, bool AskWhenShown = false);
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
    // The pasture-missing question and what its answer sets up.
    void AskForPasture();
    void StopGrazing();
    void ResetGrazing();
    void RemoveGrazingDiet();
    void ShowPastureIntake(const QString& Line);
    void ShowOtherClassPanels(bool Show);
    // Only pasture feeds in the roughage tree, its first group opened.
    void ShowPastureFeedsOnly();

    IGrazingHost& FPage;
    QHBoxLayout* FRow = nullptr;
    QButtonGroup* FGrazingGroup = nullptr;
    QButtonGroup* FQualityGroup = nullptr;
    bool FControllingPastureSelection = false;
    bool FSetting = false;
    bool FAskWhenShown = false;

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
