#pragma once
// The horse window's properties page without its widgets: the working copy of the
// horse's animal data and of the page's control values, its load from the horse and its
// write-back, the exercise, active-horse, reproduction, category, breed and owner
// handlers, the category texts and the checks of the single inputs. The page maps its
// controls to and from THorsePropertiesModel::Copy and calls these routines; what a
// routine changes of the horse is told to the views when it ends (THorseChangeScope).

#include "foundation/translation/HorseConst.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TBreed;
class THorse;
class TStable;

// The working copy: the horse's values as the page edits them, and the controls' states
// that the routines read or set.
struct THorsePropertyCopy {
    TAnimalCategory SelectedCategory = acMaintenance;
    TSex SelectedSex = seMale;
    TBreed* SelectedBreed = nullptr;
    double SelectedExpectedAdultWeight = 0.0;
    TYoungHorseWorkIntensity SelectedYoungHorseWorkIntensity = wiYoungZeroTraining;
    TYoungHorseWeightGainRate SelectedYoungHorseWeightGainRate = wgNormal;
    double SelectedUserDefinedWeightGain = 0.0;
    double SelectedUserdefinedWorkIntensity = 0.0;
    TWorkIntensity SelectedWorkIntensity = wiLigth;
    QDate SelectedMatingDate;
    QDate SelectedParturitionDate;
    QDate SelectedBreedingPeriodStart;
    QDate SelectedBreedingPeriodEnd;
    bool SelectedActiveHorse = false;
    QString SelectedHorseImageFileName;
    THorseImageSource SelectedImageFileType = hiCaveHorse;
    TLactationType LactationType = ltNonlactating;
    bool DisableActSelectedActiveHorse = false;

    // ---- control values
    QString HorseName;                 // edHorseName
    QString HorseOwner;                // edHorseOwner
    QString FathersName, MothersName;  // edFathersName, edMothersName
    QDate BirthDate;                   // dtpBirthDate as stored; changed only by the user
    bool ActiveBoxesVisible = true;    // the four active-horse boxes (not under NRC 2007)
    bool ActiveYoungVisible = true;    // cbActiveYoung
    bool ActiveYoung = false;          // cbActiveYoung
    bool ActiveMaintenance = false;    // cbActiveMaintenance
    bool ActiveLactating = false;      // cbActiveLactating
    bool ActiveStallion = false;       // cbActiveStallion
    int ExercisePosition = 1;          // tbExerciseLevel, 1 to 125
    int PregnancyExerciseItem = 0;     // rgPregnancyExerciseLevel: no training, active, training
    bool MatingRegistered = false;     // btnHorseIsCovered shows "TerminatePregnancyTxt"
    bool MatingDatesVisible = false;   // gbMatingDates
    QDate MatingDate;                  // dtpMatingDate
    int GestationLengthIndex = -1;     // cbGestationLength
    bool NewMatingDateVisible = false; // gbNewMatingDate
    bool LactatingHorseMatedAgain = false; // cbLactatingHorseMatedAgain
    QDate NewMatingDate;               // dtpNewMatingDate
    bool StallionInActiveService = false; // cbStallionInActiveService
    bool PregnantExerciseFrameVisible = false; // FramePregnantExercise

    bool operator==(const THorsePropertyCopy&) const = default;
};

// The item texts of the page's lists.
QStringList YoungHorseWorkIntensityItems();
QStringList YoungHorseWeightGainRateItems();
QStringList GestationLengthItems(); // 320 to 365, right-aligned to five characters
QStringList PregnancyMonthItems();  // 1 to 11
QStringList LactationMonthItems();  // 1 to 8
// The index of Days in GestationLengthItems; -1 when not listed.
int SelectGestationLength(int Days);

// The extra energy of work as text: empty for 0, else (1 + factor) with two decimals,
// " * " and the maintenance category's name with a lower first letter.
QString WorkFactorText(double Factor);
// "IllegalMatingDateTxt" with the date and the plausible interval (375 days back to today).
QString IllegalMatingDateText(const QDate& Date);

// Which level label was clicked, top to bottom.
enum TExerciseLabel { elMinimal, elLight, elModerate, elHard, elIntense };
int ExerciseLabelPosition(TExerciseLabel Label);

// The outcome of a checked single input: accepted, or refused with the message to show.
struct TInputCheck {
    bool Accepted = false;
    QString Message;
};

// The characters refused as they are typed into the name (the double quote and
// $ % & * + , . / : ; < > ? \); characters above code 255 pass.
bool IsRefusedHorseNameCharacter(QChar C);
// The expected adult weight typed: a whole number from 50 to 1600 kg.
TInputCheck CheckExpectedAdultWeight(const QString& Text, double* Weight);

