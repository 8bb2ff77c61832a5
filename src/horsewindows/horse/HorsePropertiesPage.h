#pragma once
// The horse window's properties page: identification, owner, breed, the category pages
// (young horse, maintenance, exercise, pregnant, lactating, stallion, picture) and the
// current-data panel. The page edits the working copy of its model
// (register/horsepages/uHorseProperties), loads it from the horse whenever it is shown
// and writes it back when it is left; its handlers are the model's routines.

#include "horsewindows/horse/HorseWindowPage.h"
#include "register/horsepages/uHorseProperties.h"

#include <functional>
#include <memory>

class QLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class TFrameExercise;
class THorseExercisePanel;
class THorsePicturePanel;
class TLevelLabel;
class TOwnerField;
class TReadyImage;

class THorsePropertiesPage : public THorseWindowPage {
    Q_OBJECT
public:
    THorsePropertiesPage(IHorseWindow& HorseWindow, QWidget* Page);
    ~THorsePropertiesPage() override;

    void Retranslate() override;
    // The model of the horse shown (its working copy); null before a horse is shown.
    THorsePropertiesModel* Model() const { return FModel.get(); }
    // The working copy's picture: from the horse, as the window opens.
    void TakeHorsePicture();
    // The controls into the horse (tsHorsePropertiesExit writes back when the page is left).
    void PropertyControlsToHorse();
    void tsHorsePropertiesExit();
    // The focus into the name field.
    void StartRename();
    // A category page's tab shown or hidden (the tab rules).
    void SetCategoryTabVisible(TAnimalCategory Category, bool Visible);
    bool IsCategoryTabVisible(TAnimalCategory Category) const;
    // The overview's picture was double-clicked: the user's own picture opened.
    void imgHorseDblClick();

    // ---- handlers
    void edHorseNameExit();
    void dtpBirthDateChange();
    void edExpectedAdultWeightExit();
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
    void cbStallionInActiveServiceClick(bool Checked);
    void ClearHorseOwner();
    // The current-data panel shown while name, breed and birth date are given.
    void ActionList1Update();

signals:
    // The body weight page asked for, to return here when it is done.
    void BodyWeightRequested();

protected:
    void Refresh() override;
    void HorseChanged(THorseChanges What) override;
    void OnShown() override;
    bool RefreshesWhenShown() const override { return FModel != nullptr; }
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Building (HorsePropertiesPage.cpp).
    QLayout* BuildIdentification(QWidget* Page);
    QWidget* BuildOwnerField(QWidget* Page);
    QWidget* BuildBreedPanel(QWidget* Page);
    void ConnectIdentification();
    // Building the category pages (HorsePropertiesCategories.cpp).
    void BuildCategoryPages();
    void BuildYoungPage(QWidget* Tab);
    void BuildExercisePage(QWidget* Tab);
    void BuildPregnantPage(QWidget* Tab);
    void BuildLactatingPage(QWidget* Tab);
    void BuildStallionPage(QWidget* Tab);
    void ConnectCategoryPages();
    void ConnectReproduction();
    void CategoryCaptions();

    // The controls from and into the working copy.
    void InitPropertyLists();
    void CopyToControls();
    void CopyCategoryToControls();
    void ControlsToCopy();
    void ShowCategoryInformation(TAnimalCategory Category);
    void ShowCategoryShown(TAnimalCategory Category, bool Restored = false);
    void ShowSelectedBreed();
    void ShowLastAndTheoreticalBodyWeight();
    void ShowExpectedAdultWeight();
    void ShowNewMatingControls();
    // The date a reproduction date picker shows of the copy (today where it has none).
    QDate ShownReproductionDate(const QDateEdit* Picker) const;
    void SetYoungHorseComboHints();
    void YoungHorseChoice();
    bool AskShowCategoryChangeNotice(const QString& Caption, const QString& Text);
    QDate PageBirthDate() const;

