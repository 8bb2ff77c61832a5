// The compliance colour of a ration's nutrient against the horse's requirement.
#include "register/horse/uHorse.h"

#include "nutrition/common/FeedConst.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/requirements/uRequirementCompliance.h"
#include "nutrition/requirements/uUserRequirementSetup.h"

#include <algorithm>
#include <cmath>

namespace {

double SaneFactor(double Factor) { return std::isfinite(Factor) && Factor > 0 ? Factor : 1.0; }

// An intake equal to a bound is within it; the bounds are products (20 x 1.15 is
// 22.999999999999996), so equality is taken to a billionth.
bool Below(double Intake, double Bound) { return Intake < Bound - 1e-9 * std::max(1.0, std::abs(Bound)); }
bool Above(double Intake, double Bound) { return Intake > Bound + 1e-9 * std::max(1.0, std::abs(Bound)); }

} // namespace

TFlag THorse::GetFlag(const QString& Nutrient) { return GetFlag(Nutrient, GetRequirement(Nutrient)); }

TFlag THorse::GetFlag(const QString& Nutrient, double Requirement)
{
    const double r = Requirement;
    double o = 1.0;
    double m = 2.0;
    // The stand-in set of a run without a compliance file counts as no set.
    const auto& compliance = GRequirementComplianceSystem();
    if (compliance && compliance->SystemCount() > 0) {
        if (const T3RequirementComplianceSet* set = compliance->ActiveComplianceSet()) {
            o = SaneFactor(set->OptFactor(Nutrient));
            m = SaneFactor(set->Maxfactor(Nutrient));
        }
    }
    const double p = r / o;
    double low = p * 0.95;
    double high = p * m;
    const double intake = GetIntake(Nutrient);
    const int country = GUserRequirementSetup() ? GUserRequirementSetup()->SelectedRequirementsCountry() : 0;

    if (Nutrient == QLatin1String("Energy")) {
        high = p * 1.15;
    } else if (Nutrient == QLatin1String("Phosphorus")) {
        if (country == 46)
            low = p;
    } else if (Nutrient == QLatin1String("Sodium")) {
        if (Data.AnimalCategory == acTraining && Data.UserDefWorkFactor > 0.25)
            high = p * 3.0;
    } else if (Nutrient == QLatin1String("Selenium")) {
        high = p * 3.5;
    } else if (Nutrient == QLatin1String("Iodine")) {
        if (country == 46) {
            low = p / 2;
            high = p * 1.43;
        }
    } else if (Nutrient == QLatin1String("Vitamin_B12")) {
        low = p / 2;
    } else if (Nutrient == QLatin1String("Vitamin_B6") || Nutrient == QLatin1String("Niacin")
               || Nutrient == QLatin1String("Folic_acid")) {
        low = 0.0;
    }

    TFlag flag = fcGreen;
    if (Below(intake, low))
        flag = fcRed;
    else if (Above(intake, high))
        flag = fcYellow;

    if (Nutrient == QLatin1String("Vitamin_A") && flag != fcRed) {
        const double bucket = FeedList->TotalAmountOfNutrientGivenFromFeedClass(Nutrient, ConcentrateFeedClass)
                              + FeedList->TotalAmountOfNutrientGivenFromFeedClass(Nutrient, VitMinFeedClass);
        flag = Above(bucket, high) ? fcYellow : fcGreen;
    }
    if (Nutrient == QLatin1String("Vitamin_D") && IsGrazing && flag == fcRed)
        flag = fcGreen;
    if (Nutrient == QLatin1String("Iron") && Above(FeedList->GetTrueIron(), high))
        flag = fcYellow;
    return flag;
}

bool THorse::GetFlagCobaltB12Combined(const QString& Nutrient)
{
    if (Nutrient == QLatin1String("Cobalt"))
        return GetFlag(QStringLiteral("Vitamin_B12")) != fcRed;
    if (Nutrient == QLatin1String("Vitamin_B12"))
        return GetFlag(QStringLiteral("Cobalt")) != fcRed;
    return false;
}
