#pragma once
// The window of one horse: an inner window of the main window with the pages overview,
// properties, body weight, feeds and feeding, diary, treatments and reports. What it
// computes and stores at closing lives headless in THorseWindowSession; this window
// shows the horse and forwards the user's edits.

#include "foundation/translation/HorseConst.h"
#include "output/mail/EMailUI.h"
#include "register/horsepages/uHorsePageFlow.h"
#include "register/horsepages/uHorseWindowClose.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class IHtmlView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QListWidget;
class QRadioButton;
class QSlider;
class QToolButton;
class QVBoxLayout;
class TFrameExercise;
class THorsePropertiesPage;
class THorseFeedingPages;
class THorseHistoryPages;
class THorseAttachments;
class THorseOutputs;
class THorseMobilePage;
class TLevelLabel;
class TOwnerField;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class THorse;
class THorseStableWindowBook;
class THorseBodyWeightPage;
class THorseDiaryPage;
class THorseTreatmentsPage;

class TfrmHorse : public QMdiSubWindow, public IEmailUI {
    Q_OBJECT
public:
    // A window over HP (not owned) inside Area, not yet shown; Book is told when it closes.
    TfrmHorse(QMdiArea& Area, THorse* HP, THorseStableWindowBook* Book);
    ~TfrmHorse() override;

    // The horse shown; null once the window let go of it.
    THorse* HO() const { return FHO; }
    THorseWindowSession& Session() { return *FSession; }

    // All captions and hints in the active language.
    void oversett();
    // Horse name + "  (" + stable name + ")"; the name alone without a stable.
    void SetScreenCaption();
    // Copies what the controls hold into the horse.
    void ControlsToHorse();
    // The controls into the horse and the horse's checksum re-based: the next close asks nothing.
    void ControlsToHorseAndRebase();
    // The properties page with the focus in the name field.
    void StartRename();
    // The horse is being freed: the window forgets it and closes without asking.
    void LetGo();

    // The diary's lines as the editor shows them.
    QStringList DiaryLines() const;
    // Book is going: the window no longer tells it when it closes.
    void ForgetBook(const THorseStableWindowBook* Book)
    {
        if (FBook == Book)
            FBook = nullptr;
    }

    // The page that became active.
    void pcFormChange();
    void FillHorseInformationList();
    void ShowHorseFlagImage();
    void ShowMissingFeedsPanel();
    void UpdateOverviewButtons();
    // The overview's short requirement table, and its short daily ration with its header.
    void ShowShortRequirements();
    void ShowShortRation();
    void SetFeedingTabVisibility();
    void UpdateResetMenu();
    void FillFontNames();
    void tsRequirementsShow();
    // The feeding pages: the refresh of the shown page, and the allocation page shown.
    THorseFeedingPages* FeedingPages() const { return FFeeding.get(); }
    void pcFeedingChange();
    void ShowAllocateFeedPage();
    // The page-ready image of that object name was clicked: its page closes and the next
    // one opens (frmHorsePageFlow.cpp).
    void actPageReadyExecute(const QString& ReadyImageName);
    // The tabs of Page's rule shown and hidden.
    void actTabcontrolsExecute(THorseTabPage Page);
    // The help page of that help button.
    void actHelpCorvelExecute(const QString& ButtonName);
    // The selected feeds' context menu: removes the feed of the item there (by its ID).
    void lbSelectedFeedsContextPopup(const QPoint& Pos);
    // The stable's last selected diet becomes the ration, as far as the feeds are known.
    void btnUseLastSelectedDietClick();
    // The body weight page was opened from the properties page: its ready image returns there.
    bool tsBodyWeigtReturnToHorseProperties = false;
    // The properties page's current-data panel shown while name, breed and birth date are given.
    void ActionList1Update();
    // Where the help buttons open their page (ShowHelpScreen unless a test records).
    std::function<void(const QString& Caption, const QString& URL)> HelpPage;

    void UpdateEmailUI() override;

    // ---- page switching
    // The main page of that object name, its tab shown.
    void ShowMainPage(const QString& PageName);
    // The feeding page with its sub-page of that object name shown.
    void ShowFeedingPage(const QString& SubPageName);

