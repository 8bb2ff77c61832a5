// The HTML reports of one treatment and of a horse's treatment list.
#include "register/treatments/uTreatments.h"

#include "foundation/text/ComRut.h"
#include "foundation/translation/Countries.h"
#include "foundation/report/HtmlReportRoutines.h"
#include "foundation/core/LynvaleClock.h"
#include "foundation/settings/PreferencesObj.h"
#include "foundation/settings/UserAccount.h"
#include "foundation/translation/uTranslationOrganizor.h"

#include <algorithm>

namespace {

const QChar CR = u'\r';

QString WhiteCell(const QString& Content)
{
    return QStringLiteral("<td bgColor=\"#FFFFFF\">") + Content + QStringLiteral("</td>");
}

// Notes as HTML: escaped, line breaks as "<br>".
QString NotesHtml(const QString& Notes)
{
    QString text = Notes;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QString html = HtmlEscape(text);
    html.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
    return html;
}

QString TreatmentShortDate(const QDate& Date) { return Date.toString(GFormatSettings().ShortDateFormat); }

int TreatmentMoneyDecimals() { return UserCurrencyDecimals(); }

QString MoneySymbol() { return UserCurrencySymbol(); }

} // namespace

QString TTreatment::ReportTreatmentLineAsHTML() const
{
    QString row;
    QString notes = FNotes;
    if (TreatmentDone()) {
        row = QStringLiteral("<tr><td bgColor=\"#FFFFFF\">") + TreatmentShortDate(FDoneDate) + QStringLiteral("</td>") + CR;
        if (notes.isEmpty())
            notes = QStringLiteral("OK");
    } else {
        QString cellStart;
        switch (GetColorCode()) {
        case TreatmentImageOverdue: cellStart = QStringLiteral("<td bgcolor=\"#FF6633\">"); break;
        case TreatmentImageSoon: cellStart = QStringLiteral("<td bgcolor=\"#FFFF66\">"); break;
        default: cellStart = QStringLiteral("<td bgcolor=\"#99FF00\">"); break;
        }
        row = QStringLiteral("<tr>") + cellStart + TreatmentShortDate(FPlannedDate) + QStringLiteral("</td>") + CR;
    }
    row += WhiteCell(HtmlEscape(TreatmentTypeName(FTreatmentType)));
    row += WhiteCell(HtmlEscape(FTreatmentName));
    row += WhiteCell(FloatToFixedRightAligned(5, TreatmentMoneyDecimals(), FCost));
    row += WhiteCell(NotesHtml(notes));
    row += QStringLiteral("</tr>");
    return row;
}

QString TTreatment::ReportTreatmentObjectAsHTML() const
{
    const bool done = TreatmentDone();
    const QString dateText = done ? TranslateTextLowerFirst(QStringLiteral("DoneDateTxt")) + u' ' + TreatmentShortDate(FDoneDate)
                                  : TranslateTextLowerFirst(QStringLiteral("PlannedTxt")) + u' ' + TreatmentShortDate(FPlannedDate);
    QString html = ClassicReportHead();
    html += HtmlTitleBarRaw(HtmlEscape(TranslateText(QStringLiteral("HorseTxt"))),
                         HtmlEscape(TreatmentTypeName(FTreatmentType) + QStringLiteral(" (") + FTreatmentName
                                    + QStringLiteral("), ") + dateText));
    html += QStringLiteral("<br>") + QStringLiteral("<font font face=\"Arial\" size=\"2\"><strong>")
            + HtmlEscape(TranslateText(QStringLiteral("CostTxt"))) + FloatToFixedRightAligned(7, TreatmentMoneyDecimals(), FCost)
            + u' ' + HtmlEscape(MoneySymbol()) + QStringLiteral("</strong></font><br>");
    html += HtmlFramedTableStart();
    html += HtmlHeaderRowStart();
    html += QStringLiteral("<th>")
            + HtmlEscape(TranslateText(done ? QStringLiteral("DoneDateTxt") : QStringLiteral("PlannedTxt")))
            + QStringLiteral("</th>");
    html += QStringLiteral("<th>") + HtmlEscape(TranslateText(QStringLiteral("NotesTxt"))) + QStringLiteral("</th>");
    html += HtmlRowEnd();
    html += QStringLiteral("<tr bgColor=\"#FFFFFF\">") + HtmlTd(TreatmentShortDate(done ? FDoneDate : FPlannedDate))
            + HtmlTdRaw(NotesHtml(FNotes)) + HtmlRowEnd();
    html += HtmlFramedTableEnd();
    html += QStringLiteral("<br>") + ReportHeaderHTML() + QStringLiteral("</body></html>");
    return html;
}

QString TTreatmentList::TreatmentReport(const QString& Header) const
{
    std::vector<const TTreatment*> planned;
    std::vector<const TTreatment*> done;
    for (const auto& t : FList)
        (t->TreatmentDone() ? done : planned).push_back(t.get());
    std::stable_sort(planned.begin(), planned.end(),
                     [](const TTreatment* a, const TTreatment* b) { return a->PlannedDate() < b->PlannedDate(); });
    std::stable_sort(done.begin(), done.end(),
                     [](const TTreatment* a, const TTreatment* b) { return a->DoneDate() > b->DoneDate(); });

    const QString left = Header.isEmpty() ? TranslateText(QStringLiteral("HorseTxt")) : Header;
    QString html = ClassicReportHead();
    html += HtmlTitleBarRaw(HtmlEscape(left), HtmlEscape(TranslateText(QStringLiteral("TreatmentsTxt")) + u' '
                                                      + TreatmentShortDate(ClockToday())));
    html += HtmlFramedTableStart();
    html += HtmlHeaderRowStart();
    for (const QString& key : {QStringLiteral("DateTxt"), QStringLiteral("TypeTxt"), QStringLiteral("NameTxt")})
        html += QStringLiteral("<th>") + HtmlEscape(TranslateText(key)) + QStringLiteral("</th>");
    html += QStringLiteral("<th>") + HtmlEscape(MoneySymbol()) + QStringLiteral("</th>");
    html += QStringLiteral("<th>") + HtmlEscape(TranslateText(QStringLiteral("NotesTxt"))) + QStringLiteral("</th>");
    html += HtmlRowEnd();
    for (const TTreatment* t : planned)
        html += t->ReportTreatmentLineAsHTML() + CR;
    for (const TTreatment* t : done)
        html += t->ReportTreatmentLineAsHTML() + CR;
    html += HtmlFramedTableEnd();
    html += QStringLiteral("<br>") + ReportHeaderHTML() + QStringLiteral("</body></html>");
    return html;
}
