#pragma once
// The stable window's information page: the top panel (picture, name, the stable feed
// list's update line and buttons, archive, quarantine and groups), the name, owner and
// model switch, the meal times, the pending treatments and the tree of active horses
// with its commands. What it decides lives in register/stablepages/uStableWindow.

#include "horsewindows/stable/StablePage.h"

#include <QStyledItemDelegate>
#include <QTableView>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QSpinBox;
class QTreeWidget;
class TOwnerField;
class TStableMealTimesModel;

// The meal-time grid: Enter stores the edited time and moves to the next meal, after the
// last back to the first.
class TMealTimesView : public QTableView {
    Q_OBJECT
public:
    explicit TMealTimesView(QWidget* Parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
};

// The "hh:mm" time editor of the meal-time grid.
class TMealTimeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
    void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;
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
    TMealTimesView* otMealTimes = nullptr;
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
