/*
 * Keeps the horse properties page as a copy of its values (Copy), next to the horse it edits,
 * without widgets. HorseToPropertyControls fills Copy from the horse, reusing the page's handlers
 * and then restoring the horse's data, and keeps the result in FLoaded. PropertyControlsToHorse
 * writes Copy back in numbered steps and skips the whole write while Copy still equals FLoaded.
 * Handlers and single-input checks change Copy and the horse's data together, each inside a
 * THorseChangeScope. The text methods build the category information from Copy.
 */
#include "uHorseProperties.h"

#include "foundation/text/LineEnds.h"
#include "foundation/core/Lynvale.Common.Classes.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/core/SafeFiles.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/text/ComRut.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/translation/TranslatedMessages.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/requirements/uUserRequirementSetup.h"
#include "register/breeds/uBreed.h"
#include "register/horse/YoungBirthDate.h"
#include "register/horse/uHorse.h"
#include "register/horse/uHorseChanges.h"
#include "register/horsepages/uHorseWindowClose.h"
#include "register/reports/uStableReports.h"
#include "register/seams/MainWindowServices.h"
#include "register/stable/uCommitScope.h"
#include "register/stable/uHorseReportFiles.h"
#include "register/stable/uStable.h"
#include "register/stable/uStableCollection.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace {
// The work factor written for a horse marked active; each active mark below writes it together
// with FreeToRoam = true.
constexpr double KActiveMark = 0.101;
constexpr double KDaysPerMonth = 30.4375;


QString PropertyShortDate(const QDate& Date)
{
    return Date.isValid() ? Date.toString(GFormatSettings().ShortDateFormat) : QString();
}

QString PropertyDecimals(double Value, int Count)
{
    // Fixed decimals with the user's separator: 1.5 with Count 2 gives "1.50", with a comma where
    // the settings use one.
    QString text = QString::number(Value, 'f', Count);
    return text.replace(u'.', GFormatSettings().DecimalSeparator);
}

bool UnderNrc2007Setup()
{
    // Without a requirement setup this is false, so the active boxes stay visible.
    return GUserRequirementSetup() && GUserRequirementSetup()->RequirementType() == rtnrc2007;
}

bool Implausible(const QDate& Date) { return IsImplausibleRecentDate(Date.startOfDay()); }

// Whole months of 30.4375 days from Date to today, truncated.
int WholeMonthsSince(const QDate& Date)
{
    // Truncates toward zero, so a date 20 days in the future gives -0.66, which becomes 0.
    return static_cast<int>(std::trunc((DateToDelphiSerial(ClockToday()) - DateToDelphiSerial(Date)) / KDaysPerMonth));
}

QStringList NumberItems(int From, int To)
{
    QStringList items;
    // Each item is right-justified to 5 characters. SelectGestationLength pads the same way so
    // that indexOf can find it.
    for (int i = From; i <= To; ++i)
        items << QString::number(i).rightJustified(5, u' ');
    return items;
}

QString Join(const QStringList& Lines)
{
    QString text;
    for (const QString& line : Lines)
        text += line + KCRLF;
    return text;
}

} // namespace

QStringList YoungHorseWorkIntensityItems()
{
    QStringList items;
    // The list index is the enum's position in this list: zero training is item 0 and max training
    // is item 3.
    for (TYoungHorseWorkIntensity v : {wiYoungZeroTraining, wiYoungLightTraining, wiYoungModerateTraining, wiYoungMaxTraining})
        items << YoungHorseWorkIntensityName(v);
    return items;
}

QStringList YoungHorseWeightGainRateItems()
{
    QStringList items;
    for (TYoungHorseWeightGainRate v : {wgNormal, wgFast, wgAdvanced})
        items << YoungHorseWeightGainRateName(v);
    return items;
}

// 320 through 365 days make 46 items, so 340 days is item 20.
QStringList GestationLengthItems() { return NumberItems(320, 365); }
QStringList PregnancyMonthItems() { return NumberItems(1, 11); }
QStringList LactationMonthItems() { return NumberItems(1, 8); }

int SelectGestationLength(int Days)
{
    // Gives -1 for a length outside 320–365, for example 300.
    return static_cast<int>(GestationLengthItems().indexOf(QString::number(Days).rightJustified(5, u' ')));
}

QString WorkFactorText(double Factor)
{
    // A factor of 0 shows no text. A factor of 0.25 shows "1.25 * maintenance".
    if (Factor == 0.0)
        return QString();
    return PropertyDecimals(1 + Factor, 2) + QStringLiteral(" * ") + LowerFirst(AnimalCategoryName(acMaintenance));
}

QString IllegalMatingDateText(const QDate& Date)
{
    const QDate today = ClockToday();
    return T("IllegalMatingDateTxt") + u' ' + PropertyShortDate(Date) + KCRLF + T("MatingDateTxt") + u' ' +
           T("WithinIntervalTxt") + u' ' + PropertyShortDate(today.addDays(-375)) + QStringLiteral(" - ") + PropertyShortDate(today);
}

int ExerciseLabelPosition(TExerciseLabel Label)
{
    // Positions on the exercise bar. tbExerciseLevelChange turns them into factors of 0.01 to
    // 1.00, and an unknown label falls back to position 1.
    switch (Label) {
    case elMinimal: return 1;
    case elLight: return 25;
    case elModerate: return 50;
    case elHard: return 75;
    case elIntense: return 100;
    }
    return 1;
}

// ---------------------------------------------------------------- page

