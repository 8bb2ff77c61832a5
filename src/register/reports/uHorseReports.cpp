/*
 * Builds a horse's HTML report pages as strings: the feeding plan, the extended plan, the
 * requirement page, the per-meal intake table, the status block, the consultant message, the short
 * ration page and a one-line ration description. Each function collects HTML lines in a
 * QStringList and joins them with JoinLines. The larger pages are assembled from the smaller table
 * builders in this file, and both FeedAllocationTableAsHTML and RationShortAsHTML use the same
 * feed rows. Per-meal amounts are read only after SetTempMealAllocations has been called on the
 * horse's feed list with its current number of meals. The user preferences, when present, decide
 * whether a percentage column is shown and which consultant name appears.
 */
#include "uHorseReports.h"

#include "foundation/core/LynvaleClock.h"
#include "register/reports/uHorseReportPieces.h"

#include "foundation/translation/Countries.h"
#include "foundation/translation/HorseConst.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/settings/PreferencesObj.h"
#include "register/seams/IProgramWindow.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/core/UserNotifier.h"
#include "foundation/settings/UserPreferences.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"

#include <QTime>

using namespace HorseReportPieces;

namespace {

// The three cell colours PerMealColour chooses from.
const QString KBlack = QStringLiteral("#000000");
const QString KGreen = QStringLiteral("#008000");
const QString KRed = QStringLiteral("#FF0000");

QString RationTitleBar(const THorse& Horse)
{
    // Uses the feed list's last update date, not today, and escapes the horse name for HTML. The
    // horse must have a feed list.
    return HtmlTitleBarRaw(T("RationTxt") + L(" ") + ShortDate(Horse.FeedList->LastUpdated().date()),
                           HtmlEscape(Horse.GetName()));
}

// The rows of feeds, amounts and prices shared by the allocation table and the short page.
void AddFeedRows(const TFeedList& FeedList, QStringList& sl)
{
    // Each row has four cells, matching the header's three-column span plus the price column.
    // Vitamin and mineral mixes are shown in grams with no decimals, so 0.05 kg shows as 50 g.
    // Every other feed is shown in kg with two decimals.
    for (int id : TypeSortedFeedIDs(FeedList)) {
        const TFeedProperties* feed = FeedList.FeedCollectionProperty(id);
        const TFeedInfo* info = FeedList.GetInfo(id);
        sl << L("<tr bgcolor=#FFFFFF>");
        sl << L("<td>") + HtmlEscape(feed->FeedName) + L("</td>");
        sl << L("<td align=\"center\">");
        if (feed->FeedType == vitminmix) {
            sl << FloatToFixedRightAligned(5, 0, info->Kilo() * 1000) + L("</td>");
            sl << L("<td align=\"center\"> g </td>");
        } else {
            sl << FloatToFixedRightAligned(5, 2, info->Kilo()) + L("</td>");
            sl << L("<td align=\"center\"> kg </td>");
        }
        sl << L("<td align=\"center\">") + FloatToFixedRightAligned(6, 2, info->Price()) + L("</td>");
        sl << L("</tr>");
    }
}

bool ShowsPercentage()
{
    const TUserPreferences* preferences = GUserPreferences();
    // Without loaded preferences, the comment column is shown instead of percentages.
    return preferences && preferences->ShowPercentageDeviationInRation();
}

QString ConsultantName()
{
    const TUserPreferences* preferences = GUserPreferences();
    return preferences ? preferences->ConsultantName() : QString();
}

// The meal time of Meal as "hhmm"; a missing entry or one that is no whole number of
// seconds counts as 0.
QString MealTimeText(const THorse& Horse, int Meal)
{
    // Example: the entry "27000" gives "0730". Text that is not a number, a value of 86400 or
    // more, a negative value, or a meal index beyond the list all give "0000".
    int seconds = 0;
    if (Meal < Horse.MealHours.size()) {
        bool ok = false;
        const int value = Horse.MealHours.at(Meal).trimmed().toInt(&ok);
        if (ok && value >= 0 && value < 24 * 3600)
            seconds = value;
    }
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hhmm"));
}

// The further information of the status section.
QString FurtherInfo(THorse& Horse, bool TaMedGrovformelding)
{
    const TAnimalData& data = Horse.Data;
    const QString active = Horse.ActiveHorseEnergyText();
    const QString categoryName = AnimalCategoryName(data.AnimalCategory);
    const bool isActive = Horse.IsActiveHorse();
    QString f;
    // Only the young, training, pregnant and lactating categories start with their own text. Every
    // other category starts empty and can only gain the activity, grazing, energy-factor and
    // roughage parts added below.
    switch (data.AnimalCategory) {
    case acYoung:
        f = T("BirthDateTxt") + L(" ") + ShortDate(data.BirthDate) + L("<br>") +
            YoungHorseWorkIntensityName(data.YoungHorseWorkIntensity) + L("<br>") + T("GainTxt") +
            FloatToFixedRightAligned(7, 2, data.UserDefWeightGain) + L(" kg") + T("PerDayTxt") + L("<br>") +
            T("AdultWeightExpectedTxt") + FloatToFixedRightAligned(5, 0, data.ExpectedAdultWeight) + L(" kg");
        if (data.YoungHorseWeightGainRate == wgFast)
            f += L("<br>") + T("RapidRaisingRegimeTxt");
        // This note is added only for an active young horse with zero training intensity.
        if (data.YoungHorseWorkIntensity == wiYoungZeroTraining && isActive)
            f += L("<br>") + T("IncreasedEnergyRequirement10pctTxt");
        break;
    case acTraining:
        f = Horse.AdultTrainingInfo();
        break;
    case acPregnant:
        f = categoryName + L("  ") + QString::number(Horse.PregnancyMonth()) + L(". ") + T("MonthTxt");
        if (data.UserDefWorkFactor > 0)
            f += isActive ? L("<br>") + active : L(" - ") + Horse.AdultTrainingInfo();
        break;
    case acLactating:
        f = categoryName + L("  ") + QString::number(Horse.LactationMonth()) + L(". ") + T("MonthTxt") + L(".");
        // The current pregnancy month is added only when mating came more than eight days after
        // foaling. With mating nine days after foaling it is shown; with mating five days after,
        // it is not.
        if (data.MatingDate.isValid() && data.PartusDate.isValid() && data.MatingDate > data.PartusDate.addDays(8))
            f += L(" - ") + QString::number(Horse.PregnancyMonth()) + L(" ") + LowerFirst(T("PregnancyMonthTxt"));
        break;
    default:
        break;
    }
    // The activity text is joined directly for maintenance horses and on a new line for lactating
    // mares and breeding males. Pregnant mares already received it above, and the young and
    // training categories never get it here.
    if (isActive) {
        if (data.AnimalCategory == acMaintenance)
            f += active;
        else if (data.AnimalCategory == acLactating || data.AnimalCategory == acBreedingMale)
            f += L("<br>") + active;
    }
    if (Horse.IsGrazing)
        f += L(" - ") + Horse.GrazingInfo();
    // The factor is a fraction with its sign showing the direction. -0.1 reads as slimming 10%,
    // 0.15 as fattening 15%, and 0 adds nothing.
    const double factor = data.UserDefMaintenanceEnergyFactor;
    if (factor < 0)
        f += L("<br>") + T("HorseSlimmingTxt") + L(" ") + FloatToFixedRightAligned(4, 0, -factor * 100) + L("%");
    else if (factor > 0)
        f += L("<br>") + T("HorseFatteningTxt") + L(" ") + FloatToFixedRightAligned(4, 0, factor * 100) + L("%");
    if (TaMedGrovformelding) {
        const double roughage = Horse.FeedList->TotalKiloDMFromFeedClass(RoughageFeedClass);
        // Runs only when the ration holds roughage. The too-high check comes last, so it wins when
        // the roughage is both below the minimum and above the maximum intake. The line break is
        // left out when nothing precedes the message.
        if (roughage > 0) {
            QString message = T("RoughageAmountsOKTxt");
            if (Horse.MinRoughageDMIntake() > roughage)
                message = T("RoughageInsufficientTxt");
            if (Horse.MaxDMIntake() < roughage)
                message = T("RoughageTooHighTxt");
            f += f.isEmpty() ? message : L("<br>") + message;
        }
    }
    return f;
}

// The colour of a per-meal cell (Total false) or of the total cell, by grams per kg
// body weight; black without a body weight.
QString PerMealColour(const QString& Nutrient, double Amount, double BodyWeight, bool Total)
{
    if (BodyWeight <= 0)
        return KBlack;
    const double x = Amount / BodyWeight;
    // Per-meal cells are coloured only for starch. Example at 500 kg body weight: 400 per meal is
    // black (0.8), 600 is green (1.2), and 800 is red (1.6).
    if (!Total) {
        if (Nutrient != QLatin1String("Starch") || x <= 1)
            return KBlack;
        return x <= 1.5 ? KGreen : KRed;
    }
    // The total cell is never green. It turns red for starch above 2 or sugar above 2.5 per kg. At
    // 500 kg, a starch total of 1100 (2.2) is red.
    if ((Nutrient == QLatin1String("Starch") && x > 2) || (Nutrient == QLatin1String("Sugar") && x > 2.5))
        return KRed;
    return KBlack;
}

// One framed requirement table (Align "left" or "right").
void AddRequirementTable(THorse& Horse, const QString& Align, const QStringList& Nutrients, QStringList& sl)
{
    // The outer table's single dark cell, combined with the inner table's one-pixel cell spacing,
    // draws the frame lines. The 47% width lets the left and right tables sit side by side.
    sl << L("<table table align=\"") + Align +
              L("\" width=\"47%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td bgcolor=\"#000066\">"
                "<table width=\"100%\"  border=\"0\" cellspacing=\"1\" cellpadding=\"3\">");
    sl << L("<tr bgcolor=\"#CCFFCC\" height=\"25\">");
    sl << L("<td width=\"60%\" align=\"left\"><b><font face=\"Arial\" size=\"2\">") + T("NutrientTxt") + L("</td>");
    sl << L("<td width=\"15%\" align=\"center\"><b><font face=\"Arial\" size=\"2\">") + T("UnitTxt") + L("</td>");
    sl << L("<td width=\"25%\" align=\"center\"><b><font face=\"Arial\" size=\"2\">") + T("RequirementsTxt") +
              L("</td>");
    sl << L("</tr>");
    for (const QString& nutrient : Nutrients) {
        sl << L("<tr bgcolor=\"#FFFFFF\">");
        sl << L("<td Align=\"left\"><font face=\"Arial\" size=\"2\"><b>") + NutrientName(nutrient) + L("</td>");
        sl << L("<td Align=\"center\"><font face=\"Arial\" size=\"2\"><b>") + NutrientUnit(nutrient) + L("</td>");
        sl << L("<td Align=\"center\"><font face=\"Arial\" size=\"2\"><b>") +
                  RequirementValue(nutrient, Horse.GetRequirement(nutrient)) + L("</td></tr>");
    }
    sl << HtmlFramedTableEnd();
}

} // namespace

