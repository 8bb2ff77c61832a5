// Phrases and line lists that describe a horse: age, sex, breed, training, the window's
// information panels, the status lines and the ration's energy and protein supply.
#include "register/horse/uHorse.h"

#include "foundation/text/ComRut.h"
#include "nutrition/feeds/Feed.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/settings/PreferencesObj.h"
#include "register/breeds/uBreed.h"
#include "nutrition/feedlists/uFeedList.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QLocale>

#include <cmath>

namespace {

QString Trimmed(const QString& S) { return S.trimmed(); }

QString CategoryName(TAnimalCategory Category) { return AnimalCategoryName(Category); }

QString NameValue(const QString& Caption, const QString& Value) { return Caption + QLatin1Char('=') + Value; }

int DaysSinceBirth(const QDate& BirthDate)
{
    return BirthDate.isValid() ? int(BirthDate.daysTo(ClockToday())) : 0;
}

// "7. Month, -  213 days"
QString MonthsAndDays(const THorse& Horse)
{
    return QString::number(Horse.YoungHorseAgeInMonths()) + QStringLiteral(". ") + T("MonthTxt") + QStringLiteral(", - ")
           + FloatToFixedRightAligned(3, 0, double(DaysSinceBirth(Horse.Data.BirthDate))) + QLatin1Char(' ')
           + LowerFirst(T("DaysTxt"));
}

QString TheoreticalWeightText(double Weight)
{
    return Trimmed(FloatToFixedRightAligned(4, 0, Weight)) + QStringLiteral(" kg") + QStringLiteral(" (")
           + T("TheoreticalTxt") + QLatin1Char(')');
}

bool TextsActiveGroup(TAnimalCategory Category)
{
    return Category == acMaintenance || Category == acPregnant || Category == acLactating
           || Category == acBreedingMale;
}

} // namespace

QString THorse::AgeDescription() const
{
    if (IsAdult())
        return QString::number(AdultAgeInYears(Data.BirthDate)) + QLatin1Char(' ') + T("YearsTxt");
    if (YoungHorseAgeInMonths() < 25)
        return MonthsAndDays(*this);
    return QString::number(AdultAgeInYears(Data.BirthDate)) + QLatin1Char(' ') + T("YearsTxt");
}

QString THorse::SexDescription() const
{
    // The pregnant and the lactating category names name the mare already.
    if (Data.AnimalCategory == acPregnant || Data.AnimalCategory == acLactating)
        return CategoryName(Data.AnimalCategory);
    return SexName(Data.Sex);
}

QString THorse::BloodTypeDescription() const { return BloodTypeName(BloodType()); }

QString THorse::BloodTypeText() const { return BloodTypeName(BloodType()); }

QString THorse::BreedInfo() const
{
    const QString name = DisplayBreedName(TPreferences::ActiveCountry());
    return name.isEmpty() ? T("UnknownTxt") : name;
}

QString THorse::BreedText() const
{
    if (!GetBreed())
        return T("UnknownTxt");
    return DisplayBreedName(TPreferences::ActiveCountry());
}

QString THorse::AdultOrYoungText() const { return IsAdult() ? T("AdultTxt") : CategoryName(acYoung); }

QString THorse::AdultTrainingInfo() const
{
    const double f = Data.UserDefWorkFactor;
    if (f == 0)
        return QString();
    return T("WorkIntensityTxt") + QStringLiteral(": ") + WorkIntensityNameOrMinimal(Data.WorkIntensity, f)
           + QStringLiteral(" (") + FloatToFixedRightAligned(4, 2, f + 1) + QLatin1Char('*')
           + CategoryName(acMaintenance) + QLatin1Char(')');
}

QString THorse::AdultTrainingDescription() const
{
    const double f = Data.UserDefWorkFactor;
    if (f == 0)
        return QString();
    return WorkIntensityNameOrMinimal(Data.WorkIntensity, f) + QStringLiteral(" (") + FloatToFixedRightAligned(4, 2, f + 1)
           + QStringLiteral(" * ") + CategoryName(acMaintenance) + QLatin1Char(')');
}

