// Intake capacity: maximum and minimum dry matter, the NRC 2007 estimate, pasture intake,
// and the verdict on the ration's starch, sugar and fibre.
#include "register/horse/uHorse.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <cmath>

namespace {

// Whole days from the birth date to the clock's today. An invalid birth date counts as 0 days, so
// MaxDMIntake puts such a young horse in its youngest band.
int AgeInDaysToday(const QDate& birthDate)
{
    return birthDate.isValid() ? int(birthDate.daysTo(ClockToday())) : 0;
}

} // namespace

double THorse::MaxDMIntake()
{
    double percent = 2.5;
    if (IsGrazing) {
        percent = Data.AnimalCategory == acLactating ? 3.5 : 2.5;
    } else {
        switch (Data.AnimalCategory) {
        case acYoung: {
            const int days = AgeInDaysToday(Data.BirthDate);
            // Bands by age in days: under 305 gives 3.5%, 305 to 548 gives 3.0%, and older gives
            // 2.5%.
            percent = days < 305 ? 3.5 : (days < 549 ? 3.0 : 2.5);
            break;
        }
        case acLactating: percent = 3.0; break;
        case acTraining: percent = Data.WorkIntensity == wiIntense ? 3.0 : 2.5; break;
        case acMaintenance:
        case acPregnant:
        case acBreedingMale: percent = 2.5; break;
        }
    }
    return BodyWeightNow() * percent / 100;
}

// Minimum roughage as a fraction of weight. The base is 1%. A young horse in any training gets
// 1.06%; an untrained one gets 1.46% under 366 days and 1.2% after. Example: an untrained 250 kg
// young horse aged 200 days gives 0.0146 * 250 = 3.65.
double THorse::MinRoughageDMIntake()
{
    double rate = 0.01;
    if (Data.AnimalCategory == acYoung) {
        if (Data.YoungHorseWorkIntensity != wiYoungZeroTraining)
            rate = 0.0106;
        else
            rate = AgeInDaysToday(Data.BirthDate) < 366 ? 0.0146 : 0.012;
    }
    double basis = BodyWeightNow();
    // When the current weight is not positive, an adult falls back to its expected adult weight
    // and a young horse to its theoretical weight for today.
    if (!(basis > 0))
        basis = IsAdult() ? Data.ExpectedAdultWeight : TheoreticalBodyWeight(DateToDelphiSerial(ClockToday()));
    return rate * basis;
}

// NRC 2007 estimate from GetLastBW rather than BodyWeightNow. For a training horse, light work
// gives 2%, moderate 2.25%, and any other intensity 2.5%.
double THorse::DMIntake_NRC2007() const
{
    double rate = 0.02;
    switch (Data.AnimalCategory) {
    case acTraining:
        rate = Data.WorkIntensity == wiLigth ? 0.02 : (Data.WorkIntensity == wiModerate ? 0.0225 : 0.025);
        break;
    case acYoung:
    case acLactating: rate = 0.025; break;
    case acMaintenance:
    case acPregnant:
    case acBreedingMale: rate = 0.02; break;
    }
    return GetLastBW() * rate;
}

// Base rate is 0.2% of body weight per hour, times the user's quality factor. Example: 500 kg,
// factor 1, 12 hours gives 500 * (4 * 0.001 + 0.016) = 10 when not lactating, and 500 * 0.002 * 12
// = 12 when lactating.
double THorse::PastureDMIntake()
{
    const double h = EffectivePastureHours(Data.HoursOnPasture);
    const double q = Data.UserDefPastureQualityFactor;
    const double bw = BodyWeightNow();
    // Past 8 hours a horse that is not lactating takes the hourly rate at half, while a lactating
    // one keeps the full rate for every hour.
    if (Data.AnimalCategory != acLactating && h > 8)
        return bw * q * ((h - 8) * 0.002 / 2 + 0.002 * 8);
    return bw * 0.002 * q * h;
}

void THorse::SetIntakeEvaluationText(const QString& Nutrient, QString& Text, QColor& TextColor)
{
    const double bw = BodyWeightNow();
    // A young horse without an expected adult weight has no weight to judge by.
    if (!(bw > 0))
        return;
    // Intake per kg of current body weight. A non-finite or non-positive value leaves Text and
    // TextColor exactly as the caller passed them.
    const double x = GetIntake(Nutrient) / bw;
    if (!std::isfinite(x) || x <= 0)
        return;
    // Cleared before the nutrient is checked, so a name other than Starch, Sugar or Fibre ends
    // with empty black text.
    Text.clear();
    TextColor = QColor(Qt::black);
    double upper = 0.0;
    if (Nutrient == QLatin1String("Starch"))
        upper = 2.0;
    else if (Nutrient == QLatin1String("Sugar"))
        upper = 2.5;
    else if (Nutrient == QLatin1String("Fibre")) {
        // Fibre is never graded; it always reads OK in black.
        Text = TranslateText(QStringLiteral("IntakeTxt")) + QStringLiteral(" OK");
        return;
    } else {
        return;
    }
    // Below 1.5 is low (black), below the nutrient's upper bound is green, and at or above it is
    // red with the disease-risk note. Example: starch at 1.8 is green, and at 2.0 it is red.
    if (x < 1.5) {
        Text = TranslateText(QStringLiteral("IntakeOKLowTxt"));
    } else if (x < upper) {
        Text = TranslateText(QStringLiteral("IntakeOKHighTxt"));
        TextColor = QColor(0, 128, 0);
    } else {
        Text = TranslateText(QStringLiteral("IntakeTooHighTxt")) + QStringLiteral(". ")
               + TranslateText(QStringLiteral("IncreasedDiseaseRiskTxt"));
        TextColor = QColor(255, 0, 0);
    }
}