void THorsePropertiesModel::InitPropertyLists()
{
    // Under NRC 2007 the active boxes are hidden; a maintenance, lactating or stallion
    // horse's mark is dropped when the page is stored (HorseToPropertyControls), not by a look.
    Copy.ActiveBoxesVisible = !UnderNrc2007Setup();
    // Item 0 means no training. SetActiveHorseCheckBoxes and the pregnancy handler set it again
    // later.
    Copy.PregnancyExerciseItem = 0;
}

void THorsePropertiesModel::HorseToPropertyControls()
{
    // The scope covers the whole load, including the handler calls below that write to the horse.
    const THorseChangeScope changes(FHorse);
    TAnimalData& d = FHorse.Data;
    // The steps below reuse the page's handlers, which set the horse as they set the copy;
    // loading leaves the horse as stored.
    const TAnimalData stored = d;
    Copy.HorseName = FHorse.Name();
    Copy.HorseOwner = FHorse.HorseOwner;
    Copy.SelectedCategory = d.AnimalCategory;
    Copy.SelectedSex = d.Sex;
    Copy.SelectedBreed = FHorse.GetBreed();
    // A breed without a global name counts as no breed on the page.
    if (Copy.SelectedBreed && Copy.SelectedBreed->GlobalName.isEmpty())
        Copy.SelectedBreed = nullptr;
    Copy.SelectedExpectedAdultWeight = d.ExpectedAdultWeight;
    Copy.SelectedYoungHorseWorkIntensity = d.YoungHorseWorkIntensity;
    Copy.SelectedYoungHorseWeightGainRate = d.YoungHorseWeightGainRate;
    Copy.SelectedUserDefinedWeightGain = d.UserDefWeightGain;
    Copy.SelectedUserdefinedWorkIntensity = d.UserDefWorkFactor;
    Copy.SelectedWorkIntensity = d.WorkIntensity;
    Copy.SelectedMatingDate = d.MatingDate;
    Copy.SelectedParturitionDate = d.PartusDate;
    Copy.SelectedBreedingPeriodStart = d.BreedingPeriodStartDate;
    Copy.SelectedBreedingPeriodEnd = d.BreedingPeriodEndDate;
    Copy.SelectedHorseImageFileName = d.ImageFileName;
    Copy.SelectedImageFileType = d.HorseImageSource;
    Copy.LactationType = LactationTypeFromDates(d.PartusDate, d.MatingDate);
    Copy.SelectedActiveHorse = FHorse.IsActiveHorse();
    Copy.BirthDate = d.BirthDate;
    Copy.NewMatingDateVisible = false;
    Copy.MatingRegistered = false;
    Copy.MatingDatesVisible = false;

    switch (d.AnimalCategory) {
    case acYoung:
        // A young horse without a gain gets the theoretical gain for today. Only the copy keeps
        // it, because the data is restored later.
        if (d.UserDefWeightGain == 0) {
            d.UserDefWeightGain = YoungHorseTheoreticalGain(FHorse, DateToDelphiSerial(ClockToday()));
            Copy.SelectedUserDefinedWeightGain = d.UserDefWeightGain;
        }
        break;
    case acTraining:
    {
        // The page shows the stored factor, also where the bar cannot show it exactly (a
        // factor of 0 stands at the lowest mark and counts as 0, as everywhere else).
        const double stored = d.UserDefWorkFactor;
        // The stored factor goes through the bar handler, rounded to a position: 0.37 gives 37. A
        // factor of 0 clamps to position 1.
        tbExerciseLevelChange(static_cast<int>(std::nearbyint(stored * 100)));
        // The handler wrote the rounded position's factor to the horse, so the stored one is put
        // back before it reaches the copy.
        d.UserDefWorkFactor = stored;
        Copy.SelectedUserdefinedWorkIntensity = d.UserDefWorkFactor;
        Copy.SelectedWorkIntensity = WorkIntensityFromWorkFactor(d.AnimalCategory, d.UserDefWorkFactor);
        break;
    }
    case acPregnant:
        // An implausible mating date is only reported. The mating is not registered and its dates
        // stay hidden.
        if (Implausible(Copy.SelectedMatingDate)) {
            UserNotifier().ShowMessage(IllegalMatingDateText(Copy.SelectedMatingDate) + KCRLF + T("CorrectErrorsAndRetryTxt"));
        } else {
            Copy.MatingRegistered = true;
            Copy.MatingDatesVisible = true;
            Copy.MatingDate = Copy.SelectedMatingDate;
            Copy.SelectedUserdefinedWorkIntensity = d.UserDefWorkFactor;
        }
        // Runs the pregnancy radio handler, which writes the factor and FreeToRoam to the horse.
        // The restore below undoes that.
        SetPregnancyExerciseLevelFromHorse();
        Copy.GestationLengthIndex = SelectGestationLength(d.GestationLength);
        break;
    case acLactating:
        Copy.LactatingHorseMatedAgain = Copy.LactationType == ltRemated;
        Copy.NewMatingDate = Copy.LactatingHorseMatedAgain ? d.MatingDate : ClockToday();
        break;
    case acBreedingMale:
        Copy.StallionInActiveService =
            !IsEmptyOrReversedPeriod(d.BreedingPeriodStartDate, d.BreedingPeriodEndDate) &&
            TodayInPeriod(d.BreedingPeriodStartDate, d.BreedingPeriodEndDate);
        break;
    case acMaintenance:
        break;
    }
    // Read again after the handlers, and before the boxes are set from it.
    Copy.SelectedActiveHorse = FHorse.IsActiveHorse();
    SetActiveHorseCheckBoxes();
    if (!Copy.ActiveBoxesVisible)
        Copy.ActiveMaintenance = Copy.ActiveLactating = Copy.ActiveStallion = false;
    Copy.FathersName = d.FathersName;
    Copy.MothersName = d.MothersName;
    d = stored;
    // The snapshot PropertyControlsToHorse compares against, both to skip a visit with no changes
    // and to tell which fields were edited.
    FLoaded = Copy;
    KeepLoadedValues();
}

