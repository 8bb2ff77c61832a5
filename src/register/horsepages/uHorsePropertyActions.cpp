/*
 * Checks single inputs of the properties page and carries out the commands that change the horse
 * outside the write-back: sex, category, breed, gestation length, a new mating of a lactating mare
 * and the owner. Each command opens a THorseChangeScope on the horse first, so the views hear of
 * every change once the command returns. Commands write both the working Copy and FHorse.Data.
 * ChooseCategory lets DecideCategoryChange refuse, ask or apply. A taken category either restores
 * the loaded state (TakeLoadedCategory, from FLoaded and FLoadedValues) or adjusts the copy for
 * the new category (TakeCategory).
 */
#include "register/horsepages/uHorseProperties.h"

#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/ComRut.h"
#include "foundation/translation/TranslatedMessages.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "register/breeds/uBreed.h"
#include "register/horse/uHorse.h"
#include "register/horse/uHorseChanges.h"
#include "register/horsepages/uHorsePageFlow.h"
#include "register/reports/uStableReports.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"

#include <QDir>
#include <QFile>

// The properties page's checks of single inputs and the
// commands that change the horse beside the write-back: sex, category, breed, gestation,
// a new mating of a lactating mare and the owner.

bool IsRefusedHorseNameCharacter(QChar C)
{
    // Code points above 255 always pass. Any other character is refused only when it is in the
    // list, so '/' is refused and '-' is accepted.
    if (C.unicode() > 255)
        return false;
    return QStringLiteral("\"$%&*+,./:;<>?\\").contains(C);
}

TInputCheck CheckExpectedAdultWeight(const QString& Text, double* Weight)
{
    // Built once because empty text and values below 50 share this message.
    const QString min = T("InvalidWeightTxt") + QStringLiteral(" (") + TLower("AtLeastTxt") + QStringLiteral(" 50 kg)");
    const QString trimmed = Text.trimmed();
    if (trimmed.isEmpty())
        return {false, min};
    bool ok = false;
    // toInt accepts only whole numbers, so "450.5" or "abc" get the not-a-number message. Both
    // bounds are inclusive: 50 and 1600 pass.
    const int value = trimmed.toInt(&ok);
    if (!ok)
        return {false, T("NotAWholeNumberTxt").arg(trimmed)};
    if (value > 1600)
        return {false, T("InvalidWeightTxt") + QStringLiteral(" (") + T("AtMostTxt") + QStringLiteral(" 1600 kg)")};
    if (value < 50)
        return {false, min};
    // Weight is written only on acceptance, and only when a target is given.
    if (Weight)
        *Weight = value;
    return {true, QString()};
}

// ---------------------------------------------------------------- commands

void THorsePropertiesModel::SetSex(TSex Sex)
{
    // The sex goes to both the copy and the horse at once, not with the write-back.
    const THorseChangeScope changes(FHorse);
    Copy.SelectedSex = Sex;
    FHorse.Data.Sex = Sex;
}

TCategoryChoice THorsePropertiesModel::ChooseCategory(TAnimalCategory Chosen, const QDate& PageBirthDate)
{
    const THorseChangeScope changes(FHorse);
    // Kept so that a refused change can report the category the page showed before.
    const TAnimalCategory previous = Copy.SelectedCategory;
    switch (DecideCategoryChange(previous, Chosen, PageBirthDate, FHorse.Data.MatingDate)) {
    case ccAskEndPregnancy:
        // If the horse is still pregnant after TerminatePregnancy, the page stays on the pregnant
        // category and nothing is taken.
        TerminatePregnancy();
        if (FHorse.IsPregnant()) {
            Copy.SelectedCategory = acPregnant;
            return {false, acPregnant};
        }
        break;
    case ccRefuseYoung:
        // The answer is ignored; the notice only informs, and the category stays as it was.
        UserNotifier().Ask(TDialogKind::Continue, FHorse.Name(),
                           YoungRefusedTitle() + QStringLiteral("\r\n") + YoungRefusedText());
        return {false, previous};
    case ccAskAdultAge:
        // Only Yes continues. ApplyAdultAge's returned date becomes the copy's birth date.
        if (UserNotifier().Ask(TDialogKind::YesCancel, FHorse.Name(),
                               AdultAgeQuestionTitle() + QStringLiteral("\r\n") + AdultAgeQuestionText(FHorse)) !=
            TDialogAnswer::Yes)
            return {false, previous};
        Copy.BirthDate = ApplyAdultAge(FHorse);
        break;
    case ccApply:
        break;
    }
    Copy.SelectedCategory = Chosen;
    // Going back to the loaded category restores its loaded values instead of recomputing them, so
    // Restored is true.
    if (FLoaded && Chosen == FLoaded->SelectedCategory) {
        TakeLoadedCategory();
        return {true, Chosen, true};
    }
    TakeCategory(Chosen);
    return {true, Chosen};
}