QString THorse::BodyWeightCorrectionText() const
{
    const double f = Data.UserDefMaintenanceEnergyFactor;
    const bool fattening = f >= 0;
    return T("BodyWeightCorrectionTxt") + QLatin1Char('=') + (fattening ? QStringLiteral("+") : QString())
           + FloatToTextNoExponent(2, 0, f * 100) + QStringLiteral("% ")
           + (fattening ? T("HorseFatteningTxt") : T("HorseSlimmingTxt"));
}

QString THorse::ActiveHorseEnergyText() const
{
    return T("ActiveHorseTxt") + QStringLiteral(", ") + LowerFirst(T("IncreasedEnergyRequirement10pctTxt"));
}

QString THorse::GrazingInfo() const
{
    return QString::number(Data.HoursOnPasture) + QLatin1Char(' ') + T("HoursOnPastureTxt");
}

QString THorse::HorseTypeInfo() const
{
    return T("BloodTypeTxt") + QLatin1Char(' ') + BloodTypeDescription() + QStringLiteral(". ") + T("SexTxt")
           + QLatin1Char(' ') + SexDescription() + QStringLiteral(". ") + T("CategoryTxt") + QLatin1Char(' ')
           + CategoryName(Data.AnimalCategory);
}

void THorse::GetStaticInformation(QStringList& sl) const
{
    if (!HorseOwner.isEmpty())
        sl << NameValue(T("HorseOwnerTxt"), HorseOwner);
    sl << NameValue(T("BirthDateTxt"), ShownDateText(Data.BirthDate));
    sl << NameValue(T("AgeTxt"), AgeDescription());
    sl << NameValue(T("SexTxt"), SexDescription());
    sl << NameValue(T("BloodTypeTxt"), BloodTypeDescription());
    sl << NameValue(T("BreedTxt"), BreedInfo());
}