// Order of the page: title bar, feed allocation, nutrient table, status block with the roughage
// check, a rule, the report header, then a page-break marker.
QString ForplanAsHTML(THorse& Horse, bool /*NutrientErrorTextIncluded*/)
{
    QStringList sl;
    sl << ClassicReportHead();
    sl << RationTitleBar(Horse);
    sl << L("<br>") << FeedAllocationTableAsHTML(Horse) << L("<br>") << NutrientAmountsTableAsHtml(Horse);
    sl << StatusInfoAsHTML(Horse, true);
    sl << L("<br><hr size=\"2\" noshade>") << L("<br>") << ReportHeaderHTML() << L("<P CLASS=\"breakhere\">")
       << HtmlBodyEnd();
    return JoinLines(sl);
}

QString ForplanExtendedAsHTML(THorse& Horse, bool /*NutrientErrorTextIncluded*/)
{
    QStringList sl;
    sl << ClassicReportHead() << RationTitleBar(Horse) << L("<br>");
    sl << HtmlTitleBarNoRuleRaw(T("HorseInfoTxt"), L(" ")) << StatusInfoAsHTML(Horse, true);
    // The consultant block is added only when the horse carries a message.
    if (!Horse.AgentMessage.isEmpty())
        sl << L("<br>") << ConsultantRationMessageAsHtml(Horse.AgentMessage);
    sl << L("<br>") << FeedAllocationTableAsHTML(Horse) << L("<br>") << NutrientAmountsTableAsHtml(Horse) << L("<br>")
       << RationIngredientsInfoAsHTML(Horse);
    // The temporary meal allocations are set for the horse's current meal count before its meal
    // information is checked. The per-meal table sets them again itself.
    Horse.FeedList->SetTempMealAllocations(Horse.NumberOfMeals);
    if (Horse.HasMealInformation())
        sl << L("<br>")
           << NutrientIntakePerMealAsHtml(Horse, {QStringLiteral("Starch"), QStringLiteral("Sugar")},
                                          AllButDigestiveMedicalFeedClass, true, false);
    sl << L("<br>") << ReportHeaderHTML() << L("<P CLASS=\"breakhere\">") << HtmlBodyEnd();
    return JoinLines(sl);
}

