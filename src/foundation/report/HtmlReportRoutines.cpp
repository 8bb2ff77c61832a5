#include "HtmlReportRoutines.h"
#include "foundation/text/LineEnds.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserPreferences.h"
#include "foundation/settings/ServerBaseAddresses.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
const QChar CR = u'\r';

QString TitleBarOpening()
{
    return QStringLiteral(
        "<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td align=\"left\">"
        "<font face=\"Arial\"");
}
} // namespace

// ---- table pieces ----------------------------------------------------------------

QString HtmlTHeadOpen() { return QStringLiteral("<thead>"); }
QString HtmlTHeadClose() { return QStringLiteral("</thead>"); }
QString HtmlTBodyOpen() { return QStringLiteral("<tbody>"); }
QString HtmlTBodyClose() { return QStringLiteral("</tbody>"); }
QString HtmlTrOpen() { return QStringLiteral("<tr>"); }
QString HtmlTrClose() { return QStringLiteral("</tr>"); }
QString HtmlThRaw(const QString& markup) { return QStringLiteral("<th>") + markup + QStringLiteral("</th>"); }
QString HtmlTdRaw(const QString& markup) { return QStringLiteral("<td>") + markup + QStringLiteral("</td>"); }
QString HtmlTh(const QString& text) { return HtmlThRaw(HtmlEscape(text)); }
QString HtmlTd(const QString& text) { return HtmlTdRaw(HtmlEscape(text)); }

namespace {

QString RowFromCells(const QString& attributes, QStringList& cells, bool escape)
{
    QString result = QStringLiteral("<tr ") + attributes + u'>';
    for (const QString& cell : cells)
        result += escape ? HtmlTd(cell) : HtmlTdRaw(cell);
    result += QStringLiteral("</tr>");
    cells.clear();
    return result;
}

}  // namespace

QString HtmlRowFromCells(const QString& attributes, QStringList& cells) { return RowFromCells(attributes, cells, true); }

QString HtmlTableClose() { return QStringLiteral("</table>"); }

QString HtmlFramedTableStart()
{
    return QStringLiteral(
        "<table table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
        "<td bgcolor=\"#000000\"><table width=\"100%\"  border=\"0\" cellspacing=\"1\" cellpadding=\"3\">");
}

QString HtmlFramedTableEnd() { return QStringLiteral("</table></tr></table>"); }
QString HtmlHeaderRowStart() { return QStringLiteral("<tr bgcolor=\"#CCFFCC\" height=\"25\">"); }
QString HtmlRowEnd() { return QStringLiteral("</tr>"); }
QString HtmlBodyEnd() { return QStringLiteral("</body></html>"); }
QString HtmlBodyEnd2() { return QStringLiteral("</body></html>"); }

// ---- title bars ---------------------------------------------------------------------

QString HtmlTitleBarNoRuleRaw(const QString& left, const QString& right)
{
    return TitleBarOpening() + QStringLiteral(" size=\"3\"><b>") + left + QStringLiteral("</td>")
           + QStringLiteral("<td align=\"right\"><font face=\"Arial\" size=\"3\"><b>") + right
           + QStringLiteral("</td>") + QStringLiteral("</tr>") + QStringLiteral("</table>");
}

QString HtmlTitleBarRaw(const QString& left, const QString& right)
{
    return TitleBarOpening() + QStringLiteral(" size=\"3\"><b>") + left + QStringLiteral("</td>")
           + QStringLiteral("<td align=\"right\"><font face=\"Arial\" size=\"3\"><b>") + right
           + QStringLiteral("</td>") + QStringLiteral("</tr>") + QStringLiteral("<tr>")
           + QStringLiteral("<td colspan=\"2\"><hr size=\"2\" noshade></td>") + QStringLiteral("</tr></table>");
}

QString HtmlTitleBarSizedRaw(const QString& left, const QString& right, int size, bool bold)
{
    const QString b = bold ? QStringLiteral("<b>") : QString();
    return TitleBarOpening() + QStringLiteral(" size=\"") + QString::number(size) + u'"' + u'>' + b + left
           + QStringLiteral("</td>") + QStringLiteral("<td align=\"right\"><font face=\"Arial\" size=\"3\">") + b
           + right + QStringLiteral("</td>") + QStringLiteral("</tr>") + QStringLiteral("</table>");
}

