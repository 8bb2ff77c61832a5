/*
 * Recording overrides append one entry to Calls, with their arguments folded into the text, before
 * any hook runs. The lookups that only answer from fields, such as StableCount, FindStableNode or
 * the owner search lists, record nothing. Tree stands in for the main window's tree:
 * AddStableToRunningLynvale adds to it, DeleteStableByNode removes from it, and every stable
 * search, name list and horse lookup walks it in order. Horse lookups see only each stable's
 * active horses, through ForEachTreeHorse. Counts and answers such as StableCountValue,
 * FeedListCounts, UpdateAccepted and FeedsInUse are fields that are read back unchanged.
 */
#pragma once
// A stand-in for the main window in all its roles: every call is recorded by name (with
// its argument where it has one), in order. Its "tree" is a list of stables (not owned)
// that the tree calls add to and search; AddStableToRunningLynvale also hands the stable to
// GStableCollection(), which owns it. It registers itself for its lifetime.

#include "register/seams/MainWindowServices.h"
#include "register/horse/uHorse.h"
#include "register/stable/uStable.h"
#include "foundation/text/uNameRoutines.h"
#include "register/stable/uStableCollection.h"

#include <QList>
#include <QMap>
#include <QSet>

#include <QStringList>

#include <functional>
#include <memory>

