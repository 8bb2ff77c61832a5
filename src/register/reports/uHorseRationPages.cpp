// The ration advice section and the simple ration page.
#include "register/reports/uHorseReports.h"
#include "register/reports/uHorseReportPieces.h"

#include "foundation/translation/HorseConst.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/settings/PreferencesObj.h"
#include "nutrition/feeds/uFeedInfo.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListReports.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "register/horse/uHorse.h"

#include <cmath>

using namespace HorseReportPieces;

namespace {

// Rounds halves to even.
double RoundEven(double Value) { return std::nearbyint(Value); }

// The amount in whole tens of grams.
QString Tens(double Grams)
{
    // Example: 1234 g gives 123.4, rounded to 123, shown as "1230". 1225 g gives 122.5, which
    // rounds half to even to 122, shown as "1220". The zero test turns a negative zero, such as
    // from -4 g, into 0.0 so "-0" is never printed.
    const double tens = RoundEven(Grams / 10) * 10;
    return QString::number(tens == 0 ? 0.0 : tens, 'f', 0);
}

// One decimal; the fixed-width padding is trimmed away.
QString Dec1(double Value) { return FloatToFixedRightAligned(6, 1, Value).trimmed(); }

// The figures of the advice section per kg body weight; "-" without a body weight.
class TPerKg {
public:
    // A body weight of zero or below counts as unknown. Of then yields 0, and both texts show "-".
    explicit TPerKg(double BodyWeight) : FBodyWeight(BodyWeight) {}
    bool Known() const { return FBodyWeight > 0; }
    double Of(double Amount) const { return Known() ? Amount / FBodyWeight : 0.0; }
    // " " + the value + " " + Unit + "/kg".
    QString Text(double Amount, const QString& Unit) const
    {
        // Milligram units get three decimals and all others two. For example, 1200 mg for 500 kg
        // gives " 2.400 mg/kg".
        const int digits = Unit == QLatin1String("mg") ? 3 : 2;
        const QString value = Known() ? FloatToFixedRightAligned(6, digits, Amount / FBodyWeight).trimmed() : L("-");
        return L(" ") + value + L(" ") + Unit + L("/kg");
    }
    QString Dec1Text(double Amount) const { return Known() ? Dec1(Amount / FBodyWeight) : L("-"); }

private:
    double FBodyWeight;
};

QString NotCalculatedCell() { return L("<td align=\"left\">") + T("NotCalculatedTxt") + L("</td>"); }

// The total-fibre limit in g per kg body weight.
double FibreLimit(const THorse& Horse)
{
    // Maintenance horses and mares in pregnancy month 8 or earlier get 3.5 g/kg; every other
    // category gets 4.0.
    const TAnimalCategory category = Horse.Data.AnimalCategory;
    if (category == acMaintenance || (category == acPregnant && Horse.PregnancyMonth() <= 8))
        return 3.5;
    return 4.0;
}

QString FibreWarning(double Limit)
{
    const QString warning = T("FiberTotalWarningTxt");
    // At the 4.0 limit the translated text is used as it is. At 3.5 the first '4' in it is
    // replaced by "3.5", so "under 4 g" becomes "under 3.5 g"; a text with no '4' gets "3.5" put
    // in front.
    if (Limit == 4.0)
        return warning;
    const qsizetype four = warning.indexOf(u'4');
    if (four < 0)
        return L("3.5") + warning;
    return warning.left(four) + L("3.5") + warning.mid(four + 1);
}

void AddFibre(THorse& Horse, const TPerKg& PerKg, const QString& W, QStringList& sl)
{
    const QString key = QStringLiteral("Fibre");
    const QString name = NutrientName(key);
    const double fibre = Horse.GetIntake(key);
    // Only the fibre coming from roughage-class feeds; the first check below weighs this part
    // alone.
    const double roughage = Horse.FeedList->TotalAmountOfNutrientGivenFromFeedClass(key, RoughageFeedClass);
    const double limit = FibreLimit(Horse);
    sl << L("<tr bgcolor=#FFFFFF>") << L("<td>") + name + L("</td>")
       << L("<td align=\"center\">") + Tens(fibre) + L(" g</td>");
    // The checks run in order. An unknown weight gives the not-calculated cell. Roughage fibre
    // below 3 g/kg wins over any total, so 1400 g roughage fibre for 500 kg (2.8 g/kg) warns even
    // when the total is high. Next, a total below the category limit warns, and otherwise the row
    // reports OK.
    if (!PerKg.Known()) {
        sl << NotCalculatedCell();
    } else if (PerKg.Of(roughage) < 3) {
        sl << L("<td align=\"left\" ><font color=\"black\">") + T("TooLittleFiberFromRoughageTxt") + L(": ") +
                  PerKg.Dec1Text(roughage) + L(" g/kg ") + W + L("<BR>") + T("FiberRoughageWarningTxt") +
                  L("</td><font color=\"black\">");
    } else if (limit > PerKg.Of(fibre)) {
        sl << L("<td align=\"left\" ><font color=\"black\">") + T("FiberTooLittleTotalTxt") + L(" (") +
                  PerKg.Dec1Text(fibre) + L(" g/kg ") + W + L(")") + L("<BR>") + FibreWarning(limit) +
                  L("</td><font color=\"black\">");
    } else {
        // Active country 49 shows the nutrient name with an upper-case first letter; every other
        // country shows it lower-case.
        const QString shownName = TPreferences::ActiveCountry() == 49 ? UpperFirst(name) : LowerFirst(name);
        sl << L("<td align=\"left\">") + T("FiberTotalOKTxt") + L(" ") + PerKg.Dec1Text(roughage) + L(" g/kg ") + W +
                  L(". ") + T("TotalTxt") + L(" ") + shownName + L(" ") + PerKg.Text(fibre, NutrientUnit(key)) + L(" ") +
                  W + L("<BR>") + T("ForageFeedingAdviceTxt") + L("</td>");
    }
}

void AddStarch(THorse& Horse, const TPerKg& PerKg, const QString& W, double BodyWeight, QStringList& sl)
{
    const QString key = QStringLiteral("Starch");
    const QString name = NutrientName(key);
    const QString unit = NutrientUnit(key);
    const double starch = Horse.GetIntake(key);
    QString distribution;
    if (PerKg.Known()) {
        // The number of feedings is starch over 1.5 g per kg body weight, plus 0.5, rounded half
        // to even. For example, 1600 g for 500 kg gives 1600/750 = 2.13, then 2.63, so 3 feedings.
        // The advice appears only when more than one feeding results, and only in the high-starch
        // cell.
        const double feedings = RoundEven(starch / (BodyWeight * 1.5) + 0.5);
        if (feedings > 1)
            distribution = T("DistributeConcentrateOnAtLeastTxt") + L(" ") +
                           QString::number(feedings, 'f', 0) + L(" ") + T("FeedingsTxt") + L(".");
    }
    sl << L("<tr bgcolor=#FFFFFF>") << L("<td align=\"left\">") + name + L("</td>")
       << L("<td align=\"center\">") + Tens(starch) + L(" g</td>");
    // Below 2 g/kg is acceptable, with the high-range text above 1.5 g/kg; 800 g for 500 kg is
    // 1.6, so it gets the high-range text. From 2 g/kg up, the cell shows the red warning followed
    // by the distribution advice worked out above.
    const double x = PerKg.Of(starch);
    if (!PerKg.Known())
        sl << NotCalculatedCell();
    else if (x < 2)
        sl << L("<td align=\"left\">") + T(x > 1.5 ? "StarchOKHighRangeTxt" : "StarchOKTxt") + L(" ") +
                  PerKg.Text(starch, unit) + L(" ") + W + L(". ") + T("StarchFeedingAdviceTxt") + L("</td>");
    else
        sl << L("<td align=\"left\" ><font color=\"red\">") + T("VeryHighAmountOfTxt") + L(" ") + LowerFirst(name) +
                  L(": ") + PerKg.Text(starch, unit) + L(" ") + W + L("<br>") + T("StarchWarningTxt") + L(" ") +
                  L("<br>") + distribution + L("</td><font color=\"black\">");
}

void AddSugar(THorse& Horse, const TPerKg& PerKg, const QString& W, QStringList& sl)
{
    const QString key = QStringLiteral("Sugar");
    // Sugar has no threshold: it always gets the OK text. Without a body weight only its per-kg
    // figure reads "-"; there is no not-calculated cell.
    const double sugar = Horse.GetIntake(key);
    sl << L("<tr bgcolor=#FFFFFF>") << L("<td>") + NutrientName(key) + L("</td>")
       << L("<td align=\"center\">") + Tens(sugar) + L(" g</td>")
       << L("<td align=\"left\">") + T("SugarOKTxt") + L(": ") + PerKg.Text(sugar, NutrientUnit(key)) + L(" ") + W +
              L("<BR>") + T("SugarFeedingAdviceTxt") + L("</td>");
}

void AddFat(THorse& Horse, const TPerKg& PerKg, const QString& W, QStringList& sl)
{
    const QString key = QStringLiteral("Fat");
    const double fat = Horse.GetIntake(key);
    sl << L("<tr bgcolor=#FFFFFF>") << L("<td>") + NutrientName(key) + L("</td>")
       << L("<td align=\"center\">") + Tens(fat) + L(" g</td>");
    // Without a body weight the cell reads not calculated. Below 1 g/kg the fat is acceptable;
    // from 1 g/kg up, the cell shows the red fat warning.
    if (!PerKg.Known())
        sl << NotCalculatedCell();
    else if (PerKg.Of(fat) < 1)
        sl << L("<td align=\"left\">") + T("FatOKTxt") + L(" ") + PerKg.Text(fat, L("g")) + L(" ") + W + L("<br>") +
                  T("FatFeedingAdviceTxt") + L("</td>");
    else
        sl << L("<td align=\"left\" ><font color=\"red\">") + T("FatContentOfRationTxt") + L(" ") +
                  PerKg.Text(fat, L("g")) + L(" ") + W + L("<br>") + T("FatWarningTxt") + L("</td>");
}

// Biotin (with advice) and vitamin C (without).
void AddVitamin(THorse& Horse, const QString& Key, bool WithAdvice, QStringList& sl)
{
    const QString name = NutrientName(Key);
    // The intake is shown in whole numbers with "mg" written out, whatever unit the nutrient
    // organizer gives.
    const double intake = Horse.GetIntake(Key);
    sl << L("<tr bgcolor=#FFFFFF>") << L("<td>") + name + L("</td>")
       << L("<td align=\"center\">") + FloatToFixedRightAligned(5, 0, intake) + L(" mg") + L("</td>");
    // An intake of exactly 0 is reported as not accounted for rather than as too low. Biotin adds
    // its feeding advice in both cases.
    if (WithAdvice) {
        if (intake != 0)
            sl << L("<td align=\"left\" >") + name + L(" ") + T("IntakeOKTxt") + L("<br>") + T("BiotinFeedingAdviceTxt") +
                      L("</td>");
        else
            sl << L("<td align=\"left\">") + T("NutrientNotAccountedForTxt") + L("<br>") + T("BiotinFeedingAdviceTxt") +
                      L("</td>");
    } else {
        if (intake != 0)
            sl << L("<td align=\"left\" >") + name + L(" ") + T("IntakeOKTxt") + L("</td><font color=\"black\">");
        else
            sl << L("<td align=\"left\">") + T("NutrientNotAccountedForTxt") + L("</td>");
    }
}

// The ratio paragraph with the DCAB.
QString RatioParagraph(THorse& Horse, double BodyWeight)
{
    // Horse.FeedList must be set; it is dereferenced without a check.
    const TFeedList& feedList = *Horse.FeedList;
    QString p = L("<br>");
    const char* pairs[][2] = {{"Protein", "Energy"}, {"Calcium", "Phosphorus"}, {"Calcium", "Magnesium"},
                              {"Zinc", "Copper"},    {"Manganese", "Copper"},   {"Iron", "Copper"}};
    for (const auto& pair : pairs) {
        const QString first = QString::fromLatin1(pair[0]);
        const QString second = QString::fromLatin1(pair[1]);
        const double r = RationNutrientRatio(feedList, first, second);
        // Ratios that are zero, negative or NaN (the !(r > 0) form also catches NaN) leave no
        // line.
        if (!(r > 0))
            continue;
        const QString text = RationNutrientRatioText(feedList, first, second);
        // Only calcium to phosphorus is judged: below 1 is red with the too-low text, above 3.99
        // is red with the too-high text. Every other pair is listed plainly.
        if (first == QLatin1String("Calcium") && second == QLatin1String("Phosphorus") && (r < 1 || r > 3.99))
            p += L("<font color=\"red\">") + text + L(" -  ") + T(r < 1 ? "TooLowCaPRatioTxt" : "TooHighCaPRatioTxt") +
                 L("<font color=\"black\">") + L("<br>");
        else
            p += text + L("<br>");
    }
    // The DCAB line appears only when the potassium, chlor and sulphur intakes are all above 0.
    if (Horse.GetIntake(QStringLiteral("Potassium")) > 0 && Horse.GetIntake(QStringLiteral("Chlor")) > 0 &&
        Horse.GetIntake(QStringLiteral("Sulphur")) > 0) {
        const double b = feedList.DCABBalance();
        // A '+' is prefixed only for a balance of 0 or more, and each figure also gets it. A
        // balance of 1500 with 500 kg body weight and 10 kg dry matter gives per-kg 3 and
        // per-dry-matter 150, each with '+'. A missing body weight or dry matter shows "-" for
        // that figure.
        const QString sign = b >= 0 ? L("+") : QString();
        const double dryMatter = feedList.TotalKiloDM();
        const QString perKg = BodyWeight > 0 ? sign + FloatToTextNoExponent(2, 1, b / BodyWeight).trimmed() : L("-");
        const QString perDM = dryMatter > 0 ? sign + FloatToTextNoExponent(2, 0, b / dryMatter).trimmed() : L("-");
        p += L(" ") + T("DCABInRationTxt") + L(" = ") + sign + FloatToTextNoExponent(2, 0, b).trimmed() + L(" mEq/") +
             TranslateNoun(QStringLiteral("DayTxt")) + L(" ( ") + perKg + L(" mEq/kg ") +
             TranslateNoun(QStringLiteral("BodyWeightTxt")) + L(".   ") + perDM + L(" mEq/kg ") +
             TranslateNoun(QStringLiteral("DryMatterTxt")) + L(")");
    }
    return p;
}

// The status line of the simple page.
QString SimpleStatusLine(THorse& Horse)
{
    const TAnimalData& data = Horse.Data;
    QString s = AnimalCategoryName(data.AnimalCategory) + L(". ");
    // Young horses show their full birth date, work intensity and raising regime and return early.
    // Every other category shows only the birth year.
    if (data.AnimalCategory == acYoung) {
        s += T("BirthDateTxt") + L(" ") + ShortDate(data.BirthDate) + L(".  ") +
             YoungHorseWorkIntensityName(data.YoungHorseWorkIntensity);
        // Fast weight gain adds ", " and the rapid regime text. Otherwise ". " ends the sentence,
        // and a following 10 percent note then starts with ", ".
        s += data.YoungHorseWeightGainRate == wgFast ? L(", ") + T("RapidRaisingRegimeTxt") : L(". ");
        // The increased energy note is added only for young horses with zero-training intensity
        // that are active.
        if (data.YoungHorseWorkIntensity == wiYoungZeroTraining && Horse.IsActiveHorse())
            s += L(", ") + T("IncreasedEnergyRequirement10pctTxt");
        return s;
    }
    // The birth year, or "-" without a valid birth date.
    s += T("BornTxt") + L(" ") + (data.BirthDate.isValid() ? QString::number(data.BirthDate.year()) : L("-"));
    switch (data.AnimalCategory) {
    case acMaintenance:
        return s + L(".");
    case acTraining:
        return s + L(", ") + LowerFirst(Horse.AdultTrainingInfo());
    case acPregnant:
        return s + L(", ") + LowerFirst(T("MatingDateTxt")) + L(" ") + ShortDate(data.MatingDate);
    case acLactating:
        return s + L(", ") + LowerFirst(T("ParturitionDateTxt")) + L(" ") + ShortDate(data.PartusDate);
    // Categories not named above end with ", " and nothing after it.
    default:
        return s + L(", ");
    }
}

} // namespace

