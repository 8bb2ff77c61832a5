#pragma once
// Transport stables: new stables into which selected web horses are fetched from the
// server as complete horses. One is prepared at a time; confirmed ones wait in
// TransportStables() until the transfer hands them to the register (or they are
// discarded with their horses' picture files).

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TStable;
class TWebHorseInfo;
class TWebHorseInfoCollection;

// The confirmed transport stables in order of confirmation. The list owns them until the
// transfer hands them to the stable collection.
std::vector<std::unique_ptr<TStable>>& TransportStables();

// "W" + the stable word + " " + today's short date + "-", with "." and "/" as "_".
QString TransportStableBaseName();

// The stable being prepared in the web-horse center and its running number.
class TTransportStablePreparation {
public:
    TTransportStablePreparation();
    ~TTransportStablePreparation();
    TTransportStablePreparation(const TTransportStablePreparation&) = delete;
    TTransportStablePreparation& operator=(const TTransportStablePreparation&) = delete;

    int WebStableNo = 0;
    bool AddTemplateRoughageFeed = true;
    QString QuickFeedListName; // the chosen quick feed list; empty when none
    std::unique_ptr<TStable> ActiveStable;

    bool IsPreparing() const { return ActiveStable != nullptr; }
    // Makes ActiveStable under the next free name of the day (its feed list, meal hours
    // and guaranty feeds set) and clears the quick-list choice. Without a selected row
    // (SelectedCount 0) the user is told and nothing is made; false then, and while a
    // stable is being prepared.
    bool MakeTransportStable(int SelectedCount);
    // Names ActiveStable StableName (characters not allowed in names told and replaced by
    // "_"; an empty name keeps the prepared one), fetches the web horses of Keys from the
    // server in that order (duplicate names get "-" and a running number), takes their
    // records out of Collection (also of horses not fetched), gives every ration the
    // chosen quick list's feeds and appends the stable to TransportStables(). Returns the
    // name used.
    QString ConfirmTransportStable(const QString& StableName, TWebHorseInfoCollection& Collection,
                                   const QList<int>& Keys);
    // Drops ActiveStable (its horses come only with the confirmation).
    void CancelTransportStable();
};

// Deletes the user-picture file of each active horse of Stable: only a plain file name
// directly inside the user image folder, and only when no horse of the register uses it.
void DeleteUserHorseImages(const TStable& Stable);
// Discards the waiting transport stables, last first, with their horses' picture files.
void CancelTransportStables();
// Moves the waiting transport stables into the register: for each, in order, a name that
// is free in the stable collection, the stable added to the register and the tree
// (AddStableToRunningLynvale), then per active horse the server told that the user
// handles it (a refusal is told; the transfer goes on) and the owner added to the
// contacts. Then UserData.xml is saved and the tree refreshed. A stable the register
// cannot take stays waiting, with those after it. Returns the number transferred.
int TransferTransportStables();
// The give-back of a handled web horse: fetches it, asks; on Yes tells the server that
// nobody handles it and clears Record's consultant. False when nothing changed.
bool GiveBackWebHorse(TWebHorseInfo& Record, bool AddTemplateRoughageFeed);

// The names of the user's quick feed lists, sorted.
QStringList UserQuickFeedListNames();
// The quick-list information: without a chosen list the count and names of all; with one
// its name and its feeds by feed type.
QString QuickFeedListsInfoText(const QString& ChosenName);
