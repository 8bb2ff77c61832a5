#pragma once
// The stable window's information page: the top panel (picture, name, the stable feed
// list's update line and buttons, archive, quarantine and groups), the name, owner and
// model switch, the meal times, the pending treatments and the tree of active horses
// with its commands. What it decides lives in register/stablepages/uStableWindow.

#include "foundation/ui/EditCommit.h"
#include "horsewindows/stable/StablePage.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QSpinBox;
class QTreeWidget;
class TOwnerField;
class TGridView;
class TStableMealTimesModel;

// The "hh:mm" time editor of the meal-time grid: a time opened and left as it was changes
// nothing.
class TMealTimeDelegate : public TChangedCellDelegate {
    Q_OBJECT
public:
    using TChangedCellDelegate::TChangedCellDelegate;
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

protected:
    void ShowCell(QWidget* Editor, const QModelIndex& Index) const override;
    void StoreCell(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;
};

class TStableInformationPage : public TStablePage {
    Q_OBJECT
public:
    explicit TStableInformationPage(IStablePageHost& Host);

    QString Caption() const override;
    void Retranslate() override;
    // Owner, name (false when refused) and model switch into the stable.
    bool StoreEdits() override;

    // The horse of the selected node of the active horses' tree; null for none.
    THorse* SelectedHorse() const;
    // The name edit, or the number of meals, takes the focus.
    void FocusName();
    void FocusNumberOfMeals();
    // The stable's information by e-mail.
    void SendInfoByMail();
    // The meal-time grid's model.
    TStableMealTimesModel* MealTimes() const { return FMealTimes; }
    void StableReleased() override;

protected:
    void Fill(TStable& Stable) override;
    bool ConcernsHorses() const override { return true; }
    bool ConcernsFeedLists() const override { return true; }
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* BuildTopPanel();
    QLayout* BuildForm();
    QLayout* BuildMeals();
    QWidget* BuildPendingTreatments();
    QWidget* BuildActiveHorses();
    void ConnectOwner();
    void ConnectCommands();

    void FillTopPanel(TStable& Stable);
    void FillActiveHorses(TStable& Stable);
    void FillPendingTreatments(TStable& Stable);
    void UpdateMealTable();
    void UpdateHorseButtons();

    void NameExit();
    void ModelSwitchClicked();
    void NumberOfMealsChanged();
    void MealTableLeft();
    void PendingTreatmentChosen();
    void ActiveHorseChosen();
    void NewHorse();
    void DeleteHorse();
    void ArchiveSelectedHorse();
    void ShowStableFeedListClicked();
    void SyncFeedPricesClicked();
    void ShowHelp(const QString& Caption, const QString& Path);

    // ---- top panel
    QLabel* imgStableFlag = nullptr;
    QLabel* lblStableName = nullptr;
    QLabel* lblStableAndFeedListUpdate = nullptr;
    QPushButton* btnShowStableFeedList = nullptr;
    QPushButton* btnSyncFeedPrices = nullptr;
    QLabel* lblArchiveInfo = nullptr;
    QLabel* imgQuarantine = nullptr;
    QLabel* imgHorseGroupsPresent = nullptr;
    QLabel* imgActiveHorses = nullptr;
    // ---- information
    QLabel* paStableInformationHeader = nullptr;
    QLabel* lblStableNameCaption = nullptr;
    QLineEdit* edStableName = nullptr;
    QLabel* lblStableOwner = nullptr;
    TOwnerField* FOwnerField = nullptr;
    QPushButton* btnRegistrer = nullptr;
    QPushButton* btnReset = nullptr;
    QToolButton* btnHelpContacts_Stable = nullptr;
    QCheckBox* cbIsModelHorseStable = nullptr;
    QToolButton* btnModelStableHelp = nullptr;
    QPushButton* btnEmail_Stableinfo = nullptr;
    // ---- meals
    QLabel* paMealsHeader = nullptr;
    QLabel* lblNoMeals = nullptr;
    QSpinBox* nfNoMeals = nullptr;
    TGridView* otMealTimes = nullptr;
    TStableMealTimesModel* FMealTimes = nullptr;
    // ---- pending treatments
    QWidget* paPendingTreatments = nullptr;
    QLabel* paPendingTreatmentsHeader = nullptr;
    QListWidget* lbWaitingTreatments = nullptr;
    QLabel* lblTreatmentsUntil = nullptr;
    // ---- active horses
    QLabel* paActiveHorsesHeader = nullptr;
    QTreeWidget* tvActiveHorses = nullptr;
    QPushButton* btnNewHorse = nullptr;
    QPushButton* btnDeleteHorse = nullptr;
    QPushButton* btnHorseToArchive = nullptr;
    QPushButton* btnSortAlpha_Category = nullptr;

    bool FFilling = false;
    QString FOriginalStableName;
};
