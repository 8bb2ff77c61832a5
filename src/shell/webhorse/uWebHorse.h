#pragma once
// Web horses: horses that owners registered on the web for the user (a feeding
// adviser). The overview records (TWebHorseInfo), their collection and the server's
// counts of waiting web horses.

#include "foundation/text/ComRut.h"

#include <QByteArray>
#include <QDate>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// One entry of the overview list.
class TWebHorseInfo {
public:
    QString ID;        // the web horse's ID on the server
    QString Horsename;
    QString OwnerName;
    QString DateString;
    QString Region;    // the text after the first ":" of the received value, trimmed
    QString Category;  // animal category key name
    QString Consultant; // empty while nobody has taken the horse over
    QString Country;
    QString HandledDateString;
    QDate CreateDate;
    QDate HandledDate; // null while not handled
    int FeedFileCount = 0;
    int HorseImageCount = 0;

    bool IsUnhandled() const { return Consultant.isEmpty(); }
    // Fills the record from one element of "horses"; false when a count is not a whole
    // number or the element is no object. The dates and the region are set either way.
    bool GetDataFromJSon(const QJsonValue& ArrayElement);
};

class TWebHorseInfoCollection {
public:
    // Largest number of records (the local keys run from 0 to 9999).
    static constexpr int KMaxRecords = 10000;

    TWebHorseInfoCollection() = default;
    TWebHorseInfoCollection(const TWebHorseInfoCollection&) = delete;
    TWebHorseInfoCollection& operator=(const TWebHorseInfoCollection&) = delete;

    QString FJsonHorses; // the text of the last overview reply

    int Count() const { return static_cast<int>(FDict.size()); }
    // Adds the record under a fresh random key (0..9999) and returns the key; -1 when
    // every key is taken (the record is dropped).
    int AddWebHorseInfo(std::unique_ptr<TWebHorseInfo> WebHorseInfo);
    TWebHorseInfo* GetWebHorseInfo(int Key) const;
    void RemoveWebHorseInfo(int Key);
    // Horsename of the record whose ID equals WebhorseVarnholdID (a-z ignoring case);
    // the last one in key order wins; empty when none.
    QString GetWebHorseName(const QString& WebhorseVarnholdID) const;
    // The keys of all records as decimal text, in key order.
    void GetWebHorseInfoCollectionIDList(QStringList& sl) const;
    // The keys of the records of the period (and unhandled, when asked); when none, the
    // search message with 0 horses is shown.
    void GetWebHorseInfoCollectionIDList(QStringList& sl, TTimeScope TimeScope, bool ShowOnlyUnhandled) const;
    // Submission dates, newest first; nothing when List is null.
    void GetSortedArrivalDateList(QList<QDate>* List, bool ShowOnlyUnhandled) const;
    QDate DateOfNewestValidSubmission(bool ShowOnlyUnhandled) const;
    // Date of submission number HorseNumber (1-based), or the oldest when there are no
    // more than HorseNumber.
    QDate DateOfValidHorseSubmissionNo(int HorseNumber, bool ShowOnlyUnhandled) const;
    // Fetches the user's overview and adds its records. False when no overview came (no
    // answer, a status other than 200, a reply that is not the overview): nothing is
    // added and the one message of the failure is shown, saying that the list shown stays
    // when ListShown.
    bool GetAndPrepareHorseData(int LynvaleUserID, bool ListShown = false);
    // Adds the records of an overview reply. False with *Error when the reply is not an
    // object with the array "horses" (records added before stay).
    bool ReadOverview(const QByteArray& Json, QString* Error = nullptr);
    // True when records had to be dropped because every key was taken.
    bool Overflowed() const { return FOverflowed; }
    // The records not yet taken over by a consultant.
    int UnhandledCount() const;

    const std::map<int, std::unique_ptr<TWebHorseInfo>>& Records() const { return FDict; }

private:
    std::map<int, std::unique_ptr<TWebHorseInfo>> FDict;
    bool FOverflowed = false;
};

// The connect and answer time-outs of the overview request, milliseconds.
constexpr int KWebHorseListConnectMs = 30000;
constexpr int KWebHorseListResponseMs = 300000;

// Reads a count reply; a missing, null or non-integer member counts 0. False with
// *Error for a body that is no JSON object.
bool ReadWebHorseCountReply(const QByteArray& Body, int& Total, int& New, QString* Error = nullptr);
// The numbers of all and of new web horses of the user; 0 and 0 on any failure, which
// goes to the program log only.
void GetVarnholdJSONWebHorseCount(int UserID, int& Total, int& New);