QString RationIngredientsInfoAsHTML(THorse& Horse)
{
    // A body weight of zero or below makes every per-kg figure "-" and the fibre, starch and fat
    // comments not calculated.
    const double bodyWeight = Horse.GetLastBW();
    const TPerKg perKg(bodyWeight);
    const QString w = TranslateNoun(QStringLiteral("BodyWeightTxt"));
    QStringList sl;
    sl << HtmlTitleBarNoRuleRaw(T("RationComponentsTxt"), QString());
    sl << HtmlFramedTableStart() << HtmlHeaderRowStart();
    sl << L("<th width=\"33%\" colspan=\"2\" align=\"left\">") + T("ComponentTxt") + L("</th>");
    sl << L("<th width=\"67%\" align=\"left\">") + T("CommentsTxt") + L("</th>");
    sl << HtmlRowEnd();
    // Rows appear only for nutrients the user reports, always in this fixed order. The ratio
    // paragraph row below is always added.
    if (Reporting(QStringLiteral("Fibre")))
        AddFibre(Horse, perKg, w, sl);
    if (Reporting(QStringLiteral("Starch")))
        AddStarch(Horse, perKg, w, bodyWeight, sl);
    if (Reporting(QStringLiteral("Sugar")))
        AddSugar(Horse, perKg, w, sl);
    if (Reporting(QStringLiteral("Fat")))
        AddFat(Horse, perKg, w, sl);
    if (Reporting(QStringLiteral("Biotin")))
        AddVitamin(Horse, QStringLiteral("Biotin"), true, sl);
    if (Reporting(QStringLiteral("Vitamin_C")))
        AddVitamin(Horse, QStringLiteral("Vitamin_C"), false, sl);
    sl << L("<tr bgcolor=#FFFFFF><td colSpan=4>") + RatioParagraph(Horse, bodyWeight) + L("<br><br></td></tr>");
    sl << HtmlFramedTableEnd();
    return JoinLines(sl);
}

