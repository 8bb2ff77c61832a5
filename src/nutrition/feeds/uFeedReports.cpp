/*
 * Renders one TFeed as reports: two HTML nutrient tables (a modern page and an older classic
 * layout), a plain-text field dump, a short information text, a ratio line for two nutrients and
 * two XML fragments. Every nutrient listing except the XML one goes through FeedNutrientSequence,
 * so rows follow the organizer's active sequence, filtered to the nutrients the feed holds. Names
 * and units come from the global nutrient organizer; without one, the key is used as the name and
 * the unit is empty. For own-source feeds the two colour helpers mark each value by its nutrient
 * source, and the classic table pairs that colouring with NutrientSourceLegendHTML. Multi-line
 * results are joined with CR LF.
 */
#include "uFeedReports.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "nutrition/feeds/Feed.h"
#include "foundation/text/FormatSettings.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/core/LynvaleClock.h"
#include "nutrition/nutrients/Nutrient.h"
#include "nutrition/nutrients/NutrientOrganizer.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QStringList>

namespace {

// A translated text placed into markup.
QString FeedReportTranslatedHtml(const QString& key)
{
    // Escaping happens after translation, so markup characters inside a translated text cannot
    // break the page.
    return HtmlEscape(TranslateText(key));
}



// The active sequence's nutrients that the feed holds, in sequence order.
QStringList FeedNutrientSequence(const TFeed& Feed)
{
    // Stays empty when no organizer exists, so every sequence-based report then lists no nutrient
    // rows, even if the feed holds values.
    QStringList sequence;
    if (GNutrientOrganizer())
        GNutrientOrganizer()->GetNutrientSequence(sequence);
    QStringList result;
    // Walks the organizer's sequence rather than the feed's own dictionary, so a nutrient the feed
    // holds but the sequence lacks is left out of these reports.
    for (const QString& key : sequence)
        if (Feed.HasNutrient(key))
            result.append(key);
    return result;
}

QString NutrientDisplayName(const QString& Key)
{
    // Without an organizer the raw key serves as the display name.
    return GNutrientOrganizer() ? GNutrientOrganizer()->GetName(Key) : Key;
}

QString NutrientUnit(const QString& Key)
{
    return GNutrientOrganizer() ? GNutrientOrganizer()->GetUnit(Key) : QString();
}

double StoredValue(const TFeed& Feed, const QString& Key)
{
    const TNutrient* nutrient = Feed.GetNutrient(Key);
    // A nutrient the feed lacks reads as 0.
    return nutrient ? nutrient->Value() : 0.0;
}

QString FeedReportTodayText()
{
    // Today's date from ClockToday in the user's short date format; used as the right-hand text of
    // the classic title bar.
    return ClockToday().toString(GFormatSettings().ShortDateFormat);
}

} // namespace

QString HtmlClassicPageHead()
{
    static const QString open = QStringLiteral("<html><head>");
    static const QString body = QStringLiteral("<body bgcolor=\"#FFFFFF\">");
    const QString head = HtmlClassicHead();
    // If HtmlClassicHead begins with "<html><head>" twice, the first copy is skipped. Example: a
    // head starting "<html><head><html><head>" gives start 12.
    const qsizetype start = head.startsWith(open + open) ? open.size() : 0;
    const qsizetype end = head.indexOf(body, start);
    // The result runs up to and including the white body tag, and anything after that tag is cut
    // off; when the body tag is not found, the whole head is returned unchanged.
    return end < 0 ? head : head.mid(start, end + body.size() - start);
}

QString NutrientSourceLegendHTML(TFeedSource FeedSource)
{
    // Only own feeds get the legend, which matches the colour helpers below: they also colour only
    // own feeds.
    if (FeedSource != ownersource)
        return {};
    // Three entries, each a translated colour word, a colon and a translated meaning (black
    // analysed, grey template value, green user-defined). These are the same three colours
    // GetNutrientFontReportColor hands out.
    return QStringLiteral("<font face=\"Arial, Helvetica, sans-serif\" size=\"1\" color=\"black\" "
                          "face=\"bold\">") +
           FeedReportTranslatedHtml(QStringLiteral("BlackTxt")) + QStringLiteral(": ") +
           FeedReportTranslatedHtml(QStringLiteral("AnalysedNutrientTxt")) + QStringLiteral(".<Br>") +
           QStringLiteral("<font color=\"grey\">") + FeedReportTranslatedHtml(QStringLiteral("GreyTxt")) +
           QStringLiteral(": ") + FeedReportTranslatedHtml(QStringLiteral("TemplateValueSelectedByLynvaleTxt")) +
           QStringLiteral(".<BR>") + QStringLiteral("<font color=\"green\">") +
           FeedReportTranslatedHtml(QStringLiteral("GreenTxt")) + QStringLiteral(": ") +
           FeedReportTranslatedHtml(QStringLiteral("UserDefinedNutrientTxt")) + QStringLiteral("</font>") +
           QStringLiteral("<br><br>");
}