void THorsePropertiesModel::KeepLoadedValues()
{
    const TAnimalData& d = FHorse.Data;
    // Captures, after a load or a store, the values that are compared later.
    FLoadedValues = {d.AnimalCategory, d.UserDefWorkFactor, d.FreeToRoam, d.GestationLength, d.MatingDate};
}

void THorsePropertiesModel::SetActiveHorseCheckBoxes()
{
    const bool active = FHorse.IsActiveHorse();
    switch (Copy.SelectedCategory) {
    case acYoung:
        // The young box shows only outside NRC 2007, with zero training and a normal gain rate.
        // Otherwise it is hidden and unchecked.
        if (UnderNrc2007Setup() || Copy.SelectedYoungHorseWorkIntensity != wiYoungZeroTraining ||
            Copy.SelectedYoungHorseWeightGainRate != wgNormal) {
            Copy.ActiveYoungVisible = false;
            Copy.ActiveYoung = false;
        } else {
            Copy.ActiveYoungVisible = true;
            Copy.ActiveYoung = active;
        }
        break;
    case acMaintenance: Copy.ActiveMaintenance = active; break;
    case acLactating: Copy.ActiveLactating = active; break;
    case acBreedingMale: Copy.ActiveStallion = active; break;
    case acPregnant:
        // For a pregnant mare: item 0 without a factor, 1 when active, 2 otherwise.
        Copy.PregnancyExerciseItem = FHorse.Data.UserDefWorkFactor == 0 ? 0 : active ? 1 : 2;
        break;
    case acTraining: break;
    }
}

void THorsePropertiesModel::SetPregnancyExerciseLevelFromHorse()
{
    // Active takes precedence over trained, and neither gives item 0.
    const int item = FHorse.IsActiveHorse() ? 1 : FHorse.IsTrained() ? 2 : 0;
    rgPregnancyExerciseLevelClick(item);
}

void THorsePropertiesModel::PropertyControlsToHorse()
{
    // Nothing was changed since the load or the last store, so the horse is left exactly as it is.
    if (FLoaded && Copy == *FLoaded)
        return; // only looked at
    const THorseChangeScope changes(FHorse);
    TAnimalData& d = FHorse.Data;
    // Whether the user changed Field of the copy since it was loaded.
    const auto edited = [this](auto THorsePropertyCopy::*Field) { return !FLoaded || Copy.*Field != (*FLoaded).*Field; };
    const bool breedEdited = edited(&THorsePropertyCopy::SelectedBreed) || edited(&THorsePropertyCopy::SelectedSex);
    // 1. picture and breed (a breed the program does not know is kept until another is picked)
    d.HorseImageSource = Copy.SelectedImageFileType;
    d.ImageFileName = Copy.SelectedHorseImageFileName;
    // A breed the program does not know survives as long as neither breed nor sex is edited.
    // Picking none stores BreedID 0.
    if (breedEdited)
        FHorse.BreedID = Copy.SelectedBreed ? Copy.SelectedBreed->BreedID : 0;
    // 2. an adult's expected weight follows the breed picked
    if (d.AnimalCategory != acYoung && (breedEdited || edited(&THorsePropertyCopy::SelectedCategory)))
        d.ExpectedAdultWeight = BreedAdultWeightForSex(Copy.SelectedBreed, Copy.SelectedSex);
    // 3.
    d.AnimalCategory = Copy.SelectedCategory;
    // An invalid page birth date keeps the stored one.
    if (Copy.BirthDate.isValid())
        d.BirthDate = Copy.BirthDate;
    d.Sex = Copy.SelectedSex;
    switch (d.AnimalCategory) {
    case acYoung:
        d.ExpectedAdultWeight = Copy.SelectedExpectedAdultWeight;
        // The gain is written only when it or the category was edited, so a copy gain derived at
        // load time does not overwrite a stored one.
        if (edited(&THorsePropertyCopy::SelectedUserDefinedWeightGain) || edited(&THorsePropertyCopy::SelectedCategory))
            d.UserDefWeightGain = Copy.SelectedUserDefinedWeightGain;
        d.YoungHorseWorkIntensity = Copy.SelectedYoungHorseWorkIntensity;
        d.YoungHorseWeightGainRate = Copy.SelectedYoungHorseWeightGainRate;
        break;
    case acTraining:
        // The factor the bar shows for a stored intensity without one is not the horse's.
        if (edited(&THorsePropertyCopy::SelectedUserdefinedWorkIntensity) || edited(&THorsePropertyCopy::SelectedCategory)) {
            d.UserDefWorkFactor = Copy.SelectedUserdefinedWorkIntensity;
            d.WorkIntensity = WorkIntensityFromWorkFactor(acTraining, d.UserDefWorkFactor);
        }
        // A training mare with a plausible mating date is stored as pregnant and then handled by
        // the pregnancy block below.
        if (!Implausible(Copy.SelectedMatingDate))
            d.AnimalCategory = acPregnant;
        break;
    default: break;
    }
    if (d.AnimalCategory == acPregnant) {
        // A free-roaming pregnant mare takes the active mark. Otherwise she takes the page's
        // factor, which drops to 0 unless she is trained.
        if (d.FreeToRoam) {
            d.UserDefWorkFactor = KActiveMark;
        } else {
            d.UserDefWorkFactor = Copy.SelectedUserdefinedWorkIntensity;
            if (FHorse.IsTrained())
                d.WorkIntensity = WorkIntensityFromWorkFactor(acPregnant, d.UserDefWorkFactor);
            else {
                d.UserDefWorkFactor = 0;
            }
        }
        // Without a plausible mating date the pregnancy is not kept. The mare becomes training
        // when trained, otherwise maintenance.
        if (Implausible(Copy.SelectedMatingDate)) {
            FHorse.SetNoMatingDate();
            d.AnimalCategory = FHorse.IsTrained() ? acTraining : acMaintenance;
        } else {
            d.MatingDate = Copy.SelectedMatingDate;
        }
    } else if (d.AnimalCategory == acLactating) {
        d.PartusDate = Copy.SelectedParturitionDate;
        d.MatingDate = Copy.SelectedMatingDate;
    } else if (d.AnimalCategory == acBreedingMale) {
        d.BreedingPeriodStartDate = Copy.SelectedBreedingPeriodStart;
        d.BreedingPeriodEndDate = Copy.SelectedBreedingPeriodEnd;
        // A stallion outside his breeding period is stored as maintenance.
        if (!TodayInPeriod(d.BreedingPeriodStartDate, d.BreedingPeriodEndDate))
            d.AnimalCategory = acMaintenance;
    }
    // 9. an adult gets a weight; one made up follows the breed, sex and age written
    if (d.AnimalCategory != acYoung && FHorse.BodyWeights.Count() == 0)
        FHorse.AddMadeUpBodyWeight(DateTimeToDelphiSerial(ClockNow()));
    FHorse.RenewMadeUpBodyWeights();
    // 10.
    if (d.AnimalCategory != acTraining && d.AnimalCategory != acPregnant)
        d.UserDefWorkFactor = 0;
    // 11.
    ActiveCheckBoxesToHorse();
    // 12.
    d.FathersName = Copy.FathersName;
    d.MothersName = Copy.MothersName;
    FHorse.HorseOwner = Copy.HorseOwner.trimmed();
    // A blank name leaves the horse's name as it is. The owner is stored trimmed, even when empty.
    if (!Copy.HorseName.trimmed().isEmpty())
        FHorse.SetName(Copy.HorseName.trimmed());
    // Updated so that calling again without edits returns at once.
    FLoaded = Copy;
    KeepLoadedValues();
}

