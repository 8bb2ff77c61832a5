#pragma once
// The horse window's treatments page without its widgets: the web search address of a
// treatment name, the quarantine and done-state texts, and the page file the report
// panel shows.

#include "register/treatments/uTreatments.h"

#include <QDate>
#include <QString>
#include <QStringList>

class THorse;

// The search engine's address followed by the name as typed (the link's hint); empty
// when no search engine is set.
QString TreatmentSearchHint(const QString& Name);
// The address the search opens: the engine's address, the name percent-encoded, then
// "+" the translated "HorseTxt" (encoded) "+Horse". Empty when no engine is set.
QString TreatmentSearchAddress(const QString& Name);

// The names a treatment of Type may take: Known (the user's list) and, after them, the
// names the horse's treatments of that type carry that Known lacks (case ignored).
QStringList TreatmentNamesOffered(const QStringList& Known, const TTreatmentList* Treatments, TTreatmentType Type);

struct TQuarantineState {
    QDate PickerDate;        // the end of the quarantine, today when it is over
    bool Quarantine = false; // the picture is shown
    QString Text;            // lblOKToStartDate
};
TQuarantineState QuarantineState(const QDate& OkToStartDate);

struct TTreatmentDoneState {
    bool Done = false;   // the done button is disabled
    QString Text;        // btnTreatmentDone
    int ImageIndex = 0;
};
TTreatmentDoneState TreatmentDoneState(const TTreatment& Treatment);

// Writes Html as the page of the report panel (TPreferences::TempTreatmentHTMLFile), UTF-8
// with byte-order mark, through the save routine; false (the user told) on failure.
bool WriteTreatmentPage(const QString& Html);

// ---- commands on the horse's treatments (each tells the views: What Treatments)

// Values stored into the horse's list: a new treatment when Original is null, else into
// the treatment Original names, when the list still holds it.
void StoreHorseTreatment(THorse& Horse, const TTreatment* Original, const TTreatment& Values);
// Treatment removed from the horse's list; false when the list does not hold it.
bool DeleteHorseTreatment(THorse& Horse, const TTreatment* Treatment);
void DeleteAllHorseTreatments(THorse& Horse);
// The end of the horse's quarantine.
void SetHorseQuarantineEnd(THorse& Horse, const QDate& Date);
