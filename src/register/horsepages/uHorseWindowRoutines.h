#pragma once
// Texts and checks that the horse window's pages share: the ration's name and caption,
// the server information, the ration status lines, the meal hours, the count shown in a
// feed tree node, the nutrient ratio lines, which feeding tabs are shown, and the
// confirmed text-file write.

#include <QString>
#include <QStringList>

#include <QDate>

class THorse;
class TFeedList;
class TTreatment;

// The ration's name between double quotes; empty when it has none.
QString RationNameDisplayText(const TFeedList& Ration);
// "RationTxt", then a blank and the quoted name when the ration has one.
QString RationCaptionText(const TFeedList& Ration);
// The same for a horse's ration: a ration without a name of its own (none, or the
// translated "RationTxt" a new horse's ration gets) shows the horse's name.
QString RationNameDisplayText(const THorse& Horse);
QString RationCaptionText(const THorse& Horse);
// The server IDs of the horse, its stable and its ration, for a message.
QString ServerInformationText(const THorse& Horse);
// The horse's name, status, last weight, the ration's cost and the requirement setup.
void GetRationStatusLines(const THorse& Horse, QStringList& List);
// Each meal hour (seconds after midnight) as "hhnn"; a value that is no number is left out.
QString MealHoursText(const QStringList& MealHours);
// Text without its count in parentheses, then " (N)" when N is above 0.
QString NodeCountCaption(const QString& Text, int N);
// The ratio texts of the ration's nutrient pairs whose ratio is above 0.
QStringList NutrientRatioLines(const TFeedList& Ration);

// Which tabs of the feeding pages are shown.
struct THorseFeedingTabs {
    bool FeedsAndFeeding = false;
    bool Requirements = false;
    bool AllocateFeed = false;
    bool Ration = false;
    bool MakeMobileRation = false;
    bool MealSheet = false;
};
THorseFeedingTabs FeedingTabVisibility(const THorse& Horse);

// How a confirmed write ended.
enum TSaveTextResult {
    stWritten,   // the file holds Text
    stAskAgain,  // the file exists and the user chose No: ask for another name
    stCancelled, // the user cancelled: nothing written
    stFailed,    // the write failed; the user was told
};
// Writes Text as the whole file (UTF-8 after its byte-order mark); when the file exists the
// user is asked first (Yes overwrites, No asks again, Cancel stops), unless AskFirst is false
// (a file the program writes itself).
TSaveTextResult SaveTextToFileConfirmed(const QString& Text, const QString& FileName, bool AskFirst = true);

// What the treatment editor holds.
struct TTreatmentControls {
    int TypeIndex = -1; // -1: none chosen
    QString Name;       // empty: none chosen
    QDate PlannedDate;
    double Cost = 0;
    QString Notes;
};
// Checks the editor's values and stores them in Treatment: without a type or a name the
// user is warned and nothing is stored (false). A planned date after the done date
// becomes the done date.
bool TreatmentControlsToTreatment(const TTreatmentControls& Controls, TTreatment& Treatment);