void THorsePropertiesModel::ActiveCheckBoxesToHorse()
{
    const THorseChangeScope changes(FHorse);
    TAnimalData& d = FHorse.Data;
    // An active mark and FreeToRoam always go together: checked writes the mark and true,
    // unchecked writes 0 and false.
    auto mark = [&d](bool Checked) {
        d.UserDefWorkFactor = Checked ? KActiveMark : 0;
        d.FreeToRoam = Checked;
    };
    switch (Copy.SelectedCategory) {
    case acYoung: mark(Copy.ActiveYoung); break;
    case acMaintenance: mark(Copy.ActiveMaintenance); break;
    case acLactating: mark(Copy.ActiveLactating); break;
    case acBreedingMale: mark(Copy.ActiveStallion); break;
    case acPregnant:
        // Depends on the horse's active state from before this call. An active mare also moves the
        // page's factor to the mark.
        if (FHorse.IsActiveHorse()) {
            d.UserDefWorkFactor = KActiveMark;
            Copy.SelectedUserdefinedWorkIntensity = KActiveMark;
            d.FreeToRoam = true;
        } else {
            d.UserDefWorkFactor = Copy.SelectedUserdefinedWorkIntensity;
            d.FreeToRoam = false;
        }
        break;
    case acTraining: break;
    }
}

// ---------------------------------------------------------------- handlers

void THorsePropertiesModel::tbExerciseLevelChange(int Position)
{
    const THorseChangeScope changes(FHorse);
    // Positions clamp to 1–125, so 0 becomes factor 0.01 and 150 becomes 1.25.
    Copy.ExercisePosition = std::clamp(Position, 1, 125);
    const double factor = Copy.ExercisePosition / 100.0;
    Copy.SelectedUserdefinedWorkIntensity = factor;
    Copy.SelectedWorkIntensity = WorkIntensityFromWorkFactor(acTraining, factor);
    FHorse.Data.UserDefWorkFactor = factor;
}

void THorsePropertiesModel::rgPregnancyExerciseLevelClick(int Item)
{
    const THorseChangeScope changes(FHorse);
    TAnimalData& d = FHorse.Data;
    Copy.PregnancyExerciseItem = Item;
    d.FreeToRoam = false;
    // Item 0 means no training: factor 0, not free to roam.
    if (Item == 0) {
        d.UserDefWorkFactor = 0;
    } else if (Item == 1) {
        d.UserDefWorkFactor = KActiveMark;
        d.FreeToRoam = true;
    } else {
        if (d.UserDefWorkFactor == 0)
            d.UserDefWorkFactor = 0.01;
        if (FHorse.IsActiveHorse())
            d.UserDefWorkFactor = 0.01;
        d.FreeToRoam = false;
    }
    Copy.SelectedUserdefinedWorkIntensity = d.UserDefWorkFactor;
    // With a factor of 0 the shown work intensity keeps its previous value.
    if (d.UserDefWorkFactor > 0)
        Copy.SelectedWorkIntensity = WorkIntensityFromWorkFactor(acPregnant, d.UserDefWorkFactor);
    // The exercise frame shows only for a trained horse.
    Copy.PregnantExerciseFrameVisible = FHorse.IsTrained();
}

