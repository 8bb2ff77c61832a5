// Ages, pregnancy and lactation periods, body-weight estimates and growth curves.
#include "register/horse/uHorse.h"

#include "foundation/text/ComRut.h"
#include "foundation/core/LynvaleClock.h"
#include "register/breeds/uBreed.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double DaysPerMonth = 30.4375;

double TodaySerial() { return DateToDelphiSerial(ClockToday()); }
double NowSerial() { return DateTimeToDelphiSerial(ClockNow()); }
double Serial(const QDate& d) { return DateToDelphiSerial(d); }

bool UnderNrc2007()
{
    const auto& setup = GUserRequirementSetup();
    return !setup || setup->RequirementType() == rtnrc2007;
}

// Trunc to int without undefined behaviour on huge values.
int TruncInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -2147483647.0, 2147483647.0));
}

int NearestInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(std::nearbyint(v), -2147483647.0, 2147483647.0));
}
} // namespace

int AdultAgeInYears(const QDate& BirthDate) { return ClockToday().year() - BirthDate.year(); }
QDate ThreeYearsAgo() { return ClockToday().addDays(-1095); }

bool IsBirthDateOfAdultInvalid(const QDateTime& D)
{
    return D.date() <= ThreeYearsAgo() || D >= ClockNow();
}

bool IsLaterThanThreeYearsAgo(const QDate& D) { return D > ThreeYearsAgo(); }

bool IsImplausibleRecentDate(const QDateTime& D)
{
    const QDateTime now = ClockNow();
    return D > now.addDays(1) || D < now.addDays(-375);
}

bool IsImplausibleDate(const QDateTime& D)
{
    const QDateTime now = ClockNow();
    return D > now.addDays(1) || D < now.addDays(-500);
}

bool IsNotLaterThanWeekAfter(const QDate& A, const QDate& B) { return Serial(A) <= Serial(B) + 7; }
QDate EarliestRematingDate(const QDate& PartusDate) { return PartusDate.addDays(8); }

bool IsEmptyOrReversedPeriod(const QDate& Start, const QDate& End)
{
    return Serial(Start) > Serial(End) || (!Start.isValid() && !End.isValid());
}

bool TodayInPeriod(const QDate& Start, const QDate& End)
{
    const double today = TodaySerial();
    return Serial(Start) <= today && today < Serial(End);
}

double TheoreticalBodyWeightCurve(double D, double B, double A)
{
    const double d = D - B;
    if (UnderNrc2007())
        return ((1 - std::exp(-0.0772 * d / 30.4)) * 90.3 + 9.7) * A / 100;
    return (1 - std::exp(-0.0027 * d)) * 0.92 * A + 0.1 * A;
}

double TheoreticalGainCurve(double D, double B, double A)
{
    const double d = D - B;
    if (UnderNrc2007())
        return A * 6.971 * std::exp(-0.0772 * d / 30.4) / 3040;
    return std::exp(-0.0027 * d) * 0.92 * A * 0.0027;
}

double YoungHorseTheoreticalGain(const THorse& Horse, double D)
{
    if (Horse.IsAdult())
        return 0.0;
    return TheoreticalGainCurve(D, Serial(Horse.Data.BirthDate), Horse.GrowthAdultWeight());
}

double BreedAdultWeightForSex(const TBreed* Breed, TSex Sex)
{
    const double weight = !Breed ? 0.0 : Sex == seMale ? Breed->MaleWeight : Breed->FemaleWeight;
    // A breed without the weight (one read with an unreadable weight) counts as none.
    return weight > 0 ? weight : 500.0;
}

int THorse::YoungHorseAgeInMonths() const { return TruncInt((TodaySerial() - Serial(Data.BirthDate)) / DaysPerMonth) + 1; }
int THorse::AgeInDays() const { return std::max(1, TruncInt(TodaySerial() - Serial(Data.BirthDate))); }
int THorse::PregnancyMonth() const { return TruncInt((TodaySerial() - Serial(Data.MatingDate)) / DaysPerMonth) + 1; }
int THorse::LactationMonth() const { return TruncInt((TodaySerial() - Serial(Data.PartusDate)) / DaysPerMonth) + 1; }

int THorse::DaysPregnant() const
{
    if (Data.AnimalCategory != acPregnant)
        return -1;
    return std::max(1, NearestInt(TodaySerial() - Serial(Data.MatingDate)));
}

int THorse::DaysInlactation() const
{
    if (Data.AnimalCategory != acLactating)
        return -1;
    return std::max(1, NearestInt(TodaySerial() - Serial(Data.PartusDate)));
}

