/*
 * Builds the comparison page's HTML and keeps the order of its feeds. CollectCompareSelection
 * fills the state's feeds and nutrients, ApplySorting orders the feeds, and CompareHTML picks
 * either the sorted feeds-in-rows table or the unsorted table in the chosen layout. Each time a
 * cell is written, the feed is looked up again by ID in the global feed collection. Displayed
 * nutrient names go through the nutrient organizer to become global keys before values and units
 * are read. A click on a sorted header gives a "sort:" address, and SortNutrientFromAddress and
 * SortByNutrientLink turn that address back into a new sort.
 */
#include "uFeedListCompare.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "nutrition/feeds/Feed.h"
#include "nutrition/feeds/FeedCollObj.h"
#include "nutrition/feeds/uFeedProperties.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "nutrition/feedpages/uFeedListWindow.h"

#include <QUrl>

#include <QMap>

#include <algorithm>

namespace {

// Row and cell openers: a green centred header row, white body rows, and a tinted cell that marks
// the column of the sort nutrient.
const QString HeaderRow = QStringLiteral("<tr bgcolor=\"#CCFFCC\" align=\"center\">");
const QString BodyRow = QStringLiteral("<tr bgcolor=\"#FFFFFF\">");
const QString BodyRowCentred = QStringLiteral("<tr bgcolor=\"#FFFFFF\" align=\"center\">");
const QString SortCell = QStringLiteral("<td bgcolor=\"#4FFFFF\">");

// Null when there is no feed collection; otherwise whatever the collection gives for the ID.
std::shared_ptr<TFeed> CompareFeed(int FeedID)
{
    auto& collection = GFeedCollection();
    return collection ? collection->GetFeed(FeedID) : nullptr;
}

// Empty when there is no collection or no properties for the ID, so the name cell stays blank.
QString CompareFeedName(int FeedID)
{
    auto& collection = GFeedCollection();
    if (!collection)
        return {};
    if (auto props = collection->GetFeedProperties(FeedID))
        return props->FeedName;
    return {};
}

// Without an organizer the displayed name itself is used as the key.
QString GlobalName(const QString& DisplayName)
{
    const auto& organizer = GNutrientOrganizer();
    return organizer ? organizer->GetGlobalNutrientName(DisplayName) : DisplayName;
}

// The value cell's text: value with the nutrient's decimals, a blank, the unit.
QString ValueText(const TFeed* Feed, const QString& DisplayName, bool PerKgDM)
{
    // Empty for a missing feed; otherwise the value text, a blank and the unit, e.g. "12.5" and
    // "g" give "12.5 g". Without an organizer the unit is empty and the text ends in a blank.
    const QString key = GlobalName(DisplayName);
    const auto& organizer = GNutrientOrganizer();
    const QString unit = organizer ? organizer->GetUnit(key) : QString();
    if (!Feed)
        return QString();
    const QString value = PerKgDM ? Feed->GetNutrientDMValueText(key) : Feed->GetNutrientValueText(key);
    return value + u' ' + unit;
}

// Empty for a missing feed, so the dry matter cell stays blank.
QString DryMatterText(const TFeed* Feed)
{
    return Feed ? FloatToTextNoExponent(3, 1, Feed->DryMatter()) : QString();
}

// Escapes its text, so callers that already hold escaped text must write the cell themselves.
QString Td(const QString& Text) { return QStringLiteral("<td>") + HtmlEscape(Text) + QStringLiteral("</td>"); }
QString TdLeft(const QString& Text)
{
    return QStringLiteral("<td align=\"left\">") + HtmlEscape(Text) + QStringLiteral("</td>");
}

// The style gives 1-pixel borders only to cells of tables with class "data", which is the class
// DataTableOpen uses.
QString PageHead()
{
    return QStringLiteral(
        "<html><head><style type=\"text/css\">/* Global font */body, table, td, th {font-family: Arial, "
        "Helvetica, sans-serif;font-size: 11px;font-weight: bold;}/* 1 pixel borders ONLY on data table */.data "
        "td, .data th {border: 1px solid #000000;}/* Data table layout */.data {border-collapse: "
        "collapse;background-color: #FFFFFF;}</style></head><body bgcolor=\"#FFFFFF\">");
}

// A heading such as the analysis text plus "per kg DM" or "per kg feed", over a rule. The
// right-hand cell is left empty.
QString PageTitle(bool PerKgDM)
{
    const QString text = TranslateText(QStringLiteral("FeedAnalysisTxt")) + u' ' +
                         TranslateText(PerKgDM ? QStringLiteral("PerKgDMTxt") : QStringLiteral("PerKgFeedTxt"));
    return QStringLiteral("<table border=\"0\" width=\"100%\"><tr><td><font face=\"Arial\" size=\"3\"><b>") +
           HtmlEscape(text) +
           QStringLiteral("</b></font></td><td align=\"right\"><font face=\"Arial\" size=\"3\"><b></b></font></td></tr>"
                          "<tr><td colspan=\"2\"><hr size=\"2\" noshade></td></tr></table>");
}

QString DataTableOpen()
{
    return QStringLiteral("<table class=\"data\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">");
}

QString PageEnd() { return QStringLiteral("</body></html>"); }

// Feeds in rows; Sorted makes the nutrient headers links and marks the sort column.
QString FeedsInRowsTable(const TCompareState& State, bool PerKgDM, bool Sorted)
{
    // Header columns: feed name, dry matter %, then one column per selected nutrient in selection
    // order.
    QString html = DataTableOpen() + HeaderRow;
    html += TdLeft(TranslateTextUpperFirst(QStringLiteral("FeedTxt")));
    html += Td(TranslateText(QStringLiteral("DryMatterShortTxt")) + QStringLiteral(" %"));
    for (const QString& nutrient : State.SelectedNutrients) {
        if (Sorted) {
            // The link is "sort:" plus the displayed name. SortNutrientFromAddress reads that name
            // back from the address the browser reports.
            const QString address = CompareSortScheme() + u':' + nutrient;
            html += QStringLiteral("<td><a href=\"") + HtmlEscape(address) + QStringLiteral("\">") +
                    HtmlEscape(nutrient) + QStringLiteral("</a></td>");
        } else {
            html += Td(nutrient);
        }
    }
    html += QStringLiteral("</tr>");
    // Rows follow SelectedFeeds as they stand, so the order set by ApplySorting is the order on
    // the page.
    for (int id : State.SelectedFeeds) {
        const auto feed = CompareFeed(id);
        html += BodyRow + TdLeft(CompareFeedName(id)) + Td(DryMatterText(feed.get()));
        for (const QString& nutrient : State.SelectedNutrients) {
            // Escaped here once and written without Td, which would escape it a second time.
            const QString text = HtmlEscape(ValueText(feed.get(), nutrient, PerKgDM));
            // Only the sort nutrient's column gets the tinted cell, and only in the sorted table.
            if (Sorted && nutrient == State.SortNutrient)
                html += SortCell + text + QStringLiteral("</td>");
            else
                html += QStringLiteral("<td>") + text + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The transposed layout: one column per feed and one row per nutrient, with dry matter as the
// first row.
QString NutrientsInRowsTable(const TCompareState& State, bool PerKgDM)
{
    QString html = DataTableOpen() + HeaderRow;
    html += TdLeft(TranslateTextUpperFirst(QStringLiteral("NutrientTxt")));
    for (int id : State.SelectedFeeds)
        html += Td(CompareFeedName(id));
    html += QStringLiteral("</tr>");
    // Each feed is fetched once here and reused for every row instead of being looked up per cell.
    QList<std::shared_ptr<TFeed>> feeds;
    for (int id : State.SelectedFeeds)
        feeds << CompareFeed(id);
    html += BodyRowCentred + TdLeft(TranslateText(QStringLiteral("DryMatterTxt")) + QStringLiteral(" %"));
    for (const auto& feed : feeds)
        html += Td(DryMatterText(feed.get()));
    html += QStringLiteral("</tr>");
    for (const QString& nutrient : State.SelectedNutrients) {
        html += BodyRowCentred + TdLeft(nutrient);
        for (const auto& feed : feeds)
            html += Td(ValueText(feed.get(), nutrient, PerKgDM));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

// Three groups in a fixed order, each caption an upper-cased translation.
QList<TCompareNutrientGroup> CompareNutrientGroups()
{
    return {
        {TranslateText(QStringLiteral("CompositionTxt")).toUpper(), NutrientTableKeys(ntComposition)},
        {TranslateText(QStringLiteral("MineralsTxt")).toUpper(), NutrientTableKeys(ntMinerals)},
        {TranslateText(QStringLiteral("VitaminsTxt")).toUpper(), NutrientTableKeys(ntVitamins)},
    };
}

// SelectedFeeds is always replaced and the nutrients cleared first, so a missing feed leaves no
// stale nutrients. The message joins two texts as "<not completed>. <select feed>".
bool CollectCompareSelection(TCompareState& State, const QList<int>& TickedFeeds,
                             const QStringList& TickedNutrients, QString& Message)
{
    Message.clear();
    State.SelectedFeeds = TickedFeeds;
    State.SelectedNutrients.clear();
    if (State.SelectedFeeds.isEmpty()) {
        Message = TranslateText(QStringLiteral("SelectionNotCompletedTxt")) + QStringLiteral(". ") +
                  TranslateText(QStringLiteral("SelectFeedTxt"));
        return false;
    }
    State.SelectedNutrients = TickedNutrients;
    if (State.SelectedNutrients.isEmpty()) {
        Message = TranslateText(QStringLiteral("SelectionNotCompletedTxt")) + QStringLiteral(". ") +
                  TranslateText(QStringLiteral("SelectNutrientTxt"));
        return false;
    }
    return true;
}

// Alphabetic order compares names without regard to case. Names are fetched again for each
// comparison.
void ApplySorting(TCompareState& State)
{
    if (State.SortMode == smAlphabetic) {
        std::stable_sort(State.SelectedFeeds.begin(), State.SelectedFeeds.end(), [](int a, int b) {
            return CompareFeedName(a).compare(CompareFeedName(b), Qt::CaseInsensitive) < 0;
        });
        return;
    }
    // Values are read once into a map, per kg feed whatever ShowMode is. A missing feed counts as
    // 0. Example: descending with A=5, B=0, C=5 gives A, C, B, because the stable sort keeps A
    // before C.
    const QString key = GlobalName(State.SortNutrient);
    QMap<int, double> values;
    for (int id : State.SelectedFeeds) {
        const auto feed = CompareFeed(id);
        values[id] = feed ? feed->GetNutrientValue(key) : 0.0;
    }
    const bool descending = State.SortDirection == sdDescending;
    std::stable_sort(State.SelectedFeeds.begin(), State.SelectedFeeds.end(), [&](int a, int b) {
        return descending ? values[a] > values[b] : values[a] < values[b];
    });
}

// The layout follows LayoutMode, with no sort links or marked column.
QString BuildCompareHTML(const TCompareState& State, bool PerKgDM)
{
    const QString table = State.LayoutMode == lmFeedsInRows ? FeedsInRowsTable(State, PerKgDM, false)
                                                            : NutrientsInRowsTable(State, PerKgDM);
    return PageHead() + PageTitle(PerKgDM) + table + PageEnd();
}

// Always feeds in rows with header links, whatever LayoutMode is.
QString BuildSortedCompareHTML(const TCompareState& State, bool PerKgDM)
{
    return PageHead() + PageTitle(PerKgDM) + FeedsInRowsTable(State, PerKgDM, true);
}

// ShowMode chooses per kg dry matter; SortMode chooses which builder runs.
QString CompareHTML(const TCompareState& State)
{
    const bool dm = State.ShowMode == smPerKgDM;
    return State.SortMode == smByNutrient ? BuildSortedCompareHTML(State, dm) : BuildCompareHTML(State, dm);
}

QString CompareSortScheme() { return QStringLiteral("sort"); }

// The prefix is matched without regard to case. "SORT:Ca%20P" gives "Ca P"; an address with any
// other prefix gives an empty name.
QString SortNutrientFromAddress(const QString& Address)
{
    const QString prefix = CompareSortScheme() + u':';
    if (!Address.startsWith(prefix, Qt::CaseInsensitive))
        return {};
    return QUrl::fromPercentEncoding(Address.mid(prefix.size()).toUtf8());
}

// Forces the feeds-in-rows layout, because only that layout carries the links, and keeps the
// current SortDirection.
void SortByNutrientLink(TCompareState& State, const QString& Nutrient)
{
    State.SortNutrient = Nutrient;
    State.SortMode = smByNutrient;
    State.LayoutMode = lmFeedsInRows;
    ApplySorting(State);
}