void THorsePropertiesModel::FramePregnantExerciseChanged(double NewValue)
{
    const THorseChangeScope changes(FHorse);
    Copy.SelectedUserdefinedWorkIntensity = NewValue;
    FHorse.Data.UserDefWorkFactor = NewValue;
    // A factor set in the frame turns a training horse into a pregnant one.
    if (FHorse.Data.AnimalCategory == acTraining)
        FHorse.Data.AnimalCategory = acPregnant;
}

bool THorsePropertiesModel::cbActiveMaintenanceClick(bool Checked)
{
    const THorseChangeScope changes(FHorse);
    // A change the program made to the box is swallowed once. The box goes back to the stored
    // state and the horse is not touched.
    if (Copy.DisableActSelectedActiveHorse) {
        // A box set by the program: put back, and only once.
        Copy.DisableActSelectedActiveHorse = false;
        return Copy.SelectedActiveHorse;
    }
    Copy.SelectedActiveHorse = Checked;
    FHorse.Data.UserDefWorkFactor = Checked ? KActiveMark : 0;
    FHorse.Data.FreeToRoam = Checked;
    switch (Copy.SelectedCategory) {
    case acYoung: Copy.ActiveYoung = Checked; break;
    case acMaintenance: Copy.ActiveMaintenance = Checked; break;
    case acLactating: Copy.ActiveLactating = Checked; break;
    case acBreedingMale: Copy.ActiveStallion = Checked; break;
    default: break;
    }
    return Checked;
}

void THorsePropertiesModel::btnHorseIsCoveredClick()
{
    // The first press only registers the mating and shows its dates. A press while it is
    // registered asks to end the pregnancy.
    if (!Copy.MatingRegistered) {
        Copy.MatingRegistered = true;
        Copy.MatingDatesVisible = true;
        return;
    }
    TerminatePregnancy();
}

void THorsePropertiesModel::TerminatePregnancy()
{
    const THorseChangeScope changes(FHorse);
    const QString text = T("CategoryTxt") + u' ' + LowerFirst(AnimalCategoryName(acMaintenance)) + u' ' + TLower("OrTxt") +
                         u' ' + LowerFirst(AnimalCategoryName(acTraining)) + u' ' + TLower("WillBeSelectedTxt");
    const TDialogAnswer answer =
        UserNotifier().Ask(TDialogKind::YesNo, T("TerminatePregnancyTxt") + QStringLiteral(" ?"), text);
    TAnimalData& d = FHorse.Data;
    // Any answer but Yes keeps her pregnant, and the dates and button stay as registered.
    if (answer != TDialogAnswer::Yes) {
        // She stays pregnant, and the button keeps saying so.
        Copy.MatingDatesVisible = true;
        Copy.MatingRegistered = true;
        d.AnimalCategory = acPregnant;
        return;
    }
    FHorse.SetNoMatingDate();
    // The copy takes whatever mating date SetNoMatingDate left on the horse. The visible mating
    // date defaults to today.
    Copy.SelectedMatingDate = d.MatingDate;
    Copy.MatingDate = ClockToday();
    Copy.MatingDatesVisible = false;
    Copy.MatingRegistered = false;
    d.UserDefWorkFactor = Copy.SelectedUserdefinedWorkIntensity;
    if (FHorse.IsTrained()) {
        d.AnimalCategory = acTraining;
        // The bar position follows the page's factor: 0.37 gives 37, clamped to 1–125.
        Copy.ExercisePosition = std::clamp(static_cast<int>(std::nearbyint(Copy.SelectedUserdefinedWorkIntensity * 100)), 1, 125);
    } else {
        d.AnimalCategory = acMaintenance;
    }
    Copy.SelectedCategory = d.AnimalCategory;
}

void THorsePropertiesModel::TerminateLactation()
{
    const THorseChangeScope changes(FHorse);
    const QString text = T("CategoryTxt") + u' ' + LowerFirst(AnimalCategoryName(acMaintenance)) + u' ' + TLower("OrTxt") +
                         u' ' + LowerFirst(AnimalCategoryName(acPregnant)) + u' ' + TLower("WillBeSelectedTxt");
    if (UserNotifier().Ask(TDialogKind::YesNo, T("TerminateLactationTxt") + QStringLiteral(" ?"), text) !=
        TDialogAnswer::Yes)
        return;
    TAnimalData& d = FHorse.Data;
    // The new mating date counts only while the mare is marked as mated again.
    Copy.SelectedMatingDate = Copy.LactatingHorseMatedAgain ? Copy.NewMatingDate : QDate();
    // Without a plausible new mating she becomes maintenance. Otherwise she becomes pregnant from
    // that mating and her parturition date is cleared.
    if (Implausible(Copy.SelectedMatingDate)) {
        Copy.SelectedMatingDate = QDate();
        FHorse.SetNoMatingDate();
        Copy.MatingDate = ClockToday();
        Copy.MatingDatesVisible = false;
        Copy.MatingRegistered = false;
        d.AnimalCategory = acMaintenance;
    } else {
        d.AnimalCategory = acPregnant;
        d.MatingDate = Copy.SelectedMatingDate;
        d.PartusDate = QDate();
        Copy.SelectedParturitionDate = QDate();
        Copy.MatingDate = Copy.SelectedMatingDate;
        Copy.MatingRegistered = true;
        Copy.MatingDatesVisible = true;
    }
    Copy.SelectedCategory = d.AnimalCategory;
    Copy.NewMatingDateVisible = false;
    Copy.LactatingHorseMatedAgain = false;
}

