/*
 * Builds the body weight page of a horse as HTML lines joined by CR LF, and a variant that adds a
 * graph image to it. The page holds a title bar with the horse's escaped name, today's creation
 * date, the status section without the roughage verdict, and one table row per stored weighing,
 * read by index from the horse's weight list. WeightDateText turns each stored day serial into the
 * shown date. WeightDevelopmentGraphicWithGraph first builds the full page and only then splices
 * the image tag in, so both functions always share the same page text.
 */
#include "uHorseWeightPage.h"

#include "register/reports/uHorseReportPieces.h"
#include "register/reports/uHorseReports.h"

#include "foundation/report/HtmlReportRoutines.h"
#include "register/horse/uHorse.h"

#include <QFileInfo>

#include <cmath>

using namespace HorseReportPieces;

QString WeightDateText(double Date)
{
    const QDateTime moment = DelphiSerialToDateTime(Date);
    // A serial that does not convert to a valid moment gives an empty date cell rather than a
    // wrong date.
    if (!moment.isValid())
        return QString();
    QString text = moment.date().toString(GFormatSettings().ShortDateFormat);
    // Only a serial with a fractional part, such as x.5, carries a time of day; a whole serial
    // shows the date alone.
    if (Date != std::floor(Date))
        text += L(" ") + moment.time().toString(GFormatSettings().LongTimeFormat);
    return text;
}

QString WeightDevelopmentGraphicAsHTML(THorse& Horse)
{
    QStringList sl;
    sl << ClassicReportHead();
    sl << HtmlTitleBarRaw(T("BodyWeightCurveTxt"), HtmlEscape(Horse.GetName()));
    sl << L("<font face=\"Arial\" size=\"2\"><b>") + T("CreationDateTxt") + L(" ") + TodayText() + L("</b>");
    sl << L("<br>");
    sl << StatusInfoAsHTML(Horse, false) << L("<br><br>");
    sl << L("<table table width=\"40%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td "
            "bgcolor=\"#000000\"><table width=\"100%\"  border=\"0\" cellspacing=\"1\" cellpadding=\"3\">");
    sl << L("<tr bgcolor=\"#CCFFCC\" height=\"25\">");
    sl << L("<th width=\"50%\" align=\"center\">") + T("DateTxt") + L("</th>");
    sl << L("<th width=\"50%\" align=\"center\">") + T("BodyWeightTxt") + L("</th>");
    sl << HtmlRowEnd();
    for (int i = 0; i < Horse.BodyWeights.Count(); ++i) {
        const TWeight* w = Horse.BodyWeights.GetWeight(i);
        sl << L("<tr bgcolor=\"#FFFFFF\">");
        sl << L("<td align=\"center\">") + WeightDateText(w->Date) + L("</td>");
        // The weight is formatted with no decimals in a five-character field, so a weighing of
        // 512.6 kg shows as 513.
        sl << L("<td align=\"center\">") + FloatToFixedRightAligned(5, 0, w->Weight) + L("</td>");
    }
    sl << HtmlFramedTableEnd() << L("<br><br>") << ReportHeaderHTML() << L("</body></html>");
    return JoinLines(sl);
}

QString WeightDevelopmentGraphicWithGraph(THorse& Horse, const QString& GraphFileName)
{
    QString page = WeightDevelopmentGraphicAsHTML(Horse);
    // An empty name or a path that is not an existing file returns the plain page unchanged.
    if (GraphFileName.isEmpty() || !QFileInfo(GraphFileName).isFile())
        return page;
    // The page's own closing tag is its last one; nothing the user wrote can stand in.
    const qsizetype end = page.lastIndexOf(L("</body>"));
    // lastIndexOf gives -1 when the tag is missing, and the page is then returned unchanged.
    if (end > 0)
        page.insert(end - 1, L(" <img src=\"") + HtmlEscape(GraphFileName) + L("\" /> "));
    return page;
}
