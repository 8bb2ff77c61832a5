/*
 * Builds the HTML report texts of a feed list: the daily ration and meal tables, nutrient ratios,
 * price lists, and the recipe and analysis of a feed mix. Each public routine collects lines in a
 * QStringList and joins them with JoinReportLines. The anonymous helpers append table fragments to
 * the caller's list. TypeSortedFeedIDs supplies the feed order and drops entries that lack
 * collection properties or list info, so loops over its result dereference both unchecked. Mix
 * reports build a combined TFeed that lives only for the call.
 */
#include "uFeedListReports.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/settings/UserAccount.h"
#include "nutrition/feedlists/uFeedList.h"
#include "nutrition/feedlists/uFeedListOrder.h"
#include "nutrition/feeds/uFeedReports.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <memory>

// Keeps an ID only when both FeedCollectionProperty and GetInfo return non-null, in the order
// GetFeedIDsTypeSortedAsIDList gives; the ration, meals and recipe tables rely on this to
// dereference both pointers without checks.
QList<int> TypeSortedFeedIDs(const TFeedList& FeedList)
{
    QList<int> ids;
    FeedList.GetFeedIDsTypeSortedAsIDList(ids);
    QList<int> known;
    for (int id : ids)
        if (FeedList.FeedCollectionProperty(id) && FeedList.GetInfo(id))
            known.append(id);
    return known;
}