QString GetNutrientFontColorAttribute(const TFeed& Feed, const QString& NutrientName)
{
    // Other feeds get an empty attribute, so HtmlRowFromCells receives no style for their rows.
    if (Feed.FeedSource() != ownersource)
        return {};
    const TNutrient* nutrient = Feed.GetNutrient(NutrientName);
    if (!nutrient)
        return {};
    // Any source other than templated or user-defined falls through to black.
    switch (nutrient->NutrientSource()) {
    case nsTemplated:
        return QStringLiteral("style=\"color:grey;\"");
    case nsUserdefined:
        return QStringLiteral("style=\"color:green;\"");
    default:
        return QStringLiteral("style=\"color:black;\"");
    }
}

QString GetNutrientFontReportColor(const TFeed& Feed, const QString& NutrientName)
{
    // Unlike the attribute helper, this always returns an opening tag, with black as the fallback,
    // so callers can place it in every cell unconditionally; the tag is not closed here.
    const QString black = QStringLiteral("<font color=\"black\">");
    if (Feed.FeedSource() != ownersource)
        return black;
    const TNutrient* nutrient = Feed.GetNutrient(NutrientName);
    if (!nutrient)
        return black;
    switch (nutrient->NutrientSource()) {
    case nsTemplated:
        return QStringLiteral("<font color=\"grey\">");
    case nsUserdefined:
        return QStringLiteral("<font color=\"green\">");
    default:
        return black;
    }
}

QString ReportComplete_NutrientValuesAsHTML(const TFeed& Feed, bool OmitHeader)
{
    Q_UNUSED(OmitHeader);
    QStringList lines;
    lines << HtmlPageHead()
          << HtmlTopTextHeader(Feed.FeedName(), DateToDMYSlash(Feed.LastUpDated()));
    lines << QStringLiteral("<!-- Nutrients -->") << QStringLiteral("<table class=\"nutrients-table\">")
          << QStringLiteral("<colgroup><col style=\"width: 50%;\" /><col style=\"width: 20%;\" /><col "
                            "style=\"width: 20%;\" /><col style=\"width: 20%;\" />")
          << QStringLiteral("</colgroup>");
    lines << QStringLiteral("<thead>") << QStringLiteral("<tr>")
          << HtmlTh(TranslateText(QStringLiteral("NutrientTxt")))
          << HtmlTh(TranslateText(QStringLiteral("PerKgFeedTxt")))
          << HtmlTh(TranslateText(QStringLiteral("PerKgDMTxt")))
          << HtmlTh(TranslateText(QStringLiteral("UnitTxt"))) << QStringLiteral("</tr>")
          << QStringLiteral("</thead>") << QStringLiteral("<tbody>");
    // The dry-matter row comes first, styled red, with blank DM and unit cells; the percentage is
    // written by FloatToTextNoExponent(2, 0, ...).
    QStringList cells{TranslateText(QStringLiteral("DryMatterPercentageTxt")),
                      FloatToTextNoExponent(2, 0, Feed.DryMatter()), QStringLiteral(" "),
                      QStringLiteral(" ")};
    lines << HtmlRowFromCells(QStringLiteral("style=\"color:red;\""), cells);
    for (const QString& key : FeedNutrientSequence(Feed)) {
        // The per-kg-DM text is requested only when dry matter is positive; at 0 or below that
        // cell is a blank.
        cells = {NutrientDisplayName(key), Feed.GetNutrientValueText(key),
                 Feed.DryMatter() > 0 ? Feed.GetNutrientDMValueText(key) : QStringLiteral(" "),
                 NutrientUnit(key) + QStringLiteral("/kg")};
        // Own feeds get a colour style per row by nutrient source; other feeds get none.
        lines << HtmlRowFromCells(GetNutrientFontColorAttribute(Feed, key), cells);
    }
    lines << QStringLiteral("</tbody>") << QStringLiteral("</table>");
    return JoinCrLf(lines);
}