// ---------------------------------------------------------------- single inputs

void THorsePropertiesModel::ShowCategoryChangeNotice(const QString& Caption, const QString& Text)
{
    // A registered callback takes the caption and the text. Otherwise only the text is shown as a
    // message.
    if (OnCategoryChangeNotice)
        OnCategoryChangeNotice(Caption, Text);
    else
        UserNotifier().ShowMessage(Text);
}

bool THorsePropertiesModel::BirthDateChange(const QDate& Picked)
{
    const THorseChangeScope changes(FHorse);
    QDate date = Picked;
    const QDate today = ClockToday();
    // An invalid pick is refused without a message.
    if (!date.isValid())
        return false;
    // A future date is reported and then continues as today.
    if (date > today) {
        UserNotifier().ShowMessage(T("IllegalBirthdateTxt"));
        date = today;
    }
    // 1095 days back, used only for the range quoted in the young horse's notice.
    const QDate threeYears = today.addDays(-1095);
    if (Copy.SelectedCategory == acYoung) {
        // Too old for young: the copy goes back to the stored birth date and nothing else changes.
        if (IsBirthDateOfYoungInvalid(date.startOfDay())) {
            ShowCategoryChangeNotice(FHorse.Name(),
                                     T("HorseTooOldForCategoryTxt") + QStringLiteral(" (") + AnimalCategoryName(acYoung) +
                                         u')' + KCRLF + T("YoungHorse_BirthDatesTxt") + u' ' + PropertyShortDate(threeYears) +
                                         QStringLiteral(" - ") + PropertyShortDate(today) + KCRLF +
                                         T("ChangeHorseCategoryFirstThenAdjustBirtDateTxt"));
            Copy.BirthDate = FHorse.Data.BirthDate;
            return false;
        }
        TAnimalData& d = FHorse.Data;
        d.BirthDate = date;
        Copy.BirthDate = date;
        // A young horse's weights are rebuilt from the new birth date. Its expected adult weight
        // and gain follow the breed, sex and today's theoretical gain.
        FHorse.BodyWeights.Clear();
        FHorse.InitializeYoungHorseBodyWeights();
        Copy.SelectedExpectedAdultWeight = BreedAdultWeightForSex(FHorse.GetBreed(), d.Sex);
        const double gain = FHorse.TheoreticalGain(DateToDelphiSerial(today));
        d.UserDefWeightGain = gain;
        Copy.SelectedUserDefinedWeightGain = gain;
        FHorse.LastPeriodsWeightGain = gain;
        return true;
    }
    // An adult's birth date less than three years back is refused, because that would make the
    // horse young.
    if (IsLaterThanThreeYearsAgo(date)) {
        ShowCategoryChangeNotice(FHorse.Name(),
                                 T("IllegalTxt") + u' ' + TLower("ChangeTxt") + QStringLiteral(": ") + QStringLiteral(" (") +
                                     T("AdultTxt") + QStringLiteral(", ") + AnimalCategoryName(Copy.SelectedCategory) +
                                     QStringLiteral(") -> ") + AnimalCategoryName(acYoung) + KCRLF +
                                     T("CreateNewHorseInsteadTxt"));
        Copy.BirthDate = FHorse.Data.BirthDate;
        return false;
    }
    Copy.BirthDate = date;
    return true;
}

bool THorsePropertiesModel::ExpectedAdultWeightExit(const QString& Text)
{
    const THorseChangeScope changes(FHorse);
    double weight = 0;
    // The check both validates the text and fills weight. A rejected text is reported and changes
    // nothing.
    const TInputCheck check = CheckExpectedAdultWeight(Text, &weight);
    if (!check.Accepted) {
        UserNotifier().ShowMessage(check.Message);
        return false;
    }
    TAnimalData& d = FHorse.Data;
    Copy.SelectedExpectedAdultWeight = weight;
    d.ExpectedAdultWeight = weight;
    // Only a horse with weights has its curve renewed.
    if (FHorse.BodyWeights.Count() > 0) {
        // A made-up weight follows the new curve; the birth weight and the last unmarked
        // weight below are among those the file keeps.
        FHorse.RenewMadeUpBodyWeights();
        // The first weight, when not made up, is reset to the birth weight for the new adult
        // weight.
        TWeight first = *FHorse.BodyWeights.GetWeight(0);
        if (!first.MadeUp) {
            first.Weight = FHorse.BirthWeight();
            FHorse.BodyWeights.SetWeight(0, first);
        }
        const int last = FHorse.BodyWeights.Count() - 1;
        TWeight lastWeight = *FHorse.BodyWeights.GetWeight(last);
        // The last weight is recomputed only when there is more than one weight, it is not made up
        // and its registration is 0.
        if (last > 0 && !lastWeight.MadeUp && lastWeight.WeightRegistration == 0) {
            lastWeight.Weight = FHorse.TheoreticalBodyWeightAt(DateTimeToDelphiSerial(ClockNow()));
            FHorse.BodyWeights.SetWeight(last, lastWeight);
        }
    }
    UserNotifier().ShowMessage(T("AdultWeightExpectedTxt") + QStringLiteral(": ") + QString::number(qRound(weight)) +
                               QStringLiteral(" kg"));
    return true;
}