    // ---- body weight, diary and treatments pages
    THorseBodyWeightPage* BodyWeightPage() const { return FBodyWeightPage; }
    THorseDiaryPage* DiaryPage() const { return FDiaryPage; }
    THorseTreatmentsPage* TreatmentsPage() const { return FTreatmentsPage; }
    // The weight chart built again from the horse; saved as a PNG of its size.
    void GenerateWeightGraph();
    bool SaveWeightGraphToPNG(const QString& FileName);
    // The treatments page opened (the overview's and the stable window's command).
    void btnTreatmentsClick();
    // On the treatments page, the type node of that text selected and expanded.
    void SelectTreatmentTypeNode(const QString& Text);

    // ---- ration history and report pages
    THorseHistoryPages* HistoryPages() const { return FHistoryPages; }
    // The overview's web-horse attachment controls.
    THorseAttachments* Attachments() const { return FAttachments; }
    // The print, copy, save and e-mail handlers, by the pressed button's name.
    THorseOutputs* Outputs() const { return FOutputs; }
    // The mobile ration page.
    THorseMobilePage* MobilePage() const { return FMobilePage; }

    // ---- properties page
    THorsePropertiesPage* PropertiesPage() const { return FProperties.get(); }
    void InitPropertyLists();
    void HorseToPropertyControls();
    void PropertyControlsToHorse();
    void ShowCategoryInformation(TAnimalCategory Category);
    void ShowSelectedBreed();
    void ShowLastAndTheoreticalBodyWeight();
    void ShowExpectedAdultWeight();
    void SetYoungHorseComboHints();
    void tsHorsePropertiesExit();
    void edHorseNameExit();
    // ---- owner (frmHorseOwner.cpp)
    // The owner's contact in the contacts window; a horse without owner is asked for one.
    void btnShowHorseOwnerClick();
    // The contact editor on the owner's name; its contact becomes the owner.
    void RegisterHorseOwner();
    void TakeOwnerFromEdit();
    // Owner and owner's e-mail emptied, the field emptied and focused.
    void ClearHorseOwner();
    void dtpBirthDateChange();
    void edExpectedAdultWeightExit();
    void imgHorseDblClick();

    // ---- category, breed, reproduction and picture actions (frmHorseCategory.cpp)
    void actGenderExecute(TSex Sex);
    // The category page of that index chosen.
    void actCategoryExecute(int Index);
    void btnEditBreedDataClick();
    // A breed chosen in the standard or the user's list.
    void BreedListChoice(bool UserDefined);
    void btnBreedOkClick();
    void btnBreedCancelClick();
    void actReproductionDateExecute(QObject* Sender);
    void actReproductionMonthExecute(QObject* Sender);
    void cbLactatingHorseMatedAgainClick();
    // The stallion in service (Checked) or not: the breeding period shown, its missing
    // dates stored as today and tomorrow; out of service both dates emptied.
    void cbStallionInActiveServiceClick(bool Checked);
    void lblTheoreticalClick();
    void actLoadUserImageExecute();
    void actShowImageExecute();
    void actRemoveCurrentImageExecute();
    void btnUseDefaultBreedImageClick();
    // The picture page's buttons: the selected picture read again, and the user's own
    // picture opened by the desktop (only a plain name inside the image folder).
    void btnReloadUserHorseImageClick();
    void btnEditUserHorseImageClick();
    // The overview's and the picture page's pictures read again.
    void ReloadHorseImages();

    // ---- exercise and young-horse panels (frmHorseExercise.cpp)
    void ShowTrainingEnergy();
    void GetExerciseStatusForWorkLoad(double WorkLoad, TExerciseStatus& StatusRec);
    void DrawTrainingEnergyGraphic();
    // Moves the chosen gain by Delta pixels (0: redraw) and draws the gain picture.
    void DrawWeightGainControl(int Delta);
    void ShowTrainedHorseAllocation();
    // The exercise page's grid: after an amount typed there, and one spinner step on its
    // active row.
    void otAllocations2DoneEdit();
    void Spinner2Click(bool Up);

    QTabWidget* pcForm = nullptr;
    QTabWidget* pcFeeding = nullptr;

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TCaptionRow;
    struct TActionWidgets;