// The horse's owner becomes Name (and the owner's e-mail Email when given); the views told.
void SetHorseOwner(THorse& Horse, const QString& Name, const QString* Email = nullptr);

// What picking a category page came to.
struct TCategoryChoice {
    bool Taken = false;                      // the picked category is the copy's now
    TAnimalCategory Shown = acMaintenance;   // the category the page shows afterwards
    bool Restored = false;                   // the loaded category, with its values as loaded
};

class THorsePropertiesModel {
public:
    explicit THorsePropertiesModel(THorse& Horse) : FHorse(Horse) {}

    THorsePropertyCopy Copy;
    THorse& Horse() { return FHorse; }

    // The page shown: the NRC 2007 rule, then the horse into the copy. Loading changes
    // nothing of the horse: what the page shows in place of a value left unset (a training
    // horse's factor, a young horse's gain) stays in the copy.
    void InitPropertyLists();
    void HorseToPropertyControls();
    // The copy back into the horse. A copy as it was loaded writes nothing (a horse only
    // looked at stays as stored); otherwise what the user did not change in the copy keeps
    // the horse's own value (its work factor and intensity, gain, breed, expected weight).
    void PropertyControlsToHorse();
    void ActiveCheckBoxesToHorse();
    void SetActiveHorseCheckBoxes();
    void SetPregnancyExerciseLevelFromHorse();

    // ---- handlers of the exercise, active-horse and reproduction controls
    void tbExerciseLevelChange(int Position);
    void rgPregnancyExerciseLevelClick(int Item);
    void FramePregnantExerciseChanged(double NewValue);
    // A click on an active-horse box of the selected category, Checked its new state.
    // Returns the state the box shows afterwards.
    bool cbActiveMaintenanceClick(bool Checked);
    // btnHorseIsCovered: registers a mating, or asks to end the pregnancy.
    void btnHorseIsCoveredClick();
    void TerminatePregnancy();
    void TerminateLactation();

    // ---- category, sex, breed, reproduction and owner
    void SetSex(TSex Sex);
    // The category page Chosen picked, PageBirthDate the date the page shows: refused,
    // asked about or taken as DecideCategoryChange says; taken, the copy (and the horse's
    // work factor) set for the new category.
    TCategoryChoice ChooseCategory(TAnimalCategory Chosen, const QDate& PageBirthDate);
    // The breed chosen in the breed panel taken: its picture and adult weight for the sex;
    // a horse created now takes PageBirthDate and the breed's weights, another horse's
    // weights become the breed's adult weight when the user agrees (its breed was
    // FallbackBreedName before).
    void ApplySelectedBreed(const QDate& PageBirthDate, const QString& FallbackBreedName);
    // The gestation length of the list's item Index (Days 0: not a number, kept).
    void SetGestationLength(int Days, int Index);
    // cbLactatingHorseMatedAgain clicked to Checked: unticked, a new mating is forgotten.
    void LactatingHorseMatedAgainClick(bool Checked);
    // The owner becomes Name (and the owner's e-mail Email when given).
    void TakeOwner(const QString& Name, const QString* Email = nullptr);

    // ---- single inputs
    // The picker's date chosen by the user (not while typing). Shows the notices; returns
    // true when the date was taken.
    bool BirthDateChange(const QDate& Date);
    // The expected adult weight typed; false when refused (the message was shown).
    bool ExpectedAdultWeightExit(const QString& Text);
    // The name field left with Text. Checks, makes the name unique in the stable, stores it,
    // updates the server copy and renames the horse's reports and its node. Returns false
    // when refused (the field should show the horse's name again).
    bool HorseNameExit(const QString& Text, const QString& OriginalName);

    // ---- texts
    QString CategoryInformationText(TAnimalCategory Category);
    QString PregnancyTrainingWarning();
    QString ExpectedParturitionText(const QDate& Date) const;
    QString GainText(bool SeparateLine) const;
    QString BirthDateNoticeTitle() const;

    // Called when a notice of a category change is due (caption, text); the window shows
    // it with one "ContinueTxt" button. Without one the notifier shows the text.
    std::function<void(const QString&, const QString&)> OnCategoryChangeNotice;

private:
    void ShowCategoryChangeNotice(const QString& Caption, const QString& Text);
    void TakeCategory(TAnimalCategory Chosen);
    void TakeLoadedCategory();
    THorse& FHorse;
    // The copy as the horse was last loaded or written back (none before a load).
    std::optional<THorsePropertyCopy> FLoaded;
    // What of the horse the category pages' handlers write at once, at that time.
    struct TCategoryValues {
        TAnimalCategory Category = acMaintenance;
        double WorkFactor = 0.0;
        bool FreeToRoam = false;
        int GestationLength = 0;
        QDate MatingDate;
    } FLoadedValues;
    void KeepLoadedValues();
};
