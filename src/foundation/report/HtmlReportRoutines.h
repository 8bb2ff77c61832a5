#pragma once
// The HTML pieces that every report shares: table pieces, framed tables, title bars,
// the modern and the classic page heads and the report header with the logos and the
// consultant's block. The cell, title and header builders take plain text and escape
// it (names and translated texts come from outside); their ...Raw forms take markup
// the caller built itself.

#include <QByteArray>
#include <QString>
#include <QStringList>

// ---- table pieces ----------------------------------------------------------------
QString HtmlTHeadOpen();   // "<thead>"
QString HtmlTHeadClose();  // "</thead>"
QString HtmlTBodyOpen();   // "<tbody>"
QString HtmlTBodyClose();  // "</tbody>"
QString HtmlTrOpen();      // "<tr>"
QString HtmlTrClose();     // "</tr>"
QString HtmlTh(const QString& text); // "<th>" + escaped text + "</th>"
QString HtmlTd(const QString& text); // "<td>" + escaped text + "</td>"
QString HtmlThRaw(const QString& markup);
QString HtmlTdRaw(const QString& markup);
// "<tr " + attributes + ">", one HtmlTd per cell, "</tr>"; Cells is emptied.
QString HtmlRowFromCells(const QString& attributes, QStringList& cells);
QString HtmlTableClose();  // "</table>"
// An outer table whose black cell shows through the one-pixel spacing of the inner
// table as a grid; closed by HtmlFramedTableEnd.
QString HtmlFramedTableStart();
QString HtmlFramedTableEnd();
// The light-green header row of framed tables; closed by HtmlRowEnd.
QString HtmlHeaderRowStart();
QString HtmlRowEnd();      // "</tr>"
QString HtmlBodyEnd();     // "</body></html>"
QString HtmlBodyEnd2();    // "</body></html>"

// ---- title bars: a full-width borderless table, left and right text ---------------
// The font and bold elements are left open, as the reports have always had them.
// Left and Right are plain text; the ...Raw forms take markup.
QString HtmlTitleBar(const QString& left, const QString& right);        // with a rule row
QString HtmlTitleBarNoRule(const QString& left, const QString& right);
QString HtmlTitleBarSized(const QString& left, const QString& right, int size, bool bold);
QString HtmlTitleBarRaw(const QString& left, const QString& right);
QString HtmlTitleBarNoRuleRaw(const QString& left, const QString& right);
QString HtmlTitleBarSizedRaw(const QString& left, const QString& right, int size, bool bold);

// ---- page heads ---------------------------------------------------------------------
// The style sheet of the CSS framework (Bootstrap 5.3.3): the deployment's address,
// by default the public CDN's file.
QString BootstrapCssURL();
// The modern page head: the byte-order-mark character and the HTML5 doctype, the
// language tag, the head with the UTF-8 charset, viewport, title, the framework's and
// the report style sheet ("general/css/lnv-reports.css?v=03" on the resource server),
// each line ending with CR LF. The report opens the body itself.
QString HtmlPageHead();
// The opening html element with the language of the active translation country
// ("<html lang="en">" for a country without a tag of its own, and before the
// translations are loaded).
QString HtmlLangTagActive();
// The top text table of the modern reports: a two-column header row holding Left and
// Right (plain text), then an empty body row. Lines end with CR LF.
QString HtmlTopTextHeader(const QString& left, const QString& right);
QString HtmlTopTextHeaderRaw(const QString& left, const QString& right);
// "<html><head>" followed by the classic head with its embedded style sheets, ending
// with the opening body element (html, head and body are opened twice, as the classic
// reports expect). Closed by HtmlBodyEnd.
QString HtmlClassicHead();

// ---- report header ---------------------------------------------------------------------
// The report header: the maker's logo with the product's web site under it on the left,
// the consultant's logo and block (name, mobile, e-mail, message, from the user
// preferences) on the right. Name, mobile and e-mail are escaped; the message may hold
// simple formatting (b, i, u, em, strong, small, big, p, br without attributes and
// character references), everything else in it is shown as text.
QString ReportHeaderHTML();
// The product's web-site host name shown under the logo (the help site's host).
QString ProductSiteName();
// Message escaped, with the simple formatting listed above let through.
QString ConsultantMessageHtml(const QString& message);
// The page start of the classic stable and horse reports: fixed pieces separated by a
// lone carriage return (no line feed), ending with the opening body tag.
QString ClassicReportHead();

// An HTML page as the bytes of a file a browser shows: a UTF-8 byte-order mark (one, also
// when Html begins with the mark), then Html in UTF-8. The mark makes the browser read
// UTF-8 whatever character set the page's head declares (the classic heads say
// iso-8859-1), so every page written to a file goes through here.
QByteArray HtmlFileBytes(const QString& Html);
