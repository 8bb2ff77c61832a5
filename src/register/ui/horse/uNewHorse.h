#pragma once
// The new-horse dialog: step 1 chooses category, sex and breed, step 2 the name, the
// birth date or age and today's body weight. The horse (already named and owned by its
// stable, not yet in it) is filled when the user saves step 2; HorseAccept tells the
// caller whether that happened.
// While it is open the dialog stands in the window book (uHorseStableWindowBook.h) as
// its horse's new-horse window.

#include "foundation/translation/HorseConst.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QWidget;
class TBreed;
class TBreeds;
class THorse;

class TfrmNewHorse : public QDialog {
    Q_OBJECT
public:
    TfrmNewHorse(QWidget* AOwner, THorse* HP);

    THorse* HO;       // not owned
    int FHorseID = -1;
    TAnimalCategory SelectedCategory = acMaintenance;
    TSex SelectedSex = seFemale;
    TBreed* SelectedBreed = nullptr; // not owned
    QString SelectBreedText;
    int HorseAccept = 0;

    // Step 1.
    QStackedWidget* Pages;
    QWidget* paStart;
    QLabel* paStartHeader;
    QPushButton* paYoung;
    QPushButton* paAdult;
    QPushButton* paMale;
    QPushButton* paFemale;
    QTreeWidget* lvStatus;
    QWidget* paBreeds;
    QLabel* lblStandardBreeds;
    QComboBox* cbStandardBreed;
    QLabel* lblUserBreed;
    QComboBox* cbUserBreeds;
    QPushButton* btnStartReady;
    QPushButton* btnCancelHorse0;

    // Step 2.
    QWidget* paDetails;
    QLabel* paDetailsHeader;
    QLabel* lblHorseName;
    QLineEdit* edHorsename;
    QLabel* lblBreed;
    QLabel* lblBodyWeightToday;
    QLineEdit* edBWNow;
    QGroupBox* grbAgeData;
    QLabel* lblBirthDate;
    QDateEdit* dtpBirthDate;
    QLabel* lblAgeDef;
    QLabel* lblYears;
    QComboBox* cbYears;
    QLabel* lblMonths;
    QComboBox* cbMonths;
    QPushButton* btnDetailsReady;
    QPushButton* btnCancelHorse;

    // The weights step 2 accepts, kilograms, both ends included.
    static constexpr double KMinWeight = 20.0;
    static constexpr double KMaxWeight = 1200.0;

    // Fills the controls (done when the dialog is first shown).
    void FormShow();
    void actAgeExecute(QPushButton* Sender);
    void actGenderExecute(QPushButton* Sender);
    void cbStandardBreedChange(QComboBox* Sender);
    void RefreshStatusList();
    void btnStartReadyClick();
    void btnDetailsReadyClick();
    void btnCancelClick();
    // The user changed the birth date.
    void dtpBirthDateChange();
    // The user picked an age in a combo.
    void cbAgeChange();
    // Enter in an age combo.
    void cbYearsKeyPress();
    // The estimated weight of a young horse born on the picker's date, as the weight
    // field shows it.
    QString EstimatedWeightText() const;
    // The horse is being freed: the dialog lets go of it and is rejected unasked.
    void HorseFreed();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool FShown = false;
    double BreedAdultWeight() const;
    void SetBirthDate(const QDate& Date);
    void BirthDateFromCombos();
    void AfterAgeChange();
    void RefuseWithoutBreed();
    const TBreeds* CollectionOf(QComboBox* Combo) const;
};

// Registers the dialog as the register's way to describe a new horse.
void InstallNewHorseDialog();
