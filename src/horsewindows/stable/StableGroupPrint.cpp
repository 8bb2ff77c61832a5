/*
 * Prints the horse groups page's table rows on the program's printer. PrintRowLayout decides each
 * row's page and top from the line height and page height alone. PrintGroupList sizes its columns
 * to their widest cells and draws a bold title. It then draws each row at its laid-out place and
 * starts a new printer page whenever the row's page number changes.
 */
#include "StableGroupPrint.h"

#include "foundation/core/UserNotifier.h"
#include "foundation/translation/uTranslationOrganizor.h"
#include "output/ui/web/uWebViewHelper.h"
#include "shell/ui/prefs/ProgramPrinter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// The print's top of the rows on page one, in device pixels.
constexpr int KPrintRowsTop = 500;

} // namespace

QList<TPrintedRow> PrintRowLayout(int RowCount, int FirstTop, int TopMargin, int LineHeight, int PageHeight)
{
    QList<TPrintedRow> rows;
    int page = 0;
    int y = FirstTop;
    for (int r = 0; r < RowCount; ++r) {
        // A row that would pass the bottom goes to the next page (unless it opens a page).
        const int pageTop = page == 0 ? FirstTop : TopMargin;
        // The y > pageTop test places a page's first row even when a line is taller than the page,
        // so breaking cannot repeat forever. Example: FirstTop 100, LineHeight 40, PageHeight 200
        // puts rows at 100 and 140 on page 0; the third, at 180, would end at 220, so it goes to
        // page 1 at TopMargin.
        if (y + LineHeight > PageHeight && y > pageTop) {
            ++page;
            y = TopMargin;
        }
        rows << TPrintedRow{page, y};
        y += LineHeight;
    }
    return rows;
}

bool PrintGroupList(QWidget* Parent, const QList<QStringList>& Rows, const QString& Title)
{
    QPrinter& printer = ProgramPrinter();
    // Cancelling the printer question returns false without a message.
    if (!AskPrinter(&printer, Parent))
        return false;
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(Title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        UserNotifier().ShowMessage(T("PrinterFailedTxt") + QStringLiteral("\r\n") + T("PrinterCouldNotStartTxt") +
                                   (printer.outputFileName().isEmpty() ? QString() : u' ' + printer.outputFileName()));
        return false;
    }
    QFont titleFont(QStringLiteral("Arial"), 14, QFont::Bold);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    // Line height is the font height plus 30% of it, rounded; a 20-pixel font gives 26.
    const auto lineHeight = [&painter] {
        const int h = painter.fontMetrics().height();
        return h + static_cast<int>(std::lround(0.3 * h));
    };
    const int titleLine = lineHeight();
    painter.drawText(0, titleLine, Title);

    painter.setFont(QFont(QStringLiteral("Arial"), 8));
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = lineHeight();
    // The column gap is the width of two H characters in the 8-point font.
    const int gap = metrics.horizontalAdvance(QStringLiteral("HH"));
    int columns = 0;
    for (const QStringList& row : Rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    QList<int> ends;
    int x = 0;
    for (int c = 0; c < columns; ++c) {
        int widest = 0;
        for (const QStringList& row : Rows)
            widest = std::max(widest, metrics.horizontalAdvance(row.value(c)));
        // ends holds each column's right edge: the first is just its widest cell, and every later
        // one adds the gap before its widest cell; widths 100, 50, 60 with gap 10 give 100, 160,
        // 230.
        x += c == 0 ? widest : widest + gap;
        ends << x;
    }
    const int pageHeight = painter.viewport().height();
    // Rows start one line below the fixed top on page one and one line down on each later page.
    const QList<TPrintedRow> layout = PrintRowLayout(Rows.size(), KPrintRowsTop + line, line, line, pageHeight);
    bool ok = true;
    int page = 0;
    // Stops at the first page the printer refuses.
    for (int r = 0; r < Rows.size() && ok; ++r) {
        if (layout[r].Page != page) {
            ok = printer.newPage();
            page = layout[r].Page;
        }
        const QStringList& row = Rows[r];
        const int top = layout[r].Top;
        // The first column is drawn left-aligned from 0; later cells are right-aligned within
        // their own span between two ends.
        painter.drawText(QRect(0, top, ends.value(0), line), Qt::AlignLeft | Qt::AlignVCenter, row.value(0));
        for (int c = 1; c < row.size(); ++c)
            painter.drawText(QRect(ends[c - 1], top, ends[c] - ends[c - 1], line), Qt::AlignRight | Qt::AlignVCenter,
                             row[c]);
    }
    // painter.end is called even after a failure, and its result joins ok.
    ok = painter.end() && ok;
    if (!ok) {
        UserNotifier().ShowMessage(T("PrinterFailedTxt") + QStringLiteral("\r\n") + T("PrinterDidNotTakeEveryPageTxt"));
        return false;
    }
    UserNotifier().ShowMessage(T("PrintingTxt") + QStringLiteral("\r\n") + TranslateText(Title));
    return true;
}