class TRecordingMainWindowServices : public IProgramWindow,
                                     public IMainWindowMessages,
                                     public IStableRegister,
                                     public IRegisterSearch,
                                     public ITreeSelection,
                                     public IMainWindowFeeds,
                                     public IBackupFiles {
public:
    TRecordingMainWindowServices() { SetMainWindowServices(this); }
    ~TRecordingMainWindowServices() override { ResetMainWindowServices(); }
    TRecordingMainWindowServices(const TRecordingMainWindowServices&) = delete;
    TRecordingMainWindowServices& operator=(const TRecordingMainWindowServices&) = delete;

    void InitialiserMain2() override
    {
        Calls << QStringLiteral("InitialiserMain2");
        // The hook runs after the call is recorded, so it already sees "InitialiserMain2" in
        // Calls.
        if (OnInitialiserMain2)
            OnInitialiserMain2();
    }
    void btnStartHelpClick() override { Calls << QStringLiteral("btnStartHelpClick"); }
    void SetAutosaveEnabled(bool Enabled) override
    {
        // AutosaveEnabled starts true; the entry is "AutosaveOn" or "AutosaveOff" rather than the
        // method name.
        AutosaveEnabled = Enabled;
        Calls << (Enabled ? QStringLiteral("AutosaveOn") : QStringLiteral("AutosaveOff"));
    }
    bool CloseProgram() override
    {
        Calls << QStringLiteral("CloseProgram");
        // Always answers false; nothing else happens.
        return false;
    }
    void Oversett() override { Calls << QStringLiteral("Oversett"); }
    int VisibleStableScreenCount() override
    {
        Calls << QStringLiteral("VisibleStableScreenCount");
        return StableScreenCount;
    }

    void AddStableToRunningLynvale(TStable* Stable) override
    {
        // Stable must not be null. It joins Tree before the unique_ptr hands ownership to
        // GStableCollection(), so Tree keeps a plain pointer into what the collection owns.
        Calls << QStringLiteral("AddStableToRunningLynvale ") + Stable->Name();
        Tree << Stable;
        GStableCollection().AddStable(std::unique_ptr<TStable>(Stable));
    }
    void DeleteHorseByNode(THorse* Horse, TStable* Stable) override
    {
        // Both pointers must be set. The entry reads "DeleteHorseByNode Stable/Horse", and without
        // a hook the horse is left as it was.
        Calls << QStringLiteral("DeleteHorseByNode ") + Stable->Name() + QStringLiteral("/") + Horse->Name();
        if (OnDeleteHorseByNode)
            OnDeleteHorseByNode(Horse, Stable);
    }
    // Runs inside DeleteHorseByNode (e.g. to delete the horse as the main window does).
    std::function<void(THorse*, TStable*)> OnDeleteHorseByNode;
    void DeleteStableByNode(TStable* Stable) override
    {
        // The name is read and recorded before the stable leaves Tree, where removeAll drops every
        // occurrence, and the collection.
        Calls << QStringLiteral("DeleteStableByNode ") + Stable->Name();
        Tree.removeAll(Stable);
        GStableCollection().RemoveStable(Stable);
    }
    TStable* GetStable(const QString& StableName) override
    {
        Calls << QStringLiteral("GetStable ") + StableName;
        // Names match case-sensitively and the first stable of Tree with that name wins; null when
        // none.
        for (TStable* s : Tree)
            if (s->Name() == StableName)
                return s;
        return nullptr;
    }
    void GetStableNames(QStringList& sl) override
    {
        Calls << QStringLiteral("GetStableNames");
        // Appends to sl without clearing it.
        for (TStable* s : Tree)
            sl << s->Name();
    }
    bool StableNameExists(const QString& StableName) override
    {
        Calls << QStringLiteral("StableNameExists ") + StableName;
        for (TStable* s : Tree)
            if (s->Name() == StableName)
                return true;
        return false;
    }
    bool MakeExportBackupFile(const QString& FileName, QString*) override
    {
        // Always answers false and leaves the error text untouched.
        Calls << QStringLiteral("MakeExportBackupFile ") + FileName;
        return false;
    }
    void LoadVarnholdBackupFile(const QString& FileName, const QString& BackupDate) override
    {
        Calls << QStringLiteral("LoadVarnholdBackupFile ") + FileName + QStringLiteral(" ") + BackupDate;
    }

    // ---- user messages, retry indicator, report center ----
    void ShowInfoToUser(const QString& Msg) override { Calls << QStringLiteral("ShowInfoToUser:") + Msg; }
    // Message entries join prefix and text with a colon and no space, e.g. "ShowErrorToUser:Disk
    // full".
    void ShowErrorToUser(const QString& Msg) override { Calls << QStringLiteral("ShowErrorToUser:") + Msg; }
    void ShowRetryOverlay(int Attempt, int Max) override
    {
        // Attempt 2 of 5, for example, is recorded as "ShowRetryOverlay(2/5)".
        Calls << QStringLiteral("ShowRetryOverlay(%1/%2)").arg(Attempt).arg(Max);
    }
    void HideRetryOverlay() override { Calls << QStringLiteral("HideRetryOverlay"); }
    void ShowReportCenter() override { Calls << QStringLiteral("ShowReportCenter"); }

    // ---- program entry and second start-up phase ----
    void BootTvAllFromStablesXMLFile() override
    {
        Calls << QStringLiteral("BootTvAllFromStablesXMLFile");
        if (OnBootTvAll)
            OnBootTvAll();
    }
    void ManageAutomaticBackup(TAutomaticBackupType Type) override
    {
        // The backup type is recorded as its number.
        Calls << QStringLiteral("ManageAutomaticBackup %1").arg(int(Type));
    }
    int StableCount() override { return StableCountValue; }
    int HorseCount() override { return HorseCountValue; }
    // Not recorded; a type missing from FeedListCounts answers 0.
    int FeedListCount(int FeedListType) override { return FeedListCounts.value(FeedListType); }
    bool ShowProgramUpdateWindow() override
    {
        Calls << QStringLiteral("ShowProgramUpdateWindow");
        // Answers UpdateAccepted, which is false unless set.
        return UpdateAccepted;
    }
    int StableCountValue = 0;
    int HorseCountValue = 0;
    QMap<int, int> FeedListCounts;
    bool UpdateAccepted = false;
    std::function<void()> OnBootTvAll;

    // ---- web horses
    void SetHorseAndStableControlVisibility() override { Calls << QStringLiteral("SetHorseAndStableControlVisibility"); }
    void SelectHorseNode(THorse*) override { Calls << QStringLiteral("SelectHorseNode"); }
    void SelectFeedListNode(TFeedList* List) override
    {
        Calls << QStringLiteral("SelectFeedListNode");
        SelectedFeedLists << List;
    }
    void NewFeedMix() override { Calls << QStringLiteral("NewFeedMix"); }
    // The active horses of the tree's stable of that name.
    void GetHorseNames(const QString& AStableName, QStringList& sl) override
    {
        Calls << QStringLiteral("GetHorseNames ") + AStableName;
        // Every stable of that name adds its active horses, in Tree order; sl is appended to, not
        // cleared.
        for (TStable* s : Tree)
            if (s->Name() == AStableName)
                sl << s->ActiveHorseList();
    }
    QList<TFeedList*> SelectedFeedLists;
    void UpdateFeedsFromServer() override { Calls << QStringLiteral("UpdateFeedsFromServer"); }
    void SelectStableNode(TStable* Stable) override
    {
        // A null stable gives "SelectStableNode " with nothing after the space.
        Calls << QStringLiteral("SelectStableNode ") + (Stable ? Stable->Name() : QString());
    }
    void EnsureSelectedHorseIsOnServer(THorse* Horse) override
    {
        Calls << QStringLiteral("EnsureSelectedHorseIsOnServer ") + (Horse ? Horse->Name() : QString());
    }
    THorse* NewHorse(TStable* Stable) override
    {
        Calls << QStringLiteral("NewHorse ") + (Stable ? Stable->Name() : QString());
        // Without OnNewHorse no horse is made and null comes back.
        return OnNewHorse ? OnNewHorse(Stable) : nullptr;
    }
    // Runs inside NewHorse and gives its answer.
    std::function<THorse*(TStable*)> OnNewHorse;

    // ---- search lists and opening a node: over Tree, each stable's active horses in
    // the order of its collection; OpenTreeNode records "OpenTreeNode Stable/Horse".
    void GetHorseSearchListForAllStables(QStringList& HorseList) override
    {
        Calls << QStringLiteral("GetHorseSearchListForAllStables");
        // Entries read "Horse  [Stable]" with two spaces, unsorted, appended after whatever
        // HorseList already held.
        for (TStable* s : Tree)
            for (const QString& h : s->ActiveHorseList())
                HorseList << h + QStringLiteral("  [") + s->Name() + QStringLiteral("]");
    }
    void GetHorseOwnerSearchList(QStringList& sl) override
    {
        // Horses with no owner are skipped, and SortStringListUnique then runs over all of sl,
        // entries held before the call included.
        ForEachTreeHorse([&](TStable&, THorse& h) {
            if (!h.HorseOwner.isEmpty())
                sl << h.HorseOwner;
        });
        SortStringListUnique(sl);
    }
    void GetStableOwnerSearchList(QStringList& sl) override
    {
        for (TStable* s : Tree)
            if (!s->StableOwner().isEmpty())
                sl << s->StableOwner();
        SortStringListUnique(sl);
    }
    void GetOneHorseOwnersHorseSearchList(const QString& HorseOwnerName, QStringList& sl) override
    {
        // Unlike the two owner lists, sl is cleared first, so only this owner's horses remain; the
        // owner must match exactly.
        sl.clear();
        ForEachTreeHorse([&](TStable& s, THorse& h) {
            if (h.HorseOwner == HorseOwnerName)
                sl << h.Name() + QStringLiteral("  [") + s.Name() + QStringLiteral("]");
        });
        SortStringListUnique(sl);
    }
    void GetOneOwnersStableSearchList(const QString& StableOwnerName, QStringList& sl) override
    {
        sl.clear();
        // Stable owners are matched through CompareNamesAsciiNoCase, not the exact == used for
        // horse owners.
        for (TStable* s : Tree)
            if (CompareNamesAsciiNoCase(s->StableOwner(), StableOwnerName) == 0)
                sl << s->Name();
        SortStringListUnique(sl);
    }
    TStable* FindStableNode(const QString& StableName) override
    {
        // Same search as GetStable, but it leaves no entry in Calls.
        for (TStable* s : Tree)
            if (s->Name() == StableName)
                return s;
        return nullptr;
    }
    THorse* FindHorseNode(TStable* Stable, const QString& HorseName) override
    {
        THorse* found = nullptr;
        ForEachTreeHorse([&](TStable& s, THorse& h) {
            // The stable is matched by address and only active horses are seen; the first match is
            // kept while the walk goes on to the end.
            if (!found && &s == Stable && h.Name() == HorseName)
                found = &h;
        });
        return found;
    }
    void OpenTreeNode(TStable* Stable, THorse* Horse) override
    {
        // A null stable or horse leaves its side empty, e.g. "OpenTreeNode Stable/" when there is
        // no horse.
        Calls << QStringLiteral("OpenTreeNode ") + (Stable ? Stable->Name() : QString()) + QStringLiteral("/") +
                     (Horse ? Horse->Name() : QString());
    }
    THorse* GetHorseByServerID(int ID) override
    {
        THorse* found = nullptr;
        ForEachTreeHorse([&](TStable&, THorse& h) {
            // The first active horse with that server ID; horses outside the active lists are
            // never found.
            if (!found && h.ServerID() == ID)
                found = &h;
        });
        return found;
    }
    // Calls F for each active horse of each stable of Tree.
    void ForEachTreeHorse(const std::function<void(TStable&, THorse&)>& F) const
    {
        for (TStable* s : Tree)
            for (const QString& name : s->ActiveHorseList())
                if (THorse* h = s->GetHorse(name))
                    F(*s, *h);
    }

    // ---- feed use: a feed is in use when FeedsInUse holds it
    bool IsfeedInUse(int FeedID) override { return FeedsInUse.contains(FeedID); }
    void FeedCountBasedOnUse(const QList<int>& IDList, int& Used, int& NotUsed) override
    {
        Calls << QStringLiteral("FeedCountBasedOnUse");
        Used = 0;
        NotUsed = 0;
        // Each ID counts once per appearance: with FeedsInUse {3} and IDList [3, 4, 3], Used is 2
        // and NotUsed 1. The conditional picks which counter to increment.
        for (int id : IDList)
            ++(FeedsInUse.contains(id) ? Used : NotUsed);
    }
    QSet<int> FeedsInUse;

    // How many times Name was called.
    int Count(const QString& Name) const { return Calls.count(Name); }

    // Entries with arguments hold them in the same text, so Count must be given the full entry,
    // e.g. "GetStable Home".
    QStringList Calls;
    bool AutosaveEnabled = true;
    // The answer of VisibleStableScreenCount.
    int StableScreenCount = 1;
    QList<TStable*> Tree; // not owned
    std::function<void()> OnInitialiserMain2;
};