QString FeedAllocationTableAsHTML(THorse& Horse)
{
    const TFeedList& feedList = *Horse.FeedList;
    QString price = L(" ");
    // A non-zero ration price is shown with two decimals, the user's currency symbol and a per-day
    // suffix. A zero price leaves a single space in the title bar.
    if (feedList.RationPrice() != 0)
        price = UpperFirst(T("RationCostTxt")) + L(": ") + FloatToFixedRightAligned(6, 2, feedList.RationPrice()) +
                L(" ") + UserCurrencySymbol() + T("PerDayTxt");
    QStringList sl;
    sl << HtmlTitleBarNoRuleRaw(T("RationTxt"), price);
    sl << HtmlFramedTableStart() << HtmlHeaderRowStart();
    sl << L("<th width=\"70%\" colspan=\"3\" align=\"center\">") + T("FeedsAndAmountsInRationTxt") + L("</th>");
    sl << L("<th width=\"30%\" align=\"center\">") + T("FeedPriceTxt") + L("/kg") + L("</th>");
    sl << HtmlRowEnd();
    AddFeedRows(feedList, sl);
    // The salt reminder spans all four columns. It is added only when the sodium flag is red.
    if (Horse.GetFlag(QStringLiteral("Sodium")) == fcRed)
        sl << L("<tr bgcolor=#FFFFFF><td colSpan=4>") + T("ProvideSaltTxt") + L("</td></tr>");
    sl << HtmlFramedTableEnd();
    return JoinLines(sl);
}

