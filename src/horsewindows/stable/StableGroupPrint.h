#pragma once
// The horse groups page's printed list: its rows laid out over pages and drawn on the
// program's printer.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Where each row of a printed list goes: its page (from 0) and the top of its line.
struct TPrintedRow {
    int Page = 0;
    int Top = 0;
};
// Rows of LineHeight pixels from FirstTop on page one, then from TopMargin on each further
// page; a row that would pass PageHeight starts a new page.
QList<TPrintedRow> PrintRowLayout(int RowCount, int FirstTop, int TopMargin, int LineHeight, int PageHeight);

// Prints Rows under Title on the program's printer (asked first, over Parent), landscape,
// with page breaks; true when the pages went out.
bool PrintGroupList(QWidget* Parent, const QList<QStringList>& Rows, const QString& Title);
