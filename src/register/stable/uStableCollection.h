#pragma once
// The owning collection of the user's stables (TStableCollection) and the two program-wide
// collections: GStableCollection() holds the stables the program works with (the ones the
// main window's tree shows); GServerStableCollection() stays empty and takes every server
// operation, unique-name request and registration. Collection order is the order of adding.

#include "foundation/text/ComRut.h"
#include "foundation/translation/uNameConflictForm.h"
#include "foundation/server/uServerBase.h"

#include <QString>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QDomNode;
class TFeedList;
class THorse;
class TRationInfo;
class TStable;
class TUtf8Lines;

class TStableCollection {
public:
    static constexpr int MaxKey = 9999;

    TStableCollection();
    ~TStableCollection();
    TStableCollection(const TStableCollection&) = delete;
    TStableCollection& operator=(const TStableCollection&) = delete;

    // Adds Stable under a free key, which it returns; the collection owns it. Raises
    // ELynvaleException when all keys are taken (Stable is freed then). Adding to and
    // removing from GStableCollection() tell the register's notifier (RegisterChanged).
    int AddStable(std::unique_ptr<TStable> Stable);
    // Removes and frees Stable (by identity); nothing when absent or null.
    void RemoveStable(const TStable* Stable);
    int TotalCount() const { return static_cast<int>(FStables.size()); }
    int ActiveCount() const { return TotalCount(); }
    int ArchivedCount() const { return 0; }
    TStable* GetStable(int ID) const;
    // The first stable of that name, letter case ignored.
    TStable* GetStable(const QString& Name) const;
    bool HasStable(const QString& Name) const { return GetStable(Name) != nullptr; }
    bool HasStable(int ID) const { return GetStable(ID) != nullptr; }
    QString GetStableName(int ID) const;
    // sl becomes the sorted stable names.
    void GetStableList(QStringList& sl) const;
    // Appends every key as decimal text.
    void GetStableIDList(QStringList& sl) const;
    // The stables in collection order.
    QList<TStable*> Stables() const;

    // ---- names free locally and on the server
    // LeaveOut (a stable being renamed) does not count, locally nor by its server ID.
    QString GetUniqueStableName(const QString& ProposedName, const TStable* LeaveOut = nullptr);
    QString GetUniqueHorseName(TStable& Stable, const QString& ProposedName);
    QString GetUniqueFeedListName(THorse& Horse, const QString& ProposedName);
    // The user confirms or edits the suggestion through Asker (the installed asker when
    // empty); empty when the user cancels.
    QString GetUniqueFeedListNameWithUserInput(THorse& Horse, const TNameConflictAsker& Asker = {});

    // ---- UserData.xml
    // Writes GStableCollection() to <user data>/UserData.xml; nothing while UserDataLoading.
    // True when the file was written (a failure is told and keeps the old file).
    bool SaveUserData(const QString& Origin);
    // Declaration, StableCollection at 2, stables at 4, the closing tag. True when written.
    bool SaveStableCollectionToLocalDisk(const QString& FileName);
    // That text in steps, for a writer that makes it a part at a time: the lines before the
    // first stable, a stable's (its diary a piece at a time with Flush between; false when
    // Flush failed), the lines after the last.
    void LocalDiskHead(TUtf8Lines& Bytes) const;
    bool LocalDiskStable(TStable& Stable, TUtf8Lines& Bytes, const std::function<bool()>& Flush) const;
    void LocalDiskTail(TUtf8Lines& Bytes) const;
    // Declaration, StableCollection at 0, stables at 2 each followed by an empty line,
    // the closing tag.
    void Savetofile(const QString& FileName);
    // The open tag at Indent and every stable's element at Indent + 2.
    void AsXML(QStringList& sl, int Indent) const;

    // ---- stable export collections (uStableCollectionExport.cpp)
    // Appends the whole StableExportCollection document for Stables, in their order: the
    // declaration, the open tag, FileVersion 3.50 at indent 2, each stable's export element
    // at indent 2, the closing tag.
    void SelectedStablesAsStableCollectionXML(const QList<TStable*>& Stables, QStringList& XML) const;
    // True when the file parses and its document element is StableExportCollection; false
    // for a missing, unreadable or malformed file and for any other document.
    static bool IsXMLExportFile(const QString& FileName);
    // Adds the stables of a stable export collection file. A file that cannot be parsed or
    // a stable that cannot be read is reported; the stables read before it stay. A file of
    // another kind adds nothing. True when the whole file was read.
    bool LoadFromExportFile(const QString& FileName);
    // Adds the stables of a StableExportCollection element in document order. A stable whose
    // name this collection holds already (letter case ignored) gets "_Imported" appended,
    // and a counter when that name is taken as well. Raises on a stable that cannot be read;
    // the stables before it stay added.
    void LoadFromExportXMLNode(const QDomNode& StableCollectionExportNode);