QString NutrientAmountsTableAsHtml(THorse& Horse)
{
    const bool percentage = ShowsPercentage();
    QStringList sl;
    sl << L("<a name=\"StartShow\"></a>");
    sl << HtmlTitleBarNoRuleRaw(T("NutrientsInRationTxt"), QString());
    sl << HtmlFramedTableStart() + HtmlHeaderRowStart();
    sl << L("<th width=\"21%\" align=\"left\">") + T("NutrientTxt") + L("</th>");
    sl << L("<th width=\"10%\" align=\"center\">") + T("UnitTxt") + L("</th>");
    // Three equal 17% header columns. The fourth 17% column holds either the percentage or the
    // comment.
    for (const char* key : {"RequirementsTxt", "IntakeTxt", "BalanceTxt"})
        sl << L("<th width=\"17%\" align=\"center\">") + T(key) + L("</th>");
    sl << (percentage ? L("<th width=\"17%\" align=\"center\">%</th>")
                      : L("<th width=\"17%\" align=\"center\">") + T("CommentTxt") + L("</th>"));
    sl << HtmlRowEnd();

    QStringList schema;
    RequirementListSequence(schema);
    bool anyMarked = false;
    for (const QString& nutrient : ReportingList()) {
        const double intake = Horse.GetIntake(nutrient);
        // A nutrient gets a row only when it is in the requirement schema and its intake is above
        // zero. The !(intake > 0) test also skips a NaN intake. Rows follow the order of
        // ReportingList, not the schema.
        if (!schema.contains(nutrient) || !(intake > 0))
            continue;
        const double requirement = Horse.GetRequirement(nutrient);
        TFlag flag = Horse.GetFlag(nutrient, requirement);
        // A red cobalt or vitamin B12 flag is checked again against the two nutrients combined and
        // turns green when the combined check passes.
        if ((nutrient == QLatin1String("Cobalt") || nutrient == QLatin1String("Vitamin_B12")) && flag == fcRed)
            flag = Horse.GetFlagCobaltB12Combined(nutrient) ? fcGreen : fcRed;
        const QString colour = flag == fcGreen ? L("black") : L("red");
        const QString mark = flag == fcGreen ? QString() : L("*");
        // Any flag other than green colours the row red and adds an asterisk. A single such row is
        // enough to add the footnote below the table.
        anyMarked = anyMarked || flag != fcGreen;
        // A negative requirement is treated as unavailable, and the balance cell is left empty.
        const bool available = requirement >= 0;
        const QString cellStart = L("<td Align=\"center\"><font color=\"") + colour + L("\">");
        sl << L("<tr bgcolor=\"#FFFFFF\">");
        sl << L("<td Align=\"left\"><font color=\"") + colour + L("\">") + NutrientName(nutrient) + mark + L("</td>");
        sl << cellStart + NutrientUnit(nutrient) + L("</td>");
        sl << cellStart + RequirementValue(nutrient, requirement) + L("</td>");
        sl << cellStart + NutrientValue(nutrient, intake) + L("</td>");
        sl << cellStart + (available ? NutrientValue(nutrient, intake - requirement) : QString()) + L("</td>");
        if (percentage) {
            if (requirement > 0)
                sl << cellStart + FloatToTextNoExponent(2, 0, intake / requirement * 100) + L("</td></tr>");
            else
                sl << L("<td>&nbsp;</td></tr>");
        } else {
            // Red reads "too little" and green reads OK. Every other flag value reads "too much".
            const QString comment = flag == fcRed ? T("TooLittleTxt") : flag == fcGreen ? L("OK") : T("TooMuchTxt");
            sl << cellStart + comment + L("</td></tr>");
        }
    }
    sl << HtmlFramedTableEnd();
    if (anyMarked)
        sl << L("<font color=\"red\" face=\"Arial\" size=\"2\">") + T("RationAsterixTxt") + L("</font><br>");
    sl << L("<P CLASS=\"breakhere\">");
    return JoinLines(sl);
}

