#pragma once
// What the code below the main window calls of it. The main window implements this
// interface and registers itself at start-up; without a registration the stand-alone
// answers below apply (nothing happens, empty answers), so no caller ever checks for a
// main window.

#include <QList>
#include <QString>
#include <QStringList>

class TFeedList;
class THorse;
class TStable;

// When the main window makes an automatic backup of the user's data.
enum TAutomaticBackupType { taSaveOnOpen, taSaveOnClose, taAutoSave };
// The kinds of feed lists the main window counts (the values of TFeedListType).
inline constexpr int KFeedListGlobal = 0;
inline constexpr int KFeedListQuick = 4;
inline constexpr int KFeedListFeedMix = 5;

class IMainWindowServices {
public:
    virtual ~IMainWindowServices() = default;

    // The second start-up phase: user settings, a pending update, the stables and horses
    // loaded into the tree, the usage report when online.
    virtual void InitialiserMain2() = 0;
    // Opens the first-start help page in a help window.
    virtual void btnStartHelpClick() = 0;
    // Switches the autosave timer off (false) or on (true).
    virtual void SetAutosaveEnabled(bool Enabled) = 0;
    // The shut-down sequence: backups, saving data, preferences and settings, emptying Temp.
    virtual void FormClose() = 0;
    // Sets all captions of the main window from translation keys.
    virtual void Oversett() = 0;
    // Cascades the open stable windows and returns their number.
    virtual int VisibleStableScreenCount() = 0;

    // ---- the object tree
    // Adds Stable to the stable collection (which owns it from then on), gives it its
    // tree nodes and moves its node among the stable nodes.
    virtual void AddStableToRunningLynvale(TStable* Stable) = 0;
    // Gives Stable its tree nodes (stable, feed list, active horses); adds it to no
    // collection and saves nothing.
    virtual void AddStableToTVAll(TStable* Stable) = 0;
    // Gives Horse of Stable its tree node.
    virtual void AddHorseNode(TStable* Stable, THorse* Horse) = 0;
    // A new horse in Stable as the main window's new-horse command makes it: the new-horse
    // dialog, its node, its window, the stable window's horse lists; null when cancelled.
    virtual THorse* NewHorse(TStable* Stable) { (void)Stable; return nullptr; }
    // Closes Horse's window unasked, removes its node, deletes it from Stable (server copy
    // included) and saves the user's data.
    virtual void DeleteHorseByNode(THorse* Horse, TStable* Stable) = 0;
    // Closes Stable's windows unasked, removes its nodes and report files, deletes its
    // server copy, frees it and saves the user's data.
    virtual void DeleteStableByNode(TStable* Stable) = 0;
    // The stable of the tree named exactly StableName; null when none.
    virtual TStable* GetStable(const QString& StableName) = 0;
    // Appends the names of the tree's stables in tree order.
    virtual void GetStableNames(QStringList& sl) = 0;
    // Whether a stable of the tree is named exactly StableName.
    virtual bool StableNameExists(const QString& StableName) = 0;
    // Sets every node's picture from its object's state.
    virtual void UpdatetvAllIconsVer3() = 0;
    // The horse of the active horse window; null when none.
    virtual THorse* ActiveHorse() = 0;
    // Horse's node shows the horse's name (nothing without a node).
    virtual void RenameHorseNode(THorse* Horse) { (void)Horse; }
    // Expands Stable's tree node one level (nothing without a node).
    virtual void ExpandStableNode(TStable* Stable) { (void)Stable; }

    // ---- whole-data backup files
    // Writes the user's stables and backed-up feed lists into one export file.
    virtual void MakeExportBackupFile(const QString& FileName) = 0;
    // Installs a whole-data backup file in place of the data shown.
    virtual void LoadVarnholdBackupFile(const QString& FileName, const QString& BackupDate) = 0;

    // ---- user messages, retry indicator, report center ----
    // "USER INFO: " + Msg in the server log, then Msg in a plain message box.
    virtual void ShowInfoToUser(const QString& Msg) = 0;
    // "USER ERROR: " + Msg in the server log, then Msg in a plain message box.
    virtual void ShowErrorToUser(const QString& Msg) = 0;
    // Shows "Prøver igjen (Attempt/Max)..." in the top bar's retry indicator at once.
    virtual void ShowRetryOverlay(int Attempt, int Max) = 0;
    virtual void HideRetryOverlay() = 0;
    // The report center for the active horse window's horse, or a warning without one.
    virtual void ShowReportCenter() = 0;

    // ---- program entry and second start-up phase ----
    // Loads the stables and horses of UserData.xml into the object tree.
    virtual void BootTvAllFromStablesXMLFile() = 0;
    // The automatic backup of the user's data of that kind.
    virtual void ManageAutomaticBackup(TAutomaticBackupType Type) = 0;
    // The stables and horses in the object tree.
    virtual int StableCount() = 0;
    virtual int HorseCount() = 0;
    // The feed lists of the tree of that kind (a TFeedListType value).
    virtual int FeedListCount(int FeedListType) = 0;
    // Shows the program update window modally; true when the user accepted the update.
    virtual bool ShowProgramUpdateWindow() = 0;

