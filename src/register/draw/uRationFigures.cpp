/*
 * Turns a horse and its ration into the figures the horse window shows. ComputeRationFigures walks
 * the user's graphing list, asking the horse for each nutrient's requirement, intake and flag and
 * the ration for each feed's amount. It then adds the dry-matter figures for a weighed horse with
 * feeds. DryMatterFigures derives the per-100-kg values and hands them to DryMatterStatus for the
 * translated status and advice. The coverage percentages are computed on request from the stored
 * requirement and intake.
 */
#include "uRationFigures.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/nutrients/uUserNutrients.h"
#include "register/horse/uHorse.h"

#include <algorithm>
#include <cmath>

namespace {


} // namespace

// Rounded to the nearest whole percent and clamped: intake 3 against requirement 2 gives 150.
// Intake 25 against 2 gives 1250, kept as 1000. A negative intake gives 0.
int TNutrientFigure::ChartPercent() const
{
    if (!HasRequirement())
        return 0;
    const double p = std::round(Intake * 100.0 / Requirement);
    return static_cast<int>(std::clamp(p, 0.0, 1000.0));
}

// The text is not capped at 1000 as ChartPercent is; spaces around the formatted number are
// trimmed.
QString TNutrientFigure::PercentText() const
{
    return HasRequirement() ? FloatToTextNoExponent(2, 0, Intake * 100.0 / Requirement).trimmed() : QString();
}

// The tests run in sequence, and a later test overrides an earlier result. Below 1 the ration is
// too small; from 1 to 1.5, and from 1.5 to m, the texts depend on roughage; any d of m or more
// replaces all of that. So d = 0.8 with m = 0.5 reports too much roughage, not too small a ration.
void DryMatterStatus(double D, double M, bool BelowRoughageMinimum, QString& Status, QString& Advice)
{
    // Both outputs start empty. A NaN d matches no branch and leaves them empty.
    Status.clear();
    Advice.clear();
    if (D < 1) {
        Status = T("DMControl_TooSmallRationTxt") + u'.';
        Advice = T("DMControl_GiveMoreFeedTxt") + u'!';
    }
    if (D >= 1 && D < 1.5) {
        if (BelowRoughageMinimum) {
            Status = T("DMControl_DMOKTxt") + QStringLiteral(". ") + T("DMControl_TooLittleRoughageTxt") + u'.';
            Advice = T("DMControl_GiveMoreRoughageTxt") + u'!';
        } else {
            Status = T("DMControl_DM_RoughageOKTxt") + u'.';
            Advice = T("DMControl_AdjustNutrientsTxt") + u'.';
        }
    }
    if (D >= 1.5 && D < M) {
        if (BelowRoughageMinimum) {
            Status = T("DMControl_DMOKTxt") + QStringLiteral(". ") + T("DMControl_TooLittleRoughageTxt") + u'.';
            Advice = T("DMControl_GiveMoreRoughageTxt") + QStringLiteral(". ") + T("DMControl_ReduceConcentrateTxt") +
                     u'.';
        } else {
            Status = T("DMControl_InOptimalRangeTxt") + u'.';
            Advice = T("DMControl_AdjustNutrientsTxt") + u'.';
        }
    }
    // Above m the texts name too much roughage; exactly at m they name too much dry matter with
    // roughage in order.
    if (D >= M && D > M) {
        Status = T("DMControl_TooMuchRoughageTxt") + u'.';
        Advice = T("DMControl_GiveLessFeedTxt") + QStringLiteral(". ") + T("DMControl_AdjustNutrientsTxt") + u'.';
    } else if (D >= M) {
        Status = T("DMControl_TooMuchDMTxt") + QStringLiteral(". ") + T("DMControl_RoughageOKTxt") + u'.';
        Advice = T("DMControl_ReduceConcentrateTxt") + QStringLiteral("! ") + T("DMControl_AdjustNutrientsTxt") + u'.';
    }
}