    // The ready images, the exercise panels and the category actions' controls added to
    // the pages built above.
    void BuildPageFlow();
    // The page flow's buttons: navigation, help and the current-data panel (frmHorsePageFlow.cpp).
    void BuildNavigationButtons();
    void BuildHelpButtons();
    void BuildCurrentDataPanel();
    void PageFlowCaptions();
    void BuildActionControls();
    // The exercise page's amount grid with its spinner, put into Column (frmHorseExercise.cpp).
    void BuildExerciseAllocationGrid(QWidget* Page, QVBoxLayout* Column);
    // The added controls' captions, and their state when the properties page shows.
    void ActionCaptions();
    void RefreshActionPanels();
    void ApplySelectedBreed();
    void ShowNewMatingControls();

    void BuildOverview(QWidget* Page);
    // Name column: its share of the list's width as the longest name's share of the longest line.
    void SizeInformationColumns();
    void BuildOtherPages();
    void BuildPropertiesPage();
    // The controls from and into the page model's working copy.
    void CopyToControls();
    void ControlsToCopy();
    // The owner field with its register and clear buttons in one row, for the properties page.
    QWidget* BuildOwnerField(QWidget* Page);
    bool AskShowCategoryChangeNotice(const QString& Caption, const QString& Text);
    void BuildMenu();
    void FormShow();
    void FormActivate();
    void LoadDiary();
    void ShowPage(QWidget* Page);
    std::vector<TCaptionRow> CaptionRows() const;
    QLabel* Header(const QString& ObjectName, QWidget* Parent);
    QPushButton* Button(const QString& ObjectName, QWidget* Parent);

    THorse* FHO;
    QPointer<QMdiArea> FArea;
    THorseStableWindowBook* FBook;
    std::unique_ptr<THorseWindowSession> FSession;
    bool FDiaryScrolled = false;
    bool ExitControlstoHorse = false;
    bool FClosed = false;
    int FInfoLongest = 0;
    int FInfoLongestName = 0;

    // ---- pages
    QWidget* tsHorseOverview = nullptr;
    QWidget* tsHorseProperties = nullptr;
    QWidget* tsBodyWeight = nullptr;
    QWidget* tsFeedsAndfeeding = nullptr;
    QWidget* tsDiary = nullptr;
    QWidget* tsTreatments = nullptr;
    QWidget* tsHorseReports = nullptr;

    // ---- overview
    QFrame* paInformationTop = nullptr;
    QLabel* imgHorseFlag = nullptr;
    QLabel* lblHorseName = nullptr;
    QLabel* lblHorseUpdate = nullptr;
    QLabel* imgQuarantine = nullptr;
    QTreeWidget* lvHorseInformation = nullptr;
    QPlainTextEdit* meShortDiary = nullptr;
    IHtmlView* wbRequirementsShort = nullptr;
    IHtmlView* wbRationShort = nullptr;
    QPushButton* btnShowActualRation = nullptr;
    QPushButton* btnShowReports = nullptr;
    QPushButton* btnDailyRationsOnServer = nullptr;
    QPushButton* btnLastMobileRation = nullptr;
    QFrame* paMissingFeeds = nullptr;
    QLabel* lblMissingFeedsInfo = nullptr;
    QLabel* imgHorse = nullptr;
    QPushButton* btnMealChart = nullptr;

    // ---- feeding pages
    std::unique_ptr<THorseFeedingPages> FFeeding;