int THorse::DaysToFoaling() const
{
    if (Data.AnimalCategory != acPregnant)
        return -1;
    return NearestInt(Serial(Data.MatingDate) + Data.GestationLength - TodaySerial());
}

QDate THorse::ExpectedPartusDate() const { return Data.MatingDate.addDays(Data.GestationLength); }

double THorse::GetLastBW() const
{
    // Without weights the made-up weight of today: a horse never weighs 0 kg in a formula.
    const TWeight* last = BodyWeights.GetLast();
    return last ? last->Weight : MadeUpBodyWeight(TodaySerial());
}

double THorse::BodyWeightNow()
{
    if (!IsAdult())
        return TheoreticalBodyWeight(TodaySerial());
    if (BodyWeights.Count() == 0)
        AddMadeUpBodyWeight(TodaySerial());
    return GetLastBW();
}

double THorse::BirthWeight() const
{
    const double share = UnderNrc2007() ? 0.097 : 0.1;
    // A young horse's is its growth curve's at birth.
    if (!IsAdult())
        return share * GrowthAdultWeight();
    const double a = Data.ExpectedAdultWeight;
    if (a != 0)
        return share * a;
    return 0.1 * GetLastBW();
}

double THorse::GrowthAdultWeight() const
{
    const double a = Data.ExpectedAdultWeight;
    return a > 0 && std::isfinite(a) ? a : BreedAdultWeight();
}

double THorse::MadeUpBodyWeight(double Date, bool Adult) const
{
    if (Adult)
        return BreedAdultWeight();
    return TheoreticalBodyWeightCurve(Date, Serial(Data.BirthDate), GrowthAdultWeight());
}

void THorse::AddMadeUpBodyWeight(double Date, bool Adult) { BodyWeights.AddMadeUp(Date, MadeUpBodyWeight(Date, Adult)); }

void THorse::RenewMadeUpBodyWeights()
{
    for (int i = 0; i < BodyWeights.Count(); ++i)
        if (TWeight* w = BodyWeights.GetWeight(i); w->MadeUp)
            w->Weight = MadeUpBodyWeight(w->Date);
}

double THorse::TheoreticalBodyWeight(double ActualDate) const
{
    if (IsAdult())
        return GetLastBW();
    return MadeUpBodyWeight(ActualDate);
}

double THorse::TheoreticalBodyWeightAt(double ActualDate) const { return TheoreticalBodyWeight(ActualDate); }

double THorse::TheoreticalGain(double ActualDate) const { return YoungHorseTheoreticalGain(*this, ActualDate); }

double THorse::CalculateBodyWeight() const
{
    return YoungHorseEstimateAtDate(Data.AnimalCategory, BloodType(), NearestInt(Data.ChestGirth), Data.BirthDate,
                                    Data.BodyConditionFactor);
}

int THorse::CalculateChestGirth(double BW)
{
    const double saved = Data.ChestGirth;
    int g = 65;
    for (; g < 360; ++g) {
        Data.ChestGirth = g;
        if (CalculateBodyWeight() > BW)
            break;
    }
    Data.ChestGirth = saved;
    return std::min(g, 359) - 1;
}

void THorse::SetInitialBodyweights(TAnimalCategory Category, const TBreed* Breed, TSex Sex)
{
    BodyWeights.Clear();
    if (Category != acYoung)
        BodyWeights.AddMadeUp(NowSerial(), BreedAdultWeightForSex(Breed, Sex));
    else
        InitializeYoungHorseBodyWeights();
}

void THorse::InitializeYoungHorseBodyWeights()
{
    const TBreed* breed = GetBreed();
    if (!(Data.ExpectedAdultWeight > 0) || Data.ExpectedAdultWeight > 1600)
        Data.ExpectedAdultWeight = BreedAdultWeightForSex(breed, Data.Sex);
    // A tenth of the breed's weight for the sex: a gelding's comes from the mare's.
    BodyWeights.Add(Serial(Data.BirthDate), 0.1 * BreedAdultWeightForSex(breed, Data.Sex), 1);
    AddMadeUpBodyWeight(NowSerial(), false);
}

double THorse::BloodTypeSexMaintenanceFactor() const
{
    const bool male = Data.Sex == seMale;
    switch (BloodType()) {
    case btWarmBlood: return male ? 0.15 : 0.05;
    case btFullBlood: return male ? 0.2 : 0.1;
    default: return male ? 0.1 : 0.0;
    }
}
