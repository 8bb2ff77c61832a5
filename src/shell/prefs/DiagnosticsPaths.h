#pragma once
// The diagnostics page's list of the program's folders and its storage test.

#include <QList>
#include <QString>

struct TPathRow {
    QString Name;  // empty for a separating row
    QString Path;
};

// The folders of the data tree, the shared data and the program, in the page's order,
// with three empty rows between the groups. Asking for the folders makes them.
QList<TPathRow> ListPathRows();

// Writes a test file (one line, its own path) into Folder and deletes it again; the
// message for the user. An empty folder is no selection: the "SelectTestPathTxt" text. A
// Test.txt already there is the user's: a free name (Test_2.txt …) is used instead.
QString TestStorage(const QString& Folder);