namespace {

// Every line gets CR LF, the last one too, so an empty list yields an empty string and a one-line
// list still ends in CR LF.
QString JoinReportLines(const QStringList& lines)
{
    QString result;
    for (const QString& line : lines)
        result += line + KCRLF;
    return result;
}

QString TodayText()
{
    return ClockToday().toString(GFormatSettings().ShortDateFormat);
}


// A translated text placed into markup.
QString TranslatedHtml(const char* key)
{
    return HtmlEscape(T(key));
}

// Empty when the collection has no properties for FeedID, so the cell stays blank instead of
// failing.
QString EscapedFeedName(const TFeedList& FeedList, int FeedID)
{
    const TFeedProperties* properties = FeedList.FeedCollectionProperty(FeedID);
    return properties ? HtmlEscape(properties->FeedName) : QString();
}

// The opening of a feed's table row: its name and daily amount (the meal split is set
// up for the meal cells that may follow). FeedID is one of TypeSortedFeedIDs.
QString FeedAmountCells(const TFeedList& FeedList, int FeedID, TFeedInfo& Info)
{
    // SetTempMealAllocation runs on a non-const TFeedInfo obtained from a const FeedList; it must
    // come before AddMealsTable reads MealAllocation for this feed.
    Info.SetTempMealAllocation();
    const TFeedType type = FeedList.FeedCollectionProperty(FeedID)->FeedType;
    return HtmlTrOpen() + HtmlTdRaw(EscapedFeedName(FeedList, FeedID)) +
           HtmlTd(TFeedInfo::AmountWithUnitsText(Info.Kilo(), type));
}

// The daily-ration table as lines.
void AddRationTable(const TFeedList& FeedList, const QString& CurrentRationName, QStringList& lines)
{
    lines << TranslatedHtml("DailyRationTxt") + QStringLiteral(": ") + HtmlEscape(CurrentRationName);
    lines << QStringLiteral("<!-- Nutrients -->") << QStringLiteral("<table class=\"nutrients-table\">")
          << QStringLiteral("<colgroup><col style=\"width: 80%;\" /><col style=\"width: 20%;\" />")
          << QStringLiteral("</colgroup>");
    lines << HtmlTHeadOpen() << HtmlTrOpen() << HtmlTh(T("FeedTxt"))
          << HtmlTh(T("AmountTxt")) << HtmlTrClose() << HtmlTHeadClose() << HtmlTBodyOpen();
    // All rows are gathered into one string and added as a single item, so the whole table body
    // becomes one CR LF-ended line of the report.
    QString rows;
    for (int id : TypeSortedFeedIDs(FeedList)) {
        TFeedInfo* info = FeedList.GetInfo(id);
        // A feed listed with 0 kg or less gets no row.
        if (info->Kilo() <= 0)
            continue;
        rows += FeedAmountCells(FeedList, id, *info) + HtmlTrClose();
    }
    lines << rows;
    lines << HtmlTBodyClose() << HtmlTableClose();
}

// The meals table as lines; meal times that are no integer are left out with their column.
void AddMealsTable(const TFeedList& FeedList, const QStringList& MealHours, QStringList& lines)
{
    QList<int> skipped;
    QList<int> seconds;
    // MealHours index i is later matched to meal index i, so skipped records the positions of
    // unparsable times rather than the times; e.g. {"21600", "x", "64800"} gives seconds {21600,
    // 64800} and skipped {1}.
    for (int i = 0; i < MealHours.size(); ++i) {
        bool ok = false;
        const int value = MealHours.at(i).trimmed().toInt(&ok);
        if (ok)
            seconds.append(value);
        else
            skipped.append(i);
    }
    const int n = static_cast<int>(seconds.size());
    const auto col = [](int width) {
        return QStringLiteral("<col style=\"width: ") + QString::number(width) + QStringLiteral("%;\" />");
    };
    lines << TranslatedHtml("MealsTxt");
    lines << QStringLiteral("<!-- Nutrients -->") << QStringLiteral("<table class=\"nutrients-table\">");
    // Widths: 50% for the feed column, the rest split over the total and n meal columns by integer
    // division; e.g. n = 3 gives four columns of 12%, 98% in all. The colgroup thus has n + 2
    // columns, matching the header cells.
    QString colgroup = QStringLiteral("<colgroup>") + col(50);
    for (int i = 0; i < n + 1; ++i)
        colgroup += col(50 / (n + 1));
    lines << colgroup + QStringLiteral("</colgroup>");
    lines << HtmlTHeadOpen() << HtmlTrOpen() << HtmlTh(T("FeedTxt")) << HtmlTh(T("TotalTxt"));
    for (int time : seconds)
        lines << HtmlTh(SecondsToHHMM(time));
    lines << HtmlTrClose() << HtmlTHeadClose() << HtmlTBodyOpen();
    QString rows;
    for (int id : TypeSortedFeedIDs(FeedList)) {
        TFeedInfo* info = FeedList.GetInfo(id);
        if (info->Kilo() <= 0)
            continue;
        // The amount cells leave the row open so the meal cells join the same row before
        // HtmlTrClose.
        rows += FeedAmountCells(FeedList, id, *info);
        const TFeedType type = FeedList.FeedCollectionProperty(id)->FeedType;
        // Walks the feed's own Meals, dropping each index in skipped so the cells line up with the
        // meal-time headers; with skipped {1}, meals 0 and 2 appear.
        for (int meal = 0; meal < info->Meals.size(); ++meal)
            if (!skipped.contains(meal))
                rows += HtmlTd(TFeedInfo::AmountWithUnitsText(info->MealAllocation(meal), type));
        rows += HtmlTrClose();
    }
    lines << rows;
    lines << HtmlTBodyClose() << HtmlTableClose();
}

QString PriceRow(const QString& Colour, const QString& Name, double Price)
{
    // The four parts are joined with CR LF and the last CR LF is chopped, so the row is one list
    // item whose final line ending comes from the caller's JoinReportLines; Name is inserted as
    // given, so callers pass it escaped.
    return JoinReportLines({QStringLiteral("<tr bgcolor=\"") + Colour + QStringLiteral("\">"),
                      QStringLiteral("<td Align=\"left\">") + Name + QStringLiteral("</td>"),
                      QStringLiteral("<td Align=\"center\">") + FloatToTextNoExponent(8, 2, Price) +
                          QStringLiteral("</td>"),
                      QStringLiteral("</tr>")})
        .chopped(KCRLF.size());
}

// Price list of the feeds Keep accepts.
template <typename TKeep>
QString PriceListHTML(const TFeedList& FeedList, TKeep Keep)
{
    QStringList lines;
    lines << HtmlClassicPageHead();
    lines << HtmlTitleBar(FeedList.FeedListName, TodayText());
    lines << HtmlFramedTableStart() + HtmlHeaderRowStart();
    lines << QStringLiteral("<th width=\"60%\" align=\"left\">") + TranslatedHtml("FeedTxt") +
                 QStringLiteral("</th>");
    lines << QStringLiteral("<th width=\"40%\" align=\"center\">") +
                 UserCurrencySymbol() + QStringLiteral("/kg</th>");
    lines << HtmlRowEnd();
    // Classes are listed in this fixed order, each with its row colour; a feed whose class is none
    // of the three never appears.
    const struct {
        TFeedClass FeedClass;
        const char* Colour;
    } groups[] = {{RoughageFeedClass, "#E8F5E9"},
                  {ConcentrateFeedClass, "#FFF8E1"},
                  {VitMinFeedClass, "#E3F2FD"}};
    for (const auto& group : groups) {
        QList<int> ids;
        // Within a class the order is that of GetSortedFeedIDsForFeedClass; entries without info
        // or properties are skipped here, and Keep decides the rest.
        GetSortedFeedIDsForFeedClass(FeedList, group.FeedClass, ids);
        for (int id : ids) {
            const TFeedInfo* info = FeedList.GetInfo(id);
            const TFeedProperties* properties = FeedList.FeedCollectionProperty(id);
            if (!info || !properties || !Keep(*properties, *info))
                continue;
            lines << PriceRow(QString::fromLatin1(group.Colour), HtmlEscape(properties->FeedName),
                              info->Price());
        }
    }
    lines << HtmlFramedTableEnd();
    return JoinReportLines(lines);
}

// The price per kilo of a mix, when the mix has a price.
void AddPricePerKilo(const TFeedList& FeedList, QStringList& lines)
{
    // The price per kilo is RationPrice over TotalKiloFeed, e.g. 120 over 400 kg gives 0.3, shown
    // with the user's currency decimals.
    const double price = FeedList.RationPrice();
    const double kilos = FeedList.TotalKiloFeed();
    // Nothing is added when either value is zero or negative, which also avoids dividing by zero.
    if (price <= 0 || kilos <= 0)
        return;
    // Label, number and unit are escaped together, and "<br><br>" is appended afterwards so it
    // stays markup.
    const QString left = HtmlEscape(T("FeedPriceTxt") +
                                    FloatToFixedRightAligned(6, UserCurrencyDecimals(), price / kilos) +
                                    QStringLiteral(" ") + UserCurrencySymbol() + QStringLiteral("/kg")) +
                         QStringLiteral("<br><br>");
    lines << HtmlTitleBarSizedRaw(left, QString(), 2, false);
}

void AddRecipeTable(const TFeedList& FeedList, QStringList& lines)
{
    const double total = FeedList.TotalKiloFeed();
    lines << HtmlHeaderRowStart();
    lines << QStringLiteral("<th width=\"40%\" align=\"left\">") + TranslatedHtml("FeedMixTxt") +
                 QStringLiteral(" ") + FloatToFixedRightAligned(7, 0, total) + QStringLiteral(" kg") +
                 QStringLiteral("</th>");
    lines << QStringLiteral("<th width=\"15%\" align=\"center\">%</th>");
    lines << QStringLiteral("<th width=\"15%\" align=\"center\">kg</th>");
    lines << HtmlRowEnd();
    // With a total of 0 or less only the header row and the table end are written; with a positive
    // total, feeds of 0 kg still get a row.
    if (total > 0)
        for (int id : TypeSortedFeedIDs(FeedList)) {
            const double kilo = FeedList.GetInfo(id)->Kilo();
            lines << QStringLiteral("<tr bgcolor=\"#FFFFFF\">");
            lines << QStringLiteral("<td Align=\"left\">") + EscapedFeedName(FeedList, id) +
                         QStringLiteral("</td>");
            // Share of the mix, e.g. a feed of 25 kg in a 200 kg mix shows 12.50 here and 25.00 in
            // the kg column.
            lines << QStringLiteral("<td Align=\"center\">") +
                         FloatToFixedRightAligned(8, 2, kilo * 100 / total) + QStringLiteral("</td>");
            lines << QStringLiteral("<td Align=\"center\">") + FloatToFixedRightAligned(8, 2, kilo) +
                         QStringLiteral("</td></tr>");
        }
    // Closes a framed table the caller must already have opened; FeedMixRecipeAsHTML opens it
    // before the price line and FeedMixRecipeAndFeedAnalysisAsHTML after it.
    lines << HtmlFramedTableEnd();
}

} // namespace