bool THorsePropertiesModel::HorseNameExit(const QString& Text, const QString& OriginalName)
{
    const THorseChangeScope changes(FHorse);
    // An unchanged field is accepted without validation or a server update.
    if (Text == OriginalName)
        return true;
    const QString oldName = FHorse.Name();
    QString newName;
    try {
        // At most 40 characters, without <>"/\|?*. A rejected name is reported and the field goes
        // back to the old name.
        newName = ValidateName(Text, 40, QStringLiteral("<>\"/\\|?*"));
    } catch (const std::exception& e) {
        UserNotifier().ShowMessage(QString::fromStdString(e.what()));
        Copy.HorseName = oldName;
        return false;
    }
    if (newName == oldName) {
        Copy.HorseName = oldName;
        return true;
    }
    TStable* stable = FHorse.OwnerStablePtr;
    if (stable) {
        // A name already used in the stable is replaced by the collection's unique form, and the
        // user is told the new name.
        const QString unique = GStableCollection().GetUniqueHorseName(*stable, newName);
        if (unique != newName) {
            UserNotifier().ShowMessage(newName + QStringLiteral(": ") + T("NameAlreadyUsedInTxt") + u' ' +
                                       TranslateNoun(QStringLiteral("StableTxt")) + KCRLF + T("NewNameTxt") +
                                       QStringLiteral(": ") + unique);
            newName = unique;
        }
    }
    // The report files follow first, all or none: when they cannot, the horse keeps its name (told).
    if (stable && !RenameHorseReportFilesAllOrNone(*stable, oldName, newName)) {
        Copy.HorseName = oldName;
        return false;
    }
    // The rename is committed at once: the window's last saved version takes it (its "No"
    // keeps it), and the file has it when the field is left, whatever the server answers.
    TCommitScope commit(QStringLiteral("Horse rename "));
    HorseTakesCommittedChange(FHorse, [&newName](THorse& Horse) { Horse.SetName(newName); });
    Copy.HorseName = newName;
    commit.Commit();
    // The server update is started after the commit, so its result does not undo the rename.
    FHorse.ServerUpdateHorse();
    if (stable) {
        // The tree and the stable window follow the stable's horses.
        stable->NotifyChanged(TStableChange::Horses);
    }
    return true;
}

// ---------------------------------------------------------------- texts

QString THorsePropertiesModel::ExpectedParturitionText(const QDate& Date) const
{
    // No text for an implausible date. Otherwise the mating date plus the gestation length: 340
    // days after 2024-03-10 is 2025-02-13.
    if (Implausible(Date))
        return QString();
    return T("ExpectedDateOfParturitionTxt") + u' ' + PropertyShortDate(Date.addDays(FHorse.Data.GestationLength));
}

QString THorsePropertiesModel::GainText(bool SeparateLine) const
{
    const double theoretical = TheoreticalGainCurve(DateToDelphiSerial(ClockToday()), DateToDelphiSerial(Copy.BirthDate),
                                                    Copy.SelectedExpectedAdultWeight);
    // 0.5 kg/day against a theoretical 0.4 shows 125%. A theoretical gain of 0 shows 0% instead of
    // dividing.
    const double percent = theoretical != 0 ? Copy.SelectedUserDefinedWeightGain / theoretical * 100 : 0;
    return T("SelectedGainNowTxt") + u' ' + PropertyDecimals(Copy.SelectedUserDefinedWeightGain, 2) + u' ' + T("KgPerDayTxt") +
           (SeparateLine ? KCRLF : QStringLiteral(" ")) + u'(' + QString::number(qRound(percent)) + QStringLiteral("% ") +
           TLower("TheoreticalGainTxt") + u')';
}

QString THorsePropertiesModel::PregnancyTrainingWarning()
{
    // Only for a pregnant mare, female, with a registered mating.
    if (FHorse.Data.AnimalCategory != acPregnant || FHorse.Data.Sex != seFemale || !Copy.MatingRegistered)
        return QString();
    // Warns after more than 8 whole months (about 244 days or more) with a factor of 0.25 or
    // above.
    if (Copy.SelectedMatingDate.isValid() && WholeMonthsSince(Copy.SelectedMatingDate) > 8 &&
        Copy.SelectedUserdefinedWorkIntensity >= 0.25)
        return T("WarningTrainingAndPregnancyTxt") + QStringLiteral("  (max 1.25 * ") +
               LowerFirst(AnimalCategoryName(acMaintenance)) + u')';
    return QString();
}

