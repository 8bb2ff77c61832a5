#pragma once
// The six HTML reports of a stable about its active horses, their file names, the
// stable's report folder and its clean-up.
//
// Report numbers (InfoFileNo) 0 to 5; the file number is InfoFileNo + 30:
//   0 summary of horses, 1 feed use of the stable, 2 meal chart, 3 daily rations of all
//   horses, 4 planned treatments, 5 expected foalings.
// Names from outside (stable, horses, owners, feeds) are escaped in the reports.

#include <QString>

class TStable;

QString StallInfoAsHTML(TStable& Stable);
QString StableFeedRequirementASHTML(TStable& Stable);
// Empty text when the stable has no active horse or none with meals.
QString StableMealsForAllHorsesAsHTML(TStable& Stable);
QString StableDailyRationsSummaryAsHTML(TStable& Stable);
QString HorseTreatmentsAsHTML(TStable& Stable);
QString StableExpectedFoalingsAsHTML(TStable& Stable);
// The report InfoFileNo (0 to 5); empty text for any other number.
QString StableReportAsHTML(TStable& Stable, int InfoFileNo);

// The user-reports folder, the stable's name made path-safe and "/": always directly in
// the user-reports folder; created when missing. The horses' reports lie there too.
QString ReportFolder(const TStable& Stable);
// The file number, the translated kind, "_", the stable's name made path-safe, "_",
// today's date in the user's short date format without "." and "/", and ".html".
QString StableInfoFileName(const TStable& Stable, int InfoFileNo);
QString PathStableInfoFileName(const TStable& Stable, int InfoFileNo);
// Builds report FileNo and replaces its file (an empty file for a number outside 0 to
// 5). On failure the user is told, the old file stays and false is returned.
bool Store_StallInfoFileAsHTML(TStable& Stable, int FileNo);
// True: removes the report folder with everything in it. False: removes the files
// directly in the folder and keeps its subfolders. Nothing is removed unless the folder
// is a real folder (no link) directly inside the user-reports folder, other than the
// user-reports folder's own spreadsheet folder.
void DeleteReportFiles(const TStable& Stable, bool IncludeHorsesAndFolders);
// The number of files directly in the report folder.
int ReportFileCount(const TStable& Stable);
