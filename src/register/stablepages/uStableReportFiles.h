#pragma once
// The report files of a stable and its active horses as a tree of plain data, and the
// deletion of report files: only plain names directly in the stable's report folder.

#include <QString>
#include <QStringList>

#include <vector>

class TStable;

// A node of the report-file tree: its text, its icon in the 20-pixel list and, for a
// file node, the file's full path.
struct TReportFileNode {
    QString Text;
    int Icon = -1;
    QString FilePath;
    std::vector<TReportFileNode> Children;
    // What the node stands for whatever the language: a file node its path, the root the
    // stable's name, the stable's own reports that name + "/", a horse's node its name.
    QString Key;
};

// The stable's name, then "StableReportsTxt" with the stable's own reports and one node
// per active horse with its reports: the ".htm" and ".html" files of the stable's report
// folder whose names are reports of the stable or of that horse (ParseReportFileName),
// whatever language wrote the kind, newest first. A file node reads its kind in the active
// language and then ReportFileShownText; nodes without files are left out.
TReportFileNode StableReportFileTree(const TStable& Stable);
// Every file path below Node (Node itself when it is a file).
QStringList ReportFilePaths(const TReportFileNode& Node);
// Deletes those of Paths that lie directly in the stable's report folder, name a
// ".htm"/".html" file and exist; answers how many went.
int DeleteStableReportFiles(const TStable& Stable, const QStringList& Paths);