QString THorsePropertiesModel::CategoryInformationText(TAnimalCategory Category)
{
    const QString p = T("SelectedCategoryTxt") + QStringLiteral(": ") + AnimalCategoryName(Category);
    QStringList lines;
    switch (Category) {
    case acYoung: {
        lines << p + QStringLiteral(". ") + T("YoungInfoTxt");
        const TYoungHorseWorkIntensity w = Copy.SelectedYoungHorseWorkIntensity;
        const QString n = YoungHorseWorkIntensityName(w);
        if (w == wiYoungZeroTraining) {
            lines << n + u' ';
            if (Copy.ActiveYoung)
                lines << T("ActiveHorseHintTxt");
        } else {
            // The increase shown for light, moderate or max training, in that order.
            const int percent = w == wiYoungLightTraining ? 20 : w == wiYoungModerateTraining ? 40 : 60;
            lines << n + QStringLiteral(". ") + T("EnergyRequirementTxt") + u' ' + TLower("IncreasedTxt") +
                         QStringLiteral(" %1%").arg(percent);
        }
        lines << YoungHorseWeightGainRateName(Copy.SelectedYoungHorseWeightGainRate) + u' ' + TLower("RaisingIntensityTxt");
        if (Copy.SelectedYoungHorseWeightGainRate == wgFast)
            lines << T("RapidRaisingRegimeTxt") << T("RapidWeightGainTxt");
        lines << GainText(false);
        break;
    }
    case acMaintenance:
        lines << p + QStringLiteral(". ") + T("MaintenanceInfoTxt");
        if (FHorse.IsActiveHorse())
            lines << T("ActiveHorseHintTxt");
        break;
    case acTraining: {
        lines << p + QStringLiteral(". ") + T("ExerciseInfoTxt") + WorkFactorText(Copy.SelectedUserdefinedWorkIntensity);
        // Writes the shown intensity back into the copy, taken from the horse's stored factor
        // rather than the copy's factor.
        Copy.SelectedWorkIntensity = WorkIntensityFromWorkFactor(acTraining, FHorse.Data.UserDefWorkFactor);
        lines << u'"' + WorkIntensityNameOrMinimal(Copy.SelectedWorkIntensity, Copy.SelectedUserdefinedWorkIntensity) +
                     u'"' + u' ' + TLower("TrainingTxt");
        switch (Copy.SelectedWorkIntensity) {
        case wiModerate: lines << T("ModerateTrainingExampleTxt"); break;
        case wiHard: lines << T("HardTrainingExampleTxt"); break;
        case wiIntense: lines << T("IntenseTrainingExampleTxt"); break;
        case wiLigth:
            // A light factor under 0.1 is described as minimal.
            lines << (Copy.SelectedUserdefinedWorkIntensity < 0.1 ? T("MinimalTrainingExampleTxt")
                                                                  : T("LightTrainingExampleTxt"));
            break;
        }
        if (const QString warning = PregnancyTrainingWarning(); !warning.isEmpty())
            lines << warning;
        break;
    }
    case acPregnant: {
        lines << p + QStringLiteral(". ") + T("PregnantInfoTxt");
        if (!Copy.MatingRegistered) {
            lines << T("MatingDateTxt") + u' ' + TLower("MissingTxt");
        } else {
            lines << T("MatingDateTxt") + u' ' + PropertyShortDate(Copy.SelectedMatingDate) + QStringLiteral(". ") +
                         ExpectedParturitionText(Copy.SelectedMatingDate);
            if (const QString warning = PregnancyTrainingWarning(); !warning.isEmpty())
                lines << warning + QStringLiteral(". ") + T("NowTxt") + QStringLiteral(": ") +
                             WorkFactorText(Copy.SelectedUserdefinedWorkIntensity);
        }
        // Follows the pregnancy radio item: 0 no training, 1 active, 2 training with its factor.
        if (Copy.PregnancyExerciseItem == 0)
            lines << T("NoTrainingTxt");
        else if (Copy.PregnancyExerciseItem == 1)
            lines << T("ActiveHorseHintTxt");
        else
            lines << T("TrainingTxt") + QStringLiteral(", ") + WorkFactorText(Copy.SelectedUserdefinedWorkIntensity);
        break;
    }
    case acLactating:
        lines << p + QStringLiteral(". ") + T("LactationInfoTxt");
        // The lactation month counts from 1: a parturition 45 days back gives 1 whole month, shown
        // as month 2.
        lines << T("ParturitionDateTxt") + u' ' + PropertyShortDate(Copy.SelectedParturitionDate) + QStringLiteral(", - ") +
                     QString::number(WholeMonthsSince(Copy.SelectedParturitionDate) + 1) + QStringLiteral(". ") +
                     TLower("LactationMonthTxt");
        if (Copy.NewMatingDateVisible && Copy.LactatingHorseMatedAgain)
            lines << T("MatingDateTxt") + u' ' + PropertyShortDate(Copy.SelectedMatingDate) + QStringLiteral(". ") +
                         ExpectedParturitionText(Copy.SelectedMatingDate);
        if (Copy.ActiveLactating)
            lines << T("ActiveHorseHintTxt");
        break;
    case acBreedingMale:
        // The service dates and the 5% line appear only while the stallion is in active service.
        if (!Copy.StallionInActiveService) {
            lines << p + QStringLiteral(". ") + T("BreedingStallionInfoTxt");
        } else {
            lines << p;
            lines << T("StallionInActiveServiceTxt") + QStringLiteral(". ") + T("BreedingSeasonStartTxt") + u' ' +
                         PropertyShortDate(Copy.SelectedBreedingPeriodStart) + QStringLiteral(", ") + T("BreedingSeasonEndTxt") +
                         u' ' + PropertyShortDate(Copy.SelectedBreedingPeriodEnd);
            lines << T("IncreasedEnergyProteinRequirementTxt") + QStringLiteral(" 5%");
        }
        if (Copy.ActiveStallion)
            lines << T("ActiveHorseHintTxt");
        break;
    }
    // Every line, the last one included, ends with CRLF.
    return Join(lines);
}