// A body weight that is zero, negative or NaN leaves the figures not shown, with every value at 0.
// Otherwise 10 kg of dry matter for 500 kg of body weight gives D = 2.0 kg per 100 kg. R stays in
// kilograms and is compared with the total dry matter, not with D.
TDryMatterFigures DryMatterFigures(double KiloDM, double LastBW, double MaxDMIntake, double MinRoughageDMIntake)
{
    TDryMatterFigures f;
    if (!(LastBW > 0))
        return f;
    f.Shown = true;
    f.KiloDM = KiloDM;
    f.D = KiloDM * 100.0 / LastBW;
    f.M = MaxDMIntake * 100.0 / LastBW;
    f.R = MinRoughageDMIntake;
    f.Intake = T("IntakeTxt") + QStringLiteral(": ") + FloatToTextNoExponent(4, 2, f.D).trimmed() +
               QStringLiteral(" kg/100 kg ") + TranslateTextLowerFirst(QStringLiteral("BodyWeightTxt")) +
               QStringLiteral(" (") + FloatToTextNoExponent(15, 2, KiloDM).trimmed() + QStringLiteral(" kg ") +
               TranslateTextLowerFirst(QStringLiteral("TotalTxt")) + u')';
    DryMatterStatus(f.D, f.M, KiloDM < f.R, f.Status, f.Advice);
    return f;
}

// Returns the first match. The pointer points into Nutrients and holds only while that list is
// unchanged.
const TNutrientFigure* TRationFigures::Find(const QString& Nutrient) const
{
    for (const TNutrientFigure& f : Nutrients)
        if (f.Nutrient == Nutrient)
            return &f;
    return nullptr;
}

// Without user settings the list is empty, and ComputeRationFigures then yields no nutrient
// figures.
QStringList GraphedNutrientList()
{
    QStringList nutrients;
    if (GUserSettings())
        GUserSettings()->UserNutrients().GetSelectedNutrientGraphingList(nutrients);
    return nutrients;
}

TRationFigures ComputeRationFigures(THorse& Horse)
{
    TRationFigures figures;
    // Without a feed list the figures stay empty and the dry-matter gauge is not shown.
    if (!Horse.FeedList)
        return figures;
    const TFeedList& ration = *Horse.FeedList;
    ration.GetFeedIDsTypeSortedAsIDList(figures.FeedIDs);
    const TNutrientOrganizer* organizer = GNutrientOrganizer().get();
    for (const QString& nutrient : GraphedNutrientList()) {
        TNutrientFigure f;
        f.Nutrient = nutrient;
        f.DisplayName = organizer ? organizer->GetName(nutrient) : nutrient;
        f.Unit = organizer ? organizer->GetUnit(nutrient) : QString();
        f.Requirement = Horse.GetRequirement(nutrient);
        f.Intake = Horse.GetIntake(nutrient);
        f.Flag = Horse.GetFlag(nutrient, f.Requirement);
        f.ChartFlag = f.Flag;
        // Only the chart flag is relaxed; Flag keeps the horse's own red.
        if (f.Flag == fcRed && (nutrient == QLatin1String("Cobalt") || nutrient == QLatin1String("Vitamin_B12")))
            f.ChartFlag = Horse.GetFlagCobaltB12Combined(nutrient) ? fcGreen : fcRed;
        // Contributions line up index by index with FeedIDs, one amount per feed.
        f.Contributions.reserve(figures.FeedIDs.size());
        for (int id : figures.FeedIDs)
            f.Contributions.append(ration.FeedNutrientAmount(id, nutrient));
        figures.Nutrients.append(f);
    }
    // The intake limits are asked only of a weighed horse: asking them of one without a
    // weight would register the breed's weight as its first.
    const double lastBW = Horse.BodyWeights.Count() > 0 ? Horse.GetLastBW() : 0.0;
    // An empty ration leaves DryMatter at its defaults, not shown.
    if (ration.Count() > 0 && lastBW > 0)
        figures.DryMatter =
            DryMatterFigures(ration.TotalKiloDM(), lastBW, Horse.MaxDMIntake(), Horse.MinRoughageDMIntake());
    return figures;
}