QString HtmlTitleBar(const QString& left, const QString& right)
{
    return HtmlTitleBarRaw(HtmlEscape(left), HtmlEscape(right));
}

QString HtmlTitleBarNoRule(const QString& left, const QString& right)
{
    return HtmlTitleBarNoRuleRaw(HtmlEscape(left), HtmlEscape(right));
}

QString HtmlTitleBarSized(const QString& left, const QString& right, int size, bool bold)
{
    return HtmlTitleBarSizedRaw(HtmlEscape(left), HtmlEscape(right), size, bold);
}

// ---- page heads ---------------------------------------------------------------------

QString HtmlLangTagActive()
{
    const auto& organizer = GLanguageOrganizer();
    return HtmlLangTagOfCountry(organizer ? organizer->ActiveCountry() : 0);
}

QString HtmlTopTextHeaderRaw(const QString& left, const QString& right)
{
    const QStringList lines{
        QStringLiteral("<!-- TopTextHeader -->"),
        QStringLiteral("<table class=\"toptext-table\">"),
        QStringLiteral("<colgroup> <col style=\"width: 80%;\" /> <col style=\"width: 20%;\" /> </colgroup>"),
        QStringLiteral("<thead>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<th>") + left + QStringLiteral("</th> <th>") + right + QStringLiteral("</th>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</thead>"),
        QStringLiteral("<tbody>"),
        QStringLiteral("<tr> <td> </td> </tr>"),
        QStringLiteral("</tbody>"),
        QStringLiteral("</table>"),
    };
    QString result;
    for (const QString& line : lines)
        result += line + KCRLF;
    return result;
}

QString HtmlTopTextHeader(const QString& left, const QString& right)
{
    return HtmlTopTextHeaderRaw(HtmlEscape(left), HtmlEscape(right));
}

QString HtmlClassicHead()
{
    // The classic head, emitted whole (it opens html and head itself).
    const QString classicHead =
        QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">")
        + CR + QStringLiteral("<style type=\"text/css\">") + CR + QStringLiteral("<--") + CR
        + QStringLiteral("table {border: 1px solid #000000; background-color:#FFFFFF;}") + CR
        + QStringLiteral("th{font-family:Arial; font-size:11px; font-weight:bold;}") + CR
        + QStringLiteral("td{font-family:Arial; font-size:11px; font-weight:bold;}") + CR + QStringLiteral("-->")
        + CR + QStringLiteral("</style>") + CR
        + QStringLiteral("<style type=\"text/css\"> P.breakhere </style></head>") + CR
        + QStringLiteral("<body bgcolor=\"#FFFFFF\">");

    return QStringLiteral("<html><head>") + classicHead + CR + QStringLiteral("<style type=\"text/css\">") + CR
           + QStringLiteral("/* table formatting */") + CR + QStringLiteral("body, table, td, th {")
           + QStringLiteral("font-family: Arial, Helvetica, sans-serif;") + QStringLiteral("font-size: 11px;")
           + QStringLiteral("font-weight: bold;") + QStringLiteral("}") + CR + QStringLiteral("table {")
           + QStringLiteral("border: 1px solid #000000;") + QStringLiteral("background-color: #FFFFFF;")
           + QStringLiteral("}") + CR + QStringLiteral("</style>") + CR
           + QStringLiteral("<style type=\"text/css\"> P.breakhere </style>") + CR + QStringLiteral("</head>") + CR
           + QStringLiteral("<body bgcolor=\"#FFFFFF\">");
}

QString BootstrapCssURL() { return DeploymentSettings().BootstrapCssURL; }

QString HtmlPageHead()
{
    const QStringList lines{
        QChar(0xFEFF) + QStringLiteral("<!DOCTYPE html>"),
        HtmlLangTagActive(),
        QStringLiteral("<head>"),
        QStringLiteral("<meta charset=\"UTF-8\" />"),
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />"),
        QStringLiteral("<title>Lynvale report</title>"),
        QStringLiteral("<!-- Bootstrap CDN -->"),
        QStringLiteral("<link rel=\"stylesheet\" href=\"") + HtmlEscape(BootstrapCssURL()) + QStringLiteral("\" />"),
        QStringLiteral("<link rel=\"stylesheet\" href=\"")
            + HtmlEscape(TPreferences::VarnholdGeneralResourceURL(QStringLiteral("css/lnv-reports.css?v=03")))
            + QStringLiteral("\" />"),
        QStringLiteral("</head>"),
    };
    QString result;
    for (const QString& line : lines)
        result += line + KCRLF;
    return result;
}