void THorse::GetDynamicInformation(QStringList& sl)
{
    const TAnimalCategory category = Data.AnimalCategory;
    sl << NameValue(T("CategoryTxt"), CategoryName(category));

    // An adult without weights gets its made-up weight; a young horse's is only shown.
    if (IsAdult() && BodyWeights.Count() == 0)
        AddMadeUpBodyWeight(DateToDelphiSerial(ClockToday()));
    const TWeight* registered = LastRegisteredBodyWeight();
    if (IsAdult()) {
        const TWeight* last = BodyWeights.GetLast();
        if (last && last->WeightRegistration == 1) {
            sl << NameValue(T("BodyWeightTxt"), last->DateKgText());
        } else {
            sl << NameValue(T("BodyWeightTxt"), TheoreticalWeightText(last ? last->Weight : 0.0));
            if (registered)
                sl << NameValue(T("BWLastRegisteredTxt"), registered->DateKgText());
        }
    } else {
        const double birth = DateToDelphiSerial(Data.BirthDate);
        if (registered && registered->Date > birth) {
            sl << NameValue(T("BWLastRegisteredTxt"), registered->DateKgText());
            if (DelphiSerialToDate(registered->Date) != ClockToday())
                sl << NameValue(T("BodyWeightTxt"), TheoreticalWeightText(GetLastBW()));
        } else {
            sl << NameValue(T("BodyWeightTxt"), TheoreticalWeightText(GetLastBW()));
        }
    }

    if (Data.UserDefMaintenanceEnergyFactor != 0)
        sl << BodyWeightCorrectionText();

    if (category == acYoung) {
        QString training = YoungHorseWorkIntensityName(Data.YoungHorseWorkIntensity);
        if (Data.YoungHorseWorkIntensity == wiYoungZeroTraining && IsActiveHorse())
            training += QStringLiteral(", ") + LowerFirst(T("ActiveHorseTxt"));
        sl << NameValue(T("TrainingTxt"), training);
        const double gain = Data.UserDefWeightGain;
        QString value = Trimmed(FloatToFixedRightAligned(5, 2, gain)) + QLatin1Char(' ') + T("KgPerDayTxt");
        if (Data.YoungHorseWeightGainRate == wgAdvanced) {
            const double theoretical = TheoreticalGain(DateToDelphiSerial(ClockToday()));
            // Past the growth curve the theoretical gain is 0: no percentage then.
            if (theoretical > 0 && std::isfinite(gain / theoretical))
                value += QStringLiteral(". (") + FloatToTextNoExponent(3, 0, gain / theoretical * 100) + QStringLiteral("% ")
                         + T("TheoreticalTxt") + QLatin1Char(')');
            else
                value += QStringLiteral(".");
        } else {
            value += QStringLiteral(". (") + T("TheoreticalTxt") + QLatin1Char(')');
            if (Data.YoungHorseWeightGainRate == wgFast)
                value += QStringLiteral(". ") + T("NutrientsTxt") + QLatin1Char(' ') + LowerFirst(T("IncreasedTxt"));
        }
        sl << NameValue(T("GainTxt"), value);
    }

    if (category == acPregnant) {
        sl << T("MatingDateTxt") + QLatin1Char('=') + ShownDateText(Data.MatingDate) + QStringLiteral(", ")
                  + T("PregnancyMonthTxt") + QLatin1Char(' ') + QString::number(PregnancyMonth());
        sl << T("DaysToFoalingTxt") + QLatin1Char('=') + QString::number(DaysToFoaling()) + QStringLiteral(",  ")
                  + T("DateTxt") + QLatin1Char(' ') + ShownDateText(Data.MatingDate.addDays(Data.GestationLength));
    }

    if (category == acLactating) {
        sl << T("ParturitionDateTxt") + QLatin1Char('=') + LongDateText(Data.PartusDate);
        const QDate earliest = EarliestRematingDate(Data.PartusDate);
        if (Data.MatingDate.isValid() && earliest <= Data.MatingDate)
            sl << T("MatingDateTxt") + QLatin1Char('=') + LongDateText(Data.MatingDate);
        else
            sl << NameValue(T("NewMatingTxt"), T("MissingTxt"));
    }

    if ((category == acTraining || category == acPregnant) && Data.UserDefWorkFactor > 0 && !IsActiveHorse())
        sl << NameValue(T("WorkIntensityTxt"), AdultTrainingDescription());

    if (category == acBreedingMale)
        sl << T("InServiceTxt") + QLatin1Char('=') + LongDateText(Data.BreedingPeriodStartDate) + QStringLiteral(" - ")
                  + LongDateText(Data.BreedingPeriodEndDate);

    if (TextsActiveGroup(category) && IsActiveHorse())
        sl << NameValue(T("ActiveHorseTxt"), T("IncreasedEnergyRequirement10pctTxt"));

    if (IsGrazing)
        sl << T("GrazingTxt") + QLatin1Char('=') + QString::number(Data.HoursOnPasture) + QLatin1Char(' ') + T("HoursTxt");

    if (HasQuarantine())
        sl << NameValue(T("QuarantineTxt"), ShownDateText(TreatmentList.HorseOKToStartDate()));
}

void THorse::GetHorseDescriptions(QStringList& sl, bool UpdateCurrentInfo)
{
    const TAnimalCategory category = Data.AnimalCategory;
    sl << T("HorseInfoTxt") + QStringLiteral(" \"") + FHorseName + QStringLiteral("\" - ") + LongDateText(ClockToday());
    sl << BreedInfo();
    sl << SexDescription();
    const QString years = QString::number(AdultAgeInYears(Data.BirthDate)) + QLatin1Char(' ') + T("YearTxt");
    if (category == acYoung) {
        const QString age = YoungHorseAgeInMonths() < 25 ? MonthsAndDays(*this) : years;
        if (!UpdateCurrentInfo)
            sl << T("BornTxt") + QLatin1Char(' ') + LongDateText(Data.BirthDate) + QStringLiteral(" (") + age + QLatin1Char(')');
        QString training = YoungHorseWorkIntensityName(Data.YoungHorseWorkIntensity) + QLatin1Char(' ') + T("TrainingTxt");
        if (Data.YoungHorseWorkIntensity == wiYoungZeroTraining && IsActiveHorse())
            training += QStringLiteral(", ") + LowerFirst(T("ActiveHorseTxt"));
        sl << training;
    } else if (!UpdateCurrentInfo) {
        sl << T("BornTxt") + QStringLiteral(": ") + ShownDateText(Data.BirthDate) + QStringLiteral(" (") + years + QLatin1Char(')');
    }
    sl << T("BodyWeightTxt") + QStringLiteral(" kg: ") + FloatToFixedRightAligned(4, 0, GetLastBW());
    if (category == acYoung) {
        if (Data.YoungHorseWeightGainRate == wgFast)
            sl << T("RapidRaisingRegimeTxt");
        sl << T("GainTxt") + FloatToFixedRightAligned(5, 2, Data.UserDefWeightGain) + QLatin1Char(' ') + T("KgPerDayTxt");
    }
    if (category == acPregnant)
        sl << T("MatingDateTxt") + QLatin1Char(' ') + LongDateText(Data.MatingDate);
    if (category == acLactating) {
        sl << T("ParturitionDateTxt") + QLatin1Char(' ') + LongDateText(Data.PartusDate);
        if (Data.MatingDate.isValid() && Data.MatingDate > Data.PartusDate)
            sl << T("MatingDateTxt") + QLatin1Char(' ') + LongDateText(Data.MatingDate);
    }
    if ((category == acTraining || category == acPregnant) && Data.UserDefWorkFactor > 0 && !IsActiveHorse())
        sl << AdultTrainingInfo();
    if (Data.UserDefMaintenanceEnergyFactor != 0)
        sl << BodyWeightCorrectionText().replace(QLatin1Char('='), QStringLiteral(" : "));
    if (TextsActiveGroup(category) && IsActiveHorse())
        sl << T("IncreasedEnergyRequirement10pctTxt");
    if (IsGrazing)
        sl << GrazingInfo();
}