    std::unique_ptr<THorsePropertiesModel> FModel;
    THorseExercisePanel* FExercise = nullptr;
    THorsePicturePanel* FPicture = nullptr;
    TOwnerField* FOwnerField = nullptr;
    QString FOriginalHorseName;
    QString FFallbackBreedName;
    bool FLoading = false;
    bool FBirthDateEdited = false; // the user changed the picker's date

    // identification and breed
    QLabel* paHorseIdentificationHeader = nullptr;
    QLineEdit* edHorseName = nullptr;
    QDateEdit* dtpBirthDate = nullptr;
    QPushButton* paMale = nullptr;
    QPushButton* paFemale = nullptr;
    QLabel* lblGender = nullptr;
    QLineEdit* edHorseOwner = nullptr;
    QPushButton* btnRegisterOwner = nullptr;
    QPushButton* btnResetOwner = nullptr;
    QLineEdit* edFathersName = nullptr;
    QLineEdit* edMothersName = nullptr;
    QGroupBox* grbBreedData = nullptr;
    QComboBox* cbStandardBreed = nullptr;
    QComboBox* cbUserDefinedBreed = nullptr;
    QLabel* lblUserDefinedBreed = nullptr;
    QLabel* lblSelectedBreed = nullptr;
    QLabel* lblBreedBloodType = nullptr;
    QPushButton* btnEditBreedData = nullptr;
    QPushButton* btnBreedOk = nullptr;
    QPushButton* btnBreedCancel = nullptr;
    QPushButton* btnMyBreeds = nullptr;
    TReadyImage* imgHorsePropertiesReady = nullptr;
    // Labels and their captions in the active language.
    QList<std::pair<QLabel*, std::function<QString()>>> FCaptions;

    // category pages
    QLabel* paCurrentHorseDataHeader = nullptr;
    QWidget* paCurrentHorseData = nullptr;
    QTabWidget* pcCategory = nullptr;
    QComboBox* cbYoungHorseWorkIntensity = nullptr;
    QComboBox* cbYoungHorseWeightGainRate = nullptr;
    QLineEdit* edExpectedAdultWeight = nullptr;
    QLabel* lblLastRegisteredBW = nullptr;
    QLabel* lblTodaysTheoreticalBW = nullptr;
    QPushButton* btnEditBWData = nullptr;
    QCheckBox* cbActive[4] = {}; // young, maintenance, lactating, stallion
    QLabel* lblSelectionInfo[6] = {}; // the category texts, but the exercise page's
    QPlainTextEdit* meExerciseExamples = nullptr;
    QSlider* tbExerciseLevel = nullptr;
    TLevelLabel* lblLevels[5] = {}; // lbl00, lblLightTraining … lblIntenseTraining
    QPushButton* btnHorseIsCovered = nullptr;
    QGroupBox* gbMatingDates = nullptr;
    QDateEdit* dtpMatingDate = nullptr;
    QComboBox* cbGestationLength = nullptr;
    QComboBox* cbPregnancyMonth = nullptr;
    QGroupBox* rgPregnancyExerciseLevel = nullptr;
    QRadioButton* rbPregnancyLevel[3] = {};
    TFrameExercise* FramePregnantExercise = nullptr;
    QDateEdit* dtpPartusDate = nullptr;
    QComboBox* cbLactationMonth = nullptr;
    QGroupBox* gbNewMatingDate = nullptr;
    QCheckBox* cbLactatingHorseMatedAgain = nullptr;
    QDateEdit* dtpNewMatingDate = nullptr;
    QPushButton* btnTerminateLactation = nullptr;
    QCheckBox* cbStallionInActiveService = nullptr;
    QGroupBox* gbStallionInActiveBreeding = nullptr;
    QDateEdit* dtpBreedingPeriodStart = nullptr;
    QDateEdit* dtpBreedingPeriodEnd = nullptr;
};