QString NutrientIntakePerMealAsHtml(THorse& Horse, const QStringList& NutrientList, TFeedClass FeedTypes,
                                    bool AddHeader, bool IsSeparateTable)
{
    const bool bucketOnly = FeedTypes == BucketFeedClass;
    const int meals = std::max(0, Horse.NumberOfMeals);
    // Integer division shares 75% of the width among the meal columns and the total column. With 3
    // meals each column gets 15%; with 0 meals it gets 37%. The nutrient column keeps 25%.
    const QString width = QString::number(75 / (meals + 2));
    TFeedList& feedList = *Horse.FeedList;
    // The per-meal amounts read below depend on these allocations. A negative meal count is still
    // passed here, although the loops treat it as zero meals.
    feedList.SetTempMealAllocations(Horse.NumberOfMeals);
    const double bodyWeight = Horse.BodyWeightNow();

    QStringList sl;
    // As a separate table, the output is wrapped in the report head and body end so it forms a
    // whole page.
    if (IsSeparateTable)
        sl << ClassicReportHead();
    if (AddHeader) {
        QString left = T("IntakeTxt") + L(" ") + LowerFirst(T("PerMealTxt"));
        if (bucketOnly)
            left += L(" - ") + LowerFirst(T("BucketFeedTxt"));
        sl << HtmlTitleBarNoRuleRaw(left, L(" "));
    }
    sl << HtmlFramedTableStart() + HtmlHeaderRowStart();
    sl << L("<th width=\"25%\" align=\"left\">") + T("NutrientTxt") + L("</th>");
    for (int meal = 0; meal < meals; ++meal)
        sl << L("<th width=\"") + width + L("%\" align=\"center\">") + MealTimeText(Horse, meal) + L("</th>");
    sl << L("<th width=\"") + width + L("%\" align=\"center\">") + T("TotalTxt") + L(" ") +
              TranslateNoun(QStringLiteral("RationTxt")) + L("</th>");
    sl << HtmlRowEnd();
    for (const QString& nutrient : NutrientList) {
        sl << L("<tr bgcolor=\"#FFFFFF\">");
        sl << L("<td Align=\"left\"><font color=\"#000000\"/>") + NutrientName(nutrient) + L(", ") +
                  NutrientUnit(nutrient) + L("</td>");
        for (int meal = 0; meal < meals; ++meal) {
            // In the bucket-feed table, the per-meal cells count only bucket feed. The total
            // column always uses the whole ration's amount.
            const double amount = bucketOnly ? feedList.MealAmountOfBucketFeedNutrientGiven(nutrient, meal)
                                             : feedList.MealAmountOfNutrientGiven(nutrient, meal);
            sl << L("<td Align=\"center\"><font color=\"") + PerMealColour(nutrient, amount, bodyWeight, false) +
                      L("\"/>") + NutrientValue(nutrient, amount) + L("</td>");
        }
        const double total = feedList.TotalAmountOfNutrientGiven(nutrient);
        sl << L("<td Align=\"center\"><font color=\"") + PerMealColour(nutrient, total, bodyWeight, true) + L("\">") +
                  NutrientValue(nutrient, total) + L("</td>");
        sl << L("</tr>");
    }
    sl << HtmlFramedTableEnd() << HtmlFramedTableStart();
    sl << L("<tr width=\"100%\" bgcolor=\"#FFFFFF\">");
    // The legend row explains the three colours that PerMealColour can give.
    sl << L("<td Align=\"left\"><font color=\"#000000\"/>") + TranslateTextLowerFirst(L("BlackTxt")) + L(": ") +
              TranslateTextLowerFirst(L("NormalTxt")) + L(". ") + L("<font color=\"#008000\"/>") +
              TranslateTextLowerFirst(L("GreenTxt")) + L(": ") + TranslateTextLowerFirst(L("HighTxt")) + L("(OK). ") +
              L("<font color=\"#FF0000\"/>") + TranslateTextLowerFirst(L("RedTxt")) + L(": ") +
              TranslateTextLowerFirst(L("TooMuchTxt")) + L("</td>");
    sl << L("</tr>") << HtmlFramedTableEnd();
    if (IsSeparateTable)
        sl << HtmlBodyEnd();
    return JoinLines(sl);
}