void THorsePropertiesModel::TakeLoadedCategory()
{
    // Back to the category the page was loaded with: the category pages as they were, in
    // the copy and in the horse (a look at another category page changes nothing). What
    // the page's upper part holds stays as the user has it.
    const THorsePropertyCopy kept = Copy;
    // The whole loaded copy comes back, then the upper-part fields are put back from kept. kept
    // must be taken before this overwrite.
    Copy = *FLoaded;
    Copy.HorseName = kept.HorseName;
    Copy.HorseOwner = kept.HorseOwner;
    Copy.FathersName = kept.FathersName;
    Copy.MothersName = kept.MothersName;
    Copy.BirthDate = kept.BirthDate;
    Copy.SelectedSex = kept.SelectedSex;
    Copy.SelectedBreed = kept.SelectedBreed;
    Copy.SelectedExpectedAdultWeight = kept.SelectedExpectedAdultWeight;
    Copy.SelectedHorseImageFileName = kept.SelectedHorseImageFileName;
    Copy.SelectedImageFileType = kept.SelectedImageFileType;
    // The horse's category-page fields are reset as well, because the category handlers write them
    // to the horse at once.
    TAnimalData& d = FHorse.Data;
    d.AnimalCategory = FLoadedValues.Category;
    d.UserDefWorkFactor = FLoadedValues.WorkFactor;
    d.FreeToRoam = FLoadedValues.FreeToRoam;
    d.GestationLength = FLoadedValues.GestationLength;
    d.MatingDate = FLoadedValues.MatingDate;
}

void THorsePropertiesModel::TakeCategory(TAnimalCategory Chosen)
{
    THorsePropertyCopy& c = Copy;
    TAnimalData& d = FHorse.Data;
    const QDate today = ClockToday();
    switch (Chosen) {
    case acYoung:
        break;
    // The category's work factor goes to the horse with the page (PropertyControlsToHorse).
    case acMaintenance:
        // Maintenance resets the exercise slider to its first position and clears the user
        // intensity.
        c.ExercisePosition = 1;
        c.SelectedUserdefinedWorkIntensity = 0;
        break;
    case acTraining:
        // A zero intensity becomes 0.01 at position 1, while a set one such as 0.3 stays.
        if (c.SelectedUserdefinedWorkIntensity == 0) {
            c.SelectedUserdefinedWorkIntensity = 0.01;
            c.ExercisePosition = 1;
        }
        break;
    case acPregnant:
        c.SelectedSex = seFemale;
        // An implausible mating date becomes today before it is copied into the picker's date. The
        // dates box shows only when a mating is registered.
        if (!IsPlausibleMatingDate(c.SelectedMatingDate))
            c.SelectedMatingDate = today;
        c.MatingDate = c.SelectedMatingDate;
        c.MatingDatesVisible = c.MatingRegistered;
        c.GestationLengthIndex = SelectGestationLength(d.GestationLength);
        SetPregnancyExerciseLevelFromHorse();
        break;
    case acLactating:
        c.SelectedSex = seFemale;
        // The lactation type is computed from the dates before an implausible parturition date is
        // replaced with today.
        c.LactationType = LactationTypeFromDates(c.SelectedParturitionDate, c.SelectedMatingDate);
        if (!IsPlausibleParturitionDate(c.SelectedParturitionDate))
            c.SelectedParturitionDate = today;
        break;
    case acBreedingMale:
        c.SelectedSex = seMale;
        // Active service is ticked when today lies within the breeding period.
        c.StallionInActiveService = TodayInPeriod(c.SelectedBreedingPeriodStart, c.SelectedBreedingPeriodEnd);
        break;
    }
}