    // ---- registration on the server
    // Creates the stable when it has no server ID, then every horse without one with its
    // ration; stops at the first failure and returns it. Offline nothing is sent.
    TServerOperationResult RegisterStableAndHorses(TStable& Stable);
    // The same, describing a failure in ErrorList.
    void RegisterStableAndHorses(TStable& Stable, QStringList& ErrorList);

    // ---- server operations (forwarded to the server mirror)
    TServerOperationResult ServerCreateStable(int UserID, TStable& Stable);
    bool ServerUpdateStable(int UserID, int StableID, TStable& Stable);
    int ServerPostStableHTMLReport(TStable& Stable, const QString& HTMLReport);
    void ServerGetListOfStableNames(int UserID, QStringList& ServerNames);
    void ServerGetListOfHorseNames(int UserID, TStable& Stable, QStringList& ServerNames);
    // The other operations on the server copy (uServerMirror.h).
    std::unique_ptr<TStable> ServerGetStable(int UserID, int StableID);
    bool ServerHasStable(int UserID, int StableServerID);
    bool ServerGetListOfStables(int UserID, TNameIdPairList& IDList);
    bool ServerDeleteStable(int UserID, int StableServerID);
    bool ServerDeleteAllStables(int UserID);
    TServerOperationResult ServerCreateHorse(int UserID, TStable& Stable, THorse& Horse);
    int ServerUpdateHorse(int UserID, int HorseID, THorse& Horse);
    std::unique_ptr<THorse> ServerGetHorse(int UserID, int HorseID);
    bool ServerHasHorse(int UserID, int HorseID);
    int ServerDeleteHorse(int UserID, int HorseID);
    TServerOperationResult ServerCreateHorseRation(int UserID, THorse& Horse);
    std::unique_ptr<TRationInfo> ServerCreateHorseRation(int UserID, THorse& Horse, QString& ErrorMessage);
    bool ServerUpdateRation(int UserID, int RationID, TFeedList& FeedList);
    bool ServerHasRation(int UserID, int RationID);
    std::unique_ptr<TFeedList> ServerGetRation(int UserID, int RationID);
    int ServerDeleteRation(int UserID, int RationID);
    int ServerPostHorseHTMLReport(THorse& Horse, const QString& HTMLReport);

    QString TestReportStables() const;

private:
    TServerOperationResult Register(TStable& Stable, QStringList* ErrorList);
    void TellRegisterChanged();
    std::vector<std::pair<int, std::unique_ptr<TStable>>> FStables;
};

// The lines of a StableExportCollection document for Stables (each written in its export
// form at indent 2), FileVersion 3.50 only when WithFileVersion; AfterStable, when given,
// is called after each stable with the number written so far.
void StableExportCollectionLines(const QList<TStable*>& Stables, QStringList& XML, bool WithFileVersion,
                                 const std::function<void(int Done, TStable& Stable)>& AfterStable = {});
// Saves Lines as a UTF-8 file with byte-order mark and CR LF line ends through the atomic
// save; a failure is reported (the old file stays) and gives false.
bool SaveStableExportCollection(const QString& FileName, const QStringList& Lines);

// Saved; else tells the user that the register could not be saved to FileName and that the
// old file stays (handed to the innermost TUserDataFailureHold instead, when one lives).
bool UserDataSavedOrTold(bool Saved, const QString& FileName, const QString& Error);

// While one lives, a failed save of UserData.xml is logged and its message handed to Take,
// not told: the one who holds it tells it once (the program's close, whose own save of the
// register follows, or which says why it did not end).
class TUserDataFailureHold {
public:
    explicit TUserDataFailureHold(std::function<void(const QString& Message)> Take);
    ~TUserDataFailureHold();
    TUserDataFailureHold(const TUserDataFailureHold&) = delete;
    TUserDataFailureHold& operator=(const TUserDataFailureHold&) = delete;

    // The innermost hold alive; null when none.
    static TUserDataFailureHold* Active();
    void Take(const QString& Message) const { FTake(Message); }

private:
    std::function<void(const QString&)> FTake;
    TUserDataFailureHold* FOuter;
};

TStableCollection& GStableCollection();
TStableCollection& GServerStableCollection();

// True only while UserData.xml is being read at start-up; SaveUserData does nothing then.
bool& UserDataLoading();
// Sets UserDataLoading for its lifetime.
class TUserDataLoadingScope {
public:
    TUserDataLoadingScope() { UserDataLoading() = true; }
    ~TUserDataLoadingScope() { UserDataLoading() = false; }
    TUserDataLoadingScope(const TUserDataLoadingScope&) = delete;
    TUserDataLoadingScope& operator=(const TUserDataLoadingScope&) = delete;
};