QString RationSimpleAsHTML(THorse& Horse)
{
    // Horse.FeedList must be set. The page is one self-contained HTML document whose class names
    // match the style sheet below.
    const TFeedList& feedList = *Horse.FeedList;
    QString page;
    page += L("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">");
    page += L("<html><head><title>") + T("LynvaleTxt") + L(" ") + LowerFirst(T("RationTxt")) + L("</title>");
    page += L("<meta name=\"generator\" content=\"Lynvale\" >") + L("<meta name=\"author\" content=\"Lynvale\" >") +
            L("<meta name=\"copyright\" content=\"Lynvale\">") +
            L("<meta name=\"keywords\" content=\"Horse Nutrition Feed Ration\">") +
            L("<meta name=\"description\" content=\"Lynvale\">") +
            L("<meta http-equiv=\"content-type\" content=\"text/html; charset=iso-8859-1\">") +
            L("<meta http-equiv=\"content-type\" content=\"application/xhtml+xml; charset=iso-8859-1\">") +
            L("<meta http-equiv=\"content-style-type\" content=\"text/css\">") +
            L("<meta http-equiv=\"expires\" content=\"0\">") + L("<style type=\"text/css\">");
    page += L("body { background:#ffffff;margin:10px;padding:0;font-family: verdana, tahoma; font-size: 1.1em; }"
              ".tittel { border-bottom: 2px solid #cccccc;padding-bottom:5px; }"
              ".konklusjon { border-top: 2px solid #cccccc;padding-top:5px; }"
              "h2 { line-height:1em; margin:0;padding:0; }"
              "h3 { line-height:1em; margin:0;padding:0; }"
              "#rasjon td.left,th.left { text-align:left; }"
              "#rasjon td.right,th.right { text-align:right; }"
              "#rasjon td.center,th.center { text-align:center; }"
              "#rasjon th.ra,td.ra { width: 300px; }"
              "#rasjon td.rb,th.rb { width: 20px; }"
              "#rasjon td.rc,th.rc { width: 20px; }"
              "#naering td.left,th.left { text-align:left; }"
              "#naering td.right,th.right { text-align:right; }"
              "#naering td.center,th.center { text-align:center; }"
              "#naering th.na,td.na { width:43%; }"
              "#naering td.nb,th.nb { width:19%; }"
              "#naering td.nc,th.nc { width:19%; }"
              "#naering td.nd,th.nd { width:19%; }"
              "#footer td { font-family: arial; font-size: 0.8em; width:50%; text-align:center; }"
              "</style></head><body>");
    page += L("<table id=\"overskrift\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\" "
              "style=\"width:100%;max-width:1000px;border:solid 0px #cccccc;padding:10px; margin-bottom: 0px;\">"
              "<tr><td class=\"tittel\"><h2>") +
            HtmlEscape(Horse.GetName()) + L("</h2></td></tr><tr><td colspan=\"3\" class=\"konklusjon\"><h5>") +
            SimpleStatusLine(Horse) + L("</h5></td></tr></table>");

    page += L("<br><h3>") + T("RationTxt") + L(" ") + ShortDate(feedList.LastUpdated().date()) + L("</h3><hr>") +
            L("<table id=\"rasjon\" cellpadding=\"1\" cellspacing=\"1\" border=\"0\" style=\"width:450px;"
              "max-width:450px !important;border:solid 0px #cccccc;padding:10px; margin-bottom: 0px;\">");
    QList<int> ids;
    // Feeds are listed in type-sorted ID order. An ID without both collection properties and feed
    // info is skipped.
    feedList.GetFeedIDsTypeSortedAsIDList(ids);
    for (int id : ids) {
        const TFeedProperties* feed = feedList.FeedCollectionProperty(id);
        const TFeedInfo* info = feedList.GetInfo(id);
        if (!feed || !info)
            continue;
        // Vitamin-mineral mixes are shown in whole grams and all other feeds in kg with one
        // decimal. For example, 0.05 kg of a mix shows "50 g", and 3.25 kg of hay shows "3.2" or
        // "3.3" kg depending on the formatting routine.
        const bool grams = feed->FeedType == vitminmix;
        const QString amount = grams ? FloatToFixedRightAligned(4, 0, info->Kilo() * 1000).trimmed()
                                     : FloatToFixedRightAligned(5, 1, info->Kilo()).trimmed();
        page += L("<tr><td class=\"ra left\">") + HtmlEscape(feed->FeedName) + L("</td><td class=\"rb right\">") +
                amount + L("</td><td class=\"rc left\">") + (grams ? L("g") : L("kg")) + L("</td></tr>");
    }
    page += L("</table>");

    QString conclusion;
    // A red sodium flag puts the salt advice first in the conclusion.
    if (Horse.GetFlag(QStringLiteral("Sodium")) == fcRed)
        conclusion += T("ProvideSaltTxt") + L(" - ");
    const double caP = RationNutrientRatio(feedList, QStringLiteral("Calcium"), QStringLiteral("Phosphorus"));
    conclusion += RationNutrientRatioText(feedList, QStringLiteral("Calcium"), QStringLiteral("Phosphorus"));
    // The asterisk uses the same bounds as the red Ca:P line of the advice section. A ratio of 0,
    // which cannot be calculated, gets no mark.
    if ((caP > 0 && caP < 1) || caP > 3.99)
        conclusion += L("*");
    conclusion += L(" - ") + RationNutrientRatioText(feedList, QStringLiteral("Protein"), QStringLiteral("Energy")) +
                  L(" - ") + RationNutrientRatioText(feedList, QStringLiteral("Zinc"), QStringLiteral("Copper"));
    page += L("<table id=\"konklusjon\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\" style=\"width:100%;"
              "max-width:1000px;border:solid 0px #cccccc;padding:10px; margin-bottom: 0px;\">"
              "<tr><td colspan=\"3\" class=\"konklusjon\"><h6>") +
            conclusion + L("</h6></td></tr></table>") + L("</br>");

    page += L("<h3>") + T("ProvisionOfTxt") + L(" ") + LowerFirst(T("NutrientsTxt")) + L("</h3><hr>") +
            L("<table id=\"naering\" cellpadding=\"1\" cellspacing=\"1\" border=\"0\" style=\"max-width:1000px;"
              "width:90%;border:solid 0px #CCCCCC;padding:20px;\">") +
            L("<tr><th class=\"na left\"> </th><th class=\"nb right\">") + T("RequirementsTxt") +
            L("</th><th class=\"nc right\">") + T("IntakeTxt") + L("</th><th class=\"nd right\">%</th></tr>");
    // Nutrients follow this fixed order, but only those in the user's reporting list appear.
    const QStringList reported = ReportingList();
    for (const char* key : {"Energy", "Protein", "Calcium", "Phosphorus", "Sodium", "Magnesium", "Iron", "Copper",
                            "Zinc", "Selenium", "Vitamin_A", "Vitamin_D", "Vitamin_E"}) {
        const QString nutrient = QString::fromLatin1(key);
        if (!reported.contains(nutrient))
            continue;
        const double requirement = Horse.GetRequirement(nutrient);
        const double intake = Horse.GetIntake(nutrient);
        // The deviation is the percentage above or below the requirement; requirement 20 with
        // intake 25 gives 25, and intake 15 gives -25. A requirement of 0 or below leaves the cell
        // empty, and RequirementValue shows "-" for a negative one.
        const QString deviation = requirement > 0
                                      ? FloatToTextNoExponent(5, 0, (intake - requirement) * 100 / requirement).trimmed()
                                      : QString();
        page += L("<tr><td class=\"na left\">") + NutrientName(nutrient) + L("  (") + NutrientUnit(nutrient) +
                L(")</td><td class=\"nb right\">") + RequirementValue(nutrient, requirement) +
                L("</td><td class=\"nc right\">") + NutrientValue(nutrient, intake) + L("</td><td class=\"nd right\">") +
                deviation + L("</td><td class=\"ne right\"> </td></tr>");
    }
    // The table closes and the common report header follows, then the body and page end.
    page += L("</table>") + L("<br><br>") + ReportHeaderHTML() + HtmlBodyEnd();
    return page;
}