    // ---- search lists and opening a node (find-horse window, server overview)
    // Appends, per stable of the tree and per horse node of it in tree order, the entry
    // horse name + "  [" + stable name + "]".
    virtual void GetHorseSearchListForAllStables(QStringList& HorseList) = 0;
    // Adds the owner names of the tree's horses (stables): sorted, names that differ only
    // in letter case once.
    virtual void GetHorseOwnerSearchList(QStringList& sl) = 0;
    virtual void GetStableOwnerSearchList(QStringList& sl) = 0;
    // Sl becomes the entries of the horses whose owner is exactly HorseOwnerName, sorted,
    // each once.
    virtual void GetOneHorseOwnersHorseSearchList(const QString& HorseOwnerName, QStringList& sl) = 0;
    // Sl becomes the names of the stables whose owner equals StableOwnerName (A to Z
    // compared without case), sorted, each once.
    virtual void GetOneOwnersStableSearchList(const QString& StableOwnerName, QStringList& sl) = 0;
    // The stable of the first stable node named exactly StableName; null when none.
    virtual TStable* FindStableNode(const QString& StableName) = 0;
    // The horse of the first horse node under Stable's node named exactly HorseName; null
    // when none or without Stable.
    virtual THorse* FindHorseNode(TStable* Stable, const QString& HorseName) = 0;
    // Selects the node of Horse (of Stable when Horse is null) and opens it as a
    // double-click on the tree does; nothing when the tree has no such node.
    virtual void OpenTreeNode(TStable* Stable, THorse* Horse) = 0;
    // The first horse of the tree (in tree order) with that server ID; null when none.
    virtual THorse* GetHorseByServerID(int ID) = 0;
    // Selects Horse's node in the tree (its horse window became active); nothing when the
    // tree has no such node.
    virtual void SelectHorseNode(THorse* /*Horse*/) {}
    // Selects Stable's node in the tree (its stable window became active); nothing when
    // the tree has no such node.
    virtual void SelectStableNode(TStable* /*Stable*/) {}
    // Stable's node and its stable feed list's node show their names again (after a rename).
    virtual void RenameStableNode(TStable* /*Stable*/) {}
    // Removes Horse's node only; the horse stays in its stable (archived).
    virtual void RemoveHorseNode(THorse* /*Horse*/) {}
    // Makes sure Horse exists on the server before its window opens (registering it when
    // needed), as a double-click on its node does.
    virtual void EnsureSelectedHorseIsOnServer(THorse* /*Horse*/) {}
    // Reloads the feed collection from the server and refills the feed lists that show it.
    virtual void UpdateFeedsFromServer() {}
    // Appends the names of the horse nodes under the stable node named AStableName.
    virtual void GetHorseNames(const QString& AStableName, QStringList& sl) { (void)AStableName; (void)sl; }
    // Selects the tree node that carries List (nothing without one).
    virtual void SelectFeedListNode(TFeedList* List) { (void)List; }
    // Runs the main window's new-feed-mix command (asks a name, makes the mix list and opens
    // its calculator); nothing without a main window.
    virtual void NewFeedMix() {}
    // Whether a stable holds the feed in its list or rations, or a top-level list of the
    // tree holds it.
    virtual bool IsfeedInUse(int FeedID) { (void)FeedID; return false; }
    // Counts the feeds of IDList in use and not in use, as IsfeedInUse decides.
    virtual void FeedCountBasedOnUse(const QList<int>& IDList, int& Used, int& NotUsed)
    {
        Used = 0;
        NotUsed = static_cast<int>(IDList.size());
    }

    // ---- web horses (a main window without them answers with nothing)
    // Updates the enabled state of the new/delete commands for the tree selection and the
    // web-horse button's hint and picture from the server's counts.
    virtual void SetHorseAndStableControlVisibility() {}
};

// The fixed warning of ShowReportCenter without a horse.
QString NoHorseForReportsText();

// The registered main window, else the stand-alone answers. Never null.
// (uStandAloneMainWindow.cpp, beside the stable collection the answers read.)
IMainWindowServices& MainWindowServices();
// The registered main window; null when none is registered.
IMainWindowServices* RegisteredMainWindowServices();
// Registers Services (not owned); nullptr goes back to the stand-alone answers.
void SetMainWindowServices(IMainWindowServices* Services);
// The stand-alone answers themselves (the main window passes on what it does not do yet).
IMainWindowServices& StandAloneMainWindowServices();
// Back to the stand-alone answers (tests).
void ResetMainWindowServices();