QString ReportShort_NutrientValuesAsHTML(const TFeed& Feed)
{
    // Builds the classic layout: head, a title bar with the name, the ID in brackets and today's
    // date, the legend (own feeds only), then a framed three-column table.
    QString html = HtmlClassicPageHead();
    html += HtmlTitleBar(Feed.FeedName() + QStringLiteral(" ") + Feed.FeedIDInBrackets(),
                         FeedReportTodayText());
    html += NutrientSourceLegendHTML(Feed.FeedSource());
    html += HtmlClassicHead();
    html += HtmlFramedTableStart() + HtmlHeaderRowStart();
    html += QStringLiteral("<th width=\"60%\" align=\"left\">") +
            FeedReportTranslatedHtml(QStringLiteral("NutrientTxt")) + QStringLiteral("</th>");
    html += QStringLiteral("<th width=\"20%\" align=\"center\">") +
            FeedReportTranslatedHtml(QStringLiteral("PerKgFeedTxt")) + QStringLiteral("</th>");
    html += QStringLiteral("<th width=\"20%\" align=\"center\"> </th>");
    html += HtmlRowEnd();
    html += QStringLiteral("<tr bgcolor=\"#FFFFFF\">");
    html += QStringLiteral("<td Align=\"left\">") +
            FeedReportTranslatedHtml(QStringLiteral("DryMatterPercentageTxt")) + QStringLiteral("</td>");
    html += QStringLiteral("<td Align=\"center\">") + FloatToTextNoExponent(2, 0, Feed.DryMatter()) +
            QStringLiteral("</td>");
    html += QStringLiteral("<td> </td>") + QStringLiteral("</tr>");
    // A row of empty cells separates the dry-matter row from the nutrient rows.
    html += QStringLiteral("<tr bgcolor=\"#0FFFFF\"><td> </td><td> </td><td> </td></tr>");
    for (const QString& key : FeedNutrientSequence(Feed)) {
        // The same opening font tag goes into all three cells of the row, so name, value and unit
        // share the source colour.
        const QString font = GetNutrientFontReportColor(Feed, key);
        html += QStringLiteral("<tr bgcolor=\"#FFFFFF\"><td Align=\"left\">") + font +
                HtmlEscape(NutrientDisplayName(key)) + QStringLiteral("</td>");
        html += QStringLiteral("<td Align=\"center\">") + font + Feed.GetNutrientValueText(key) +
                QStringLiteral("</td>");
        html += QStringLiteral("<td Align=\"center\">") + font + HtmlEscape(NutrientUnit(key)) +
                QStringLiteral("/kg") + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += HtmlFramedTableEnd();
    return html;
}

QString ReportValuesAsText(const TFeed& Feed)
{
    // Writes "field = value" lines, with dry matter through FloatToTextNoExponent(5, 2, ...) and
    // the update as a DMYHN date-time. Two empty lines then separate the fields from the nutrient
    // lines.
    QStringList lines{
        QStringLiteral("Feedname = ") + Feed.FeedName(),
        QStringLiteral("BrandName = ") + Feed.BrandName(),
        QStringLiteral("BrandID = ") + QString::number(Feed.BrandID()),
        QStringLiteral("FeedSource = ") + FeedSourceToStr(Feed.FeedSource()),
        QStringLiteral("Origin = ") + QString::number(Feed.Origin()),
        QStringLiteral("FeedType = ") + FeedTypeGlobalName(Feed.FeedType()),
        QStringLiteral("DryMatter = ") + FloatToTextNoExponent(5, 2, Feed.DryMatter()),
        QStringLiteral("CarotenRich = ") + BoolToText(Feed.CarotenRich()),
        QStringLiteral("UserText = ") + Feed.UserText(),
        QStringLiteral("FeedUrl = ") + Feed.FeedUrl(),
        QStringLiteral("LastUpDated = ") + DateTimeToDMYHN(Feed.LastUpDated()),
        QStringLiteral("VarnholdID = ") + QString::number(Feed.VarnholdID()),
        QString(),
        QString(),
    };
    for (const QString& key : FeedNutrientSequence(Feed))
        lines.append(key + QStringLiteral(":-  ") + NutrientDisplayName(key) + QStringLiteral(" = ") +
                     Feed.GetNutrientValueText(key) + QStringLiteral(" ") +
                     Feed.GetNutrientUnitText(key));
    return JoinCrLf(lines);
}

QString GetNutrientsInfoAsText(const TFeed& Feed)
{
    // Dry matter gets one decimal, and the dot is swapped for the user's decimal separator.
    // Example: 88.46 becomes "88.5", and with a comma separator "88,5 %".
    QStringList lines{
        TranslateText(QStringLiteral("DryMatterTxt")) + QStringLiteral(": ") +
            (QString::number(Feed.DryMatter(), 'f', 1).replace(u'.', GFormatSettings().DecimalSeparator) +
             QStringLiteral(" %"))
                .trimmed(),
        QString(),
        TranslateText(QStringLiteral("NutrientsTxt")) + QStringLiteral(" ") +
            TranslateText(QStringLiteral("PerKgFeedTxt")) + QStringLiteral(":"),
    };
    // One line per nutrient: display name, value per kg feed and unit text, without the key.
    for (const QString& key : FeedNutrientSequence(Feed))
        lines.append(NutrientDisplayName(key) + QStringLiteral(" ") + Feed.GetNutrientValueText(key) +
                     QStringLiteral(" ") + Feed.GetNutrientUnitText(key));
    return JoinCrLf(lines);
}

QString ReportNutrientRatio(const TFeed& Feed, const QString& Nutrient1, const QString& Nutrient2)
{
    // Both nutrients must be held; the zero check that follows prevents a division by zero.
    if (!Feed.HasNutrient(Nutrient1) || !Feed.HasNutrient(Nutrient2))
        return {};
    const double value2 = StoredValue(Feed, Nutrient2);
    if (value2 == 0.0)
        return {};
    const QString unit1 = NutrientUnit(Nutrient1);
    const QString unit2 = NutrientUnit(Nutrient2);
    // Units are appended only when they differ. Example: mg over g gives "mg/g" after the number,
    // while equal units give an empty unit part.
    const QString unitPart = unit1 == unit2 ? QString() : unit1 + QStringLiteral("/") + unit2;
    // Example: stored values 12 and 4 give a ratio of 3, formatted by FloatToTextNoExponent(7, 1,
    // ...) and trimmed.
    const double ratio = StoredValue(Feed, Nutrient1) / value2;
    // A zero numerator is treated like a missing value, so the result is empty rather than "= 0".
    if (ratio == 0.0)
        return {};
    return NutrientDisplayName(Nutrient1) + QStringLiteral("/") + NutrientDisplayName(Nutrient2) +
           QStringLiteral(" = ") + FloatToTextNoExponent(7, 1, ratio).trimmed() + QStringLiteral(" ") +
           unitPart;
}

QString ReportNutrientsAsXML(const TFeed& Feed)
{
    QStringList lines{QStringLiteral("<Nutrients>")};
    // Walks the feed's whole nutrient dictionary, not the organizer sequence, so every stored
    // nutrient is written in dictionary order. Null entries are skipped, and each element is
    // NutrientAsXML indented by two blanks.
    for (const auto& [key, nutrient] : Feed.NutrientDict())
        if (nutrient)
            lines.append(QStringLiteral("  ") + nutrient->NutrientAsXML());
    lines.append(QStringLiteral("</Nutrients>"));
    return JoinCrLf(lines);
}

QString ReportPropertiesAsXML(const TFeed& Feed)
{
    // Wraps escaped text in an open and close tag, indented by two blanks.
    const auto element = [](const QString& tag, const QString& text) {
        return QStringLiteral("  <") + tag + QStringLiteral(">") + HtmlEscape(text) +
               QStringLiteral("</") + tag + QStringLiteral(">");
    };
    const QStringList lines{
        QStringLiteral("<FeedName>") + HtmlEscape(Feed.FeedName()) + QStringLiteral("</FeedName>"),
        element(QStringLiteral("VarnholdID"), QString::number(Feed.VarnholdID())),
        element(QStringLiteral("BrandID"), QString::number(Feed.BrandID())),
        element(QStringLiteral("Origin"), QString::number(Feed.Origin())),
        element(QStringLiteral("FeedSource"), FeedSourceToStr(Feed.FeedSource())),
        element(QStringLiteral("FeedType"), FeedTypeGlobalName(Feed.FeedType())),
        element(QStringLiteral("FeedURL"), Feed.FeedUrl()),
        element(QStringLiteral("FeedTemplate"), FeedTemplateName(Feed.FeedTemplate())),
        element(QStringLiteral("DryMatter"),
                FloatToFixedRightAligned(6, 2, Feed.DryMatter()).trimmed()),
        element(QStringLiteral("UserText"), Feed.UserText()),
        element(QStringLiteral("Updated"), DateTimeToDMYHN(Feed.LastUpDated())),
    };
    return JoinCrLf(lines);
}
