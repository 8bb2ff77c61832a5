#pragma once
// The window of one stable: an inner window of the main window with the pages
// information (name, owner, model switch, meal times, pending treatments, the tree of
// active horses), settings, horses, diary, feeding, reports, treatments, archive and
// horse groups. Every edit goes straight into the stable; what the pages decide lives
// headless in register/horsepages/uStableWindow.

#include <QMdiSubWindow>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDiaryToolBar;
class TOwnerField;
class THorse;
class THorseStableWindowBook;
class TStable;
class TStableMealTimesModel;
class TStableFeedingPages;
class TStableGroupPages;
class TStableReportPages;
class TStableTreatmentsPage;

// The meal-time grid: Enter stores the edited time and moves to the next meal, after the
// last back to the first.
class TMealTimesView : public QTableView {
    Q_OBJECT
public:
    explicit TMealTimesView(QWidget* Parent = nullptr);
    // The time cell of the meal after the current one (the first after the last).
    void MoveToNextMeal();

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

class TfrmStableInfo : public QMdiSubWindow {
    Q_OBJECT
public:
    // A window over SP (not owned) inside Area, filled, not yet shown; Book is told when
    // it closes.
    TfrmStableInfo(QMdiArea& Area, TStable* SP, THorseStableWindowBook* Book);
    ~TfrmStableInfo() override;

    // The stable shown; null once the window let go of it.
    TStable* OS() const { return FOS; }

    // Name and diary into the controls, the window shown, the focus in the name edit.
    void StableToControls(const QString& Name, const QString& DiaryText);
    // All captions, hints and list items in the active language.
    void Oversett();
    // Writes owner, name, diary and model flag into the stable; false when the name is refused.
    bool ControlsToStable();
    // The archive list and the tree of active horses filled again.
    void UpdateHorseLists();
    // The page now shown is refreshed.
    void pcFormChange();
    // Fills every page again (also when the main window opens the stable once more).
    void FormShow();
    // The information page with the focus in the name edit.
    void StartRename();
    // The information page with the focus in the number of meals.
    void FocusNumberOfMeals();
    // The stable is being freed: the window forgets it and closes without asking.
    void LetGo();
    // Book is going: the window no longer tells it when it closes.
    void ForgetBook(const THorseStableWindowBook* Book)
    {
        if (FBook == Book)
            FBook = nullptr;
    }
    // The page to bring forward at the next activation (set before opening another window).
    void SetActivePageWhenReturning(QWidget* Page) { ActivePageWhenReturning = Page; }

    // ---- handlers
    void edStableNameExit();
    void btnRegistrerClick();
    void btnResetClick();
    void cbIsModelHorseStableClick();
    void imgStableFlagDblClick();
    void btnEmail_StableinfoClick();
    void lbWaitingTreatmentsDblClick();
    void btnAddNotesClick();
    bool btnPrintDiaryClick();
    void tvActiveHorsesClick();
    void tvActiveHorsesDblClick();
    void btnSortAlpha_CategoryClick();
    void btnNewHorseClick();
    void btnDeleteHorseClick(QObject* Sender);
    void btnHorseToArchiveClick();
    void lbArchivedHorsesClick();
    void btnActivateHorseClick();
    void miStableExportHorseClick();
    void miStableImportHorseClick();
    void nfNoMealsChange();
    void otMealTimesExit();

    QTabWidget* pcForm = nullptr;
    QWidget* tsInformation = nullptr;
    QWidget* tsStableSettings = nullptr;
    QWidget* tsHorses = nullptr;
    QWidget* tsStableDiary = nullptr;
    QWidget* tsFeeding = nullptr;
    QWidget* tsStableAndHorseReports = nullptr;
    QWidget* tsStableTreatments = nullptr;
    QWidget* tsArchive = nullptr;
    QWidget* tsDevelopment = nullptr;