QString RationLynvaleReport(const TFeedList& FeedList, const QString& CurrentRationName)
{
    QStringList lines;
    AddRationTable(FeedList, CurrentRationName, lines);
    return JoinReportLines(lines);
}

QString RationAndMealsLynvaleReport(const TFeedList& FeedList, const QStringList& MealHours,
                                    const QString& CurrentRationName)
{
    QStringList lines;
    AddRationTable(FeedList, CurrentRationName, lines);
    if (FeedList.HasMealInformation()) {
        lines << QStringLiteral("<br>");
        AddMealsTable(FeedList, MealHours, lines);
    }
    lines << QStringLiteral("</body></html>");
    return JoinReportLines(lines);
}

double RationNutrientRatio(const TFeedList& FeedList, const QString& Nutrient1,
                           const QString& Nutrient2)
{
    // Both totals come from TotalAmountOfNutrientGiven; e.g. 6 over 4 gives 1.5.
    const double amount2 = FeedList.TotalAmountOfNutrientGiven(Nutrient2);
    if (amount2 == 0.0)
        return 0.0;
    return FeedList.TotalAmountOfNutrientGiven(Nutrient1) / amount2;
}

QString RationNutrientRatioText(const TFeedList& FeedList, const QString& Nutrient1,
                                const QString& Nutrient2)
{
    const auto& organizer = GNutrientOrganizer();
    // Without a nutrient organizer the keys stand in as names and both units are empty, so the
    // text ends in a bare " /".
    const QString name1 = organizer ? organizer->GetName(Nutrient1) : Nutrient1;
    const QString name2 = organizer ? organizer->GetName(Nutrient2) : Nutrient2;
    const QString unit1 = organizer ? organizer->GetUnit(Nutrient1) : QString();
    const QString unit2 = organizer ? organizer->GetUnit(Nutrient2) : QString();
    // trimmed drops any spaces around the formatted ratio so the number sits right after " = ".
    return name1 + QStringLiteral("/") + name2 + QStringLiteral(" ") +
           TranslateTextUpperFirst(QStringLiteral("RatioTxt")) + QStringLiteral(" = ") +
           FloatToTextNoExponent(6, 1, RationNutrientRatio(FeedList, Nutrient1, Nutrient2)).trimmed() +
           QStringLiteral(" ") + unit1 + QStringLiteral("/") + unit2;
}