// ---- report header ---------------------------------------------------------------------

QString ProductSiteName() { return QUrl(DeploymentSettings().HelpBaseURL).host(); }

QString ConsultantMessageHtml(const QString& message)
{
    QString html = HtmlEscape(message);
    // Simple formatting without attributes comes back as markup ...
    static const QRegularExpression simpleTag(
        QStringLiteral("&lt;(/?)(b|i|u|em|strong|small|big|p|br)\\s*(/?)&gt;"),
        QRegularExpression::CaseInsensitiveOption);
    html.replace(simpleTag, QStringLiteral("<\\1\\2\\3>"));
    // ... and so do character references ("&amp;", "&#233;").
    static const QRegularExpression reference(
        QStringLiteral("&amp;(#[0-9]{1,7}|#x[0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
    html.replace(reference, QStringLiteral("&\\1;"));
    return html;
}

QString ReportHeaderHTML()
{
    QString html = QStringLiteral("<hr><Table Width=\"100%\" Border=\"0\"><tr>");
    html += QStringLiteral("<TD align=\"Center\" WIDTH=\"50%\"><IMG SRC=\"")
            + HtmlEscape(TPreferences::VarnholdLogosResourceURL(QStringLiteral("LNV-SCIENCE.png")))
            + QStringLiteral("\" WIDTH=\"180\" HEIGHT=\"\">") + QStringLiteral("<br><font face=\"Arial\" size=\"1\"><b>")
            + HtmlEscape(ProductSiteName()) + QStringLiteral("</b></font></TD>");
    html += QStringLiteral("<td align=\"Center\" Width=\"50%\"><Font size=\"1\">");
    if (const TUserPreferences* preferences = GUserPreferences()) {
        const QString logo = preferences->ConsultantLogoURL();
        if (!logo.isEmpty() && logo != QLatin1String("NoLogoSelected"))
            html += QStringLiteral("<img src=\"") + HtmlEscape(ServerBaseURL() + logo)
                    + QStringLiteral("\" width=\"180\" height=\"\"><br>");
        if (!preferences->ConsultantName().isEmpty())
            html += TranslateText(QStringLiteral("ConsultantTxt")) + QStringLiteral(": ")
                    + HtmlEscape(preferences->ConsultantName()) + QStringLiteral("<br>");
        if (!preferences->ConsultantMobile().isEmpty())
            html += TranslateText(QStringLiteral("MobileTxt")) + QStringLiteral(": ")
                    + HtmlEscape(preferences->ConsultantMobile());
        if (!preferences->ConsultantMail().isEmpty())
            html += QStringLiteral(", ") + TranslateText(QStringLiteral("EmailTxt")) + QStringLiteral(": ")
                    + HtmlEscape(preferences->ConsultantMail()) + QStringLiteral("<br>");
        if (!preferences->ConsultantMessage().isEmpty())
            html += ConsultantMessageHtml(preferences->ConsultantMessage());
    }
    html += QStringLiteral("</font></td>");
    html += QStringLiteral("</tr></Table>") + QStringLiteral("<hr align=\"left\"><br>");
    return html;
}

QString ClassicReportHead()
{
    static const QString head = QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r"
        "<style type=\"text/css\">\r"
        "<--\r"
        "table {border: 1px solid #000000; background-color:#FFFFFF;}\r"
        "th{font-family:Arial; font-size:11px; font-weight:bold;}\r"
        "td{font-family:Arial; font-size:11px; font-weight:bold;}\r"
        "-->\r"
        "</style>\r"
        "<style type=\"text/css\"> P.breakhere </style></head>\r"
        "<body bgcolor=\"#FFFFFF\">");
    return head;
}

QByteArray HtmlFileBytes(const QString& Html)
{
    static const QByteArray bom("\xEF\xBB\xBF", 3);
    const bool marked = Html.startsWith(QChar(0xFEFF));
    return bom + QStringView(Html).mid(marked ? 1 : 0).toUtf8();
}