    QLineEdit* edStableName = nullptr;
    QLineEdit* edStableOwner = nullptr;
    QListWidget* lbStableOwner = nullptr;
    QCheckBox* cbIsModelHorseStable = nullptr;
    QSpinBox* nfNoMeals = nullptr;
    TMealTimesView* otMealTimes = nullptr;
    QListWidget* lbWaitingTreatments = nullptr;
    QWidget* paPendingTreatments = nullptr;
    QTreeWidget* tvActiveHorses = nullptr;
    QPushButton* btnNewHorse = nullptr;
    QPushButton* btnDeleteHorse = nullptr;
    QPushButton* btnHorseToArchive = nullptr;
    QPushButton* btnSortAlpha_Category = nullptr;
    QListWidget* lbArchivedHorses = nullptr;
    QLabel* lblSelectedArchivedHorseInfo = nullptr;
    QPushButton* btnDeleteArchivedHorse = nullptr;
    QPushButton* btnActivateHorse = nullptr;
    QTextEdit* reStableDiary = nullptr;
    TDiaryToolBar* StandardToolBar = nullptr;
    QToolButton* btnAddNotes = nullptr;
    QAction* miStableImportHorse = nullptr;
    QAction* miStableExportHorse = nullptr;
    QAction* miStableEmail = nullptr;
    TStableMealTimesModel* MealTimes() const { return FMealTimes; }
    TStableReportPages* ReportPages() const { return FReports; }
    TStableFeedingPages* FeedingPages() const { return FFeeding; }
    TStableTreatmentsPage* TreatmentsPage() const { return FTreatments; }
    TStableGroupPages* GroupPages() const { return FGroups; }

protected:
    void closeEvent(QCloseEvent* Event) override;
    // The window lets go of its stable (also its pages) and leaves the book.
    void ReleaseStable();
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildInformationPage();
    void BuildArchivePage();
    void BuildDiaryPage();
    void BuildMenu();
    void FormActivate();
    void SetControlVisibility();
    void UpdateTabVisibility();
    void UpdateInformationPage();
    void UpdateHorseButtons();
    void SetStableCaption();
    void SetStableImages();
    void Generate_tvActiveHorses();
    void UpdateMealTable();
    void LoadDiary(const QByteArray& Diary);
    // The horse the selected tree node carries (looked up by name); null for none.
    THorse* SelectedTreeHorse() const;
    THorse* SelectedArchivedHorse() const;
    void ShowHelp(const QString& Caption, const QString& Path);
    void SetTabVisible(QWidget* Page, bool Visible);
    QLabel* Header(const char* ObjectName, QWidget* Parent);
    QPushButton* Button(const char* ObjectName, QWidget* Parent);
    bool IsInMealTable(QWidget* Widget) const;

    TStable* FOS;
    QPointer<QMdiArea> FArea;
    THorseStableWindowBook* FBook;
    bool FClosed = false;
    TOwnerField* FOwnerField = nullptr;
    bool FFilling = false;
    QString FOriginalStableName;
    QPointer<QWidget> ActivePageWhenReturning;
    TStableMealTimesModel* FMealTimes = nullptr;
    TStableReportPages* FReports = nullptr;
    TStableFeedingPages* FFeeding = nullptr;
    TStableTreatmentsPage* FTreatments = nullptr;
    TStableGroupPages* FGroups = nullptr;

    QMenuBar* MenuStable = nullptr;
    QMenu* miStable = nullptr;
    QMenu* miStableHorses = nullptr;
    QAction* miStableHelp = nullptr;
    QAction* miStableCreateHorse = nullptr;
    QLabel* imgStableFlag = nullptr;
    QLabel* imgActiveHorses = nullptr;
    QLabel* lblStableName = nullptr;
    QLabel* lblArchiveInfo = nullptr;
    QLabel* imgQuarantine = nullptr;
    QLabel* imgHorseGroupsPresent = nullptr;
    QLabel* lblTreatmentsUntil = nullptr;
    QPushButton* btnRegistrer = nullptr;
    QPushButton* btnReset = nullptr;
    QPushButton* btnHelpContacts_Stable = nullptr;
    QPushButton* btnModelStableHelp = nullptr;
    QPushButton* btnEmail_Stableinfo = nullptr;
    QWidget* paActiveHorses = nullptr;
};