    // ---- properties
    std::unique_ptr<THorsePropertiesPage> FProperties;
    QString FOriginalHorseName;
    TOwnerField* FOwnerField = nullptr;
    QPushButton* btnRegisterOwner = nullptr;
    QPushButton* btnResetOwner = nullptr;
    bool FLoadingProperties = false;
    bool FBirthDateEdited = false; // the user changed the picker's date
    QWidget* FPropertiesLeftFrom = nullptr;
    QLineEdit* edHorseName = nullptr;
    QDateEdit* dtpBirthDate = nullptr;
    QPushButton* paMale = nullptr;
    QPushButton* paFemale = nullptr;
    QGroupBox* grbBreedData = nullptr;
    QComboBox* cbStandardBreed = nullptr;
    QComboBox* cbUserDefinedBreed = nullptr;
    QLabel* lblUserDefinedBreed = nullptr;
    QLabel* lblSelectedBreed = nullptr;
    QLabel* lblBreedBloodType = nullptr;
    QLineEdit* edHorseOwner = nullptr;
    QListWidget* lbHorseOwner = nullptr;
    QLineEdit* edFathersName = nullptr;
    QLineEdit* edMothersName = nullptr;
    QTabWidget* pcCategory = nullptr;
    QComboBox* cbYoungHorseWorkIntensity = nullptr;
    QComboBox* cbYoungHorseWeightGainRate = nullptr;
    QLineEdit* edExpectedAdultWeight = nullptr;
    QLabel* lblLastRegisteredBW = nullptr;
    QLabel* lblTodaysTheoreticalBW = nullptr;
    QCheckBox* cbActiveYoung = nullptr;
    QCheckBox* cbActiveMaintenance = nullptr;
    QCheckBox* cbActiveLactating = nullptr;
    QCheckBox* cbActiveStallion = nullptr;
    QLabel* lblYoungHorseSelection = nullptr;
    QLabel* lblMaintenanceSelectionInfo = nullptr;
    QPlainTextEdit* meExerciseExamples = nullptr;
    QLabel* lblPregnantSelectionInfo = nullptr;
    QLabel* lblLactationSelectionInfo = nullptr;
    QLabel* lblStallionSelectionInfo = nullptr;
    QSlider* tbExerciseLevel = nullptr;
    TLevelLabel* lbl00 = nullptr;
    TLevelLabel* lblLightTraining = nullptr;
    TLevelLabel* lblModerateTraining = nullptr;
    TLevelLabel* lblHardTraining = nullptr;
    TLevelLabel* lblIntenseTraining = nullptr;
    QPushButton* btnHorseIsCovered = nullptr;
    QGroupBox* gbMatingDates = nullptr;
    QDateEdit* dtpMatingDate = nullptr;
    QComboBox* cbGestationLength = nullptr;
    QGroupBox* rgPregnancyExerciseLevel = nullptr;
    QRadioButton* rbPregnancyLevel[3] = {nullptr, nullptr, nullptr};
    TFrameExercise* FramePregnantExercise = nullptr;
    QDateEdit* dtpPartusDate = nullptr;
    QGroupBox* gbNewMatingDate = nullptr;
    QCheckBox* cbLactatingHorseMatedAgain = nullptr;
    QDateEdit* dtpNewMatingDate = nullptr;
    QPushButton* btnTerminateLactation = nullptr;
    QCheckBox* cbStallionInActiveService = nullptr;
    QDateEdit* dtpBreedingPeriodStart = nullptr;
    QDateEdit* dtpBreedingPeriodEnd = nullptr;
    QGroupBox* gbStallionInActiveBreeding = nullptr;
    QLabel* imgHorseMain = nullptr;

    // ---- page flow and the properties page's actions
    std::unique_ptr<TActionWidgets> FActions;
    int FShownCategoryIndex = -1;

    // ---- body weight, diary and treatments pages
    THorseBodyWeightPage* FBodyWeightPage = nullptr;
    THorseDiaryPage* FDiaryPage = nullptr;
    THorseTreatmentsPage* FTreatmentsPage = nullptr;
    THorseHistoryPages* FHistoryPages = nullptr;
    THorseAttachments* FAttachments = nullptr;
    THorseOutputs* FOutputs = nullptr;
    THorseMobilePage* FMobilePage = nullptr;
    QWidget* FPreviousPage = nullptr;

    // ---- diary
    QTextEdit* reDiary = nullptr;
    QComboBox* FontName = nullptr;
    QPlainTextEdit* meAvtegn = nullptr;
    QPlainTextEdit* meKondisjon = nullptr;
    QPlainTextEdit* meEierOpplysninger = nullptr;

    // ---- menu
    QMenuBar* FMenuBar = nullptr;
    QMenu* miHorse = nullptr;
    QMenu* miResetHorse = nullptr;
    QAction* miResetFeedAmounts = nullptr;
    QAction* miResetFeedChoices = nullptr;
};

// The window's own save question: four radio buttons and OK, the first preselected.
class THorseCloseDialogAsker final : public IHorseCloseAsker {
public:
    THorseCloseChoice AskSaveChangedHorse(const QString& HorseName, const QStringList& Choices,
                                          bool AllowDelete) override;
};