QString GetAllFeedPricesAsHTML(const TFeedList& FeedList)
{
    // A price of exactly 0 means unpriced; any other value, negative included, is listed.
    return PriceListHTML(FeedList, [](const TFeedProperties&, const TFeedInfo& info) {
        return info.Price() != 0.0;
    });
}

QString GetSelectedBrandFeedPricesAsHTML(const TFeedList& FeedList, int BrandID)
{
    // Price plays no part, so a feed of the brand without a price is listed with a zero price.
    return PriceListHTML(FeedList, [BrandID](const TFeedProperties& properties, const TFeedInfo&) {
        return properties.BrandID == BrandID;
    });
}

QString FeedMixAnalysisAsHTML(TFeedList& FeedList)
{
    // FeedList is non-const because CombineFeedListFeedsToOneFeed is; the combined feed is owned
    // by this unique_ptr and released on return, after the report text is built.
    std::unique_ptr<TFeed> feed = FeedList.CombineFeedListFeedsToOneFeed();
    if (!feed)
        return {};
    feed->SetFeedName(T("NutrientsTxt"));
    return ReportComplete_NutrientValuesAsHTML(*feed, true);
}

QString FeedMixRecipeAsHTML(const TFeedList& FeedList)
{
    if (!FeedList.IsMixFeedList)
        return {};
    QStringList lines;
    lines << HtmlClassicPageHead();
    lines << HtmlTitleBar(FeedList.FeedListName, TodayText());
    lines << HtmlClassicHead();
    lines << HtmlFramedTableStart();
    AddPricePerKilo(FeedList, lines);
    AddRecipeTable(FeedList, lines);
    return JoinReportLines(lines);
}