QString RequirementsAsHTML(THorse& Horse)
{
    QStringList nutrients;
    // When the requirement schema cannot be read, a program close is queued with the message. The
    // page is still built, with two empty tables.
    if (!RequirementListSequence(nutrients)) {
        // Ended the way the user's close goes, once the page that asked is no longer in use.
        PostProgramClose(L("Please restart Lynvale with internet connection") + KCRLF +
                         L("An updated version of the file \"NutrientOrganizer.xml\" will be downloaded") + KCRLF +
                         L("Error: NutrientSchema \"Requirementlist\" is missing"));
        nutrients.clear();
    }
    QStringList sl;
    sl << ClassicReportHead();
    sl << HtmlTitleBarRaw(T("RequirementsTxt") + L(" ") + TodayText(), HtmlEscape(Horse.GetName()));
    sl << StatusInfoAsHTML(Horse, false) << L("<br>");
    // The left table takes one more than half. With 9 nutrients the split is 5 and 4; with 10 it
    // is 6 and 4; an empty list leaves both tables empty.
    const qsizetype leftCount = nutrients.isEmpty() ? 0 : nutrients.size() / 2 + 1;
    AddRequirementTable(Horse, L("left"), nutrients.mid(0, leftCount), sl);
    AddRequirementTable(Horse, L("right"), nutrients.mid(leftCount), sl);
    // Eighteen line breaks come before the report header.
    sl << L("<br>").repeated(18) << ReportHeaderHTML() << HtmlBodyEnd();
    return JoinLines(sl);
}

QString RequirementsShortAsHTML(THorse& Horse)
{
    QStringList sl;
    sl << ClassicReportHead() << HtmlFramedTableStart() + HtmlHeaderRowStart();
    sl << L("<th width=\"60%\" align=\"left\">") + T("NutrientTxt") + L("</th>");
    sl << L("<th width=\"20%\" align=\"center\">") + T("UnitTxt") + L("</th>");
    sl << L("<th width=\"20%\" align=\"center\">") + T("RequirementsTxt") + L("</th>");
    sl << HtmlRowEnd();
    // A fixed set of five nutrients, independent of the requirement schema.
    for (const char* key : {"Energy", "Protein", "Calcium", "Phosphorus", "Selenium"}) {
        const QString nutrient = QString::fromLatin1(key);
        sl << L("<tr bgcolor=\"#FFFFFF\">");
        sl << L("<td Align=\"left\"><font color=\"black\">") + NutrientName(nutrient) + L("</td>");
        sl << L("<td Align=\"center\"><font color=\"black\">") + NutrientUnit(nutrient) + L("</td>");
        sl << L("<td Align=\"center\"><font color=\"black\">") +
                  RequirementValue(nutrient, Horse.GetRequirement(nutrient)) + L("</td>");
    }
    sl << HtmlFramedTableEnd() << HtmlBodyEnd();
    return JoinLines(sl);
}