void THorse::GetHorseFeedingInfo(QStringList& sl)
{
    if (!FeedList || FeedList->Count() == 0)
        return;
    sl << T("RationTxt") + QLatin1Char(' ') + LongDateText(FeedList->LastUpdated().date());
    QList<int> ids;
    FeedList->GetFeedIDsTypeSortedAsIDList(ids);
    for (int id : ids) {
        const std::shared_ptr<TFeed> feed = FeedList->GetFeed(id);
        sl << FloatToFixedRightAligned(8, 3, FeedList->GetKilo(id)) + QStringLiteral(" kg  ")
                  + (feed ? feed->FeedName() : QString());
    }
    sl << QString();
    sl << T("EnergyAndProteinSupplyTxt") + QLatin1Char(':');
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    for (const QString& nutrient : {QStringLiteral("Energy"), QStringLiteral("Protein")}) {
        const double requirement = GetRequirement(nutrient);
        if (!(requirement > 0)) {
            sl << QString();
            continue;
        }
        const double intake = GetIntake(nutrient);
        const QString name = organizer ? organizer->GetName(nutrient) : nutrient;
        const QString value = organizer ? organizer->NutrientValueString(nutrient, intake) : FloatToTextNoExponent(8, 2, intake);
        const QString unit = organizer ? organizer->GetUnit(nutrient) : QString();
        sl << name + QLatin1Char(' ') + value + QLatin1Char(' ') + unit + QStringLiteral(" (")
                  + Trimmed(FloatToFixedRightAligned(4, 0, intake * 100 / requirement)) + QStringLiteral("%)");
    }
}

void THorse::StatusInfo(QStringList& sl) const
{
    sl << CategoryName(Data.AnimalCategory);
    switch (Data.AnimalCategory) {
    case acYoung:
        sl << T("BornTxt") + QLatin1Char(' ') + ShownDateText(Data.BirthDate) + QStringLiteral(", ") + T("GainTxt")
                  + QLatin1Char(' ') + FloatToTextNoExponent(4, 2, Data.UserDefWeightGain) + QLatin1Char(' ')
                  + T("KgPerDayTxt");
        sl << T("AdultWeightExpectedTxt") + QLatin1Char(' ') + FloatToTextNoExponent(4, 0, Data.ExpectedAdultWeight)
                  + QStringLiteral("kg");
        break;
    case acTraining: sl << AdultTrainingInfo(); break;
    case acPregnant:
        sl << QString::number(PregnancyMonth()) + QLatin1Char(' ') + T("MonthTxt") + QLatin1Char(' ') + AdultTrainingInfo();
        break;
    case acLactating: sl << QString::number(LactationMonth()) + QStringLiteral(". ") + T("MonthTxt"); break;
    default: break;
    }
}