QString FeedMixRecipeAndFeedAnalysisAsHTML(TFeedList& FeedList, const QString& HorseFeedName)
{
    if (!FeedList.IsMixFeedList)
        return {};
    std::unique_ptr<TFeed> feed = FeedList.CombineFeedListFeedsToOneFeed();
    if (!feed)
        return {};
    QString feedName = T("NutrientsTxt");
    if (!HorseFeedName.isEmpty())
        feedName += QStringLiteral(" (") + HorseFeedName + QStringLiteral(")");
    feed->SetFeedName(feedName);

    QStringList lines;
    lines << HtmlClassicPageHead();
    lines << HtmlTitleBar(FeedList.FeedListName, TodayText());
    lines << HtmlClassicHead();
    AddPricePerKilo(FeedList, lines);
    lines << HtmlFramedTableStart();
    AddRecipeTable(FeedList, lines);

    lines << QStringLiteral("<Br>");
    lines << HtmlTitleBar(feed->FeedName(), TodayText());
    lines << HtmlFramedTableStart();
    lines << HtmlHeaderRowStart();
    lines << QStringLiteral("<th width=\"55%\" align=\"left\">") + TranslatedHtml("NutrientTxt") +
                 QStringLiteral("</th>");
    lines << QStringLiteral("<th width=\"15%\" align=\"center\">") + TranslatedHtml("PerKgFeedTxt") +
                 QStringLiteral("</th>");
    lines << QStringLiteral("<th width=\"15%\" align=\"center\">") + TranslatedHtml("PerKgDMTxt") +
                 QStringLiteral("</th>");
    lines << QStringLiteral("<th width=\"20%\" align=\"center\">") + TranslatedHtml("UnitTxt") +
                 QStringLiteral("</th>");
    lines << HtmlRowEnd();
    lines << QStringLiteral("<tr bgcolor=\"#FFFFFF\">");
    lines << QStringLiteral("<td Align=\"left\">") + TranslatedHtml("DryMatterPercentageTxt") +
                 QStringLiteral("</td>");
    lines << QStringLiteral("<td Align=\"center\">") + FloatToTextNoExponent(2, 0, feed->DryMatter()) +
                 QStringLiteral("</td>");
    lines << QStringLiteral("<td> </td>") << QStringLiteral("<td> </td>") << QStringLiteral("</tr>");

    QStringList sequence;
    // Without an organizer the sequence stays empty and the table holds only the dry-matter row,
    // which is why organizer is dereferenced unchecked inside the loop.
    if (const auto& organizer = GNutrientOrganizer())
        organizer->GetNutrientSequence(sequence);
    for (const QString& key : sequence) {
        if (!feed->HasNutrient(key))
            continue;
        const QString font = GetNutrientFontReportColor(*feed, key);
        const auto& organizer = GNutrientOrganizer();
        lines << QStringLiteral("<tr bgcolor=\"#FFFFFF\"><td Align=\"left\">") + font +
                     HtmlEscape(organizer->GetName(key)) + QStringLiteral("</td>");
        lines << QStringLiteral("<td Align=\"center\">") + font + feed->GetNutrientValueText(key) +
                     QStringLiteral("</td>");
        // Values per kg dry matter are written only when dry matter is positive; otherwise the
        // cell is left blank.
        if (feed->DryMatter() > 0)
            lines << QStringLiteral("<td Align=\"center\">") + font +
                         feed->GetNutrientDMValueText(key) + QStringLiteral("</td>");
        else
            lines << QStringLiteral("<td> </td>");
        lines << QStringLiteral("<td Align=\"center\">") + font + HtmlEscape(organizer->GetUnit(key)) +
                     QStringLiteral("/kg") + QStringLiteral("</td>");
        lines << QStringLiteral("</tr>");
    }
    lines << HtmlFramedTableEnd() << HtmlBodyEnd2();
    return JoinReportLines(lines);
}