void THorsePropertiesModel::ApplySelectedBreed(const QDate& PageBirthDate, const QString& FallbackBreedName)
{
    const THorseChangeScope changes(FHorse);
    THorsePropertyCopy& c = Copy;
    const TBreed* breed = c.SelectedBreed;
    // The weight a horse grows towards: a gelding takes the mare's, a horse without a breed 500 kg.
    c.SelectedExpectedAdultWeight = BreedAdultWeightForSex(breed, c.SelectedSex);
    if (!breed) {
        c.SelectedHorseImageFileName.clear();
        c.SelectedImageFileType = hiCaveHorse;
        return;
    }
    c.SelectedHorseImageFileName = breed->ImageFileName();
    c.SelectedImageFileType = hiBreedHorse;
    const double today = DateToDelphiSerial(ClockToday());
    // For a young horse, only one just created by the user gets the page's birth date and weight
    // and a fresh set of young body weights; an existing young horse keeps its weights.
    if (c.SelectedCategory == acYoung) {
        if (FHorse.CreatedNowByUser) {
            FHorse.Data.BirthDate = PageBirthDate;
            FHorse.Data.ExpectedAdultWeight = c.SelectedExpectedAdultWeight;
            FHorse.BodyWeights.Clear();
            FHorse.InitializeYoungHorseBodyWeights();
        }
    } else if (FHorse.CreatedNowByUser) {
        // The picked breed's weight, made up in the user's place.
        FHorse.BodyWeights.Clear();
        FHorse.BodyWeights.AddMadeUp(today, c.SelectedExpectedAdultWeight);
    } else if (FallbackBreedName != breed->GlobalName) {
        if (UserNotifier().Ask(TDialogKind::YesNo, T("ConfirmTxt"), T("NewBreedSelectedChangeBodyWeightTxt") + u'?') ==
            TDialogAnswer::Yes) {
            FHorse.BodyWeights.Clear();
            FHorse.BodyWeights.AddMadeUp(today, c.SelectedExpectedAdultWeight);
        }
    }
}

void THorsePropertiesModel::SetGestationLength(int Days, int Index)
{
    const THorseChangeScope changes(FHorse);
    // Days of 0 or less leave the horse's gestation length unchanged; the list index is stored in
    // every case.
    if (Days > 0)
        FHorse.Data.GestationLength = Days;
    Copy.GestationLengthIndex = Index;
}

void THorsePropertiesModel::LactatingHorseMatedAgainClick(bool Checked)
{
    const THorseChangeScope changes(FHorse);
    // Unticking forgets the mating date only for a remated lactation. Ticking with no valid mating
    // date sets it to today.
    if (!Checked) {
        if (Copy.LactationType == ltRemated) {
            Copy.SelectedMatingDate = QDate();
            FHorse.Data.MatingDate = QDate();
        }
    } else if (!Copy.SelectedMatingDate.isValid()) {
        Copy.SelectedMatingDate = ClockToday();
    }
    Copy.LactatingHorseMatedAgain = Checked;
}

void SetHorseOwner(THorse& Horse, const QString& Name, const QString* Email)
{
    const THorseChangeScope changes(Horse);
    Horse.HorseOwner = Name;
    if (Email)
        Horse.SetOwnerEmail(*Email);
}

void THorsePropertiesModel::TakeOwner(const QString& Name, const QString* Email)
{
    SetHorseOwner(FHorse, Name, Email);
    // The copy's owner follows the horse's, so both show the same name.
    Copy.HorseOwner = Name;
}