QString StatusInfoAsHTML(THorse& Horse, bool TaMedGrovformelding)
{
    QStringList sl;
    sl << HtmlFramedTableStart() + HtmlHeaderRowStart();
    sl << L("<th width=\"30%\" align=\"left\">") + T("HorseTypeTxt") + L("</th>");
    sl << L("<th width=\"70%\" align=\"left\">") + AnimalCategoryName(Horse.Data.AnimalCategory) + L(" - ") +
              Horse.BloodTypeText() + L("</th>");
    sl << HtmlRowEnd();
    // Without a weight, the made-up weight of today that the requirements are computed from.
    const TWeight* last = Horse.BodyWeights.GetLast();
    // The date of the last recorded weight is converted from its Delphi serial number. With no
    // recorded weight, today's date is used and the weight is marked as theoretical.
    const QString weightDate = ShortDate(last ? DelphiSerialToDate(last->Date) : ClockToday());
    const QString weight = FloatToFixedRightAligned(5, 0, Horse.GetLastBW()) + L(" kg") +
                           (last ? QString() : L(" (") + T("TheoreticalTxt") + L(")"));
    sl << L("<tr bgcolor=\"#FFFFFF\"><td>") + T("BodyWeightTxt") + L(" ") + weightDate + L("</td>");
    sl << L("<td>") + weight + L("</td></tr>");
    sl << L("<tr bgcolor=\"#FFFFFF\" valign=\"top\"><td>") + T("FurtherInfoTxt") + L("</td>");
    // The flag is passed on so that the roughage check is added only where the caller asks for it.
    sl << L("<td>") + FurtherInfo(Horse, TaMedGrovformelding) + L("</td></tr>");
    sl << HtmlFramedTableEnd();
    return JoinLines(sl);
}

QString ConsultantRationMessageAsHtml(const QString& AgentMessage)
{
    // An empty message yields an empty string rather than an empty table.
    if (AgentMessage.isEmpty())
        return QString();
    QStringList sl;
    sl << HtmlTitleBarNoRuleRaw(T("FeedingAdviceTxt"), QString());
    sl << HtmlFramedTableStart() + HtmlHeaderRowStart();
    // The consultant name comes from the preferences, HTML-escaped. It is empty when no
    // preferences are loaded.
    sl << L("<th width=\"100%\" align=\"left\">") + T("ConsultantTxt") + L(": ") + HtmlEscape(ConsultantName()) +
              L("</th>");
    sl << HtmlRowEnd();
    sl << L("<tr bgcolor=\"#FFFFFF\"><td>") + AgentMessage + L("</td></tr>");
    sl << HtmlFramedTableEnd();
    return JoinLines(sl);
}

QString RationShortAsHTML(THorse& Horse)
{
    QStringList sl;
    sl << ClassicReportHead() << HtmlFramedTableStart() << HtmlHeaderRowStart();
    sl << L("<th width=\"80%\" colspan=\"3\" align=\"center\">") + T("FeedsAndAmountsInRationTxt") + L("</th>");
    sl << L("<th width=\"20%\" align=\"center\">") + T("FeedPriceTxt") + L("/kg") + L("</th>");
    sl << HtmlRowEnd();
    // These are the same feed rows as the allocation table, without its price title bar or salt
    // row.
    AddFeedRows(*Horse.FeedList, sl);
    sl << HtmlFramedTableEnd() << HtmlBodyEnd();
    return JoinLines(sl);
}

QString RationShort_Experiment(const THorse& /*Horse*/) { return QString(); }

QString RationInfoText(const THorse& Horse, int RationID)
{
    // Returns an empty string for an unknown ID or an entry holding null. Otherwise the result
    // reads "ID = 7, " followed by the name and the date in day/month/year form.
    const auto found = Horse.RationDictionary().find(RationID);
    if (found == Horse.RationDictionary().end() || !found->second)
        return QString();
    return L("ID = ") + QString::number(RationID) + L(", ") + found->second->FName + L(" ") +
           DateToDMYSlash(found->second->FDate);
}
