#pragma once
// The feed list window's export page without a window: writing the list's export file
// and the label that names it.

#include <QString>

class TFeedList;

struct TFeedListExport {
    bool Written = false;
    QString FileName;
    // "FileNameTxt", the folder with its separator and the file name, a line each; after a
    // failure "FileNameTxt" alone.
    QString Label;
    // Why the file could not be written.
    QString Error;
};
// Writes List's export file (an existing one is replaced); a failed write is caught and
// told in Error.
TFeedListExport ExportFeedList(const TFeedList& List);
// The folder of List's export file.
QString FeedListExportFolder(const TFeedList& List);
